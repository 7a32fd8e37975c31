#pragma once

#include "standin.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QTemporaryDir>

#include <memory>

namespace zelk::standin::test {

// One answer of a stand-in server, as received over loopback HTTP.
struct Reply {
    int status = 0;
    QByteArray body;
    QByteArray contentType;
    QList<QPair<QByteArray, QByteArray>> headers;

    QJsonObject object() const { return QJsonDocument::fromJson(body).object(); }
    QJsonArray array() const { return QJsonDocument::fromJson(body).array(); }
    // The "error" text of a JSON error answer, or a null string when there is none.
    QString error() const;
    // True for a JSON object answer with a non-empty text member "error".
    bool isJsonError() const;
    QByteArray header(const QByteArray &name) const;
};

// A stand-in running in this process, on free loopback ports, over a
// temporary data folder that survives restart().
class StandinFixture {
public:
    explicit StandinFixture(SeedMode seed = SeedMode::None);
    ~StandinFixture();

    bool start(StandinOptions overrides = {});
    void stop();
    bool restart();

    Standin &standin() { return *m_standin; }
    Database &db();
    QString dataDir() const { return m_dir.path(); }
    QString mainBase() const;
    QString activationBase() const;

    // Raw requests: path is appended to the base as already-encoded bytes.
    Reply send(const QByteArray &method, const QString &base, const QByteArray &encodedPath,
               const QByteArray &body = {}, const QList<QPair<QByteArray, QByteArray>> &headers = {});
    // Main-server requests with the fixture's API key and a JSON body.
    Reply get(const QByteArray &encodedPath);
    Reply post(const QByteArray &encodedPath, const QJsonObject &body);
    Reply put(const QByteArray &encodedPath, const QJsonObject &body);
    Reply del(const QByteArray &encodedPath);
    Reply mainRequest(const QByteArray &method, const QByteArray &encodedPath, const QByteArray &body = {},
                      const QByteArray &contentType = "application/json");

    // The exported lists, records in the bin included (empty when refused).
    QJsonArray clients();
    QJsonArray signatories();
    QJsonArray siteLocations();
    QJsonArray machineTypes();
    QJsonArray machines();
    // One exported record by its identifier; an empty object when there is none.
    QJsonObject client(const QString &customerId);
    QJsonObject signatory(const QString &slug);
    QJsonObject siteLocation(const QString &slug);
    QJsonObject machineType(const QString &machineTypeId);
    QJsonObject machine(const QString &serialNumber);
    // Creates a client with only a name; its customer ID, or a null string when refused.
    QString createClient(const QString &name);

    // Pairs a new device end to end (start, approve, claim) and returns its API key.
    QByteArray pairDevice(const QString &employeeName = QStringLiteral("Test Employee"));
    QByteArray apiKey() const { return m_apiKey; }

    // Everything the main server lists, to check that a refused request changed nothing.
    QJsonObject snapshot();

private:
    SeedMode m_seed;
    StandinOptions m_options;
    QTemporaryDir m_dir;
    std::unique_ptr<Standin> m_standin;
    QNetworkAccessManager m_network;
    QByteArray m_apiKey;
};

// Percent-encodes text as one RFC 3986 path segment (sub-delimiters and ":" kept).
QByteArray pathSegment(const QString &text);
// Percent-encodes text as a URI component (":" and "/" encoded too).
QByteArray uriComponent(const QString &text);

// Finds the element of an array of objects whose member key equals value.
QJsonObject findBy(const QJsonArray &array, const QString &key, const QString &value);

} // namespace zelk::standin::test
