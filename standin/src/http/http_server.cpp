/*
 * Takes requests from Qt's HTTP server, turns them into plain HttpRequest values for a dispatch
 * function, and writes the answers back. A connection enters through GuardedTcpServer, which keeps
 * a running byte count as a property on the socket; handleRequest sets that count back to zero
 * when a request has arrived whole. From there answer checks, decodes and dispatches, and write
 * sends the result, compressing it where that applies. The server must be started before requests
 * can arrive, and the dispatch function runs inside the call that handles the request.
 */
#include "http/http_server.h"

#include "http/gzip_coding.h"
#include "standin_log.h"
#include "utils/log_text.h"

#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QTcpServer>
#include <QTcpSocket>

using namespace Qt::StringLiterals;

namespace zelk::standin {

namespace {

constexpr const char *BufferedBytesProperty = "zelkBufferedBytes";

// Counts what each connection sends between two answers and drops a connection
// that sends far more than any request may hold, before it fills the memory.
class GuardedTcpServer : public QTcpServer {
public:
    using QTcpServer::QTcpServer;

protected:
    void incomingConnection(qintptr descriptor) override {
        auto *socket = new QTcpSocket(this);
        if (!socket->setSocketDescriptor(descriptor)) {
            delete socket;
            return;
        }
        // Connected before the HTTP server's own handler, so it sees each chunk
        // before that handler reads it.
        connect(socket, &QTcpSocket::readyRead, socket, [socket] {
            // The count from earlier chunks plus what is waiting now. If 20 MiB have been read
            // since the last reset and 13 MiB more arrive, the total of 33 MiB passes the 32 MiB
            // limit and the connection goes.
            const qint64 total =
                socket->property(BufferedBytesProperty).toLongLong() + socket->bytesAvailable();
            socket->setProperty(BufferedBytesProperty, total);
            if (total > HttpServer::MaxBufferedBytes) {
                qCWarning(lcStandin) << "dropping a connection that sent" << total
                                     << "bytes without an answer";
                socket->abort();
            }
        });
        // An override of incomingConnection has to queue the socket itself; without this the HTTP
        // server would never be given the connection.
        addPendingConnection(socket);
    }
};

HttpMethod methodOf(QHttpServerRequest::Method method) {
    switch (method) {
    case QHttpServerRequest::Method::Get:
        return HttpMethod::Get;
    case QHttpServerRequest::Method::Post:
        return HttpMethod::Post;
    case QHttpServerRequest::Method::Put:
        return HttpMethod::Put;
    case QHttpServerRequest::Method::Delete:
        return HttpMethod::Delete;
    // HEAD, OPTIONS and PATCH end up here too; methodText still gives their names.
    default:
        return HttpMethod::Other;
    }
}

QByteArray methodText(QHttpServerRequest::Method method) {
    switch (method) {
    case QHttpServerRequest::Method::Get:
        return "GET";
    case QHttpServerRequest::Method::Post:
        return "POST";
    case QHttpServerRequest::Method::Put:
        return "PUT";
    case QHttpServerRequest::Method::Delete:
        return "DELETE";
    case QHttpServerRequest::Method::Head:
        return "HEAD";
    case QHttpServerRequest::Method::Options:
        return "OPTIONS";
    case QHttpServerRequest::Method::Patch:
        return "PATCH";
    default:
        return "OTHER";
    }
}

// Every Accept-Encoding value of the request, each header's whole.
QList<QByteArray> acceptEncodingOf(const QHttpServerRequest &request) {
    QList<QByteArray> values;
    for (const auto &[name, value] : request.headers()) {
        if (name.compare("Accept-Encoding", Qt::CaseInsensitive) == 0)
            values.append(value);
    }
    return values;
}

} // namespace

HttpServer::HttpServer(QString name, QStringList pathPrefix, Dispatch dispatch, QObject *parent)
    : QAbstractHttpServer(parent)
    , m_name(std::move(name))
    , m_prefix(std::move(pathPrefix))
    , m_dispatch(std::move(dispatch)) {}

quint16 HttpServer::start(const QHostAddress &address, quint16 port, QString *error) {
    auto *tcpServer = new GuardedTcpServer(this);
    if (!tcpServer->listen(address, port)) {
        // The caller may pass a null error. The text is read before the server that holds it is
        // deleted.
        if (error)
            *error = tcpServer->errorString();
        delete tcpServer;
        return 0;
    }
    bind(tcpServer);
    // Asked of the socket and not taken from the parameter, since port 0 lets the system choose.
    return tcpServer->serverPort();
}

HttpResponse HttpServer::answer(const QHttpServerRequest &request) {
    // Exactly 4 MiB (4,194,304 bytes) still passes; one byte more is refused before anything is
    // decoded.
    if (request.body().size() > MaxBodyBytes)
        return HttpResponse::error(413, u"The request body is too large"_s);

    // The path is taken still encoded, so that an escaped slash stays inside its segment: "a%2Fb"
    // is one segment, "a/b" is two.
    auto segments = decodePathSegments(request.url().path(QUrl::FullyEncoded).toUtf8());
    if (!segments)
        return HttpResponse::error(400, u"The request path is not valid UTF-8 text"_s);
    // Each prefix part is compared and removed in turn: with the prefix "x", "y" the path "/x/y/z"
    // leaves "z" for the dispatch function. A path that ends within the prefix gets 404.
    for (const QString &expected : m_prefix) {
        if (segments->isEmpty() || segments->first() != expected)
            return HttpResponse::error(404, u"No such endpoint"_s);
        segments->removeFirst();
    }
    auto query = decodeQuery(request.url().query(QUrl::FullyEncoded).toUtf8());
    if (!query)
        return HttpResponse::error(400, u"The query string is not valid UTF-8 text"_s);

    HttpRequest req;
    req.method = methodOf(request.method());
    req.methodName = methodText(request.method());
    req.segments = *segments;
    req.query = *query;
    req.body = request.body();
    req.contentType = request.value("Content-Type");
    req.authorization = request.value("Authorization");
    // Looked up by hand because an absent header must stay none, while one with an empty value
    // must be passed on as an empty key. If the header is repeated, the last value stands.
    for (const auto &[name, value] : request.headers()) {
        if (name.compare("Idempotency-Key", Qt::CaseInsensitive) == 0)
            req.idempotencyKey = value;
    }

    try {
        return m_dispatch(req);
    } catch (const HttpError &e) {
        return HttpResponse::error(e.status(), e.message());
    } catch (const std::exception &e) {
        // The reason goes to the log alone; the client gets a fixed text.
        qCCritical(lcStandin).noquote()
            << m_name << "request failed:" << escapedForLog(QString::fromUtf8(e.what()));
        return HttpResponse::error(500, u"Internal server error"_s);
    }
}

bool HttpServer::handleRequest(const QHttpServerRequest &request, QTcpSocket *socket) {
    // Starts the count afresh for the next request. Without this the limit would cover the whole
    // life of a kept-open connection, and a long series of small requests would end in a drop.
    socket->setProperty(BufferedBytesProperty, 0);
    const HttpResponse response = answer(request);
    // Only the path is logged: queries, bodies and headers may carry secrets.
    qCInfo(lcStandin).noquote() << m_name << methodText(request.method())
                                << escapedForLog(request.url().path(QUrl::FullyEncoded)) << response.status;
    write(request, socket, response);
    // True tells the base class that the request is dealt with, refusals included, so it does not
    // go on to missingHandler.
    return true;
}

void HttpServer::missingHandler(const QHttpServerRequest &request, QTcpSocket *socket) {
    write(request, socket, HttpResponse::error(404, u"No such endpoint"_s));
}

void HttpServer::write(const QHttpServerRequest &request, QTcpSocket *socket, const HttpResponse &response) {
    QHttpServerResponder responder = makeResponder(request, socket);
    responder.writeStatusLine(static_cast<QHttpServerResponder::StatusCode>(response.status));
    for (const auto &[name, value] : response.headers)
        responder.writeHeader(name, value);
    // A 204 has no content, so it ends here without Content-Type or Content-Length.
    if (response.status == 204) {
        responder.writeBody(QByteArray());
        return;
    }
    const QByteArray contentType = response.contentType.isEmpty() ? "application/json" : response.contentType;
    responder.writeHeader("Content-Type", contentType);
    QByteArray body = response.body;
    // Matching the start lets a type with parameters, such as "application/json; charset=utf-8",
    // count as JSON. A body of 1023 bytes goes plain and without Vary; from 1024 on Vary is sent
    // even if this request gets it plain.
    if (contentType.startsWith("application/json") && body.size() >= MinCompressedBytes) {
        // The same request answers plain or compressed by what it accepts: a cache on the way
        // must tell the two apart.
        responder.writeHeader("Vary", "Accept-Encoding");
        if (acceptsGzip(acceptEncodingOf(request))) {
            body = gzipCompressed(body);
            responder.writeHeader("Content-Encoding", "gzip");
        }
    }
    // Taken after compression, because it must count the bytes that are sent and not those of the
    // original JSON.
    responder.writeHeader("Content-Length", QByteArray::number(body.size()));
    // An answer to HEAD announces its body but never sends it.
    responder.writeBody(request.method() == QHttpServerRequest::Method::Head ? QByteArray() : body);
}

} // namespace zelk::standin
