// The orders of the clients list's header, through its controller against a loopback server:
// every sort key in both directions on a small list with equal keys (kept in the server's
// order), an empty name (last ascending, first descending), folded texts (no case, no accents),
// and the problems by level; the order chosen kept by a search, by the badge filter and by a
// reload; the menu's entries in both languages.

#include "features/clients/controllers/clients_list_controller.h"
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

// In the server's order, with their badges (friction, comfort):
//   A-1  "Zinc"     none
//   É-9  "émile"    (1, 0) no position
//   Z-3  "Acme"     (0, 2) no phone, no e-mail
//   z-3  "acme"     (0, 1) no e-mail; name and ID fold like Z-3's
//   M-5  "Bar"      (1, 1) no position, no phone
//   B-6  ""         none; an empty name
// and one in the recycle bin, never listed.
const QByteArray clientsJson = R"({"clients":[
  {"customer_id":"A-1","name":"Zinc","email":"z@z.fr","phone_number":"1","latitude":1,"longitude":2},
  {"customer_id":"É-9","name":"émile","email":"e@e.fr","phone_number":"2"},
  {"customer_id":"Z-3","name":"Acme","latitude":1,"longitude":2},
  {"customer_id":"OLD","name":"Aaa old","deleted_at":"2025-01-05T14:07:00.000Z"},
  {"customer_id":"z-3","name":"acme","phone_number":"3","latitude":1,"longitude":2},
  {"customer_id":"M-5","name":"Bar","email":"b@b.fr"},
  {"customer_id":"B-6","name":"","email":"x@x.fr","phone_number":"4","latitude":1,"longitude":2}
]})";

// Customer IDs, separated by spaces.
QStringList ids(const char *list) {
    return QString::fromUtf8(list).split(u' ');
}

const QStringList serverOrder = ids("A-1 É-9 Z-3 z-3 M-5 B-6");

QStringList shownIds(const ClientsListController &controller) {
    QStringList ids;
    const ClientListModel *model = controller.clients();
    for (int row = 0; row < model->count(); ++row)
        ids << model->recordAt(row).customerId;
    return ids;
}

QStringList entryTexts(const DropdownEntryModel *model) {
    QStringList texts;
    for (const DropdownEntry &entry : model->entries())
        texts << entry.text + u'=' + entry.value.toString();
    return texts;
}

} // namespace

Q_DECLARE_METATYPE(ClientSortKey)

class TestClientsListSort : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();

    void everyKeyBothWays_data();
    void everyKeyBothWays();
    void defaultOrderHasOneDirection();
    void orderKeptBySearchBadgeFilterAndReload();
    void menuEntriesInBothLanguages();

private:
    std::unique_ptr<ClientsListController> loadedController();

    TestServer m_server;
    std::unique_ptr<ApiService> m_api;
};

void TestClientsListSort::initTestCase() {
    TestEnvironment::isolatePreferences();
    QVERIFY(m_server.listen());
    m_api = LoopbackApi::make(m_server, "/api", {.key = u"k3y"_s});
}

void TestClientsListSort::init() {
    Localization::instance()->setPreferredLanguages({u"en-US"_s});
    m_server.reset();
    SnackbarQueue::instance()->clear();
    m_server.on("GET", "/api/clients/export", TestServer::Reply::json(200, clientsJson));
    m_server.on("GET", "/api/enums/export", TestServer::Reply::json(200, R"({"site_locations":[]})"));
    m_server.on("GET", "/api/signatories/export", TestServer::Reply::json(200, R"({"signatories":[]})"));
}

std::unique_ptr<ClientsListController> TestClientsListSort::loadedController() {
    auto controller = std::make_unique<ClientsListController>(m_api.get());
    new QAbstractItemModelTester(controller->clients(),
                                 QAbstractItemModelTester::FailureReportingMode::QtTest, controller.get());
    controller->loadClients();
    if (!QTest::qWaitFor([&] { return !controller->isLoading(); }) || !controller->loadError().isNull())
        return nullptr;
    return controller;
}

void TestClientsListSort::everyKeyBothWays_data() {
    QTest::addColumn<ClientSortKey>("key");
    QTest::addColumn<bool>("descending");
    QTest::addColumn<QStringList>("expected");

    using K = ClientSortKey;
    QTest::newRow("default") << K::defaultOrder << false << serverOrder;
    // Acme and acme keep the server's order both ways; the empty name comes last, then first.
    QTest::newRow("name up") << K::name << false << ids("Z-3 z-3 M-5 É-9 A-1 B-6");
    QTest::newRow("name down") << K::name << true << ids("B-6 A-1 É-9 M-5 Z-3 z-3");
    // É-9 between B-6 and M-5, folded.
    QTest::newRow("customer ID up") << K::customerId << false << ids("A-1 B-6 É-9 M-5 Z-3 z-3");
    QTest::newRow("customer ID down") << K::customerId << true << ids("Z-3 z-3 M-5 É-9 B-6 A-1");
    // Friction first (with comfort before without), then comfort by count, then none.
    QTest::newRow("problems up") << K::problems << false << ids("M-5 É-9 Z-3 z-3 A-1 B-6");
    QTest::newRow("problems down") << K::problems << true << ids("A-1 B-6 z-3 Z-3 É-9 M-5");
}

void TestClientsListSort::everyKeyBothWays() {
    QFETCH(ClientSortKey, key);
    QFETCH(bool, descending);
    QFETCH(QStringList, expected);

    auto controller = loadedController();
    QVERIFY(controller);
    QCOMPARE(shownIds(*controller), serverOrder);
    // As the header does it: the key, then the direction.
    controller->chooseSortKey(int(key));
    if (descending)
        controller->toggleSortDirection();
    QCOMPARE(controller->sortKey(), int(key));
    QCOMPARE(controller->sortDescending(), descending);
    QCOMPARE(shownIds(*controller), expected);
    QCOMPARE(controller->clientsWithBadgesCount(), 4);
    QCOMPARE(controller->clientCount(), 6);
}

void TestClientsListSort::defaultOrderHasOneDirection() {
    auto controller = loadedController();
    QVERIFY(controller);
    QSignalSpy changed(controller.get(), &ClientsListController::sortChanged);

    controller->toggleSortDirection();
    QCOMPARE(changed.count(), 0);
    QVERIFY(!controller->sortDescending());

    // A key keeps the direction chosen for the one before; the default order drops it.
    controller->chooseSortKey(int(ClientSortKey::name));
    controller->toggleSortDirection();
    controller->chooseSortKey(int(ClientSortKey::customerId));
    QCOMPARE(controller->sort(), (ClientSort{ClientSortKey::customerId, true}));
    QCOMPARE(changed.count(), 3);
    controller->chooseSortKey(int(ClientSortKey::defaultOrder));
    QCOMPARE(controller->sort(), ClientSort{});
    QCOMPARE(shownIds(*controller), serverOrder);

    // What is no key changes nothing.
    controller->chooseSortKey(-1);
    controller->chooseSortKey(int(ClientSortKey::problems) + 1);
    QCOMPARE(changed.count(), 4);
}

void TestClientsListSort::orderKeptBySearchBadgeFilterAndReload() {
    auto controller = loadedController();
    QVERIFY(controller);
    controller->setSort({ClientSortKey::problems, true});

    // "acme" finds both, with or without case; the one with fewer problems first.
    controller->setSearchText(u"ACME"_s);
    QCOMPARE(shownIds(*controller), ids("z-3 Z-3"));
    controller->setSearchText(QString());
    controller->setBadgeFilter(true);
    QCOMPARE(shownIds(*controller), ids("z-3 Z-3 É-9 M-5"));
    controller->setBadgeFilter(false);

    // A reload (after a save, a delete, "Refresh") keeps the order while the screen lives.
    controller->loadClients();
    QTRY_VERIFY(!controller->isLoading());
    QCOMPARE(controller->sort(), (ClientSort{ClientSortKey::problems, true}));
    QCOMPARE(shownIds(*controller), ids("A-1 B-6 z-3 Z-3 É-9 M-5"));
}

void TestClientsListSort::menuEntriesInBothLanguages() {
    ClientsListController controller(m_api.get());
    QCOMPARE(entryTexts(controller.sortEntries()),
             (QStringList{u"Default order=0"_s, u"Name=1"_s, u"Customer ID=2"_s, u"Problems=3"_s}));
    Localization::instance()->setPreferredLanguages({u"fr-FR"_s});
    QCOMPARE(entryTexts(controller.sortEntries()),
             (QStringList{u"Ordre par défaut=0"_s, u"Nom=1"_s, u"Identifiant client=2"_s, u"Problèmes=3"_s}));
}

QTEST_GUILESS_MAIN(TestClientsListSort)
#include "tst_clients_list_sort.moc"
