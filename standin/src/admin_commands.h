#pragma once

#include <QStringList>

namespace zelk::standin {

// Runs the command line of zelk-standin: serving both servers (the default),
// or one of the administrator's commands against a data folder. Returns the
// process exit code, or -1 when the servers are running and the event loop
// must be entered.
int runCommandLine(const QStringList &arguments);

} // namespace zelk::standin
