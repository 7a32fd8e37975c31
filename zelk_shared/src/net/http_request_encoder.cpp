#include "net/http_request_encoder.h"

#include "net/http_token.h"
#include "net/transport_error.h"

using namespace Qt::StringLiterals;

namespace {

// A CR or LF would end the line early and let the rest be read as a further header, so such text
// is refused, as is NUL. Empty text passes.
bool isFieldValue(QByteArrayView text) {
    for (char c : text) {
        if (c == '\r' || c == '\n' || c == '\0')
            return false;
    }
    return true;
}

bool isClientOwned(QByteArrayView name) {
    for (QByteArrayView own :
         {"host", "content-length", "transfer-encoding", "accept-encoding", "connection"}) {
        if (name.compare(own, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// QUrl gives -1 when the URL names no port: https with 443 or none yields the bare host, with 8443
// it yields host:8443.
QByteArray hostHeader(const QUrl &url) {
    QByteArray host = url.host(QUrl::FullyEncoded).toLatin1();
    if (host.contains(':'))
        host = '[' + host + ']'; // an IPv6 address
    const int defaultPort = url.scheme() == u"https"_s ? 443 : 80;
    if (url.port() != -1 && url.port() != defaultPort)
        host += ':' + QByteArray::number(url.port());
    return host;
}

// QUrl reads %2E as ".", so an identifier "." or ".." put into the path (encoded whole by
// url_encoding) comes back as a dot-segment, which the server would resolve away. The URLs
// sent are joined from encoded text with the base URL's own dot-segments resolved (joinUrl),
// so such a segment is an identifier: it goes out encoded again and stays one segment.
QByteArray keepDotSegments(const QByteArray &path) {
    // Only whole segments change: /a/../b is joined again as /a/%2E%2E/b, while a..b stays as it
    // is.
    QList<QByteArray> segments = path.split('/');
    for (QByteArray &segment : segments) {
        if (segment == ".")
            segment = "%2E";
        else if (segment == "..")
            segment = "%2E%2E";
    }
    return segments.join('/');
}

// The request line needs a target, so an empty path becomes "/". The fragment is not sent.
QByteArray requestTarget(const QUrl &url) {
    const QByteArray path = url.path(QUrl::FullyEncoded).toLatin1();
    QByteArray target = path.isEmpty() ? QByteArray("/") : keepDotSegments(path);
    if (url.hasQuery())
        target += '?' + url.query(QUrl::FullyEncoded).toLatin1();
    return target;
}

bool expectsBody(QByteArrayView method) {
    return method == "POST" || method == "PUT" || method == "PATCH";
}

} // namespace

QByteArray encodeHttpRequest(const HttpRequest &request) {
    if (!isHttpToken(request.method))
        throw TransportError::invalidRequest(u"Invalid HTTP method: "_s +
                                             QString::fromLatin1(request.method));
    const QString scheme = request.url.scheme().toLower();
    if (scheme != u"http"_s && scheme != u"https"_s)
        throw TransportError::invalidRequest(u"Unsupported scheme '"_s + request.url.scheme() + u"' in "_s +
                                             request.url.toString());
    if (request.url.host().isEmpty())
        throw TransportError::invalidRequest(u"No host specified in URI "_s + request.url.toString());
    const QByteArray target = requestTarget(request.url);
    if (!isFieldValue(target) || target.contains(' '))
        throw TransportError::invalidRequest(u"Invalid request target: "_s + QString::fromLatin1(target));

    QByteArray head = request.method + ' ' + target + " HTTP/1.1\r\n";
    head += "Host: " + hostHeader(request.url) + "\r\n";
    for (const auto &[name, value] : request.headers) {
        if (!isHttpToken(name) || !isFieldValue(value))
            throw TransportError::invalidRequest(u"Invalid header: "_s + QString::fromLatin1(name));
        if (isClientOwned(name))
            continue;
        head += name + ": " + value + "\r\n";
    }
    if (!request.body.isEmpty() || expectsBody(request.method))
        head += "Content-Length: " + QByteArray::number(request.body.size()) + "\r\n";
    // The answer's body may come gzip-compressed: the response reader inflates it.
    head += "Accept-Encoding: gzip\r\n";
    head += "Connection: close\r\n\r\n";
    return head + request.body;
}
