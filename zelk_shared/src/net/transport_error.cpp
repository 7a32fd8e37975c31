/*
 * Turns each way an HTTP exchange can fail into a TransportError holding a kind, a socket error
 * code and a message. Socket failures are sorted first by error code, then by the stage reached if
 * the peer closed, and last by the socket's own text. Idle timeouts, malformed answers and
 * unsendable requests have their own builders. The message prefixes are matched elsewhere by their
 * wording, so rewording one can change how a failure is classified.
 */
#include "net/transport_error.h"

using namespace Qt::StringLiterals;

namespace {

// An explicit port wins; otherwise https gives 443 and any other scheme 80. The result starts with
// a space, so callers append it directly to their message.
QString endpoint(const QUrl &url) {
    const int port = url.port(url.scheme() == u"https"_s ? 443 : 80);
    return u" (address = "_s + url.host() + u", port = "_s + QString::number(port) + u")"_s;
}

} // namespace

TransportError TransportError::fromSocket(QAbstractSocket::SocketError socketError,
                                          const QString &socketErrorString, const QUrl &url, Stage stage) {
    using E = QAbstractSocket::SocketError;
    const QString where = endpoint(url);
    switch (socketError) {
    case E::ConnectionRefusedError:
        return {Kind::Socket, socketError, u"SocketException: Connection refused"_s + where};
    case E::HostNotFoundError:
        // No port here: the lookup failed before one was used.
        return {Kind::Socket, socketError, u"SocketException: Failed host lookup: '"_s + url.host() + u"'"_s};
    case E::SocketTimeoutError:
        return {Kind::Socket, socketError, u"SocketException: Connection timed out"_s + where};
    case E::RemoteHostClosedError:
        // A close by the peer carries no cause of its own, so the stage picks both kind and
        // wording.
        switch (stage) {
        case Stage::Handshake:
            return {Kind::Tls, socketError, u"HandshakeException: Connection terminated during handshake"_s};
        case Stage::ReceivingBody:
            return {Kind::HttpProtocol, socketError,
                    u"HttpException: Connection closed while receiving data"_s};
        case Stage::Connecting:
        case Stage::AwaitingHead:
            return {Kind::HttpProtocol, socketError,
                    u"HttpException: Connection closed before full header was received"_s};
        }
        break;
    case E::SslHandshakeFailedError:
    case E::SslInternalError:
    case E::SslInvalidUserDataError:
        return {Kind::Tls, socketError, u"HandshakeException: "_s + socketErrorString};
    case E::OperationError:
    case E::UnsupportedSocketOperationError:
    case E::UnfinishedSocketOperationError:
    case E::UnknownSocketError:
        return {Kind::Other, socketError, u"ClientException: "_s + socketErrorString};
    default:
        break;
    }
    // Qt folds several operating-system errors into NetworkError and friends; the text tells
    // them apart.
    const QString lower = socketErrorString.toLower();
    // A text that matches none of these phrases, such as a translated one, reaches the last return
    // and is kept as it came.
    if (lower.contains(u"network unreachable"_s) || lower.contains(u"network is unreachable"_s))
        return {Kind::Socket, socketError, u"SocketException: Network is unreachable"_s + where};
    if (lower.contains(u"host unreachable"_s) || lower.contains(u"no route to host"_s))
        return {Kind::Socket, socketError, u"SocketException: No route to host"_s + where};
    if (lower.contains(u"timed out"_s))
        return {Kind::Socket, socketError, u"SocketException: Connection timed out"_s + where};
    return {Kind::Socket, socketError, u"SocketException: "_s + socketErrorString + where};
}

TransportError TransportError::idle(const QUrl &url, Stage stage, std::chrono::milliseconds idleTime) {
    QString during;
    switch (stage) {
    case Stage::Connecting:
        during = u"while connecting"_s;
        break;
    case Stage::Handshake:
        during = u"during the TLS handshake"_s;
        break;
    case Stage::AwaitingHead:
        during = u"while awaiting the answer"_s;
        break;
    case Stage::ReceivingBody:
        during = u"while receiving the answer"_s;
        break;
    }
    const qint64 ms = idleTime.count();
    // Whole seconds are shown as such: 30000 gives "30 s", while 1500 stays "1500 ms".
    const QString duration =
        ms % 1000 == 0 ? QString::number(ms / 1000) + u" s"_s : QString::number(ms) + u" ms"_s;
    // The kind is Socket at every stage, even during the handshake, where a close by the peer
    // gives Tls; the stage changes only the wording.
    return {Kind::Socket, QAbstractSocket::SocketTimeoutError,
            u"SocketException: Connection timed out, nothing received for "_s + duration + u" "_s + during +
                endpoint(url)};
}

TransportError TransportError::malformedAnswer(const QString &what) {
    return {Kind::HttpProtocol, QAbstractSocket::UnknownSocketError, u"HttpException: "_s + what};
}

// Shares its kind and prefix with the socket operation errors in fromSocket(); an
// UnknownSocketError from there differs only in the text after the prefix.
TransportError TransportError::invalidRequest(const QString &what) {
    return {Kind::Other, QAbstractSocket::UnknownSocketError, u"ClientException: "_s + what};
}
