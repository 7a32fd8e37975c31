// The detail panel's Locations and Signatories tabs against a loopback main server that keeps
// its entries: what each tab lists and in which order, adding (trimmed, duplicates refused,
// a second press while the first runs), renaming (Enter then a click outside), deleting with
// its question, failures that change nothing, stale answers and a panel closed mid-flight.

#include "await_task.h"
#include "features/clients/controllers/client_locations_controller.h"
#include "features/clients/controllers/client_signatories_controller.h"
#include "form_test_support.h"
#include "l10n/localization.h"
#include "loopback_api.h"
#include "services/api_service.h"
#include "test_environment.h"
#include "test_server.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QtTest>

#include <functional>
#include <memory>

using namespace Qt::StringLiterals;

// The data tables store their cells in QVariants, so Reply has to be a declared metatype before
// addColumn and QFETCH can carry one, as failedLoadKeepsTheListAndTellsIt does. The macro must
// stand outside any namespace.
Q_DECLARE_METATYPE(TestServer::Reply)

namespace {

// controllerFor gives this client to its controllers. The expected JSON bodies below spell the
// same text out, so a change here has to be made there as well.
const QString acme = u"acme-corporation"_s;

// What differs between the two tabs.
struct Tab {
    // Creations are posted to this path itself. Renamings and deletions add a slash and the
    // percent-encoded slug, as in /api/admin/site-locations/acme%3Ahall.
    QByteArray path; // the admin endpoint
    // The list is read from here, so a GET on this path in the server's log stands for one load or
    // reload.
    QByteArray exportPath;
    QString duplicate; // the refusal of a name already listed
    QString added;
    QString deleted;
    QString question; // the deletion question for "Main Hall"
};

// Any name other than "locations" gives the signatories' values, and controllerFor chooses in the
// same way, so the two must stay in step. The values are listed in the order of Tab's members, and
// the texts are the English ones, which match only while en-GB is the preferred language.
Tab tabNamed(const QString &name) {
    if (name == u"locations")
        return {"/api/admin/site-locations",
                "/api/enums/export",
                u"This location already exists"_s,
                u"Location added"_s,
                u"Location deleted"_s,
                uR"(Are you sure you want to delete the location "Main Hall"?)"_s};
    return {"/api/admin/signatories",
            "/api/signatories/export",
            u"A signatory with this name already exists for this client"_s,
            u"Signatory added"_s,
            u"Signatory deleted"_s,
            uR"(Are you sure you want to delete the signatory "Main Hall"?)"_s};
}

// Reads the rows through the model in their own order, so a comparison with the result checks the
// sorting as well as the content.
QStringList namesOf(const ClientEntriesController &controller) {
    QStringList names;
    const RecordListModelBase *model = controller.entries();
    for (int row = 0; row < model->rowCount(); ++row)
        names << model->get(row).value(u"name"_s).toString();
    return names;
}

} // namespace

class TestClientEntriesController : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void listsTheClientsOwnEntriesSorted_data();
    void listsTheClientsOwnEntriesSorted();
    void failedLoadKeepsTheListAndTellsIt_data();
    void failedLoadKeepsTheListAndTellsIt();
    void olderAnswerArrivingLastIsDropped();
    void noClientLoadsNothing();

    void addTrimsCreatesAndReloads_data();
    void addTrimsCreatesAndReloads();
    void addRefusals_data();
    void addRefusals();
    void failedAddKeepsTheText();
    void addWhoseAnswerWasLostIsSentAgainWithItsKey_data();
    void addWhoseAnswerWasLostIsSentAgainWithItsKey();
    void secondAddWhileTheFirstRunsIsRefused();
    void textTypedDuringAnAddIsKept();

    void renameOnEnterThenClickOutside();
    void renameThatChangesNothingSendsNothing_data();
    void renameThatChangesNothingSendsNothing();
    void failedRenameChangesNothing();

    void deleteAsksFirst_data();
    void deleteAsksFirst();
    void failedDeleteChangesNothing();

    void panelClosedMidFlight_data();
    void panelClosedMidFlight();

private:
    // Returns an owning pointer so that panelClosedMidFlight can destroy the controller while one
    // of its tasks is still suspended.
    std::unique_ptr<ClientEntriesController> controllerFor(const QString &tab);
    // The server again, with these answers in front of the kept data's (the first prefix route
    // that matches answers).
    void serveWith(const std::function<void()> &routes);

    // Members are destroyed in reverse order, so the server declared first outlives the ApiService
    // that was made against it.
    TestServer m_server;
    std::unique_ptr<ApiService> m_api;
    FakeClientData m_data;
};

// The server has to listen before the ApiService is made against it. A failed QVERIFY here makes
// Qt Test skip all the test functions, which could do nothing useful without the server.
void TestClientEntriesController::initTestCase() {
    TestEnvironment::isolatePreferences();
    QVERIFY(m_server.listen());
    m_api = LoopbackApi::make(m_server, "/api");
    Localization::instance()->setPreferredLanguages({u"en-GB"_s});
}

// Qt Test runs this before each test function and again before each data row, so the routes,
// logged requests and data of one row do not reach the next.
void TestClientEntriesController::init() {
    m_server.reset();
    // A new value also drops the createDelayMs and exportDelayMs that an earlier test may have
    // set.
    m_data = FakeClientData();
    // Both tabs start with the same names, for the same client.
    m_data.locations = {{u"acme:hall"_s, u"Main Hall"_s, acme},
                        {u"acme:bar"_s, u"bar"_s, acme},
                        {u"acme:old"_s, u"Old Kitchen"_s, acme, true},
                        {u"globex:hall"_s, u"Lobby"_s, u"globex"_s},
                        {u"generic:kitchen"_s, u"Kitchen"_s, QString()}};
    // As in the locations, the third entry carries the deleted flag and the last two are not
    // acme's, so a load for acme lists just "bar" and "Main Hall". The tests that expect two names
    // count on this.
    m_data.signatories = {{u"jean"_s, u"Main Hall"_s, acme},
                          {u"bar"_s, u"bar"_s, acme},
                          {u"old"_s, u"Old Kitchen"_s, acme, true},
                          {u"lobby"_s, u"Lobby"_s, u"globex"_s},
                          {u"kitchen"_s, u"Kitchen"_s, u"initech"_s}};
    // Tests go on changing m_data after this call, adding names or setting delays, and expect the
    // answers to follow. The routes therefore have to read m_data when a request comes in, not
    // when they are set up.
    m_data.serve(m_server, "/api");
}

// Puts English back after the French rows of deleteAsksFirst. It runs even when a failed check
// made the test return early, which a last line in the test itself would not.
void TestClientEntriesController::cleanup() {
    Localization::instance()->setPreferredLanguages({u"en-GB"_s});
}

// The reset removes the routes set by init and empties the request log, so counts made after this
// call start from zero. The given routes are registered before the kept data's because the first
// match wins; the other way round they would not be reached.
void TestClientEntriesController::serveWith(const std::function<void()> &routes) {
    m_server.reset();
    routes();
    m_data.serve(m_server, "/api");
}

std::unique_ptr<ClientEntriesController> TestClientEntriesController::controllerFor(const QString &tab) {
    std::unique_ptr<ClientEntriesController> controller;
    if (tab == u"locations")
        controller = std::make_unique<ClientLocationsController>(m_api.get());
    else
        controller = std::make_unique<ClientSignatoriesController>(m_api.get());
    // Without a client a load sends nothing and ends with false, as noClientLoadsNothing checks,
    // so the id is set before a test gets the controller.
    controller->setCustomerId(acme);
    // The tester watches the model for the whole test and reports a broken model rule, such as
    // rows changed without the matching signals, as a test failure. The controller is its parent,
    // so it goes when the controller goes.
    new QAbstractItemModelTester(controller->entries(),
                                 QAbstractItemModelTester::FailureReportingMode::QtTest, controller.get());
    return controller;
}

void TestClientEntriesController::listsTheClientsOwnEntriesSorted_data() {
    QTest::addColumn<QString>("tab");
    QTest::newRow("locations") << u"locations"_s;
    QTest::newRow("signatories") << u"signatories"_s;
}

void TestClientEntriesController::listsTheClientsOwnEntriesSorted() {
    QFETCH(QString, tab);
    // Lower-cased names compared code unit by code unit: accented initials after z, the case
    // does not count.
    m_data.locations += {
        {u"acme:e"_s, u"Étage"_s, acme}, {u"acme:z"_s, u"zone B"_s, acme}, {u"acme:a"_s, u"Atelier"_s, acme}};
    m_data.signatories += {{u"e"_s, u"Émile"_s, acme}, {u"z"_s, u"zoé"_s, acme}, {u"a"_s, u"Alice"_s, acme}};
    auto controller = controllerFor(tab);
    // Two signals are expected from one load: loading turned on, then off again. A third would
    // mean that the state flickered.
    QSignalSpy loading(controller.get(), &ScreenController::loadingChanged);
    QVERIFY(awaitTask(controller->loadEntries()));
    QCOMPARE(loading.size(), 2);
    QVERIFY(!controller->isLoading());
    // "zone b" starts with U+007A and "étage" with U+00E9, so the accented name comes last; a
    // locale-aware order would put it near e. "bar" stands before "Main Hall" only because both
    // are lower-cased first: by raw code units the capital M (U+004D) would precede b (U+0062).
    const QStringList expected =
        tab == u"locations" ? QStringList{u"Atelier"_s, u"bar"_s, u"Main Hall"_s, u"zone B"_s, u"Étage"_s}
                            : QStringList{u"Alice"_s, u"bar"_s, u"Main Hall"_s, u"zoé"_s, u"Émile"_s};
    QCOMPARE(namesOf(*controller), expected);
    // "Main Hall" is at row 2 in both expected orders. Its slug shows that the row kept the
    // identity of its own entry through the sorting, which renaming and deleting depend on.
    QCOMPARE(controller->entries()->get(2).value(u"slug"_s).toString(),
             tab == u"locations" ? u"acme:hall"_s : u"jean"_s);
    QCOMPARE(m_server.requestsTo("GET", tabNamed(tab).exportPath).size(), 1);
}

void TestClientEntriesController::failedLoadKeepsTheListAndTellsIt_data() {
    QTest::addColumn<QString>("tab");
    QTest::addColumn<TestServer::Reply>("reply");
    QTest::addColumn<QString>("message");

    // For a load, the text inside the answer's "error" member is shown after the status, not the
    // whole JSON body. Compare failedAddKeepsTheText, where the body appears as it came.
    QTest::newRow("locations: refused")
        << u"locations"_s << TestServer::Reply::json(500, R"({"error":"Database down"})")
        << u"Error: ApiException: 500 - Database down"_s;
    QTest::newRow("signatories: connection dropped")
        << u"signatories"_s << TestServer::Reply::dropped()
        << u"The server is temporarily unavailable. Please try again."_s;
    // The entry has a slug and a name but no customer_id. One such entry fails the whole load
    // instead of being left out, and the message names the missing member.
    QTest::newRow("signatories: a malformed entry")
        << u"signatories"_s << TestServer::Reply::json(200, R"({"signatories":[{"slug":"x","name":"X"}]})")
        << uR"(Error: TypeError: missing member "customer_id")"_s;
}

void TestClientEntriesController::failedLoadKeepsTheListAndTellsIt() {
    QFETCH(QString, tab);
    QFETCH(TestServer::Reply, reply);
    QFETCH(QString, message);
    auto controller = controllerFor(tab);
    // A first load that succeeds fills the list with two names; with an empty list, the later
    // comparison could not tell a kept list from a cleared one.
    QVERIFY(awaitTask(controller->loadEntries()));
    const QStringList before = namesOf(*controller);
    QCOMPARE(before.size(), 2);

    SnackbarLog log;
    // Set after the kept data's routes, this answer takes the place of theirs for the second load.
    m_server.on("GET", tabNamed(tab).exportPath, reply);
    QVERIFY(!awaitTask(controller->loadEntries()));
    QVERIFY(!controller->isLoading());
    QCOMPARE(namesOf(*controller), before);
    // The QTRY macros run the event loop until the comparison holds or a time limit passes, so the
    // message may arrive after the task has ended.
    QTRY_COMPARE(log.messages, QStringList{message});
}

// Two loads overlap and are answered in reverse order. Only the latest load may change the list,
// the error or the messages; the older one has to end without a trace, even though its answer is
// the last to come.
void TestClientEntriesController::olderAnswerArrivingLastIsDropped() {
    auto controller = controllerFor(u"signatories"_s);
    int answered = 0;
    // The counter tells the loads apart by arrival: the first request gets the 500 after 300 ms,
    // the second gets "Newer" at once.
    m_server.on("GET", "/api/signatories/export", [&answered](const TestServer::Request &) {
        // The first load's answer comes last, and fails.
        return ++answered == 1 ? TestServer::Reply::json(500, R"({"error":"late"})", 300)
                               : TestServer::Reply::json(200, R"({"signatories":[
                                     {"slug":"n","customer_id":"acme-corporation","name":"Newer"}]})");
    });
    SnackbarLog log;
    // A QCoro task starts running when it is called, so the older load is under way before the
    // next line starts the newer one. The task is kept in order to await its end below.
    QCoro::Task<bool> older = controller->loadEntries();
    QVERIFY(awaitTask(controller->loadEntries()));
    QCOMPARE(namesOf(*controller), QStringList{u"Newer"_s});
    // The overtaken load ends with false. Its 500 must not empty the list, set loadError or show a
    // message.
    QVERIFY(!awaitTask(std::move(older)));
    QCOMPARE(namesOf(*controller), QStringList{u"Newer"_s});
    QVERIFY(controller->loadError().isNull());
    // Runs the event loop for a moment, so that a message wrongly posted late would be in the log
    // before it is checked to be empty.
    QTest::qWait(50);
    QVERIFY(log.messages.isEmpty());
}

void TestClientEntriesController::noClientLoadsNothing() {
    // Made directly and not through controllerFor, which would set a client. With none, both the
    // load and the adding of a valid name have to stop before any request.
    ClientLocationsController controller(m_api.get());
    QVERIFY(!awaitTask(controller.loadEntries()));
    controller.setNewName(u"Hall"_s);
    controller.addFromField();
    QVERIFY(!controller.isLoading());
    QTest::qWait(50);
    QVERIFY(m_server.requests().isEmpty());
}

void TestClientEntriesController::addTrimsCreatesAndReloads_data() {
    QTest::addColumn<QString>("tab");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QByteArray>("body");

    // The bodies are compared byte for byte, so the order of members counts: a location sends name
    // first, a signatory customer_id first.
    QTest::newRow("locations") << u"locations"_s << u"  Terrace  "_s
                               << QByteArray(R"({"name":"Terrace","customer_id":"acme-corporation"})");
    QTest::newRow("signatories") << u"signatories"_s << u"\tJohn Doe "_s
                                 << QByteArray(R"({"customer_id":"acme-corporation","name":"John Doe"})");
    // The generic "Kitchen" belongs to no client and so is not in acme's list. Duplicates are
    // looked for in that list alone, which leaves the name free for acme.
    QTest::newRow("locations: the name of a generic location")
        << u"locations"_s << u"Kitchen"_s
        << QByteArray(R"({"name":"Kitchen","customer_id":"acme-corporation"})");
    // Names are compared whole: "main hall." differs from "main hall" by its full stop and is
    // accepted.
    QTest::newRow("locations: a listed name with a full stop")
        << u"locations"_s << u"Main Hall."_s
        << QByteArray(R"({"name":"Main Hall.","customer_id":"acme-corporation"})");
    // "Old Kitchen" is deleted and therefore not listed, so it does not block the name. The body
    // also shows that the typed case is sent unchanged; lower-casing serves the comparison only.
    QTest::newRow("signatories: the name of one in the recycle bin")
        << u"signatories"_s << u"old kitchen"_s
        << QByteArray(R"({"customer_id":"acme-corporation","name":"old kitchen"})");
    QTest::newRow("signatories: the name of another client's signatory")
        << u"signatories"_s << u"Lobby"_s
        << QByteArray(R"({"customer_id":"acme-corporation","name":"Lobby"})");
}

void TestClientEntriesController::addTrimsCreatesAndReloads() {
    QFETCH(QString, tab);
    QFETCH(QString, typed);
    QFETCH(QByteArray, body);
    const Tab texts = tabNamed(tab);
    auto controller = controllerFor(tab);
    QVERIFY(awaitTask(controller->loadEntries()));
    // Forgets the request of the first load, so that the creation is requests()[0] below.
    m_server.clearLog();

    SnackbarLog log;
    QSignalSpy dataChanged(controller.get(), &ClientEntriesController::dataChanged);
    // The message is shown before the host hears of the change (which closes the panel).
    qsizetype messagesAtSignal = -1;
    // The count is taken inside the signal, because after the task both orders would look alike.
    // The starting -1 also fails the later check if the signal never comes.
    connect(controller.get(), &ClientEntriesController::dataChanged, this,
            [&] { messagesAtSignal = log.messages.size(); });
    controller->setNewName(typed);
    awaitTask(controller->addFromFieldTask());

    // One creation and one reload, in that order. The new name gets into the list through the
    // reload, which is why the trimmed text can be looked for in namesOf below.
    QCOMPARE(m_server.requests().size(), 2);
    QCOMPARE(m_server.requests()[0].method, QByteArray("POST"));
    QCOMPARE(m_server.requests()[0].path(), texts.path);
    QCOMPARE(m_server.requests()[0].body, body);
    QCOMPARE(m_server.requests()[1].path(), texts.exportPath); // then the list again
    // A successful add empties the field for the next name.
    QCOMPARE(controller->newName(), QString());
    QVERIFY(namesOf(*controller).contains(typed.trimmed()));
    QCOMPARE(dataChanged.size(), 1);
    QVERIFY(messagesAtSignal >= 1);
    QTRY_COMPARE(log.messages, QStringList{texts.added});
    QVERIFY(!controller->isAdding());
}

void TestClientEntriesController::addRefusals_data() {
    QTest::addColumn<QString>("tab");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message"); // empty: none

    // Four rows for each tab, eight in all, so that both controllers are held to the same
    // refusals.
    for (const QString &tab : {u"locations"_s, u"signatories"_s}) {
        const Tab texts = tabNamed(tab);
        QTest::addRow("%s: listed name in lower case", qPrintable(tab))
            << tab << u"main hall"_s << texts.duplicate;
        // "  BAR " is trimmed to "BAR" and matches the listed "bar" once the case is ignored.
        QTest::addRow("%s: listed name in capitals, with spaces", qPrintable(tab))
            << tab << u"  BAR "_s << texts.duplicate;
        // Nothing is left after trimming, so there is no name to refuse: the press is ignored
        // without a message.
        QTest::addRow("%s: spaces only", qPrintable(tab)) << tab << u"   "_s << QString();
        QTest::addRow("%s: empty", qPrintable(tab)) << tab << QString() << QString();
    }
}

void TestClientEntriesController::addRefusals() {
    QFETCH(QString, tab);
    QFETCH(QString, typed);
    QFETCH(QString, message);
    auto controller = controllerFor(tab);
    QVERIFY(awaitTask(controller->loadEntries()));
    m_server.clearLog();

    SnackbarLog log;
    QSignalSpy dataChanged(controller.get(), &ClientEntriesController::dataChanged);
    controller->setNewName(typed);
    awaitTask(controller->addFromFieldTask());
    // Leaves time for a request or message that should not exist to show up; without the wait the
    // checks below could pass too early.
    QTest::qWait(50);
    QVERIFY(m_server.requests().isEmpty());
    // The field keeps the text exactly as typed, spaces included, so that the user can correct it.
    QCOMPARE(controller->newName(), typed);
    QCOMPARE(dataChanged.size(), 0);
    QCOMPARE(log.messages, message.isEmpty() ? QStringList() : QStringList{message});
}

void TestClientEntriesController::failedAddKeepsTheText() {
    auto controller = controllerFor(u"locations"_s);
    QVERIFY(awaitTask(controller->loadEntries()));
    // The name is not in the loaded list, so the controller's own duplicate check lets it through
    // and the refusal comes from the server.
    m_server.on("POST", "/api/admin/site-locations",
                TestServer::Reply::json(409, R"({"error":"Location already exists"})"));
    m_server.clearLog();
    SnackbarLog log;
    QSignalSpy dataChanged(controller.get(), &ClientEntriesController::dataChanged);
    controller->setNewName(u"Terrace"_s);
    awaitTask(controller->addFromFieldTask());
    QCOMPARE(controller->newName(), u"Terrace"_s);
    // A 409 is a definite answer: nothing was created, so the list need not be read again. A lost
    // answer is treated differently, as the next test shows.
    QCOMPARE(m_server.requests().size(), 1); // no reload
    QCOMPARE(dataChanged.size(), 0);
    QVERIFY(!controller->isAdding());
    QTRY_COMPARE(log.messages,
                 QStringList{u"Error: ApiException: 409 - {\"error\":\"Location already exists\"}"_s});
}

void TestClientEntriesController::addWhoseAnswerWasLostIsSentAgainWithItsKey_data() {
    QTest::addColumn<QString>("tab");
    QTest::newRow("locations") << u"locations"_s;
    QTest::newRow("signatories") << u"signatories"_s;
}

// A dropped connection leaves open whether the entry was created. The controller therefore reloads
// the list, keeps the text, and sends the next attempt with the same Idempotency-Key, by which a
// server can recognise a repeated request.
void TestClientEntriesController::addWhoseAnswerWasLostIsSentAgainWithItsKey() {
    QFETCH(QString, tab);
    const Tab paths = tabNamed(tab);
    auto controller = controllerFor(tab);
    QVERIFY(awaitTask(controller->loadEntries()));
    int posts = 0;
    // This route answers without storing anything in m_data. "Terrace" is thus missing from the
    // reloaded list; if it were there, the second attempt would be refused as a duplicate and not
    // sent.
    m_server.on("POST", paths.path, [&posts](const TestServer::Request &) {
        return ++posts == 1 ? TestServer::Reply::dropped()
                            : TestServer::Reply::json(201, R"({"slug":"new"})");
    });
    m_server.clearLog();
    SnackbarLog log;
    controller->setNewName(u"Terrace"_s);
    awaitTask(controller->addFromFieldTask());
    QTRY_COMPARE(log.messages, QStringList{u"The server is temporarily unavailable. Please try again."_s});
    // The list loads again; the field keeps its text.
    QTRY_COMPARE(m_server.requestsTo("GET", paths.exportPath).size(), 1);
    // The reload may still be running when the add's task has ended, so its end is waited for
    // before the field is checked and the add repeated.
    QTRY_VERIFY(!controller->isLoading());
    QCOMPARE(controller->newName(), u"Terrace"_s);

    // The field was not touched in between: same client, same name, same key. This time the 201
    // arrives and the field is emptied.
    awaitTask(controller->addFromFieldTask());
    QCOMPARE(posts, 2);
    QCOMPARE(controller->newName(), QString());
    const QList<TestServer::Request> sent = m_server.requestsTo("POST", paths.path);
    QVERIFY(!sent[0].header("Idempotency-Key").isEmpty());
    QCOMPARE(sent[1].header("Idempotency-Key"), sent[0].header("Idempotency-Key"));

    // The same name for another client is another entry: another key.
    controller->setCustomerId(u"globex"_s);
    // The duplicate check uses the loaded list, so the list of the new client is loaded before the
    // add.
    QVERIFY(awaitTask(controller->loadEntries()));
    controller->setNewName(u"Terrace"_s);
    awaitTask(controller->addFromFieldTask());
    QCOMPARE(posts, 3);
    QVERIFY(m_server.requestsTo("POST", paths.path)[2].header("Idempotency-Key") !=
            sent[0].header("Idempotency-Key"));
}

void TestClientEntriesController::secondAddWhileTheFirstRunsIsRefused() {
    // The tab's list is refreshed only after the creation: without the refusal, a double press
    // (Enter, then the button) would create the entry twice.
    auto controller = controllerFor(u"signatories"_s);
    QVERIFY(awaitTask(controller->loadEntries()));
    // Holds the first creation open for 300 ms, long enough for the further presses below to fall
    // within it.
    m_data.createDelayMs = 300;
    SnackbarLog log;
    QSignalSpy dataChanged(controller.get(), &ClientEntriesController::dataChanged);
    controller->setNewName(u"John Doe"_s);
    QCoro::Task<> first = controller->addFromFieldTask();
    // The flag has to be set as soon as the call returns, before the event loop runs again, or a
    // second press could slip in ahead of it.
    QVERIFY(controller->isAdding());
    // Both ways in are tried, the awaitable task and the plain call used by the screen. The
    // refusal is silent: the log below holds only the message of the first add.
    awaitTask(controller->addFromFieldTask());
    controller->addFromField();
    awaitTask(std::move(first));
    QCOMPARE(m_server.requestsTo("POST", "/api/admin/signatories").size(), 1);
    QCOMPARE(namesOf(*controller).count(u"John Doe"_s), 1);
    QCOMPARE(dataChanged.size(), 1);
    QTRY_COMPARE(log.messages, QStringList{u"Signatory added"_s});

    // Once it has ended, the same name is the duplicate it now is.
    controller->setNewName(u"John Doe"_s);
    // The add has ended, so the busy state no longer refuses it; now the reloaded list does, with
    // a message. This also shows that the busy state was released.
    awaitTask(controller->addFromFieldTask());
    QTRY_COMPARE(log.messages.last(), u"A signatory with this name already exists for this client"_s);
}

void TestClientEntriesController::textTypedDuringAnAddIsKept() {
    auto controller = controllerFor(u"locations"_s);
    QVERIFY(awaitTask(controller->loadEntries()));
    m_data.createDelayMs = 200;
    controller->setNewName(u"Terrace"_s);
    QCoro::Task<> add = controller->addFromFieldTask();
    // The field changes while the creation of "Terrace" is under way. Emptying it on success is
    // right only if it still holds the text that was sent; here it holds "Cellar", which must
    // survive.
    controller->setNewName(u"Cellar"_s);
    awaitTask(std::move(add));
    QCOMPARE(controller->newName(), u"Cellar"_s);
    QVERIFY(namesOf(*controller).contains(u"Terrace"_s));
}

void TestClientEntriesController::renameOnEnterThenClickOutside() {
    auto controller = controllerFor(u"locations"_s);
    QVERIFY(awaitTask(controller->loadEntries()));
    m_server.clearLog();
    SnackbarLog log;
    QSignalSpy dataChanged(controller.get(), &ClientEntriesController::dataChanged);

    // Enter sends the renaming; the click outside that follows while it runs, with the same
    // text, sends nothing more.
    QCoro::Task<> enter = controller->renameTask(u"acme:hall"_s, u"  Grand Hall "_s);
    // The earlier text was "  Grand Hall ", which trims to this one. The list still says "Main
    // Hall" at this point, so comparing with the stored name is not enough: the controller has to
    // know the renaming in progress.
    controller->rename(u"acme:hall"_s, u"Grand Hall"_s);
    awaitTask(std::move(enter));
    // The colon of the slug acme:hall is percent-encoded in the path as %3A.
    const auto puts = m_server.requestsTo("PUT", "/api/admin/site-locations/acme%3Ahall");
    QCOMPARE(puts.size(), 1);
    QCOMPARE(puts[0].body, QByteArray(R"({"name":"Grand Hall"})"));
    // The list is in order again under the new name: "bar" comes before "grand hall".
    QCOMPARE(namesOf(*controller), (QStringList{u"bar"_s, u"Grand Hall"_s}));
    QCOMPARE(dataChanged.size(), 1);
    QTest::qWait(50);
    QVERIFY(log.messages.isEmpty()); // a renaming has no message

    // Renaming to the name of another entry of the same client is accepted.
    awaitTask(controller->renameTask(u"acme:bar"_s, u"Grand Hall"_s));
    // Unlike adding, renaming makes no check for duplicates, so two rows may bear the same name.
    // Their slugs still tell them apart, and code working on entries must not use the name as a
    // key.
    QCOMPARE(namesOf(*controller), (QStringList{u"Grand Hall"_s, u"Grand Hall"_s}));
    QCOMPARE(dataChanged.size(), 2);
}

void TestClientEntriesController::renameThatChangesNothingSendsNothing_data() {
    QTest::addColumn<QString>("slug");
    QTest::addColumn<QString>("text");

    // The text is trimmed first and then compared with the stored name; an equal or empty result
    // ends the renaming without a request.
    QTest::newRow("the stored name") << u"jean"_s << u"Main Hall"_s;
    QTest::newRow("the stored name with spaces around") << u"jean"_s << u"  Main Hall\t"_s;
    QTest::newRow("emptied") << u"jean"_s << QString();
    QTest::newRow("spaces only") << u"jean"_s << u"   "_s;
    // The slug "old" exists in the kept data but is deleted, so it is not in the loaded list and
    // there is no row to rename.
    QTest::newRow("an entry that is not listed") << u"old"_s << u"Renamed"_s;
}

void TestClientEntriesController::renameThatChangesNothingSendsNothing() {
    QFETCH(QString, slug);
    QFETCH(QString, text);
    auto controller = controllerFor(u"signatories"_s);
    QVERIFY(awaitTask(controller->loadEntries()));
    m_server.clearLog();
    QSignalSpy dataChanged(controller.get(), &ClientEntriesController::dataChanged);
    awaitTask(controller->renameTask(slug, text));
    QTest::qWait(50);
    QVERIFY(m_server.requests().isEmpty());
    QCOMPARE(dataChanged.size(), 0);
}

void TestClientEntriesController::failedRenameChangesNothing() {
    auto controller = controllerFor(u"signatories"_s);
    QVERIFY(awaitTask(controller->loadEntries()));
    // Called after the load, so that the list is filled by the normal routes. The log starts empty
    // again, and the single request counted below is the PUT, with no reload after it.
    serveWith([this] {
        m_server.onPrefix("PUT", "/api/admin/signatories/", [](const TestServer::Request &) {
            return TestServer::Reply::json(404, R"({"error":"gone"})");
        });
    });
    SnackbarLog log;
    QSignalSpy dataChanged(controller.get(), &ClientEntriesController::dataChanged);
    awaitTask(controller->renameTask(u"jean"_s, u"Jean Dupont"_s));
    QCOMPARE(m_server.requests().size(), 1);
    QCOMPARE(namesOf(*controller), (QStringList{u"bar"_s, u"Main Hall"_s}));
    QCOMPARE(dataChanged.size(), 0);
    QTRY_COMPARE(log.messages, QStringList{u"Error: ApiException: 404 - {\"error\":\"gone\"}"_s});
    // The same renaming may be asked again.
    m_server.reset();
    m_data.serve(m_server, "/api");
    // A failed renaming must not stay noted as running. If it did, this identical text would be
    // ignored, as the second call in renameOnEnterThenClickOutside is.
    awaitTask(controller->renameTask(u"jean"_s, u"Jean Dupont"_s));
    QCOMPARE(m_server.requestsTo("PUT", "/api/admin/signatories/jean").size(), 1);
    QCOMPARE(namesOf(*controller), (QStringList{u"bar"_s, u"Jean Dupont"_s}));
}

void TestClientEntriesController::deleteAsksFirst_data() {
    QTest::addColumn<QString>("tab");
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("question");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QByteArray>("target");

    QTest::newRow("locations, English")
        << u"locations"_s << u"en-GB"_s << tabNamed(u"locations"_s).question << u"Location deleted"_s
        << QByteArray("/api/admin/site-locations/acme%3Ahall");
    QTest::newRow("signatories, English")
        << u"signatories"_s << u"en-GB"_s << tabNamed(u"signatories"_s).question << u"Signatory deleted"_s
        << QByteArray("/api/admin/signatories/jean");
    // French sets a no-break space (U+00A0) before the question mark. It is written as an escape
    // because it looks like an ordinary space, with which the comparison would fail.
    QTest::newRow("locations, French")
        << u"locations"_s << u"fr-FR"_s
        << u"Voulez-vous vraiment supprimer l'emplacement \"Main Hall\"\u00A0?"_s << u"Emplacement supprimé"_s
        << QByteArray("/api/admin/site-locations/acme%3Ahall");
    QTest::newRow("signatories, French")
        << u"signatories"_s << u"fr-FR"_s
        << u"Voulez-vous vraiment supprimer le signataire \"Main Hall\"\u00A0?"_s << u"Signataire supprimé"_s
        << QByteArray("/api/admin/signatories/jean");
}

void TestClientEntriesController::deleteAsksFirst() {
    QFETCH(QString, tab);
    QFETCH(QString, language);
    QFETCH(QString, question);
    QFETCH(QString, message);
    QFETCH(QByteArray, target);
    // Set before the controller is made, so that the question and the message are both produced in
    // the row's language.
    Localization::instance()->setPreferredLanguages({language});
    auto controller = controllerFor(tab);
    QVERIFY(awaitTask(controller->loadEntries()));
    // Sorted, the list is "bar", "Main Hall", so row 1 is the entry named in the question for both
    // tabs.
    const QString slug = controller->entries()->get(1).value(u"slug"_s).toString();
    m_server.clearLog();
    SnackbarLog log;
    QSignalSpy asked(controller.get(), &ClientEntriesController::deletionConfirmationRequested);
    QSignalSpy dataChanged(controller.get(), &ClientEntriesController::dataChanged);

    // No: nothing is sent.
    controller->requestDeletion(slug);
    QCOMPARE(asked.size(), 1);
    QCOMPARE(asked[0][0].toString(), question);
    controller->cancelDeletion();
    controller->confirmDeletion(); // an answer without a question does nothing
    QTest::qWait(50);
    QVERIFY(m_server.requests().isEmpty());

    // Yes: the deletion, the list again, the message, the host told.
    controller->requestDeletion(slug);
    controller->confirmDeletion();
    // confirmDeletion gives no task to await. dataChanged comes after the reload, so once it is
    // seen both requests are in the log and can be counted.
    QTRY_COMPARE(dataChanged.size(), 1);
    QCOMPARE(m_server.requests().size(), 2);
    QCOMPARE(m_server.requests()[0].method, QByteArray("DELETE"));
    // The raw target is compared here, so the encoding of the slug is checked too.
    QCOMPARE(m_server.requests()[0].target, target);
    QCOMPARE(namesOf(*controller), QStringList{u"bar"_s});
    QTRY_COMPARE(log.messages, QStringList{message});
}

void TestClientEntriesController::failedDeleteChangesNothing() {
    auto controller = controllerFor(u"locations"_s);
    QVERIFY(awaitTask(controller->loadEntries()));
    serveWith([this] {
        // A 200 with a body is not the answer expected to a deletion and counts as a failure,
        // although it is a success code in HTTP. The deletions in panelClosedMidFlight are
        // answered with 204.
        m_server.onPrefix("DELETE", "/api/admin/site-locations/",
                          [](const TestServer::Request &) { return TestServer::Reply::json(200, "{}"); });
    });
    SnackbarLog log;
    QSignalSpy dataChanged(controller.get(), &ClientEntriesController::dataChanged);
    controller->requestDeletion(u"acme:bar"_s);
    controller->confirmDeletion();
    QTRY_COMPARE(log.messages, QStringList{u"Error: ApiException: 200 - {}"_s});
    // Only the DELETE was sent: a failure causes no reload, and the list stays as it was.
    QCOMPARE(m_server.requests().size(), 1);
    QCOMPARE(namesOf(*controller), (QStringList{u"bar"_s, u"Main Hall"_s}));
    QCOMPARE(dataChanged.size(), 0);
}

void TestClientEntriesController::panelClosedMidFlight_data() {
    QTest::addColumn<QString>("operation");
    QTest::newRow("load") << u"load"_s;
    QTest::newRow("add, during the creation") << u"add"_s;
    QTest::newRow("add, during the reload") << u"add-reload"_s;
    QTest::newRow("rename") << u"rename"_s;
    QTest::newRow("delete") << u"delete"_s;
}

// The controller is destroyed while one of its tasks waits for an answer. The task must still come
// to an end, without touching the destroyed object, and leave no signal and no message behind.
void TestClientEntriesController::panelClosedMidFlight() {
    QFETCH(QString, operation);
    auto controller = controllerFor(u"locations"_s);
    QVERIFY(awaitTask(controller->loadEntries()));
    SnackbarLog log;
    bool signalled = false;
    connect(controller.get(), &ClientEntriesController::dataChanged, this,
            [&signalled] { signalled = true; });

    // Every answer comes late, so that the panel closes while it is awaited.
    m_data.exportDelayMs = operation == u"add" ? 0 : 300;
    m_data.createDelayMs = 300;
    serveWith([this] {
        m_server.onPrefix("PUT", "/api/admin/site-locations/", [](const TestServer::Request &) {
            return TestServer::Reply::json(200, "{}", 300);
        });
        m_server.onPrefix("DELETE", "/api/admin/site-locations/", [](const TestServer::Request &) {
            TestServer::Reply reply;
            reply.status = 204;
            reply.delayMs = 300;
            return reply;
        });
    });

    // The lambda captures nothing on purpose: it is a temporary that dies at the end of this
    // statement, while the coroutine lives on, so captures would dangle. Parameters are kept in
    // the coroutine's frame. Nothing uses c after a co_await, because the controller may be gone
    // by then.
    QCoro::Task<> running = [](ClientEntriesController *c, QString op) -> QCoro::Task<> {
        if (op == u"load")
            co_await c->loadEntries();
        else if (op.startsWith(u"add")) {
            // Reached for both "add" and "add-reload", which differ only in the request at which
            // the panel is closed.
            c->setNewName(u"Terrace"_s);
            co_await c->addFromFieldTask();
        } else if (op == u"rename")
            co_await c->renameTask(u"acme:bar"_s, u"Bar"_s);
        else
            co_await c->deleteTask(ClientEntry{u"acme:bar"_s, u"bar"_s});
    }(controller.get(), operation);

    // Closed once the request awaited is at the server.
    if (operation == u"add-reload")
        QTRY_COMPARE(m_server.requestsTo("GET", "/api/enums/export").size(), 1);
    else
        QTRY_COMPARE(m_server.requests().size(), 1);
    // Destroys the controller while its answer is still some 300 ms away.
    controller.reset();
    awaitTask(std::move(running));
    // Longer than the 300 ms delays, so the late answers have been sent before the checks for
    // silence are made.
    QTest::qWait(350);
    QVERIFY(!signalled);
    // This holds for "add-reload" too, where the creation had already succeeded: the message
    // belongs to the panel and is not shown once it has closed.
    QVERIFY(log.messages.isEmpty());
}

// A core application is enough, as the controllers need an event loop for the network but no
// window. The moc file is included below because the Q_OBJECT class is defined in this source
// file.
QTEST_GUILESS_MAIN(TestClientEntriesController)
#include "tst_clients_entries_controller.moc"
