#pragma once
// The operating system's light or dark preference, read at start and followed while the
// application runs. Linux and other free desktops publish it through the desktop portal's
// settings (org.freedesktop.appearance color-scheme); Windows in the per-user registry
// value AppsUseLightTheme. Without either, or without a preference, the scheme is light.

#include <QObject>

#include <memory>

class PortalColorSchemeSource;
class RegistryColorSchemeSource;

class SystemColorScheme : public QObject {
    Q_OBJECT
    Q_PROPERTY(Preference preference READ preference NOTIFY preferenceChanged)
    Q_PROPERTY(bool dark READ isDark NOTIFY darkChanged)
    Q_PROPERTY(bool settled READ isSettled NOTIFY settled)

public:
    // The values of the portal's color-scheme setting.
    enum class Preference { NoPreference = 0, Dark = 1, Light = 2 };
    Q_ENUM(Preference)

    // Starts reading the system's setting; until the answer arrives the preference is
    // NoPreference (light).
    explicit SystemColorScheme(QObject *parent = nullptr);
    ~SystemColorScheme() override;

    Preference preference() const { return m_preference; }
    bool isDark() const { return m_preference == Preference::Dark; }
    // Whether the first reading of the setting is over, successful or not.
    bool isSettled() const { return m_settled; }

Q_SIGNALS:
    void preferenceChanged(SystemColorScheme::Preference preference);
    void darkChanged(bool dark);
    void settled();

private:
    void setPreference(Preference preference);
    void settle();

    Preference m_preference = Preference::NoPreference;
    bool m_settled = false;
#ifdef Q_OS_WIN
    std::unique_ptr<RegistryColorSchemeSource> m_registry;
#else
    PortalColorSchemeSource *m_portal = nullptr;
#endif
};
