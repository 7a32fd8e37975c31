#pragma once
// A stand-in for the desktop portal's settings on the test's session bus: answers Read and
// (optionally) ReadOne for org.freedesktop.appearance color-scheme and emits SettingChanged
// on request. It talks through a bus connection of its own, so every call and signal of the
// code under test really crosses the bus.

#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QList>
#include <QObject>
#include <QStringList>

#include <optional>

class FakeDesktopPortal : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Settings")

public:
    struct Options {
        // Version 2 of the settings interface has ReadOne; version 1 only Read.
        bool hasReadOne = true;
        // The color-scheme value; none when the portal does not know the setting.
        std::optional<uint> colorScheme;
        // Keeps the answers to reads until releaseHeldReplies().
        bool holdReplies = false;
    };

    explicit FakeDesktopPortal(Options options);
    ~FakeDesktopPortal() override;

    // Connects to the session bus, exports the settings object and takes the portal's name.
    bool start();
    // The methods called so far, in order.
    QStringList calls() const { return m_calls; }
    void emitSettingChanged(const QString &group, const QString &key, const QVariant &value);
    // Publishes the system's colour scheme as dark or light, then waits until the app's theme
    // follows; whether it did.
    bool switchScheme(bool dark);
    void releaseHeldReplies();

public Q_SLOTS:
    QDBusVariant Read(const QString &group, const QString &key);
    QDBusVariant ReadOne(const QString &group, const QString &key);

private:
    std::optional<QVariant> lookUp(const QString &group, const QString &key) const;
    QDBusVariant answer(const QString &method, const QString &group, const QString &key, bool wrapTwice);

    Options m_options;
    QString m_connectionName;
    QDBusConnection m_bus;
    QStringList m_calls;
    QList<QDBusMessage> m_heldReplies;
};
