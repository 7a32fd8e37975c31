#include "test_environment.h"

#include <QCoreApplication>
#include <QSettings>
#include <QStandardPaths>

namespace TestEnvironment {

void isolatePreferences() {
    // The app's own names: without an organisation QSettings reports every write as failed.
    QCoreApplication::setOrganizationName(QStringLiteral("Zelk"));
    QCoreApplication::setApplicationName(QStringLiteral("zelk_fleet"));
    QStandardPaths::setTestModeEnabled(true);
    QSettings settings;
    settings.clear();
    settings.sync();
}

QString uniqueKeychainService() {
    static int counter = 0;
    return QStringLiteral("zelk_fleet_test_%1_%2").arg(QCoreApplication::applicationPid()).arg(++counter);
}

} // namespace TestEnvironment
