// The real app's QML under Xvfb, driven like a user: splash, activation against a loopback
// activation server, the workspace with its sidebar and history, Ctrl+B, About, logout.

#include "await_task.h"
#include "core/navigation/navigator.h"
#include "core/service_registry.h"
#include "core/theme/app_theme.h"
#include "features/clients/models/client_value.h"
#include "features/dashboard/controllers/dashboard_controller.h"
#include "idle_time.h"
#include "l10n/localization.h"
#include "services/api_service.h"
#include "services/credential_store.h"
#include "test_environment.h"
#include "ui_fixture.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

const QByteArray base = "/api/v1/pairing/sessions/";

} // namespace

class TestAppUi : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();
    void firstStartActivatesAndOpensTheWorkspace();
    void secondStartGoesStraightToTheWorkspace();
    void rejectedCodeShowsTheErrorViewAndRetry();
    void silentActivationServerShowsTheErrorViewAndRetry();
    void workspaceFollowsALanguageSwitch();
    void clientFormInTheWorkspaceAndAsAPage();
    void looksInBothThemesAndLanguages();

private:
    QQuickWindow *startApp() { return m_ui.startApp(m_keychain); }
    DashboardController *shell() const;
    void approveNextPoll() { m_approved = true; }

    // The app registers its own ApiService as it starts.
    UiFixture m_ui;
    QString m_keychain;
    bool m_approved = false;
    QByteArray m_finalStatus = "APPROVED";
};

void TestAppUi::initTestCase() {
    QVERIFY(m_ui.start({.registerApi = false}));
    m_keychain = TestEnvironment::uniqueKeychainService();
}

void TestAppUi::init() {
    m_ui.beginTest();
    m_approved = false;
    m_finalStatus = "APPROVED";
    int *sessions = new int(0);
    m_ui.server().on("POST", base + "start", [sessions](const TestServer::Request &) {
        ++*sessions;
        const QByteArray id = "s" + QByteArray::number(*sessions);
        return TestServer::Reply::json(
            201, R"({"session_id":")" + id + R"(","pairing_code":"ABC12)" + QByteArray::number(*sessions) +
                     R"(","claim_token":"t","expires_at":")" +
                     QDateTime::currentDateTimeUtc().addSecs(300).toString(Qt::ISODate).toUtf8() + R"("})");
    });
    m_ui.server().onPrefix("GET", base, [this](const TestServer::Request &) {
        return TestServer::Reply::json(200, m_approved ? R"({"status":")" + m_finalStatus + R"("})"
                                                       : QByteArray(R"({"status":"PENDING"})"));
    });
    // The main server's lists of the clients screen.
    m_ui.server().on("GET", "/api/clients/export", TestServer::Reply::json(200, R"({"clients":[
        {"customer_id":"acme","name":"Acme Corporation","email":"contact@acme.fr","latitude":48.85,"longitude":2.35},
        {"customer_id":"cafe-du-port","name":"Café du Port","phone_number":"02 98 00 00 00"}]})"));
    m_ui.server().on(
        "GET", "/api/enums/export",
        TestServer::Reply::json(
            200, R"({"site_locations":[{"slug":"acme:hall","name":"Hall","customer_id":"acme"}]})"));
    m_ui.server().on("GET", "/api/signatories/export", TestServer::Reply::json(200, R"({"signatories":[]})"));
    // The dashboard home loads the machines too.
    m_ui.server().on("GET", "/api/machines/export", TestServer::Reply::json(200, R"({"machines":[]})"));
    m_ui.server().onPrefix("POST", base, [](const TestServer::Request &) {
        return TestServer::Reply::json(
            200,
            R"({"employee_id":"e1","employee_name":"Marie Dupont","api_key":"key-1","app_slug":"zelk-fleet","company_id":"c1"})");
    });
}

void TestAppUi::cleanup() {
    m_ui.endTest();
}

void TestAppUi::cleanupTestCase() {
    m_ui.finish();
}

DashboardController *TestAppUi::shell() const {
    QQuickItem *dashboard = m_ui.find(u"dashboardScreen"_s);
    return dashboard ? dashboard->findChild<DashboardController *>() : nullptr;
}

void TestAppUi::firstStartActivatesAndOpensTheWorkspace() {
    QQuickWindow *window = startApp();
    QVERIFY(window);
    QCOMPARE(window->title(), u"Zelk Fleet"_s);
    QVERIFY(m_ui.find(u"splashScreen"_s));

    // Activation: the code, formatted, and the countdown in grey.
    QTRY_COMPARE(m_ui.text(u"pairingCode"_s), u"ABC 121"_s);
    QTRY_VERIFY(m_ui.text(u"countdown"_s).startsWith(u"4:"_s));
    QCOMPARE(m_ui.find(u"countdown"_s)->property("color").value<QColor>(), QColor(0x616161));
    QVERIFY(m_ui.server().requestsTo("GET", "/api/clients").isEmpty());

    approveNextPoll();
    QTRY_VERIFY_WITH_TIMEOUT(m_ui.find(u"dashboardScreen"_s), 10000);
    QCOMPARE(m_ui.text(u"employeeName"_s), u"Marie Dupont"_s);
    DashboardController *workspace = shell();
    QVERIFY(workspace);
    QCOMPARE(workspace->currentIndex(), 0);

    // The clients screen loads its lists; Ctrl+N opens a new client's panel beside them.
    QVERIFY(m_ui.click(u"navItem_1"_s));
    QTRY_VERIFY(m_ui.find(u"clientCard_acme"_s));
    QCOMPARE(m_ui.text(u"countPillText"_s), u"2"_s);
    QTest::keyClick(window, Qt::Key_N, Qt::ControlModifier);
    QTRY_VERIFY(m_ui.find(u"clientDetailPanel"_s));
    QTest::keyClick(window, Qt::Key_Escape);
    QTRY_VERIFY(!m_ui.find(u"clientDetailPanel"_s));

    // Sidebar navigation and history.
    QVERIFY(m_ui.click(u"navItem_2"_s));
    QCOMPARE(workspace->currentIndex(), 2);
    QCOMPARE(workspace->history(), QList<int>{2});
    // A screen still to come shows its frame: its title, and the menu button once the sidebar
    // is hidden, so the window never ends up blank without a way back.
    QTRY_VERIFY(m_ui.find(u"screen_2_0"_s));
    QCOMPARE(m_ui.text(u"headerTitle"_s), u"Machines"_s);
    QVERIFY(m_ui.click(u"hideMenuButton"_s));
    QTRY_VERIFY(!m_ui.find(u"sidebar"_s));
    QVERIFY(m_ui.click(u"showMenuButton"_s));
    QTRY_VERIFY(m_ui.find(u"sidebar"_s));
    QVERIFY(m_ui.find(u"screen_2_0"_s)); // the same screen, kept
    QVERIFY(m_ui.click(u"navItem_8"_s));
    QTRY_VERIFY(m_ui.find(u"screen_8_0"_s));
    QCOMPARE(m_ui.text(u"aboutTitle"_s), u"About"_s);
    workspace->navigation()->navigateTo(11);
    workspace->navigation()->goBack();
    QTRY_VERIFY(m_ui.find(u"screen_8_1"_s)); // the About page again, created anew
    QCOMPARE(workspace->history(), QList<int>{8});

    // Ctrl+B hides the sidebar without clicking first; the page's menu button brings it back.
    QVERIFY(m_ui.find(u"sidebar"_s));
    QVERIFY(!m_ui.find(u"showMenuButton"_s));
    QTest::keyClick(window, Qt::Key_B, Qt::ControlModifier);
    QTRY_VERIFY(!m_ui.find(u"sidebar"_s));
    QVERIFY(m_ui.find(u"screen_8_1"_s)); // the same page, kept
    QVERIFY(m_ui.click(u"showMenuButton"_s));
    QTRY_VERIFY(m_ui.find(u"sidebar"_s));
    QVERIFY(m_ui.click(u"hideMenuButton"_s));
    QTRY_VERIFY(!m_ui.find(u"sidebar"_s));
    QTest::keyClick(window, Qt::Key_B, Qt::ControlModifier);
    QTRY_VERIFY(m_ui.find(u"sidebar"_s));

    // About: copy the contact address.
    QVERIFY(m_ui.click(u"copyEmailButton"_s));
    QTRY_COMPARE(QGuiApplication::clipboard()->text(), m_ui.text(u"contactEmailLabel"_s));

    // Logout: cancel keeps the session; confirming ends it and opens a new activation.
    QVERIFY(m_ui.click(u"logoutItem"_s));
    QTRY_VERIFY(m_ui.find(u"cancelButton"_s));
    QCOMPARE(m_ui.text(u"confirmText"_s), u"Are you sure you want to logout?"_s);
    QVERIFY(m_ui.click(u"cancelButton"_s));
    QTRY_VERIFY(!m_ui.find(u"cancelButton"_s));
    QVERIFY(m_ui.find(u"dashboardScreen"_s));
    QVERIFY(m_ui.click(u"logoutItem"_s));
    QTRY_VERIFY(m_ui.find(u"confirmButton"_s));
    m_approved = false; // the next code waits for its administrator
    QVERIFY(m_ui.click(u"confirmButton"_s));
    QTRY_VERIFY(m_ui.find(u"pairingScreen"_s));
    QTRY_COMPARE(m_ui.text(u"pairingCode"_s), u"ABC 122"_s); // a new session
    QVERIFY(!ServiceRegistry::instance().find<ApiService>()->hasApiKey());
    QVERIFY(!m_ui.find(u"employeeName"_s));
}

void TestAppUi::secondStartGoesStraightToTheWorkspace() {
    // Activate once, then start again as a new process would.
    approveNextPoll();
    QVERIFY(startApp());
    QTRY_VERIFY_WITH_TIMEOUT(m_ui.find(u"dashboardScreen"_s), 10000);
    m_ui.stopApp();
    m_ui.server().clearLog();

    QQuickWindow *window = startApp();
    QVERIFY(window);
    QTRY_VERIFY(m_ui.find(u"dashboardScreen"_s));
    QCOMPARE(m_ui.text(u"employeeName"_s), u"Marie Dupont"_s);
    for (const TestServer::Request &request : m_ui.server().requests()) // no pairing at all
        QVERIFY2(!request.path().startsWith(base), request.target.constData());
}

void TestAppUi::rejectedCodeShowsTheErrorViewAndRetry() {
    // Start from a device without a key.
    awaitTask(CredentialStore(m_keychain).remove(u"api_key"_s));
    m_finalStatus = "REJECTED";
    approveNextPoll();
    QVERIFY(startApp());
    QTRY_VERIFY_WITH_TIMEOUT(m_ui.find(u"activationErrorView"_s), 10000);
    QCOMPARE(m_ui.text(u"errorViewMessage"_s), u"Activation rejected by administrator."_s);
    m_approved = false;
    QVERIFY(m_ui.click(u"retryButton"_s));
    QTRY_VERIFY(m_ui.find(u"waitingView"_s));
    QCOMPARE(m_ui.server().requestsTo("POST", base + "start").size(), 2);
}

void TestAppUi::silentActivationServerShowsTheErrorViewAndRetry() {
    const IdleTime idle(std::chrono::milliseconds(400));
    awaitTask(CredentialStore(m_keychain).remove(u"api_key"_s));
    // The activation server takes the first start request and never answers it.
    int starts = 0;
    m_ui.server().on("POST", base + "start", [&starts](const TestServer::Request &) {
        ++starts;
        if (starts == 1)
            return TestServer::Reply::raw({}, false);
        return TestServer::Reply::json(
            201, R"({"session_id":"s9","pairing_code":"XYZ789","claim_token":"t","expires_at":")" +
                     QDateTime::currentDateTimeUtc().addSecs(300).toString(Qt::ISODate).toUtf8() + R"("})");
    });
    QQuickWindow *window = startApp();
    QVERIFY(window);
    QTRY_VERIFY(m_ui.find(u"startingView"_s));
    QTRY_VERIFY_WITH_TIMEOUT(m_ui.find(u"activationErrorView"_s), 5000);
    QVERIFY2(m_ui.text(u"errorViewMessage"_s).startsWith(u"SocketException: Connection timed out"_s),
             qPrintable(m_ui.text(u"errorViewMessage"_s)));
    QVERIFY(m_ui.click(u"retryButton"_s));
    QTRY_COMPARE(m_ui.text(u"pairingCode"_s), u"XYZ 789"_s);
    QCOMPARE(starts, 2);
}

void TestAppUi::workspaceFollowsALanguageSwitch() {
    awaitTask(CredentialStore(m_keychain).write(u"api_key"_s, u"k"_s));
    QVERIFY(startApp());
    QTRY_VERIFY(m_ui.find(u"dashboardScreen"_s));
    QCOMPARE(m_ui.find(u"navItem_0"_s)->property("label").toString(), u"Dashboard"_s);
    Localization::instance()->setPreferredLanguages({u"fr-CA"_s});
    QCOMPARE(m_ui.find(u"navItem_0"_s)->property("label").toString(), u"Tableau de bord"_s);
    QCOMPARE(m_ui.find(u"navItem_3"_s)->property("label").toString(), u"Historique"_s);
    QVERIFY(m_ui.click(u"logoutItem"_s));
    QTRY_VERIFY(m_ui.find(u"confirmButton"_s));
    QCOMPARE(m_ui.text(u"cancelButton"_s), u"Annuler"_s);
    QCOMPARE(m_ui.text(u"confirmButton"_s), u"Déconnexion"_s);
    QVERIFY(m_ui.click(u"cancelButton"_s));
}

void TestAppUi::clientFormInTheWorkspaceAndAsAPage() {
    awaitTask(CredentialStore(m_keychain).write(u"api_key"_s, u"k"_s));
    QQuickWindow *window = startApp();
    QTRY_VERIFY(m_ui.find(u"dashboardScreen"_s));
    DashboardController *workspace = shell();
    QVERIFY(workspace);

    // The home has loaded its lists, the clients among them.
    QTRY_VERIFY(m_ui.find(u"clientsCard"_s));
    const qsizetype homeFetches = m_ui.server().requestsTo("GET", "/api/clients/export").size();

    // Index 9 without a client: a new client's form, which loads the clients for its check
    // (this server has none: the form stays usable), no sidebar entry highlighted.
    workspace->navigation()->navigateTo(DashboardController::ClientForm);
    QTRY_VERIFY(m_ui.find(u"screen_9_0"_s));
    QCOMPARE(m_ui.text(u"headerTitle"_s), u"New client"_s);
    QTRY_COMPARE(m_ui.server().requestsTo("GET", "/api/clients/export").size(), homeFetches + 1);
    QVERIFY(!m_ui.find(u"showMenuButton"_s));
    QTest::keyClick(window, Qt::Key_I);
    QTRY_VERIFY(m_ui.find(u"clientFormSaveButton"_s)->isEnabled());
    // Escape asks before dropping what was typed; Discard goes back, to a new home screen.
    QTest::keyClick(window, Qt::Key_Escape);
    QTRY_VERIFY(m_ui.find(u"confirmButton"_s));
    QVERIFY(m_ui.click(u"confirmButton"_s));
    QTRY_VERIFY(m_ui.find(u"screen_0_1"_s));
    QCOMPARE(workspace->history(), QList<int>{0});

    // With a client, the back arrow goes back at once.
    const Client acme{.customerId = u"acme"_s, .name = u"Acme"_s, .latitude = 48.0};
    workspace->navigation()->navigateTo(DashboardController::ClientForm,
                                        QVariant::fromValue(ClientValue(acme)));
    QTRY_VERIFY(m_ui.find(u"screen_9_1"_s));
    QCOMPARE(m_ui.text(u"headerTitle"_s), u"Edit client"_s);
    QCOMPARE(m_ui.text(u"clientLatitudeField"_s), u"48.0"_s);
    QVERIFY(m_ui.click(u"formBackButton"_s));
    QTRY_VERIFY(m_ui.find(u"screen_0_2"_s));

    // The page of "/clients/edit" over the workspace: Cancel closes it.
    Navigator::instance()->push(u"/clients/edit"_s, QVariant::fromValue(ClientValue(acme)));
    QTRY_COMPARE(m_ui.text(u"headerTitle"_s), u"Edit client"_s);
    QTRY_COMPARE(m_ui.text(u"clientNameField"_s), u"Acme"_s);
    QVERIFY(m_ui.click(u"clientFormCancelButton"_s));
    QTRY_COMPARE(Navigator::instance()->stack(), QStringList{u"/dashboard"_s});
    QTRY_VERIFY(!m_ui.find(u"clientNameField"_s));
    QVERIFY(m_ui.find(u"dashboardScreen"_s));
}

void TestAppUi::looksInBothThemesAndLanguages() {
    const auto shoot = [this](const QString &scene) { QVERIFY(m_ui.shoot(scene)); };
    const auto colorOf = [](const QQuickItem *item) { return item->property("color").value<QColor>(); };
    const auto checkWhole = [this] {
        const QStringList cut = Ui::cutTexts(m_ui.window());
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(u'\n')));
    };
    m_keychain = TestEnvironment::uniqueKeychainService(); // no key yet: activation first
    QQuickWindow *window = startApp();
    QVERIFY(window);
    QTRY_VERIFY(!m_ui.text(u"pairingCode"_s).isEmpty());
    QVERIFY(m_ui.forEachLook([&](bool, const QString &) {
        // The code and its countdown read on the page.
        const QColor page = AppTheme::instance()->current().colors.surface;
        QVERIFY(Ui::contrast(colorOf(m_ui.find(u"pairingCode"_s)), page) >= 4.5);
        QVERIFY2(Ui::contrast(colorOf(m_ui.find(u"countdown"_s)), page) >= 4.5,
                 qPrintable(colorOf(m_ui.find(u"countdown"_s)).name()));
        checkWhole();
        shoot(u"activation"_s);
    }));

    approveNextPoll();
    QTRY_VERIFY_WITH_TIMEOUT(m_ui.find(u"dashboardScreen"_s), 10000);
    QVERIFY(m_ui.click(u"navItem_8"_s));
    QTRY_VERIFY(m_ui.find(u"screen_8_0"_s));
    QVERIFY(m_ui.forEachLook([&](bool, const QString &) {
        // Every text of the sidebar is readable on its primary background, and whole.
        QQuickItem *sidebar = m_ui.find(u"sidebar"_s);
        QVERIFY(sidebar);
        const QColor background = sidebar->property("color").value<QColor>();
        QCOMPARE(background, AppTheme::instance()->current().colors.primary);
        for (const QString &name : {u"navLabel"_s, u"employeeName"_s}) {
            const QList<QQuickItem *> labels = sidebar->findChildren<QQuickItem *>(name);
            QVERIFY(!labels.isEmpty());
            for (QQuickItem *label : labels) {
                const double ratio = Ui::contrast(colorOf(label), background);
                QVERIFY2(ratio >= 4.5,
                         qPrintable(label->property("text").toString() + u": "_s + QString::number(ratio)));
            }
        }
        checkWhole();
        shoot(u"workspace-about"_s);

        // A modal dialog dims the page beneath it, never lightens it.
        const QPoint probe(window->width() - 20, window->height() - 20);
        const QColor before = window->grabWindow().pixelColor(probe);
        QVERIFY(m_ui.click(u"logoutItem"_s));
        QTRY_VERIFY(m_ui.find(u"confirmButton"_s));
        checkWhole();
        shoot(u"logout-dialog"_s);
        const QColor after = window->grabWindow().pixelColor(probe);
        QVERIFY2(Ui::luminance(after) < Ui::luminance(before),
                 qPrintable(before.name() + u" became "_s + after.name()));
        QVERIFY(m_ui.click(u"cancelButton"_s));
        QTRY_VERIFY(!m_ui.find(u"cancelButton"_s));

        // The clients list.
        QVERIFY(m_ui.click(u"navItem_1"_s));
        QTRY_VERIFY(m_ui.find(u"clientCard_acme"_s));
        checkWhole();
        shoot(u"workspace-clients"_s);

        // A screen still to come, with the sidebar hidden: its title whole in the header.
        QVERIFY(m_ui.click(u"navItem_2"_s));
        QVERIFY(m_ui.click(u"hideMenuButton"_s));
        QTRY_VERIFY(m_ui.find(u"showMenuButton"_s));
        checkWhole();
        shoot(u"pending-screen"_s);
        QVERIFY(m_ui.click(u"showMenuButton"_s));
        QVERIFY(m_ui.click(u"navItem_8"_s));
    }));

    // At the smallest window the entries scroll, and the scroll bar says so.
    window->resize(window->minimumSize());
    QTRY_COMPARE(window->size(), window->minimumSize());
    QQuickItem *scrollBar = m_ui.find(u"sidebarScrollBar"_s, false);
    QVERIFY(scrollBar);
    QTRY_VERIFY(scrollBar->isVisible() && scrollBar->property("size").toDouble() < 1.0);
    QCOMPARE(scrollBar->property("policy").toInt(), int(Qt::ScrollBarAlwaysOn));
    QVERIFY(m_ui.find(u"logoutItem"_s)); // the bottom entries stay in sight
    checkWhole();
    shoot(u"workspace-minimum"_s);
}

QTEST_MAIN(TestAppUi)
#include "tst_app_ui.moc"
