// Several machines of the machines list changed at once, against a loopback server playing the
// main server: the picking rules (Ctrl, Shift, Shift+arrows, all shown, a plain click, the
// filters hiding picked rows, a reload), the questions naming the count, the locations offered,
// the run (one request each, one after the other, with failures, a cancel between requests, one
// load after it), its result texts, the failed machines still picked, and its guards.

#include "features/machines/controllers/machine_bulk_run.h"
#include "features/machines/controllers/machines_list_controller.h"
#include "l10n/localization.h"
#include "loopback_api.h"
#include "net/json_value.h"
#include "services/api_service.h"
#include "test_environment.h"
#include "test_server.h"
#include "widgets/snackbar_queue.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QtTest>

#include <algorithm>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// The ids and the names sort in opposite ways: C1 is Nordic Brew, C2 is Acme Corp. A list sorted
// by client id instead of by name would put the N rows before the A rows, and the row numbers used
// in the tests would no longer fit.
const QByteArray clientsJson = R"({"clients":[
  {"customer_id":"C1","name":"Nordic Brew"},
  {"customer_id":"C2","name":"Acme Corp"}
]})";

// One location belongs to C1, one to C2, and site-lobby has no customer_id, which makes it common
// to both clients. The location tests need these three cases.
const QByteArray enumsJson = R"({"machine_types":[
  {"machine_type_id":"MT-1","name":"Espresso"},
  {"machine_type_id":"MT-2","name":"Grinder"}],
 "site_locations":[
  {"slug":"site:C1:hall","name":"Hall","customer_id":"C1"},
  {"slug":"site:C2:desk","name":"Desk","customer_id":"C2"},
  {"slug":"site-lobby","name":"Lobby"}]})";

// Shown in this order (by type name, then client name): A-1 .. A-3 are Espresso machines of
// Acme Corp, N-1 and N-2 Espresso machines of Nordic Brew, G-1 a grinder of Nordic Brew.
const QByteArray machinesJson = R"({"machines":[
  {"serial_number":"G-1","customer_id":"C1","machine_type_id":"MT-2","machine_type_name":"Grinder","site_location":"site-lobby"},
  {"serial_number":"N-1","customer_id":"C1","machine_type_id":"MT-1","machine_type_name":"Espresso","site_location":"site:C1:hall"},
  {"serial_number":"A-1","customer_id":"C2","machine_type_id":"MT-1","machine_type_name":"Espresso","site_location":"site:C2:desk"},
  {"serial_number":"A-2","customer_id":"C2","machine_type_id":"MT-1","machine_type_name":"Espresso","site_location":"site-lobby"},
  {"serial_number":"N-2","customer_id":"C1","machine_type_id":"MT-1","machine_type_name":"Espresso","site_location":"site-lobby"},
  {"serial_number":"A-3","customer_id":"C2","machine_type_id":"MT-1","machine_type_name":"Espresso"}
]})";
// Row numbers in the tests are positions in this list: row 0 is A-1, row 3 is N-1, row 5 is G-1.
// The server lists the same machines as G-1, N-1, A-1, A-2, N-2, A-3, so a test can tell the order
// shown from the order received.
const QStringList shownOrder{u"A-1"_s, u"A-2"_s, u"A-3"_s, u"N-1"_s, u"N-2"_s, u"G-1"_s};

const QByteArray machinesPath = "/api/machines/export";
const QByteArray clientsPath = "/api/clients/export";
const QByteArray enumsPath = "/api/enums/export";
// A change or deletion goes to this prefix followed by the percent-encoded serial. The trailing
// slash belongs to it, since serialOf() cuts off exactly this many bytes.
const QByteArray adminPrefix = "/api/admin/machines/";

// Takes its list by value, so the caller's list keeps its order. Used where order means nothing,
// such as content read from a QSet, whose iteration order is not defined.
QStringList sorted(QStringList list) {
    list.sort();
    return list;
}

QStringList picked(const MachinesListController &controller) {
    // The set is bound to a name first so that begin() and end() surely come from the same
    // container.
    const QSet<QString> &serials = controller.selectedSerials();
    return sorted(QStringList(serials.begin(), serials.end()));
}

// Gives the row a serial has at this moment, or -1 when no shown row has it. Rows shift with
// filters and reloads, so look the row up right before using it; the callers pass the result on
// unchecked, so the serial must be shown.
int rowOf(const MachinesListController &controller, const QString &serial) {
    const MachineListModel *model = controller.machines();
    for (int row = 0; row < model->count(); ++row) {
        if (model->recordAt(row).serialNumber == serial)
            return row;
    }
    return -1;
}

// The rows drawn selected, by serial.
QStringList drawnSelected(const MachinesListController &controller) {
    // Asks the model for the role, row by row, as a view would, instead of reading the
    // controller's set. A pick that changed without reaching the rows shows up here. Picks hidden
    // by a filter have no row and are left out.
    const MachineListModel *model = controller.machines();
    QStringList serials;
    for (int row = 0; row < model->count(); ++row) {
        if (model->data(model->index(row), MachineListModel::SelectedRole).toBool())
            serials << model->recordAt(row).serialNumber;
    }
    return sorted(serials);
}

// The serial a request was sent for, from its path.
QString serialOf(const TestServer::Request &request) {
    // Does not check the prefix: the caller must already know that the path starts with
    // adminPrefix. With the prefix cut off, an encoded serial such as "A%201" would come out as "A
    // 1".
    return QUrl::fromPercentEncoding(request.path().mid(adminPrefix.size()));
}

// Keeps the order in which the server logged the requests and keeps repeats, so comparing with a
// list checks the order and the number of requests together. It covers what was logged since the
// log was last emptied, which loadedController() does after its first load.
QStringList serialsSent(const TestServer &server, const QByteArray &method) {
    QStringList serials;
    for (const TestServer::Request &request : server.requests()) {
        if (request.method == method && request.path().startsWith(adminPrefix))
            serials << serialOf(request);
    }
    return serials;
}

// Headings are entries like the others here, so their texts appear in the result at their place
// between the locations.
QStringList entryTexts(const DropdownEntryModel *model) {
    QStringList texts;
    for (const DropdownEntry &entry : model->entries())
        texts << entry.text;
    return texts;
}

} // namespace

// The server and the API client are shared by the whole run of tests, while each test makes its
// own controller through loadedController(). What a test changes on the server or in the
// singletons is put back by init() before the next one.
class TestMachinesBulk : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test calls initTestCase() once, and init() and cleanup() around each test function, or
    // around each row for a function with a _data() partner.
    void initTestCase();
    void init();
    void cleanup();

    void pickingRules_data();
    void pickingRules();
    void hiddenPicksStayAndCount();
    void aReloadKeepsThePickBySerial();
    void questionsNameTheCount_data();
    void questionsNameTheCount();
    void locationsOfferedForThePick();
    void clientChangeClearsAnotherClientsLocation();
    void runWithFailures();
    void cancelStopsBetweenRequests();
    void deleteRun();
    void resultFollowsTheLanguage();
    void guardsWhileARunGoes();
    void screenClosedMidRun();

private:
    // Returns null when the first load fails or takes too long, so a test must check the pointer
    // before using it.
    std::unique_ptr<MachinesListController> loadedController();
    // Picks these machines with Ctrl+click, then asks to set their type to MT-2 and says yes.
    void runTypeChange(MachinesListController &controller, const QStringList &serials);

    // Members are destroyed in reverse order, so the API client goes before the server it talks
    // to. Keep the server declared first.
    TestServer m_server;
    std::unique_ptr<ApiService> m_api;
};

void TestMachinesBulk::initTestCase() {
    // Done before the first init(), which sets the language, so that no test works on the
    // preferences of the user's own account.
    TestEnvironment::isolatePreferences();
    // A failure here makes Qt Test skip the test functions, so none of them runs without a
    // listening server.
    QVERIFY(m_server.listen());
    m_api = LoopbackApi::make(m_server, "/api", {.key = u"k3y"_s});
}

void TestMachinesBulk::init() {
    // Several tests switch to French and leave it so. Localization is a singleton that outlives a
    // test, and without this line the next English text comparison would fail.
    Localization::instance()->setPreferredLanguages({u"en-US"_s});
    // The reset has to come before the three answers below. Tests replace the machines answer or
    // add PUT and DELETE handlers, and these must not reach the next test.
    m_server.reset();
    SnackbarQueue::instance()->clear();
    m_server.on("GET", machinesPath, TestServer::Reply::json(200, machinesJson));
    m_server.on("GET", clientsPath, TestServer::Reply::json(200, clientsJson));
    m_server.on("GET", enumsPath, TestServer::Reply::json(200, enumsJson));
}

void TestMachinesBulk::cleanup() {
    SnackbarQueue::instance()->clear();
}

std::unique_ptr<MachinesListController> TestMachinesBulk::loadedController() {
    auto controller = std::make_unique<MachinesListController>(m_api.get());
    // The tester watches the list model through picks, filters and reloads, and reports a broken
    // model rule as a failure of the running test. The controller is its parent, so it is deleted
    // with the controller and needs no pointer here.
    new QAbstractItemModelTester(controller->machines(),
                                 QAbstractItemModelTester::FailureReportingMode::QtTest, controller.get());
    controller->loadData();
    // The wait comes first in the condition because the error means something only once the load
    // has ended. A timeout and a load error both end in null.
    if (!QTest::qWaitFor([&] { return !controller->isLoading(); }) || !controller->loadError().isNull())
        return nullptr;
    // Drops the requests of the first load from the log. Later checks count exactly one GET of the
    // machines after a run, and would find two without this.
    m_server.clearLog();
    return controller;
}

// The serials must be shown and not yet picked, since toggling a picked machine takes it out. A
// failed check in here returns from this helper alone; the calling test goes on, already marked as
// failed.
void TestMachinesBulk::runTypeChange(MachinesListController &controller, const QStringList &serials) {
    for (const QString &serial : serials)
        controller.toggleMachine(rowOf(controller, serial));
    QSignalSpy asked(&controller, &MachinesListController::bulkConfirmationRequested);
    controller.requestBulkType(u"MT-2"_s);
    QCOMPARE(asked.size(), 1);
    controller.confirmBulkChange();
    // Checked without waiting: the run has to be started within confirmBulkChange() itself. The
    // tests rely on this when they wait for isRunning() to become false, which would otherwise be
    // true before the run began.
    QVERIFY(controller.bulkRun()->isRunning());
}

// Each step: "ctrl:ROW", "shift:ROW", "click:ROW", "extend:FROM>TO" (rows of the shown list),
// "all", "clear".
void TestMachinesBulk::pickingRules_data() {
    // The steps use row numbers, the expected picks use serials; shownOrder links the two. An
    // empty panel column means that the panel is closed.
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<QString>("panel"); // the panel's machine after the steps

    // Rows 0, 2 and 3 go in, then the second Ctrl+click on row 0 takes it out again, which leaves
    // rows 2 and 3: A-3 and N-1.
    QTest::newRow("ctrl toggles rows in and out")
        << QStringList{u"ctrl:0"_s, u"ctrl:2"_s, u"ctrl:3"_s, u"ctrl:0"_s} << QStringList{u"A-3"_s, u"N-1"_s}
        << QString();
    // The anchor is row 4 and the click lands above it on row 1, so the range runs upwards over
    // rows 1 to 4, both ends included.
    QTest::newRow("shift selects from the last ctrl-clicked row")
        << QStringList{u"ctrl:4"_s, u"shift:1"_s} << QStringList{u"A-2"_s, u"A-3"_s, u"N-1"_s, u"N-2"_s}
        << QString();
    // The last Ctrl+click moves the anchor from row 5 to row 0. The range is then rows 0 to 1, and
    // G-1 in row 5 falls out of the pick because the range replaces it.
    QTest::newRow("shift replaces the pick with the range")
        << QStringList{u"ctrl:5"_s, u"ctrl:0"_s, u"shift:1"_s} << QStringList{u"A-1"_s, u"A-2"_s}
        << QString();
    // A plain click sets the anchor too, although it picks nothing: Shift on row 3 gives rows 1 to
    // 3.
    QTest::newRow("shift from a plain click closes its panel")
        << QStringList{u"click:1"_s, u"shift:3"_s} << QStringList{u"A-2"_s, u"A-3"_s, u"N-1"_s} << QString();
    QTest::newRow("shift without an anchor picks its row")
        << QStringList{u"shift:2"_s} << QStringList{u"A-3"_s} << QString();
    // The panel's machine counts as chosen: when Ctrl starts a pick, A-2 joins it together with
    // N-2 and the panel closes.
    QTest::newRow("ctrl from an open panel adds its machine")
        << QStringList{u"click:1"_s, u"ctrl:4"_s} << QStringList{u"A-2"_s, u"N-2"_s} << QString();
    // Follows from the rule above: the panel's machine is taken as part of the pick, so Ctrl on
    // its row removes it, and neither a pick nor a panel is left.
    QTest::newRow("ctrl on the panel's own row drops both")
        << QStringList{u"click:1"_s, u"ctrl:1"_s} << QStringList{} << QString();
    QTest::newRow("a plain click clears the pick and opens its panel")
        << QStringList{u"ctrl:0"_s, u"ctrl:2"_s, u"click:4"_s} << QStringList{} << u"N-2"_s;
    // The first step has no anchor, so the row it starts from becomes one. The second step starts
    // from row 2 but keeps anchor 1, giving rows 1 to 3 instead of 2 to 3.
    QTest::newRow("shift+down twice from the focused row")
        << QStringList{u"extend:1>2"_s, u"extend:2>3"_s} << QStringList{u"A-2"_s, u"A-3"_s, u"N-1"_s}
        << QString();
    // Moving back to row 1 makes the range 1 to 1. The anchor itself stays picked, so the result
    // is one machine and not an empty pick.
    QTest::newRow("shift+up after shift+down shrinks back to the anchor")
        << QStringList{u"extend:1>2"_s, u"extend:2>1"_s} << QStringList{u"A-2"_s} << QString();
    // The anchor is row 2: the first step gives rows 1 to 2, the second rows 0 to 2.
    QTest::newRow("shift+up past the anchor") << QStringList{u"extend:2>1"_s, u"extend:1>0"_s}
                                              << QStringList{u"A-1"_s, u"A-2"_s, u"A-3"_s} << QString();
    // The anchor set by Ctrl on row 3 is the row the extension starts from, so the range is rows 3
    // to 4.
    QTest::newRow("shift+down extends from a ctrl-picked anchor")
        << QStringList{u"ctrl:3"_s, u"extend:3>4"_s} << QStringList{u"N-1"_s, u"N-2"_s} << QString();
    QTest::newRow("all shown") << QStringList{u"all"_s} << shownOrder << QString();
    QTest::newRow("all shown from an open panel closes it")
        << QStringList{u"click:2"_s, u"all"_s} << shownOrder << QString();
    QTest::newRow("clear") << QStringList{u"ctrl:0"_s, u"ctrl:1"_s, u"clear"_s} << QStringList{} << QString();
}

void TestMachinesBulk::pickingRules() {
    QFETCH(QStringList, steps);
    QFETCH(QStringList, expected);
    QFETCH(QString, panel);
    auto controller = loadedController();
    QVERIFY(controller);
    for (const QString &step : steps) {
        const QString kind = step.section(u':', 0, 0);
        // Takes everything after the first colon: "extend:1>2" gives "1>2", split again at ">"
        // further down, and "all" or "clear" gives an empty text that is not used.
        const QString arg = step.section(u':', 1);
        if (kind == u"ctrl")
            controller->toggleMachine(arg.toInt());
        else if (kind == u"shift")
            controller->selectMachineRange(arg.toInt());
        else if (kind == u"click")
            controller->selectMachine(arg.toInt());
        else if (kind == u"extend")
            controller->extendMachineSelection(arg.section(u'>', 0, 0).toInt(), arg.section(u'>', 1).toInt());
        else if (kind == u"all")
            controller->selectAllShown();
        else if (kind == u"clear")
            controller->clearMachineSelection();
    }
    // Compared as sorted lists, since the pick is a set without an order.
    QCOMPARE(picked(*controller), sorted(expected));
    QCOMPARE(controller->selectionCount(), int(expected.size()));
    QCOMPARE(controller->selectedSerial(), panel);
    QCOMPARE(controller->isPanelOpen(), !panel.isEmpty());
    // The rows drawn selected: the picked ones and the panel's machine.
    QStringList drawn = expected;
    // For "click:4" after two Ctrl+clicks, the expected pick is empty and the panel is N-2, so N-2
    // alone must be drawn selected while the count stays 0.
    if (!panel.isEmpty())
        drawn << panel;
    QCOMPARE(drawnSelected(*controller), sorted(drawn));
}

void TestMachinesBulk::hiddenPicksStayAndCount() {
    auto controller = loadedController();
    QVERIFY(controller);
    QSignalSpy changed(controller.get(), &MachinesListController::selectionChanged);
    controller->toggleMachine(rowOf(*controller, u"A-1"_s));
    controller->toggleMachine(rowOf(*controller, u"N-2"_s));
    QCOMPARE(controller->selectionText(), u"2 selected"_s);
    // A search that hides N-2: it stays picked, and the count says so.
    changed.clear();
    controller->setSearchText(u"acme"_s);
    // The search leaves the pick as it was but changes its text, which now names a hidden machine.
    // The signal must be emitted all the same, or the screen would go on showing the old count.
    QVERIFY(changed.size() >= 1);
    QCOMPARE(picked(*controller), (QStringList{u"A-1"_s, u"N-2"_s}));
    QCOMPARE(controller->selectionText(), u"2 selected (1 hidden)"_s);
    // "Select all shown" adds the shown ones to those picked before.
    controller->selectAllShown();
    // The search shows A-1, A-2 and A-3; with the hidden N-2 that makes 4. A-1 was picked before
    // and is not counted twice.
    QCOMPARE(controller->selectionText(), u"4 selected (1 hidden)"_s);
    // The hidden one is changed too.
    QSignalSpy asked(controller.get(), &MachinesListController::bulkConfirmationRequested);
    controller->requestBulkDelete();
    QCOMPARE(asked.size(), 1);
    // The question counts the hidden machine as well, so the number matches what would be deleted
    // and not what is on screen.
    QCOMPARE(asked.at(0).at(1).toString(), u"Delete 4 machines?"_s);
    controller->cancelBulkChange();
    controller->setSearchText(QString());
    QCOMPARE(controller->selectionText(), u"4 selected"_s);
    Localization::instance()->setPreferredLanguages({u"fr-FR"_s});
    controller->setSearchText(u"nordic"_s);
    // The pick is A-1, A-2, A-3 and N-2. "nordic" shows N-1, N-2 and G-1, so of the four picked
    // only N-2 is visible and three are hidden.
    QCOMPARE(controller->selectionText(), u"4 sélectionnées (3 masquées)"_s);
    controller->setSearchText(u"A-1"_s);
    // Searching for a serial shows A-1 alone, which hides A-2, A-3 and N-2: again three, but not
    // the same three.
    QCOMPARE(controller->selectionText(), u"4 sélectionnées (3 masquées)"_s);
}

void TestMachinesBulk::aReloadKeepsThePickBySerial() {
    auto controller = loadedController();
    QVERIFY(controller);
    controller->toggleMachine(rowOf(*controller, u"A-1"_s));
    controller->toggleMachine(rowOf(*controller, u"N-1"_s));
    controller->toggleMachine(rowOf(*controller, u"G-1"_s));
    // The next load has N-1 gone and the rows in another order.
    m_server.on("GET", machinesPath, TestServer::Reply::json(200, R"({"machines":[
      {"serial_number":"A-1","customer_id":"C2","machine_type_name":"Zeta"},
      {"serial_number":"G-1","customer_id":"C1","machine_type_name":"Alpha"},
      {"serial_number":"A-2","customer_id":"C2"}]})"));
    // The new type names move the rows, so a pick kept by row number would end up on other
    // machines.
    controller->loadData();
    QTRY_VERIFY(!controller->isLoading());
    QCOMPARE(picked(*controller), (QStringList{u"A-1"_s, u"G-1"_s}));
    QCOMPARE(drawnSelected(*controller), (QStringList{u"A-1"_s, u"G-1"_s}));
    // N-1 is gone from the data, not filtered out, so it leaves the pick: the text must not read
    // "3 selected (1 hidden)".
    QCOMPARE(controller->selectionText(), u"2 selected"_s);
}

void TestMachinesBulk::questionsNameTheCount_data() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("deletion");

    QTest::newRow("en type") << u"en-US"_s << u"type"_s << u"MT-2"_s << u"Change machines"_s
                             << u"Set the type of 3 machines to \"Grinder\"?"_s << false;
    // An empty type id is a valid choice that removes the type, and the question names it "None".
    // It must not be taken for a missing choice and ignored.
    QTest::newRow("en no type") << u"en-US"_s << u"type"_s << QString() << u"Change machines"_s
                                << u"Set the type of 3 machines to \"None\"?"_s << false;
    QTest::newRow("en location") << u"en-US"_s << u"location"_s << u"site-lobby"_s << u"Change machines"_s
                                 << u"Set the location of 3 machines to \"Lobby\"?"_s << false;
    QTest::newRow("en client") << u"en-US"_s << u"client"_s << u"C2"_s << u"Change machines"_s
                               << u"Set the client of 3 machines to \"Acme Corp\"?"_s << false;
    QTest::newRow("en delete") << u"en-US"_s << u"delete"_s << QString() << u"Confirm deletion"_s
                               << u"Delete 3 machines?"_s << true;
    QTest::newRow("fr type") << u"fr-FR"_s << u"type"_s << u"MT-2"_s << u"Modifier des machines"_s
                             << u"Donner le type \"Grinder\" à 3 machines\u00A0?"_s << false;
    QTest::newRow("fr location") << u"fr-FR"_s << u"location"_s << u"site-lobby"_s
                                 << u"Modifier des machines"_s
                                 << u"Donner l'emplacement \"Lobby\" à 3 machines\u00A0?"_s << false;
    QTest::newRow("fr client") << u"fr-FR"_s << u"client"_s << u"C2"_s << u"Modifier des machines"_s
                               << u"Attribuer 3 machines au client \"Acme Corp\"\u00A0?"_s << false;
    QTest::newRow("fr delete") << u"fr-FR"_s << u"delete"_s << QString() << u"Confirmer la suppression"_s
                               << u"Supprimer 3 machines\u00A0?"_s << true;
}

void TestMachinesBulk::questionsNameTheCount() {
    QFETCH(QString, language);
    QFETCH(QString, action);
    QFETCH(QString, value);
    QFETCH(QString, title);
    QFETCH(QString, text);
    QFETCH(bool, deletion);
    // Set before the controller is made, so its texts are in this language from the start; a
    // switch later on is tested in resultFollowsTheLanguage().
    Localization::instance()->setPreferredLanguages({language});
    auto controller = loadedController();
    QVERIFY(controller);
    // Three Acme machines (one client: its own locations are offered too).
    controller->selectMachineRange(0);
    // The Shift click on row 0 had no anchor, so it picked that row and made it the anchor. This
    // one gives rows 0 to 2: A-1, A-2 and A-3.
    controller->selectMachineRange(2);
    QCOMPARE(controller->selectionCount(), 3);
    QSignalSpy asked(controller.get(), &MachinesListController::bulkConfirmationRequested);
    if (action == u"type")
        controller->requestBulkType(value);
    else if (action == u"location")
        controller->requestBulkLocation(value);
    else if (action == u"client")
        controller->requestBulkClient(value);
    else
        controller->requestBulkDelete();
    QCOMPARE(asked.size(), 1);
    QCOMPARE(asked.at(0).at(0).toString(), title);
    // The client question has no second paragraph here: A-1 stands at a desk of C2, the new
    // client, A-2 in the common lobby, and A-3 has no location, so none loses one.
    QCOMPARE(asked.at(0).at(1).toString(), text);
    QCOMPARE(asked.at(0).at(2).toBool(), deletion);
    // Nothing is sent before the yes; a no sends nothing either.
    controller->cancelBulkChange();
    // The cancel must have dropped the pending question, so this late yes has nothing left to
    // start.
    controller->confirmBulkChange();
    // That nothing was sent cannot be waited for as a condition, so a stray request gets 50 ms to
    // reach the server before the log is read.
    QTest::qWait(50);
    QVERIFY(serialsSent(m_server, "PUT").isEmpty());
    QVERIFY(serialsSent(m_server, "DELETE").isEmpty());
    QVERIFY(!controller->bulkRun()->isRunning());
}

void TestMachinesBulk::locationsOfferedForThePick() {
    auto controller = loadedController();
    QVERIFY(controller);
    // Machines of one client: its own locations and the common ones.
    controller->toggleMachine(rowOf(*controller, u"A-1"_s));
    controller->toggleMachine(rowOf(*controller, u"A-2"_s));
    // A-1 and A-2 both belong to C2, so Desk is offered, and Hall, which belongs to C1, is not.
    QVERIFY(!controller->commonLocationsOnly());
    QCOMPARE(entryTexts(controller->bulkLocationEntries()),
             (QStringList{u"None"_s, u"-- Client locations --"_s, u"Desk"_s, u"-- Common locations --"_s,
                          u"Lobby"_s}));
    // With a machine of another client: the common ones only, and the screen says why.
    controller->toggleMachine(rowOf(*controller, u"N-1"_s));
    // N-1 brings in C1 as a second client. Desk would be foreign to N-1 and Hall to the other two,
    // so only locations without a client fit the whole pick.
    QVERIFY(controller->commonLocationsOnly());
    QCOMPARE(entryTexts(controller->bulkLocationEntries()),
             (QStringList{u"None"_s, u"-- Common locations --"_s, u"Lobby"_s}));
    // A client's own location is refused for them; a heading is never a location.
    QSignalSpy asked(controller.get(), &MachinesListController::bulkConfirmationRequested);
    controller->requestBulkLocation(u"site:C2:desk"_s);
    controller->requestBulkLocation(QString::fromLatin1(MachinesListController::commonSeparator));
    // Both refusals happen without a question, so there is nothing to confirm. The controller
    // checks the value itself and does not rely on the list of entries having left it out.
    QCOMPARE(asked.size(), 0);
    controller->requestBulkLocation(u"site-lobby"_s);
    QCOMPARE(asked.size(), 1);
    controller->confirmBulkChange();
    // This test sets no answer for PUT. It looks at what is sent, and a run goes on to the next
    // machine after a failed request, so three requests are expected whatever the answers are.
    QTRY_VERIFY(!controller->bulkRun()->isRunning());
    const QList<TestServer::Request> puts = [&] {
        QList<TestServer::Request> list;
        for (const TestServer::Request &request : m_server.requests())
            if (request.method == "PUT")
                list << request;
        return list;
    }();
    QCOMPARE(puts.size(), 3);
    for (const TestServer::Request &request : puts)
        QCOMPARE(request.body, QByteArray(R"({"site_location":"site-lobby"})"));
}

void TestMachinesBulk::clientChangeClearsAnotherClientsLocation() {
    auto controller = loadedController();
    QVERIFY(controller);
    m_server.onPrefix("PUT", adminPrefix, [](const TestServer::Request &) {
        return TestServer::Reply::json(200, R"({"serial_number":"x"})");
    });
    // N-1 stands in Nordic's hall, N-2 in the common lobby, A-1 at Acme's desk.
    for (const QString &serial : {u"N-1"_s, u"N-2"_s, u"A-1"_s})
        controller->toggleMachine(rowOf(*controller, serial));
    QSignalSpy asked(controller.get(), &MachinesListController::bulkConfirmationRequested);
    // Only N-1 loses its location: its hall belongs to C1. The lobby of N-2 is common, and the
    // desk of A-1 already belongs to C2, hence "1 machine".
    controller->requestBulkClient(u"C2"_s);
    QCOMPARE(asked.size(), 1);
    QCOMPARE(
        asked.at(0).at(1).toString(),
        u"Set the client of 3 machines to \"Acme Corp\"?\n\n1 machine loses its location, which belongs to "
        u"another client."_s);
    controller->confirmBulkChange();
    QTRY_VERIFY(!controller->bulkRun()->isRunning());
    // Keyed by serial, so the checks below do not depend on the order of sending.
    QMap<QString, QByteArray> bodies;
    for (const TestServer::Request &request : m_server.requests())
        if (request.method == "PUT")
            bodies.insert(serialOf(request), request.body);
    QCOMPARE(bodies.size(), 3);
    // The empty site_location clears the hall in the same request that changes the client. The
    // other two bodies leave the field out, which keeps their location as it is.
    QCOMPARE(bodies.value(u"N-1"_s), QByteArray(R"({"customer_id":"C2","site_location":""})"));
    QCOMPARE(bodies.value(u"N-2"_s), QByteArray(R"({"customer_id":"C2"})"));
    QCOMPARE(bodies.value(u"A-1"_s), QByteArray(R"({"customer_id":"C2"})"));
}

void TestMachinesBulk::runWithFailures() {
    auto controller = loadedController();
    QVERIFY(controller);
    // A-2 refused by the server, N-1 failing on its side; each answer after a short wait.
    m_server.onPrefix("PUT", adminPrefix, [](const TestServer::Request &request) {
        // The answers depend on the machine and not on a request count, so the outcome stays the
        // same whatever the order of sending. The last argument delays the answer by 50 ms, time
        // enough for a second request to overlap if the run sent one.
        const QString serial = serialOf(request);
        if (serial == u"A-2")
            return TestServer::Reply::json(422, R"({"error":"No active machine type"})", 50);
        if (serial == u"N-1")
            return TestServer::Reply::json(500, R"({"error":"boom"})", 50);
        return TestServer::Reply::json(200, R"({"serial_number":"x"})", 50);
    });
    MachineBulkRun *run = controller->bulkRun();
    // One request at a time: never more sent than answered plus the one on its way.
    int mostAhead = 0;
    QObject watching; // the watchers go with this test
    // Both watchers are connected before the run starts, so they see its first request. They write
    // to a local variable while m_server outlives the test; the context object, declared after
    // mostAhead, is destroyed before it and takes the connections along.
    connect(run, &MachineBulkRun::progressChanged, &watching,
            [&] { mostAhead = std::max(mostAhead, int(serialsSent(m_server, "PUT").size()) - run->done()); });
    connect(&m_server, &TestServer::requestReceived, &watching, [&](const TestServer::Request &) {
        // Sent minus done: 1 while a request is on its way, 0 between two of them. If the second
        // went out before the first was counted, this would give 2.
        mostAhead = std::max(mostAhead, int(serialsSent(m_server, "PUT").size()) - run->done());
    });
    runTypeChange(*controller, {u"A-1"_s, u"A-2"_s, u"N-1"_s, u"N-2"_s});
    QCOMPARE(run->total(), 4);
    QTRY_VERIFY(!run->isRunning());
    // Exactly 1 and not "at most 1": a 0 would mean that the watchers saw nothing.
    QCOMPARE(mostAhead, 1);
    QCOMPARE(run->done(), 4);
    // One request per machine, in server order, each carrying the type alone.
    QCOMPARE(serialsSent(m_server, "PUT"), (QStringList{u"N-1"_s, u"A-1"_s, u"A-2"_s, u"N-2"_s}));
    for (const TestServer::Request &request : m_server.requests())
        if (request.method == "PUT")
            QCOMPARE(request.body, QByteArray(R"({"machine_type_id":"MT-2"})"));
    // Four machines less the two failures. A failure does not stop the run: N-2 comes after A-2 in
    // the order and is still sent.
    QCOMPARE(controller->bulkResultText(), u"2 of 4 machines updated"_s);
    // The reason as the failure snackbar shows it: a refused change carries the server's body.
    QCOMPARE(controller->bulkFailures(),
             (QStringList{u"N-1: Error: ApiException: 500 - {\"error\":\"boom\"}"_s,
                          u"A-2: Error: ApiException: 422 - {\"error\":\"No active machine type\"}"_s}));
    // The failed ones stay picked; then one load.
    QCOMPARE(picked(*controller), (QStringList{u"A-2"_s, u"N-1"_s}));
    QTRY_VERIFY(!controller->isLoading());
    // One load for the whole run, not one per changed machine.
    QCOMPARE(m_server.requestsTo("GET", machinesPath).size(), 1);
    // Checked a second time because the load replaced the rows in between; the failed machines are
    // still in the data and must keep their pick.
    QCOMPARE(picked(*controller), (QStringList{u"A-2"_s, u"N-1"_s}));
    QCOMPARE(drawnSelected(*controller), (QStringList{u"A-2"_s, u"N-1"_s}));
    // Closing the result.
    controller->dismissBulkResult();
    QVERIFY(controller->bulkResultText().isEmpty());
    QVERIFY(controller->bulkFailures().isEmpty());
}

void TestMachinesBulk::cancelStopsBetweenRequests() {
    auto controller = loadedController();
    QVERIFY(controller);
    m_server.onPrefix("PUT", adminPrefix, [](const TestServer::Request &) {
        return TestServer::Reply::json(200, R"({"serial_number":"x"})", 300);
    });
    MachineBulkRun *run = controller->bulkRun();
    runTypeChange(*controller, shownOrder);
    // The whole list is picked, so enough requests remain after the cancel to see that they are
    // not sent.
    QCOMPARE(run->total(), 6);
    // Cancel while the third request is on its way: it is answered and counts, no fourth goes.
    QTRY_COMPARE(serialsSent(m_server, "PUT").size(), 3);
    // The third answer takes 300 ms, so right after the third request is logged two are done and
    // one is open. This is the moment the cancel is meant to hit.
    QCOMPARE(run->done(), 2);
    run->cancel();
    QVERIFY(run->isCancelling());
    // A cancel does not end the run at once: the request on its way may already have changed the
    // machine, so its answer is awaited and counted.
    QVERIFY(run->isRunning());
    QTRY_VERIFY(!run->isRunning());
    QCOMPARE(run->done(), 3);
    // Longer than the 300 ms an answer takes, so a request sent after the end would have reached
    // the log.
    QTest::qWait(400);
    QCOMPARE(serialsSent(m_server, "PUT").size(), 3);
    // Six picked, three answered, three not sent. The unsent ones have their own line and are not
    // listed as failures.
    QCOMPARE(controller->bulkResultText(), u"3 of 6 machines updated\nCancelled: 3 machines not sent"_s);
    QVERIFY(controller->bulkFailures().isEmpty());
    // The unsent ones stay picked, for another try; one load.
    const QStringList sent = serialsSent(m_server, "PUT");
    QStringList unsent = shownOrder;
    for (const QString &serial : sent)
        unsent.removeAll(serial);
    QCOMPARE(picked(*controller), sorted(unsent));
    QTRY_VERIFY(!controller->isLoading());
    QCOMPARE(m_server.requestsTo("GET", machinesPath).size(), 1);
}

void TestMachinesBulk::deleteRun() {
    auto controller = loadedController();
    QVERIFY(controller);
    m_server.onPrefix("DELETE", adminPrefix, [](const TestServer::Request &request) {
        if (serialOf(request) == u"G-1")
            return TestServer::Reply::json(404, R"({"error":"Machine not found"})");
        return TestServer::Reply::json(204, "");
    });
    // After the run, the server no longer has A-3.
    controller->toggleMachine(rowOf(*controller, u"A-3"_s));
    controller->toggleMachine(rowOf(*controller, u"G-1"_s));
    QSignalSpy asked(controller.get(), &MachinesListController::bulkConfirmationRequested);
    controller->requestBulkDelete();
    QCOMPARE(asked.size(), 1);
    // Replaced before the yes, so that the load following the run gets the new list. Changed after
    // the run, it could come too late for that load.
    m_server.on("GET", machinesPath, TestServer::Reply::json(200, R"({"machines":[
      {"serial_number":"G-1","customer_id":"C1"}]})"));
    controller->confirmBulkChange();
    QTRY_VERIFY(!controller->bulkRun()->isRunning());
    // A-3 was picked first, but G-1 comes first in the server's list.
    QCOMPARE(serialsSent(m_server, "DELETE"), (QStringList{u"G-1"_s, u"A-3"_s}));
    // A 404 counts as a failure, even though the machine is then said not to exist; the empty 204
    // answer counts as a success.
    QCOMPARE(controller->bulkResultText(), u"1 of 2 machines deleted"_s);
    QCOMPARE(controller->bulkFailures(),
             QStringList{u"G-1: Error: ApiException: 404 - {\"error\":\"Machine not found\"}"_s});
    QTRY_VERIFY(!controller->isLoading());
    QCOMPARE(picked(*controller), QStringList{u"G-1"_s});
    // The list now holds what the server returned and not the old rows less the deleted one, which
    // would be five.
    QCOMPARE(controller->machineCount(), 1);
}

void TestMachinesBulk::resultFollowsTheLanguage() {
    auto controller = loadedController();
    QVERIFY(controller);
    m_server.onPrefix("PUT", adminPrefix, [](const TestServer::Request &request) {
        if (serialOf(request) == u"A-1")
            return TestServer::Reply::json(500, R"({"error":"boom"})");
        return TestServer::Reply::json(200, R"({"serial_number":"x"})");
    });
    runTypeChange(*controller, {u"A-1"_s, u"A-2"_s});
    QTRY_VERIFY(!controller->bulkRun()->isRunning());
    QCOMPARE(controller->bulkResultText(), u"1 of 2 machines updated"_s);
    // Created after the run has ended, so the signal counted below comes from the change of
    // language.
    QSignalSpy changed(controller.get(), &MachinesListController::bulkResultChanged);
    Localization::instance()->setPreferredLanguages({u"fr-FR"_s});
    QVERIFY(changed.size() >= 1);
    QCOMPARE(controller->bulkResultText(), u"1 machine sur 2 mise à jour"_s);
    // The run is over when the language changes, so these lines must be built again from kept
    // data, not stored as finished text. The label and the spacing turn French; the exception text
    // with the server's body stays as it was.
    QCOMPARE(controller->bulkFailures(),
             QStringList{u"A-1\u00A0: Erreur\u00A0: ApiException: 500 - {\"error\":\"boom\"}"_s});
    // A-1 failed and is still picked, A-2 was updated and left the pick. The French text takes the
    // singular for one machine.
    QCOMPARE(controller->selectionText(), u"1 sélectionnée"_s);
}

void TestMachinesBulk::guardsWhileARunGoes() {
    auto controller = loadedController();
    QVERIFY(controller);
    m_server.onPrefix("PUT", adminPrefix, [](const TestServer::Request &) {
        return TestServer::Reply::json(200, R"({"serial_number":"x"})", 200);
    });
    // Two answers of 200 ms each keep the run going while the guards below are tried, which
    // happens without waiting in between.
    runTypeChange(*controller, {u"A-1"_s, u"A-2"_s});
    MachineBulkRun *run = controller->bulkRun();
    // No second run, no question, no change of the pick, no panel, no single deletion.
    QSignalSpy asked(controller.get(), &MachinesListController::bulkConfirmationRequested);
    QSignalSpy single(controller.get(), &MachinesListController::deleteConfirmationRequested);
    controller->requestBulkDelete();
    // The run uses up the question it was started with, and the refused deletion above must not
    // leave a new one, so this yes has nothing to confirm.
    controller->confirmBulkChange();
    QCOMPARE(asked.size(), 0);
    // Goes past the controller to the run itself, which must refuse by returning false and leave
    // its current list of machines alone.
    QVERIFY(!run->start({{u"N-1"_s, std::nullopt}}, true));
    controller->toggleMachine(rowOf(*controller, u"N-1"_s));
    controller->selectAllShown();
    controller->clearMachineSelection();
    // Neither adding one, adding all shown nor clearing had an effect: the pick still matches the
    // machines being changed.
    QCOMPARE(picked(*controller), (QStringList{u"A-1"_s, u"A-2"_s}));
    controller->selectMachine(rowOf(*controller, u"N-1"_s));
    controller->showNewMachineForm();
    // One check for two attempts: opening the panel of an existing machine and opening the form
    // for a new one.
    QVERIFY(!controller->isPanelOpen());
    controller->deleteMachine(rowOf(*controller, u"N-1"_s));
    QCOMPARE(single.size(), 0);
    QTRY_VERIFY(!run->isRunning());
    // The refused calls must not have been queued for later either: after the end, the log holds
    // the two changes of the first run and no deletion.
    QCOMPARE(serialsSent(m_server, "PUT"), (QStringList{u"A-1"_s, u"A-2"_s}));
    QVERIFY(serialsSent(m_server, "DELETE").isEmpty());
    // Once it has ended, everything is possible again.
    QTRY_VERIFY(!controller->isLoading());
    controller->toggleMachine(rowOf(*controller, u"N-1"_s));
    // N-1 alone shows two things: picking works again, and the two updated machines left the pick
    // when the run ended.
    QCOMPARE(picked(*controller), QStringList{u"N-1"_s});
}

void TestMachinesBulk::screenClosedMidRun() {
    auto controller = loadedController();
    QVERIFY(controller);
    m_server.onPrefix("PUT", adminPrefix, [](const TestServer::Request &) {
        return TestServer::Reply::json(200, R"({"serial_number":"x"})", 200);
    });
    runTypeChange(*controller, shownOrder);
    QTRY_COMPARE(serialsSent(m_server, "PUT").size(), 1);
    // Destroys the controller while the first request is open, so its answer arrives when nobody
    // should be waiting for it.
    controller.reset();
    // With 200 ms per answer, a run that survived its controller would have sent its second
    // request, and more, within 700 ms.
    QTest::qWait(700);
    QCOMPARE(serialsSent(m_server, "PUT").size(), 1);
    // The load that follows a run must not happen either, since there is no list left to fill.
    QVERIFY(m_server.requestsTo("GET", machinesPath).isEmpty());
}

// The test class is declared in a .cpp file, so the code moc generates for its Q_OBJECT has to be
// included here, after the class.
QTEST_MAIN(TestMachinesBulk)
#include "tst_machines_bulk.moc"
