#pragma once
// Inflates an answer body sent with "Content-Encoding: gzip" piece by piece, as its bytes
// arrive, so that only the inflated body is ever held whole. The inflated size is bounded: a
// few megabytes of gzip can stand for many gigabytes, and an answer that would grow past the
// bound fails instead of taking the memory.

#include <QByteArray>
#include <QByteArrayView>

#include <memory>

struct z_stream_s;

class HttpGzipInflater {
public:
    // limit: the most bytes the body may inflate to.
    explicit HttpGzipInflater(qint64 limit);
    ~HttpGzipInflater();
    HttpGzipInflater(const HttpGzipInflater &) = delete;
    HttpGzipInflater &operator=(const HttpGzipInflater &) = delete;

    // Inflates the next compressed bytes onto the end of body. One gzip member may follow
    // another, as RFC 1952 allows. Throws DecodingError when the bytes are not gzip or when
    // body would grow beyond the limit.
    void inflate(QByteArrayView compressed, QByteArray &body);
    // The compressed body has ended. Throws DecodingError when it stopped inside a member. An
    // empty body is an empty body.
    void finish() const;

private:
    struct EndStream {
        void operator()(z_stream_s *stream) const;
    };

    std::unique_ptr<z_stream_s, EndStream> m_stream;
    qint64 m_limit;
    bool m_inMember = false; // a member has begun and has not ended yet
};
