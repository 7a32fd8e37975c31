#pragma once
// Reads and follows the color-scheme setting of the desktop portal over the session bus:
// org.freedesktop.portal.Desktop, /org/freedesktop/portal/desktop,
// org.freedesktop.portal.Settings, namespace org.freedesktop.appearance.

#include "core/theme/system_color_scheme.h"

#include <QDBusVariant>
#include <QObject>
#include <QString>
#include <QVariant>

class QDBusPendingCallWatcher;

class PortalColorSchemeSource : public QObject {
    Q_OBJECT

public:
    static QString serviceName() { return QStringLiteral("org.freedesktop.portal.Desktop"); }
    static QString objectPath() { return QStringLiteral("/org/freedesktop/portal/desktop"); }
    static QString interfaceName() { return QStringLiteral("org.freedesktop.portal.Settings"); }
    static QString settingNamespace() { return QStringLiteral("org.freedesktop.appearance"); }
    static QString settingKey() { return QStringLiteral("color-scheme"); }

    explicit PortalColorSchemeSource(QObject *parent = nullptr);

    // Subscribes to changes, then reads the current value without blocking.
    void start();

    // The setting's value as the portal sends it: a uint32 (0 no preference, 1 dark,
    // 2 light), wrapped in one or more variants. Unknown values mean no preference.
    static SystemColorScheme::Preference preferenceFromValue(const QVariant &value);

Q_SIGNALS:
    void preferenceChanged(SystemColorScheme::Preference preference);
    // The first reading is over, whether it found a value or not.
    void settled();

private Q_SLOTS:
    void onSettingChanged(const QString &group, const QString &key, const QDBusVariant &value);

private:
    void read(const QString &method);
    void onReadFinished(QDBusPendingCallWatcher *watcher, const QString &method);

    // A change notified while the first reading is under way is newer than its answer.
    bool m_changeSeen = false;
};
