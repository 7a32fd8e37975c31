#pragma once

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <stdexcept>
#include <utility>

namespace zelk::standin {

enum class HttpMethod { Get, Post, Put, Delete, Other };

// One request as the handlers see it: the path already split into segments,
// each percent-decoded exactly once, and the query decoded as form values.
struct HttpRequest {
    HttpMethod method = HttpMethod::Other;
    QByteArray methodName;
    QStringList segments;
    QList<std::pair<QString, QString>> query;
    QByteArray body;
    QByteArray contentType;
    QByteArray authorization;
    // The Idempotency-Key header's value; none when the request carries no such header.
    std::optional<QByteArray> idempotencyKey;

    // The value of a query parameter, or none when it is absent.
    std::optional<QString> queryValue(const QString &name) const;
};

struct HttpResponse {
    int status = 200;
    QByteArray body;
    QByteArray contentType;
    QList<std::pair<QByteArray, QByteArray>> headers;

    static HttpResponse json(int status, const QJsonObject &object);
    static HttpResponse json(int status, const QJsonArray &array);
    static HttpResponse error(int status, const QString &message);
    static HttpResponse noContent();
    static HttpResponse bytes(int status, const QByteArray &body, const QByteArray &contentType);
};

// Thrown by handlers to refuse a request; the server turns it into a JSON error answer.
class HttpError : public std::exception {
public:
    HttpError(int status, QString message)
        : m_status(status)
        , m_message(std::move(message)) {}
    int status() const { return m_status; }
    const QString &message() const { return m_message; }
    const char *what() const noexcept override { return "HttpError"; }

private:
    int m_status;
    QString m_message;
};

// Percent-decodes one path segment or query component. Returns none when the
// decoded bytes are not valid UTF-8 or hold a NUL or other control character.
std::optional<QString> percentDecodeComponent(const QByteArray &encoded, bool plusIsSpace);

// Splits an encoded path ("/a/b%2Fc") into decoded segments ("a", "b/c").
std::optional<QStringList> decodePathSegments(const QByteArray &encodedPath);

// Decodes a form-encoded query ("a=1&b=x+y"). Returns none on a malformed component.
std::optional<QList<std::pair<QString, QString>>> decodeQuery(const QByteArray &encodedQuery);

} // namespace zelk::standin
