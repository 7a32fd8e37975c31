#pragma once

#include "http/http_types.h"

#include <QAbstractHttpServer>
#include <QHostAddress>

#include <functional>

class QTcpSocket;

namespace zelk::standin {

// An HTTP server that does its own routing on the raw request path. It splits
// the encoded path into segments, strips the configured prefix, decodes each
// segment once, and hands the request to its dispatch function. Every failure
// of a handler becomes a JSON error answer; nothing escapes to the event loop.
// Every answer leaves through one place, which compresses the JSON ones with gzip
// when the request accepts it.
class HttpServer : public QAbstractHttpServer {
    Q_OBJECT

public:
    using Dispatch = std::function<HttpResponse(const HttpRequest &)>;

    // Requests whose body is larger than this are refused with 413.
    static constexpr qint64 MaxBodyBytes = 4 * 1024 * 1024;
    // A connection that sends more than this without getting an answer is dropped.
    static constexpr qint64 MaxBufferedBytes = 32 * 1024 * 1024;
    // JSON answers from this size on go gzip-compressed to a request that accepts gzip; a
    // smaller one would gain a few hundred bytes at most.
    static constexpr qsizetype MinCompressedBytes = 1024;

    HttpServer(QString name, QStringList pathPrefix, Dispatch dispatch, QObject *parent = nullptr);

    // Listens on address:port (port 0 picks a free one); returns the port, or 0 on failure.
    quint16 start(const QHostAddress &address, quint16 port, QString *error);

protected:
    bool handleRequest(const QHttpServerRequest &request, QTcpSocket *socket) override;
    void missingHandler(const QHttpServerRequest &request, QTcpSocket *socket) override;

private:
    HttpResponse answer(const QHttpServerRequest &request);
    void write(const QHttpServerRequest &request, QTcpSocket *socket, const HttpResponse &response);

    QString m_name;
    QStringList m_prefix;
    Dispatch m_dispatch;
};

} // namespace zelk::standin
