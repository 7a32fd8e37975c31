// The bin screen's controller against a loopback server playing the main server: the six
// requests of a load in flight together and applied at once, the counts and the cards in name
// order, tabs switched without a load, a load failing as a whole on any of the six (the first
// failure in request order shown, the earlier contents kept), overlapping loads, restore and
// purge with their questions in both languages, their messages and failures (the purge's 409),
// and a controller closed while its requests are still out.

#include "await_task.h"
#include "features/bin/controllers/bin_controller.h"
#include "l10n/localization.h"
#include "loopback_api.h"
#include "services/api_service.h"
#include "test_environment.h"
#include "test_server.h"
#include "widgets/snackbar_queue.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QUrlQuery>
#include <QtTest>

#include <map>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// The five lists share this path and differ in the "type" query parameter, so one handler, set up
// in serve(), answers them all.
const QByteArray binPath = "/api/admin/bin";
const QByteArray syncPath = "/api/admin/sync-status";
const QByteArray restorePath = "/api/admin/bin/restore";
const QByteArray purgePath = "/api/admin/bin/purge";

// The bin of the tests: two clients, nothing in site locations, one signatory, three machine
// types, one machine; one device twelve days behind.
std::map<QString, QByteArray> defaultBin() {
    // The contents are picked for the checks. Clients and machine types are out of order and mix
    // upper and lower case, to show the sorting. Zeta is marked as synced everywhere and acme is
    // not, so one may be purged and the other may not. The cascaded items of acme have three
    // different types, and the "null" list must count as empty.
    return {
        {u"clients"_s, R"([
            {"id":"zeta","name":"Zeta","deleted_at":"2025-01-05T14:07:00Z","all_devices_synced":true},
            {"id":"acme","name":"acme","deleted_at":"2025-01-06T09:00:00Z","active_reference_count":3,
             "cascaded_items":[{"type":"site_location","id":"s1","name":"Bar"},
                               {"type":"signatory","id":"g1","name":"Jean"},
                               {"type":"machine","id":"SN-2","name":"SN-2"}]}])"},
        {u"site_locations"_s, "null"},
        {u"signatories"_s, R"([{"id":"sig:1","name":"Paul","deleted_at":"x","parent_name":"Acme"}])"},
        {u"machine_types"_s, R"([
            {"id":"mt-b","name":"beta","deleted_at":"2025-01-05T14:07:00Z"},
            {"id":"mt-a","name":"Alpha","deleted_at":"2025-01-05T14:07:00Z"},
            {"id":"mt-c","name":"alpha2","deleted_at":"2025-01-05T14:07:00Z"}])"},
        {u"machines"_s, R"([{"id":"SN-1","name":"SN-1","deleted_at":"2025-01-05T14:07:00Z",
            "all_devices_synced":true}])"},
    };
}
// The last sync lies before the deletions of early January, so this device has not yet seen them
// and holds back the purge of acme. Zeta is not held back, because its record says that all
// devices are synced.
const QByteArray devicesJson =
    R"([{"employee_id":"e1","name":"Marie","device_name":"Tablet","last_synced_at":"2024-12-24T10:00:00Z"}])";

// Reads the cards of the selected tab in display order, so comparisons with it check both the
// contents and the sorting.
QStringList cardNames(const BinController &controller) {
    QStringList names;
    for (const BinCard &card : controller.shownCards())
        names << card.item.name;
    return names;
}

// The snackbar's messages in the order they are shown.
class ShownMessages {
public:
    // Records from its construction on, so tests create it just before the action whose messages
    // they expect. The signal also comes when a message goes away, hence the check that one is
    // active.
    ShownMessages() {
        QObject::connect(SnackbarQueue::instance(), &SnackbarQueue::activeChanged, &m_guard, [this] {
            if (SnackbarQueue::instance()->isActive())
                texts << SnackbarQueue::instance()->text();
        });
    }
    QStringList texts;

private:
    // The context object of the connection. It is declared after texts and therefore destroyed
    // before it, which ends the connection while the list the lambda writes to still exists.
    QObject m_guard;
};

} // namespace

// Tests follow one pattern: init() serves the default bin, the test fills a controller with
// load(), changes the served replies or clears the request log where needed, acts, and then
// compares the requests, the cards and the snackbar. The server and the ApiService are shared by
// all tests, while each test makes its own controller. The snackbar queue and the language belong
// to the process and are put back around each test.
class TestBinController : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() {
        TestEnvironment::isolatePreferences();
        QVERIFY(m_server.listen());
        // Made once and shared: the controllers get a plain pointer to it, so it has to outlive
        // them.
        m_api = LoopbackApi::make(m_server, "/api", {.key = u"k3y"_s});
    }
    void init() {
        // questions() and refusedChanges() switch to French, so the language is set back here
        // before the next test or data row compares English texts.
        Localization::instance()->setPreferredLanguages({u"en-US"_s});
        m_server.reset();
        serve(defaultBin());
        m_server.on("POST", restorePath, TestServer::Reply::json(200, "{}"));
        m_server.on("POST", purgePath, TestServer::Reply::json(200, "{}"));
        // A message left over from an earlier test would otherwise still be active and could be
        // recorded as this test's own.
        SnackbarQueue::instance()->clear();
    }
    void cleanup() { SnackbarQueue::instance()->clear(); }

    void loadsAllSixTogether() {
        // The devices answer late, the lists at once: the five lists are asked for without
        // waiting for the devices, and nothing is shown before all six have answered.
        serve(defaultBin(), 0, devicesJson, 3000);
        BinController controller(m_api.get());
        // Checks the model's signals and indexes throughout the test and reports violations as
        // test failures. Being a child of the controller, it is deleted with it.
        new QAbstractItemModelTester(controller.cards(), QAbstractItemModelTester::FailureReportingMode::QtTest,
                                     &controller);
        QSignalSpy counts(&controller, &BinController::countsChanged);
        controller.loadAll();
        QVERIFY(controller.isLoading());
        // The limit of 2 s is below the 3 s the devices take, so reaching six requests in time
        // proves that the lists did not wait for them.
        QTRY_COMPARE_WITH_TIMEOUT(m_server.requests().size(), 6, 2000);
        QVERIFY(controller.isLoading());
        // The lists are served without delay but the devices are still out, so nothing may have
        // been applied yet.
        QCOMPARE(controller.totalCount(), 0);
        QCOMPARE(controller.cards()->count(), 0);
        QTRY_VERIFY_WITH_TIMEOUT(!controller.isLoading(), 10000);
        QVERIFY(controller.loadError().isNull());

        QStringList asked;
        for (const TestServer::Request &request : m_server.requests())
            asked << QString::fromUtf8(request.method + ' ' + request.target);
        // The order the server received them in: the devices first, then the five types in the
        // order of the tabs.
        QCOMPARE(asked, QStringList({u"GET /api/admin/sync-status"_s, u"GET /api/admin/bin?type=clients"_s,
                                     u"GET /api/admin/bin?type=site_locations"_s,
                                     u"GET /api/admin/bin?type=signatories"_s,
                                     u"GET /api/admin/bin?type=machine_types"_s,
                                     u"GET /api/admin/bin?type=machines"_s}));
        // Applied in one update.
        QCOMPARE(counts.count(), 1);
        // One count per tab: two clients, no site locations from the "null" list, one signatory,
        // three machine types and one machine, which makes the total of 7 below.
        QCOMPARE(controller.counts(), QList<int>({2, 0, 1, 3, 1}));
        QCOMPARE(controller.totalCount(), 7);
        QCOMPARE(controller.devices().size(), 1u);
        QCOMPARE(controller.selectedTab(), 0);
        QCOMPARE(controller.selectedType(), u"clients"_s);
        // Case is ignored in the sorting. Compared by character code, "Zeta" would come first,
        // because capitals precede small letters.
        QCOMPARE(cardNames(controller), QStringList({u"acme"_s, u"Zeta"_s}));
    }

    void cardsThroughTheModel() {
        BinController controller(m_api.get());
        load(controller);
        const RecordListModelBase *model = controller.cards();
        // Looks the role up by the name the views use, so the test does not depend on role
        // numbers. QHash::key() gives 0 for a name it does not find, which is the display role and
        // not an error.
        const auto role = [&](int row, const QByteArray &name) {
            return model->data(model->index(row), model->roleNames().key(name));
        };
        QCOMPARE(model->count(), 2);
        QCOMPARE(role(0, "itemId").toString(), u"acme"_s);
        QCOMPARE(role(0, "name").toString(), u"acme"_s);
        // The one device is behind on acme, and the text checked next names it.
        QCOMPARE(role(0, "blockingCount").toInt(), 1);
        QVERIFY(role(0, "blockingText").toString().startsWith(u"Marie : "_s));
        QCOMPARE(role(0, "locations").toStringList(), QStringList({u"Bar"_s}));
        QCOMPARE(role(0, "signatories").toStringList(), QStringList({u"Jean"_s}));
        // The cascaded items of the record are split by their type into separate lists. SN-2 is
        // listed as a machine deleted along with the client, so the list of active machines stays
        // empty.
        QCOMPARE(role(0, "cascadedMachines").toStringList(), QStringList({u"SN-2"_s}));
        QCOMPARE(role(0, "activeMachines").toStringList(), QStringList());
        QCOMPARE(role(0, "canPurge").toBool(), false);
        QCOMPARE(role(1, "name").toString(), u"Zeta"_s);
        QCOMPARE(role(1, "blockingCount").toInt(), 0);
        QCOMPARE(role(1, "canPurge").toBool(), true);
        QVERIFY(role(1, "deletedAtText").toString().startsWith(u"Jan 5, 2025 "_s));
    }

    // Tabs are numbered 0 to 4. Of the four calls here 5 and -1 are out of range and ignored
    // without a signal, so the spy counts two changes and tab 1 stays selected.
    void tabsSwitchWithoutLoading() {
        BinController controller(m_api.get());
        load(controller);
        m_server.clearLog();
        QSignalSpy tab(&controller, &BinController::selectedTabChanged);
        controller.selectTab(3);
        QCOMPARE(controller.selectedType(), u"machine_types"_s);
        QCOMPARE(cardNames(controller), QStringList({u"Alpha"_s, u"alpha2"_s, u"beta"_s}));
        controller.selectTab(1);
        QVERIFY(controller.shownCards().empty());
        controller.selectTab(5);
        controller.selectTab(-1);
        QCOMPARE(controller.selectedTab(), 1);
        QCOMPARE(tab.count(), 2);
        // Gives a request sent by mistake time to reach the server before the log is checked.
        QTest::qWait(50);
        QVERIFY(m_server.requests().isEmpty());

        // A load keeps the tab.
        controller.selectTab(2);
        load(controller);
        QCOMPARE(controller.selectedTab(), 2);
        QCOMPARE(cardNames(controller), QStringList({u"Paul"_s}));
        // A new screen starts on the clients.
        QCOMPARE(BinController(m_api.get()).selectedTab(), 0);
    }

    // Any of the six failing fails the load; what an earlier load brought stays.
    void anyFailureFailsTheLoad_data() {
        QTest::addColumn<QString>("failing"); // "devices" or a bin type
        QTest::addColumn<bool>("badRecord");  // a record of the wrong shape, else a refusal
        QTest::addColumn<QString>("error");
        QTest::newRow("sync status refused") << u"devices"_s << false << u"ApiException: 503 - devices down"_s;
        QTest::newRow("a device with a wrong type")
            << u"devices"_s << true << uR"(TypeError: member "name" must be a JSON string, found int)"_s;
        // Two rows per bin type: one where its list is refused and one where a record has a
        // fraction in place of an integer. A broken record thus fails the load just as a refusal
        // does.
        for (const QString &type : binTypes()) {
            QTest::newRow(qPrintable(type + u" refused"_s)) << type << false << u"ApiException: 500 - down"_s;
            QTest::newRow(qPrintable(type + u" with a wrong type"_s))
                << type << true
                << uR"(TypeError: member "active_reference_count" must be a JSON integer, found double)"_s;
        }
    }
    void anyFailureFailsTheLoad() {
        QFETCH(QString, failing);
        QFETCH(bool, badRecord);
        QFETCH(QString, error);
        // The controller is filled first, so there are earlier contents whose survival can be
        // checked.
        BinController controller(m_api.get());
        load(controller);
        const QList<int> before = controller.counts();

        std::map<QString, QByteArray> bin = defaultBin();
        QByteArray devices = devicesJson;
        // Builds a record that is valid JSON of the wrong shape: a number as the device's name, or
        // 2.5 as a reference count. For a refusal the text stays empty, which serve() turns into
        // an error status.
        const QByteArray bad = badRecord ? (failing == u"devices"_s
                                                ? QByteArray(R"([{"employee_id":"e","name":5,"last_synced_at":"x"}])")
                                                : QByteArray(R"([{"id":"a","name":"A","deleted_at":"x",
                                                                  "active_reference_count":2.5}])"))
                                         : QByteArray();
        if (failing == u"devices"_s)
            devices = badRecord ? bad : QByteArray();
        else
            bin[failing] = badRecord ? bad : QByteArray();
        serve(bin, 0, devices);
        QSignalSpy counts(&controller, &BinController::countsChanged);
        controller.loadAll();
        QTRY_VERIFY(!controller.isLoading());
        QCOMPARE(controller.loadError().text(), error);
        // The spy was created after the first load, so zero means that the failed load did not
        // touch the counts even briefly.
        QCOMPARE(counts.count(), 0);
        QCOMPARE(controller.counts(), before);
        // Six from the first load and six from the failing one: a failure does not keep the other
        // requests from being made.
        QCOMPARE(m_server.requests().size(), 12);

        // Retry once the server is well again.
        serve(defaultBin());
        controller.reload();
        QTRY_VERIFY(!controller.isLoading());
        QVERIFY(controller.loadError().isNull());
    }

    // With several failures, the first in request order is the one shown, whichever answered
    // first.
    void firstFailureInRequestOrder() {
        // The machines fail at once, the devices later: the devices' failure is the one shown.
        std::map<QString, QByteArray> bin = defaultBin();
        bin[u"machines"_s] = QByteArray();
        // The machines answer 500 at once and the devices 503 after 400 ms. Showing whichever
        // failure arrived first would give "500 - down".
        serve(bin, 0, QByteArray(), 400);
        BinController controller(m_api.get());
        controller.loadAll();
        QTRY_VERIFY(!controller.isLoading());
        QCOMPARE(controller.loadError().text(), u"ApiException: 503 - devices down"_s);
        // Of two bin types, the earlier tab's.
        bin = defaultBin();
        bin[u"signatories"_s] = R"([{"id":1}])";
        bin[u"clients"_s] = QByteArray();
        // Both failures now come without delay and are of different kinds: the signatories have a
        // numeric id and the clients are refused. The clients' tab comes first, so their refusal
        // is the one reported.
        serve(bin);
        controller.loadAll();
        QTRY_VERIFY(!controller.isLoading());
        QCOMPARE(controller.loadError().text(), u"ApiException: 500 - down"_s);
    }

    // Starts a slow load, overtakes it with a fast one, then waits for the slow answers to arrive
    // and checks that they change neither the cards nor the loading state.
    void newerLoadWinsOverAnOlderOneFinishingLast() {
        BinController controller(m_api.get());
        std::map<QString, QByteArray> old = defaultBin();
        old[u"clients"_s] = R"([{"id":"old","name":"Old","deleted_at":"x"}])";
        serve(old, 800);
        controller.loadAll();
        // The replies are swapped only once all six requests of the old load have reached the
        // server; otherwise some of them would be answered from the new bin and the two loads
        // would not differ cleanly.
        QTRY_COMPARE(m_server.requests().size(), 6);
        serve(defaultBin());
        controller.loadAll();
        QTRY_VERIFY(!controller.isLoading());
        QCOMPARE(cardNames(controller), QStringList({u"acme"_s, u"Zeta"_s}));
        // Longer than the 800 ms delay of the old answers, which would show the client "Old" if
        // they were applied.
        QTest::qWait(1000);
        QCOMPARE(cardNames(controller), QStringList({u"acme"_s, u"Zeta"_s}));
        QVERIFY(!controller.isLoading());
    }

    void questions_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("restore");
        QTest::addColumn<QString>("purgeShort");
        QTest::addColumn<QString>("purgeReferences");
        QTest::newRow("English") << u"en-US"_s << u"Restore \"Zeta\"?"_s
                                 << u"This action is irreversible. Are you sure?"_s
                                 << u"3 items still reference this entity. Permanent deletion will remove these "
                                    u"links. This action is irreversible."_s;
        QTest::newRow("French") << u"fr-FR"_s << u"Restaurer \"Zeta\"\u00A0?"_s
                                << u"Cette action est irréversible. Êtes-vous sûr\u00A0?"_s
                                << u"3 éléments référencent encore cette entité. La suppression définitive "
                                   u"retirera ces liens. Cette action est irréversible."_s;
    }
    void questions() {
        QFETCH(QString, language);
        QFETCH(QString, restore);
        QFETCH(QString, purgeShort);
        QFETCH(QString, purgeReferences);
        Localization::instance()->setPreferredLanguages({language});
        BinItem item{.id = u"zeta"_s, .name = u"Zeta"_s, .deletedAt = u"x"_s};
        // The texts come from static functions that need no controller or server; they use the
        // language set just before.
        QCOMPARE(BinController::restoreQuestion(item), restore);
        QCOMPARE(BinController::purgeWarning(item), purgeShort);
        // A negative count is treated like none and gives the short warning.
        item.activeReferenceCount = -2;
        QCOMPARE(BinController::purgeWarning(item), purgeShort);
        // For one reference only the number at the start is checked; the full text is compared for
        // three.
        item.activeReferenceCount = 1;
        QVERIFY(BinController::purgeWarning(item).startsWith(u"1 "_s));
        item.activeReferenceCount = 3;
        QCOMPARE(BinController::purgeWarning(item), purgeReferences);
    }

    // First asks and cancels, which must send nothing, then asks and confirms, which must send the
    // restore, show the message and load again.
    void restoreAskedCancelledAndConfirmed() {
        BinController controller(m_api.get());
        load(controller);
        controller.selectTab(3);
        QSignalSpy asked(&controller, &BinController::restoreConfirmationRequested);
        // Rows count within the selected tab's sorted cards: Alpha, alpha2, beta. Row 1 is
        // therefore alpha2, whose id is mt-c, although the server listed it last.
        controller.requestRestore(1); // alpha2
        QCOMPARE(asked.count(), 1);
        QCOMPARE(asked.first().first().toString(), u"Restore \"alpha2\"?"_s);
        controller.cancelPending();
        controller.confirmPending(); // nothing pending any more
        QTest::qWait(50);
        QVERIFY(m_server.requestsTo("POST", restorePath).isEmpty());

        ShownMessages messages;
        m_server.clearLog();
        controller.requestRestore(1);
        controller.confirmPending();
        QTRY_COMPARE(messages.texts, QStringList({u"Item restored"_s}));
        // The seven requests show that a successful restore reloads everything, devices included,
        // not just the tab it was made in.
        QTRY_COMPARE(m_server.requests().size(), 7); // the restore, then the six of the reload
        QCOMPARE(m_server.requests().first().target, restorePath);
        // The type comes from the selected tab and the id from the card that was asked about.
        QCOMPARE(m_server.requests().first().body, QByteArray(R"({"type":"machine_types","id":"mt-c"})"));
        QTRY_VERIFY(!controller.isLoading());
        QCOMPARE(controller.selectedTab(), 3);
    }

    void purgeOnlyOnceEveryDeviceSynced() {
        BinController controller(m_api.get());
        load(controller);
        QSignalSpy asked(&controller, &BinController::purgeConfirmationRequested);
        // canPurge is false for this card, so the request is dropped without a question.
        controller.requestPurge(0); // acme: a device is behind
        QCOMPARE(asked.count(), 0);
        controller.confirmPending();
        controller.requestPurge(1); // Zeta
        QCOMPARE(asked.count(), 1);
        QCOMPARE(asked.first().first().toString(), u"This action is irreversible. Are you sure?"_s);

        ShownMessages messages;
        m_server.clearLog();
        controller.confirmPending();
        QTRY_COMPARE(messages.texts, QStringList({u"Item permanently deleted"_s}));
        QTRY_COMPARE(m_server.requests().size(), 7);
        QCOMPARE(m_server.requests().first().target, purgePath);
        // The purge takes the same form as a restore: the tab's type and the card's id.
        QCOMPARE(m_server.requests().first().body, QByteArray(R"({"type":"clients","id":"zeta"})"));
    }

    // A refused change shows the failure snackbar and loads nothing.
    void refusedChanges_data() {
        // The first four rows cover what a 409 on a purge may carry: no message, which gives a
        // built-in text, a message from the server, a body that is not JSON, and an error of the
        // wrong type. The last row shows that other statuses are reported with their raw body.
        QTest::addColumn<bool>("purge");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("message");
        QTest::newRow("purge, 409 with an empty object")
            << true << 409 << QByteArray("{}") << u"en-US"_s << u"Error: ApiException: 409 - Not all devices synced"_s;
        QTest::newRow("purge, 409 with the server's message, in French")
            << true << 409 << QByteArray(R"({"error":"Marie is behind"})") << u"fr-FR"_s
            << u"Erreur\u00A0: ApiException: 409 - Marie is behind"_s;
        QTest::newRow("purge, 409 that is not JSON")
            << true << 409 << QByteArray("nope") << u"en-US"_s << u"Error: FormatException: ..."_s;
        QTest::newRow("purge, 409 with a numeric error")
            << true << 409 << QByteArray(R"({"error":1})") << u"en-US"_s
            << uR"(Error: TypeError: member "error" must be a JSON string, found int)"_s;
        QTest::newRow("restore, already restored by someone else")
            << false << 404 << QByteArray(R"({"error":"No such item in the bin"})") << u"en-US"_s
            << uR"(Error: ApiException: 404 - {"error":"No such item in the bin"})"_s;
    }
    void refusedChanges() {
        QFETCH(bool, purge);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, language);
        QFETCH(QString, message);
        Localization::instance()->setPreferredLanguages({language});
        BinController controller(m_api.get());
        load(controller);
        // Replaces the successful reply from init(), after the load has filled the cards that the
        // request refers to.
        m_server.on("POST", purge ? purgePath : restorePath, TestServer::Reply::json(status, body));
        m_server.clearLog();
        ShownMessages messages;
        if (purge)
            controller.requestPurge(1);
        else
            controller.requestRestore(1);
        controller.confirmPending();
        QTRY_COMPARE(messages.texts.size(), 1);
        const QString shown = messages.texts.first();
        // An expected message ending in "..." stands for a beginning: the three dots are cut off
        // and the rest has to match the start, here "Error: FormatException: ".
        if (message.endsWith(u"..."_s))
            QVERIFY2(shown.startsWith(message.chopped(3)), qPrintable(shown));
        else
            QCOMPARE(shown, message);
        QTest::qWait(100);
        // The refused change itself is the single request: the wait before it would have let a
        // reload appear.
        QCOMPARE(m_server.requests().size(), 1);
        QVERIFY(!controller.isLoading());
        QCOMPARE(cardNames(controller), QStringList({u"acme"_s, u"Zeta"_s}));
    }

    // Closed while a load, a restore or a purge is out: nothing is shown, nothing breaks.
    void destroyedMidFlight_data() {
        QTest::addColumn<QString>("operation");
        QTest::newRow("load") << u"load"_s;
        QTest::newRow("restore") << u"restore"_s;
        QTest::newRow("purge") << u"purge"_s;
        QTest::newRow("failed purge") << u"failed purge"_s;
    }
    // Destroys the controller while the server still holds back its answers, then waits until they
    // have come. A message, a further request or a crash would show that something still acts for
    // the closed screen.
    void destroyedMidFlight() {
        QFETCH(QString, operation);
        // Held by pointer so that the test can destroy it at a chosen moment instead of at the end
        // of the scope.
        auto controller = std::make_unique<BinController>(m_api.get());
        load(*controller);
        // The delay is set after the first load, so that load is quick and the operation under
        // test stays open for 300 ms.
        serve(defaultBin(), 300);
        m_server.on("POST", restorePath, TestServer::Reply::json(200, "{}", 300));
        m_server.on("POST", purgePath,
                    operation.startsWith(u"failed"_s) ? TestServer::Reply::json(409, "{}", 300)
                                                      : TestServer::Reply::json(200, "{}", 300));
        m_server.clearLog();
        ShownMessages messages;
        if (operation == u"load") {
            controller->loadAll();
        } else {
            if (operation == u"restore")
                controller->requestRestore(0);
            else
                controller->requestPurge(1);
            controller->confirmPending();
        }
        // Makes sure the requests have really reached the server before the controller is
        // destroyed.
        QTRY_COMPARE(m_server.requests().size(), operation == u"load" ? 6 : 1);
        controller.reset();
        // Twice the 300 ms delay, so the answers arrive while no controller is there to take them.
        QTest::qWait(600);
        QCOMPARE(messages.texts.size(), 0);
        // The count is unchanged: a restore or purge that succeeds after the closing does not
        // start the usual reload.
        QCOMPARE(m_server.requests().size(), operation == u"load" ? 6 : 1);
    }

    // Without a service the load must still end, with an error to show, instead of staying in the
    // loading state.
    void withoutServer() {
        BinController controller(static_cast<ApiService *>(nullptr));
        controller.loadAll();
        QTRY_VERIFY(!controller.isLoading());
        QVERIFY(!controller.loadError().isNull());
    }

private:
    // Serves the bin lists and the devices; a list given as an empty text answers 500 "down".
    void serve(std::map<QString, QByteArray> bin, int delayMs = 0, QByteArray devices = devicesJson,
               int devicesDelayMs = -1) {
        // The handler keeps its own copy of the map, so a test may go on changing its map without
        // affecting what is served. Calling serve() again replaces the handlers for later
        // requests.
        m_server.on("GET", binPath, [bin, delayMs](const TestServer::Request &request) {
            const QString type = QUrlQuery(QString::fromUtf8(request.query())).queryItemValue(u"type"_s);
            const auto found = bin.find(type);
            // A type missing from the map is answered like an empty text, so a request for an
            // unexpected type fails the load instead of passing for an empty list.
            if (found == bin.end() || found->second.isEmpty())
                return TestServer::Reply::json(500, "down", delayMs);
            return TestServer::Reply::json(200, found->second, delayMs);
        });
        // A negative value means that the devices wait as long as the lists: serve(old, 800)
        // delays all six answers by 800 ms, while a fourth argument of 3000 delays the devices
        // alone.
        const int wait = devicesDelayMs < 0 ? delayMs : devicesDelayMs;
        m_server.on("GET", syncPath,
                    devices.isEmpty() ? TestServer::Reply::json(503, "devices down", wait)
                                      : TestServer::Reply::json(200, devices, wait));
    }
    // Loads and waits for the end, for tests that begin with a filled controller. It leaves six
    // requests in the server's log, so tests that count afterwards call clearLog() or include
    // them.
    void load(BinController &controller) {
        controller.loadAll();
        QTRY_VERIFY(!controller.isLoading());
        QVERIFY(controller.loadError().isNull());
    }

    // Declared before m_api, so that the service is destroyed while the server it talks to still
    // exists.
    TestServer m_server;
    std::unique_ptr<ApiService> m_api;
};

QTEST_GUILESS_MAIN(TestBinController)
#include "tst_bin_controller.moc"
