#pragma once
// The gzip content coding of the stand-in's answers: whether a request accepts it, and the
// compression itself.

#include <QByteArray>
#include <QList>

namespace zelk::standin {

// The zlib level the answers are compressed with: zlib's own default. It sends the
// 100,000-machine export (32.2 MB of JSON) as 2.1 MB, a fifteenth, for some 150 ms of
// compression; level 1 takes half the time for 28% more bytes, level 9 twice the time for 7%
// fewer.
constexpr int GzipLevel = 6;

// Whether the Accept-Encoding values of a request (each header's value, in order) accept gzip,
// by the rules of RFC 9110 (12.5.3): "gzip" or, when gzip is not named, "*", in any case, with a
// weight above zero ("q=0" means "not this"). No Accept-Encoding header, a value naming neither,
// and a weight that is not a valid qvalue all leave the answer plain.
bool acceptsGzip(const QList<QByteArray> &acceptEncoding);

// The bytes as one gzip member (RFC 1952), with no file name and no time, so that the same
// bytes always compress alike.
QByteArray gzipCompressed(const QByteArray &bytes, int level = GzipLevel);

} // namespace zelk::standin
