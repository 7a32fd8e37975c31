#pragma once
// Bodies as a server puts them on the wire, for the tests that play such a server: in chunks,
// or compressed with gzip.
//
// Header only: gzip needs zlib, which the tests' support library links.

#include <QByteArray>

#include <zlib.h>

#include <stdexcept>

// The body in chunks of the given size, chunked transfer coding's way, and the last chunk.
inline QByteArray chunkedBytes(const QByteArray &body, qsizetype chunkSize) {
    QByteArray encoded;
    for (qsizetype at = 0; at < body.size(); at += chunkSize) {
        const QByteArray chunk = body.mid(at, chunkSize);
        encoded += QByteArray::number(chunk.size(), 16) + "\r\n" + chunk + "\r\n";
    }
    return encoded + "0\r\n\r\n";
}

// The bytes as one gzip member (RFC 1952) at zlib's default level.
inline QByteArray gzipBytes(const QByteArray &bytes) {
    z_stream stream{};
    if (deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY) !=
        Z_OK)
        throw std::runtime_error("zlib could not start compressing");
    QByteArray compressed(qsizetype(deflateBound(&stream, uLong(bytes.size()))), Qt::Uninitialized);
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(bytes.constData()));
    stream.avail_in = uInt(bytes.size());
    stream.next_out = reinterpret_cast<Bytef *>(compressed.data());
    stream.avail_out = uInt(compressed.size());
    const int result = deflate(&stream, Z_FINISH);
    compressed.truncate(qsizetype(stream.total_out));
    deflateEnd(&stream);
    if (result != Z_STREAM_END)
        throw std::runtime_error("zlib could not compress");
    return compressed;
}
