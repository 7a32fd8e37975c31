#include "standin_test_support.h"

#include "pairing/pairing_store.h"

#include <QEventLoop>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace zelk::standin::test {

// A body that does not parse gives an empty object, so it ends in the null string too, as does an
// "error" that is a number or an object.
QString Reply::error() const {
    const QJsonValue value = object().value(u"error"_s);
    return value.isString() ? value.toString() : QString();
}

// Parses again instead of using object(), which turns a parse error into an empty object. The
// prefix test also accepts a type with parameters, such as "application/json; charset=utf-8".
bool Reply::isJsonError() const {
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(body, &parseError);
    return parseError.error == QJsonParseError::NoError && document.isObject() &&
           contentType.startsWith("application/json") && !error().isEmpty();
}

// HTTP header names ignore case, so "content-type" finds "Content-Type". The first match wins, and
// a missing header gives an empty array.
QByteArray Reply::header(const QByteArray &name) const {
    for (const auto &[key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

StandinFixture::StandinFixture(SeedMode seed)
    : m_seed(seed) {}

StandinFixture::~StandinFixture() {
    // Takes the server down while the network manager and the temporary folder still exist.
    stop();
}

bool StandinFixture::start(StandinOptions overrides) {
    m_options = overrides;
    // The folder, ports and seed replace whatever the caller put in overrides. Port 0 lets the
    // system pick a free port, so base URLs are known only after the start.
    m_options.dataDir = m_dir.path();
    m_options.mainPort = 0;
    m_options.activationPort = 0;
    m_options.seed = m_seed;
    m_standin = std::make_unique<Standin>(m_options);
    QString error;
    if (!m_standin->start(&error)) {
        qWarning() << "stand-in did not start:" << error;
        return false;
    }
    return true;
}

void StandinFixture::stop() {
    // Resetting an empty pointer does nothing, so stopping twice is harmless.
    m_standin.reset();
    // Answers still held for the old ports would otherwise be reused.
    m_network.clearConnectionCache();
}

bool StandinFixture::restart() {
    // The old server is destroyed before the new one is built, so the two never share the data
    // folder. The stored options still ask for port 0, so the base URLs may differ afterwards;
    // m_apiKey is kept.
    stop();
    m_standin = std::make_unique<Standin>(m_options);
    QString error;
    if (!m_standin->start(&error)) {
        qWarning() << "stand-in did not restart:" << error;
        return false;
    }
    return true;
}

Database &StandinFixture::db() {
    return m_standin->database();
}

QString StandinFixture::mainBase() const {
    return m_standin->mainBaseUrl();
}

QString StandinFixture::activationBase() const {
    return m_standin->activationBaseUrl();
}

Reply StandinFixture::send(const QByteArray &method, const QString &base, const QByteArray &encodedPath,
                           const QByteArray &body, const QList<QPair<QByteArray, QByteArray>> &headers) {
    // Strict mode refuses a malformed URL instead of repairing it, so a test's own percent escapes
    // are not silently corrected.
    const QUrl url = QUrl::fromEncoded(base.toUtf8() + encodedPath, QUrl::StrictMode);
    QNetworkRequest request(url);
    // Shorter than the 30-second timer below, so a stalled transfer normally ends through
    // finished() and the timer is only the last resort.
    request.setTransferTimeout(20000);
    for (const auto &[name, value] : headers)
        request.setRawHeader(name, value);
    // HEAD through its own call: as a custom verb, the client would wait for a body.
    QNetworkReply *reply =
        method == "HEAD" ? m_network.head(request) : m_network.sendCustomRequest(request, method, body);
    // The server shares this thread, so the nested loop carries both sides of the exchange; a
    // blocking wait would leave the request unanswered.
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(30000, &loop, &QEventLoop::quit);
    loop.exec();
    Reply result;
    if (!reply->isFinished()) {
        reply->abort();
        qWarning() << "no answer for" << method << url;
    }
    // Without a status line the attribute is invalid and becomes 0, which matches no HTTP status a
    // test expects.
    result.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    result.body = reply->readAll();
    result.contentType = reply->rawHeader("Content-Type");
    for (const auto &pair : reply->rawHeaderPairs())
        result.headers.append(pair);
    reply->deleteLater();
    return result;
}

Reply StandinFixture::mainRequest(const QByteArray &method, const QByteArray &encodedPath,
                                  const QByteArray &body, const QByteArray &contentType) {
    QList<QPair<QByteArray, QByteArray>> headers = {{"Authorization", "Bearer " + m_apiKey}};
    if (!contentType.isEmpty())
        headers.append({"Content-Type", contentType});
    return send(method, mainBase(), encodedPath, body, headers);
}

Reply StandinFixture::get(const QByteArray &encodedPath) {
    // GET and DELETE also carry the default JSON content type, since only the method and path are
    // passed on.
    return mainRequest("GET", encodedPath);
}

Reply StandinFixture::post(const QByteArray &encodedPath, const QJsonObject &body) {
    return mainRequest("POST", encodedPath, QJsonDocument(body).toJson(QJsonDocument::Compact));
}

Reply StandinFixture::put(const QByteArray &encodedPath, const QJsonObject &body) {
    return mainRequest("PUT", encodedPath, QJsonDocument(body).toJson(QJsonDocument::Compact));
}

Reply StandinFixture::del(const QByteArray &encodedPath) {
    return mainRequest("DELETE", encodedPath);
}

QJsonArray StandinFixture::clients() {
    return get("/clients/export").object().value(u"clients"_s).toArray();
}

QJsonArray StandinFixture::signatories() {
    return get("/signatories/export").object().value(u"signatories"_s).toArray();
}

QJsonArray StandinFixture::siteLocations() {
    // Site locations and machine types arrive in one answer under separate keys.
    return get("/enums/export").object().value(u"site_locations"_s).toArray();
}

QJsonArray StandinFixture::machineTypes() {
    return get("/enums/export").object().value(u"machine_types"_s).toArray();
}

QJsonArray StandinFixture::machines() {
    return get("/machines/export").object().value(u"machines"_s).toArray();
}

QJsonObject StandinFixture::client(const QString &customerId) {
    // Each lookup fetches the whole list again, so it shows the server's state at the time of the
    // call.
    return findBy(clients(), u"customer_id"_s, customerId);
}

QJsonObject StandinFixture::signatory(const QString &slug) {
    return findBy(signatories(), u"slug"_s, slug);
}

QJsonObject StandinFixture::siteLocation(const QString &slug) {
    return findBy(siteLocations(), u"slug"_s, slug);
}

QJsonObject StandinFixture::machineType(const QString &machineTypeId) {
    return findBy(machineTypes(), u"machine_type_id"_s, machineTypeId);
}

QJsonObject StandinFixture::machine(const QString &serialNumber) {
    return findBy(machines(), u"serial_number"_s, serialNumber);
}

QString StandinFixture::createClient(const QString &name) {
    const Reply reply = post("/admin/clients", {{u"name"_s, name}});
    return reply.status == 201 ? reply.object().value(u"customer_id"_s).toString() : QString();
}

// Starts and claims the session over HTTP, but approves it directly in the pairing store. A failed
// step returns an empty key and leaves m_apiKey as it was.
QByteArray StandinFixture::pairDevice(const QString &employeeName) {
    const QList<QPair<QByteArray, QByteArray>> json = {{"Content-Type", "application/json"}};
    const Reply started = send("POST", activationBase(), "/api/v1/pairing/sessions/start",
                               R"({"app_slug":"zelk-fleet"})", json);
    if (started.status != 201)
        return {};
    const QJsonObject session = started.object();
    // A result that tests true counts as a refusal here, unlike a plain success flag.
    if (standin().pairing().decide(session.value(u"pairing_code"_s).toString(),
                                   PairingStore::Decision::Approved, employeeName))
        return {};
    const QJsonObject claimBody{{u"claim_token"_s, session.value(u"claim_token"_s)}};
    const Reply claimed =
        send("POST", activationBase(),
             "/api/v1/pairing/sessions/" + pathSegment(session.value(u"session_id"_s).toString()) + "/claim",
             QJsonDocument(claimBody).toJson(QJsonDocument::Compact), json);
    if (claimed.status != 200)
        return {};
    m_apiKey = claimed.object().value(u"api_key"_s).toString().toUtf8();
    return m_apiKey;
}

QJsonObject StandinFixture::snapshot() {
    QJsonObject all;
    const QList<QByteArray> paths = {"/clients/export",
                                     "/signatories/export",
                                     "/enums/export",
                                     "/machines/export",
                                     "/admin/company",
                                     "/admin/technicians",
                                     "/admin/employee-report-settings",
                                     "/admin/sync-status",
                                     "/visits?limit=1000",
                                     "/admin/bin?type=clients",
                                     "/admin/bin?type=site_locations",
                                     "/admin/bin?type=signatories",
                                     "/admin/bin?type=machine_types",
                                     "/admin/bin?type=machines"};
    for (const QByteArray &path : paths) {
        const Reply reply = get(path);
        // object() on a top-level array would give {} and hide its content: [{"a":1}] and [] would
        // compare equal. The kind is therefore checked first.
        all.insert(QString::fromLatin1(path), QJsonDocument::fromJson(reply.body).isArray()
                                                  ? QJsonValue(reply.array())
                                                  : QJsonValue(reply.object()));
    }
    return all;
}

// "a/b" becomes "a%2Fb" and "site:a" stays as it is. A "%" is encoded too, so text that is already
// encoded would be encoded twice.
QByteArray pathSegment(const QString &text) {
    // Everything a path segment may hold unencoded: unreserved, sub-delims, ":" and "@".
    return QUrl::toPercentEncoding(text, "!$&'()*+,;=:@");
}

// Keeps the same characters as JavaScript's encodeURIComponent: "site:a" becomes "site%3Aa".
QByteArray uriComponent(const QString &text) {
    return QUrl::toPercentEncoding(text, "!*'()");
}

// The first match wins. A member that is missing or not text reads as an empty string, so an empty
// value finds the first such element.
QJsonObject findBy(const QJsonArray &array, const QString &key, const QString &value) {
    for (const QJsonValue &element : array) {
        if (element.toObject().value(key).toString() == value)
            return element.toObject();
    }
    return {};
}

} // namespace zelk::standin::test
