// The orders of the machines list's header, through its controller against a loopback server:
// every sort key in both directions on a small fleet with equal keys (kept in the default
// order), machines without client, type or location (last ascending, first descending), folded
// texts (no case, no accents), and the problems by level; the order chosen kept by a search, by
// a facet, by a reload and by a choice made while a load runs; the menu's entries in both
// languages.

#include "features/machines/controllers/machines_list_controller.h"
#include "l10n/localization.h"
#include "loopback_api.h"
#include "services/api_service.h"
#include "test_environment.h"
#include "test_server.h"
#include "widgets/snackbar_queue.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Names whose folded forms sort otherwise than their raw ones: "Émile Bar" before "Zinc", the
// unknown C9 by its ID between "acme" and "émile bar".
const QByteArray clientsJson = R"({"clients":[
  {"customer_id":"C1","name":"Émile Bar"},
  {"customer_id":"C2","name":"acme"},
  {"customer_id":"C3","name":"Zinc"}
]})";

const QByteArray enumsJson = R"({"machine_types":[
  {"machine_type_id":"MT-1","name":"Espresso"},
  {"machine_type_id":"MT-2","name":"grinder"},
  {"machine_type_id":"MT-3","name":"Éclair"},
  {"machine_type_id":"MT-9","name":"Old","deleted_at":"2025-02-01"}],
 "site_locations":[
  {"slug":"site-hall","name":"Hall"},
  {"slug":"site-lobby","name":"Étage"}]})";

// Badges (critical, friction, comfort): SN-3 (0,1,0) no location; uid:x (1,1,1) temporary, no
// location, no type; ÉCO-9 (1,1,0) unknown client and location; sn-2 (0,0,1) deleted type;
// sn-1 and SN-2 none. SN-2 and sn-2 fold to the same serial; uid:x and sn-2 share a client.
const QByteArray machinesJson = R"({"machines":[
  {"serial_number":"SN-3","customer_id":"C3","machine_type_name":"Espresso"},
  {"serial_number":"sn-1","customer_id":"C1","machine_type_name":"grinder","site_location":"site-lobby"},
  {"serial_number":"SN-2","machine_type_name":"Espresso","site_location":"site-hall"},
  {"serial_number":"uid:x","customer_id":"C2"},
  {"serial_number":"ÉCO-9","customer_id":"C9","machine_type_name":"Éclair","site_location":"site:unknown"},
  {"serial_number":"sn-2","customer_id":"C2","machine_type_name":"Old","site_location":"site-lobby"}
]})";

// Serial numbers, separated by spaces.
QStringList serials(const char *list) {
    return QString::fromUtf8(list).split(u' ');
}

// The default order: no type first, then by type name and client name.
const QStringList defaultOrder = serials("uid:x ÉCO-9 SN-2 SN-3 sn-1 sn-2");

QStringList shownSerials(const MachinesListController &controller) {
    QStringList serials;
    const MachineListModel *model = controller.machines();
    for (int row = 0; row < model->count(); ++row)
        serials << model->recordAt(row).serialNumber;
    return serials;
}

QStringList entryTexts(const DropdownEntryModel *model) {
    QStringList texts;
    for (const DropdownEntry &entry : model->entries())
        texts << entry.text + u'=' + entry.value.toString();
    return texts;
}

} // namespace

Q_DECLARE_METATYPE(MachineSortKey)

class TestMachinesListSort : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();

    void everyKeyBothWays_data();
    void everyKeyBothWays();
    void defaultOrderHasOneDirection();
    void orderKeptBySearchFacetsAndReload();
    void orderChosenDuringALoadApplies();
    void menuEntriesInBothLanguages();

private:
    std::unique_ptr<MachinesListController> loadedController();

    TestServer m_server;
    std::unique_ptr<ApiService> m_api;
};

void TestMachinesListSort::initTestCase() {
    TestEnvironment::isolatePreferences();
    QVERIFY(m_server.listen());
    m_api = LoopbackApi::make(m_server, "/api", {.key = u"k3y"_s});
}

void TestMachinesListSort::init() {
    Localization::instance()->setPreferredLanguages({u"en-US"_s});
    m_server.reset();
    SnackbarQueue::instance()->clear();
    m_server.on("GET", "/api/machines/export", TestServer::Reply::json(200, machinesJson));
    m_server.on("GET", "/api/clients/export", TestServer::Reply::json(200, clientsJson));
    m_server.on("GET", "/api/enums/export", TestServer::Reply::json(200, enumsJson));
}

std::unique_ptr<MachinesListController> TestMachinesListSort::loadedController() {
    auto controller = std::make_unique<MachinesListController>(m_api.get());
    new QAbstractItemModelTester(controller->machines(),
                                 QAbstractItemModelTester::FailureReportingMode::QtTest, controller.get());
    controller->loadData();
    if (!QTest::qWaitFor([&] { return !controller->isLoading(); }) || !controller->loadError().isNull())
        return nullptr;
    return controller;
}

void TestMachinesListSort::everyKeyBothWays_data() {
    QTest::addColumn<MachineSortKey>("key");
    QTest::addColumn<bool>("descending");
    QTest::addColumn<QStringList>("expected");

    using K = MachineSortKey;
    QTest::newRow("default") << K::defaultOrder << false << defaultOrder;
    // SN-2 and sn-2 fold alike and keep the default order both ways.
    QTest::newRow("serial up") << K::serial << false << serials("ÉCO-9 sn-1 SN-2 sn-2 SN-3 uid:x");
    QTest::newRow("serial down") << K::serial << true << serials("uid:x SN-3 SN-2 sn-2 sn-1 ÉCO-9");
    // acme (two machines, default order), C9, Émile Bar, Zinc, then SN-2 without client.
    QTest::newRow("client up") << K::client << false << serials("uid:x sn-2 ÉCO-9 sn-1 SN-3 SN-2");
    QTest::newRow("client down") << K::client << true << serials("SN-2 SN-3 sn-1 ÉCO-9 uid:x sn-2");
    // Éclair, Espresso (two), grinder, Old (deleted, still its name), then uid:x without type.
    QTest::newRow("type up") << K::type << false << serials("ÉCO-9 SN-2 SN-3 sn-1 sn-2 uid:x");
    QTest::newRow("type down") << K::type << true << serials("uid:x sn-2 sn-1 SN-2 SN-3 ÉCO-9");
    // Étage (two) before Hall, folded; the unknown slug by itself; then uid:x and SN-3 without
    // location.
    QTest::newRow("location up") << K::location << false << serials("sn-1 sn-2 SN-2 ÉCO-9 uid:x SN-3");
    QTest::newRow("location down") << K::location << true << serials("uid:x SN-3 ÉCO-9 SN-2 sn-1 sn-2");
    // Critical first (three entries before two), then friction, then comfort, then none.
    QTest::newRow("problems up") << K::problems << false << serials("uid:x ÉCO-9 SN-3 sn-2 SN-2 sn-1");
    QTest::newRow("problems down") << K::problems << true << serials("SN-2 sn-1 sn-2 SN-3 ÉCO-9 uid:x");
}

void TestMachinesListSort::everyKeyBothWays() {
    QFETCH(MachineSortKey, key);
    QFETCH(bool, descending);
    QFETCH(QStringList, expected);

    auto controller = loadedController();
    QVERIFY(controller);
    QCOMPARE(shownSerials(*controller), defaultOrder);
    // As the header does it: the key, then the direction.
    controller->chooseSortKey(int(key));
    if (descending)
        controller->toggleSortDirection();
    QCOMPARE(controller->sortKey(), int(key));
    QCOMPARE(controller->sortDescending(), descending);
    QCOMPARE(shownSerials(*controller), expected);
    // The filters' own results do not depend on the order.
    QCOMPARE(controller->badgeCount(), 4);
    QCOMPARE(controller->machineCount(), 6);
}

void TestMachinesListSort::defaultOrderHasOneDirection() {
    auto controller = loadedController();
    QVERIFY(controller);
    QSignalSpy changed(controller.get(), &MachinesListController::sortChanged);

    // Descending on the default order is no order of its own.
    controller->toggleSortDirection();
    QCOMPARE(changed.count(), 0);
    QVERIFY(!controller->sortDescending());
    QCOMPARE(shownSerials(*controller), defaultOrder);

    // A key keeps the direction chosen for the one before; the default order drops it.
    controller->chooseSortKey(int(MachineSortKey::serial));
    controller->toggleSortDirection();
    controller->chooseSortKey(int(MachineSortKey::type));
    QCOMPARE(controller->sort(), (MachineSort{MachineSortKey::type, true}));
    QCOMPARE(changed.count(), 3);
    controller->chooseSortKey(int(MachineSortKey::defaultOrder));
    QCOMPARE(controller->sort(), MachineSort{});
    QCOMPARE(shownSerials(*controller), defaultOrder);
    QCOMPARE(changed.count(), 4);

    // What is no key changes nothing.
    controller->chooseSortKey(-1);
    controller->chooseSortKey(int(MachineSortKey::problems) + 1);
    controller->chooseSortKey(int(MachineSortKey::defaultOrder));
    QCOMPARE(changed.count(), 4);
}

void TestMachinesListSort::orderKeptBySearchFacetsAndReload() {
    auto controller = loadedController();
    QVERIFY(controller);
    controller->setSort({MachineSortKey::serial, true});

    // A search shows what it finds in the order chosen ("sn" in each serial folded).
    controller->setSearchText(u"SN"_s);
    QCOMPARE(shownSerials(*controller), serials("SN-3 SN-2 sn-2 sn-1"));
    // A facet too: the client acme's machines.
    controller->setSearchText(QString());
    controller->setClientFacet(u"C2"_s);
    QCOMPARE(shownSerials(*controller), serials("uid:x sn-2"));
    controller->setClientFacet(std::nullopt);
    controller->setBadgesOnly(true);
    QCOMPARE(shownSerials(*controller), serials("uid:x SN-3 sn-2 ÉCO-9"));
    controller->setBadgesOnly(false);

    // A reload (after a save, a delete, "Refresh") keeps the order while the screen lives.
    controller->loadData();
    QTRY_VERIFY(!controller->isLoading());
    QCOMPARE(controller->sort(), (MachineSort{MachineSortKey::serial, true}));
    QCOMPARE(shownSerials(*controller), serials("uid:x SN-3 SN-2 sn-2 sn-1 ÉCO-9"));
}

void TestMachinesListSort::orderChosenDuringALoadApplies() {
    auto controller = loadedController();
    QVERIFY(controller);
    m_server.on("GET", "/api/machines/export", TestServer::Reply::json(200, machinesJson, 300));
    controller->loadData();
    QVERIFY(controller->isLoading());
    // Chosen while the answer is out: the load's lists come in the order chosen, not in the
    // one the load started with.
    controller->setSort({MachineSortKey::client, false});
    QTRY_VERIFY(!controller->isLoading());
    QCOMPARE(shownSerials(*controller), serials("uid:x sn-2 ÉCO-9 sn-1 SN-3 SN-2"));
}

void TestMachinesListSort::menuEntriesInBothLanguages() {
    MachinesListController controller(m_api.get());
    QCOMPARE(entryTexts(controller.sortEntries()),
             (QStringList{u"Default order=0"_s, u"Serial number=1"_s, u"Client=2"_s, u"Type=3"_s,
                          u"Location=4"_s, u"Problems=5"_s}));
    Localization::instance()->setPreferredLanguages({u"fr-FR"_s});
    QCOMPARE(entryTexts(controller.sortEntries()),
             (QStringList{u"Ordre par défaut=0"_s, u"Numéro de série=1"_s, u"Client=2"_s, u"Type=3"_s,
                          u"Emplacement=4"_s, u"Problèmes=5"_s}));
}

QTEST_GUILESS_MAIN(TestMachinesListSort)
#include "tst_machines_list_sort.moc"
