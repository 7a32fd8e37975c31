#pragma once
// A client as QML holds it: a value type (clientValue) carrying one Client, read-only.
//
// Screens hand a client to QML and back in this form: the argument of the client form (screen
// index 9 and the "/clients/edit" route) and the client shown by the detail panel.
//   C++:  QVariant::fromValue(ClientValue(client))
//   QML:  client.customerId, client.name, client.email (undefined when absent), ...
// clientFromVariant() also accepts a map of the same members (customerId, name, email,
// phoneNumber, address, latitude, longitude, deletedAt), so a QML object literal or a
// QVariantMap passes too.

#include "features/clients/models/client.h"

#include <QString>
#include <QVariant>
#include <QtQmlIntegration>

#include <optional>

class ClientValue {
    Q_GADGET
    QML_VALUE_TYPE(clientValue)
    Q_PROPERTY(bool isNull READ isNull CONSTANT)
    Q_PROPERTY(QString customerId READ customerId CONSTANT)
    Q_PROPERTY(QString name READ name CONSTANT)
    // The optional members are undefined when absent.
    Q_PROPERTY(QVariant email READ email CONSTANT)
    Q_PROPERTY(QVariant address READ address CONSTANT)
    Q_PROPERTY(QVariant phoneNumber READ phoneNumber CONSTANT)
    Q_PROPERTY(QVariant latitude READ latitude CONSTANT)
    Q_PROPERTY(QVariant longitude READ longitude CONSTANT)
    Q_PROPERTY(QVariant deletedAt READ deletedAt CONSTANT)

public:
    ClientValue() = default;
    explicit ClientValue(Client client)
        : m_client(std::move(client)) {}

    bool isNull() const { return !m_client.has_value(); }
    const std::optional<Client> &client() const { return m_client; }

    QString customerId() const { return m_client ? m_client->customerId : QString(); }
    QString name() const { return m_client ? m_client->name : QString(); }
    QVariant email() const;
    QVariant address() const;
    QVariant phoneNumber() const;
    QVariant latitude() const;
    QVariant longitude() const;
    QVariant deletedAt() const;

    friend bool operator==(const ClientValue &, const ClientValue &) = default;

private:
    std::optional<Client> m_client;
};

// The client value holds: a clientValue, or a map of the members above (customerId and name
// required, as texts); none for null, undefined, a null clientValue and anything else.
std::optional<Client> clientFromVariant(const QVariant &value);
