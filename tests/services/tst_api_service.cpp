// ApiService against a loopback server playing the main server, and the real protected
// store (a throw-away gnome-keyring on a private session bus).

#include "await_task.h"
#include "core/config/environment.h"
#include "core/widgets/connection_error_widget.h"
#include "http/gzip_coding.h"
#include "l10n/localization.h"
#include "loopback_api.h"
#include "net/errors.h"
#include "net/transport_error.h"
#include "net/url_encoding.h"
#include "services/api_service.h"
#include "test_environment.h"
#include "test_server.h"
#include "wire_bytes.h"

#include <QSettings>
#include <QUuid>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// A record of the tests' own, read like every record of the app.
struct Thing {
    QString name;
    // A "name" that is not a string makes the reader throw a JsonTypeError, which exportRead
    // passes on to its caller. The tests use this to see what one bad record does to a whole list.
    static Thing fromJson(const RecordReader &json) { return {json.text(u"name")}; }
};

} // namespace

// Most tests follow the same path: a route is set on the loopback server, a service is made for
// its address, the call is awaited, and then the result and the request the server logged are
// checked. QtTest runs init before every test and every data row, which gives each one a keychain
// and a request log of its own, while the server itself is kept.
class TestApiService : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void handleResponse_data();
    void handleResponse();
    void initReadsTheBaseUrl_data();
    void initReadsTheBaseUrl();
    void legacyPreferenceKeyMovesToTheProtectedStore();
    void keyLifecycleAndHeaders();
    void exportRead();
    void exactStatusPatterns_data();
    void exactStatusPatterns();
    void createsWithoutAKeyGetANewOne();
    void declaredCharsetsReachTheErrorText_data();
    void declaredCharsetsReachTheErrorText();
    void identifiersStayOneSegment_data();
    void identifiersStayOneSegment();
    void connectionFailuresReachTheCaller();
    void theKeyIsNeverLogged();
    void compressedExportsReadAlike_data();
    void compressedExportsReadAlike();
    void unreadableCompressedAnswers_data();
    void unreadableCompressedAnswers();

private:
    std::unique_ptr<ApiService> makeService(const QString &baseUrl);
    // One server serves the whole run. Tests that count requests or look at the last one depend on
    // its log being emptied between rows, which init does.
    TestServer m_server;
    // The name is new for each row, so a key stored by one test cannot be found by the next.
    // Within one test it stays the same, which lets a second service play the next start of the
    // application.
    QString m_keychain;
};

// The preferences are isolated before any service is made, because a service reads and moves a key
// it finds there. The server is started only while it has no port, so later rows reuse the one
// already listening.
void TestApiService::init() {
    TestEnvironment::isolatePreferences();
    m_keychain = TestEnvironment::uniqueKeychainService();
    m_server.clearLog();
    if (!m_server.port())
        QVERIFY(m_server.listen());
}

// The service comes back with its stored key already loaded, so tests can ask hasApiKey straight
// away. A test that stores a key in the preferences has to do so before calling this.
std::unique_ptr<ApiService> TestApiService::makeService(const QString &baseUrl) {
    // The test's keychain service: a later service of the same test finds the key it stored.
    return LoopbackApi::make(baseUrl, {.keychainService = m_keychain});
}

// The text before the colon in the outcome selects the check, and the rest is the expected value.
// In an error answer a textual error member is used alone, a missing or null one becomes "Unknown
// error", and any other body is shown as it was received.
void TestApiService::handleResponse_data() {
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("outcome"); // "object:<json>", "api:<text>", "type"
    QTest::newRow("2xx object") << 200 << QByteArray(R"({"a":1})") << uR"(object:{"a":1})"_s;
    // An empty body is read as an empty object, so callers need no special case for an answer
    // without content.
    QTest::newRow("204 empty body") << 204 << QByteArray() << u"object:{}"_s;
    // A successful status is not enough: the top level must be an object. Arrays and strings fail
    // as a type error and not as an ApiException, since the server did not refuse anything.
    QTest::newRow("2xx array is a type error") << 200 << QByteArray("[1]") << u"type"_s;
    QTest::newRow("2xx string is a type error") << 200 << QByteArray(R"("ok")") << u"type"_s;
    QTest::newRow("error text") << 400 << QByteArray(R"({"error":"Name is required"})")
                                << u"api:Name is required"_s;
    QTest::newRow("empty error object") << 500 << QByteArray("{}") << u"api:Unknown error"_s;
    QTest::newRow("null error") << 500 << QByteArray(R"({"error":null})") << u"api:Unknown error"_s;
    // The test declares every body as JSON, this one included. A body that cannot be parsed must
    // still reach the user as text and must not turn into a parsing error that hides the status.
    QTest::newRow("plain text from a proxy") << 502 << QByteArray("Bad Gateway") << u"api:Bad Gateway"_s;
    QTest::newRow("array body") << 400 << QByteArray(R"(["x"])") << uR"(api:["x"])"_s;
    QTest::newRow("number body") << 400 << QByteArray("42") << u"api:42"_s;
    // The number 7 is not usable as a message, so the whole body is shown. This differs from a
    // null member, which counts as no message at all.
    QTest::newRow("number error member") << 409 << QByteArray(R"({"error":7})") << uR"(api:{"error":7})"_s;
}

void TestApiService::handleResponse() {
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(QString, outcome);
    HttpResponse response{status, body, {{"Content-Type", "application/json"}}};
    if (outcome.startsWith(u"object:"_s)) {
        // The seven characters of "object:" are cut off, and the rest is compared with the result
        // written back as JSON. The expected text must therefore be in the compact form that
        // serialize produces.
        QCOMPARE(JsonValue(ApiService::handleResponse(response)).serialize(), outcome.mid(7).toUtf8());
    } else if (outcome == u"type"_s) {
        QVERIFY_THROWS_EXCEPTION(JsonTypeError, ApiService::handleResponse(response));
    } else {
        // The exception is caught by hand because its status and texts are checked as well as its
        // type. QFAIL is reached only if nothing was thrown. The four characters of "api:" are cut
        // from the expected text.
        try {
            ApiService::handleResponse(response);
            QFAIL("no ApiException");
        } catch (const ApiException &e) {
            QCOMPARE(e.statusCode(), status);
            QCOMPARE(e.error(), outcome.mid(4));
            QCOMPARE(e.toString(), u"ApiException: "_s + QString::number(status) + u" - "_s + outcome.mid(4));
        }
    }
}

// The file is given as text and parsed by Environment. A file without the key gives the default,
// even when it holds other settings. An address is taken over as written, path and closing slash
// included.
void TestApiService::initReadsTheBaseUrl_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("expected");
    QTest::newRow("absent key gives the default")
        << QByteArray("ZRV_BASE_URL=http://127.0.0.1:9/\n") << Environment::defaultLedgerApiUrl();
    QTest::newRow("path kept as written")
        << QByteArray("ZELK_LEDGER_API_URL=https://ledger.example/api\n") << u"https://ledger.example/api"_s;
    // The comment line, the empty line, the word "export" and the quotes must all disappear,
    // leaving only the address. The closing slash belongs to the value and stays.
    QTest::newRow("quotes, export and comments")
        << QByteArray("# servers\n\nexport ZELK_LEDGER_API_URL=\"http://10.0.0.1/api/\"\n")
        << u"http://10.0.0.1/api/"_s;
}

// The environment is set for the whole process and must be in place before init reads it. The
// service is built directly and not through makeService, because this test needs to call init
// itself, once with success and a second time to see it refused.
void TestApiService::initReadsTheBaseUrl() {
    QFETCH(QByteArray, file);
    QFETCH(QString, expected);
    Environment::setCurrent(Environment::parse(file));
    ApiService service{CredentialStore(m_keychain)};
    awaitTask(service.init());
    QCOMPARE(service.baseUrl(), expected);
    QVERIFY(!service.hasApiKey());
    // init runs once per process
    QVERIFY_THROWS_EXCEPTION(std::logic_error, awaitTask(service.init()));
}

// The key has to leave the preferences as well as arrive in the protected store; a copy left
// behind would stay readable in a plain settings file. The second service then finds no preference
// any more, so its key can only come from the store.
void TestApiService::legacyPreferenceKeyMovesToTheProtectedStore() {
    QSettings().setValue(u"api_key"_s, u"legacy-key-123"_s);
    auto service = makeService(m_server.baseUrl() + u"/api"_s);
    QVERIFY(service->hasApiKey());
    QVERIFY(!QSettings().contains(u"api_key"_s));
    QCOMPARE(awaitTask(CredentialStore(m_keychain).read(u"api_key"_s)),
             std::optional<QString>(u"legacy-key-123"_s));
    // the next start finds it in the protected store only
    QVERIFY(makeService(m_server.baseUrl() + u"/api"_s)->hasApiKey());
}

// The test follows a key from none, through set and stored, to cleared. At each stage it checks
// the service in use, and after storing and clearing also a new service on the same keychain, to
// tell the key in memory from the one that is kept.
void TestApiService::keyLifecycleAndHeaders() {
    auto service = makeService(m_server.baseUrl() + u"/api"_s);
    QCOMPARE(service->headers(), HttpHeaders({{"Content-Type", "application/json"}}));
    // The request fails, but the server has logged it by then, so its headers can be examined.
    // Without a key there must be no Authorization header at all, rather than one with an empty
    // value.
    awaitFailure(service->remove("/admin/things/1")); // no such route: only the headers matter here
    QVERIFY(!m_server.requests().last().hasHeader("Authorization"));
    QCOMPARE(m_server.requests().last().header("Content-Type"), QByteArray("application/json"));

    awaitTask(service->setApiKey(u"k-1"_s));
    QCOMPARE(service->headers(),
             HttpHeaders({{"Content-Type", "application/json"}, {"Authorization", "Bearer k-1"}}));
    m_server.on("GET", "/api/admin/things", TestServer::Reply::json(200, "{}"));
    m_server.on("DELETE", "/api/admin/things/1", TestServer::Reply::json(204, ""));
    // The log still holds the refused request from above, which had no key. It is emptied so that
    // the count of two and the header checks cover only the requests sent with the key.
    m_server.clearLog();
    awaitTask(service->objectRead("/admin/things"));
    awaitTask(service->remove("/admin/things/1"));
    QCOMPARE(m_server.requests().size(), 2);
    for (const TestServer::Request &request : m_server.requests()) {
        QCOMPARE(request.header("Authorization"), QByteArray("Bearer k-1"));
        QCOMPARE(request.header("Content-Type"), QByteArray("application/json"));
    }
    QVERIFY(makeService(m_server.baseUrl() + u"/api"_s)->hasApiKey()); // stored for the next start

    awaitTask(service->clearApiKey());
    QVERIFY(!service->hasApiKey());
    // Clearing must reach the protected store too. If only the copy in memory were dropped, the
    // next start would load the key again, which the new service in the following check would
    // show.
    QCOMPARE(awaitTask(CredentialStore(m_keychain).read(u"api_key"_s)), std::nullopt);
    QVERIFY(!makeService(m_server.baseUrl() + u"/api"_s)->hasApiKey());
}

// A missing list and a null list both mean "no records" and give an empty result. A member that is
// there but is not a list is an error, so a changed format is not mistaken for an empty export.
void TestApiService::exportRead() {
    auto service = makeService(m_server.baseUrl() + u"/api"_s);
    m_server.on("GET", "/api/things",
                TestServer::Reply::json(200, R"({"things":[{"name":"a"},{"name":"b"}]})"));
    m_server.on("GET", "/api/none", TestServer::Reply::json(200, R"({"other":[]})"));
    m_server.on("GET", "/api/null", TestServer::Reply::json(200, R"({"things":null})"));
    // The first record is valid and the second is not. The whole read fails, so a caller does not
    // get a shortened list that looks complete.
    m_server.on("GET", "/api/bad", TestServer::Reply::json(200, R"({"things":[{"name":"a"},{"name":3}]})"));
    m_server.on("GET", "/api/notlist", TestServer::Reply::json(200, R"({"things":{"name":"a"}})"));
    m_server.on("GET", "/api/refused", TestServer::Reply::json(403, R"({"error":"Invalid API key"})"));

    const auto things = awaitTask(service->exportRead<Thing>("/things", u"things"_s));
    QCOMPARE(things.size(), size_t(2));
    QCOMPARE(things[1].name, u"b"_s);
    QVERIFY(awaitTask(service->exportRead<Thing>("/none", u"things"_s)).empty());
    QVERIFY(awaitTask(service->exportRead<Thing>("/null", u"things"_s)).empty());
    QVERIFY(errorAs<JsonTypeError>(awaitFailure(service->exportRead<Thing>("/bad", u"things"_s))));
    QVERIFY(errorAs<JsonTypeError>(awaitFailure(service->exportRead<Thing>("/notlist", u"things"_s))));
    const auto refused =
        errorAs<ApiException>(awaitFailure(service->exportRead<Thing>("/refused", u"things"_s)));
    QVERIFY(refused);
    QCOMPARE(refused->toString(), u"ApiException: 403 - Invalid API key"_s);
}

// These calls accept exactly one status: 201 for create, 204 for remove and 200 for the others.
// Any other status is an error, even another 2xx, and its text is the raw body and not the
// extracted error member.
void TestApiService::exactStatusPatterns_data() {
    QTest::addColumn<QByteArray>("pattern");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("error"); // empty: success
    QTest::newRow("create 201") << QByteArray("create") << 201 << QByteArray(R"({"id":"x"})") << QString();
    QTest::newRow("create answered 200") << QByteArray("create") << 200 << QByteArray(R"({"error":"x"})")
                                         << uR"(ApiException: 200 - {"error":"x"})"_s;
    QTest::newRow("update 200") << QByteArray("update") << 200 << QByteArray() << QString();
    // This status would be a success in handleResponse, but update accepts only 200. The body is
    // empty, so the message ends right after the dash and its space, and the expected text must
    // keep that space.
    QTest::newRow("update 204") << QByteArray("update") << 204 << QByteArray() << u"ApiException: 204 - "_s;
    QTest::newRow("delete 204") << QByteArray("remove") << 204 << QByteArray() << QString();
    QTest::newRow("delete 200") << QByteArray("remove") << 200 << QByteArray("{}")
                                << u"ApiException: 200 - {}"_s;
    QTest::newRow("action 200") << QByteArray("action") << 200 << QByteArray() << QString();
    QTest::newRow("action 409 raw body") << QByteArray("action") << 409 << QByteArray(R"({"error":"busy"})")
                                         << uR"(ApiException: 409 - {"error":"busy"})"_s;
    QTest::newRow("exact read 200") << QByteArray("read") << 200 << QByteArray(R"([{"name":"a"}])")
                                    << QString();
    QTest::newRow("exact read 404 raw body")
        << QByteArray("read") << 404 << QByteArray("no such thing") << u"ApiException: 404 - no such thing"_s;
}

void TestApiService::exactStatusPatterns() {
    QFETCH(QByteArray, pattern);
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(QString, error);
    auto service = makeService(m_server.baseUrl() + u"/api"_s);
    // The method follows from the pattern, and anything not named here is a GET. The route is
    // registered for that method only, so a call that used a different one would not get the
    // prepared answer.
    const QByteArray method = pattern == "create" || pattern == "action" ? "POST"
                              : pattern == "update"                      ? "PUT"
                              : pattern == "remove"                      ? "DELETE"
                                                                         : "GET";
    m_server.on(method, "/api/things/1", TestServer::Reply::json(status, body));
    const JsonValue payload = JsonValue::object({{u"name"_s, u"x"_s}});
    // A null pointer stands for success: awaitFailure gives one when the call does not fail. This
    // is why errorText is called only after the pointer has been tested, and why an empty expected
    // text means that no error may occur.
    std::exception_ptr failure;
    if (pattern == "create")
        failure = awaitFailure(service->create("/things/1", payload, u"key-of-the-thing"_s));
    else if (pattern == "update")
        failure = awaitFailure(service->update("/things/1", payload));
    else if (pattern == "remove")
        failure = awaitFailure(service->remove("/things/1"));
    else if (pattern == "action")
        failure = awaitFailure(service->action("/things/1"));
    else
        failure = awaitFailure(service->exactReadList<Thing>("/things/1"));
    QCOMPARE(failure ? errorText(failure) : QString(), error);
    QVERIFY(!failure || errorAs<ApiException>(failure));
    // The log is read after the call has ended. Its last request is the one under test, whether
    // the call succeeded or failed, so method, body and key are checked in both cases.
    const TestServer::Request sent = m_server.requests().last();
    QCOMPARE(sent.method, method);
    if (pattern == "create" || pattern == "update")
        QCOMPARE(sent.body, QByteArray(R"({"name":"x"})"));
    // Only a create may be carried out twice by a resend: only a create carries a key.
    QCOMPARE(sent.header("Idempotency-Key"),
             pattern == "create" ? QByteArray("key-of-the-thing") : QByteArray());
}

// An empty key asks the service to make one itself. Both ways of creating are tested, and their
// keys must differ: with a shared key the server could take the second create for a resend of the
// first.
void TestApiService::createsWithoutAKeyGetANewOne() {
    auto service = makeService(m_server.baseUrl() + u"/api"_s);
    m_server.on("POST", "/api/things", TestServer::Reply::json(201, R"({"id":"x"})"));
    const JsonValue payload = JsonValue::object({{u"name"_s, u"x"_s}});
    awaitTask(service->create("/things", payload, QString()));
    awaitTask(service->createReturning("/things", payload, QString()));
    const QList<TestServer::Request> sent = m_server.requestsTo("POST", "/api/things");
    QCOMPARE(sent.size(), 2);
    // A text that is not a UUID is parsed to a null one, so this check covers a missing header as
    // well as a malformed one. The header is printed on failure.
    for (const TestServer::Request &request : sent)
        QVERIFY2(!QUuid::fromString(QLatin1String(request.header("Idempotency-Key"))).isNull(),
                 request.header("Idempotency-Key").constData());
    QVERIFY(sent[0].header("Idempotency-Key") != sent[1].header("Idempotency-Key"));
}

// The bytes are chosen so that the wrong character set shows. In windows-1252 the byte 0x80 is the
// euro sign, but it is a control character in ISO-8859-1. Reading any of these bodies as UTF-8
// would fail on the accented letters.
void TestApiService::declaredCharsetsReachTheErrorText_data() {
    QTest::addColumn<QByteArray>("pattern"); // "handled": through handleResponse; "exact": raw body
    QTest::addColumn<QByteArray>("contentType");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("error");
    QTest::newRow("proxy page in windows-1252")
        << QByteArray("exact") << QByteArray("text/html; charset=windows-1252")
        << QByteArray("<p>Acc\xe8s refus\xe9 \x97 5 \x80 d\xfb</p>") << u"<p>Accès refusé — 5 € dû</p>"_s;
    QTest::newRow("error member in windows-1252")
        << QByteArray("handled") << QByteArray("application/json; charset=windows-1252")
        << QByteArray("{\"error\":\"D\xe9j\xe0 pay\xe9: 5 \x80\"}") << u"Déjà payé: 5 €"_s;
    // ISO-8859-15 differs from ISO-8859-1 in a few places, two of which are used here: 0xBD is "œ"
    // and not "½", and 0xA4 is "€" and not "¤". Treating the two sets as the same would fail this
    // row.
    QTest::newRow("error member in ISO-8859-15")
        << QByteArray("handled") << QByteArray("application/json; charset=ISO-8859-15")
        << QByteArray("{\"error\":\"C\xbdur \xe0 5 \xa4\"}") << u"Cœur à 5 €"_s;
    QTest::newRow("proxy text in ISO-8859-15")
        << QByteArray("exact") << QByteArray("text/plain; charset=iso-8859-15")
        << QByteArray("Pass\xe9 \xe0 5 \xa4") << u"Passé à 5 €"_s;
}

// The same route is read in two ways. objectRead decodes the body and then extracts the error
// member, while exactRead gives the whole decoded body. The character set has to be applied in
// both, since each builds its error text by its own path.
void TestApiService::declaredCharsetsReachTheErrorText() {
    QFETCH(QByteArray, pattern);
    QFETCH(QByteArray, contentType);
    QFETCH(QByteArray, body);
    QFETCH(QString, error);
    auto service = makeService(m_server.baseUrl() + u"/api"_s);
    m_server.on("GET", "/api/things", TestServer::Reply::text(502, body, contentType));
    const std::exception_ptr failure = pattern == "handled" ? awaitFailure(service->objectRead("/things"))
                                                            : awaitFailure(service->exactRead("/things"));
    const auto refused = errorAs<ApiException>(failure);
    QVERIFY2(refused, qPrintable(errorText(failure)));
    QCOMPARE(refused->statusCode(), 502);
    QCOMPARE(refused->error(), error);
}

// An identifier may contain characters that have a meaning in a path. A slash must become %2F, or
// the server would see two segments. The colon shows the difference between the encoders: it stays
// in a path segment and becomes %3A in a URI component.
void TestApiService::identifiersStayOneSegment_data() {
    QTest::addColumn<QString>("identifier");
    QTest::addColumn<bool>("component"); // encoded as a URI component, else as a path segment
    QTest::addColumn<QByteArray>("received");
    QTest::newRow("serial with a space and a slash")
        << u"uid:AB 12/3"_s << false << QByteArray("/api/things/uid:AB%2012%2F3");
    QTest::newRow("slug with a colon and a space")
        << u"uid:salle 1"_s << true << QByteArray("/api/things/uid%3Asalle%201");
    // Written plainly, "/things/.." would be resolved to its parent and the DELETE would go to
    // another address. The dots are escaped even though they are ordinary characters elsewhere in
    // a path.
    QTest::newRow("dot-dot segment") << u".."_s << false << QByteArray("/api/things/%2E%2E");
    QTest::newRow("dot segment") << u"."_s << false << QByteArray("/api/things/%2E");
    QTest::newRow("dot-dot component") << u".."_s << true << QByteArray("/api/things/%2E%2E");
    QTest::newRow("dot component") << u"."_s << true << QByteArray("/api/things/%2E");
}

void TestApiService::identifiersStayOneSegment() {
    QFETCH(QString, identifier);
    QFETCH(bool, component);
    QFETCH(QByteArray, received);
    auto service = makeService(m_server.baseUrl() + u"/api"_s);
    // The route is registered under the encoded path, so the delete succeeds only if the target
    // arrives in exactly this form. The final check on the logged target then rules out that it
    // was decoded or normalised on the way.
    m_server.on("DELETE", received, TestServer::Reply::json(204, ""));
    const QByteArray encoded = component ? encodeUriComponent(identifier) : encodePathSegment(identifier);
    awaitTask(service->remove("/things/" + encoded));
    QCOMPARE(m_server.requests().size(), 1);
    QCOMPARE(m_server.requests().first().target, received); // what the server read on the request line
}

// Two failures are told apart: a connection that breaks during the answer, and one that is never
// made. Both reach the caller as a TransportError and not as an ApiException, because no complete
// answer from the server exists.
void TestApiService::connectionFailuresReachTheCaller() {
    auto service = makeService(m_server.baseUrl() + u"/api"_s);
    m_server.on("GET", "/api/things",
                TestServer::Reply::dropped(TestServer::Drop::MidBody, R"({"things":[]})"));
    const auto dropped = errorAs<TransportError>(awaitFailure(service->objectRead("/things")));
    QVERIFY(dropped);
    QCOMPARE(dropped->kind(), TransportError::Kind::HttpProtocol);

    // Listening first and closing again yields an address whose port was free a moment ago and now
    // has no listener. A fixed port number could belong to some other program on the machine.
    TestServer closed;
    QVERIFY(closed.listen());
    const QString url = closed.baseUrl() + u"/api"_s;
    closed.close();
    // Making the service works although nothing listens at the address. The failure appears only
    // with the first request.
    auto offline = makeService(url);
    const auto refused = errorAs<TransportError>(awaitFailure(offline->objectRead("/things")));
    QVERIFY(refused);
    QVERIFY(refused->toString().contains(u"Connection refused"_s));
}

namespace {
// Qt takes a plain function pointer as message handler, which cannot capture anything. The log is
// therefore kept outside the test class, and the test has to empty it before use.
QStringList capturedLog;
void captureMessage(QtMsgType, const QMessageLogContext &, const QString &message) {
    capturedLog.append(message);
}
} // namespace

// The handler is installed before the service is made, because moving the key from the preferences
// already writes to the log. The test then covers setting, sending with a refused request, and
// clearing. The previous handler is put back before the checks, so their own output is not
// captured.
void TestApiService::theKeyIsNeverLogged() {
    QLoggingCategory::setFilterRules(u"zelk.*=true"_s);
    capturedLog.clear();
    const QtMessageHandler previous = qInstallMessageHandler(captureMessage);
    QSettings().setValue(u"api_key"_s, u"secret-key-777"_s);
    auto service = makeService(m_server.baseUrl() + u"/api"_s);
    awaitTask(service->setApiKey(u"secret-key-888"_s));
    m_server.on("GET", "/api/things", TestServer::Reply::json(500, R"({"error":"boom"})"));
    awaitFailure(service->objectRead("/things"));
    awaitTask(service->clearApiKey());
    qInstallMessageHandler(previous);
    // Without this check, an empty log would satisfy the loop below and the test would prove
    // nothing, for example if the logging category were switched off.
    QVERIFY(!capturedLog.isEmpty()); // the move of the legacy key was logged
    for (const QString &line : std::as_const(capturedLog)) {
        // Both keys begin with "secret-key", so one search covers the moved key and the one set
        // later. It also catches a line that shows only the beginning of a key.
        QVERIFY2(!line.contains(u"secret-key"_s), qPrintable(line));
    }
}

namespace {

// Machines as an export lists them: text beyond ASCII, members missing, some in the bin.
std::vector<Machine> someMachines(int count) {
    std::vector<Machine> machines;
    for (int i = 0; i < count; ++i) {
        Machine machine;
        machine.serialNumber = u"SN-"_s + QString::number(i);
        machine.customerId = u"café-"_s + QString::number(i % 40);
        if (i % 3 != 0) {
            machine.machineTypeId = u"mt-espresso"_s;
            machine.machineTypeName = u"Espresso à levier"_s;
        }
        if (i % 5 == 0)
            machine.siteLocation = u"site:default"_s;
        if (i % 97 == 0)
            machine.deletedAt = u"2024-05-01T10:00:00Z"_s;
        machines.push_back(machine);
    }
    return machines;
}

// The records are written with the application's own toJson and wrapped in the "machines" member
// that the export is read from. Reading the answer back must then give the same machines,
// including which members are absent.
QByteArray machinesExport(const std::vector<Machine> &machines) {
    JsonValue::Array list;
    for (const Machine &machine : machines)
        list.push_back(machine.toJson());
    return JsonValue::object({{u"machines"_s, JsonValue(std::move(list))}}).serialize();
}

} // namespace

// The three heads cover a plain body, a compressed one with a length, and a compressed one that
// ends when the connection closes. The last has no %1, so the replacement leaves it unchanged.
void TestApiService::compressedExportsReadAlike_data() {
    QTest::addColumn<QByteArray>("head"); // %1: the length of the body as sent
    QTest::addColumn<bool>("compressed");
    QTest::newRow("plain") << QByteArray("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\n"
                                         "Content-Length: %1\r\n\r\n")
                           << false;
    QTest::newRow("gzip by its length") << QByteArray("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\n"
                                                      "Content-Encoding: gzip\r\nContent-Length: %1\r\n\r\n")
                                        << true;
    QTest::newRow("gzip to the close")
        << QByteArray("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Encoding: gzip\r\n\r\n")
        << true;
}

void TestApiService::compressedExportsReadAlike() {
    QFETCH(QByteArray, head);
    QFETCH(bool, compressed);
    const std::vector<Machine> machines = someMachines(3000);
    const QByteArray json = machinesExport(machines);
    const QByteArray body = compressed ? zelk::standin::gzipCompressed(json) : json;
    // The length is that of the body as sent, so after compression where there is any. Using the
    // size of the JSON would make the client wait for bytes that do not come.
    m_server.on("GET", "/api/machines/export",
                TestServer::Reply::raw(head.replace("%1", QByteArray::number(body.size())) + body));
    auto service = makeService(m_server.baseUrl() + u"/api"_s);
    const std::vector<Machine> read = awaitTask(service->getMachines());
    QCOMPARE(read.size(), machines.size());
    // The whole lists are compared, order and absent members included. Machines in the bin must be
    // there as well: the read does not filter them out.
    QVERIFY(read == machines);
    // Every request offers gzip, whether or not the server takes it up.
    QCOMPARE(m_server.requests().last().header("Accept-Encoding"), QByteArray("gzip"));
}

void TestApiService::unreadableCompressedAnswers_data() {
    QTest::addColumn<QByteArray>("coding");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<qint64>("limit"); // of the inflated body
    QTest::addColumn<QString>("english");
    QTest::addColumn<QString>("french");

    const QByteArray json = machinesExport(someMachines(300));
    const QByteArray gzip = zelk::standin::gzipCompressed(json);
    // Sixteen bytes in the middle are inverted, which changes every one of them for certain. The
    // beginning still looks like gzip and the length is the same, so the damage can only be
    // noticed while inflating.
    QByteArray damaged = gzip;
    for (qsizetype at = damaged.size() / 2; at < damaged.size() / 2 + 16; ++at)
        damaged[at] = char(~damaged[at]);
    // The answer later declares the length of this shortened body. As far as HTTP is concerned it
    // is complete, so the cut must be noticed by the decompression and not reported as a broken
    // connection.
    QTest::newRow("cut off") << QByteArray("gzip") << gzip.first(gzip.size() / 2)
                             << defaultHttpInflatedBodyLimit << u"The server's compressed answer is cut off"_s
                             << u"La réponse compressée du serveur est tronquée"_s;
    QTest::newRow("damaged") << QByteArray("gzip") << damaged << defaultHttpInflatedBodyLimit
                             << u"The server's compressed answer is damaged"_s
                             << u"La réponse compressée du serveur est endommagée"_s;
    // The body itself is valid. The limit is half the size of the JSON and applies to the inflated
    // data, so the read must fail although the compressed bytes arrived correctly.
    QTest::newRow("beyond the limit")
        << QByteArray("gzip") << gzip << qint64(json.size() / 2)
        << u"The server's answer is too large once uncompressed"_s
        << u"La réponse du serveur est trop volumineuse une fois décompressée"_s;
    // The coding is judged by the name in the header. The body is in fact gzip, but the client
    // must refuse it without trying, and the message names the coding it was given.
    QTest::newRow("a coding the client does not read")
        << QByteArray("br") << gzip << defaultHttpInflatedBodyLimit
        << u"The server's answer is compressed in a way this application cannot read: br"_s
        << u"La réponse du serveur est compressée d'une façon que cette application ne sait pas lire\u00A0: br"_s;
}

void TestApiService::unreadableCompressedAnswers() {
    QFETCH(QByteArray, coding);
    QFETCH(QByteArray, body);
    QFETCH(qint64, limit);
    QFETCH(QString, english);
    QFETCH(QString, french);
    setHttpInflatedBodyLimit(limit);
    // The limit and the language hold for the whole process. A failed check returns from the test
    // early, so both are restored by a guard; otherwise later rows and tests would run with a
    // small limit or in French.
    const auto restore = qScopeGuard([] {
        setHttpInflatedBodyLimit(defaultHttpInflatedBodyLimit);
        Localization::instance()->setPreferredLanguages({u"en-GB"_s});
    });
    m_server.on("GET", "/api/machines/export",
                TestServer::Reply::raw(
                    "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Encoding: " + coding +
                    "\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body));
    auto service = makeService(m_server.baseUrl() + u"/api"_s);

    // A decoding error in the language of the screens, shown as any failure that is not a
    // connection's.
    struct InLanguage {
        // The three members are the language to select, the message carried by the error itself,
        // and the full text the user sees, which adds a translated prefix to that message.
        QString language;
        QString text;
        QString shown;
    };
    for (const InLanguage &expected :
         {InLanguage{u"en-GB"_s, english, u"Error: FormatException: "_s + english},
          InLanguage{u"fr-FR"_s, french, u"Erreur\u00A0: FormatException: "_s + french}}) {
        // The language is set before the request, so that the error and the text around it both
        // use it. The same answer is fetched again for each language.
        Localization::instance()->setPreferredLanguages({expected.language});
        const std::exception_ptr failure = awaitFailure(service->getMachines());
        const auto error = errorAs<DecodingError>(failure);
        QVERIFY2(error, qPrintable(errorText(failure)));
        QCOMPARE(error->message(), expected.text);
        const ErrorInfo info = ErrorInfo::from(failure);
        // The connection worked and the answer could not be read. If this counted as a connection
        // error, the user would be told to look at the network instead of seeing what is wrong
        // with the answer.
        QVERIFY(!info.isConnectionError());
        QCOMPARE(FailureMessages::snackbarText(info, *Localization::instance()->app()), expected.shown);
    }
}

QTEST_GUILESS_MAIN(TestApiService)
#include "tst_api_service.moc"
