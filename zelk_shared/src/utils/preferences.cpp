/*
 * Flushes the settings, then turns the resulting status into an exception, since sync() itself
 * returns nothing.
 */
#include "utils/preferences.h"

void syncPreferences(QSettings &settings) {
    settings.sync();
    if (settings.status() == QSettings::AccessError)
        throw PreferencesError(QStringLiteral("cannot write ") + settings.fileName());
    if (settings.status() == QSettings::FormatError)
        throw PreferencesError(QStringLiteral("cannot read ") + settings.fileName());
}
