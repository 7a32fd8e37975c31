// The machines list's controller against a loopback server playing the main server: the three
// fetches one after the other and each of them failing, the search, the facets with their
// self-clearing steps and counts, the badge chip's count, the order, the rows, the panel's
// states and dropdown entries, the marks of the panel's fields, save and delete with their exact
// bodies and texts, stale loads, a controller closed while its requests are still out, the
// problem filter beside search and facets, and the selection after a save with it on (the next
// machine to fix).

#include "await_task.h"
#include "core/config/environment.h"
#include "features/dashboard/controllers/dashboard_home_controller.h"
#include "features/machines/controllers/machines_list_controller.h"
#include "features/machines/widgets/machine_completion_rules.h"
#include "l10n/app_localizations.h"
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

#include <memory>

using namespace Qt::StringLiterals;

Q_DECLARE_METATYPE(TestServer::Reply)

namespace {

// Three active clients and one in the recycle bin.
const QByteArray clientsJson = R"({"clients":[
  {"customer_id":"C1","name":"Nordic Brew"},
  {"customer_id":"C2","name":"Acme Corp"},
  {"customer_id":"C3","name":"zeta cafe"},
  {"customer_id":"OLD","name":"Old Client","deleted_at":"2025-01-05T14:07:00.000Z"}
]})";

// Two active types and a deleted one; C1's own locations (one deleted), C2's, two generic.
const QByteArray enumsJson = R"({"company":{"company_name":"Zelk"},
 "machine_types":[
  {"machine_type_id":"MT-1","name":"Espresso"},
  {"machine_type_id":"MT-2","name":"Grinder"},
  {"machine_type_id":"MT-9","name":"Old Type","deleted_at":"2025-02-01"}],
 "site_locations":[
  {"slug":"site:C1:hall","name":"Hall","customer_id":"C1"},
  {"slug":"site-terrace","name":"Terrace"},
  {"slug":"site:C1:bar","name":"bar","customer_id":"C1"},
  {"slug":"site:C1:gone","name":"Gone room","customer_id":"C1","deleted_at":"2025-03-01"},
  {"slug":"site-lobby","name":"Lobby"},
  {"slug":"site:C2:desk","name":"Desk","customer_id":"C2"}]})";

// In the server's order. Badges: the temporary serial (critical, friction, comfort) and SN-300,
// whose client C9 is not among the active clients (critical). SN-DEL is in the recycle bin.
const QByteArray machinesJson = R"({"machines":[
  {"serial_number":"SN-100","customer_id":"C1","machine_type_id":"MT-1","machine_type_name":"Espresso","site_location":"site:C1:hall"},
  {"serial_number":"SN-200","customer_id":"C2","machine_type_id":"MT-2","machine_type_name":"Grinder","site_location":"site-lobby"},
  {"serial_number":"brew-777","customer_id":"C2","machine_type_id":"MT-1","machine_type_name":"Espresso","site_location":"site-lobby"},
  {"serial_number":"uid:mt-default:generic:default","customer_id":"C3"},
  {"serial_number":"SN-300","customer_id":"C9","machine_type_id":"MT-1","machine_type_name":"Espresso","site_location":"site-lobby"},
  {"serial_number":"SN-DEL","customer_id":"C1","machine_type_name":"Espresso","site_location":"site-lobby","deleted_at":"2025-04-01"},
  {"serial_number":"SN-400","customer_id":"C1","machine_type_id":"MT-1","machine_type_name":"Espresso","site_location":"site:C1:bar"},
  {"serial_number":"SN-500","machine_type_id":"MT-2","machine_type_name":"Grinder","site_location":"site-terrace"}
]})";

const QByteArray machinesPath = "/api/machines/export";
const QByteArray clientsPath = "/api/clients/export";
const QByteArray enumsPath = "/api/enums/export";
const QByteArray adminMachines = "/api/admin/machines";

// The display order of every active machine: no type first, then by type name and client name.
const QStringList allInOrder{u"uid:mt-default:generic:default"_s,
                             u"brew-777"_s,
                             u"SN-300"_s,
                             u"SN-100"_s,
                             u"SN-400"_s,
                             u"SN-500"_s,
                             u"SN-200"_s};

// What one load hands over: every client, the enumerations, every machine.
struct BadgeFleet {
    std::vector<Client> clients;
    EnumsData enums;
    std::vector<Machine> machines;
};

// The dashboard's five machine counts and the number of machines with badges, as one line.
QString badgeCounts(int duplicate, int temporary, int unassigned, int noLocation, int noType,
                    int withBadges) {
    return u"duplicate=%1 temporary=%2 unassigned=%3 noLocation=%4 noType=%5 withBadges=%6"_s.arg(duplicate)
        .arg(temporary)
        .arg(unassigned)
        .arg(noLocation)
        .arg(noType)
        .arg(withBadges);
}

// The same characters in storage of their own.
QString copyOf(const QString &text) {
    return QString(text.constData(), text.size());
}

QStringList shownSerials(const MachinesListController &controller) {
    QStringList serials;
    const MachineListModel *model = controller.machines();
    for (int row = 0; row < model->count(); ++row)
        serials << model->recordAt(row).serialNumber;
    return serials;
}

int rowOf(const MachinesListController &controller, const QString &serial) {
    return int(shownSerials(controller).indexOf(serial));
}

QVariant role(const MachinesListController &controller, int row, int role) {
    const MachineListModel *model = controller.machines();
    return model->data(model->index(row), role);
}

// A dropdown's entries as "text=count" (facets) or "text" lines, with markers for the entries
// that cannot be chosen (!) and the struck-through ones (~).
QStringList describe(const DropdownEntryModel *model, bool withCounts) {
    QStringList lines;
    for (const DropdownEntry &entry : model->entries()) {
        QString line = entry.text;
        if (withCounts)
            line += u'=' + QString::number(entry.count);
        if (!entry.enabled)
            line.prepend(u'!');
        if (entry.struck)
            line.prepend(u'~');
        lines << line;
    }
    return lines;
}

QStringList values(const DropdownEntryModel *model) {
    QStringList list;
    for (const DropdownEntry &entry : model->entries())
        list << entry.value.toString();
    return list;
}

// The row of the facet entry with that label.
int facetRow(const DropdownEntryModel *model, const QString &label) {
    const std::vector<DropdownEntry> &entries = model->entries();
    for (size_t row = 0; row < entries.size(); ++row) {
        if (entries[row].text == label)
            return int(row);
    }
    return -1;
}

// The texts the snackbar shows, in order (each time it appears, the same text again too).
class ShownMessages {
public:
    ShownMessages() {
        QObject::connect(SnackbarQueue::instance(), &SnackbarQueue::activeChanged, &m_guard, [this] {
            if (SnackbarQueue::instance()->isActive())
                texts << SnackbarQueue::instance()->text();
        });
    }
    QStringList texts;

private:
    QObject m_guard;
};

JsonValue::Object bodyOf(const TestServer::Request &request) {
    return JsonValue::parse(request.body).asObject();
}

QStringList keysOf(const JsonValue::Object &object) {
    QStringList keys;
    for (const auto &member : object)
        keys << member.first;
    return keys;
}

QString textOf(const JsonValue::Object &object, const QString &key) {
    const JsonValue *value = findMember(object, key);
    return value ? value->asString() : u"<absent>"_s;
}

} // namespace

class TestMachinesListController : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void loadsTheThreeListsOneAfterTheOther();
    void failingFetchKeepsThePreviousLists_data();
    void failingFetchKeepsThePreviousLists();
    void rowsShowTitleSubtitleAndBadges();
    void search_data();
    void search();
    void searchIgnoresAccents();
    void orderByTypeThenClientName();
    void facetListsCountWhatTheOtherFiltersLeave();
    void facetsClearThemselves();
    void badgeChipCountsWithTheFilterOn();
    void badgePathsAgree_data();
    void badgePathsAgree();
    void problemFilterCombinesWithSearchAndFacets();
    void fixNext_data();
    void fixNext();
    void panelStates();
    void selectArgument_data();
    void selectArgument();
    void selectArgumentWaitsForALoadThatSucceeds();
    void selectArgumentShowsAMachineTheFiltersHide();
    void unsavedInput();
    void closingThePanelAsksAndWaitsForTheSave();
    void anotherPanelWaitsForTheCloseRule_data();
    void anotherPanelWaitsForTheCloseRule();
    void newMachineWaitsForItsLists();
    void formDropdownEntries();
    void clientChangeKeepsOnlyOfferedLocations();
    void separatorsCannotBeChosen();
    void generatedUidFollowsTheChoices();
    void panelFieldMarks_data();
    void panelFieldMarks();
    void createWithTheSwitchOffSendsTheTemporarySerial();
    void createRefusedWithoutClientOrSerial();
    void update_data();
    void update();
    void failedSaveKeepsThePanel();
    void aCreateWhoseAnswerWasLostIsSentAgainWithItsKey();
    void deleteAsksWithTheExactText_data();
    void deleteAsksWithTheExactText();
    void deleteLeavesOrClosesThePanel();
    void deleteCancelledOrFailing();
    void newerLoadWinsOverAnOlderOneFinishingLast();
    void filtersChangedDuringALoadApplyToItsLists_data();
    void filtersChangedDuringALoadApplyToItsLists();
    void destroyedMidFlight_data();
    void destroyedMidFlight();
    void serviceGoneMidLoad();
    void openedWithAClient_data();
    void openedWithAClient();
    void argumentsOfTheLinks();

private:
    void serveLists();
    // A controller whose first load has been applied.
    std::unique_ptr<MachinesListController> loadedController();

    TestServer m_server;
    std::unique_ptr<ApiService> m_api;
};

void TestMachinesListController::initTestCase() {
    TestEnvironment::isolatePreferences();
    QVERIFY(m_server.listen());
    m_api = LoopbackApi::make(m_server, "/api", {.key = u"k3y"_s});
}

void TestMachinesListController::init() {
    Localization::instance()->setPreferredLanguages({u"en-US"_s});
    m_server.reset();
    SnackbarQueue::instance()->clear();
}

void TestMachinesListController::cleanup() {
    SnackbarQueue::instance()->clear();
}

void TestMachinesListController::serveLists() {
    m_server.on("GET", machinesPath, TestServer::Reply::json(200, machinesJson));
    m_server.on("GET", clientsPath, TestServer::Reply::json(200, clientsJson));
    m_server.on("GET", enumsPath, TestServer::Reply::json(200, enumsJson));
}

std::unique_ptr<MachinesListController> TestMachinesListController::loadedController() {
    serveLists();
    auto controller = std::make_unique<MachinesListController>(m_api.get());
    new QAbstractItemModelTester(controller->machines(),
                                 QAbstractItemModelTester::FailureReportingMode::QtTest, controller.get());
    controller->loadData();
    if (!QTest::qWaitFor([&] { return !controller->isLoading(); }) || !controller->loadError().isNull())
        return nullptr;
    m_server.clearLog();
    return controller;
}

void TestMachinesListController::loadsTheThreeListsOneAfterTheOther() {
    m_server.on("GET", machinesPath, TestServer::Reply::json(200, machinesJson, 600));
    m_server.on("GET", clientsPath, TestServer::Reply::json(200, clientsJson, 300));
    m_server.on("GET", enumsPath, TestServer::Reply::json(200, enumsJson));
    MachinesListController controller(m_api.get());
    controller.loadData();
    QVERIFY(controller.isLoading());
    // The clients are asked for only once the machines have answered, the enumerations once
    // the clients have.
    QTest::qWait(300);
    QCOMPARE(m_server.requests().size(), 1);
    QCOMPARE(m_server.requests().at(0).path(), machinesPath);
    QTRY_COMPARE(m_server.requests().size(), 2);
    QCOMPARE(m_server.requests().at(1).path(), clientsPath);
    QVERIFY(controller.isLoading());
    QTRY_VERIFY(!controller.isLoading());
    QCOMPARE(m_server.requests().size(), 3);
    QCOMPARE(m_server.requests().at(2).path(), enumsPath);
    QVERIFY(controller.loadError().isNull());

    // Without the machine in the recycle bin.
    QCOMPARE(controller.machineCount(), 7);
    QCOMPARE(shownSerials(controller), allInOrder);
    QCOMPARE(controller.allClients().size(), size_t(4));
    QVERIFY(controller.enums().has_value());
    QCOMPARE(controller.badgeCount(), 2);
}

void TestMachinesListController::failingFetchKeepsThePreviousLists_data() {
    QTest::addColumn<QByteArray>("path");
    QTest::addColumn<TestServer::Reply>("reply");
    QTest::addColumn<QString>("error");
    QTest::addColumn<bool>("connectionError");
    QTest::addColumn<int>("requests");

    int requests = 1;
    for (const QByteArray &path : {machinesPath, clientsPath, enumsPath}) {
        QTest::addRow("%s refused", path.constData())
            << path << TestServer::Reply::json(500, R"({"error":"boom"})") << u"ApiException: 500 - boom"_s
            << false << requests;
        QTest::addRow("%s dropped", path.constData())
            << path << TestServer::Reply::dropped() << QString() << true << requests;
        ++requests;
    }
    QTest::newRow("malformed machines")
        << machinesPath << TestServer::Reply::json(200, R"({"machines":[{"customer_id":"a"}]})") << QString()
        << false << 1;
}

void TestMachinesListController::failingFetchKeepsThePreviousLists() {
    QFETCH(QByteArray, path);
    QFETCH(TestServer::Reply, reply);
    QFETCH(QString, error);
    QFETCH(bool, connectionError);
    QFETCH(int, requests);

    auto controller = loadedController();
    QVERIFY(controller);
    controller->selectMachine(rowOf(*controller, u"SN-100"_s));
    controller->setSearchText(u"sn"_s);
    const QStringList before = shownSerials(*controller);

    m_server.on("GET", path, reply);
    controller->loadData();
    QVERIFY(controller->isLoading());
    QTRY_VERIFY(!controller->isLoading());
    QVERIFY(!controller->loadError().isNull());
    QCOMPARE(controller->loadError().isConnectionError(), connectionError);
    if (!error.isEmpty())
        QCOMPARE(controller->loadError().text(), error);
    // The failing fetch is the last one asked for; what was shown before stays, the panel too.
    QCOMPARE(m_server.requests().size(), requests);
    QCOMPARE(shownSerials(*controller), before);
    QCOMPARE(controller->machineCount(), 7);
    QCOMPARE(controller->selectedSerial(), u"SN-100"_s);
    QVERIFY(controller->isPanelOpen());

    // Retry: the error goes, the lists come.
    serveLists();
    controller->reload();
    QVERIFY(controller->loadError().isNull());
    QTRY_VERIFY(!controller->isLoading());
    QVERIFY(controller->loadError().isNull());
    QCOMPARE(shownSerials(*controller), before);
}

void TestMachinesListController::rowsShowTitleSubtitleAndBadges() {
    auto controller = loadedController();
    QVERIFY(controller);
    const QHash<int, QByteArray> names = controller->machines()->roleNames();
    QCOMPARE(names.value(MachineListModel::TitleRole), QByteArray("title"));
    QCOMPARE(names.value(MachineListModel::CriticalEntriesRole), QByteArray("criticalEntries"));

    struct Row {
        QString serial, title, subtitle;
        QStringList critical, friction, comfort;
    };
    const Row rows[] = {
        {u"uid:mt-default:generic:default"_s,
         u"uid:mt-default:generic:default"_s,
         u"zeta cafe"_s,
         {u"Apply actual serial number"_s},
         {u"Location missing"_s},
         {u"Type missing"_s}},
        {u"brew-777"_s, u"Espresso – brew-777"_s, u"Acme Corp • Lobby"_s, {}, {}, {}},
        // A client ID that names no client shows itself.
        {u"SN-300"_s, u"Espresso – SN-300"_s, u"C9 • Lobby"_s, {u"Client deleted"_s}, {}, {}},
        {u"SN-100"_s, u"Espresso – SN-100"_s, u"Nordic Brew • Hall"_s, {}, {}, {}},
        {u"SN-400"_s, u"Espresso – SN-400"_s, u"Nordic Brew • bar"_s, {}, {}, {}},
        // Without customer ID: the location alone.
        {u"SN-500"_s, u"Grinder – SN-500"_s, u"Terrace"_s, {}, {}, {}},
        {u"SN-200"_s, u"Grinder – SN-200"_s, u"Acme Corp • Lobby"_s, {}, {}, {}},
    };
    for (int i = 0; i < 7; ++i) {
        const Row &row = rows[i];
        QCOMPARE(role(*controller, i, MachineListModel::SerialNumberRole).toString(), row.serial);
        QCOMPARE(role(*controller, i, MachineListModel::TitleRole).toString(), row.title);
        QCOMPARE(role(*controller, i, MachineListModel::SubtitleRole).toString(), row.subtitle);
        QCOMPARE(role(*controller, i, MachineListModel::CriticalEntriesRole).toStringList(), row.critical);
        QCOMPARE(role(*controller, i, MachineListModel::FrictionEntriesRole).toStringList(), row.friction);
        QCOMPARE(role(*controller, i, MachineListModel::ComfortEntriesRole).toStringList(), row.comfort);
        QCOMPARE(role(*controller, i, MachineListModel::SelectedRole).toBool(), false);
    }

    // Title and subtitle rules beyond the fixture: an empty type name, "-" and unknown slugs.
    QCOMPARE(MachineListModel::titleOf(Machine{.serialNumber = u"X"_s, .machineTypeName = u""_s}), u"X"_s);
    const MachineListModel *model = controller->machines();
    QCOMPARE(model->siteLocationName(std::nullopt), u"-"_s);
    QCOMPARE(model->siteLocationName(u"site:unknown"_s), u"site:unknown"_s);
    QCOMPARE(model->subtitleOf(Machine{.serialNumber = u"X"_s}), QString());
    QCOMPARE(model->subtitleOf(Machine{.serialNumber = u"X"_s, .customerId = u""_s, .siteLocation = u"-"_s}),
             QString());

    // The badges' short texts: one per badge shown, empty for the others.
    const auto labels = [&](int row) {
        return QStringList{role(*controller, row, MachineListModel::CriticalLabelRole).toString(),
                           role(*controller, row, MachineListModel::FrictionLabelRole).toString(),
                           role(*controller, row, MachineListModel::ComfortLabelRole).toString()};
    };
    QCOMPARE(labels(0), (QStringList{u"Temporary serial"_s, u"No location"_s, u"No type"_s}));
    QCOMPARE(labels(1), QStringList(3));
    QCOMPARE(labels(2), (QStringList{u"Client deleted"_s, QString(), QString()}));

    // The badge texts follow the language.
    QSignalSpy changed(controller->machines(), &QAbstractItemModel::dataChanged);
    Localization::instance()->setPreferredLanguages({u"fr-FR"_s});
    QVERIFY(changed.count() >= 1);
    QVERIFY(changed.last().at(2).value<QList<int>>().contains(MachineListModel::CriticalLabelRole));
    QCOMPARE(role(*controller, 0, MachineListModel::CriticalEntriesRole).toStringList(),
             QStringList{u"Appliquer le vrai n° de série"_s});
    QCOMPARE(labels(0), (QStringList{u"Serial temporaire"_s, u"Sans emplacement"_s, u"Sans type"_s}));
}

void TestMachinesListController::search_data() {
    QTest::addColumn<QString>("query");
    QTest::addColumn<QStringList>("shown");

    QTest::newRow("empty: every machine") << QString() << allInOrder;
    QTest::newRow("brew: the client Nordic Brew and the serial brew-777")
        << u"brew"_s << QStringList{u"brew-777"_s, u"SN-100"_s, u"SN-400"_s};
    QTest::newRow("upper case") << u"NORDIC"_s << QStringList{u"SN-100"_s, u"SN-400"_s};
    QTest::newRow("serial, lower-cased") << u"sn-2"_s << QStringList{u"SN-200"_s};
    QTest::newRow("type name") << u"grind"_s << QStringList{u"SN-500"_s, u"SN-200"_s};
    QTest::newRow("a location name finds nothing") << u"lobby"_s << QStringList();
    QTest::newRow("an unknown client ID is its own name") << u"c9"_s << QStringList{u"SN-300"_s};
    QTest::newRow("not trimmed") << u"brew "_s << QStringList();
    QTest::newRow("the recycle bin is never searched") << u"sn-del"_s << QStringList();
    QTest::newRow("a deleted type name is no type") << u"old type"_s << QStringList();
}

void TestMachinesListController::search() {
    QFETCH(QString, query);
    QFETCH(QStringList, shown);

    auto controller = loadedController();
    QVERIFY(controller);
    QSignalSpy searchChanged(controller.get(), &MachinesListController::searchTextChanged);
    controller->setSearchText(query);
    QCOMPARE(searchChanged.count(), query.isEmpty() ? 0 : 1);
    QCOMPARE(shownSerials(*controller), shown);
    // The count pill counts all machines, whatever the search.
    QCOMPARE(controller->machineCount(), 7);
}

// Client and type names are searched without case and accents, both ways.
void TestMachinesListController::searchIgnoresAccents() {
    const MachineFilterIndex index(
        {Machine{.serialNumber = u"SN-É1"_s, .customerId = u"h"_s, .machineTypeName = u"Crème"_s},
         Machine{.serialNumber = u"SN-2"_s, .customerId = u"c"_s, .machineTypeName = u"Creme"_s}},
        {Client{.customerId = u"h"_s, .name = u"Hôtel du Parc"_s},
         Client{.customerId = u"c"_s, .name = u"Cafe"_s}},
        {});
    const auto shownFor = [&](const QString &typed) {
        MachineFilterState state;
        state.searchText = typed;
        return index.apply(state).shown.size();
    };
    QCOMPARE(shownFor(u"hotel"_s), size_t(1));
    QCOMPARE(shownFor(u"CRÈME"_s), size_t(2));
    QCOMPARE(shownFor(u"café"_s), size_t(1));
    QCOMPARE(shownFor(u"sn-e"_s), size_t(1));
}

void TestMachinesListController::orderByTypeThenClientName() {
    auto controller = loadedController();
    QVERIFY(controller);
    // Without type first; Espresso by client name, the unknown C9 sorting by its ID between
    // "acme corp" and "nordic brew"; Grinder with the machine without client ("") first.
    QCOMPARE(shownSerials(*controller), allInOrder);

    // Character codes: an upper-case name sorts by its lower-cased form, not before others.
    MachineFilterIndex index(
        {Machine{.serialNumber = u"a"_s, .customerId = u"x"_s, .machineTypeName = u"beta"_s},
         Machine{.serialNumber = u"b"_s, .customerId = u"y"_s, .machineTypeName = u"Alpha"_s},
         Machine{.serialNumber = u"c"_s, .customerId = u"z"_s, .machineTypeName = u"alpha"_s}},
        {Client{.customerId = u"y"_s, .name = u"Zed"_s}, Client{.customerId = u"z"_s, .name = u"amy"_s}}, {});
    const MachineFilterResult result = index.apply({});
    QCOMPARE(result.shown, (std::vector<int>{2, 1, 0}));
}

void TestMachinesListController::facetListsCountWhatTheOtherFiltersLeave() {
    auto controller = loadedController();
    QVERIFY(controller);
    // Clients by name (the unknown C9 by its ID), the machine without client not counted but
    // in "All"; types by name.
    QCOMPARE(describe(controller->clientFacets(), true),
             (QStringList{u"All=7"_s, u"Acme Corp=2"_s, u"C9=1"_s, u"Nordic Brew=2"_s, u"zeta cafe=1"_s}));
    QCOMPARE(describe(controller->typeFacets(), true),
             (QStringList{u"All=7"_s, u"Espresso=4"_s, u"Grinder=2"_s}));
    QCOMPARE(values(controller->clientFacets()), (QStringList{u"0"_s, u"1"_s, u"2"_s, u"3"_s, u"4"_s}));
    QCOMPARE(controller->clientFacetRow(), 0);

    // The type entries count only machines matching the search, the client facet and the badge
    // filter; the client entries ignore the client facet itself.
    QSignalSpy facets(controller.get(), &MachinesListController::facetsChanged);
    controller->chooseClientFacet(facetRow(controller->clientFacets(), u"Nordic Brew"_s));
    QCOMPARE(facets.count(), 1);
    QCOMPARE(controller->clientFacet(), std::optional<QString>(u"C1"_s));
    QCOMPARE(controller->clientFacetRow(), 3);
    QCOMPARE(shownSerials(*controller), (QStringList{u"SN-100"_s, u"SN-400"_s}));
    QCOMPARE(describe(controller->typeFacets(), true), (QStringList{u"All=2"_s, u"Espresso=2"_s}));
    QCOMPARE(describe(controller->clientFacets(), true),
             (QStringList{u"All=7"_s, u"Acme Corp=2"_s, u"C9=1"_s, u"Nordic Brew=2"_s, u"zeta cafe=1"_s}));

    controller->chooseClientFacet(0);
    controller->chooseTypeFacet(facetRow(controller->typeFacets(), u"Espresso"_s));
    QCOMPARE(controller->typeFacet(), std::optional<QString>(u"Espresso"_s));
    QCOMPARE(describe(controller->clientFacets(), true),
             (QStringList{u"All=4"_s, u"Acme Corp=1"_s, u"C9=1"_s, u"Nordic Brew=2"_s}));
    controller->setSearchText(u"sn"_s);
    QCOMPARE(describe(controller->clientFacets(), true),
             (QStringList{u"All=3"_s, u"C9=1"_s, u"Nordic Brew=2"_s}));
    controller->setBadgesOnly(true);
    QCOMPARE(describe(controller->clientFacets(), true), (QStringList{u"All=1"_s, u"C9=1"_s}));
    QCOMPARE(describe(controller->typeFacets(), true), (QStringList{u"All=1"_s, u"Espresso=1"_s}));

    // "All" in French.
    Localization::instance()->setPreferredLanguages({u"fr-FR"_s});
    QCOMPARE(controller->clientFacets()->entries().front().text, u"Tous"_s);

    // Values are first told apart by where their characters lie: equal texts in storage of
    // their own still make one facet, and a facet value finds them all.
    const QString shared = u"C1"_s;
    const std::vector<Machine> machines{
        Machine{.serialNumber = u"a"_s, .customerId = shared, .machineTypeName = u"Espresso"_s},
        Machine{.serialNumber = u"b"_s,
                .customerId = QString(shared.constData(), 2),
                .machineTypeName = QString(u"Espresso"_s.constData(), 8)},
        Machine{.serialNumber = u"c"_s, .customerId = shared, .machineTypeName = u"Grinder"_s},
        Machine{.serialNumber = u"d"_s, .customerId = QString(u"C2"_s.constData(), 2)},
        Machine{.serialNumber = u"e"_s, .customerId = QString(u"C2"_s.constData(), 2)}};
    const MachineFilterIndex index(machines, {Client{.customerId = u"C1"_s, .name = u"One"_s}}, {});
    const MachineFilterResult all = index.apply({});
    QCOMPARE(all.clientFacets,
             (std::vector<MachineFacetEntry>{{u"C2"_s, u"C2"_s, 2}, {u"C1"_s, u"One"_s, 3}}));
    QCOMPARE(all.typeFacets, (std::vector<MachineFacetEntry>{{u"Espresso"_s, u"Espresso"_s, 2},
                                                             {u"Grinder"_s, u"Grinder"_s, 1}}));
    MachineFilterState narrowed;
    narrowed.clientFacet = QString(u"C1"_s.constData(), 2);
    narrowed.typeFacet = u"Espresso"_s;
    QCOMPARE(index.apply(narrowed).shown.size(), size_t(2));
}

void TestMachinesListController::facetsClearThemselves() {
    auto controller = loadedController();
    QVERIFY(controller);
    QSignalSpy facets(controller.get(), &MachinesListController::facetsChanged);

    // The client facet C1, then a search no machine of C1 matches: back to "All", and the list
    // shows every machine matching the search.
    controller->chooseClientFacet(facetRow(controller->clientFacets(), u"Nordic Brew"_s));
    controller->setSearchText(u"acme"_s);
    QCOMPARE(controller->clientFacet(), std::nullopt);
    QCOMPARE(controller->clientFacetRow(), 0);
    QCOMPARE(shownSerials(*controller), (QStringList{u"brew-777"_s, u"SN-200"_s}));
    QCOMPARE(facets.count(), 2);
    // Clearing the search does not bring it back.
    controller->setSearchText(QString());
    QCOMPARE(controller->clientFacet(), std::nullopt);

    // The type facet Grinder, then a search no Grinder matches: the type facet goes.
    controller->chooseTypeFacet(facetRow(controller->typeFacets(), u"Grinder"_s));
    QCOMPARE(shownSerials(*controller), (QStringList{u"SN-500"_s, u"SN-200"_s}));
    controller->setSearchText(u"brew"_s);
    QCOMPARE(controller->typeFacet(), std::nullopt);
    QCOMPARE(controller->typeFacetRow(), 0);
    QCOMPARE(shownSerials(*controller), (QStringList{u"brew-777"_s, u"SN-100"_s, u"SN-400"_s}));

    // Step 1 comes first: with the type facet Grinder, choosing Nordic Brew (which has no
    // Grinder) clears the client facet and keeps the type.
    controller->setSearchText(QString());
    controller->chooseTypeFacet(facetRow(controller->typeFacets(), u"Grinder"_s));
    controller->setClientFacet(u"C1"_s);
    QCOMPARE(controller->clientFacet(), std::nullopt);
    QCOMPARE(controller->typeFacet(), std::optional<QString>(u"Grinder"_s));

    // The badge filter clears a facet too: Acme Corp has no machine with badges.
    controller->setTypeFacet(std::nullopt);
    controller->setClientFacet(u"C2"_s);
    QCOMPARE(controller->clientFacet(), std::optional<QString>(u"C2"_s));
    controller->setBadgesOnly(true);
    QCOMPARE(controller->clientFacet(), std::nullopt);
    QCOMPARE(shownSerials(*controller), (QStringList{u"uid:mt-default:generic:default"_s, u"SN-300"_s}));

    // A facet value no machine has at all is cleared at once.
    controller->setBadgesOnly(false);
    controller->setTypeFacet(u"Nothing"_s);
    QCOMPARE(controller->typeFacet(), std::nullopt);
    QCOMPARE(shownSerials(*controller), allInOrder);
}

void TestMachinesListController::badgeChipCountsWithTheFilterOn() {
    auto controller = loadedController();
    QVERIFY(controller);
    QSignalSpy badgeCount(controller.get(), &MachinesListController::badgeCountChanged);
    QCOMPARE(controller->badgeCount(), 2);
    controller->setBadgesOnly(true);
    QCOMPARE(shownSerials(*controller), (QStringList{u"uid:mt-default:generic:default"_s, u"SN-300"_s}));
    QCOMPARE(controller->badgeCount(), 2);

    controller->setSearchText(u"sn-3"_s);
    QCOMPARE(controller->badgeCount(), 1);
    QCOMPARE(shownSerials(*controller), QStringList{u"SN-300"_s});
    // None left: the chip goes (count 0) while the filter stays on, and nothing is listed
    // ("No results for these filters": there are machines).
    controller->setSearchText(u"brew"_s);
    QCOMPARE(controller->badgeCount(), 0);
    QVERIFY(controller->badgesOnly());
    QVERIFY(shownSerials(*controller).isEmpty());
    QCOMPARE(controller->machineCount(), 7);
    QCOMPARE(badgeCount.count(), 2);

    // The facets count in, the filter does not: Nordic Brew has none.
    controller->setSearchText(QString());
    controller->setBadgesOnly(false);
    controller->setClientFacet(u"C1"_s);
    QCOMPARE(controller->badgeCount(), 0);
    controller->setClientFacet(u"C3"_s);
    QCOMPARE(controller->badgeCount(), 1);

    // A load keeps the search, the facets and the filter and applies them to the new lists.
    controller->setBadgesOnly(true);
    controller->loadData();
    QTRY_VERIFY(!controller->isLoading());
    QCOMPARE(shownSerials(*controller), QStringList{u"uid:mt-default:generic:default"_s});
    QCOMPARE(controller->clientFacet(), std::optional<QString>(u"C3"_s));
}

// The three places that show the badge rules, handed one load: the dashboard's machine
// counts, the machines list's badge chip and badges-only filter, and the badges of each row.
// They must agree machine by machine, and come to the counts each row expects, whether the
// texts of a load share their storage or not, and with clients, types and locations in the
// recycle bin still named by machines.
void TestMachinesListController::badgePathsAgree_data() {
    QTest::addColumn<BadgeFleet>("fleet");
    QTest::addColumn<QString>("counts");

    const auto client = [](const QString &id, bool deleted = false) {
        return Client{.customerId = id,
                      .name = u"Client "_s + id,
                      .deletedAt = deleted ? std::optional<QString>(u"2025-01-05"_s) : std::nullopt};
    };
    const auto type = [](const QString &name, bool deleted = false) {
        return MachineType{u"MT-"_s + name, name,
                           deleted ? std::optional<QString>(u"2025-02-01"_s) : std::nullopt};
    };
    const auto location = [](const QString &slug, bool deleted = false) {
        return SiteLocation{slug, u"Place "_s + slug, std::nullopt,
                            deleted ? std::optional<QString>(u"2025-03-01"_s) : std::nullopt};
    };

    // One text shared by several machines, as a reader may hand them over, and the same
    // characters again in storage of their own.
    const QString c1 = u"C1"_s;
    const QString espresso = u"Espresso"_s;
    const QString lobby = u"site-lobby"_s;
    const QString gone = u"site:gone"_s;
    const std::vector<Machine> mixed{
        Machine{
            .serialNumber = u"SN-1"_s, .customerId = c1, .machineTypeName = espresso, .siteLocation = lobby},
        Machine{.serialNumber = u"SN-1:2"_s,
                .customerId = c1,
                .machineTypeName = espresso,
                .siteLocation = lobby},
        Machine{.serialNumber = u"uid:a:b:c"_s,
                .customerId = u"C9"_s,
                .machineTypeName = u"type:default"_s,
                .siteLocation = u"site:default"_s},
        Machine{.serialNumber = u"SN-2"_s,
                .customerId = u""_s,
                .machineTypeName = u"Gone"_s,
                .siteLocation = gone},
        Machine{.serialNumber = u"SN-3"_s,
                .customerId = u"C9"_s,
                .machineTypeName = u""_s,
                .siteLocation = u""_s},
        Machine{.serialNumber = u"SN-4"_s},
        // In the recycle bin itself: counted nowhere, listed nowhere.
        Machine{.serialNumber = u"SN-5:1"_s,
                .customerId = u"C9"_s,
                .machineTypeName = espresso,
                .siteLocation = lobby,
                .deletedAt = u"2025"_s},
        // Its client, type and location are in the recycle bin.
        Machine{.serialNumber = u"SN-6"_s,
                .customerId = u"C8"_s,
                .machineTypeName = u"Gone"_s,
                .siteLocation = gone},
        Machine{.serialNumber = u"SN-7"_s,
                .customerId = copyOf(u"C9"_s),
                .machineTypeName = copyOf(espresso),
                .siteLocation = copyOf(gone)},
        Machine{.serialNumber = u"SN-8"_s,
                .customerId = copyOf(c1),
                .machineTypeName = copyOf(espresso),
                .siteLocation = copyOf(lobby)},
        // One problem each: a type, a location, a client in the recycle bin; a temporary serial.
        Machine{
            .serialNumber = u"SN-9"_s, .customerId = c1, .machineTypeName = u"Gone"_s, .siteLocation = lobby},
        Machine{.serialNumber = u"SN-10"_s,
                .customerId = u"C2"_s,
                .machineTypeName = espresso,
                .siteLocation = copyOf(gone)},
        Machine{.serialNumber = u"SN-11"_s,
                .customerId = u"C8"_s,
                .machineTypeName = espresso,
                .siteLocation = lobby},
        Machine{.serialNumber = u"uid:mt-1:generic:1"_s,
                .customerId = u"C2"_s,
                .machineTypeName = espresso,
                .siteLocation = lobby},
    };
    BadgeFleet records{
        .clients = {client(copyOf(c1)), client(u"C2"_s), client(u"C8"_s, true)},
        .enums = EnumsData{.machineTypes = {type(copyOf(espresso)), type(u"Gone"_s, true)},
                           .siteLocations = {location(copyOf(lobby)), location(copyOf(gone), true)}},
        .machines = mixed,
    };
    QTest::newRow("shared and unshared texts, records in the bin")
        << records << badgeCounts(1, 2, 5, 7, 6, 11);

    // No active client and no enumerations: every orphan rule is off, the missing values count.
    QTest::newRow("no reference sets")
        << BadgeFleet{.clients = {client(u"C8"_s, true)}, .enums = {}, .machines = mixed}
        << badgeCounts(1, 2, 0, 3, 3, 5);

    // Thousands of distinct values, each held by several machines, every other machine with its
    // own copy of the text; the clients and locations past the first 1000 and 700 in the bin.
    BadgeFleet large;
    QStringList ids;
    QStringList places;
    for (int i = 0; i < 1500; ++i) {
        ids << u"C"_s + QString::number(i);
        large.clients.push_back(client(copyOf(ids.last()), i >= 1000));
    }
    for (int i = 0; i < 1300; ++i) {
        places << u"site-"_s + QString::number(i);
        large.enums.siteLocations.push_back(location(copyOf(places.last()), i >= 700));
    }
    large.enums.machineTypes = {type(u"Espresso"_s)};
    int unassigned = 0;
    int noLocation = 0;
    int withBadges = 0;
    for (int i = 0; i < 6000; ++i) {
        const QString &id = ids[i % 1500];
        const QString &place = places[i % 1300];
        large.machines.push_back(Machine{.serialNumber = u"SN-"_s + QString::number(i),
                                         .customerId = i % 2 ? copyOf(id) : id,
                                         .machineTypeName = espresso,
                                         .siteLocation = i % 2 ? copyOf(place) : place});
        unassigned += i % 1500 >= 1000;
        noLocation += i % 1300 >= 700;
        withBadges += i % 1500 >= 1000 || i % 1300 >= 700;
    }
    QTest::newRow("thousands of values") << large << badgeCounts(0, 0, unassigned, noLocation, 0, withBadges);
}

void TestMachinesListController::badgePathsAgree() {
    QFETCH(BadgeFleet, fleet);
    QFETCH(QString, counts);

    // The dashboard, with the lists as its load keeps them: the clients and machines without
    // deletion time, the names of the active types and the slugs of the active locations.
    std::vector<Client> activeClients = fleet.clients;
    std::erase_if(activeClients, [](const Client &client) { return client.isDeleted(); });
    std::vector<Machine> activeMachines = fleet.machines;
    std::erase_if(activeMachines, [](const Machine &machine) { return machine.isDeleted(); });
    const DashboardHomeController::BadgeCounts dashboard = DashboardHomeController::countBadges(
        activeClients, activeMachines, MachineBadgeContext::activeTypeNamesOf(fleet.enums.machineTypes),
        MachineBadgeContext::activeLocationSlugsOf(fleet.enums.siteLocations));

    // The machines list, handed the same load; every active machine is listed.
    MachinesListController controller(m_api.get());
    controller.applyLists(fleet.machines, fleet.clients, fleet.enums);
    QCOMPARE(controller.machines()->count(), int(activeMachines.size()));

    // The badges of each row, counted as the dashboard counts them.
    const AppLocalizations &texts = *Localization::instance()->app();
    int duplicate = 0;
    int temporary = 0;
    int unassigned = 0;
    int noLocation = 0;
    int noType = 0;
    QStringList withBadges;
    for (int row = 0; row < controller.machines()->count(); ++row) {
        const QStringList critical =
            role(controller, row, MachineListModel::CriticalEntriesRole).toStringList();
        const QStringList friction =
            role(controller, row, MachineListModel::FrictionEntriesRole).toStringList();
        const QStringList comfort =
            role(controller, row, MachineListModel::ComfortEntriesRole).toStringList();
        duplicate += !critical.isEmpty() && critical.first().startsWith(texts.duplicatesHeading());
        temporary += critical.contains(texts.applyActualSerial());
        unassigned += critical.contains(texts.badgeClientDeleted());
        noLocation += !friction.isEmpty();
        noType += !comfort.isEmpty();
        if (!critical.isEmpty() || !friction.isEmpty() || !comfort.isEmpty())
            withBadges << controller.machines()->recordAt(row).serialNumber;
    }
    QCOMPARE(badgeCounts(duplicate, temporary, unassigned, noLocation, noType, int(withBadges.size())),
             counts);
    QCOMPARE(badgeCounts(dashboard.duplicate, dashboard.temporary, dashboard.unassigned, dashboard.noLocation,
                         dashboard.noType, int(withBadges.size())),
             counts);

    // The chip counts those rows, and the badges-only filter lists exactly them.
    QCOMPARE(controller.badgeCount(), int(withBadges.size()));
    controller.setBadgesOnly(true);
    QStringList filtered = shownSerials(controller);
    filtered.sort();
    withBadges.sort();
    QCOMPARE(filtered, withBadges);

    // Each problem filter lists as many machines as the dashboard counts for that problem.
    controller.setBadgesOnly(false);
    const QList<std::pair<QString, int>> perProblem{{u"duplicateSerial"_s, dashboard.duplicate},
                                                    {u"temporarySerial"_s, dashboard.temporary},
                                                    {u"unassigned"_s, dashboard.unassigned},
                                                    {u"noLocation"_s, dashboard.noLocation},
                                                    {u"noType"_s, dashboard.noType}};
    for (const auto &[problem, count] : perProblem) {
        controller.setProblem(problem);
        QCOMPARE(controller.problem(), problem);
        QCOMPARE(controller.machines()->count(), count);
    }
}

void TestMachinesListController::problemFilterCombinesWithSearchAndFacets() {
    auto controller = loadedController();
    QVERIFY(controller);
    QSignalSpy problemChanged(controller.get(), &MachinesListController::problemChanged);

    controller->setProblem(u"unassigned"_s);
    QCOMPARE(problemChanged.size(), 1);
    QCOMPARE(controller->problemLabel(), u"Unassigned"_s);
    QCOMPARE(shownSerials(*controller), QStringList{u"SN-300"_s});
    // The chip of the badges still counts every machine with badges the search and facets leave.
    QCOMPARE(controller->badgeCount(), 2);
    // The facet lists count what the problem filter leaves.
    QCOMPARE(describe(controller->clientFacets(), true), (QStringList{u"All=1"_s, u"C9=1"_s}));

    // With the search: a text of the machine's client keeps it, another one leaves nothing.
    controller->setProblem(u"noType"_s);
    controller->setSearchText(u"zeta"_s);
    QCOMPARE(shownSerials(*controller), QStringList{u"uid:mt-default:generic:default"_s});
    controller->setSearchText(u"brew"_s);
    QCOMPARE(shownSerials(*controller), QStringList());
    controller->setSearchText(QString());

    // With a client facet: a facet of a machine without the problem is cleared as no machine
    // passing the other tests has it.
    controller->setClientFacet(u"C1"_s);
    QCOMPARE(controller->clientFacet(), std::nullopt);
    QCOMPARE(shownSerials(*controller), QStringList{u"uid:mt-default:generic:default"_s});

    // Removed: every machine again; an unknown identifier is no filter.
    controller->clearProblem();
    QCOMPARE(controller->problem(), QString());
    QCOMPARE(controller->problemLabel(), QString());
    QCOMPARE(shownSerials(*controller), allInOrder);
    controller->setProblem(u"somethingElse"_s);
    QCOMPARE(controller->problem(), QString());
    QCOMPARE(shownSerials(*controller), allInOrder);

    // The chip's text follows the language.
    controller->setProblem(u"noLocation"_s);
    Localization::instance()->setPreferredLanguages({u"fr-FR"_s});
    QCOMPARE(controller->problemLabel(), u"Sans emplacement"_s);
}

void TestMachinesListController::fixNext_data() {
    QTest::addColumn<QString>("problem");
    QTest::addColumn<QStringList>("withoutType");
    QTest::addColumn<QString>("edited");
    QTest::addColumn<std::function<void(MachinesListController &)>>("change");
    QTest::addColumn<QString>("selectedAfter");

    using Change = std::function<void(MachinesListController &)>;
    const Change pickType = [](MachinesListController &c) { c.chooseFormType(u"MT-1"_s); };
    const Change moveOnly = [](MachinesListController &c) { c.chooseFormLocation(u"site-terrace"_s); };
    const Change realSerial = [](MachinesListController &c) {
        c.setSerialKnown(true);
        c.setSerialText(u"SN-REAL"_s);
    };
    // NT-A, NT-B and NT-C have no type and are listed in this order (by client name); NT-B
    // and NT-C also have a temporary serial in the rows that rename them.
    const QStringList three{u"NT-A"_s, u"NT-B"_s, u"NT-C"_s};
    QTest::newRow("fixed: the row that followed it")
        << u"noType"_s << three << u"NT-A"_s << pickType << u"NT-B"_s;
    QTest::newRow("not fixed: it stays selected")
        << u"noType"_s << three << u"NT-B"_s << moveOnly << u"NT-B"_s;
    QTest::newRow("the last row fixed: the first one")
        << u"noType"_s << three << u"NT-C"_s << pickType << u"NT-A"_s;
    QTest::newRow("the only one fixed: the panel closed")
        << u"noType"_s << QStringList{u"NT-B"_s} << u"NT-B"_s << pickType << QString();
    QTest::newRow("a temporary serial replaced: the next temporary one")
        << u"temporarySerial"_s << QStringList{u"uid:NT-A"_s, u"uid:NT-B"_s, u"uid:NT-C"_s} << u"uid:NT-A"_s
        << realSerial << u"uid:NT-B"_s;
    QTest::newRow("without a problem filter: the panel closes")
        << QString() << three << u"NT-A"_s << pickType << QString();
}

void TestMachinesListController::fixNext() {
    QFETCH(QString, problem);
    QFETCH(QStringList, withoutType);
    QFETCH(QString, edited);
    QFETCH(std::function<void(MachinesListController &)>, change);
    QFETCH(QString, selectedAfter);

    // The server holds the machines and applies each update to them, as the main server would:
    // the type chosen, the location chosen, the new serial.
    struct Held {
        QString serial;
        QString customerId;
        QString typeId;
        QString location = u"site-lobby"_s;
    };
    auto held = std::make_shared<QList<Held>>();
    const QStringList clientOf{u"C2"_s, u"C1"_s, u"C3"_s}; // Acme, Nordic, zeta: the order shown
    const QStringList names{u"NT-A"_s, u"NT-B"_s, u"NT-C"_s};
    for (qsizetype i = 0; i < names.size(); ++i) {
        const auto without = std::find_if(withoutType.begin(), withoutType.end(),
                                          [&](const QString &serial) { return serial.endsWith(names[i]); });
        if (without != withoutType.end())
            held->append({*without, clientOf[i], QString()});
        else
            held->append({names[i], clientOf[i], u"MT-2"_s});
    }
    held->append({u"SN-OK"_s, u"C1"_s, u"MT-1"_s});
    const auto machines = [held](const TestServer::Request &) {
        JsonValue::Array list;
        for (const Held &machine : *held) {
            const QString typeName = machine.typeId.isEmpty()    ? QString()
                                     : machine.typeId == u"MT-1" ? u"Espresso"_s
                                                                 : u"Grinder"_s;
            list.emplace_back(JsonValue::object(
                {{u"serial_number"_s, JsonValue(machine.serial)},
                 {u"customer_id"_s, JsonValue(machine.customerId)},
                 {u"machine_type_id"_s, typeName.isEmpty() ? JsonValue() : JsonValue(machine.typeId)},
                 {u"machine_type_name"_s, typeName.isEmpty() ? JsonValue() : JsonValue(typeName)},
                 {u"site_location"_s, JsonValue(machine.location)}}));
        }
        return TestServer::Reply::json(
            200, JsonValue(JsonValue::Object{{u"machines"_s, JsonValue(std::move(list))}}).serialize());
    };
    m_server.on("GET", machinesPath, machines);
    m_server.on("GET", clientsPath, TestServer::Reply::json(200, clientsJson));
    m_server.on("GET", enumsPath, TestServer::Reply::json(200, enumsJson));
    m_server.onPrefix("PUT", adminMachines + '/', [held](const TestServer::Request &request) {
        const QString serial = QUrl::fromPercentEncoding(request.path().mid(adminMachines.size() + 1));
        const JsonValue::Object body = bodyOf(request);
        for (Held &machine : *held) {
            if (machine.serial != serial)
                continue;
            machine.typeId = textOf(body, u"machine_type_id"_s);
            machine.location = textOf(body, u"site_location"_s);
            if (const JsonValue *renamed = findMember(body, u"serial_number"))
                machine.serial = renamed->asString();
        }
        return TestServer::Reply::json(200, "{}");
    });

    MachinesListController controller(m_api.get());
    controller.setProblem(problem);
    controller.loadData();
    QTRY_VERIFY(!controller.isLoading());
    QCOMPARE(shownSerials(controller).mid(0, withoutType.size()), withoutType);

    controller.selectMachine(rowOf(controller, edited));
    QCOMPARE(controller.selectedSerial(), edited);
    change(controller);
    controller.saveMachine();
    QTRY_VERIFY(!controller.isSaving());
    QTRY_VERIFY(!controller.isLoading());
    QVERIFY(controller.loadError().isNull());
    QCOMPARE(m_server.requestsTo("GET", machinesPath).size(), 2);

    QCOMPARE(controller.selectedSerial(), selectedAfter);
    QCOMPARE(controller.isPanelOpen(), !selectedAfter.isEmpty());
    if (selectedAfter.isEmpty())
        return;
    // The panel holds the selected machine as the reload delivered it, nothing typed yet.
    QCOMPARE(controller.selectedRow(), rowOf(controller, selectedAfter));
    QCOMPARE(controller.serialText(), selectedAfter);
    const auto after = std::find_if(held->begin(), held->end(),
                                    [&](const Held &machine) { return machine.serial == selectedAfter; });
    QVERIFY(after != held->end());
    QCOMPARE(controller.formLocation(), after->location);
    QVERIFY(!controller.hasUnsavedInput());
}

void TestMachinesListController::selectArgument_data() {
    QTest::addColumn<QVariant>("argument");
    // Given as the screen opens (before its load), or to the screen already loaded.
    QTest::addColumn<bool>("beforeLoad");
    // The machine selected, and the client of its panel; empty for none.
    QTest::addColumn<QString>("selected");
    QTest::addColumn<QString>("formClient");

    const auto select = [](const QString &serial) { return QVariant(QVariantMap{{u"select"_s, serial}}); };
    QTest::newRow("as the screen opens") << select(u"SN-200"_s) << true << u"SN-200"_s << u"C2"_s;
    QTest::newRow("to the screen already loaded") << select(u"SN-400"_s) << false << u"SN-400"_s << u"C1"_s;
    QTest::newRow("a temporary serial") << select(u"uid:mt-default:generic:default"_s) << true
                                        << u"uid:mt-default:generic:default"_s << u"C3"_s;
    QTest::newRow("beside a key it does not know")
        << QVariant(QVariantMap{{u"select"_s, u"SN-500"_s}, {u"unknown"_s, u"x"_s}}) << true << u"SN-500"_s
        << QString();
    QTest::newRow("no select key") << QVariant(QVariantMap{{u"unknown"_s, u"SN-100"_s}}) << true << QString()
                                   << QString();
    QTest::newRow("no argument") << QVariant() << true << QString() << QString();
    QTest::newRow("no such serial") << select(u"SN-999"_s) << true << QString() << QString();
    QTest::newRow("a machine in the recycle bin") << select(u"SN-DEL"_s) << true << QString() << QString();
    QTest::newRow("no such serial, once loaded") << select(u"sn-100"_s) << false << QString() << QString();
}

void TestMachinesListController::selectArgument() {
    QFETCH(QVariant, argument);
    QFETCH(bool, beforeLoad);
    QFETCH(QString, selected);
    QFETCH(QString, formClient);

    serveLists();
    MachinesListController controller(m_api.get());
    QSignalSpy reveal(&controller, &MachinesListController::revealRequested);
    if (beforeLoad)
        controller.openWithArgument(argument);
    controller.loadData();
    QVERIFY(controller.isLoading());
    QVERIFY(!controller.isPanelOpen());
    QTRY_VERIFY(!controller.isLoading());
    QVERIFY(controller.loadError().isNull());
    if (!beforeLoad)
        controller.openWithArgument(argument);

    QCOMPARE(controller.selectedSerial(), selected);
    QCOMPARE(controller.isEditing(), !selected.isEmpty());
    QCOMPARE(controller.formClient(), formClient);
    if (selected.isEmpty()) {
        QCOMPARE(reveal.count(), 0);
    } else {
        QCOMPARE(controller.serialText(), selected);
        QCOMPARE(reveal.count(), 1);
        QCOMPARE(reveal.at(0).at(0).toInt(), rowOf(controller, selected));
        QCOMPARE(role(controller, rowOf(controller, selected), MachineListModel::SelectedRole).toBool(),
                 true);
    }

    // Only once: the next load keeps the selection as it is, and reveals nothing.
    controller.loadData();
    QTRY_VERIFY(!controller.isLoading());
    QCOMPARE(controller.selectedSerial(), selected);
    QCOMPARE(reveal.count(), selected.isEmpty() ? 0 : 1);
}

void TestMachinesListController::selectArgumentWaitsForALoadThatSucceeds() {
    m_server.on("GET", machinesPath, TestServer::Reply::json(500, R"({"detail":"down"})"));
    MachinesListController controller(m_api.get());
    controller.openWithArgument(QVariantMap{{u"select"_s, u"brew-777"_s}});
    controller.loadData();
    QTRY_VERIFY(!controller.isLoading());
    QVERIFY(!controller.loadError().isNull());
    QVERIFY(!controller.isPanelOpen());

    // Retry.
    serveLists();
    controller.reload();
    QTRY_VERIFY(!controller.isLoading());
    QVERIFY(controller.loadError().isNull());
    QCOMPARE(controller.selectedSerial(), u"brew-777"_s);
    QVERIFY(controller.isEditing());
}

void TestMachinesListController::selectArgumentShowsAMachineTheFiltersHide() {
    auto controller = loadedController();
    QVERIFY(controller);
    QSignalSpy reveal(controller.get(), &MachinesListController::revealRequested);
    controller->setSearchText(u"sn"_s);
    controller->setClientFacet(u"C1"_s);
    controller->setTypeFacet(u"Espresso"_s);
    QCOMPARE(shownSerials(*controller), (QStringList{u"SN-100"_s, u"SN-400"_s}));

    // A machine they hide: the search, the facets and the badge filter go.
    controller->openWithArgument(QVariantMap{{u"select"_s, u"SN-500"_s}});
    QCOMPARE(controller->selectedSerial(), u"SN-500"_s);
    QCOMPARE(controller->searchText(), QString());
    QCOMPARE(controller->clientFacet(), std::nullopt);
    QCOMPARE(controller->typeFacet(), std::nullopt);
    QVERIFY(!controller->badgesOnly());
    QCOMPARE(shownSerials(*controller), allInOrder);
    QCOMPARE(reveal.count(), 1);
    QCOMPARE(reveal.at(0).at(0).toInt(), rowOf(*controller, u"SN-500"_s));

    // One they show: they stay.
    controller->setSearchText(u"sn"_s);
    controller->openWithArgument(QVariantMap{{u"select"_s, u"SN-300"_s}});
    QCOMPARE(controller->selectedSerial(), u"SN-300"_s);
    QCOMPARE(controller->searchText(), u"sn"_s);
    QCOMPARE(reveal.count(), 2);
}

void TestMachinesListController::panelStates() {
    auto controller = loadedController();
    QVERIFY(controller);
    QSignalSpy panel(controller.get(), &MachinesListController::panelChanged);
    QVERIFY(!controller->isPanelOpen());

    // A tap: editing, the values of the machine, the switch on for a real serial.
    controller->selectMachine(rowOf(*controller, u"SN-100"_s));
    QVERIFY(controller->isEditing());
    QVERIFY(!controller->isCreating());
    QCOMPARE(controller->selectedSerial(), u"SN-100"_s);
    QCOMPARE(controller->serialText(), u"SN-100"_s);
    QVERIFY(controller->serialKnown());
    QCOMPARE(controller->formClient(), u"C1"_s);
    QCOMPARE(controller->formType(), u"MT-1"_s);
    QCOMPARE(controller->formLocation(), u"site:C1:hall"_s);
    QCOMPARE(role(*controller, rowOf(*controller, u"SN-100"_s), MachineListModel::SelectedRole).toBool(),
             true);

    // A temporary serial: the switch off.
    controller->selectMachine(rowOf(*controller, u"uid:mt-default:generic:default"_s));
    QVERIFY(!controller->serialKnown());
    QCOMPARE(controller->formClient(), u"C3"_s);
    QCOMPARE(controller->formType(), QString());
    QCOMPARE(role(*controller, rowOf(*controller, u"SN-100"_s), MachineListModel::SelectedRole).toBool(),
             false);

    // "New machine" from editing: empty, switch off.
    controller->showNewMachineForm();
    QVERIFY(controller->isCreating());
    QVERIFY(!controller->isEditing());
    QCOMPARE(controller->serialText(), QString());
    QCOMPARE(controller->formClient(), QString());
    QVERIFY(!controller->serialKnown());

    // A tap while creating: editing that machine, creating ends.
    controller->selectMachine(rowOf(*controller, u"SN-200"_s));
    QVERIFY(!controller->isCreating());
    QCOMPARE(controller->selectedSerial(), u"SN-200"_s);
    // The same row again: closed.
    controller->selectMachine(rowOf(*controller, u"SN-200"_s));
    QVERIFY(!controller->isPanelOpen());
    QCOMPARE(controller->serialText(), QString());

    // A reload keeps the panel and its values.
    controller->selectMachine(rowOf(*controller, u"SN-400"_s));
    controller->setSerialText(u"SN-401"_s);
    controller->loadData();
    QTRY_VERIFY(!controller->isLoading());
    QCOMPARE(controller->selectedSerial(), u"SN-400"_s);
    QCOMPARE(controller->serialText(), u"SN-401"_s);
    QCOMPARE(role(*controller, rowOf(*controller, u"SN-400"_s), MachineListModel::SelectedRole).toBool(),
             true);

    // Close: every value cleared, the switch off.
    controller->clearSelection();
    QVERIFY(!controller->isPanelOpen());
    QCOMPARE(controller->serialText(), QString());
    QCOMPARE(controller->formLocation(), QString());
    QVERIFY(!controller->serialKnown());
    QVERIFY(panel.count() >= 6);
}

void TestMachinesListController::unsavedInput() {
    auto controller = loadedController();
    QVERIFY(controller);
    QVERIFY(!controller->hasUnsavedInput());
    controller->selectMachine(rowOf(*controller, u"SN-100"_s));
    QVERIFY(!controller->hasUnsavedInput());
    controller->chooseFormType(u"MT-2"_s);
    QVERIFY(controller->hasUnsavedInput());
    controller->chooseFormType(u"MT-1"_s);
    QVERIFY(!controller->hasUnsavedInput());
    controller->setSerialKnown(false);
    QVERIFY(controller->hasUnsavedInput());
    controller->showNewMachineForm();
    QVERIFY(controller->closeGuard()->isAsking());
    controller->closeGuard()->discard();
    QVERIFY(controller->isCreating());
    QVERIFY(!controller->hasUnsavedInput());
    controller->setSerialText(u"x"_s);
    QVERIFY(controller->hasUnsavedInput());
    controller->clearSelection();
    QVERIFY(!controller->hasUnsavedInput());
}

void TestMachinesListController::closingThePanelAsksAndWaitsForTheSave() {
    auto controller = loadedController();
    QVERIFY(controller);
    CloseGuard *guard = controller->closeGuard();
    controller->selectMachine(rowOf(*controller, u"SN-100"_s));
    QVERIFY(!guard->hasChanges());
    controller->chooseFormType(u"MT-2"_s);
    QVERIFY(guard->hasChanges());

    // The selected row tapped again asks too; No keeps the panel and its values.
    controller->selectMachine(rowOf(*controller, u"SN-100"_s));
    QVERIFY(guard->isAsking());
    guard->keepEditing();
    QVERIFY(controller->isPanelOpen());
    QCOMPARE(controller->formType(), u"MT-2"_s);
    guard->requestClose();
    guard->discard();
    QVERIFY(!controller->isPanelOpen());
    QVERIFY(!guard->hasChanges());

    // While the save runs nothing closes the panel, nor opens a new one; once saved it closes.
    m_server.on("PUT", "/api/admin/machines/SN-100", TestServer::Reply::json(200, "{}", 300));
    controller->selectMachine(rowOf(*controller, u"SN-100"_s));
    controller->chooseFormType(u"MT-2"_s);
    controller->saveMachine();
    QVERIFY(guard->isSaving());
    QVERIFY(!guard->isClosable());
    QVERIFY(!controller->canCreate());
    guard->requestClose();
    controller->selectMachine(rowOf(*controller, u"SN-100"_s));
    controller->showNewMachineForm();
    QVERIFY(!guard->isAsking());
    QVERIFY(controller->isEditing());
    QTRY_VERIFY(!guard->isSaving());
    QVERIFY(!controller->isPanelOpen());
    QCOMPARE(m_server.requestsTo("PUT", "/api/admin/machines/SN-100").size(), 1);
}

// What may take the open panel's place (another card, New machine, or none by a tap on the
// selected card), for the panel of SN-100: at once when nothing was changed; after the question
// when something was, and only on Discard; never while its save runs.
void TestMachinesListController::anotherPanelWaitsForTheCloseRule_data() {
    QTest::addColumn<QString>("way");     // "another card", "new machine" or "selected card"
    QTest::addColumn<QString>("before");  // "nothing changed", "changed" or "saving"
    QTest::addColumn<QString>("answer");  // to "Discard changes?"; empty when it is not asked
    QTest::addColumn<QString>("message"); // what the snackbar says; empty for nothing

    const QString running = u"A save is running: wait for it to end"_s;
    for (const QString &way : {u"another card"_s, u"new machine"_s, u"selected card"_s}) {
        const QByteArray name = way.toUtf8();
        QTest::addRow("%s, nothing changed", name.constData())
            << way << u"nothing changed"_s << QString() << QString();
        QTest::addRow("%s, changed, discarded", name.constData())
            << way << u"changed"_s << u"discard"_s << QString();
        QTest::addRow("%s, changed, kept", name.constData()) << way << u"changed"_s << u"keep"_s << QString();
        // "New machine" is disabled while a save runs: nothing to say.
        QTest::addRow("%s, saving", name.constData())
            << way << u"saving"_s << QString() << (way == u"new machine"_s ? QString() : running);
    }
}

void TestMachinesListController::anotherPanelWaitsForTheCloseRule() {
    QFETCH(QString, way);
    QFETCH(QString, before);
    QFETCH(QString, answer);
    QFETCH(QString, message);

    auto controller = loadedController();
    QVERIFY(controller);
    CloseGuard *guard = controller->closeGuard();
    controller->selectMachine(rowOf(*controller, u"SN-100"_s));
    if (before != u"nothing changed"_s)
        controller->chooseFormLocation(u"site-terrace"_s);
    if (before == u"saving"_s) {
        m_server.on("PUT", "/api/admin/machines/SN-100", TestServer::Reply::json(200, "{}", 300));
        controller->saveMachine();
        QVERIFY(controller->isSaving());
        QVERIFY(!controller->canCreate());
    }
    ShownMessages messages;

    if (way == u"another card"_s)
        controller->selectMachine(rowOf(*controller, u"SN-200"_s));
    else if (way == u"new machine"_s)
        controller->showNewMachineForm();
    else
        controller->selectMachine(rowOf(*controller, u"SN-100"_s));
    QCOMPARE(guard->isAsking(), !answer.isEmpty());
    if (!answer.isEmpty()) {
        // Asked: SN-100's panel stays with its change until the answer.
        QCOMPARE(controller->selectedSerial(), u"SN-100"_s);
        QCOMPARE(controller->formLocation(), u"site-terrace"_s);
        if (answer == u"discard"_s)
            guard->discard();
        else
            guard->keepEditing();
    }
    QTest::qWait(50);
    QCOMPARE(messages.texts, message.isEmpty() ? QStringList() : QStringList{message});

    const bool replaced = before == u"nothing changed"_s || answer == u"discard"_s;
    if (!replaced) {
        QCOMPARE(controller->selectedSerial(), u"SN-100"_s);
        QVERIFY(!controller->isCreating());
        QCOMPARE(controller->formLocation(), u"site-terrace"_s);
    } else if (way == u"another card"_s) {
        QCOMPARE(controller->selectedSerial(), u"SN-200"_s);
        QCOMPARE(controller->serialText(), u"SN-200"_s);
        QCOMPARE(controller->formLocation(), u"site-lobby"_s);
        QVERIFY(!controller->hasUnsavedInput());
    } else if (way == u"new machine"_s) {
        QVERIFY(controller->isCreating());
        QCOMPARE(controller->selectedSerial(), QString());
        QCOMPARE(controller->formLocation(), QString());
        QCOMPARE(controller->serialText(), QString());
    } else {
        QVERIFY(!controller->isPanelOpen());
    }
    if (before == u"saving"_s) {
        // Once saved, the panel of what was saved closes as always.
        QTRY_VERIFY(!controller->isSaving());
        QVERIFY(!controller->isPanelOpen());
        QCOMPARE(m_server.requestsTo("PUT", "/api/admin/machines/SN-100").size(), 1);
    }
}

void TestMachinesListController::newMachineWaitsForItsLists() {
    auto controller = loadedController();
    QVERIFY(controller);
    QVERIFY(controller->canCreate());
    QSignalSpy canCreate(controller.get(), &MachinesListController::canCreateChanged);

    // Loading, then failed: no panel, which would open unseen without its lists.
    m_server.on("GET", machinesPath, TestServer::Reply::json(500, R"({"error":"down"})"));
    controller->loadData();
    QVERIFY(!controller->canCreate());
    QTRY_VERIFY(!controller->isLoading());
    QVERIFY(!controller->loadError().isNull());
    QVERIFY(!controller->canCreate());
    controller->showNewMachineForm();
    QVERIFY(!controller->isPanelOpen());

    // Loaded again: the panel opens.
    serveLists();
    controller->loadData();
    QTRY_VERIFY(!controller->isLoading());
    QVERIFY(controller->canCreate());
    QVERIFY(canCreate.size() >= 2);
    controller->showNewMachineForm();
    QVERIFY(controller->isCreating());
}

void TestMachinesListController::formDropdownEntries() {
    auto controller = loadedController();
    QVERIFY(controller);
    controller->showNewMachineForm();
    // Types: "None" then the active types in server order, by identifier.
    QCOMPARE(describe(controller->typeEntries(), false),
             (QStringList{u"None"_s, u"Espresso"_s, u"Grinder"_s}));
    QCOMPARE(values(controller->typeEntries()), (QStringList{QString(), u"MT-1"_s, u"MT-2"_s}));
    // Clients: the active ones in server order.
    QCOMPARE(describe(controller->clientEntries(), false),
             (QStringList{u"Nordic Brew"_s, u"Acme Corp"_s, u"zeta cafe"_s}));
    // Locations without client: the common ones only, by name, under their heading.
    QCOMPARE(describe(controller->locationEntries(), false),
             (QStringList{u"None"_s, u"!-- Common locations --"_s, u"Lobby"_s, u"Terrace"_s}));

    // For C1: its own active ones by lower-cased name, then the common ones.
    controller->chooseFormClient(u"C1"_s);
    QCOMPARE(describe(controller->locationEntries(), false),
             (QStringList{u"None"_s, u"!-- Client locations --"_s, u"bar"_s, u"Hall"_s,
                          u"!-- Common locations --"_s, u"Lobby"_s, u"Terrace"_s}));
    QCOMPARE(values(controller->locationEntries()),
             (QStringList{QString(), u"__separator_dedicated__"_s, u"site:C1:bar"_s, u"site:C1:hall"_s,
                          u"__separator_common__"_s, u"site-lobby"_s, u"site-terrace"_s}));
    const DropdownEntry &dedicated = controller->locationEntries()->entries()[1];
    QVERIFY(dedicated.bold);
    QCOMPARE(dedicated.pixelSize, 12);
    const DropdownEntry &hall = controller->locationEntries()->entries()[3];
    QCOMPARE(hall.iconSource, QUrl(u"qrc:/ZelkFleet/assets/icons/nav/location.svg"_s));
    QCOMPARE(controller->locationEntries()->entries()[5].iconSource,
             QUrl(u"qrc:/ZelkFleet/assets/icons/public.svg"_s));
    // In French, "None" and both headings follow the language.
    Localization::instance()->setPreferredLanguages({u"fr-FR"_s});
    QCOMPARE(describe(controller->locationEntries(), false),
             (QStringList{u"Aucun"_s, u"!-- Emplacements du client --"_s, u"bar"_s, u"Hall"_s,
                          u"!-- Emplacements communs --"_s, u"Lobby"_s, u"Terrace"_s}));
    Localization::instance()->setPreferredLanguages({u"en-US"_s});

    // The name of a chosen location that no entry offers, else its slug.
    controller->chooseFormLocation(u"site:C2:desk"_s);
    QCOMPARE(controller->formLocationName(), u"Desk"_s);
    controller->chooseFormLocation(u"site:nowhere"_s);
    QCOMPARE(controller->formLocationName(), u"site:nowhere"_s);
    // A deleted location chosen: its entry added, struck through.
    controller->chooseFormLocation(u"site:C1:gone"_s);
    QCOMPARE(describe(controller->locationEntries(), false).last(), u"~Gone room"_s);
    // A deleted type chosen, then an unknown one: struck through, by name or identifier.
    controller->chooseFormType(u"MT-9"_s);
    QCOMPARE(describe(controller->typeEntries(), false).last(), u"~Old Type"_s);
    controller->chooseFormType(u"MT-X"_s);
    QCOMPARE(describe(controller->typeEntries(), false).last(), u"~MT-X"_s);

    // Editing a machine of a deleted client: that client added, struck through; of a client no
    // one knows: nothing added.
    controller->clearSelection();
    controller->applyLists({Machine{.serialNumber = u"SN-O"_s, .customerId = u"OLD"_s},
                            Machine{.serialNumber = u"SN-U"_s, .customerId = u"C404"_s}},
                           controller->allClients(), *controller->enums());
    controller->selectMachine(rowOf(*controller, u"SN-O"_s));
    QCOMPARE(describe(controller->clientEntries(), false).last(), u"~Old Client"_s);
    controller->selectMachine(rowOf(*controller, u"SN-U"_s));
    QCOMPARE(describe(controller->clientEntries(), false),
             (QStringList{u"Nordic Brew"_s, u"Acme Corp"_s, u"zeta cafe"_s}));
    // A new machine never lists a deleted client.
    controller->showNewMachineForm();
    controller->chooseFormClient(u"OLD"_s);
    QCOMPARE(describe(controller->clientEntries(), false).size(), 3);
}

void TestMachinesListController::clientChangeKeepsOnlyOfferedLocations() {
    auto controller = loadedController();
    QVERIFY(controller);
    // A location of C1, the client changed to C2: the location goes.
    controller->selectMachine(rowOf(*controller, u"SN-100"_s));
    controller->chooseFormClient(u"C2"_s);
    QCOMPARE(controller->formLocation(), QString());
    // A generic location stays (the change above discarded).
    controller->selectMachine(rowOf(*controller, u"SN-200"_s));
    controller->closeGuard()->discard();
    controller->chooseFormClient(u"C1"_s);
    QCOMPARE(controller->formLocation(), u"site-lobby"_s);
    // A deleted location of the old client goes too.
    controller->chooseFormLocation(u"site:C1:gone"_s);
    controller->chooseFormClient(u"C2"_s);
    QCOMPARE(controller->formLocation(), QString());
    // None for the client keeps a generic location only.
    controller->chooseFormLocation(u"site-terrace"_s);
    controller->chooseFormClient(QString());
    QCOMPARE(controller->formLocation(), u"site-terrace"_s);
}

void TestMachinesListController::separatorsCannotBeChosen() {
    auto controller = loadedController();
    QVERIFY(controller);
    controller->selectMachine(rowOf(*controller, u"SN-100"_s));
    QSignalSpy form(controller.get(), &MachinesListController::formChanged);
    controller->chooseFormLocation(u"__separator_dedicated__"_s);
    controller->chooseFormLocation(u"__separator_common__"_s);
    QCOMPARE(controller->formLocation(), u"site:C1:hall"_s);
    QCOMPARE(form.count(), 0);
    for (const DropdownEntry &entry : controller->locationEntries()->entries())
        QCOMPARE(entry.enabled, !entry.value.toString().startsWith(u"__separator_"_s));
}

namespace {

// One faulty machine per problem; the rest of each is fine.
const QByteArray faultyMachinesJson = R"({"machines":[
  {"serial_number":"SN-1:2","customer_id":"C1","machine_type_id":"MT-1","machine_type_name":"Espresso","site_location":"site:C1:hall"},
  {"serial_number":"uid:mt-1:site-lobby","customer_id":"C2","machine_type_id":"MT-1","machine_type_name":"Espresso","site_location":"site-lobby"},
  {"serial_number":"SN-OLD","customer_id":"OLD","machine_type_id":"MT-1","machine_type_name":"Espresso","site_location":"site-lobby"},
  {"serial_number":"SN-NOTYPE","customer_id":"C1","site_location":"site:C1:hall"},
  {"serial_number":"SN-OLDTYPE","customer_id":"C1","machine_type_id":"MT-9","machine_type_name":"Old Type","site_location":"site:C1:hall"},
  {"serial_number":"SN-NOLOC","customer_id":"C1","machine_type_id":"MT-1","machine_type_name":"Espresso"},
  {"serial_number":"SN-GONE","customer_id":"C1","machine_type_id":"MT-1","machine_type_name":"Espresso","site_location":"site:C1:gone"}
]})";

// The panel's four marks, in the order serial, type, client, location.
QStringList panelMarks(const MachinesListController &controller) {
    return {controller.serialMark(), controller.typeMark(), controller.clientMark(),
            controller.locationMark()};
}

// Puts value into one of the panel's fields as the user would: a serial typed with the switch on
// (an empty one: the switch off), a type, client or location chosen.
void enterInPanel(MachinesListController &controller, const QString &field, const QString &value) {
    if (field == u"serial"_s) {
        controller.setSerialKnown(!value.isEmpty());
        if (!value.isEmpty())
            controller.setSerialText(value);
    } else if (field == u"type"_s) {
        controller.chooseFormType(value);
    } else if (field == u"client"_s) {
        controller.chooseFormClient(value);
    } else {
        controller.chooseFormLocation(value);
    }
}

} // namespace

void TestMachinesListController::panelFieldMarks_data() {
    QTest::addColumn<QString>("serial"); // the machine opened in the panel
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("mark"); // index in panelMarks
    QTest::addColumn<QString>("english");
    QTest::addColumn<QString>("french");
    QTest::addColumn<QString>("fix");
    QTest::addColumn<QString>("unfix");

    QTest::newRow("duplicate serial") << u"SN-1:2"_s << u"serial"_s << 0 << u"Duplicate serial"_s
                                      << u"Serial en doublon"_s << u"SN-1"_s << u"SN-1:7"_s;
    QTest::newRow("temporary serial") << u"uid:mt-1:site-lobby"_s << u"serial"_s << 0 << u"Temporary serial"_s
                                      << u"Serial temporaire"_s << u"SN-77"_s << QString();
    QTest::newRow("no type") << u"SN-NOTYPE"_s << u"type"_s << 1 << u"No type"_s << u"Sans type"_s
                             << u"MT-2"_s << QString();
    QTest::newRow("deleted type") << u"SN-OLDTYPE"_s << u"type"_s << 1 << u"Type deleted"_s
                                  << u"Type supprimé"_s << u"MT-1"_s << u"MT-9"_s;
    QTest::newRow("deleted client") << u"SN-OLD"_s << u"client"_s << 2 << u"Client deleted"_s
                                    << u"Client supprimé"_s << u"C2"_s << u"OLD"_s;
    QTest::newRow("no location") << u"SN-NOLOC"_s << u"location"_s << 3 << u"No location"_s
                                 << u"Sans emplacement"_s << u"site-terrace"_s << QString();
    QTest::newRow("deleted location") << u"SN-GONE"_s << u"location"_s << 3 << u"Location deleted"_s
                                      << u"Emplacement supprimé"_s << u"site:C1:bar"_s << u"site:C1:gone"_s;
}

void TestMachinesListController::panelFieldMarks() {
    QFETCH(QString, serial);
    QFETCH(QString, field);
    QFETCH(int, mark);
    QFETCH(QString, english);
    QFETCH(QString, french);
    QFETCH(QString, fix);
    QFETCH(QString, unfix);

    m_server.on("GET", machinesPath, TestServer::Reply::json(200, faultyMachinesJson));
    m_server.on("GET", clientsPath, TestServer::Reply::json(200, clientsJson));
    m_server.on("GET", enumsPath, TestServer::Reply::json(200, enumsJson));
    MachinesListController controller(m_api.get());
    controller.loadData();
    QTRY_VERIFY(!controller.isLoading());
    QCOMPARE(panelMarks(controller), QStringList(4)); // no panel, no mark

    controller.selectMachine(rowOf(controller, serial));
    QVERIFY(controller.isEditing());
    // Only the one field is marked: the machine's other values are all fine.
    QStringList expected(4);
    expected[mark] = english;
    QCOMPARE(panelMarks(controller), expected);
    Localization::instance()->setPreferredLanguages({u"fr-FR"_s});
    QCOMPARE(panelMarks(controller).at(mark), french);
    Localization::instance()->setPreferredLanguages({u"en-US"_s});

    // Fixed, the mark goes at once, before anything is saved; unfixed, it comes back; a reload
    // keeps it.
    QSignalSpy changed(&controller, &MachinesListController::marksChanged);
    enterInPanel(controller, field, fix);
    QCOMPARE(panelMarks(controller), QStringList(4));
    QCOMPARE(changed.size(), 1);
    enterInPanel(controller, field, unfix);
    QCOMPARE(panelMarks(controller), expected);
    controller.loadData();
    QTRY_VERIFY(!controller.isLoading());
    QCOMPARE(panelMarks(controller), expected);

    // Closed, and for a new machine however much it lacks, the panel marks nothing.
    controller.clearSelection();
    QCOMPARE(panelMarks(controller), QStringList(4));
    controller.showNewMachineForm();
    QVERIFY(controller.isCreating());
    QCOMPARE(panelMarks(controller), QStringList(4));
}

void TestMachinesListController::generatedUidFollowsTheChoices() {
    auto controller = loadedController();
    QVERIFY(controller);
    controller->showNewMachineForm();
    QCOMPARE(controller->generatedUid(), u"uid:mt-default:generic:default"_s);
    QSignalSpy form(controller.get(), &MachinesListController::formChanged);
    controller->chooseFormClient(u"C1"_s);
    controller->chooseFormLocation(u"site:C1:hall"_s);
    QCOMPARE(controller->generatedUid(), u"uid:mt-default:C1:hall"_s);
    controller->chooseFormType(u"MT-1"_s);
    QCOMPARE(controller->generatedUid(), u"uid:mt-1:C1:hall"_s);
    controller->chooseFormLocation(u"site-lobby"_s);
    QCOMPARE(controller->generatedUid(), u"uid:mt-1:generic:lobby"_s);
    QCOMPARE(form.count(), 4);
}

void TestMachinesListController::createWithTheSwitchOffSendsTheTemporarySerial() {
    auto controller = loadedController();
    QVERIFY(controller);
    ShownMessages messages;
    m_server.on("POST", adminMachines,
                TestServer::Reply::json(201, R"({"serial_number":"uid:mt-default:generic:default"})"));
    controller->showNewMachineForm();
    controller->chooseFormClient(u"C3"_s);
    QSignalSpy saving(controller.get(), &MachinesListController::savingChanged);
    controller->saveMachine();
    QVERIFY(controller->isSaving());
    QTRY_VERIFY(!controller->isSaving());
    QCOMPARE(saving.count(), 2);
    const QList<TestServer::Request> posts = m_server.requestsTo("POST", adminMachines);
    QCOMPARE(posts.size(), 1);
    // No type and no location: not sent.
    const JsonValue::Object body = bodyOf(posts.first());
    QCOMPARE(keysOf(body), (QStringList{u"serial_number"_s, u"customer_id"_s}));
    QCOMPARE(textOf(body, u"serial_number"_s), u"uid:mt-default:generic:default"_s);
    QCOMPARE(textOf(body, u"customer_id"_s), u"C3"_s);
    // Then: the message, the panel closed, a load.
    QCOMPARE(messages.texts, QStringList{u"Machine created"_s});
    QVERIFY(!controller->isPanelOpen());
    QTRY_COMPARE(m_server.requestsTo("GET", machinesPath).size(), 1);

    // With the switch on, type and location: the typed serial trimmed, everything sent.
    m_server.clearLog();
    QTRY_VERIFY(!controller->isLoading());
    SnackbarQueue::instance()->clear();
    Localization::instance()->setPreferredLanguages({u"fr-FR"_s});
    controller->showNewMachineForm();
    controller->setSerialKnown(true);
    controller->setSerialText(u"  SN-9 "_s);
    controller->chooseFormClient(u"C1"_s);
    controller->chooseFormType(u"MT-2"_s);
    controller->chooseFormLocation(u"site:C1:bar"_s);
    controller->saveMachine();
    QTRY_VERIFY(!controller->isSaving());
    const JsonValue::Object full = bodyOf(m_server.requestsTo("POST", adminMachines).first());
    QCOMPARE(keysOf(full),
             (QStringList{u"serial_number"_s, u"customer_id"_s, u"machine_type_id"_s, u"site_location"_s}));
    QCOMPARE(textOf(full, u"serial_number"_s), u"SN-9"_s);
    QCOMPARE(textOf(full, u"machine_type_id"_s), u"MT-2"_s);
    QCOMPARE(textOf(full, u"site_location"_s), u"site:C1:bar"_s);
    QCOMPARE(messages.texts.last(), u"Machine créée"_s);
}

void TestMachinesListController::createRefusedWithoutClientOrSerial() {
    auto controller = loadedController();
    QVERIFY(controller);
    controller->showNewMachineForm();
    // No error shown before a save was tried.
    QCOMPARE(controller->clientError(), QString());
    controller->setSerialKnown(true);
    controller->setSerialText(u"   "_s);
    controller->saveMachine();
    QVERIFY(!controller->isSaving());
    QCOMPARE(controller->clientError(), u"Client is required"_s);
    QCOMPARE(controller->serialError(), u"Serial number is required"_s);
    // Fixed as the user goes.
    controller->chooseFormClient(u"C1"_s);
    QCOMPARE(controller->clientError(), QString());
    controller->setSerialKnown(false);
    QCOMPARE(controller->serialError(), QString());
    Localization::instance()->setPreferredLanguages({u"fr-FR"_s});
    controller->chooseFormClient(QString());
    QCOMPARE(controller->clientError(), u"Le client est requis"_s);
    controller->setSerialKnown(true);
    QCOMPARE(controller->serialError(), u"Le numéro de série est requis"_s);
    QTest::qWait(100);
    QVERIFY(m_server.requests().isEmpty());
    QVERIFY(controller->isPanelOpen());
}

void TestMachinesListController::update_data() {
    QTest::addColumn<QString>("serial");
    QTest::addColumn<std::function<void(MachinesListController &)>>("change");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<QStringList>("texts");

    using Change = std::function<void(MachinesListController &)>;
    const QStringList noRename{u"customer_id"_s, u"machine_type_id"_s, u"site_location"_s};
    const QStringList renamed{u"serial_number"_s, u"customer_id"_s, u"machine_type_id"_s, u"site_location"_s};
    QTest::newRow("temporary serial, switch still off: no serial_number")
        << u"uid:mt-default:generic:default"_s
        << Change([](MachinesListController &c) { c.chooseFormType(u"MT-1"_s); })
        << u"/api/admin/machines/uid:mt-default:generic:default"_s << noRename
        << QStringList{u"C3"_s, u"MT-1"_s, u""_s};
    QTest::newRow("switch turned on, serial unchanged: no serial_number")
        << u"uid:mt-default:generic:default"_s
        << Change([](MachinesListController &c) { c.setSerialKnown(true); })
        << u"/api/admin/machines/uid:mt-default:generic:default"_s << noRename
        << QStringList{u"C3"_s, u""_s, u""_s};
    QTest::newRow("real serial left as it was, with spaces around: no serial_number")
        << u"SN-100"_s << Change([](MachinesListController &c) { c.setSerialText(u" SN-100 "_s); })
        << u"/api/admin/machines/SN-100"_s << noRename << QStringList{u"C1"_s, u"MT-1"_s, u"site:C1:hall"_s};
    QTest::newRow("temporary serial replaced by the real one")
        << u"uid:mt-default:generic:default"_s << Change([](MachinesListController &c) {
               c.setSerialKnown(true);
               c.setSerialText(u" SN-NEW"_s);
           })
        << u"/api/admin/machines/uid:mt-default:generic:default"_s << renamed
        << QStringList{u"SN-NEW"_s, u"C3"_s, u""_s, u""_s};
    QTest::newRow("switch turned off on a real serial: the serial stays")
        << u"SN-100"_s << Change([](MachinesListController &c) { c.setSerialKnown(false); })
        << u"/api/admin/machines/SN-100"_s << noRename << QStringList{u"C1"_s, u"MT-1"_s, u"site:C1:hall"_s};
    QTest::newRow("None for type and location clears them")
        << u"SN-100"_s << Change([](MachinesListController &c) {
               c.chooseFormType(QString());
               c.chooseFormLocation(QString());
           })
        << u"/api/admin/machines/SN-100"_s << noRename << QStringList{u"C1"_s, u""_s, u""_s};
    QTest::newRow("client and location changed") << u"SN-200"_s << Change([](MachinesListController &c) {
        c.chooseFormClient(u"C1"_s);
        c.chooseFormLocation(u"site:C1:bar"_s);
    }) << u"/api/admin/machines/SN-200"_s << noRename
                                                 << QStringList{u"C1"_s, u"MT-2"_s, u"site:C1:bar"_s};
}

void TestMachinesListController::update() {
    QFETCH(QString, serial);
    QFETCH(std::function<void(MachinesListController &)>, change);
    QFETCH(QString, path);
    QFETCH(QStringList, keys);
    QFETCH(QStringList, texts);

    auto controller = loadedController();
    QVERIFY(controller);
    ShownMessages messages;
    m_server.onPrefix("PUT", adminMachines + '/',
                      [](const TestServer::Request &) { return TestServer::Reply::json(200, "{}"); });
    controller->selectMachine(rowOf(*controller, serial));
    change(*controller);
    controller->saveMachine();
    QTRY_VERIFY(!controller->isSaving());
    const QList<TestServer::Request> puts = m_server.requestsTo("PUT", path.toUtf8());
    QCOMPARE(puts.size(), 1);
    const JsonValue::Object body = bodyOf(puts.first());
    QCOMPARE(keysOf(body), keys);
    QStringList sent;
    for (const QString &key : keys)
        sent << textOf(body, key);
    QCOMPARE(sent, texts);
    QCOMPARE(messages.texts, QStringList{u"Machine updated"_s});
    QVERIFY(!controller->isPanelOpen());
    QTRY_COMPARE(m_server.requestsTo("GET", machinesPath).size(), 1);
}

void TestMachinesListController::failedSaveKeepsThePanel() {
    auto controller = loadedController();
    QVERIFY(controller);
    ShownMessages messages;
    m_server.onPrefix("PUT", adminMachines + '/', [](const TestServer::Request &) {
        return TestServer::Reply::text(409, "serial taken");
    });
    controller->selectMachine(rowOf(*controller, u"SN-100"_s));
    controller->setSerialText(u"SN-200"_s);
    controller->chooseFormType(u"MT-2"_s);
    controller->saveMachine();
    // One save at a time.
    controller->saveMachine();
    QTRY_VERIFY(!controller->isSaving());
    QCOMPARE(m_server.requestsTo("PUT", "/api/admin/machines/SN-100").size(), 1);
    QCOMPARE(messages.texts, QStringList{u"Error: ApiException: 409 - serial taken"_s});
    QVERIFY(controller->isPanelOpen());
    QCOMPARE(controller->selectedSerial(), u"SN-100"_s);
    QCOMPARE(controller->serialText(), u"SN-200"_s);
    QCOMPARE(controller->formType(), u"MT-2"_s);
    QTest::qWait(100);
    QVERIFY(m_server.requestsTo("GET", machinesPath).isEmpty());

    // A create refused the same way (the refused edit discarded).
    SnackbarQueue::instance()->clear();
    m_server.on("POST", adminMachines, TestServer::Reply::dropped());
    controller->showNewMachineForm();
    QVERIFY(controller->closeGuard()->isAsking());
    controller->closeGuard()->discard();
    controller->chooseFormClient(u"C2"_s);
    controller->saveMachine();
    QTRY_VERIFY(!controller->isSaving());
    QCOMPARE(messages.texts.size(), 2);
    QVERIFY(controller->isCreating());
    QCOMPARE(controller->formClient(), u"C2"_s);
}

void TestMachinesListController::aCreateWhoseAnswerWasLostIsSentAgainWithItsKey() {
    auto controller = loadedController();
    QVERIFY(controller);
    ShownMessages messages;
    // The first create's connection drops before its answer (the server may have stored it).
    int posts = 0;
    m_server.on("POST", adminMachines, [&posts](const TestServer::Request &) {
        return ++posts == 1 ? TestServer::Reply::dropped()
                            : TestServer::Reply::json(201, R"({"serial_number":"uid:mt-2:C1:hall"})");
    });
    controller->showNewMachineForm();
    controller->chooseFormClient(u"C1"_s);
    controller->chooseFormType(u"MT-2"_s);
    controller->chooseFormLocation(u"site:C1:hall"_s);
    controller->saveMachine();
    QTRY_VERIFY(!controller->isSaving());
    QCOMPARE(messages.texts, QStringList{u"The server is temporarily unavailable. Please try again."_s});

    // The lists load again; the panel keeps what was chosen.
    QTRY_COMPARE(m_server.requestsTo("GET", enumsPath).size(), 1);
    QTRY_VERIFY(!controller->isLoading());
    QVERIFY(controller->isCreating());
    QCOMPARE(controller->formClient(), u"C1"_s);
    QCOMPARE(controller->formType(), u"MT-2"_s);
    QCOMPARE(controller->formLocation(), u"site:C1:hall"_s);

    // Create again: the same machine with the same key.
    SnackbarQueue::instance()->clear();
    controller->saveMachine();
    QTRY_VERIFY(!controller->isSaving());
    const QList<TestServer::Request> sent = m_server.requestsTo("POST", adminMachines);
    QCOMPARE(sent.size(), 2);
    QCOMPARE(sent[1].body, sent[0].body);
    QVERIFY(!sent[0].header("Idempotency-Key").isEmpty());
    QCOMPARE(sent[1].header("Idempotency-Key"), sent[0].header("Idempotency-Key"));
    QTRY_COMPARE(messages.texts.last(), u"Machine created"_s);
    QVERIFY(!controller->isPanelOpen());

    // The same choices in a new panel are a new machine: a new key.
    QTRY_VERIFY(!controller->isLoading());
    controller->showNewMachineForm();
    controller->chooseFormClient(u"C1"_s);
    controller->chooseFormType(u"MT-2"_s);
    controller->chooseFormLocation(u"site:C1:hall"_s);
    controller->saveMachine();
    QTRY_COMPARE(m_server.requestsTo("POST", adminMachines).size(), 3);
    const TestServer::Request third = m_server.requestsTo("POST", adminMachines)[2];
    QCOMPARE(third.body, sent[0].body);
    QVERIFY(!third.header("Idempotency-Key").isEmpty());
    QVERIFY(third.header("Idempotency-Key") != sent[0].header("Idempotency-Key"));
}

void TestMachinesListController::deleteAsksWithTheExactText_data() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("question");
    QTest::addColumn<QString>("deleted");
    QTest::newRow("en") << u"en-US"_s << u"Are you sure you want to delete the machine \"SN-200\"?"_s
                        << u"Machine deleted"_s;
    QTest::newRow("fr") << u"fr-FR"_s << u"Voulez-vous vraiment supprimer la machine \"SN-200\"\u00A0?"_s
                        << u"Machine supprimée"_s;
}

void TestMachinesListController::deleteAsksWithTheExactText() {
    QFETCH(QString, language);
    QFETCH(QString, question);
    QFETCH(QString, deleted);

    Localization::instance()->setPreferredLanguages({language});
    auto controller = loadedController();
    QVERIFY(controller);
    ShownMessages messages;
    QSignalSpy asked(controller.get(), &MachinesListController::deleteConfirmationRequested);
    m_server.onPrefix("DELETE", adminMachines + '/',
                      [](const TestServer::Request &) { return TestServer::Reply::json(204, ""); });
    controller->deleteMachine(rowOf(*controller, u"SN-200"_s));
    QCOMPARE(asked.count(), 1);
    QCOMPARE(asked.at(0).at(0).toString(), question);
    // Nothing sent before the answer.
    QTest::qWait(50);
    QVERIFY(m_server.requests().isEmpty());
    controller->confirmDeletion();
    QTRY_COMPARE(messages.texts, QStringList{deleted});
    QCOMPARE(m_server.requestsTo("DELETE", "/api/admin/machines/SN-200").size(), 1);
    QTRY_COMPARE(m_server.requestsTo("GET", machinesPath).size(), 1);
}

void TestMachinesListController::deleteLeavesOrClosesThePanel() {
    auto controller = loadedController();
    QVERIFY(controller);
    m_server.onPrefix("DELETE", adminMachines + '/',
                      [](const TestServer::Request &) { return TestServer::Reply::json(204, ""); });
    // Another machine than the selected one: the panel stays as it was.
    controller->selectMachine(rowOf(*controller, u"SN-100"_s));
    controller->setSerialText(u"SN-101"_s);
    controller->deleteMachine(rowOf(*controller, u"SN-300"_s));
    controller->confirmDeletion();
    QTRY_COMPARE(m_server.requestsTo("DELETE", "/api/admin/machines/SN-300").size(), 1);
    QTRY_VERIFY(!controller->isBusy());
    QCOMPARE(controller->selectedSerial(), u"SN-100"_s);
    QCOMPARE(controller->serialText(), u"SN-101"_s);
    QTRY_VERIFY(!controller->isLoading());

    // The selected one: the panel closes. A temporary serial goes into the path as it is.
    controller->selectMachine(rowOf(*controller, u"uid:mt-default:generic:default"_s));
    controller->closeGuard()->discard(); // the serial typed above
    controller->deleteMachine(rowOf(*controller, u"uid:mt-default:generic:default"_s));
    controller->confirmDeletion();
    QTRY_COMPARE(m_server.requestsTo("DELETE", "/api/admin/machines/uid:mt-default:generic:default").size(),
                 1);
    QTRY_VERIFY(!controller->isPanelOpen());
}

void TestMachinesListController::deleteCancelledOrFailing() {
    auto controller = loadedController();
    QVERIFY(controller);
    ShownMessages messages;
    m_server.onPrefix("DELETE", adminMachines + '/',
                      [](const TestServer::Request &) { return TestServer::Reply::json(200, "{}"); });
    controller->deleteMachine(rowOf(*controller, u"SN-200"_s));
    controller->cancelDeletion();
    controller->confirmDeletion(); // nothing left to confirm
    QTest::qWait(100);
    QVERIFY(m_server.requests().isEmpty());

    // Only 204 deletes: 200 is a failure, shown with the raw body; nothing reloads.
    controller->selectMachine(rowOf(*controller, u"SN-200"_s));
    controller->deleteMachine(rowOf(*controller, u"SN-200"_s));
    controller->confirmDeletion();
    QTRY_COMPARE(messages.texts, QStringList{u"Error: ApiException: 200 - {}"_s});
    QCOMPARE(controller->selectedSerial(), u"SN-200"_s);
    QTest::qWait(100);
    QVERIFY(m_server.requestsTo("GET", machinesPath).isEmpty());
}

void TestMachinesListController::newerLoadWinsOverAnOlderOneFinishingLast() {
    auto controller = loadedController();
    QVERIFY(controller);
    // The first load's machines answer late with one machine; the second load's answer at once
    // with none. The first one finishing last is dropped.
    int served = 0;
    m_server.on("GET", machinesPath, [&served](const TestServer::Request &) {
        return ++served == 1 ? TestServer::Reply::json(
                                   200, R"({"machines":[{"serial_number":"LATE","customer_id":"C1"}]})", 800)
                             : TestServer::Reply::json(200, R"({"machines":[]})");
    });
    controller->loadData();
    QTest::qWait(100);
    controller->loadData();
    QTRY_COMPARE(m_server.requestsTo("GET", enumsPath).size(), 2);
    QTRY_VERIFY(!controller->isLoading());
    QCOMPARE(controller->machineCount(), 0);
    QTest::qWait(1000);
    QCOMPARE(controller->machineCount(), 0);
    QVERIFY(shownSerials(*controller).isEmpty());
    QVERIFY(controller->loadError().isNull());
}

void TestMachinesListController::filtersChangedDuringALoadApplyToItsLists_data() {
    QTest::addColumn<QStringList>("typed"); // the search texts typed, in turn, while the load runs
    QTest::addColumn<QStringList>("shown");
    QTest::newRow("nothing typed") << QStringList() << allInOrder;
    QTest::newRow("a search typed") << QStringList{u"brew"_s}
                                    << QStringList{u"brew-777"_s, u"SN-100"_s, u"SN-400"_s};
    QTest::newRow("typed, then cleared") << QStringList{u"brew"_s, QString()} << allInOrder;
}

void TestMachinesListController::filtersChangedDuringALoadApplyToItsLists() {
    QFETCH(QStringList, typed);
    QFETCH(QStringList, shown);
    auto controller = loadedController();
    QVERIFY(controller);
    // The load prepares what the filters held as it started show of its lists; a search typed
    // meanwhile is what the new lists are shown with.
    m_server.on("GET", machinesPath, TestServer::Reply::json(200, machinesJson, 300));
    controller->loadData();
    QVERIFY(controller->isLoading());
    for (const QString &text : typed)
        controller->setSearchText(text);
    QTRY_VERIFY(!controller->isLoading());
    QVERIFY(controller->loadError().isNull());
    QCOMPARE(shownSerials(*controller), shown);
    QCOMPARE(controller->machineCount(), 7);
}

void TestMachinesListController::destroyedMidFlight_data() {
    QTest::addColumn<QString>("step");
    QTest::newRow("save") << u"save"_s;
    QTest::newRow("delete") << u"delete"_s;
}

void TestMachinesListController::destroyedMidFlight() {
    QFETCH(QString, step);
    auto controller = loadedController();
    QVERIFY(controller);
    ShownMessages messages;
    m_server.on("GET", machinesPath, TestServer::Reply::json(200, machinesJson, 300));
    m_server.on("POST", adminMachines, TestServer::Reply::json(201, R"({"serial_number":"N"})", 300));
    m_server.onPrefix("DELETE", adminMachines + '/', [](const TestServer::Request &) {
        TestServer::Reply reply = TestServer::Reply::json(204, "");
        reply.delayMs = 300;
        return reply;
    });
    if (step == u"save") {
        controller->showNewMachineForm();
        controller->chooseFormClient(u"C1"_s);
        controller->saveMachine();
    } else {
        controller->deleteMachine(0);
        controller->confirmDeletion();
    }
    QTRY_COMPARE(m_server.requests().size(), 1);
    controller.reset();
    // The answer arrives for a closed screen: nothing shown, nothing loaded again, no crash.
    QTest::qWait(800);
    QVERIFY(messages.texts.isEmpty());
    QCOMPARE(m_server.requests().size(), 1);
}

// The app closing while a load runs takes the service away between two requests: the load asks
// nothing more of it and ends with an error, without a crash.
void TestMachinesListController::serviceGoneMidLoad() {
    auto api = LoopbackApi::make(m_server, "/api", {.key = u"k3y"_s});
    serveLists();
    m_server.on("GET", machinesPath, TestServer::Reply::json(200, machinesJson, 300));
    MachinesListController controller(api.get());
    controller.loadData();
    QTRY_COMPARE(m_server.requests().size(), 1);
    api.reset();
    QTRY_VERIFY(!controller.isLoading());
    QVERIFY(!controller.loadError().isNull());
    QTest::qWait(100);
    QCOMPARE(m_server.requests().size(), 1);
}

void TestMachinesListController::openedWithAClient_data() {
    QTest::addColumn<QVariant>("argument");
    QTest::addColumn<QString>("facet");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<QString>("facetLabel");

    QTest::newRow("a client with machines") << QVariant(QVariantMap{{u"client"_s, u"C1"_s}}) << u"C1"_s
                                            << QStringList{u"SN-100"_s, u"SN-400"_s} << u"Nordic Brew"_s;
    QTest::newRow("with other keys") << QVariant(QVariantMap{{u"client"_s, u"C2"_s}, {u"other"_s, u"x"_s}})
                                     << u"C2"_s << QStringList{u"brew-777"_s, u"SN-200"_s} << u"Acme Corp"_s;
    // The facet's own rule: a client no machine has is not held.
    QTest::newRow("a client without machines")
        << QVariant(QVariantMap{{u"client"_s, u"NOBODY"_s}}) << QString() << allInOrder << u"All"_s;
    QTest::newRow("no client key") << QVariant(QVariantMap{{u"serial"_s, u"SN-100"_s}}) << QString()
                                   << allInOrder << u"All"_s;
    QTest::newRow("no argument") << QVariant() << QString() << allInOrder << u"All"_s;
}

// Opened from a client's panel: the first load's list is already narrowed to the client, and
// each list is asked for once.
void TestMachinesListController::openedWithAClient() {
    QFETCH(QVariant, argument);
    QFETCH(QString, facet);
    QFETCH(QStringList, shown);
    QFETCH(QString, facetLabel);

    serveLists();
    MachinesListController controller(m_api.get());
    new QAbstractItemModelTester(controller.machines(),
                                 QAbstractItemModelTester::FailureReportingMode::QtTest, &controller);
    QSignalSpy resets(controller.machines(), &QAbstractItemModel::modelReset);
    controller.applyClientArgument(argument);
    controller.loadData();
    QTRY_VERIFY(!controller.isLoading());
    QVERIFY(controller.loadError().isNull());
    QCOMPARE(controller.clientFacetValue(), facet);
    QCOMPARE(shownSerials(controller), shown);
    QCOMPARE(controller.clientFacets()->entries().at(size_t(controller.clientFacetRow())).text, facetLabel);
    // The rows came in one reset: never the whole fleet first.
    QCOMPARE(resets.count(), 1);
    QStringList requested;
    for (const TestServer::Request &request : m_server.requests())
        requested << QString::fromUtf8(request.path());
    QCOMPARE(requested, (QStringList{QString::fromUtf8(machinesPath), QString::fromUtf8(clientsPath),
                                     QString::fromUtf8(enumsPath)}));
}

// The panel's link to the machine's visits, and what Back gives this screen: the machine and the
// client facet, each only when there is one.
void TestMachinesListController::argumentsOfTheLinks() {
    auto controller = loadedController();
    QVERIFY(controller);
    QVERIFY(controller->visitsArgument().isEmpty());
    QVERIFY(controller->returnArgument().isEmpty());
    controller->chooseClientFacet(facetRow(controller->clientFacets(), u"Nordic Brew"_s));
    QCOMPARE(controller->returnArgument(), (QVariantMap{{u"client"_s, u"C1"_s}}));
    controller->selectMachine(rowOf(*controller, u"SN-400"_s));
    QCOMPARE(controller->visitsArgument(), (QVariantMap{{u"serial"_s, u"SN-400"_s}}));
    QCOMPARE(controller->returnArgument(), (QVariantMap{{u"select"_s, u"SN-400"_s}, {u"client"_s, u"C1"_s}}));
    controller->chooseClientFacet(0);
    QCOMPARE(controller->returnArgument(), (QVariantMap{{u"select"_s, u"SN-400"_s}}));
    // Once loaded, the client key narrows the list at once.
    controller->applyClientArgument(QVariantMap{{u"client"_s, u"C2"_s}});
    QCOMPARE(shownSerials(*controller), (QStringList{u"brew-777"_s, u"SN-200"_s}));
}

QTEST_GUILESS_MAIN(TestMachinesListController)
#include "tst_machines_list_controller.moc"
