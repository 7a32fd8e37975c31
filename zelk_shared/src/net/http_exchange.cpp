#include "net/http_exchange.h"

#include "net/errors.h"
#include "net/http_request_encoder.h"
#include "net/http_response_reader.h"
#include "net/socket_watch.h"
#include "net/transport_error.h"

#include <QSslSocket>
#include <QStringDecoder>
#include <QTcpSocket>

#include <QCoroSignal>

#include <memory>

using namespace Qt::StringLiterals;

QByteArray HttpResponse::header(QByteArrayView name) const {
    for (const auto &[key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

namespace {

struct DeleteLater {
    void operator()(QObject *object) const { object->deleteLater(); }
};

bool isSecure(const QUrl &url) {
    return url.scheme().compare(u"https"_s, Qt::CaseInsensitive) == 0;
}

void startConnecting(QAbstractSocket *socket, const QUrl &url) {
    if (isSecure(url)) {
        // The default configuration: the system's CA certificates, the peer verified against
        // the host name.
        static_cast<QSslSocket *>(socket)->connectToHostEncrypted(url.host(), quint16(url.port(443)));
    } else {
        socket->connectToHost(url.host(), quint16(url.port(80)));
    }
}

} // namespace

QCoro::Task<HttpResponse> sendHttp(HttpRequest request) {
    using Stage = TransportError::Stage;
    const QByteArray message = encodeHttpRequest(request);
    const bool secure = isSecure(request.url);

    // The socket belongs to this frame, so nothing dangles when whoever awaits the answer goes
    // away meanwhile. The watch is made before the socket does anything and dies before it.
    const std::unique_ptr<QAbstractSocket, DeleteLater> socket(secure ? new QSslSocket : new QTcpSocket);
    SocketWatch watch(socket.get(), secure);
    startConnecting(socket.get(), request.url);
    while (!watch.isOpen()) {
        if (watch.hasEnded()) {
            throw TransportError::fromSocket(watch.error(), watch.errorString(), request.url,
                                             watch.isConnected() ? Stage::Handshake : Stage::Connecting);
        }
        co_await qCoro(&watch, &SocketWatch::changed);
    }

    // Written once: whatever happens next, the request is never sent again.
    socket->write(message);
    HttpResponseReader reader(request.method);
    for (;;) {
        const QByteArray received = watch.takeReceived();
        if (!received.isEmpty()) {
            reader.feed(received);
            if (reader.isComplete())
                co_return reader.takeResponse();
        } else if (watch.hasEnded()) {
            if (watch.error() == QAbstractSocket::RemoteHostClosedError && reader.finishAtClose())
                co_return reader.takeResponse();
            throw TransportError::fromSocket(watch.error(), watch.errorString(), request.url,
                                             reader.hasHead() ? Stage::ReceivingBody : Stage::AwaitingHead);
        } else {
            co_await qCoro(&watch, &SocketWatch::changed);
        }
    }
}

namespace {

struct ContentType {
    QByteArray mediaType;
    std::optional<QByteArray> charset;
};

ContentType parseContentType(const QByteArray &header) {
    ContentType result;
    const QList<QByteArray> parts = header.split(';');
    result.mediaType = parts.value(0).trimmed().toLower();
    for (qsizetype i = 1; i < parts.size(); ++i) {
        const QByteArray parameter = parts[i].trimmed();
        const qsizetype equals = parameter.indexOf('=');
        if (equals < 0)
            continue;
        if (parameter.left(equals).trimmed().toLower() != "charset")
            continue;
        QByteArray value = parameter.mid(equals + 1).trimmed();
        if (value.size() >= 2 && value.startsWith('"') && value.endsWith('"'))
            value = value.mid(1, value.size() - 2);
        result.charset = value;
    }
    return result;
}

QString decodeStrict(const QByteArray &bytes, QStringConverter::Encoding encoding, const QByteArray &name) {
    QStringDecoder decoder(encoding, QStringConverter::Flag::Stateless);
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        throw DecodingError(u"Invalid "_s + QString::fromLatin1(name) + u" data in the answer body"_s);
    return text;
}

} // namespace

QString decodeBody(const HttpResponse &response) {
    const ContentType contentType = parseContentType(response.header("content-type"));
    if (!contentType.charset) {
        if (contentType.mediaType == "application/json")
            return decodeStrict(response.body, QStringConverter::Utf8, "UTF-8");
        return QString::fromLatin1(response.body);
    }
    const QByteArray charset = contentType.charset->toLower();
    if (charset == "us-ascii" || charset == "ascii") {
        for (char c : response.body) {
            if (static_cast<unsigned char>(c) > 0x7f)
                throw DecodingError(u"Invalid US-ASCII data in the answer body"_s);
        }
        return QString::fromLatin1(response.body);
    }
    if (charset == "iso-8859-1" || charset == "latin1" || charset == "latin-1" || charset == "l1")
        return QString::fromLatin1(response.body);
    const std::optional<QStringConverter::Encoding> encoding = QStringConverter::encodingForName(charset);
    if (!encoding || *encoding == QStringConverter::System)
        throw DecodingError(u"Unsupported charset: "_s + QString::fromLatin1(*contentType.charset));
    return decodeStrict(response.body, *encoding, contentType.charset->toUpper());
}

JsonValue decodeJsonBody(const HttpResponse &response) {
    return JsonValue::parse(decodeBody(response).toUtf8());
}
