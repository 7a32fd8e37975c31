/*
 * Sends the application's requests to the main server and turns the answers into values or
 * exceptions. init() comes first: it sets the base URL and loads the key that headers() puts on
 * requests. The verb methods below go through send(), which joins the path to the base URL and
 * adds the headers. Answers are then judged in one of two ways: handleResponse() takes a whole
 * range of success codes and looks for an error text in a refusal, while expectStatus() takes one
 * exact code and reports the raw body.
 */
#include "services/api_service.h"

#include "services/api_log.h"

#include "core/config/environment.h"
#include "net/transport_error.h"
#include "net/url_encoding.h"
#include "services/idempotency_key.h"

#include "utils/preferences.h"

#include <QRegularExpression>

#include <stdexcept>

using namespace Qt::StringLiterals;

Q_LOGGING_CATEGORY(lcApi, "zelk.api")

ApiService::ApiService(CredentialStore store, QObject *parent)
    : QObject(parent)
    , m_store(std::move(store)) {}

QCoro::Task<ApiService *> ApiService::init() {
    // The flag is set before the first suspension, so a second call fails even while the first is
    // still waiting on the store.
    if (m_initialized)
        throw std::logic_error("ApiService::init called twice");
    m_initialized = true;
    m_baseUrl = Environment::current().ledgerApiUrl();

    const QString keyName = QString::fromLatin1(apiKeyName);
    {
        QSettings preferences;
        const QVariant legacy = preferences.value(keyName);
        if (legacy.isValid()) {
            // Written to the protected store before it is removed from the preferences: if the
            // write throws, the old entry is still there. A key moved this way is also the one
            // read back below.
            co_await m_store.write(keyName, legacy.toString());
            preferences.remove(keyName);
            syncPreferences(preferences);
            qCDebug(lcApi) << "Moved the API key from the preferences to the protected store";
        }
    }
    m_apiKey = co_await m_store.read(keyName);
    // Emitted even when the store held no key, so listeners learn the outcome either way.
    Q_EMIT apiKeyChanged();
    co_return this;
}

QCoro::Task<> ApiService::setApiKey(QString key) {
    // The key in memory changes before the store is written, so a request sent while the write is
    // pending already carries the new key.
    m_apiKey = key;
    Q_EMIT apiKeyChanged();
    co_await m_store.write(QString::fromLatin1(apiKeyName), key);
}

QCoro::Task<> ApiService::clearApiKey() {
    // Dropped from memory first: requests built from here on have no Authorization header, even
    // before the store has finished.
    m_apiKey.reset();
    Q_EMIT apiKeyChanged();
    co_await m_store.remove(QString::fromLatin1(apiKeyName));
}

HttpHeaders ApiService::headers() const {
    HttpHeaders headers{{"Content-Type", "application/json"}};
    if (m_apiKey)
        headers.append({"Authorization", "Bearer " + m_apiKey->toUtf8()});
    return headers;
}

// A QPointer turns null when its object is destroyed, which is what makes this check possible
// after a suspension.
ApiService &ApiService::require(const QPointer<ApiService> &api) {
    if (!api)
        throw TransportError(TransportError::Kind::Other, QAbstractSocket::UnknownSocketError,
                             u"the connection to the server was closed"_s);
    return *api;
}

JsonValue::Object ApiService::handleResponse(const HttpResponse &response) {
    if (response.statusCode >= 200 && response.statusCode <= 299) {
        if (response.body.isEmpty())
            return {};
        return decodeJsonBody(response).asObject();
    }
    const QString body = decodeBody(response);
    // The raw body is the fallback. With status 400, {"error":"x"} gives "x", {"error":null} and
    // {} give "Unknown error", and {"error":5}, [1] or plain text stay as received.
    QString error = body;
    try {
        const JsonValue json = JsonValue::parse(body.toUtf8());
        if (json.isObject()) {
            const JsonValue *member = json.find(u"error");
            if (!member || member->isNull())
                error = u"Unknown error"_s;
            else if (member->isString())
                error = member->toString();
        }
    } catch (const JsonFormatError &) {
        // not JSON: the raw body is the error text
    }
    throw ApiException(response.statusCode, error);
}

// Stricter than handleResponse(): with 201 expected, a 200 raises too, and a JSON error body is
// reported whole, not reduced to its "error" member.
void ApiService::expectStatus(const HttpResponse &response, int expected) {
    if (response.statusCode != expected)
        throw ApiException(response.statusCode, decodeBody(response));
}

QCoro::Task<HttpResponse> ApiService::send(QByteArray method, QByteArray path, std::optional<JsonValue> body,
                                           HttpHeaders extra) {
    HttpRequest request;
    request.method = method;
    request.url = joinUrl(m_baseUrl, path);
    request.headers = headers() + extra;
    if (body)
        request.body = body->serialize();
    co_return co_await sendHttp(std::move(request));
}

QCoro::Task<HttpResponse> ApiService::sendQuery(QByteArray path, QByteArray encodedQuery) {
    QString base = m_baseUrl;
    // Cuts at whichever of "?" and "#" comes first: a base ending in "/api?v=1" becomes "/api"
    // before the path and query are joined to it.
    const qsizetype queryStart = base.indexOf(QRegularExpression(u"[?#]"_s));
    if (queryStart >= 0)
        base.truncate(queryStart);
    HttpRequest request;
    request.method = "GET";
    request.url = joinUrl(base, path + '?' + encodedQuery);
    request.headers = headers();
    co_return co_await sendHttp(std::move(request));
}

QCoro::Task<JsonValue::Object> ApiService::objectRead(QByteArray path) {
    const HttpResponse response = co_await send("GET", path);
    co_return handleResponse(response);
}

QCoro::Task<JsonValue> ApiService::exactRead(QByteArray path) {
    const HttpResponse response = co_await send("GET", path);
    expectStatus(response, 200);
    co_return decodeJsonBody(response);
}

QCoro::Task<QByteArray> ApiService::exactReadBytes(QByteArray path) {
    const HttpResponse response = co_await send("GET", path);
    expectStatus(response, 200);
    co_return response.body;
}

namespace {

// A server can recognise a repeated create only by the same key, so a caller that retries must
// pass its key again; an empty one is replaced by a different key on each call.
HttpHeaders idempotencyHeaders(const QString &key) {
    return {{ApiService::idempotencyKeyHeader, (key.isEmpty() ? IdempotencyKey::generate() : key).toUtf8()}};
}

} // namespace

QCoro::Task<> ApiService::create(QByteArray path, JsonValue body, QString idempotencyKey) {
    // Made outside the co_await: GCC 12 destroys the temporaries of a co_await expression twice.
    QCoro::Task<HttpResponse> sending =
        send("POST", path, std::move(body), idempotencyHeaders(idempotencyKey));
    const HttpResponse response = co_await std::move(sending);
    expectStatus(response, 201);
}

QCoro::Task<JsonValue::Object> ApiService::createReturning(QByteArray path, JsonValue body,
                                                           QString idempotencyKey) {
    // Named outside the co_await for the reason given in create().
    QCoro::Task<HttpResponse> sending =
        send("POST", path, std::move(body), idempotencyHeaders(idempotencyKey));
    const HttpResponse response = co_await std::move(sending);
    expectStatus(response, 201);
    co_return decodeJsonBody(response).asObject();
}

QCoro::Task<> ApiService::update(QByteArray path, JsonValue body) {
    const HttpResponse response = co_await send("PUT", path, std::move(body));
    expectStatus(response, 200);
}

QCoro::Task<> ApiService::remove(QByteArray path) {
    const HttpResponse response = co_await send("DELETE", path);
    expectStatus(response, 204);
}

// Without a body the request body is left unset, though the JSON content type is still sent.
QCoro::Task<> ApiService::action(QByteArray path, std::optional<JsonValue> body) {
    const HttpResponse response = co_await send("POST", path, std::move(body));
    expectStatus(response, 200);
}
