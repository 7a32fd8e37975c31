// The state every screen controller shares, against a loopback main server: a load applies
// only the newest answer, every error kind ends in the load-failure state, an operation marks
// the screen busy and reports through the snackbar (and loads the screen again when it failed
// on the connection), and nothing happens once the controller is gone, also when the screen is
// closed or loaded anew while its answer is being read on the worker thread.

#include "await_task.h"
#include "core/state/screen_controller.h"
#include "core/state/worker.h"
#include "l10n/localization.h"
#include "loopback_api.h"
#include "net/errors.h"
#include "services/api_service.h"
#include "test_environment.h"
#include "test_server.h"
#include "things_controller.h"
#include "widgets/snackbar_queue.h"

#include <QPointer>
#include <QScopeGuard>
#include <QSemaphore>
#include <QSignalSpy>
#include <QThread>
#include <QThreadPool>
#include <QtTest>

#include <atomic>

using namespace Qt::StringLiterals;

// QTest keeps the cells of a data table in QVariants, so Reply has to be a known metatype before
// addColumn and QFETCH can use it below. The macro must stand at global scope, outside the class.
Q_DECLARE_METATYPE(TestServer::Reply)

namespace {

// A thing whose reading waits until the test lets it go, when it is read off the window's
// thread: the test closes the screen, or loads it anew, while the answer is being read.
struct HeldThing {
    QString name;

    static inline std::atomic<int> begun = 0; // elements whose reading has begun
    static inline QSemaphore letGo{0};        // taken before each element is read
    static inline std::atomic<bool> readOnWindowThread = false;

    static HeldThing fromJson(const RecordReader &json) {
        if (QThread::currentThread() == QCoreApplication::instance()->thread()) {
            readOnWindowThread = true; // and not held: nothing would let it go
        } else {
            ++begun;
            letGo.acquire();
        }
        return {json.text(u"name")};
    }
};

// A screen loading held things; what it applies goes to a list of the test's, not to the
// controller, so that an answer applied to a closed screen shows there.
class HeldThingsController : public ScreenController {
public:
    HeldThingsController(ApiService *api, QStringList *applied)
        : m_api(api)
        , m_applied(applied) {}

    void load(QByteArray path) {
        runLoad(m_api->exportRead<HeldThing>(path, u"things"_s),
                [applied = m_applied](std::vector<HeldThing> list) {
                    for (const HeldThing &thing : list)
                        applied->append(thing.name);
                });
    }

private:
    ApiService *m_api;
    QStringList *m_applied;
};

// What happens while the older answer is read on the worker.
enum class Meanwhile { ScreenClosed, NewerLoad };

} // namespace

Q_DECLARE_METATYPE(Meanwhile)

class TestScreenController : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void loadAppliesTheAnswer();
    void onlyTheNewestLoadIsApplied_data();
    void onlyTheNewestLoadIsApplied();
    void everyErrorKindEndsTheLoad_data();
    void everyErrorKindEndsTheLoad();
    void errorOfTheApplyStepEndsTheLoad();
    void aClosedScreenIsLeftAlone();
    void answerReadOnTheWorker_data();
    void answerReadOnTheWorker();
    void operationSuccessShowsItsMessageAndReloads();
    void operationFailureShowsTheFailureSnackbar_data();
    void operationFailureShowsTheFailureSnackbar();

private:
    // One server listens for the whole run. init() resets it before each test, so replies and
    // recorded requests do not leak from one test to the next.
    TestServer m_server;
    // Rebuilt by init(). The controllers are given the raw pointer, so a controller must not
    // outlive the test that made it.
    std::unique_ptr<ApiService> m_api;
};

// The language is fixed here because the operation tests compare whole English messages such as
// "Thing deleted"; under another locale they would fail for the wrong reason.
void TestScreenController::initTestCase() {
    Localization::instance()->setPreferredLanguages({u"en"_s});
    QVERIFY(m_server.listen());
}

// QtTest calls this before every test function and again before every data row, so each row starts
// with isolated preferences, a reset server and a fresh service.
void TestScreenController::init() {
    TestEnvironment::isolatePreferences();
    m_server.reset();
    m_api = LoopbackApi::make(m_server);
}

// The snackbar queue is one object for the whole process. A message left by one test would be seen
// by the next, and aClosedScreenIsLeftAlone expects the queue to be empty.
void TestScreenController::cleanup() {
    SnackbarQueue::instance()->clear();
}

void TestScreenController::loadAppliesTheAnswer() {
    m_server.on("GET", "/things", TestServer::Reply::json(200, thingsBody("kettle"), 100));
    ThingsController controller(m_api.get());
    QSignalSpy loading(&controller, &ScreenController::loadingChanged);
    controller.loadThings();
    // The event loop has not run since the call, so the flag must already be set by loadThings()
    // itself and not by the arrival of the answer.
    QVERIFY(controller.isLoading());
    QTRY_VERIFY(!controller.isLoading());
    // One signal for the change to loading and one for the change back; a third would mean the
    // flag flickered.
    QCOMPARE(loading.count(), 2);
    QCOMPARE(controller.names(), QStringList{u"kettle"_s});
    QVERIFY(controller.loadError().isNull());

    // A failed load, then a good one: the failure is forgotten as soon as the next load starts.
    m_server.on("GET", "/things", TestServer::Reply::json(500, R"({"error":"boom"})"));
    controller.loadThings();
    // Waiting for the error, not for the end of loading, also proves that the 500 answer was taken
    // as a failure.
    QTRY_VERIFY(!controller.loadError().isNull());
    QCOMPARE(controller.names(), QStringList{u"kettle"_s}); // what was shown stays
    m_server.on("GET", "/things", TestServer::Reply::json(200, thingsBody("grinder"), 100));
    controller.loadThings();
    // Checked before the event loop runs again, so it is the start of the load that clears the
    // error; the good answer has not been handled yet.
    QVERIFY(controller.loadError().isNull());
    QVERIFY(controller.isLoading());
    QTRY_COMPARE(controller.names(), QStringList{u"grinder"_s});
}

// In every row the older answer is held back for 400 ms while the newer one comes at once, so the
// answers arrive in the opposite order to the requests. The expected list and error depend on the
// newer reply alone.
void TestScreenController::onlyTheNewestLoadIsApplied_data() {
    QTest::addColumn<TestServer::Reply>("older"); // answered after the newer one
    QTest::addColumn<TestServer::Reply>("newer");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<QString>("error");

    QTest::newRow("older success after newer success")
        << TestServer::Reply::json(200, thingsBody("old"), 400)
        << TestServer::Reply::json(200, thingsBody("new")) << QStringList{u"new"_s} << QString();
    // The newest load counts even when it fails: the late success may neither fill the list nor
    // remove the error.
    QTest::newRow("older success after newer failure") << TestServer::Reply::json(200, thingsBody("old"), 400)
                                                       << TestServer::Reply::json(503, R"({"error":"Down"})")
                                                       << QStringList{} << u"ApiException: 503 - Down"_s;
    QTest::newRow("older failure after newer success")
        << TestServer::Reply::json(503, R"({"error":"Down"})", 400)
        << TestServer::Reply::json(200, thingsBody("new")) << QStringList{u"new"_s} << QString();
    // The older request ends without any HTTP answer. That takes the network error path, which
    // must be ignored just like a late refusal.
    QTest::newRow("older dropped connection after newer success")
        << TestServer::Reply{.delayMs = 400, .drop = TestServer::Drop::BeforeHeaders}
        << TestServer::Reply::json(200, thingsBody("new")) << QStringList{u"new"_s} << QString();
}

void TestScreenController::onlyTheNewestLoadIsApplied() {
    QFETCH(TestServer::Reply, older);
    QFETCH(TestServer::Reply, newer);
    QFETCH(QStringList, shown);
    QFETCH(QString, error);
    // Two paths let each load have its own reply, and let the test see which request has reached
    // the server.
    m_server.on("GET", "/older", older);
    m_server.on("GET", "/newer", newer);

    ThingsController controller(m_api.get());
    controller.loadThings("/older");
    // The second load may only start once the first request is at the server; otherwise the two
    // might not overlap and the test would prove nothing.
    QTRY_COMPARE(m_server.requestsTo("GET", "/older").size(), 1); // in flight
    controller.loadThings("/newer");
    QTRY_VERIFY(!controller.isLoading());
    // The older answer arrives later and changes nothing.
    QTest::qWait(older.delayMs + 200);
    QVERIFY(!controller.isLoading());
    QCOMPARE(controller.names(), shown);
    QCOMPARE(controller.loadError().text(), error);
    // Counts how often an answer was applied: 1 when the newer load succeeds, 0 when it fails. A
    // late answer with the same visible result would still be caught by this count.
    QCOMPARE(controller.applied, shown.isEmpty() ? 0 : 1);
}

// The rows go from answers the server gave but the client cannot use to connections that broke.
// Only the last two are connection errors, and noNetwork stays false even for them, since the
// server could be reached.
void TestScreenController::everyErrorKindEndsTheLoad_data() {
    QTest::addColumn<TestServer::Reply>("reply");
    QTest::addColumn<QString>("text");         // the text form, or its beginning followed by "*"
    QTest::addColumn<bool>("connectionError"); // shown with the connection panel
    QTest::addColumn<bool>("noNetwork");

    QTest::newRow("refused answer") << TestServer::Reply::json(503, R"({"error":"Down for maintenance"})")
                                    << u"ApiException: 503 - Down for maintenance"_s << false << false;
    QTest::newRow("HTML error page") << TestServer::Reply::text(502, "<h1>Bad gateway</h1>", "text/html")
                                     << u"ApiException: 502 - <h1>Bad gateway</h1>"_s << false << false;
    // The status is 200, so the failure comes from decoding the body. Only the start of the text
    // is compared, which leaves the parser's own wording free to change.
    QTest::newRow("not JSON") << TestServer::Reply::json(200, "{oops") << u"FormatException: *"_s << false
                              << false;
    QTest::newRow("wrong shape") << TestServer::Reply::json(200, R"({"things":7})") << u"TypeError: *"_s
                                 << false << false;
    // The first element is valid and the second has a number for its name. One bad element rejects
    // the whole list: the test expects no things at all, not just "a".
    QTest::newRow("bad element") << TestServer::Reply::json(200, R"({"things":[{"name":"a"},{"name":1}]})")
                                 << u"TypeError: *"_s << false << false;
    // The byte 0xFF cannot occur in valid UTF-8, so this body fails as text before its JSON
    // structure matters.
    QTest::newRow("undecodable bytes")
        << TestServer::Reply::text(200, "{\"things\":[{\"name\":\"\xff\"}]}", "application/json")
        << u"FormatException: *"_s << false << false;
    QTest::newRow("connection dropped")
        << TestServer::Reply::dropped() << u"HttpException: *"_s << true << false;
    // The answer starts normally and breaks off inside the body. It must count as a connection
    // error and not as malformed JSON, although the text received so far is incomplete.
    QTest::newRow("connection cut mid-body")
        << TestServer::Reply::dropped(TestServer::Drop::MidBody, thingsBody("cut")) << u"HttpException: *"_s
        << true << false;
}

void TestScreenController::everyErrorKindEndsTheLoad() {
    QFETCH(TestServer::Reply, reply);
    QFETCH(QString, text);
    QFETCH(bool, connectionError);
    QFETCH(bool, noNetwork);
    m_server.on("GET", "/things", reply);

    ThingsController controller(m_api.get());
    controller.loadThings();
    QTRY_VERIFY(!controller.isLoading());
    const ErrorInfo error = controller.loadError();
    QVERIFY(!error.isNull());
    // A trailing "*" marks a prefix: "TypeError: *" accepts any text that begins with "TypeError:
    // ".
    if (text.endsWith(u'*'))
        QVERIFY2(error.text().startsWith(text.chopped(1)), qPrintable(error.text()));
    else
        QCOMPARE(error.text(), text);
    QCOMPARE(error.isConnectionError(), connectionError);
    QCOMPARE(error.noNetwork(), noNetwork);
    // A rejected answer must not reach the apply step, not even with the part of it that could be
    // read.
    QCOMPARE(controller.applied, 0);
    QVERIFY(controller.things.empty());
}

void TestScreenController::errorOfTheApplyStepEndsTheLoad() {
    // A server nobody listens on: the connection is refused.
    TestServer closed;
    QVERIFY(closed.listen());
    // The address is taken while the server still listens and used after it has closed, which
    // gives a port that was valid a moment ago and now refuses connections.
    const QString deadUrl = closed.baseUrl();
    closed.close();
    auto deadApi = LoopbackApi::make(deadUrl);
    ThingsController refused(deadApi.get());
    refused.loadThings();
    QTRY_VERIFY(!refused.isLoading());
    QVERIFY(refused.loadError().isConnectionError());
    // A refused connection still means that the network works, so only isConnectionError() is
    // true.
    QVERIFY(!refused.loadError().noNetwork());

    m_server.on("GET", "/things", TestServer::Reply::json(200, thingsBody("kettle")));
    ThingsController controller(m_api.get());
    // The answer itself is good this time; the failure is raised while it is being applied, and
    // must end the load in the same way as a failed request.
    controller.failApply = true;
    controller.loadThings();
    QTRY_VERIFY(!controller.isLoading());
    QCOMPARE(controller.loadError().text(), u"the list could not be shown"_s);
    QVERIFY(!controller.loadError().isConnectionError());
}

void TestScreenController::aClosedScreenIsLeftAlone() {
    m_server.on("GET", "/things", TestServer::Reply::json(200, thingsBody("late"), 300));
    m_server.onPrefix("DELETE", "/things/", [](const TestServer::Request &) {
        return TestServer::Reply::json(409, R"({"error":"in use"})", 300);
    });
    auto *controller = new ThingsController(m_api.get());
    QPointer<ScreenController> guard(controller);
    controller->loadThings();
    controller->deleteThing("kettle");
    QVERIFY(controller->isBusy());
    QTRY_COMPARE(m_server.requests().size(), 2);
    delete controller; // the screen closes while both are in flight
    QTest::qWait(600);
    QVERIFY(!guard);
    QVERIFY(!SnackbarQueue::instance()->isActive()); // no failure shown for a closed screen
}

void TestScreenController::answerReadOnTheWorker_data() {
    QTest::addColumn<Meanwhile>("meanwhile");
    QTest::addColumn<QStringList>("applied");
    QTest::newRow("the screen closed") << Meanwhile::ScreenClosed << QStringList();
    QTest::newRow("a newer load started") << Meanwhile::NewerLoad << QStringList{u"new"_s};
}

void TestScreenController::answerReadOnTheWorker() {
    QFETCH(Meanwhile, meanwhile);
    QFETCH(QStringList, applied);
    HeldThing::begun = 0;
    HeldThing::letGo.tryAcquire(HeldThing::letGo.available());
    HeldThing::readOnWindowThread = false;
    // A check that fails leaves no reading held, which would keep the worker, and the test, from
    // ending.
    const auto letAllGo = qScopeGuard([] { HeldThing::letGo.release(16); });
    m_server.on("GET", "/older", TestServer::Reply::json(200, thingsBody("old")));
    m_server.on("GET", "/newer", TestServer::Reply::json(200, thingsBody("new")));

    QStringList appliedNow;
    auto *controller = new HeldThingsController(m_api.get(), &appliedNow);
    QPointer<ScreenController> guard(controller);
    controller->load("/older");
    // The answer is in and being read, off the window's thread, which stays free meanwhile.
    QTRY_VERIFY(HeldThing::begun > 0 || HeldThing::readOnWindowThread);
    QVERIFY(!HeldThing::readOnWindowThread);
    QVERIFY(controller->isLoading());

    if (meanwhile == Meanwhile::ScreenClosed) {
        delete controller;
        HeldThing::letGo.release();
    } else {
        controller->load("/newer");
        QTRY_COMPARE(m_server.requestsTo("GET", "/newer").size(), 1);
        HeldThing::letGo.release(2); // the older element, then the newer one
        QTRY_VERIFY(!controller->isLoading());
    }
    QVERIFY(workerPool()->waitForDone(10000));
    QTest::qWait(50); // the awaiting load resumes on the window's thread
    QCOMPARE(appliedNow, applied);
    if (meanwhile == Meanwhile::ScreenClosed) {
        QVERIFY(!guard);
    } else {
        QVERIFY(controller->loadError().isNull());
        delete controller;
    }
    QVERIFY(!SnackbarQueue::instance()->isActive());
}

void TestScreenController::operationSuccessShowsItsMessageAndReloads() {
    m_server.on("GET", "/things", TestServer::Reply::json(200, thingsBody("kettle")));
    m_server.onPrefix("DELETE", "/things/", [](const TestServer::Request &) {
        TestServer::Reply reply;
        // A 204 has no body, so the operation has to succeed without anything to decode.
        reply.status = 204;
        reply.delayMs = 100;
        return reply;
    });
    ThingsController controller(m_api.get());
    QSignalSpy busy(&controller, &ScreenController::busyChanged);
    controller.deleteThing("kettle");
    QVERIFY(controller.isBusy());
    QTRY_VERIFY(!controller.isBusy());
    QCOMPARE(busy.count(), 2);
    QCOMPARE(SnackbarQueue::instance()->text(), u"Thing deleted"_s);
    QVERIFY(SnackbarQueue::instance()->isActive());
    QCOMPARE(controller.reloads, 1);
    // The reload was requested when the operation succeeded, but its own GET may still be running
    // after the busy state has ended; hence the wait here and the direct comparison above.
    QTRY_COMPARE(controller.applied, 1); // the screen fetched its list again
    QCOMPARE(m_server.requestsTo("DELETE", "/things/kettle").size(), 1);
}

void TestScreenController::operationFailureShowsTheFailureSnackbar_data() {
    QTest::addColumn<TestServer::Reply>("reply");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("reloads");
    const QString unavailable = u"The server is temporarily unavailable. Please try again."_s;
    // A refusal changed nothing on the server: nothing to load again.
    QTest::newRow("refused") << TestServer::Reply::json(409, R"({"error":"in use"})")
                             << uR"(Error: ApiException: 409 - {"error":"in use"})"_s << 0;
    QTest::newRow("refused with a server error") << TestServer::Reply::json(503, R"({"error":"down"})")
                                                 << uR"(Error: ApiException: 503 - {"error":"down"})"_s << 0;
    // The request may have been carried out before the connection broke: the screen loads
    // again, once, to show what the server holds.
    QTest::newRow("connection dropped before the answer") << TestServer::Reply::dropped() << unavailable << 1;
    QTest::newRow("connection dropped in the answer")
        << TestServer::Reply::dropped(TestServer::Drop::MidBody, R"({"error":"x"})") << unavailable << 1;
}

void TestScreenController::operationFailureShowsTheFailureSnackbar() {
    QFETCH(TestServer::Reply, reply);
    QFETCH(QString, message);
    QFETCH(int, reloads);
    m_server.on("GET", "/things", TestServer::Reply::json(200, thingsBody("kettle")));
    m_server.onPrefix("DELETE", "/things/", [reply](const TestServer::Request &) { return reply; });
    ThingsController controller(m_api.get());
    controller.deleteThing("kettle");
    QTRY_VERIFY(!controller.isBusy());
    QCOMPARE(SnackbarQueue::instance()->text(), message);
    QCOMPARE(controller.reloads, reloads);
    QTRY_COMPARE(controller.applied, reloads);
    QTest::qWait(50); // and no second load
    QCOMPARE(m_server.requestsTo("GET", "/things").size(), reloads);
    QCOMPARE(m_server.requestsTo("DELETE", "/things/kettle").size(), 1); // never sent again
    QVERIFY(controller.loadError().isNull());
}

QTEST_GUILESS_MAIN(TestScreenController)
#include "tst_screen_controller.moc"
