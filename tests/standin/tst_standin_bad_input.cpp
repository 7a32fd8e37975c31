// Requests a client should never send: malformed or mistyped JSON, unknown
// fields, oversized bodies, identifiers with reserved characters, unknown
// paths and methods. Each gets a 4xx answer with a JSON error, and none of
// them changes the data. One server takes them all, one after the other.
#include "standin_test_support.h"

#include <QTcpSocket>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace zelk::standin;
using namespace zelk::standin::test;

// The tests share one server and one baseline, m_snapshot, taken after pairing. Nothing resets the
// data between rows, so a change let in by one row can also fail the rows and tests that follow
// it.
class TestStandinBadInput : public QObject {
    Q_OBJECT

private:
    StandinFixture *m_fixture = nullptr;
    QJsonObject m_snapshot;

    // The values are streamed in the order of the addColumn() calls, while the parameters put
    // status before contentType so that the type can default to JSON. A new column has to be added
    // in both places, at the same position.
    void addRow(const char *name, const QByteArray &method, const QByteArray &path, const QByteArray &body,
                int status, const QByteArray &contentType = "application/json") {
        QTest::newRow(name) << method << path << body << contentType << status;
    }

private Q_SLOTS:
    void initTestCase() {
        m_fixture = new StandinFixture(SeedMode::Demo);
        // A failure in initTestCase() makes Qt Test skip the test functions, so they can rely on a
        // running, paired fixture.
        QVERIFY(m_fixture->start());
        QVERIFY(!m_fixture->pairDevice().isEmpty());
        // Pairing comes first because these requests need its key, and whatever pairing adds to
        // the lists then belongs to the baseline.
        m_snapshot = m_fixture->snapshot();
        // Guards against an empty comparison: if the exports were refused, every snapshot could
        // hold the same error answers and still compare equal.
        QVERIFY(!m_snapshot.value(u"/clients/export"_s).toObject().value(u"clients"_s).toArray().isEmpty());
    }
    void cleanupTestCase() {
        delete m_fixture;
        m_fixture = nullptr;
    }

    // Each row names one request and the status it must get: 400 for unacceptable content, 404 for
    // a path or identifier that matches nothing, 405 for a known path with the wrong method, 413
    // for size and 415 for the content type.
    void refusedWithoutChange_data() {
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QByteArray>("path");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<int>("status");
        // The rows on this path expect 400, 405 or 415 but not 404, so the refusal has to come
        // from the body, the method or the content type.
        const QByteArray client = "/admin/clients/boulangerie-martin";

        // Bodies that are not one JSON object.
        addRow("truncated object", "POST", "/admin/clients", "{\"name\":\"A", 400);
        addRow("not JSON", "POST", "/admin/clients", "name=A", 400);
        addRow("empty body", "POST", "/admin/clients", "", 400);
        addRow("only spaces", "PUT", client, "   ", 400);
        // This row and the next three are valid JSON texts, refused because the top level is not
        // an object. The array is refused even though its element would do as a client.
        addRow("array", "POST", "/admin/clients", "[{\"name\":\"A\"}]", 400);
        addRow("string", "POST", "/admin/machines", "\"SN-1\"", 400);
        addRow("number", "PUT", "/admin/company", "42", 400);
        addRow("null", "POST", "/admin/bin/purge", "null", 400);
        addRow("missing value", "POST", "/admin/clients", "{\"name\": }", 400);
        // The start of the body is a complete client. A parser that stopped after the first object
        // would create "A" and ignore the rest, here and in the next row.
        addRow("trailing garbage", "POST", "/admin/clients", "{\"name\":\"A\"}x", 400);
        addRow("two objects", "POST", "/admin/clients", "{\"name\":\"A\"}{\"name\":\"B\"}", 400);
        addRow("single quotes", "POST", "/admin/clients", "{'name':'A'}", 400);
        addRow("NaN", "POST", "/admin/clients", "{\"name\":\"A\",\"latitude\":NaN}", 400);
        // 0xC3 opens a two-byte UTF-8 sequence and needs a second byte from 0x80 to 0xBF; 0x28 is
        // a plain "(".
        addRow("invalid UTF-8 in a string", "POST", "/admin/clients", "{\"name\":\"\xC3\x28\"}", 400);
        addRow("comment", "POST", "/admin/clients", "{\"name\":\"A\" /* x */}", 400);

        // Values of the wrong JSON type: an int is not a string, a string not a number.
        addRow("name as number", "POST", "/admin/clients", "{\"name\":42}", 400);
        addRow("name as bool", "PUT", client, "{\"name\":true}", 400);
        addRow("name null", "POST", "/admin/clients", "{\"name\":null}", 400);
        addRow("name as array", "POST", "/admin/clients", "{\"name\":[\"A\"]}", 400);
        addRow("name as object", "POST", "/admin/clients", "{\"name\":{}}", 400);
        addRow("latitude as text", "POST", "/admin/clients", "{\"name\":\"A\",\"latitude\":\"48.1\"}", 400);
        addRow("longitude as bool", "PUT", client, "{\"name\":\"A\",\"longitude\":false}", 400);
        addRow("e-mail as number", "PUT", client, "{\"name\":\"A\",\"email\":5}", 400);
        addRow("phone as array", "POST", "/admin/clients", "{\"name\":\"A\",\"phone_number\":[]}", 400);
        addRow("type name as number", "POST", "/admin/machine-types", "{\"type\":1}", 400);
        addRow("customer id as number", "POST", "/admin/machines", "{\"customer_id\":1}", 400);
        // The body is mistyped as well, but 404 is expected: an unknown serial in the path takes
        // precedence over the faulty value.
        addRow("serial as number", "PUT", "/admin/machines/ZK-DOES-NOT-MATTER", "{\"serial_number\":7}", 404);
        addRow("boolean as text", "PUT", "/admin/employee-report-settings/tech-lucas-martin",
               "{\"send_report_to_client\":\"true\"}", 400);
        addRow("boolean as 0", "PUT", "/admin/employee-report-settings/tech-lucas-martin",
               "{\"send_report_to_client\":0}", 400);
        addRow("bin type as number", "POST", "/admin/bin/restore", "{\"type\":1,\"id\":\"x\"}", 400);
        addRow("company name as number", "PUT", "/admin/company", "{\"name\":1,\"email\":\"e\"}", 400);

        // Values out of range or shape.
        addRow("latitude 91", "POST", "/admin/clients", "{\"name\":\"A\",\"latitude\":91}", 400);
        addRow("longitude -181", "PUT", client, "{\"name\":\"A\",\"longitude\":-181}", 400);
        // Correct JSON grammar, but beyond the largest double, about 1.8e308, so it has no finite
        // value.
        addRow("latitude 1e999", "POST", "/admin/clients", "{\"name\":\"A\",\"latitude\":1e999}", 400);
        // 300 characters are far from the body size limit, so the answer is 400 for the name
        // itself, not 413 as for the 5 MB name.
        addRow("name too long", "POST", "/admin/clients", "{\"name\":\"" + QByteArray(300, 'a') + "\"}", 400);
        addRow("name of spaces", "POST", "/admin/clients", "{\"name\":\"   \"}", 400);
        addRow("name with a NUL", "POST", "/admin/clients", "{\"name\":\"A\\u0000B\"}", 400);
        addRow("unknown bin type", "POST", "/admin/bin/purge", "{\"type\":\"visits\",\"id\":\"VIS-000001\"}",
               400);

        // Fields the endpoint does not know.
        addRow("customer id chosen by the client", "POST", "/admin/clients",
               "{\"name\":\"A\",\"customer_id\":\"mine\"}", 400);
        // The field is refused for being there at all, even with a null value.
        addRow("deletion time in an update", "PUT", client, "{\"name\":\"A\",\"deleted_at\":null}", 400);
        addRow("slug in a location", "POST", "/admin/site-locations", "{\"name\":\"A\",\"slug\":\"site:a\"}",
               400);
        addRow("type name in a machine", "POST", "/admin/machines",
               "{\"customer_id\":\"boulangerie-martin\",\"machine_type_name\":\"Espresso\"}", 400);
        addRow("name instead of type", "POST", "/admin/machine-types", "{\"name\":\"Espresso\"}", 400);
        // Member names are case-sensitive, so "Name" is an unknown field and does not stand in for
        // "name".
        addRow("field of another case", "POST", "/admin/clients", "{\"Name\":\"A\"}", 400);

        // Bodies not sent as JSON.
        addRow("text/plain", "POST", "/admin/clients", "{\"name\":\"A\"}", 415, "text/plain");
        // With an empty type, mainRequest() sets no Content-Type header.
        addRow("no content type", "PUT", client, "{\"name\":\"A\"}", 415, "");
        addRow("form content type", "PUT", "/admin/company", "{\"name\":\"A\",\"email\":\"e\"}", 415,
               "application/x-www-form-urlencoded");

        // Oversized bodies.
        addRow("5 MB name", "POST", "/admin/clients",
               "{\"name\":\"" + QByteArray(5 * 1024 * 1024, 'a') + "\"}", 413);
        addRow("5 MB logo", "PUT", "/admin/company",
               "{\"name\":\"A\",\"email\":\"e\",\"logo\":\"" + QByteArray(5 * 1024 * 1024, 'A') + "\"}", 413);

        // Identifiers with reserved characters address nothing that exists.
        addRow("client id with %2F", "PUT", "/admin/clients/boulangerie-martin%2Fx", "{\"name\":\"A\"}", 404);
        addRow("client id with raw slash", "DELETE", "/admin/clients/boulangerie-martin/x", "", 404);
        // %3F is an escaped "?". If it were decoded before the path is split from the query, the
        // identifier would shrink to boulangerie-martin and the DELETE would hit that client. %23,
        // an escaped "#", tests the same for fragments.
        addRow("client id with %3F", "DELETE", "/admin/clients/boulangerie-martin%3F", "", 404);
        addRow("client id with %23", "DELETE", "/admin/clients/boulangerie-martin%23", "", 404);
        addRow("client id with %25", "DELETE", "/admin/clients/boulangerie-martin%25", "", 404);
        addRow("client id with a space", "DELETE", "/admin/clients/boulangerie%20martin", "", 404);
        // Trimming the identifier would turn this into a DELETE of boulangerie-martin.
        addRow("client id with trailing space", "DELETE", "/admin/clients/boulangerie-martin%20", "", 404);
        addRow("client id non-ASCII", "DELETE", "/admin/clients/caf%C3%A9-de-la-gare", "", 404);
        // One round of decoding turns %252F into the text "%2F". A second round would make it a
        // slash.
        addRow("client id double-encoded", "DELETE", "/admin/clients/boulangerie-martin%252F", "", 404);
        addRow("client id dot-dot", "DELETE", "/admin/clients/..", "", 404);
        addRow("client id empty", "DELETE", "/admin/clients/", "", 404);
        // 400 instead of 404 here and in the next two rows: the decoded bytes are not valid UTF-8
        // or hold a control character, so they are refused as identifiers before any question of a
        // match.
        addRow("client id invalid UTF-8", "DELETE", "/admin/clients/caf%C3%28", "", 400);
        addRow("client id with a line break", "DELETE", "/admin/clients/boulangerie-martin%0A", "", 400);
        addRow("client id with NUL", "DELETE", "/admin/clients/boulangerie-martin%00", "", 400);
        addRow("signatory slug with %2F", "PUT", "/admin/signatories/sig%2Fx", "{\"name\":\"A\"}", 404);
        addRow("location slug with a space", "DELETE", "/admin/site-locations/site%3Aaccueil%20", "", 404);
        addRow("location slug with #", "PUT", "/admin/site-locations/site%3Aaccueil%23", "{\"name\":\"A\"}",
               404);
        addRow("serial with %2F", "DELETE", "/admin/machines/ZK%2FESP", "", 404);
        // The colons are sent raw, which a path segment allows, while the location rows above send
        // them as %3A.
        addRow("serial with ?", "PUT", "/admin/machines/uid:mt-default:generic:default%3F",
               "{\"customer_id\":\"boulangerie-martin\"}", 404);
        addRow("type name with %2F", "DELETE", "/admin/machine-types/Espresso%2F", "", 404);
        addRow("type name with %25", "PUT", "/admin/machine-types/Espresso%25", "{\"type\":\"X\"}", 404);
        // Decodes to "Esprèsso", which must not be matched to Espresso by dropping the accent.
        addRow("type name non-ASCII", "DELETE", "/admin/machine-types/Espr%C3%A8sso", "", 404);
        addRow("employee id with %2F", "PUT", "/admin/employee-report-settings/tech%2Flucas-martin",
               "{\"send_report_to_client\":true}", 404);
        addRow("visit id with %2F", "GET", "/visits/VIS-000001%2F/report", "", 404);
        addRow("visit id with %3F", "GET", "/visits/VIS-000001%3F/report", "", 404);

        // Unknown paths and methods.
        addRow("unknown endpoint", "GET", "/admin/users", "", 404);
        addRow("collection without export", "GET", "/clients", "", 404);
        addRow("export with a suffix", "GET", "/clients/export/all", "", 404);
        addRow("path in another case", "GET", "/Clients/export", "", 404);
        // From here on the paths exist and only the method is wrong, so 405 is expected instead of
        // 404. The body is a valid update, which leaves the method as the reason.
        addRow("PATCH a client", "PATCH", client, "{\"name\":\"A\"}", 405);
        addRow("POST an export", "POST", "/clients/export", "{}", 405);
        addRow("PUT visits", "PUT", "/visits", "{}", 405);
        addRow("DELETE the company", "DELETE", "/admin/company", "", 405);
        addRow("OPTIONS machines", "OPTIONS", "/machines/export", "", 405);
        addRow("POST to a client", "POST", client, "{\"name\":\"A\"}", 405);
    }
    void refusedWithoutChange() {
        QFETCH(QByteArray, method);
        QFETCH(QByteArray, path);
        QFETCH(QByteArray, body);
        QFETCH(QByteArray, contentType);
        QFETCH(int, status);
        const Reply reply = m_fixture->mainRequest(method, path, body, contentType);
        QCOMPARE(reply.status, status);
        // The right status alone is not enough: a plain-text or HTML error page fails here. The
        // message shows the first 200 bytes of the body.
        QVERIFY2(reply.isJsonError(), reply.body.left(200));
        // Fetches all fourteen lists again, which also shows that the server still answers after
        // this row.
        QCOMPARE(m_fixture->snapshot(), m_snapshot);
    }

    void headIsAnsweredWithoutBody() {
        // The answer must not leave stray body bytes on a kept-alive connection;
        // read on the wire, since an HTTP client would hide them by reconnecting.
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, m_fixture->standin().mainPort());
        // The QTRY macros keep the event loop turning while they wait, which the server needs
        // because it runs on this thread.
        QTRY_COMPARE(socket.state(), QAbstractSocket::ConnectedState);
        const QByteArray auth = "Authorization: Bearer " + m_fixture->apiKey() + "\r\n";
        QByteArray received;
        socket.write("HEAD /api/machines/export HTTP/1.1\r\nHost: x\r\n" + auth + "\r\n");
        // readAll() empties the socket, so each poll appends to what came before and a header
        // split over several packets is still recognized.
        QTRY_VERIFY((received += socket.readAll()).contains("\r\n\r\n"));
        QVERIFY(received.startsWith("HTTP/1.1 405"));
        // Stray body bytes could arrive just after the headers; without this pause the next check
        // could pass before they do.
        QTest::qWait(200);
        received += socket.readAll();
        QVERIFY2(received.endsWith("\r\n\r\n"), received.right(80));
        // The same connection serves the next request.
        received.clear();
        // Leftover bytes from the HEAD answer would come ahead of this status line and fail the
        // startsWith() check below.
        socket.write("GET /api/admin/company HTTP/1.1\r\nHost: x\r\n" + auth + "\r\n");
        QTRY_VERIFY((received += socket.readAll()).contains("}"));
        QVERIFY(received.startsWith("HTTP/1.1 200"));
    }

    void garbageOnTheWireDoesNotStopTheServer_data() {
        QTest::addColumn<QByteArray>("raw");
        QTest::newRow("not HTTP") << QByteArray("GARBAGE\r\n\r\n");
        // The extra space splits the request line into four parts where HTTP has three.
        QTest::newRow("space in the path") << QByteArray("GET /api/clients/a b HTTP/1.1\r\nHost: x\r\n\r\n");
        QTest::newRow("bad content length") << QByteArray("POST /api/admin/clients HTTP/1.1\r\nHost: x\r\n"
                                                          "Content-Length: -5\r\n\r\n{}");
        // The length is given because the data starts with a zero byte; measured as a C string it
        // would be empty. Five binary bytes and two line ends make 9.
        QTest::newRow("binary") << QByteArray("\x00\x01\x02\xff\xfe\r\n\r\n", 9);
    }
    void garbageOnTheWireDoesNotStopTheServer() {
        QFETCH(QByteArray, raw);
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, m_fixture->standin().mainPort());
        // Works without the event loop, since the system completes a loopback connection before
        // the listening code accepts it.
        QVERIFY(socket.waitForConnected(5000));
        socket.write(raw);
        QVERIFY(socket.waitForBytesWritten(5000));
        // Whatever happens to this connection, others are served.
        socket.waitForReadyRead(500);
        const QByteArray answer = socket.readAll();
        QVERIFY2(!answer.startsWith("HTTP/1.1 5"), answer.left(100));
        // Goes through the fixture's network manager, and so over a different connection from the
        // one that carried the garbage.
        QCOMPARE(m_fixture->get("/clients/export").status, 200);
        QCOMPARE(m_fixture->snapshot(), m_snapshot);
    }

    void endlessBodyIsCutOff() {
        // The server runs on this thread: every wait below lets its event loop turn.
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, m_fixture->standin().mainPort());
        QTRY_COMPARE(socket.state(), QAbstractSocket::ConnectedState);
        // Announces a billion bytes and leaves the JSON string open, so the body never becomes
        // complete.
        socket.write("POST /api/admin/clients HTTP/1.1\r\nHost: x\r\nContent-Type: application/json\r\n"
                     "Content-Length: 1000000000\r\n\r\n{\"name\":\"");
        const QByteArray chunk(1024 * 1024, 'a');
        int sent = 0;
        // Stops at 64 MiB or as soon as the connection drops, so the test ends even if the server
        // keeps reading.
        while (sent < 64 && socket.state() == QAbstractSocket::ConnectedState) {
            socket.write(chunk);
            ++sent;
            // Waits until less than 4 MiB is queued in the socket, or the connection is gone.
            // Without this the loop could queue all 64 chunks before the server read one, and sent
            // would say nothing about when it cut off.
            QTRY_VERIFY_WITH_TIMEOUT(socket.bytesToWrite() < 4 * chunk.size() ||
                                         socket.state() != QAbstractSocket::ConnectedState,
                                     10000);
        }
        // Dropped soon after the limit, long before the announced gigabyte.
        QTRY_COMPARE_WITH_TIMEOUT(socket.state(), QAbstractSocket::UnconnectedState, 10000);
        // Counts chunks handed to the socket, not those the server read, so the bound leaves room
        // for buffered data. Running into the cap of 64 fails here.
        QVERIFY2(sent < 48, QByteArray::number(sent));
        QCOMPARE(m_fixture->get("/clients/export").status, 200);
        QCOMPARE(m_fixture->snapshot(), m_snapshot);
    }
};

// Supplies main() with the application object that event loops and sockets need. The moc file is
// included below because the Q_OBJECT class is defined in this source file, not in a header.
QTEST_MAIN(TestStandinBadInput)
#include "tst_standin_bad_input.moc"
