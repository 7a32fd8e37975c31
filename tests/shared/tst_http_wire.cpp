// The HTTP client's wire format without a socket: the bytes of a request, and the reading of
// answers that arrive in pieces of any size, compressed with gzip or not.

#include "http/gzip_coding.h"
#include "l10n/app_shared_localizations.h"
#include "net/errors.h"
#include "net/http_exchange.h"
#include "net/http_request_encoder.h"
#include "net/http_response_reader.h"
#include "net/transport_error.h"
#include "net/url_encoding.h"
#include "wire_bytes.h"

#include <QtTest>

using namespace Qt::StringLiterals;

class TestHttpWire : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void requestBytes_data();
    void requestBytes();
    void requestsThatCannotBeSent_data();
    void requestsThatCannotBeSent();
    void answerReading_data();
    void answerReading();
    void compressedAnswers_data();
    void compressedAnswers();
};

namespace {

// What the reader made of an answer.
enum class Outcome {
    Complete,  // the whole answer is there
    Pending,   // more bytes are needed (the connection is still open)
    CutInHead, // the connection ended before the head was complete
    CutInBody, // the connection ended inside the body
    Malformed, // the bytes are not an HTTP answer
};

// Flattens the list to one line per header, in list order, with repeats and letter case kept, so
// one comparison covers names, values and order. A header without a value still gets the
// separator, so X-Empty ends in a colon and a space.
QByteArray headerText(const HttpHeaders &headers) {
    QByteArray text;
    for (const auto &[name, value] : headers)
        text += name + ": " + value + '\n';
    return text;
}

} // namespace

void TestHttpWire::requestBytes_data() {
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<QUrl>("url");
    QTest::addColumn<HttpHeaders>("headers");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QByteArray>("expected");

    const HttpHeaders json{{"Content-Type", "application/json"}, {"Authorization", "Bearer k1"}};
    QTest::newRow("get: no body, no length")
        << QByteArray("GET") << QUrl(u"http://127.0.0.1:8081/api/clients"_s) << json << QByteArray()
        << QByteArray(
               "GET /api/clients HTTP/1.1\r\nHost: 127.0.0.1:8081\r\nContent-Type: application/json\r\n"
               "Authorization: Bearer k1\r\nAccept-Encoding: gzip\r\nConnection: close\r\n\r\n");
    QTest::newRow("post: length after the caller's headers, then the body")
        << QByteArray("POST") << QUrl(u"http://127.0.0.1:8081/api/clients"_s) << json
        << QByteArray(R"({"name":"Café"})")
        << QByteArray(
               "POST /api/clients HTTP/1.1\r\nHost: 127.0.0.1:8081\r\nContent-Type: application/json\r\n"
               "Authorization: Bearer k1\r\nContent-Length: 16\r\nAccept-Encoding: gzip\r\nConnection: "
               "close\r\n\r\n"
               R"({"name":"Café"})");
    QTest::newRow("post without a body says so")
        << QByteArray("POST") << QUrl(u"http://h.test/bin/1/restore"_s) << HttpHeaders() << QByteArray()
        << QByteArray("POST /bin/1/restore HTTP/1.1\r\nHost: h.test\r\nContent-Length: 0\r\nAccept-Encoding: "
                      "gzip\r\nConnection: "
                      "close\r\n\r\n");
    QTest::newRow("put without a body says so")
        << QByteArray("PUT") << QUrl(u"http://h.test/x"_s) << HttpHeaders() << QByteArray()
        << QByteArray("PUT /x HTTP/1.1\r\nHost: h.test\r\nContent-Length: 0\r\nAccept-Encoding: "
                      "gzip\r\nConnection: close\r\n\r\n");
    QTest::newRow("delete without a body has no length")
        << QByteArray("DELETE") << QUrl(u"http://h.test/x"_s) << HttpHeaders() << QByteArray()
        << QByteArray(
               "DELETE /x HTTP/1.1\r\nHost: h.test\r\nAccept-Encoding: gzip\r\nConnection: close\r\n\r\n");
    QTest::newRow("default http port left out of Host")
        << QByteArray("GET") << QUrl(u"http://h.test:80/x"_s) << HttpHeaders() << QByteArray()
        << QByteArray(
               "GET /x HTTP/1.1\r\nHost: h.test\r\nAccept-Encoding: gzip\r\nConnection: close\r\n\r\n");
    QTest::newRow("default https port left out of Host")
        << QByteArray("GET") << QUrl(u"https://h.test:443/x"_s) << HttpHeaders() << QByteArray()
        << QByteArray(
               "GET /x HTTP/1.1\r\nHost: h.test\r\nAccept-Encoding: gzip\r\nConnection: close\r\n\r\n");
    QTest::newRow("port 80 is not the default for https")
        << QByteArray("GET") << QUrl(u"https://h.test:80/x"_s) << HttpHeaders() << QByteArray()
        << QByteArray(
               "GET /x HTTP/1.1\r\nHost: h.test:80\r\nAccept-Encoding: gzip\r\nConnection: close\r\n\r\n");
    QTest::newRow("IPv6 host in brackets")
        << QByteArray("GET") << QUrl(u"http://[::1]:8081/x"_s) << HttpHeaders() << QByteArray()
        << QByteArray(
               "GET /x HTTP/1.1\r\nHost: [::1]:8081\r\nAccept-Encoding: gzip\r\nConnection: close\r\n\r\n");
    QTest::newRow("no path is the root")
        << QByteArray("GET") << QUrl(u"http://h.test"_s) << HttpHeaders() << QByteArray()
        << QByteArray("GET / HTTP/1.1\r\nHost: h.test\r\nAccept-Encoding: gzip\r\nConnection: close\r\n\r\n");
    QTest::newRow("fragment stays home")
        << QByteArray("GET") << QUrl(u"http://h.test/x?a=1#part"_s) << HttpHeaders() << QByteArray()
        << QByteArray(
               "GET /x?a=1 HTTP/1.1\r\nHost: h.test\r\nAccept-Encoding: gzip\r\nConnection: close\r\n\r\n");
    QTest::newRow("percent-encoding byte for byte")
        << QByteArray("GET")
        << joinUrl(u"http://h.test/api"_s, "/site-locations/" + encodeUriComponent(u"uid:salle 1/é"_s) +
                                               "/machines/" + encodePathSegment(u"uid:AB 12/3"_s) +
                                               "?search=" + encodeQueryValue(u"a b&c+d"_s))
        << HttpHeaders() << QByteArray()
        << QByteArray("GET /api/site-locations/uid%3Asalle%201%2F%C3%A9/machines/uid:AB%2012%2F3"
                      "?search=a+b%26c%2Bd HTTP/1.1\r\nHost: h.test\r\nAccept-Encoding: gzip\r\nConnection: "
                      "close\r\n\r\n");
    QTest::newRow("dot identifiers stay one segment each")
        << QByteArray("DELETE")
        << joinUrl(u"http://h.test/api"_s,
                   "/clients/" + encodePathSegment(u".."_s) + "/sites/" + encodeUriComponent(u"."_s) + "/x")
        << HttpHeaders() << QByteArray()
        << QByteArray("DELETE /api/clients/%2E%2E/sites/%2E/x HTTP/1.1\r\nHost: h.test\r\nAccept-Encoding: "
                      "gzip\r\nConnection: "
                      "close\r\n\r\n");
    QTest::newRow("the base URL's own dot-segments are resolved")
        << QByteArray("GET")
        << joinUrl(u"http://h.test/api/./v2/../v1"_s, "/clients/" + encodePathSegment(u".."_s))
        << HttpHeaders() << QByteArray()
        << QByteArray("GET /api/v1/clients/%2E%2E HTTP/1.1\r\nHost: h.test\r\nAccept-Encoding: "
                      "gzip\r\nConnection: close\r\n\r\n");
    QTest::newRow("the base URL's trailing dot-dot")
        << QByteArray("GET") << joinUrl(u"http://h.test/api/v2/.."_s, "clients/" + encodePathSegment(u"."_s))
        << HttpHeaders() << QByteArray()
        << QByteArray("GET /api/clients/%2E HTTP/1.1\r\nHost: h.test\r\nAccept-Encoding: gzip\r\nConnection: "
                      "close\r\n\r\n");
    QTest::newRow("dot-segment at the end, with a query")
        << QByteArray("GET") << joinUrl(u"http://h.test"_s, "/a/" + encodePathSegment(u"."_s) + "?b=..")
        << HttpHeaders() << QByteArray()
        << QByteArray("GET /a/%2E?b=.. HTTP/1.1\r\nHost: h.test\r\nAccept-Encoding: gzip\r\nConnection: "
                      "close\r\n\r\n");
    QTest::newRow("framing and content negotiation are the client's own")
        << QByteArray("POST") << QUrl(u"http://h.test/x"_s)
        << HttpHeaders{{"Host", "elsewhere.test"},       {"content-length", "99"},
                       {"Transfer-Encoding", "chunked"}, {"Connection", "keep-alive"},
                       {"accept-encoding", "br"},        {"X-Kept", "1"}}
        << QByteArray("ab")
        << QByteArray("POST /x HTTP/1.1\r\nHost: h.test\r\nX-Kept: 1\r\nContent-Length: "
                      "2\r\nAccept-Encoding: gzip\r\nConnection: "
                      "close\r\n\r\nab");
}

void TestHttpWire::requestBytes() {
    QFETCH(QByteArray, method);
    QFETCH(QUrl, url);
    QFETCH(HttpHeaders, headers);
    QFETCH(QByteArray, body);
    QFETCH(QByteArray, expected);
    // One comparison of all the bytes, so an extra header or a missing line break shows as well as
    // a wrong value.
    QCOMPARE(encodeHttpRequest(HttpRequest{method, url, headers, body}), expected);
}

void TestHttpWire::requestsThatCannotBeSent_data() {
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<QUrl>("url");
    QTest::addColumn<HttpHeaders>("headers");
    QTest::addColumn<QString>("expected");

    const QUrl url(u"http://h.test/x"_s);
    // The space would end the method early on the request line and make /y the target.
    QTest::newRow("method with a space")
        << QByteArray("GET /y") << url << HttpHeaders() << u"ClientException: Invalid HTTP method: GET /y"_s;
    QTest::newRow("empty method") << QByteArray() << url << HttpHeaders()
                                  << u"ClientException: Invalid HTTP method: "_s;
    // The line break would end the header and let the rest of the value pass as a header of its
    // own. The message names the header but leaves out its value, which here is a credential.
    QTest::newRow("line break in a value")
        << QByteArray("GET") << url << HttpHeaders{{"Authorization", "Bearer a\r\nX-Evil: 1"}}
        << u"ClientException: Invalid header: Authorization"_s;
    QTest::newRow("space in a name") << QByteArray("GET") << url << HttpHeaders{{"Bad Name", "1"}}
                                     << u"ClientException: Invalid header: Bad Name"_s;
    QTest::newRow("other scheme") << QByteArray("GET") << QUrl(u"ftp://h.test/x"_s) << HttpHeaders()
                                  << u"ClientException: Unsupported scheme 'ftp' in ftp://h.test/x"_s;
    // With a single slash QUrl reads /x as the path and leaves the host empty, so there is nothing
    // to connect to or to write in Host.
    QTest::newRow("no host") << QByteArray("GET") << QUrl(u"http:/x"_s) << HttpHeaders()
                             << u"ClientException: No host specified in URI http:/x"_s;
}

// Encoding has to throw, and the kind must be Other, which sets a request that could not be built
// apart from failures of the socket, the TLS handshake or the answer.
void TestHttpWire::requestsThatCannotBeSent() {
    QFETCH(QByteArray, method);
    QFETCH(QUrl, url);
    QFETCH(HttpHeaders, headers);
    QFETCH(QString, expected);
    try {
        encodeHttpRequest(HttpRequest{method, url, headers, {}});
        QFAIL("the request was encoded");
    } catch (const TransportError &error) {
        QCOMPARE(error.kind(), TransportError::Kind::Other);
        QCOMPARE(error.toString(), expected);
    }
}

// The rows are written through three helpers, one for each way a reading can end, so that a row
// states only what matters for its outcome. Columns that do not apply get fillers, which
// answerReading does not look at.
void TestHttpWire::answerReading_data() {
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("closed"); // the connection ends after the bytes
    QTest::addColumn<Outcome>("outcome");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QByteArray>("headers"); // "Name: value\n" each, in order; null: not checked
    QTest::addColumn<QString>("error");      // of a malformed answer

    // Leaving out the headers argument passes a null QByteArray, which switches off the header
    // comparison. When closed is false, the answer must be complete from its bytes alone.
    const auto complete = [](const char *name, const QByteArray &bytes, bool closed, int status,
                             const QByteArray &body, const QByteArray &headers = {},
                             const QByteArray &method = "GET") {
        QTest::newRow(name) << method << bytes << closed << Outcome::Complete << status << body << headers
                            << QString();
    };
    // The zero status and empty body are fillers, since no response is taken from an unfinished
    // answer.
    const auto unfinished = [](const char *name, const QByteArray &bytes, bool closed, Outcome outcome) {
        QTest::newRow(name) << QByteArray("GET") << bytes << closed << outcome << 0 << QByteArray()
                            << QByteArray() << QString();
    };
    // The connection counts as open in these rows, so the error has to come from reading the bytes
    // and not from the close.
    const auto malformed = [](const char *name, const QByteArray &bytes, const QString &error) {
        QTest::newRow(name) << QByteArray("GET") << bytes << false << Outcome::Malformed << 0 << QByteArray()
                            << QByteArray() << error;
    };

    // Framing: the answer is complete as soon as its framing says so, without waiting for the close.
    complete("content-length",
             "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 7\r\n\r\n{\"a\":1}", false,
             200, "{\"a\":1}", "Content-Type: application/json\nContent-Length: 7\n");
    // The reader stops after two bytes and neither adds the rest to the body nor reports it.
    complete("bytes after the declared length are not body",
             "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nokEXTRA", false, 200, "ok");
    complete("zero length", "HTTP/1.1 201 Created\r\nContent-Length: 0\r\n\r\n", false, 201, "");
    // Equal values agree on one length whether they stand in one header or in several. The row
    // with lengths 2 and 3 further down shows the other case.
    complete("repeated equal lengths",
             "HTTP/1.1 200 OK\r\nContent-Length: 2, 2\r\nContent-Length: 2\r\n\r\nok", false, 200, "ok");
    // The sizes are hexadecimal: 4 for "Wiki", 6 for "pedia " and E, which is 14, for the last
    // piece with its two line breaks. Data is therefore cut by count and not at line ends. The
    // extension after the semicolon is skipped, and the Expires trailer is not added to the
    // headers.
    complete("chunked, with extensions, line breaks in the data and trailers",
             "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n4\r\nWiki\r\n6;name=value\r\npedia \r\n"
             "E\r\nin \r\n\r\nchunks.\r\n0\r\nExpires: never\r\n\r\n",
             false, 200, "Wikipedia in \r\n\r\nchunks.", "Transfer-Encoding: chunked\n");
    complete("chunked in capitals, upper-case hex",
             "HTTP/1.1 200 OK\r\nTransfer-Encoding: Chunked\r\n\r\nA\r\n0123456789\r\n0\r\n\r\n", false, 200,
             "0123456789");
    // Were the length to count, the reader would go on waiting for 100 bytes on a connection that
    // stays open.
    complete(
        "chunked overrides a length",
        "HTTP/1.1 200 OK\r\nContent-Length: 100\r\nTransfer-Encoding: chunked\r\n\r\n2\r\nok\r\n0\r\n\r\n",
        false, 200, "ok");
    // Nothing in the head says where this body ends, so only finishAtClose can complete it. The
    // same kind of answer on an open connection stays Pending, as a later row shows.
    complete("no length: the body runs to the close",
             "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\n\r\nall\r\nof it", true, 200, "all\r\nof it");
    complete("a coding other than chunked runs to the close",
             "HTTP/1.1 200 OK\r\nTransfer-Encoding: identity\r\n\r\nxyz", true, 200, "xyz");
    complete("HTTP/1.0 answer", "HTTP/1.0 404 Not Found\r\n\r\ngone", true, 404, "gone");
    complete("status line without a reason", "HTTP/1.1 503\r\nContent-Length: 1\r\n\r\nx", false, 503, "x");
    complete("bare line feeds", "HTTP/1.1 200 OK\nContent-Length: 2\nX-A: 1\n\nok", false, 200, "ok",
             "Content-Length: 2\nX-A: 1\n");
    // Names keep the letter case in which they came, and the two cookies stay separate entries in
    // their own places.
    complete("headers kept in order, repeats included",
             "HTTP/1.1 200 OK\r\nSet-Cookie: a=1\r\nX-Empty:\r\nset-cookie: b=2\r\nContent-Length: 0\r\n\r\n",
             false, 200, "", "Set-Cookie: a=1\nX-Empty: \nset-cookie: b=2\nContent-Length: 0\n");
    // The line break and all the blanks around the fold shrink to a single space, giving "a b".
    complete("folded header line joins its header",
             "HTTP/1.1 200 OK\r\nX-Long: a\r\n \t b\r\nContent-Length: 0\r\n\r\n", false, 200, "",
             "X-Long: a b\nContent-Length: 0\n");
    complete("100 Continue, then the answer",
             "HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 201 Created\r\nContent-Length: 2\r\n\r\nok", false, 201,
             "ok", "Content-Length: 2\n");
    // Interim answers are dropped whole: neither the status 103 nor its Link header may show in
    // the final response.
    complete("several interim answers with headers",
             "HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 103 Early Hints\r\nLink: </a.css>\r\n\r\n"
             "HTTP/1.1 200 OK\r\nContent-Length: 1\r\n\r\nx",
             false, 200, "x", "Content-Length: 1\n");
    // The status outweighs the declared length. Waiting for five bytes that do not come would
    // leave the reader stuck on an open connection.
    complete("204 has no body whatever it declares", "HTTP/1.1 204 No Content\r\nContent-Length: 5\r\n\r\n",
             false, 204, "");
    complete("304 has no body", "HTTP/1.1 304 Not Modified\r\nContent-Length: 5\r\n\r\n", false, 304, "");
    // The head alone would call for 1234 bytes. The reader knows better from the method given to
    // its constructor.
    complete("the answer to HEAD has no body", "HTTP/1.1 200 OK\r\nContent-Length: 1234\r\n\r\n", false, 200,
             "", {}, "HEAD");

    // Unfinished answers: waiting while the connection is open, cut off once it has ended.
    unfinished("body to the close, still open", "HTTP/1.1 200 OK\r\n\r\npartial", false, Outcome::Pending);
    unfinished("interim answer only, still open", "HTTP/1.1 100 Continue\r\n\r\n", false, Outcome::Pending);
    // No byte is fed at all here, so finishAtClose is the first thing the reader hears about this
    // answer.
    unfinished("closed before a byte", "", true, Outcome::CutInHead);
    unfinished("closed in the status line", "HTTP/1.1 20", true, Outcome::CutInHead);
    unfinished("closed in the headers", "HTTP/1.1 200 OK\r\nContent-Length: 5\r\n", true, Outcome::CutInHead);
    // The interim head does not count as the answer's head, so the cut is still one before the
    // head.
    unfinished("closed after an interim answer", "HTTP/1.1 100 Continue\r\n\r\n", true, Outcome::CutInHead);
    unfinished("closed short of the length", "HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\n12345", true,
               Outcome::CutInBody);
    // A length no answer here needs is not reserved up front.
    unfinished("closed far short of a length beyond reason",
               "HTTP/1.1 200 OK\r\nContent-Length: 999999999999999\r\n\r\n12345", true, Outcome::CutInBody);
    // The size 10 is hexadecimal, so 16 bytes are due and only three have come.
    unfinished("closed inside a chunk", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n10\r\nabc",
               true, Outcome::CutInBody);
    // All the data announced has arrived, yet without the zero-size chunk the body is not known to
    // be whole.
    unfinished("closed before the last chunk",
               "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n3\r\nabc\r\n", true, Outcome::CutInBody);
    // The zero-size chunk has come, but the blank line that closes the trailers has not, so the
    // answer still counts as cut.
    unfinished("closed in the trailers",
               "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n0\r\nX-T: 1\r\n", true,
               Outcome::CutInBody);

    // Malformed answers fail at once, without waiting for more bytes.
    malformed("not HTTP", "<html>Bad gateway</html>\r\n", u"HttpException: Invalid response line"_s);
    // The very first character already rules out a status line. Waiting for a line break could
    // last for as long as the connection stays open.
    malformed("not HTTP, no line break yet", "<html>", u"HttpException: Invalid response line"_s);
    malformed("no status code", "HTTP/1.1 OK\r\n\r\n", u"HttpException: Invalid response line"_s);
    malformed("two-digit status", "HTTP/1.1 20 OK\r\n\r\n", u"HttpException: Invalid response line"_s);
    malformed("status glued to the reason", "HTTP/1.1 200OK\r\n\r\n",
              u"HttpException: Invalid response line"_s);
    malformed("another protocol version", "HTTP/2 200\r\n\r\n", u"HttpException: Invalid response line"_s);
    malformed("header line without a colon", "HTTP/1.1 200 OK\r\nContent-Length 2\r\n\r\nok",
              u"HttpException: Invalid response header"_s);
    malformed("space in a header name", "HTTP/1.1 200 OK\r\nContent Length: 2\r\n\r\nok",
              u"HttpException: Invalid response header"_s);
    // A line that starts with a blank continues the header before it, and here there is none.
    malformed("fold before any header", "HTTP/1.1 200 OK\r\n folded\r\n\r\n",
              u"HttpException: Invalid response header"_s);
    malformed("length that is not a number", "HTTP/1.1 200 OK\r\nContent-Length: 12abc\r\n\r\n",
              u"HttpException: Invalid Content-Length header"_s);
    malformed("negative length", "HTTP/1.1 200 OK\r\nContent-Length: -1\r\n\r\n",
              u"HttpException: Invalid Content-Length header"_s);
    malformed("lengths that disagree", "HTTP/1.1 200 OK\r\nContent-Length: 2\r\nContent-Length: 3\r\n\r\nok",
              u"HttpException: Invalid Content-Length header"_s);
    malformed("chunk size that is not hex", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\n",
              u"HttpException: Invalid chunk size"_s);
    // A general number parser would accept the sign, so chunk sizes need a stricter check.
    malformed("signed chunk size", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n-5\r\n",
              u"HttpException: Invalid chunk size"_s);
    // After the three bytes "abc" a line break is due, and the d in its place shows that size and
    // data disagree.
    malformed("chunk longer than its size",
              "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n3\r\nabcd\r\n",
              u"HttpException: Invalid chunked body: no line break after a chunk"_s);
}

void TestHttpWire::answerReading() {
    QFETCH(QByteArray, method);
    QFETCH(QByteArray, bytes);
    QFETCH(bool, closed);
    QFETCH(Outcome, outcome);
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(QByteArray, headers);
    QFETCH(QString, error);

    // The same bytes whole, one by one, and in uneven pieces: a connection may cut them anywhere.
    for (const qsizetype piece : {std::max<qsizetype>(bytes.size(), 1), qsizetype(1), qsizetype(5)}) {
        const QByteArray context = "pieces of " + QByteArray::number(piece);
        HttpResponseReader reader(method);
        Outcome seen = Outcome::Pending;
        QString seenError;
        try {
            for (qsizetype at = 0; at < bytes.size(); at += piece)
                reader.feed(QByteArrayView(bytes).sliced(at, std::min(piece, bytes.size() - at)));
            if (reader.isComplete())
                seen = Outcome::Complete;
            else if (closed)
                seen = reader.finishAtClose() ? Outcome::Complete
                                              : (reader.hasHead() ? Outcome::CutInBody : Outcome::CutInHead);
        } catch (const TransportError &e) {
            QCOMPARE(e.kind(), TransportError::Kind::HttpProtocol);
            seen = Outcome::Malformed;
            seenError = e.toString();
        }
        QVERIFY2(seen == outcome, context.constData());
        QCOMPARE(seenError, error);
        if (outcome != Outcome::Complete)
            continue;
        const HttpResponse response = reader.takeResponse();
        QCOMPARE(response.statusCode, status);
        QCOMPARE(response.body, body);
        if (!headers.isNull())
            QCOMPARE(headerText(response.headers), headers);
    }
}

void TestHttpWire::compressedAnswers_data() {
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("closed");  // the connection ends after the bytes
    QTest::addColumn<qint64>("limit"); // of the inflated body
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QByteArray>("headers"); // "Name: value\n" each, in order; null: not checked
    QTest::addColumn<QString>("english");    // the DecodingError's text in each language; empty: none
    QTest::addColumn<QString>("french");

    // An export of some size, with text beyond ASCII.
    QByteArray json = R"({"machines":[)";
    for (int i = 0; i < 2000; ++i)
        json += QByteArray(i ? "," : "") + R"({"serial_number":"SN-)" + QByteArray::number(i) +
                R"(","customer_id":"café-)" + QByteArray::number(i % 37) + R"("})";
    json += "]}";
    const QByteArray gzip = zelk::standin::gzipCompressed(json);
    const qint64 noLimit = defaultHttpInflatedBodyLimit;
    const auto withLength = [](const QByteArray &head, const QByteArray &body) -> QByteArray {
        return "HTTP/1.1 200 OK\r\n" + head + "Content-Length: " + QByteArray::number(body.size()) +
               "\r\n\r\n" + body;
    };
    const auto read = [&](const char *name, const QByteArray &bytes, bool closed, const QByteArray &body,
                          qint64 limit, const QByteArray &headers = {}, const QByteArray &method = "GET") {
        QTest::newRow(name) << method << bytes << closed << limit << body << headers << QString()
                            << QString();
    };
    const auto fails = [&](const char *name, const QByteArray &bytes, bool closed, qint64 limit,
                           const QString &english, const QString &french) {
        QTest::newRow(name) << QByteArray("GET") << bytes << closed << limit << QByteArray() << QByteArray()
                            << u"FormatException: "_s + english << u"FormatException: "_s + french;
    };

    // Inflated whatever frames the body; the head stays as it came, its length the compressed one.
    read("gzip by its length",
         withLength("Content-Type: application/json\r\nContent-Encoding: gzip\r\n", gzip), false, json,
         noLimit,
         "Content-Type: application/json\nContent-Encoding: gzip\nContent-Length: " +
             QByteArray::number(gzip.size()) + '\n');
    read("gzip in chunks",
         "HTTP/1.1 200 OK\r\nContent-Encoding: gzip\r\nTransfer-Encoding: chunked\r\n\r\n" +
             chunkedBytes(gzip, 1000),
         false, json, noLimit);
    read("gzip to the close", "HTTP/1.1 200 OK\r\nContent-Encoding: gzip\r\n\r\n" + gzip, true, json,
         noLimit);
    read("x-gzip after identity", withLength("Content-Encoding: identity, x-gzip\r\n", gzip), false, json,
         noLimit);
    read("GZIP in capitals in a header of its own",
         withLength("Content-Encoding: identity\r\ncontent-encoding: GZIP\r\n", gzip), false, json, noLimit);
    read("one member after another",
         withLength("Content-Encoding: gzip\r\n",
                    zelk::standin::gzipCompressed("[1,") + zelk::standin::gzipCompressed("2]")),
         false, "[1,2]", noLimit);
    read("empty gzip body", withLength("Content-Encoding: gzip\r\n", {}), false, "", noLimit);
    read("identity: the body as sent", withLength("Content-Encoding: identity\r\n", json), false, json, 10);
    read("inflated to the limit exactly", withLength("Content-Encoding: gzip\r\n", gzip), false, json,
         json.size());
    read("a 204 has no body to decode", "HTTP/1.1 204 No Content\r\nContent-Encoding: br\r\n\r\n", false, "",
         noLimit);
    read("the answer to HEAD has no body to decode",
         "HTTP/1.1 200 OK\r\nContent-Encoding: gzip\r\nContent-Length: 1234\r\n\r\n", false, "", noLimit, {},
         "HEAD");

    // Gzip that cannot be read, by its length or to the close.
    const QString cutOffEn = u"The server's compressed answer is cut off"_s;
    const QString cutOffFr = u"La réponse compressée du serveur est tronquée"_s;
    const QString damagedEn = u"The server's compressed answer is damaged"_s;
    const QString damagedFr = u"La réponse compressée du serveur est endommagée"_s;
    fails("cut off inside the data", withLength("Content-Encoding: gzip\r\n", gzip.first(gzip.size() / 2)),
          false, noLimit, cutOffEn, cutOffFr);
    fails("cut off inside the check value", withLength("Content-Encoding: gzip\r\n", gzip.chopped(3)), false,
          noLimit, cutOffEn, cutOffFr);
    fails("cut off, to the close", "HTTP/1.1 200 OK\r\nContent-Encoding: gzip\r\n\r\n" + gzip.first(100),
          true, noLimit, cutOffEn, cutOffFr);
    QByteArray damaged = gzip;
    for (qsizetype at = damaged.size() / 2; at < damaged.size() / 2 + 16; ++at)
        damaged[at] = char(~damaged[at]);
    fails("damaged data", withLength("Content-Encoding: gzip\r\n", damaged), false, noLimit, damagedEn,
          damagedFr);
    QByteArray wrongCheck = gzip;
    wrongCheck[wrongCheck.size() - 8] = char(~wrongCheck[wrongCheck.size() - 8]); // the CRC-32's first byte
    fails("wrong check value", withLength("Content-Encoding: gzip\r\n", wrongCheck), false, noLimit,
          damagedEn, damagedFr);
    fails("not gzip at all", withLength("Content-Encoding: gzip\r\n", json), false, noLimit, damagedEn,
          damagedFr);
    fails("other bytes after the member", withLength("Content-Encoding: gzip\r\n", gzip + "\0\0\0\0"_ba),
          false, noLimit, damagedEn, damagedFr);

    // Bounded: a body that would inflate beyond the limit fails before it takes the memory.
    const QString tooLargeEn = u"The server's answer is too large once uncompressed"_s;
    const QString tooLargeFr = u"La réponse du serveur est trop volumineuse une fois décompressée"_s;
    fails("one byte beyond the limit", withLength("Content-Encoding: gzip\r\n", gzip), false, json.size() - 1,
          tooLargeEn, tooLargeFr);
    fails("a few kilobytes that stand for 16 MiB",
          withLength("Content-Encoding: gzip\r\n", zelk::standin::gzipCompressed(QByteArray(16 << 20, '\0'))),
          false, 1 << 20, tooLargeEn, tooLargeFr);

    // Codings the client cannot read fail with the head, named as the server gave them.
    const QString unsupportedEn =
        u"The server's answer is compressed in a way this application cannot read: "_s;
    const QString unsupportedFr =
        u"La réponse du serveur est compressée d'une façon que cette application ne sait pas lire\u00A0: "_s;
    fails("another coding", withLength("Content-Encoding: br\r\n", "x"), false, noLimit,
          unsupportedEn + u"br"_s, unsupportedFr + u"br"_s);
    fails("deflate", "HTTP/1.1 200 OK\r\nContent-Encoding: deflate\r\nContent-Length: 5000\r\n\r\n", false,
          noLimit, unsupportedEn + u"deflate"_s, unsupportedFr + u"deflate"_s);
    fails("gzip twice", withLength("Content-Encoding: gzip, gzip\r\n", zelk::standin::gzipCompressed(gzip)),
          false, noLimit, unsupportedEn + u"gzip, gzip"_s, unsupportedFr + u"gzip, gzip"_s);
    fails("gzip under another coding",
          withLength("Content-Encoding: gzip\r\nContent-Encoding: zstd\r\n", gzip), false, noLimit,
          unsupportedEn + u"gzip, zstd"_s, unsupportedFr + u"gzip, zstd"_s);
}

void TestHttpWire::compressedAnswers() {
    QFETCH(QByteArray, method);
    QFETCH(QByteArray, bytes);
    QFETCH(bool, closed);
    QFETCH(qint64, limit);
    QFETCH(QByteArray, body);
    QFETCH(QByteArray, headers);
    QFETCH(QString, english);
    QFETCH(QString, french);

    const std::unique_ptr<AppSharedLocalizations> inFrench = AppSharedLocalizations::load(QLocale(u"fr"_s));
    const auto inEnglishAgain = qScopeGuard([] { AppSharedLocalizations::setInEffect(nullptr); });
    for (const AppSharedLocalizations *catalogue :
         {static_cast<AppSharedLocalizations *>(nullptr), inFrench.get()}) {
        AppSharedLocalizations::setInEffect(catalogue);
        const QString expectedError = catalogue ? french : english;
        // The same bytes whole, one by one, and in uneven pieces: gzip data may be cut anywhere.
        for (const qsizetype piece : {bytes.size(), qsizetype(1), qsizetype(7)}) {
            const QByteArray context = "pieces of " + QByteArray::number(piece) + " in " +
                                       AppSharedLocalizations::inEffect().localeName().toLatin1();
            HttpResponseReader reader(method, limit);
            QString error;
            bool complete = false;
            try {
                for (qsizetype at = 0; at < bytes.size(); at += piece)
                    reader.feed(QByteArrayView(bytes).sliced(at, std::min(piece, bytes.size() - at)));
                complete = reader.isComplete() || (closed && reader.finishAtClose());
            } catch (const DecodingError &e) {
                error = e.toString();
            }
            QVERIFY2(error == expectedError, QByteArray(context + ": " + error.toUtf8()).constData());
            if (!expectedError.isEmpty())
                continue;
            QVERIFY2(complete, context.constData());
            const HttpResponse response = reader.takeResponse();
            QCOMPARE(response.statusCode, bytes.mid(9, 3).toInt());
            QCOMPARE(response.body, body);
            if (!headers.isNull())
                QCOMPARE(headerText(response.headers), headers);
        }
    }
}

QTEST_GUILESS_MAIN(TestHttpWire)
#include "tst_http_wire.moc"
