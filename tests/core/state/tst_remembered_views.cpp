// The lists' remembered views against a loopback server playing the main server: the clients,
// machines and visit history lists open as they were left (before their first load, so the first
// load already applies them), a new controller finds what the last one left, the screen's argument
// wins over what was remembered, a remembered facet or choice the server no longer has is dropped,
// "Clear" and the chips are remembered too, writes wait for typing to pause, and forgetting every
// view (logout) drops what a list still held to write.

#include "await_task.h"
#include "core/service_registry.h"
#include "core/state/remembered_view.h"
#include "features/clients/controllers/clients_list_controller.h"
#include "features/machines/controllers/machines_list_controller.h"
#include "features/visits/controllers/visits_list_controller.h"
#include "l10n/localization.h"
#include "loopback_api.h"
#include "services/api_service.h"
#include "test_environment.h"
#include "test_server.h"
#include "visit_server_data.h"
#include "widgets/snackbar_queue.h"

#include <QSettings>
#include <QtTest>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Used for the machines lists. The clients tests answer the same path with clientsJson, where C1
// is Acme, so customer ids must not be read across the two sets of data.
const QByteArray machineClientsJson = R"({"clients":[
  {"customer_id":"C1","name":"Nordic Brew"},
  {"customer_id":"C2","name":"Acme Corp"}
]})";
// The types are Espresso and Grinder; staleMachineFacetsAreDropped relies on "Roaster" being
// absent here and from the machines below. Adding it to either would change what that test proves.
const QByteArray machineEnumsJson = R"({"company":{"company_name":"Zelk"},
 "machine_types":[{"machine_type_id":"MT-1","name":"Espresso"},{"machine_type_id":"MT-2","name":"Grinder"}],
 "site_locations":[{"slug":"site-lobby","name":"Lobby"}]})";
// SN-300 and SN-500 have no location, SN-600 no type (problems); the others are complete.
const QByteArray machinesJson = R"({"machines":[
  {"serial_number":"SN-500","customer_id":"C2","machine_type_id":"MT-2","machine_type_name":"Grinder"},
  {"serial_number":"SN-600","customer_id":"C1","site_location":"site-lobby"},
  {"serial_number":"SN-100","customer_id":"C1","machine_type_id":"MT-1","machine_type_name":"Espresso","site_location":"site-lobby"},
  {"serial_number":"SN-200","customer_id":"C2","machine_type_id":"MT-2","machine_type_name":"Grinder","site_location":"site-lobby"},
  {"serial_number":"SN-300","customer_id":"C1","machine_type_id":"MT-1","machine_type_name":"Espresso"},
  {"serial_number":"SN-400","customer_id":"C1","machine_type_id":"MT-1","machine_type_name":"Espresso","site_location":"site-lobby"}
]})";
// Bistro has no e-mail, phone or address (problems); Acme is complete.
const QByteArray clientsJson = R"({"clients":[
  {"customer_id":"C1","name":"Acme","email":"a@acme.test","phone_number":"+33100000000","address":"1 rue A","latitude":48.8,"longitude":2.3},
  {"customer_id":"C2","name":"Bistro"},
  {"customer_id":"C3","name":"Brasserie","email":"b@b.test","phone_number":"+33100000001","address":"2 rue B","latitude":48.8,"longitude":2.3}
]})";

const QByteArray machinesPath = "/api/machines/export";
const QByteArray clientsPath = "/api/clients/export";
const QByteArray enumsPath = "/api/enums/export";
const QByteArray signatoriesPath = "/api/signatories/export";

// Reads the rows in the order the model holds them, so one comparison checks the filters and the
// sort together.
QStringList shownSerials(const MachinesListController &controller) {
    QStringList serials;
    for (int row = 0; row < controller.machines()->count(); ++row)
        serials << controller.machines()->recordAt(row).serialNumber;
    return serials;
}

// Row order is kept here too: a descending sort by name must give Brasserie before Bistro.
QStringList shownNames(const ClientsListController &controller) {
    QStringList names;
    for (int row = 0; row < controller.clients()->count(); ++row)
        names << controller.clients()->recordAt(row).name;
    return names;
}

} // namespace

// Qt Test runs initTestCase() once and init() and cleanup() around each test function and each
// data row. The server, the API client and the stored settings are shared by the whole run, so
// init() has to bring them back to a known state.
class TestRememberedViews : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void machinesOpenAsLeft();
    void clientsOpenAsLeft();
    void visitsOpenAsLeftWithOnePageRequest();
    void periodIsTheOneOfTheDayTheListOpens();
    void argumentBeatsTheRememberedValue_data();
    void argumentBeatsTheRememberedValue();
    void staleMachineFacetsAreDropped();
    void staleVisitChoicesAreDropped();
    void clearAndChipsAreRemembered();
    void writesWaitForTypingToPause();
    void forgettingDropsPendingWrites();
    void nothingRememberedWithoutRegistration();

private:
    void serveMachines();
    void serveClients();
    void serveVisits();
    template <typename Controller> void awaitLoad(Controller &controller);
    // The remembered value of a list's key, as the store holds it now.
    static QVariant stored(const QString &list, const QString &key);
    int pageRequests() const;
    QUrlQuery firstPageQuery() const;

    // Declared before m_api so that it is destroyed after it: the API client goes while the server
    // it talks to still exists.
    TestServer m_server;
    std::unique_ptr<ApiService> m_api;
};

// Preferences are isolated before anything opens QSettings, because the tests write and erase keys
// under "views". QVERIFY returns on failure, so m_api stays null if the server cannot listen.
void TestRememberedViews::initTestCase() {
    TestEnvironment::isolatePreferences();
    QVERIFY(m_server.listen());
    m_api = LoopbackApi::make(m_server, "/api", {.key = u"k3y"_s});
}

// Leaves each test with no replies registered, no messages queued and nothing remembered. A test
// therefore registers its replies with one of the serve methods and writes the settings it wants
// before it makes a controller.
void TestRememberedViews::init() {
    Localization::instance()->setPreferredLanguages({u"en-US"_s});
    m_server.reset();
    SnackbarQueue::instance()->clear();
    // nothingRememberedWithoutRegistration() removes the service. It is put back here when absent,
    // so the other tests do not depend on the order they run in.
    if (!ServiceRegistry::instance().isRegistered<RememberedViews>())
        ServiceRegistry::instance().put<RememberedViews>(std::make_unique<RememberedViews>());
    // The store outlives a test function and a data row; without this, a view written by one would
    // be restored by the next one's controllers.
    RememberedViews::forgetAll();
}

void TestRememberedViews::cleanup() {
    SnackbarQueue::instance()->clear();
}

// Has to be called again after m_server.reset(). The clients and enums paths are shared with
// serveClients(), which registers other bodies for them, so a test uses one of the two.
void TestRememberedViews::serveMachines() {
    m_server.on("GET", machinesPath, TestServer::Reply::json(200, machinesJson));
    m_server.on("GET", clientsPath, TestServer::Reply::json(200, machineClientsJson));
    m_server.on("GET", enumsPath, TestServer::Reply::json(200, machineEnumsJson));
}

void TestRememberedViews::serveClients() {
    m_server.on("GET", clientsPath, TestServer::Reply::json(200, clientsJson));
    m_server.on("GET", enumsPath, TestServer::Reply::json(200, R"({"site_locations":[]})"));
    m_server.on("GET", signatoriesPath, TestServer::Reply::json(200, R"({"signatories":[]})"));
}

// The visits reply ignores the request, so the rows returned are the same whatever the filters.
// Tests of the visits list therefore check the query that was sent, through firstPageQuery(), and
// not the rows.
void TestRememberedViews::serveVisits() {
    m_server.on("GET", VisitData::clientsPath, TestServer::Reply::json(200, VisitData::clientsJson));
    m_server.on("GET", VisitData::machinesPath, TestServer::Reply::json(200, VisitData::machinesJson));
    m_server.on("GET", VisitData::visitsPath, [](const TestServer::Request &) {
        return TestServer::Reply::json(200, VisitData::pageJson(VisitData::defaultVisits, 4));
    });
}

// Call it after the load has started: a controller that is not loading yet passes the wait at
// once. The QVERIFYs return from this helper and not from the test, so after a failure here the
// test is marked failed but its next lines still run.
template <typename Controller> void TestRememberedViews::awaitLoad(Controller &controller) {
    QVERIFY(QTest::qWaitFor([&] { return !controller.isLoading(); }));
    QVERIFY(controller.loadError().isNull());
}

// Builds keys such as "views/machines/search". A missing key gives an invalid QVariant, which lets
// the tests tell a value that was removed from one stored as empty text.
QVariant TestRememberedViews::stored(const QString &list, const QString &key) {
    return QSettings().value(u"views/"_s + list + u'/' + key);
}

// The path also receives requests with other limits, and those must not count as pages of the
// list. A limit of 20 marks a page request; the comparison adds 1 or 0 to the count.
int TestRememberedViews::pageRequests() const {
    int count = 0;
    for (const TestServer::Request &request : m_server.requestsTo("GET", VisitData::visitsPath))
        count += VisitData::queryOf(request).queryItemValue(u"limit"_s) == u"20"_s;
    return count;
}

// Wait until pageRequests() is at least 1 before calling this. The fallback query holds just the
// key "none", so a check that a filter is missing from the query would pass on it too.
QUrlQuery TestRememberedViews::firstPageQuery() const {
    for (const TestServer::Request &request : m_server.requestsTo("GET", VisitData::visitsPath)) {
        if (VisitData::queryOf(request).queryItemValue(u"limit"_s) == u"20"_s)
            return VisitData::queryOf(request);
    }
    return QUrlQuery(u"none"_s);
}

// The inner block matters: the first controller is destroyed at its end, and a change still
// waiting to be written is stored then. The second controller is made after that and can read the
// complete view.
void TestRememberedViews::machinesOpenAsLeft() {
    serveMachines();
    {
        MachinesListController first(m_api.get());
        first.loadData();
        awaitLoad(first);
        first.setSearchText(u"sn-"_s);
        first.setClientFacet(u"C1"_s);
        first.setSort({MachineSortKey::serial, true});
        // Set and then removed, so that the second controller must find no problem rather than the
        // last one chosen. The badges switch below goes through the same on and off.
        first.setProblem(machineProblemId(MachineProblem::noLocation));
        first.setProblem(QString()); // the chip removed: remembered as removed
        first.setBadgesOnly(true);
        first.setBadgesOnly(false);
        // Every serial matches "sn-" whatever the case. Client C1 leaves SN-600, SN-100, SN-300
        // and SN-400, and the sort's true means descending, which gives 600, 400, 300, 100.
        QCOMPARE(shownSerials(first), (QStringList{u"SN-600"_s, u"SN-400"_s, u"SN-300"_s, u"SN-100"_s}));
    }
    // A new controller (another screen visit, a restart) holds the view before it loads ...
    m_server.reset();
    serveMachines();
    MachinesListController second(m_api.get());
    // These checks come before loadData(), so the values can only have come from the constructor
    // reading the store.
    QCOMPARE(second.searchText(), u"sn-"_s);
    QCOMPARE(second.clientFacet(), std::optional<QString>(u"C1"_s));
    QCOMPARE(second.sort(), (MachineSort{MachineSortKey::serial, true}));
    QCOMPARE(second.problem(), QString());
    QVERIFY(!second.badgesOnly());
    // ... and its one load shows it.
    second.loadData();
    awaitLoad(second);
    // The reset above emptied the list of requests, so this counts the second controller's alone.
    // Two would mean that restoring the view caused a load of its own.
    QCOMPARE(m_server.requestsTo("GET", machinesPath).size(), 1);
    QCOMPARE(shownSerials(second), (QStringList{u"SN-600"_s, u"SN-400"_s, u"SN-300"_s, u"SN-100"_s}));
    // An entry's value is its own row number. toInt() gives 0 for a value that is not a number, so
    // the check for a row above 0 is needed to show that the remembered client's entry is the
    // current one.
    QCOMPARE(second.clientFacets()->entries().at(size_t(second.clientFacetRow())).value.toInt(),
             second.clientFacetRow());
    QVERIFY(second.clientFacetRow() > 0);
}

void TestRememberedViews::clientsOpenAsLeft() {
    serveClients();
    {
        ClientsListController first(m_api.get());
        first.loadClients();
        awaitLoad(first);
        first.setSearchText(u"b"_s);
        first.setSort({ClientSortKey::name, true});
        first.setBadgeFilter(true);
        // "b" matches Bistro and Brasserie, and the badge filter keeps the one with a problem,
        // Bistro.
        QCOMPARE(shownNames(first), QStringList{u"Bistro"_s});
    }
    m_server.reset();
    serveClients();
    ClientsListController second(m_api.get());
    QCOMPARE(second.searchText(), u"b"_s);
    QVERIFY(second.badgeFilter());
    QCOMPARE(second.sort(), (ClientSort{ClientSortKey::name, true}));
    second.loadClients();
    awaitLoad(second);
    QCOMPARE(m_server.requestsTo("GET", clientsPath).size(), 1);
    QCOMPARE(shownNames(second), QStringList{u"Bistro"_s});
    // One row cannot show an order. Dropping the badge filter brings Brasserie back, which proves
    // that the restored search and descending sort are both still applied.
    second.setBadgeFilter(false);
    QCOMPARE(shownNames(second), (QStringList{u"Brasserie"_s, u"Bistro"_s}));
}

// Checks the restored choices three ways: in the controller before it loads, in the query of its
// one page request, and in the choices offered afterwards.
void TestRememberedViews::visitsOpenAsLeftWithOnePageRequest() {
    serveVisits();
    {
        VisitsListController first(m_api.get());
        first.loadData();
        // Waiting for the request first keeps awaitLoad() from passing before the page has been
        // asked for.
        QTRY_COMPARE(pageRequests(), 1);
        awaitLoad(first);
        first.onClientChanged(u"C1"_s);
        first.chooseMachine(u"SN-100"_s);
        first.chooseInterventionType(u"Repair"_s);
        // The date is given as 2025-03-01, read back below day first as 01/03/2025, and sent to
        // the server as 2025-03-01 again.
        first.selectFromDateText(u"2025-03-01"_s);
        first.selectToDateText(u"2025-03-31"_s);
        QTRY_VERIFY(!first.isLoading());
    }
    m_server.reset();
    serveVisits();
    VisitsListController second(m_api.get());
    QCOMPARE(second.selectedClient(), u"C1"_s);
    QCOMPARE(second.selectedMachine(), u"SN-100"_s);
    QCOMPARE(second.selectedType(), u"Repair"_s);
    QCOMPARE(second.fromDateText(), u"01/03/2025"_s);
    QCOMPARE(second.toDateText(), u"31/03/2025"_s);
    second.loadData();
    // Accepts one request or more, so that a second one is reported by the exact count below and
    // not as a timeout. The extra 100 ms gives a late second request time to arrive.
    QTRY_VERIFY(pageRequests() >= 1 && !second.isLoading());
    QTest::qWait(100);
    // One page asked for, already narrowed.
    QCOMPARE(pageRequests(), 1);
    const QUrlQuery query = firstPageQuery();
    QCOMPARE(query.queryItemValue(u"customer_id"_s), u"C1"_s);
    QCOMPARE(query.queryItemValue(u"machine_serial"_s), u"SN-100"_s);
    QCOMPARE(query.queryItemValue(u"intervention_type"_s), u"Repair"_s);
    QCOMPARE(query.queryItemValue(u"from_date"_s), u"2025-03-01"_s);
    QCOMPARE(query.queryItemValue(u"to_date"_s), u"2025-03-31"_s);
    // The remembered client's machines and technicians are offered again.
    QTRY_VERIFY(second.machineEntries()->entries().size() == 3);
    QTRY_VERIFY(second.technicianEntries()->entries().size() > 1);
}

// What is remembered is the choice "this week" and not its dates. Left on Wednesday 12 March 2025
// and opened on Thursday 20 March, the list must ask from Monday the 17th to the 20th, not from
// the 10th.
void TestRememberedViews::periodIsTheOneOfTheDayTheListOpens() {
    serveVisits();
    {
        VisitsListController first(m_api.get());
        first.setClock([] { return QDateTime(QDate(2025, 3, 12), QTime(10, 30)); });
        first.setPeriodFilter(VisitsListController::Period::ThisWeek);
        QTRY_VERIFY(!first.isLoading());
    }
    m_server.reset();
    serveVisits();
    VisitsListController second(m_api.get());
    // A week later: that week's Monday.
    second.setClock([] { return QDateTime(QDate(2025, 3, 20), QTime(9, 0)); });
    QCOMPARE(second.period(), VisitsListController::Period::ThisWeek);
    second.loadData();
    QTRY_COMPARE(pageRequests(), 1);
    QCOMPARE(firstPageQuery().queryItemValue(u"from_date"_s), u"2025-03-17"_s);
    QCOMPARE(firstPageQuery().queryItemValue(u"to_date"_s), u"2025-03-20"_s);
}

// Each row gives one argument to a list whose remembered values argumentBeatsTheRememberedValue()
// writes first. The first expected line must be the problem, or the client for visits, because the
// test cuts the stored value it expects out of that line.
void TestRememberedViews::argumentBeatsTheRememberedValue_data() {
    QTest::addColumn<QString>("list");
    QTest::addColumn<QVariantMap>("argument");
    // What the list holds once opened with the argument, as "key=value" lines.
    QTest::addColumn<QStringList>("expected");
    // The machines list remembers the problem noType, client C2 and search "sn". The argument
    // replaces the problem and leaves the other two as they were.
    QTest::newRow("machines: problem")
        << u"machines"_s << QVariantMap{{u"problem"_s, u"noLocation"_s}}
        << QStringList{u"problem=noLocation"_s, u"client=C2"_s, u"search=sn"_s};
    QTest::newRow("machines: client") << u"machines"_s << QVariantMap{{u"client"_s, u"C1"_s}}
                                      << QStringList{u"problem=noType"_s, u"client=C1"_s, u"search=sn"_s};
    // SN-300 belongs to C1 and has a type, so the remembered client C2 and problem noType would
    // both hide it. The whole view is emptied to show it, including the search "sn", which does
    // match it.
    QTest::newRow("machines: select hidden by the view")
        << u"machines"_s << QVariantMap{{u"select"_s, u"SN-300"_s}}
        << QStringList{u"problem="_s, u"client="_s, u"search="_s};
    QTest::newRow("clients: problem") << u"clients"_s << QVariantMap{{u"problem"_s, u"incompleteContact"_s}}
                                      << QStringList{u"problem=incompleteContact"_s, u"search=b"_s};
    QTest::newRow("visits: client") << u"visits"_s << QVariantMap{{u"client"_s, u"C2"_s}}
                                    << QStringList{u"client=C2"_s, u"machineText="_s, u"type=Repair"_s};
    // Client C1 was remembered, yet a serial as argument empties the client, while the type Repair
    // stays.
    QTest::newRow("visits: serial") << u"visits"_s << QVariantMap{{u"serial"_s, u"SN-200"_s}}
                                    << QStringList{u"client="_s, u"machineText=SN-200"_s, u"type=Repair"_s};
}

// The settings are written before the controller is made because its constructor reads them;
// written later, they would not be restored. The controller is destroyed at the end of its branch,
// so its values are collected in held for the comparison.
void TestRememberedViews::argumentBeatsTheRememberedValue() {
    QFETCH(QString, list);
    QFETCH(QVariantMap, argument);
    QFETCH(QStringList, expected);
    QStringList held;
    if (list == u"machines"_s) {
        QSettings().setValue(u"views/machines/problem"_s, u"noType"_s);
        QSettings().setValue(u"views/machines/client"_s, u"C2"_s);
        QSettings().setValue(u"views/machines/search"_s, u"sn"_s);
        serveMachines();
        MachinesListController controller(m_api.get());
        // As the screen opens: the argument, then the load.
        controller.openWithArgument(argument);
        controller.loadData();
        awaitLoad(controller);
        held << u"problem="_s + controller.problem() << u"client="_s + controller.clientFacetValue()
             << u"search="_s + controller.searchText();
        if (argument.contains(u"select"_s))
            QCOMPARE(controller.selectedSerial(), u"SN-300"_s);
    } else if (list == u"clients"_s) {
        QSettings().setValue(u"views/clients/problem"_s, u"gpsMissing"_s);
        QSettings().setValue(u"views/clients/search"_s, u"b"_s);
        serveClients();
        ClientsListController controller(m_api.get());
        controller.openWithArgument(argument);
        controller.loadClients();
        awaitLoad(controller);
        held << u"problem="_s + controller.problem() << u"search="_s + controller.searchText();
    } else {
        QSettings().setValue(u"views/visits/client"_s, u"C1"_s);
        QSettings().setValue(u"views/visits/type"_s, u"Repair"_s);
        serveVisits();
        VisitsListController controller(m_api.get());
        // A visits row carries either a client or a serial, so one of these two calls gets a map
        // without its key and must leave the view alone.
        controller.applyClientArgument(argument);
        controller.applySerialArgument(argument);
        controller.loadData();
        QTRY_COMPARE(pageRequests(), 1);
        awaitLoad(controller);
        held << u"client="_s + controller.selectedClient() << u"machineText="_s + controller.machineText()
             << u"type="_s + controller.selectedType();
        // The one page asked for carries what the list holds.
        const QUrlQuery query = firstPageQuery();
        // queryItemValue() gives an empty string for a missing item, so an empty client or machine
        // text matches a query that does not name it.
        QCOMPARE(query.queryItemValue(u"customer_id"_s), controller.selectedClient());
        QCOMPARE(query.queryItemValue(u"machine_serial"_s), controller.machineText());
    }
    QCOMPARE(held, expected);
    // What the list shows now is what is remembered.
    QTest::qWait(RememberedView::writeDelay + 100);
    // mid(8) cuts "problem=" and mid(7) cuts "client=": "problem=noLocation" leaves "noLocation".
    // For an emptied value the expected text is empty, and a key missing from the store gives the
    // same.
    if (list != u"visits"_s)
        QCOMPARE(stored(list, u"problem"_s).toString(), expected.first().mid(8));
    else
        QCOMPARE(stored(list, u"client"_s).toString(), expected.first().mid(7));
}

// The remembered facets can be checked only once the fleet is loaded. Left in place they would
// match no machine and the list would open empty, so both are dropped and the search stays.
void TestRememberedViews::staleMachineFacetsAreDropped() {
    // A client and a type the fleet no longer has.
    QSettings().setValue(u"views/machines/client"_s, u"C-GONE"_s);
    QSettings().setValue(u"views/machines/type"_s, u"Roaster"_s);
    QSettings().setValue(u"views/machines/search"_s, u"SN-1"_s);
    serveMachines();
    {
        MachinesListController controller(m_api.get());
        controller.loadData();
        awaitLoad(controller);
        QCOMPARE(controller.clientFacet(), std::nullopt);
        QCOMPARE(controller.typeFacet(), std::nullopt);
        // Of the six serials only SN-100 contains "SN-1", so this row appears only if both stale
        // facets are gone and the search still applies.
        QCOMPARE(shownSerials(controller), QStringList{u"SN-100"_s});
        // Dropping a stale facet is silent: no message is shown to the user.
        QCOMPARE(SnackbarQueue::instance()->isActive(), false);
    }
    // Checked after the controller is destroyed, when its pending writes are done. The keys must
    // be gone, not stored as empty text, or the stale values could come back.
    QVERIFY(!stored(u"machines"_s, u"client"_s).isValid());
    QVERIFY(!stored(u"machines"_s, u"type"_s).isValid());
    QCOMPARE(stored(u"machines"_s, u"search"_s).toString(), u"SN-1"_s);
}

// SN-100 is remembered under a client that no longer exists, so it goes with that client. The
// first page request must already lack the dropped values, which means they are checked before the
// page is asked for.
void TestRememberedViews::staleVisitChoicesAreDropped() {
    QSettings().setValue(u"views/visits/client"_s, u"C-GONE"_s);
    QSettings().setValue(u"views/visits/machine"_s, u"SN-100"_s);
    QSettings().setValue(u"views/visits/type"_s, u"Calibration"_s);
    serveVisits();
    {
        VisitsListController controller(m_api.get());
        controller.loadData();
        QTRY_COMPARE(pageRequests(), 1);
        awaitLoad(controller);
        QCOMPARE(controller.selectedClient(), QString());
        QCOMPARE(controller.selectedMachine(), QString());
        QCOMPARE(controller.selectedType(), QString());
        const QUrlQuery query = firstPageQuery();
        QVERIFY(!query.hasQueryItem(u"customer_id"_s));
        QVERIFY(!query.hasQueryItem(u"intervention_type"_s));
        // Leaves time for a second page request, which would come if the page had first been asked
        // for with the stale values and then again without them.
        QTest::qWait(100);
        QCOMPARE(pageRequests(), 1);
    }
    QVERIFY(!stored(u"visits"_s, u"client"_s).isValid());
    QVERIFY(!stored(u"visits"_s, u"type"_s).isValid());

    // A client still there keeps its choices; a machine it no longer has goes alone.
    RememberedViews::forgetAll();
    // Here the client is valid and SN-100 is not one of its machines, so the machine is dropped
    // and C2 is kept.
    QSettings().setValue(u"views/visits/client"_s, u"C2"_s);
    QSettings().setValue(u"views/visits/machine"_s, u"SN-100"_s);
    m_server.reset();
    serveVisits();
    VisitsListController controller(m_api.get());
    controller.loadData();
    QTRY_COMPARE(pageRequests(), 1);
    awaitLoad(controller);
    QCOMPARE(controller.selectedClient(), u"C2"_s);
    QCOMPARE(controller.selectedMachine(), QString());
    QVERIFY(!firstPageQuery().hasQueryItem(u"machine_serial"_s));
}

// A removed filter has to replace the one stored before it. If the controller skipped the write
// for an empty value, the next one would restore the old filter.
void TestRememberedViews::clearAndChipsAreRemembered() {
    serveVisits();
    {
        VisitsListController controller(m_api.get());
        controller.loadData();
        QTRY_COMPARE(pageRequests(), 1);
        awaitLoad(controller);
        controller.onClientChanged(u"C1"_s);
        controller.chooseInterventionType(u"Repair"_s);
        controller.clearFilters();
        QTRY_VERIFY(!controller.isLoading());
    }
    {
        // Not loaded on purpose: the empty values come from the store alone, not from the check
        // that drops stale choices during a load.
        VisitsListController controller(m_api.get());
        QCOMPARE(controller.selectedClient(), QString());
        QCOMPARE(controller.selectedType(), QString());
    }
    serveMachines();
    {
        MachinesListController controller(m_api.get());
        controller.openWithArgument(QVariantMap{{u"problem"_s, u"noLocation"_s}});
        controller.loadData();
        awaitLoad(controller);
        // SN-300 and SN-500 are the two machines without a location, which shows that the argument
        // was applied before the chip is closed.
        QCOMPARE(shownSerials(controller), (QStringList{u"SN-300"_s, u"SN-500"_s}));
        controller.clearProblem(); // the chip's close button
    }
    MachinesListController controller(m_api.get());
    QCOMPARE(controller.problem(), QString());
}

// Each change restarts the delay. Four texts a quarter of the delay apart take one whole delay in
// all, so a timer started by the first text and not restarted would have written by the time of
// the check.
void TestRememberedViews::writesWaitForTypingToPause() {
    serveMachines();
    MachinesListController controller(m_api.get());
    controller.loadData();
    awaitLoad(controller);
    for (const QString &text : {u"S"_s, u"SN"_s, u"SN-"_s, u"SN-4"_s}) {
        controller.setSearchText(text);
        QTest::qWait(RememberedView::writeDelay / 4);
    }
    // Still typing: nothing written yet; once typing pauses, the last text.
    QVERIFY(!stored(u"machines"_s, u"search"_s).isValid());
    QTRY_COMPARE(stored(u"machines"_s, u"search"_s).toString(), u"SN-4"_s);
    // A list left within the pause still keeps what was typed last.
    {
        // This controller is destroyed at once, long before the delay has passed. The check below
        // does not retry, so the destructor itself must have written the text.
        MachinesListController leaving(m_api.get());
        leaving.setSearchText(u"SN-2"_s);
    }
    QCOMPARE(stored(u"machines"_s, u"search"_s).toString(), u"SN-2"_s);
}

// The first search is allowed to reach the store, so that forgetAll() has both a stored value to
// erase and a pending one, "SN-10", to cancel. The controller is still alive at that point and
// must not write on destruction.
void TestRememberedViews::forgettingDropsPendingWrites() {
    serveMachines();
    {
        MachinesListController controller(m_api.get());
        controller.setSearchText(u"SN-1"_s);
        controller.setSort({MachineSortKey::client, false});
        QTRY_COMPARE(stored(u"machines"_s, u"search"_s).toString(), u"SN-1"_s);
        controller.setSearchText(u"SN-10"_s); // not yet written
        RememberedViews::forgetAll();
        QVERIFY(!stored(u"machines"_s, u"search"_s).isValid());
        QVERIFY(!stored(u"machines"_s, u"sort"_s).isValid());
    }
    // The list destroyed after the forget wrote nothing back.
    QVERIFY(!QSettings().childGroups().contains(u"views"_s));
    MachinesListController controller(m_api.get());
    QCOMPARE(controller.searchText(), QString());
    QCOMPARE(controller.sort(), MachineSort{});
}

// The service is removed before the controller is made, since restoring happens in the
// constructor. The text "kept" must neither be read into the list nor be replaced by "typed" when
// the controller is destroyed.
void TestRememberedViews::nothingRememberedWithoutRegistration() {
    // Lists made by code that did not ask for remembered views neither read nor write them.
    QSettings().setValue(u"views/clients/search"_s, u"kept"_s);
    ServiceRegistry::instance().remove<RememberedViews>();
    {
        ClientsListController controller(m_api.get());
        QCOMPARE(controller.searchText(), QString());
        controller.setSearchText(u"typed"_s);
    }
    QCOMPARE(stored(u"clients"_s, u"search"_s).toString(), u"kept"_s);
}

QTEST_MAIN(TestRememberedViews)
#include "tst_remembered_views.moc"
