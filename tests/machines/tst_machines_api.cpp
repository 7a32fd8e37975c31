// The operations of ApiService on machines against a loopback server playing the main server:
// the export with its diagnostic lines, the exact statuses of create, update and delete, the
// bodies sent, the machine a create returns, and serials in paths.

#include "await_task.h"
#include "core/config/environment.h"
#include "loopback_api.h"
#include "machine_test_text.h"
#include "net/errors.h"
#include "services/api_service.h"
#include "test_environment.h"
#include "test_server.h"

#include <QLoggingCategory>
#include <QtTest>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Given to the service in initTestCase() and expected back by verifyCommonHeaders() after "Bearer
// ".
constexpr auto apiKey = "k3y-for-tests";

// A null pointer means that nothing was thrown and gives an empty text. The tables use the same
// empty text for success, so one comparison covers both outcomes.
QString textOf(const std::exception_ptr &error) {
    return error ? errorText(error) : QString();
}

// The debug lines written to the "zelk.api" category while it is installed.
class ApiLogCapture {
public:
    // The lines are cleared first, as they are static and may still hold those of an earlier
    // capture. The rule is needed because debug output of a category can be switched off, and then
    // the handler would never see it.
    ApiLogCapture() {
        s_lines.clear();
        QLoggingCategory::setFilterRules(u"zelk.api.debug=true"_s);
        m_previous = qInstallMessageHandler(&ApiLogCapture::handle);
    }
    // Puts the former handler back however the test is left, also when a failed comparison returns
    // early.
    ~ApiLogCapture() { qInstallMessageHandler(m_previous); }
    // A copy would restore the handler a second time when destroyed, so copying is ruled out.
    ApiLogCapture(const ApiLogCapture &) = delete;
    ApiLogCapture &operator=(const ApiLogCapture &) = delete;

    QStringList lines() const { return s_lines; }

private:
    // Static because Qt takes a plain function as its handler, with no object to go with it.
    // Messages of other types or categories are dropped during the capture and not passed on.
    // qstrcmp() also copes with a null category.
    static void handle(QtMsgType type, const QMessageLogContext &context, const QString &message) {
        if (type == QtDebugMsg && qstrcmp(context.category, "zelk.api") == 0)
            s_lines << message;
    }

    // Shared by all captures, since the static handler has no object to write to; two captures at
    // the same time would mix their lines.
    static inline QStringList s_lines;
    QtMessageHandler m_previous = nullptr;
};

QString raw(int i, const char *element) {
    return u"🔍 [API-DEBUG] Raw machine["_s + QString::number(i) + u"]: "_s + QString::fromUtf8(element);
}

QString parsed(int i, const char *serial, const char *typeId, const char *typeName) {
    return u"🔍 [API-DEBUG] Parsed machine["_s + QString::number(i) + u"]: sn="_s + QString::fromUtf8(serial) +
           u", typeId="_s + QString::fromUtf8(typeId) + u", typeName="_s + QString::fromUtf8(typeName);
}

// Expected last line of a successful fetch. The first number counts the machines with a type name
// that is not empty, the second all of them, also those that got no line of their own.
QString summary(int withTypeName, int total) {
    return u"🔍 [API-DEBUG] Machines with typeName: "_s + QString::number(withTypeName) + u'/' +
           QString::number(total);
}

// Reduces the machines to their serials, which is enough to compare content and order. An
// exception from the service passes through co_await to whoever awaits this task. The service is
// held by reference and must live until the task is done.
QCoro::Task<QStringList> fetchSerials(ApiService &api) {
    QStringList serials;
    for (const Machine &machine : co_await api.getMachines())
        serials << machine.serialNumber;
    co_return serials;
}

// Lets one test body run both operations. It is not a coroutine itself but hands on the service's
// task, so the arguments must outlive that task; changes() keeps them as locals. Any operation
// other than "update" deletes, and the body is then unused.
QCoro::Task<> change(ApiService &api, const QString &operation, const QString &serial,
                     const MachineUpdate &body) {
    if (operation == u"update")
        return api.updateMachine(serial, body);
    return api.deleteMachine(serial);
}

} // namespace

// Each test sets the server's answer, runs one operation to its end and compares the result or the
// error's text, then the request as the server received it. Most cases are rows of a table: the
// _data function fills the columns and the function of the same name runs once for each row.
class TestMachinesApi : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void getMachinesReadsEveryField();
    void fetchOutcomes_data();
    void fetchOutcomes();
    void diagnosticLines_data();
    void diagnosticLines();
    void creates_data();
    void creates();
    void changes_data();
    void changes();

private:
    void answerEverything(const TestServer::Reply &reply);
    void verifyCommonHeaders();

    TestServer m_server;
    std::unique_ptr<ApiService> m_api;
};

// The preferences are isolated before anything else runs, and the server listens before the
// service is made for it.
void TestMachinesApi::initTestCase() {
    TestEnvironment::isolatePreferences();
    QVERIFY(m_server.listen());
    m_api = LoopbackApi::make(m_server, "/api", {.key = QString::fromLatin1(apiKey)});
}

// Runs before each row as well as each plain test, so answers and requests of the previous one are
// gone. The checks for exactly one request depend on this.
void TestMachinesApi::init() {
    m_server.reset();
}

// Gives the same reply to all four methods on any path. A request with a wrong method or path is
// then still answered, and the test reports it by comparing the recorded method and target. The
// reply is captured by value, since the handler is called after this function has returned.
void TestMachinesApi::answerEverything(const TestServer::Reply &reply) {
    for (const QByteArray method : {"GET", "POST", "PUT", "DELETE"})
        m_server.onPrefix(method, "/", [reply](const TestServer::Request &) { return reply; });
}

// Checks the requests recorded so far and passes when there are none, so the callers compare the
// number of requests first. The content type is expected on requests without a body too.
void TestMachinesApi::verifyCommonHeaders() {
    for (const TestServer::Request &request : m_server.requests()) {
        QCOMPARE(request.header("Authorization"), QByteArray("Bearer ") + apiKey);
        QCOMPARE(request.header("Content-Type"), QByteArray("application/json"));
    }
}

void TestMachinesApi::getMachinesReadsEveryField() {
    // The two elements differ on purpose in how a value is missing: the first writes null for its
    // type, the second leaves site_location and pending_serial out. Both have to be read as unset.
    m_server.on("GET", "/api/machines/export", TestServer::Reply::json(200, R"({"machines":[
        {"serial_number":"uid:mt-default:acme:hall","customer_id":"acme","machine_type_id":null,
         "machine_type_name":null,"site_location":"site:acme:hall","pending_serial":"SN-77",
         "pending_since":"2025-04-01T09:00:00Z","serial_aliases":null,"alias_expires_at":null,"deleted_at":null},
        {"serial_number":"SN-1","customer_id":"beta","machine_type_id":"mt-espresso","machine_type_name":"Espresso",
         "serial_aliases":["OLD-1"],"alias_expires_at":"2025-07-01","deleted_at":"2025-03-01T08:00:00Z"}],
        "total":2})"));
    const std::vector<Machine> machines = awaitTask(m_api->getMachines());
    // Members that are not named here keep their defaults, so the comparison also shows that
    // nothing else was filled in.
    const std::vector<Machine> expected{
        Machine{.serialNumber = u"uid:mt-default:acme:hall"_s,
                .customerId = u"acme"_s,
                .siteLocation = u"site:acme:hall"_s,
                .pendingSerial = u"SN-77"_s,
                .pendingSince = u"2025-04-01T09:00:00Z"_s},
        Machine{.serialNumber = u"SN-1"_s,
                .customerId = u"beta"_s,
                .machineTypeId = u"mt-espresso"_s,
                .machineTypeName = u"Espresso"_s,
                .serialAliases = std::vector{u"OLD-1"_s},
                .aliasExpiresAt = u"2025-07-01"_s,
                .deletedAt = u"2025-03-01T08:00:00Z"_s},
    };
    // The sizes are compared first; the loop would otherwise index past the end of a shorter
    // answer.
    QCOMPARE(machines.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        QCOMPARE(machines[i], expected[i]); // in the server's order, the deleted one too
    QCOMPARE(m_server.requests().size(), 1);
    QCOMPARE(m_server.requests()[0].method, QByteArray("GET"));
    QCOMPARE(m_server.requests()[0].target, QByteArray("/api/machines/export"));
    QCOMPARE(m_server.requests()[0].body, QByteArray());
    verifyCommonHeaders();
}

// Rows for the fetch: which answers give a list, which give an empty one and which fail, with the
// text of the error.
void TestMachinesApi::fetchOutcomes_data() {
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QStringList>("serials");
    QTest::addColumn<QString>("error"); // the exact text, or its beginning when it ends with "..."

    // A row without an error text expects success. A failing row expects no serials, since nothing
    // is returned when the task throws.
    const auto row = [](const char *name, int status, const QByteArray &body, const QStringList &serials,
                        const QString &error = QString()) {
        QTest::newRow(name) << status << body << serials << error;
    };
    row("in the server's order", 200, R"({"machines":[{"serial_number":"B"},{"serial_number":"A"}]})",
        {u"B"_s, u"A"_s});
    // This row and the next four all give an empty list: an empty array, a missing key, null, an
    // empty body and a 204 are not errors for a fetch.
    row("empty list", 200, R"({"machines":[]})", {});
    row("key missing", 200, R"({"clients":[{"serial_number":"A"}]})", {});
    row("key null", 200, R"({"machines":null})", {});
    row("empty body", 200, "", {});
    row("any 2xx: 204 without body", 204, "", {});
    row("any 2xx: 202", 202, R"({"machines":[{"serial_number":"A"}]})", {u"A"_s});
    // One bad element fails the whole fetch: the valid "A" before it is not returned either.
    row("an element without serial fails the fetch", 200,
        R"({"machines":[{"serial_number":"A"},{"customer_id":"acme"}]})", {},
        uR"(TypeError: missing member "serial_number")"_s);
    row("a numeric serial fails the fetch", 200, R"({"machines":[{"serial_number":12}]})", {},
        uR"(TypeError: member "serial_number" must be a JSON string, found int)"_s);
    row("a non-text member fails the fetch", 200,
        R"({"machines":[{"serial_number":"A"},{"serial_number":"B","machine_type_id":4}]})", {},
        uR"(TypeError: member "machine_type_id" must be a JSON string, found int)"_s);
    row("element not an object", 200, R"({"machines":[{"serial_number":"A"},"B"]})", {},
        u"TypeError: expected a JSON object, found string"_s);
    row("list not an array", 200, R"({"machines":{"serial_number":"A"}})", {},
        u"TypeError: expected a JSON array, found object"_s);
    row("answer not an object", 200, "[]", {}, u"TypeError: expected a JSON object, found array"_s);
    // Only the beginning is compared, so the wording of the JSON parser's message stays open.
    row("answer not JSON", 200, "<html>", {}, u"FormatException: ..."_s);
    // The fetch takes the text out of the answer's "error" member, or "Unknown error" when there
    // is none. Create, update and delete put the raw body in their error instead.
    row("server error text", 500, R"({"error":"Database down"})", {}, u"ApiException: 500 - Database down"_s);
    row("refused without error text", 401, R"({})", {}, u"ApiException: 401 - Unknown error"_s);
}

void TestMachinesApi::fetchOutcomes() {
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(QStringList, serials);
    QFETCH(QString, error);
    m_server.on("GET", "/api/machines/export", TestServer::Reply::json(status, body));

    // Stays empty when the fetch throws, which is what the failing rows expect in their serials
    // column.
    QStringList received;
    QString failure;
    try {
        received = awaitTask(fetchSerials(*m_api));
    } catch (...) {
        failure = textOf(std::current_exception());
    }
    // The three dots are a marker and not part of the text: "FormatException: ..." is cut to
    // "FormatException: " and compared as a prefix.
    if (error.endsWith(u"..."))
        QVERIFY2(failure.startsWith(error.chopped(3)), qPrintable(failure));
    else
        QCOMPARE(failure, error);
    QCOMPARE(received, serials);
    // Holds for the failing rows too: after a 500 or a 401 the fetch is not repeated.
    QCOMPARE(m_server.requests().size(), 1);
}

void TestMachinesApi::diagnosticLines_data() {
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QStringList>("lines");

    // The summary is written even when there is nothing to count, as 0/0.
    QTest::newRow("no machines key: the summary alone") << QByteArray(R"({})") << QStringList{summary(0, 0)};
    QTest::newRow("machines null: the summary alone")
        << QByteArray(R"({"machines":null})") << QStringList{summary(0, 0)};
    QTest::newRow("empty body: the summary alone") << QByteArray() << QStringList{summary(0, 0)};
    // The lines come in groups and not machine by machine: first the raw ones, then the parsed
    // ones, then the summary. One of the two machines has a type name, hence 1/2.
    QTest::newRow("two machines: two of each, absent written as null")
        << QByteArray(R"({"machines":[
            {"serial_number":"SN-1","machine_type_id":"mt-e","machine_type_name":"Espresso"},
            {"serial_number":"uid:mt-default:generic:default","machine_type_id":null}]})")
        << QStringList{
               raw(0, R"({"serial_number":"SN-1","machine_type_id":"mt-e","machine_type_name":"Espresso"})"),
               raw(1, R"({"serial_number":"uid:mt-default:generic:default","machine_type_id":null})"),
               parsed(0, "SN-1", "mt-e", "Espresso"),
               parsed(1, "uid:mt-default:generic:default", "null", "null"), summary(1, 2)};
    // Three machines at most get lines, but the summary covers all five. A, D and E have a type
    // name, B has an empty one and C has none, which makes 3/5. B's empty name is printed as
    // nothing and C's absent one as null.
    QTest::newRow("five machines: three of each; an empty type name counts as none")
        << QByteArray(R"({"machines":[{"serial_number":"A","machine_type_name":"X"},
            {"serial_number":"B","machine_type_name":""},{"serial_number":"C","machine_type_id":""},
            {"serial_number":"D","machine_type_name":"Y"},{"serial_number":"E","machine_type_name":"type:default"}]})")
        << QStringList{raw(0, R"({"serial_number":"A","machine_type_name":"X"})"),
                       raw(1, R"({"serial_number":"B","machine_type_name":""})"),
                       raw(2, R"({"serial_number":"C","machine_type_id":""})"),
                       parsed(0, "A", "null", "X"),
                       parsed(1, "B", "null", ""),
                       parsed(2, "C", "", "null"),
                       summary(3, 5)};
    // The raw lines are written before the elements are read. The second element then fails, so no
    // parsed line follows, not even for the valid first one, and no summary.
    QTest::newRow("a bad element: the raw lines, nothing read")
        << QByteArray(R"({"machines":[{"serial_number":"A"},{"serial_number":1}]})")
        << QStringList{raw(0, R"({"serial_number":"A"})"), raw(1, R"({"serial_number":1})")};
    QTest::newRow("a refused answer: no line") << QByteArray(R"({"error":"no"})") << QStringList();
    // A serial that carries a line of its own and terminal escapes: each stays inside its line.
    QTest::newRow("a hostile serial: escaped, no line of its own")
        << QByteArray("{\"machines\":[{\"serial_number\":\"SN-1\\n🔍 [API-DEBUG] Parsed machine[1]: sn=forged"
                      "\\u001b[2J\xe2\x80\xa8\xc2\x85\x7f\",\"machine_type_name\":\"Esp\\r\"}]}")
        << QStringList{
               raw(0, "{\"serial_number\":\"SN-1\\n🔍 [API-DEBUG] Parsed machine[1]: sn=forged\\u001b[2J"
                      "\\u{2028}\\u{85}\\x7F\",\"machine_type_name\":\"Esp\\r\"}"),
               parsed(0, "SN-1\\n🔍 [API-DEBUG] Parsed machine[1]: sn=forged\\x1B[2J\\u{2028}\\u{85}\\x7F",
                      "null", "Esp\\r"),
               summary(1, 1)};
}

void TestMachinesApi::diagnosticLines() {
    QFETCH(QByteArray, body);
    QFETCH(QStringList, lines);
    // The row's name selects the status: the row starting with "a refused" is answered with 500,
    // the others with 200. Renaming that row changes what it tests.
    const int status = QByteArray(QTest::currentDataTag()).startsWith("a refused") ? 500 : 200;
    m_server.on("GET", "/api/machines/export", TestServer::Reply::json(status, body));

    // Installed just before the call and kept until the comparison, so it holds the lines of this
    // fetch alone.
    ApiLogCapture capture;
    // Two of the rows make the fetch throw. The error itself is checked in fetchOutcomes(); here
    // only the lines written up to that point matter.
    try {
        awaitTask(m_api->getMachines());
    } catch (...) {
    }
    QCOMPARE(capture.lines(), lines);
}

// Rows for create. "answer" is what the server replies and "sent" the exact body it must have
// received, so both directions are checked in one row.
void TestMachinesApi::creates_data() {
    QTest::addColumn<MachineCreate>("body");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<QByteArray>("sent");
    QTest::addColumn<QString>("expected"); // the returned machine described, or the error's text

    const MachineCreate full{.serialNumber = u"SN-1"_s,
                             .customerId = u"acme"_s,
                             .machineTypeId = u"mt-e"_s,
                             .siteLocation = u"site:acme:hall"_s};
    const QByteArray fullSent =
        R"({"serial_number":"SN-1","customer_id":"acme","machine_type_id":"mt-e","site_location":"site:acme:hall"})";
    // The type is empty here, not absent. The body sent leaves it out, yet the returned machine
    // keeps the empty text, as it is built from what was passed in.
    const MachineCreate unnamed{.customerId = u"acme"_s, .machineTypeId = u""_s};
    const auto row = [](const char *name, const MachineCreate &body, int status, const QByteArray &answer,
                        const QByteArray &sent, const QString &expected) {
        QTest::newRow(name) << body << status << answer << sent << expected;
    };

    // The serial comes from the answer, because the server may alter it: "SN-1" was sent and
    // "SN-1:2" came back. The answer's customer "other", its type name and its deletion date are
    // ignored, and the customer stays "acme".
    row("201: the answer's serial and the sent fields, nothing else", full, 201,
        R"({"serial_number":"SN-1:2","customer_id":"other","machine_type_name":"Espresso","deleted_at":"x"})",
        fullSent,
        describe(Machine{.serialNumber = u"SN-1:2"_s,
                         .customerId = u"acme"_s,
                         .machineTypeId = u"mt-e"_s,
                         .siteLocation = u"site:acme:hall"_s}));
    row("201 without serial sent: the server's choice", unnamed, 201,
        R"({"serial_number":"uid:mt-default:generic:default"})", R"({"customer_id":"acme"})",
        describe(Machine{.serialNumber = u"uid:mt-default:generic:default"_s,
                         .customerId = u"acme"_s,
                         .machineTypeId = u""_s}));
    // Only 201 counts as created. Any other 2xx is an error as well, and its text is the status, "
    // - " and the raw body.
    row("200 is refused with the raw body", full, 200, R"({"serial_number":"SN-1"})", fullSent,
        uR"(ApiException: 200 - {"serial_number":"SN-1"})"_s);
    // With an empty body the text ends right after the dash and its space.
    row("204 is refused", full, 204, "", fullSent, u"ApiException: 204 - "_s);
    row("an error answer keeps its raw body", full, 409, R"({"error":"In the bin"})", fullSent,
        uR"(ApiException: 409 - {"error":"In the bin"})"_s);
    row("201 without serial", full, 201, R"({"customer_id":"acme"})", fullSent,
        uR"(TypeError: missing member "serial_number")"_s);
    row("201 with a null serial", full, 201, R"({"serial_number":null})", fullSent,
        uR"(TypeError: member "serial_number" must be a JSON string, found null)"_s);
    row("201 with a numeric serial", full, 201, R"({"serial_number":12})", fullSent,
        uR"(TypeError: member "serial_number" must be a JSON string, found int)"_s);
    // An empty body is an error here, unlike in the fetch: without it there is no serial to
    // return.
    row("201 with an empty body", full, 201, "", fullSent, u"FormatException: ..."_s);
    row("201 with an array", full, 201, R"([{"serial_number":"SN-1"}])", fullSent,
        u"TypeError: expected a JSON object, found array"_s);
}

void TestMachinesApi::creates() {
    QFETCH(MachineCreate, body);
    QFETCH(int, status);
    QFETCH(QByteArray, answer);
    QFETCH(QByteArray, sent);
    QFETCH(QString, expected);
    answerEverything(TestServer::Reply::json(status, answer));

    // Holds either the described machine or the error's text, so one column is enough for both
    // kinds of row.
    QString outcome;
    try {
        // The key is chosen by the caller and must reach the server unchanged in the
        // Idempotency-Key header, compared below.
        outcome = describe(awaitTask(m_api->createMachine(body, u"key-of-the-form"_s)));
    } catch (...) {
        outcome = textOf(std::current_exception());
    }
    if (expected.endsWith(u"..."))
        QVERIFY2(outcome.startsWith(expected.chopped(3)), qPrintable(outcome));
    else
        QCOMPARE(outcome, expected);
    // One request even when the answer is refused: a create is not sent again by itself.
    QCOMPARE(m_server.requests().size(), 1);
    QCOMPARE(m_server.requests()[0].method, QByteArray("POST"));
    QCOMPARE(m_server.requests()[0].target, QByteArray("/api/admin/machines"));
    QCOMPARE(m_server.requests()[0].body, sent);
    QCOMPARE(m_server.requests()[0].header("Idempotency-Key"), QByteArray("key-of-the-form"));
    verifyCommonHeaders();
}

// Rows for update and delete in one table. The operation's name selects the call in change() and
// the method expected in changes().
void TestMachinesApi::changes_data() {
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QString>("serial");
    QTest::addColumn<MachineUpdate>("body");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<QByteArray>("target"); // as the server read it on the request line
    QTest::addColumn<QByteArray>("sent");
    QTest::addColumn<QString>("error"); // empty: success

    // It has no new serial, so the body expected for it has no serial_number: members left unset
    // are not sent in an update.
    const MachineUpdate reassign{
        .customerId = u"acme"_s, .machineTypeId = u"mt-e"_s, .siteLocation = u"site:hall"_s};
    const QByteArray reassignSent =
        R"({"customer_id":"acme","machine_type_id":"mt-e","site_location":"site:hall"})";
    const auto update = [](const char *name, const QString &serial, const MachineUpdate &body, int status,
                           const QByteArray &answer, const QByteArray &target, const QByteArray &sent,
                           const QString &error = QString()) {
        QTest::addRow("update: %s", name)
            << u"update"_s << serial << body << status << answer << target << sent << error;
    };
    // A delete has no body: the row carries a default MachineUpdate as a filler and expects
    // nothing to be sent.
    const auto remove = [](const char *name, const QString &serial, int status, const QByteArray &answer,
                           const QByteArray &target, const QString &error = QString()) {
        QTest::addRow("delete: %s", name) << u"delete"_s << serial << MachineUpdate() << status << answer
                                          << target << QByteArray() << error;
    };

    update("200", u"SN-1"_s, reassign, 200, "", "/api/admin/machines/SN-1", reassignSent);
    update("200 with a body", u"SN-1"_s, reassign, 200, R"({"serial_number":"SN-1"})",
           "/api/admin/machines/SN-1", reassignSent);
    // The path names the machine by its old serial and the body carries the new one. The colons
    // need no encoding within a path segment.
    update("rename a temporary serial: colons unchanged in the path", u"uid:mt-default:C001:hall"_s,
           {.serialNumber = u"SN-9"_s, .customerId = u"C001"_s}, 200, "",
           "/api/admin/machines/uid:mt-default:C001:hall",
           R"({"serial_number":"SN-9","customer_id":"C001"})");
    // Empty texts are sent in an update, where they clear the value, while unset members are left
    // out. A create drops an empty type instead.
    update("type and location cleared", u"SN-1"_s,
           {.customerId = u"acme"_s, .machineTypeId = u""_s, .siteLocation = u""_s}, 200, "",
           "/api/admin/machines/SN-1", R"({"customer_id":"acme","machine_type_id":"","site_location":""})");
    update("duplicate serial", u"SN-1:2"_s, reassign, 200, "", "/api/admin/machines/SN-1:2", reassignSent);
    // Update accepts exactly 200. A 204 or a 201 is an error, although both report success in
    // HTTP.
    update("204 is refused", u"SN-1"_s, reassign, 204, "", "/api/admin/machines/SN-1", reassignSent,
           u"ApiException: 204 - "_s);
    update("201 is refused with the raw body", u"SN-1"_s, reassign, 201, R"({"ok":true})",
           "/api/admin/machines/SN-1", reassignSent, uR"(ApiException: 201 - {"ok":true})"_s);
    update("an error answer keeps its raw body", u"SN-1"_s, reassign, 409,
           R"({"error":"The serial number SN-9 is already in use"})", "/api/admin/machines/SN-1",
           reassignSent, uR"(ApiException: 409 - {"error":"The serial number SN-9 is already in use"})"_s);

    // Delete accepts exactly 204; the rows further down show that a 200 is refused, with or
    // without a body.
    remove("204", u"SN-1"_s, 204, "", "/api/admin/machines/SN-1");
    remove("temporary serial as typed", u"uid:mt-espresso-20:C001:floor-2"_s, 204, "",
           "/api/admin/machines/uid:mt-espresso-20:C001:floor-2");
    // The serial has to stay a single path segment. Left as they are, the slash would start a new
    // segment, the question mark a query and the hash a fragment. The percent sign becomes %25, so
    // the server decodes it back to a plain percent sign.
    remove("slash, space, question mark, hash and percent encoded", u"A/B C?D#E%F"_s, 204, "",
           "/api/admin/machines/A%2FB%20C%3FD%23E%25F");
    // É is U+00C9, two bytes in UTF-8, C3 and 89, and each byte is encoded on its own: %C3%89.
    remove("accents encoded as UTF-8", u"SÉRIE-1"_s, 204, "", "/api/admin/machines/S%C3%89RIE-1");
    remove("unreserved characters unchanged", u"a-b.c_d~e"_s, 204, "", "/api/admin/machines/a-b.c_d~e");
    // A bare ".." would be resolved as the parent and turn the path into /api/admin/. Its dots are
    // therefore encoded, while the row above shows that a dot inside a longer serial is not.
    remove("dot-dot stays one segment", u".."_s, 204, "", "/api/admin/machines/%2E%2E");
    remove("200 is refused", u"SN-1"_s, 200, "", "/api/admin/machines/SN-1", u"ApiException: 200 - "_s);
    remove("200 with a body is refused with it", u"SN-1"_s, 200, R"({"deleted":true})",
           "/api/admin/machines/SN-1", uR"(ApiException: 200 - {"deleted":true})"_s);
    remove("404 keeps its raw body", u"SN-1"_s, 404, R"({"error":"Machine not found"})",
           "/api/admin/machines/SN-1", uR"(ApiException: 404 - {"error":"Machine not found"})"_s);
}

void TestMachinesApi::changes() {
    QFETCH(QString, operation);
    QFETCH(QString, serial);
    QFETCH(MachineUpdate, body);
    QFETCH(int, status);
    QFETCH(QByteArray, answer);
    QFETCH(QByteArray, target);
    QFETCH(QByteArray, sent);
    QFETCH(QString, error);
    answerEverything(TestServer::Reply::json(status, answer));

    // Success leaves no exception, which textOf() turns into the empty text that the successful
    // rows expect.
    QCOMPARE(textOf(awaitFailure(change(*m_api, operation, serial, body))), error);
    QCOMPARE(m_server.requests().size(), 1);
    QCOMPARE(m_server.requests()[0].method,
             operation == u"update" ? QByteArray("PUT") : QByteArray("DELETE"));
    // The target is compared as it stood on the request line, before any decoding, so the percent
    // encoding itself is checked.
    QCOMPARE(m_server.requests()[0].target, target);
    QCOMPARE(m_server.requests()[0].body, sent);
    verifyCommonHeaders();
}

// The service and the loopback server need an event loop but no window, so a core application is
// enough and the test runs without a display.
QTEST_GUILESS_MAIN(TestMachinesApi)
#include "tst_machines_api.moc"
