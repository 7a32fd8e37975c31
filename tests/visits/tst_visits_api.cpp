// The two read operations on visits against a loopback server playing the main server: the
// exact query and path sent, the page read from a 200 answer, and every other answer refused
// with its status and its body as received.

#include "await_task.h"
#include "loopback_api.h"
#include "net/errors.h"
#include "net/transport_error.h"
#include "services/api_service.h"
#include "test_server.h"
#include "visit_test_text.h"

#include <QtTest>

#include <memory>

using namespace Qt::StringLiterals;

// Checks how the service turns a visits filter or a visit id into a request, and an answer into a
// page, report bytes or an exception. The server and the service are made once in initTestCase,
// and init resets the server before each test and each data row, so a test can take the first
// logged request as its own. A test registers an answer for a route, awaits the service's task,
// then reads the server's request log. The paired functions keep their cases as rows in the _data
// half and the steps in the other half.
Q_DECLARE_METATYPE(VisitsFilter)

namespace {

// Shared by the set-up, which hands it to the service, and by the header checks, which expect it
// after "Bearer ", so the two sides cannot drift apart.
const QString apiKey = u"k3y-for-visits"_s;

// One visit with the members the page rows need to decode. The id is pasted in without JSON
// escaping, so it must not hold quotes or backslashes.
QByteArray visitJson(const char *id) {
    return R"({"id":")" + QByteArray(id) +
           R"(","visit_date":"2025-03-14T09:05:00","customer_id":"C1","machine_serial_number":"S-1",)"
           R"("technician_name":"T1","intervention_type":"Repair"})";
}

// What a call ended with: its result described, or the text of its error.
template <typename T, typename Describe> QString outcome(QCoro::Task<T> task, Describe describeResult) {
    // The description is made inside the try as well, so an exception thrown while describing also
    // ends up as text instead of leaving the test function.
    try {
        return describeResult(awaitTask(std::move(task)));
    } catch (...) {
        // Catches every exception type, which lets one table mix pages, ApiException, TypeError
        // and FormatException rows and compare them all as strings.
        return errorText(std::current_exception());
    }
}

} // namespace

class TestVisitsApi : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void querySent_data();
    void querySent();
    void baseUrlQueryIsReplaced();
    void pageOutcomes_data();
    void pageOutcomes();
    void refusalCarriesStatusAndBody();
    void reportBytes_data();
    void reportBytes();
    void reportPath_data();
    void reportPath();
    void transportFailureReachesTheCaller();

private:
    // Declared before the service, hence destroyed after it: the service never outlives the server
    // it talks to.
    TestServer m_server;
    std::unique_ptr<ApiService> m_api;
};

void TestVisitsApi::initTestCase() {
    TestEnvironment::isolatePreferences();
    // QVERIFY returns from the function when it fails, so no service is made for a server that is
    // not listening.
    QVERIFY(m_server.listen());
    m_api = LoopbackApi::make(m_server, "/api", {.key = apiKey});
}

// Qt Test calls this before each data row too. Without the reset, the checks for exactly one
// logged request would fail from the second row on.
void TestVisitsApi::init() {
    m_server.reset();
}

void TestVisitsApi::querySent_data() {
    QTest::addColumn<VisitsFilter>("filter");
    QTest::addColumn<QByteArray>("query");

    // A default filter still sends its paging: limit 20 and offset 0.
    QTest::newRow("nothing but the page") << VisitsFilter{} << QByteArray("limit=20&offset=0");
    QTest::newRow("a client from a date, second page")
        << VisitsFilter{.customerId = u"C042"_s, .fromDate = u"2025-03-01"_s, .limit = 20, .offset = 20}
        << QByteArray("customer_id=C042&from_date=2025-03-01&limit=20&offset=20");
    // Set but empty texts are treated like absent ones, so no "customer_id=" with nothing behind
    // it appears; only the limit differs from the default query.
    QTest::newRow("empty texts are never sent")
        << VisitsFilter{.customerId = u""_s, .machineSerial = u""_s, .technician = u""_s, .limit = 500}
        << QByteArray("limit=500&offset=0");
    QTest::newRow("a space as +") << VisitsFilter{.technician = u"Lucas Martin"_s}
                                  << QByteArray("technician=Lucas+Martin&limit=20&offset=0");
    QTest::newRow("& and = cannot break the query")
        << VisitsFilter{.technician = u"Ann & Co=1"_s}
        << QByteArray("technician=Ann+%26+Co%3D1&limit=20&offset=0");
    // In a form-encoded query a bare + reads as a space, so a real plus has to travel as %2B. The
    // row with the space shows the other half of the rule.
    QTest::newRow("a plus is not a space")
        << VisitsFilter{.machineSerial = u"A+B"_s} << QByteArray("machine_serial=A%2BB&limit=20&offset=0");
    // The é becomes its two UTF-8 bytes, %C3%A9, while / # ? become %2F, %23 and %3F.
    QTest::newRow("reserved and non-ASCII characters")
        << VisitsFilter{.machineSerial = u"SN/2024#1?"_s, .interventionType = u"Réparation"_s}
        << QByteArray("machine_serial=SN%2F2024%231%3F&intervention_type=R%C3%A9paration&limit=20&offset=0");
    // The query is compared as one string, so the order of the parameters is part of what is
    // checked: the criteria first, limit and offset last.
    QTest::newRow("every criterion in order")
        << VisitsFilter{.customerId = u"C1"_s,
                        .machineSerial = u"S-1"_s,
                        .fromDate = u"2025-01-01"_s,
                        .toDate = u"2025-01-31"_s,
                        .technician = u"T"_s,
                        .interventionType = u"I"_s,
                        .limit = 100,
                        .offset = 0}
        << QByteArray(
               "customer_id=C1&machine_serial=S-1&from_date=2025-01-01&to_date=2025-01-31&technician=T&"
               "intervention_type=I&limit=100&offset=0");
}

void TestVisitsApi::querySent() {
    QFETCH(VisitsFilter, filter);
    QFETCH(QByteArray, query);
    // An empty but valid page: this test is about the request, and the decoded result is thrown
    // away.
    m_server.on("GET", "/api/visits", TestServer::Reply::json(200, R"({"visits":[],"total":0})"));
    awaitTask(m_api->getVisits(filter));

    // Must come before first(), which may not be called on an empty list; a failed QCOMPARE leaves
    // the function here.
    QCOMPARE(m_server.requests().size(), 1);
    const TestServer::Request &request = m_server.requests().first();
    QCOMPARE(request.method, QByteArray("GET"));
    QCOMPARE(request.target, "/api/visits?" + query);
    QCOMPARE(request.header("Authorization"), "Bearer " + apiKey.toUtf8());
    QCOMPARE(request.header("Content-Type"), QByteArray("application/json"));
    // The Content-Type header is sent even though a GET carries no body.
    QCOMPARE(request.body, QByteArray());
}

// A base URL that already has a query and a fragment: its /api path is kept, while "tenant=x" and
// "#top" do not reach the server, and the filter's own query takes their place.
void TestVisitsApi::baseUrlQueryIsReplaced() {
    m_server.on("GET", "/api/visits", TestServer::Reply::json(200, R"({})"));
    const std::unique_ptr<ApiService> api =
        LoopbackApi::make(m_server.baseUrl() + u"/api?tenant=x#top"_s, {.key = apiKey});
    awaitTask(api->getVisits(VisitsFilter{.customerId = u"C1"_s}));
    QCOMPARE(m_server.requests().size(), 1);
    QCOMPARE(m_server.requests().first().target, QByteArray("/api/visits?customer_id=C1&limit=20&offset=0"));
    // The service under test keeps its own base URL.
    LoopbackApi::make(m_server, "/api", {.key = apiKey});
}

// Rows for each way an answer can end. An expected text of one line ending in "..." is only a
// beginning, used where the JSON parser's own wording follows "FormatException: "; the others are
// compared whole.
void TestVisitsApi::pageOutcomes_data() {
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("contentType");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("expected"); // the page described, the exact error, or its beginning + "..."

    const QByteArray json = "application/json";
    QTest::newRow("a page") << 200 << json
                            << QByteArray(R"({"visits":[)" + visitJson("v-2") + "," + visitJson("v-1") +
                                          R"(],"total":42,"limit":20,"offset":20})")
                            << u"total=42\nlimit=20\noffset=20\nid=\"v-2\"...\nid=\"v-1\"..."_s;
    QTest::newRow("no total") << 200 << json << QByteArray(R"({"visits":[)" + visitJson("v-1") + "]}")
                              << u"total=0\nlimit=<none>\noffset=<none>\nid=\"v-1\"..."_s;
    QTest::newRow("201 is refused with the body as received")
        << 201 << json << QByteArray(R"({"visits":[]})") << uR"(ApiException: 201 - {"visits":[]})"_s;
    // Only 200 counts as success here, so even a 2xx without content is an ApiException, with
    // nothing after the dash.
    QTest::newRow("204 is refused") << 204 << QByteArray() << QByteArray() << u"ApiException: 204 - "_s;
    QTest::newRow("the server's error member is not picked out")
        << 500 << json << QByteArray(R"({"error":"Database down"})")
        << uR"(ApiException: 500 - {"error":"Database down"})"_s;
    QTest::newRow("a text body") << 403 << QByteArray("text/plain; charset=utf-8") << QByteArray("Interdit é")
                                 << u"ApiException: 403 - Interdit é"_s;
    QTest::newRow("answer an array") << 200 << json << QByteArray("[]")
                                     << u"TypeError: expected a JSON object, found array"_s;
    QTest::newRow("answer not JSON") << 200 << json << QByteArray("<html>") << u"FormatException: ..."_s;
    QTest::newRow("empty answer") << 200 << json << QByteArray() << u"FormatException: ..."_s;
    // The first visit is valid and the second lacks its date; the whole page is refused rather
    // than shown with one visit fewer.
    QTest::newRow("a bad visit fails the page")
        << 200 << json << QByteArray(R"({"visits":[)" + visitJson("v-1") + R"(,{"id":"v-2"}],"total":2})")
        << uR"(TypeError: missing member "visit_date")"_s;
    QTest::newRow("an element not an object")
        << 200 << json << QByteArray(R"({"visits":[1]})")
        << uR"(TypeError: element 0 of member "visits" must be a JSON object, found int)"_s;
    // No conversion from text: "20" in quotes is a type error although it reads as a number.
    QTest::newRow("limit not an integer")
        << 200 << json << QByteArray(R"({"limit":"20"})")
        << uR"(TypeError: member "limit" must be a JSON integer, found string)"_s;
}

void TestVisitsApi::pageOutcomes() {
    QFETCH(int, status);
    QFETCH(QByteArray, contentType);
    QFETCH(QByteArray, body);
    QFETCH(QString, expected);
    TestServer::Reply reply{status, body, {}, 0, TestServer::Drop::None};
    // An empty content type in a row means that no such header is sent, not a header with an empty
    // value.
    if (!contentType.isEmpty())
        reply.headers.append({"Content-Type", contentType});
    m_server.on("GET", "/api/visits", reply);

    // The page's own numbers are described from a copy without visits, then one line per visit is
    // added. Two visits thus give three lines of numbers and two id lines, in the order received.
    const QString result = outcome(m_api->getVisits(VisitsFilter{}), [](const VisitsListResponse &page) {
        // Each visit by its id alone: the decoding itself is tst_visits_records' business.
        QStringList lines =
            describe(VisitsListResponse{.total = page.total, .limit = page.limit, .offset = page.offset})
                .split(u'\n');
        for (const Visit &visit : page.visits)
            lines << u"id=\""_s + visit.id + u"\"..."_s;
        return lines.join(u'\n');
    });
    // The line break test matters: page descriptions also end in "..." after the last id, but they
    // span several lines and must match in full. For "FormatException: ..." the last three
    // characters are cut and the rest is compared as a prefix.
    if (expected.endsWith(u"..."_s) && !expected.contains(u'\n'))
        QVERIFY2(result.startsWith(expected.chopped(3)), qPrintable(result));
    else
        QCOMPARE(result, expected);
    // Holds for the refused rows too, so a refusal does not make the service ask again.
    QCOMPARE(m_server.requests().size(), 1);
}

// Reads the status and the body through the exception's own accessors, where pageOutcomes only
// sees them joined into one text.
void TestVisitsApi::refusalCarriesStatusAndBody() {
    m_server.on("GET", "/api/visits", TestServer::Reply::text(502, "upstream down"));
    try {
        awaitTask(m_api->getVisits(VisitsFilter{}));
        QFAIL("the refused answer was accepted");
    } catch (const ApiException &error) {
        QCOMPARE(error.statusCode(), 502);
        QCOMPARE(error.error(), u"upstream down"_s);
    }
}

void TestVisitsApi::reportBytes_data() {
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("contentType");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("error"); // empty: the body comes back as it is

    QByteArray pdf("%PDF-1.4\n\x00\xff\xfe binary \x80\n%%EOF\n", 30);
    QTest::newRow("PDF bytes as received") << 200 << QByteArray("application/pdf") << pdf << QString();
    // A 200 is taken as the report whatever its type, so even a JSON error object comes back as
    // bytes.
    QTest::newRow("the content type is not examined")
        << 200 << QByteArray("application/json") << QByteArray(R"({"error":"x"})") << QString();
    // Zero bytes with a 200 are a valid result, not a failure.
    QTest::newRow("an empty report") << 200 << QByteArray() << QByteArray() << QString();
    QTest::newRow("no report: 404 with the body as its text")
        << 404 << QByteArray("application/json") << QByteArray(R"({"error":"No report"})")
        << uR"(ApiException: 404 - {"error":"No report"})"_s;
    QTest::newRow("201 is refused") << 201 << QByteArray("application/pdf") << QByteArray("%PDF")
                                    << u"ApiException: 201 - %PDF"_s;
}

void TestVisitsApi::reportBytes() {
    QFETCH(int, status);
    QFETCH(QByteArray, contentType);
    QFETCH(QByteArray, body);
    QFETCH(QString, error);
    TestServer::Reply reply{status, body, {}, 0, TestServer::Drop::None};
    if (!contentType.isEmpty())
        reply.headers.append({"Content-Type", contentType});
    m_server.on("GET", "/api/visits/v-1/report", reply);

    // Only ApiException is caught. When a row expects bytes but the call is refused, error is
    // empty and the comparison of the texts below fails, so neither branch can pass by mistake.
    try {
        const QByteArray bytes = awaitTask(m_api->downloadVisitReport(u"v-1"_s));
        QVERIFY2(error.isEmpty(), "the refused answer was accepted");
        QCOMPARE(bytes, body);
    } catch (const ApiException &refused) {
        QCOMPARE(refused.toString(), error);
        QCOMPARE(refused.statusCode(), status);
    }
    QCOMPARE(m_server.requests().size(), 1);
    QCOMPARE(m_server.requests().first().header("Authorization"), "Bearer " + apiKey.toUtf8());
}

void TestVisitsApi::reportPath_data() {
    QTest::addColumn<QString>("visitId");
    QTest::addColumn<QByteArray>("target");

    QTest::newRow("plain id") << u"v-123"_s << QByteArray("/api/visits/v-123/report");
    // An id is data, not a path: its slash is sent as %2F so that it cannot add a segment.
    QTest::newRow("slash stays in the segment") << u"a/b"_s << QByteArray("/api/visits/a%2Fb/report");
    QTest::newRow("path upwards stays one segment")
        << u"../../x"_s << QByteArray("/api/visits/..%2F..%2Fx/report");
    // A segment made of two dots means "parent folder" in a URL and could be resolved away, so its
    // dots are encoded. In the row above the dots stay as they are, because encoded slashes make
    // them part of a longer segment.
    QTest::newRow("dot-dot encoded whole") << u".."_s << QByteArray("/api/visits/%2E%2E/report");
    // A space is %20 in a path, unlike the + used for it in the query.
    QTest::newRow("query and fragment characters")
        << u"v?x#y z"_s << QByteArray("/api/visits/v%3Fx%23y%20z/report");
    // These characters have no special meaning inside a path segment and stay readable; the same +
    // in a query value has to be encoded.
    QTest::newRow("sub-delimiters pass") << u"v:1+2&3"_s << QByteArray("/api/visits/v:1+2&3/report");
    QTest::newRow("non-ASCII") << u"visite-é"_s << QByteArray("/api/visits/visite-%C3%A9/report");
}

void TestVisitsApi::reportPath() {
    QFETCH(QString, visitId);
    QFETCH(QByteArray, target);
    // Registered by prefix because the path differs in each row; the exact target is compared
    // afterwards from the log.
    m_server.onPrefix("GET", "/api/visits/", [](const TestServer::Request &) {
        return TestServer::Reply{
            200, "%PDF", {{"Content-Type", "application/pdf"}}, 0, TestServer::Drop::None};
    });
    QCOMPARE(awaitTask(m_api->downloadVisitReport(visitId)), QByteArray("%PDF"));
    QCOMPARE(m_server.requests().size(), 1);
    QCOMPARE(m_server.requests().first().target, target);
}

// When the connection is dropped there is no status to report, so both calls must throw
// TransportError and not ApiException.
void TestVisitsApi::transportFailureReachesTheCaller() {
    m_server.on("GET", "/api/visits", TestServer::Reply::dropped());
    m_server.on("GET", "/api/visits/v-1/report", TestServer::Reply::dropped());
    QVERIFY_THROWS_EXCEPTION(TransportError, awaitTask(m_api->getVisits(VisitsFilter{})));
    QVERIFY_THROWS_EXCEPTION(TransportError, awaitTask(m_api->downloadVisitReport(u"v-1"_s)));
}

// Runs without a GUI application: nothing here needs more than an event loop.
QTEST_GUILESS_MAIN(TestVisitsApi)
#include "tst_visits_api.moc"
