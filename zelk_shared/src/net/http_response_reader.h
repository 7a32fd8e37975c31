#pragma once
// Reads an HTTP/1.x answer from the bytes of a connection as they arrive, in pieces of any
// size: the status line, the head (every header kept, in order) and the body, framed by
// Content-Length, by chunked transfer coding or by the end of the connection. Interim 1xx
// answers are skipped. A body sent with "Content-Encoding: gzip" is inflated as it arrives;
// the headers stay as received (Content-Length is then the compressed length).

#include "net/http_exchange.h"
#include "net/http_gzip_inflater.h"

#include <QByteArray>

#include <memory>
#include <optional>

class HttpResponseReader {
public:
    // requestMethod: an answer to HEAD carries no body whatever its head says.
    // inflatedBodyLimit: the most bytes a compressed body may inflate to.
    explicit HttpResponseReader(QByteArrayView requestMethod,
                                qint64 inflatedBodyLimit = defaultHttpInflatedBodyLimit);

    // Takes the next bytes of the connection. Throws TransportError when they are not a
    // well-formed answer, DecodingError when its body is compressed in a way other than gzip
    // (and identity), is not gzip, is cut off inside the gzip data, or would inflate beyond the
    // limit. Bytes after a complete answer are ignored.
    void feed(QByteArrayView bytes);
    // The connection has ended. Returns whether the answer is complete: a body read until the
    // end of the connection is complete now, anything else that is unfinished was cut off.
    // Throws DecodingError as feed does.
    bool finishAtClose();

    bool isComplete() const { return m_state == State::Complete; }
    // Whether the head of the final answer has arrived.
    bool hasHead() const;
    // The answer; only once it is complete.
    HttpResponse takeResponse();

private:
    enum class State {
        StatusLine,
        Headers,
        FixedBody,   // Content-Length bytes
        BodyToClose, // everything until the connection ends
        ChunkSize,
        ChunkData,
        ChunkDataEnd, // the line break after a chunk's data
        Trailers,
        Complete,
    };

    bool step(); // false when more bytes are needed
    std::optional<QByteArray> takeLine();
    void readLine(const QByteArray &line);
    void checkStatusLineStart() const;
    void readStatusLine(const QByteArray &line);
    void readHeaderLine(const QByteArray &line);
    void startBody();
    void startDecoding();
    void appendBody(QByteArrayView bytes);
    void finishBody();
    void readChunkSize(const QByteArray &line);

    bool m_headRequest;
    qint64 m_inflatedBodyLimit;
    State m_state = State::StatusLine;
    QByteArray m_pending; // received bytes not yet consumed, from m_position on
    qsizetype m_position = 0;
    qint64 m_remaining = 0; // of the fixed body or the current chunk
    HttpResponse m_response;
    std::unique_ptr<HttpGzipInflater> m_inflater; // while a gzip body is read
};
