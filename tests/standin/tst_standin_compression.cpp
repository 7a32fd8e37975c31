// The main server's answers on the wire: gzip-compressed exactly when the request accepts gzip
// (RFC 9110's Accept-Encoding, weights included), the same bytes once inflated, and small or
// refused answers left plain. Requests go out over a raw socket, so that nothing between adds
// or undoes a coding.
#include "standin_test_support.h"

#include "http/http_server.h"
#include "net/http_gzip_inflater.h"

#include <QTcpSocket>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace zelk::standin;
using namespace zelk::standin::test;

namespace {

// Reads the main server's answers as raw bytes and checks when they are compressed. rawGet sends
// one request with the header lines a test chooses and returns the head and body split but not
// decoded, so the tests see the coding itself and inflate the body on their own. One fixture with
// demo data and one paired device serves the whole class, as the tests only send GET requests. It
// has to be started and paired before the first rawGet, which signs its request with the fixture's
// key.
struct RawAnswer {
    QByteArray head;
    QByteArray body;

    // The value of a header in the head; a null array when it is absent.
    QByteArray header(const QByteArray &name) const {
        // Splitting at the line feed leaves a carriage return on the end of each line, which
        // trimmed() removes together with the space after the colon. A status line such as
        // "HTTP/1.1 200 OK" has no colon and is passed over. When a header is repeated, the first
        // one is returned.
        for (const QByteArray &line : head.split('\n')) {
            const qsizetype colon = line.indexOf(':');
            if (colon > 0 && line.first(colon).compare(name, Qt::CaseInsensitive) == 0)
                return line.sliced(colon + 1).trimmed();
        }
        return {};
    }
};

// GET path from the main server with the given header lines, and its whole answer as sent,
// read up to the length its head announces. The stand-in serves from this thread: the wait
// runs its events.
RawAnswer rawGet(StandinFixture &fixture, const QByteArray &path, const QList<QByteArray> &headerLines) {
    const QUrl base(fixture.mainBase());
    QTcpSocket socket;
    // Nothing waits for the connection here: the socket holds the written request until it is
    // connected, which happens while qWaitFor below runs the events.
    socket.connectToHost(base.host(), quint16(base.port()));
    QByteArray request = "GET " + base.path().toUtf8() + path + " HTTP/1.1\r\nHost: " + base.host().toUtf8() +
                         "\r\nAuthorization: Bearer " + fixture.apiKey() + "\r\n";
    for (const QByteArray &line : headerLines)
        request += line + "\r\n";
    socket.write(request + "Connection: close\r\n\r\n");
    QByteArray received;
    RawAnswer answer;
    // The answer can arrive in several pieces, so each round adds the new bytes and splits
    // everything received so far again. Until the blank line that ends the head has come, there is
    // no length to compare with.
    const bool whole = QTest::qWaitFor(
        [&] {
            received += socket.readAll();
            const qsizetype headEnd = received.indexOf("\r\n\r\n");
            if (headEnd < 0)
                return false;
            answer = {received.first(headEnd), received.sliced(headEnd + 4)};
            // An absent Content-Length reads as 0, so such an answer counts as whole as soon as
            // its head has ended.
            return answer.body.size() >= answer.header("Content-Length").toLongLong();
        },
        20000);
    // After 20 seconds without a whole answer the result is empty, and the callers' checks on the
    // status line then fail.
    return whole ? answer : RawAnswer();
}

} // namespace

class TestStandinCompression : public QObject {
    Q_OBJECT

private:
    StandinFixture *m_fixture = nullptr;

private Q_SLOTS:
    void initTestCase() {
        m_fixture = new StandinFixture(SeedMode::Demo);
        QVERIFY(m_fixture->start());
        QVERIFY(!m_fixture->pairDevice().isEmpty());
    }
    void cleanupTestCase() {
        delete m_fixture;
        m_fixture = nullptr;
    }

    void exportsCompressedWhenAccepted_data() {
        QTest::addColumn<QList<QByteArray>>("headerLines");
        QTest::addColumn<bool>("compressed");
        const auto row = [](const char *name, const QList<QByteArray> &lines, bool compressed) {
            QTest::newRow(name) << lines << compressed;
        };
        row("no Accept-Encoding", {}, false);
        row("gzip", {"Accept-Encoding: gzip"}, true);
        row("gzip in any case", {"accept-encoding: GZip"}, true);
        row("gzip among others, weighed", {"Accept-Encoding: deflate, gzip;q=0.5, br"}, true);
        // 0.001 is the smallest weight above zero that three decimals can write, and it still
        // accepts gzip.
        row("weights with spaces", {"Accept-Encoding: br ; q=1 , gzip ; q=0.001"}, true);
        // Repeated Accept-Encoding headers count as one list, so gzip has to be found in the
        // second one too.
        row("gzip in a second header", {"Accept-Encoding: br", "Accept-Encoding: gzip"}, true);
        row("q=0: not gzip", {"Accept-Encoding: gzip;q=0"}, false);
        row("q=0.000: not gzip", {"Accept-Encoding: gzip; Q=0.000"}, false);
        row("any coding", {"Accept-Encoding: *"}, true);
        row("any coding but none wanted", {"Accept-Encoding: *;q=0"}, false);
        // The entry that names gzip outweighs the wildcard, which alone would have accepted it.
        row("any coding but gzip", {"Accept-Encoding: *, gzip;q=0"}, false);
        row("identity only", {"Accept-Encoding: identity"}, false);
        row("other codings only", {"Accept-Encoding: br, deflate"}, false);
        row("a weight above 1 is no weight", {"Accept-Encoding: gzip;q=2"}, false);
        row("a weight with letters is no weight", {"Accept-Encoding: gzip;q=0.5x"}, false);
    }
    void exportsCompressedWhenAccepted() {
        QFETCH(QList<QByteArray>, headerLines);
        QFETCH(bool, compressed);
        // Each row fetches the export uncompressed first, as the reference for the bytes and the
        // size of the answer under test.
        const RawAnswer plain = rawGet(*m_fixture, "/machines/export", {"Accept-Encoding: identity"});
        QVERIFY(plain.head.startsWith("HTTP/1.1 200"));
        QVERIFY(plain.header("Content-Encoding").isNull());
        QVERIFY(plain.body.size() > 10 * 1024);

        const RawAnswer answer = rawGet(*m_fixture, "/machines/export", headerLines);
        QVERIFY2(answer.head.startsWith("HTTP/1.1 200"), answer.head.constData());
        QCOMPARE(answer.header("Content-Type"), QByteArray("application/json"));
        // Plain or compressed by the request: either way it says that it depends on it.
        QCOMPARE(answer.header("Vary"), QByteArray("Accept-Encoding"));
        // rawGet stops at this length or beyond it, so equality also catches surplus bytes. For a
        // compressed answer the length has to count the compressed bytes.
        QCOMPARE(answer.header("Content-Length").toLongLong(), answer.body.size());
        if (!compressed) {
            QVERIFY(answer.header("Content-Encoding").isNull());
            QVERIFY(answer.body == plain.body);
            return;
        }
        QCOMPARE(answer.header("Content-Encoding"), QByteArray("gzip"));
        // The compressed body must be under a fifth of the plain one: a plain body of 20000 bytes
        // allows at most 3999.
        QVERIFY2(
            answer.body.size() * 5 < plain.body.size(),
            qPrintable(u"%1 bytes compressed, %2 plain"_s.arg(answer.body.size()).arg(plain.body.size())));
        HttpGzipInflater inflater(plain.body.size());
        QByteArray inflated;
        inflater.inflate(answer.body, inflated);
        inflater.finish();
        QVERIFY(inflated == plain.body);
    }

    void smallAndRefusedAnswersStayPlain_data() {
        QTest::addColumn<QByteArray>("path");
        QTest::addColumn<QByteArray>("status");
        QTest::newRow("a small answer") << QByteArray("/admin/sync-status") << QByteArray("200");
        QTest::newRow("a refusal") << QByteArray("/no/such/endpoint") << QByteArray("404");
    }
    void smallAndRefusedAnswersStayPlain() {
        QFETCH(QByteArray, path);
        QFETCH(QByteArray, status);
        // rawGet sends a valid key, so the unknown path gets its 404; without a key the main
        // server answers 401 even there.
        const RawAnswer answer = rawGet(*m_fixture, path, {"Accept-Encoding: gzip"});
        QVERIFY2(answer.head.startsWith(QByteArray("HTTP/1.1 " + status)), answer.head.constData());
        QVERIFY(answer.body.size() < HttpServer::MinCompressedBytes);
        QVERIFY(answer.header("Content-Encoding").isNull());
        // These answers stay plain even though gzip was accepted, so they do not announce that
        // they depend on Accept-Encoding.
        QVERIFY(answer.header("Vary").isNull());
        // Compressed bytes would not parse as JSON, so this checks the body itself and not just
        // the missing header.
        QVERIFY(!QJsonDocument::fromJson(answer.body).isNull());
    }
};

QTEST_GUILESS_MAIN(TestStandinCompression)
#include "tst_standin_compression.moc"
