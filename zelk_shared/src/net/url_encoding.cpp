#include "net/url_encoding.h"

#include <QUrl>

#include <optional>

namespace {

// "." and ".." would be dot-segments, which URL parsing and the server resolve away; fully
// encoded, the identifier itself reaches the server as one segment.
std::optional<QByteArray> encodedDotSegment(const QString &value) {
    if (value == u".")
        return QByteArray("%2E");
    if (value == u"..")
        return QByteArray("%2E%2E");
    return std::nullopt;
}

// RFC 3986 "remove_dot_segments" for an absolute path ("/a/./b/../c" is "/a/c").
QByteArray removeDotSegments(const QByteArray &path) {
    const QList<QByteArray> segments = path.split('/');
    QList<QByteArray> kept;
    for (qsizetype i = 1; i < segments.size(); ++i) {
        const QByteArray &segment = segments[i];
        const bool last = i == segments.size() - 1;
        if (segment == "." || segment == "..") {
            if (segment == ".." && !kept.isEmpty())
                kept.removeLast();
            if (last)
                kept.append(QByteArray()); // "/a/b/.." is "/a/": the directory itself
            continue;
        }
        kept.append(segment);
    }
    return '/' + kept.join('/');
}

} // namespace

QByteArray encodeUriComponent(const QString &value) {
    if (const auto dots = encodedDotSegment(value))
        return *dots;
    return QUrl::toPercentEncoding(value, "!~*'()");
}

QByteArray encodePathSegment(const QString &value) {
    if (const auto dots = encodedDotSegment(value))
        return *dots;
    return QUrl::toPercentEncoding(value, "!$&'()*+,;=:@");
}

QByteArray encodeQueryValue(const QString &value) {
    return QUrl::toPercentEncoding(value).replace("%20", "+");
}

QByteArray encodeQuery(const std::vector<std::pair<QString, QString>> &params) {
    QByteArray query;
    for (const auto &[name, value] : params) {
        if (!query.isEmpty())
            query += '&';
        query += encodeQueryValue(name) + '=' + encodeQueryValue(value);
    }
    return query;
}

QUrl joinUrl(const QString &base, const QByteArray &encodedPath) {
    // The base URL's own dot-segments are resolved here, as a browser would; any "." or ".."
    // segment left in the joined URL comes from an encoded identifier (QUrl reads %2E as "."),
    // and the request line sends it encoded again.
    QByteArray baseText = base.toUtf8();
    QUrl baseUrl = QUrl::fromEncoded(baseText, QUrl::TolerantMode);
    const QByteArray basePath = baseUrl.path(QUrl::FullyEncoded).toLatin1();
    if (basePath.startsWith('/')) {
        const QByteArray resolved = removeDotSegments(basePath);
        if (resolved != basePath) {
            baseUrl.setPath(QString::fromLatin1(resolved), QUrl::StrictMode);
            baseText = baseUrl.toEncoded();
        }
    }
    return QUrl::fromEncoded(baseText + encodedPath, QUrl::TolerantMode);
}
