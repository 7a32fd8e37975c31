#pragma once
// The percent-encoding forms used to put identifiers into request URLs.

#include <QByteArray>
#include <QString>

#include <utility>
#include <vector>

// URI component: everything but ASCII letters, digits and - _ . ! ~ * ' ( ) is encoded,
// so ":" becomes %3A and a space %20. The identifiers "." and ".." are encoded whole
// (%2E, %2E%2E), so they stay one segment instead of being read as dot-segments.
QByteArray encodeUriComponent(const QString &value);

// RFC 3986 path segment: only what may not stand in a segment is encoded ("/", "?", "#", "%",
// space, non-ASCII, ...); ":" "@" and the sub-delimiters pass unchanged. "." and ".." are
// encoded whole, as above.
QByteArray encodePathSegment(const QString &value);

// Form value of a query string: UTF-8, reserved characters encoded, a space as "+".
QByteArray encodeQueryValue(const QString &value);

// A whole query string from (name, value) pairs in the given order: "name=value" joined with
// "&", names and values form-encoded as above, so "&" and "=" inside them cannot split it.
QByteArray encodeQuery(const std::vector<std::pair<QString, QString>> &params);

// Base URL and path joined as text, then parsed as a URL, keeping the path's encoding (the
// base URL's own dot-segments are resolved first).
class QUrl;
QUrl joinUrl(const QString &base, const QByteArray &encodedPath);
