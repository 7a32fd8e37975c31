// The dashboard home's controller against a loopback main server: the three fetches one after
// the other, the three numbers (deleted records left out, machine types by distinct name), the
// seven badge counts with their rules (once per machine and count, the orphan rules against
// the active sets), the badges' texts in both languages, and a failed load with its retry.

#include "await_task.h"
#include "core/config/environment.h"
#include "features/dashboard/controllers/dashboard_home_controller.h"
#include "l10n/app_localizations.h"
#include "l10n/localization.h"
#include "loopback_api.h"
#include "machine_server_data.h"
#include "services/api_service.h"
#include "test_environment.h"
#include "test_server.h"

#include <QSignalSpy>
#include <QtTest>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

using Counts = DashboardHomeController::BadgeCounts;

// A client with no gap by default; the flags take away the position, the phone number or the email
// one at a time.
Client client(const QString &id, bool gps = true, bool phone = true, bool email = true) {
    Client c;
    c.customerId = id;
    c.name = id;
    if (gps) {
        // Zero is a real coordinate: the badge must ask whether a position is present, not whether
        // it differs from 0. The "nothing wrong" row would count one missing GPS otherwise.
        c.latitude = 0.0;
        c.longitude = 0.0;
    }
    if (phone)
        c.phoneNumber = u"0102"_s;
    if (email)
        c.email = u"a@b.test"_s;
    return c;
}

// A complete machine unless told otherwise: a real serial, client c1, type "Espresso" at
// "site:hall".
Machine machine(const QString &serial, std::optional<QString> customerId = u"c1"_s,
                std::optional<QString> typeName = u"Espresso"_s,
                std::optional<QString> location = u"site:hall"_s) {
    // The optional fields keep two kinds of "nothing" apart, std::nullopt for a field not there
    // and QString() for one there but empty. The rows below use both, since the counting has to
    // treat them alike.
    Machine m;
    m.serialNumber = serial;
    m.customerId = std::move(customerId);
    m.machineTypeName = std::move(typeName);
    m.siteLocation = std::move(location);
    return m;
}

QString describe(const Counts &c) {
    // Puts the seven counts into one text, so that a failed comparison shows them all at once and
    // by name. The order of the arg() calls must follow the placeholders, as each call fills the
    // lowest one still open.
    return u"gps=%1 contact=%2 duplicate=%3 temporary=%4 unassigned=%5 noLocation=%6 noType=%7"_s.arg(c.gps)
        .arg(c.contact)
        .arg(c.duplicate)
        .arg(c.temporary)
        .arg(c.unassigned)
        .arg(c.noLocation)
        .arg(c.noType);
}

// The badges' texts, with their count and level: "3 duplicate serials (3, 0)".
QStringList describeBadges(const QVariantList &badges) {
    // Reads the maps by key, as QML would. A missing key gives an empty text and so fails the
    // comparison instead of passing unseen.
    QStringList texts;
    for (const QVariant &badge : badges) {
        const QVariantMap map = badge.toMap();
        texts << map.value(u"text"_s).toString() + u" ("_s + map.value(u"count"_s).toString() + u", "_s +
                     map.value(u"level"_s).toString() + u')';
    }
    return texts;
}

} // namespace

// The counting rules are tested directly on the static countBadges(), without a server. The other
// tests go the whole way: they fill m_data, let the controller fetch it over the loopback
// connection and compare the numbers and badges that come out. The load runs asynchronously, so
// they wait for isLoading() to turn false before reading anything. Server and API client live for
// the whole run, while the answers, the request log and the language are set afresh before each
// row.
class TestDashboardHomeController : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void countingRules_data();
    void countingRules();
    void loadsThreeListsInOrder();
    void numbersLeaveDeletedRecordsOut();
    void badgeTexts_data();
    void badgeTexts();
    void failedFetchFailsTheWholeLoad_data();
    void failedFetchFailsTheWholeLoad();

private:
    // Declared before m_api, so the client that talks to it is destroyed first.
    TestServer m_server;
    std::unique_ptr<ApiService> m_api;
    // The server answers from this object as it is when a request arrives, so a test may change it
    // after init() has called serve().
    MachineServerData m_data;
};

// Runs once, before all tests. Preferences are isolated first, so that the settings of the machine
// running the tests neither influence them nor get overwritten. The server has to listen before a
// client is made for it.
void TestDashboardHomeController::initTestCase() {
    TestEnvironment::isolatePreferences();
    QVERIFY(m_server.listen());
    m_api = LoopbackApi::make(m_server, "/api");
}

// Runs before each test function and each of its data rows. The reset drops the replies and the
// request log of the row before, so the empty data must be served again afterwards; without that
// the three exports would have no answer.
void TestDashboardHomeController::init() {
    Localization::instance()->setPreferredLanguages({u"en-GB"_s});
    m_server.reset();
    m_data = MachineServerData();
    m_data.serve(m_server, "/api");
}

// The language belongs to the process, not to a test. Qt Test calls this even after a failed row,
// so French does not outlast the rows of badgeTexts().
void TestDashboardHomeController::cleanup() {
    Localization::instance()->setPreferredLanguages({u"en-GB"_s});
}

void TestDashboardHomeController::countingRules_data() {
    QTest::addColumn<std::vector<Client>>("clients");
    QTest::addColumn<std::vector<Machine>>("machines");
    QTest::addColumn<QStringList>("typeNames");
    QTest::addColumn<QStringList>("locationSlugs");
    QTest::addColumn<QString>("counts");

    // The active sets most rows share: client c1, type "Espresso", location "site:hall". A default
    // machine() matches all three, so whatever a row counts comes from the fields it changes.
    const std::vector<Client> one{client(u"c1"_s)};
    const QStringList types{u"Espresso"_s};
    const QStringList slugs{u"site:hall"_s};
    // Turns the expected numbers into the same text as the result. The arguments are by position,
    // in the order of the members: counts(0, 0, 2, 1, 0, 0, 0) is two duplicates and one temporary
    // serial.
    const auto counts = [](int gps, int contact, int duplicate, int temporary, int unassigned, int noLocation,
                           int noType) {
        return describe(Counts{gps, contact, duplicate, temporary, unassigned, noLocation, noType});
    };

    QTest::newRow("nothing wrong") << one << std::vector<Machine>{machine(u"SN-1"_s)} << types << slugs
                                   << counts(0, 0, 0, 0, 0, 0, 0);
    // c1 lacks position, phone and email, c2 only the email, c3 only the position. GPS counts c1
    // and c3, contact counts c1 and c2; c1 lacks two contact fields and is still one client.
    QTest::newRow("clients: GPS and contact, each client once")
        << std::vector<Client>{client(u"c1"_s, false, false, false), client(u"c2"_s, true, true, false),
                               client(u"c3"_s, false)}
        << std::vector<Machine>() << types << slugs << counts(2, 2, 0, 0, 0, 0, 0);
    // A serial with a number after a colon is a duplicate, so SN-1:2 and SN-1:3 give 2 and the
    // plain SN-1 is not counted along with them. The "uid:" serial is temporary and, despite its
    // colons, not a duplicate as well.
    QTest::newRow("serials: duplicate and temporary")
        << one
        << std::vector<Machine>{machine(u"SN-1:2"_s), machine(u"SN-1:3"_s), machine(u"uid:ABC:X"_s),
                                machine(u"SN-1"_s)}
        << types << slugs << counts(0, 0, 2, 1, 0, 0, 0);
    // Only SN-1 counts: it names client c9, who is not among the active ones. A machine with an
    // empty or absent customer id names nobody and so has lost nobody.
    QTest::newRow("a client gone: unassigned")
        << one
        << std::vector<Machine>{machine(u"SN-1"_s, u"c9"_s), machine(u"SN-2"_s, QString()),
                                machine(u"SN-3"_s, std::nullopt)}
        << types << slugs << counts(0, 0, 0, 0, 1, 0, 0);
    // With no active client to compare against, the rule is suspended. Otherwise an empty client
    // list would report each machine that names a client as unassigned.
    QTest::newRow("no active client: nobody unassigned")
        << std::vector<Client>() << std::vector<Machine>{machine(u"SN-1"_s, u"c9"_s)} << types << slugs
        << counts(0, 0, 0, 0, 0, 0, 0);
    // Four ways to have no usable location: absent, the placeholder "site:default", a slug that is
    // not in the active set, and an empty text. One machine for each gives 4.
    QTest::newRow("locations: missing, placeholder, gone, each once")
        << one
        << std::vector<Machine>{machine(u"SN-1"_s, u"c1"_s, u"Espresso"_s, std::nullopt),
                                machine(u"SN-2"_s, u"c1"_s, u"Espresso"_s, u"site:default"_s),
                                machine(u"SN-3"_s, u"c1"_s, u"Espresso"_s, u"site:gone"_s),
                                machine(u"SN-4"_s, u"c1"_s, u"Espresso"_s, QString())}
        << types << slugs << counts(0, 0, 0, 0, 0, 4, 0);
    // The type is matched by name, so a machine still carrying "Old name" after a rename counts
    // like one with no type or with the placeholder "type:default".
    QTest::newRow("types: missing, placeholder, renamed, each once")
        << one
        << std::vector<Machine>{machine(u"SN-1"_s, u"c1"_s, std::nullopt),
                                machine(u"SN-2"_s, u"c1"_s, u"type:default"_s),
                                machine(u"SN-3"_s, u"c1"_s, u"Old name"_s)}
        << types << slugs << counts(0, 0, 0, 0, 0, 0, 3);
    // The same suspension for types and locations: an empty set switches off the comparison with
    // it, so a name or slug that cannot be looked up is not reported.
    QTest::newRow("no enumerations: no orphaned type or location")
        << one << std::vector<Machine>{machine(u"SN-1"_s, u"c1"_s, u"Old name"_s, u"site:gone"_s)}
        << QStringList() << QStringList() << counts(0, 0, 0, 0, 0, 0, 0);
    // The counts do not exclude one another. This single machine has a temporary serial, a client
    // who is gone, no location and no type, and adds 1 to each of those four.
    QTest::newRow("one machine in several counts, once in each")
        << one
        << std::vector<Machine>{machine(u"uid:mt-default:generic:default"_s, u"c9"_s, std::nullopt,
                                        std::nullopt)}
        << types << slugs << counts(0, 0, 0, 1, 1, 1, 1);
}

void TestDashboardHomeController::countingRules() {
    QFETCH(std::vector<Client>, clients);
    QFETCH(std::vector<Machine>, machines);
    QFETCH(QStringList, typeNames);
    QFETCH(QStringList, locationSlugs);
    QFETCH(QString, counts);

    // countBadges() takes the names and slugs as sets, so repeated names in a list would make no
    // difference to the rules.
    const Counts result = DashboardHomeController::countBadges(
        clients, machines, QSet<QString>(typeNames.begin(), typeNames.end()),
        QSet<QString>(locationSlugs.begin(), locationSlugs.end()));
    QCOMPARE(describe(result), counts);
}

// Works on the empty data of init(), so the numbers stay at 0 and the order of the fetches is what
// is tested. Each list is requested only once, and empty lists count as a successful load.
void TestDashboardHomeController::loadsThreeListsInOrder() {
    DashboardHomeController controller(m_api.get());
    controller.loadData();
    // The loading flag is already up when loadData() returns. Without that, the wait below could
    // pass before the load had begun.
    QVERIFY(controller.isLoading());
    QTRY_VERIFY(!controller.isLoading());
    QVERIFY(controller.loadError().isNull());
    const auto requests = m_server.requests();
    QCOMPARE(requests.size(), 3);
    QCOMPARE(requests[0].path(), QByteArray("/api/clients/export"));
    QCOMPARE(requests[1].path(), QByteArray("/api/machines/export"));
    QCOMPARE(requests[2].path(), QByteArray("/api/enums/export"));
    QCOMPARE(controller.clientCount(), 0);
    QVERIFY(controller.machineBadges().isEmpty());
}

// Follows deleted records through the whole load. They are left out of the totals and also out of
// the active sets, which is what turns a live machine pointing at a deleted client, type or
// location into an orphan.
void TestDashboardHomeController::numbersLeaveDeletedRecordsOut() {
    // Acme comes without position or contact details and gives both client badges their 1. The
    // deleted client has the same gaps and must not raise them to 2.
    m_data.clients = {MachineServerData::client(u"c1"_s, u"Acme"_s),
                      MachineServerData::client(u"c2"_s, u"Gone"_s, true)};
    m_data.machineTypes = {MachineServerData::machineType(u"mt-1"_s, u"Espresso"_s),
                           MachineServerData::machineType(u"mt-2"_s, u"Espresso"_s),
                           MachineServerData::machineType(u"mt-3"_s, u"Grinder"_s, true)};
    m_data.siteLocations = {MachineServerData::location(u"site:c1:hall"_s, u"Hall"_s, u"c1"_s),
                            MachineServerData::location(u"site:attic"_s, u"Attic"_s, QString(), true)};
    const auto json = [](const QString &serial, const QString &customer, const QString &type,
                         const QString &location) {
        return QJsonObject{{u"serial_number"_s, serial},
                           {u"customer_id"_s, customer},
                           {u"machine_type_name"_s, type},
                           {u"site_location"_s, location}};
    };
    // Two live machines and two deleted ones, so the machine count is 2. SN-1 matches an active
    // client, type and location and adds to no badge.
    m_data.machines = {
        json(u"SN-1"_s, u"c1"_s, u"Espresso"_s, u"site:c1:hall"_s),
        // Its client, type and location went to the bin: orphaned three times.
        json(u"SN-2"_s, u"c2"_s, u"Grinder"_s, u"site:attic"_s),
        // In the bin itself: counted nowhere, not even as a duplicate or temporary serial.
        MachineServerData::deleted(json(u"uid:x:y:z"_s, u"c9"_s, QString(), QString())),
        MachineServerData::deleted(json(u"SN-1:2"_s, u"c1"_s, u"Espresso"_s, u"site:c1:hall"_s)),
    };
    DashboardHomeController controller(m_api.get());
    QSignalSpy counts(&controller, &DashboardHomeController::countsChanged);
    controller.loadData();
    QTRY_VERIFY(!controller.isLoading());
    // One signal for the whole load and not one per list, so a view never has to show new clients
    // next to old machines.
    QCOMPARE(counts.size(), 1);
    QCOMPARE(controller.clientCount(), 1);
    QCOMPARE(controller.machineCount(), 2);
    QCOMPARE(controller.machineTypeCount(), 1); // two active types of one name, a deleted one
    QCOMPARE(controller.activeLocationSlugs(), QSet<QString>{u"site:c1:hall"_s});
    // In the order of the members: GPS 1 and contact 1 from Acme, no duplicate, no temporary
    // serial, then 1 each for unassigned, location and type, all three from SN-2.
    QCOMPARE(describe(controller.badgeCounts()), describe(Counts{1, 1, 0, 0, 1, 1, 1}));
    // Counts of zero get no badge: duplicate and temporary are absent from the list instead of
    // showing "0". The second number in the brackets is the badge's level.
    QCOMPARE(describeBadges(controller.machineBadges()),
             (QStringList{u"1 unassigned machine (1, 0)"_s, u"1 machine without location (1, 1)"_s,
                          u"1 machine without type (1, 2)"_s}));
    QCOMPARE(describeBadges(controller.clientBadges()),
             (QStringList{u"1 client: GPS missing (1, 1)"_s, u"1 client: incomplete contact info (1, 2)"_s}));
}

void TestDashboardHomeController::badgeTexts_data() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<int>("count");
    QTest::addColumn<QStringList>("machineBadges");
    QTest::addColumn<QStringList>("clientBadges");

    QTest::newRow("English, one") << u"en-GB"_s << 1
                                  << QStringList{u"1 duplicate serial (1, 0)"_s,
                                                 u"1 temporary serial (1, 0)"_s,
                                                 u"1 unassigned machine (1, 0)"_s,
                                                 u"1 machine without location (1, 1)"_s,
                                                 u"1 machine without type (1, 2)"_s}
                                  << QStringList{u"1 client: GPS missing (1, 1)"_s,
                                                 u"1 client: incomplete contact info (1, 2)"_s};
    QTest::newRow("English, three") << u"en-GB"_s << 3
                                    << QStringList{u"3 duplicate serials (3, 0)"_s,
                                                   u"3 temporary serials (3, 0)"_s,
                                                   u"3 unassigned machines (3, 0)"_s,
                                                   u"3 machines without location (3, 1)"_s,
                                                   u"3 machines without type (3, 2)"_s}
                                    << QStringList{u"3 clients: GPS missing (3, 1)"_s,
                                                   u"3 clients: incomplete contact info (3, 2)"_s};
    QTest::newRow("French, one") << u"fr-FR"_s << 1
                                 << QStringList{u"1 serial en doublon (1, 0)"_s,
                                                u"1 serial temporaire (1, 0)"_s,
                                                u"1 machine non attribuée (1, 0)"_s,
                                                u"1 machine sans emplacement (1, 1)"_s,
                                                u"1 machine sans type (1, 2)"_s}
                                 << QStringList{u"1 client\u00A0: GPS manquant (1, 1)"_s,
                                                u"1 client\u00A0: coordonnées incomplètes (1, 2)"_s};
    QTest::newRow("French, three") << u"fr-FR"_s << 3
                                   << QStringList{u"3 serials en doublon (3, 0)"_s,
                                                  u"3 serials temporaires (3, 0)"_s,
                                                  u"3 machines non attribuées (3, 0)"_s,
                                                  u"3 machines sans emplacement (3, 1)"_s,
                                                  u"3 machines sans type (3, 2)"_s}
                                   << QStringList{u"3 clients\u00A0: GPS manquant (3, 1)"_s,
                                                  u"3 clients\u00A0: coordonnées incomplètes (3, 2)"_s};
}

void TestDashboardHomeController::badgeTexts() {
    QFETCH(QString, language);
    QFETCH(int, count);
    QFETCH(QStringList, machineBadges);
    QFETCH(QStringList, clientBadges);

    // count clients with nothing but a name, and per client a duplicate serial, a temporary
    // serial, and a machine of a client gone without type or location.
    m_data.clients.append(MachineServerData::client(u"c0"_s, u"Zero"_s));
    for (int i = 1; i <= count; ++i) {
        const QString n = QString::number(i);
        // These clients have an id and a name only, so each adds 1 to the GPS badge and 1 to the
        // contact badge.
        m_data.clients.append(MachineServerData::client(QString(u"c"_s + n), QString(u"Client "_s + n)));
        m_data.machines.append(QJsonObject{{u"serial_number"_s, QString(u"SN-"_s + n + u":2"_s)},
                                           {u"customer_id"_s, u"c0"_s},
                                           {u"machine_type_name"_s, u"Espresso"_s},
                                           {u"site_location"_s, u"site:hall"_s}});
        m_data.machines.append(QJsonObject{{u"serial_number"_s, QString(u"uid:mt:generic:"_s + n)},
                                           {u"customer_id"_s, u"c0"_s},
                                           {u"machine_type_name"_s, u"Espresso"_s},
                                           {u"site_location"_s, u"site:hall"_s}});
        // One machine for three badges: the client "gone" is not in the list, and type and
        // location are absent. With a count of 3 the loop makes nine machines, and each of the
        // five machine badges shows 3.
        m_data.machines.append(
            QJsonObject{{u"serial_number"_s, QString(u"SN-GONE-"_s + n)}, {u"customer_id"_s, u"gone"_s}});
    }
    // The type and location of the c0 machines must be active; if they were not, those machines
    // would be counted as orphans and push the last two machine badges above the expected count.
    m_data.machineTypes = {MachineServerData::machineType(u"mt-1"_s, u"Espresso"_s)};
    m_data.siteLocations = {MachineServerData::location(u"site:hall"_s, u"Hall"_s)};
    QJsonObject complete = MachineServerData::client(u"c0"_s, u"Zero"_s);
    complete.insert(u"latitude"_s, 1.5);
    complete.insert(u"longitude"_s, 2.5);
    complete.insert(u"phone_number"_s, u"0102"_s);
    complete.insert(u"email"_s, u"zero@example.test"_s);
    // Gives c0 its position and contact details. Left as it was, it would add itself to both
    // client badges and turn 1 into 2.
    m_data.clients[0] = complete;

    Localization::instance()->setPreferredLanguages({language});
    DashboardHomeController controller(m_api.get());
    controller.loadData();
    QTRY_VERIFY(!controller.isLoading());
    QCOMPARE(describeBadges(controller.machineBadges()), machineBadges);
    QCOMPARE(describeBadges(controller.clientBadges()), clientBadges);

    // A change of language changes the texts, not the counts.
    QSignalSpy badges(&controller, &DashboardHomeController::badgesChanged);
    // Switches to the other language without a new load. The controller has to announce its badges
    // once, and the texts read afterwards come from the counts it already holds.
    Localization::instance()->setPreferredLanguages({language == u"en-GB" ? u"fr-FR"_s : u"en-GB"_s});
    QCOMPARE(badges.size(), 1);
    QVERIFY(describeBadges(controller.machineBadges()) != machineBadges);
    // All five machine badges are still there, so the change of texts did not come from a badge
    // being lost.
    QCOMPARE(controller.machineBadges().size(), 5);
}

// One failure at each of the three fetches, and the expected number of requests shows that the
// load stops there: 1, 2 or 3. Only the dropped connection counts as a connection error. A 500 is
// an answer from the server, and so is a 200 whose body cannot be read as the enumerations, having
// an object in place of a list.
void TestDashboardHomeController::failedFetchFailsTheWholeLoad_data() {
    QTest::addColumn<QByteArray>("failing");
    QTest::addColumn<TestServer::Reply>("reply");
    QTest::addColumn<bool>("connectionError");
    QTest::addColumn<int>("requests");

    QTest::newRow("the server down at the first fetch")
        << QByteArray("/api/clients/export") << TestServer::Reply::dropped() << true << 1;
    QTest::newRow("machines refused") << QByteArray("/api/machines/export")
                                      << TestServer::Reply::json(500, R"({"error":"down"})") << false << 2;
    QTest::newRow("enumerations unreadable")
        << QByteArray("/api/enums/export") << TestServer::Reply::json(200, R"({"machine_types":{}})") << false
        << 3;
}

// Takes one controller through three loads: a good one, a failing one and a retry. The first is
// needed so that there are earlier lists for the failure to leave in place.
void TestDashboardHomeController::failedFetchFailsTheWholeLoad() {
    QFETCH(QByteArray, failing);
    QFETCH(TestServer::Reply, reply);
    QFETCH(bool, connectionError);
    QFETCH(int, requests);

    m_data.clients = {MachineServerData::client(u"c1"_s, u"Acme"_s)};
    m_data.machines = {QJsonObject{{u"serial_number"_s, u"uid:a:b:c"_s}, {u"customer_id"_s, u"c1"_s}}};
    DashboardHomeController controller(m_api.get());
    controller.loadData();
    QTRY_VERIFY(!controller.isLoading());
    QCOMPARE(controller.clientCount(), 1);

    // Refresh against a failing server: the error, and the earlier lists kept.
    m_server.clearLog();
    // Replaces the answer of one path only. The fetches before it succeed, which makes the load
    // fail halfway in the second and third rows.
    m_server.on("GET", failing, reply);
    controller.loadData();
    QTRY_VERIFY(!controller.isLoading());
    QVERIFY(!controller.loadError().isNull());
    QCOMPARE(controller.loadError().isConnectionError(), connectionError);
    QCOMPARE(m_server.requests().size(), requests);
    QCOMPARE(controller.clientCount(), 1);

    // Retry once the server answers again: loaded, the error gone.
    m_server.reset();
    // The second client makes the retry visible: a count of 2 can come only from newly fetched
    // lists, where the kept ones would give 1.
    m_data.clients.append(MachineServerData::client(u"c2"_s, u"Beta"_s));
    m_data.serve(m_server, "/api");
    controller.reload();
    QTRY_VERIFY(!controller.isLoading());
    QVERIFY(controller.loadError().isNull());
    QCOMPARE(controller.clientCount(), 2);
    QCOMPARE(m_server.requests().size(), 3);
}

// Needs no display, but the QCoreApplication it creates is required: its event loop carries the
// loopback traffic while QTRY_VERIFY waits.
QTEST_GUILESS_MAIN(TestDashboardHomeController)
#include "tst_dashboard_home_controller.moc"
