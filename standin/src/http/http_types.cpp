/*
 * Builds responses and decodes the raw path and query of a request. Both decoders cut the encoded
 * bytes at their separators first and only then pass each piece to percentDecodeComponent(), so an
 * escaped separator stays data. One bad piece makes the whole result none.
 */
#include "http/http_types.h"

#include <QJsonDocument>
#include <QStringDecoder>

using namespace Qt::StringLiterals;

namespace zelk::standin {

// The first match wins: "a=1&a=2" gives "1". A parameter present without a value gives an empty
// string, not none.
std::optional<QString> HttpRequest::queryValue(const QString &name) const {
    for (const auto &[key, value] : query) {
        if (key == name)
            return value;
    }
    return std::nullopt;
}

HttpResponse HttpResponse::json(int status, const QJsonObject &object) {
    return bytes(status, QJsonDocument(object).toJson(QJsonDocument::Compact), "application/json");
}

HttpResponse HttpResponse::json(int status, const QJsonArray &array) {
    return bytes(status, QJsonDocument(array).toJson(QJsonDocument::Compact), "application/json");
}

HttpResponse HttpResponse::error(int status, const QString &message) {
    return json(status, QJsonObject{{u"error"_s, message}});
}

HttpResponse HttpResponse::noContent() {
    HttpResponse response;
    response.status = 204;
    return response;
}

HttpResponse HttpResponse::bytes(int status, const QByteArray &body, const QByteArray &contentType) {
    HttpResponse response;
    response.status = status;
    response.body = body;
    response.contentType = contentType;
    return response;
}

std::optional<QString> percentDecodeComponent(const QByteArray &encoded, bool plusIsSpace) {
    QByteArray raw = encoded;
    // Done before percent-decoding, so an escaped plus survives: "x+y%2Bz" becomes "x y+z".
    if (plusIsSpace)
        raw.replace('+', ' ');
    const QByteArray bytes = QByteArray::fromPercentEncoding(raw);
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // decode() converts lazily, so storing it as a QString must precede hasError(). Being
    // stateless, the decoder also reports a sequence cut off at the end, such as "%C3".
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    for (const QChar c : std::as_const(text)) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            return std::nullopt;
    }
    return text;
}

std::optional<QStringList> decodePathSegments(const QByteArray &encodedPath) {
    // Only one leading slash is dropped, and empty segments are kept: "/a//b/" gives "a", "", "b",
    // "".
    QByteArray path = encodedPath;
    if (path.startsWith('/'))
        path.remove(0, 1);
    QStringList segments;
    for (const QByteArray &piece : path.split('/')) {
        auto decoded = percentDecodeComponent(piece, false);
        if (!decoded)
            return std::nullopt;
        segments.append(*decoded);
    }
    return segments;
}

std::optional<QList<std::pair<QString, QString>>> decodeQuery(const QByteArray &encodedQuery) {
    QList<std::pair<QString, QString>> items;
    if (encodedQuery.isEmpty())
        return items;
    for (const QByteArray &pair : encodedQuery.split('&')) {
        if (pair.isEmpty())
            continue;
        // Splits at the first equals sign only: "a=b=c" gives the value "b=c".
        const qsizetype eq = pair.indexOf('=');
        const QByteArray rawKey = eq < 0 ? pair : pair.left(eq);
        const QByteArray rawValue = eq < 0 ? QByteArray() : pair.mid(eq + 1);
        auto key = percentDecodeComponent(rawKey, true);
        auto value = percentDecodeComponent(rawValue, true);
        if (!key || !value)
            return std::nullopt;
        items.append({*key, *value});
    }
    return items;
}

} // namespace zelk::standin
