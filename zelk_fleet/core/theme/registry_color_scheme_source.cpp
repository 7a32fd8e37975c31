/*
 * Windows only: follows one registry value and passes its meaning to a callback. The constructor
 * opens the key, arms a one-shot notification on an event and reports the first reading. Each
 * later signal runs onKeyChanged, which arms again and then reads.
 */
#include "core/theme/registry_color_scheme_source.h"

#ifdef Q_OS_WIN

#include "core/theme/theme_logging.h"

#include <QWinEventNotifier>

#include <qt_windows.h>

namespace {

constexpr wchar_t personalizeKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize";
constexpr wchar_t appsUseLightTheme[] = L"AppsUseLightTheme";

} // namespace

RegistryColorSchemeSource::RegistryColorSchemeSource(QObject *context, Callback onChange)
    : m_onChange(std::move(onChange)) {
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, personalizeKey, 0, KEY_QUERY_VALUE | KEY_NOTIFY, &key) !=
        ERROR_SUCCESS) {
        // Without the key the callback never runs, so the owner keeps the preference it started
        // with.
        qCDebug(lcTheme) << "No personalisation key in the registry; the system colour scheme is unknown";
        return;
    }
    m_key = key;
    // Auto-reset and initially unsignalled: a change wakes the waiter once and leaves the event
    // ready for the next arming.
    m_event = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    // Armed before the first read below, so that a change between the two still sets the event.
    if (m_event && armWatch()) {
        m_notifier = new QWinEventNotifier(static_cast<HANDLE>(m_event), context);
        QObject::connect(m_notifier, &QWinEventNotifier::activated, context, [this] { onKeyChanged(); });
    } else {
        qCWarning(lcTheme) << "Cannot watch the system colour scheme in the registry";
    }
    m_onChange(readPreference());
}

RegistryColorSchemeSource::~RegistryColorSchemeSource() {
    // Deleted first because it waits on the event closed below. It is also a child of context, so
    // context must outlive this object or the pointer would dangle here.
    delete m_notifier;
    if (m_key)
        RegCloseKey(static_cast<HKEY>(m_key));
    if (m_event)
        CloseHandle(static_cast<HANDLE>(m_event));
}

SystemColorScheme::Preference RegistryColorSchemeSource::readPreference() const {
    if (!m_key)
        return SystemColorScheme::Preference::NoPreference;
    DWORD value = 0;
    DWORD size = sizeof(value);
    DWORD type = 0;
    const LSTATUS status = RegQueryValueExW(static_cast<HKEY>(m_key), appsUseLightTheme, nullptr, &type,
                                            reinterpret_cast<LPBYTE>(&value), &size);
    // A missing value or another type must not fall through: value would still be 0, which reads
    // as dark.
    if (status != ERROR_SUCCESS || type != REG_DWORD)
        return SystemColorScheme::Preference::NoPreference;
    return value == 0 ? SystemColorScheme::Preference::Dark : SystemColorScheme::Preference::Light;
}

bool RegistryColorSchemeSource::armWatch() {
    // One notification per call: re-armed after each change.
    return RegNotifyChangeKeyValue(static_cast<HKEY>(m_key), FALSE, REG_NOTIFY_CHANGE_LAST_SET,
                                   static_cast<HANDLE>(m_event), TRUE) == ERROR_SUCCESS;
}

void RegistryColorSchemeSource::onKeyChanged() {
    // Re-arming precedes the read, otherwise a change made between them would go unnoticed. The
    // watch covers the key rather than the one value, so the same preference can be reported
    // again; SystemColorScheme::setPreference drops repeats.
    if (!armWatch())
        qCWarning(lcTheme) << "Stopped watching the system colour scheme in the registry";
    m_onChange(readPreference());
}

#endif // Q_OS_WIN
