#include "core/theme/portal_color_scheme_source.h"

#include "core/theme/theme_logging.h"
#include "utils/log_text.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

namespace {

QVariant unwrapped(QVariant value) {
    // Read answers with the value inside a second variant; ReadOne and SettingChanged with
    // a single one. Peel off as many as there are.
    while (value.metaType() == QMetaType::fromType<QDBusVariant>())
        value = qvariant_cast<QDBusVariant>(value).variant();
    return value;
}

} // namespace

PortalColorSchemeSource::PortalColorSchemeSource(QObject *parent)
    : QObject(parent) {}

SystemColorScheme::Preference PortalColorSchemeSource::preferenceFromValue(const QVariant &value) {
    using Preference = SystemColorScheme::Preference;
    const QVariant inner = unwrapped(value);
    switch (inner.metaType().id()) {
    case QMetaType::UInt:
    case QMetaType::Int:
    case QMetaType::UChar:
    case QMetaType::UShort:
    case QMetaType::Short:
    case QMetaType::ULongLong:
    case QMetaType::LongLong:
        break;
    default: {
        QString shown;
        QDebug(&shown) << inner;
        qCDebug(lcTheme).noquote() << "Unexpected color-scheme value from the desktop portal:"
                                   << escapedForLog(shown);
        return Preference::NoPreference;
    }
    }
    switch (inner.toLongLong()) {
    case 1:
        return Preference::Dark;
    case 2:
        return Preference::Light;
    default:
        return Preference::NoPreference;
    }
}

void PortalColorSchemeSource::start() {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        qCDebug(lcTheme) << "No session bus; the system colour scheme is unknown";
        Q_EMIT settled();
        return;
    }
    // The slot's signature is matched by type name: the variant type must be known by its
    // name before the first subscription.
    qRegisterMetaType<QDBusVariant>();
    // Subscribing by service name also follows a portal that starts later.
    const bool subscribed =
        bus.connect(serviceName(), objectPath(), interfaceName(), QStringLiteral("SettingChanged"), this,
                    SLOT(onSettingChanged(QString, QString, QDBusVariant)));
    if (!subscribed)
        qCWarning(lcTheme).noquote() << "Cannot follow the desktop portal's settings:"
                                     << escapedForLog(bus.lastError().message());
    read(QStringLiteral("ReadOne"));
}

void PortalColorSchemeSource::read(const QString &method) {
    QDBusMessage call = QDBusMessage::createMethodCall(serviceName(), objectPath(), interfaceName(), method);
    call << settingNamespace() << settingKey();
    auto *watcher = new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, method](QDBusPendingCallWatcher *finished) { onReadFinished(finished, method); });
}

void PortalColorSchemeSource::onReadFinished(QDBusPendingCallWatcher *watcher, const QString &method) {
    watcher->deleteLater();
    const QDBusPendingReply<QDBusVariant> reply = *watcher;
    if (reply.isError()) {
        const QDBusError error = reply.error();
        // ReadOne arrived with version 2 of the settings interface; older portals only
        // have Read.
        if (error.type() == QDBusError::UnknownMethod && method == QLatin1String("ReadOne")) {
            read(QStringLiteral("Read"));
            return;
        }
        // No portal, or a portal without this setting: nothing to follow but changes.
        qCDebug(lcTheme).noquote() << "Desktop portal colour scheme unavailable:"
                                   << escapedForLog(error.name()) << escapedForLog(error.message());
        Q_EMIT settled();
        return;
    }
    if (!m_changeSeen)
        Q_EMIT preferenceChanged(preferenceFromValue(QVariant::fromValue(reply.value())));
    Q_EMIT settled();
}

void PortalColorSchemeSource::onSettingChanged(const QString &group, const QString &key,
                                               const QDBusVariant &value) {
    if (group != settingNamespace() || key != settingKey())
        return;
    m_changeSeen = true;
    Q_EMIT preferenceChanged(preferenceFromValue(QVariant::fromValue(value)));
}
