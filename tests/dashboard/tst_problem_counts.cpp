// Each badge of the dashboard against the list it opens, on the stand-in's demo data and on its
// large seed (5,000 clients, 100,000 machines), served in this process on loopback: for every
// problem identifier, the count the dashboard's controller shows on the badge is the number of
// rows the list's controller shows once opened with that problem, and removing the filter
// shows the whole list again. Everything goes through the controllers' own loads, without a
// window.

#include "features/clients/controllers/clients_list_controller.h"
#include "features/dashboard/controllers/dashboard_home_controller.h"
#include "features/machines/controllers/machines_list_controller.h"
#include "l10n/localization.h"
#include "loopback_api.h"
#include "standin_test_support.h"
#include "test_environment.h"

#include <QtTest>

#include <map>
#include <memory>

using namespace Qt::StringLiterals;
using zelk::standin::SeedMode;
using zelk::standin::test::StandinFixture;

Q_DECLARE_METATYPE(SeedMode)

namespace {

// One seeded stand-in and the three screens' controllers, each loaded once.
struct Seeded {
    std::unique_ptr<StandinFixture> standin;
    std::unique_ptr<ApiService> api;
    std::unique_ptr<DashboardHomeController> home;
    std::unique_ptr<ClientsListController> clients;
    std::unique_ptr<MachinesListController> machines;
};

// The count on the badge of that problem; 0 when the dashboard shows no badge for it.
int badgeCount(const QVariantList &badges, const QString &problem) {
    for (const QVariant &badge : badges) {
        const QVariantMap map = badge.toMap();
        if (map.value(u"problem"_s).toString() == problem)
            return map.value(u"count"_s).toInt();
    }
    return 0;
}

bool loaded(const ScreenController &controller) {
    return QTest::qWaitFor([&] { return !controller.isLoading(); }, 120000) &&
           controller.loadError().isNull();
}

} // namespace

class TestProblemCounts : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void badgeCountIsRowsShown_data();
    void badgeCountIsRowsShown();

private:
    // The stand-in of that seed with its controllers loaded, started on first use.
    Seeded *seeded(SeedMode seed);

    std::map<SeedMode, Seeded> m_seeded;
};

void TestProblemCounts::initTestCase() {
    TestEnvironment::isolatePreferences();
    Localization::instance()->setPreferredLanguages({u"en-US"_s});
}

void TestProblemCounts::cleanupTestCase() {
    m_seeded.clear();
}

Seeded *TestProblemCounts::seeded(SeedMode seed) {
    const auto found = m_seeded.find(seed);
    if (found != m_seeded.end())
        return found->second.machines ? &found->second : nullptr;
    Seeded &entry = m_seeded[seed];
    entry.standin = std::make_unique<StandinFixture>(seed);
    if (!entry.standin->start())
        return nullptr;
    const QByteArray key = entry.standin->pairDevice();
    if (key.isEmpty())
        return nullptr;
    entry.api = LoopbackApi::make(entry.standin->mainBase(), {.key = QString::fromUtf8(key)});
    entry.home = std::make_unique<DashboardHomeController>(entry.api.get());
    entry.home->loadData();
    if (!loaded(*entry.home))
        return nullptr;
    entry.clients = std::make_unique<ClientsListController>(entry.api.get());
    entry.clients->loadClients();
    if (!loaded(*entry.clients))
        return nullptr;
    auto machines = std::make_unique<MachinesListController>(entry.api.get());
    machines->loadData();
    if (!loaded(*machines))
        return nullptr;
    entry.machines = std::move(machines);
    return &entry;
}

void TestProblemCounts::badgeCountIsRowsShown_data() {
    QTest::addColumn<SeedMode>("seed");
    QTest::addColumn<bool>("ofClients");
    QTest::addColumn<QString>("problem");

    const QStringList clientProblems{u"gpsMissing"_s, u"incompleteContact"_s};
    const QStringList machineProblems{u"duplicateSerial"_s, u"temporarySerial"_s, u"unassigned"_s,
                                      u"noLocation"_s, u"noType"_s};
    for (const auto &[seed, name] :
         {std::pair{SeedMode::Demo, "demo"}, std::pair{SeedMode::Large, "large"}}) {
        for (const QString &problem : clientProblems)
            QTest::addRow("%s: %s", name, qPrintable(problem)) << seed << true << problem;
        for (const QString &problem : machineProblems)
            QTest::addRow("%s: %s", name, qPrintable(problem)) << seed << false << problem;
    }
}

void TestProblemCounts::badgeCountIsRowsShown() {
    QFETCH(SeedMode, seed);
    QFETCH(bool, ofClients);
    QFETCH(QString, problem);

    Seeded *lists = seeded(seed);
    QVERIFY2(lists, "the stand-in did not serve its lists");
    if (ofClients) {
        ClientsListController &clients = *lists->clients;
        const int count = badgeCount(lists->home->clientBadges(), problem);
        clients.setProblem(problem);
        QCOMPARE(clients.problem(), problem);
        QCOMPARE(clients.clients()->count(), count);
        // The large seed has clients with each problem: the rows compared are not none.
        if (seed == SeedMode::Large)
            QVERIFY(count > 0);
        clients.clearProblem();
        QCOMPARE(clients.clients()->count(), lists->home->clientCount());
    } else {
        MachinesListController &machines = *lists->machines;
        const int count = badgeCount(lists->home->machineBadges(), problem);
        machines.setProblem(problem);
        QCOMPARE(machines.problem(), problem);
        QCOMPARE(machines.machines()->count(), count);
        if (seed == SeedMode::Large)
            QVERIFY(count > 0);
        machines.clearProblem();
        QCOMPARE(machines.machines()->count(), lists->home->machineCount());
    }
}

QTEST_GUILESS_MAIN(TestProblemCounts)
#include "tst_problem_counts.moc"
