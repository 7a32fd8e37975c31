#pragma once
// A loopback main server's clients, machine types, site locations and machines, answered
// through the real export endpoints of a TestServer, with the machine create and update
// endpoints recorded by the server's log. The tests of the machine form and of the dashboard
// home share it.

#include "test_server.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

class MachineServerData {
public:
    QList<QJsonObject> clients;
    QList<QJsonObject> machineTypes;
    QList<QJsonObject> siteLocations;
    QList<QJsonObject> machines;
    // Delay of every export, in milliseconds.
    int exportDelayMs = 0;
    // The answer to every update; none: 200 with an empty object.
    std::optional<TestServer::Reply> updateReply;
    // The serial the server gives a machine created without one.
    QString generatedSerial = QStringLiteral("uid:mt-default:generic:default");

    static QJsonObject deleted(QJsonObject object) {
        object.insert(QStringLiteral("deleted_at"), QStringLiteral("2024-05-01T10:00:00Z"));
        return object;
    }
    static QJsonObject client(const QString &customerId, const QString &name, bool isDeleted = false) {
        const QJsonObject object{{QStringLiteral("customer_id"), customerId}, {QStringLiteral("name"), name}};
        return isDeleted ? deleted(object) : object;
    }
    static QJsonObject machineType(const QString &id, const QString &name, bool isDeleted = false) {
        const QJsonObject object{{QStringLiteral("machine_type_id"), id}, {QStringLiteral("name"), name}};
        return isDeleted ? deleted(object) : object;
    }
    // A generic location when customerId is empty.
    static QJsonObject location(const QString &slug, const QString &name, const QString &customerId = {},
                                bool isDeleted = false) {
        QJsonObject object{{QStringLiteral("slug"), slug}, {QStringLiteral("name"), name}};
        if (!customerId.isEmpty())
            object.insert(QStringLiteral("customer_id"), customerId);
        return isDeleted ? deleted(object) : object;
    }

    static QByteArray listBody(const QString &key, const QList<QJsonObject> &objects) {
        QJsonArray array;
        for (const QJsonObject &object : objects)
            array.append(object);
        return QJsonDocument(QJsonObject{{key, array}}).toJson(QJsonDocument::Compact);
    }
    QByteArray enumsBody() const {
        QJsonArray types;
        for (const QJsonObject &object : machineTypes)
            types.append(object);
        QJsonArray locations;
        for (const QJsonObject &object : siteLocations)
            locations.append(object);
        return QJsonDocument(QJsonObject{{QStringLiteral("machine_types"), types},
                                         {QStringLiteral("site_locations"), locations}})
            .toJson(QJsonDocument::Compact);
    }

    // Plays the endpoints on server (under the path prefix of the API's base URL).
    void serve(TestServer &server, const QByteArray &prefix) {
        server.on("GET", prefix + "/clients/export", [this](const TestServer::Request &) {
            return TestServer::Reply::json(200, listBody(QStringLiteral("clients"), clients), exportDelayMs);
        });
        server.on("GET", prefix + "/enums/export", [this](const TestServer::Request &) {
            return TestServer::Reply::json(200, enumsBody(), exportDelayMs);
        });
        server.on("GET", prefix + "/machines/export", [this](const TestServer::Request &) {
            return TestServer::Reply::json(200, listBody(QStringLiteral("machines"), machines),
                                           exportDelayMs);
        });
        server.on("POST", prefix + "/admin/machines", [this](const TestServer::Request &request) {
            const QJsonObject body = QJsonDocument::fromJson(request.body).object();
            const QString serial = body.contains(QStringLiteral("serial_number"))
                                       ? body.value(QStringLiteral("serial_number")).toString()
                                       : generatedSerial;
            return TestServer::Reply::json(
                201, QJsonDocument(QJsonObject{{QStringLiteral("serial_number"), serial}}).toJson());
        });
        server.onPrefix("PUT", prefix + "/admin/machines/", [this](const TestServer::Request &) {
            return updateReply.value_or(TestServer::Reply::json(200, "{}"));
        });
    }
};
