#pragma once
// Windows: reads HKCU\Software\Microsoft\Windows\CurrentVersion\Themes\Personalize
// AppsUseLightTheme (0 dark, 1 light) and watches the key for changes.

#include "core/theme/system_color_scheme.h"

#ifdef Q_OS_WIN

#include <functional>
#include <utility>

class QObject;
class QWinEventNotifier;

class RegistryColorSchemeSource {
public:
    using Callback = std::function<void(SystemColorScheme::Preference)>;

    // Reports the current value at once, then every change, through onChange. The watch
    // lives on the event loop of context's thread.
    RegistryColorSchemeSource(QObject *context, Callback onChange);
    ~RegistryColorSchemeSource();
    RegistryColorSchemeSource(const RegistryColorSchemeSource &) = delete;
    RegistryColorSchemeSource &operator=(const RegistryColorSchemeSource &) = delete;

private:
    SystemColorScheme::Preference readPreference() const;
    bool armWatch();
    void onKeyChanged();

    Callback m_onChange;
    void *m_key = nullptr;   // HKEY
    void *m_event = nullptr; // HANDLE
    QWinEventNotifier *m_notifier = nullptr;
};

#endif // Q_OS_WIN
