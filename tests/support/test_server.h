#pragma once
// A loopback HTTP/1.1 server that plays the main and activation servers in tests.
// Each route answers with a scripted status, headers and body, optionally after a delay, by
// dropping the connection, or slowly, one byte of the body at a time; or with raw bytes of the
// test's choosing (nothing, and the connection kept open, is a server that says nothing);
// every request received is logged. It speaks plain TCP, or TLS with a given certificate.

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <QTcpServer>

#include <functional>
#include <map>
#include <memory>
#include <optional>

class QSslConfiguration;
class QTcpSocket;

class TestServer : public QObject {
    Q_OBJECT
public:
    using Headers = QList<QPair<QByteArray, QByteArray>>;

    struct Request {
        QByteArray method;
        QByteArray target; // the request target as sent: encoded path and query
        Headers headers;
        QByteArray body;

        QByteArray path() const {
            return target.left(target.indexOf('?') < 0 ? target.size() : target.indexOf('?'));
        }
        QByteArray query() const {
            return target.indexOf('?') < 0 ? QByteArray() : target.mid(target.indexOf('?') + 1);
        }
        bool hasHeader(QByteArrayView name) const;
        QByteArray header(QByteArrayView name) const;
    };

    enum class Drop {
        None,
        BeforeHeaders, // close without answering
        MidBody,       // send the head and half the body, then close
    };

    struct Reply {
        int status = 200;
        QByteArray body;
        Headers headers;
        int delayMs = 0;
        Drop drop = Drop::None;
        // When set, exactly these bytes are written instead of an answer built from the fields
        // above: chunked bodies, bodies ended by the close, interim answers, broken heads.
        std::optional<QByteArray> rawBytes;
        bool closeAfterRaw = true; // close gracefully once the raw bytes are out; else keep it open
        // When above 0, the head goes out at once and then the body one byte every this many
        // milliseconds (a slow line), then the connection closes.
        int byteIntervalMs = 0;

        static Reply json(int status, const QByteArray &body, int delayMs = 0);
        static Reply text(int status, const QByteArray &body, const QByteArray &contentType = "text/plain");
        static Reply dropped(Drop drop = Drop::BeforeHeaders, const QByteArray &body = {});
        static Reply raw(const QByteArray &bytesToWrite, bool closeAfter = true);
        static Reply trickled(int status, const QByteArray &body, int byteIntervalMs);
    };

    using Handler = std::function<Reply(const Request &)>;

    explicit TestServer(QObject *parent = nullptr);
    ~TestServer() override;

    bool listen(); // on 127.0.0.1, a free port
    // As listen(), speaking TLS with the configuration's certificate and key.
    bool listenTls(const QSslConfiguration &configuration);
    quint16 port() const;
    QString baseUrl() const; // "http://127.0.0.1:<port>" ("https://" with TLS)
    void close();            // stop accepting: later requests are refused

    // Answer requests to method + path (without query) with a fixed reply or a handler.
    // A route set again replaces the earlier one. Unknown routes answer 404 {"error":"not found"}.
    void on(const QByteArray &method, const QByteArray &path, const Reply &reply);
    void on(const QByteArray &method, const QByteArray &path, Handler handler);
    // Answer every request whose path starts with prefix (used when paths carry identifiers).
    void onPrefix(const QByteArray &method, const QByteArray &prefix, Handler handler);

    const QList<Request> &requests() const { return m_requests; }
    QList<Request> requestsTo(const QByteArray &method, const QByteArray &path) const;
    void clearLog() { m_requests.clear(); }
    // Forget every route and the log (the port stays).
    void reset();

Q_SIGNALS:
    void requestReceived(const TestServer::Request &request);

private:
    void acceptConnections();
    void onReadyRead(QTcpSocket *socket);
    void answer(QTcpSocket *socket, const Request &request);
    void send(QTcpSocket *socket, const Reply &reply);
    void trickle(QTcpSocket *socket, const QByteArray &body, int byteIntervalMs);

    std::unique_ptr<QTcpServer> m_server;
    bool m_secure = false;
    std::map<QByteArray, Handler> m_routes; // "METHOD path"
    QList<QPair<QByteArray, Handler>> m_prefixRoutes;
    QList<Request> m_requests;
    std::map<QTcpSocket *, QByteArray> m_buffers;
};
