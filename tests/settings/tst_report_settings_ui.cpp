// The employee report settings screen's real QML in a window on the display, against a
// loopback main server that keeps the settings, driven like a user: the header, the note and
// the search field always shown, the cards with their icons and switches, a switch flipped and
// saved, a refused flip turning back with its message, the search with its two empty views, the
// failed and connection states with Retry, the menu button, the "/employee-report-settings"
// page and the workspace's page for index 6; and pictures of it in both themes and languages.

#include "core/theme/app_theme.h"
#include "features/dashboard/controllers/dashboard_controller.h"
#include "form_test_support.h"
#include "l10n/localization.h"
#include "ui_fixture.h"

#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// Used to set the answers and to count the requests the screen has made.
const QByteArray techniciansPath = "/api/admin/technicians";
const QByteArray settingsPath = "/api/admin/employee-report-settings";
// The second name holds markup on purpose: shown as rich text it would lose its tags and turn
// italic.
const QByteArray technicians = R"([
    {"technician_id":"tech-001","name":"Marie Curie"},
    {"technician_id":"tech-002","name":"<i>Pierre</i> Dupont"},
    {"technician_id":"tech-003","name":"Ada Lovelace"}])";
// One entry for three technicians, so the other two have to show as off.
const QByteArray settings = R"({"settings":[{"employee_id":"tech-001","send_report_to_client":true}]})";
// Expected in two places: in the box above the list, and under the text shown when there are no
// technicians at all.
const QString note = u"Technicians are managed in Zelk Roster. Enable the toggle to automatically send visit "
                     u"reports to clients."_s;

// The content in a plain window. A test hides the sidebar by setting sidebarVisible on the window
// and reads from menuCalls how often the menu action ran.
const char *const windowQml = R"(
import QtQuick
import QtQuick.Controls
import ZelkFleet

ApplicationWindow {
    id: root
    property bool sidebarVisible: true
    property int menuCalls: 0
    width: 900
    height: 640
    visible: true
    color: AppTheme.current.colors.surface

    EmployeeReportSettingsContent {
        objectName: "reportSettingsScreen"
        anchors.fill: parent
        focus: true
        sidebarVisible: root.sidebarVisible
        showMenuAction: () => root.menuCalls++
    }
    Snackbar {}
}
)";

// The whole page as its own screen, in contrast to the bare content in windowQml.
const QByteArray pageQml = Ui::pageHost("EmployeeReportSettingsScreen");

// Built for index 6; the page itself is handed over as a property when the window is shown.
const QByteArray workspaceQml = Ui::workspaceHost(6);

using Ui::contrast;

} // namespace

// The tests share one fixture, and each shows its own window. The server's answers are fixed: a
// PUT is acknowledged but changes nothing, so a later load brings tech-001 on and the others off
// again.
class TestReportSettingsUi : public QObject {
    Q_OBJECT

public:
    // QTEST_MAIN calls this before it creates the application, early enough for Qt Quick Controls
    // to pick the style up.
    static void initMain() { qputenv("QT_QUICK_CONTROLS_STYLE", "Material"); }

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void headerNoteAndCards();
    void switchSavesAtOnce();
    void refusedSwitchTurnsBack();
    void searchAndEmptyViews();
    void refreshListsEveryTechnicianAgain();
    void failedStates();
    void menuButtonThePageAndTheWorkspace();
    void looksInBothThemesAndLanguages();

private:
    QQuickWindow *show(const char *qml = windowQml, const QVariantMap &properties = {});
    QQuickItem *find(const QString &name) const { return m_ui.find(name); }
    QString text(const QString &name) const { return m_ui.text(name); }
    bool click(const QString &name) { return m_ui.click(name); }
    // The visible card of that technician, or null when it is not shown; tests use the null to
    // wait for a card to appear.
    QQuickItem *card(const QString &id) const;
    // Tells which of the three known technicians have a card. The ids come in a fixed order,
    // whatever the order on the screen.
    QStringList shownIds() const;
    // The lists, and answers to every PUT with that status (0: the connection dropped).
    void serve(int putStatus = 200);

    UiFixture m_ui;
};

void TestReportSettingsUi::initTestCase() {
    QVERIFY(m_ui.start());
}

void TestReportSettingsUi::init() {
    m_ui.beginTest();
    // Sets the normal answers. A test that needs others replaces them before it shows the window.
    serve();
}

void TestReportSettingsUi::cleanup() {
    m_ui.endTest();
}

void TestReportSettingsUi::cleanupTestCase() {
    m_ui.finish();
}

// The reset clears the request log along with the routes, so counts made after a call start from
// zero. Calling this while a window is open changes what its next requests get.
void TestReportSettingsUi::serve(int putStatus) {
    m_ui.server().reset();
    m_ui.server().on("GET", techniciansPath, TestServer::Reply::json(200, technicians));
    m_ui.server().on("GET", settingsPath, TestServer::Reply::json(200, settings));
    m_ui.server().onPrefix("PUT", settingsPath + '/', [putStatus](const TestServer::Request &) {
        if (putStatus == 0)
            return TestServer::Reply::dropped();
        // The delay leaves time to see a switch flipped before the answer. The refusal is plain
        // text, not JSON, and is expected to appear in the message as it stands.
        return TestServer::Reply::json(putStatus, putStatus == 200 ? "{}" : "Technician not found", 100);
    });
}

QQuickWindow *TestReportSettingsUi::show(const char *qml, const QVariantMap &properties) {
    // The four names are the views a load can end in: the cards, the empty text, the error and the
    // connection error.
    return m_ui.show(
        qml, properties,
        {u"techniciansList"_s, u"noTechniciansText"_s, u"errorView"_s, u"connectionErrorWidget"_s});
}

QQuickItem *TestReportSettingsUi::card(const QString &id) const {
    // The list is absent while loading and in the empty and failed views; that counts as no card,
    // not as a failure.
    QQuickItem *list = find(u"techniciansList"_s);
    if (!list)
        return nullptr;
    QQuickItem *found = nullptr;
    // Takes itself as a parameter because a lambda cannot call itself by name. It goes down the
    // visual children, where the view puts its cards.
    const auto search = [&](auto &&self, QQuickItem *item) -> void {
        for (QQuickItem *child : item->childItems()) {
            if (found)
                return;
            // The id is compared through the card's property. Hidden cards are passed over, so one
            // that the view still holds but does not show is not taken for a match.
            if (child->objectName().startsWith(u"technicianCard_"_s) && child->isVisible() &&
                child->property("technicianId").toString() == id)
                found = child;
            else
                self(self, child);
        }
    };
    search(search, list);
    return found;
}

QStringList TestReportSettingsUi::shownIds() const {
    QStringList ids;
    // One walk through the list for each id; an empty result means that none of the three is
    // shown.
    for (const QString &id : {u"tech-001"_s, u"tech-002"_s, u"tech-003"_s}) {
        if (card(id))
            ids << id;
    }
    return ids;
}

void TestReportSettingsUi::headerNoteAndCards() {
    QVERIFY(show());
    QCOMPARE(text(u"headerTitle"_s), u"Report Settings"_s);
    // The tooltip names the shortcut that the loading part of this test uses.
    QCOMPARE(find(u"refreshButton"_s)->property("toolTip").toString(), u"Refresh (F5)"_s);
    QVERIFY(!find(u"countPillText"_s)); // no count
    QCOMPARE(text(u"infoBoxText"_s), note);
    QCOMPARE(find(u"technicianSearchField"_s)->property("placeholderText").toString(), u"Search..."_s);
    QCOMPARE(shownIds(), (QStringList{u"tech-001"_s, u"tech-002"_s, u"tech-003"_s}));

    // Name as plain text, the id under it in monospace, the switch and its icon.
    QQuickItem *pierre = card(u"tech-002"_s);
    // Looked up inside the card, since the other cards have parts with the same names.
    QQuickItem *name = pierre->findChild<QQuickItem *>(u"technicianName"_s);
    QCOMPARE(name->property("text").toString(), u"<i>Pierre</i> Dupont"_s);
    // The text property would read the same with rich text, so the format is checked as well.
    QCOMPARE(name->property("textFormat").toInt(), int(Qt::PlainText));
    QCOMPARE(pierre->findChild<QQuickItem *>(u"technicianId"_s)->property("text").toString(), u"tech-002"_s);
    // No entry in the settings means off.
    QVERIFY(!pierre->findChild<QQuickItem *>(u"sendReportSwitch"_s)->property("checked").toBool());
    QVERIFY(
        card(u"tech-001"_s)->findChild<QQuickItem *>(u"sendReportSwitch"_s)->property("checked").toBool());
    // Just the end of the address is compared, so the folder of the icons does not matter here.
    QVERIFY(card(u"tech-001"_s)
                ->findChild<QQuickItem *>(u"sendingIcon"_s)
                ->property("source")
                .toString()
                .endsWith(u"send.svg"_s));
    QVERIFY(pierre->findChild<QQuickItem *>(u"sendingIcon"_s)
                ->property("source")
                .toString()
                .endsWith(u"block.svg"_s));

    // The language changes while the window is open, and the texts have to follow without the
    // screen being shown again.
    Localization::instance()->setPreferredLanguages({u"fr-FR"_s});
    QCOMPARE(text(u"headerTitle"_s), u"Paramètres rapports"_s);
    QCOMPARE(text(u"infoBoxText"_s),
             u"Les techniciens sont gérés dans Zelk Roster. Activez le toggle pour envoyer "
             u"automatiquement les rapports de visite aux clients."_s);
    QCOMPARE(find(u"technicianSearchField"_s)->property("placeholderText").toString(), u"Rechercher..."_s);

    // While loading: the note and the search stay, the list gives way to the spinner.
    m_ui.server().on("GET", techniciansPath, TestServer::Reply::json(200, technicians, 400));
    // The technicians now take 400 ms to answer, which keeps the spinner up long enough to be
    // seen.
    QTest::keyClick(m_ui.window(), Qt::Key_F5);
    QTRY_VERIFY(find(u"loadingIndicator"_s));
    QVERIFY(find(u"infoBoxText"_s));
    QVERIFY(find(u"technicianSearchField"_s));
    // The cards of the previous load must not stay beside the spinner.
    QVERIFY(!find(u"techniciansList"_s));
    QTRY_VERIFY(find(u"techniciansList"_s));
}

void TestReportSettingsUi::switchSavesAtOnce() {
    QVERIFY(show());
    SnackbarLog log;
    // Starts off, having no setting. The pointer is used again after the save, so the card has to
    // survive it: a flip changes the row and does not rebuild the list.
    QQuickItem *toggle = card(u"tech-003"_s)->findChild<QQuickItem *>(u"sendReportSwitch"_s);
    Ui::clickItem(m_ui.window(), toggle);
    // At once, before the server's answer.
    QVERIFY(toggle->property("checked").toBool());
    QTRY_VERIFY(card(u"tech-003"_s)
                    ->findChild<QQuickItem *>(u"sendingIcon"_s)
                    ->property("source")
                    .toString()
                    .endsWith(u"send.svg"_s));
    // The path has to end in the technician's own id, so a request for another card would not be
    // counted.
    QTRY_COMPARE(m_ui.server().requestsTo("PUT", settingsPath + "/tech-003").size(), 1);
    QCOMPARE(m_ui.server().requestsTo("PUT", settingsPath + "/tech-003")[0].body,
             QByteArray(R"({"send_report_to_client":true})"));
    // Outlasts the 100 ms answer, so a switch turned back by it, or a late message, would show up
    // here.
    QTest::qWait(300);
    QVERIFY(toggle->property("checked").toBool());
    QVERIFY(log.messages.isEmpty());

    // Off again.
    Ui::clickItem(m_ui.window(), toggle);
    QVERIFY(!toggle->property("checked").toBool());
    QTRY_COMPARE(m_ui.server().requestsTo("PUT", settingsPath + "/tech-003").size(), 2);
    // The second request in the log; the first is the one that switched the reports on.
    QCOMPARE(m_ui.server().requestsTo("PUT", settingsPath + "/tech-003")[1].body,
             QByteArray(R"({"send_report_to_client":false})"));
}

void TestReportSettingsUi::refusedSwitchTurnsBack() {
    // Replaces the answers from init() before the window loads; the two lists still arrive as
    // usual.
    serve(404);
    QVERIFY(show());
    SnackbarLog log;
    QQuickItem *toggle = card(u"tech-001"_s)->findChild<QQuickItem *>(u"sendReportSwitch"_s);
    Ui::clickItem(m_ui.window(), toggle);
    // The flip to off shows first; the refusal comes 100 ms later.
    QVERIFY(!toggle->property("checked").toBool());
    QTRY_COMPARE(log.messages, QStringList{u"Error: ApiException: 404 - Technician not found"_s});
    QTRY_VERIFY(toggle->property("checked").toBool());

    // A connection failure: the server-unavailable sentence, and the list loaded again, with
    // the switch as the server holds it (the request may have arrived).
    serve(0);
    // The server's log was just emptied while the message log goes on, so the requests below count
    // from zero and the messages from one.
    Ui::clickItem(m_ui.window(), toggle);
    QTRY_COMPARE(log.messages.size(), 2);
    QCOMPARE(log.messages[1], u"The server is temporarily unavailable. Please try again."_s);
    // The window's first load is no longer in the log, so this one GET is the reload that the
    // connection failure caused.
    QTRY_COMPARE(m_ui.server().requestsTo("GET", settingsPath).size(), 1);
    // The reload replaces the cards, so the earlier pointer may no longer be valid. The switch is
    // looked up again at each try, with null while the list is away.
    const auto reloadedToggle = [this]() -> QQuickItem * {
        QQuickItem *reloaded = card(u"tech-001"_s);
        return reloaded ? reloaded->findChild<QQuickItem *>(u"sendReportSwitch"_s) : nullptr;
    };
    QTRY_VERIFY(reloadedToggle() && reloadedToggle()->property("checked").toBool());
    // The list is loaded again, but the change itself is not sent a second time.
    QCOMPARE(m_ui.server().requestsTo("PUT", settingsPath + "/tech-001").size(), 1);
}

void TestReportSettingsUi::searchAndEmptyViews() {
    QVERIFY(show());
    // The shortcut must bring the keys to the search field without a click, because the typing
    // below goes to whatever has the focus.
    QTest::keyClick(m_ui.window(), Qt::Key_F, Qt::ControlModifier);
    QTRY_VERIFY(find(u"technicianSearchField"_s)->hasActiveFocus());
    Ui::typeText(m_ui.window(), u"LOVE"_s);
    QTRY_COMPARE(shownIds(), QStringList{u"tech-003"_s});
    // Added to what is there, so the search is for "LOVEzzz" and matches nobody.
    Ui::typeText(m_ui.window(), u"zzz"_s);
    QTRY_VERIFY(find(u"noTechniciansText"_s));
    QCOMPARE(text(u"noTechniciansText"_s), u"No technicians match your search"_s);
    // The note belongs to the view for no technicians at all, not to a search without a match.
    QVERIFY(!find(u"noTechniciansNote"_s));
    QVERIFY(!find(u"techniciansList"_s));
    // Empties the field, so the next text stands alone; otherwise the search would be for
    // "LOVEzzz002".
    find(u"technicianSearchField"_s)->setProperty("text", QString());
    QTest::keyClick(m_ui.window(), Qt::Key_Backspace); // an edit of the now empty field
    // Found by its id: no name contains these digits.
    Ui::typeText(m_ui.window(), u"002"_s);
    QTRY_COMPARE(shownIds(), QStringList{u"tech-002"_s});

    // No technicians at all.
    m_ui.server().on("GET", techniciansPath, TestServer::Reply::json(200, "[]"));
    // A new window, so its first load gets the empty list and there is no search text.
    QVERIFY(show());
    QTRY_VERIFY(find(u"noTechniciansText"_s));
    // With no search text the view says that there are no technicians, instead of speaking of a
    // match.
    QCOMPARE(text(u"noTechniciansText"_s), u"No technicians available"_s);
    QCOMPARE(text(u"noTechniciansNote"_s), note);
}

void TestReportSettingsUi::refreshListsEveryTechnicianAgain() {
    QVERIFY(show());
    QVERIFY(m_ui.typeInto(u"technicianSearchField"_s, u"LOVE"_s));
    QTRY_COMPARE(shownIds(), QStringList{u"tech-003"_s});

    // Refresh by the button: every technician again, the search field keeping its text.
    QVERIFY(click(u"refreshButton"_s));
    // The load on showing the window and the refresh make two. Waiting for the second request
    // keeps the next check from passing on old rows.
    QTRY_COMPARE(m_ui.server().requestsTo("GET", techniciansPath).size(), 2);
    QTRY_COMPARE(shownIds(), (QStringList{u"tech-001"_s, u"tech-002"_s, u"tech-003"_s}));
    // The field and the list differ on purpose now: the text stays but does not filter until it is
    // changed.
    QCOMPARE(text(u"technicianSearchField"_s), u"LOVE"_s);
    // The next change of the text filters again: one letter less.
    QVERIFY(click(u"technicianSearchField"_s));
    QTRY_VERIFY(find(u"technicianSearchField"_s)->hasActiveFocus());
    // The click may have put the cursor anywhere in the text; from the end, Backspace turns "LOVE"
    // into "LOV".
    QTest::keyClick(m_ui.window(), Qt::Key_End);
    QTest::keyClick(m_ui.window(), Qt::Key_Backspace);
    QTRY_COMPARE(shownIds(), QStringList{u"tech-003"_s});
    QCOMPARE(text(u"technicianSearchField"_s), u"LOV"_s);

    // F5, with the keys in the search field: the same.
    QTest::keyClick(m_ui.window(), Qt::Key_F5);
    // The third load of this window: showing it, the button and now the key.
    QTRY_COMPARE(m_ui.server().requestsTo("GET", techniciansPath).size(), 3);
    QTRY_COMPARE(shownIds(), (QStringList{u"tech-001"_s, u"tech-002"_s, u"tech-003"_s}));
    QCOMPARE(text(u"technicianSearchField"_s), u"LOV"_s);
    QVERIFY(click(u"technicianSearchField"_s));
    QTRY_VERIFY(find(u"technicianSearchField"_s)->hasActiveFocus());
    // Selects the old text so that typing replaces it; otherwise the field would hold "LOV"
    // together with "002".
    QTest::keyClick(m_ui.window(), Qt::Key_A, Qt::ControlModifier);
    Ui::typeText(m_ui.window(), u"002"_s);
    QTRY_COMPARE(shownIds(), QStringList{u"tech-002"_s});
}

void TestReportSettingsUi::failedStates() {
    // The technicians still answer normally; the failed settings alone must bring up the error
    // view.
    m_ui.server().on("GET", settingsPath, TestServer::Reply::json(500, R"({"error":"Database down"})"));
    QVERIFY(show());
    QTRY_VERIFY(find(u"errorView"_s));
    // The server's "error" value is shown, not the JSON around it.
    QCOMPARE(text(u"errorViewMessage"_s), u"Error: ApiException: 500 - Database down"_s);
    QVERIFY(find(u"infoBoxText"_s)); // still shown

    // Changed while the error view is open, so Retry runs into a different kind of failure and has
    // to change the view.
    m_ui.server().on("GET", settingsPath, TestServer::Reply::dropped());
    QVERIFY(click(u"retryButton"_s));
    QTRY_VERIFY(find(u"connectionErrorWidget"_s));

    serve();
    // The connection view offers Retry under the same name, and from there the screen has to
    // recover fully.
    QVERIFY(click(u"retryButton"_s));
    QTRY_VERIFY(card(u"tech-001"_s));
}

void TestReportSettingsUi::menuButtonThePageAndTheWorkspace() {
    QVERIFY(show());
    // Set on the window; the content follows it through its binding and offers the menu button in
    // place of the sidebar.
    m_ui.window()->setProperty("sidebarVisible", false);
    QTRY_VERIFY(find(u"showMenuButton"_s));
    QVERIFY(click(u"showMenuButton"_s));
    // One click makes one call of the action handed in by the window.
    QCOMPARE(m_ui.window()->property("menuCalls").toInt(), 1);

    QVERIFY(show(pageQml.constData()));
    QTRY_VERIFY(card(u"tech-001"_s));
    // As a page of its own the screen has no sidebar to bring back, so it offers no menu button.
    QVERIFY(!find(u"showMenuButton"_s));

    // The workspace loads the content, not the page around it, which would bring its own frame
    // along.
    QCOMPARE(DashboardController::pageFor(DashboardController::EmployeeReportSettings),
             QUrl(u"qrc:/ZelkFleet/features/enums/screens/EmployeeReportSettingsContent.qml"_s));
    // Goes by the plain number 6, so the index used by the workspace is checked together with the
    // page it opens.
    QVERIFY(show(workspaceQml.constData(), {{u"page"_s, DashboardController::pageFor(6)}}));
    QTRY_VERIFY(card(u"tech-001"_s));
    QTRY_VERIFY(find(u"showMenuButton"_s));
}

void TestReportSettingsUi::looksInBothThemesAndLanguages() {
    // A failed check in here leaves just this small function; the failure is still recorded for
    // the test.
    const auto shoot = [&](const QString &scene) { QVERIFY(m_ui.shoot(scene)); };
    QVERIFY(m_ui.forEachLook([&](bool, const QString &) {
        // The previous look ended with an empty technicians list, so the normal answers have to be
        // set again before the window is shown.
        serve();
        QVERIFY(show());
        // For a text this is the colour of its letters, for a card or the note's box that of its
        // background.
        const auto colorOf = [](QQuickItem *item) { return item->property("color").value<QColor>(); };
        // A missing item fails the check as well, and so does a text cut short, which a longer
        // translation could cause.
        const auto whole = [](QQuickItem *item) { return item && !item->property("truncated").toBool(); };
        QQuickItem *marie = card(u"tech-001"_s);
        // The title, the note and the names read whole; Marie's reports are sent: the green
        // send icon and the switch on.
        QVERIFY(whole(find(u"headerTitle"_s)));
        QVERIFY(whole(find(u"infoBoxText"_s)));
        QVERIFY(whole(marie->findChild<QQuickItem *>(u"technicianName"_s)));
        QVERIFY(whole(marie->findChild<QQuickItem *>(u"technicianId"_s)));
        QVERIFY(marie->findChild<QQuickItem *>(u"sendReportSwitch"_s)->property("checked").toBool());
        QVERIFY(marie->findChild<QQuickItem *>(u"sendingIcon"_s)
                    ->property("source")
                    .toString()
                    .endsWith(u"send.svg"_s));
        // Texts have to reach a contrast of 4.5 with what lies behind them; for the icon below,
        // 3.0 is enough.
        QVERIFY(contrast(colorOf(find(u"infoBoxText"_s)), colorOf(find(u"rosterNote"_s))) >= 4.5);
        QVERIFY(contrast(colorOf(marie->findChild<QQuickItem *>(u"technicianName"_s)), colorOf(marie)) >=
                4.5);
        QVERIFY(contrast(colorOf(marie->findChild<QQuickItem *>(u"technicianId"_s)), colorOf(marie)) >= 4.5);
        // The green of a sending technician's icon stands out from its card.
        QVERIFY(contrast(colorOf(marie->findChild<QQuickItem *>(u"sendingIcon"_s)), colorOf(marie)) >= 3.0);
        shoot(u"report-settings"_s);

        // The same window is refreshed into its empty view, so the second picture has the same
        // theme and language as the first.
        m_ui.server().on("GET", techniciansPath, TestServer::Reply::json(200, "[]"));
        QVERIFY(click(u"refreshButton"_s));
        QTRY_VERIFY(find(u"noTechniciansNote"_s));
        // The empty view has no card behind its texts, so they are measured against the window's
        // own surface. The colour is read here, inside the look, because it changes with the
        // theme.
        const QColor surface = AppTheme::instance()->current().colors.surface;
        QVERIFY(contrast(colorOf(find(u"noTechniciansText"_s)), surface) >= 4.5);
        QVERIFY(contrast(colorOf(find(u"noTechniciansNote"_s)), surface) >= 4.5);
        QVERIFY(whole(find(u"noTechniciansText"_s)));
        QVERIFY(whole(find(u"noTechniciansNote"_s)));
        shoot(u"report-settings-empty"_s);
    }));
}

// Unlike the controller's test this one opens real windows, so it needs the full application
// object and a display.
QTEST_MAIN(TestReportSettingsUi)
#include "tst_report_settings_ui.moc"
