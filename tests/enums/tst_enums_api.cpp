// The operations of ApiService on the enumerations export and on machine types, against a
// loopback server playing the main server: methods, paths with their encodings, bodies, the
// statuses each operation accepts, the records returned, the diagnostic lines of a fetched
// export, and transport failures reaching the caller.

#include "await_task.h"
#include "core/config/environment.h"
#include "loopback_api.h"
#include "net/errors.h"
#include "net/transport_error.h"
#include "services/api_service.h"
#include "test_environment.h"
#include "test_server.h"

#include <QLoggingCategory>
#include <QtTest>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Drives one ApiService over real HTTP against a loopback server and checks both ends of each
// call: what the caller receives and what the server recorded. The server and the service are
// built once and shared, while the server's replies, its request log and the captured log lines
// start afresh for each test and each data row. A test first registers its reply, then runs the
// operation to its end, and only then reads the outcome, the recorded requests and apiLog. Most
// tests come in pairs, where the _data function fills a table and its partner runs once per row.
constexpr auto apiKey = "k3y-for-tests";
const QByteArray exportPath = "/api/enums/export";

// A null pointer, meaning the operation succeeded, becomes an empty string, so a row that expects
// success can leave its error column empty and still be compared with the same QCOMPARE.
QString textOf(const std::exception_ptr &error) {
    return error ? errorText(error) : QString();
}

// What a fetched export holds, in one line: the company's members, then each machine type and
// site location by identifier ("-" marks a deleted one).
QString summary(const EnumsData &enums) {
    const auto shown = [](const std::optional<QString> &text) { return text ? *text : u"<none>"_s; };
    QStringList types;
    // Nothing is sorted or filtered, so a change of order or a dropped deleted entry shows up in
    // the text. A deleted type "a" named "A" gives "-a=A".
    for (const MachineType &type : enums.machineTypes)
        types << (type.isDeleted() ? u"-"_s : QString()) + type.machineTypeId + u'=' + type.name;
    QStringList locations;
    for (const SiteLocation &location : enums.siteLocations)
        locations << (location.isDeleted() ? u"-"_s : QString()) + location.slug;
    // With empty lists the separators remain, which is why expected texts read "types ; locations
    // " with a space at the very end.
    return u"company "_s + shown(enums.company.companyId) + u'/' + shown(enums.company.companyName) + u'/' +
           shown(enums.company.logo) + u"; types "_s + types.join(u' ') + u"; locations "_s +
           locations.join(u' ');
}

// The lines written to the zelk.api category while a test captures them.
QStringList apiLog;
// Holds the handler that init replaced, and is null outside a test. captureApiLog passes on to it
// whatever it does not keep.
QtMessageHandler previousHandler = nullptr;

// Keeps the bare message text, before any output pattern is applied, and keeps it for every
// severity. A warning in this category would therefore also break the tests that expect apiLog to
// be empty. Messages of other categories go on to the earlier handler, so Qt Test still sees them.
void captureApiLog(QtMsgType type, const QMessageLogContext &context, const QString &message) {
    if (context.category && QByteArrayView(context.category) == "zelk.api") {
        apiLog << message;
        return;
    }
    if (previousHandler)
        previousHandler(type, context, message);
}

// Turns the operation column of a data row into a service call and hands back the service's own
// task for the caller to await. Only an update uses newName. Any text other than "create" or
// "update" ends in the deletion, so a new operation needs its branch before the last line.
QCoro::Task<> change(ApiService &api, QString operation, QString name, QString newName) {
    // This fixed key has to match the Idempotency-Key value that machineTypeChanges expects on the
    // request.
    if (operation == u"create")
        return api.createMachineType(name, u"key-of-the-form"_s);
    if (operation == u"update")
        return api.updateMachineType(name, newName);
    return api.deleteMachineType(name);
}

} // namespace

// Qt Test calls the slots itself: initTestCase once, then init and cleanup around every test
// function and every single data row. Tests can thus count requests from zero, but must register
// their replies anew each time.
class TestEnumsApi : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void getEnumsReadsEveryField();
    void getEnumsOutcomes_data();
    void getEnumsOutcomes();
    void debugLines_data();
    void debugLines();
    void machineTypeChanges_data();
    void machineTypeChanges();
    void transportFailuresReachTheCaller_data();
    void transportFailuresReachTheCaller();

private:
    // Every request, whatever its method and path, gets this reply.
    void answerEverything(const TestServer::Reply &reply);
    void verifyCommonHeaders();

    // Declared before m_api so that it is destroyed after it: members go in reverse order, and the
    // service is gone before the server it talks to.
    TestServer m_server;
    std::unique_ptr<ApiService> m_api;
};

void TestEnumsApi::initTestCase() {
    TestEnvironment::isolatePreferences();
    QVERIFY(m_server.listen());
    m_api = LoopbackApi::make(m_server, "/api", {.key = QString::fromLatin1(apiKey)});
    // Turns the category's debug output on whatever its built-in default is. Without these
    // messages debugLines would have nothing to compare.
    QLoggingCategory::setFilterRules(u"zelk.api.debug=true"_s);
}

// The reset matters to the tests that require requests().size() to be exactly 1, and the cleared
// apiLog to those that compare it whole: leftovers of an earlier row would make them fail.
void TestEnumsApi::init() {
    m_server.reset();
    apiLog.clear();
    previousHandler = qInstallMessageHandler(captureApiLog);
}

void TestEnumsApi::cleanup() {
    // The handler is put back before the pointer is cleared. In the other order, a message of
    // another category arriving in between would find no previousHandler and be lost.
    qInstallMessageHandler(previousHandler);
    previousHandler = nullptr;
}

void TestEnumsApi::answerEverything(const TestServer::Reply &reply) {
    // The prefix "/" covers any path, so a request with a wrong method or a badly encoded name
    // still gets the row's status. The mistake then shows in the comparison of method and target,
    // with both values printed, and not as an unrelated error. The reply is captured by value
    // because the handler outlives this call.
    for (const QByteArray method : {"GET", "POST", "PUT", "DELETE"})
        m_server.onPrefix(method, "/", [reply](const TestServer::Request &) { return reply; });
}

// A failing check here returns from this helper only: the calling test is marked as failed but
// carries on with its next line.
void TestEnumsApi::verifyCommonHeaders() {
    // Without this check an empty request log would pass, since the loop would have nothing to
    // compare.
    QVERIFY(!m_server.requests().isEmpty());
    for (const TestServer::Request &request : m_server.requests()) {
        QCOMPARE(request.header("Authorization"), QByteArray("Bearer ") + apiKey);
        QCOMPARE(request.header("Content-Type"), QByteArray("application/json"));
    }
}

// The sample mixes present, null and absent optional fields: mt-1 has a null deleted_at, the
// kitchen has neither customer_id nor deleted_at, and the expected records leave these fields out
// in both cases. Since mt-2 comes before mt-1, the comparison also proves that the server's order
// is kept.
void TestEnumsApi::getEnumsReadsEveryField() {
    m_server.on("GET", exportPath, TestServer::Reply::json(200, R"({
        "company":{"company_id":"c1","company_name":"Zelk Coffee","logo":"data:image/png;base64,iVBO"},
        "machine_types":[
          {"machine_type_id":"mt-2","name":"Grinder","deleted_at":"2025-03-01T08:00:00Z"},
          {"machine_type_id":"mt-1","name":"Espresso","deleted_at":null}],
        "site_locations":[
          {"slug":"site:kitchen","name":"Kitchen"},
          {"slug":"acme:hall","name":"Hall","customer_id":"acme","deleted_at":"2024-12-31"}]})"));
    const EnumsData enums = awaitTask(m_api->getEnums());
    const EnumsData expected{
        Company{u"c1"_s, u"Zelk Coffee"_s, u"data:image/png;base64,iVBO"_s},
        {MachineType{u"mt-2"_s, u"Grinder"_s, u"2025-03-01T08:00:00Z"_s},
         MachineType{u"mt-1"_s, u"Espresso"_s}},
        {SiteLocation{u"site:kitchen"_s, u"Kitchen"_s},
         SiteLocation{u"acme:hall"_s, u"Hall"_s, u"acme"_s, u"2024-12-31"_s}},
    };
    // The JSON texts are compared first because a mismatch prints both of them, while QVERIFY only
    // reports false. The equality check after it covers anything the JSON form might not show.
    QCOMPARE(enums.toJson().serialize(), expected.toJson().serialize());
    QVERIFY(enums == expected);
    QCOMPARE(m_server.requests().size(), 1);
    QCOMPARE(m_server.requests()[0].method, QByteArray("GET"));
    QCOMPARE(m_server.requests()[0].target, exportPath);
    QCOMPARE(m_server.requests()[0].body, QByteArray());
    verifyCommonHeaders();
}

void TestEnumsApi::getEnumsOutcomes_data() {
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("expected"); // the summary of what was read, or the error's text
                                           // ("..." at the end: its beginning)

    const QString empty = u"company <none>/<none>/<none>; types ; locations "_s;
    const QByteArray one = R"({"machine_types":[{"machine_type_id":"mt-1","name":"Espresso"}]})";
    // The typed parameters convert each literal to its column's type. Streamed directly, a string
    // literal would be stored as a QString and not fit the QByteArray column.
    const auto row = [](const char *name, int status, const QByteArray &body, const QString &expected) {
        QTest::newRow(name) << status << body << expected;
    };

    row("200", 200, one, u"company <none>/<none>/<none>; types mt-1=Espresso; locations "_s);
    row("any 2xx: 201", 201, one, u"company <none>/<none>/<none>; types mt-1=Espresso; locations "_s);
    row("any 2xx: 204 without body", 204, "", empty);
    row("an empty body is an empty export", 200, "", empty);
    row("an empty object", 200, "{}", empty);
    row("without machine types", 200, R"({"company":null,"site_locations":[{"slug":"s","name":"S"}]})",
        u"company <none>/<none>/<none>; types ; locations s"_s);
    row("deleted entries kept", 200,
        R"({"machine_types":[{"machine_type_id":"a","name":"A","deleted_at":"x"}],
                 "site_locations":[{"slug":"s","name":"S","deleted_at":"y"}]})",
        u"company <none>/<none>/<none>; types -a=A; locations -s"_s);
    // One bad entry costs the whole export: the valid mt-1 before it is not returned, and the text
    // names the offending member and the type found, here the number 2.
    row("a malformed machine type fails the fetch", 200,
        R"({"machine_types":[{"machine_type_id":"mt-1","name":"Espresso"},{"machine_type_id":2,"name":"X"}]})",
        uR"(TypeError: member "machine_type_id" must be a JSON string, found int)"_s);
    row("a malformed site location fails the fetch", 200, R"({"site_locations":[{"slug":"s"}]})",
        uR"(TypeError: missing member "name")"_s);
    row("a company that is no object fails the fetch", 200, R"({"company":"Zelk","machine_types":[]})",
        uR"(TypeError: member "company" must be a JSON object, found string)"_s);
    row("a list that is no array", 200, R"({"site_locations":"none"})",
        uR"(TypeError: member "site_locations" must be a JSON array, found string)"_s);
    row("an answer that is no object", 200, "[]", u"TypeError: expected a JSON object, found array"_s);
    // The part after the prefix is left open, so the parser's own wording is not pinned down.
    row("an answer that is no JSON", 200, "<html>", u"FormatException: ..."_s);
    // These rows fix where the error text comes from. A JSON body gives its "error" string, a null
    // one gives "Unknown error", and a body that is not JSON is used as it stands, so an empty
    // body leaves nothing after "302 - ".
    row("the server's error text", 500, R"({"error":"Database down"})",
        u"ApiException: 500 - Database down"_s);
    row("refused without error text", 403, R"({"error":null})", u"ApiException: 403 - Unknown error"_s);
    row("refused with a text body", 502, "Bad gateway", u"ApiException: 502 - Bad gateway"_s);
    row("a redirect is refused", 302, "", u"ApiException: 302 - "_s);
}

void TestEnumsApi::getEnumsOutcomes() {
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(QString, expected);
    m_server.on("GET", exportPath, TestServer::Reply::json(status, body));

    QString outcome;
    try {
        outcome = summary(awaitTask(m_api->getEnums()));
    } catch (...) {
        // Catches whatever is thrown, so success and failure both end as one string and a row that
        // expected the other kind prints what really happened.
        outcome = textOf(std::current_exception());
    }
    if (expected.endsWith(u"..."))
        QVERIFY2(outcome.startsWith(expected.chopped(3)), qPrintable(outcome));
    else
        QCOMPARE(outcome, expected);
    // Together these two checks say that the single request went to the export, so neither an
    // error status nor a redirect led to a second one.
    QCOMPARE(m_server.requests().size(), 1);
    QCOMPARE(m_server.requestsTo("GET", exportPath).size(), 1);
}

void TestEnumsApi::debugLines_data() {
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QStringList>("lines");

    // Joins the members as raw text, with a comma before each but the first, and does not check
    // them. That lets a row slip a malformed entry in after a valid one.
    const auto types = [](std::initializer_list<const char *> members) -> QByteArray {
        QByteArray json = R"({"machine_types":[)";
        bool first = true;
        for (const char *member : members) {
            json += (first ? "" : ",") + QByteArray(member);
            first = false;
        }
        return json + "]}";
    };
    const char *espresso = R"({"machine_type_id":"mt-1","name":"Espresso"})";
    const char *grinder = R"({"machine_type_id":"mt-2","name":"Grinder","deleted_at":"2025-01-01"})";
    const char *filter = R"({"machine_type_id":"mt-3","name":"Filtre à café"})";
    const char *bean = R"({"machine_type_id":"mt-4","name":"Bean to cup"})";

    QTest::newRow("no machine types member: a total of 0")
        << 200 << QByteArray(R"({"site_locations":[]})")
        << QStringList{u"🔍 [API-DEBUG] Total machine types: 0"_s};
    QTest::newRow("an empty body: a total of 0")
        << 200 << QByteArray() << QStringList{u"🔍 [API-DEBUG] Total machine types: 0"_s};
    QTest::newRow("one type") << 200 << types({espresso})
                              << QStringList{u"🔍 [API-DEBUG] MachineType[0]: id=mt-1, name=Espresso"_s,
                                             u"🔍 [API-DEBUG] Total machine types: 1"_s};
    QTest::newRow("three types, a deleted one among them")
        << 200 << types({espresso, grinder, filter})
        << QStringList{u"🔍 [API-DEBUG] MachineType[0]: id=mt-1, name=Espresso"_s,
                       u"🔍 [API-DEBUG] MachineType[1]: id=mt-2, name=Grinder"_s,
                       u"🔍 [API-DEBUG] MachineType[2]: id=mt-3, name=Filtre à café"_s,
                       u"🔍 [API-DEBUG] Total machine types: 3"_s};
    // The index is the position in the export, and the total counts entries, not distinct types:
    // grinder appears twice and is deleted, yet both times it adds to the 5.
    QTest::newRow("five types: the first three, and all of them counted")
        << 200 << types({grinder, espresso, bean, filter, grinder})
        << QStringList{u"🔍 [API-DEBUG] MachineType[0]: id=mt-2, name=Grinder"_s,
                       u"🔍 [API-DEBUG] MachineType[1]: id=mt-1, name=Espresso"_s,
                       u"🔍 [API-DEBUG] MachineType[2]: id=mt-4, name=Bean to cup"_s,
                       u"🔍 [API-DEBUG] Total machine types: 5"_s};
    // The first entry is valid and still gets no line, so the lines may be written only once the
    // whole export has been decoded.
    QTest::newRow("a fetch that fails to decode writes nothing")
        << 200 << types({espresso, R"({"name":"X"})"}) << QStringList();
    QTest::newRow("a refused fetch writes nothing")
        << 500 << QByteArray(R"({"error":"boom"})") << QStringList();
}

void TestEnumsApi::debugLines() {
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(QStringList, lines);
    m_server.on("GET", exportPath, TestServer::Reply::json(status, body));

    // Lines exactly when the export was fetched and read.
    const std::exception_ptr failure = awaitFailure(m_api->getEnums());
    QCOMPARE(failure == nullptr, !lines.isEmpty());
    QCOMPARE(apiLog, lines);
    // Never the key.
    for (const QString &line : std::as_const(apiLog))
        QVERIFY2(!line.contains(QLatin1String(apiKey)), qPrintable(line));
}

void TestEnumsApi::machineTypeChanges_data() {
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("newName");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<QByteArray>("target"); // as the server read it on the request line
    QTest::addColumn<QByteArray>("sent");
    QTest::addColumn<QString>("error"); // empty: success

    // Leaving out the error argument marks a row as a success. Creations and deletions pass {} for
    // newName, which change ignores for them.
    const auto row = [](const char *name, const char *operation, const QString &typeName,
                        const QString &newName, int status, const QByteArray &answer, const char *method,
                        const QByteArray &target, const QByteArray &sent, const QString &error = QString()) {
        QTest::newRow(name) << QString::fromLatin1(operation) << typeName << newName << status << answer
                            << QByteArray(method) << target << sent << error;
    };

    // Create: exactly 201, the name sent as given.
    row("create", "create", u"Espresso"_s, {}, 201, "", "POST", "/api/admin/machine-types",
        R"({"type":"Espresso"})");
    row("create: an answer body is ignored", "create", u"Espresso"_s, {}, 201,
        R"({"machine_type_id":"mt-9"})", "POST", "/api/admin/machine-types", R"({"type":"Espresso"})");
    // The service does not trim: the outer spaces are sent, the quotes are escaped for JSON and
    // the accents travel as plain UTF-8.
    row("create: the name as given, spaces, quotes and accents", "create", u" Café \"crème\" "_s, {}, 201, "",
        "POST", "/api/admin/machine-types", R"({"type":" Café \"crème\" "})");
    row("create: 200 is refused with the raw body", "create", u"Espresso"_s, {}, 200, R"({"ok":true})",
        "POST", "/api/admin/machine-types", R"({"type":"Espresso"})",
        uR"(ApiException: 200 - {"ok":true})"_s);
    row("create: 204 is refused", "create", u"Espresso"_s, {}, 204, "", "POST", "/api/admin/machine-types",
        R"({"type":"Espresso"})", u"ApiException: 204 - "_s);
    // Unlike the export, which extracts the "error" string, these operations report the body
    // untouched, JSON braces included.
    row("create: an error keeps its raw body", "create", u"Espresso"_s, {}, 409,
        R"({"error":"Type already exists"})", "POST", "/api/admin/machine-types", R"({"type":"Espresso"})",
        uR"(ApiException: 409 - {"error":"Type already exists"})"_s);

    // Update: exactly 200, the old name in the path, the new one in the body.
    row("update", "update", u"Espresso"_s, u"Espresso Pro"_s, 200, "", "PUT",
        "/api/admin/machine-types/Espresso", R"({"type":"Espresso Pro"})");
    row("update: to its own name", "update", u"Espresso"_s, u"Espresso"_s, 200, "{}", "PUT",
        "/api/admin/machine-types/Espresso", R"({"type":"Espresso"})");
    row("update: 204 is refused", "update", u"Espresso"_s, u"X"_s, 204, "", "PUT",
        "/api/admin/machine-types/Espresso", R"({"type":"X"})", u"ApiException: 204 - "_s);
    row("update: 201 is refused", "update", u"Espresso"_s, u"X"_s, 201, "created", "PUT",
        "/api/admin/machine-types/Espresso", R"({"type":"X"})", u"ApiException: 201 - created"_s);
    row("update: 404 keeps its raw body", "update", u"Gone"_s, u"X"_s, 404, R"({"error":"not found"})", "PUT",
        "/api/admin/machine-types/Gone", R"({"type":"X"})",
        uR"(ApiException: 404 - {"error":"not found"})"_s);

    // Delete: exactly 204, no body.
    row("delete", "delete", u"Espresso"_s, {}, 204, "", "DELETE", "/api/admin/machine-types/Espresso", "");
    row("delete: 200 is refused", "delete", u"Espresso"_s, {}, 200, "deleted", "DELETE",
        "/api/admin/machine-types/Espresso", "", u"ApiException: 200 - deleted"_s);
    row("delete: 500 keeps its raw body", "delete", u"Espresso"_s, {}, 500, "Type in use", "DELETE",
        "/api/admin/machine-types/Espresso", "", u"ApiException: 500 - Type in use"_s);

    // A name is one path segment, whatever it holds.
    row("update: a slash", "update", u"Grinder/Mill"_s, u"Grinder"_s, 200, "", "PUT",
        "/api/admin/machine-types/Grinder%2FMill", R"({"type":"Grinder"})");
    row("update: a question mark", "update", u"What?"_s, u"Why?"_s, 200, "", "PUT",
        "/api/admin/machine-types/What%3F", R"({"type":"Why?"})");
    row("update: a hash", "update", u"#1"_s, u"#2"_s, 200, "", "PUT", "/api/admin/machine-types/%231",
        R"({"type":"#2"})");
    // Both special characters are encoded once: "%" becomes %25 and the space %20, giving
    // "100%25%20Arabica".
    row("update: a percent sign", "update", u"100% Arabica"_s, u"Arabica"_s, 200, "", "PUT",
        "/api/admin/machine-types/100%25%20Arabica", R"({"type":"Arabica"})");
    row("delete: a slash", "delete", u"a/b"_s, {}, 204, "", "DELETE", "/api/admin/machine-types/a%2Fb", "");
    // Only the question mark needs encoding, as it would start the query. "=" is legal inside a
    // path segment and stays.
    row("delete: a question mark", "delete", u"a?b=c"_s, {}, 204, "", "DELETE",
        "/api/admin/machine-types/a%3Fb=c", "");
    row("delete: a hash", "delete", u"a#b"_s, {}, 204, "", "DELETE", "/api/admin/machine-types/a%23b", "");
    // The name is literal text, not an already encoded slash. Its "%" must become %25, or the
    // server would decode the segment to "/".
    row("delete: a percent sign", "delete", u"%2F"_s, {}, 204, "", "DELETE", "/api/admin/machine-types/%252F",
        "");
    row("delete: accents and spaces", "delete", u"Café crème"_s, {}, 204, "", "DELETE",
        "/api/admin/machine-types/Caf%C3%A9%20cr%C3%A8me", "");
    // Both characters are allowed in a path segment, so encoding them would change the expected
    // target without need.
    row("delete: a colon and an at sign stay", "delete", u"uid:a@b"_s, {}, 204, "", "DELETE",
        "/api/admin/machine-types/uid:a@b", "");
    // Dots normally need no encoding, but a bare ".." segment means the parent: resolving it would
    // turn the path into /api/admin/ and lose the name. Hence %2E%2E.
    row("delete: a dot-dot name stays one segment", "delete", u".."_s, {}, 204, "", "DELETE",
        "/api/admin/machine-types/%2E%2E", "");
}

void TestEnumsApi::machineTypeChanges() {
    QFETCH(QString, operation);
    QFETCH(QString, name);
    QFETCH(QString, newName);
    QFETCH(int, status);
    QFETCH(QByteArray, answer);
    QFETCH(QByteArray, method);
    QFETCH(QByteArray, target);
    QFETCH(QByteArray, sent);
    QFETCH(QString, error);
    // The reply has to be registered before the operation starts.
    answerEverything(TestServer::Reply::json(status, answer));

    const std::exception_ptr failure = awaitFailure(change(*m_api, operation, name, newName));
    QCOMPARE(textOf(failure), error);
    if (!error.isEmpty()) {
        // The text alone does not prove the type. The caller must also be able to read the status
        // and the raw body from the exception itself.
        const auto refused = errorAs<ApiException>(failure);
        QVERIFY(refused);
        QCOMPARE(refused->statusCode(), status);
        QCOMPARE(refused->error(), QString::fromUtf8(answer));
    }
    QCOMPARE(m_server.requests().size(), 1);
    QCOMPARE(m_server.requests()[0].method, method);
    QCOMPARE(m_server.requests()[0].target, target);
    QCOMPARE(m_server.requests()[0].body, sent);
    // Only a creation carries a key, so updates and deletions are expected to have an empty value
    // here.
    QCOMPARE(m_server.requests()[0].header("Idempotency-Key"),
             operation == u"create"_s ? QByteArray("key-of-the-form") : QByteArray());
    verifyCommonHeaders();
    QVERIFY(apiLog.isEmpty()); // only the export is logged
}

void TestEnumsApi::transportFailuresReachTheCaller_data() {
    QTest::addColumn<QString>("operation");
    QTest::newRow("getEnums") << u"get"_s;
    QTest::newRow("createMachineType") << u"create"_s;
    QTest::newRow("updateMachineType") << u"update"_s;
    QTest::newRow("deleteMachineType") << u"delete"_s;
}

void TestEnumsApi::transportFailuresReachTheCaller() {
    QFETCH(QString, operation);
    // Brings the export and the three changes under one call, with the service as a parameter
    // because the same operation runs first on m_api and then on the offline service.
    const auto run = [&](ApiService &api) {
        return operation == u"get" ? awaitFailure(api.getEnums())
                                   : awaitFailure(change(api, operation, u"Espresso"_s, u"Grinder"_s));
    };

    // The connection dropped before any answer.
    answerEverything(TestServer::Reply::dropped());
    const auto dropped = errorAs<TransportError>(run(*m_api));
    QVERIFY(dropped);
    // The server was reached and closed the connection without replying, which is reported as a
    // different kind from the refused connection further down.
    QCOMPARE(dropped->kind(), TransportError::Kind::HttpProtocol);
    // A dropped connection is not retried by the service, not even for a plain GET.
    QCOMPARE(m_server.requests().size(), 1);

    // Nobody listening.
    TestServer closed;
    QVERIFY(closed.listen());
    const QString url = closed.baseUrl() + u"/api"_s;
    closed.close();
    // Set before the offline service is created and initialised, so that it is in place when that
    // service starts.
    Environment::setCurrent(Environment::parse("ZELK_LEDGER_API_URL=" + url.toUtf8()));
    ApiService offline(CredentialStore(TestEnvironment::uniqueKeychainService()));
    awaitTask(offline.init());
    const auto refused = errorAs<TransportError>(run(offline));
    QVERIFY(refused);
    QCOMPARE(refused->kind(), TransportError::Kind::Socket);
    // The current environment is shared beyond this row, so it points back to the main server,
    // with the same /api prefix as in initTestCase, before the next row runs.
    Environment::setCurrent(
        Environment::parse("ZELK_LEDGER_API_URL=" + m_server.baseUrl().toUtf8() + "/api"));
    QVERIFY(apiLog.isEmpty());
}

// Supplies a main function with a QCoreApplication, whose event loop the sockets and tasks need,
// but without a GUI. The .moc include has to follow because the Q_OBJECT class is defined in this
// source file and not in a header.
QTEST_GUILESS_MAIN(TestEnumsApi)
#include "tst_enums_api.moc"
