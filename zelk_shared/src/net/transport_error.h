#pragma once
// The HTTP client's own error: no usable answer came back (refused, unreachable, name not
// found, connection dropped before or during the answer, an answer that is not HTTP). Its
// text form names the failure in the words the connection-error classification reads.

#include "net/errors.h"

#include <QAbstractSocket>
#include <QUrl>

#include <chrono>

class TransportError : public ZelkError {
public:
    enum class Kind {
        Socket,       // the platform's networking layer: refused, unreachable, lookup failed
        HttpProtocol, // the HTTP exchange broke: closed early, malformed answer
        Tls,          // the TLS handshake failed
        Other,        // anything else the client reports
    };

    // How far the exchange had come when the socket failed.
    enum class Stage {
        Connecting,    // opening the connection (name lookup, TCP)
        Handshake,     // connected, securing the connection with TLS
        AwaitingHead,  // the request is out; the answer's head has not fully arrived
        ReceivingBody, // the head has arrived; the body is on its way
    };

    TransportError(Kind kind, QAbstractSocket::SocketError socketError, QString message)
        : m_kind(kind)
        , m_socketError(socketError)
        , m_message(std::move(message)) {}

    // Classifies what the socket reported for a request to url at the given stage.
    static TransportError fromSocket(QAbstractSocket::SocketError socketError,
                                     const QString &socketErrorString, const QUrl &url, Stage stage);
    // Nothing moved on the connection to url for idleTime at the given stage: a socket error
    // (SocketTimeoutError), which the connection-error classification reads as the server
    // being unavailable.
    static TransportError idle(const QUrl &url, Stage stage, std::chrono::milliseconds idleTime);
    // The server's bytes are not an HTTP answer; what says why.
    static TransportError malformedAnswer(const QString &what);
    // The request cannot be sent as given; nothing left the machine.
    static TransportError invalidRequest(const QString &what);

    Kind kind() const { return m_kind; }
    // What the socket reported; UnknownSocketError for failures found by the client itself.
    QAbstractSocket::SocketError socketError() const { return m_socketError; }
    QString toString() const override { return m_message; }

private:
    Kind m_kind;
    QAbstractSocket::SocketError m_socketError;
    QString m_message;
};
