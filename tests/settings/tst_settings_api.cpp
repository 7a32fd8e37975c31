// The operations of ApiService on the settings, against a loopback server playing the main
// server: the technicians, their report settings and the upsert of one, the company's settings
// and their update; methods, paths with their encodings, bodies, the statuses each operation
// accepts, what is read, and transport failures reaching the caller.

#include "await_task.h"
#include "loopback_api.h"
#include "net/errors.h"
#include "services/api_service.h"
#include "test_environment.h"
#include "test_server.h"

#include <QtTest>

#include <memory>

using namespace Qt::StringLiterals;

// Runs ApiService's settings calls against an in-process server and checks both sides of each
// exchange: what the caller gets and what the server logged. A data row supplies the reply and the
// expected outcome, the test registers the route, waits for the task, turns the result or the
// exception into text and then inspects the single logged request. Server and client are built
// once in initTestCase and shared, and init resets the server before each row so that the request
// count starts at zero. The last test uses its own server instead, closed before the calls are
// made.
Q_DECLARE_METATYPE(std::optional<QString>)

namespace {

// Kept as a narrow literal because it is used in two forms: converted to QString for the client,
// and appended to a QByteArray for the expected Authorization header.
constexpr auto apiKey = "k3y-for-tests";

// A null pointer stands for success and becomes an empty text, so a row whose expected error is
// empty states that the call must not fail. errorText is not called for the null case.
QString textOf(const std::exception_ptr &error) {
    return error ? errorText(error) : QString();
}

QString shown(const std::optional<QString> &text) {
    return text ? u'"' + *text + u'"' : u"<none>"_s;
}

// What each read returned, in one line, or the text of its error.
QCoro::Task<QString> readSummary(ApiService &api, QString operation) {
    // operation is a by-value parameter, so the coroutine frame owns a copy across each
    // suspension. api is held by reference and must outlive the task.
    QStringList parts;
    if (operation == u"technicians") {
        // If the awaited call throws, the coroutine ends here and the exception passes to whoever
        // awaits the summary, so no partial text is returned.
        for (const Technician &technician : co_await api.getTechnicians())
            parts << u'[' + technician.technicianId + u"]="_s + technician.name;
    } else if (operation == u"settings") {
        for (const EmployeeReportSettings &setting : co_await api.getEmployeeReportSettings())
            parts << u'[' + setting.employeeId + u"]="_s + (setting.sendReportToClient ? u"on"_s : u"off"_s);
    } else {
        // The fallback branch: an operation name other than the two above reads the company. The
        // path chosen in reads() has the same fallback and must stay in step with it.
        const CompanySettings company = co_await api.getCompanySettings();
        parts << shown(company.name) << shown(company.email) << shown(company.logo);
    }
    // An empty list joins to an empty text, so the summary does not distinguish a null, an absent
    // and an empty list; the rows expect the same result for the three.
    co_return parts.join(u' ');
}

} // namespace

// Qt Test runs initTestCase once, init before each data row, and pairs each slot with the one of
// the same name ending in _data. verifyCommonHeaders stays outside the slots so that it is not run
// as a test of its own.
class TestSettingsApi : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void reads_data();
    void reads();
    void upsert_data();
    void upsert();
    void updateCompany_data();
    void updateCompany();
    void transportFailuresReachTheCaller();

private:
    void verifyCommonHeaders();

    // Declared before the client, so it is destroyed after it.
    TestServer m_server;
    std::unique_ptr<ApiService> m_api;
};

void TestSettingsApi::initTestCase() {
    TestEnvironment::isolatePreferences();
    // The server must be listening before a client is made for it. A failure here returns before
    // m_api is set, and Qt Test then skips the test functions, so none of them meets the null
    // pointer.
    QVERIFY(m_server.listen());
    m_api = LoopbackApi::make(m_server, "/api", {.key = QString::fromLatin1(apiKey)});
}

void TestSettingsApi::init() {
    // Drops the routes and the log of the previous row while the server goes on listening; without
    // it the checks for exactly one request would count earlier rows.
    m_server.reset();
}

// Its checks return from this helper alone, not from the calling test, which is why the tests call
// it as their last statement.
void TestSettingsApi::verifyCommonHeaders() {
    // Without this check an empty log would skip the loop and pass without having compared a
    // header.
    QVERIFY(!m_server.requests().isEmpty());
    for (const TestServer::Request &request : m_server.requests()) {
        QCOMPARE(request.header("Authorization"), QByteArray("Bearer ") + apiKey);
        // Expected on reads as well, although a GET is sent without a body.
        QCOMPARE(request.header("Content-Type"), QByteArray("application/json"));
    }
}

void TestSettingsApi::reads_data() {
    QTest::addColumn<QString>("operation");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("expected"); // the summary, or the error's text ("..." : its beginning)

    // Converts the literals to the exact column types. Streamed directly, a plain C string would
    // be stored as a QString and would not match the QByteArray body column.
    const auto row = [](const char *name, const char *operation, int status, const QByteArray &body,
                        const QString &expected) {
        QTest::newRow(name) << QString::fromLatin1(operation) << status << body << expected;
    };

    // Technicians: exactly 200, a top-level array.
    row("technicians", "technicians", 200,
        R"([{"technician_id":"t-1","name":"Marie"},{"name":"No id"},{"technician_id":null,"name":"Null id"}])",
        u"[t-1]=Marie []=No id []=Null id"_s);
    row("technicians: null is none", "technicians", 200, "null", QString());
    row("technicians: an empty list", "technicians", 200, "[]", QString());
    // The body alone would be a valid empty list, so this row shows that the status decides before
    // the content is looked at.
    row("technicians: 201 is refused with the raw body", "technicians", 201, "[]", u"ApiException: 201 - []"_s);
    row("technicians: 204 is refused", "technicians", 204, "", u"ApiException: 204 - "_s);
    row("technicians: an error keeps its raw body", "technicians", 500, R"({"error":"down"})",
        uR"(ApiException: 500 - {"error":"down"})"_s);
    // The ending "..." limits the comparison to the kind of error, leaving the rest of its wording
    // open.
    row("technicians: an object is no list", "technicians", 200, R"({"technicians":[]})", u"TypeError: ..."_s);
    row("technicians: an element that is no object", "technicians", 200, R"(["t-1"])", u"TypeError: ..."_s);
    // The first element is valid, yet nothing of it is returned: a single bad record ends the
    // whole read.
    row("technicians: a name missing fails the whole list", "technicians", 200,
        R"([{"technician_id":"t-1","name":"Marie"},{"technician_id":"t-2"}])",
        uR"(TypeError: missing member "name")"_s);

    // Settings: any 2xx, the array under "settings".
    row("settings", "settings", 200,
        R"({"settings":[{"employee_id":"t-1","send_report_to_client":true},{"employee_id":"t-2"}]})",
        u"[t-1]=on [t-2]=off"_s);
    row("settings: any 2xx", "settings", 201, R"({"settings":[{"employee_id":"t-1","send_report_to_client":true}]})",
        u"[t-1]=on"_s);
    row("settings: absent is none", "settings", 200, "{}", QString());
    row("settings: null is none", "settings", 200, R"({"settings":null})", QString());
    row("settings: an empty body is none", "settings", 200, "", QString());
    // Unlike the technicians and the company, this read reports the text of the "error" member,
    // here Forbidden, and not the raw JSON.
    row("settings: the server's error text", "settings", 403, R"({"error":"Forbidden"})",
        u"ApiException: 403 - Forbidden"_s);
    row("settings: a text boolean fails", "settings", 200,
        R"({"settings":[{"employee_id":"t-1","send_report_to_client":"yes"}]})",
        uR"(TypeError: member "send_report_to_client" must be a JSON boolean, found string)"_s);

    // Company: exactly 200, an object.
    row("company", "company", 200, R"({"name":"Zelk","email":"office@zelk.test","logo":"AAEC"})",
        uR"("Zelk" "office@zelk.test" "AAEC")"_s);
    row("company: no logo", "company", 200, R"({"name":"Zelk","email":"e","logo":null})",
        uR"("Zelk" "e" <none>)"_s);
    row("company: 204 is refused", "company", 204, "", u"ApiException: 204 - "_s);
    row("company: 201 is refused with the raw body", "company", 201, "{}", u"ApiException: 201 - {}"_s);
    row("company: an error keeps its raw body", "company", 500, R"({"error":"down"})",
        uR"(ApiException: 500 - {"error":"down"})"_s);
    row("company: a list is no object", "company", 200, "[]", u"TypeError: ..."_s);
    // The optional logo may be null but is not converted from another type: the number 12 fails
    // the read.
    row("company: a logo that is no text", "company", 200, R"({"name":"Z","email":"e","logo":12})",
        uR"(TypeError: member "logo" must be a JSON string, found int)"_s);
    row("company: no JSON", "company", 200, "<html>", u"FormatException: ..."_s);
}

void TestSettingsApi::reads() {
    QFETCH(QString, operation);
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(QString, expected);
    const QByteArray path = operation == u"technicians" ? "/api/admin/technicians"
                            : operation == u"settings"  ? "/api/admin/employee-report-settings"
                                                        : "/api/admin/company";
    m_server.on("GET", path, TestServer::Reply::json(status, body));

    QString outcome;
    // Success and failure both end up in outcome, so one expected column serves for either.
    try {
        outcome = awaitTask(readSummary(*m_api, operation));
    } catch (...) {
        outcome = textOf(std::current_exception());
    }
    // chopped(3) removes the three dots: "TypeError: ..." leaves "TypeError: " as the required
    // beginning. The actual outcome goes into the failure message, as QVERIFY2 would not print it
    // otherwise.
    if (expected.endsWith(u"..."))
        QVERIFY2(outcome.startsWith(expected.chopped(3)), qPrintable(outcome));
    else
        QCOMPARE(outcome, expected);
    // Holds for the error rows too, so a refused status such as 500 must not lead to a second
    // attempt.
    QCOMPARE(m_server.requests().size(), 1);
    QCOMPARE(m_server.requests()[0].method, QByteArray("GET"));
    QCOMPARE(m_server.requests()[0].target, path);
    QCOMPARE(m_server.requests()[0].body, QByteArray());
    verifyCommonHeaders();
}

void TestSettingsApi::upsert_data() {
    QTest::addColumn<QString>("employeeId");
    QTest::addColumn<bool>("send");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<QByteArray>("target");
    QTest::addColumn<QByteArray>("sent");
    QTest::addColumn<QString>("error");

    const QByteArray base = "/api/admin/employee-report-settings/";
    QTest::newRow("on") << u"t-1"_s << true << 200 << QByteArray(R"({"employee_id":"t-1"})") << base + "t-1"
                        << QByteArray(R"({"send_report_to_client":true})") << QString();
    QTest::newRow("off") << u"t-1"_s << false << 200 << QByteArray() << base + "t-1"
                         << QByteArray(R"({"send_report_to_client":false})") << QString();
    // The id has to stay one path segment: the colon becomes %3A, the space %20, the slash %2F,
    // the question mark %3F, the hash %23 and the percent sign %25. Left as they are, the slash
    // would split the path and the question mark would start a query.
    QTest::newRow("an id encoded as a URI component")
        << u"uid:a b/c?d#e%"_s << true << 200 << QByteArray() << base + "uid%3Aa%20b%2Fc%3Fd%23e%25"
        << QByteArray(R"({"send_report_to_client":true})") << QString();
    // An empty id is not stopped on the client side: the request goes out with the path ending in
    // the slash of base.
    QTest::newRow("the empty id") << QString() << true << 200 << QByteArray() << base
                                  << QByteArray(R"({"send_report_to_client":true})") << QString();
    // The status must be exactly 200; another success status is reported as an error with the body
    // as it came, here text that is not JSON.
    QTest::newRow("201 is refused") << u"t-1"_s << true << 201 << QByteArray("created") << base + "t-1"
                                    << QByteArray(R"({"send_report_to_client":true})")
                                    << u"ApiException: 201 - created"_s;
    QTest::newRow("404 keeps its raw body")
        << u"t-9"_s << true << 404 << QByteArray(R"({"error":"Technician not found"})") << base + "t-9"
        << QByteArray(R"({"send_report_to_client":true})")
        << uR"(ApiException: 404 - {"error":"Technician not found"})"_s;
}

void TestSettingsApi::upsert() {
    QFETCH(QString, employeeId);
    QFETCH(bool, send);
    QFETCH(int, status);
    QFETCH(QByteArray, answer);
    QFETCH(QByteArray, target);
    QFETCH(QByteArray, sent);
    QFETCH(QString, error);
    // The prefix matches every PUT, so a wrongly encoded path is still answered and shows up in
    // the target comparison below instead of as an unrelated routing error. The lambda copies
    // status and answer because it stays registered after this function returns.
    m_server.onPrefix("PUT", "/", [=](const TestServer::Request &) { return TestServer::Reply::json(status, answer); });

    // awaitFailure yields a null pointer when the call succeeds, which textOf turns into the empty
    // text of the success rows.
    QCOMPARE(textOf(awaitFailure(m_api->upsertEmployeeReportSettings(employeeId, send))), error);
    QCOMPARE(m_server.requests().size(), 1);
    QCOMPARE(m_server.requests()[0].method, QByteArray("PUT"));
    QCOMPARE(m_server.requests()[0].target, target);
    QCOMPARE(m_server.requests()[0].body, sent);
    verifyCommonHeaders();
}

void TestSettingsApi::updateCompany_data() {
    // The optional carries the choice: without a value the logo key is left out of the body, and
    // with a value the key is written with that text.
    QTest::addColumn<std::optional<QString>>("logo");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<QByteArray>("sent");
    QTest::addColumn<QString>("error");

    // The name holds quotes and an accent on purpose: the quotes must be escaped in the JSON,
    // while é goes out as plain UTF-8. The bytes are compared whole, so key order and spacing
    // count as well.
    QTest::newRow("logo kept") << std::optional<QString>() << 200 << QByteArray("{}")
                               << QByteArray(R"({"name":"Zelk \"Café\"","email":"a@b"})") << QString();
    QTest::newRow("logo removed") << std::optional<QString>(u""_s) << 200 << QByteArray()
                                  << QByteArray(R"({"name":"Zelk \"Café\"","email":"a@b","logo":""})")
                                  << QString();
    QTest::newRow("new logo") << std::optional<QString>(u"iVBORw0KGgo="_s) << 200 << QByteArray()
                              << QByteArray(R"({"name":"Zelk \"Café\"","email":"a@b","logo":"iVBORw0KGgo="})")
                              << QString();
    QTest::newRow("204 is refused") << std::optional<QString>() << 204 << QByteArray()
                                    << QByteArray(R"({"name":"Zelk \"Café\"","email":"a@b"})")
                                    << u"ApiException: 204 - "_s;
    // "!!" is sent unchanged, so the client does not check the logo text itself; the refusal comes
    // from the server's answer.
    QTest::newRow("400 keeps its raw body")
        << std::optional<QString>(u"!!"_s) << 400 << QByteArray(R"({"error":"Field 'logo' must be base64 text"})")
        << QByteArray(R"({"name":"Zelk \"Café\"","email":"a@b","logo":"!!"})")
        << uR"(ApiException: 400 - {"error":"Field 'logo' must be base64 text"})"_s;
}

void TestSettingsApi::updateCompany() {
    QFETCH(std::optional<QString>, logo);
    QFETCH(int, status);
    QFETCH(QByteArray, answer);
    QFETCH(QByteArray, sent);
    QFETCH(QString, error);
    m_server.on("PUT", "/api/admin/company", TestServer::Reply::json(status, answer));

    // Name and email are fixed here and repeated in each row's expected body, so both places have
    // to change together.
    QCOMPARE(textOf(awaitFailure(m_api->updateCompanySettings(u"Zelk \"Café\""_s, u"a@b"_s, logo))), error);
    QCOMPARE(m_server.requests().size(), 1);
    QCOMPARE(m_server.requests()[0].method, QByteArray("PUT"));
    QCOMPARE(m_server.requests()[0].target, QByteArray("/api/admin/company"));
    QCOMPARE(m_server.requests()[0].body, sent);
    verifyCommonHeaders();
}

void TestSettingsApi::transportFailuresReachTheCaller() {
    // Nothing listens there any more.
    TestServer gone;
    QVERIFY(gone.listen());
    auto api = LoopbackApi::make(gone, "/api", {.key = u"k"_s});
    // The server listened just long enough for a client to be made for it; closing it now makes
    // the connections of the calls below fail.
    gone.close();
    // The braced list is evaluated from left to right before the loop body first runs, so the five
    // calls are awaited one after another and their failures kept for the checks.
    for (const std::exception_ptr &failure :
         {awaitFailure(api->getTechnicians()), awaitFailure(api->getEmployeeReportSettings()),
          awaitFailure(api->upsertEmployeeReportSettings(u"t"_s, true)), awaitFailure(api->getCompanySettings()),
          awaitFailure(api->updateCompanySettings(u"n"_s, u"e"_s, std::nullopt))}) {
        // Needed before the next check: a call that succeeded would give a null pointer, whose
        // empty text does not start with ApiException and would pass.
        QVERIFY(failure);
        // ApiException is the form used for a status the server answered with. No answer came
        // here, so the failure has to be of another kind.
        QVERIFY2(!textOf(failure).startsWith(u"ApiException"), qPrintable(textOf(failure)));
    }
}

// Provides a core application without a GUI, whose event loop the sockets and the awaited tasks
// need.
QTEST_GUILESS_MAIN(TestSettingsApi)
#include "tst_settings_api.moc"
