// The operations of ApiService on the recycle bin and the device sync status, against a
// loopback server playing the main server: paths and query, bodies, headers, the one status each
// accepts, the records read, and the purge's refusal while devices have not synchronised.

#include "await_task.h"
#include "loopback_api.h"
#include "net/errors.h"
#include "services/api_service.h"
#include "test_environment.h"
#include "test_server.h"

#include <QtTest>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// The client's setup and the expected Authorization headers both take the key from here, so the
// two cannot drift apart.
constexpr auto apiKey = "k3y-for-tests";

// The error text a task ends with, or an empty text when it succeeds.
template <typename T> QString failureOf(QCoro::Task<T> task) {
    // An exception from the task comes out of awaitTask here. Catching every type lets one
    // expected text cover ApiException, TypeError and FormatException alike.
    try {
        awaitTask(std::move(task));
        return QString();
    } catch (...) {
        return errorText(std::current_exception());
    }
}

// Compares an error text with an expectation; "..." at the end of the expectation matches any
// rest.
bool matches(const QString &text, const QString &expected) {
    // "FormatException: ..." loses its last three characters and becomes the prefix
    // "FormatException: ". An expectation without the dots must match in full, so an empty one
    // matches only an empty text, which is how failureOf reports success.
    if (expected.endsWith(u"..."_s))
        return text.startsWith(expected.chopped(3));
    return text == expected;
}

} // namespace

// One server and one client serve all the tests; init resets the server before each data row, so a
// row must register its own reply before it calls the API.
class TestBinApi : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() {
        TestEnvironment::isolatePreferences();
        // A failed QVERIFY leaves initTestCase at once and Qt Test then runs no test function, so
        // none of them meets an m_api that was never made.
        QVERIFY(m_server.listen());
        m_api = LoopbackApi::make(m_server, "/api", {.key = QString::fromLatin1(apiKey)});
    }
    // Runs before every data row, not just once per function. The checks for exactly one request
    // depend on it.
    void init() { m_server.reset(); }

    // Each bin type in the query exactly as listed (letters and underscores only).
    void getBinItemsAsksForTheType_data() {
        QTest::addColumn<QString>("type");
        for (const QString &type : binTypes())
            QTest::newRow(qPrintable(type)) << type;
        // The space, "&" and "=" each have a meaning in a query. Unencoded, this one value would
        // read as two parameters, type and c.
        QTest::newRow("a text needing encoding") << u"a b&c=d"_s;
    }
    void getBinItemsAsksForTheType() {
        QFETCH(QString, type);
        // The reply is registered under the path alone and answers whatever the query is, so the
        // query has to be checked from the recorded request.
        m_server.on("GET", "/api/admin/bin", TestServer::Reply::json(200, "[]"));
        QVERIFY(awaitTask(m_api->getBinItems(type)).empty());
        QCOMPARE(m_server.requests().size(), 1);
        const TestServer::Request &request = m_server.requests().first();
        QCOMPARE(request.method, QByteArray("GET"));
        QCOMPARE(request.path(), QByteArray("/api/admin/bin"));
        // Only the added row contains a space. Its value must arrive form-encoded: the space as
        // "+", "&" as "%26" and "=" as "%3D".
        if (type.contains(u' '))
            QCOMPARE(request.query(), QByteArray("type=a+b%26c%3Dd"));
        else
            QCOMPARE(request.query(), "type=" + type.toUtf8());
        QCOMPARE(request.header("Authorization"), QByteArray("Bearer ") + apiKey);
        QCOMPARE(request.header("Content-Type"), QByteArray("application/json"));
    }

    void getBinItemsKeepsTheServersOrder() {
        // "beta" comes before "Alpha" here, so sorting by name would swap them. Each record also
        // leaves out fields that the other has, which must not fail the read.
        m_server.on("GET", "/api/admin/bin", TestServer::Reply::json(200, R"([
            {"id":"b","name":"beta","deleted_at":"2025-01-05T14:07:00Z","all_devices_synced":true},
            {"id":"a","name":"Alpha","deleted_at":"2025-01-04T14:07:00Z","active_reference_count":2,
             "active_machines":[{"serial_number":"SN-1"},{"serial_number":"SN-2"}]}])"));
        const std::vector<BinItem> items = awaitTask(m_api->getBinItems(u"machine_types"_s));
        // Checked before any indexing: on a mismatch QCOMPARE returns, so items[1] is never read
        // past the end.
        QCOMPARE(items.size(), 2u);
        QCOMPARE(items[0].id, u"b"_s);
        QVERIFY(items[0].allDevicesSynced);
        QCOMPARE(items[1].name, u"Alpha"_s);
        QCOMPARE(items[1].activeReferenceCount, 2);
        QCOMPARE(items[1].activeMachineSerials(), QStringList({u"SN-1"_s, u"SN-2"_s}));
    }

    // What each read ends with for an answer: the number of records, or the error's text.
    void readOutcomes_data() {
        QTest::addColumn<bool>("devices"); // getSyncStatus, else getBinItems
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("expected");
        // The smallest item the reader accepts. Its deleted_at is no date, so these rows also
        // require that reading a record does not reject such a text.
        const QByteArray item = R"({"id":"a","name":"A","deleted_at":"x"})";
        // An empty name and a null device_name are allowed, whereas a null last_synced_at is
        // refused in a row below.
        const QByteArray device = R"({"employee_id":"e","name":"","device_name":null,"last_synced_at":"x"})";
        QTest::newRow("items: null is none") << false << 200 << QByteArray("null") << u"0"_s;
        QTest::newRow("items: two") << false << 200 << "[" + item + "," + item + "]" << u"2"_s;
        // The first item is valid, so skipping the bad one would give "1". The error is expected
        // instead: one bad record fails the whole list.
        QTest::newRow("items: a bad item fails the list")
            << false << 200 << "[" + item + R"(,{"id":"b","name":"B","deleted_at":"x","all_devices_synced":"yes"}])"
            << uR"(TypeError: member "all_devices_synced" must be a JSON boolean, found string)"_s;
        QTest::newRow("items: an element that is no object")
            << false << 200 << QByteArray("[1]") << u"TypeError: expected a JSON object, found int"_s;
        QTest::newRow("items: an object instead of a list")
            << false << 200 << QByteArray("{}") << u"TypeError: expected a JSON array, found object"_s;
        QTest::newRow("items: not JSON") << false << 200 << QByteArray("<html>") << u"FormatException: ..."_s;
        // The body would read as an empty list, so only the status can cause this refusal.
        QTest::newRow("items: 201 is refused") << false << 201 << QByteArray("[]") << u"ApiException: 201 - []"_s;
        QTest::newRow("items: the raw body of a refusal")
            << false << 500 << QByteArray(R"({"error":"Database down"})")
            << uR"(ApiException: 500 - {"error":"Database down"})"_s;
        QTest::newRow("devices: null is none") << true << 200 << QByteArray("null") << u"0"_s;
        QTest::newRow("devices: one") << true << 200 << "[" + device + "]" << u"1"_s;
        QTest::newRow("devices: a bad device fails the list")
            << true << 200 << "[" + device + R"(,{"employee_id":"f","name":"N","last_synced_at":null}])"
            << uR"(TypeError: member "last_synced_at" must be a JSON string, found null)"_s;
        // With no body the text still ends in the separator and its space.
        QTest::newRow("devices: 204 is refused") << true << 204 << QByteArray() << u"ApiException: 204 - "_s;
    }
    void readOutcomes() {
        QFETCH(bool, devices);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, expected);
        m_server.on("GET", devices ? "/api/admin/sync-status" : "/api/admin/bin",
                    TestServer::Reply::json(status, body));
        // Holds either a count or an error text. The two cannot be confused, since the expected
        // errors begin with the name of their type.
        QString outcome;
        try {
            outcome = devices ? QString::number(awaitTask(m_api->getSyncStatus()).size())
                              : QString::number(awaitTask(m_api->getBinItems(u"clients"_s)).size());
        } catch (...) {
            outcome = errorText(std::current_exception());
        }
        QVERIFY2(matches(outcome, expected), qPrintable(outcome));
        // Holds for the failing rows too: a refused or unreadable answer must not lead to a second
        // request.
        QCOMPARE(m_server.requests().size(), 1);
        QCOMPARE(m_server.requests().first().method, QByteArray("GET"));
    }

    // Restore and purge send the type and the ID, in this order, and accept exactly 200.
    void restoreAndPurgeOutcomes_data() {
        QTest::addColumn<bool>("purge");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("expected"); // the error's text; empty for success
        // Both operations must treat these four answers alike. The prefix keeps the row names
        // distinct, and the temporary behind constData lives until the end of its statement, by
        // which time newRow has copied the name.
        for (const bool purge : {false, true}) {
            const QByteArray name = purge ? "purge: " : "restore: ";
            QTest::newRow(QByteArray(name + "200").constData()) << purge << 200 << QByteArray(R"({"status":"done"})") << QString();
            QTest::newRow(QByteArray(name + "200 without body").constData()) << purge << 200 << QByteArray() << QString();
            QTest::newRow(QByteArray(name + "204 is refused").constData()) << purge << 204 << QByteArray() << u"ApiException: 204 - "_s;
            QTest::newRow(QByteArray(name + "404 with the raw body").constData())
                << purge << 404 << QByteArray(R"({"error":"No such item in the bin"})")
                << uR"(ApiException: 404 - {"error":"No such item in the bin"})"_s;
        }
        // Restore keeps the raw JSON body in its error even for 409; only the purge takes the
        // message out of it.
        QTest::newRow("restore: 409 is an ordinary refusal")
            << false << 409 << QByteArray(R"({"error":"restore the client first"})")
            << uR"(ApiException: 409 - {"error":"restore the client first"})"_s;
        // The purge's 409: the server's message, or ours without one.
        QTest::newRow("purge: 409 with the server's message")
            << true << 409 << QByteArray(R"({"error":"Device of Marie is behind"})")
            << u"ApiException: 409 - Device of Marie is behind"_s;
        // A missing error member and a null one both lead to the default message, while a member
        // of another type is a TypeError below.
        QTest::newRow("purge: 409 with an empty object")
            << true << 409 << QByteArray("{}") << u"ApiException: 409 - Not all devices synced"_s;
        QTest::newRow("purge: 409 with a null error")
            << true << 409 << QByteArray(R"({"error":null})") << u"ApiException: 409 - Not all devices synced"_s;
        QTest::newRow("purge: 409 that is not JSON")
            << true << 409 << QByteArray("Conflict") << u"FormatException: ..."_s;
        // An empty body is not JSON, so it ends as a FormatException and does not get the default
        // message that "{}" gets.
        QTest::newRow("purge: 409 without body") << true << 409 << QByteArray() << u"FormatException: ..."_s;
        QTest::newRow("purge: 409 with a numeric error")
            << true << 409 << QByteArray(R"({"error":409})")
            << uR"(TypeError: member "error" must be a JSON string, found int)"_s;
        QTest::newRow("purge: 409 with an object error")
            << true << 409 << QByteArray(R"({"error":{"text":"behind"}})")
            << uR"(TypeError: member "error" must be a JSON string, found object)"_s;
        QTest::newRow("purge: 409 with a list")
            << true << 409 << QByteArray(R"(["behind"])") << u"TypeError: expected a JSON object, found array"_s;
    }
    void restoreAndPurgeOutcomes() {
        QFETCH(bool, purge);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, expected);
        // The same path registers the reply and is compared with the request's target, which also
        // proves that no query was added.
        const QByteArray path = purge ? "/api/admin/bin/purge" : "/api/admin/bin/restore";
        m_server.on("POST", path, TestServer::Reply::json(status, body));
        const QString type = u"site_locations"_s;
        // The quotes must be escaped in the JSON body, while the colons and the space must arrive
        // unchanged.
        const QString id = u"site:acme:bar \"2\""_s;
        // Only the chosen operation is called, so a single request goes out.
        const QString outcome =
            failureOf(purge ? m_api->purgeBinItem(type, id) : m_api->restoreBinItem(type, id));
        QVERIFY2(matches(outcome, expected), qPrintable(outcome));
        QCOMPARE(m_server.requests().size(), 1);
        const TestServer::Request &request = m_server.requests().first();
        QCOMPARE(request.method, QByteArray("POST"));
        QCOMPARE(request.target, path);
        // Compared byte for byte: type before id, no spaces between members, and a backslash
        // before each quote of the ID.
        QCOMPARE(request.body, QByteArray("{\"type\":\"site_locations\",\"id\":\"site:acme:bar \\\"2\\\"\"}"));
        QCOMPARE(request.header("Authorization"), QByteArray("Bearer ") + apiKey);
        QCOMPARE(request.header("Content-Type"), QByteArray("application/json"));
    }

    // A refused purge reaches the caller as an ApiException with its status and message.
    void refusedPurgeIsAnApiException() {
        m_server.on("POST", "/api/admin/bin/purge", TestServer::Reply::json(409, "{}"));
        try {
            awaitTask(m_api->purgeBinItem(u"machines"_s, u"SN-1"_s));
            // Reached only when nothing was thrown. An exception of another type is not caught
            // here and so cannot pass for the expected one.
            QFAIL("the purge succeeded");
        } catch (const ApiException &error) {
            // The status and the message are separate values; the "ApiException: 409 - " seen in
            // the other tests belongs only to the error's text.
            QCOMPARE(error.statusCode(), 409);
            QCOMPARE(error.error(), u"Not all devices synced"_s);
        }
    }

private:
    // Declared before the client, so it is destroyed after it and outlives its user.
    TestServer m_server;
    std::unique_ptr<ApiService> m_api;
};

// Creates a QCoreApplication, whose event loop the server and the client share, without needing a
// display. The moc file is included below because the Q_OBJECT class is defined in this source
// file.
QTEST_GUILESS_MAIN(TestBinApi)
#include "tst_bin_api.moc"
