// Entry point of the scenery configurator.
#include "platform/displayconnection.h"
#include "platform/filereplace.h"
#include "ui/desktopplatform.h"
#include "ui/program.h"

#include <QApplication>

int main(int argc, char **argv)
{
    ReportFileSizeLimitAsError();
    // Set up before QApplication exists and finished by Done() right after it is built, the same
    // order the one-pixel yardstick window in emptywindow.cpp uses.
    TDisplayConnectionSetup display;
    QApplication app(argc, argv);
    display.Done();
    TDesktopPlatform platform;
    return RunProgram(platform);
}
