#include "admin_commands.h"

#include <QGuiApplication>

int main(int argc, char *argv[]) {
    // The servers draw PDF reports but never open a window.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("zelk-standin"));
    const int code = zelk::standin::runCommandLine(QGuiApplication::arguments());
    if (code >= 0)
        return code;
    return QGuiApplication::exec();
}
