// The visit history's controller and the visit page's controller against a loopback server
// playing the main server: the query built from the screen's state (pages, free texts, the
// client's choices, the quick periods with a fixed clock, picked dates), the lists of the
// drop-downs, the selection across reloads, the count and page texts, an older answer arriving
// after a newer one, failures of each fetch; and the report actions with their files, messages
// and busy flags, the save dialog answered as a user would, against folders of the test's own.

#include "await_task.h"
#include "core/config/environment.h"
#include "core/widgets/file_dialogs.h"
#include "features/visits/controllers/visit_detail_controller.h"
#include "features/visits/controllers/visits_list_controller.h"
#include "features/visits/models/visit_report_file.h"
#include "l10n/localization.h"
#include "net/json_value.h"
#include "services/api_service.h"
#include "test_environment.h"
#include "test_server.h"
#include "ui_helpers.h"
#include "visit_server_data.h"
#include "widgets/snackbar_queue.h"

#include <QAbstractItemModelTester>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QUrlQuery>
#include <QtTest>

#include <memory>

using namespace Qt::StringLiterals;
using namespace VisitData;

// Lets a prepared server answer travel through a test table as a column value, as
// reportFailures_data does. It stands outside the unnamed namespace because the macro specialises
// a Qt template.
Q_DECLARE_METATYPE(TestServer::Reply)

namespace {

// The texts the snackbar shows, in order.
class ShownMessages {
public:
    // Messages are collected from the moment this object is built, so a test creates it before the
    // action it watches. The signal also comes when a message goes away; the isActive() check
    // keeps that one from adding a text.
    ShownMessages() {
        QObject::connect(SnackbarQueue::instance(), &SnackbarQueue::activeChanged, &m_guard, [this] {
            if (SnackbarQueue::instance()->isActive())
                texts << SnackbarQueue::instance()->text();
        });
    }
    QStringList texts;

private:
    // The context object of the connection. When it is destroyed the connection ends with it, so
    // the lambda cannot run on a ShownMessages that has left its scope while the shared queue
    // lives on.
    QObject m_guard;
};

// A file that cannot be opened gives a marker text, so that a failed comparison tells a missing
// file from an empty one.
QByteArray readFile(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

QStringList entryTexts(const DropdownEntryModel *model) {
    QStringList texts;
    for (const DropdownEntry &entry : model->entries())
        texts << entry.text;
    return texts;
}

// A Wednesday morning, local time.
const QDateTime wednesday(QDate(2025, 3, 12), QTime(10, 30));

} // namespace

// One server and one ApiService serve the whole class, while the controllers are made anew in the
// tests. The usual path of a test is to set the answers, get a controller from loadedController(),
// act on it, and then compare the controller's state with the requests the server logged.
class TestVisitsListController : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    // Loading
    void openingLoadsListsTypesThenThePage();
    void listsFailure_data();
    void listsFailure();
    void interventionTypesFailureIsIgnored();
    void typingWhileTheListsLoadKeepsBoth();
    void olderAnswerNeverReplacesANewerOne();
    void refreshLoadsOnlyThePage();

    // The query
    void pagesSetTheOffset();
    void freeTexts_data();
    void freeTexts();
    void typingPausesBeforeTheLoad();
    void choosingAClient();
    void aClientsTechniciansFailureLeavesOnlyAll();
    void interventionType();
    void periodRule_data();
    void periodRule();
    void thisWeekTwiceClearsThePeriod();
    void pickedDates();
    void clearFilters();

    // The page shown
    void paginationByTotal_data();
    void paginationByTotal();
    void countTexts_data();
    void countTexts();
    void groupRowsAndDetails();
    void selectionAcrossReloads();

    // Report actions
    void previewWritesTheTemporaryFileAndOpensIt();
    void saveAsAsksFirstThenWritesTheChosenPath();
    void cancelledSaveSendsNothing();
    void closedWhileTheSaveDialogIsOpen();
    void reportFailures_data();
    void reportFailures();
    void noReportNoRequest();
    void hostileVisitIdStaysInTheFolder();
    void closedWhileAReportLoads();

    // The visit page
    void visitPageDownloads_data();
    void visitPageDownloads();
    void visitPageFailureAndNoReport();
    void visitPageArgument();

    // Opened from another screen
    void openedWithAnArgument_data();
    void openedWithAnArgument();

private:
    void serveDefaults();
    std::unique_ptr<VisitsListController> loadedController();
    // The last page request (limit 20), as a query.
    QUrlQuery lastPageQuery() const;
    // Counts the requests for the visible page since the log was last cleared. The requests for
    // types and for technicians go to the same path but are left out.
    int pageRequests() const;

    // Declared before m_api, so it is destroyed after it and the server outlives the service that
    // talks to it.
    TestServer m_server;
    std::unique_ptr<ApiService> m_api;
    // The request handlers read this and the members below when a request arrives. A test can
    // therefore change the next answer by assigning to them, without registering a handler again.
    QList<VisitRow> m_page;
    // Kept apart from the number of rows in m_page, so a test can claim 95 visits while the answer
    // still carries four.
    int m_total = 4;
    QList<VisitRow> m_typesPage;
    QList<VisitRow> m_technicianPage;
    // What a report download answers instead of the PDF.
    std::optional<TestServer::Reply> m_reportReply;
};

// The order matters: the server has to listen before its base URL goes into the environment, and
// the environment is set before the ApiService is created. Preferences and the keychain service
// are the test's own, so a run does not touch the user's stored settings or key.
void TestVisitsListController::initTestCase() {
    TestEnvironment::isolatePreferences();
    QVERIFY(m_server.listen());
    Environment::setCurrent(
        Environment::parse("ZELK_LEDGER_API_URL=" + m_server.baseUrl().toUtf8() + "/api"));
    m_api = std::make_unique<ApiService>(CredentialStore(TestEnvironment::uniqueKeychainService()));
    awaitTask(m_api->init());
    awaitTask(m_api->setApiKey(u"k3y"_s));
}

// Runs before each test and again before each row of a table. It puts back the language, the
// answers and the handlers, since tests replace them and may leave early when a check fails.
void TestVisitsListController::init() {
    Localization::instance()->setPreferredLanguages({u"en-US"_s});
    m_server.reset();
    m_page = defaultVisits;
    m_total = 4;
    m_typesPage = defaultVisits;
    m_technicianPage = defaultVisits;
    m_reportReply.reset();
    SnackbarQueue::instance()->clear();
    serveDefaults();
}

// A message left in the shared queue would otherwise still be there when the next test starts.
void TestVisitsListController::cleanup() {
    SnackbarQueue::instance()->clear();
}

// Also called in the middle of a test to bring a failing server back to normal, as listsFailure
// does before its retry. Registering a path again replaces the answer it had.
void TestVisitsListController::serveDefaults() {
    m_server.on("GET", clientsPath, TestServer::Reply::json(200, clientsJson));
    m_server.on("GET", machinesPath, TestServer::Reply::json(200, machinesJson));
    // Which page is asked for tells the answer: 500 visits for the types, 100 for technicians.
    m_server.on("GET", visitsPath, [this](const TestServer::Request &request) {
        // Three kinds of request share one path, and the limit tells them apart: 500, 100, and 20
        // for the visible page. If the controller's page sizes change, this handler,
        // pageRequests() and lastPageQuery() have to change with them.
        const QString limit = queryOf(request).queryItemValue(u"limit"_s);
        if (limit == u"500"_s)
            return TestServer::Reply::json(200, pageJson(m_typesPage, int(m_typesPage.size())));
        if (limit == u"100"_s)
            return TestServer::Reply::json(200, pageJson(m_technicianPage, int(m_technicianPage.size())));
        return TestServer::Reply::json(200, pageJson(m_page, m_total));
    });
    // Matched by prefix because the visit's id is part of the path. Whatever does not end in
    // "/report" gets a 404, so a wrongly built address shows up as a failure and does not receive
    // the PDF.
    m_server.onPrefix("GET", reportPrefix, [this](const TestServer::Request &request) {
        if (!request.path().endsWith("/report"))
            return TestServer::Reply::json(404, R"({"error":"not found"})");
        return m_reportReply.value_or(TestServer::Reply::text(200, pdfBytes, "application/pdf"));
    });
}

// Gives a controller whose opening is complete, or null after a timeout or a failed load. Callers
// must check it with QVERIFY themselves, since that macro returns only from the function it stands
// in. Answers that should be part of the first page have to be set before the call.
std::unique_ptr<VisitsListController> TestVisitsListController::loadedController() {
    auto controller = std::make_unique<VisitsListController>(m_api.get());
    // The tester watches the model through the rest of the test and reports broken row signals or
    // indexes as test failures. The controller is its parent, so it is deleted together with the
    // controller.
    new QAbstractItemModelTester(controller->groups(), QAbstractItemModelTester::FailureReportingMode::QtTest,
                                 controller.get());
    // Without a fixed clock the quick periods and the pickers' limits would depend on the day the
    // tests run.
    controller->setClock([] { return wednesday; });
    // Keeps a preview from starting a real viewer on the machine running the tests. Tests that
    // care about opening put in their own function.
    controller->setFileOpener([](const QUrl &) { return false; });
    controller->loadData();
    if (!QTest::qWaitFor([&] { return !controller->isLoading() && pageRequests() > 0; }) ||
        !controller->loadError().isNull())
        return nullptr;
    // The opening's own requests are forgotten, so the counts in the tests start from zero.
    m_server.clearLog();
    return controller;
}

int TestVisitsListController::pageRequests() const {
    int count = 0;
    for (const TestServer::Request &request : m_server.requestsTo("GET", visitsPath))
        count += queryOf(request).queryItemValue(u"limit"_s) == u"20"_s;
    return count;
}

// Searches from the newest request backwards, because a technicians request may have come after
// the page request. With no page request in the log it gives the query "none", which matches none
// of the complete queries the tests expect.
QUrlQuery TestVisitsListController::lastPageQuery() const {
    const QList<TestServer::Request> requests = m_server.requestsTo("GET", visitsPath);
    for (qsizetype i = requests.size() - 1; i >= 0; --i) {
        if (queryOf(requests[i]).queryItemValue(u"limit"_s) == u"20"_s)
            return queryOf(requests[i]);
    }
    return QUrlQuery(u"none"_s);
}

// --- Loading ----------------------------------------------------------------------------------

void TestVisitsListController::openingLoadsListsTypesThenThePage() {
    m_typesPage = defaultVisits;
    // The two added visits try the edges of the type list: this one has an empty type, which must
    // not become an entry, and the next one a lower-case type, which must sort after the capitals.
    m_typesPage.append({"v9", "2025-01-01T10:00:00", "C2", "Bistro 21", "SN-200", "Adam", "", "", ""});
    m_typesPage.append({"v8", "2025-01-01T10:00:00", "C2", "Bistro 21", "SN-200", "Adam", "audit", "", ""});
    VisitsListController controller(m_api.get());
    QVERIFY(controller.isLoading() == false);
    controller.loadData();
    // The flag is already set when loadData() returns, so the wait on the next line cannot succeed
    // before the loading has begun.
    QVERIFY(controller.isLoading());
    QTRY_VERIFY(!controller.isLoading() && pageRequests() == 1);
    QVERIFY(controller.loadError().isNull());

    // Clients and machines first (both asked before either answered), the types, the page.
    const QList<TestServer::Request> requests = m_server.requests();
    QCOMPARE(requests.size(), 4);
    // Compared as a set because the two lists are asked for together and may reach the server in
    // either order. The types and the page come one after the other, so their positions are
    // checked.
    QCOMPARE((QSet<QByteArray>{requests[0].path(), requests[1].path()}),
             (QSet<QByteArray>{clientsPath, machinesPath}));
    QCOMPARE(requests[2].query(), "limit=500&offset=0");
    QCOMPARE(requests[3].query(), "limit=20&offset=0");

    QCOMPARE(controller.clients().size(), size_t(2));
    QCOMPARE(controller.machines().size(), size_t(3));
    // Distinct, no empty type, plain code-unit order (capitals first).
    QCOMPARE(entryTexts(controller.typeEntries()),
             (QStringList{u"All"_s, u"Installation"_s, u"Maintenance"_s, u"Repair"_s, u"audit"_s}));
    QCOMPARE(entryTexts(controller.clientEntries()),
             (QStringList{u"All"_s, u"Café du Port"_s, u"Bistro 21"_s}));
    QCOMPARE(controller.visitsOnPage(), 4);
    // Four visits make three cards, because two of them belong to the same report, as
    // groupRowsAndDetails shows.
    QCOMPARE(controller.groups()->count(), 3);
    QCOMPARE(controller.total(), 4);
}

void TestVisitsListController::listsFailure_data() {
    QTest::addColumn<QByteArray>("path");
    QTest::addColumn<bool>("dropped");
    QTest::newRow("clients refused") << clientsPath << false;
    QTest::newRow("machines refused") << machinesPath << false;
    QTest::newRow("clients dropped") << clientsPath << true;
    QTest::newRow("machines dropped") << machinesPath << true;
}

void TestVisitsListController::listsFailure() {
    QFETCH(QByteArray, path);
    QFETCH(bool, dropped);
    // Takes the place of the default answer for one of the two lists. The other list still answers
    // normally, so one failure alone must be enough to stop the opening.
    m_server.on("GET", path,
                dropped ? TestServer::Reply::dropped() : TestServer::Reply::json(500, R"({"error":"boom"})"));
    VisitsListController controller(m_api.get());
    controller.loadData();
    QTRY_VERIFY(!controller.isLoading());
    QVERIFY(!controller.loadError().isNull());
    // A dropped connection and a refusal by the server are told apart here. The message of a
    // refusal takes its text from the answer's "error" member.
    QCOMPARE(controller.loadError().isConnectionError(), dropped);
    if (!dropped)
        QCOMPARE(controller.loadError().text(), u"ApiException: 500 - boom"_s);
    // Neither the types nor the page were asked for; no pagination over an error.
    QTest::qWait(100);
    QCOMPARE(m_server.requestsTo("GET", visitsPath).size(), 0);
    QVERIFY(!controller.paginationVisible());

    // Retry runs the whole opening again.
    serveDefaults();
    // The earlier attempt sent no page request, so a count of one after the retry belongs to the
    // retry.
    controller.reload();
    QTRY_VERIFY(!controller.isLoading() && pageRequests() == 1);
    QVERIFY(controller.loadError().isNull());
    QCOMPARE(controller.clients().size(), size_t(2));
}

void TestVisitsListController::interventionTypesFailureIsIgnored() {
    auto controller = loadedController();
    QVERIFY(controller);
    // "All" and the three distinct types of the default visits.
    QCOMPARE(controller->typeEntries()->count(), 4);
    // A later opening whose types page fails keeps the types it had.
    m_server.on("GET", visitsPath, [this](const TestServer::Request &request) {
        if (queryOf(request).queryItemValue(u"limit"_s) == u"500"_s)
            return TestServer::Reply::json(503, "down");
        return TestServer::Reply::json(200, pageJson(m_page, m_total));
    });
    controller->loadData();
    QTRY_VERIFY(!controller->isLoading() && pageRequests() == 1);
    QVERIFY(controller->loadError().isNull());
    QCOMPARE(controller->typeEntries()->count(), 4);
    QCOMPARE(controller->visitsOnPage(), 4);

    // A first opening whose types page fails: only "All".
    VisitsListController fresh(m_api.get());
    fresh.loadData();
    // Waits for the visits and not for a request count, because the log still holds the first
    // controller's page request.
    QTRY_VERIFY(!fresh.isLoading() && fresh.visitsOnPage() == 4);
    QVERIFY(fresh.loadError().isNull());
    QCOMPARE(entryTexts(fresh.typeEntries()), QStringList{u"All"_s});
}

void TestVisitsListController::typingWhileTheListsLoadKeepsBoth() {
    // The clients answer 400 ms late, which leaves time to type while the lists are still loading.
    m_server.on("GET", clientsPath, TestServer::Reply::json(200, clientsJson, 400));
    VisitsListController controller(m_api.get());
    controller.loadData();
    // Waits until the request has reached the server, so that the text is certainly set in the
    // middle of the loading and not before it.
    QTRY_VERIFY(m_server.requestsTo("GET", clientsPath).size() == 1);
    controller.setMachineText(u"SN-1"_s);
    // The keystroke's page, then the lists once they are in; the keystroke's filter stays.
    QTRY_VERIFY(!controller.isLoading() && controller.clients().size() == 2);
    // Gives a late answer or a further load the chance to disturb the state before it is checked.
    QTest::qWait(200);
    QVERIFY(!controller.isLoading());
    QVERIFY(controller.loadError().isNull());
    // "All" and the two clients: the page load started by typing must not make the controller
    // discard the lists.
    QCOMPARE(controller.clientEntries()->count(), 3);
    QCOMPARE(lastPageQuery().queryItemValue(u"machine_serial"_s), u"SN-1"_s);
    QCOMPARE(controller.visitsOnPage(), 4);
}

void TestVisitsListController::olderAnswerNeverReplacesANewerOne() {
    auto controller = loadedController();
    QVERIFY(controller);
    // The answer for "S" comes late with one visit; the one for "SN" at once with another.
    m_server.on("GET", visitsPath, [](const TestServer::Request &request) {
        const QString serial = queryOf(request).queryItemValue(u"machine_serial"_s);
        if (serial == u"S"_s)
            return TestServer::Reply::json(
                200, pageJson({{"old", "2025-01-01T10:00:00", "C1", "Old", "S-1", "T", "Repair", "", ""}}, 1),
                700);
        return TestServer::Reply::json(
            200, pageJson({{"new", "2025-02-02T10:00:00", "C2", "New", "SN-9", "T", "Repair", "", ""}}, 1));
    });
    controller->setMachineText(u"S"_s);
    // The request for "S" has to be on its way before "SN" is typed. Without this wait both texts
    // would fall into one typing pause and a single request would be sent.
    QTRY_COMPARE(pageRequests(), 1);
    controller->setMachineText(u"SN"_s);
    // Typed after a pause, each text asks for its page; the newer answer is shown, the older
    // one dropped.
    QTRY_COMPARE(pageRequests(), 2);
    QTRY_VERIFY(!controller->isLoading());
    QCOMPARE(controller->visits().front().id, u"new"_s);
    // Longer than the 700 ms delay of the older answer, so that it arrives during the wait. The
    // checks before and after must agree.
    QTest::qWait(1000);
    QCOMPARE(controller->visits().size(), size_t(1));
    QCOMPARE(controller->visits().front().id, u"new"_s);
    QVERIFY(!controller->isLoading());
}

void TestVisitsListController::refreshLoadsOnlyThePage() {
    auto controller = loadedController();
    QVERIFY(controller);
    controller->loadVisits();
    QTRY_VERIFY(!controller->isLoading() && pageRequests() == 1);
    // Counts every path and not just visits, so a repeated load of the lists or types would be
    // noticed.
    QCOMPARE(m_server.requests().size(), 1);
}

// --- The query --------------------------------------------------------------------------------

void TestVisitsListController::pagesSetTheOffset() {
    // Set before the controller loads, because the number of pages comes from the total in the
    // first answer: 95 visits at 20 a page make 5 pages, the last one with 15.
    m_total = 95;
    auto controller = loadedController();
    QVERIFY(controller);
    QCOMPARE(controller->pageCount(), 5);
    QCOMPARE(controller->pageText(), u"Page 1 of 5"_s);
    // Nothing before the first page.
    controller->previousPage();
    controller->firstPage();
    QCOMPARE(pageRequests(), 0);

    controller->nextPage();
    QTRY_VERIFY(!controller->isLoading() && pageRequests() == 1);
    controller->nextPage();
    QTRY_VERIFY(!controller->isLoading() && pageRequests() == 2);
    // The offset is (page - 1) * 20: page 3 starts at 40, page 5 at 80, and one step back to page
    // 4 gives 60.
    QCOMPARE(lastPageQuery().toString(), u"limit=20&offset=40"_s);
    QCOMPARE(controller->pageText(), u"Page 3 of 5"_s);
    controller->lastPage();
    QTRY_VERIFY(!controller->isLoading() && pageRequests() == 3);
    QCOMPARE(lastPageQuery().toString(), u"limit=20&offset=80"_s);
    // Nothing after the last page.
    controller->nextPage();
    controller->lastPage();
    QCOMPARE(pageRequests(), 3);
    controller->previousPage();
    QTRY_VERIFY(!controller->isLoading() && pageRequests() == 4);
    QCOMPARE(lastPageQuery().toString(), u"limit=20&offset=60"_s);
    // A filter goes back to the first page.
    controller->setTechnicianText(u"Zoé"_s);
    QTRY_VERIFY(!controller->isLoading() && pageRequests() == 5);
    QCOMPARE(controller->currentPage(), 1);
    QCOMPARE(lastPageQuery().queryItemValue(u"offset"_s), u"0"_s);
}

void TestVisitsListController::freeTexts_data() {
    QTest::addColumn<QString>("machine");
    QTest::addColumn<QString>("technician");
    QTest::addColumn<QByteArray>("query");
    // White space is trimmed away and leaves no parameter at all, not an empty one. The change of
    // text still leads to one page request.
    QTest::newRow("spaces only") << u"   "_s << u"\t "_s << "limit=20&offset=0"_ba;
    QTest::newRow("trimmed") << u"  SN-100 "_s << QString() << "machine_serial=SN-100&limit=20&offset=0"_ba;
    QTest::newRow("technician with a space")
        << QString() << u" Jean Dupont "_s << "technician=Jean+Dupont&limit=20&offset=0"_ba;
    // The expected queries are raw bytes as they travel. "&" must arrive as %26 and "=" as %3D, or
    // the rest of the typed text would be read as further parameters.
    QTest::newRow("& and = cannot break the query")
        << u"A&B=C"_s << u"x"_s << "machine_serial=A%26B%3DC&technician=x&limit=20&offset=0"_ba;
}

void TestVisitsListController::freeTexts() {
    QFETCH(QString, machine);
    QFETCH(QString, technician);
    QFETCH(QByteArray, query);
    auto controller = loadedController();
    QVERIFY(controller);
    // The free texts belong to the state without a chosen client; with one, the choices from its
    // lists take their place.
    QVERIFY(!controller->clientChosen());
    if (!machine.isEmpty())
        controller->setMachineText(machine);
    if (!technician.isEmpty())
        controller->setTechnicianText(technician);
    // Both texts in the one request sent once typing pauses.
    QTRY_COMPARE(pageRequests(), 1);
    QTRY_VERIFY(!controller->isLoading());
    QCOMPARE(m_server.requestsTo("GET", visitsPath).last().query(), query);
}

// Typing in a free-text filter sends one request once typing pauses, not one a keystroke; any
// other filter loads at once, with what was typed, and no request follows it.
void TestVisitsListController::typingPausesBeforeTheLoad() {
    auto controller = loadedController();
    QVERIFY(controller);
    const QString serial = u"SN-100-Hall"_s;
    // Types the eleven characters one by one without returning to the event loop, so no timer can
    // fire in between. That is why the count just after the loop must be zero.
    for (qsizetype typed = 1; typed <= serial.size(); ++typed)
        controller->setMachineText(serial.first(typed));
    QCOMPARE(pageRequests(), 0);
    QTRY_COMPARE(pageRequests(), 1);
    QTRY_VERIFY(!controller->isLoading());
    QCOMPARE(lastPageQuery().queryItemValue(u"machine_serial"_s), serial);
    // Waits past the typing pause again, to see that no further request follows the first.
    QTest::qWait(500);
    QCOMPARE(pageRequests(), 1);

    m_server.clearLog();
    // Leaves a load waiting for the pause to end. Choosing the type must send the text along and
    // also cancel that waiting load, or the count below would rise to two.
    controller->setTechnicianText(u"Zo"_s);
    controller->chooseInterventionType(u"Repair"_s);
    QVERIFY(controller->isLoading()); // at once, not after the pause
    QTRY_COMPARE(pageRequests(), 1);
    QCOMPARE(lastPageQuery().queryItemValue(u"technician"_s), u"Zo"_s);
    QTest::qWait(500);
    QCOMPARE(pageRequests(), 1);
}

void TestVisitsListController::choosingAClient() {
    // Four visits for the technicians list: "Zoé" twice to try the removal of duplicates, "Adam"
    // after her to try the sorting, and one visit with no name.
    m_technicianPage = {
        {"t1", "2025-03-01T10:00:00", "C1", "Café du Port", "SN-100", "Zoé", "Repair", "", ""},
        {"t2", "2025-03-02T10:00:00", "C1", "Café du Port", "SN-100", "Adam", "Repair", "", ""},
        {"t3", "2025-03-03T10:00:00", "C1", "Café du Port", "SN-101", "Zoé", "Repair", "", ""},
        {"t4", "2025-03-04T10:00:00", "C1", "Café du Port", "SN-101", "", "Repair", "", ""},
    };
    auto controller = loadedController();
    QVERIFY(controller);
    // Typed before the client is chosen, so that the choice has texts to clear.
    controller->setMachineText(u"SN-2"_s);
    controller->setTechnicianText(u"Zo"_s);
    QTRY_VERIFY(!controller->isLoading());
    m_server.clearLog();

    controller->onClientChanged(u"C1"_s);
    QVERIFY(controller->clientChosen());
    QVERIFY(controller->machineText().isEmpty());
    QVERIFY(controller->technicianText().isEmpty());
    QTRY_VERIFY(!controller->isLoading() && pageRequests() == 1);
    // The texts typed before do not count any more.
    QCOMPARE(lastPageQuery().toString(), u"customer_id=C1&limit=20&offset=0"_s);
    // The client's technicians from one page of 100 of its visits: distinct, sorted, the
    // empty name kept.
    QTRY_COMPARE(entryTexts(controller->technicianEntries()),
                 (QStringList{u"All"_s, QString(), u"Adam"_s, u"Zoé"_s}));
    // Looks through the whole log because the technicians request and the page request have no
    // fixed order.
    bool technicianPageAsked = false;
    for (const TestServer::Request &request : m_server.requestsTo("GET", visitsPath))
        technicianPageAsked = technicianPageAsked || request.query() == "customer_id=C1&limit=100&offset=0";
    QVERIFY(technicianPageAsked);
    // The client's machines in the machines list's order, under "All" ("Toutes" in French).
    QCOMPARE(entryTexts(controller->machineEntries()), (QStringList{u"All"_s, u"SN-100"_s, u"SN-101"_s}));
    // The labels change with the language without a reload. The two lists need different French
    // words for "All", so they cannot share one text.
    Localization::instance()->setPreferredLanguages({u"fr-FR"_s});
    QCOMPARE(entryTexts(controller->machineEntries()).first(), u"Toutes"_s);
    QCOMPARE(entryTexts(controller->technicianEntries()).first(), u"Tous"_s);
    Localization::instance()->setPreferredLanguages({u"en-US"_s});

    // Each choice narrows the same client's page further and loads it once; the last query must
    // carry all three filters together.
    controller->chooseMachine(u"SN-101"_s);
    QTRY_VERIFY(!controller->isLoading() && pageRequests() == 2);
    controller->chooseTechnician(u"Zoé"_s);
    QTRY_VERIFY(!controller->isLoading() && pageRequests() == 3);
    QCOMPARE(lastPageQuery().queryItemValue(u"customer_id"_s), u"C1"_s);
    QCOMPARE(lastPageQuery().queryItemValue(u"machine_serial"_s), u"SN-101"_s);
    QCOMPARE(lastPageQuery().queryItemValue(u"technician"_s), u"Zoé"_s);

    // Another client clears both choices; "All" goes back to the free texts.
    controller->onClientChanged(u"C2"_s);
    QVERIFY(controller->selectedMachine().isEmpty());
    QVERIFY(controller->selectedTechnician().isEmpty());
    QCOMPARE(entryTexts(controller->machineEntries()), (QStringList{u"All"_s, u"SN-200"_s}));
    QTRY_VERIFY(!controller->isLoading() && pageRequests() == 4);
    QCOMPARE(lastPageQuery().toString(), u"customer_id=C2&limit=20&offset=0"_s);
    controller->onClientChanged(QString());
    QVERIFY(!controller->clientChosen());
    // With no client left, both lists shrink to "All", so machines or technicians of the former
    // client cannot be chosen.
    QCOMPARE(controller->machineEntries()->count(), 1);
    QCOMPARE(controller->technicianEntries()->count(), 1);
    QTRY_VERIFY(!controller->isLoading() && pageRequests() == 5);
    QCOMPARE(lastPageQuery().toString(), u"limit=20&offset=0"_s);
}

void TestVisitsListController::aClientsTechniciansFailureLeavesOnlyAll() {
    auto controller = loadedController();
    QVERIFY(controller);
    m_server.on("GET", visitsPath, [this](const TestServer::Request &request) {
        // Only the technicians request fails, while the page request that goes with the same
        // choice is answered.
        if (queryOf(request).queryItemValue(u"limit"_s) == u"100"_s)
            return TestServer::Reply::dropped();
        return TestServer::Reply::json(200, pageJson(m_page, m_total));
    });
    controller->onClientChanged(u"C1"_s);
    QTRY_VERIFY(!controller->isLoading() && pageRequests() == 1);
    // The page and the technicians. The wait that follows lets the dropped connection reach the
    // controller before its state is checked; the failure must not turn into an error of the whole
    // screen.
    QTRY_COMPARE(m_server.requestsTo("GET", visitsPath).size(), 2);
    QTest::qWait(100);
    QVERIFY(controller->loadError().isNull());
    QCOMPARE(entryTexts(controller->technicianEntries()), QStringList{u"All"_s});
}

void TestVisitsListController::interventionType() {
    auto controller = loadedController();
    QVERIFY(controller);
    controller->chooseInterventionType(u"Repair"_s);
    QTRY_VERIFY(!controller->isLoading() && pageRequests() == 1);
    QCOMPARE(lastPageQuery().toString(), u"intervention_type=Repair&limit=20&offset=0"_s);
    // An empty string stands for "All" and removes the parameter from the query.
    controller->chooseInterventionType(QString());
    QTRY_VERIFY(!controller->isLoading() && pageRequests() == 2);
    QCOMPARE(lastPageQuery().toString(), u"limit=20&offset=0"_s);
}

void TestVisitsListController::periodRule_data() {
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<int>("period");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    // Periods go through the table as integers and are cast back in the test.
    const int week = int(VisitsListController::Period::ThisWeek);
    const int today = int(VisitsListController::Period::Today);
    // The week runs from Monday up to the current day, not up to Sunday: on Wednesday the 12th it
    // covers the 10th to the 12th.
    QTest::newRow("this week, Wednesday") << wednesday << week << u"2025-03-10"_s << u"2025-03-12"_s;
    QTest::newRow("this week, Sunday")
        << QDateTime(QDate(2025, 3, 16), QTime(23, 59)) << week << u"2025-03-10"_s << u"2025-03-16"_s;
    QTest::newRow("this week, across the month")
        << QDateTime(QDate(2025, 4, 1), QTime(8, 0)) << week << u"2025-03-31"_s << u"2025-04-01"_s;
    QTest::newRow("this week, a Monday")
        << QDateTime(QDate(2025, 3, 10), QTime(0, 5)) << week << u"2025-03-10"_s << u"2025-03-10"_s;
    // 1 January 2026 is a Thursday, three days after its Monday, so the range begins on 29
    // December of the year before. A Monday worked out within one month or year would go wrong
    // here.
    QTest::newRow("this week, across the year")
        << QDateTime(QDate(2026, 1, 1), QTime(9, 0)) << week << u"2025-12-29"_s << u"2026-01-01"_s;
    QTest::newRow("today") << wednesday << today << u"2025-03-12"_s << u"2025-03-12"_s;
}

void TestVisitsListController::periodRule() {
    QFETCH(QDateTime, now);
    QFETCH(int, period);
    QFETCH(QString, from);
    QFETCH(QString, to);
    auto controller = loadedController();
    QVERIFY(controller);
    // Replaces the fixed Wednesday before the period is chosen, because the dates are worked out
    // from the clock at the moment of choosing.
    controller->setClock([now] { return now; });
    controller->setPeriodFilter(VisitsListController::Period(period));
    QCOMPARE(int(controller->period()), period);
    QTRY_VERIFY(!controller->isLoading() && pageRequests() == 1);
    QCOMPARE(lastPageQuery().queryItemValue(u"from_date"_s), from);
    QCOMPARE(lastPageQuery().queryItemValue(u"to_date"_s), to);
    // The screen shows day, month and year, while the query uses the ISO form of the same date.
    QCOMPARE(controller->fromDateText(), QDate::fromString(from, Qt::ISODate).toString(u"dd/MM/yyyy"_s));
    QCOMPARE(controller->toDateText(), QDate::fromString(to, Qt::ISODate).toString(u"dd/MM/yyyy"_s));
    // The to date keeps the clock's time of day and is not cut to midnight, although the query
    // carries just the date.
    QCOMPARE(controller->toDate(), std::optional<QDateTime>(now));
}

void TestVisitsListController::thisWeekTwiceClearsThePeriod() {
    auto controller = loadedController();
    QVERIFY(controller);
    controller->setPeriodFilter(VisitsListController::Period::Today);
    controller->setPeriodFilter(VisitsListController::Period::ThisWeek);
    QCOMPARE(controller->period(), VisitsListController::Period::ThisWeek);
    QCOMPARE(controller->fromDateText(), u"10/03/2025"_s);
    // Choosing the active period a second time switches it off and clears both dates. Switching
    // from Today to ThisWeek before did not, since that was a different period.
    controller->setPeriodFilter(VisitsListController::Period::ThisWeek);
    QCOMPARE(controller->period(), VisitsListController::Period::None);
    QVERIFY(!controller->fromDate() && !controller->toDate());
    // One request for each of the three choices, including the one that cleared the period.
    QTRY_VERIFY(!controller->isLoading() && pageRequests() == 3);
    QCOMPARE(lastPageQuery().toString(), u"limit=20&offset=0"_s);
}

void TestVisitsListController::pickedDates() {
    auto controller = loadedController();
    QVERIFY(controller);
    // The pickers open 30 days back and today, between 1 January 2020 and today.
    QCOMPARE(controller->fromPickerInitialDate(), u"2025-02-10"_s);
    QCOMPARE(controller->toPickerInitialDate(), u"2025-03-12"_s);
    QCOMPARE(controller->firstPickableDate(), u"2020-01-01"_s);
    QCOMPARE(controller->lastPickableDate(), u"2025-03-12"_s);

    // A from date picked after "Today": the chip goes off, today stays the to date.
    controller->setPeriodFilter(VisitsListController::Period::Today);
    controller->selectFromDateText(u"2025-03-01"_s);
    QCOMPARE(controller->period(), VisitsListController::Period::None);
    QCOMPARE(controller->fromPickerInitialDate(), u"2025-03-01"_s);
    QTRY_VERIFY(!controller->isLoading() && pageRequests() == 2);
    QCOMPARE(lastPageQuery().toString(), u"from_date=2025-03-01&to_date=2025-03-12&limit=20&offset=0"_s);
    QCOMPARE(controller->fromDateText(), u"01/03/2025"_s);
    QCOMPARE(controller->toDateText(), u"12/03/2025"_s);

    // A to date before the from date is sent as chosen.
    controller->selectToDate(QDate(2024, 12, 31));
    QTRY_VERIFY(!controller->isLoading() && pageRequests() == 3);
    QCOMPARE(lastPageQuery().toString(), u"from_date=2025-03-01&to_date=2024-12-31&limit=20&offset=0"_s);
    QCOMPARE(controller->toPickerInitialDate(), u"2024-12-31"_s);
    // Nothing picked: nothing changes.
    controller->selectFromDateText(QString());
    QCOMPARE(pageRequests(), 3);
}

void TestVisitsListController::clearFilters() {
    // Sixty visits make three pages, so that there is a second page to go to before the filters
    // are cleared.
    m_total = 60;
    auto controller = loadedController();
    QVERIFY(controller);
    controller->onClientChanged(u"C1"_s);
    controller->chooseMachine(u"SN-100"_s);
    controller->chooseInterventionType(u"Repair"_s);
    controller->setPeriodFilter(VisitsListController::Period::ThisWeek);
    QTRY_VERIFY(!controller->isLoading());
    controller->nextPage();
    QTRY_VERIFY(!controller->isLoading());
    controller->selectGroup(0);
    m_server.clearLog();

    controller->clearFilters();
    QVERIFY(!controller->clientChosen());
    QVERIFY(controller->selectedType().isEmpty());
    QCOMPARE(controller->period(), VisitsListController::Period::None);
    QCOMPARE(controller->currentPage(), 1);
    QCOMPARE(controller->machineEntries()->count(), 1);
    // Clearing five settings at once leads to a single request, not one for each setting.
    QTRY_VERIFY(!controller->isLoading() && pageRequests() == 1);
    QCOMPARE(lastPageQuery().toString(), u"limit=20&offset=0"_s);
    // The same report is on the new page: still selected.
    QVERIFY(controller->hasSelection());
}

// --- The page shown ---------------------------------------------------------------------------

void TestVisitsListController::paginationByTotal_data() {
    QTest::addColumn<int>("total");
    QTest::addColumn<bool>("visible");
    QTest::addColumn<QString>("count");
    QTest::addColumn<QString>("page");
    QTest::newRow("20: one page") << 20 << false << u"20 visits"_s << u"Page 1 of 1"_s;
    QTest::newRow("21: two pages") << 21 << true << u"21 visits"_s << u"Page 1 of 2"_s;
    // The count and the number of pages follow the server's total even when it disagrees with the
    // visits in the answer, which are still shown.
    QTest::newRow("0 with visits in the answer") << 0 << false << u"No visits"_s << u"Page 1 of 0"_s;
}

void TestVisitsListController::paginationByTotal() {
    QFETCH(int, total);
    QFETCH(bool, visible);
    QFETCH(QString, count);
    QFETCH(QString, page);
    m_total = total;
    auto controller = loadedController();
    QVERIFY(controller);
    QCOMPARE(controller->paginationVisible(), visible);
    QCOMPARE(controller->countText(), count);
    QCOMPARE(controller->visitsOnPage(), 4);
    QCOMPARE(controller->groups()->count(), 3);
    // The page text is compared where the pagination shows; the count text is compared in each
    // row.
    if (visible)
        QCOMPARE(controller->pageText(), page);

    // Hidden while loading and after a failed load; the page stays in memory.
    QSignalSpy changes(controller.get(), &VisitsListController::paginationVisibleChanged);
    m_server.on("GET", visitsPath, TestServer::Reply::json(500, "no"));
    controller->loadVisits();
    QVERIFY(!controller->paginationVisible());
    QTRY_VERIFY(!controller->isLoading());
    QVERIFY(!controller->paginationVisible());
    // The body is not JSON, so it is quoted as it came.
    QCOMPARE(controller->loadError().text(), u"ApiException: 500 - no"_s);
    QCOMPARE(controller->visitsOnPage(), 4);
    QCOMPARE(changes.size(), visible ? 1 : 0);
}

void TestVisitsListController::countTexts_data() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<int>("total");
    QTest::addColumn<QString>("text");
    QTest::newRow("en 0") << u"en-US"_s << 0 << u"No visits"_s;
    QTest::newRow("en 1") << u"en-US"_s << 1 << u"1 visit"_s;
    QTest::newRow("en 2") << u"en-US"_s << 2 << u"2 visits"_s;
    QTest::newRow("fr 0") << u"fr-FR"_s << 0 << u"Aucune visite"_s;
    QTest::newRow("fr 1") << u"fr-FR"_s << 1 << u"1 visite"_s;
    QTest::newRow("fr 2") << u"fr-FR"_s << 2 << u"2 visites"_s;
}

void TestVisitsListController::countTexts() {
    QFETCH(QString, language);
    QFETCH(int, total);
    QFETCH(QString, text);
    m_total = total;
    auto controller = loadedController();
    QVERIFY(controller);
    // The texts are made in the current language when asked for, so a change of language has to be
    // announced through pageChanged for the screen to read them again. The en-US rows may stay
    // silent because init() has already set that language.
    QSignalSpy changed(controller.get(), &VisitsListController::pageChanged);
    Localization::instance()->setPreferredLanguages({language});
    QCOMPARE(controller->countText(), text);
    QVERIFY(changed.size() > 0 || language == u"en-US"_s);
}

void TestVisitsListController::groupRowsAndDetails() {
    auto controller = loadedController();
    QVERIFY(controller);
    const VisitGroupListModel *groups = controller->groups();
    // Finds the role's number by its name, which is how QML reads a model. A renamed role
    // therefore fails here as it would on the screen.
    const auto role = [&](int row, const QByteArray &name) {
        return groups->data(groups->index(row), groups->roleNames().key(name));
    };
    // The report of two visits: its count, the distinct types in order, the serials.
    QCOMPARE(role(0, "dateTimeText").toString(), u"14/03/2025 09:05"_s);
    QCOMPARE(role(0, "visitCount").toInt(), 2);
    // The types stand in the order of the visits; sorted by name, Maintenance would come first.
    QCOMPARE(role(0, "interventionText").toString(), u"Repair, Maintenance"_s);
    QCOMPARE(role(0, "technicianName").toString(), u"Zoé"_s);
    QCOMPARE(role(0, "machinesText").toString(), u"SN-100, SN-101"_s);
    // Single visits: the type name, or "-".
    QCOMPARE(role(1, "machinesText").toString(), u"Grinder"_s);
    QCOMPARE(role(2, "machinesText").toString(), u"-"_s);
    QCOMPARE(role(2, "interventionText").toString(), u"Repair"_s);

    QVERIFY(controller->selectedDetails().isEmpty());
    QSignalSpy selection(controller.get(), &VisitsListController::selectionChanged);
    controller->selectGroup(0);
    QCOMPARE(selection.size(), 1);
    QCOMPARE(controller->selectedRow(), 0);
    QVariantMap details = controller->selectedDetails();
    QCOMPARE(details.value(u"dateText"_s).toString(), u"14/03/2025"_s);
    QCOMPARE(details.value(u"hasReport"_s).toBool(), true);
    const QVariantList visits = details.value(u"visits"_s).toList();
    QCOMPARE(visits.size(), 2);
    QCOMPARE(visits[0].toMap().value(u"location"_s).toString(), u"Bar"_s);
    QCOMPARE(visits[0].toMap().value(u"remarks"_s).toString(), u"Descaled"_s);
    // A missing location is shown as "-", while a missing machine type name stays empty.
    QCOMPARE(visits[1].toMap().value(u"location"_s).toString(), u"-"_s);
    QCOMPARE(visits[1].toMap().value(u"machineTypeName"_s).toString(), QString());

    controller->selectGroup(1);
    details = controller->selectedDetails();
    QCOMPARE(details.value(u"customerSignatory"_s).toString(), u"J. Martin"_s);
    // A tap on the selected card keeps it; a row that is not there changes nothing.
    controller->selectGroup(1);
    controller->selectGroup(7);
    QCOMPARE(controller->selectedRow(), 1);
    controller->clearSelection();
    QVERIFY(!controller->hasSelection());
    QCOMPARE(controller->selectedRow(), -1);
}

void TestVisitsListController::selectionAcrossReloads() {
    auto controller = loadedController();
    QVERIFY(controller);
    controller->selectGroup(1);
    // Refresh with the report now second on the page: still selected, at its new row.
    m_page = {defaultVisits[2]};
    // Puts a new visit in front and drops the first card's visits. The selection has to be found
    // again by its report among the new groups, which the id "v3" confirms below.
    m_page.prepend({"v0", "2025-03-15T10:00:00", "C2", "Bistro 21", "SN-200", "Adam", "Repair", "", ""});
    controller->loadVisits();
    QTRY_VERIFY(!controller->isLoading());
    QVERIFY(controller->hasSelection());
    QCOMPARE(controller->selectedRow(), 1);
    QCOMPARE(controller->selectedGroup()->firstVisit().id, u"v3"_s);
    // Refresh without it: the details clear.
    QSignalSpy selection(controller.get(), &VisitsListController::selectionChanged);
    // The selected report is gone from this page, so the selection is cleared, with one signal for
    // the whole reload.
    m_page = {defaultVisits[0]};
    controller->loadVisits();
    QTRY_VERIFY(!controller->isLoading());
    QVERIFY(!controller->hasSelection());
    QCOMPARE(controller->selectedRow(), -1);
    QVERIFY(controller->selectedDetails().isEmpty());
    QCOMPARE(selection.size(), 1);
}

// --- Report actions ---------------------------------------------------------------------------

void TestVisitsListController::previewWritesTheTemporaryFileAndOpensIt() {
    QTemporaryDir temporary;
    QVERIFY(temporary.isValid());
    auto controller = loadedController();
    QVERIFY(controller);
    QList<QUrl> opened;
    // Records the address and reports success, so the test sees what a viewer would have been
    // given.
    controller->setFileOpener([&opened](const QUrl &url) {
        opened << url;
        return true;
    });
    controller->setFolders({.temporary = temporary.path(), .downloads = {}, .documents = {}});
    ShownMessages messages;
    controller->selectGroup(0);
    QSignalSpy busy(controller.get(), &VisitsListController::reportBusyChanged);
    controller->previewReport();
    // The flag is set before previewReport() returns. That is what lets the two calls below be
    // turned away without running the event loop.
    QVERIFY(controller->isReportBusy());
    // A second action while one runs is not started.
    controller->previewReport();
    controller->requestSaveReport();
    QVERIFY(!Ui::fileDialogShown(FileDialogs::saveFileDialogName));
    QTRY_VERIFY(!controller->isReportBusy());
    // One signal when the work starts and one when it ends; the refused actions add none.
    QCOMPARE(busy.size(), 2);

    const QString path = temporary.path() + u"/2025_W11_20250314_09-05_caf-du-port_zrv.pdf"_s;
    QCOMPARE(readFile(path), pdfBytes);
    QCOMPARE(opened, QList<QUrl>{QUrl::fromLocalFile(path)});
    // The report of the group's first visit, asked once.
    const QList<TestServer::Request> reports = m_server.requestsTo("GET", "/api/visits/v1/report");
    QCOMPARE(reports.size(), 1);
    QVERIFY(messages.texts.isEmpty());

    // Again: the same file, replaced; a viewer that refuses says nothing.
    QVERIFY(QFile(path).resize(3));
    controller->setFileOpener([](const QUrl &) { return false; });
    awaitTask(controller->previewReportTask(controller->selectedGroup()));
    QCOMPARE(readFile(path), pdfBytes);
    // The name depends on the visit alone, so a repeated preview does not pile up files in the
    // temporary folder.
    QCOMPARE(QDir(temporary.path()).entryList(QDir::Files).size(), 1);
    QVERIFY(messages.texts.isEmpty());
    QVERIFY(!controller->isReportBusy());
}

void TestVisitsListController::saveAsAsksFirstThenWritesTheChosenPath() {
    QTemporaryDir downloads;
    QVERIFY(downloads.isValid());
    auto controller = loadedController();
    QVERIFY(controller);
    controller->setFolders({.temporary = {}, .downloads = downloads.path(), .documents = {}});
    // The second card, whose first visit is v3; the request and the suggested name below must both
    // belong to it.
    controller->selectGroup(1);
    controller->requestSaveReport();
    // The save dialog, in the downloads folder, with the report's name; no busy flag yet.
    QFileDialog *dialog = Ui::fileDialog(FileDialogs::saveFileDialogName);
    QVERIFY(dialog);
    QCOMPARE(Ui::fileNameField(dialog)->text(), u"2025_W11_20250313_15-30_bistro-21_zrv.pdf"_s);
    QCOMPARE(QDir(dialog->directory()), QDir(downloads.path()));
    QVERIFY(!controller->isReportBusy());
    // Nothing is downloaded before a place is chosen, and a second request opens no second
    // dialog.
    controller->requestSaveReport();
    QTest::qWait(100);
    QCOMPARE(m_server.requests().size(), 0);

    ShownMessages messages;
    // The path exactly as chosen: no extension added.
    const QString chosen = downloads.path() + u"/my report"_s;
    QVERIFY(Ui::typeIntoFileDialogAndAccept(dialog, chosen));
    // Work starts when the dialog is accepted, so the busy flag goes on only now. Both waits are
    // needed, or the check for "not busy" could pass before the download has begun.
    QTRY_VERIFY(controller->isReportBusy());
    QTRY_VERIFY(!controller->isReportBusy());
    QCOMPARE(readFile(chosen), pdfBytes);
    QCOMPARE(m_server.requestsTo("GET", "/api/visits/v3/report").size(), 1);
    QTRY_COMPARE(messages.texts, QStringList{u"Report saved: "_s + chosen});
    QVERIFY(!Ui::fileDialogShown(FileDialogs::saveFileDialogName));

    // Without a downloads folder the dialog starts where it likes.
    controller->setFolders({.temporary = {}, .downloads = {}, .documents = {}});
    controller->requestSaveReport();
    dialog = Ui::fileDialog(FileDialogs::saveFileDialogName);
    QVERIFY(dialog);
    QVERIFY(Ui::cancelFileDialog(dialog));
    QTRY_VERIFY(!Ui::fileDialogShown(FileDialogs::saveFileDialogName));
}

void TestVisitsListController::cancelledSaveSendsNothing() {
    auto controller = loadedController();
    QVERIFY(controller);
    ShownMessages messages;
    controller->selectGroup(0);
    controller->requestSaveReport();
    QFileDialog *dialog = Ui::fileDialog(FileDialogs::saveFileDialogName);
    QVERIFY(dialog);
    QVERIFY(Ui::cancelFileDialog(dialog));
    QTRY_VERIFY(!Ui::fileDialogShown(FileDialogs::saveFileDialogName));
    QVERIFY(!controller->isReportBusy());
    // A request that must not happen can only be ruled out by waiting a little and then looking at
    // the log.
    QTest::qWait(150);
    QCOMPARE(m_server.requests().size(), 0);
    QVERIFY(messages.texts.isEmpty());
    QVERIFY(!controller->isReportBusy());
}

// The screen closed while its save dialog is open: the dialog closes with it, and nothing is
// downloaded or said.
void TestVisitsListController::closedWhileTheSaveDialogIsOpen() {
    auto controller = loadedController();
    QVERIFY(controller);
    ShownMessages messages;
    controller->selectGroup(0);
    controller->requestSaveReport();
    // A QPointer because the dialog may be deleted along with the controller. It then becomes
    // null, and the check below accepts either a deleted or a hidden dialog.
    QPointer<QFileDialog> dialog = Ui::fileDialog(FileDialogs::saveFileDialogName);
    QVERIFY(dialog);
    controller.reset();
    QTRY_VERIFY(!dialog || !dialog->isVisible());
    QTest::qWait(150);
    QCOMPARE(m_server.requests().size(), 0);
    QVERIFY(messages.texts.isEmpty());
}

void TestVisitsListController::reportFailures_data() {
    QTest::addColumn<QString>("action");
    QTest::addColumn<TestServer::Reply>("reply");
    QTest::addColumn<bool>("missingFolder");
    QTest::addColumn<QString>("message");
    const TestServer::Reply missing = TestServer::Reply::json(404, R"({"error":"Report not found"})");
    const TestServer::Reply fine = TestServer::Reply::text(200, pdfBytes, "application/pdf");
    // The report's failure quotes the whole body, JSON included, while the list requests take only
    // the text of its "error" member, as listsFailure shows.
    const QString notFound = uR"(Error: ApiException: 404 - {"error":"Report not found"})"_s;
    QTest::newRow("preview, 404") << u"preview"_s << missing << false << notFound;
    QTest::newRow("save, 404") << u"save"_s << missing << false << notFound;
    QTest::newRow("preview, dropped") << u"preview"_s << TestServer::Reply::dropped() << false
                                      << u"The server is temporarily unavailable. Please try again."_s;
    // The download succeeds and the writing fails. The table holds the start of the message, since
    // the rest names a temporary path that differs between runs.
    QTest::newRow("preview, missing folder") << u"preview"_s << fine << true << u"Error: Cannot write "_s;
    QTest::newRow("save, missing folder") << u"save"_s << fine << true << u"Error: Cannot write "_s;
}

void TestVisitsListController::reportFailures() {
    QFETCH(QString, action);
    QFETCH(TestServer::Reply, reply);
    QFETCH(bool, missingFolder);
    QFETCH(QString, message);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    // The subfolder "gone" is not created, so a file inside it cannot be opened for writing.
    const QString target = missingFolder ? folder.path() + u"/gone"_s : folder.path();
    auto controller = loadedController();
    QVERIFY(controller);
    bool opened = false;
    // The assignment is meant: it notes the call and returns true at once.
    controller->setFileOpener([&opened](const QUrl &) { return opened = true; });
    controller->setFolders({.temporary = target, .downloads = target, .documents = {}});
    m_reportReply = reply;
    controller->selectGroup(0);
    ShownMessages messages;
    // The tasks are awaited directly, so that the test ends with the work done and the save needs
    // no dialog; the path that the dialog would give is passed in.
    if (action == u"preview"_s) {
        awaitTask(controller->previewReportTask(controller->selectedGroup()));
    } else {
        const QString path = target + u"/report.pdf"_s;
        awaitTask(controller->saveReportTask(controller->selectedGroup(), path));
    }
    QVERIFY(!controller->isReportBusy());
    QTRY_COMPARE(messages.texts.size(), 1);
    QVERIFY2(messages.texts.first().startsWith(message), qPrintable(messages.texts.first()));
    if (missingFolder)
        QVERIFY(messages.texts.first().contains(target));
    // No file, no viewer.
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files).size(), 0);
    QVERIFY(!opened);
}

void TestVisitsListController::noReportNoRequest() {
    auto controller = loadedController();
    QVERIFY(controller);
    // The last card: a single visit without report.
    controller->selectGroup(2);
    QVERIFY(!controller->selectedDetails().value(u"hasReport"_s).toBool());
    ShownMessages messages;
    controller->previewReport();
    controller->requestSaveReport();
    // Each action says so at once.
    QTRY_COMPARE(messages.texts, (QStringList{u"No report available"_s, u"No report available"_s}));
    QVERIFY(!Ui::fileDialogShown(FileDialogs::saveFileDialogName));
    QVERIFY(!controller->isReportBusy());
    QTest::qWait(100);
    QCOMPARE(m_server.requests().size(), 0);

    // A group follows its first visit only: a later visit's report does not count.
    m_page = {defaultVisits[1], defaultVisits[0]};
    m_page[1].date = m_page[0].date;
    controller->loadVisits();
    QTRY_VERIFY(!controller->isLoading());
    QCOMPARE(controller->groups()->count(), 1);
    controller->selectGroup(0);
    QVERIFY(!controller->selectedDetails().value(u"hasReport"_s).toBool());
}

void TestVisitsListController::hostileVisitIdStaysInTheFolder() {
    QTemporaryDir root;
    QVERIFY(root.isValid());
    // The target folder lies inside a root of its own, so that a file written one level up would
    // be found by the last check.
    const QString inner = root.path() + u"/tmp"_s;
    QVERIFY(QDir().mkpath(inner));
    // A date that does not parse names the file after the id.
    m_page = {{"../../evil", "soon", "C1", "Café du Port", "SN-100", "Zoé", "Repair", "r.pdf", ""}};
    m_total = 1;
    auto controller = loadedController();
    QVERIFY(controller);
    controller->setFolders({.temporary = inner, .downloads = {}, .documents = {}});
    controller->selectGroup(0);
    awaitTask(controller->previewReportTask(controller->selectedGroup()));
    QVERIFY(!controller->isReportBusy());
    // The id is one path segment in the request and one plain name on disk.
    QCOMPARE(m_server.requestsTo("GET", "/api/visits/..%2F..%2Fevil/report").size(), 1);
    const QStringList written = QDir(inner).entryList(QDir::Files);
    QCOMPARE(written.size(), 1);
    QVERIFY2(written.first().startsWith(u"rapport_"_s), qPrintable(written.first()));
    QCOMPARE(QDir(root.path()).entryList(QDir::Files).size(), 0);
}

void TestVisitsListController::closedWhileAReportLoads() {
    QTemporaryDir temporary;
    auto controller = loadedController();
    QVERIFY(controller);
    controller->setFolders({.temporary = temporary.path(), .downloads = {}, .documents = {}});
    // The 404 comes 300 ms late, which leaves time to close the screen while the request is under
    // way.
    m_reportReply = TestServer::Reply::json(404, "gone", 300);
    ShownMessages messages;
    controller->selectGroup(0);
    controller->previewReport();
    // Closing too early would end the action before its request was sent, so the test first waits
    // for the server to have it. The 600 ms after the reset outlast the delayed answer.
    QTRY_COMPARE(m_server.requests().size(), 1);
    controller.reset();
    QTest::qWait(600);
    QVERIFY(messages.texts.isEmpty());
}

// --- The visit page ---------------------------------------------------------------------------

void TestVisitsListController::visitPageDownloads_data() {
    QTest::addColumn<bool>("hasDownloads");
    QTest::newRow("into the downloads folder") << true;
    QTest::newRow("into the documents folder without one") << false;
}

void TestVisitsListController::visitPageDownloads() {
    QFETCH(bool, hasDownloads);
    QTemporaryDir downloads;
    QTemporaryDir documents;
    VisitDetailController detail(m_api.get());
    // The documents folder is given in both rows, so the first row also shows that the downloads
    // folder comes before it.
    detail.setFolders({.temporary = {},
                       .downloads = hasDownloads ? downloads.path() : QString(),
                       .documents = documents.path()});
    const Visit visit = Visit::fromJson(JsonValue::parse(visitJson(defaultVisits[2])).asObject());
    detail.setVisit(visit);
    QVERIFY(detail.hasReport());
    ShownMessages messages;
    QSignalSpy downloading(&detail, &VisitDetailController::downloadingChanged);
    detail.downloadReport();
    // Set before downloadReport() returns; with the change back at the end that makes the two
    // signals counted below.
    QVERIFY(detail.isDownloading());
    QTRY_VERIFY(!detail.isDownloading());
    QCOMPARE(downloading.size(), 2);
    const QString path = (hasDownloads ? downloads.path() : documents.path()) + u"/rapport_visite_v3.pdf"_s;
    QCOMPARE(readFile(path), pdfBytes);
    QTRY_COMPARE(messages.texts, QStringList{u"Report saved: "_s + path});
}

void TestVisitsListController::visitPageFailureAndNoReport() {
    QTemporaryDir downloads;
    VisitDetailController detail(m_api.get());
    detail.setFolders({.temporary = {}, .downloads = downloads.path(), .documents = {}});
    VisitRow hostile = defaultVisits[0];
    hostile.id = u"../x"_s;
    detail.setVisit(Visit::fromJson(JsonValue::parse(visitJson(hostile)).asObject()));
    ShownMessages messages;
    // Written under a plain name inside the folder.
    awaitTask(detail.downloadReportTask());
    const QStringList written = QDir(downloads.path()).entryList(QDir::Files);
    QCOMPARE(written.size(), 1);
    QVERIFY2(written.first().startsWith(u"rapport_visite_"_s), qPrintable(written.first()));
    QVERIFY(!QFile::exists(downloads.path() + u"/../x.pdf"_s));
    QTRY_COMPARE(messages.texts.size(), 1);
    // Both the queue and the collected texts are cleared, so that the next comparison can ask for
    // exactly one message.
    SnackbarQueue::instance()->clear();
    messages.texts.clear();

    // A report the server does not have: the failure, no file.
    m_reportReply = TestServer::Reply::json(404, "missing");
    // The setVisit() call gives the same page a new visit. The report name follows the new id, so
    // the absence of "rapport_visite_v3.pdf" shows that a failed download leaves no file.
    detail.setVisit(Visit::fromJson(JsonValue::parse(visitJson(defaultVisits[2])).asObject()));
    awaitTask(detail.downloadReportTask());
    QVERIFY(!detail.isDownloading());
    QTRY_COMPARE(messages.texts, QStringList{u"Error: ApiException: 404 - missing"_s});
    QVERIFY(!QFile::exists(downloads.path() + u"/rapport_visite_v3.pdf"_s));
    SnackbarQueue::instance()->clear();
    messages.texts.clear();

    // No report: the message, no request.
    m_server.clearLog();
    detail.setVisit(Visit::fromJson(JsonValue::parse(visitJson(defaultVisits[1])).asObject()));
    QVERIFY(!detail.hasReport());
    detail.downloadReport();
    // With no report the action ends before it starts downloading, so the flag is checked at once
    // and the message is the sole result.
    QVERIFY(!detail.isDownloading());
    QTRY_COMPARE(messages.texts, QStringList{u"No report available"_s});
    QCOMPARE(m_server.requests().size(), 0);
}

void TestVisitsListController::visitPageArgument() {
    VisitDetailController detail(m_api.get());
    // A map of the visit's JSON members, as QML gives it.
    detail.setVisit(QVariantMap{{u"id"_s, u"v7"_s},
                                {u"visit_date"_s, u"2025-03-14T09:05:00"_s},
                                {u"customer_id"_s, u"C1"_s},
                                {u"machine_serial_number"_s, u"SN-1"_s},
                                {u"technician_name"_s, u"Zoé"_s},
                                {u"intervention_type"_s, u"Repair"_s},
                                {u"site_location"_s, u"site-bar"_s}});
    QVERIFY(detail.hasVisit());
    QCOMPARE(detail.dateText(), u"14/03/2025"_s);
    QCOMPARE(detail.customerName(), QString());
    QCOMPARE(detail.location(), u"site-bar"_s);
    QVERIFY(!detail.hasReport());
    // Anything else leaves the page empty.
    detail.setVisit(QVariant(u"v7"_s));
    QVERIFY(!detail.hasVisit());
    // A map with the id alone lacks members a visit needs and is turned down as a whole, without a
    // half-filled page.
    detail.setVisit(QVariantMap{{u"id"_s, u"v7"_s}});
    QVERIFY(!detail.hasVisit());
}

void TestVisitsListController::openedWithAnArgument_data() {
    QTest::addColumn<QVariant>("argument");
    QTest::addColumn<QString>("pageQuery");
    QTest::addColumn<QString>("client");
    QTest::addColumn<QString>("machineText");

    QTest::newRow("a client") << QVariant(QVariantMap{{u"client"_s, u"C1"_s}})
                              << u"customer_id=C1&limit=20&offset=0"_s << u"C1"_s << QString();
    QTest::newRow("a serial") << QVariant(QVariantMap{{u"serial"_s, u"SN-100"_s}})
                              << u"machine_serial=SN-100&limit=20&offset=0"_s << QString() << u"SN-100"_s;
    // A key meant for something else is ignored and the full first page is loaded, as it is with
    // no argument.
    QTest::newRow("unknown keys") << QVariant(QVariantMap{{u"select"_s, u"C1"_s}}) << u"limit=20&offset=0"_s
                                  << QString() << QString();
    QTest::newRow("none") << QVariant() << u"limit=20&offset=0"_s << QString() << QString();
}

// Opened from a client's or a machine's panel: the first page asked for is the narrowed one, and
// it is the only page asked for.
void TestVisitsListController::openedWithAnArgument() {
    QFETCH(QVariant, argument);
    QFETCH(QString, pageQuery);
    QFETCH(QString, client);
    QFETCH(QString, machineText);

    VisitsListController controller(m_api.get());
    controller.setClock([] { return wednesday; });
    // Both functions get the same argument and each looks for its own key, so the caller need not
    // know which one applies. They run before loadData(), which is what lets the first page
    // request carry the filter.
    controller.applyClientArgument(argument);
    controller.applySerialArgument(argument);
    controller.loadData();
    QTRY_VERIFY(!controller.isLoading() && pageRequests() == 1);
    QTest::qWait(400); // no second page follows (nor one once a typing pause is over)
    QCOMPARE(pageRequests(), 1);
    QCOMPARE(lastPageQuery().toString(), pageQuery);
    QCOMPARE(controller.selectedClient(), client);
    QCOMPARE(controller.machineText(), machineText);
    if (!client.isEmpty()) {
        // The client's machines and technicians are offered as if it had been chosen.
        QCOMPARE(entryTexts(controller.machineEntries()), (QStringList{u"All"_s, u"SN-100"_s, u"SN-101"_s}));
        // The machines come from the lists already loaded, but the technicians need a request of
        // their own, which may be answered after the page. Hence the wait.
        QTRY_VERIFY(controller.technicianEntries()->entries().size() > 1);
    }
}

// In a build with Qt Widgets this macro creates a QApplication, which the save dialogs in these
// tests require.
QTEST_MAIN(TestVisitsListController)
#include "tst_visits_list_controller.moc"
