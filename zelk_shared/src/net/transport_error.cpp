#include "net/transport_error.h"

using namespace Qt::StringLiterals;

namespace {

QString endpoint(const QUrl &url)
{
    const int port = url.port(url.scheme() == u"https"_s ? 443 : 80);
    return u"address = "_s + url.host() + u", port = "_s + QString::number(port);
}

} // namespace

bool isTransportFailure(QNetworkReply::NetworkError code)
{
    // Qt's network-layer (1-99), proxy (101-199) and protocol (301-399) errors. The content
    // and server errors (201-299, 401-499) come with an HTTP status: those are answers.
    const int value = int(code);
    return (value >= 1 && value < 200) || (value >= 301 && value < 400);
}

TransportError TransportError::fromReply(QNetworkReply::NetworkError code, const QString &qtErrorString,
                                         const QUrl &url, bool receivedHeaders)
{
    using E = QNetworkReply::NetworkError;
    const QString where = endpoint(url);
    switch (code) {
    case E::ConnectionRefusedError:
        return {Kind::Socket, code, u"SocketException: Connection refused ("_s + where + u")"_s};
    case E::HostNotFoundError:
        return {Kind::Socket, code, u"SocketException: Failed host lookup: '"_s + url.host() + u"'"_s};
    case E::TimeoutError:
        return {Kind::Socket, code, u"SocketException: Connection timed out ("_s + where + u")"_s};
    case E::RemoteHostClosedError:
        return {Kind::HttpProtocol, code,
                receivedHeaders ? u"HttpException: Connection closed while receiving data"_s
                                : u"HttpException: Connection closed before full header was received"_s};
    case E::SslHandshakeFailedError:
        return {Kind::Tls, code, u"HandshakeException: "_s + qtErrorString};
    case E::TemporaryNetworkFailureError:
    case E::NetworkSessionFailedError:
        return {Kind::Socket, code, u"SocketException: Network is unreachable ("_s + where + u")"_s};
    case E::ProtocolFailure:
    case E::ProtocolUnknownError:
    case E::ProtocolInvalidOperationError:
        return {Kind::HttpProtocol, code, u"HttpException: "_s + qtErrorString};
    case E::UnknownNetworkError: {
        // Qt folds several socket errors into this code; its text tells them apart.
        const QString lower = qtErrorString.toLower();
        if (lower.contains(u"network unreachable"_s) || lower.contains(u"network is unreachable"_s))
            return {Kind::Socket, code, u"SocketException: Network is unreachable ("_s + where + u")"_s};
        if (lower.contains(u"host unreachable"_s) || lower.contains(u"no route to host"_s))
            return {Kind::Socket, code, u"SocketException: No route to host ("_s + where + u")"_s};
        return {Kind::Socket, code, u"SocketException: "_s + qtErrorString + u" ("_s + where + u")"_s};
    }
    default:
        return {Kind::Other, code, u"ClientException: "_s + qtErrorString};
    }
}
