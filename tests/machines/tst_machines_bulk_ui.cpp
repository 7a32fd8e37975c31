// Several machines changed at once in the machines list's real QML, on the display, against a
// loopback main server, driven like a user: three cards picked with Ctrl+click, a type chosen in
// the picker, the question naming the count, the progress while the requests go one by one, the
// result with its failure, the failed card still picked; Shift+click and Shift+Down; Cancel
// during a run; Escape; and pictures of it in both themes and both languages.

#include "features/machines/controllers/machines_list_controller.h"
#include "l10n/app_localizations.h"
#include "l10n/localization.h"
#include "ui_fixture.h"
#include "widgets/snackbar_queue.h"

#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

const QByteArray clientsJson = R"({"clients":[
  {"customer_id":"C1","name":"Nordic Brew"},
  {"customer_id":"C2","name":"Acme Corp"}
]})";
const QByteArray enumsJson = R"({"machine_types":[
  {"machine_type_id":"MT-1","name":"Espresso"},
  {"machine_type_id":"MT-2","name":"Grinder"}],
 "site_locations":[
  {"slug":"site:C1:hall","name":"Hall","customer_id":"C1"},
  {"slug":"site-lobby","name":"Lobby"}]})";
// Shown as SN-1 .. SN-5 (all Espresso; by client name: Acme first).
const QByteArray machinesJson = R"({"machines":[
  {"serial_number":"SN-3","customer_id":"C1","machine_type_id":"MT-1","machine_type_name":"Espresso","site_location":"site:C1:hall"},
  {"serial_number":"SN-4","customer_id":"C1","machine_type_id":"MT-1","machine_type_name":"Espresso","site_location":"site-lobby"},
  {"serial_number":"SN-1","customer_id":"C2","machine_type_id":"MT-1","machine_type_name":"Espresso","site_location":"site-lobby"},
  {"serial_number":"SN-2","customer_id":"C2","machine_type_id":"MT-1","machine_type_name":"Espresso"},
  {"serial_number":"SN-5","customer_id":"C1","machine_type_id":"MT-1","machine_type_name":"Espresso"}
]})";
const QByteArray machinesPath = "/api/machines/export";
const QByteArray adminPrefix = "/api/admin/machines/";

const char *const windowQml = R"(
import QtQuick
import QtQuick.Controls
import ZelkFleet

ApplicationWindow {
    width: 1200
    height: 760
    visible: true
    color: AppTheme.current.colors.surface

    MachinesListContent {
        objectName: "machinesScreen"
        anchors.fill: parent
        focus: true
    }
    Snackbar {}
}
)";

QString serialOf(const TestServer::Request &request) {
    return QUrl::fromPercentEncoding(request.path().mid(adminPrefix.size()));
}

} // namespace

class TestMachinesBulkUi : public QObject {
    Q_OBJECT

public:
    static void initMain() { qputenv("QT_QUICK_CONTROLS_STYLE", "Material"); }

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void setTypeOfThreeMachines();
    void shiftClickShiftDownAndEscape();
    void cancelDuringARun();
    void looksInBothThemesAndLanguages();

private:
    QQuickWindow *show() { return m_ui.show(windowQml, {}, {u"machinesListView"_s}); }
    QQuickItem *find(const QString &name) const { return m_ui.find(name); }
    QString text(const QString &name) const { return m_ui.text(name); }
    QQuickItem *card(const QString &serial) const { return find(u"machineCard_"_s + serial); }
    bool picked(const QString &serial) const {
        QQuickItem *item = card(serial);
        return item && item->property("selected").toBool();
    }
    void clickCard(const QString &serial, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    // Opens the dropdown of that name and clicks its entry showing entryText.
    void choose(const QString &dropdown, const QString &entryText);
    // Ctrl+click on the cards, Set type, Grinder, Apply: the question is then open.
    void askToSetTheType(const QStringList &serials);
    void answerYes();
    MachinesListController *controller() const {
        QQuickItem *screen = find(u"machinesScreen"_s);
        return screen ? screen->property("machines").value<MachinesListController *>() : nullptr;
    }

    UiFixture m_ui;
};

void TestMachinesBulkUi::initTestCase() {
    QVERIFY(m_ui.start());
}

void TestMachinesBulkUi::init() {
    m_ui.beginTest();
    m_ui.server().on("GET", machinesPath, TestServer::Reply::json(200, machinesJson));
    m_ui.server().on("GET", "/api/clients/export", TestServer::Reply::json(200, clientsJson));
    m_ui.server().on("GET", "/api/enums/export", TestServer::Reply::json(200, enumsJson));
}

void TestMachinesBulkUi::cleanup() {
    m_ui.endTest();
}

void TestMachinesBulkUi::cleanupTestCase() {
    m_ui.finish();
}

void TestMachinesBulkUi::clickCard(const QString &serial, Qt::KeyboardModifiers modifiers) {
    QQuickItem *item = card(serial);
    QVERIFY2(item, qPrintable(serial));
    QQuickTest::qWaitForPolish(m_ui.window());
    // Left of the card's middle: on its text, away from its delete button.
    const QPointF point = item->mapToScene(QPointF(item->width() / 3, item->height() / 2));
    QTest::mouseClick(m_ui.window(), Qt::LeftButton, modifiers, point.toPoint());
}

void TestMachinesBulkUi::choose(const QString &dropdown, const QString &entryText) {
    QQuickItem *field = find(dropdown);
    QVERIFY2(field, qPrintable(dropdown));
    m_ui.clickItem(field);
    QObject *popup = field->property("popup").value<QObject *>();
    QTRY_VERIFY(popup->property("opened").toBool());
    QQuickTest::qWaitForPolish(m_ui.window());
    QQuickItem *entry = nullptr;
    for (int row = 0; row < 50 && !entry; ++row) {
        QQuickItem *item = find(u"dropdownItem_"_s + QString::number(row));
        if (item && item->property("text").toString() == entryText &&
            popup->property("contentItem").value<QQuickItem *>()->isAncestorOf(item))
            entry = item;
    }
    QVERIFY2(entry, qPrintable(entryText));
    m_ui.clickItem(entry);
    QTRY_VERIFY(!popup->property("visible").toBool());
}

void TestMachinesBulkUi::askToSetTheType(const QStringList &serials) {
    for (const QString &serial : serials)
        clickCard(serial, Qt::ControlModifier);
    QTRY_VERIFY(find(u"bulkTypeButton"_s));
    QVERIFY(m_ui.click(u"bulkTypeButton"_s));
    QTRY_VERIFY(Ui::dialogOpen(m_ui.window(), u"bulkPickerDialog"_s));
    // Nothing chosen yet: Apply waits for a choice.
    QVERIFY(!find(u"bulkPickerApplyButton"_s)->isEnabled());
    choose(u"bulkPickerDropdown"_s, u"Grinder"_s);
    QTRY_VERIFY(find(u"bulkPickerApplyButton"_s)->isEnabled());
    QVERIFY(m_ui.click(u"bulkPickerApplyButton"_s));
    QTRY_VERIFY(Ui::dialogOpen(m_ui.window(), u"bulkConfirmDialog"_s));
    QTRY_VERIFY(!Ui::dialogOpen(m_ui.window(), u"bulkPickerDialog"_s));
}

void TestMachinesBulkUi::answerYes() {
    QVERIFY(m_ui.click(u"confirmButton"_s));
    // Once the question has gone, its shade no longer takes the clicks.
    QTRY_VERIFY(!Ui::dialogOpen(m_ui.window(), u"bulkConfirmDialog"_s));
}

void TestMachinesBulkUi::setTypeOfThreeMachines() {
    QVERIFY(show());
    QTRY_VERIFY(card(u"SN-1"_s));
    // Nothing picked: the heading and "Select all shown", no bulk actions.
    QCOMPARE(text(u"machinesHeading"_s), u"Machines"_s);
    QVERIFY(find(u"selectAllShownButton"_s));
    QVERIFY(!find(u"bulkTypeButton"_s));

    // SN-2 is refused by the server; each answer takes a while, so the progress shows.
    m_ui.server().onPrefix("PUT", adminPrefix, [](const TestServer::Request &request) {
        if (serialOf(request) == u"SN-2")
            return TestServer::Reply::json(500, R"({"error":"boom"})", 400);
        return TestServer::Reply::json(200, R"({"serial_number":"x"})", 400);
    });
    clickCard(u"SN-1"_s, Qt::ControlModifier);
    clickCard(u"SN-2"_s, Qt::ControlModifier);
    QTRY_COMPARE(text(u"selectionCountText"_s), u"2 selected"_s);
    QVERIFY(!find(u"machineFormPanel"_s));
    askToSetTheType({u"SN-4"_s});
    QCOMPARE(text(u"dialogTitle"_s), u"Change machines"_s);
    QCOMPARE(text(u"confirmText"_s), u"Set the type of 3 machines to \"Grinder\"?"_s);
    QVERIFY(m_ui.server().requestsTo("PUT", adminPrefix + "SN-1").isEmpty());
    m_ui.server().clearLog();
    answerYes();

    // The progress, k of 3, the actions gone meanwhile.
    QTRY_VERIFY(find(u"bulkProgressBar"_s));
    QVERIFY(find(u"bulkCancelButton"_s));
    QVERIFY(!find(u"bulkTypeButton"_s));
    // Meanwhile no row can be deleted on its own, nor a new machine started.
    QVERIFY(!card(u"SN-3"_s)->findChild<QQuickItem *>(u"deleteMachineButton"_s)->isEnabled());
    QVERIFY(!find(u"newMachineButton"_s)->isEnabled());
    QTRY_COMPARE(text(u"selectionCountText"_s), u"1 of 3"_s);
    QCOMPARE(find(u"bulkProgressBar"_s)->property("position").toDouble(), 1.0 / 3);
    QTRY_COMPARE(text(u"selectionCountText"_s), u"2 of 3"_s);

    // The result: how many, and the failure with its serial and reason; SN-2 still picked.
    QTRY_VERIFY(find(u"bulkResult"_s));
    QVERIFY(!find(u"bulkProgressBar"_s));
    QVERIFY(card(u"SN-3"_s)->findChild<QQuickItem *>(u"deleteMachineButton"_s)->isEnabled());
    QCOMPARE(text(u"bulkResultText"_s), u"2 of 3 machines updated"_s);
    QTRY_VERIFY(find(u"bulkFailureLine"_s));
    QCOMPARE(text(u"bulkFailureLine"_s), u"SN-2: Error: ApiException: 500 - {\"error\":\"boom\"}"_s);
    QTRY_COMPARE(m_ui.server().requestsTo("GET", machinesPath).size(), 1);
    QTRY_VERIFY(!controller()->isLoading());
    QTRY_COMPARE(text(u"selectionCountText"_s), u"1 selected"_s);
    QVERIFY(picked(u"SN-2"_s));
    QVERIFY(!picked(u"SN-1"_s));
    QVERIFY(!picked(u"SN-4"_s));
    // One request each, in the server's order of the machines.
    QStringList sent;
    for (const TestServer::Request &request : m_ui.server().requests())
        if (request.method == "PUT")
            sent << serialOf(request);
    QCOMPARE(sent, (QStringList{u"SN-4"_s, u"SN-1"_s, u"SN-2"_s}));
    // Closing the result.
    QVERIFY(m_ui.click(u"closeBulkResultButton"_s));
    QTRY_VERIFY(!find(u"bulkResult"_s));
}

void TestMachinesBulkUi::shiftClickShiftDownAndEscape() {
    QVERIFY(show());
    QTRY_VERIFY(card(u"SN-1"_s));
    // A plain click opens the panel; Shift+click picks the range from it and closes the panel.
    clickCard(u"SN-2"_s);
    QTRY_VERIFY(find(u"machineFormPanel"_s));
    clickCard(u"SN-4"_s, Qt::ShiftModifier);
    QTRY_VERIFY(!find(u"machineFormPanel"_s));
    QTRY_COMPARE(text(u"selectionCountText"_s), u"3 selected"_s);
    QVERIFY(picked(u"SN-2"_s) && picked(u"SN-3"_s) && picked(u"SN-4"_s));
    // Shift+Down from the focused row (SN-4) extends to SN-5.
    QTest::keyClick(m_ui.window(), Qt::Key_Down, Qt::ShiftModifier);
    QTRY_COMPARE(text(u"selectionCountText"_s), u"4 selected"_s);
    QVERIFY(picked(u"SN-5"_s));
    // Escape empties the pick.
    QTest::keyClick(m_ui.window(), Qt::Key_Escape);
    QTRY_COMPARE(text(u"machinesHeading"_s), u"Machines"_s);
    QVERIFY(!picked(u"SN-2"_s));
    // "Select all shown", then "Clear selection".
    QVERIFY(m_ui.click(u"selectAllShownButton"_s));
    QTRY_COMPARE(text(u"selectionCountText"_s), u"5 selected"_s);
    QVERIFY(m_ui.click(u"clearSelectionButton"_s));
    QTRY_COMPARE(text(u"machinesHeading"_s), u"Machines"_s);
    // Ctrl+click picks; a plain click then opens that row's panel and drops the pick.
    clickCard(u"SN-1"_s, Qt::ControlModifier);
    clickCard(u"SN-3"_s, Qt::ControlModifier);
    QTRY_COMPARE(text(u"selectionCountText"_s), u"2 selected"_s);
    clickCard(u"SN-5"_s);
    QTRY_VERIFY(find(u"machineFormPanel"_s));
    QVERIFY(!picked(u"SN-1"_s));
    QVERIFY(picked(u"SN-5"_s));
}

void TestMachinesBulkUi::cancelDuringARun() {
    QVERIFY(show());
    QTRY_VERIFY(card(u"SN-1"_s));
    m_ui.server().onPrefix("PUT", adminPrefix, [](const TestServer::Request &) {
        return TestServer::Reply::json(200, R"({"serial_number":"x"})", 500);
    });
    QVERIFY(m_ui.click(u"selectAllShownButton"_s));
    QTRY_COMPARE(text(u"selectionCountText"_s), u"5 selected"_s);
    askToSetTheType({});
    QCOMPARE(text(u"confirmText"_s), u"Set the type of 5 machines to \"Grinder\"?"_s);
    m_ui.server().clearLog();
    answerYes();
    QTRY_VERIFY(find(u"bulkCancelButton"_s));
    // Cancel while the first request is on its way: it finishes, nothing follows.
    QVERIFY(m_ui.click(u"bulkCancelButton"_s));
    QTRY_VERIFY(find(u"bulkCancellingText"_s));
    QVERIFY(!find(u"bulkCancelButton"_s)->isEnabled());
    QTRY_VERIFY(find(u"bulkResult"_s));
    QCOMPARE(text(u"bulkResultText"_s), u"1 of 5 machines updated\nCancelled: 4 machines not sent"_s);
    QTest::qWait(600);
    QCOMPARE(m_ui.server().requestsTo("PUT", adminPrefix + "SN-1").size() +
                 m_ui.server().requestsTo("PUT", adminPrefix + "SN-2").size() +
                 m_ui.server().requestsTo("PUT", adminPrefix + "SN-3").size() +
                 m_ui.server().requestsTo("PUT", adminPrefix + "SN-4").size() +
                 m_ui.server().requestsTo("PUT", adminPrefix + "SN-5").size(),
             1);
    QTRY_COMPARE(text(u"selectionCountText"_s), u"4 selected"_s);
}

void TestMachinesBulkUi::looksInBothThemesAndLanguages() {
    QVERIFY(m_ui.forEachLook([&](bool, const QString &) {
        QVERIFY(show());
        QTRY_VERIFY(card(u"SN-1"_s));
        SnackbarQueue::instance()->clear();
        m_ui.server().onPrefix("PUT", adminPrefix, [](const TestServer::Request &request) {
            if (serialOf(request) == u"SN-2")
                return TestServer::Reply::json(
                    422, R"({"error":"No active machine type has the machine_type_id given"})", 600);
            return TestServer::Reply::json(200, R"({"serial_number":"x"})", 600);
        });
        clickCard(u"SN-1"_s, Qt::ControlModifier);
        clickCard(u"SN-2"_s, Qt::ControlModifier);
        clickCard(u"SN-4"_s, Qt::ControlModifier);
        QTRY_VERIFY(find(u"bulkTypeButton"_s));
        QVERIFY(m_ui.shoot(u"machines-bulk-picked"_s));
        QVERIFY(m_ui.click(u"bulkLocationButton"_s));
        QTRY_VERIFY(Ui::dialogOpen(m_ui.window(), u"bulkPickerDialog"_s));
        // Two clients: the common locations only, and the note says why.
        QTRY_VERIFY(find(u"commonLocationsOnlyText"_s));
        QVERIFY(m_ui.shoot(u"machines-bulk-location-picker"_s));
        QVERIFY(m_ui.click(u"bulkPickerCancelButton"_s));
        QTRY_VERIFY(!Ui::dialogOpen(m_ui.window(), u"bulkPickerDialog"_s));

        QVERIFY(m_ui.click(u"bulkTypeButton"_s));
        QTRY_VERIFY(Ui::dialogOpen(m_ui.window(), u"bulkPickerDialog"_s));
        choose(u"bulkPickerDropdown"_s, u"Grinder"_s);
        QVERIFY(m_ui.click(u"bulkPickerApplyButton"_s));
        QTRY_VERIFY(Ui::dialogOpen(m_ui.window(), u"bulkConfirmDialog"_s));
        QTRY_VERIFY(!Ui::dialogOpen(m_ui.window(), u"bulkPickerDialog"_s));
        QVERIFY(m_ui.shoot(u"machines-bulk-question"_s));
        answerYes();
        QTRY_VERIFY(find(u"bulkProgressBar"_s));
        QTRY_VERIFY(find(u"bulkProgressBar"_s)->property("position").toDouble() > 0);
        QVERIFY(m_ui.shoot(u"machines-bulk-progress"_s));
        QTRY_VERIFY(find(u"bulkFailureLine"_s));
        QTRY_VERIFY(!controller()->isLoading());
        // The result's lines read at 4.5:1 on its box.
        const QColor box = find(u"bulkResult"_s)->property("color").value<QColor>();
        for (const QString &line : {u"bulkResultText"_s, u"bulkFailureLine"_s})
            QVERIFY2(Ui::contrast(find(line)->property("color").value<QColor>(), box) >= 4.5,
                     qPrintable(line));
        QVERIFY(m_ui.shoot(u"machines-bulk-result"_s));
        // The narrow window: the actions wrap.
        QVERIFY(m_ui.click(u"selectAllShownButton"_s));
        m_ui.window()->resize(650, 600);
        QTRY_VERIFY(find(u"bulkDeleteButton"_s));
        QVERIFY(m_ui.shoot(u"machines-bulk-narrow"_s));
    }));
}

QTEST_MAIN(TestMachinesBulkUi)
#include "tst_machines_bulk_ui.moc"
