#include "test_environment.h"

#include <QCoreApplication>
#include <QSettings>
#include <QStandardPaths>

namespace TestEnvironment {

void isolatePreferences() {
    // The app's organisation: without one QSettings reports every write as failed. The
    // application name stays the test binary's own, so tests running side by side each
    // have a preferences file of their own.
    QCoreApplication::setOrganizationName(QStringLiteral("Zelk"));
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
