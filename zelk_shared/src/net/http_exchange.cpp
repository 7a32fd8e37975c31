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
#include <QCoroTimer>

#include <simdjson.h>

#include <algorithm>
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

// How much of what arrived is read before the thread's other work gets a turn: 256 KiB of a
// compressed answer inflate to a few megabytes, a few milliseconds of work.
constexpr qsizetype receiveSlice = 256 * 1024;

std::chrono::milliseconds idleTimeSetting = defaultHttpIdleTime;
qint64 inflatedBodyLimitSetting = defaultHttpInflatedBodyLimit;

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

std::chrono::milliseconds httpIdleTime() {
    return idleTimeSetting;
}

void setHttpIdleTime(std::chrono::milliseconds idleTime) {
    idleTimeSetting = idleTime;
}

qint64 httpInflatedBodyLimit() {
    return inflatedBodyLimitSetting;
}

void setHttpInflatedBodyLimit(qint64 bytes) {
    inflatedBodyLimitSetting = std::max<qint64>(bytes, 0);
}

QCoro::Task<HttpResponse> sendHttp(HttpRequest request) {
    using Stage = TransportError::Stage;
    const QByteArray message = encodeHttpRequest(request);
    const bool secure = isSecure(request.url);
    const std::chrono::milliseconds idleTime = httpIdleTime();

    // The socket belongs to this frame, so nothing dangles when whoever awaits the answer goes
    // away meanwhile. The watch is made before the socket does anything and dies before it.
    const std::unique_ptr<QAbstractSocket, DeleteLater> socket(secure ? new QSslSocket : new QTcpSocket);
    SocketWatch watch(socket.get(), secure, idleTime);
    startConnecting(socket.get(), request.url);
    while (!watch.isOpen()) {
        if (watch.isIdle()) {
            socket->abort();
            throw TransportError::idle(request.url,
                                       watch.isConnected() ? Stage::Handshake : Stage::Connecting, idleTime);
        }
        if (watch.hasEnded()) {
            throw TransportError::fromSocket(watch.error(), watch.errorString(), request.url,
                                             watch.isConnected() ? Stage::Handshake : Stage::Connecting);
        }
        co_await qCoro(&watch, &SocketWatch::changed);
    }

    // Written once: whatever happens next, the request is never sent again.
    socket->write(message);
    HttpResponseReader reader(request.method, httpInflatedBodyLimit());
    for (;;) {
        const QByteArray received = watch.takeReceived();
        if (!received.isEmpty()) {
            // What arrived at once is read a slice at a time, the thread's other work (the
            // window's frames) done between the slices: a compressed answer inflates to many
            // times its size.
            for (qsizetype at = 0; at < received.size(); at += receiveSlice) {
                if (at > 0)
                    co_await QCoro::sleepFor(std::chrono::milliseconds(0));
                reader.feed(
                    QByteArrayView(received).sliced(at, std::min(receiveSlice, received.size() - at)));
                if (reader.isComplete())
                    co_return reader.takeResponse();
            }
        } else if (watch.isIdle()) {
            socket->abort();
            throw TransportError::idle(
                request.url, reader.hasHead() ? Stage::ReceivingBody : Stage::AwaitingHead, idleTime);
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

QString decodeStrict(const QByteArray &bytes, QStringDecoder &decoder, const QByteArray &name) {
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        throw DecodingError(u"Invalid "_s + QString::fromLatin1(name) + u" data in the answer body"_s);
    return text;
}

QString decodeStrict(const QByteArray &bytes, QStringConverter::Encoding encoding, const QByteArray &name) {
    QStringDecoder decoder(encoding, QStringConverter::Flag::Stateless);
    return decodeStrict(bytes, decoder, name);
}

[[noreturn]] void throwUnsupportedCharset(const QByteArray &charset) {
    throw DecodingError(u"Unsupported charset: "_s +
                        QString::fromLatin1(charset).replace(QChar(0), u"\\0"_s));
}

bool isWideUnicode(QStringConverter::Encoding encoding) {
    using E = QStringConverter::Encoding;
    switch (encoding) {
    case E::Utf16:
    case E::Utf16LE:
    case E::Utf16BE:
    case E::Utf32:
    case E::Utf32LE:
    case E::Utf32BE:
        return true;
    default:
        return false;
    }
}

// UTF-16 and UTF-32, read code unit by code unit. Qt's own decoders let a lone surrogate, a
// value beyond U+10FFFF and a cut-off last unit through as damaged text without an error; here
// each of them is a DecodingError. Without a byte-order mark, "UTF-16" and "UTF-32" are
// big-endian; a byte-order mark at the very start is the encoding's signature, not text.
QString decodeWideUnicode(const QByteArray &bytes, QStringConverter::Encoding encoding,
                          const QByteArray &name) {
    using E = QStringConverter::Encoding;
    const bool utf16 = encoding == E::Utf16 || encoding == E::Utf16LE || encoding == E::Utf16BE;
    const qsizetype unitSize = utf16 ? 2 : 4;
    const auto invalid = [&name] {
        return DecodingError(u"Invalid "_s + QString::fromLatin1(name) + u" data in the answer body"_s);
    };
    if (bytes.size() % unitSize != 0)
        throw invalid();

    const auto *data = reinterpret_cast<const uchar *>(bytes.constData());
    const auto unitAt = [data, unitSize](qsizetype at, bool bigEndian) -> char32_t {
        char32_t unit = 0;
        for (qsizetype i = 0; i < unitSize; ++i)
            unit |= char32_t(data[at + i]) << (8 * (bigEndian ? unitSize - 1 - i : i));
        return unit;
    };
    bool bigEndian =
        encoding == E::Utf16BE || encoding == E::Utf32BE || encoding == E::Utf16 || encoding == E::Utf32;
    qsizetype at = 0;
    if (bytes.size() >= unitSize) {
        if (encoding == E::Utf16 || encoding == E::Utf32) {
            if (unitAt(0, true) == 0xfeff) {
                at = unitSize;
            } else if (unitAt(0, false) == 0xfeff) {
                bigEndian = false;
                at = unitSize;
            }
        } else if (unitAt(0, bigEndian) == 0xfeff) {
            at = unitSize;
        }
    }

    QString text;
    text.reserve((bytes.size() - at) / unitSize);
    for (; at < bytes.size(); at += unitSize) {
        const char32_t unit = unitAt(at, bigEndian);
        if (!utf16) {
            if (unit > 0x10ffff || QChar::isSurrogate(unit))
                throw invalid();
            text.append(QStringView(QChar::fromUcs4(unit)));
            continue;
        }
        if (QChar::isLowSurrogate(unit))
            throw invalid();
        text.append(QChar(char16_t(unit)));
        if (QChar::isHighSurrogate(unit)) {
            at += unitSize;
            if (at >= bytes.size() || !QChar::isLowSurrogate(unitAt(at, bigEndian)))
                throw invalid();
            text.append(QChar(char16_t(unitAt(at, bigEndian))));
        }
    }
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
    // The name as the wire gave it, whole: a name with a NUL byte in it is no charset at all,
    // rather than the part before the NUL.
    const QByteArray &declared = *contentType.charset;
    if (declared.isEmpty() || declared.contains('\0'))
        throwUnsupportedCharset(declared);
    const QByteArray charset = declared.toLower();
    if (charset == "us-ascii" || charset == "ascii") {
        for (char c : response.body) {
            if (static_cast<unsigned char>(c) > 0x7f)
                throw DecodingError(u"Invalid US-ASCII data in the answer body"_s);
        }
        return QString::fromLatin1(response.body);
    }
    if (charset == "iso-8859-1" || charset == "latin1" || charset == "latin-1" || charset == "l1")
        return QString::fromLatin1(response.body);
    const QByteArray shownName = declared.toUpper();
    if (const std::optional<QStringConverter::Encoding> encoding =
            QStringConverter::encodingForName(declared.constData())) {
        // "System" is whatever this machine uses locally, which says nothing about the answer.
        if (*encoding == QStringConverter::System)
            throwUnsupportedCharset(declared);
        if (isWideUnicode(*encoding))
            return decodeWideUnicode(response.body, *encoding, shownName);
        return decodeStrict(response.body, *encoding, shownName);
    }
    // Every other charset that ICU knows by name (windows-1252, ISO-8859-15, Shift_JIS, ...).
    QStringDecoder decoder(declared.constData(), QStringConverter::Flag::Stateless);
    if (!decoder.isValid())
        throwUnsupportedCharset(declared);
    return decodeStrict(response.body, decoder, shownName);
}

QByteArray jsonBodyText(const HttpResponse &response) {
    const ContentType contentType = parseContentType(response.header("content-type"));
    std::optional<QByteArray> utf8Name;
    if (!contentType.charset) {
        if (contentType.mediaType == "application/json")
            utf8Name = "UTF-8";
    } else if (const QByteArray charset = contentType.charset->toLower();
               charset == "utf-8" || charset == "utf8") {
        utf8Name = contentType.charset->toUpper();
    }
    if (!utf8Name)
        return decodeBody(response).toUtf8();
    // UTF-8 already: checked, and passed on as it is rather than through UTF-16 and back (an
    // export of a large fleet is tens of megabytes). A byte-order mark at the start is dropped,
    // as the decoder drops it.
    QByteArray body = response.body;
    if (body.startsWith("\xef\xbb\xbf"))
        body.remove(0, 3);
    if (!simdjson::validate_utf8(body.constData(), size_t(body.size())))
        throw DecodingError(u"Invalid "_s + QString::fromLatin1(*utf8Name) + u" data in the answer body"_s);
    return body;
}

JsonValue decodeJsonBody(const HttpResponse &response) {
    return JsonValue::parse(jsonBodyText(response));
}
