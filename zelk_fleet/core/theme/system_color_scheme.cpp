/*
 * Merges the platform's source into one preference with change signals. The source's readings go
 * to setPreference, and settle marks the end of the first one. Both ignore repeats, so listeners
 * hear real changes and a single settled.
 */
#include "core/theme/system_color_scheme.h"

#include "core/theme/portal_color_scheme_source.h"
#include "core/theme/registry_color_scheme_source.h"
#include "core/theme/theme_logging.h"

SystemColorScheme::SystemColorScheme(QObject *parent)
    : QObject(parent) {
#ifdef Q_OS_WIN
    m_registry = std::make_unique<RegistryColorSchemeSource>(
        this, [this](Preference preference) { setPreference(preference); });
    // The registry was read inside the constructor call above, so this happens before anyone can
    // connect to settled; callers need to check isSettled() first.
    settle();
#else
    m_portal = new PortalColorSchemeSource(this);
    // Connected before start(), which emits settled at once when there is no session bus.
    connect(m_portal, &PortalColorSchemeSource::preferenceChanged, this, &SystemColorScheme::setPreference);
    connect(m_portal, &PortalColorSchemeSource::settled, this, &SystemColorScheme::settle);
    m_portal->start();
#endif
}

SystemColorScheme::~SystemColorScheme() = default;

void SystemColorScheme::setPreference(Preference preference) {
    if (preference == m_preference)
        return;
    // Taken before the assignment for the comparison below: NoPreference to Light changes the
    // preference but not isDark(), so darkChanged stays silent.
    const bool wasDark = isDark();
    m_preference = preference;
    qCDebug(lcTheme) << "System colour scheme preference:" << preference;
    Q_EMIT preferenceChanged(preference);
    if (wasDark != isDark())
        Q_EMIT darkChanged(isDark());
}

void SystemColorScheme::settle() {
    if (m_settled)
        return;
    m_settled = true;
    Q_EMIT settled();
}
