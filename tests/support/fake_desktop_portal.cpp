/*
 * Plays the settings portal on a private session-bus connection, using the service, path and
 * setting names that PortalColorSchemeSource supplies. After start() succeeds, incoming reads run
 * through answer(), which records the call, looks the value up in the options, and then replies,
 * sends an error or queues the reply. Queued replies leave only through releaseHeldReplies(),
 * while change signals are sent independently of the stored options.
 */
#include "fake_desktop_portal.h"

#include "core/theme/app_theme.h"
#include "core/theme/portal_color_scheme_source.h"

#include <QTest>
#include <QUuid>

// The UUID matters because connectToBus returns the existing connection when a name is already in
// use.
FakeDesktopPortal::FakeDesktopPortal(Options options)
    : m_options(options)
    , m_connectionName(QStringLiteral("fake-portal-") + QUuid::createUuid().toString(QUuid::WithoutBraces))
    , m_bus(QDBusConnection::connectToBus(QDBusConnection::SessionBus, m_connectionName)) {}

FakeDesktopPortal::~FakeDesktopPortal() {
    m_bus.unregisterService(PortalColorSchemeSource::serviceName());
    m_bus.unregisterObject(PortalColorSchemeSource::objectPath());
    QDBusConnection::disconnectFromBus(m_connectionName);
}

bool FakeDesktopPortal::start() {
    // The object is registered before the name, so a client that sees the service appear can
    // already call it.
    return m_bus.isConnected() &&
           m_bus.registerObject(PortalColorSchemeSource::objectPath(), this,
                                QDBusConnection::ExportAllSlots) &&
           m_bus.registerService(PortalColorSchemeSource::serviceName());
}

void FakeDesktopPortal::emitSettingChanged(const QString &group, const QString &key, const QVariant &value) {
    QDBusMessage signal = QDBusMessage::createSignal(PortalColorSchemeSource::objectPath(),
                                                     PortalColorSchemeSource::interfaceName(),
                                                     QStringLiteral("SettingChanged"));
    // The QDBusVariant wrapper makes the third argument a D-Bus variant; a bare uint would change
    // the signal's signature from ssv to ssu.
    signal << group << key << QVariant::fromValue(QDBusVariant(value));
    m_bus.send(signal);
}

void FakeDesktopPortal::releaseHeldReplies() {
    for (const QDBusMessage &reply : std::as_const(m_heldReplies))
        m_bus.send(reply);
    // Clearing prevents a second release from answering the same calls again; holding stays on for
    // later reads.
    m_heldReplies.clear();
}

std::optional<QVariant> FakeDesktopPortal::lookUp(const QString &group, const QString &key) const {
    if (group == PortalColorSchemeSource::settingNamespace() &&
        key == PortalColorSchemeSource::settingKey() && m_options.colorScheme) {
        return QVariant::fromValue(*m_options.colorScheme);
    }
    return std::nullopt;
}

QDBusVariant FakeDesktopPortal::answer(const QString &method, const QString &group, const QString &key,
                                       bool wrapTwice) {
    m_calls << method;
    const std::optional<QVariant> value = lookUp(group, key);
    if (!value) {
        // Qt D-Bus ignores the slot's return value once an error is sent. This path is never held,
        // even with holdReplies set.
        sendErrorReply(QStringLiteral("org.freedesktop.portal.Error.NotFound"),
                       QStringLiteral("Requested setting not found"));
        return {};
    }
    // Read's answer is declared as a variant holding the setting's own variant.
    const QDBusVariant result =
        wrapTwice ? QDBusVariant(QVariant::fromValue(QDBusVariant(*value))) : QDBusVariant(*value);
    if (m_options.holdReplies) {
        // Suppresses the automatic reply, so the empty return value is not sent.
        setDelayedReply(true);
        m_heldReplies << message().createReply(QVariant::fromValue(result));
        return {};
    }
    return result;
}

QDBusVariant FakeDesktopPortal::Read(const QString &group, const QString &key) {
    return answer(QStringLiteral("Read"), group, key, true);
}

QDBusVariant FakeDesktopPortal::ReadOne(const QString &group, const QString &key) {
    if (!m_options.hasReadOne) {
        // Refused calls bypass answer(), so they are recorded here.
        m_calls << QStringLiteral("ReadOne");
        sendErrorReply(QDBusError::UnknownMethod, QStringLiteral("No such method ReadOne"));
        return {};
    }
    return answer(QStringLiteral("ReadOne"), group, key, false);
}

bool FakeDesktopPortal::switchScheme(bool dark) {
    emitSettingChanged(PortalColorSchemeSource::settingNamespace(), PortalColorSchemeSource::settingKey(),
                       QVariant::fromValue(dark ? 1u : 2u)); // the portal's 1 is dark, 2 light
    // Processes events while waiting, and returns at once if the theme already matches.
    return QTest::qWaitFor([dark] { return AppTheme::instance()->isDark() == dark; });
}
