#pragma once
// One HTTP exchange on the UI thread's event loop: no time-out, no retry, no cache and no
// redirect following, so the caller sees exactly what the server said.

#include "net/json_value.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QUrl>

#include <QCoroTask>

class QNetworkAccessManager;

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

// The process-wide HTTP client. It outlives every service and screen, so a request in flight
// never loses its client when the object that sent it goes away.
QNetworkAccessManager *sharedNetworkAccessManager();

// Sends the request and waits for the whole answer. Throws TransportError when no usable
// answer came back; an answer with any status is returned.
QCoro::Task<HttpResponse> sendHttp(HttpRequest request, QNetworkAccessManager *manager = nullptr);

// The body as text: UTF-8 for "application/json" without a charset, the declared charset when
// there is one, Latin-1 otherwise. Throws DecodingError on bytes invalid in that charset or an
// unknown charset.
QString decodeBody(const HttpResponse &response);

// The body decoded as above and parsed as JSON (throws DecodingError or JsonFormatError).
JsonValue decodeJsonBody(const HttpResponse &response);
