// The pairing protocol against a loopback server playing the activation server.

#include "auth/pairing_service.h"
#include "await_task.h"
#include "net/transport_error.h"
#include "test_server.h"

#include <QElapsedTimer>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

// A message handler is a plain function without a context argument, so the lines it collects have
// to live in a global. init() empties it before each test.
QStringList pairingLog;

// Keeps the debug lines of the pairing category and drops everything else while it is installed,
// so the tests can compare the exact number of lines. qstrcmp also copes with a null category.
void capture(QtMsgType type, const QMessageLogContext &context, const QString &message) {
    if (type == QtDebugMsg && qstrcmp(context.category, "zelk.pairing") == 0)
        pairingLog.append(message);
}

// The expiry keeps its milliseconds because some tests use sessions that last less than a second:
// cut to whole seconds, an expiry of 10:00:00.800 would become 10:00:00 and could already have
// passed.
QByteArray startBody(const QString &sessionId, const QDateTime &expiry) {
    return JsonValue::object({{u"session_id"_s, sessionId},
                              {u"pairing_code"_s, u"ABC123"_s},
                              {u"claim_token"_s, u"tok-secret"_s},
                              {u"expires_at"_s, expiry.toUTC().toString(Qt::ISODateWithMs)}})
        .serialize();
}

const QByteArray claimBody =
    R"({"employee_id":"e1","employee_name":"Marie Dupont","api_key":"key-1","app_slug":"zelk-fleet","company_id":"c1"})";
const QByteArray base = "/api/v1/pairing/sessions/";

} // namespace

// Each test scripts the server's answers, makes a service with makeService() and runs
// performFullPairing(). It then compares the reported states, the requests the server saw and the
// captured log lines. The server listens once for the class, and init() clears its script and the
// log. Tests that cancel hold the attempt in a small coroutine of their own, because a cancelled
// attempt delivers nothing while its service exists and awaiting it directly would block.
class TestPairingService : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { QVERIFY(m_server.listen()); }
    void init();
    // A null handler restores Qt's default one, so capture() does not stay installed after the
    // test.
    void cleanup() { qInstallMessageHandler(nullptr); }
    void fullAttempt();
    void startFailures_data();
    void startFailures();
    void finalStatuses_data();
    void finalStatuses();
    void claimRefused();
    void expiredBeforeTheFirstStepSendsNothing();
    void serverDownWhileWaitingEndsInExpiry();
    void pollErrorsAreLoggedAndRetried();
    void lateAnswerToAnEarlyRequestIsAccepted();
    void cancelBeforeStartOnlyReportsIdle();
    void cancelWhileWaitingStopsPolling();
    void cancelAbandonsAnAnswerInFlight_data();
    void cancelAbandonsAnAnswerInFlight();
    void pollTimerIsPrecise();
    void waitBeforeNextStep_data();
    void waitBeforeNextStep();
    void statusRequestsNeverComeCloserThanTheInterval();
    void expiryTimes_data();
    void expiryTimes();

private:
    std::unique_ptr<PairingService> makeService(QList<PairingState> *states = nullptr,
                                                std::chrono::milliseconds interval = 100ms);
    TestServer m_server;
};

void TestPairingService::init() {
    m_server.reset();
    pairingLog.clear();
    qInstallMessageHandler(capture);
}

// The listener is set before the attempt starts, so the list begins with the very first state. It
// writes through the pointer for as long as the service exists, so callers declare the list before
// the service, which is then destroyed first.
std::unique_ptr<PairingService> TestPairingService::makeService(QList<PairingState> *states,
                                                                std::chrono::milliseconds interval) {
    auto service = std::make_unique<PairingService>(m_server.baseUrl(), u"zelk-fleet"_s);
    service->setPollInterval(interval);
    if (states)
        service->setStateListener([states](PairingState state) { states->append(state); });
    return service;
}

void TestPairingService::fullAttempt() {
    // A session ID that needs encoding to stay one path segment.
    const QByteArray encodedId = "s%2F1%20x";
    // The ID travels unencoded in the JSON body. In a path its slash must become %2F and its space
    // %20, or the server would see an extra segment and no scripted answer would match.
    m_server.on(
        "POST", base + "start",
        TestServer::Reply::json(201, startBody(u"s/1 x"_s, QDateTime::currentDateTimeUtc().addSecs(300))));
    int polls = 0;
    m_server.on("GET", base + encodedId + "/status", [&polls](const TestServer::Request &) {
        // The counter is raised before the comparison: polls 1 and 2 are answered with PENDING,
        // poll 3 with APPROVED.
        return TestServer::Reply::json(200,
                                       ++polls < 3 ? R"({"status":"PENDING"})" : R"({"status":"APPROVED"})");
    });
    m_server.on("POST", base + encodedId + "/claim", TestServer::Reply::json(200, claimBody));

    QList<PairingState> states;
    auto service = makeService(&states);
    const PairingClaimResult result = awaitTask(service->performFullPairing());
    QCOMPARE(result.employeeName, u"Marie Dupont"_s);
    QCOMPARE(result.apiKey, u"key-1"_s);
    // waitingApproval appears once although two polls were answered with PENDING, because a
    // further wait is not a new state.
    QCOMPARE(states, (QList<PairingState>{PairingState::starting, PairingState::waitingApproval,
                                          PairingState::claiming, PairingState::completed}));
    QCOMPARE(service->startResult()->pairingCode, u"ABC123"_s);
    QCOMPARE(polls, 3);

    const TestServer::Request start = m_server.requestsTo("POST", base + "start").value(0);
    QCOMPARE(start.body, QByteArray(R"({"app_slug":"zelk-fleet"})"));
    QCOMPARE(start.header("Content-Type"), QByteArray("application/json"));
    const TestServer::Request claim = m_server.requestsTo("POST", base + encodedId + "/claim").value(0);
    QCOMPARE(claim.body, QByteArray(R"({"claim_token":"tok-secret"})"));
    // The service was given no API key, and the key of the claim answer must not turn up in its
    // requests either.
    for (const TestServer::Request &request : m_server.requests())
        QVERIFY(!request.hasHeader("Authorization"));
    // A GET request has no body here, so it must not declare a type for one.
    QVERIFY(!m_server.requestsTo("GET", base + encodedId + "/status").value(0).hasHeader("Content-Type"));
    // Waiting answers are not worth a log line; the token never is.
    QVERIFY2(pairingLog.isEmpty(), qPrintable(pairingLog.join(u'\n')));

    // The timer is gone with the attempt: no further status requests.
    const qsizetype sent = m_server.requests().size();
    // Three intervals of 100 ms, so a timer left running would have sent something by now.
    QTest::qWait(300);
    QCOMPARE(m_server.requests().size(), sent);
}

// The texts are compared as prefixes. That leaves out the body after "200 " and the parser's own
// words after "FormatException: ".
void TestPairingService::startFailures_data() {
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("error");
    QTest::newRow("refused by the server")
        << 503 << QByteArray("maintenance")
        << u"PairingException: Failed to start pairing session: 503 maintenance"_s;
    // The body is valid, yet the attempt fails: the start step accepts exactly 201, not just any
    // success status.
    QTest::newRow("200 instead of 201") << 200 << startBody(u"s1"_s, QDateTime::currentDateTimeUtc())
                                        << u"PairingException: Failed to start pairing session: 200 "_s;
    // "expires_at" is absent as well, but the error names "claim_token".
    QTest::newRow("missing member") << 201 << QByteArray(R"({"session_id":"s1","pairing_code":"A"})")
                                    << u"TypeError: missing member \"claim_token\""_s;
    // The other members are absent here too. The wrong type of "session_id" is what gets reported.
    QTest::newRow("member of the wrong type")
        << 201 << QByteArray(R"({"session_id":1})")
        << u"TypeError: member \"session_id\" must be a JSON string, found int"_s;
    QTest::newRow("not an object") << 201 << QByteArray("[]")
                                   << u"TypeError: expected a JSON object, found array"_s;
    QTest::newRow("not JSON") << 201 << QByteArray("<html>") << u"FormatException: "_s;
}

void TestPairingService::startFailures() {
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(QString, error);
    m_server.on("POST", base + "start", TestServer::Reply::json(status, body));
    QList<PairingState> states;
    auto service = makeService(&states);
    const std::exception_ptr failure = awaitFailure(service->performFullPairing());
    QVERIFY2(errorText(failure).startsWith(error), qPrintable(errorText(failure)));
    // waitingApproval must not appear: no session came into being, so there is nothing to wait for
    // and no start result to keep.
    QCOMPARE(states, (QList<PairingState>{PairingState::starting, PairingState::error}));
    QVERIFY(!service->startResult());
}

void TestPairingService::finalStatuses_data() {
    QTest::addColumn<QByteArray>("status");
    QTest::addColumn<int>("state");
    QTest::addColumn<QString>("error");
    // The state passes through the table as an int and is cast back in the test.
    QTest::newRow("rejected") << QByteArray("REJECTED") << int(PairingState::rejected)
                              << u"PairingException: Session rejected by admin"_s;
    QTest::newRow("expired by the server")
        << QByteArray("EXPIRED") << int(PairingState::expired) << u"PairingException: Session expired"_s;
}

void TestPairingService::finalStatuses() {
    QFETCH(QByteArray, status);
    QFETCH(int, state);
    QFETCH(QString, error);
    m_server.on(
        "POST", base + "start",
        TestServer::Reply::json(201, startBody(u"s1"_s, QDateTime::currentDateTimeUtc().addSecs(60))));
    // The status of the row is put into the JSON text, giving for example {"status":"REJECTED"}.
    m_server.on("GET", base + "s1/status", TestServer::Reply::json(200, R"({"status":")" + status + R"("})"));
    QList<PairingState> states;
    auto service = makeService(&states);
    QCOMPARE(errorText(awaitFailure(service->performFullPairing())), error);
    QCOMPARE(states.last(), PairingState(state));
    QCOMPARE(service->state(), PairingState(state));
    // Without an approval the claim token must not be sent.
    QVERIFY(m_server.requestsTo("POST", base + "s1/claim").isEmpty());
}

void TestPairingService::claimRefused() {
    m_server.on(
        "POST", base + "start",
        TestServer::Reply::json(201, startBody(u"s1"_s, QDateTime::currentDateTimeUtc().addSecs(60))));
    m_server.on("GET", base + "s1/status", TestServer::Reply::json(200, R"({"status":"APPROVED"})"));
    m_server.on("POST", base + "s1/claim", TestServer::Reply::json(403, R"({"error":"bad token"})"));
    QList<PairingState> states;
    auto service = makeService(&states);
    QCOMPARE(errorText(awaitFailure(service->performFullPairing())),
             uR"(PairingException: Failed to claim credentials: 403 {"error":"bad token"})"_s);
    // mid(2) skips starting and waitingApproval, which leaves how the claim step began and ended.
    QCOMPARE(states.mid(2), (QList<PairingState>{PairingState::claiming, PairingState::error}));
}

// The server would approve this session if asked. The attempt ending as expired, with no status
// request on record, shows that the expiry is checked before the first poll and not just between
// polls.
void TestPairingService::expiredBeforeTheFirstStepSendsNothing() {
    m_server.on(
        "POST", base + "start",
        TestServer::Reply::json(201, startBody(u"s1"_s, QDateTime::currentDateTimeUtc().addSecs(-1))));
    m_server.on("GET", base + "s1/status", TestServer::Reply::json(200, R"({"status":"APPROVED"})"));
    auto service = makeService();
    QCOMPARE(errorText(awaitFailure(service->performFullPairing())), u"PairingException: Session expired"_s);
    QCOMPARE(service->state(), PairingState::expired);
    QVERIFY(m_server.requestsTo("GET", base + "s1/status").isEmpty());
}

// Dropped connections are no reason to give up: the service goes on polling until the session's
// 800 ms are over, and the attempt then ends as expired, not with a network error.
void TestPairingService::serverDownWhileWaitingEndsInExpiry() {
    m_server.on(
        "POST", base + "start",
        TestServer::Reply::json(201, startBody(u"s1"_s, QDateTime::currentDateTimeUtc().addMSecs(800))));
    m_server.on("GET", base + "s1/status", TestServer::Reply::dropped());
    QList<PairingState> states;
    auto service = makeService(&states);
    QCOMPARE(errorText(awaitFailure(service->performFullPairing())), u"PairingException: Session expired"_s);
    QCOMPARE(states, (QList<PairingState>{PairingState::starting, PairingState::waitingApproval,
                                          PairingState::expired}));
    const qsizetype requests = m_server.requestsTo("GET", base + "s1/status").size();
    // At one request per 100 ms about eight fit into 800 ms. Asking for three leaves room for a
    // busy machine.
    QVERIFY(requests >= 3);
    QTest::qWait(300);
    QCOMPARE(m_server.requestsTo("GET", base + "s1/status").size(), requests); // none after the expiry
    QTRY_COMPARE(pairingLog.size(), requests); // one line per failed request, the last one in flight included
    for (const QString &line : std::as_const(pairingLog))
        QVERIFY2(line.startsWith(u"[PairingService] Poll exception: HttpException: Connection closed"_s),
                 qPrintable(line));
}

// Runs through the answers that must not end an attempt. The fifth poll is answered with REJECTED,
// which ends it and shows that polling went on after each of the others.
void TestPairingService::pollErrorsAreLoggedAndRetried() {
    m_server.on(
        "POST", base + "start",
        TestServer::Reply::json(201, startBody(u"s1"_s, QDateTime::currentDateTimeUtc().addSecs(60))));
    int polls = 0;
    m_server.on("GET", base + "s1/status", [&polls](const TestServer::Request &) {
        // Polls 1 to 3 are failures: an HTTP error, a body that is not JSON and a status of the
        // wrong type. Poll 4 is well formed but has an unknown status.
        switch (++polls) {
        case 1:
            return TestServer::Reply::json(404, R"({"error":"no such session"})");
        case 2:
            return TestServer::Reply::json(200, "not json");
        case 3:
            return TestServer::Reply::json(200, R"({"status":7})");
        case 4:
            return TestServer::Reply::json(200, R"({"status":"SOMETHING_NEW"})");
        default:
            return TestServer::Reply::json(200, R"({"status":"REJECTED"})");
        }
    });
    QList<PairingState> states;
    auto service = makeService(&states);
    awaitFailure(service->performFullPairing());
    QCOMPARE(service->state(), PairingState::rejected);
    // Five polls leave three lines: the unknown status is treated like a further wait and not
    // logged, and the rejection is reported through the state.
    QCOMPARE(pairingLog.size(), 3);
    QCOMPARE(pairingLog[0], u"[PairingService] Poll error: 404"_s);
    QVERIFY(pairingLog[1].startsWith(u"[PairingService] Poll exception: FormatException"_s));
    QVERIFY(pairingLog[2].startsWith(u"[PairingService] Poll exception: TypeError"_s));
    // Retrying after an error does not report the waiting state again.
    QCOMPARE(states.count(PairingState::waitingApproval), 1);
}

// The status request goes out at once, the session expires after 400 ms and the approval arrives
// after 900 ms. It still counts, because the request was sent while the session was valid.
void TestPairingService::lateAnswerToAnEarlyRequestIsAccepted() {
    m_server.on(
        "POST", base + "start",
        TestServer::Reply::json(201, startBody(u"s1"_s, QDateTime::currentDateTimeUtc().addMSecs(400))));
    m_server.on("GET", base + "s1/status", TestServer::Reply::json(200, R"({"status":"APPROVED"})", 900));
    m_server.on("POST", base + "s1/claim", TestServer::Reply::json(200, claimBody));
    // With 5000 ms between polls, no timer tick falls between the expiry and the answer. A tick in
    // that gap would find the session expired and end the attempt first.
    auto service = makeService(nullptr, 5000ms);
    QCOMPARE(awaitTask(service->performFullPairing()).employeeId, u"e1"_s);
}

// Cancelling is allowed without an attempt. The listener still gets one idle report, and nothing
// is sent.
void TestPairingService::cancelBeforeStartOnlyReportsIdle() {
    QList<PairingState> states;
    auto service = makeService(&states);
    service->cancel();
    QCOMPARE(states, QList<PairingState>{PairingState::idle});
    QVERIFY(m_server.requests().isEmpty());
}

void TestPairingService::cancelWhileWaitingStopsPolling() {
    m_server.on(
        "POST", base + "start",
        TestServer::Reply::json(201, startBody(u"s1"_s, QDateTime::currentDateTimeUtc().addSecs(60))));
    m_server.on("GET", base + "s1/status", TestServer::Reply::json(200, R"({"status":"PENDING"})"));
    QList<PairingState> states;
    auto service = makeService(&states);
    bool delivered = false;
    // The lambda captures nothing and takes its data as parameters, because a coroutine keeps its
    // parameters in its own frame while captures would stay in the lambda object. The catch-all
    // swallows whatever ends the attempt, since what matters here is when it ends.
    auto attempt = [](PairingService *s, bool &done) -> QCoro::Task<> {
        try {
            co_await s->performFullPairing();
        } catch (...) {
        }
        done = true;
    };
    // A QCoro task starts running at the call and goes on after its Task object is dropped, so the
    // test can continue while the attempt waits.
    attempt(service.get(), delivered);
    QTRY_COMPARE(service->state(), PairingState::waitingApproval);
    // Waits for a first poll, so that the cancel interrupts polling that has really begun.
    QTRY_VERIFY(!m_server.requestsTo("GET", base + "s1/status").isEmpty());
    service->cancel();
    QCOMPARE(states.last(), PairingState::idle);
    const qsizetype sent = m_server.requests().size();
    // Four intervals of 100 ms without a new request.
    QTest::qWait(400);
    QCOMPARE(m_server.requests().size(), sent); // no more polling
    QVERIFY(!delivered);                        // and no result for the cancelled attempt
    // The owner goes away: the abandoned attempt ends without touching it.
    service.reset();
    // The coroutine writes to the local "delivered" through a reference, so it has to be finished
    // before the test returns.
    QTRY_VERIFY(delivered);
}

// The two counts are the requests already sent when the cancel comes. For "status" that is one
// status request and no claim, although the late answer is APPROVED and would otherwise lead to
// one.
void TestPairingService::cancelAbandonsAnAnswerInFlight_data() {
    QTest::addColumn<QByteArray>("lateStep"); // the step whose answer is on its way at the cancel
    QTest::addColumn<int>("statusRequests");
    QTest::addColumn<int>("claimRequests");
    QTest::newRow("status answer APPROVED in flight") << QByteArray("status") << 1 << 0;
    QTest::newRow("start answer in flight") << QByteArray("start") << 0 << 0;
    QTest::newRow("claim answer in flight") << QByteArray("claim") << 1 << 1;
}

void TestPairingService::cancelAbandonsAnAnswerInFlight() {
    QFETCH(QByteArray, lateStep);
    QFETCH(int, statusRequests);
    QFETCH(int, claimRequests);
    const int delayMs = 400;
    // Only the answer of the chosen step is held back for 400 ms. The others are sent at once, so
    // the attempt reaches that step quickly.
    const auto delayFor = [&lateStep, delayMs](const char *step) { return lateStep == step ? delayMs : 0; };
    m_server.on("POST", base + "start",
                TestServer::Reply::json(201, startBody(u"s1"_s, QDateTime::currentDateTimeUtc().addSecs(60)),
                                        delayFor("start")));
    m_server.on("GET", base + "s1/status",
                TestServer::Reply::json(200, R"({"status":"APPROVED"})", delayFor("status")));
    m_server.on("POST", base + "s1/claim", TestServer::Reply::json(200, claimBody, delayFor("claim")));
    QList<PairingState> states;
    // A long interval: the one status request is the one whose answer comes late.
    auto service = makeService(&states, 10s);
    // The start path has no session ID. For the other steps the name is also the last segment:
    // "claim" gives base + "s1/claim".
    const QByteArray latePath =
        lateStep == "start" ? QByteArray(base + "start") : QByteArray(base + "s1/" + lateStep);
    PairingService *raw = service.get();
    // The server's own signal triggers the cancel, so it falls between the request and its delayed
    // answer whatever the machine's speed. Passing the service as the context object drops the
    // connection when the service is destroyed, so the raw pointer is not used after that.
    connect(&m_server, &TestServer::requestReceived, raw,
            [raw, latePath](const TestServer::Request &request) {
                if (request.path() == latePath)
                    raw->cancel(); // while the server holds the answer back
            });
    // Shared with the attempt, which may outlive this test if it fails.
    const auto delivered = std::make_shared<bool>(false);
    // Takes its data as parameters, which the coroutine copies into its own frame. The shared
    // pointer keeps the flag alive for as long as the coroutine runs.
    auto attempt = [](PairingService *s, std::shared_ptr<bool> done) -> QCoro::Task<> {
        try {
            co_await s->performFullPairing();
        } catch (...) {
        }
        *done = true;
    };
    attempt(service.get(), delivered);
    QTRY_VERIFY(states.contains(PairingState::idle)); // cancelled
    // 400 + 300 ms from here is well past the moment at which the held answer is sent.
    QTest::qWait(delayMs + 300);                      // the late answer arrives meanwhile

    // The counts are taken after the late answer has arrived, so a next step started by it would
    // show up here.
    QCOMPARE(m_server.requestsTo("GET", base + "s1/status").size(), statusRequests);
    QCOMPARE(m_server.requestsTo("POST", base + "s1/claim").size(), claimRequests);
    QCOMPARE(states.last(), PairingState::idle); // the answer settled nothing
    QVERIFY(!states.contains(PairingState::completed));
    QCOMPARE(service->state(), PairingState::idle);
    QVERIFY(!service->pollTimer());
    QVERIFY(!*delivered); // the cancelled attempt delivers no result
    QVERIFY2(pairingLog.isEmpty(), qPrintable(pairingLog.join(u'\n')));
    // In the other rows the start answer came before the cancel, so only this row can expect that
    // no start result was stored.
    if (lateStep == "start")
        QVERIFY(!service->startResult());
    service.reset();
    QTRY_VERIFY(*delivered); // it ends quietly with its owner
}

void TestPairingService::pollTimerIsPrecise() {
    m_server.on(
        "POST", base + "start",
        TestServer::Reply::json(201, startBody(u"s1"_s, QDateTime::currentDateTimeUtc().addSecs(60))));
    int polls = 0;
    m_server.on("GET", base + "s1/status", [&polls](const TestServer::Request &) {
        // Three polls 120 ms apart keep the attempt alive for at least 240 ms, which gives the
        // check below time to run before the rejection.
        return TestServer::Reply::json(200,
                                       ++polls < 3 ? R"({"status":"PENDING"})" : R"({"status":"REJECTED"})");
    });
    QList<PairingState> states;
    auto service = makeService(&states, 120ms);
    QVERIFY(!service->pollTimer());
    // Set at the end of the inner checks. It tells the test that they were reached and passed,
    // since a failed QVERIFY in a lambda returns from the lambda and not from the test.
    bool checked = false;
    service->setStateListener([&](PairingState state) {
        states.append(state);
        if (state != PairingState::waitingApproval)
            return;
        // The first step goes out at once; the timer waits for the next one.
        QTimer::singleShot(0, service.get(), [&] {
            // The timer is looked up in a later pass of the event loop, so it does not matter
            // whether the service creates it before or after it calls the listener.
            const QTimer *timer = service->pollTimer();
            QVERIFY(timer);
            // A coarse timer may fire up to 5 % early: 2375 ms instead of 2500.
            QCOMPARE(timer->timerType(), Qt::PreciseTimer);
            QVERIFY(timer->isActive());
            QCOMPARE(std::chrono::milliseconds(timer->interval()), 120ms);
            checked = true;
        });
    });
    awaitFailure(service->performFullPairing());
    QVERIFY(checked);
    QCOMPARE(service->state(), PairingState::rejected);
    // The timer belongs to the attempt: there was none before it, and none may be left after it.
    QVERIFY(!service->pollTimer()); // gone with the attempt
}

void TestPairingService::waitBeforeNextStep_data() {
    using namespace std::chrono;
    QTest::addColumn<qint64>("sinceLastStepUs");
    QTest::addColumn<int>("intervalMs");
    QTest::addColumn<int>("waitMs");
    QTest::newRow("just started") << qint64(0) << 2500 << 2500;
    // A tick after 2375 ms still has 2500 - 2375 = 125 ms to wait, so an early tick does not send
    // an early request.
    QTest::newRow("a coarse tick 5 % early") << qint64(2375000) << 2500 << 125;
    // 2500000 - 2499400 leaves 600 microseconds, rounded up to 1 ms. Rounded down it would be 0,
    // and the request would go out too early.
    QTest::newRow("a fraction of a millisecond early is a whole one") << qint64(2499400) << 2500 << 1;
    QTest::newRow("exactly the interval") << qint64(2500000) << 2500 << 0;
    // An overdue step waits 0 ms, not the negative difference of -600 ms.
    QTest::newRow("a late tick") << qint64(3100000) << 2500 << 0;
    QTest::newRow("a short interval") << qint64(30000) << 100 << 70;
}

void TestPairingService::waitBeforeNextStep() {
    QFETCH(qint64, sinceLastStepUs);
    QFETCH(int, intervalMs);
    QFETCH(int, waitMs);
    // The elapsed time is given in microseconds and the interval in milliseconds, so that the
    // rounding of a fraction can be tested at all.
    QCOMPARE(PairingService::waitBeforeNextStep(std::chrono::microseconds(sinceLastStepUs),
                                                std::chrono::milliseconds(intervalMs)),
             std::chrono::milliseconds(waitMs));
}

// Checks the spacing from the server's side, with the real timer and network, where
// waitBeforeNextStep() above is tested as plain arithmetic.
void TestPairingService::statusRequestsNeverComeCloserThanTheInterval() {
    const qint64 intervalMs = 150;
    m_server.on(
        "POST", base + "start",
        TestServer::Reply::json(201, startBody(u"s1"_s, QDateTime::currentDateTimeUtc().addSecs(60))));
    QElapsedTimer clock;
    QList<qint64> received; // when each status request reached the server, from before the attempt
    m_server.on("GET", base + "s1/status", [&](const TestServer::Request &) {
        // The arrival is appended before the size is checked, so requests 1 to 7 get PENDING and
        // the eighth gets REJECTED, which ends the attempt.
        received.append(clock.nsecsElapsed());
        return TestServer::Reply::json(200, received.size() < 8 ? R"({"status":"PENDING"})"
                                                                : R"({"status":"REJECTED"})");
    });
    auto service = makeService(nullptr, std::chrono::milliseconds(intervalMs));
    // The clock has to start before the attempt. The lower bounds below count from this moment,
    // and the start request only adds to them.
    clock.start();
    awaitFailure(service->performFullPairing());
    QCOMPARE(received.size(), 8);
    // Request k started at least k intervals after the clock did, whatever the machine's load:
    // only a poll that fires early can break this.
    for (qsizetype k = 0; k < received.size(); ++k) {
        // The times are in nanoseconds, hence the factor 1000000: request k = 3 may not arrive
        // before 3 * 150 = 450 ms. The first request has k = 0 and may come at any time.
        QVERIFY2(received[k] >= k * intervalMs * 1000000,
                 qPrintable(u"request %1 after %2 ms"_s.arg(k).arg(received[k] / 1000000.0)));
    }
}

void TestPairingService::expiryTimes_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDateTime>("expected");
    QTest::newRow("utc") << u"2030-05-01T10:00:00Z"_s << QDateTime(QDate(2030, 5, 1), QTime(10, 0), Qt::UTC);
    // 12:00 at two hours ahead of UTC is the same instant as 10:00 UTC.
    QTest::newRow("offset") << u"2030-05-01T12:00:00+02:00"_s
                            << QDateTime(QDate(2030, 5, 1), QTime(10, 0), Qt::UTC);
    // QDateTime counts in milliseconds, so .123456 is kept as 123 ms. The extra digits must not
    // make the text invalid.
    QTest::newRow("microseconds") << u"2030-05-01T10:00:00.123456Z"_s
                                  << QDateTime(QDate(2030, 5, 1), QTime(10, 0, 0, 123), Qt::UTC);
    // Without a zone the text is read as local time, so the instant it stands for depends on the
    // machine's time zone. The expected value is built the same way.
    QTest::newRow("no zone is local time")
        << u"2030-05-01T10:00:00"_s << QDateTime(QDate(2030, 5, 1), QTime(10, 0), Qt::LocalTime);
}

void TestPairingService::expiryTimes() {
    QFETCH(QString, text);
    QFETCH(QDateTime, expected);
    // Both sides are converted to UTC, so the instants are compared and not the way each one was
    // written.
    QCOMPARE(parseIsoDateTime(text).toUTC(), expected.toUTC());
    // Text that is not a date has to throw. An invalid QDateTime passed on silently would leave
    // the session without a usable expiry.
    QVERIFY_THROWS_EXCEPTION(JsonFormatError, parseIsoDateTime(u"tomorrow"_s));
}

// The service needs an event loop for its timer and network traffic but no GUI, so a core
// application is enough.
QTEST_GUILESS_MAIN(TestPairingService)
#include "tst_pairing_service.moc"
