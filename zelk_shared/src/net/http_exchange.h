#pragma once
// One HTTP exchange on the UI thread's event loop: one connection, one request written once,
// one answer. No retry, no cache and no redirect following, so the caller sees exactly what the
// server said; the one thing undone on the way is gzip, which every request offers (the export
// of a 100,000-machine fleet travels as 2 MB instead of 32) and whose answers arrive inflated.
// The only time limit is the idle time: a server that stops sending is given up, one that
// keeps sending, however slowly, never is.
//
// Why not QNetworkAccessManager: in Qt 6.4 it sends a request again, once, when the connection
// drops before the answer begins, POST, PUT and DELETE included, and no setting turns that
// off. A create could then be carried out twice behind the caller's back.

#include "net/json_value.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QUrl>

#include <QCoroTask>

#include <chrono>

using HttpHeaders = QList<QPair<QByteArray, QByteArray>>;

struct HttpRequest {
    QByteArray method;
    QUrl url;
    HttpHeaders headers;
    QByteArray body;
};

struct HttpResponse {
    int statusCode = 0;
    QByteArray body;     // inflated when it came compressed
    HttpHeaders headers; // as received

    QByteArray header(QByteArrayView name) const; // case-insensitive; empty when absent
};

// How long an exchange waits while nothing moves on its connection (no byte received, none of
// the request written, no step of connecting or of the TLS handshake) before it fails with a
// TransportError of kind Socket. Every sign of life starts the wait again. One setting for the
// whole process: 30 seconds, unless a test shortens it.
constexpr std::chrono::milliseconds defaultHttpIdleTime = std::chrono::seconds(30);
std::chrono::milliseconds httpIdleTime();
void setHttpIdleTime(std::chrono::milliseconds idleTime);

// The most bytes an answer's gzip body may inflate to; a body that would grow beyond it fails
// with a DecodingError rather than take the machine's memory (gzip shrinks long runs of the
// same bytes a thousandfold). The export of a 100,000-machine fleet is some 32 MB of JSON: 1 GiB
// leaves room for fleets thirty times as large. One setting for the whole process, unless a
// test lowers it.
constexpr qint64 defaultHttpInflatedBodyLimit = qint64(1) << 30;
qint64 httpInflatedBodyLimit();
void setHttpInflatedBodyLimit(qint64 bytes);

// Sends the request over a connection of its own ("Connection: close"; TLS with the system's
// CA certificates for https) and waits for the whole answer. Throws TransportError when no
// usable answer came back, or nothing came for the idle time, and DecodingError when its body
// came compressed in a way that cannot be read (see HttpResponseReader); an answer with any
// status is returned. The request is written exactly once: a connection that breaks or falls
// idle is reported, never retried.
QCoro::Task<HttpResponse> sendHttp(HttpRequest request);

// The body as text: UTF-8 for "application/json" without a charset, the declared charset when
// there is one (any charset ICU knows by name), Latin-1 otherwise. Throws DecodingError on
// bytes invalid in that charset (in UTF-16 and UTF-32 also a lone surrogate, a value beyond
// U+10FFFF or a cut-off last unit) or on a charset name nothing knows.
QString decodeBody(const HttpResponse &response);

// The body as UTF-8 text for the JSON parser, decoded as above (the same DecodingError). A
// body that is UTF-8 already is only checked, never converted.
QByteArray jsonBodyText(const HttpResponse &response);

// The body decoded as above and parsed as JSON (throws DecodingError or JsonFormatError).
JsonValue decodeJsonBody(const HttpResponse &response);
