#pragma once
// Per-test isolation of the local stores: a private preferences file and a keychain
// service name of its own, so tests never see each other's entries (or the user's).

#include <QString>

namespace TestEnvironment {

// Puts QStandardPaths (and with it QSettings) in test mode and clears the preferences.
void isolatePreferences();

// A keychain service name unique to this process and call.
QString uniqueKeychainService();

} // namespace TestEnvironment
