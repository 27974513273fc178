#include "platform/displayconnection.h"

#include <QTest>

namespace {

constexpr char Variable[] = "QT_XCB_NO_MITSHM";

// The variable as the environment holds it; "(unset)" when it does not.
QByteArray current()
{
    return qEnvironmentVariableIsSet(Variable) ? qgetenv(Variable) : QByteArray("(unset)");
}

} // namespace

class TestDisplayConnection : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // While the connection is made the pixels go over it, unless the user chose; afterwards
    // the environment is the user's again, for the programs the window starts.
    void setOnlyWhileConnectingAndOnlyUnchosen_data()
    {
        QTest::addColumn<QByteArray>("user"); // "(unset)": the user set nothing
        QTest::addColumn<QByteArray>("whileConnecting");

#ifdef Q_OS_LINUX
        QTest::newRow("not chosen") << QByteArray("(unset)") << QByteArray("1");
#else
        QTest::newRow("not chosen") << QByteArray("(unset)") << QByteArray("(unset)");
#endif
        QTest::newRow("shared memory off by the user") << QByteArray("1") << QByteArray("1");
    }

    void setOnlyWhileConnectingAndOnlyUnchosen()
    {
        QFETCH(QByteArray, user);
        QFETCH(QByteArray, whileConnecting);

        if (user == "(unset)")
            qunsetenv(Variable);
        else
            qputenv(Variable, user);
        TDisplayConnectionSetup setup;
        QCOMPARE(current(), whileConnecting);
        setup.Done();
        QCOMPARE(current(), user);
        qunsetenv(Variable);
    }
};

QTEST_GUILESS_MAIN(TestDisplayConnection)
#include "tst_displayconnection.moc"
