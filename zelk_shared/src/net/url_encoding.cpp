#include "net/url_encoding.h"

#include <QUrl>

QByteArray encodeUriComponent(const QString &value) {
    return QUrl::toPercentEncoding(value, "!~*'()");
}

QByteArray encodePathSegment(const QString &value) {
    return QUrl::toPercentEncoding(value, "!$&'()*+,;=:@");
}

QByteArray encodeQueryValue(const QString &value) {
    return QUrl::toPercentEncoding(value).replace("%20", "+");
}

QUrl joinUrl(const QString &base, const QByteArray &encodedPath) {
    return QUrl::fromEncoded(base.toUtf8() + encodedPath, QUrl::TolerantMode);
}
