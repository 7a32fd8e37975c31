// The clients list's controller against a loopback server playing the main server: the load of
// the three lists together, each of them failing, the search and the badge filter, the rows'
// counts and badges, the selection that toggles, save and delete with their exact texts, stale
// loads, a controller closed while its requests are still out, the problem filter beside the
// search and the badge filter, and the selection after a save with it on (the next client to
// fix).

#include "client_test_text.h"
#include "features/clients/controllers/clients_list_controller.h"
#include "l10n/localization.h"
#include "loopback_api.h"
#include "net/json_value.h"
#include "services/api_service.h"
#include "test_environment.h"
#include "test_server.h"
#include "widgets/snackbar_queue.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QUrlQuery>
#include <QtTest>

#include <memory>

using namespace Qt::StringLiterals;

// TestServer::Reply is passed through data tables: addColumn stores it, QFETCH takes it out again,
// and the test hands it to the server. QtTest moves such values through Qt's meta-type system,
// which this macro declares the type to. The macro specialises a Qt template, so it has to stay at
// global scope, ahead of the unnamed namespace.
Q_DECLARE_METATYPE(TestServer::Reply)

namespace {

// Five active clients and one in the recycle bin, in the server's order.
//   acme    no badges
//   bistro  no badges (a position of 0, 0 is a position); its phone holds spaces
//   zinc    GPS (latitude only), Phone, Email; its address holds a space
//   garage  Email (an empty e-mail); its phone holds upper-case letters
//   hotel   GPS, Phone, Email
const QByteArray clientsJson = R"({"clients":[
  {"customer_id":"acme","name":"Acme Corporation","email":"contact@ACME.fr","phone_number":"+33140000000",
   "address":"1 rue de la Paix","latitude":48.8566,"longitude":2.3522},
  {"customer_id":"bistro","name":"Bistro","email":"b@bistro.fr","phone_number":"06 12 34","latitude":0,"longitude":0},
  {"customer_id":"zinc","name":"Zinc","address":"2 place du Marché","latitude":45.5},
  {"customer_id":"old","name":"Old Client","email":"old@old.fr","deleted_at":"2025-01-05T14:07:00.000Z"},
  {"customer_id":"garage","name":"GARAGE-24/7","email":"","phone_number":"+33ABC","latitude":1,"longitude":2},
  {"customer_id":"hotel","name":"Hôtel-Dupont","latitude":null}
]})";

// Generic, deleted and client locations: acme has two, zinc one.
const QByteArray locationsJson = R"({"site_locations":[
  {"slug":"site:kitchen","name":"Kitchen"},
  {"slug":"acme:hall","name":"Hall","customer_id":"acme"},
  {"slug":"acme:bar","name":"Bar","customer_id":"acme"},
  {"slug":"acme:old","name":"Old","customer_id":"acme","deleted_at":"2024-12-31"},
  {"slug":"zinc:terrace","name":"Terrace","customer_id":"zinc"}
]})";

// acme has one signatory (the other is deleted), hotel one.
const QByteArray signatoriesJson = R"({"signatories":[
  {"slug":"jean","customer_id":"acme","name":"Jean Dupont"},
  {"slug":"marie","customer_id":"acme","name":"Marie Curie","deleted_at":"2025-03-01T08:00:00Z"},
  {"slug":"paul","customer_id":"hotel","name":"Paul"}
]})";

// The paths carry the "/api" base that initTestCase() gives to LoopbackApi::make(). They serve
// both to register replies and to look requests up in the server's log, so a change here moves
// both sides together.
const QByteArray clientsPath = "/api/clients/export";
const QByteArray locationsPath = "/api/enums/export";
const QByteArray signatoriesPath = "/api/signatories/export";
// What a selected client's panel asks for in the background.
const QByteArray machinesPath = "/api/machines/export";
// The path without its query. The page asked for is told by customer_id in the query, which the
// handlers read from the request themselves; a search of the log by this path finds the requests
// of every client.
const QByteArray visitsPath = "/api/visits";

// acme has two machines (a third is in the recycle bin), zinc one; one has no client.
const QByteArray machinesJson = R"({"machines":[
  {"serial_number":"SN-1","customer_id":"acme"},
  {"serial_number":"SN-2","customer_id":"zinc"},
  {"serial_number":"SN-3","customer_id":"acme"},
  {"serial_number":"SN-4","customer_id":"acme","deleted_at":"2025-02-01"},
  {"serial_number":"SN-5"}
]})";

// A page of visits of the client the query names, newest first: acme has three (one without
// technician), zinc one, the others none.
QByteArray visitsPage(const QString &customerId) {
    // The total of 7 is larger than the three visits given, as for a first page of a longer
    // history. The second visit has an empty technician name, which lets a test check that its
    // summary leaves the name out.
    if (customerId == u"acme"_s)
        return R"({"total":7,"visits":[
  {"id":"v7","visit_date":"2025-03-12T09:30:00","customer_id":"acme","machine_serial_number":"SN-1",
   "technician_name":"Marie","intervention_type":"Repair"},
  {"id":"v6","visit_date":"2025-03-01T14:00:00","customer_id":"acme","machine_serial_number":"SN-3",
   "technician_name":"","intervention_type":"Maintenance"},
  {"id":"v5","visit_date":"2025-02-20T08:00:00","customer_id":"acme","machine_serial_number":"SN-1",
   "technician_name":"Zoé","intervention_type":"Installation"}]})";
    if (customerId == u"zinc"_s)
        return R"({"total":1,"visits":[
  {"id":"z1","visit_date":"2024-12-24T10:00:00","customer_id":"zinc","machine_serial_number":"SN-2",
   "technician_name":"Adam","intervention_type":"Repair"}]})";
    // Any other customer ID gets a well-formed empty page, not an error, so the panel of such a
    // client ends in the loaded state with its "no visits" text.
    return R"({"total":0,"visits":[]})";
}

// Builds the same one-line texts that the model's static summary() makes from a record, in row
// order. One comparison then covers the order, the number and the wording of the visits; a model
// without rows gives an empty list.
QStringList recentSummaries(const ClientNeighbours &neighbours) {
    QStringList summaries;
    const RecentVisitListModel *model = neighbours.recentVisits();
    for (int row = 0; row < model->count(); ++row)
        summaries << RecentVisitListModel::summary(model->recordAt(row));
    return summaries;
}

// Reads the IDs from the list model, after search, badge filter and problem filter have been
// applied. The result therefore says which clients are shown and in which order; allClients() is
// the list to use for those the filters hide.
QStringList shownIds(const ClientsListController &controller) {
    QStringList ids;
    const ClientListModel *model = controller.clients();
    for (int row = 0; row < model->count(); ++row)
        ids << model->recordAt(row).customerId;
    return ids;
}

// Goes through index() and data(), the way a view reads the model, so what is checked is the value
// a delegate would get. The row is one of the filtered list, as rowOf() returns it.
QVariant role(const ClientsListController &controller, int row, int role) {
    const ClientListModel *model = controller.clients();
    return model->data(model->index(row), role);
}

// Rows shift with the filters and leave out the recycle bin, so they are looked up when needed.
// With no filter garage is at row 3, although it is the fifth object of the JSON, because "old"
// before it is skipped. A client that is not shown gives -1, which selectClient() ignores.
int rowOf(const ClientsListController &controller, const QString &customerId) {
    return int(shownIds(controller).indexOf(customerId));
}

// The texts the snackbar shows, in order.
class ShownMessages {
public:
    // Listening starts at construction, so a test creates this object before the action whose
    // messages it wants. The snackbar queue is shared by the whole program and outlives the test's
    // locals; with m_guard as context the connection ends when this object does, and the lambda
    // cannot write to a destroyed list.
    ShownMessages() {
        QObject::connect(SnackbarQueue::instance(), &SnackbarQueue::textChanged, &m_guard,
                         [this] { texts << SnackbarQueue::instance()->text(); });
    }
    // Gains one entry for each textChanged. Tests mostly compare the whole list, so a message too
    // many fails them just as a missing one does.
    QStringList texts;

private:
    // Declared after texts and therefore destroyed before it: the connection is cut while the list
    // still exists. Keep this order.
    QObject m_guard;
};

} // namespace

// QtTest runs each private slot as a test, with init() before and cleanup() after every data row,
// and takes the rows from the slot of the same name ending in _data. The server and the API
// service are shared by all tests, the controller is not: each test makes its own and destroys it
// at its end, so no selection or form carries over.
class TestClientsListController : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void loadsTheThreeListsTogether();
    void failingFetchKeepsThePreviousLists_data();
    void failingFetchKeepsThePreviousLists();
    void rowsShowCountsAndBadges();
    void badgeTooltipsFollowTheLanguage();
    void search_data();
    void search();
    void badgeFilterAndChipCount();
    void problemFilter_data();
    void problemFilter();
    void fixNext_data();
    void fixNext();
    void selectionToggles();
    void selectArgument_data();
    void selectArgument();
    void selectArgumentWaitsForALoadThatSucceeds();
    void selectArgumentShowsAClientTheFiltersHide();
    void newClientKeepsTheDisplayedDuplicate();
    void unsavedInput();
    void anotherPanelWaitsForTheCloseRule_data();
    void anotherPanelWaitsForTheCloseRule();
    void newClientWaitsForTheList();
    void deleteAsksWithTheExactText_data();
    void deleteAsksWithTheExactText();
    void deleteConfirmedOrCancelled();
    void deleteFailureShowsTheSnackbar();
    void save_data();
    void save();
    void aCreateWhoseAnswerWasLost_data();
    void aCreateWhoseAnswerWasLost();
    void newerLoadWinsOverAnOlderOneFinishingLast();
    void destroyedMidFlight_data();
    void destroyedMidFlight();
    void neighboursOfTheSelectedClient();
    void neighboursFailQuietly_data();
    void neighboursFailQuietly();
    void neighboursOfAnEarlierSelectionAreDropped();

private:
    void serveLists();
    void serveNeighbours(int delay = 0);
    // The requests of the list itself, without those of the panel's neighbours.
    qsizetype listRequests() const;
    // A controller whose first load has been applied.
    std::unique_ptr<ClientsListController> loadedController();

    // Listens on one address for the whole run; what it answers and what it has logged are reset
    // by init(). It is declared before m_api, so it is destroyed after the service that was made
    // for it.
    TestServer m_server;
    // A pointer because the service can only be made once the server listens. Controllers get the
    // raw pointer and do not own it, so it has to outlive each of them.
    std::unique_ptr<ApiService> m_api;
};

// The server has to listen before LoopbackApi::make() is given it. If the QVERIFY fails, the
// function returns with m_api still null; QtTest then skips the tests, so none of them runs with a
// null service.
void TestClientsListController::initTestCase() {
    TestEnvironment::isolatePreferences();
    QVERIFY(m_server.listen());
    m_api = LoopbackApi::make(m_server, "/api", {.key = u"k3y"_s});
}

// Runs before every data row, not just once per test, so rows cannot see each other's replies or
// messages.
void TestClientsListController::init() {
    // Expected texts are in English unless a test says otherwise. Some tests switch to French and
    // end there, so the language is set again each time.
    Localization::instance()->setPreferredLanguages({u"en-US"_s});
    m_server.reset();
    SnackbarQueue::instance()->clear();
}

// Called by QtTest even when the test stopped early at a failed check, so a message left by a
// broken test does not stay in the shared queue.
void TestClientsListController::cleanup() {
    SnackbarQueue::instance()->clear();
}

// Registering a path again replaces its earlier reply. Tests rely on this both ways: they call
// this first and then override one path to make it fail, and call it again to let a retry succeed.
void TestClientsListController::serveLists() {
    m_server.on("GET", clientsPath, TestServer::Reply::json(200, clientsJson));
    m_server.on("GET", locationsPath, TestServer::Reply::json(200, locationsJson));
    m_server.on("GET", signatoriesPath, TestServer::Reply::json(200, signatoriesJson));
}

// Both replies wait for the given number of milliseconds. A delay of 0 suits tests that look at
// the end state; a longer one leaves time to see the loading state before the answer comes.
void TestClientsListController::serveNeighbours(int delay) {
    m_server.on("GET", machinesPath, TestServer::Reply::json(200, machinesJson, delay));
    // The reply depends on the query, so one handler serves every client and a wrong customer_id
    // shows up as the wrong visits. The delay is captured by value because the handler runs long
    // after this function has returned.
    m_server.on("GET", visitsPath, [delay](const TestServer::Request &request) {
        const QUrlQuery query(QString::fromUtf8(request.query()));
        return TestServer::Reply::json(200, visitsPage(query.queryItemValue(u"customer_id"_s)), delay);
    });
}

// Selecting a client sends requests for machines and visits in the background, at moments a test
// does not control. Counting without them keeps the numbers exact: a load counts as 3 whether or
// not a panel is open. Other requests, such as a PUT or a DELETE, do count.
qsizetype TestClientsListController::listRequests() const {
    qsizetype count = 0;
    // The comparison yields a bool that is added as 0 or 1: a request counts when its path is
    // neither of the two neighbour paths.
    for (const TestServer::Request &request : m_server.requests())
        count += request.path() != machinesPath && request.path() != visitsPath;
    return count;
}

// Returns null when the load fails or does not end in time, so each caller checks the pointer
// before using it. QVERIFY cannot be used in here: on failure it executes a plain return, which
// does not compile in a function that returns a value.
std::unique_ptr<ClientsListController> TestClientsListController::loadedController() {
    serveLists();
    auto controller = std::make_unique<ClientsListController>(m_api.get());
    // The tester listens to the model's signals and turns a broken model rule, such as a wrong row
    // count around a change, into a test failure. It is attached before the load so that the first
    // filling of the list is checked too. The controller is its parent and deletes it.
    new QAbstractItemModelTester(controller->clients(),
                                 QAbstractItemModelTester::FailureReportingMode::QtTest, controller.get());
    controller->loadClients();
    if (!QTest::qWaitFor([&] { return !controller->isLoading(); }) || !controller->loadError().isNull())
        return nullptr;
    // Forgets the three requests of this first load, so a test counts from zero; one GET of the
    // clients afterwards means one reload. The registered replies stay in force.
    m_server.clearLog();
    return controller;
}

void TestClientsListController::loadsTheThreeListsTogether() {
    // The clients answer late: the other two requests are out before it arrives.
    m_server.on("GET", clientsPath, TestServer::Reply::json(200, clientsJson, 1500));
    m_server.on("GET", locationsPath, TestServer::Reply::json(200, locationsJson));
    m_server.on("GET", signatoriesPath, TestServer::Reply::json(200, signatoriesJson));
    ClientsListController controller(m_api.get());
    // Set up before loadClients() because loading starts inside that call: isLoading() is already
    // true when it returns, and a later spy would miss the first change.
    QSignalSpy loading(&controller, &ScreenController::loadingChanged);
    controller.loadClients();
    QVERIFY(controller.isLoading());
    // The limit of 1000 ms has to stay below the 1500 ms of the clients' answer. A controller that
    // asked for one list after the other would have sent a single request by then and would fail
    // here.
    QTRY_COMPARE_WITH_TIMEOUT(m_server.requests().size(), 3, 1000);
    QVERIFY(controller.isLoading());
    // The locations and signatories may have arrived by now, but the load counts as running and no
    // client is shown until the last answer is in.
    QCOMPARE(controller.clientCount(), 0);
    QTRY_VERIFY(!controller.isLoading());
    QVERIFY(controller.loadError().isNull());
    // One change to loading and one back. A controller that reported the end of each list
    // separately would give more than two.
    QCOMPARE(loading.count(), 2);

    // Without the client in the recycle bin, in the server's order, every one shown.
    QCOMPARE(shownIds(controller), (QStringList{u"acme"_s, u"bistro"_s, u"zinc"_s, u"garage"_s, u"hotel"_s}));
    QCOMPARE(controller.clientCount(), 5);
    QCOMPARE(controller.clients()->totalCount(), 5);
    // Client locations only: no generic one, no deleted one.
    QStringList locations;
    for (const SiteLocation &location : controller.clientLocations())
        locations << location.slug;
    // Three of the five locations remain: the kitchen has no customer_id, and the old one of acme
    // has a deleted_at.
    QCOMPARE(locations, (QStringList{u"acme:hall"_s, u"acme:bar"_s, u"zinc:terrace"_s}));
    QStringList signatories;
    for (const Signatory &signatory : controller.signatories())
        signatories << signatory.slug;
    QCOMPARE(signatories, (QStringList{u"jean"_s, u"paul"_s}));
    QCOMPARE(controller.locationCountFor(u"acme"_s), 2);
    QCOMPARE(controller.locationCountFor(u"zinc"_s), 1);
    QCOMPARE(controller.locationCountFor(u"hotel"_s), 0);
    QCOMPARE(controller.signatoryCountFor(u"acme"_s), 1);
    QCOMPARE(controller.signatoryCountFor(u"hotel"_s), 1);
    QCOMPARE(controller.signatoryCountFor(u"nobody"_s), 0);
    // zinc, garage and hotel have something missing. bistro does not count, since its position of
    // 0, 0 is a real position and not a missing one.
    QCOMPARE(controller.clientsWithBadgesCount(), 3);
}

void TestClientsListController::failingFetchKeepsThePreviousLists_data() {
    QTest::addColumn<QByteArray>("path");
    QTest::addColumn<TestServer::Reply>("reply");
    QTest::addColumn<QString>("error");
    QTest::addColumn<bool>("connectionError");

    // Each of the three lists is made to fail in two ways, which gives six rows; the malformed
    // list below is the seventh. A refusal is an answer with an error status, a drop is no answer
    // at all, and the controller has to tell the two apart.
    for (const QByteArray &path : {clientsPath, locationsPath, signatoriesPath}) {
        QTest::addRow("%s refused", path.constData())
            << path << TestServer::Reply::json(500, R"({"error":"boom"})") << u"ApiException: 500 - boom"_s
            << false;
        // The error text stays empty here, which makes the test skip the comparison of the text
        // and check only that the failure is a connection error.
        QTest::addRow("%s dropped", path.constData())
            << path << TestServer::Reply::dropped() << QString() << true;
    }
    // Status 200 with a client that has no name: the request succeeds and the reading fails. It
    // has to end as a load error too, but not as a connection error.
    QTest::newRow("malformed clients")
        << clientsPath << TestServer::Reply::json(200, R"({"clients":[{"customer_id":"a"}]})")
        << u"TypeError: missing member \"name\""_s << false;
}

void TestClientsListController::failingFetchKeepsThePreviousLists() {
    QFETCH(QByteArray, path);
    QFETCH(TestServer::Reply, reply);
    QFETCH(QString, error);
    QFETCH(bool, connectionError);

    auto controller = loadedController();
    QVERIFY(controller);
    // An open panel and a search give the failed load something to lose. The search for "o" leaves
    // acme, bistro and hotel, so a list that was reset or filtered afresh with an empty search
    // would show five rows instead of three.
    controller->selectClient(0);
    controller->setSearchText(u"o"_s);
    const QStringList before = shownIds(*controller);

    // Overrides one path only; the other two still answer well. A controller that applied the
    // lists one by one would change part of its data here.
    m_server.on("GET", path, reply);
    controller->loadClients();
    QVERIFY(controller->isLoading());
    QTRY_VERIFY(!controller->isLoading());
    QVERIFY(!controller->loadError().isNull());
    QCOMPARE(controller->loadError().isConnectionError(), connectionError);
    if (!error.isEmpty())
        QCOMPARE(controller->loadError().text(), error);
    // All three were asked for; what was shown before stays.
    QCOMPARE(listRequests(), 3);
    QCOMPARE(shownIds(*controller), before);
    QCOMPARE(controller->clientCount(), 5);
    QCOMPARE(controller->locationCountFor(u"acme"_s), 2);
    QCOMPARE(controller->selectedCustomerId(), u"acme"_s);

    // Retry: the error goes, the lists come.
    serveLists();
    controller->reload();
    // Checked before any answer can have been processed: reload() itself takes the error away, so
    // the error view does not stay up during the retry.
    QVERIFY(controller->loadError().isNull());
    QTRY_VERIFY(!controller->isLoading());
    QVERIFY(controller->loadError().isNull());
}

void TestClientsListController::rowsShowCountsAndBadges() {
    auto controller = loadedController();
    QVERIFY(controller);
    const ClientListModel *model = controller->clients();
    // The role names are what a QML delegate binds to. Renaming one compiles without complaint and
    // leaves the delegate's property undefined, so two of them are pinned here.
    const QHash<int, QByteArray> names = model->roleNames();
    QCOMPARE(names.value(ClientListModel::NameRole), QByteArray("name"));
    QCOMPARE(names.value(ClientListModel::SelectedRole), QByteArray("selected"));

    // What a row of the list should hold. Friction counts a missing position, comfort a missing
    // phone and a missing e-mail, so friction is 0 or 1 here and comfort 0 to 2; the tips name
    // what is missing.
    struct Row {
        QString id, name, contact;
        int locations, signatories, friction;
        QString frictionTip;
        int comfort;
        QString comfortTip;
    };
    // The rows follow the server's order without the recycle bin, so the position in this array is
    // also the row in the model. zinc has a latitude but no longitude and hotel a null latitude:
    // both count as having no GPS, as half a position is none.
    const Row rows[] = {
        {u"acme"_s, u"Acme Corporation"_s, u"contact@ACME.fr • +33140000000"_s, 2, 1, 0, {}, 0, {}},
        {u"bistro"_s, u"Bistro"_s, u"b@bistro.fr • 06 12 34"_s, 0, 0, 0, {}, 0, {}},
        {u"zinc"_s, u"Zinc"_s, {}, 1, 0, 1, u"GPS"_s, 2, u"Phone, Email"_s},
        {u"garage"_s, u"GARAGE-24/7"_s, u"+33ABC"_s, 0, 0, 0, {}, 1, u"Email"_s},
        {u"hotel"_s, u"Hôtel-Dupont"_s, {}, 0, 1, 1, u"GPS"_s, 2, u"Phone, Email"_s},
    };
    for (int i = 0; i < 5; ++i) {
        const Row &row = rows[i];
        QCOMPARE(role(*controller, i, ClientListModel::CustomerIdRole).toString(), row.id);
        QCOMPARE(role(*controller, i, ClientListModel::NameRole).toString(), row.name);
        QCOMPARE(role(*controller, i, ClientListModel::ContactLineRole).toString(), row.contact);
        QCOMPARE(role(*controller, i, ClientListModel::LocationCountRole).toInt(), row.locations);
        QCOMPARE(role(*controller, i, ClientListModel::SignatoryCountRole).toInt(), row.signatories);
        QCOMPARE(role(*controller, i, ClientListModel::FrictionCountRole).toInt(), row.friction);
        QCOMPARE(role(*controller, i, ClientListModel::FrictionToolTipRole).toString(), row.frictionTip);
        QCOMPARE(role(*controller, i, ClientListModel::ComfortCountRole).toInt(), row.comfort);
        QCOMPARE(role(*controller, i, ClientListModel::ComfortToolTipRole).toString(), row.comfortTip);
        QCOMPARE(role(*controller, i, ClientListModel::SelectedRole).toBool(), false);
    }
    // The badges' short texts, empty for a badge not shown.
    QCOMPARE(role(*controller, 0, ClientListModel::FrictionLabelRole).toString(), QString());
    // A short text names the first missing thing and counts the rest. zinc lacks phone and e-mail,
    // hence "No phone +1"; garage lacks only the e-mail and has no number after it.
    QCOMPARE(role(*controller, 2, ClientListModel::FrictionLabelRole).toString(), u"No GPS"_s);
    QCOMPARE(role(*controller, 2, ClientListModel::ComfortLabelRole).toString(), u"No phone +1"_s);
    QCOMPARE(role(*controller, 3, ClientListModel::ComfortLabelRole).toString(), u"No email"_s);

    // A contact line of the present, non-empty members only, e-mail first.
    QCOMPARE(ClientListModel::contactLine(Client{.email = u"a@b.c"_s}), u"a@b.c"_s);
    QCOMPARE(ClientListModel::contactLine(Client{.email = u""_s, .phoneNumber = u"01"_s}), u"01"_s);
    QCOMPARE(ClientListModel::contactLine(Client{.email = u""_s, .phoneNumber = u""_s}), QString());
}

void TestClientsListController::badgeTooltipsFollowTheLanguage() {
    auto controller = loadedController();
    QVERIFY(controller);
    // Created after the load, so it counts only what the language change causes.
    QSignalSpy changed(controller->clients(), &QAbstractItemModel::dataChanged);
    Localization::instance()->setPreferredLanguages({u"fr-FR"_s});
    // One signal for the whole list. The rows stay in place and only their texts are read again,
    // so a view keeps its position; a model reset would not be seen by this spy, and the count
    // would be 0.
    QCOMPARE(changed.count(), 1);
    QCOMPARE(role(*controller, 2, ClientListModel::ComfortToolTipRole).toString(), u"Téléphone, Email"_s);
    QCOMPARE(role(*controller, 2, ClientListModel::FrictionToolTipRole).toString(), u"GPS"_s);
    QCOMPARE(role(*controller, 2, ClientListModel::FrictionLabelRole).toString(), u"Sans GPS"_s);
    QCOMPARE(role(*controller, 2, ClientListModel::ComfortLabelRole).toString(), u"Sans téléphone +1"_s);
}

void TestClientsListController::search_data() {
    QTest::addColumn<QString>("query");
    QTest::addColumn<QStringList>("shown");

    // Every client that a search can find, in display order. It is also the expected result of the
    // empty query, which filters nothing.
    const QStringList all{u"acme"_s, u"bistro"_s, u"zinc"_s, u"garage"_s, u"hotel"_s};
    QTest::newRow("empty: every client") << QString() << all;
    QTest::newRow("one space: name, phone or address with a space")
        << u" "_s << QStringList{u"acme"_s, u"bistro"_s, u"zinc"_s};
    QTest::newRow("upper case finds a name in any case") << u"ACME CORP"_s << QStringList{u"acme"_s};
    QTest::newRow("lower case finds an upper-case name") << u"garage-24"_s << QStringList{u"garage"_s};
    QTest::newRow("e-mail, lower-cased") << u"@acme.fr"_s << QStringList{u"acme"_s};
    QTest::newRow("address, lower-cased") << u"MARCHÉ"_s << QStringList{u"zinc"_s};
    QTest::newRow("phone as stored") << u"06 12"_s << QStringList{u"bistro"_s};
    QTest::newRow("phone prefix") << u"+33"_s << QStringList{u"acme"_s, u"garage"_s};
    // Together with the next row this pins how a phone is compared: the query is lower-cased and
    // the phone is not. "ABC" becomes "abc", which "+33ABC" does not contain, and "abc" fails for
    // the same reason. Names, e-mails and addresses match in any case.
    QTest::newRow("upper-case letters of a phone: no match") << u"ABC"_s << QStringList();
    QTest::newRow("lower-case letters of a phone: no match") << u"abc"_s << QStringList();
    // The space is part of the query. "Zinc" has nothing before its Z, so " zinc" is not found,
    // whereas the single space above finds three clients.
    QTest::newRow("not trimmed") << u" zinc"_s << QStringList();
    QTest::newRow("accented name") << u"hôtel"_s << QStringList{u"hotel"_s};
    QTest::newRow("an accent left out still finds the address") << u"marche"_s << QStringList{u"zinc"_s};
    QTest::newRow("the recycle bin is never searched") << u"old"_s << QStringList();
    QTest::newRow("missing members never match") << u"@"_s << QStringList{u"acme"_s, u"bistro"_s};
    QTest::newRow("nothing") << u"zzz"_s << QStringList();
}

void TestClientsListController::search() {
    QFETCH(QString, query);
    QFETCH(QStringList, shown);

    auto controller = loadedController();
    QVERIFY(controller);
    QSignalSpy searchChanged(controller.get(), &ClientsListController::searchTextChanged);
    controller->setSearchText(query);
    // Setting the empty text on a new controller changes nothing, so no signal is expected for
    // that row; any other query gives exactly one.
    QCOMPARE(searchChanged.count(), query.isEmpty() ? 0 : 1);
    QCOMPARE(shownIds(*controller), shown);
    QCOMPARE(controller->clients()->count(), shown.size());
    // The count pill counts all clients, whatever the search.
    QCOMPARE(controller->clientCount(), 5);
    QCOMPARE(controller->clients()->totalCount(), 5);

    // The rule itself, client by client, agrees with the list.
    for (const Client &client : controller->allClients())
        QCOMPARE(ClientsListController::clientMatchesSearch(client, query),
                 shown.contains(client.customerId));
}

void TestClientsListController::badgeFilterAndChipCount() {
    auto controller = loadedController();
    QVERIFY(controller);
    // Counts only real changes of the number on the chip; the total is checked further down, after
    // a series of filter and search changes.
    QSignalSpy badgeCount(controller.get(), &ClientsListController::clientsWithBadgesCountChanged);
    QCOMPARE(controller->clientsWithBadgesCount(), 3);

    controller->setBadgeFilter(true);
    QCOMPARE(shownIds(*controller), (QStringList{u"zinc"_s, u"garage"_s, u"hotel"_s}));
    QCOMPARE(controller->clientsWithBadgesCount(), 3); // the filter does not change it

    // A search narrows both; one leaving no client with badges hides the chip (count 0) and
    // lists nothing, while the filter stays on.
    controller->setSearchText(u"u"_s); // Acme's and Zinc's addresses, Hôtel-Dupont
    // acme matches the search but has no badges, so the badge filter keeps it out. The chip's
    // number below equals the rows shown, as both apply the search and count only clients with
    // badges.
    QCOMPARE(shownIds(*controller), (QStringList{u"zinc"_s, u"hotel"_s}));
    QCOMPARE(controller->clientsWithBadgesCount(), 2);
    controller->setSearchText(u"acme"_s);
    QCOMPARE(controller->clientsWithBadgesCount(), 0);
    QVERIFY(shownIds(*controller).isEmpty());
    QCOMPARE(controller->clients()->totalCount(), 5); // "No results for this search"
    QVERIFY(controller->badgeFilter());
    controller->setSearchText(QString());
    QCOMPARE(controller->clientsWithBadgesCount(), 3);
    QVERIFY(controller->badgeFilter());
    QCOMPARE(shownIds(*controller), (QStringList{u"zinc"_s, u"garage"_s, u"hotel"_s}));
    // The number went from 3 to 2, to 0 and back to 3. Switching the badge filter on added
    // nothing, because the filter has no part in this number.
    QCOMPARE(badgeCount.count(), 3);

    controller->setBadgeFilter(false);
    QCOMPARE(shownIds(*controller).size(), 5);

    // A load keeps the filter and the search, and applies them to the new lists.
    controller->setBadgeFilter(true);
    controller->setSearchText(u"HÔ"_s);
    controller->loadClients();
    QTRY_VERIFY(!controller->isLoading());
    // The filters were set on the old lists and no setter is called after the load, so the load
    // itself has to apply them to what it brings.
    QCOMPARE(shownIds(*controller), (QStringList{u"hotel"_s}));
    QCOMPARE(controller->clientsWithBadgesCount(), 1);
}

void TestClientsListController::problemFilter_data() {
    QTest::addColumn<QString>("problem");
    QTest::addColumn<QString>("search");
    QTest::addColumn<bool>("badgeFilter");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<QString>("label");

    // The result for rows without an active problem filter. An unknown identifier belongs to them:
    // it is treated as no filter and does not empty the list.
    const QStringList all{u"acme"_s, u"bistro"_s, u"zinc"_s, u"garage"_s, u"hotel"_s};
    QTest::newRow("GPS missing") << u"gpsMissing"_s << QString() << false
                                 << QStringList{u"zinc"_s, u"hotel"_s} << u"GPS missing"_s;
    // Either missing part is enough. garage has a phone and lacks only the e-mail, and is listed
    // along with zinc and hotel, which lack both.
    QTest::newRow("incomplete contact")
        << u"incompleteContact"_s << QString() << false << QStringList{u"zinc"_s, u"garage"_s, u"hotel"_s}
        << u"Incomplete contact info"_s;
    // "a" occurs in zinc's address and in garage's name but nowhere in hotel, so hotel drops out.
    // acme matches the search too and is kept out by the problem filter.
    QTest::newRow("with a search") << u"incompleteContact"_s << u"a"_s << false
                                   << QStringList{u"zinc"_s, u"garage"_s} << u"Incomplete contact info"_s;
    QTest::newRow("with the badge filter")
        << u"gpsMissing"_s << QString() << true << QStringList{u"zinc"_s, u"hotel"_s} << u"GPS missing"_s;
    QTest::newRow("unknown identifier: no filter") << u"noType"_s << QString() << false << all << QString();
    QTest::newRow("none") << QString() << QString() << false << all << QString();
}

void TestClientsListController::problemFilter() {
    QFETCH(QString, problem);
    QFETCH(QString, search);
    QFETCH(bool, badgeFilter);
    QFETCH(QStringList, shown);
    QFETCH(QString, label);

    auto controller = loadedController();
    QVERIFY(controller);
    // The three settings are made one after the other and have to combine: a client is shown when
    // it passes all of them. Setting one must not undo another.
    controller->setProblem(problem);
    controller->setSearchText(search);
    controller->setBadgeFilter(badgeFilter);
    QCOMPARE(shownIds(*controller), shown);
    QCOMPARE(controller->problemLabel(), label);
    // An identifier the controller does not know is not kept: problem() is empty then, just as the
    // label is. The table has no column for this, so the empty label stands for it.
    QCOMPARE(controller->problem(), label.isEmpty() ? QString() : problem);
    // The chip of the badges counts what the search leaves, whatever the problem filter.
    QCOMPARE(controller->clientsWithBadgesCount(), search.isEmpty() ? 3 : 2);

    // Removed: the list as without it.
    controller->clearProblem();
    // One row has the badge filter on, so it is switched off as well before the full list is
    // expected. With the search "a" three remain: acme, zinc and garage.
    controller->setBadgeFilter(false);
    QCOMPARE(controller->problem(), QString());
    QCOMPARE(shownIds(*controller).size(), search.isEmpty() ? 5 : 3);
}

void TestClientsListController::fixNext_data() {
    QTest::addColumn<QString>("problem");
    QTest::addColumn<QString>("search");
    QTest::addColumn<QString>("edited");
    // The edit itself is a column: a function applied to the open form. Each row can then fill in
    // other fields while the test runs one sequence for all.
    QTest::addColumn<std::function<void(ClientFormState &)>>("change");
    QTest::addColumn<QString>("selectedAfter");

    using Change = std::function<void(ClientFormState &)>;
    // Sets both parts, because a client that lacks either still has the problem. After this edit
    // the client leaves the filtered list.
    const Change contact = [](ClientFormState &form) {
        form.setPhone(u"0102"_s);
        form.setEmail(u"hello@client.test"_s);
    };
    // Both coordinates are needed: a latitude alone counts as a missing position, as zinc shows.
    const Change position = [](ClientFormState &form) {
        form.setLatitude(u"45.5"_s);
        form.setLongitude(u"4.8"_s);
    };
    // Leaves the e-mail missing, so the client still has the problem after the save. It stays in
    // the list and has to stay selected, so that the user can finish it.
    const Change phoneOnly = [](ClientFormState &form) { form.setPhone(u"0102"_s); };
    // With incomplete contact info, in this order: zinc, garage, hotel.
    QTest::newRow("fixed: the row that followed it")
        << u"incompleteContact"_s << QString() << u"zinc"_s << contact << u"garage"_s;
    QTest::newRow("not fixed: it stays selected")
        << u"incompleteContact"_s << QString() << u"hotel"_s << phoneOnly << u"hotel"_s;
    QTest::newRow("the last row fixed: the first one")
        << u"incompleteContact"_s << QString() << u"hotel"_s << contact << u"zinc"_s;
    QTest::newRow("the only one the search shows fixed: the panel closed")
        << u"gpsMissing"_s << u"hôtel"_s << u"hotel"_s << position << QString();
    QTest::newRow("without a problem filter: the panel closes")
        << QString() << QString() << u"zinc"_s << contact << QString();
}

void TestClientsListController::fixNext() {
    QFETCH(QString, problem);
    QFETCH(QString, search);
    QFETCH(QString, edited);
    QFETCH(std::function<void(ClientFormState &)>, change);
    QFETCH(QString, selectedAfter);

    // The server holds the clients and stores each update as the main server would: the
    // members sent, and no others (a latitude not sent is cleared).
    auto held =
        std::make_shared<JsonValue::Array>(JsonValue::parse(clientsJson).asObject().front().second.asArray());
    // The list is written out anew for every request, so the reload after a save gets what the PUT
    // has stored. A fixed reply would still show the old client, and no problem would ever count
    // as fixed. The array is held by a shared pointer because both handlers use the same one and
    // are kept by the server.
    m_server.on("GET", clientsPath, [held](const TestServer::Request &) {
        return TestServer::Reply::json(
            200, JsonValue(JsonValue::Object{{u"clients"_s, JsonValue(*held)}}).serialize());
    });
    m_server.on("GET", locationsPath, TestServer::Reply::json(200, locationsJson));
    m_server.on("GET", signatoriesPath, TestServer::Reply::json(200, signatoriesJson));
    const QByteArray adminClients = "/api/admin/clients/";
    // Registered by prefix because the ID is the rest of the path. It is percent-decoded before
    // the comparison, as an ID may hold characters that a URL has to escape.
    m_server.onPrefix("PUT", adminClients, [held, adminClients](const TestServer::Request &request) {
        const QString id = QUrl::fromPercentEncoding(request.path().mid(adminClients.size()));
        const JsonValue sent = JsonValue::parse(request.body);
        for (JsonValue &client : *held) {
            if (findMember(client.asObject(), u"customer_id")->asString() != id)
                continue;
            // The ID comes from the path, since the body does not carry it, and is put back first.
            // The sent members follow and nothing is merged from the old client, so a member the
            // form leaves out is gone after the save.
            JsonValue::Object updated{{u"customer_id"_s, JsonValue(id)}};
            for (const auto &member : sent.asObject())
                updated.push_back(member);
            client = JsonValue(std::move(updated));
        }
        return TestServer::Reply::json(200, "{}");
    });

    // Made directly and not by loadedController(), which would register the fixed lists in place
    // of the handlers above.
    ClientsListController controller(m_api.get());
    // Both filters are set before the first load, as for a screen opened with a problem to fix,
    // and have to take effect once the clients arrive.
    controller.setProblem(problem);
    controller.setSearchText(search);
    controller.loadClients();
    QTRY_VERIFY(!controller.isLoading());

    controller.selectClient(rowOf(controller, edited));
    QCOMPARE(controller.selectedCustomerId(), edited);
    change(*controller.form());
    controller.saveClient();
    QTRY_VERIFY(!controller.form()->isSaving());
    // The two requests are the first load and the reload after the save; the log has not been
    // cleared here. Waiting for the second one matters: between the end of the save and the start
    // of the reload isLoading() could be false, and the checks would run against the old list.
    QTRY_COMPARE(m_server.requestsTo("GET", clientsPath).size(), 2);
    QTRY_VERIFY(!controller.isLoading());
    QVERIFY(controller.loadError().isNull());

    // With incomplete contact info the list is zinc, garage, hotel. Fixing zinc moves on to
    // garage, and fixing hotel, the last one, goes round to zinc. When no client is left, or no
    // problem filter is on, the ID is empty and the panel is closed.
    QCOMPARE(controller.selectedCustomerId(), selectedAfter);
    QCOMPARE(controller.isPanelOpen(), !selectedAfter.isEmpty());
    if (selectedAfter.isEmpty())
        return;
    // The panel holds the selected client as the reload delivered it, nothing typed yet.
    QCOMPARE(controller.selectedRow(), rowOf(controller, selectedAfter));
    QCOMPARE(controller.form()->name(), controller.clients()->recordAt(controller.selectedRow()).name);
    QVERIFY(!controller.hasUnsavedInput());
}

void TestClientsListController::selectArgument_data() {
    QTest::addColumn<QVariant>("argument");
    // Given as the screen opens (before its load), or to the screen already loaded.
    QTest::addColumn<bool>("beforeLoad");
    // The client selected and its form's name; empty for none.
    QTest::addColumn<QString>("selected");
    QTest::addColumn<QString>("formName");

    // Wraps an ID in the map a screen is opened with. The key "select" is the one the controller
    // looks for and the one returnArgument() gives back.
    const auto select = [](const QString &id) { return QVariant(QVariantMap{{u"select"_s, id}}); };
    QTest::newRow("as the screen opens") << select(u"zinc"_s) << true << u"zinc"_s << u"Zinc"_s;
    QTest::newRow("to the screen already loaded")
        << select(u"hotel"_s) << false << u"hotel"_s << u"Hôtel-Dupont"_s;
    QTest::newRow("beside a key it does not know")
        << QVariant(QVariantMap{{u"select"_s, u"garage"_s}, {u"unknown"_s, u"x"_s}}) << true << u"garage"_s
        << u"GARAGE-24/7"_s;
    QTest::newRow("no select key") << QVariant(QVariantMap{{u"unknown"_s, u"acme"_s}}) << true << QString()
                                   << QString();
    QTest::newRow("no argument") << QVariant() << true << QString() << QString();
    // The bare ID of a client that exists, but not inside a map: it is ignored without an error,
    // and nothing gets selected.
    QTest::newRow("not a map") << QVariant(u"acme"_s) << true << QString() << QString();
    QTest::newRow("no such customer ID") << select(u"nobody"_s) << true << QString() << QString();
    QTest::newRow("a client in the recycle bin") << select(u"old"_s) << true << QString() << QString();
    QTest::newRow("no such customer ID, once loaded")
        << select(u"nobody"_s) << false << QString() << QString();
}

void TestClientsListController::selectArgument() {
    QFETCH(QVariant, argument);
    QFETCH(bool, beforeLoad);
    QFETCH(QString, selected);
    QFETCH(QString, formName);

    serveLists();
    ClientsListController controller(m_api.get());
    // The signal asks the view to scroll to a row. It has to come exactly once for a client that
    // is found and not at all otherwise.
    QSignalSpy reveal(&controller, &ClientsListController::revealRequested);
    // Given before the load, the argument can only be remembered, as there is no client to select
    // yet. The panel is checked to be still closed while the load runs.
    if (beforeLoad)
        controller.openWithArgument(argument);
    controller.loadClients();
    QVERIFY(controller.isLoading());
    QVERIFY(!controller.isPanelOpen());
    QTRY_VERIFY(!controller.isLoading());
    QVERIFY(controller.loadError().isNull());
    if (!beforeLoad)
        controller.openWithArgument(argument);

    QCOMPARE(controller.selectedCustomerId(), selected);
    QCOMPARE(controller.isPanelOpen(), !selected.isEmpty());
    // An empty form name is expected along with an empty selection: an argument that finds no
    // client must not leave the form half filled.
    QCOMPARE(controller.form()->name(), formName);
    if (selected.isEmpty()) {
        QCOMPARE(reveal.count(), 0);
    } else {
        QCOMPARE(reveal.count(), 1);
        // The signal carries the row in the filtered list, the same number rowOf() gives, and that
        // row has to be marked as selected as well.
        QCOMPARE(reveal.at(0).at(0).toInt(), rowOf(controller, selected));
        QCOMPARE(role(controller, rowOf(controller, selected), ClientListModel::SelectedRole).toBool(), true);
    }

    // Only once: the next load keeps the selection as it is, and reveals nothing.
    controller.loadClients();
    // The argument is used up by the first load. If it were kept, each reload would reveal the row
    // again and take the list away from where the user has scrolled.
    QTRY_VERIFY(!controller.isLoading());
    QCOMPARE(controller.selectedCustomerId(), selected);
    QCOMPARE(reveal.count(), selected.isEmpty() ? 0 : 1);
}

void TestClientsListController::selectArgumentWaitsForALoadThatSucceeds() {
    // One failing list is enough to fail the whole load, although the other two answer.
    m_server.on("GET", clientsPath, TestServer::Reply::json(500, R"({"detail":"down"})"));
    m_server.on("GET", locationsPath, TestServer::Reply::json(200, locationsJson));
    m_server.on("GET", signatoriesPath, TestServer::Reply::json(200, signatoriesJson));
    ClientsListController controller(m_api.get());
    // Given before a load that fails. The wish has to survive the failure and be met by the retry,
    // which is not given the argument again.
    controller.openWithArgument(QVariantMap{{u"select"_s, u"bistro"_s}});
    controller.loadClients();
    QTRY_VERIFY(!controller.isLoading());
    QVERIFY(!controller.loadError().isNull());
    QVERIFY(!controller.isPanelOpen());

    // Retry.
    serveLists();
    controller.reload();
    QTRY_VERIFY(!controller.isLoading());
    QVERIFY(controller.loadError().isNull());
    QCOMPARE(controller.selectedCustomerId(), u"bistro"_s);
    QVERIFY(controller.isPanelOpen());
}

void TestClientsListController::selectArgumentShowsAClientTheFiltersHide() {
    auto controller = loadedController();
    QVERIFY(controller);
    QSignalSpy reveal(controller.get(), &ClientsListController::revealRequested);
    // These two settings together show no client at all: acme has no badges. bistro, asked for
    // next, is hidden by both, so each has to be lifted before it can have a row.
    controller->setSearchText(u"acme"_s);
    controller->setBadgeFilter(true);

    // A client the search hides: the search and the badge filter go.
    controller->openWithArgument(QVariantMap{{u"select"_s, u"bistro"_s}});
    QCOMPARE(controller->selectedCustomerId(), u"bistro"_s);
    QCOMPARE(controller->searchText(), QString());
    QVERIFY(!controller->badgeFilter());
    // The row sent is the one after the filters were lifted. Worked out before that, it would have
    // been -1.
    QCOMPARE(reveal.count(), 1);
    QCOMPARE(reveal.at(0).at(0).toInt(), rowOf(*controller, u"bistro"_s));

    // One they show: they stay.
    controller->setSearchText(u"o"_s);
    controller->openWithArgument(QVariantMap{{u"select"_s, u"hotel"_s}});
    QCOMPARE(controller->selectedCustomerId(), u"hotel"_s);
    QCOMPARE(controller->searchText(), u"o"_s);
    // "o" leaves acme, bistro and hotel, so hotel is revealed at row 2 of the filtered list and
    // not at row 4 of the full one.
    QCOMPARE(reveal.count(), 2);
    QCOMPARE(reveal.at(1).at(0).toInt(), rowOf(*controller, u"hotel"_s));
}

void TestClientsListController::selectionToggles() {
    auto controller = loadedController();
    QVERIFY(controller);
    QSignalSpy selection(controller.get(), &ClientsListController::selectionChanged);
    QSignalSpy rows(controller->clients(), &QAbstractItemModel::dataChanged);
    // The controller keeps one form and refills it. The pointer stays good through every selection
    // below, and texts can be compared before and after.
    ClientFormState *form = controller->form();
    QVERIFY(!controller->isPanelOpen());

    // Tap: selected, panel open, form filled from the client.
    controller->selectClient(rowOf(*controller, u"acme"_s));
    QCOMPARE(controller->selectedCustomerId(), u"acme"_s);
    QVERIFY(controller->isPanelOpen());
    QVERIFY(!controller->isCreating());
    QCOMPARE(selection.count(), 1);
    QCOMPARE(role(*controller, 0, ClientListModel::SelectedRole).toBool(), true);
    QCOMPARE(role(*controller, 1, ClientListModel::SelectedRole).toBool(), false);
    // One change signal for the first selection, as there was no earlier row to unmark.
    QCOMPARE(rows.count(), 1);
    QCOMPARE(form->name(), u"Acme Corporation"_s);
    QCOMPARE(form->email(), u"contact@ACME.fr"_s);
    QCOMPARE(form->latitude(), u"48.8566"_s);
    QCOMPARE(form->displayedDuplicate(), QString()); // a client never duplicates itself
    const QVariantMap selected = controller->selectedClientValue().toMap();
    QCOMPARE(selected.value(u"customerId"_s).toString(), u"acme"_s);
    QCOMPARE(selected.value(u"name"_s).toString(), u"Acme Corporation"_s);
    QCOMPARE(selected.value(u"latitude"_s).toDouble(), 48.8566);

    // Tap again with a typed name: the panel asks first; No keeps it open, Discard closes it,
    // the texts staying as they are.
    form->setName(u"Acme Corp (typed)"_s);
    // A tap on the selected row means closing it. The form differs from the client by now, so the
    // close has to be confirmed first.
    controller->selectClient(0);
    QVERIFY(controller->closeGuard()->isAsking());
    QVERIFY(controller->isPanelOpen());
    controller->closeGuard()->keepEditing();
    QVERIFY(controller->isPanelOpen());
    controller->selectClient(0);
    controller->closeGuard()->discard();
    QVERIFY(!controller->isPanelOpen());
    // Only the selection goes on Discard. The form is not emptied, so the closing panel does not
    // show blank fields, and it is filled again at the next tap.
    QCOMPARE(controller->selectedCustomerId(), QString());
    QVERIFY(controller->selectedClientValue().isNull());
    QCOMPARE(role(*controller, 0, ClientListModel::SelectedRole).toBool(), false);
    QCOMPARE(form->name(), u"Acme Corp (typed)"_s);

    // Tap once more: open again with the same client, filled afresh.
    controller->selectClient(0);
    QCOMPARE(controller->selectedCustomerId(), u"acme"_s);
    QCOMPARE(form->name(), u"Acme Corporation"_s);

    // Another client replaces it; integral coordinates keep ".0", a missing one is empty.
    controller->selectClient(rowOf(*controller, u"zinc"_s));
    QCOMPARE(controller->selectedCustomerId(), u"zinc"_s);
    QCOMPARE(role(*controller, 0, ClientListModel::SelectedRole).toBool(), false);
    QCOMPARE(role(*controller, 2, ClientListModel::SelectedRole).toBool(), true);
    QCOMPARE(form->latitude(), u"45.5"_s);
    QCOMPARE(form->longitude(), QString());
    QCOMPARE(form->email(), QString());
    controller->selectClient(rowOf(*controller, u"garage"_s));
    QCOMPARE(form->latitude(), u"1.0"_s);

    // A load leaves the selection alone, with the record it was selected with.
    controller->loadClients();
    QTRY_VERIFY(!controller->isLoading());
    QCOMPARE(controller->selectedCustomerId(), u"garage"_s);
    QCOMPARE(role(*controller, rowOf(*controller, u"garage"_s), ClientListModel::SelectedRole).toBool(),
             true);

    // New client: creating, nothing selected, empty form.
    controller->newClient();
    QVERIFY(controller->isCreating());
    QVERIFY(controller->isPanelOpen());
    QCOMPARE(controller->selectedCustomerId(), QString());
    // The form still held garage's values, so each field has to be emptied and none may be left
    // over from the client shown before.
    for (const QString &text :
         {form->name(), form->email(), form->phone(), form->address(), form->latitude(), form->longitude()})
        QCOMPARE(text, QString());
    // A tap while creating selects the client and leaves creating.
    controller->selectClient(0);
    QVERIFY(!controller->isCreating());
    QCOMPARE(controller->selectedCustomerId(), u"acme"_s);

    // Cancel: nothing open, the form emptied.
    controller->clearSelection();
    // Cancel differs from closing by a second tap: here the form is emptied as well.
    QVERIFY(!controller->isPanelOpen());
    QCOMPARE(form->name(), QString());
    // A row that does not exist changes nothing.
    const int changes = selection.count();
    // 99 lies beyond the five rows and -1 is what rowOf() gives for a client not shown. Neither
    // may close the open selection or send a signal.
    controller->selectClient(99);
    controller->selectClient(-1);
    QCOMPARE(selection.count(), changes);
}

void TestClientsListController::newClientKeepsTheDisplayedDuplicate() {
    auto controller = loadedController();
    QVERIFY(controller);
    ClientFormState *form = controller->form();
    controller->selectClient(rowOf(*controller, u"bistro"_s));
    // Renamed to a name whose ID belongs to another client: the duplicate message.
    form->setName(u"  Zinc "_s);
    // The typed name is trimmed for the comparison, and the message shows the existing client's
    // own name, not the text with its spaces.
    QCOMPARE(form->displayedDuplicate(), u"Zinc"_s);
    QVERIFY(!form->canSave());
    // "New client", once the renaming is discarded: the empty name field keeps the message;
    // saving stays impossible.
    controller->newClient();
    QVERIFY(controller->closeGuard()->isAsking());
    controller->closeGuard()->discard();
    QVERIFY(controller->isCreating());
    QCOMPARE(form->name(), QString());
    // Two separate values are at work: the message that stays displayed and the duplicate that
    // blocks. The second is already gone for the empty name, and saving is still impossible.
    QCOMPARE(form->displayedDuplicate(), u"Zinc"_s);
    QVERIFY(!form->hasBlockingDuplicate());
    QVERIFY(!form->canSave());
    // Typing the name of the client that was selected before is a duplicate now.
    form->setName(u"Bistro"_s);
    // While bistro was selected its own name was allowed. In a new form no client is exempt, so
    // the same name now counts as taken.
    QCOMPARE(form->displayedDuplicate(), u"Bistro"_s);
    // Clients in the recycle bin are no duplicates here.
    form->setName(u"Old Client"_s);
    QCOMPARE(form->displayedDuplicate(), QString());
    QVERIFY(form->canSave());
    // Cancel clears both duplicate values.
    form->setName(u"zinc"_s);
    controller->clearSelection();
    QCOMPARE(form->displayedDuplicate(), QString());
}

void TestClientsListController::unsavedInput() {
    auto controller = loadedController();
    QVERIFY(controller);
    ClientFormState *form = controller->form();
    QVERIFY(!controller->hasUnsavedInput());
    controller->newClient();
    // An empty new form holds nothing worth asking about, so opening it and leaving it again needs
    // no question.
    QVERIFY(!controller->hasUnsavedInput());
    form->setPhone(u"0"_s);
    QVERIFY(controller->hasUnsavedInput());
    controller->selectClient(rowOf(*controller, u"zinc"_s));
    // The phone typed for the new client is enough to ask, and the selection of zinc waits: it is
    // carried out only when the answer is Discard.
    QVERIFY(controller->closeGuard()->isAsking());
    controller->closeGuard()->discard();
    QCOMPARE(controller->selectedCustomerId(), u"zinc"_s);
    QVERIFY(!controller->hasUnsavedInput());
    form->setLongitude(u"2"_s);
    QVERIFY(controller->hasUnsavedInput());
    // zinc has no longitude, so emptying the field brings back what was there at the start. The
    // form is compared with its starting values; it does not merely remember that something was
    // typed.
    form->setLongitude(QString());
    QVERIFY(!controller->hasUnsavedInput());
}

// What may take the open panel's place (another card, New client, or none by a tap on the
// selected card), for the panel of acme: at once when nothing was typed; after the question
// when something was, and only on Discard; never while its save runs.
void TestClientsListController::anotherPanelWaitsForTheCloseRule_data() {
    QTest::addColumn<QString>("way");     // "another card", "new client" or "selected card"
    QTest::addColumn<QString>("before");  // "nothing typed", "typed" or "saving"
    QTest::addColumn<QString>("answer");  // to "Discard changes?"; empty when it is not asked
    QTest::addColumn<QString>("message"); // what the snackbar says; empty for nothing

    // The text is the same for the two ways that a tap on a card can take; it is not expected for
    // "new client".
    const QString running = u"A save is running: wait for it to end"_s;
    // Three ways to leave the panel, each in four situations, make twelve rows. The way's name is
    // turned into bytes that live through the loop's body, as addRow() formats its arguments like
    // printf.
    for (const QString &way : {u"another card"_s, u"new client"_s, u"selected card"_s}) {
        const QByteArray name = way.toUtf8();
        QTest::addRow("%s, nothing typed", name.constData())
            << way << u"nothing typed"_s << QString() << QString();
        QTest::addRow("%s, typed, discarded", name.constData())
            << way << u"typed"_s << u"discard"_s << QString();
        QTest::addRow("%s, typed, kept", name.constData()) << way << u"typed"_s << u"keep"_s << QString();
        // "New client" is disabled while a save runs: nothing to say.
        QTest::addRow("%s, saving", name.constData())
            << way << u"saving"_s << QString() << (way == u"new client"_s ? QString() : running);
    }
}

void TestClientsListController::anotherPanelWaitsForTheCloseRule() {
    QFETCH(QString, way);
    QFETCH(QString, before);
    QFETCH(QString, answer);
    QFETCH(QString, message);

    auto controller = loadedController();
    QVERIFY(controller);
    ClientFormState *form = controller->form();
    CloseGuard *guard = controller->closeGuard();
    controller->selectClient(rowOf(*controller, u"acme"_s));
    if (before != u"nothing typed"_s)
        form->setPhone(u"0102"_s);
    // The answer is held back for 300 ms so that the save is still running while the other panel
    // is asked for.
    if (before == u"saving"_s) {
        m_server.on("PUT", "/api/admin/clients/acme", TestServer::Reply::json(200, "{}", 300));
        controller->saveClient();
        QVERIFY(form->isSaving());
        QVERIFY(!controller->canCreate());
    }
    // Created after the save has begun and before the tap, so it records what the tap brings up.
    ShownMessages messages;

    if (way == u"another card"_s)
        controller->selectClient(rowOf(*controller, u"zinc"_s));
    else if (way == u"new client"_s)
        controller->newClient();
    else
        controller->selectClient(rowOf(*controller, u"acme"_s));
    // The question is expected exactly in the rows that hold an answer to it. While saving, the
    // guard does not ask: there is nothing to choose until the save has ended.
    QCOMPARE(guard->isAsking(), !answer.isEmpty());
    if (!answer.isEmpty()) {
        // Asked: acme's panel stays with what was typed until the answer.
        QCOMPARE(controller->selectedCustomerId(), u"acme"_s);
        QCOMPARE(form->phone(), u"0102"_s);
        if (answer == u"discard"_s)
            guard->discard();
        else
            guard->keepEditing();
    }
    // Long enough for a message to appear, and well below the 300 ms of the held save. If the save
    // could end within this wait, its own message would be in the list and the panel would be
    // closed before it is checked.
    QTest::qWait(50);
    QCOMPARE(messages.texts, message.isEmpty() ? QStringList() : QStringList{message});

    // The panel gives way in two cases only: nothing had been typed, or the user chose to discard.
    // In all others acme stays with its typed phone.
    const bool replaced = before == u"nothing typed"_s || answer == u"discard"_s;
    if (!replaced) {
        QCOMPARE(controller->selectedCustomerId(), u"acme"_s);
        QVERIFY(!controller->isCreating());
        QCOMPARE(form->phone(), u"0102"_s);
    } else if (way == u"another card"_s) {
        QCOMPARE(controller->selectedCustomerId(), u"zinc"_s);
        QCOMPARE(form->name(), u"Zinc"_s);
        // zinc has no phone, so an empty field proves that the number typed for acme was not
        // carried over.
        QCOMPARE(form->phone(), QString());
        QVERIFY(!controller->hasUnsavedInput());
    } else if (way == u"new client"_s) {
        QVERIFY(controller->isCreating());
        QCOMPARE(controller->selectedCustomerId(), QString());
        QCOMPARE(form->name(), QString());
        QCOMPARE(form->phone(), QString());
    } else {
        QVERIFY(!controller->isPanelOpen());
    }
    if (before == u"saving"_s) {
        // Once saved, the panel of what was saved closes as always.
        QTRY_VERIFY(!form->isSaving());
        QVERIFY(!controller->isPanelOpen());
        // One PUT in all: the tap during the save neither repeated nor restarted it.
        QCOMPARE(m_server.requestsTo("PUT", "/api/admin/clients/acme").size(), 1);
    }
}

// "New client" waits for the list: the empty panel would open unseen behind the busy indicator
// or the error view.
void TestClientsListController::newClientWaitsForTheList() {
    auto controller = loadedController();
    QVERIFY(controller);
    QVERIFY(controller->canCreate());
    QSignalSpy canCreate(controller.get(), &ClientsListController::canCreateChanged);

    // Only the signatories fail, yet the list as a whole counts as not loaded, and that is enough
    // to keep "New client" disabled.
    m_server.on("GET", signatoriesPath, TestServer::Reply::json(500, R"({"error":"down"})"));
    controller->loadClients();
    // Disabled as soon as the load starts, and calling newClient() anyway does nothing. The rule
    // is kept by the controller and does not depend on a disabled button.
    QVERIFY(!controller->canCreate());
    controller->newClient();
    QVERIFY(!controller->isPanelOpen());
    QTRY_VERIFY(!controller->isLoading());
    QVERIFY(!controller->loadError().isNull());
    QVERIFY(!controller->canCreate());
    controller->newClient();
    QVERIFY(!controller->isPanelOpen());
    // One change, when the load began. The failure leaves the value at false, so it gives no
    // second signal.
    QCOMPARE(canCreate.size(), 1);

    // Loaded again: told, and the panel opens.
    serveLists();
    // Starts the count again, so that the check below proves the return to true was announced; a
    // button that was never told would stay disabled.
    canCreate.clear();
    controller->loadClients();
    QTRY_VERIFY(!controller->isLoading());
    QVERIFY(controller->canCreate());
    QVERIFY(!canCreate.isEmpty());
    controller->newClient();
    QVERIFY(controller->isCreating());
}

void TestClientsListController::deleteAsksWithTheExactText_data() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("text");

    // The client's name stands between straight quotes, as it is written in the list. In French a
    // no-break space comes before the question mark, which keeps the mark from wrapping onto a
    // line of its own.
    QTest::newRow("English") << u"en-GB"_s
                             << u"Are you sure you want to delete the client \"GARAGE-24/7\"?\n\n"
                                u"This will also delete all associated machines and signatories."_s;
    QTest::newRow("French") << u"fr-FR"_s
                            << u"Voulez-vous vraiment supprimer le client \"GARAGE-24/7\"\u00A0?\n\n"
                               u"Cette action supprimera également toutes les machines et signataires "
                               u"associés."_s;
}

void TestClientsListController::deleteAsksWithTheExactText() {
    QFETCH(QString, language);
    QFETCH(QString, text);

    auto controller = loadedController();
    QVERIFY(controller);
    // Changed after the controller has loaded, so the text has to be put together when the
    // question is asked and not when the controller is made.
    Localization::instance()->setPreferredLanguages({language});
    QSignalSpy asked(controller.get(), &ClientsListController::deleteConfirmationRequested);
    controller->deleteClient(rowOf(*controller, u"garage"_s));
    QCOMPARE(asked.count(), 1);
    // The signal's text and the static function are both checked against the full expected text,
    // so the two cannot drift apart.
    QCOMPARE(asked.at(0).at(0).toString(), text);
    QCOMPARE(ClientsListController::deleteConfirmationText(u"GARAGE-24/7"_s), text);
    QVERIFY(m_server.requests().isEmpty()); // nothing sent before the answer
    controller->cancelDeletion();
}

void TestClientsListController::deleteConfirmedOrCancelled() {
    auto controller = loadedController();
    QVERIFY(controller);
    // Created after the first load, so what it records belongs to the deletions below.
    ShownMessages messages;
    m_server.on("DELETE", "/api/admin/clients/acme", TestServer::Reply::json(204, {}));
    // This sends requests for machines and visits, which is why the check for nothing sent uses
    // listRequests() and not the size of the whole log.
    controller->selectClient(rowOf(*controller, u"acme"_s));

    // No: nothing is sent, and a later yes without a question does nothing either.
    controller->deleteClient(rowOf(*controller, u"acme"_s));
    controller->cancelDeletion();
    // Cancelling has to forget which client was meant. If the ID were kept, this late yes would
    // delete acme without a question.
    controller->confirmDeletion();
    QTest::qWait(100);
    QCOMPARE(listRequests(), 0);

    // Yes: the delete, the message, and a new load; the open client stays selected.
    controller->deleteClient(rowOf(*controller, u"acme"_s));
    controller->confirmDeletion();
    // Busy from the moment of the yes, before the server has even seen the request.
    QVERIFY(controller->isBusy());
    QTRY_COMPARE(m_server.requestsTo("DELETE", "/api/admin/clients/acme").size(), 1);
    QTRY_COMPARE(messages.texts, QStringList{u"Client deleted"_s});
    QTRY_COMPARE(m_server.requestsTo("GET", clientsPath).size(), 1);
    // The reload has been asked for by now and may still be running. Being busy covers the
    // deletion only; the load that follows has its own state, checked next.
    QVERIFY(!controller->isBusy());
    QTRY_VERIFY(!controller->isLoading());
    // The fixed reply still holds acme after the reload, and the deletion by itself does not close
    // the panel.
    QCOMPARE(controller->selectedCustomerId(), u"acme"_s);
    QVERIFY(controller->isPanelOpen());
}

void TestClientsListController::deleteFailureShowsTheSnackbar() {
    auto controller = loadedController();
    QVERIFY(controller);
    ShownMessages messages;
    // The body is plain text, not JSON, and is shown as it is after the status.
    m_server.on("DELETE", "/api/admin/clients/zinc", TestServer::Reply::text(409, "Client has machines"));
    controller->deleteClient(rowOf(*controller, u"zinc"_s));
    controller->confirmDeletion();
    QTRY_COMPARE(messages.texts, QStringList{u"Error: ApiException: 409 - Client has machines"_s});
    // A reload would be asked for shortly after the failure, so the test gives it time to turn up
    // before it checks that there was none.
    QTest::qWait(100);
    QVERIFY(m_server.requestsTo("GET", clientsPath).isEmpty()); // no load after a failure
    QCOMPARE(controller->clientCount(), 5);
}

void TestClientsListController::save_data() {
    QTest::addColumn<QString>("editing"); // the selected client, or empty for a new one
    QTest::addColumn<QString>("latitude");
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<QByteArray>("path");
    QTest::addColumn<TestServer::Reply>("reply");
    QTest::addColumn<QByteArray>("body"); // the body sent; empty when nothing may be sent
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("saved");

    // The members that are empty after trimming are left out when a client is created. The
    // latitude loses its spaces and is sent as a number, not as text.
    QTest::newRow("create") << QString() << u" 48.8566 "_s << QByteArray("POST")
                            << QByteArray("/api/admin/clients")
                            << TestServer::Reply::json(201, R"({"customer_id":"le-relais"})")
                            << QByteArray(R"({"name":"Le Relais","phone_number":"0102","latitude":48.8566})")
                            << u"Client created"_s << true;
    // An update sends the emptied e-mail and address as empty texts, which tells the server to
    // clear them. Empty coordinates are left out in both cases.
    QTest::newRow("update") << u"acme"_s << QString() << QByteArray("PUT")
                            << QByteArray("/api/admin/clients/acme") << TestServer::Reply::json(200, "{}")
                            << QByteArray(
                                   R"({"name":"Le Relais","email":"","address":"","phone_number":"0102"})")
                            << u"Client updated"_s << true;
    QTest::newRow("create refused") << QString() << QString() << QByteArray("POST")
                                    << QByteArray("/api/admin/clients")
                                    << TestServer::Reply::text(500, "db down")
                                    << QByteArray(R"({"name":"Le Relais","phone_number":"0102"})")
                                    << u"Error: ApiException: 500 - db down"_s << false;
    QTest::newRow("update refused")
        << u"acme"_s << QString() << QByteArray("PUT") << QByteArray("/api/admin/clients/acme")
        << TestServer::Reply::text(404, "no such client")
        << QByteArray(R"({"name":"Le Relais","email":"","address":"","phone_number":"0102"})")
        << u"Error: ApiException: 404 - no such client"_s << false;
    // "48,85" is not read as a number, so the save fails before any request. The registered reply
    // would be a success, so a request sent by mistake would show up as a saved client.
    QTest::newRow("latitude with a comma")
        << QString() << u"48,85"_s << QByteArray("POST") << QByteArray("/api/admin/clients")
        << TestServer::Reply::json(201, R"({"customer_id":"x"})") << QByteArray() << QString() << false;
}

void TestClientsListController::save() {
    QFETCH(QString, editing);
    QFETCH(QString, latitude);
    QFETCH(QByteArray, method);
    QFETCH(QByteArray, path);
    QFETCH(TestServer::Reply, reply);
    QFETCH(QByteArray, body);
    QFETCH(QString, message);
    QFETCH(bool, saved);

    auto controller = loadedController();
    QVERIFY(controller);
    ShownMessages messages;
    m_server.on(method, path, reply);
    ClientFormState *form = controller->form();
    if (editing.isEmpty())
        controller->newClient();
    else
        controller->selectClient(rowOf(*controller, editing));
    // Spaces around the name, an address of spaces only and empty fields show what trimming does
    // to the body. The same texts are used in every row; only the latitude varies.
    form->setName(u" Le Relais "_s);
    form->setEmail(QString());
    form->setAddress(u"  "_s);
    form->setPhone(u"0102"_s);
    form->setLatitude(latitude);
    form->setLongitude(QString());

    controller->saveClient();
    // The saving state has to be on as soon as saveClient() returns. The row with an empty body is
    // exempt, because its save may already have ended with an error by then.
    QVERIFY(form->isSaving() || body.isEmpty());
    QTRY_VERIFY(!form->isSaving());
    QTRY_VERIFY(!controller->isBusy());
    if (body.isEmpty()) {
        QVERIFY(m_server.requests().isEmpty());
        QTRY_COMPARE(messages.texts.size(), 1);
        // Only the start of this message is checked, since nothing was sent and there is no server
        // answer to quote.
        QVERIFY2(messages.texts[0].startsWith(u"Error: "_s), qPrintable(messages.texts[0]));
    } else {
        QTRY_COMPARE(m_server.requestsTo(method, path).size(), 1);
        // The bodies are compared byte by byte, so the order of the members counts as well as
        // their values.
        QCOMPARE(m_server.requestsTo(method, path)[0].body, body);
        QTRY_COMPARE(messages.texts, QStringList{message});
    }
    if (saved) {
        // The panel closes, emptied, and the lists load again.
        QVERIFY(!controller->isPanelOpen());
        QCOMPARE(form->name(), QString());
        QTRY_COMPARE(m_server.requestsTo("GET", clientsPath).size(), 1);
        QTRY_VERIFY(!controller->isLoading());
    } else {
        // The panel stays open with what was typed.
        QVERIFY(controller->isPanelOpen());
        // For a new client both sides are empty. For an update the same client has to stay
        // selected, so that saving again goes to the same path.
        QCOMPARE(controller->selectedCustomerId(), editing);
        // The name still has its spaces: trimming is done for the body sent, and the text in the
        // field is left as typed.
        QCOMPARE(form->name(), u" Le Relais "_s);
        QTest::qWait(100);
        QVERIFY(m_server.requestsTo("GET", clientsPath).isEmpty());
    }
}

void TestClientsListController::aCreateWhoseAnswerWasLost_data() {
    QTest::addColumn<bool>("stored"); // the server had stored the client when the connection broke
    QTest::newRow("the request never arrived") << false;
    QTest::newRow("stored, its answer lost") << true;
}

void TestClientsListController::aCreateWhoseAnswerWasLost() {
    QFETCH(bool, stored);
    auto controller = loadedController();
    QVERIFY(controller);
    ShownMessages messages;
    // Counts the POSTs that reached the server. The handler uses the number to treat the first one
    // differently from those that follow.
    int posts = 0;
    m_server.on("POST", "/api/admin/clients", [&](const TestServer::Request &) {
        if (++posts > 1)
            return TestServer::Reply::json(201, R"({"customer_id":"le-relais"})");
        // The list reply is changed inside the handler, before the connection is dropped, so the
        // reload that follows a lost answer finds the new client. Changed any later, it could come
        // after that reload.
        if (stored) {
            QByteArray withTheNewClient = clientsJson;
            withTheNewClient.replace(R"({"clients":[)",
                                     R"({"clients":[{"customer_id":"le-relais","name":"Le Relais"},)");
            m_server.on("GET", clientsPath, TestServer::Reply::json(200, withTheNewClient));
        }
        return TestServer::Reply::dropped();
    });
    ClientFormState *form = controller->form();
    controller->newClient();
    form->setName(u"Le Relais"_s);
    form->setPhone(u"0102"_s);
    controller->saveClient();
    QTRY_VERIFY(!controller->isBusy());
    // Without an answer the controller cannot know whether the client was created. The message
    // asks for another try and names no status, unlike the refusals that end in an ApiException
    // text.
    QCOMPARE(messages.texts, QStringList{u"The server is temporarily unavailable. Please try again."_s});

    // The lists load again, and the panel keeps what was typed.
    QTRY_COMPARE(m_server.requestsTo("GET", clientsPath).size(), 1);
    QTRY_VERIFY(!controller->isLoading());
    QVERIFY(controller->isCreating());
    QCOMPARE(form->name(), u"Le Relais"_s);
    QCOMPARE(form->phone(), u"0102"_s);
    // The reload is what settles the question: the new client is in the list exactly when the
    // server had stored it.
    QCOMPARE(shownIds(*controller).contains(u"le-relais"_s), stored);
    if (stored) {
        // What the server holds now names the client: the form says it exists, nothing is sent.
        QVERIFY(form->hasBlockingDuplicate());
        QCOMPARE(form->blockingDuplicate(), u"Le Relais"_s);
        controller->saveClient();
        QTest::qWait(100);
        // Still one POST after the second save. The duplicate rule stops it, so the client is not
        // created twice.
        QCOMPARE(posts, 1);
        return;
    }

    // Create again: the same client with the same key.
    SnackbarQueue::instance()->clear();
    controller->saveClient();
    QTRY_COMPARE(posts, 2);
    // The list also holds the message of the first try, so only the newest entry is compared.
    QTRY_COMPARE(messages.texts.last(), u"Client created"_s);
    const QList<TestServer::Request> sent = m_server.requestsTo("POST", "/api/admin/clients");
    QCOMPARE(sent[1].body, sent[0].body);
    // A server that understands this header can recognise a repeated request by its key and need
    // not store the client twice. That works only if the second try sends the key of the first,
    // and an empty key would prove nothing.
    QVERIFY(!sent[0].header("Idempotency-Key").isEmpty());
    QCOMPARE(sent[1].header("Idempotency-Key"), sent[0].header("Idempotency-Key"));

    // A new form is a new client: a new key, even for the same texts.
    QTRY_VERIFY(!controller->isLoading());
    // Opening a new form ends the earlier attempt. The third body is the same as the first, so the
    // key is the only thing that tells a deliberate second client from a repeated try.
    controller->newClient();
    form->setName(u"Le Relais"_s);
    form->setPhone(u"0102"_s);
    controller->saveClient();
    QTRY_COMPARE(posts, 3);
    const TestServer::Request third = m_server.requestsTo("POST", "/api/admin/clients")[2];
    QCOMPARE(third.body, sent[0].body);
    QVERIFY(third.header("Idempotency-Key") != sent[0].header("Idempotency-Key"));
}

void TestClientsListController::newerLoadWinsOverAnOlderOneFinishingLast() {
    auto controller = loadedController();
    QVERIFY(controller);
    // The first load's clients answer late, with an old list; the second answers at once.
    m_server.on("GET", clientsPath,
                TestServer::Reply::json(200, R"({"clients":[{"customer_id":"late","name":"Late"}]})", 800));
    controller->loadClients();
    // Waits until the first request has reached the server and has been given the late reply.
    // Without this the quick reply registered next could answer both loads, and there would be no
    // late answer to drop.
    QTRY_COMPARE(m_server.requestsTo("GET", clientsPath).size(), 1);
    m_server.on("GET", clientsPath,
                TestServer::Reply::json(200, R"({"clients":[{"customer_id":"new","name":"New"}]})"));
    controller->loadClients();
    QTRY_COMPARE(shownIds(*controller), QStringList{u"new"_s});
    // The newer load alone decides the state: it is over although the older answer is still on its
    // way.
    QVERIFY(!controller->isLoading());
    // The older answer arrives afterwards and is dropped.
    QTest::qWait(1200);
    // The wait before this is 1200 ms and the older answer comes after 800 ms, so it has arrived
    // by now. It may neither replace the list nor change the loading state.
    QCOMPARE(shownIds(*controller), QStringList{u"new"_s});
    QVERIFY(!controller->isLoading());
}

void TestClientsListController::destroyedMidFlight_data() {
    QTest::addColumn<QString>("operation");
    QTest::newRow("delete") << u"delete"_s;
    QTest::newRow("save") << u"save"_s;
    QTest::newRow("failed save") << u"failed save"_s;
}

void TestClientsListController::destroyedMidFlight() {
    QFETCH(QString, operation);

    auto controller = loadedController();
    QVERIFY(controller);
    // The first load is over, so this delayed reply would only be used by a reload; the test
    // checks at the end that none was asked for.
    m_server.on("GET", clientsPath, TestServer::Reply::json(200, clientsJson, 400));
    // The last member is the delay in milliseconds. The answer has to come after the controller is
    // destroyed, and 400 ms leave time for that.
    m_server.on("DELETE", "/api/admin/clients/acme", TestServer::Reply{204, {}, {}, 400});
    m_server.on("PUT", "/api/admin/clients/acme",
                operation == u"failed save" ? TestServer::Reply::json(500, R"({"error":"x"})", 400)
                                            : TestServer::Reply::json(200, "{}", 400));
    if (operation == u"delete") {
        controller->deleteClient(0);
        controller->confirmDeletion();
    } else {
        controller->selectClient(0);
        controller->form()->setName(u"Acme Two"_s);
        controller->saveClient();
    }
    // Makes sure the request has reached the server before the controller goes; destroyed earlier,
    // it might not have sent anything, and the test would prove nothing. Requests for the selected
    // client's neighbours are not counted.
    QTRY_COMPARE(listRequests(), 1);
    // Destroys the controller and its form while the answer is pending. Whatever handles that
    // answer must not touch either of them.
    controller.reset();
    // The answer arrives for a closed screen: nothing is shown, nothing is loaded, no crash.
    QTest::qWait(700);
    QVERIFY(!SnackbarQueue::instance()->isActive());
    // The log still holds the one request sent above, but no GET of the clients: a success that
    // arrives after closing does not start a reload.
    QCOMPARE(m_server.requestsTo("GET", clientsPath).size(), 0);
}

// A selected client's panel learns its machine count and last visits in the background: the
// machines once for the list (counted per client), one small page of visits per client shown.
void TestClientsListController::neighboursOfTheSelectedClient() {
    auto controller = loadedController();
    QVERIFY(controller);
    // The delay keeps both answers away long enough for the loading state to be checked right
    // after the selection.
    serveNeighbours(300);
    ClientNeighbours *neighbours = controller->neighbours();
    QCOMPARE(neighbours->machinesStatus(), ClientNeighbours::Status::None);
    // Checks the small model of visits for consistent signals each time it is emptied and filled
    // as the selection changes below. The controller deletes it.
    new QAbstractItemModelTester(neighbours->recentVisits(),
                                 QAbstractItemModelTester::FailureReportingMode::QtTest, controller.get());

    controller->selectClient(rowOf(*controller, u"acme"_s));
    // On their way: "…", and the list goes on as it was.
    QCOMPARE(neighbours->machinesStatus(), ClientNeighbours::Status::Loading);
    QCOMPARE(neighbours->machinesText(), u"\u2026"_s);
    QCOMPARE(neighbours->visitsText(), u"\u2026"_s);
    QVERIFY(!controller->isLoading());
    QVERIFY(controller->isPanelOpen());
    QTRY_COMPARE(neighbours->machinesStatus(), ClientNeighbours::Status::Loaded);
    QTRY_COMPARE(neighbours->visitsStatus(), ClientNeighbours::Status::Loaded);
    // Without the machine in the recycle bin.
    QCOMPARE(neighbours->machineCount(), 2);
    // Five machines were delivered; the first and the third are acme's. A fourth has acme's ID too
    // but is deleted, and the last has no customer_id and counts for nobody.
    QCOMPARE(neighbours->machinesText(), u"2 machines"_s);
    // Day, month and year, then the technician and the kind of visit. When the technician is empty
    // its separator goes too, so the second line has two parts and not a gap.
    QCOMPARE(recentSummaries(*neighbours),
             (QStringList{u"12/03/2025 \u00b7 Marie \u00b7 Repair"_s, u"01/03/2025 \u00b7 Maintenance"_s,
                          u"20/02/2025 \u00b7 Zoé \u00b7 Installation"_s}));
    QVERIFY(neighbours->visitsText().isEmpty());
    QCOMPARE(m_server.requestsTo("GET", visitsPath).size(), 1);
    // The panel shows three visits, so no more are asked for, although the server says there are
    // seven.
    QCOMPARE(m_server.requestsTo("GET", visitsPath).at(0).query(), "customer_id=acme&limit=3&offset=0");
    // Where its links lead, and what Back brings this screen.
    const QVariantMap acme{{u"client"_s, u"acme"_s}};
    // The links to machines and visits pass the ID under "client", while the way back uses
    // "select", the key that openWithArgument() understands. Coming back thus selects the same
    // client again.
    QCOMPARE(neighbours->machinesArgument(), acme);
    QCOMPARE(neighbours->visitsArgument(), acme);
    QCOMPARE(controller->returnArgument(), (QVariantMap{{u"select"_s, u"acme"_s}}));

    // Another client: its visits are asked for, the machines are not asked again.
    controller->selectClient(rowOf(*controller, u"zinc"_s));
    // There without any wait, because the machines of all clients were counted from one answer.
    // The visits are asked for per client and are on their way again.
    QCOMPARE(neighbours->machinesText(), u"1 machine"_s);
    QCOMPARE(neighbours->visitsText(), u"\u2026"_s);
    QTRY_COMPARE(recentSummaries(*neighbours), QStringList{u"24/12/2024 \u00b7 Adam \u00b7 Repair"_s});
    controller->selectClient(rowOf(*controller, u"hotel"_s));
    QCOMPARE(neighbours->machinesText(), u"No machines"_s);
    QTRY_COMPARE(neighbours->visitsText(), u"No visits yet"_s);
    Localization::instance()->setPreferredLanguages({u"fr-FR"_s});
    // No new selection and no request lies between the switch and this check: the texts are made
    // in the language in force when they are read.
    QCOMPARE(neighbours->machinesText(), u"Aucune machine"_s);
    QCOMPARE(neighbours->visitsText(), u"Aucune visite pour l'instant"_s);
    controller->selectClient(rowOf(*controller, u"acme"_s));
    QCOMPARE(neighbours->machinesText(), u"2 machines"_s);
    Localization::instance()->setPreferredLanguages({u"en-US"_s});
    QCOMPARE(m_server.requestsTo("GET", machinesPath).size(), 1);
    // A reload of the list does not ask for the machines again either.
    controller->loadClients();
    QTRY_VERIFY(!controller->isLoading());
    // The visits are waited for after the reload, so the count of machine requests below is taken
    // when the panel has settled.
    QTRY_COMPARE(neighbours->visitsStatus(), ClientNeighbours::Status::Loaded);
    QCOMPARE(m_server.requestsTo("GET", machinesPath).size(), 1);

    // The panel closed: nothing to show, nothing to lead to.
    controller->clearSelection();
    // Back to the state before the first selection: not failed and not empty, but nothing to tell.
    // The arguments are empty too, so no link can lead to the client shown before.
    QCOMPARE(neighbours->machinesStatus(), ClientNeighbours::Status::None);
    QVERIFY(neighbours->machinesText().isEmpty());
    QCOMPARE(neighbours->recentVisits()->count(), 0);
    QVERIFY(neighbours->machinesArgument().isEmpty());
    QVERIFY(controller->returnArgument().isEmpty());
}

void TestClientsListController::neighboursFailQuietly_data() {
    QTest::addColumn<QByteArray>("path");
    QTest::addColumn<TestServer::Reply>("reply");
    // Each of the two parts fails in three ways, which makes six rows, while the other part
    // answers normally.
    for (const QByteArray &path : {machinesPath, visitsPath}) {
        QTest::addRow("%s refused", path.constData())
            << path << TestServer::Reply::json(500, R"({"error":"boom"})");
        QTest::addRow("%s dropped", path.constData()) << path << TestServer::Reply::dropped();
        // Valid JSON with a number where the list should be, so the failure comes from reading the
        // answer and not from the connection.
        const QByteArray wrongType = path == machinesPath ? R"({"machines":5})" : R"({"visits":5})";
        QTest::addRow("%s malformed", path.constData()) << path << TestServer::Reply::json(200, wrongType);
    }
}

// A failed part says so quietly in the panel; the list, the other part, and the panel's form go
// on; the failed machines are asked for again as the next client is shown.
void TestClientsListController::neighboursFailQuietly() {
    QFETCH(QByteArray, path);
    QFETCH(TestServer::Reply, reply);
    auto controller = loadedController();
    QVERIFY(controller);
    serveNeighbours();
    // Comes after serveNeighbours() on purpose: the later registration replaces the earlier one
    // for this path alone.
    m_server.on("GET", path, reply);
    ClientNeighbours *neighbours = controller->neighbours();

    controller->selectClient(rowOf(*controller, u"acme"_s));
    // Waits for both parts to leave the loading state, whatever the result, so that neither is
    // judged too early.
    QTRY_VERIFY(neighbours->machinesStatus() != ClientNeighbours::Status::Loading &&
                neighbours->visitsStatus() != ClientNeighbours::Status::Loading);
    const bool machinesFailed = path == machinesPath;
    QCOMPARE(neighbours->machinesStatus(),
             machinesFailed ? ClientNeighbours::Status::Failed : ClientNeighbours::Status::Loaded);
    QCOMPARE(neighbours->visitsStatus(),
             machinesFailed ? ClientNeighbours::Status::Loaded : ClientNeighbours::Status::Failed);
    if (machinesFailed)
        QCOMPARE(neighbours->machinesText(), u"Machines could not be loaded"_s);
    else
        QCOMPARE(neighbours->visitsText(), u"Visits could not be loaded"_s);
    Localization::instance()->setPreferredLanguages({u"fr-FR"_s});
    if (machinesFailed)
        QCOMPARE(neighbours->machinesText(), u"Impossible de charger les machines"_s);
    else
        QCOMPARE(neighbours->visitsText(), u"Impossible de charger les visites"_s);
    Localization::instance()->setPreferredLanguages({u"en-US"_s});
    QVERIFY(controller->loadError().isNull());
    QVERIFY(!controller->isLoading());
    // A failure in the background is told inside the panel only. A snackbar here would interrupt
    // the user for something that was not asked for.
    QVERIFY(!SnackbarQueue::instance()->isActive());
    QCOMPARE(controller->form()->name(), u"Acme Corporation"_s);

    // The next client: the server answers again.
    serveNeighbours();
    controller->selectClient(rowOf(*controller, u"zinc"_s));
    QTRY_COMPARE(neighbours->machinesStatus(), ClientNeighbours::Status::Loaded);
    QTRY_COMPARE(neighbours->visitsStatus(), ClientNeighbours::Status::Loaded);
    QCOMPARE(neighbours->machinesText(), u"1 machine"_s);
    // Failed machines are not taken as loaded, so the next selection asks again and makes two
    // requests. If they had loaded at first, the count for zinc comes from the answer already
    // there and one request is enough.
    QCOMPARE(m_server.requestsTo("GET", machinesPath).size(), machinesFailed ? 2 : 1);
}

// The visits of a client no longer shown never replace those of the one shown; answers for a
// closed list touch nothing.
void TestClientsListController::neighboursOfAnEarlierSelectionAreDropped() {
    auto controller = loadedController();
    QVERIFY(controller);
    m_server.on("GET", machinesPath, TestServer::Reply::json(200, machinesJson, 400));
    // acme, asked for first, answers after 600 ms and zinc after 50 ms. The answers therefore
    // arrive in the reverse order of the selections, which is the case the test is about.
    m_server.on("GET", visitsPath, [](const TestServer::Request &request) {
        const QString customerId =
            QUrlQuery(QString::fromUtf8(request.query())).queryItemValue(u"customer_id"_s);
        return TestServer::Reply::json(200, visitsPage(customerId), customerId == u"acme"_s ? 600 : 50);
    });
    ClientNeighbours *neighbours = controller->neighbours();
    controller->selectClient(rowOf(*controller, u"acme"_s));
    controller->selectClient(rowOf(*controller, u"zinc"_s));
    // Both requests have to be out, otherwise there is no earlier answer that could come late.
    QTRY_COMPARE(m_server.requestsTo("GET", visitsPath).size(), 2);
    QTRY_COMPARE(neighbours->visitsStatus(), ClientNeighbours::Status::Loaded);
    QTest::qWait(800); // acme's answer has come meanwhile
    QCOMPARE(recentSummaries(*neighbours), QStringList{u"24/12/2024 \u00b7 Adam \u00b7 Repair"_s});
    // The machines were asked for while acme was selected, and their answer is still used: it
    // covers all clients, so the count is taken for the client shown now. Only the visits belong
    // to a single selection.
    QCOMPARE(neighbours->machinesText(), u"1 machine"_s);

    // Closed while both are out.
    controller->selectClient(rowOf(*controller, u"acme"_s));
    // This controller has no machines yet and has to ask for them itself; the first one has them
    // already. It takes its list straight from applyLists(), so no load of the three lists is
    // involved.
    auto fresh = std::make_unique<ClientsListController>(m_api.get());
    fresh->applyLists({Client{.customerId = u"acme"_s, .name = u"Acme"_s}}, {}, {});
    fresh->selectClient(0);
    // The second request for machines is the new controller's. It has to have arrived before both
    // controllers are destroyed, so that there is an answer that comes too late.
    QTRY_COMPARE(m_server.requestsTo("GET", machinesPath).size(), 2);
    fresh.reset();
    controller.reset();
    // Longer than the slowest answer, acme's visits after 600 ms, so all answers have arrived for
    // controllers that no longer exist.
    QTest::qWait(800);
    QVERIFY(!SnackbarQueue::instance()->isActive());
}

// Runs the tests with a QCoreApplication: there is an event loop for the network and the timers,
// but no display is needed. The moc file is included after it because the class with Q_OBJECT is
// defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestClientsListController)
#include "tst_clients_list_controller.moc"
