#pragma once
// One HTTP exchange on the UI thread's event loop: one connection, one request written once,
// one answer. No time-out, no retry, no cache, no compression and no redirect following, so
// the caller sees exactly what the server said.

#include "net/json_value.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QUrl>

#include <QCoroTask>

using HttpHeaders = QList<QPair<QByteArray, QByteArray>>;

struct HttpRequest {
    QByteArray method;
    QUrl url;
    HttpHeaders headers;
    QByteArray body;
};

struct HttpResponse {
    int statusCode = 0;
    QByteArray body;
    HttpHeaders headers;

    QByteArray header(QByteArrayView name) const; // case-insensitive; empty when absent
};

// Sends the request over a connection of its own ("Connection: close"; TLS with the system's
// CA certificates for https) and waits for the whole answer. Throws TransportError when no
// usable answer came back; an answer with any status is returned. The request is written
// exactly once: a connection that breaks is reported, never retried.
QCoro::Task<HttpResponse> sendHttp(HttpRequest request);

// The body as text: UTF-8 for "application/json" without a charset, the declared charset when
// there is one, Latin-1 otherwise. Throws DecodingError on bytes invalid in that charset or an
// unknown charset.
QString decodeBody(const HttpResponse &response);

// The body decoded as above and parsed as JSON (throws DecodingError or JsonFormatError).
JsonValue decodeJsonBody(const HttpResponse &response);
