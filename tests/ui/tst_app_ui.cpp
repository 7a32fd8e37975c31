// The real app's QML under Xvfb, driven like a user: splash, activation against a loopback
// activation server, the workspace with its sidebar and history, Ctrl+B, About, logout.

#include "app.h"
#include "await_task.h"
#include "core/config/environment.h"
#include "core/service_registry.h"
#include "core/theme/app_theme.h"
#include "fake_desktop_portal.h"
#include "features/clients/models/client_value.h"
#include "features/dashboard/controllers/dashboard_controller.h"
#include "idle_time.h"
#include "l10n/localization.h"
#include "services/api_service.h"
#include "test_environment.h"
#include "test_server.h"
#include "ui_helpers.h"

#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QtQml/qqmlextensionplugin.h>
#include <QtTest>

Q_IMPORT_QML_PLUGIN(ZelkFleetPlugin)
Q_IMPORT_QML_PLUGIN(ZelkSharedPlugin)

using namespace Qt::StringLiterals;

namespace {

const QByteArray base = "/api/v1/pairing/sessions/";

double luminance(const QColor &color) {
    auto channel = [](double c) { return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(color.redF()) + 0.7152 * channel(color.greenF()) +
           0.0722 * channel(color.blueF());
}

// The contrast ratio of a text colour (with its opacity) on an opaque background.
double contrast(const QColor &text, const QColor &background) {
    const double a = text.alphaF();
    const QColor shown = QColor::fromRgbF(a * text.redF() + (1 - a) * background.redF(),
                                          a * text.greenF() + (1 - a) * background.greenF(),
                                          a * text.blueF() + (1 - a) * background.blueF());
    const double l1 = luminance(shown);
    const double l2 = luminance(background);
    return (std::max(l1, l2) + 0.05) / (std::min(l1, l2) + 0.05);
}

} // namespace

class TestAppUi : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void firstStartActivatesAndOpensTheWorkspace();
    void secondStartGoesStraightToTheWorkspace();
    void rejectedCodeShowsTheErrorViewAndRetry();
    void silentActivationServerShowsTheErrorViewAndRetry();
    void workspaceFollowsALanguageSwitch();
    void clientFormInTheWorkspaceAndAsAPage();
    void looksInBothThemesAndLanguages();

private:
    QQuickWindow *startApp();
    DashboardController *shell() const;
    void approveNextPoll() { m_approved = true; }

    TestServer m_server;
    QString m_keychain;
    std::unique_ptr<QQmlApplicationEngine> m_engine;
    QQuickWindow *m_window = nullptr;
    bool m_approved = false;
    QByteArray m_finalStatus = "APPROVED";
};

void TestAppUi::initTestCase() {
    QVERIFY(m_server.listen());
    m_keychain = TestEnvironment::uniqueKeychainService();
    TestEnvironment::isolatePreferences();
}

void TestAppUi::init() {
    Localization::instance()->setPreferredLanguages({u"en-GB"_s});
    m_server.reset();
    m_approved = false;
    m_finalStatus = "APPROVED";
    int *sessions = new int(0);
    m_server.on("POST", base + "start", [sessions](const TestServer::Request &) {
        ++*sessions;
        const QByteArray id = "s" + QByteArray::number(*sessions);
        return TestServer::Reply::json(
            201, R"({"session_id":")" + id + R"(","pairing_code":"ABC12)" + QByteArray::number(*sessions) +
                     R"(","claim_token":"t","expires_at":")" +
                     QDateTime::currentDateTimeUtc().addSecs(300).toString(Qt::ISODate).toUtf8() + R"("})");
    });
    m_server.onPrefix("GET", base, [this](const TestServer::Request &) {
        return TestServer::Reply::json(200, m_approved ? R"({"status":")" + m_finalStatus + R"("})"
                                                       : QByteArray(R"({"status":"PENDING"})"));
    });
    // The main server's lists of the clients screen.
    m_server.on("GET", "/api/clients/export", TestServer::Reply::json(200, R"({"clients":[
        {"customer_id":"acme","name":"Acme Corporation","email":"contact@acme.fr","latitude":48.85,"longitude":2.35},
        {"customer_id":"cafe-du-port","name":"Café du Port","phone_number":"02 98 00 00 00"}]})"));
    m_server.on("GET", "/api/enums/export",
                TestServer::Reply::json(
                    200, R"({"site_locations":[{"slug":"acme:hall","name":"Hall","customer_id":"acme"}]})"));
    m_server.on("GET", "/api/signatories/export", TestServer::Reply::json(200, R"({"signatories":[]})"));
    // The dashboard home loads the machines too.
    m_server.on("GET", "/api/machines/export", TestServer::Reply::json(200, R"({"machines":[]})"));
    m_server.onPrefix("POST", base, [](const TestServer::Request &) {
        return TestServer::Reply::json(
            200,
            R"({"employee_id":"e1","employee_name":"Marie Dupont","api_key":"key-1","app_slug":"zelk-fleet","company_id":"c1"})");
    });
}

void TestAppUi::cleanup() {
    m_engine.reset();
    m_window = nullptr;
    ZelkFleetApp::shutdown();
}

QQuickWindow *TestAppUi::startApp() {
    const QByteArray url = m_server.baseUrl().toUtf8();
    awaitTask(ZelkFleetApp::initialize(
        Environment::parse("ZRV_BASE_URL=" + url + "\nZELK_LEDGER_API_URL=" + url + "/api\n"),
        CredentialStore(m_keychain)));
    m_engine = std::make_unique<QQmlApplicationEngine>();
    m_engine->addImportPath(u"qrc:/"_s);
    ZelkFleetApp::show(*m_engine);
    if (m_engine->rootObjects().isEmpty())
        return nullptr;
    m_window = qobject_cast<QQuickWindow *>(m_engine->rootObjects().first());
    if (m_window) {
        // Xvfb has no window manager to activate the window as a desktop would.
        m_window->requestActivate();
        if (!QTest::qWaitForWindowActive(m_window))
            return nullptr;
    }
    return m_window;
}

DashboardController *TestAppUi::shell() const {
    QQuickItem *dashboard = Ui::find(m_window, u"dashboardScreen"_s);
    return dashboard ? dashboard->findChild<DashboardController *>() : nullptr;
}

void TestAppUi::firstStartActivatesAndOpensTheWorkspace() {
    QQuickWindow *window = startApp();
    QVERIFY(window);
    QCOMPARE(window->title(), u"Zelk Fleet"_s);
    QVERIFY(Ui::find(window, u"splashScreen"_s));

    // Activation: the code, formatted, and the countdown in grey.
    QTRY_COMPARE(Ui::text(window, u"pairingCode"_s), u"ABC 121"_s);
    QTRY_VERIFY(Ui::text(window, u"countdown"_s).startsWith(u"4:"_s));
    QCOMPARE(Ui::find(window, u"countdown"_s)->property("color").value<QColor>(), QColor(0x757575));
    QVERIFY(m_server.requestsTo("GET", "/api/clients").isEmpty());

    approveNextPoll();
    QTRY_VERIFY_WITH_TIMEOUT(Ui::find(window, u"dashboardScreen"_s), 10000);
    QCOMPARE(Ui::text(window, u"employeeName"_s), u"Marie Dupont"_s);
    DashboardController *workspace = shell();
    QVERIFY(workspace);
    QCOMPARE(workspace->currentIndex(), 0);

    // The clients screen loads its lists; Ctrl+N opens a new client's panel beside them.
    QVERIFY(Ui::click(window, u"navItem_1"_s));
    QTRY_VERIFY(Ui::find(window, u"clientCard_acme"_s));
    QCOMPARE(Ui::text(window, u"countPillText"_s), u"2"_s);
    QTest::keyClick(window, Qt::Key_N, Qt::ControlModifier);
    QTRY_VERIFY(Ui::find(window, u"clientDetailPanel"_s));
    QTest::keyClick(window, Qt::Key_Escape);
    QTRY_VERIFY(!Ui::find(window, u"clientDetailPanel"_s));

    // Sidebar navigation and history.
    QVERIFY(Ui::click(window, u"navItem_2"_s));
    QCOMPARE(workspace->currentIndex(), 2);
    QCOMPARE(workspace->history(), QList<int>{2});
    // A screen still to come shows its frame: its title, and the menu button once the sidebar
    // is hidden, so the window never ends up blank without a way back.
    QTRY_VERIFY(Ui::find(window, u"screen_2_0"_s));
    QCOMPARE(Ui::text(window, u"headerTitle"_s), u"Machines"_s);
    QVERIFY(Ui::click(window, u"hideMenuButton"_s));
    QTRY_VERIFY(!Ui::find(window, u"sidebar"_s));
    QVERIFY(Ui::click(window, u"showMenuButton"_s));
    QTRY_VERIFY(Ui::find(window, u"sidebar"_s));
    QVERIFY(Ui::find(window, u"screen_2_0"_s)); // the same screen, kept
    QVERIFY(Ui::click(window, u"navItem_8"_s));
    QTRY_VERIFY(Ui::find(window, u"screen_8_0"_s));
    QCOMPARE(Ui::text(window, u"aboutTitle"_s), u"About"_s);
    workspace->navigation()->navigateTo(11);
    workspace->navigation()->goBack();
    QTRY_VERIFY(Ui::find(window, u"screen_8_1"_s)); // the About page again, created anew
    QCOMPARE(workspace->history(), QList<int>{8});

    // Ctrl+B hides the sidebar without clicking first; the page's menu button brings it back.
    QVERIFY(Ui::find(window, u"sidebar"_s));
    QVERIFY(!Ui::find(window, u"showMenuButton"_s));
    QTest::keyClick(window, Qt::Key_B, Qt::ControlModifier);
    QTRY_VERIFY(!Ui::find(window, u"sidebar"_s));
    QVERIFY(Ui::find(window, u"screen_8_1"_s)); // the same page, kept
    QVERIFY(Ui::click(window, u"showMenuButton"_s));
    QTRY_VERIFY(Ui::find(window, u"sidebar"_s));
    QVERIFY(Ui::click(window, u"hideMenuButton"_s));
    QTRY_VERIFY(!Ui::find(window, u"sidebar"_s));
    QTest::keyClick(window, Qt::Key_B, Qt::ControlModifier);
    QTRY_VERIFY(Ui::find(window, u"sidebar"_s));

    // About: copy the contact address.
    QVERIFY(Ui::click(window, u"copyEmailButton"_s));
    QTRY_COMPARE(QGuiApplication::clipboard()->text(), Ui::text(window, u"contactEmailLabel"_s));

    // Logout: cancel keeps the session; confirming ends it and opens a new activation.
    QVERIFY(Ui::click(window, u"logoutItem"_s));
    QTRY_VERIFY(Ui::find(window, u"cancelButton"_s));
    QCOMPARE(Ui::text(window, u"confirmText"_s), u"Are you sure you want to logout?"_s);
    QVERIFY(Ui::click(window, u"cancelButton"_s));
    QTRY_VERIFY(!Ui::find(window, u"cancelButton"_s));
    QVERIFY(Ui::find(window, u"dashboardScreen"_s));
    QVERIFY(Ui::click(window, u"logoutItem"_s));
    QTRY_VERIFY(Ui::find(window, u"confirmButton"_s));
    m_approved = false; // the next code waits for its administrator
    QVERIFY(Ui::click(window, u"confirmButton"_s));
    QTRY_VERIFY(Ui::find(window, u"pairingScreen"_s));
    QTRY_COMPARE(Ui::text(window, u"pairingCode"_s), u"ABC 122"_s); // a new session
    QVERIFY(!ServiceRegistry::instance().find<ApiService>()->hasApiKey());
    QVERIFY(!Ui::find(window, u"employeeName"_s));
}

void TestAppUi::secondStartGoesStraightToTheWorkspace() {
    // Activate once, then start again as a new process would.
    approveNextPoll();
    QVERIFY(startApp());
    QTRY_VERIFY_WITH_TIMEOUT(Ui::find(m_window, u"dashboardScreen"_s), 10000);
    cleanup();
    m_server.clearLog();

    QQuickWindow *window = startApp();
    QVERIFY(window);
    QTRY_VERIFY(Ui::find(window, u"dashboardScreen"_s));
    QCOMPARE(Ui::text(window, u"employeeName"_s), u"Marie Dupont"_s);
    for (const TestServer::Request &request : m_server.requests()) // no pairing at all
        QVERIFY2(!request.path().startsWith(base), request.target.constData());
}

void TestAppUi::rejectedCodeShowsTheErrorViewAndRetry() {
    // Start from a device without a key.
    awaitTask(CredentialStore(m_keychain).remove(u"api_key"_s));
    m_finalStatus = "REJECTED";
    approveNextPoll();
    QQuickWindow *window = startApp();
    QTRY_VERIFY_WITH_TIMEOUT(Ui::find(window, u"activationErrorView"_s), 10000);
    QCOMPARE(Ui::text(window, u"errorViewMessage"_s), u"Activation rejected by administrator."_s);
    m_approved = false;
    QVERIFY(Ui::click(window, u"retryButton"_s));
    QTRY_VERIFY(Ui::find(window, u"waitingView"_s));
    QCOMPARE(m_server.requestsTo("POST", base + "start").size(), 2);
}

void TestAppUi::silentActivationServerShowsTheErrorViewAndRetry() {
    const IdleTime idle(std::chrono::milliseconds(400));
    awaitTask(CredentialStore(m_keychain).remove(u"api_key"_s));
    // The activation server takes the first start request and never answers it.
    int starts = 0;
    m_server.on("POST", base + "start", [&starts](const TestServer::Request &) {
        ++starts;
        if (starts == 1)
            return TestServer::Reply::raw({}, false);
        return TestServer::Reply::json(
            201, R"({"session_id":"s9","pairing_code":"XYZ789","claim_token":"t","expires_at":")" +
                     QDateTime::currentDateTimeUtc().addSecs(300).toString(Qt::ISODate).toUtf8() + R"("})");
    });
    QQuickWindow *window = startApp();
    QVERIFY(window);
    QTRY_VERIFY(Ui::find(window, u"startingView"_s));
    QTRY_VERIFY_WITH_TIMEOUT(Ui::find(window, u"activationErrorView"_s), 5000);
    QVERIFY2(Ui::text(window, u"errorViewMessage"_s).startsWith(u"SocketException: Connection timed out"_s),
             qPrintable(Ui::text(window, u"errorViewMessage"_s)));
    QVERIFY(Ui::click(window, u"retryButton"_s));
    QTRY_COMPARE(Ui::text(window, u"pairingCode"_s), u"XYZ 789"_s);
    QCOMPARE(starts, 2);
}

void TestAppUi::workspaceFollowsALanguageSwitch() {
    awaitTask(CredentialStore(m_keychain).write(u"api_key"_s, u"k"_s));
    QQuickWindow *window = startApp();
    QTRY_VERIFY(Ui::find(window, u"dashboardScreen"_s));
    QCOMPARE(Ui::find(window, u"navItem_0"_s)->property("label").toString(), u"Dashboard"_s);
    Localization::instance()->setPreferredLanguages({u"fr-CA"_s});
    QCOMPARE(Ui::find(window, u"navItem_0"_s)->property("label").toString(), u"Tableau de bord"_s);
    QCOMPARE(Ui::find(window, u"navItem_3"_s)->property("label").toString(), u"Historique"_s);
    QVERIFY(Ui::click(window, u"logoutItem"_s));
    QTRY_VERIFY(Ui::find(window, u"confirmButton"_s));
    QCOMPARE(Ui::text(window, u"cancelButton"_s), u"Annuler"_s);
    QCOMPARE(Ui::text(window, u"confirmButton"_s), u"Déconnexion"_s);
    QVERIFY(Ui::click(window, u"cancelButton"_s));
}

void TestAppUi::clientFormInTheWorkspaceAndAsAPage() {
    awaitTask(CredentialStore(m_keychain).write(u"api_key"_s, u"k"_s));
    QQuickWindow *window = startApp();
    QTRY_VERIFY(Ui::find(window, u"dashboardScreen"_s));
    DashboardController *workspace = shell();
    QVERIFY(workspace);

    // The home has loaded its lists, the clients among them.
    QTRY_VERIFY(Ui::find(window, u"clientsCard"_s));
    const qsizetype homeFetches = m_server.requestsTo("GET", "/api/clients/export").size();

    // Index 9 without a client: a new client's form, which loads the clients for its check
    // (this server has none: the form stays usable), no sidebar entry highlighted.
    workspace->navigation()->navigateTo(DashboardController::ClientForm);
    QTRY_VERIFY(Ui::find(window, u"screen_9_0"_s));
    QCOMPARE(Ui::text(window, u"headerTitle"_s), u"New client"_s);
    QTRY_COMPARE(m_server.requestsTo("GET", "/api/clients/export").size(), homeFetches + 1);
    QVERIFY(!Ui::find(window, u"showMenuButton"_s));
    QTest::keyClick(window, Qt::Key_I);
    QTRY_VERIFY(Ui::find(window, u"clientFormSaveButton"_s)->isEnabled());
    // Escape asks before dropping what was typed; Discard goes back, to a new home screen.
    QTest::keyClick(window, Qt::Key_Escape);
    QTRY_VERIFY(Ui::find(window, u"confirmButton"_s));
    QVERIFY(Ui::click(window, u"confirmButton"_s));
    QTRY_VERIFY(Ui::find(window, u"screen_0_1"_s));
    QCOMPARE(workspace->history(), QList<int>{0});

    // With a client, the back arrow goes back at once.
    const Client acme{.customerId = u"acme"_s, .name = u"Acme"_s, .latitude = 48.0};
    workspace->navigation()->navigateTo(DashboardController::ClientForm,
                                        QVariant::fromValue(ClientValue(acme)));
    QTRY_VERIFY(Ui::find(window, u"screen_9_1"_s));
    QCOMPARE(Ui::text(window, u"headerTitle"_s), u"Edit client"_s);
    QCOMPARE(Ui::text(window, u"clientLatitudeField"_s), u"48.0"_s);
    QVERIFY(Ui::click(window, u"formBackButton"_s));
    QTRY_VERIFY(Ui::find(window, u"screen_0_2"_s));

    // The page of "/clients/edit" over the workspace: Cancel closes it.
    Navigator::instance()->push(u"/clients/edit"_s, QVariant::fromValue(ClientValue(acme)));
    QTRY_COMPARE(Ui::text(window, u"headerTitle"_s), u"Edit client"_s);
    QTRY_COMPARE(Ui::text(window, u"clientNameField"_s), u"Acme"_s);
    QVERIFY(Ui::click(window, u"clientFormCancelButton"_s));
    QTRY_COMPARE(Navigator::instance()->stack(), QStringList{u"/dashboard"_s});
    QTRY_VERIFY(!Ui::find(window, u"clientNameField"_s));
    QVERIFY(Ui::find(window, u"dashboardScreen"_s));
}

void TestAppUi::looksInBothThemesAndLanguages() {
    // The system's colour scheme, as the desktop portal publishes it: light first.
    FakeDesktopPortal portal({.hasReadOne = true, .colorScheme = 2u});
    QVERIFY(portal.start());
    const QString folder = QStringLiteral(ZELK_SCREENSHOT_DIR);
    QVERIFY(QDir().mkpath(folder));
    m_keychain = TestEnvironment::uniqueKeychainService(); // no key yet: activation first
    QQuickWindow *window = startApp();
    QVERIFY(window);
    const auto shoot = [&](const QString &scene) { QVERIFY(Ui::saveScreenshot(window, folder, scene)); };
    QTRY_VERIFY(!Ui::text(window, u"pairingCode"_s).isEmpty());
    for (const auto &[dark, language] : Ui::screenshotLooks) {
        QVERIFY(portal.switchScheme(dark));
        Localization::instance()->setPreferredLanguages({language});
        shoot(u"activation"_s);
    }

    approveNextPoll();
    QTRY_VERIFY_WITH_TIMEOUT(Ui::find(window, u"dashboardScreen"_s), 10000);
    QVERIFY(Ui::click(window, u"navItem_8"_s));
    QTRY_VERIFY(Ui::find(window, u"screen_8_0"_s));
    for (const auto &[dark, language] : Ui::screenshotLooks) {
        QVERIFY(portal.switchScheme(dark));
        Localization::instance()->setPreferredLanguages({language});
        // Every text of the sidebar is readable on its primary background.
        QQuickItem *sidebar = Ui::find(window, u"sidebar"_s);
        QVERIFY(sidebar);
        const QColor background = sidebar->property("color").value<QColor>();
        QCOMPARE(background, AppTheme::instance()->current().colors.primary);
        for (const QString &name : {u"navLabel"_s, u"employeeName"_s}) {
            const QList<QQuickItem *> labels = sidebar->findChildren<QQuickItem *>(name);
            QVERIFY(!labels.isEmpty());
            for (QQuickItem *label : labels) {
                const double ratio = contrast(label->property("color").value<QColor>(), background);
                QVERIFY2(ratio >= 4.5,
                         qPrintable(label->property("text").toString() + u": "_s + QString::number(ratio)));
            }
        }
        shoot(u"workspace-about"_s);

        // A modal dialog dims the page beneath it, never lightens it.
        const QPoint probe(window->width() - 20, window->height() - 20);
        const QColor before = window->grabWindow().pixelColor(probe);
        QVERIFY(Ui::click(window, u"logoutItem"_s));
        QTRY_VERIFY(Ui::find(window, u"confirmButton"_s));
        shoot(u"logout-dialog"_s);
        const QColor after = window->grabWindow().pixelColor(probe);
        QVERIFY2(luminance(after) < luminance(before),
                 qPrintable(before.name() + u" became "_s + after.name()));
        QVERIFY(Ui::click(window, u"cancelButton"_s));
        QTRY_VERIFY(!Ui::find(window, u"cancelButton"_s));

        // The clients list.
        QVERIFY(Ui::click(window, u"navItem_1"_s));
        QTRY_VERIFY(Ui::find(window, u"clientCard_acme"_s));
        shoot(u"workspace-clients"_s);

        // A screen still to come, with the sidebar hidden.
        QVERIFY(Ui::click(window, u"navItem_2"_s));
        QVERIFY(Ui::click(window, u"hideMenuButton"_s));
        QTRY_VERIFY(Ui::find(window, u"showMenuButton"_s));
        shoot(u"pending-screen"_s);
        QVERIFY(Ui::click(window, u"showMenuButton"_s));
        QVERIFY(Ui::click(window, u"navItem_8"_s));
    }
    QVERIFY(portal.switchScheme(false));

    // At the smallest window the entries scroll, and the scroll bar says so.
    window->resize(window->minimumSize());
    QTRY_COMPARE(window->size(), window->minimumSize());
    QQuickItem *scrollBar = Ui::find(window, u"sidebarScrollBar"_s, false);
    QVERIFY(scrollBar);
    QTRY_VERIFY(scrollBar->isVisible() && scrollBar->property("size").toDouble() < 1.0);
    QCOMPARE(scrollBar->property("policy").toInt(), int(Qt::ScrollBarAlwaysOn));
    QVERIFY(Ui::find(window, u"logoutItem"_s)); // the bottom entries stay in sight
    shoot(u"workspace-minimum"_s);
}

QTEST_MAIN(TestAppUi)
#include "tst_app_ui.moc"
