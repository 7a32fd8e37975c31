// The activation screen's controller, the session controller and the splash decision, against
// a loopback activation server and the real protected store.

#include "app.h"
#include "auth/pairing_service.h"
#include "await_task.h"
#include "core/config/environment.h"
#include "core/service_registry.h"
#include "features/auth/controllers/activation_countdown.h"
#include "features/auth/controllers/auth_controller.h"
#include "features/auth/controllers/pairing_controller.h"
#include "features/auth/controllers/splash_controller.h"
#include "idle_time.h"
#include "services/api_service.h"
#include "test_environment.h"
#include "test_server.h"

#include <QElapsedTimer>
#include <QSettings>
#include <QSignalSpy>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

// Ends in a slash so that tests append the rest directly: base + "s1/status" is the status path of
// session s1.
const QByteArray base = "/api/v1/pairing/sessions/";

// The activation controllers of these tests poll this often, so that a test sees several status
// requests without waiting out the real interval.
constexpr std::chrono::milliseconds shortPollInterval = 50ms;

// The app's routes, with "/pairing" creating its controller with the short interval.
void useShortPollInterval() {
    // Works on a copy of the route list and changes the one entry named "/pairing", so the other
    // routes keep what the app gave them.
    std::vector<Navigator::Route> routes = ZelkFleetApp::routes();
    for (Navigator::Route &route : routes) {
        if (route.name != u"/pairing"_s)
            continue;
        // Replaces the route's whole onOpen, not just its interval, so whatever the app does there
        // for "/pairing" has to be repeated here. The controller is not built yet: lazyPut()
        // registers a factory, and the first find() runs it.
        route.onOpen = [] {
            auto &registry = ServiceRegistry::instance();
            registry.lazyPut<PairingController>([&registry] {
                return std::make_unique<PairingController>(registry.find<ApiService>(),
                                                           registry.find<AuthController>(),
                                                           Navigator::instance(), shortPollInterval);
            });
        };
    }
    // Has to happen before "/pairing" is opened, because onOpen is what registers the factory with
    // the short interval. start() sees to that.
    Navigator::instance()->setRoutes(std::move(routes));
}

// Builds the server's answer to a start request. The claim token follows from the id ("s1" gives
// "token-s1"), so sessions differ in it too. A negative secondsLeft gives a session that has
// already expired when it arrives. Qt::ISODate writes whole seconds, so the expiry can lie up to a
// second earlier than asked for.
QByteArray startBody(const QString &id, const QString &code, qint64 secondsLeft = 300) {
    return JsonValue::object({{u"session_id"_s, id},
                              {u"pairing_code"_s, code},
                              {u"claim_token"_s, QString(u"token-"_s + id)},
                              {u"expires_at"_s,
                               QDateTime::currentDateTimeUtc().addSecs(secondsLeft).toString(Qt::ISODate)}})
        .serialize();
}

} // namespace

// A typical test calls start() to bring the app up, registers the server's replies, opens
// "/pairing" and drives the controller found there. The navigator, the service registry and the
// preferences are shared by the whole process, so init() isolates the preferences and empties the
// server before a test, and cleanup() takes the app down after it. Replies have to be registered
// before the request that needs them goes out.
class TestActivation : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { QVERIFY(m_server.listen()); }
    void init();
    // Qt Test runs this after each data row, including rows that failed. It also follows
    // formatCode() and countdown(), which never call start(), so shutdown() is reached without an
    // initialize() before it.
    void cleanup() { ZelkFleetApp::shutdown(); }
    void formatCode_data();
    void formatCode();
    void countdown_data();
    void countdown();
    void countdownRestartsWithANewExpiry();
    void successfulActivationStoresAndOpensTheWorkspace();
    void failuresEndInTheErrorMessage_data();
    void failuresEndInTheErrorMessage();
    void retryAfterExpiryStartsAFreshSession();
    void silentActivationServerEndsInTheErrorView_data();
    void silentActivationServerEndsInTheErrorView();
    void aStalledPollIsOnePollThatFailed();
    void leavingTheRouteStopsThePolling();
    void pollIntervalReachesTheService_data();
    void pollIntervalReachesTheService();
    void logoutForgetsTheSessionAndReopensActivation();
    void splashDecides_data();
    void splashDecides();

private:
    void start(bool withKey = false);
    PairingController *openActivation();
    TestServer m_server;
};

// Drops the replies and the request log of the previous test, so that counts of requests start
// from zero. Some handlers refer to local variables of their test, which is one more reason not to
// carry them over.
void TestActivation::init() {
    TestEnvironment::isolatePreferences();
    m_server.reset();
}

// Brings the app up against the loopback server. The credential store is created here and handed
// to initialize(), so a key written beforehand is one the app finds as if left by an earlier run.
void TestActivation::start(bool withKey) {
    const CredentialStore store(TestEnvironment::uniqueKeychainService());
    // Written and awaited before initialize(): logoutForgetsTheSessionAndReopensActivation()
    // expects hasApiKey() to hold as soon as start() returns.
    if (withKey)
        awaitTask(store.write(u"api_key"_s, u"stored-key"_s));
    // Both base URLs lead to the same loopback server, the second with "/api" appended, so one
    // TestServer sees the requests to either.
    awaitTask(ZelkFleetApp::initialize(
        Environment::parse("ZRV_BASE_URL=" + m_server.baseUrl().toUtf8() +
                           "\nZELK_LEDGER_API_URL=" + m_server.baseUrl().toUtf8() + "/api\n"),
        store));
    // Comes last so that these routes are the ones in force when start() returns.
    useShortPollInterval();
}

// The order matters: replaceAll() runs the route's onOpen, which registers the factory, and find()
// then creates the controller. The registry owns the result. It goes away with the route, so
// callers must not use the plain pointer after navigating elsewhere.
PairingController *TestActivation::openActivation() {
    Navigator::instance()->replaceAll(u"/pairing"_s);
    return ServiceRegistry::instance().find<PairingController>();
}

// Of these lengths only six is split, after the third character; five, eight and zero characters
// come back unchanged.
void TestActivation::formatCode_data() {
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("shown");
    QTest::newRow("six characters") << u"ABC123"_s << u"ABC 123"_s;
    QTest::newRow("eight characters") << u"ABCD1234"_s << u"ABCD1234"_s;
    QTest::newRow("five characters") << u"ABC12"_s << u"ABC12"_s;
    QTest::newRow("empty") << QString() << QString();
}

void TestActivation::formatCode() {
    QFETCH(QString, code);
    QFETCH(QString, shown);
    QCOMPARE(PairingController::formatCode(code), shown);
}

// The rows fix the rounding and the limits. 299900 ms is 299 whole seconds, shown as 4:59, so
// fractions are dropped. 30 s is not yet urgent and 29 s is. A time in the past is held at 0:00
// instead of going negative. 3725 s is 62 minutes and 5 seconds, shown as 62:05 because there is
// no hours field.
void TestActivation::countdown_data() {
    QTest::addColumn<qint64>("msLeft");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("urgent");
    QTest::newRow("299.9 s") << qint64(299900) << u"4:59"_s << false;
    QTest::newRow("30 s") << qint64(30000) << u"0:30"_s << false;
    QTest::newRow("29 s") << qint64(29000) << u"0:29"_s << true;
    QTest::newRow("9 s") << qint64(9000) << u"0:09"_s << true;
    QTest::newRow("past") << qint64(-5000) << u"0:00"_s << true;
    QTest::newRow("over an hour") << qint64(3725000) << u"62:05"_s << false;
}

void TestActivation::countdown() {
    QFETCH(qint64, msLeft);
    QFETCH(QString, text);
    QFETCH(bool, urgent);
    // One reading of the clock serves as both the base of the expiry and the present moment, so
    // the time the test itself takes cannot move a row across a second.
    const QDateTime now = QDateTime::currentDateTimeUtc();
    const int seconds = ActivationCountdown::secondsUntil(now.addMSecs(msLeft), now);
    QCOMPARE(ActivationCountdown::formatCountdown(seconds), text);
    QCOMPARE(seconds < 30, urgent);
}

// Follows one countdown through its states: stopped when new, running once it has an expiry,
// counted down to zero, restarted by a later expiry, and stopped again by an invalid date.
void TestActivation::countdownRestartsWithANewExpiry() {
    ActivationCountdown countdown;
    QVERIFY(!countdown.running());
    countdown.setExpiry(QDateTime::currentDateTimeUtc().addSecs(3));
    QVERIFY(countdown.running());
    // Two is the usual value here: a few milliseconds after the call about 2.99 s are left, and
    // the fraction is dropped.
    QVERIFY(countdown.secondsLeft() >= 2 && countdown.secondsLeft() <= 3); // updated at once
    QTRY_COMPARE_WITH_TIMEOUT(countdown.secondsLeft(), 0, 5000);           // and every second
    countdown.setExpiry(QDateTime::currentDateTimeUtc().addSecs(120));
    // Fails if the new expiry were picked up at the next tick instead of inside setExpiry(), since
    // the value would still be the 0 reached above.
    QVERIFY(countdown.secondsLeft() >= 119);
    QVERIFY(!countdown.urgent());
    // A default-constructed QDateTime is invalid and stands for having no expiry.
    countdown.setExpiry(QDateTime());
    QVERIFY(!countdown.running());
}

// Walks the whole path: start gives a session, the first status request finds it approved, the
// claim brings the key and the employee, and the app moves to the dashboard. The checks then look
// at each place the result should have reached.
void TestActivation::successfulActivationStoresAndOpensTheWorkspace() {
    start();
    m_server.on("POST", base + "start", TestServer::Reply::json(201, startBody(u"s1"_s, u"ABC123"_s)));
    m_server.on("GET", base + "s1/status", TestServer::Reply::json(200, R"({"status":"APPROVED"})"));
    m_server.on(
        "POST", base + "s1/claim",
        TestServer::Reply::json(
            200,
            R"({"employee_id":"e1","employee_name":"Marie Dupont","api_key":"key-42","app_slug":"zelk-fleet","company_id":"c1"})"));
    PairingController *controller = openActivation();
    // Connected before controller->start() so that the code's arrival is not missed. The spy keeps
    // its own list of signals, so its count can still be read after the route change has destroyed
    // the controller.
    QSignalSpy codes(controller, &PairingController::pairingCodeChanged);
    auto *auth = ServiceRegistry::instance().find<AuthController>();
    auto *api = ServiceRegistry::instance().find<ApiService>();

    controller->start();
    // The single entry shows that "/dashboard" replaced the activation screen instead of being
    // pushed on top of it, so there is no going back to it.
    QTRY_COMPARE(Navigator::instance()->stack(), QStringList{u"/dashboard"_s});
    QCOMPARE(codes.count(), 1);
    QCOMPARE(auth->employeeName(), u"Marie Dupont"_s);
    QCOMPARE(QSettings().value(u"employee_name"_s).toString(), u"Marie Dupont"_s);
    // This asks the running service; the next check reads the credential store itself, which is
    // what a later run would start from.
    QVERIFY(api->hasApiKey());
    QCOMPARE(awaitTask(api->credentialStore().read(u"api_key"_s)), std::optional<QString>(u"key-42"_s));
    QVERIFY(!QSettings().contains(u"api_key"_s)); // never in the preferences
    // Leaving "/pairing" removed its controller.
    QVERIFY(!ServiceRegistry::instance().isRegistered<PairingController>());
}

// For "start refused" the final status stays empty: the session id s1 is never handed out, so its
// status is never asked for. The message of that row carries the HTTP status and the raw body of
// the reply.
void TestActivation::failuresEndInTheErrorMessage_data() {
    QTest::addColumn<int>("startStatus");
    QTest::addColumn<QByteArray>("finalStatus");
    QTest::addColumn<QString>("state");
    QTest::addColumn<QString>("message");
    QTest::newRow("start refused") << 500 << QByteArray() << u"error"_s
                                   << uR"(Failed to start pairing session: 500 {"error":"boom"})"_s;
    QTest::newRow("rejected") << 201 << QByteArray("REJECTED") << u"rejected"_s
                              << u"Session rejected by admin"_s;
    QTest::newRow("expired") << 201 << QByteArray("EXPIRED") << u"expired"_s << u"Session expired"_s;
}

// Awaiting startPairing() means the attempt has ended when the comparisons run, so they need no
// retrying.
void TestActivation::failuresEndInTheErrorMessage() {
    QFETCH(int, startStatus);
    QFETCH(QByteArray, finalStatus);
    QFETCH(QString, state);
    QFETCH(QString, message);
    start();
    m_server.on("POST", base + "start",
                startStatus == 201 ? TestServer::Reply::json(201, startBody(u"s1"_s, u"ABC123"_s))
                                   : TestServer::Reply::json(startStatus, R"({"error":"boom"})"));
    // The two raw strings close around the status: "REJECTED" gives {"status":"REJECTED"}.
    m_server.on("GET", base + "s1/status",
                TestServer::Reply::json(200, R"({"status":")" + finalStatus + R"("})"));
    PairingController *controller = openActivation();
    awaitTask(controller->startPairing());
    QCOMPARE(controller->stateName(), state);
    QCOMPARE(controller->errorMessage(), message);
    // A failed attempt stays on the activation screen, where its message is shown.
    QCOMPARE(Navigator::instance()->stack(), QStringList{u"/pairing"_s});
}

// The first session is already a second past its expiry when it arrives, so the attempt ends as
// expired without the server having to say so. No reply is registered for the status of s1; only
// s2 has one.
void TestActivation::retryAfterExpiryStartsAFreshSession() {
    start();
    int sessions = 0;
    m_server.on("POST", base + "start", [&sessions](const TestServer::Request &) {
        ++sessions;
        // The handler counts before it chooses, so the first request sees 1 and gets the expired
        // session, and the retry sees 2 and gets the one with 300 s left.
        return sessions == 1 ? TestServer::Reply::json(201, startBody(u"s1"_s, u"OLD111"_s, -1))
                             : TestServer::Reply::json(201, startBody(u"s2"_s, u"NEW222"_s, 300));
    });
    m_server.on("GET", base + "s2/status", TestServer::Reply::json(200, R"({"status":"PENDING"})"));
    PairingController *controller = openActivation();
    awaitTask(controller->startPairing());
    QCOMPARE(controller->state(), PairingState::expired);
    // The old code stays readable after expiry, which makes the change to the new one below
    // meaningful.
    QCOMPARE(controller->pairingCode(), u"OLD111"_s);
    const QDateTime oldExpiry = controller->expiryTime();

    // The same controller is used again, so the checks that follow show that the error, the code
    // and the expiry of the first attempt have all been replaced.
    controller->start(); // "Retry"
    QTRY_COMPARE(controller->state(), PairingState::waitingApproval);
    QCOMPARE(controller->errorMessage(), QString());
    QCOMPARE(controller->formattedCode(), u"NEW 222"_s);
    QVERIFY(controller->expiryTime() > oldExpiry);
    // One start request per attempt: neither the expiry nor the waiting asked for a session on its
    // own.
    QCOMPARE(sessions, 2);
}

// silentStep is the path after base that gets no answer, and the second column is the state the
// controller has to be in while it waits for that answer.
void TestActivation::silentActivationServerEndsInTheErrorView_data() {
    QTest::addColumn<QByteArray>("silentStep");
    QTest::addColumn<QString>("stateWhileWaiting");
    QTest::newRow("start") << QByteArray("start") << u"starting"_s;
    QTest::newRow("claim") << QByteArray("s1/claim") << u"claiming"_s;
}

// Lets one request hang and checks two things: the state shown during the wait, and that the wait
// ends in an error by itself. It then retries on the same controller to show that a hung attempt
// leaves nothing behind.
void TestActivation::silentActivationServerEndsInTheErrorView() {
    QFETCH(QByteArray, silentStep);
    QFETCH(QString, stateWhileWaiting);
    // Created before start() and kept for the whole test. 300 ms is long enough to observe the
    // waiting state and far below the 5 s allowed for the error.
    const IdleTime idle(300ms);
    start();
    // Replies for the same method and path replace each other, so the order matters: the ordinary
    // replies come first and the silent one, registered last, takes the place of the one it shares
    // a path with.
    m_server.on("POST", base + "start", TestServer::Reply::json(201, startBody(u"s1"_s, u"ABC123"_s)));
    m_server.on("GET", base + "s1/status", TestServer::Reply::json(200, R"({"status":"APPROVED"})"));
    m_server.on("POST", base + "s1/claim", TestServer::Reply::json(500, "{}"));
    // The server takes the request and never says a word.
    m_server.on("POST", base + silentStep, TestServer::Reply::raw({}, false));
    PairingController *controller = openActivation();
    controller->start();
    QTRY_COMPARE(controller->stateName(), stateWhileWaiting);
    QTRY_COMPARE_WITH_TIMEOUT(controller->state(), PairingState::error, 5000);
    // Compares the beginning only and prints the full message if that differs.
    QVERIFY2(controller->errorMessage().startsWith(u"SocketException: Connection timed out"_s),
             qPrintable(controller->errorMessage()));

    // "Retry" starts a new session that goes on.
    m_server.on("POST", base + "start", TestServer::Reply::json(201, startBody(u"s2"_s, u"NEW222"_s)));
    // The retry gets a new id on purpose. The status of s1 is still answered with APPROVED, so
    // reusing it would send the retry on to the claim instead of leaving it waiting.
    m_server.on("GET", base + "s2/status", TestServer::Reply::json(200, R"({"status":"PENDING"})"));
    controller->start();
    QTRY_COMPARE(controller->state(), PairingState::waitingApproval);
    QCOMPARE(controller->errorMessage(), QString());
    QCOMPARE(controller->formattedCode(), u"NEW 222"_s);
}

void TestActivation::aStalledPollIsOnePollThatFailed() {
    // Has to be no shorter than the limit checked on the clock below; otherwise the silent request
    // could have been given up before the approval and the test would prove nothing.
    const IdleTime idle(1000ms);
    start();
    m_server.on("POST", base + "start", TestServer::Reply::json(201, startBody(u"s1"_s, u"ABC123"_s)));
    // The first status request is never answered; the poll goes on at its pace meanwhile and
    // the later ones are.
    int polls = 0;
    m_server.on("GET", base + "s1/status", [&polls](const TestServer::Request &) {
        // Traced by request: the first gets silence, the second and third PENDING, the fourth
        // APPROVED. At one poll every 50 ms the approval comes after roughly 200 ms.
        return ++polls == 1 ? TestServer::Reply::raw({}, false)
                            : TestServer::Reply::json(200, polls < 4 ? R"({"status":"PENDING"})"
                                                                     : R"({"status":"APPROVED"})");
    });
    m_server.on("POST", base + "s1/claim",
                TestServer::Reply::json(
                    200, R"({"employee_id":"e1","employee_name":"Marie Dupont","api_key":"key-1",)"
                         R"("app_slug":"zelk-fleet","company_id":"c1"})"));
    PairingController *controller = openActivation();
    QElapsedTimer clock;
    clock.start();
    controller->start();
    QTRY_COMPARE(Navigator::instance()->stack(), QStringList{u"/dashboard"_s});
    // Approved before the silent request was even given up: it held nothing up.
    QVERIFY2(clock.elapsed() < 1000, qPrintable(QString::number(clock.elapsed())));
    // Polling stops with the approval: a fifth request would show up here.
    QCOMPARE(polls, 4);
}

void TestActivation::leavingTheRouteStopsThePolling() {
    start();
    m_server.on("POST", base + "start", TestServer::Reply::json(201, startBody(u"s1"_s, u"ABC123"_s)));
    m_server.on("GET", base + "s1/status", TestServer::Reply::json(200, R"({"status":"PENDING"})"));
    // QPointer turns null when the controller is destroyed, which is how the test can watch it go.
    QPointer<PairingController> controller = openActivation();
    controller->start();
    QTRY_COMPARE(controller->state(), PairingState::waitingApproval);
    QTRY_VERIFY(m_server.requestsTo("GET", base + "s1/status").size() >= 2); // it polls
    // Taken while the controller still exists, since it is reached through it.
    QPointer<PairingService> service = controller->pairingService();
    Navigator::instance()->replaceAll(u"/dashboard"_s);
    // Read without returning to the event loop, so the cancelling must happen inside replaceAll().
    // The destruction may come later, hence the retrying check after it.
    QCOMPARE(service->state(), PairingState::idle); // cancelled at once
    QTRY_VERIFY(!controller);                       // and gone with the route
    // Counted once the controller is gone, so a request already sent before the route change is
    // not mistaken for a new one.
    const qsizetype polls = m_server.requestsTo("GET", base + "s1/status").size();
    // 6 times 50 ms is 300 ms, in which a timer still running would have added several requests.
    QTest::qWait(int(6 * shortPollInterval.count())); // several poll intervals
    QCOMPARE(m_server.requestsTo("GET", base + "s1/status").size(), polls);
}

void TestActivation::pollIntervalReachesTheService_data() {
    QTest::addColumn<int>("givenMs"); // 0: the constructor's default
    QTest::addColumn<int>("expectedMs");
    QTest::newRow("default") << 0 << 2500;
    QTest::newRow("given") << 40 << 40;
}

// Builds the controller directly, without the route, whose factory would impose the short
// interval. The refused start makes startPairing() finish without waiting for a poll, and the
// service is still there afterwards to be asked for its interval.
void TestActivation::pollIntervalReachesTheService() {
    QFETCH(int, givenMs);
    QFETCH(int, expectedMs);
    start();
    m_server.on("POST", base + "start", TestServer::Reply::json(503, "maintenance"));
    auto *api = ServiceRegistry::instance().find<ApiService>();
    auto *auth = ServiceRegistry::instance().find<AuthController>();
    // A zero is never passed on: it selects the constructor call without an interval, so that the
    // default argument itself is tested.
    const auto controller = givenMs == 0
                                ? std::make_unique<PairingController>(api, auth, Navigator::instance())
                                : std::make_unique<PairingController>(api, auth, Navigator::instance(),
                                                                      std::chrono::milliseconds(givenMs));
    awaitTask(controller->startPairing());
    QCOMPARE(controller->state(), PairingState::error);
    QVERIFY(controller->pairingService());
    QCOMPARE(controller->pairingService()->pollInterval(), std::chrono::milliseconds(expectedMs));
}

// Sets up everything a signed-in user leaves behind, logs out, and checks the preferences, the
// running service, the credential store and the route in turn.
void TestActivation::logoutForgetsTheSessionAndReopensActivation() {
    start(true);
    QSettings().setValue(u"employee_name"_s, u"Marie Dupont"_s);
    // The lists' remembered views go with the session.
    QSettings().setValue(u"views/machines/search"_s, u"SN-1"_s);
    QSettings().setValue(u"views/visits/client"_s, u"C1"_s);
    auto *auth = ServiceRegistry::instance().find<AuthController>();
    // The name was written after start() had finished, so it has to be loaded explicitly. Without
    // a name in the controller, clearing it would change nothing and the signal counted below
    // would not come.
    auth->loadEmployeeName();
    auto *api = ServiceRegistry::instance().find<ApiService>();
    QVERIFY(api->hasApiKey());
    Navigator::instance()->replaceAll(u"/dashboard"_s);
    // Created after the loading, so that the one signal counted is the logout's.
    QSignalSpy names(auth, &AuthController::employeeNameChanged);

    awaitTask(auth->logout());
    QVERIFY(!QSettings().contains(u"employee_name"_s));
    // childGroups() lists the top-level groups, so this one check covers the remembered views of
    // both machines and visits.
    QVERIFY(!QSettings().childGroups().contains(u"views"_s));
    QVERIFY(!api->hasApiKey());
    QCOMPARE(awaitTask(api->credentialStore().read(u"api_key"_s)), std::nullopt);
    QCOMPARE(auth->employeeName(), QString());
    QCOMPARE(names.count(), 1);
    QCOMPARE(Navigator::instance()->stack(), QStringList{u"/pairing"_s});
    QVERIFY(ServiceRegistry::instance().isRegistered<PairingController>()); // a fresh one for the new attempt
    auth->setEmployeeName(QString());
    QCOMPARE(names.count(), 1); // the same value notifies nobody
}

void TestActivation::splashDecides_data() {
    QTest::addColumn<bool>("withKey");
    QTest::addColumn<QString>("route");
    QTest::newRow("no key: activation") << false << u"/pairing"_s;
    QTest::newRow("stored key: workspace") << true << u"/dashboard"_s;
}

// The controller is made on the stack and decide() is awaited, so the route is final when it is
// compared. The only difference between the rows is the key start() puts in the store.
void TestActivation::splashDecides() {
    QFETCH(bool, withKey);
    QFETCH(QString, route);
    start(withKey);
    Navigator::instance()->replaceAll(u"/"_s);
    QElapsedTimer clock;
    clock.start();
    SplashController splash;
    awaitTask(splash.decide());
    // The answer comes from local data and could be immediate, yet decide() has to take about half
    // a second; the limit of 490 ms leaves a little room for timer precision.
    QVERIFY2(clock.elapsed() >= 490, QByteArray::number(clock.elapsed()).constData());
    QCOMPARE(Navigator::instance()->stack(), QStringList{route});
    QVERIFY(m_server.requests().isEmpty()); // the splash never asks a server
}

QTEST_GUILESS_MAIN(TestActivation)
#include "tst_activation.moc"
