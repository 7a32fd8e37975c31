/*
 * Decides whether a client takes gzip answers, and packs bytes into a gzip member in memory. The
 * two halves share no state: acceptsGzip reduces the header values to a yes or no, reading weights
 * through qvalue as integers from 0 to 1000, and gzipCompressed makes one zlib pass over a buffer
 * sized for the worst case. A zlib failure leaves as an exception, while a malformed weight only
 * makes its entry count for nothing.
 */
#include "http/gzip_coding.h"

#include <zlib.h>

#include <algorithm>
#include <limits>
#include <optional>
#include <stdexcept>

namespace zelk::standin {

namespace {

// A qvalue in thousandths: "0", "0.5", "0.125", "1", "1.000"; none for anything else.
std::optional<int> qvalue(const QByteArray &text) {
    if (text.isEmpty() || text.size() > 5 || (text[0] != '0' && text[0] != '1'))
        return std::nullopt;
    if (text.size() == 1)
        return text[0] == '1' ? 1000 : 0;
    if (text[1] != '.')
        return std::nullopt;
    int thousandths = 0;
    int scale = 100;
    for (qsizetype i = 2; i < text.size(); ++i, scale /= 10) {
        if (text[i] < '0' || text[i] > '9')
            return std::nullopt;
        // For "0.125" this adds 100, 20 and 5, giving 125; a bare "0." adds nothing and gives 0.
        thousandths += (text[i] - '0') * scale;
    }
    if (text[0] == '1')
        return thousandths == 0 ? std::optional<int>(1000) : std::nullopt;
    return thousandths;
}

} // namespace

bool acceptsGzip(const QList<QByteArray> &acceptEncoding) {
    std::optional<int> gzip; // the weight gzip is named with
    std::optional<int> any;  // the weight of "*"
    for (const QByteArray &value : acceptEncoding) {
        for (const QByteArray &item : value.split(',')) {
            const QList<QByteArray> parts = item.split(';');
            const QByteArray coding = parts.first().trimmed().toLower();
            if (coding.isEmpty())
                continue;
            std::optional<int> weight = 1000;
            for (qsizetype i = 1; i < parts.size(); ++i) {
                const QByteArray parameter = parts[i].trimmed();
                if (parameter.size() >= 2 && (parameter[0] == 'q' || parameter[0] == 'Q') &&
                    parameter[1] == '=')
                    weight = qvalue(parameter.mid(2));
            }
            if (!weight)
                continue; // a weight that is none: the entry says nothing
            // When a coding is listed twice the higher weight stands: "gzip;q=0, gzip;q=0.5" gives
            // 500.
            if (coding == "gzip")
                gzip = std::max(gzip.value_or(0), *weight);
            else if (coding == "*")
                any = std::max(any.value_or(0), *weight);
        }
    }
    // A named gzip overrides the wildcard, so "gzip;q=0, *" is refused although "*" alone would
    // accept.
    if (gzip)
        return *gzip > 0;
    return any && *any > 0;
}

QByteArray gzipCompressed(const QByteArray &bytes, int level) {
    if (bytes.size() > qsizetype(std::numeric_limits<uInt>::max()))
        throw std::length_error("an answer too large to compress in one step");
    z_stream stream{};
    // 16 + MAX_WBITS: the gzip wrapper (RFC 1952) around the deflate data.
    if (deflateInit2(&stream, level, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        throw std::runtime_error("zlib could not start compressing");
    // With room for the worst case, the single Z_FINISH call below can end the stream; a smaller
    // buffer could stop it short of Z_STREAM_END.
    QByteArray compressed(qsizetype(deflateBound(&stream, uLong(bytes.size()))), Qt::Uninitialized);
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(bytes.constData()));
    stream.avail_in = uInt(bytes.size());
    stream.next_out = reinterpret_cast<Bytef *>(compressed.data());
    stream.avail_out = uInt(compressed.size());
    const int result = deflate(&stream, Z_FINISH);
    const qsizetype size = qsizetype(stream.total_out);
    // Freed before the result is checked, so that the throw below does not leak zlib's state.
    deflateEnd(&stream);
    if (result != Z_STREAM_END)
        throw std::runtime_error("zlib could not compress an answer");
    compressed.truncate(size);
    return compressed;
}

} // namespace zelk::standin
