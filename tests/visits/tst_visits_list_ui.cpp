// The visit history's real QML in a window on the display, against a loopback main server,
// driven like a user: the header and its tooltips, the filter bar (typing, the client
// drop-down turning the machine and technician texts into choices, the chips, the date picker,
// Clear), the pages with their buttons and keys, a report selected and its details, the save
// dialog asked for and the report saved into a temporary folder, Escape and Ctrl+F; the
// "/visits" and "/visits/detail" pages; and pictures of it in both themes and both languages.

#include "core/theme/app_theme.h"
#include "core/widgets/file_dialogs.h"
#include "exported_files.h"
#include "features/visits/controllers/visit_detail_controller.h"
#include "features/visits/controllers/visits_list_controller.h"
#include "l10n/localization.h"
#include "ui_fixture.h"
#include "visit_server_data.h"
#include "widgets/snackbar_queue.h"

#include <QComboBox>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QUrlQuery>
#include <QtTest>

#include <memory>

using namespace Qt::StringLiterals;
using namespace VisitData;

namespace {

// The content item is hosted directly rather than through its route, and its objectName
// "visitsScreen" is what controller() looks up first. showMenuAction is null, and
// headerCardsAndTooltips() expects no menu button in this window. The Snackbar sits beside the
// content because the tests read the outcome of a save or an export from its text.
const char *const windowQml = R"(
import QtQuick
import QtQuick.Controls
import ZelkFleet

ApplicationWindow {
    width: 1280
    height: 800
    visible: true
    color: AppTheme.current.colors.surface

    VisitsListContent {
        objectName: "visitsScreen"
        anchors.fill: parent
        focus: true
        sidebarVisible: true
        showMenuAction: null
    }
    Snackbar {}
}
)";

// Kept as a named QByteArray because show() takes a plain pointer: constData() must stay valid
// while the page is loaded, which a temporary would not guarantee.
const QByteArray pageQml = Ui::pageHost("VisitsListScreen", 1100, 700);

// The visit's data travels in routeArgument itself, so the page has its title date and report path
// without the list. theRoutedPages() expects 2025-03-13 to come out as "Visit of 13/03/2025", and
// the non-empty report_path goes with an enabled download button. show() recognises this page by
// the address of this constant.
const char *const detailQml = R"(
import QtQuick
import QtQuick.Controls
import ZelkFleet

ApplicationWindow {
    width: 800
    height: 760
    visible: true
    VisitDetailScreen {
        anchors.fill: parent
        routeArgument: ({ id: "v3", visit_date: "2025-03-13T15:30:00", customer_id: "C2",
                          customer_name: "Bistro 21", machine_serial_number: "SN-200",
                          technician_name: "Adam", intervention_type: "Installation",
                          customer_signatory: "J. Martin", machine_type_name: "Grinder",
                          site_location_name: "Terrace", remarks: "Water filter changed",
                          report_path: "reports/v3.pdf" })
    }
    Snackbar {}
}
)";

// A file that cannot be opened gives "<missing>" rather than an empty array, so a comparison that
// fails tells a lost file from an empty one.
QByteArray readFile(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// A null object gives an invalid colour instead of a crash, so a lookup that found nothing shows
// up in the check that uses the colour.
QColor colorOf(const QObject *object, const char *property = "color") {
    return object ? object->property(property).value<QColor>() : QColor();
}

} // namespace

// Qt Test runs the private slots in declaration order, with init() and cleanup() around each test
// and each data row. The tests share the window, the loopback server and three numbers (m_total
// and the two delays). The server's handlers read these at each request, so a test steers the
// answers by setting a number before the action that causes the request. Most checks follow one
// pattern: act on the window, wait with QTRY until the controller is idle, then compare both what
// is shown and the query the server received.
class TestVisitsListUi : public QObject {
    Q_OBJECT

public:
    // QTEST_MAIN calls initMain() before it creates the application, which is early enough for the
    // variable: Qt Quick Controls picks its style once, when the controls are first loaded.
    static void initMain() { qputenv("QT_QUICK_CONTROLS_STYLE", "Material"); }

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void headerCardsAndTooltips();
    void filterBar();
    void datePicker();
    void datePickerByKeyboard();
    void pagesByButtonsAndKeys();
    void selectAReportAndSaveIt();
    void saveAsAsksBeforeReplacing();
    void saveAsIntoAFolderThatWentAway();
    void exportEveryVisitThroughTheSaveDialog();
    void anExportShowsItsProgressAndIsCancelled();
    void theSaveDialogSpeaksTheInterfacesLanguage_data();
    void theSaveDialogSpeaksTheInterfacesLanguage();
    void anOpenDialogFollowsALanguageChange();
    void spinnerTakesTheIconsPlace();
    void theRoutedPages();
    void looksInBothThemesAndLanguages();

private:
    QQuickWindow *show(const char *qml = windowQml);
    // With mustBeVisible left at true an item that exists but is hidden counts as not found, which
    // is why !find(...) serves throughout as the check that something is not shown.
    QQuickItem *find(const QString &name, bool mustBeVisible = true) const {
        return m_ui.find(name, mustBeVisible);
    }
    QString text(const QString &name) const { return m_ui.text(name); }
    bool click(const QString &name) { return m_ui.click(name); }
    void clickItem(QQuickItem *item);
    void typeText(const QString &text);
    void choose(const QString &dropdown, const QString &entryText);
    VisitsListController *controller() const;
    QUrlQuery lastPageQuery() const;
    void serve();

    UiFixture m_ui;
    // The total the server announces for the list, not the number of visits it sends: each page
    // carries the same default visits. 45 makes three pages of 20, and 4 fits on one.
    int m_total = 4;
    // Read when a report is requested, so it must be set before the click that loads one.
    int m_reportDelayMs = 0;
    // The export's pages (every one the default visits) after the first wait that long.
    int m_exportDelayMs = 0;
    // Waits for the export's progress to show, then cancels it with its button: no file, the
    // cancel said.
    void cancelRunningExport(const QString &folder);
};

void TestVisitsListUi::initTestCase() {
    QVERIFY(m_ui.start());
    // The tests start from the light theme; pictures taken outside forEachLook() carry "light" in
    // their names and rely on it.
    QVERIFY(!AppTheme::instance()->isDark());
}

// The numbers are reset here and not at the end of the tests that change them, because a failing
// QVERIFY returns from the test at once and would skip such a reset.
void TestVisitsListUi::init() {
    m_ui.beginTest();
    m_total = 4;
    m_reportDelayMs = 0;
    m_exportDelayMs = 0;
    serve();
}

void TestVisitsListUi::cleanup() {
    m_ui.endTest();
}

void TestVisitsListUi::cleanupTestCase() {
    m_ui.finish();
}

// Can be called again during a test to put the normal answers back, as pagesByButtonsAndKeys()
// does after making the visits fail. The handlers capture this, so they see later changes of
// m_total and the delays without being registered again.
void TestVisitsListUi::serve() {
    m_ui.server().on("GET", clientsPath, TestServer::Reply::json(200, clientsJson));
    m_ui.server().on("GET", machinesPath, TestServer::Reply::json(200, machinesJson));
    m_ui.server().on("GET", visitsPath, [this](const TestServer::Request &request) {
        const QUrlQuery query = queryOf(request);
        // The limit tells the callers of the one visits path apart: the export asks with its own
        // page size, the list with 20, and any other limit is answered with a fixed total of 4.
        const QString limit = query.queryItemValue(u"limit"_s);
        if (limit == QString::number(VisitsListController::exportPageSize))
            return TestServer::Reply::json(200, pageJson(defaultVisits, m_total),
                                           query.queryItemValue(u"offset"_s) == u"0"_s ? 0 : m_exportDelayMs);
        // Only the list's own requests see m_total here, so a test that sets 45 to get a
        // pagination bar does not change the answer to requests with another limit.
        return TestServer::Reply::json(200, pageJson(defaultVisits, limit == u"20"_s ? m_total : 4));
    });
    // Matched by prefix, so one handler serves the PDF whatever follows the prefix in the request.
    m_ui.server().onPrefix("GET", reportPrefix, [this](const TestServer::Request &) {
        TestServer::Reply reply = TestServer::Reply::text(200, pdfBytes, "application/pdf");
        reply.delayMs = m_reportDelayMs;
        return reply;
    });
}

QQuickWindow *TestVisitsListUi::show(const char *qml) {
    // This compares addresses, not text: only the detailQml constant itself takes this branch. Any
    // other QML is treated as a list page and is shown with the names of its two possible
    // outcomes, a first card or the empty state, neither of which belongs to the detail page.
    if (qml == detailQml)
        return m_ui.show(qml);
    return m_ui.show(qml, {}, {u"visitGroupCard_0"_s, u"noVisitsState"_s});
}

VisitsListController *TestVisitsListUi::controller() const {
    // Both hosts are covered: windowQml names its content "visitsScreen", while the routed page
    // has "visitsListContent". The result is null when neither is visible, and callers use it
    // unchecked, so a successful show() of a list page has to come first.
    QQuickItem *screen = find(u"visitsScreen"_s);
    if (!screen)
        screen = find(u"visitsListContent"_s);
    return screen ? screen->property("visits").value<VisitsListController *>() : nullptr;
}

QUrlQuery TestVisitsListUi::lastPageQuery() const {
    const QList<TestServer::Request> requests = m_ui.server().requestsTo("GET", visitsPath);
    // Walks back from the newest request and skips those with another limit, so an export or any
    // other visits request made later does not hide the list's last query.
    for (qsizetype i = requests.size() - 1; i >= 0; --i) {
        if (queryOf(requests[i]).queryItemValue(u"limit"_s) == u"20"_s)
            return queryOf(requests[i]);
    }
    // A query that no real request has: a test that compares it fails with "none" in the message,
    // rather than matching an empty value by accident.
    return QUrlQuery(u"none"_s);
}

// A failing QVERIFY here leaves only this helper; the calling test is marked failed but runs on to
// its next line.
void TestVisitsListUi::clickItem(QQuickItem *item) {
    QVERIFY(item);
    // Pending layout is finished first, since the centre is computed from the item's current place
    // and size and a later move would send the click beside it.
    QQuickTest::qWaitForPolish(m_ui.window());
    const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    QTest::mouseClick(m_ui.window(), Qt::LeftButton, Qt::NoModifier, centre.toPoint());
}

void TestVisitsListUi::typeText(const QString &text) {
    for (const QChar c : text) {
        // Qt's key codes for ASCII letters and digits equal the upper-case character codes: 's'
        // becomes 'S', 0x53, which is Qt::Key_S, and '1' is 0x31, Qt::Key_1. A character such as
        // 'é' has no such code here and goes as Key_unknown, with the text of the event carrying
        // it.
        const Qt::Key key = c.unicode() < 128 ? Qt::Key(c.toUpper().unicode()) : Qt::Key_unknown;
        QTest::sendKeyEvent(QTest::Click, m_ui.window(), key, QString(c), Qt::NoModifier);
    }
}

// Picks an entry as a user would, by opening the list and clicking the row with that text, so the
// field's own handlers run. It returns once the list has closed; the page request that follows may
// still be running, so callers then wait for isLoading() to end.
void TestVisitsListUi::choose(const QString &dropdown, const QString &entryText) {
    QQuickItem *field = find(dropdown);
    QVERIFY2(field, qPrintable(dropdown));
    clickItem(field);
    QObject *popup = field->property("popup").value<QObject *>();
    // "opened" turns true only after the opening transition, while "visible" is already true
    // during it, when the rows may still be moving.
    QTRY_VERIFY(popup->property("opened").toBool());
    QQuickTest::qWaitForPolish(m_ui.window());
    QQuickItem *entry = nullptr;
    // Row names are numbered per list and so repeat between drop-downs. The text alone is not
    // enough either, as "All" is an entry of several, so the row must also lie inside this popup's
    // content. Missing rows are skipped, up to 50 tried.
    for (int row = 0; row < 50 && !entry; ++row) {
        QQuickItem *item = find(u"dropdownItem_"_s + QString::number(row));
        if (item && item->property("text").toString() == entryText &&
            popup->property("contentItem").value<QQuickItem *>()->isAncestorOf(item))
            entry = item;
    }
    QVERIFY2(entry, qPrintable(entryText));
    clickItem(entry);
    // A list still closing could catch the next click, so the helper waits until it is gone.
    QTRY_VERIFY(!popup->property("visible").toBool());
}

void TestVisitsListUi::headerCardsAndTooltips() {
    QVERIFY(show());
    QCOMPARE(text(u"headerTitle"_s), u"Visit History"_s);
    QCOMPARE(find(u"refreshButton"_s)->property("toolTip").toString(), u"Refresh (F5)"_s);
    QVERIFY(!find(u"showMenuButton"_s));
    // The four visits make three cards: two of them, on SN-100 and SN-101, share one report and
    // are grouped, the other two stand alone. The count above the list is of visits, not cards.
    QCOMPARE(text(u"visitCountText"_s), u"4 visits"_s);
    // Three reports: the first of two visits with its pill.
    QVERIFY(find(u"visitGroupCard_2"_s));
    QVERIFY(!find(u"visitGroupCard_3"_s));
    QQuickItem *first = find(u"visitGroupCard_0"_s);
    QCOMPARE(first->findChild<QQuickItem *>(u"visitDateTime"_s)->property("text").toString(),
             u"14/03/2025 09:05"_s);
    QVERIFY(first->findChild<QQuickItem *>(u"visitCountPill"_s)->isVisible());
    QCOMPARE(first->findChild<QQuickItem *>(u"visitMachines"_s)->property("text").toString(),
             u"SN-100, SN-101"_s);
    QVERIFY(!find(u"visitGroupCard_1"_s)->findChild<QQuickItem *>(u"visitCountPill"_s)->isVisible());
    // Server text is plain text.
    QCOMPARE(first->findChild<QQuickItem *>(u"visitCustomer"_s)->property("textFormat").toInt(),
             int(Qt::PlainText));
    // Nothing selected: the hint; one page: no pagination.
    QVERIFY(find(u"noSelectionHint"_s));
    QVERIFY(!find(u"visitPaginationBar"_s));

    // F5 loads the page only.
    m_ui.server().clearLog();
    QTest::keyClick(m_ui.window(), Qt::Key_F5);
    // Both conditions are needed: the page has finished loading, and exactly one request was made,
    // which shows that F5 does not fetch the clients and machines again.
    QTRY_VERIFY(!controller()->isLoading() && m_ui.server().requests().size() == 1);
    QCOMPARE(lastPageQuery().toString(), u"limit=20&offset=0"_s);

    // The window stays open across the change, so these checks also show that texts already on
    // screen follow the language without a reload.
    Localization::instance()->setPreferredLanguages({u"fr-FR"_s});
    QCOMPARE(text(u"headerTitle"_s), u"Historique des visites"_s);
    QCOMPARE(find(u"refreshButton"_s)->property("toolTip").toString(), u"Actualiser (F5)"_s);
    QCOMPARE(text(u"visitCountText"_s), u"4 visites"_s);
}

void TestVisitsListUi::filterBar() {
    QVERIFY(show());
    // Ctrl+F lands in the machine text; what is typed asks for page 1 once typing pauses.
    QTest::keyClick(m_ui.window(), Qt::Key_F, Qt::ControlModifier);
    QTRY_VERIFY(find(u"machineTextFilter"_s)->hasActiveFocus());
    m_ui.server().clearLog();
    typeText(u"SN1"_s);
    // Three keystrokes, one request: each key restarts the pause, and the text is sent once as
    // "SN1" rather than as "S", "SN" and "SN1".
    QTRY_COMPARE(m_ui.server().requestsTo("GET", visitsPath).size(), 1);
    QTRY_VERIFY(!controller()->isLoading());
    QCOMPARE(lastPageQuery().queryItemValue(u"machine_serial"_s), u"SN1"_s);
    // Gives a late second request time to arrive; without the wait the count of 1 would prove
    // nothing about what comes after.
    QTest::qWait(400);
    QCOMPARE(m_ui.server().requestsTo("GET", visitsPath).size(), 1);

    // A client: the texts become choices, emptied.
    choose(u"clientFilter"_s, u"Café du Port"_s);
    QTRY_VERIFY(find(u"machineChoiceFilter"_s));
    QVERIFY(!find(u"machineTextFilter"_s));
    QVERIFY(find(u"technicianChoiceFilter"_s));
    QTRY_VERIFY(!controller()->isLoading());
    // The whole query is compared, so this also shows that the typed "SN1" is gone and the offset
    // is back at 0.
    QCOMPARE(lastPageQuery().toString(), u"customer_id=C1&limit=20&offset=0"_s);
    QCOMPARE(find(u"machineChoiceFilter"_s)->property("displayText").toString(), u"All"_s);
    choose(u"machineChoiceFilter"_s, u"SN-101"_s);
    QTRY_VERIFY(!controller()->isLoading());
    // Filters add up: the client stays in the query next to the machine chosen within it.
    QCOMPARE(lastPageQuery().toString(), u"customer_id=C1&machine_serial=SN-101&limit=20&offset=0"_s);
    choose(u"technicianChoiceFilter"_s, u"Zoé"_s);
    QTRY_VERIFY(!controller()->isLoading());
    QCOMPARE(lastPageQuery().queryItemValue(u"technician"_s), u"Zoé"_s);
    choose(u"typeFilter"_s, u"Repair"_s);
    QTRY_VERIFY(!controller()->isLoading());
    QCOMPARE(lastPageQuery().queryItemValue(u"intervention_type"_s), u"Repair"_s);
    // Back to "All": the free texts again, empty.
    choose(u"clientFilter"_s, u"All"_s);
    QTRY_VERIFY(find(u"machineTextFilter"_s));
    QCOMPARE(find(u"machineTextFilter"_s)->property("text").toString(), QString());

    // The chips: "Today" on, "This week" takes over, "This week" again clears.
    QVERIFY(click(u"todayChip"_s));
    QTRY_VERIFY(find(u"todayChip"_s)->property("checked").toBool());
    const QString today = QDate::currentDate().toString(u"dd/MM/yyyy"_s);
    QCOMPARE(find(u"fromDateField"_s)->property("text").toString(), today);
    // "Today" fills both ends of the range with the same date, so on 14 March 2025 both fields
    // read 14/03/2025.
    QCOMPARE(find(u"toDateField"_s)->property("text").toString(), today);
    QVERIFY(click(u"thisWeekChip"_s));
    QTRY_VERIFY(find(u"thisWeekChip"_s)->property("checked").toBool());
    QVERIFY(!find(u"todayChip"_s)->property("checked").toBool());
    // Clicking a chip that is on works as a toggle and empties the dates it had set.
    QVERIFY(click(u"thisWeekChip"_s));
    QTRY_VERIFY(!find(u"thisWeekChip"_s)->property("checked").toBool());
    QCOMPARE(find(u"fromDateField"_s)->property("text").toString(), QString());

    // Clear: every filter off.
    QVERIFY(click(u"todayChip"_s));
    QTRY_VERIFY(!controller()->isLoading());
    QVERIFY(click(u"clearFiltersButton"_s));
    QTRY_VERIFY(!controller()->isLoading());
    // Comparing the full string proves that no filter parameter is left, not even an empty one.
    QCOMPARE(lastPageQuery().toString(), u"limit=20&offset=0"_s);
    QVERIFY(!find(u"todayChip"_s)->property("checked").toBool());
    // The type was last set to "Repair" above, so this shows that Clear resets the drop-down's
    // display along with the query.
    QCOMPARE(find(u"typeFilter"_s)->property("displayText").toString(), u"All"_s);
}

void TestVisitsListUi::datePicker() {
    QVERIFY(show());
    // Puts today in both date fields first, so the picker has a date in force and opens on the
    // current month.
    QVERIFY(click(u"todayChip"_s));
    QTRY_VERIFY(!controller()->isLoading());
    // The from field opens the picker 0n the month of the date in force.
    clickItem(find(u"fromDateField"_s));
    QTRY_VERIFY(find(u"pickerMonthGrid"_s));
    const QDate today = QDate::currentDate();
    QVERIFY(find(u"day_"_s + today.toString(Qt::ISODate)));
    // No day after today; nothing before January 2020.
    QVERIFY(!find(u"nextMonthButton"_s)->isEnabled());
    // The first day of this month, then OK.
    const QDate first(today.year(), today.month(), 1);
    // Clicking a day only marks it; the picker stays open and the filter unchanged until OK.
    clickItem(find(u"day_"_s + first.toString(Qt::ISODate)));
    QVERIFY(click(u"pickerOkButton"_s));
    QTRY_VERIFY(!find(u"pickerMonthGrid"_s));
    QTRY_VERIFY(!controller()->isLoading());
    QCOMPARE(find(u"fromDateField"_s)->property("text").toString(), first.toString(u"dd/MM/yyyy"_s));
    // The chip went off; today stays the to date.
    QVERIFY(!find(u"todayChip"_s)->property("checked").toBool());
    QCOMPARE(lastPageQuery().queryItemValue(u"from_date"_s), first.toString(Qt::ISODate));
    QCOMPARE(lastPageQuery().queryItemValue(u"to_date"_s), today.toString(Qt::ISODate));

    // Cancel changes nothing.
    m_ui.server().clearLog();
    clickItem(find(u"toDateField"_s));
    QTRY_VERIFY(find(u"pickerMonthGrid"_s));
    // Turning the month before cancelling makes the check stronger: the picker's own state has
    // changed, yet neither the field nor the server may notice.
    QVERIFY(click(u"previousMonthButton"_s));
    QVERIFY(click(u"pickerCancelButton"_s));
    QTRY_VERIFY(!find(u"pickerMonthGrid"_s));
    // Proving that nothing was sent needs a moment in which a request could have arrived.
    QTest::qWait(100);
    QCOMPARE(m_ui.server().requests().size(), 0);
    QCOMPARE(find(u"toDateField"_s)->property("text").toString(), today.toString(u"dd/MM/yyyy"_s));
}

// The picker opens with the keys on its days: the arrows move the marked day by a day or a week,
// Page Up a month, never past the last day that can be picked; Enter picks it. Tab reaches the
// buttons, Cancel included, and Space presses it.
void TestVisitsListUi::datePickerByKeyboard() {
    QVERIFY(show());
    QVERIFY(click(u"todayChip"_s));
    QTRY_VERIFY(!controller()->isLoading());
    const QDate today = QDate::currentDate();
    clickItem(find(u"fromDateField"_s));
    QTRY_VERIFY(find(u"pickerMonthGrid"_s));
    QQuickItem *grid = find(u"pickerMonthGrid"_s);
    // The keys below go to whichever item has the focus, so the test waits until the grid has it;
    // keys sent earlier would land elsewhere.
    QTRY_VERIFY(grid->hasActiveFocus());
    // Searched among the window's child objects, because a Qt Quick dialog is a popup object and
    // not an item that find() would return.
    QObject *dialog = m_ui.window()->findChild<QObject *>(u"datePickerDialog"_s);
    QCOMPARE(dialog->property("chosenDate").toString(), today.toString(Qt::ISODate));
    QVERIFY(find(u"day_"_s + today.toString(Qt::ISODate))
                ->findChild<QQuickItem *>(u"dayFocusRing"_s)
                ->isVisible());
    QTest::keyClick(m_ui.window(), Qt::Key_Right); // no day after today
    QCOMPARE(dialog->property("chosenDate").toString(), today.toString(Qt::ISODate));
    // The marked day moves step by step from today. With today at 14 March 2025: Up gives 7 March,
    // Left 6 March, Page Up 6 February, and Enter then sends from_date=2025-02-06.
    QTest::keyClick(m_ui.window(), Qt::Key_Up);
    QCOMPARE(dialog->property("chosenDate").toString(), today.addDays(-7).toString(Qt::ISODate));
    QTest::keyClick(m_ui.window(), Qt::Key_Left);
    QCOMPARE(dialog->property("chosenDate").toString(), today.addDays(-8).toString(Qt::ISODate));
    QTest::keyClick(m_ui.window(), Qt::Key_PageUp);
    // QDate::addMonths() falls back to the last day of a shorter month, 31 March giving 28
    // February in 2025, so the picker's Page Up has to follow the same rule to match.
    const QDate monthBefore = today.addDays(-8).addMonths(-1);
    QCOMPARE(dialog->property("chosenDate").toString(), monthBefore.toString(Qt::ISODate));
    // The marked date changes at once, but the grid has to turn to the other month before that day
    // has a cell.
    QTRY_VERIFY(find(u"day_"_s + monthBefore.toString(Qt::ISODate)));
    QTest::keyClick(m_ui.window(), Qt::Key_Return);
    QTRY_VERIFY(!find(u"pickerMonthGrid"_s));
    QTRY_VERIFY(!controller()->isLoading());
    QCOMPARE(lastPageQuery().queryItemValue(u"from_date"_s), monthBefore.toString(Qt::ISODate));

    // Tab to Cancel, Space: nothing changes.
    m_ui.server().clearLog();
    clickItem(find(u"toDateField"_s));
    QTRY_VERIFY(find(u"pickerMonthGrid"_s));
    QTRY_VERIFY(find(u"pickerMonthGrid"_s)->hasActiveFocus());
    // Marks another day, so that Cancel has a change to drop.
    QTest::keyClick(m_ui.window(), Qt::Key_Left);
    // Tabs until Cancel has the focus instead of counting stops, so a change in the order of the
    // buttons does not break the test. After 8 tabs the loop gives up and the comparison below
    // reports where the focus ended.
    for (int i = 0; i < 8 && m_ui.window()->activeFocusItem()->objectName() != u"pickerCancelButton"_s; ++i)
        QTest::keyClick(m_ui.window(), Qt::Key_Tab);
    QCOMPARE(m_ui.window()->activeFocusItem()->objectName(), u"pickerCancelButton"_s);
    QTest::keyClick(m_ui.window(), Qt::Key_Space);
    QTRY_VERIFY(!find(u"pickerMonthGrid"_s));
    QTest::qWait(100);
    QCOMPARE(m_ui.server().requests().size(), 0);
    QCOMPARE(find(u"toDateField"_s)->property("text").toString(), today.toString(u"dd/MM/yyyy"_s));
}

void TestVisitsListUi::pagesByButtonsAndKeys() {
    // 45 visits at 20 a page make three pages, with offsets 0, 20 and 40; the last holds the
    // remaining five as far as the count goes, though the server sends its same four visits for
    // each.
    m_total = 45;
    QVERIFY(show());
    QTRY_VERIFY(find(u"visitPaginationBar"_s));
    QCOMPARE(text(u"pageText"_s), u"Page 1 of 3"_s);
    QVERIFY(!find(u"firstPageButton"_s)->isEnabled());
    QVERIFY(!find(u"previousPageButton"_s)->isEnabled());
    QCOMPARE(find(u"nextPageButton"_s)->property("toolTip").toString(), u"Next page (PgDown)"_s);
    QVERIFY(click(u"nextPageButton"_s));
    QTRY_COMPARE(text(u"pageText"_s), u"Page 2 of 3"_s);
    // The offset is the page index times 20, so page 2 asks from 20.
    QCOMPARE(lastPageQuery().queryItemValue(u"offset"_s), u"20"_s);
    QTest::keyClick(m_ui.window(), Qt::Key_PageDown);
    QTRY_COMPARE(text(u"pageText"_s), u"Page 3 of 3"_s);
    QCOMPARE(lastPageQuery().queryItemValue(u"offset"_s), u"40"_s);
    QVERIFY(!find(u"lastPageButton"_s)->isEnabled());
    QTest::keyClick(m_ui.window(), Qt::Key_PageUp);
    QTRY_COMPARE(text(u"pageText"_s), u"Page 2 of 3"_s);
    QVERIFY(click(u"firstPageButton"_s));
    QTRY_COMPARE(text(u"pageText"_s), u"Page 1 of 3"_s);
    QCOMPARE(lastPageQuery().queryItemValue(u"offset"_s), u"0"_s);

    // While a page fails, no pagination; Retry loads it all again.
    m_ui.server().on("GET", visitsPath, TestServer::Reply::json(500, R"({"error":"<b>down</b>"})"));
    QTest::keyClick(m_ui.window(), Qt::Key_F5);
    QTRY_VERIFY(find(u"errorView"_s));
    QVERIFY(!find(u"visitPaginationBar"_s));
    // The filter bar stays.
    QVERIFY(find(u"visitFilterBar"_s));
    // The normal answers must be back before Retry is clicked, and the log emptied after that, so
    // that the count of client requests below starts at zero.
    serve();
    m_ui.server().clearLog();
    QVERIFY(click(u"retryButton"_s));
    QTRY_VERIFY(find(u"visitPaginationBar"_s));
    // Unlike F5, Retry also fetches the clients again, exactly once.
    QVERIFY(m_ui.server().requestsTo("GET", clientsPath).size() == 1);
}

void TestVisitsListUi::selectAReportAndSaveIt() {
    QVERIFY(show());
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    VisitsListController *visits = controller();
    QList<QUrl> opened;
    // Stands in for the system's PDF viewer, so no program is started, and records what would have
    // been opened. Returning true reports success. The lambda refers to a local list, so it is
    // valid only while this test function runs.
    visits->setFileOpener([&opened](const QUrl &url) {
        opened << url;
        return true;
    });
    // Previews and saved reports share one folder here, which is why the folder holds one file,
    // the preview, when the cancelled save is checked below.
    visits->setFolders({.temporary = folder.path(), .downloads = folder.path(), .documents = {}});

    // The report of two visits: its sections and buttons.
    clickItem(find(u"visitGroupCard_0"_s));
    QTRY_VERIFY(find(u"generalSection"_s));
    // The selected card is told by its thicker border.
    QCOMPARE(find(u"visitGroupCard_0"_s)->property("borderWidth").toReal(), 2.0);
    // The title depends on the number of machines: plural for this report of two visits, "Machine"
    // for the single visit selected at the end.
    QCOMPARE(
        find(u"machineSection"_s)->findChild<QQuickItem *>(u"sectionTitle"_s)->property("text").toString(),
        u"Machines visited"_s);
    QVERIFY(!find(u"remarksSection"_s));
    QVERIFY(find(u"previewReportButton"_s)->isEnabled());

    // Preview: written to the temporary folder and handed to the viewer.
    QVERIFY(click(u"previewReportButton"_s));
    QTRY_COMPARE(opened.size(), 1);
    // Waits for the busy state to end, since the report buttons are disabled while a report is
    // loading.
    QTRY_VERIFY(find(u"previewReportButton"_s)->isEnabled());
    // The name is built from the visit: 14 March 2025 lies in ISO week 11, hence 2025_W11, then
    // the date, the time 09-05 and the client. In "Café du Port" the é and the space after it
    // together become a single dash, giving "caf-du-port".
    QCOMPARE(opened.first().toLocalFile(), folder.path() + u"/2025_W11_20250314_09-05_caf-du-port_zrv.pdf"_s);

    // Save as: the save dialog, in the downloads folder, proposing the report's name.
    m_ui.server().clearLog();
    QVERIFY(click(u"saveReportButton"_s));
    QFileDialog *dialog = Ui::fileDialog(FileDialogs::saveFileDialogName);
    QVERIFY(dialog);
    QCOMPARE(dialog->acceptMode(), QFileDialog::AcceptSave);
    QCOMPARE(QDir(dialog->directory()), QDir(folder.path()));
    QCOMPARE(Ui::fileNameField(dialog)->text(), u"2025_W11_20250314_09-05_caf-du-port_zrv.pdf"_s);
    QCOMPARE(dialog->nameFilters(), QStringList{u"PDF (*.pdf)"_s});
    // Cancelled: nothing downloaded, written or said, the buttons enabled.
    QVERIFY(Ui::cancelFileDialog(dialog));
    QTRY_VERIFY(!Ui::fileDialogShown(FileDialogs::saveFileDialogName));
    QTest::qWait(100);
    // The log was emptied before the click, so this shows that the download starts after a name is
    // accepted and not when the dialog opens.
    QVERIFY(m_ui.server().requests().isEmpty());
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files).size(), 1); // the preview only
    QVERIFY(text(u"snackbarText"_s).isEmpty());
    QVERIFY(find(u"saveReportButton"_s)->isEnabled());

    // A name typed into the dialog: the report is written there, and said so.
    QVERIFY(click(u"saveReportButton"_s));
    // The dialog is looked up again, as the pointer to the cancelled one must not be used any
    // more.
    dialog = Ui::fileDialog(FileDialogs::saveFileDialogName);
    QVERIFY(dialog);
    // A bare name is taken relative to the dialog's folder, so the file lands in the temporary
    // folder.
    QVERIFY(Ui::typeIntoFileDialogAndAccept(dialog, u"saved.pdf"_s));
    const QString chosen = folder.path() + u"/saved.pdf"_s;
    // The message comes after the file is written, so the file can be read as soon as it shows.
    QTRY_COMPARE(text(u"snackbarText"_s), u"Report saved: "_s + chosen);
    QFile saved(chosen);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    QCOMPARE(saved.readAll(), pdfBytes);
    // One request covers both rounds since the log was emptied: none for the cancelled dialog, one
    // for the accepted one. It also shows that saving fetches the report itself instead of copying
    // the preview.
    QCOMPARE(m_ui.server().requestsTo("GET", "/api/visits/v1/report").size(), 1);
    QTRY_VERIFY(find(u"saveReportButton"_s)->isEnabled());

    // A single visit without report: the grey text instead of the buttons; its remarks.
    clickItem(find(u"visitGroupCard_2"_s));
    QTRY_VERIFY(find(u"noReportText"_s));
    QVERIFY(!find(u"previewReportButton"_s));
    QCOMPARE(text(u"noReportText"_s), u"No PDF report available for this visit"_s);
    QCOMPARE(
        find(u"machineSection"_s)->findChild<QQuickItem *>(u"sectionTitle"_s)->property("text").toString(),
        u"Machine"_s);

    // Escape closes the details.
    QTest::keyClick(m_ui.window(), Qt::Key_Escape);
    QTRY_VERIFY(find(u"noSelectionHint"_s));
    QVERIFY(!visits->hasSelection());
}

// Ctrl+E: the save dialog offers a workbook and CSV in the downloads folder; CSV chosen there and
// a name typed without extension, the visits of every page go to that name with ".csv".
void TestVisitsListUi::exportEveryVisitThroughTheSaveDialog() {
    // The server sends the same four visits for each page, so a total of 8 takes two pages. Each
    // page makes three reports, as on screen, which gives the 6 rows of the message and, with the
    // header, the 7 lines of the file.
    m_total = 8;
    QVERIFY(show());
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    // The export keeps a start folder of its own, apart from the folders that setFolders() gives
    // for reports.
    controller()->listExport()->setStartFolder(folder.path());
    QQuickItem *button = find(u"exportButton"_s);
    QVERIFY(button && button->isEnabled());
    QCOMPARE(button->property("toolTip").toString(), u"Export... (Ctrl+E)"_s);

    QTest::keyClick(m_ui.window(), Qt::Key_E, Qt::ControlModifier);
    QFileDialog *dialog = Ui::fileDialog(FileDialogs::saveFileDialogName);
    QVERIFY(dialog);
    QCOMPARE(QDir(dialog->directory()), QDir(folder.path()));
    QCOMPARE(dialog->nameFilters(),
             (QStringList{u"Excel workbook (*.xlsx)"_s, u"CSV, comma-separated (*.csv)"_s}));
    QCOMPARE(Ui::fileNameField(dialog)->text(),
             u"Visits "_s + QDate::currentDate().toString(Qt::ISODate) + u".xlsx"_s);
    // The file type chosen in its list, as the keyboard does it.
    auto *types = dialog->findChild<QComboBox *>(u"fileTypeCombo"_s);
    QVERIFY(types);
    types->setFocus();
    // The workbook is first in the list, so one step down selects CSV. The combo box is driven
    // directly because the dialog is a widget and not part of the QML window.
    QTest::keyClick(types, Qt::Key_Down);
    QCOMPARE(dialog->selectedNameFilter(), u"CSV, comma-separated (*.csv)"_s);
    QVERIFY(Ui::typeIntoFileDialogAndAccept(dialog, u"fleet visits"_s));

    const QString path = folder.filePath(u"fleet visits.csv"_s);
    // The message names the file without its folder, unlike the one for a saved report, which
    // gives the full path.
    QTRY_COMPARE(text(u"snackbarText"_s), u"6 rows exported to fleet visits.csv"_s);
    QVERIFY(!controller()->listExport()->isRunning());
    const QList<QStringList> lines = ExportedFiles::readCsvFile(path, u',');
    QCOMPARE(lines.size(), 7);
    QCOMPARE(lines.first(), (QStringList{u"Date and time"_s, u"Client"_s, u"Serial numbers"_s,
                                         u"Technician"_s, u"Intervention types"_s, u"Report"_s}));
    // The two pages of the same four visits: the last report of the first and the first of the
    // second are not the same report (different dates).
    QCOMPARE(lines.at(1), (QStringList{u"2025-03-14 09:05:00"_s, u"Café du Port"_s, u"SN-100, SN-101"_s,
                                       u"Zoé"_s, u"Repair, Maintenance"_s, u"Yes"_s}));
    QCOMPARE(lines.at(3).value(5), u"No"_s);
    // Hidden files are listed too, so a temporary file left behind by the writing would show.
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{u"fleet visits.csv"_s});
}

// The caller must have started an export of more than one page with m_exportDelayMs set, into a
// folder that is otherwise empty. Without the delay the export could finish before the click on
// its cancel button.
void TestVisitsListUi::cancelRunningExport(const QString &folder) {
    QTRY_VERIFY(find(u"exportProgress"_s));
    QVERIFY(!find(u"exportButton"_s));
    // A position above zero means the first page has arrived, so the cancel falls in the middle of
    // the export and not before it has begun.
    QTRY_VERIFY(find(u"exportProgressBar"_s)->property("position").toReal() > 0);
    QVERIFY(click(u"cancelExportButton"_s));
    // The expected text comes from the localization itself because looksInBothThemesAndLanguages()
    // calls this in both languages.
    QTRY_COMPARE(text(u"snackbarText"_s), Localization::instance()->app()->exportCancelled());
    QTRY_VERIFY(find(u"exportButton"_s));
    // Hidden files count as well: a cancelled export must leave no partly written file.
    QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList());
}

// While the pages come, the bar in the button's place; its cancel button stops the export.
void TestVisitsListUi::anExportShowsItsProgressAndIsCancelled() {
    m_total = 45;
    // The first page is answered at once and the following ones wait 800 ms each, which leaves
    // time to see the bar move and to click its button.
    m_exportDelayMs = 800;
    QVERIFY(show());
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    controller()->listExport()->setStartFolder(folder.path());
    QVERIFY(click(u"exportButton"_s));
    QFileDialog *dialog = Ui::fileDialog(FileDialogs::saveFileDialogName);
    QVERIFY(dialog);
    QVERIFY(Ui::typeIntoFileDialogAndAccept(dialog, u"visits.xlsx"_s));
    cancelRunningExport(folder.path());
}

// An existing file is replaced only once the user said yes to the dialog's question.
void TestVisitsListUi::saveAsAsksBeforeReplacing() {
    QVERIFY(show());
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    VisitsListController *visits = controller();
    visits->setFolders({.temporary = folder.path(), .downloads = folder.path(), .documents = {}});
    const QString existing = folder.filePath(u"existing.pdf"_s);
    QFile file(existing);
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write("an older report") > 0);
    // Closing writes the buffered bytes to disk, so the later comparison reads the full old
    // content.
    file.close();
    clickItem(find(u"visitGroupCard_0"_s));
    QTRY_VERIFY(find(u"saveReportButton"_s));
    m_ui.server().clearLog();

    QVERIFY(click(u"saveReportButton"_s));
    QFileDialog *dialog = Ui::fileDialog(FileDialogs::saveFileDialogName);
    QVERIFY(dialog);
    {
        // No: nothing downloaded, the file as it was, the dialog still open for another name.
        Ui::QuestionAnswerer no(QMessageBox::No);
        QVERIFY(Ui::typeIntoFileDialogAndAccept(dialog, u"existing.pdf"_s));
        QTRY_VERIFY(no.asked());
        QCOMPARE(no.text(), u"existing.pdf already exists.\nDo you want to replace it?"_s);
    }
    QVERIFY(dialog->isVisible());
    QTest::qWait(100);
    QVERIFY(m_ui.server().requests().isEmpty());
    // The refusal is checked on the content, since the file's mere existence would not show that
    // it had been emptied or rewritten.
    QCOMPARE(readFile(existing), QByteArray("an older report"));
    {
        // Yes: replaced by the report.
        Ui::QuestionAnswerer yes(QMessageBox::Yes);
        QVERIFY(Ui::typeIntoFileDialogAndAccept(dialog, u"existing.pdf"_s));
        QTRY_VERIFY(yes.asked());
    }
    QTRY_COMPARE(text(u"snackbarText"_s), u"Report saved: "_s + existing);
    QCOMPARE(readFile(existing), pdfBytes);
    // The report replaced the file under its own name, with no second copy or leftover beside it.
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList{u"existing.pdf"_s});
}

// The folder chosen is gone by the time the report is written: the failure snackbar says why,
// and the buttons are usable again.
void TestVisitsListUi::saveAsIntoAFolderThatWentAway() {
    QVERIFY(show());
    QTemporaryDir root;
    QVERIFY(root.isValid());
    // A folder inside the temporary one, so it can be removed during the test while the root stays
    // for the temporary files.
    const QString folder = root.filePath(u"reports"_s);
    QVERIFY(QDir().mkpath(folder));
    VisitsListController *visits = controller();
    visits->setFolders({.temporary = root.path(), .downloads = folder, .documents = {}});
    clickItem(find(u"visitGroupCard_0"_s));
    QTRY_VERIFY(find(u"saveReportButton"_s));

    QVERIFY(click(u"saveReportButton"_s));
    QFileDialog *dialog = Ui::fileDialog(FileDialogs::saveFileDialogName);
    QVERIFY(dialog);
    QCOMPARE(QDir(dialog->directory()), QDir(folder));
    // Removed while the dialog is open, so the dialog started in a valid folder and the failure
    // arises later, when the report is written.
    QVERIFY(QDir(folder).removeRecursively());
    QVERIFY(Ui::typeIntoFileDialogAndAccept(dialog, folder + u"/report.pdf"_s));
    // Only the start is compared: what follows the path is the reason, whose wording depends on
    // the system.
    QTRY_VERIFY(text(u"snackbarText"_s).startsWith(u"Error: Cannot write "_s + folder + u"/report.pdf: "_s));
    QTRY_VERIFY(find(u"saveReportButton"_s)->isEnabled());
    QVERIFY(!visits->isReportBusy());
    // The failed save must not bring the folder back by creating it for the file.
    QVERIFY(!QFileInfo::exists(folder));
}

// The save dialog and its question are Qt's, in the interface's language, French included;
// pictures of both in each language.
void TestVisitsListUi::theSaveDialogSpeaksTheInterfacesLanguage_data() {
    // Column names and types must match the QFETCH lines of the test; each row runs as a test of
    // its own, with init() and cleanup() around it.
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("saveButton");
    QTest::addColumn<QString>("cancelButton");
    QTest::addColumn<QString>("question");
    QTest::addColumn<QStringList>("answers");

    QTest::newRow("English") << u"en-GB"_s << u"Save As"_s << u"Save"_s << u"Cancel"_s
                             << u"existing.pdf already exists.\nDo you want to replace it?"_s
                             << QStringList{u"Yes"_s, u"No"_s};
    QTest::newRow("French") << u"fr-FR"_s << u"Enregistrer sous"_s << u"Enregistrer"_s << u"Annuler"_s
                            << u"Le fichier existing.pdf existe déjà\nVoulez-vous l'écraser ?"_s
                            << QStringList{u"Oui"_s, u"Non"_s};
}

void TestVisitsListUi::theSaveDialogSpeaksTheInterfacesLanguage() {
    QFETCH(QString, language);
    QFETCH(QString, title);
    QFETCH(QString, saveButton);
    QFETCH(QString, cancelButton);
    QFETCH(QString, question);
    QFETCH(QStringList, answers);
    // Button texts carry an ampersand before their shortcut letter, "&Save" for instance, and its
    // place differs between languages, so it is taken out before comparing.
    const auto plain = [](QString text) { return text.remove(u'&'); };

    // Set before the window and the dialog exist, so both are built in the language;
    // anOpenDialogFollowsALanguageChange() covers the switch while they are open.
    Localization::instance()->setPreferredLanguages({language});
    QVERIFY(show());
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    QFile file(folder.filePath(u"existing.pdf"_s));
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write("old") > 0);
    file.close();
    controller()->setFolders({.temporary = folder.path(), .downloads = folder.path(), .documents = {}});
    clickItem(find(u"visitGroupCard_0"_s));
    QTRY_VERIFY(find(u"saveReportButton"_s));
    QVERIFY(click(u"saveReportButton"_s));
    QFileDialog *dialog = Ui::fileDialog(FileDialogs::saveFileDialogName);
    QVERIFY(dialog);
    QCOMPARE(dialog->windowTitle(), title);
    QCOMPARE(plain(Ui::fileDialogButton(dialog, QDialogButtonBox::AcceptRole)->text()), saveButton);
    QCOMPARE(plain(Ui::fileDialogButton(dialog, QDialogButtonBox::RejectRole)->text()), cancelButton);
    // Goes into the pictures' names, so that the rows for the two languages do not overwrite each
    // other's files.
    const QString lang = Localization::instance()->localeName();
    const QString shots = UiFixture::screenshotFolder();
    QTest::qWait(300);
    QVERIFY(dialog->grab().save(shots + u"/save-dialog-light-"_s + lang + u".png"_s));

    {
        Ui::QuestionAnswerer no(QMessageBox::No);
        QVERIFY(Ui::typeIntoFileDialogAndAccept(dialog, u"existing.pdf"_s));
        QTRY_VERIFY(no.asked());
        QCOMPARE(no.text(), question);
        QStringList buttons = no.buttonTexts();
        for (QString &button : buttons)
            button = plain(button);
        QCOMPARE(buttons, answers);
        QVERIFY(no.picture().save(shots + u"/save-dialog-replace-light-"_s + lang + u".png"_s));
    }
    // Answering "No" leaves the dialog open, so it has to be closed before the next row starts.
    QVERIFY(Ui::cancelFileDialog(dialog));
    QTRY_VERIFY(!Ui::fileDialogShown(FileDialogs::saveFileDialogName));
}

// The system's language changes while the save dialog is open: the dialog follows at once.
void TestVisitsListUi::anOpenDialogFollowsALanguageChange() {
    QVERIFY(show());
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    controller()->setFolders({.temporary = folder.path(), .downloads = folder.path(), .documents = {}});
    clickItem(find(u"visitGroupCard_0"_s));
    QTRY_VERIFY(find(u"saveReportButton"_s));
    QVERIFY(click(u"saveReportButton"_s));
    QFileDialog *dialog = Ui::fileDialog(FileDialogs::saveFileDialogName);
    QVERIFY(dialog);
    QCOMPARE(dialog->windowTitle(), u"Save As"_s);
    // Taken before the language changes, so the check below shows that this very button gets a new
    // text and the dialog was not rebuilt.
    QAbstractButton *cancel = Ui::fileDialogButton(dialog, QDialogButtonBox::RejectRole);

    Localization::instance()->setPreferredLanguages({u"fr-FR"_s});
    QTRY_COMPARE(dialog->windowTitle(), u"Enregistrer sous"_s);
    QTRY_COMPARE(cancel->text().remove(u'&'), u"Annuler"_s);
    QCOMPARE(text(u"saveReportButton"_s), u"Enregistrer sous..."_s);
    QVERIFY(Ui::cancelFileDialog(dialog));
    QTRY_VERIFY(!Ui::fileDialogShown(FileDialogs::saveFileDialogName));
}

// While a report loads, the button's icon gives its place to a small spinner: the icon is not
// drawn under it (it used to show through, in black).
void TestVisitsListUi::spinnerTakesTheIconsPlace() {
    // Long enough for the spinner to appear, settle for 200 ms and be photographed while the
    // report is still loading.
    m_reportDelayMs = 1500;
    QTemporaryDir folder;
    QVERIFY(folder.isValid());

    // The darkest pixels where the icon sits, at the start of the button's content.
    const auto iconArea = [this](QQuickItem *button) {
        const QImage shot = m_ui.window()->grabWindow();
        const qreal ratio = shot.devicePixelRatio();
        const QPointF topLeft = button->mapToScene(
            QPointF(button->property("leftPadding").toReal(), (button->height() - 20) / 2));
        return shot.copy(QRectF(topLeft * ratio, QSizeF(20, 20) * ratio).toRect());
    };
    const auto nearBlackPixels = [](const QImage &area) {
        int count = 0;
        for (int y = 0; y < area.height(); ++y) {
            for (int x = 0; x < area.width(); ++x) {
                const QColor c = area.pixelColor(x, y);
                // A pixel counts when its strongest channel is under 0x30, that is 48: (30, 30,
                // 30) counts, but a dark blue (0, 0, 120) does not. This tells a black icon from
                // one in a dark colour.
                count += std::max({c.red(), c.green(), c.blue()}) < 0x30;
            }
        }
        return count;
    };

    QVERIFY(show());
    VisitsListController *visits = controller();
    visits->setFileOpener([](const QUrl &) { return true; });
    visits->setFolders({.temporary = folder.path(), .downloads = folder.path(), .documents = {}});
    clickItem(find(u"visitGroupCard_0"_s));
    QTRY_VERIFY(find(u"previewReportButton"_s));
    QQuickItem *preview = find(u"previewReportButton"_s);
    QVERIFY(click(u"previewReportButton"_s));
    QTRY_VERIFY(visits->isReportBusy());
    QTRY_VERIFY(find(u"buttonIconProgress"_s));
    // Other buttons can show a spinner of the same name, so its place inside this one is checked
    // before the pixels are.
    QVERIFY(preview->isAncestorOf(find(u"buttonIconProgress"_s)));
    // Lets the change from icon to spinner finish, so that the picture does not catch a state in
    // between.
    QTest::qWait(200);
    QCOMPARE(nearBlackPixels(iconArea(preview)), 0);
    QTRY_VERIFY_WITH_TIMEOUT(!visits->isReportBusy(), 5000);
    QTRY_VERIFY(!find(u"buttonIconProgress"_s));
    // At rest the eye is drawn in the button's own colour.
    QVERIFY(find(u"buttonIcon"_s));

    // The visit page's download button, the same way.
    QVERIFY(show(detailQml));
    // This page's controller is found by type among the window's children, since controller()
    // knows only the list's screens.
    auto *detail = m_ui.window()->findChild<VisitDetailController *>();
    QVERIFY(detail);
    detail->setFolders({.temporary = folder.path(), .downloads = folder.path(), .documents = {}});
    QQuickItem *download = find(u"downloadReportButton"_s);
    QVERIFY(click(u"downloadReportButton"_s));
    QTRY_VERIFY(detail->isDownloading());
    QTRY_VERIFY(find(u"buttonIconProgress"_s));
    QVERIFY(download->isAncestorOf(find(u"buttonIconProgress"_s)));
    QTest::qWait(200);
    QCOMPARE(nearBlackPixels(iconArea(download)), 0);
    QTRY_VERIFY_WITH_TIMEOUT(!detail->isDownloading(), 5000);
}

void TestVisitsListUi::theRoutedPages() {
    // The list through its route and the page around it, in a smaller window than windowQml; it
    // must show the same content.
    QVERIFY(show(pageQml.constData()));
    QVERIFY(find(u"visitsListContent"_s));
    QVERIFY(!find(u"showMenuButton"_s));
    QCOMPARE(text(u"visitCountText"_s), u"4 visits"_s);

    QVERIFY(show(detailQml));
    QTRY_COMPARE(text(u"headerTitle"_s), u"Visit of 13/03/2025"_s);
    QVERIFY(find(u"downloadReportButton"_s)->isEnabled());
    QCOMPARE(text(u"downloadReportButton"_s), u"Download PDF report"_s);
    QVERIFY(!find(u"noReportText"_s));
    const QString folder = UiFixture::screenshotFolder();
    Localization::instance()->setPreferredLanguages({u"fr-FR"_s});
    QTRY_COMPARE(text(u"headerTitle"_s), u"Visite du 13/03/2025"_s);
    // The French texts have other widths, so the layout is brought up to date before the picture
    // is taken.
    QVERIFY(QQuickTest::qWaitForPolish(m_ui.window()));
    QVERIFY(m_ui.window()->grabWindow().save(folder + u"/visit-detail-light-fr.png"_s));
}

void TestVisitsListUi::looksInBothThemesAndLanguages() {
    // A failing QVERIFY inside a lambda returns from that lambda alone; the test is still marked
    // as failed.
    const auto shoot = [&](const QString &scene) { QVERIFY(m_ui.shoot(scene)); };
    // With 45 visits the pagination bar is in the pictures, and the export further down has pages
    // left to wait for.
    m_total = 45;
    QVERIFY(m_ui.forEachLook([&](bool, const QString &) {
        QVERIFY(show());
        clickItem(find(u"visitGroupCard_1"_s));
        QTRY_VERIFY(find(u"generalSection"_s));
        // Grey texts read at 4.5:1 on their surfaces.
        QQuickItem *card = find(u"visitGroupCard_0"_s);
        QQuickItem *types = card->findChild<QQuickItem *>(u"visitInterventions"_s);
        // 4.5:1 is the WCAG AA minimum for text of normal size; black on white reaches 21:1. On
        // failure the message gives the text's colour.
        QVERIFY2(Ui::contrast(colorOf(types), colorOf(card)) >= 4.5, qPrintable(colorOf(types).name()));
        // A selected card has its own background, so the same grey text must be measured against
        // it again.
        QQuickItem *selected = find(u"visitGroupCard_1"_s);
        QQuickItem *selectedTypes = selected->findChild<QQuickItem *>(u"visitInterventions"_s);
        QVERIFY2(Ui::contrast(colorOf(selectedTypes), colorOf(selected)) >= 4.5,
                 qPrintable(colorOf(selected).name()));
        shoot(u"visits-list"_s);

        // The report of card 0 is selected before the picker opens, because its preview button is
        // needed right after the picture.
        clickItem(find(u"visitGroupCard_0"_s));
        QTRY_VERIFY(find(u"previewReportButton"_s));
        clickItem(find(u"fromDateField"_s));
        QTRY_VERIFY(find(u"pickerMonthGrid"_s));
        shoot(u"visits-date-picker"_s);
        QVERIFY(click(u"pickerCancelButton"_s));
        QTRY_VERIFY(!find(u"pickerMonthGrid"_s));

        // A preview on its way: the spinner in the eye's place, both buttons disabled.
        QTemporaryDir previews;
        controller()->setFolders({.temporary = previews.path(), .downloads = {}, .documents = {}});
        controller()->setFileOpener([](const QUrl &) { return true; });
        m_reportDelayMs = 1500;
        QVERIFY(click(u"previewReportButton"_s));
        QTRY_VERIFY(find(u"buttonIconProgress"_s));
        shoot(u"visits-preview-busy"_s);
        QTRY_VERIFY_WITH_TIMEOUT(!controller()->isReportBusy(), 5000);
        // Back to no delay, as the next look runs in the same test without init() in between.
        m_reportDelayMs = 0;

        // An export on its way: the bar and its cancel button in the header.
        QTemporaryDir exports;
        controller()->listExport()->setStartFolder(exports.path());
        m_exportDelayMs = 1500;
        QVERIFY(click(u"exportButton"_s));
        QFileDialog *dialog = Ui::fileDialog(FileDialogs::saveFileDialogName);
        QVERIFY(dialog);
        QVERIFY(Ui::typeIntoFileDialogAndAccept(dialog, u"visits.xlsx"_s));
        QTRY_VERIFY(find(u"exportProgress"_s));
        shoot(u"visits-export-progress"_s);
        cancelRunningExport(exports.path());
        // The queue is a single instance that outlives the window, so the "cancelled" message
        // would otherwise appear in the pictures of the next look.
        SnackbarQueue::instance()->clear();
        m_exportDelayMs = 0;
    }));
}

// The file dialogs under test are widgets, so the application has to be a QApplication, which
// QTEST_MAIN creates when Qt Widgets is in the build. The moc file is included below because the
// class with Q_OBJECT is declared in this source file and not in a header.
QTEST_MAIN(TestVisitsListUi)
#include "tst_visits_list_ui.moc"
