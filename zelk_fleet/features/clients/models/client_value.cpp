/*
 * Carries a client across the QML boundary in both directions. Towards QML, the getters turn an
 * absent member, or a null value as a whole, into an invalid QVariant, which QML sees as
 * undefined. Back from QML, clientFromVariant() unwraps what it is given step by step and yields
 * no client when the shape does not fit.
 */
#include "features/clients/models/client_value.h"

#include <QJSValue>
#include <QVariantMap>

using namespace Qt::StringLiterals;

namespace {

template <typename T> QVariant optionalValue(const std::optional<T> &value) {
    return value ? QVariant::fromValue(*value) : QVariant();
}

// A key that is not in the map gives an invalid QVariant, so missing, undefined and null all end
// as absent, while "" stays a present text. A number is converted: 612 becomes "612".
std::optional<QString> optionalText(const QVariantMap &map, const QString &key) {
    const QVariant value = map.value(key);
    if (!value.isValid() || value.isNull())
        return std::nullopt;
    return value.toString();
}

std::optional<double> optionalNumber(const QVariantMap &map, const QString &key) {
    const QVariant value = map.value(key);
    if (!value.isValid() || value.isNull())
        return std::nullopt;
    // The text "48.5" gives 48.5; one that is not a number, such as "abc", makes the member absent
    // without rejecting the client.
    bool ok = false;
    const double number = value.toDouble(&ok);
    return ok ? std::optional<double>(number) : std::nullopt;
}

} // namespace

QVariant ClientValue::email() const {
    return m_client ? optionalValue(m_client->email) : QVariant();
}
QVariant ClientValue::address() const {
    return m_client ? optionalValue(m_client->address) : QVariant();
}
QVariant ClientValue::phoneNumber() const {
    return m_client ? optionalValue(m_client->phoneNumber) : QVariant();
}
QVariant ClientValue::latitude() const {
    return m_client ? optionalValue(m_client->latitude) : QVariant();
}
QVariant ClientValue::longitude() const {
    return m_client ? optionalValue(m_client->longitude) : QVariant();
}
QVariant ClientValue::deletedAt() const {
    return m_client ? optionalValue(m_client->deletedAt) : QVariant();
}

std::optional<Client> clientFromVariant(const QVariant &value) {
    if (!value.isValid() || value.isNull())
        return std::nullopt;
    if (value.metaType() == QMetaType::fromType<ClientValue>())
        return value.value<ClientValue>().client();
    // A QML object literal can arrive wrapped in a QJSValue, and only its unwrapped form passes
    // the map test below.
    QVariant plain = value;
    if (plain.metaType() == QMetaType::fromType<QJSValue>())
        plain = plain.value<QJSValue>().toVariant();
    if (plain.metaType() != QMetaType::fromType<QVariantMap>())
        return std::nullopt;
    const QVariantMap map = plain.toMap();
    const QVariant customerId = map.value(u"customerId"_s);
    const QVariant name = map.value(u"name"_s);
    // The types are compared without conversion, so a customerId of 42 or a missing name yields no
    // client; empty texts pass.
    if (customerId.metaType() != QMetaType::fromType<QString>() ||
        name.metaType() != QMetaType::fromType<QString>())
        return std::nullopt;
    return Client{
        .customerId = customerId.toString(),
        .name = name.toString(),
        .email = optionalText(map, u"email"_s),
        .address = optionalText(map, u"address"_s),
        .phoneNumber = optionalText(map, u"phoneNumber"_s),
        .latitude = optionalNumber(map, u"latitude"_s),
        .longitude = optionalNumber(map, u"longitude"_s),
        .deletedAt = optionalText(map, u"deletedAt"_s),
    };
}
