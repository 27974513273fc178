#include "platform/displayconnection.h"

#include <QByteArray>
#include <QtGlobal>

namespace {

// Read by Qt's X11 platform plugin when it connects to the display.
constexpr char NoSharedMemory[] = "QT_XCB_NO_MITSHM";

} // namespace

TDisplayConnectionSetup::TDisplayConnectionSetup()
{
#if defined(Q_OS_LINUX)
    if (!qEnvironmentVariableIsSet(NoSharedMemory))
        FSet = qputenv(NoSharedMemory, QByteArrayLiteral("1"));
#endif
}

void TDisplayConnectionSetup::Done()
{
    if (FSet)
        qunsetenv(NoSharedMemory);
    FSet = false;
}
