#pragma once
// What the tests of the client form, its screens and its tabs share: a log of the snackbar's
// messages, and the export answers of a loopback main server that keeps its clients, site
// locations and signatories like the real one (created entries get a slug and are listed by
// the next fetch; renames and deletions change them).

#include "snackbar_log.h"
#include "test_server.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

// A main server's clients, site locations and signatories, answered and changed through the
// real endpoints of a TestServer. Each route can be delayed or made to fail.
class FakeClientData {
public:
    struct Entry {
        QString slug;
        QString name;
        QString customerId; // empty: a generic site location
        bool deleted = false;
    };

    QList<QJsonObject> clients;
    QList<Entry> locations;
    QList<Entry> signatories;
    // The next slug given to a created entry: "new-1", "new-2", ...
    int created = 0;
    // Delays of the exports, in milliseconds.
    int exportDelayMs = 0;
    int createDelayMs = 0;
    // Delay of the answers to a renaming (PUT), in milliseconds.
    int updateDelayMs = 0;

    static QJsonObject client(const QString &customerId, const QString &name, bool deleted = false) {
        QJsonObject object{{QStringLiteral("customer_id"), customerId}, {QStringLiteral("name"), name}};
        if (deleted)
            object.insert(QStringLiteral("deleted_at"), QStringLiteral("2024-05-01T10:00:00Z"));
        return object;
    }

    QByteArray clientsBody() const {
        QJsonArray array;
        for (const QJsonObject &object : clients)
            array.append(object);
        return QJsonDocument(QJsonObject{{QStringLiteral("clients"), array}}).toJson(QJsonDocument::Compact);
    }
    QByteArray entriesBody(const QString &key, const QList<Entry> &entries) const {
        QJsonArray array;
        for (const Entry &entry : entries) {
            QJsonObject object{{QStringLiteral("slug"), entry.slug}, {QStringLiteral("name"), entry.name}};
            if (!entry.customerId.isEmpty() || key == u"signatories")
                object.insert(QStringLiteral("customer_id"), entry.customerId);
            if (entry.deleted)
                object.insert(QStringLiteral("deleted_at"), QStringLiteral("2024-05-01T10:00:00Z"));
            array.append(object);
        }
        return QJsonDocument(QJsonObject{{key, array}}).toJson(QJsonDocument::Compact);
    }

    // Plays the endpoints on server (under the path prefix of the API's base URL).
    void serve(TestServer &server, const QByteArray &prefix) {
        server.on("GET", prefix + "/clients/export", [this](const TestServer::Request &) {
            return TestServer::Reply::json(200, clientsBody(), exportDelayMs);
        });
        server.on("GET", prefix + "/enums/export", [this](const TestServer::Request &) {
            return TestServer::Reply::json(200, entriesBody(QStringLiteral("site_locations"), locations),
                                           exportDelayMs);
        });
        server.on("GET", prefix + "/signatories/export", [this](const TestServer::Request &) {
            return TestServer::Reply::json(200, entriesBody(QStringLiteral("signatories"), signatories),
                                           exportDelayMs);
        });
        serveEntries(server, prefix + "/admin/site-locations", locations);
        serveEntries(server, prefix + "/admin/signatories", signatories);
    }

private:
    static QString slugOf(const TestServer::Request &request, const QByteArray &path) {
        return QString::fromUtf8(QByteArray::fromPercentEncoding(request.path().mid(path.size() + 1)));
    }

    void serveEntries(TestServer &server, const QByteArray &path, QList<Entry> &entries) {
        server.on("POST", path, [this, &entries](const TestServer::Request &request) {
            const QJsonObject body = QJsonDocument::fromJson(request.body).object();
            const QString slug = QStringLiteral("new-") + QString::number(++created);
            entries.append({slug, body.value(QStringLiteral("name")).toString(),
                            body.value(QStringLiteral("customer_id")).toString()});
            return TestServer::Reply::json(201, R"({"slug":")" + slug.toUtf8() + R"("})", createDelayMs);
        });
        server.onPrefix("PUT", path + '/', [this, path, &entries](const TestServer::Request &request) {
            const QString slug = slugOf(request, path);
            for (Entry &entry : entries) {
                if (entry.slug == slug)
                    entry.name = QJsonDocument::fromJson(request.body)
                                     .object()
                                     .value(QStringLiteral("name"))
                                     .toString();
            }
            return TestServer::Reply::json(200, "{}", updateDelayMs);
        });
        server.onPrefix("DELETE", path + '/', [path, &entries](const TestServer::Request &request) {
            const QString slug = slugOf(request, path);
            for (Entry &entry : entries) {
                if (entry.slug == slug)
                    entry.deleted = true;
            }
            TestServer::Reply reply;
            reply.status = 204;
            return reply;
        });
    }
};
