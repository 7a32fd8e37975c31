#pragma once
// The stand-in servers an end-to-end test starts as a child process: serving a data folder on
// free loopback ports, with pairing codes approved by themselves, and dying with the test (a
// test that crashes never leaves a server running, which would also keep the test runner
// waiting on the output they share).
//
//   m_environment = StandinProcess::serve(m_standin, QStringLiteral(ZELK_STANDIN_EXECUTABLE), m_data.path());
//   QVERIFY(!m_environment.isEmpty());
//   ...
//   StandinProcess::stop(m_standin);

#include <QByteArray>
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QTest>

#include <csignal>
#include <sys/prctl.h>

namespace StandinProcess {

inline void stopWithTest(QProcess &process) {
    process.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
}

// Starts the stand-in and gives the environment lines that point the app at its two servers,
// or nothing when it was not ready within 30 seconds.
inline QByteArray serve(QProcess &process, const QString &executable, const QString &dataFolder) {
    stopWithTest(process);
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(executable, {QStringLiteral("serve"), QStringLiteral("--data"), dataFolder,
                               QStringLiteral("--main-port"), QStringLiteral("0"),
                               QStringLiteral("--activation-port"), QStringLiteral("0"), QStringLiteral("--demo")});
    if (!process.waitForStarted())
        return {};
    static const QRegularExpression ready(
        QStringLiteral("ZELK_STANDIN_READY activation_port=(\\d+) main_port=(\\d+)"));
    QRegularExpressionMatch match;
    if (!QTest::qWaitFor([&] { return (match = ready.match(QString::fromUtf8(process.peek(4096)))).hasMatch(); },
                         30000))
        return {};
    return "ZRV_BASE_URL=http://127.0.0.1:" + match.captured(1).toUtf8() +
           "\nZELK_LEDGER_API_URL=http://127.0.0.1:" + match.captured(2).toUtf8() + "/api\n";
}

inline void stop(QProcess &process) {
    process.terminate();
    if (!process.waitForFinished(5000))
        process.kill();
}

} // namespace StandinProcess
