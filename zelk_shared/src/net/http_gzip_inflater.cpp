#include "net/http_gzip_inflater.h"

#include "l10n/app_shared_localizations.h"
#include "net/errors.h"

#define ZLIB_CONST
#include <zlib.h>

#include <algorithm>
#include <new>

namespace {

// The body is inflated into room of at most this size at a time, so it never holds more than
// one step beyond the limit's first byte too many.
constexpr qsizetype inflateStep = 256 * 1024;
// zlib counts its input in 32-bit units.
constexpr qsizetype largestInput = qsizetype(1) << 30;

[[noreturn]] void throwDamaged() {
    throw DecodingError(AppSharedLocalizations::inEffect().compressedAnswerDamaged());
}

} // namespace

void HttpGzipInflater::EndStream::operator()(z_stream_s *stream) const {
    inflateEnd(stream);
    delete stream;
}

HttpGzipInflater::HttpGzipInflater(qint64 limit)
    : m_stream(new z_stream{})
    , m_limit(limit) {
    // 16 + MAX_WBITS: the gzip wrapper (RFC 1952) around the deflate data, not zlib's own.
    if (inflateInit2(m_stream.get(), 16 + MAX_WBITS) != Z_OK)
        throw std::bad_alloc();
}

HttpGzipInflater::~HttpGzipInflater() = default;

void HttpGzipInflater::inflate(QByteArrayView compressed, QByteArray &body) {
    z_stream &stream = *m_stream;
    const auto *next = reinterpret_cast<const Bytef *>(compressed.data());
    qsizetype left = compressed.size();
    while (left > 0) {
        if (!m_inMember) {
            // The first member, or another one after the member that ended.
            if (stream.total_in > 0 && inflateReset(&stream) != Z_OK)
                throwDamaged();
            m_inMember = true;
        }
        const qsizetype slice = std::min(left, largestInput);
        stream.next_in = next;
        stream.avail_in = uInt(slice);
        int result = Z_OK;
        do {
            const qsizetype before = body.size();
            const qsizetype room = qsizetype(std::min<qint64>(inflateStep, m_limit + 1 - before));
            if (body.capacity() - before < room) {
                const qint64 wanted = std::max<qint64>(2 * body.capacity(), before + room);
                body.reserve(qsizetype(std::min<qint64>(wanted, m_limit + 1)));
            }
            body.resize(before + room);
            stream.next_out = reinterpret_cast<Bytef *>(body.data() + before);
            stream.avail_out = uInt(room);
            result = ::inflate(&stream, Z_NO_FLUSH);
            body.resize(before + room - qsizetype(stream.avail_out));
            if (result == Z_MEM_ERROR)
                throw std::bad_alloc();
            if (result != Z_OK && result != Z_STREAM_END && result != Z_BUF_ERROR)
                throwDamaged();
            if (body.size() > m_limit)
                throw DecodingError(AppSharedLocalizations::inEffect().compressedAnswerTooLarge());
            // A full room may leave inflated bytes waiting; otherwise the input is used up.
        } while (result != Z_STREAM_END && stream.avail_out == 0);
        const qsizetype used = slice - qsizetype(stream.avail_in);
        if (used == 0 && result != Z_STREAM_END)
            throwDamaged(); // no step forward: nothing more would ever be read
        next += used;
        left -= used;
        if (result == Z_STREAM_END)
            m_inMember = false;
    }
}

void HttpGzipInflater::finish() const {
    if (m_inMember)
        throw DecodingError(AppSharedLocalizations::inEffect().compressedAnswerCutOff());
}
