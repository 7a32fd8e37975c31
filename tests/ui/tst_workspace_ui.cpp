// The real workspace under Xvfb against a loopback main server that answers every list: each
// content screen, each panel that loads and each routed page sends each request of its load
// exactly once, as the server's request log shows; every panel and form that holds typed
// changes closes by one rule, whichever way it is closed; leaving a screen sends no name typed
// in place and not committed.

#include "await_task.h"
#include "core/navigation/navigator.h"
#include "features/dashboard/controllers/dashboard_controller.h"
#include "features/machines/models/machine_value.h"
#include "form_test_support.h"
#include "l10n/app_localizations.h"
#include "l10n/localization.h"
#include "services/credential_store.h"
#include "test_environment.h"
#include "ui_fixture.h"

#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// How a screen is reached: by its index in the workspace (through the sidebar when it has an
// entry, else through the navigation), or by its route over the workspace.
struct Opening {
    int index = -1;
    QString route;
};

// A panel or form that holds typed changes, and how a user reaches, changes, saves and closes it.
struct Guarded {
    int index = -1;
    // Clicked once the screen is shown to open its panel; empty for a form.
    QString opener;
    // An item shown exactly while the panel is open; empty for a form.
    QString panel;
    QString field;
    QString closeButton;
    QString cancelButton;
    QString saveButton;
    // The save's request, which the test answers late.
    QByteArray saveMethod;
    QByteArray savePath;
    int saveStatus = 200;
    QByteArray saveAnswer = "{}";
};

enum class Way { CloseButton, Cancel, Escape, Sidebar, Back };

} // namespace

Q_DECLARE_METATYPE(Opening)
Q_DECLARE_METATYPE(Guarded)
Q_DECLARE_METATYPE(Way)

class TestWorkspaceUi : public QObject {
    Q_OBJECT

public:
    static void initMain() { qputenv("QT_QUICK_CONTROLS_STYLE", "Material"); }

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void eachLoadSendsEachRequestOnce_data();
    void eachLoadSendsEachRequestOnce();
    void theClientPanelLoadsItsTabsOnce();
    void fromAClientToItsMachinesAndBack();
    void linksLookInBothThemesAndLanguages();
    void closingFollowsOneRule_data();
    void closingFollowsOneRule();
    void leavingAScreenSendsNoNameTypedInPlace_data();
    void leavingAScreenSendsNoNameTypedInPlace();

private:
    QQuickWindow *startWorkspace();
    DashboardController *shell() const;
    void open(const Opening &opening);
    // The requests received since the log was cleared, as "METHOD target", sorted; once
    // expected ones have arrived, after a pause long enough for a second load to be sent.
    QStringList settledRequests(qsizetype expected);
    // Shows the screen of guarded (from the home, so that Back has a step to go back to) and
    // opens its panel.
    void openGuarded(const Guarded &guarded);
    // Closes the panel or form, or leaves the screen, that way.
    void close(const Guarded &guarded, Way way);
    // Whether the panel is closed, or the form's screen left.
    bool closed(const Guarded &guarded, Way way) const;
    bool asking() const;

    // The app registers its own ApiService as it starts.
    UiFixture m_ui;
    QString m_keychain;
};

void TestWorkspaceUi::initTestCase() {
    QVERIFY(m_ui.start({.registerApi = false}));
    m_keychain = TestEnvironment::uniqueKeychainService();
}

void TestWorkspaceUi::init() {
    m_ui.beginTest();
    const auto json = [this](const QByteArray &path, const QByteArray &body) {
        m_ui.server().on("GET", "/api" + path, TestServer::Reply::json(200, body));
    };
    json("/clients/export", R"({"clients":[{"customer_id":"acme","name":"Acme","email":"a@acme.test"}]})");
    json("/machines/export", R"({"machines":[{"serial_number":"SN-1","customer_id":"acme"}]})");
    json("/enums/export", R"({"machine_types":[{"machine_type_id":"mt-1","name":"Espresso"}],
        "site_locations":[{"slug":"site:hall","name":"Hall"},{"slug":"acme:bar","name":"Bar","customer_id":"acme"}]})");
    json("/signatories/export", R"({"signatories":[{"slug":"jean","customer_id":"acme","name":"Jean"}]})");
    json("/visits", R"({"visits":[],"total":0})");
    json("/admin/technicians", R"([{"technician_id":"t1","name":"Marie"}])");
    json("/admin/employee-report-settings", R"({"settings":[]})");
    json("/admin/company", R"({"name":"Zelk","email":"office@zelk.test"})");
    json("/admin/bin", "[]");
    json("/admin/sync-status", "[]");
    // The saves of the panels and forms, and the renamings of names edited in place.
    m_ui.server().on("POST", "/api/admin/clients", TestServer::Reply::json(201, R"({"customer_id":"z"})"));
    m_ui.server().on("PUT", "/api/admin/machines/SN-1", TestServer::Reply::json(200, "{}"));
    m_ui.server().on("POST", "/api/admin/machine-types", TestServer::Reply::json(201, "{}"));
    m_ui.server().onPrefix("PUT", "/api/admin/",
                           [](const TestServer::Request &) { return TestServer::Reply::json(200, "{}"); });
    awaitTask(CredentialStore(m_keychain).write(u"api_key"_s, u"k"_s));
}

void TestWorkspaceUi::cleanup() {
    m_ui.endTest();
}

void TestWorkspaceUi::cleanupTestCase() {
    m_ui.finish();
}

QQuickWindow *TestWorkspaceUi::startWorkspace() {
    QQuickWindow *window = m_ui.startApp(m_keychain);
    if (!window || !QTest::qWaitFor([this] { return m_ui.find(u"dashboardScreen"_s) != nullptr; }))
        return nullptr;
    return window;
}

DashboardController *TestWorkspaceUi::shell() const {
    QQuickItem *dashboard = m_ui.find(u"dashboardScreen"_s);
    return dashboard ? dashboard->findChild<DashboardController *>() : nullptr;
}

void TestWorkspaceUi::open(const Opening &opening) {
    if (!opening.route.isEmpty()) {
        Navigator::instance()->push(opening.route);
        return;
    }
    if (opening.index == DashboardController::DashboardHome)
        return; // the workspace opens on it
    if (m_ui.find(u"navItem_"_s + QString::number(opening.index)))
        QVERIFY(m_ui.click(u"navItem_"_s + QString::number(opening.index)));
    else
        shell()->navigation()->navigateTo(opening.index);
}

QStringList TestWorkspaceUi::settledRequests(qsizetype expected) {
    static_cast<void>(QTest::qWaitFor([&] { return m_ui.server().requests().size() >= expected; }));
    // A second load would start as the screen is made, or as its first answers come in.
    QTest::qWait(500);
    QStringList received;
    for (const TestServer::Request &request : m_ui.server().requests())
        received << QString::fromUtf8(request.method + ' ' + request.target);
    received.sort();
    return received;
}

void TestWorkspaceUi::eachLoadSendsEachRequestOnce_data() {
    QTest::addColumn<Opening>("opening");
    QTest::addColumn<QStringList>("requests");

    const QString clients = u"GET /api/clients/export"_s;
    const QString machines = u"GET /api/machines/export"_s;
    const QString enums = u"GET /api/enums/export"_s;
    const QString signatories = u"GET /api/signatories/export"_s;
    const QString visitTypes = u"GET /api/visits?limit=500&offset=0"_s;
    const QString visitsPage = u"GET /api/visits?limit=20&offset=0"_s;
    const QString technicians = u"GET /api/admin/technicians"_s;
    const QString reportSettings = u"GET /api/admin/employee-report-settings"_s;
    QStringList bin{u"GET /api/admin/sync-status"_s};
    for (const char *type : {"clients", "machine_types", "machines", "signatories", "site_locations"})
        bin << u"GET /api/admin/bin?type="_s + QLatin1StringView(type);

    QTest::newRow("0 dashboard home") << Opening{0} << QStringList{clients, enums, machines};
    QTest::newRow("1 clients") << Opening{1} << QStringList{clients, enums, signatories};
    QTest::newRow("2 machines") << Opening{2} << QStringList{clients, enums, machines};
    QTest::newRow("3 visits") << Opening{3} << QStringList{clients, machines, visitTypes, visitsPage};
    QTest::newRow("4 machine types") << Opening{4} << QStringList{enums};
    QTest::newRow("5 site locations") << Opening{5} << QStringList{enums};
    QTest::newRow("6 report settings") << Opening{6} << QStringList{reportSettings, technicians};
    QTest::newRow("7 company") << Opening{7} << QStringList{u"GET /api/admin/company"_s};
    QTest::newRow("8 about") << Opening{8} << QStringList{};
    QTest::newRow("9 client form") << Opening{9} << QStringList{clients};
    QTest::newRow("10 machine form") << Opening{10} << QStringList{clients, enums};
    QTest::newRow("11 bin") << Opening{11} << bin;

    QTest::newRow("/clients") << Opening{-1, u"/clients"_s} << QStringList{clients, enums, signatories};
    QTest::newRow("/clients/new") << Opening{-1, u"/clients/new"_s} << QStringList{clients};
    QTest::newRow("/machines") << Opening{-1, u"/machines"_s} << QStringList{clients, enums, machines};
    QTest::newRow("/machines/new") << Opening{-1, u"/machines/new"_s} << QStringList{clients, enums};
    QTest::newRow("/machine-types") << Opening{-1, u"/machine-types"_s} << QStringList{enums};
    QTest::newRow("/site-locations") << Opening{-1, u"/site-locations"_s} << QStringList{enums};
    QTest::newRow("/employee-report-settings")
        << Opening{-1, u"/employee-report-settings"_s} << QStringList{reportSettings, technicians};
    QTest::newRow("/visits") << Opening{-1, u"/visits"_s}
                             << QStringList{clients, machines, visitTypes, visitsPage};
    QTest::newRow("/about") << Opening{-1, u"/about"_s} << QStringList{};
}

void TestWorkspaceUi::eachLoadSendsEachRequestOnce() {
    QFETCH(Opening, opening);
    QFETCH(QStringList, requests);
    QVERIFY(startWorkspace());
    if (opening.index != DashboardController::DashboardHome) {
        // The home's own load first, then only what the screen asks for.
        settledRequests(3);
        m_ui.server().clearLog();
    }
    open(opening);
    requests.sort();
    QCOMPARE(settledRequests(requests.size()), requests);
}

void TestWorkspaceUi::theClientPanelLoadsItsTabsOnce() {
    QVERIFY(startWorkspace());
    open(Opening{1});
    QTRY_VERIFY(m_ui.find(u"clientCard_acme"_s));
    settledRequests(3);
    m_ui.server().clearLog();
    QVERIFY(m_ui.click(u"clientCard_acme"_s));
    QTRY_VERIFY(m_ui.find(u"clientDetailPanel"_s));
    // The tabs' lists, and in the background the machines (their count) and the client's last
    // visits.
    QCOMPARE(settledRequests(4), (QStringList{u"GET /api/enums/export"_s, u"GET /api/machines/export"_s,
                                              u"GET /api/signatories/export"_s,
                                              u"GET /api/visits?customer_id=acme&limit=3&offset=0"_s}));
    QTRY_COMPARE(m_ui.find(u"signatoriesTab"_s)->property("count").toInt(), 1);
}

// From a client to its machines, from a machine to its visits, and Back each time to the screen
// as it was left.
void TestWorkspaceUi::fromAClientToItsMachinesAndBack() {
    m_ui.server().on("GET", "/api/visits", [](const TestServer::Request &request) {
        if (!request.query().startsWith("customer_id=acme&limit=3"))
            return TestServer::Reply::json(200, R"({"visits":[],"total":0})");
        return TestServer::Reply::json(200,
                                       R"({"total":1,"visits":[{"id":"v1","visit_date":"2025-03-12T09:30:00",
            "customer_id":"acme","machine_serial_number":"SN-1","technician_name":"Marie","intervention_type":"Repair"}]})");
    });
    QVERIFY(startWorkspace());
    QTRY_VERIFY(m_ui.find(u"navItem_1"_s));
    QVERIFY(m_ui.click(u"navItem_1"_s));
    QTRY_VERIFY(m_ui.find(u"clientCard_acme"_s));
    QVERIFY(!m_ui.find(u"backButton"_s)); // chosen in the sidebar: nothing to go back to
    QVERIFY(m_ui.click(u"clientCard_acme"_s));
    QTRY_VERIFY(m_ui.find(u"clientMachinesLink"_s));
    QCOMPARE(m_ui.find(u"clientMachinesLink"_s)->property("text").toString(), u"1 machine"_s);
    QTRY_VERIFY(m_ui.find(u"recentVisit_0"_s));
    QCOMPARE(m_ui.find(u"recentVisit_0"_s)->property("text").toString(),
             u"12/03/2025 \u00b7 Marie \u00b7 Repair"_s);
    settledRequests(4);
    m_ui.server().clearLog();

    // The machine count: the machines list narrowed to the client from its first load on.
    QVERIFY(m_ui.click(u"clientMachinesLink"_s));
    QTRY_VERIFY(m_ui.find(u"machineCard_SN-1"_s));
    QCOMPARE(shell()->currentIndex(), int(DashboardController::Machines));
    QCOMPARE(m_ui.find(u"clientFacetDropdown"_s)->property("shownText").toString(), u"Acme"_s);
    QCOMPARE(settledRequests(3), (QStringList{u"GET /api/clients/export"_s, u"GET /api/enums/export"_s,
                                              u"GET /api/machines/export"_s}));

    // Back: the clients list again, given the client it was left on.
    QVERIFY(m_ui.click(u"backButton"_s));
    QTRY_VERIFY(m_ui.find(u"clientCard_acme"_s));
    QCOMPARE(shell()->currentIndex(), int(DashboardController::Clients));
    QCOMPARE(shell()->argument(), QVariant(QVariantMap{{u"select"_s, u"acme"_s}}));
    QVERIFY(!m_ui.find(u"backButton"_s));

    // Selected again, its panel open as it was left.
    QTRY_VERIFY(m_ui.find(u"clientMachinesLink"_s));
    QCOMPARE(m_ui.find(u"clientMachinesLink"_s)->property("text").toString(), u"1 machine"_s);

    // "All visits": the history narrowed to the client; Alt+Left comes back.
    QTRY_VERIFY(m_ui.find(u"clientAllVisitsLink"_s));
    m_ui.server().clearLog();
    QVERIFY(m_ui.click(u"clientAllVisitsLink"_s));
    QTRY_COMPARE(shell()->currentIndex(), int(DashboardController::Visits));
    QTRY_VERIFY(m_ui.server().requestsTo("GET", "/api/visits").size() >= 2);
    QTRY_VERIFY(m_ui.find(u"noVisitsState"_s));
    QStringList pages;
    for (const TestServer::Request &request : m_ui.server().requestsTo("GET", "/api/visits"))
        if (request.query().contains("limit=20"))
            pages << QString::fromUtf8(request.query());
    QCOMPARE(pages, QStringList{u"customer_id=acme&limit=20&offset=0"_s});
    QTest::keyClick(m_ui.window(), Qt::Key_Left, Qt::AltModifier);
    QTRY_COMPARE(shell()->currentIndex(), int(DashboardController::Clients));

    // From the machines list with its facet, a machine's visits, and Back to the list as it was.
    QTRY_VERIFY(m_ui.find(u"clientMachinesLink"_s));
    QVERIFY(m_ui.click(u"clientMachinesLink"_s));
    QTRY_VERIFY(m_ui.find(u"machineCard_SN-1"_s));
    QVERIFY(m_ui.click(u"machineCard_SN-1"_s));
    QTRY_VERIFY(m_ui.find(u"machineVisitsLink"_s));
    m_ui.server().clearLog();
    QVERIFY(m_ui.click(u"machineVisitsLink"_s));
    QTRY_COMPARE(shell()->currentIndex(), int(DashboardController::Visits));
    QTRY_VERIFY(m_ui.find(u"machineTextFilter"_s));
    QCOMPARE(m_ui.find(u"machineTextFilter"_s)->property("text").toString(), u"SN-1"_s);
    QTRY_VERIFY(!m_ui.server().requestsTo("GET", "/api/visits").isEmpty());
    QTRY_VERIFY(m_ui.find(u"noVisitsState"_s));
    QCOMPARE(shell()->history(), (QList<int>{1, 2, 3}));
    QVERIFY(m_ui.click(u"backButton"_s));
    QTRY_VERIFY(m_ui.find(u"machineCard_SN-1"_s));
    QCOMPARE(shell()->argument(), QVariant(QVariantMap{{u"select"_s, u"SN-1"_s}, {u"client"_s, u"acme"_s}}));
    QCOMPARE(m_ui.find(u"clientFacetDropdown"_s)->property("shownText").toString(), u"Acme"_s);
    QTRY_VERIFY(m_ui.find(u"machineVisitsLink"_s)); // the machine selected again
    QVERIFY(m_ui.click(u"backButton"_s));
    QTRY_COMPARE(shell()->currentIndex(), int(DashboardController::Clients));
}

// The client panel's links and the machine panel's link, readable and whole, in every look.
void TestWorkspaceUi::linksLookInBothThemesAndLanguages() {
    m_ui.server().on("GET", "/api/visits", [](const TestServer::Request &request) {
        if (!request.query().startsWith("customer_id=acme&limit=3"))
            return TestServer::Reply::json(200, R"({"visits":[],"total":0})");
        return TestServer::Reply::json(200, R"({"total":9,"visits":[
            {"id":"v3","visit_date":"2025-03-12T09:30:00","customer_id":"acme","machine_serial_number":"SN-1",
             "technician_name":"Marie","intervention_type":"Repair"},
            {"id":"v2","visit_date":"2025-02-03T16:10:00","customer_id":"acme","machine_serial_number":"SN-1",
             "technician_name":"Jean-Baptiste Delacroix-Montfort","intervention_type":"Preventive maintenance"},
            {"id":"v1","visit_date":"2024-11-20T08:00:00","customer_id":"acme","machine_serial_number":"SN-1",
             "technician_name":"","intervention_type":"Installation"}]})");
    });
    QVERIFY(startWorkspace());
    const auto colorOf = [](const QObject *item) { return item->property("color").value<QColor>(); };
    const auto whole = [](const QQuickItem *item) { return item && !item->property("truncated").toBool(); };
    QVERIFY(m_ui.forEachLook([&](bool, const QString &) {
        QTRY_VERIFY(m_ui.find(u"navItem_1"_s));
        QVERIFY(m_ui.click(u"navItem_1"_s));
        QTRY_VERIFY(m_ui.find(u"clientCard_acme"_s));
        QVERIFY(m_ui.click(u"clientCard_acme"_s));
        QTRY_VERIFY(m_ui.find(u"clientMachinesLink"_s));
        QTRY_VERIFY(m_ui.find(u"recentVisit_2"_s));
        QVERIFY(QQuickTest::qWaitForPolish(m_ui.window()));
        QQuickItem *panel = m_ui.find(u"clientDetailPanel"_s);
        const QColor card = colorOf(panel);
        // The long visit line is cut at the panel's edge, on its one line; the others read whole.
        for (const QString &name : {u"clientMachinesLink"_s, u"clientAllVisitsLink"_s, u"recentVisit_0"_s,
                                    u"recentVisit_1"_s, u"recentVisit_2"_s}) {
            QQuickItem *label = m_ui.find(name)->findChild<QQuickItem *>(u"buttonLabel"_s);
            QVERIFY2(name == u"recentVisit_1"_s || whole(label), qPrintable(name));
            QCOMPARE(label->property("lineCount").toInt(), 1);
            QVERIFY2(Ui::contrast(colorOf(label), card) >= 4.5, qPrintable(name));
        }
        QQuickItem *title = m_ui.find(u"lastVisitsTitle"_s);
        QVERIFY(whole(title));
        QVERIFY(Ui::contrast(colorOf(title), card) >= 4.5);
        QVERIFY(m_ui.shoot(u"workspace-client-neighbours"_s));

        QVERIFY(m_ui.click(u"clientMachinesLink"_s));
        QTRY_VERIFY(m_ui.find(u"machineCard_SN-1"_s));
        QVERIFY(m_ui.click(u"machineCard_SN-1"_s));
        QTRY_VERIFY(m_ui.find(u"machineVisitsLink"_s));
        QQuickItem *link = m_ui.find(u"machineVisitsLink"_s)->findChild<QQuickItem *>(u"buttonLabel"_s);
        QVERIFY(whole(link));
        QVERIFY(Ui::contrast(colorOf(link), colorOf(m_ui.find(u"machineFormPanel"_s))) >= 4.5);
        QVERIFY(m_ui.find(u"backButton"_s));
        m_ui.hover(m_ui.find(u"backButton"_s));
        QObject *backTip = m_ui.find(u"backButton"_s)->findChild<QObject *>(u"iconButtonToolTip"_s);
        QTRY_VERIFY(backTip->property("opened").toBool());
        QCOMPARE(backTip->property("text").toString(),
                 Localization::instance()->app()->back() + u" ("_s +
                     QKeySequence(u"Alt+Left"_s).toString(QKeySequence::NativeText) + u")"_s);
        QVERIFY(m_ui.shoot(u"workspace-machine-visits-link"_s));
    }));
}

void TestWorkspaceUi::openGuarded(const Guarded &guarded) {
    DashboardController *workspace = shell();
    QVERIFY(workspace);
    if (workspace->currentIndex() != guarded.index) {
        QVariant argument;
        if (guarded.index == DashboardController::MachineForm)
            argument = QVariant::fromValue(
                MachineValue(Machine{.serialNumber = u"SN-1"_s, .customerId = u"acme"_s}));
        workspace->navigation()->navigateTo(guarded.index, argument);
    }
    if (!guarded.opener.isEmpty() && !m_ui.find(guarded.panel)) {
        QTRY_VERIFY(m_ui.find(guarded.opener) && m_ui.find(guarded.opener)->isEnabled());
        QVERIFY(m_ui.click(guarded.opener));
        QTRY_VERIFY(m_ui.find(guarded.panel));
    }
    QTRY_VERIFY(m_ui.find(guarded.field) && m_ui.find(guarded.field)->isEnabled());
}

void TestWorkspaceUi::close(const Guarded &guarded, Way way) {
    switch (way) {
    case Way::CloseButton:
        QVERIFY(m_ui.click(guarded.closeButton));
        break;
    case Way::Cancel:
        QVERIFY(m_ui.click(guarded.cancelButton));
        break;
    case Way::Escape:
        QTest::keyClick(m_ui.window(), Qt::Key_Escape);
        break;
    case Way::Sidebar:
        QVERIFY(m_ui.click(u"navItem_8"_s));
        break;
    case Way::Back:
        shell()->navigation()->goBack();
        break;
    }
}

bool TestWorkspaceUi::closed(const Guarded &guarded, Way way) const {
    const bool leavesTheScreen = way == Way::Sidebar || way == Way::Back || guarded.panel.isEmpty();
    return leavesTheScreen ? shell()->currentIndex() != guarded.index : !m_ui.find(guarded.panel);
}

bool TestWorkspaceUi::asking() const {
    return m_ui.text(u"dialogTitle"_s) == u"Discard changes?"_s;
}

void TestWorkspaceUi::closingFollowsOneRule_data() {
    QTest::addColumn<Guarded>("guarded");
    QTest::addColumn<Way>("way");

    const QByteArray created = R"({"customer_id":"z"})";
    const QList<std::pair<const char *, Guarded>> guardedOnes{
        {"clients panel",
         {1, u"newClientButton"_s, u"clientDetailPanel"_s, u"clientNameField"_s, u"panelCloseButton"_s,
          u"clientFormCancelButton"_s, u"clientFormSaveButton"_s, "POST", "/api/admin/clients", 201,
          created}},
        {"machines panel",
         {2, u"machineCard_SN-1"_s, u"machineFormPanel"_s, u"serialField"_s, u"panelCloseButton"_s,
          u"machineFormCancelButton"_s, u"machineFormSaveButton"_s, "PUT", "/api/admin/machines/SN-1"}},
        {"machine types panel",
         {4, u"newMachineTypeButton"_s, u"machineTypePanel"_s, u"machineTypeNameField"_s,
          u"machineTypePanelCloseButton"_s, u"machineTypeCancelButton"_s, u"machineTypeSaveButton"_s, "POST",
          "/api/admin/machine-types", 201}},
        {"client form",
         {9, QString(), QString(), u"clientNameField"_s, u"formBackButton"_s, u"clientFormCancelButton"_s,
          u"clientFormSaveButton"_s, "POST", "/api/admin/clients", 201, created}},
        {"machine form",
         {10, QString(), QString(), u"serialNumberField"_s, u"formBackButton"_s, u"machineFormCancelButton"_s,
          u"machineFormSaveButton"_s, "PUT", "/api/admin/machines/SN-1"}},
    };
    const QList<std::pair<const char *, Way>> ways{{"close button", Way::CloseButton},
                                                   {"Cancel", Way::Cancel},
                                                   {"Escape", Way::Escape},
                                                   {"sidebar", Way::Sidebar},
                                                   {"Back", Way::Back}};
    for (const auto &[screen, guarded] : guardedOnes) {
        for (const auto &[name, way] : ways)
            QTest::addRow("%s, %s", screen, name) << guarded << way;
    }
}

void TestWorkspaceUi::closingFollowsOneRule() {
    QFETCH(Guarded, guarded);
    QFETCH(Way, way);
    QVERIFY(startWorkspace());

    // Nothing typed: closed at once.
    openGuarded(guarded);
    close(guarded, way);
    QTRY_VERIFY(closed(guarded, way));
    QVERIFY(!asking());

    // Something typed: asked first. No keeps it open with the text; Discard closes it.
    openGuarded(guarded);
    QVERIFY(m_ui.typeInto(guarded.field, u"Z"_s));
    const QString typed = m_ui.text(guarded.field);
    close(guarded, way);
    QTRY_VERIFY(asking());
    QCOMPARE(m_ui.text(u"confirmButton"_s), u"Discard"_s);
    QVERIFY(m_ui.click(u"cancelButton"_s));
    QTRY_VERIFY(!m_ui.find(u"dialogTitle"_s)); // gone, faded out
    QVERIFY(!closed(guarded, way));
    QCOMPARE(m_ui.text(guarded.field), typed);
    close(guarded, way);
    QTRY_VERIFY(asking());
    QVERIFY(m_ui.click(u"confirmButton"_s));
    QTRY_VERIFY(closed(guarded, way));
    QTRY_VERIFY(!m_ui.find(u"dialogTitle"_s));

    // While a save runs nothing closes it: its close button and Cancel are disabled, Escape does
    // nothing, the workspace stays and says why. Once saved, it closes without a question.
    openGuarded(guarded);
    QVERIFY(m_ui.typeInto(guarded.field, u"Z"_s));
    m_ui.server().on(guarded.saveMethod, guarded.savePath,
                     TestServer::Reply::json(guarded.saveStatus, guarded.saveAnswer, 800));
    SnackbarLog log;
    QVERIFY(m_ui.click(guarded.saveButton));
    QTRY_VERIFY(shell()->contentGuard() && shell()->contentGuard()->isSaving());
    if (way == Way::CloseButton)
        QVERIFY(!m_ui.find(guarded.closeButton)->isEnabled());
    if (way == Way::Cancel)
        QVERIFY(!m_ui.find(guarded.cancelButton)->isEnabled());
    close(guarded, way);
    if (way == Way::Sidebar || way == Way::Back)
        QTRY_COMPARE(log.messages, QStringList{u"A save is running: wait for it to end"_s});
    QTest::qWait(100);
    QVERIFY(shell()->contentGuard()->isSaving());
    QVERIFY(!asking());
    QVERIFY(!closed(guarded, way));
    QTRY_VERIFY(guarded.panel.isEmpty() ? shell()->currentIndex() != guarded.index
                                        : !m_ui.find(guarded.panel));
    QVERIFY(!asking());
    QCOMPARE(m_ui.server().requestsTo(guarded.saveMethod, guarded.savePath).size(), 1);
    if (way != Way::Sidebar && way != Way::Back)
        QTRY_COMPARE(log.messages.size(), 1); // the save's own message, nothing else
}

void TestWorkspaceUi::leavingAScreenSendsNoNameTypedInPlace_data() {
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("tab");
    QTest::newRow("generic site locations") << int(DashboardController::SiteLocations) << QString();
    QTest::newRow("a client's locations") << int(DashboardController::Clients) << u"locationsTab"_s;
    QTest::newRow("a client's signatories") << int(DashboardController::Clients) << u"signatoriesTab"_s;
}

void TestWorkspaceUi::leavingAScreenSendsNoNameTypedInPlace() {
    QFETCH(int, index);
    QFETCH(QString, tab);
    QVERIFY(startWorkspace());
    open(Opening{index});
    if (!tab.isEmpty()) {
        QTRY_VERIFY(m_ui.find(u"clientCard_acme"_s));
        QVERIFY(m_ui.click(u"clientCard_acme"_s));
        QTRY_VERIFY(m_ui.find(tab));
        QVERIFY(m_ui.click(tab));
    }
    QTRY_VERIFY(m_ui.find(u"entryNameField"_s));
    QQuickItem *name = m_ui.find(u"entryNameField"_s);
    m_ui.clickItem(name);
    QTRY_VERIFY(name->hasActiveFocus());
    QTest::keyClick(m_ui.window(), Qt::Key_End);
    m_ui.typeText(u" typed"_s);

    // Another screen from the sidebar: this one is discarded with what was typed in it.
    QVERIFY(m_ui.click(u"navItem_2"_s));
    QTRY_COMPARE(shell()->currentIndex(), 2);
    QTRY_VERIFY(m_ui.find(u"machineCard_SN-1"_s));
    QTest::qWait(200);
    for (const TestServer::Request &request : m_ui.server().requests())
        QVERIFY2(request.method != "PUT", request.target.constData());
}

QTEST_MAIN(TestWorkspaceUi)
#include "tst_workspace_ui.moc"
