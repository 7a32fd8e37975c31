#pragma once
// Bodies as a server puts them on the wire, for the tests that play such a server: in chunks.
// (Compressed bodies: the stand-in's gzipCompressed, http/gzip_coding.h.)

#include <QByteArray>
// The body in chunks of the given size, chunked transfer coding's way, and the last chunk.
inline QByteArray chunkedBytes(const QByteArray &body, qsizetype chunkSize) {
    QByteArray encoded;
    for (qsizetype at = 0; at < body.size(); at += chunkSize) {
        const QByteArray chunk = body.mid(at, chunkSize);
        encoded += QByteArray::number(chunk.size(), 16) + "\r\n" + chunk + "\r\n";
    }
    return encoded + "0\r\n\r\n";
}
