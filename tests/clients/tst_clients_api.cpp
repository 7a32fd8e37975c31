// The operations of ApiService on clients, signatories and site locations against a loopback
// server playing the main server: methods, paths with their encodings, bodies, the exact
// statuses each operation accepts, and the records they return.

#include "await_task.h"
#include "client_test_text.h"
#include "loopback_api.h"
#include "net/errors.h"
#include "services/api_service.h"
#include "test_environment.h"
#include "test_server.h"

#include <QtTest>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Used twice: initTestCase() gives it to the service and verifyCommonHeaders() expects it back
// after "Bearer ", so both sides follow a change made here.
constexpr auto apiKey = "k3y-for-tests";

// A null pointer stands for success and becomes an empty string, which is what the data rows use
// as their "no error" value. The tests can therefore compare outcomes without a separate success
// flag.
QString textOf(const std::exception_ptr &error) {
    return error ? errorText(error) : QString();
}

// The identifiers of the records a fetch returned, in order.
QCoro::Task<QStringList> fetchIds(ApiService &api, QString kind) {
    QStringList ids;
    // The kind strings are the names listed in fetchOutcomes_data(). Whatever matches neither of
    // the first two is fetched as site locations, so a new kind needs its own branch here.
    if (kind == u"clients") {
        for (const Client &client : co_await api.getClients())
            ids << client.customerId;
    } else if (kind == u"signatories") {
        for (const Signatory &signatory : co_await api.getSignatories())
            ids << signatory.slug;
    } else {
        for (const SiteLocation &location : co_await api.getSiteLocations())
            ids << location.slug;
    }
    // Reached when the fetch did not throw. A failing fetch leaves through the exception instead,
    // so the caller never sees a partial list.
    co_return ids;
}

// The values cover the cases of the body writer: an accent, an empty e-mail, a line break, an
// unset phone number, a whole-number latitude and a negative longitude. creates_data() spells out
// the JSON they must produce, so the two change together.
const ClientCreate newClient{u"Café du Port"_s, u""_s, u"1 quai Nord\nBrest"_s, std::nullopt, 48.0, -4.4861};
const SignatoryCreate newSignatory{u"acme-corporation"_s, u"Jean Dupont"_s};
const SiteLocationCreate newLocation{u"Hall"_s, u"acme-corporation"_s};
// Without a customer the request must leave customer_id out altogether: the expected body is
// {"name":"Kitchen"}, with no null member.
const SiteLocationCreate newGenericLocation{u"Kitchen"_s, std::nullopt};

// The Idempotency-Key of the record being created, as its form gives it.
const QString formKey = u"3f2c8a9e-5b1d-4e7a-9c6f-0a1b2c3d4e5f"_s;

// Runs the create of the given kind and describes the record it returned.
QCoro::Task<QString> create(ApiService &api, QString kind) {
    // The record is turned into text so that creates() can hold a success and an error message in
    // the same string column.
    if (kind == u"client")
        co_return describe(co_await api.createClient(newClient, formKey));
    if (kind == u"signatory")
        co_return describe(co_await api.createSignatory(newSignatory, formKey));
    if (kind == u"location")
        co_return describe(co_await api.createSiteLocation(newLocation, formKey));
    // Serves the kind "generic location", but also any string not matched above. A mistyped kind
    // would therefore send the Kitchen request rather than stop the run, unlike in change().
    co_return describe(co_await api.createSiteLocation(newGenericLocation, formKey));
}

// The names the renames send: as given, untrimmed.
const QString signatoryName = u" Jean  Dupont "_s;
const QString locationName = u"Grand hall"_s;

// A plain function, not a coroutine: it hands back the task of the chosen operation, so its
// reference parameters are not kept in a coroutine frame of its own. The operation names are those
// in the rows of changes_data().
QCoro::Task<> change(ApiService &api, const QString &operation, const QString &id) {
    // Both ways of giving no value are used: the empty e-mail and phone number must be sent as "",
    // while the unset longitude must be absent from the body. A create differs, since it leaves an
    // empty e-mail out.
    if (operation == u"updateClient")
        return api.updateClient(id, ClientUpdate{u"Acme"_s, u""_s, u"1 rue"_s, u""_s, 48.0, std::nullopt});
    if (operation == u"deleteClient")
        return api.deleteClient(id);
    if (operation == u"updateSignatory")
        return api.updateSignatory(id, signatoryName);
    if (operation == u"deleteSignatory")
        return api.deleteSignatory(id);
    if (operation == u"updateSiteLocation")
        return api.updateSiteLocation(id, locationName);
    if (operation == u"deleteSiteLocation")
        return api.deleteSiteLocation(id);
    // Ends the process on a mistyped row. As qFatal() does not return, no task has to be returned
    // after it.
    qFatal("unknown operation %s", qPrintable(operation));
}

} // namespace

// One server and one service are shared by the whole run, and init() clears the server between
// tests. Qt Test pairs each function with the one of the same name ending in _data and runs it
// once per row, so a case is added as a row and not as a new slot.
class TestClientsApi : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void getClientsReadsEveryField();
    void getSignatoriesKeepsSoftDeletedOnes();
    void getSiteLocationsFromTheEnumerationsExport();
    void fetchOutcomes_data();
    void fetchOutcomes();
    void creates_data();
    void creates();
    void changes_data();
    void changes();

private:
    // Every request, whatever its method and path, gets this reply.
    void answerEverything(const TestServer::Reply &reply);
    void verifyCommonHeaders();

    // Declared before m_api so that it is destroyed after it: members go in reverse order, and the
    // service never outlives the server it talks to.
    TestServer m_server;
    std::unique_ptr<ApiService> m_api;
};

// Runs once, before the tests. The preferences are isolated before a service exists. If the server
// cannot listen, QVERIFY leaves the function with m_api still null, and Qt Test then runs none of
// the test functions.
void TestClientsApi::initTestCase() {
    TestEnvironment::isolatePreferences();
    QVERIFY(m_server.listen());
    // The "/api" prefix becomes part of the base URL, which is why the expected request targets
    // begin with it.
    m_api = LoopbackApi::make(m_server, "/api", {.key = QString::fromLatin1(apiKey)});
}

// Qt Test calls this before each test function and before each data row. The tests expect exactly
// one recorded request, so requests or routes left from the previous row would make them fail.
void TestClientsApi::init() {
    m_server.reset();
}

// Routing on the bare prefix "/" lets a request with a wrong method or path still get its answer.
// The mistake then shows in the comparison of the recorded method or target, where the actual
// value is printed.
void TestClientsApi::answerEverything(const TestServer::Reply &reply) {
    // The handler keeps its own copy of the reply, because it is called after this function and
    // its reference parameter are gone.
    for (const QByteArray method : {"GET", "POST", "PUT", "DELETE"})
        m_server.onPrefix(method, "/", [reply](const TestServer::Request &) { return reply; });
}

// Passes when nothing was recorded, so the tests check the number of requests first. A failed
// QCOMPARE leaves just this helper: the test is marked as failed, but its caller carries on.
void TestClientsApi::verifyCommonHeaders() {
    for (const TestServer::Request &request : m_server.requests()) {
        QCOMPARE(request.header("Authorization"), QByteArray("Bearer ") + apiKey);
        // Expected on requests without a body too: the tests of fetches and deletions also come
        // through here.
        QCOMPARE(request.header("Content-Type"), QByteArray("application/json"));
    }
}

// The two records differ in what they leave out. The first has an integer latitude, 48, that must
// be read as 48.0, and an e-mail that is present but empty. The second has a null latitude, which
// must equal a field never set, just like its missing longitude.
void TestClientsApi::getClientsReadsEveryField() {
    m_server.on("GET", "/api/clients/export", TestServer::Reply::json(200, R"({"clients":[
        {"customer_id":"zeta","name":"Zeta","email":"","latitude":48,"longitude":2.3522},
        {"customer_id":"acme-corporation","name":"Acme Corporation","email":"contact@acme.fr",
         "address":"1 rue de la Paix\n75002 Paris","phone_number":"+33140000000","latitude":null,
         "deleted_at":"2025-01-05T14:07:00.000Z"}],"total":2})"));
    const std::vector<Client> clients = awaitTask(m_api->getClients());
    const std::vector<Client> expected{
        Client{.customerId = u"zeta"_s,
               .name = u"Zeta"_s,
               .email = u""_s,
               .latitude = 48.0,
               .longitude = 2.3522},
        Client{.customerId = u"acme-corporation"_s,
               .name = u"Acme Corporation"_s,
               .email = u"contact@acme.fr"_s,
               .address = u"1 rue de la Paix\n75002 Paris"_s,
               .phoneNumber = u"+33140000000"_s,
               .deletedAt = u"2025-01-05T14:07:00.000Z"_s},
    };
    // Must come before the loop: QCOMPARE returns from the test on a mismatch, so clients[i] is
    // not read past the end when fewer records arrive.
    QCOMPARE(clients.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        QCOMPARE(clients[i], expected[i]); // in the server's order, the deleted one too
    QCOMPARE(m_server.requests().size(), 1);
    QCOMPARE(m_server.requests()[0].method, QByteArray("GET"));
    // The target is compared whole, so a query string added to the fetch would fail here.
    QCOMPARE(m_server.requests()[0].target, QByteArray("/api/clients/export"));
    QCOMPARE(m_server.requests()[0].body, QByteArray());
    verifyCommonHeaders();
}

void TestClientsApi::getSignatoriesKeepsSoftDeletedOnes() {
    m_server.on("GET", "/api/signatories/export", TestServer::Reply::json(200, R"({"signatories":[
        {"slug":"jean-dupont","customer_id":"acme","name":"Jean Dupont","deleted_at":"2025-03-01T08:00:00Z"},
        {"slug":"marie-curie","customer_id":"acme","name":"Marie Curie","deleted_at":null}]})"));
    const std::vector<Signatory> signatories = awaitTask(m_api->getSignatories());
    QCOMPARE(signatories.size(), size_t(2));
    // The extra parentheses keep the commas inside the braces from being taken as separators
    // between the macro's arguments.
    QCOMPARE(signatories[0],
             (Signatory{u"jean-dupont"_s, u"acme"_s, u"Jean Dupont"_s, u"2025-03-01T08:00:00Z"_s}));
    QVERIFY(signatories[0].isDeleted());
    // The record was sent with "deleted_at":null and is compared with one built without that
    // field: null and absent must give the same result.
    QCOMPARE(signatories[1], (Signatory{u"marie-curie"_s, u"acme"_s, u"Marie Curie"_s}));
    QCOMPARE(m_server.requests().size(), 1);
    QCOMPARE(m_server.requests()[0].method, QByteArray("GET"));
    QCOMPARE(m_server.requests()[0].target, QByteArray("/api/signatories/export"));
    verifyCommonHeaders();
}

// The export carries more than site locations. The machine types and the company around the list
// must neither disturb the reading nor end up in the result.
void TestClientsApi::getSiteLocationsFromTheEnumerationsExport() {
    m_server.on("GET", "/api/enums/export", TestServer::Reply::json(200, R"({
        "machine_types":[{"id":1,"name":"Espresso"}],
        "site_locations":[
          {"slug":"site:kitchen","name":"Kitchen"},
          {"slug":"acme:hall","name":"Hall","customer_id":"acme"},
          {"slug":"acme:old","name":"Old","customer_id":"acme","deleted_at":"2024-12-31"}],
        "company":{"name":"Zelk"}})"));
    const std::vector<SiteLocation> locations = awaitTask(m_api->getSiteLocations());
    QCOMPARE(locations.size(), size_t(3));
    // No customer_id in the answer and none in the expected record: this is how a generic location
    // is represented.
    QCOMPARE(locations[0], (SiteLocation{u"site:kitchen"_s, u"Kitchen"_s}));
    QCOMPARE(locations[1], (SiteLocation{u"acme:hall"_s, u"Hall"_s, u"acme"_s}));
    // The deletion date is kept as the text received. A date without a time, "2024-12-31", comes
    // back unchanged.
    QCOMPARE(locations[2], (SiteLocation{u"acme:old"_s, u"Old"_s, u"acme"_s, u"2024-12-31"_s}));
    QCOMPARE(m_server.requests().size(), 1);
    QCOMPARE(m_server.requests()[0].method, QByteArray("GET"));
    QCOMPARE(m_server.requests()[0].target, QByteArray("/api/enums/export"));
    verifyCommonHeaders();
}

// Builds the same fifteen outcomes for each of the three kinds, 45 rows in all, so that the three
// fetches are held to the same rules. An outcome added inside the loop applies to all of them.
void TestClientsApi::fetchOutcomes_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QByteArray>("path");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QStringList>("ids");
    QTest::addColumn<QString>("error"); // the exact text, or its beginning when it ends with "..."

    // What differs between the kinds: name selects the branch of fetchIds() and starts the row's
    // title, and key is the list's member in the answer. The records first and second must carry
    // the identifiers "a" and "b", which the rows expect, and malformed must fail with
    // malformedError.
    struct Kind {
        const char *name;
        const char *key;
        QByteArray path;
        QByteArray first;
        QByteArray second;
        QByteArray malformed;
        QString malformedError;
    };
    // Each malformed record breaks in another way: a number sent as a string, a missing
    // identifier, and a string member holding a number.
    const Kind kinds[] = {
        {"clients", "clients", "/api/clients/export", R"({"customer_id":"a","name":"A"})",
         R"({"customer_id":"b","name":"B","deleted_at":"2025-01-01"})",
         R"({"customer_id":"c","name":"C","latitude":"48.1"})",
         uR"(TypeError: member "latitude" must be a JSON number, found string)"_s},
        {"signatories", "signatories", "/api/signatories/export",
         R"({"slug":"a","customer_id":"c","name":"A"})",
         R"({"slug":"b","customer_id":"c","name":"B","deleted_at":"2025-01-01"})",
         R"({"customer_id":"c","name":"C"})", uR"(TypeError: missing member "slug")"_s},
        {"site_locations", "site_locations", "/api/enums/export", R"({"slug":"a","name":"A"})",
         R"({"slug":"b","name":"B","customer_id":"c","deleted_at":"2025-01-01"})",
         R"({"slug":"c","name":"C","customer_id":3})",
         uR"(TypeError: member "customer_id" must be a JSON string, found int)"_s},
    };
    for (const Kind &k : kinds) {
        // The key with its quotes, ready to be joined into a body: for clients, "{" + key + ":[]}"
        // gives {"clients":[]}.
        const QByteArray key = QByteArray("\"") + k.key + "\"";
        // Leaving out the last argument means that the fetch must succeed, as an empty error text
        // is compared with an empty failure.
        const auto row = [&](const char *what, int status, const QByteArray &body, const QStringList &ids,
                             const QString &error = QString()) {
            // The kind in the title keeps the rows distinct across the loop, as in "clients: empty
            // list" and "signatories: empty list".
            QTest::addRow("%s: %s", k.name, what)
                << QString::fromLatin1(k.name) << k.path << status << body << ids << error;
        };
        // The deleted record "b" is sent ahead of "a", so sorting by identifier or dropping
        // deleted records would both change the expected result.
        row("in the server's order, deleted ones too", 200,
            "{" + key + ":[" + k.second + "," + k.first + "]}", {u"b"_s, u"a"_s});
        row("other members ignored", 200, R"({"x":[1],)" + key + ":[" + k.first + R"(],"y":null})", {u"a"_s});
        row("empty list", 200, "{" + key + ":[]}", {});
        // A missing key, a null key and an empty body all count as an empty list. A list of the
        // wrong type does not: the row with {} in its place expects a TypeError.
        row("key missing", 200, R"({"other":[]})", {});
        row("key null", 200, "{" + key + ":null}", {});
        row("empty body", 200, "", {});
        // Fetches accept statuses that the other operations refuse: a 204 is an error for a create
        // and for an update.
        row("any 2xx: 204 without body", 204, "", {});
        row("any 2xx: 201", 201, "{" + key + ":[" + k.first + "]}", {u"a"_s});
        // The valid record comes first, yet no identifier is expected: one bad element discards
        // the ones already read.
        row("one malformed element fails the fetch", 200,
            "{" + key + ":[" + k.first + "," + k.malformed + "]}", {}, k.malformedError);
        row("element not an object", 200, "{" + key + ":[" + k.first + R"(,"a"]})", {},
            u"TypeError: expected a JSON object, found string"_s);
        row("list not an array", 200, "{" + key + ":{}}", {},
            u"TypeError: expected a JSON array, found object"_s);
        row("answer not an object", 200, "[]", {}, u"TypeError: expected a JSON object, found array"_s);
        // The trailing "..." asks fetchOutcomes() for a comparison of the beginning alone, leaving
        // the rest of the parser's message free.
        row("answer not JSON", 200, "<html>", {}, u"FormatException: ..."_s);
        // A failed fetch reports the text of the answer's "error" member, or "Unknown error" when
        // there is none. Creates and changes report the raw body instead, as their own rows show.
        row("server error text", 500, R"({"error":"Database down"})", {},
            u"ApiException: 500 - Database down"_s);
        row("refused without error text", 403, R"({})", {}, u"ApiException: 403 - Unknown error"_s);
    }
}

void TestClientsApi::fetchOutcomes() {
    QFETCH(QString, kind);
    QFETCH(QByteArray, path);
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(QStringList, ids);
    QFETCH(QString, error);
    m_server.on("GET", path, TestServer::Reply::json(status, body));

    QStringList received;
    QString failure;
    // Any exception is turned into text, so that a fetch that fails when it should succeed shows
    // up as a readable mismatch with the expected error.
    try {
        received = awaitTask(fetchIds(*m_api, kind));
    } catch (...) {
        failure = textOf(std::current_exception());
    }
    // chopped(3) removes the dots: "FormatException: ..." requires a failure starting with
    // "FormatException: ".
    if (error.endsWith(u"..."))
        QVERIFY2(failure.startsWith(error.chopped(3)), qPrintable(failure));
    else
        QCOMPARE(failure, error);
    // Checked after failures too: received is assigned only when the fetch returns, so it is still
    // empty and matches the empty list of the error rows.
    QCOMPARE(received, ids);
    // The first count proves that the request went to the right path, the second that nothing else
    // was sent, such as a retry after the 500.
    QCOMPARE(m_server.requestsTo("GET", path).size(), 1);
    QCOMPARE(m_server.requests().size(), 1);
}

// Each kind has a row for 201, the one status accepted, and rows for refused statuses and unusable
// answers. The body expected in "sent" is the same whatever the answer, since it is written before
// the answer is known.
void TestClientsApi::creates_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<QByteArray>("path");
    QTest::addColumn<QByteArray>("sent");
    QTest::addColumn<QString>("expected"); // the returned record described, or the error's text

    // Compared as text, so the order of the members and the form of the numbers count: 48.0 must
    // keep its decimal. In this raw string \n is a backslash and an n, the JSON escape of the
    // address's line break. The empty e-mail and the unset phone number are absent.
    const QByteArray clientBody =
        R"({"name":"Café du Port","address":"1 quai Nord\nBrest","latitude":48.0,"longitude":-4.4861})";
    // The record is the assigned identifier and the fields of the request as they were given
    // (the empty e-mail too, though it was not sent), never the answer's other members.
    const QString createdClient = describe(Client{.customerId = u"caf-du-port"_s,
                                                  .name = u"Café du Port"_s,
                                                  .email = u""_s,
                                                  .address = u"1 quai Nord\nBrest"_s,
                                                  .latitude = 48.0,
                                                  .longitude = -4.4861});
    const auto row = [](const char *name, const char *kind, int status, const QByteArray &answer,
                        const QByteArray &path, const QByteArray &sent, const QString &expected) {
        QTest::newRow(name) << QString::fromLatin1(kind) << status << answer << path << sent << expected;
    };

    // The answer contradicts the request on the name, the e-mail and the latitude, so any field
    // copied from it would show in the described record.
    row("client: 201 gives the new customer ID and the sent fields", "client", 201,
        R"({"customer_id":"caf-du-port","name":"Another name","email":"x@y.fr","phone_number":"01",
            "latitude":1,"deleted_at":"2025-01-01"})",
        "/api/admin/clients", clientBody, createdClient);
    // The answer holds a usable customer ID and is still refused: the status is judged before the
    // body is read.
    row("client: 200 is refused with the raw body", "client", 200, R"({"customer_id":"caf-du-port"})",
        "/api/admin/clients", clientBody, uR"(ApiException: 200 - {"customer_id":"caf-du-port"})"_s);
    // With an empty body the message ends right after the separator, so the trailing space in the
    // expected text matters.
    row("client: 202 is refused", "client", 202, "", "/api/admin/clients", clientBody,
        u"ApiException: 202 - "_s);
    row("client: an error answer keeps its raw body", "client", 400, R"({"error":"Name is required"})",
        "/api/admin/clients", clientBody, uR"(ApiException: 400 - {"error":"Name is required"})"_s);
    // A 201 does not suffice: without a string customer_id no record can be built. This row and
    // the next three tell apart a missing member, a null, a number and an answer that is not an
    // object.
    row("client: 201 without customer ID", "client", 201, R"({"id":"caf-du-port"})", "/api/admin/clients",
        clientBody, uR"(TypeError: missing member "customer_id")"_s);
    row("client: 201 with a null customer ID", "client", 201, R"({"customer_id":null})", "/api/admin/clients",
        clientBody, uR"(TypeError: member "customer_id" must be a JSON string, found null)"_s);
    row("client: 201 with a numeric customer ID", "client", 201, R"({"customer_id":17})",
        "/api/admin/clients", clientBody,
        uR"(TypeError: member "customer_id" must be a JSON string, found int)"_s);
    row("client: 201 with an array", "client", 201, R"(["caf-du-port"])", "/api/admin/clients", clientBody,
        u"TypeError: expected a JSON object, found array"_s);

    const QByteArray signatoryBody = R"({"customer_id":"acme-corporation","name":"Jean Dupont"})";
    row("signatory: 201 gives the new slug and the sent fields", "signatory", 201,
        R"({"slug":"jean-dupont","customer_id":"other","name":"X","deleted_at":"2025-01-01"})",
        "/api/admin/signatories", signatoryBody,
        describe(Signatory{u"jean-dupont"_s, u"acme-corporation"_s, u"Jean Dupont"_s}));
    row("signatory: 200 is refused with the raw body", "signatory", 200, R"({"slug":"jean-dupont"})",
        "/api/admin/signatories", signatoryBody, uR"(ApiException: 200 - {"slug":"jean-dupont"})"_s);
    row("signatory: 201 without slug", "signatory", 201, R"({"customer_id":"acme-corporation"})",
        "/api/admin/signatories", signatoryBody, uR"(TypeError: missing member "slug")"_s);
    // The refused body is plain text, which shows that it is reported without being parsed as
    // JSON.
    row("signatory: 409 keeps its raw body", "signatory", 409, "already there", "/api/admin/signatories",
        signatoryBody, u"ApiException: 409 - already there"_s);

    // The answer's null customer_id must not replace the one sent: the record stays with
    // "acme-corporation".
    row("location: 201 gives the new slug and the sent fields", "location", 201,
        R"({"slug":"acme-corporation:hall","customer_id":null})", "/api/admin/site-locations",
        R"({"name":"Hall","customer_id":"acme-corporation"})",
        describe(SiteLocation{u"acme-corporation:hall"_s, u"Hall"_s, u"acme-corporation"_s}));
    // The kind "generic location" goes to the last line of create(), and the described record has
    // no customer, as in the request.
    row("location: generic, the customer ID left out", "generic location", 201, R"({"slug":"kitchen"})",
        "/api/admin/site-locations", R"({"name":"Kitchen"})",
        describe(SiteLocation{u"kitchen"_s, u"Kitchen"_s}));
    row("location: 204 is refused", "location", 204, "", "/api/admin/site-locations",
        R"({"name":"Hall","customer_id":"acme-corporation"})", u"ApiException: 204 - "_s);
    row("location: 201 with a numeric slug", "generic location", 201, R"({"slug":5})",
        "/api/admin/site-locations", R"({"name":"Kitchen"})",
        uR"(TypeError: member "slug" must be a JSON string, found int)"_s);
}

void TestClientsApi::creates() {
    QFETCH(QString, kind);
    QFETCH(int, status);
    QFETCH(QByteArray, answer);
    QFETCH(QByteArray, path);
    QFETCH(QByteArray, sent);
    QFETCH(QString, expected);
    // Set for all methods and paths, so even a misdirected create gets its answer and is caught by
    // the comparisons below.
    answerEverything(TestServer::Reply::json(status, answer));

    QString outcome;
    try {
        outcome = awaitTask(create(*m_api, kind));
    } catch (...) {
        outcome = textOf(std::current_exception());
    }
    // One comparison covers both cases, as the outcome is either the described record or the
    // error's text.
    QCOMPARE(outcome, expected);
    // Holds for the refused statuses too: a create that fails is not sent again by the service.
    QCOMPARE(m_server.requests().size(), 1);
    QCOMPARE(m_server.requests()[0].method, QByteArray("POST"));
    QCOMPARE(m_server.requests()[0].target, path);
    QCOMPARE(m_server.requests()[0].body, sent);
    // The key must arrive exactly as the caller gave it, whatever the answer; a key generated by
    // the service would fail here.
    QCOMPARE(m_server.requests()[0].header("Idempotency-Key"), formKey.toLatin1());
    verifyCommonHeaders();
}

// Updates and renames accept 200 alone, deletions 204 alone; the rows give each group the other's
// status to prove it. The remaining rows are about how an identifier is written into the path.
void TestClientsApi::changes_data() {
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QString>("id");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<QByteArray>("target"); // as the server read it on the request line
    QTest::addColumn<QByteArray>("sent");
    QTest::addColumn<QString>("error"); // empty: success

    // The empty e-mail and phone number are sent as "", unlike in a create, and the unset
    // longitude is left out.
    const QByteArray clientBody =
        R"({"name":"Acme","email":"","address":"1 rue","phone_number":"","latitude":48.0})";
    const QByteArray signatoryBody = R"({"name":" Jean  Dupont "})";
    const QByteArray locationBody = R"({"name":"Grand hall"})";
    const auto row = [](const char *name, const char *operation, const QString &id, int status,
                        const QByteArray &answer, const char *method, const QByteArray &target,
                        const QByteArray &sent, const QString &error = QString()) {
        QTest::newRow(name) << QString::fromLatin1(operation) << id << status << answer << QByteArray(method)
                            << target << sent << error;
    };

    // Clients: the customer ID as a path segment.
    row("update client", "updateClient", u"acme-corporation"_s, 200, "", "PUT",
        "/api/admin/clients/acme-corporation", clientBody);
    // An unencoded slash would split the identifier into two segments: a/b must arrive as a%2Fb.
    row("update client: slash encoded", "updateClient", u"a/b"_s, 200, "", "PUT", "/api/admin/clients/a%2Fb",
        clientBody);
    // The colon stays as it is for clients and signatories, but becomes %3A for site locations.
    // The two encodings are not interchangeable.
    row("update client: colon kept", "updateClient", u"uid:1"_s, 200, "", "PUT", "/api/admin/clients/uid:1",
        clientBody);
    // Accents are encoded byte by byte from UTF-8, so é gives %C3%A9, and a space gives %20 and
    // not a plus sign.
    row("update client: spaces and accents encoded", "updateClient", u"café du port"_s, 200, "", "PUT",
        "/api/admin/clients/caf%C3%A9%20du%20port", clientBody);
    // Left as they are, the question mark would start a query and the hash a fragment, cutting the
    // customer ID down to "a".
    row("update client: question mark and hash encoded", "updateClient", u"a?b#c"_s, 200, "", "PUT",
        "/api/admin/clients/a%3Fb%23c", clientBody);
    row("update client: 204 is refused", "updateClient", u"acme"_s, 204, "", "PUT", "/api/admin/clients/acme",
        clientBody, u"ApiException: 204 - "_s);
    row("update client: 201 is refused with the raw body", "updateClient", u"acme"_s, 201, R"({"ok":true})",
        "PUT", "/api/admin/clients/acme", clientBody, uR"(ApiException: 201 - {"ok":true})"_s);
    row("update client: an error answer keeps its raw body", "updateClient", u"acme"_s, 404,
        R"({"error":"Client not found"})", "PUT", "/api/admin/clients/acme", clientBody,
        uR"(ApiException: 404 - {"error":"Client not found"})"_s);
    row("delete client", "deleteClient", u"acme-corporation"_s, 204, "", "DELETE",
        "/api/admin/clients/acme-corporation", "");
    row("delete client: slash, space and colon", "deleteClient", u"a/b c:d"_s, 204, "", "DELETE",
        "/api/admin/clients/a%2Fb%20c:d", "");
    // Percent-encoding normally leaves dots alone, but a bare ".." segment can be resolved as the
    // parent path, which would turn the target into another one. Both dots are therefore encoded.
    row("delete client: dot-dot stays one segment", "deleteClient", u".."_s, 204, "", "DELETE",
        "/api/admin/clients/%2E%2E", "");
    row("delete client: 200 is refused with the raw body", "deleteClient", u"acme"_s, 200,
        R"({"deleted":true})", "DELETE", "/api/admin/clients/acme", "",
        uR"(ApiException: 200 - {"deleted":true})"_s);

    // Signatories: the slug as a path segment; the name as given.
    row("rename signatory", "updateSignatory", u"jean-dupont"_s, 200, "", "PUT",
        "/api/admin/signatories/jean-dupont", signatoryBody);
    row("rename signatory: colon kept, space encoded", "updateSignatory", u"acme:jean 2"_s, 200, "", "PUT",
        "/api/admin/signatories/acme:jean%202", signatoryBody);
    row("rename signatory: 204 is refused", "updateSignatory", u"jean"_s, 204, "", "PUT",
        "/api/admin/signatories/jean", signatoryBody, u"ApiException: 204 - "_s);
    row("delete signatory", "deleteSignatory", u"acme:jean/2"_s, 204, "", "DELETE",
        "/api/admin/signatories/acme:jean%2F2", "");
    row("delete signatory: 200 is refused with the raw body", "deleteSignatory", u"jean"_s, 200, "gone",
        "DELETE", "/api/admin/signatories/jean", "", u"ApiException: 200 - gone"_s);

    // Site locations: the slug as a URI component.
    row("rename location", "updateSiteLocation", u"kitchen-2"_s, 200, "", "PUT",
        "/api/admin/site-locations/kitchen-2", locationBody);
    // The same kind of slug keeps its colon in the signatory rows; here acme:hall must become
    // acme%3Ahall.
    row("rename location: colon encoded", "updateSiteLocation", u"acme:hall"_s, 200, "", "PUT",
        "/api/admin/site-locations/acme%3Ahall", locationBody);
    row("rename location: 500 keeps its raw body", "updateSiteLocation", u"acme:hall"_s, 500,
        R"({"error":"boom"})", "PUT", "/api/admin/site-locations/acme%3Ahall", locationBody,
        uR"(ApiException: 500 - {"error":"boom"})"_s);
    // All three characters in one slug: "site:kitchen 2/b" becomes site%3Akitchen%202%2Fb, still a
    // single segment.
    row("delete location: colon, slash and space encoded", "deleteSiteLocation", u"site:kitchen 2/b"_s, 204,
        "", "DELETE", "/api/admin/site-locations/site%3Akitchen%202%2Fb", "");
    row("delete location: 200 is refused", "deleteSiteLocation", u"site:kitchen"_s, 200, "", "DELETE",
        "/api/admin/site-locations/site%3Akitchen", "", u"ApiException: 200 - "_s);
}

void TestClientsApi::changes() {
    QFETCH(QString, operation);
    QFETCH(QString, id);
    QFETCH(int, status);
    QFETCH(QByteArray, answer);
    QFETCH(QByteArray, method);
    QFETCH(QByteArray, target);
    QFETCH(QByteArray, sent);
    QFETCH(QString, error);
    answerEverything(TestServer::Reply::json(status, answer));

    // A change returns no record, so its outcome is just the failure's text, empty on success to
    // match the rows without an error.
    QCOMPARE(textOf(awaitFailure(change(*m_api, operation, id))), error);
    QCOMPARE(m_server.requests().size(), 1);
    QCOMPARE(m_server.requests()[0].method, method);
    // The target is compared as received, before any decoding. A decoded path would hide the
    // difference between a%2Fb and a/b.
    QCOMPARE(m_server.requests()[0].target, target);
    QCOMPARE(m_server.requests()[0].body, sent);
    verifyCommonHeaders();
}

// Provides a main() with an event loop but no GUI, so no display is needed. The moc output is
// included below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestClientsApi)
#include "tst_clients_api.moc"
