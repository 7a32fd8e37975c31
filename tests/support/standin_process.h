#pragma once
// The stand-in servers an end-to-end test starts as a child process die with the test: a test
// that crashes never leaves a server running (which would also keep the test runner waiting on
// the output they share).
//
//   StandinProcess::stopWithTest(m_standin);
//   m_standin.start(QStringLiteral(ZELK_STANDIN_EXECUTABLE), {...});

#include <QProcess>

#include <csignal>
#include <sys/prctl.h>

namespace StandinProcess {

inline void stopWithTest(QProcess &process) {
    process.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
}

} // namespace StandinProcess
