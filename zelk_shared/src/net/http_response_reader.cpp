/*
 * Parses the answer with a state machine: feed() adds each arrived piece to m_pending, and step()
 * consumes it from m_position on, one line or one run of body bytes at a time, until more bytes
 * are needed. The empty line after the headers leads to startBody(), which picks the body's
 * framing from the request method, the status and the headers. Body bytes then pass through
 * appendBody(), by way of the inflater when there is one, and finishBody() closes the answer. A
 * caller feeds until the answer is complete or the connection ends, calls finishAtClose() in the
 * latter case, and takes the response last.
 */
#include "net/http_response_reader.h"

#include "l10n/app_shared_localizations.h"
#include "net/errors.h"
#include "net/http_token.h"
#include "net/transport_error.h"

#include <algorithm>
#include <cctype>

using namespace Qt::StringLiterals;

namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

QByteArray trimmedOws(QByteArrayView text) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && (text[begin] == ' ' || text[begin] == '\t'))
        ++begin;
    while (end > begin && (text[end - 1] == ' ' || text[end - 1] == '\t'))
        --end;
    return text.sliced(begin, end - begin).toByteArray();
}

// Every value of the header, its comma-separated list items trimmed.
QList<QByteArray> listValues(const HttpHeaders &headers, QByteArrayView name) {
    QList<QByteArray> values;
    for (const auto &[key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) != 0)
            continue;
        // An empty value still yields one empty item, so a header that is present but blank is
        // told apart from an absent one.
        for (const QByteArray &item : value.split(','))
            values.append(trimmedOws(item));
    }
    return values;
}

// The declared body length, or -1 when no Content-Length was given.
qint64 contentLength(const HttpHeaders &headers) {
    const QList<QByteArray> values = listValues(headers, "content-length");
    if (values.isEmpty())
        return -1;
    // Equal repeats are one length: "5, 5" gives 5, while "5, 6" fails. Eighteen digits at most
    // stay below the 64-bit limit, so the conversion cannot overflow, and a sign or an empty item
    // is refused.
    for (const QByteArray &value : values) {
        const bool digits =
            !value.isEmpty() && value.size() <= 18 && std::all_of(value.begin(), value.end(), isDigit);
        if (!digits || value.toLongLong() != values.first().toLongLong())
            throw TransportError::malformedAnswer(u"Invalid Content-Length header"_s);
    }
    return values.first().toLongLong();
}

} // namespace

HttpResponseReader::HttpResponseReader(QByteArrayView requestMethod, qint64 inflatedBodyLimit)
    : m_headRequest(requestMethod == "HEAD")
    , m_inflatedBodyLimit(inflatedBodyLimit) {}

void HttpResponseReader::feed(QByteArrayView bytes) {
    if (m_state == State::Complete)
        return;
    m_pending.append(bytes);
    while (m_state != State::Complete && step()) {
    }
    // Consumed bytes are dropped once per feed, not after each line, so many short chunks do not
    // each shift the buffer. What stays is an unfinished line or bytes after the answer's end.
    m_pending.remove(0, m_position);
    m_position = 0;
}

// Only a body without a declared end is completed by the close. With Content-Length 10 and 7 bytes
// received the state is still FixedBody, and the result is false.
bool HttpResponseReader::finishAtClose() {
    if (m_state == State::BodyToClose)
        finishBody();
    return m_state == State::Complete;
}

// An interim answer puts the state back to StatusLine, so its head does not count here.
bool HttpResponseReader::hasHead() const {
    return m_state != State::StatusLine && m_state != State::Headers;
}

HttpResponse HttpResponseReader::takeResponse() {
    Q_ASSERT(isComplete());
    return std::move(m_response);
}

bool HttpResponseReader::step() {
    const qsizetype available = m_pending.size() - m_position;
    switch (m_state) {
    case State::StatusLine:
    case State::Headers:
    case State::ChunkSize:
    case State::ChunkDataEnd:
    case State::Trailers: {
        const std::optional<QByteArray> line = takeLine();
        if (!line) {
            if (m_state == State::StatusLine)
                checkStatusLineStart();
            return false;
        }
        readLine(*line);
        return true;
    }
    case State::FixedBody:
    case State::ChunkData: {
        if (available == 0)
            return false;
        // m_remaining is above zero here, since empty bodies and the zero chunk never enter these
        // states. With 10 remaining and 4 available, 4 are taken and 6 stay due for the next feed.
        const qsizetype count = qsizetype(std::min<qint64>(m_remaining, available));
        appendBody(QByteArrayView(m_pending).sliced(m_position, count));
        m_position += count;
        m_remaining -= count;
        if (m_remaining == 0) {
            if (m_state == State::FixedBody)
                finishBody();
            else
                m_state = State::ChunkDataEnd;
        }
        return true;
    }
    case State::BodyToClose:
        appendBody(QByteArrayView(m_pending).sliced(m_position));
        m_position = m_pending.size();
        // False although bytes were consumed: nothing is left to read, and only finishAtClose()
        // can end this state.
        return false;
    case State::Complete:
        return false;
    }
    return false;
}

void HttpResponseReader::readLine(const QByteArray &line) {
    switch (m_state) {
    case State::StatusLine:
        readStatusLine(line);
        break;
    case State::Headers:
        if (line.isEmpty())
            startBody();
        else
            readHeaderLine(line);
        break;
    case State::ChunkSize:
        readChunkSize(line);
        break;
    case State::ChunkDataEnd:
        if (!line.isEmpty())
            throw TransportError::malformedAnswer(u"Invalid chunked body: no line break after a chunk"_s);
        m_state = State::ChunkSize;
        break;
    case State::Trailers:
        if (line.isEmpty())
            finishBody(); // the end of the trailers, which are not kept
        break;
    default:
        break;
    }
}

// A line ends at the line feed, and one carriage return before it is removed, so a bare line feed
// is accepted too. Without a line feed nothing is consumed, and the partial line waits in
// m_pending.
std::optional<QByteArray> HttpResponseReader::takeLine() {
    const qsizetype end = m_pending.indexOf('\n', m_position);
    if (end < 0)
        return std::nullopt;
    QByteArray line = m_pending.sliced(m_position, end - m_position);
    m_position = end + 1;
    if (line.endsWith('\r'))
        line.chop(1);
    return line;
}

void HttpResponseReader::checkStatusLineStart() const {
    // A status line still on its way must at least begin like one: an answer that is not
    // HTTP fails now rather than when (or if) a line break arrives.
    static constexpr QByteArrayView expected = "HTTP/1.";
    QByteArrayView start = QByteArrayView(m_pending).sliced(m_position);
    while (start.startsWith('\r'))
        start = start.sliced(1);
    // Only as many bytes as have arrived are compared: "HT" passes for now, "SSH" fails at once,
    // and an empty buffer passes.
    const qsizetype length = std::min(start.size(), expected.size());
    if (start.first(length) != expected.first(length))
        throw TransportError::malformedAnswer(u"Invalid response line"_s);
}

void HttpResponseReader::readStatusLine(const QByteArray &line) {
    if (line.isEmpty())
        return; // a stray line break before the answer
    // HTTP/1.x SP 3DIGIT [SP reason-phrase]
    const bool valid = line.size() >= 12 && line.startsWith("HTTP/1.") && isDigit(line[7]) &&
                       line[8] == ' ' && isDigit(line[9]) && isDigit(line[10]) && isDigit(line[11]) &&
                       (line.size() == 12 || line[12] == ' ');
    if (!valid)
        throw TransportError::malformedAnswer(u"Invalid response line"_s);
    // Starting afresh drops the headers of an interim answer, which would otherwise mix with the
    // final ones.
    m_response = HttpResponse();
    m_response.statusCode = line.sliced(9, 3).toInt();
    m_state = State::Headers;
}

void HttpResponseReader::readHeaderLine(const QByteArray &line) {
    if (line.startsWith(' ') || line.startsWith('\t')) {
        // A folded line continues the previous header's value.
        if (m_response.headers.isEmpty())
            throw TransportError::malformedAnswer(u"Invalid response header"_s);
        m_response.headers.last().second += ' ' + trimmedOws(line);
        return;
    }
    const qsizetype colon = line.indexOf(':');
    // Refuses a line without a colon (-1), an empty name (0) and a space before the colon, which
    // is no token character.
    if (colon <= 0 || !isHttpToken(QByteArrayView(line).first(colon)))
        throw TransportError::malformedAnswer(u"Invalid response header"_s);
    m_response.headers.append({line.first(colon), trimmedOws(QByteArrayView(line).sliced(colon + 1))});
}

void HttpResponseReader::startBody() {
    const int status = m_response.statusCode;
    if (status >= 100 && status < 200) {
        m_state = State::StatusLine; // an interim answer: the final one follows
        return;
    }
    if (m_headRequest || status == 204 || status == 304) {
        m_state = State::Complete;
        return;
    }
    // Comes after the cases without a body, so an unreadable coding on an answer to HEAD does no
    // harm, and before the framing, because finishBody() and the reservation below depend on
    // m_inflater.
    startDecoding();
    const QList<QByteArray> codings = listValues(m_response.headers, "transfer-encoding");
    // Looked at before Content-Length, which is neither used nor checked when a transfer coding is
    // given.
    if (!codings.isEmpty()) {
        // Chunked as the last coding frames the body; any other coding runs to the end.
        m_state = codings.last().compare("chunked", Qt::CaseInsensitive) == 0 ? State::ChunkSize
                                                                              : State::BodyToClose;
        return;
    }
    const qint64 length = contentLength(m_response.headers);
    if (length < 0) {
        m_state = State::BodyToClose;
        return;
    }
    m_remaining = length;
    // Must finish here: FixedBody acts only when bytes are available, and none need follow an
    // empty body.
    if (length == 0) {
        finishBody();
        return;
    }
    m_state = State::FixedBody;
    // Room for the whole body at once; a length beyond what any answer here needs is not taken
    // on trust (the body still grows as it arrives). A compressed body grows as it inflates.
    constexpr qint64 trustedLength = qint64(256) << 20;
    if (!m_inflater)
        m_response.body.reserve(qsizetype(std::min(length, trustedLength)));
}

// The content codings the body was sent with, in the order they were applied (RFC 9110 8.4):
// none, "identity" or one gzip ("x-gzip" is its old name) can be read; any other fails at once,
// before the body is waited for.
void HttpResponseReader::startDecoding() {
    const QList<QByteArray> codings = listValues(m_response.headers, "content-encoding");
    int gzip = 0;
    bool other = false;
    // "identity, gzip" counts as one gzip and is read; "gzip, gzip" is refused.
    for (const QByteArray &coding : codings) {
        if (coding.isEmpty() || coding.compare("identity", Qt::CaseInsensitive) == 0)
            continue;
        if (coding.compare("gzip", Qt::CaseInsensitive) == 0 ||
            coding.compare("x-gzip", Qt::CaseInsensitive) == 0)
            ++gzip;
        else
            other = true;
    }
    if (other || gzip > 1) {
        const QString named = QString::fromLatin1(codings.join(", ")).replace(QChar(0), u"\\0"_s);
        throw DecodingError(AppSharedLocalizations::inEffect().unsupportedAnswerCoding(named));
    }
    if (gzip == 1)
        m_inflater = std::make_unique<HttpGzipInflater>(m_inflatedBodyLimit);
}

// Chunk framing is already removed here, so the inflater sees one continuous stream wherever the
// chunks were cut.
void HttpResponseReader::appendBody(QByteArrayView bytes) {
    if (m_inflater)
        m_inflater->inflate(bytes, m_response.body);
    else
        m_response.body.append(bytes);
}

void HttpResponseReader::finishBody() {
    if (m_inflater) {
        // Checked before the state becomes Complete: gzip data cut off inside a member throws, and
        // the answer never counts as complete.
        m_inflater->finish();
        m_inflater.reset();
    }
    m_state = State::Complete;
}

void HttpResponseReader::readChunkSize(const QByteArray &line) {
    const qsizetype semicolon = line.indexOf(';'); // chunk extensions are ignored
    const QByteArray size = trimmedOws(QByteArrayView(line).first(semicolon < 0 ? line.size() : semicolon));
    bool ok = false;
    // Fifteen hex digits are 60 bits and fit a qint64. "1a;x=y" gives 26; an empty size leaves ok
    // false.
    const qint64 value = size.size() <= 15 ? size.toLongLong(&ok, 16) : -1;
    // The conversion alone would also take a sign or a "0x" prefix, which a chunk size may not
    // have.
    const bool hexDigits =
        std::all_of(size.begin(), size.end(), [](char c) { return std::isxdigit(uchar(c)); });
    if (!ok || !hexDigits || value < 0)
        throw TransportError::malformedAnswer(u"Invalid chunk size"_s);
    m_remaining = value;
    // The zero chunk ends the data but not the answer: the trailers' closing empty line must still
    // be read.
    m_state = value == 0 ? State::Trailers : State::ChunkData;
}
