// The generic site locations screen's controller against a loopback main server that keeps its
// locations: which locations it lists and in which order, failed loads (the error view, no
// snackbar), adding and renaming with the duplicate rule and its excluded slug, deleting with
// its question, failures that change nothing, the texts in French, and a screen closed while
// its requests are out.

#include "await_task.h"
#include "features/enums/controllers/site_locations_controller.h"
#include "form_test_support.h"
#include "l10n/localization.h"
#include "loopback_api.h"
#include "services/api_service.h"
#include "test_environment.h"
#include "test_server.h"

#include <QAbstractItemModelTester>
#include <QLoggingCategory>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

using namespace Qt::StringLiterals;

// Each test drives a real SiteLocationsController and then compares the requests the server
// logged, the names in its list model and the snackbar messages. One server and one client serve
// the whole run, while init() puts routes, kept locations and language back before each test row.
// Tests that change something start from loadedController(), which loads the list and clears the
// request log, so request 0 is the change itself and request 1 the reload that follows a success.
// In the data tables an empty value means that nothing is sent, shown or checked.
Q_DECLARE_METATYPE(TestServer::Reply)

namespace {

// Full targets as the server logs them, with the "/api" prefix that the client gets separately in
// initTestCase().
const QByteArray exportPath = "/api/enums/export";
const QByteArray locationsPath = "/api/admin/site-locations";

// Reads the names row by row from the model, so comparing the result checks the order as well as
// the content.
QStringList namesOf(const SiteLocationsController &controller) {
    QStringList names;
    const RecordListModelBase *model = controller.entries();
    for (int row = 0; row < model->rowCount(); ++row)
        names << model->get(row).value(u"name"_s).toString();
    return names;
}

} // namespace

// Qt Test runs the private slots as tests, and a slot ending in _data fills the table for the slot
// of the same name. init() and cleanup() run around each table row, not just around each function.
// loadedController() is no slot, so it is not run as a test.
class TestSiteLocationsController : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void listsGenericActiveLocationsSorted();
    void emptyExport();
    void failedLoadShowsTheErrorView_data();
    void failedLoadShowsTheErrorView();

    void add_data();
    void add();
    void rename_data();
    void rename();
    void renameOnEnterThenClickOutsideSendsOnce();

    void deleteAsksFirst_data();
    void deleteAsksFirst();

    void failedChangesReloadNothing_data();
    void failedChangesReloadNothing();
    void textsInFrench();
    void closedMidFlight();
    void withoutServer();

private:
    std::unique_ptr<SiteLocationsController> loadedController();

    // Declared before the client, so the client is destroyed first and the server it talks to
    // outlives it.
    TestServer m_server;
    std::unique_ptr<ApiService> m_api;
    // The routes read this object when a request comes in: locations or delays changed after
    // serve() still take effect, as listsGenericActiveLocationsSorted() and closedMidFlight()
    // need.
    FakeClientData m_data;
};

void TestSiteLocationsController::initTestCase() {
    TestEnvironment::isolatePreferences();
    // A failed check here makes Qt Test skip the test functions, so none of them runs without a
    // listening server.
    QVERIFY(m_server.listen());
    m_api = LoopbackApi::make(m_server, "/api", {.key = u"k3y"_s});
    QLoggingCategory::setFilterRules(u"zelk.api.debug=false"_s);
}

void TestSiteLocationsController::init() {
    // The language belongs to a shared instance and messages are compared as text, so each test
    // starts in English whatever ran before it.
    Localization::instance()->setPreferredLanguages({u"en-GB"_s});
    // Old routes go first, then the data is made afresh, then it is served again; a reset after
    // serve() would leave the server without routes.
    m_server.reset();
    m_data = FakeClientData();
    // Three of these five are listed: Atelier, kitchen and Main Hall. Lobby has a client in its
    // third field and Old Kitchen has the deleted flag set. The slug with a space and a slash is
    // there to test the encoding of request paths.
    m_data.locations = {{u"site:hall"_s, u"Main Hall"_s, QString()},
                        {u"acme:lobby"_s, u"Lobby"_s, u"acme"_s},
                        {u"site:old"_s, u"Old Kitchen"_s, QString(), true},
                        {u"site:kitchen 2/b"_s, u"kitchen"_s, QString()},
                        {u"site:atelier"_s, u"Atelier"_s, QString()}};
    m_data.serve(m_server, "/api");
}

void TestSiteLocationsController::cleanup() {
    Localization::instance()->setPreferredLanguages({u"en-GB"_s});
}

// Returns null when the load fails, because QVERIFY returns without a value and cannot be used in
// a function that returns one. Callers therefore check the pointer first.
std::unique_ptr<SiteLocationsController> TestSiteLocationsController::loadedController() {
    auto controller = std::make_unique<SiteLocationsController>(m_api.get());
    // Watches the model for as long as the controller, its parent, lives, and reports a broken row
    // or reset signal as a failure of the running test.
    new QAbstractItemModelTester(controller->entries(), QAbstractItemModelTester::FailureReportingMode::QtTest,
                                 controller.get());
    if (!awaitTask(controller->loadEntries()))
        return nullptr;
    // Forgets the first load's GET, so tests can count requests from zero.
    m_server.clearLog();
    return controller;
}

void TestSiteLocationsController::listsGenericActiveLocationsSorted() {
    // Lower-cased names compared code unit by code unit, whatever the export's order: accented
    // initials after z.
    m_data.locations += {{u"site:e"_s, u"Étage"_s, QString()}, {u"site:z"_s, u"zone B"_s, QString()}};
    // Made here and not by loadedController(), because the spies must be connected before the
    // first load.
    SiteLocationsController controller(m_api.get());
    QSignalSpy count(&controller, &SiteLocationsController::locationCountChanged);
    QSignalSpy loading(&controller, &ScreenController::loadingChanged);
    QVERIFY(awaitTask(controller.loadEntries()));
    // Once when loading starts and once when it ends.
    QCOMPARE(loading.size(), 2);
    QVERIFY(controller.loadError().isNull());
    // Without lower-casing, "Main Hall" would come before "kitchen", since capital M (77) is less
    // than small k (107). "Étage" comes last because é is 233 and z is 122.
    QCOMPARE(namesOf(controller),
             (QStringList{u"Atelier"_s, u"kitchen"_s, u"Main Hall"_s, u"zone B"_s, u"Étage"_s}));
    QCOMPARE(controller.entries()->get(1).value(u"slug"_s).toString(), u"site:kitchen 2/b"_s);
    QCOMPARE(controller.locationCount(), 5);
    // Three fixture locations and two added ones arrive as one change from 0 to 5, not as a signal
    // per row.
    QCOMPARE(count.size(), 1);
    QCOMPARE(m_server.requests().size(), 1);
    QCOMPARE(m_server.requests()[0].target, exportPath);
}

void TestSiteLocationsController::emptyExport() {
    // Takes the place of the kept data's answer for this path. A 200 with an empty body counts as
    // no locations, not as a failed load.
    m_server.on("GET", exportPath, TestServer::Reply::json(200, ""));
    SiteLocationsController controller(m_api.get());
    QVERIFY(awaitTask(controller.loadEntries()));
    QCOMPARE(controller.locationCount(), 0);
    QVERIFY(controller.loadError().isNull());
}

void TestSiteLocationsController::failedLoadShowsTheErrorView_data() {
    // A reply can be a column because Q_DECLARE_METATYPE above lets it be stored in a QVariant.
    QTest::addColumn<TestServer::Reply>("reply");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("connection");

    QTest::newRow("refused") << TestServer::Reply::json(500, R"({"error":"Database down"})")
                             << u"ApiException: 500 - Database down"_s << false;
    QTest::newRow("connection dropped") << TestServer::Reply::dropped() << QString() << true;
    // One bad entry fails the whole load; it is not skipped.
    QTest::newRow("a location without name")
        << TestServer::Reply::json(200, R"({"site_locations":[{"slug":"x"}]})")
        << uR"(TypeError: missing member "name")"_s << false;
    // An object where a list belongs is an error, unlike an empty body. The text is left empty, so
    // only the kind of error is checked.
    QTest::newRow("site_locations not a list")
        << TestServer::Reply::json(200, R"({"site_locations":{}})") << QString() << false;
}

void TestSiteLocationsController::failedLoadShowsTheErrorView() {
    QFETCH(TestServer::Reply, reply);
    QFETCH(QString, text);
    QFETCH(bool, connection);
    // A good load comes first, so that there is a list the failed one could wrongly clear.
    auto controller = loadedController();
    QVERIFY(controller);
    const QStringList before = namesOf(*controller);

    SnackbarLog log;
    m_server.on("GET", exportPath, reply);
    QVERIFY(!awaitTask(controller->loadEntries()));
    QVERIFY(!controller->isLoading());
    QVERIFY(!controller->loadError().isNull());
    QCOMPARE(controller->loadError().isConnectionError(), connection);
    if (!text.isEmpty())
        QCOMPARE(controller->loadError().text(), text);
    // The list is kept (hidden behind the error view); no snackbar: the view tells it.
    QCOMPARE(namesOf(*controller), before);
    // Gives a late snackbar time to appear; checking at once could pass too early.
    QTest::qWait(50);
    QVERIFY(log.messages.isEmpty());

    // Retry loads again and clears the error.
    m_data.serve(m_server, "/api");
    // reload() is not awaited, so this counts on loading being set before it returns. Otherwise
    // the poll below would pass at once, with the old error still there.
    controller->reload();
    QTRY_VERIFY(!controller->isLoading());
    QVERIFY(controller->loadError().isNull());
}

void TestSiteLocationsController::add_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QByteArray>("body");    // empty: nothing sent
    QTest::addColumn<QString>("message");    // empty: none
    QTest::addColumn<QString>("fieldAfter"); // the add field's text afterwards

    QTest::newRow("trimmed") << u"  Terrace  "_s << QByteArray(R"({"name":"Terrace"})") << u"Location added"_s
                             << QString();
    QTest::newRow("a listed name in lower case")
        << u"main hall"_s << QByteArray() << u"This location already exists"_s << u"main hall"_s;
    // Trimmed and lower-cased this is "kitchen", which is listed. The field keeps the text as
    // typed, spaces included, so the user can correct it.
    QTest::newRow("a listed name in capitals, with spaces")
        << u" KITCHEN "_s << QByteArray() << u"This location already exists"_s << u" KITCHEN "_s;
    // Duplicates are looked for among the listed names only, so a client's name and, in the next
    // row, a deleted one are free to use.
    QTest::newRow("the name of a client's location")
        << u"Lobby"_s << QByteArray(R"({"name":"Lobby"})") << u"Location added"_s << QString();
    QTest::newRow("the name of a deleted location")
        << u"old kitchen"_s << QByteArray(R"({"name":"old kitchen"})") << u"Location added"_s << QString();
    // Nothing is left after trimming: no request, no message, and the field stays as it was.
    QTest::newRow("blank") << u"   "_s << QByteArray() << QString() << u"   "_s;
    QTest::newRow("empty") << QString() << QByteArray() << QString() << QString();
}

void TestSiteLocationsController::add() {
    QFETCH(QString, typed);
    QFETCH(QByteArray, body);
    QFETCH(QString, message);
    QFETCH(QString, fieldAfter);
    auto controller = loadedController();
    QVERIFY(controller);

    SnackbarLog log;
    controller->setNewName(typed);
    // The result is ignored because the refused and blank rows pass here too; the checks below
    // tell the cases apart.
    awaitTask(controller->addFromFieldTask());
    QCOMPARE(controller->newName(), fieldAfter);
    if (body.isEmpty()) {
        QTest::qWait(50);
        QVERIFY(m_server.requests().isEmpty());
    } else {
        QCOMPARE(m_server.requests().size(), 2);
        QCOMPARE(m_server.requests()[0].method, QByteArray("POST"));
        QCOMPARE(m_server.requests()[0].target, locationsPath);
        QCOMPARE(m_server.requests()[0].body, body);
        QCOMPARE(m_server.requests()[1].target, exportPath); // the list again
        QVERIFY(namesOf(*controller).contains(typed.trimmed()));
    }
    QTRY_COMPARE(log.messages, message.isEmpty() ? QStringList() : QStringList{message});
}

void TestSiteLocationsController::rename_data() {
    QTest::addColumn<QString>("slug");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("target"); // empty: nothing sent
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("message");

    // The colon of "site:hall" is sent as %3A.
    const QByteArray hall = locationsPath + "/site%3Ahall";
    QTest::newRow("trimmed") << u"site:hall"_s << u" Grand Hall "_s << hall
                             << QByteArray(R"({"name":"Grand Hall"})") << QString();
    // "MAIN HALL" matches only the location being renamed, whose slug is left out of the duplicate
    // check, so the new spelling is sent.
    QTest::newRow("its own name in another letter case")
        << u"site:hall"_s << u"MAIN HALL"_s << hall << QByteArray(R"({"name":"MAIN HALL"})") << QString();
    QTest::newRow("another location's name in another letter case")
        << u"site:hall"_s << u"ATELIER"_s << QByteArray() << QByteArray() << u"This location already exists"_s;
    QTest::newRow("the name of a client's location")
        << u"site:hall"_s << u"Lobby"_s << hall << QByteArray(R"({"name":"Lobby"})") << QString();
    QTest::newRow("the name of a deleted location")
        << u"site:hall"_s << u"Old Kitchen"_s << hall << QByteArray(R"({"name":"Old Kitchen"})") << QString();
    // Trimmed, the text equals the stored name, so there is nothing to send.
    QTest::newRow("unchanged") << u"site:hall"_s << u"Main Hall "_s << QByteArray() << QByteArray() << QString();
    QTest::newRow("empty") << u"site:hall"_s << u"  "_s << QByteArray() << QByteArray() << QString();
    // The space becomes %20 and the slash %2F; a bare slash would split the slug into two path
    // segments.
    QTest::newRow("a slug that needs encoding")
        << u"site:kitchen 2/b"_s << u"Kitchen 2"_s << QByteArray(locationsPath + "/site%3Akitchen%202%2Fb")
        << QByteArray(R"({"name":"Kitchen 2"})") << QString();
}

void TestSiteLocationsController::rename() {
    QFETCH(QString, slug);
    QFETCH(QString, text);
    QFETCH(QByteArray, target);
    QFETCH(QByteArray, body);
    QFETCH(QString, message);
    auto controller = loadedController();
    QVERIFY(controller);

    SnackbarLog log;
    awaitTask(controller->renameTask(slug, text));
    if (target.isEmpty()) {
        QTest::qWait(50);
        QVERIFY(m_server.requests().isEmpty());
    } else {
        QCOMPARE(m_server.requests().size(), 2);
        QCOMPARE(m_server.requests()[0].method, QByteArray("PUT"));
        QCOMPARE(m_server.requests()[0].target, target);
        QCOMPARE(m_server.requests()[0].body, body);
        QCOMPARE(m_server.requests()[1].target, exportPath);
        QVERIFY(namesOf(*controller).contains(text.trimmed()));
    }
    // A renaming shows no message of its own.
    QTest::qWait(20);
    // Compared once after the wait, not polled: polling for an empty list would succeed before a
    // late message could arrive.
    QCOMPARE(log.messages, message.isEmpty() ? QStringList() : QStringList{message});
}

void TestSiteLocationsController::renameOnEnterThenClickOutsideSendsOnce() {
    auto controller = loadedController();
    QVERIFY(controller);
    // Enter, then the field loses the focus while the first renaming is out.
    controller->rename(u"site:hall"_s, u"Grand Hall"_s);
    // Must be dropped while the first call is still out, or the server would get two PUTs.
    controller->rename(u"site:hall"_s, u"Grand Hall"_s);
    // The reload follows the answered PUT, so the renaming is through when the PUTs are counted.
    QTRY_COMPARE(m_server.requestsTo("GET", exportPath).size(), 1);
    QCOMPARE(m_server.requestsTo("PUT", locationsPath + "/site%3Ahall").size(), 1);
}

void TestSiteLocationsController::deleteAsksFirst_data() {
    QTest::addColumn<bool>("confirmed");
    QTest::newRow("confirmed") << true;
    QTest::newRow("cancelled") << false;
}

void TestSiteLocationsController::deleteAsksFirst() {
    QFETCH(bool, confirmed);
    auto controller = loadedController();
    QVERIFY(controller);
    SnackbarLog log;
    QSignalSpy asked(controller.get(), &NamedEntriesController::deletionConfirmationRequested);
    // Only the slug is passed; the name in the question comes from the loaded list.
    controller->requestDeletion(u"site:kitchen 2/b"_s);
    QCOMPARE(asked.size(), 1);
    QCOMPARE(asked[0][0].toString(), uR"(Are you sure you want to delete the location "kitchen"?)"_s);
    QVERIFY(m_server.requests().isEmpty());

    if (!confirmed) {
        controller->cancelDeletion();
        controller->confirmDeletion(); // nothing pending any more
        QTest::qWait(50);
        QVERIFY(m_server.requests().isEmpty());
        QVERIFY(log.messages.isEmpty());
        return;
    }
    controller->confirmDeletion();
    // The checks below read the reload's request and the new list at once, so they count on the
    // reload being done when the message is seen.
    QTRY_COMPARE(log.messages, QStringList{u"Location deleted"_s});
    QCOMPARE(m_server.requests()[0].method, QByteArray("DELETE"));
    QCOMPARE(m_server.requests()[0].target, locationsPath + "/site%3Akitchen%202%2Fb");
    QCOMPARE(m_server.requests()[0].body, QByteArray());
    QCOMPARE(m_server.requests()[1].target, exportPath);
    QCOMPARE(namesOf(*controller), (QStringList{u"Atelier"_s, u"Main Hall"_s}));
}

void TestSiteLocationsController::failedChangesReloadNothing_data() {
    QTest::addColumn<QString>("change");
    QTest::addColumn<TestServer::Reply>("reply");
    QTest::addColumn<QString>("message");

    const TestServer::Reply refused = TestServer::Reply::text(409, "conflict: name taken");
    const QString refusedText = u"Error: ApiException: 409 - conflict: name taken"_s;
    const QString unavailable = u"The server is temporarily unavailable. Please try again."_s;
    // Three changes with two failures each give six rows; the row after the loop is the seventh.
    for (const QString &change : {u"add"_s, u"rename"_s, u"delete"_s}) {
        QTest::addRow("%s: refused", qPrintable(change)) << change << refused << refusedText;
        QTest::addRow("%s: connection dropped", qPrintable(change))
            << change << TestServer::Reply::dropped() << unavailable;
    }
    // Adding accepts 201 only. A body without an "error" member is quoted whole in the message.
    QTest::newRow("add: 200 instead of 201") << u"add"_s << TestServer::Reply::json(200, R"({"slug":"x"})")
                                            << uR"(Error: ApiException: 200 - {"slug":"x"})"_s;
}

void TestSiteLocationsController::failedChangesReloadNothing() {
    QFETCH(QString, change);
    QFETCH(TestServer::Reply, reply);
    QFETCH(QString, message);
    auto controller = loadedController();
    QVERIFY(controller);
    const QStringList before = namesOf(*controller);
    // These answers in front of the kept data's: the first prefix route that matches answers.
    m_server.reset();
    m_server.onPrefix("PUT", locationsPath + '/', [reply](const TestServer::Request &) { return reply; });
    m_server.onPrefix("DELETE", locationsPath + '/', [reply](const TestServer::Request &) { return reply; });
    m_data.serve(m_server, "/api");
    m_server.on("POST", locationsPath, reply);

    SnackbarLog log;
    if (change == u"add") {
        controller->setNewName(u"Terrace"_s);
        awaitTask(controller->addFromFieldTask());
        QCOMPARE(controller->newName(), u"Terrace"_s); // nothing typed is lost
    } else if (change == u"rename") {
        awaitTask(controller->renameTask(u"site:hall"_s, u"Grand Hall"_s));
    } else {
        // Starts behind the question, with the entry that a confirmed deletion would pass on.
        awaitTask(controller->deleteTask(NamedEntry{u"site:hall"_s, u"Main Hall"_s}));
    }
    QTRY_COMPARE(log.messages, QStringList{message});
    QCOMPARE(m_server.requests().size(), 1); // no reload
    QCOMPARE(namesOf(*controller), before);
    // A failed change must end the busy state as well.
    QVERIFY(!controller->isBusy());
}

void TestSiteLocationsController::textsInFrench() {
    Localization::instance()->setPreferredLanguages({u"fr-FR"_s});
    auto controller = loadedController();
    QVERIFY(controller);
    SnackbarLog log;
    // Matches the listed "Atelier", so it gives the duplicate message and sends nothing; the next
    // two changes give the other two messages.
    controller->setNewName(u"ATELIER"_s);
    awaitTask(controller->addFromFieldTask());
    controller->setNewName(u"Terrasse"_s);
    awaitTask(controller->addFromFieldTask());
    QSignalSpy asked(controller.get(), &NamedEntriesController::deletionConfirmationRequested);
    controller->requestDeletion(u"site:hall"_s);
    controller->confirmDeletion();
    QTRY_COMPARE(log.messages, (QStringList{u"Cet emplacement existe déjà"_s, u"Emplacement ajouté"_s,
                                            u"Emplacement supprimé"_s}));
    // French puts a no-break space before the question mark; the location's name is not
    // translated.
    QCOMPARE(asked[0][0].toString(), u"Voulez-vous vraiment supprimer l'emplacement \"Main Hall\"\u00A0?"_s);
}

void TestSiteLocationsController::closedMidFlight() {
    auto controller = loadedController();
    QVERIFY(controller);
    // Holds back the answer to the POST, so the controller is destroyed while that request is
    // still open.
    m_data.createDelayMs = 200;
    SnackbarLog log;
    controller->setNewName(u"Terrace"_s);
    controller->addFromField();
    controller->rename(u"site:hall"_s, u"Grand Hall"_s);
    controller->load();
    // Destroys the controller with an add, a renaming and a load started and none awaited.
    controller.reset();
    // The server still gets and applies what was sent; nothing is shown.
    QTRY_COMPARE(m_server.requestsTo("POST", locationsPath).size(), 1);
    // Twice the 200 ms delay, so the late answer arrives within the wait and anything it wrongly
    // showed would be logged.
    QTest::qWait(400);
    QVERIFY(log.messages.isEmpty());
}

void TestSiteLocationsController::withoutServer() {
    // Without a client the load must end in an error to show, not in a crash.
    SiteLocationsController controller(static_cast<ApiService *>(nullptr));
    QVERIFY(!awaitTask(controller.loadEntries()));
    QVERIFY(!controller.loadError().isNull());
    SnackbarLog log;
    awaitTask(controller.renameTask(u"x"_s, u"y"_s)); // nothing listed: nothing to rename
    QVERIFY(log.messages.isEmpty());
}

// Runs with a QCoreApplication only, so this test needs no display.
QTEST_GUILESS_MAIN(TestSiteLocationsController)
#include "tst_site_locations_controller.moc"
