/*
 * Plays a scripted HTTP/1.1 server on the event loop. The bytes of each accepted socket gather in
 * m_buffers until a whole request is there; it is then logged, announced by requestReceived and
 * matched to a route, whose Reply is written at once, after a delay or byte by byte. Routes are
 * looked up when a request completes, so they must be set before then. The port, and with it the
 * base URL, is known only while the server listens.
 */
#include "test_server.h"

#include <QPointer>
#include <QSslServer>
#include <QTcpSocket>
#include <QTimer>

namespace {

QByteArray reasonPhrase(int status) {
    switch (status) {
    case 200:
        return "OK";
    case 201:
        return "Created";
    case 204:
        return "No Content";
    case 400:
        return "Bad Request";
    case 401:
        return "Unauthorized";
    case 403:
        return "Forbidden";
    case 404:
        return "Not Found";
    case 409:
        return "Conflict";
    case 500:
        return "Internal Server Error";
    case 503:
        return "Service Unavailable";
    default:
        return "Status";
    }
}

} // namespace

bool TestServer::Request::hasHeader(QByteArrayView name) const {
    for (const auto &[key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

QByteArray TestServer::Request::header(QByteArrayView name) const {
    for (const auto &[key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

TestServer::Reply TestServer::Reply::json(int status, const QByteArray &body, int delayMs) {
    return Reply{status, body, {{"Content-Type", "application/json"}}, delayMs, Drop::None};
}

TestServer::Reply TestServer::Reply::text(int status, const QByteArray &body, const QByteArray &contentType) {
    return Reply{status, body, {{"Content-Type", contentType}}, 0, Drop::None};
}

TestServer::Reply TestServer::Reply::dropped(Drop drop, const QByteArray &body) {
    return Reply{200, body, {{"Content-Type", "application/json"}}, 0, drop};
}

// rawBytes is set even when bytesToWrite is empty, and send() asks whether it is set, not whether
// it holds anything: raw({}, false) takes a request and then stays silent on an open connection.
TestServer::Reply TestServer::Reply::raw(const QByteArray &bytesToWrite, bool closeAfter) {
    Reply reply;
    reply.rawBytes = bytesToWrite;
    reply.closeAfterRaw = closeAfter;
    return reply;
}

TestServer::Reply TestServer::Reply::trickled(int status, const QByteArray &body, int byteIntervalMs) {
    Reply reply = json(status, body);
    reply.byteIntervalMs = byteIntervalMs;
    return reply;
}

TestServer::TestServer(QObject *parent)
    : QObject(parent)
    , m_server(std::make_unique<QTcpServer>()) {
    acceptConnections();
}

// Members are destroyed in reverse order of declaration, which would take m_buffers before
// m_server; resetting the server first lets those handlers erase from a live map.
TestServer::~TestServer() {
    // The open sockets go with the server; their disconnected handlers still need the log.
    m_server.reset();
}

void TestServer::acceptConnections() {
    const auto accept = [this] {
        // Both signals below run this, so a call that comes second finds nothing pending and ends
        // at once.
        while (QTcpSocket *socket = m_server->nextPendingConnection()) {
            m_buffers[socket] = {};
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onReadyRead(socket); });
            connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
                m_buffers.erase(socket);
                socket->deleteLater();
            });
            // A TLS connection is handed over after its handshake, possibly with the request
            // already received.
            if (socket->bytesAvailable() > 0)
                onReadyRead(socket);
        }
    };
    connect(m_server.get(), &QTcpServer::newConnection, this, accept);
    // A TLS server queues a connection only once its handshake is done, after newConnection.
    connect(m_server.get(), &QTcpServer::pendingConnectionAvailable, this, accept);
}

bool TestServer::listen() {
    return m_server->listen(QHostAddress::LocalHost, 0);
}

// Assigning m_server deletes the plain server and its connections, so the signals have to be
// connected again, to the new server, before it listens.
bool TestServer::listenTls(const QSslConfiguration &configuration) {
    auto server = std::make_unique<QSslServer>();
    server->setSslConfiguration(configuration);
    m_server = std::move(server);
    m_secure = true;
    acceptConnections();
    return listen();
}

// Zero while the server is not listening: take baseUrl() after listen() and before close().
quint16 TestServer::port() const {
    return m_server->serverPort();
}

QString TestServer::baseUrl() const {
    return (m_secure ? QStringLiteral("https://127.0.0.1:") : QStringLiteral("http://127.0.0.1:")) +
           QString::number(port());
}

void TestServer::close() {
    m_server->close();
}

void TestServer::reset() {
    m_routes.clear();
    m_prefixRoutes.clear();
    m_requests.clear();
}

void TestServer::on(const QByteArray &method, const QByteArray &path, const Reply &reply) {
    on(method, path, [reply](const Request &) { return reply; });
}

void TestServer::on(const QByteArray &method, const QByteArray &path, Handler handler) {
    m_routes[method + ' ' + path] = std::move(handler);
}

// Prefixes are tried in the order added and the first match wins, so add the narrower one first:
// after "GET /things", a later "GET /things/7" is never reached. Adding the same prefix again
// keeps the first handler, unlike on().
void TestServer::onPrefix(const QByteArray &method, const QByteArray &prefix, Handler handler) {
    m_prefixRoutes.append({method + ' ' + prefix, std::move(handler)});
}

QList<TestServer::Request> TestServer::requestsTo(const QByteArray &method, const QByteArray &path) const {
    QList<Request> found;
    for (const Request &request : m_requests) {
        if (request.method == method && request.path() == path)
            found.append(request);
    }
    return found;
}

void TestServer::onReadyRead(QTcpSocket *socket) {
    QByteArray &buffer = m_buffers[socket];
    buffer += socket->readAll();
    const qsizetype headEnd = buffer.indexOf("\r\n\r\n");
    if (headEnd < 0)
        return;
    const QList<QByteArray> lines = buffer.left(headEnd).split('\n');
    Request request;
    const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
    request.method = requestLine.value(0);
    request.target = requestLine.value(1);
    qsizetype contentLength = 0;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines[i].trimmed();
        const qsizetype colon = line.indexOf(':');
        if (colon <= 0)
            continue;
        const QByteArray name = line.left(colon).trimmed();
        const QByteArray value = line.mid(colon + 1).trimmed();
        request.headers.append({name, value});
        if (name.compare("content-length", Qt::CaseInsensitive) == 0)
            contentLength = value.toLongLong();
    }
    // Nothing parsed is kept between calls; the head is read again when more bytes come. With
    // headEnd at 33 and a Content-Length of 2, the request is complete at 33 + 4 + 2 = 39 bytes.
    if (buffer.size() < headEnd + 4 + contentLength)
        return; // wait for the rest of the body
    request.body = buffer.mid(headEnd + 4, contentLength);
    // Emptied before answering, because answer() may abort the socket, whose disconnected handler
    // erases the map entry that buffer refers to.
    buffer.clear();
    // Logged and announced before the route is looked up, so a handler finds its own request in
    // requests() and a directly connected slot can still set the route.
    m_requests.append(request);
    Q_EMIT requestReceived(request);
    answer(socket, request);
}

void TestServer::answer(QTcpSocket *socket, const Request &request) {
    Reply reply = Reply::json(404, R"({"error":"not found"})");
    const QByteArray key = request.method + ' ' + request.path();
    // An exact route wins over a prefix. The key leaves out the query, so /things?page=2 is looked
    // up as /things.
    if (auto route = m_routes.find(key); route != m_routes.end()) {
        reply = route->second(request);
    } else {
        for (const auto &[prefix, handler] : m_prefixRoutes) {
            if (key.startsWith(prefix)) {
                reply = handler(request);
                break;
            }
        }
    }
    // The handler has already run; only the sending waits. The client may leave meanwhile, and the
    // guard turns null once the socket is deleted.
    if (reply.delayMs > 0) {
        QPointer<QTcpSocket> guard(socket);
        QTimer::singleShot(reply.delayMs, this, [this, guard, reply] {
            if (guard)
                send(guard, reply);
        });
    } else {
        send(socket, reply);
    }
}

void TestServer::send(QTcpSocket *socket, const Reply &reply) {
    if (reply.rawBytes) {
        socket->write(*reply.rawBytes);
        if (reply.closeAfterRaw)
            socket->disconnectFromHost(); // after the bytes are out
        return;
    }
    if (reply.drop == Drop::BeforeHeaders) {
        socket->abort();
        return;
    }
    QByteArray head =
        "HTTP/1.1 " + QByteArray::number(reply.status) + ' ' + reasonPhrase(reply.status) + "\r\n";
    for (const auto &[name, value] : reply.headers)
        head += name + ": " + value + "\r\n";
    // The full size is announced even for Drop::MidBody: a 10-byte body promises 10 bytes and
    // sends 5, so the client can tell that it was cut short.
    head += "Content-Length: " + QByteArray::number(reply.body.size()) + "\r\n";
    head += "Connection: close\r\n\r\n";
    if (reply.drop == Drop::MidBody) {
        socket->write(head + reply.body.left(reply.body.size() / 2));
        // abort() throws away what is still in the write buffer, so the half answer has to be
        // pushed out first.
        socket->flush();
        socket->waitForBytesWritten(1000);
        socket->abort();
        return;
    }
    if (reply.byteIntervalMs > 0) {
        socket->write(head);
        trickle(socket, reply.body, reply.byteIntervalMs);
        return;
    }
    socket->write(head + reply.body);
    socket->disconnectFromHost();
}

// Each step writes one byte and schedules the rest: three bytes at 10 ms leave at about 10, 20 and
// 30 ms, and the close follows the last one directly. A deleted socket ends the chain.
void TestServer::trickle(QTcpSocket *socket, const QByteArray &body, int byteIntervalMs) {
    if (body.isEmpty()) {
        socket->disconnectFromHost();
        return;
    }
    QPointer<QTcpSocket> guard(socket);
    QTimer::singleShot(byteIntervalMs, this, [this, guard, body, byteIntervalMs] {
        if (!guard)
            return;
        guard->write(body.left(1));
        guard->flush();
        trickle(guard, body.mid(1), byteIntervalMs);
    });
}
