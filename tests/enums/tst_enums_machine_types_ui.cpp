// The machine types screen's real QML in a window on the display, against a loopback main
// server, driven like a user: the header with its count and tooltips, the rows, selecting and
// deselecting a row, creating and renaming through the panel (button and Enter), the refusals,
// the delete dialog answered no and yes, the keys (Ctrl+N, F5, Escape), the empty, failed and
// connection states with Retry, the menu button, the "/machine-types" page and the workspace's
// page for index 4; and pictures of it in both themes and both languages.

#include "core/theme/app_theme.h"
#include "features/dashboard/controllers/dashboard_controller.h"
#include "features/enums/controllers/machine_types_controller.h"
#include "l10n/localization.h"
#include "ui_fixture.h"
#include "widgets/snackbar_queue.h"

#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// Five entries, of which mt-2 carries a deleted_at, so four rows and a count of 4 are expected.
// The other entries cover a plain name, a name with markup and an ampersand, and a name too long
// for one row. Changing an entry means changing shownNames and the counts in the tests with it.
const QByteArray enumsJson = R"({"machine_types":[
  {"machine_type_id":"mt-1","name":"Espresso"},
  {"machine_type_id":"mt-2","name":"Grinder","deleted_at":"2025-01-05T14:07:00.000Z"},
  {"machine_type_id":"mt-3","name":"Filter"},
  {"machine_type_id":"mt-4","name":"<b>Bold</b> & Co"},
  {"machine_type_id":"mt-5","name":"Bean to cup with a name long enough to be cut at the end of its row, surely, even on a wide window, where a long line of text still has to end somewhere before the delete button"}
]})";
// The expected rows in the order of the reply, without the deleted Grinder. The order matters, as
// shownRows() is compared with the whole list. The long name has to stay last, because the tests
// fetch it with last(). Its two adjacent literals join into one string.
const QStringList shownNames{
    u"Espresso"_s, u"Filter"_s, u"<b>Bold</b> & Co"_s,
    u"Bean to cup with a name long enough to be cut at the end of its row, surely, even on a wide window"
    u", where a long line of text still has to end somewhere before the delete button"_s};

// The one address that fills the screen: the first load, a refresh, a retry and the reload after a
// change are counted as GET requests to it.
const QByteArray exportPath = "/api/enums/export";
// A creation is a POST to this path itself. A renaming or a deletion adds a slash and the current
// name, so Filter is reached at /api/admin/machine-types/Filter.
const QByteArray typesPath = "/api/admin/machine-types";

// The second argument is the object name under which controller() later finds the screen, so the
// two have to agree.
const QByteArray windowQml = Ui::contentHost("MachineTypesContent", "machineTypesScreen", 1100, 720);

// This host gives the screen as the full page. The tests find it there as machineTypesContent, the
// second name that controller() tries.
const QByteArray pageQml = Ui::pageHost("MachineTypesScreen");

// The workspace's way: the page of a screen index, with the shell's inputs.
const QByteArray workspaceQml = Ui::workspaceHost(4);

using Ui::contrast;

} // namespace

// One fixture serves the whole run: init() and cleanup() bracket each test, and the tests find
// items by object name and read what the server logged. A test therefore counts requests from its
// own beginning, or from its last clearLog().
class TestMachineTypesUi : public QObject {
    Q_OBJECT

public:
    // Qt Test calls this before it creates the application object. The style has to be in the
    // environment by then, as Qt Quick Controls picks its style once, when the first controls are
    // loaded.
    static void initMain() { qputenv("QT_QUICK_CONTROLS_STYLE", "Material"); }

private Q_SLOTS:
    // Qt Test runs the private slots as tests, in the order of their declaration, except for these
    // four, which it calls around them: the first and the last once for the whole run, the middle
    // two around each test.
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void headerCountAndTooltips();
    void rowsShowTheNamesAsPlainText();
    void selectingARowOpensThePanel();
    void createWithTheButtonAndWithEnter();
    void renameThroughThePanel();
    void refusalsKeepThePanelOpen();
    void deleteDialogCancelAndConfirm();
    void keys();
    void emptyAndFailedStates();
    void menuButtonThePageAndTheWorkspace();
    void looksInBothThemesAndLanguages();

private:
    // The default is the content in its own window. The page and the workspace need their own
    // host, and the workspace also needs the page address as a property.
    QQuickWindow *show(const QByteArray &qml = windowQml, const QVariantMap &properties = {});
    // Gives null for an item that is not there, which is how the tests check that something is
    // absent. Pointers are fetched again after a reload, as the rows may have been rebuilt.
    QQuickItem *find(const QString &name) const { return m_ui.find(name); }
    QString text(const QString &name) const { return m_ui.text(name); }
    bool click(const QString &name) { return m_ui.click(name); }
    // QVERIFY returns from the function it stands in, so a null item ends this helper and not the
    // test that called it. The failure is still recorded, and it names the missing item as the
    // cause ahead of whatever fails next.
    void clickItem(QQuickItem *item) {
        QVERIFY(item);
        m_ui.clickItem(item);
    }
    void hover(QQuickItem *item) {
        QVERIFY(item);
        m_ui.hover(item);
    }
    void typeText(const QString &text) { m_ui.typeText(text); }
    // The row showing that name, or null.
    QQuickItem *row(const QString &name) const;
    // The result is in screen order, so comparing it with shownNames checks the content, the order
    // and the absence of the deleted type in one go.
    QStringList shownRows() const;
    // Lets a test compare what the screen shows with the state behind it, such as the selected
    // name and the text of the field.
    MachineTypesController *controller() const;

    // Holds the window, the loopback server and its request log for the whole run.
    UiFixture m_ui;
};

// A server or display that fails to start ends the run here. Qt Test skips the tests when this
// function fails.
void TestMachineTypesUi::initTestCase() {
    QVERIFY(m_ui.start());
    // The run has to begin in the light theme. A dark theme left over from saved settings would
    // show up here first.
    QVERIFY(!AppTheme::instance()->isDark());
}

// Each test begins with the full list as the export's reply. A test that needs another reply calls
// on() again for the same method and path, and the later one takes over.
void TestMachineTypesUi::init() {
    m_ui.beginTest();
    m_ui.server().on("GET", exportPath, TestServer::Reply::json(200, enumsJson));
}

// Qt Test calls this after a failed test as well, so the next one does not inherit its window or
// its replies.
void TestMachineTypesUi::cleanup() {
    m_ui.endTest();
}

void TestMachineTypesUi::cleanupTestCase() {
    m_ui.finish();
}

// Waits until one of the two names appears, whichever way the load ends. A load that fails shows
// neither, so the failure states are reached by a refresh from a screen already loaded. The
// spinner test calls the fixture directly, because this wait would outlast the spinner.
QQuickWindow *TestMachineTypesUi::show(const QByteArray &qml, const QVariantMap &properties) {
    // Loaded: the rows or the empty state are there.
    return m_ui.show(qml, properties, {u"machineTypesListView"_s, u"noMachineTypesText"_s});
}

MachineTypesController *TestMachineTypesUi::controller() const {
    // The same screen has a different object name in each host: the content window, the page and
    // the workspace. The first one found gives the controller, read from its "types" property.
    for (const char *name : {"machineTypesScreen", "machineTypesContent", "screen_4_0"}) {
        if (QQuickItem *screen = find(QString::fromLatin1(name)))
            return screen->property("types").value<MachineTypesController *>();
    }
    // No screen is shown. Callers use the result without a check, so they call this after show().
    return nullptr;
}

// The names of the rows on screen, top to bottom.
QStringList TestMachineTypesUi::shownRows() const {
    // Rows are recognised by the prefix of their object name, and the name comes from the row's
    // own property and not from its label. As it counts the rows shown, the list has to stay short
    // enough to fit the window.
    QStringList names;
    for (QQuickItem *item : Ui::shownItems(find(u"machineTypesListView"_s), u"machineTypeRow_"_s))
        names << item->property("name").toString();
    return names;
}

QQuickItem *TestMachineTypesUi::row(const QString &name) const {
    // The match is exact and tells capitals apart. Null also means that the list is not there yet,
    // so after a reload the tests poll this until the row is back.
    for (QQuickItem *item : Ui::shownItems(find(u"machineTypesListView"_s), u"machineTypeRow_"_s)) {
        if (item->property("name").toString() == name)
            return item;
    }
    return nullptr;
}

void TestMachineTypesUi::headerCountAndTooltips() {
    // While loading: the spinner, no pill.
    m_ui.server().on("GET", exportPath, TestServer::Reply::json(200, enumsJson, 500));
    // The reply is held back for 500 ms, which leaves time to see the spinner. The fixture's
    // show() is used because the one of this class would return after the list had appeared.
    QVERIFY(m_ui.show(windowQml));
    QVERIFY(find(u"loadingIndicator"_s));
    QVERIFY(!find(u"machineTypeCountPill"_s));
    // The QTRY macros repeat their check until it holds or their time runs out. They are used
    // where the screen changes after a reply, a key or a click, and the plain macros where the
    // state is already settled.
    QTRY_VERIFY(find(u"machineTypesListView"_s));
    QVERIFY(!find(u"loadingIndicator"_s));

    QCOMPARE(text(u"headerTitle"_s), u"Machine Types"_s);
    QTRY_VERIFY(find(u"machineTypeCountPill"_s));
    QCOMPARE(text(u"countPillText"_s), u"4"_s); // the deleted type is not counted
    QCOMPARE(find(u"newMachineTypeButton"_s)->property("toolTip").toString(), u"Add (Ctrl+N)"_s);
    QCOMPARE(find(u"refreshButton"_s)->property("toolTip").toString(), u"Refresh (F5)"_s);
    QVERIFY(!find(u"showMenuButton"_s));
    // The pill right after the whole title, the buttons at the end.
    QQuickTest::qWaitForPolish(m_ui.window());
    QQuickItem *title = find(u"headerTitle"_s);
    // Checked before measuring: a title cut short would end at a place that says nothing about the
    // gap.
    QVERIFY(!title->property("truncated").toBool());
    // The title and the pill have different parents, so both edges are turned into scene
    // coordinates before they are compared.
    const qreal titleEnd = title->mapToScene(QPointF(title->width(), 0)).x();
    const qreal pillStart = find(u"machineTypeCountPill"_s)->mapToScene(QPointF(0, 0)).x();
    // The gap may be 0 to 16 pixels. With a title ending at 200, the pill may start anywhere from
    // 200 to 216. A smaller value means that they overlap, and the message prints the gap that was
    // found.
    QVERIFY2(pillStart >= titleEnd && pillStart - titleEnd <= 16,
             qPrintable(QString::number(pillStart - titleEnd)));
    // In the window of 1100 pixels the add button has to start to the right of 980, which leaves
    // room for the two buttons at the end.
    QVERIFY(find(u"newMachineTypeButton"_s)->mapToScene(QPointF(0, 0)).x() > m_ui.window()->width() - 120);

    Localization::instance()->setPreferredLanguages({u"fr-FR"_s});
    // The texts follow a change of language while the screen is open, without a new load, so they
    // are compared at once.
    QCOMPARE(text(u"headerTitle"_s), u"Types de machines"_s);
    QCOMPARE(find(u"newMachineTypeButton"_s)->property("toolTip").toString(), u"Ajouter (Ctrl+N)"_s);
    QCOMPARE(find(u"refreshButton"_s)->property("toolTip").toString(), u"Actualiser (F5)"_s);
    QCOMPARE(text(u"existingTypesHeading"_s), u"Types existants"_s);

    // The tooltip shows on hover.
    hover(find(u"newMachineTypeButton"_s));
    // The tooltip is a popup and not an item in the window's tree, so it is looked up as a child
    // object of its button.
    QObject *tip = find(u"newMachineTypeButton"_s)->findChild<QObject *>(u"iconButtonToolTip"_s);
    QVERIFY(tip);
    // A popup reports "opened" once its opening transition is over, which comes some time after
    // the hover.
    QTRY_VERIFY(tip->property("opened").toBool());
    QCOMPARE(tip->property("text").toString(), u"Ajouter (Ctrl+N)"_s);

    // Refresh: the spinner again, without the pill, then both back.
    m_ui.server().on("GET", exportPath, TestServer::Reply::json(200, enumsJson, 400));
    // The new reply waits 400 ms, again so that the loading state can be seen before the list
    // comes back.
    QVERIFY(click(u"refreshButton"_s));
    QTRY_VERIFY(find(u"loadingIndicator"_s));
    QVERIFY(!find(u"machineTypeCountPill"_s));
    QVERIFY(!find(u"machineTypesListView"_s));
    QTRY_VERIFY(find(u"machineTypeCountPill"_s));
    // The first load and the refresh. The language change and the hover have added none.
    QCOMPARE(m_ui.server().requestsTo("GET", exportPath).size(), 2);
}

void TestMachineTypesUi::rowsShowTheNamesAsPlainText() {
    QVERIFY(show());
    QCOMPARE(text(u"existingTypesHeading"_s), u"Existing types"_s);
    // Grinder is missing from the rows although the server sent it, because it is marked as
    // deleted.
    QCOMPARE(shownRows(), shownNames);
    QVERIFY(!find(u"noMachineTypesText"_s));

    // Server text as plain text, never markup.
    QQuickItem *bold = row(u"<b>Bold</b> & Co"_s)->findChild<QQuickItem *>(u"machineTypeName"_s);
    QCOMPARE(bold->property("text").toString(), u"<b>Bold</b> & Co"_s);
    // The text property gives back the raw string in any format, so comparing it alone would not
    // show that the tags are drawn as characters. The format is checked for that reason.
    QCOMPARE(bold->property("textFormat").toInt(), int(Qt::PlainText));
    // A long name on one line, cut at the end of its row.
    QQuickItem *longRow = row(shownNames.last());
    QQuickItem *longName = longRow->findChild<QQuickItem *>(u"machineTypeName"_s);
    QCOMPARE(longName->property("elide").toInt(), int(Qt::ElideRight));
    // Whether the text is cut is known after the row has its width and the text is laid out, hence
    // the wait.
    QTRY_VERIFY(longName->property("truncated").toBool());
    QCOMPARE(longName->property("lineCount").toInt(), 1);
    // The end of the label must not pass the end of its row. Both are measured in the scene, as
    // the label's own coordinates start elsewhere.
    QVERIFY(longName->mapToScene(QPointF(longName->width(), 0)).x() <=
            longRow->mapToScene(QPointF(longRow->width(), 0)).x());
    // The same height as a row with a short name: the long one has not wrapped or stretched its
    // row.
    QCOMPARE(longRow->height(), row(u"Espresso"_s)->height());

    // Each row: the category icon, the name, the red delete button.
    QQuickItem *espresso = row(u"Espresso"_s);
    QVERIFY(espresso->findChild<QQuickItem *>(u"machineTypeIcon"_s)->isVisible());
    QQuickItem *remove = espresso->findChild<QQuickItem *>(u"deleteMachineTypeButton"_s);
    QCOMPARE(remove->property("toolTip").toString(), u"Delete"_s);
    const ColorScheme colors = AppTheme::instance()->current().colors;
    // The icon is the button's content item, and its colour is what makes the button red. It is
    // compared with the theme's error colour, so a new palette does not break the test.
    QQuickItem *removeIcon = remove->property("contentItem").value<QQuickItem *>();
    QVERIFY(removeIcon);
    QCOMPARE(removeIcon->property("color").value<QColor>(), colors.error);
    Localization::instance()->setPreferredLanguages({u"fr-FR"_s});
    QCOMPARE(remove->property("toolTip").toString(), u"Supprimer"_s);
    hover(remove);
    QObject *tip = remove->findChild<QObject *>(u"iconButtonToolTip"_s);
    // The tooltip is opened in French here, after its text was checked on the button.
    QTRY_VERIFY(tip->property("opened").toBool());
    // Nothing is sent by showing the list.
    QCOMPARE(m_ui.server().requests().size(), 1);
}

void TestMachineTypesUi::selectingARowOpensThePanel() {
    QVERIFY(show());
    QVERIFY(!find(u"machineTypePanel"_s));
    QVERIFY(!find(u"machineTypesDivider"_s));
    // The width without a panel, kept to check below that the list gets narrower and then takes
    // exactly this width again.
    const qreal fullWidth = find(u"machineTypesListPane"_s)->width();

    clickItem(row(u"Filter"_s));
    QTRY_VERIFY(find(u"machineTypePanel"_s));
    // The selection in the controller, the title and the field are checked separately, since the
    // click has to reach all three.
    QCOMPARE(controller()->selectedName(), u"Filter"_s);
    QCOMPARE(text(u"machineTypePanelTitle"_s), u"Edit type"_s);
    QCOMPARE(text(u"machineTypeNameField"_s), u"Filter"_s);
    // The label of the field is the same for a new type and for an edited one. The panel's title
    // and the save button tell the two apart.
    QCOMPARE(find(u"machineTypeNameField"_s)->property("label").toString(), u"New type"_s);
    QCOMPARE(find(u"machineTypeNameField"_s)->property("placeholderText").toString(),
             u"E.g.: Espresso, Grinder, etc."_s);
    QCOMPARE(text(u"machineTypeSaveButton"_s), u"Update"_s);
    QCOMPARE(text(u"machineTypeCancelButton"_s), u"Cancel"_s);
    QCOMPARE(find(u"machineTypePanelCloseButton"_s)->property("toolTip").toString(), u"Cancel (Esc)"_s);
    // The focus comes after the panel has appeared, and typed keys go to the item that has it. The
    // tests that type wait for this first.
    QTRY_VERIFY(find(u"machineTypeNameField"_s)->hasActiveFocus());
    // The panel on the right, a divider between it and the narrower list.
    QVERIFY(QQuickTest::qWaitForPolish(m_ui.window()));
    QQuickItem *divider = find(u"machineTypesDivider"_s);
    QVERIFY(divider);
    QVERIFY(find(u"machineTypesListPane"_s)->width() < fullWidth);
    // The point is one pixel into the divider, so with a divider at 700 the panel has to start at
    // 701 or later and cannot cover it.
    QVERIFY(find(u"machineTypePanel"_s)->mapToScene(QPointF(0, 0)).x() >=
            divider->mapToScene(QPointF(1, 0)).x());

    // The selected row: primary container, 2-pixel primary outline; the others plain.
    const ColorScheme colors = AppTheme::instance()->current().colors;
    // The colour is polled, and the outline is read once the colour has arrived.
    QTRY_COMPARE(row(u"Filter"_s)->property("color").value<QColor>(), colors.primaryContainer);
    QCOMPARE(row(u"Filter"_s)->property("borderWidth").toReal(), 2.0);
    QCOMPARE(row(u"Filter"_s)->property("borderColor").value<QColor>(), colors.primary);
    QCOMPARE(row(u"Espresso"_s)->property("borderWidth").toReal(), 0.0);
    QCOMPARE(row(u"Espresso"_s)->property("color").value<QColor>(), colors.surfaceContainerLow);

    // Another row: the panel follows it.
    clickItem(row(u"Espresso"_s));
    // Clicking another row moves the open panel to it without closing it first, and the outline
    // moves too, so one row is marked at a time.
    QTRY_COMPARE(text(u"machineTypeNameField"_s), u"Espresso"_s);
    QCOMPARE(row(u"Filter"_s)->property("borderWidth").toReal(), 0.0);
    QCOMPARE(row(u"Espresso"_s)->property("borderWidth").toReal(), 2.0);

    // The selected row again: the panel closes and the list takes the whole width again.
    clickItem(row(u"Espresso"_s));
    QTRY_VERIFY(!find(u"machineTypePanel"_s));
    QVERIFY(!controller()->isPanelOpen());
    QCOMPARE(row(u"Espresso"_s)->property("borderWidth").toReal(), 0.0);
    // The layout settles after the panel has gone, so the width is polled until it matches the
    // first one.
    QTRY_COMPARE(find(u"machineTypesListPane"_s)->width(), fullWidth);

    // The close button and the Cancel button close it too.
    clickItem(row(u"Filter"_s));
    QTRY_VERIFY(find(u"machineTypePanel"_s));
    QVERIFY(click(u"machineTypePanelCloseButton"_s));
    QTRY_VERIFY(!find(u"machineTypePanel"_s));
    clickItem(row(u"Filter"_s));
    QTRY_VERIFY(find(u"machineTypePanel"_s));
    QVERIFY(click(u"machineTypeCancelButton"_s));
    QTRY_VERIFY(!find(u"machineTypePanel"_s));
    // Closing empties the field, so the text of the last type cannot turn up when the panel opens
    // for a new one.
    QCOMPARE(controller()->fieldText(), QString());

    // French.
    Localization::instance()->setPreferredLanguages({u"fr-FR"_s});
    clickItem(row(u"Filter"_s));
    QTRY_VERIFY(find(u"machineTypePanel"_s));
    QCOMPARE(text(u"machineTypePanelTitle"_s), u"Modifier le type"_s);
    QCOMPARE(text(u"machineTypeSaveButton"_s), u"Mettre à jour"_s);
    QCOMPARE(text(u"machineTypeCancelButton"_s), u"Annuler"_s);
    QCOMPARE(find(u"machineTypeNameField"_s)->property("label").toString(), u"Nouveau type"_s);
    QCOMPARE(find(u"machineTypeNameField"_s)->property("placeholderText").toString(),
             u"Ex\u00A0: Espresso, Grinder, etc."_s);
    // Selecting, closing and changing the language have sent no renaming.
    QVERIFY(m_ui.server().requestsTo("PUT", typesPath + "/Filter").isEmpty());
}

void TestMachineTypesUi::createWithTheButtonAndWithEnter() {
    // The reply has status 201 and an empty body, so the creation has to succeed on the status
    // alone.
    m_ui.server().on("POST", typesPath, TestServer::Reply::json(201, ""));
    QVERIFY(show());

    // The add button: the panel for a new type, its field empty and taking the keys.
    QVERIFY(click(u"newMachineTypeButton"_s));
    QTRY_VERIFY(find(u"machineTypePanel"_s));
    QCOMPARE(text(u"machineTypePanelTitle"_s), u"New type"_s);
    QCOMPARE(text(u"machineTypeSaveButton"_s), u"Create"_s);
    QCOMPARE(text(u"machineTypeNameField"_s), QString());
    // Without the focus the first typed letters would go elsewhere and the body below would not
    // match.
    QTRY_VERIFY(find(u"machineTypeNameField"_s)->hasActiveFocus());
    typeText(u"  Cold brew "_s);
    // The controller keeps the text as typed, spaces included. The trimming takes place on saving:
    // "  Cold brew " is sent as "Cold brew".
    QCOMPARE(controller()->fieldText(), u"  Cold brew "_s);
    QVERIFY(click(u"machineTypeSaveButton"_s));
    QTRY_COMPARE(m_ui.server().requestsTo("POST", typesPath).size(), 1);
    QCOMPARE(m_ui.server().requestsTo("POST", typesPath)[0].body, QByteArray(R"({"type":"Cold brew"})"));
    // A creation that succeeds shows the message, closes the panel and loads the export again. The
    // request count goes from 1 to 2.
    QTRY_COMPARE(text(u"snackbarText"_s), u"Type added"_s);
    QTRY_VERIFY(!find(u"machineTypePanel"_s));
    QTRY_COMPARE(m_ui.server().requestsTo("GET", exportPath).size(), 2);
    // Waits for the reload to end, so the next part starts on a settled screen. The server still
    // sends its fixed list, so no row for the new type is expected.
    QTRY_VERIFY(find(u"machineTypesListView"_s));

    // Enter in the field saves too; in French, a name differing only in case is new.
    Localization::instance()->setPreferredLanguages({u"fr-FR"_s});
    // Removes the English message, so the next text read from the snackbar belongs to the second
    // creation.
    SnackbarQueue::instance()->clear();
    QVERIFY(click(u"newMachineTypeButton"_s));
    QTRY_VERIFY(find(u"machineTypeNameField"_s));
    QTRY_VERIFY(find(u"machineTypeNameField"_s)->hasActiveFocus());
    QCOMPARE(text(u"machineTypePanelTitle"_s), u"Nouveau type"_s);
    QCOMPARE(text(u"machineTypeSaveButton"_s), u"Créer"_s);
    typeText(u"espresso"_s);
    QTest::keyClick(m_ui.window(), Qt::Key_Return);
    // The log was not cleared, so the second creation is at index 1.
    QTRY_COMPARE(m_ui.server().requestsTo("POST", typesPath).size(), 2);
    QCOMPARE(m_ui.server().requestsTo("POST", typesPath)[1].body, QByteArray(R"({"type":"espresso"})"));
    QTRY_COMPARE(text(u"snackbarText"_s), u"Type ajouté"_s);
    QTRY_VERIFY(!find(u"machineTypePanel"_s));
    QTRY_COMPARE(m_ui.server().requestsTo("GET", exportPath).size(), 3);
    QTRY_VERIFY(find(u"machineTypesListView"_s));
}

void TestMachineTypesUi::renameThroughThePanel() {
    // The address carries the old name and the body the new one: PUT to .../Filter with "Filter
    // coffee".
    m_ui.server().on("PUT", typesPath + "/Filter", TestServer::Reply::json(200, "{}"));
    QVERIFY(show());
    clickItem(row(u"Filter"_s));
    QTRY_VERIFY(find(u"machineTypeNameField"_s));
    QTRY_VERIFY(find(u"machineTypeNameField"_s)->hasActiveFocus());
    // Selects the whole text, so that typing replaces it. Without this the letters would be added
    // to "Filter", as the refused renaming further down does on purpose.
    QTest::keyClick(m_ui.window(), Qt::Key_A, Qt::ControlModifier);
    typeText(u"Filter coffee"_s);
    QCOMPARE(controller()->fieldText(), u"Filter coffee"_s);
    QVERIFY(click(u"machineTypeSaveButton"_s));
    QTRY_COMPARE(m_ui.server().requestsTo("PUT", typesPath + "/Filter").size(), 1);
    QCOMPARE(m_ui.server().requestsTo("PUT", typesPath + "/Filter")[0].body,
             QByteArray(R"({"type":"Filter coffee"})"));
    QTRY_COMPARE(text(u"snackbarText"_s), u"Type updated"_s);
    QTRY_VERIFY(!find(u"machineTypePanel"_s));
    // A successful renaming also drops the selection, so it does not point at a name that may be
    // gone.
    QVERIFY(!controller()->hasSelection());
    QTRY_COMPARE(m_ui.server().requestsTo("GET", exportPath).size(), 2);

    // Its own name unchanged, by Enter: still sent.
    SnackbarQueue::instance()->clear();
    // The fixed reply still lists Filter after the renaming, which lets the same row be used
    // again. The row is waited for because the reload may be under way.
    QTRY_VERIFY(row(u"Filter"_s));
    clickItem(row(u"Filter"_s));
    QTRY_VERIFY(find(u"machineTypeNameField"_s));
    QTRY_VERIFY(find(u"machineTypeNameField"_s)->hasActiveFocus());
    // Key_Enter is the key of the number pad and Key_Return the main one. Both have to save, and
    // the tests use one or the other.
    QTest::keyClick(m_ui.window(), Qt::Key_Enter);
    QTRY_COMPARE(m_ui.server().requestsTo("PUT", typesPath + "/Filter").size(), 2);
    QCOMPARE(m_ui.server().requestsTo("PUT", typesPath + "/Filter")[1].body,
             QByteArray(R"({"type":"Filter"})"));
    QTRY_COMPARE(text(u"snackbarText"_s), u"Type updated"_s);

    // A refused renaming: the failure snackbar, the panel stays with the typed text, no load.
    QTRY_COMPARE(m_ui.server().requestsTo("GET", exportPath).size(), 3);
    // The third load has to be over before the log is cleared. Otherwise it could be mixed up with
    // a reload after the refusal, which the end of this test rules out.
    QTRY_VERIFY(find(u"machineTypesListView"_s));
    SnackbarQueue::instance()->clear();
    m_ui.server().on("PUT", typesPath + "/Espresso", TestServer::Reply::text(409, "Name taken"));
    m_ui.server().clearLog();
    QTRY_VERIFY(row(u"Espresso"_s));
    clickItem(row(u"Espresso"_s));
    QTRY_VERIFY(find(u"machineTypeNameField"_s)->hasActiveFocus());
    // The cursor stands at the end of the field when it gets the focus, so " 2" turns "Espresso"
    // into "Espresso 2".
    typeText(u" 2"_s);
    QTest::keyClick(m_ui.window(), Qt::Key_Return);
    // The message joins the status and the body of the reply: 409 and "Name taken".
    QTRY_COMPARE(text(u"snackbarText"_s), u"Error: ApiException: 409 - Name taken"_s);
    QVERIFY(find(u"machineTypePanel"_s));
    QCOMPARE(text(u"machineTypeNameField"_s), u"Espresso 2"_s);
    QCOMPARE(controller()->selectedName(), u"Espresso"_s);
    // An absence cannot be polled for. The short wait gives an unwanted reload time to reach the
    // server before the log is read.
    QTest::qWait(100);
    QVERIFY(m_ui.server().requestsTo("GET", exportPath).isEmpty());
}

void TestMachineTypesUi::refusalsKeepThePanelOpen() {
    QVERIFY(show());
    // An active name: refused without a request.
    QVERIFY(click(u"newMachineTypeButton"_s));
    QTRY_VERIFY(find(u"machineTypeNameField"_s)->hasActiveFocus());
    typeText(u"Espresso"_s);
    QTest::keyClick(m_ui.window(), Qt::Key_Return);
    QTRY_COMPARE(text(u"snackbarText"_s), u"This type already exists"_s);
    QVERIFY(find(u"machineTypePanel"_s));
    // The refused name stays in the field, ready to be corrected.
    QCOMPARE(text(u"machineTypeNameField"_s), u"Espresso"_s);

    // Spaces only: the name is required.
    SnackbarQueue::instance()->clear();
    // Selects the refused name, so that the spaces replace it.
    QTest::keyClick(m_ui.window(), Qt::Key_A, Qt::ControlModifier);
    typeText(u"   "_s);
    QVERIFY(click(u"machineTypeSaveButton"_s));
    QTRY_COMPARE(text(u"snackbarText"_s), u"Type name is required"_s);
    QVERIFY(find(u"machineTypePanel"_s));

    // Renaming to another active name, in French.
    Localization::instance()->setPreferredLanguages({u"fr-FR"_s});
    SnackbarQueue::instance()->clear();
    clickItem(row(u"Espresso"_s));
    // The field held only spaces, and choosing a row moves the panel from creating to renaming
    // without a question.
    QTRY_COMPARE(text(u"machineTypeNameField"_s), u"Espresso"_s);
    QTRY_VERIFY(find(u"machineTypeNameField"_s)->hasActiveFocus());
    QTest::keyClick(m_ui.window(), Qt::Key_A, Qt::ControlModifier);
    typeText(u"Filter"_s);
    QTest::keyClick(m_ui.window(), Qt::Key_Return);
    QTRY_COMPARE(text(u"snackbarText"_s), u"Ce type existe déjà"_s);
    QVERIFY(find(u"machineTypePanel"_s));
    QCOMPARE(m_ui.server().requests().size(), 1); // the first load, nothing else
}

void TestMachineTypesUi::deleteDialogCancelAndConfirm() {
    m_ui.server().on("DELETE", typesPath + "/Filter", TestServer::Reply::json(204, {}));
    QVERIFY(show());
    // The selected type and the one to be deleted differ on purpose: this shows that the dialog
    // acts on the row of its button and not on the selection.
    clickItem(row(u"Espresso"_s));
    QTRY_VERIFY(find(u"machineTypePanel"_s));

    // Cancel: nothing sent, the selection untouched.
    clickItem(row(u"Filter"_s)->findChild<QQuickItem *>(u"deleteMachineTypeButton"_s));
    QTRY_VERIFY(find(u"confirmButton"_s));
    QCOMPARE(text(u"dialogTitle"_s), u"Confirm deletion"_s);
    QCOMPARE(text(u"confirmText"_s), u"Are you sure you want to delete the type \"Filter\"?"_s);
    QCOMPARE(text(u"confirmButton"_s), u"Delete"_s);
    QCOMPARE(text(u"cancelButton"_s), u"Cancel"_s);
    QVERIFY(click(u"cancelButton"_s));
    QTRY_VERIFY(!find(u"confirmButton"_s));
    // Gives a deletion sent by mistake time to arrive before its absence is checked.
    QTest::qWait(100);
    QVERIFY(m_ui.server().requestsTo("DELETE", typesPath + "/Filter").isEmpty());
    // The click on the delete button has not selected Filter either, although the button lies
    // inside that row.
    QCOMPARE(controller()->selectedName(), u"Espresso"_s);

    // Escape dismisses the dialog (a no), and leaves the panel open.
    clickItem(row(u"Filter"_s)->findChild<QQuickItem *>(u"deleteMachineTypeButton"_s));
    QTRY_VERIFY(find(u"confirmButton"_s));
    QTest::keyClick(m_ui.window(), Qt::Key_Escape);
    QTRY_VERIFY(!find(u"confirmButton"_s));
    // The same key closes the panel when no dialog is open. Here the dialog takes it, so one press
    // closes one thing.
    QVERIFY(controller()->isPanelOpen());
    QVERIFY(m_ui.server().requestsTo("DELETE", typesPath + "/Filter").isEmpty());

    // Confirm: the deletion, the message, a new load; the panel stays on its type.
    clickItem(row(u"Filter"_s)->findChild<QQuickItem *>(u"deleteMachineTypeButton"_s));
    QTRY_VERIFY(find(u"confirmButton"_s));
    QVERIFY(click(u"confirmButton"_s));
    QTRY_VERIFY(!find(u"confirmButton"_s));
    // Exactly one deletion after three openings of the dialog: the two refusals sent none.
    QTRY_COMPARE(m_ui.server().requestsTo("DELETE", typesPath + "/Filter").size(), 1);
    QTRY_COMPARE(text(u"snackbarText"_s), u"Type deleted"_s);
    QTRY_COMPARE(m_ui.server().requestsTo("GET", exportPath).size(), 2);
    QTRY_VERIFY(find(u"machineTypesListView"_s));
    QVERIFY(find(u"machineTypePanel"_s));
    // The selection outlives the reload, which replaces the list behind it.
    QCOMPARE(controller()->selectedName(), u"Espresso"_s);

    // In French, the question and the buttons.
    Localization::instance()->setPreferredLanguages({u"fr-FR"_s});
    clickItem(row(u"<b>Bold</b> & Co"_s)->findChild<QQuickItem *>(u"deleteMachineTypeButton"_s));
    QTRY_VERIFY(find(u"confirmButton"_s));
    QCOMPARE(text(u"dialogTitle"_s), u"Confirmer la suppression"_s);
    QCOMPARE(text(u"confirmText"_s), u"Voulez-vous vraiment supprimer le type \"<b>Bold</b> & Co\"\u00A0?"_s);
    // The question contains the name from the server, so it has to be plain text as the rows are.
    // The tags in the name would otherwise turn into bold type.
    QCOMPARE(find(u"confirmText"_s)->property("textFormat").toInt(), int(Qt::PlainText));
    QCOMPARE(text(u"confirmButton"_s), u"Supprimer"_s);
    QCOMPARE(text(u"cancelButton"_s), u"Annuler"_s);
    QVERIFY(click(u"cancelButton"_s));
    QTRY_VERIFY(!find(u"confirmButton"_s));
}

void TestMachineTypesUi::keys() {
    QVERIFY(show());
    // Ctrl+N: a new type.
    QTest::keyClick(m_ui.window(), Qt::Key_N, Qt::ControlModifier);
    QTRY_VERIFY(find(u"machineTypePanel"_s));
    // Creating is a state of its own, apart from having a selection, although both open the same
    // panel.
    QVERIFY(controller()->isCreating());
    QTRY_VERIFY(find(u"machineTypeNameField"_s)->hasActiveFocus());
    typeText(u"Bean"_s);
    // Escape, while typing in the field: asks first, as a name was typed; Discard closes and
    // empties it.
    QTest::keyClick(m_ui.window(), Qt::Key_Escape);
    QTRY_VERIFY(Ui::dialogOpen(m_ui.window(), u"discardChangesDialog"_s));
    QVERIFY(find(u"machineTypePanel"_s));
    // The discard dialog and the delete dialog use the same object name for their confirming
    // button, so one of them must be gone before the other is used.
    QVERIFY(click(u"confirmButton"_s));
    QTRY_VERIFY(!find(u"machineTypePanel"_s));
    QCOMPARE(controller()->fieldText(), QString());
    // Gone, faded out: the page beneath takes clicks again.
    QTRY_VERIFY(!Ui::dialogOpen(m_ui.window(), u"discardChangesDialog"_s));

    // Ctrl+N while a type is being renamed: a new type, the field emptied.
    clickItem(row(u"Filter"_s));
    // The field may not exist yet on the first tries. The first half of the condition guards the
    // second, and the whole expression is evaluated anew on each try.
    QTRY_VERIFY(find(u"machineTypeNameField"_s) && find(u"machineTypeNameField"_s)->hasActiveFocus());
    QTest::keyClick(m_ui.window(), Qt::Key_N, Qt::ControlModifier);
    QTRY_COMPARE(text(u"machineTypePanelTitle"_s), u"New type"_s);
    // Ctrl+N leaves the renaming. With the selection kept, saving would rename Filter where a new
    // type is wanted.
    QVERIFY(!controller()->hasSelection());
    QCOMPARE(text(u"machineTypeNameField"_s), QString());
    QTest::keyClick(m_ui.window(), Qt::Key_Escape);
    // The field is empty this time, so Escape closes the panel without asking.
    QTRY_VERIFY(!find(u"machineTypePanel"_s));

    // F5: the export again.
    m_ui.server().clearLog();
    QTest::keyClick(m_ui.window(), Qt::Key_F5);
    // The log was cleared just before, so the one request is the one caused by F5.
    QTRY_COMPARE(m_ui.server().requestsTo("GET", exportPath).size(), 1);
    QTRY_VERIFY(find(u"machineTypesListView"_s));
    QCOMPARE(shownRows(), shownNames);
    // Escape without a panel does nothing.
    QTest::keyClick(m_ui.window(), Qt::Key_Escape);
    // Escape only closes: with nothing open it must not open the panel.
    QVERIFY(!controller()->isPanelOpen());
}

void TestMachineTypesUi::emptyAndFailedStates() {
    // A reply without "machine_types" counts as an empty list and not as an error. A list whose
    // entry lacks its id, further down, is refused.
    m_ui.server().on("GET", exportPath, TestServer::Reply::json(200, R"({"site_locations":[]})"));
    QVERIFY(show());
    QTRY_COMPARE(text(u"noMachineTypesText"_s), u"No machine types"_s);
    QVERIFY(!find(u"machineTypeCountPill"_s));
    QVERIFY(!find(u"machineTypesListView"_s));
    // The heading stays above the empty state, so the area keeps its title.
    QCOMPARE(text(u"existingTypesHeading"_s), u"Existing types"_s);
    Localization::instance()->setPreferredLanguages({u"fr-FR"_s});
    QCOMPARE(text(u"noMachineTypesText"_s), u"Aucun type de machine"_s);

    // A refused load: the error view, "Erreur : " and the error; the header stays.
    m_ui.server().on("GET", exportPath, TestServer::Reply::json(500, R"({"error":"boom"})"));
    // The refresh starts from the empty state, as show() would not return on a load that fails.
    QVERIFY(click(u"refreshButton"_s));
    QTRY_VERIFY(find(u"errorView"_s));
    QCOMPARE(text(u"errorViewMessage"_s), u"Erreur\u00A0: ApiException: 500 - boom"_s);
    QCOMPARE(text(u"retryButton"_s), u"Réessayer"_s);
    QVERIFY(find(u"newMachineTypeButton"_s));
    // The error view takes the place of the list's whole area, and the count goes with it. The add
    // button stays, as it belongs to the header.
    QVERIFY(!find(u"machineTypesListPane"_s));
    QVERIFY(!find(u"machineTypeCountPill"_s));
    Localization::instance()->setPreferredLanguages({u"en-GB"_s});
    // The prefix is translated again while the error is on screen, and the error itself stays as
    // it was. No new load is needed for that.
    QCOMPARE(text(u"errorViewMessage"_s), u"Error: ApiException: 500 - boom"_s);

    // A malformed export is a load failure too.
    m_ui.server().on("GET", exportPath, TestServer::Reply::json(200, R"({"machine_types":[{"name":"X"}]})"));
    QVERIFY(click(u"retryButton"_s));
    // The error view was already open for the last failure, so its presence would prove nothing.
    // The wait is for the new message.
    QTRY_COMPARE(text(u"errorViewMessage"_s), u"Error: TypeError: missing member \"machine_type_id\""_s);

    // A connection failure: the connection panel; its Retry loads again.
    m_ui.server().on("GET", exportPath, TestServer::Reply::dropped());
    QVERIFY(click(u"retryButton"_s));
    // The server closes the connection without an answer, which leads to a panel of its own and
    // not to the error view with a status.
    QTRY_VERIFY(find(u"connectionErrorWidget"_s));
    QVERIFY(!find(u"errorView"_s));
    m_ui.server().on("GET", exportPath, TestServer::Reply::json(200, enumsJson));
    QVERIFY(click(u"retryButton"_s));
    // Once the server answers again, one press of Retry brings back the full list and its count.
    QTRY_COMPARE(shownRows(), shownNames);
    QCOMPARE(text(u"countPillText"_s), u"4"_s);
}

void TestMachineTypesUi::menuButtonThePageAndTheWorkspace() {
    QVERIFY(show());
    QVERIFY(!find(u"showMenuButton"_s));
    // The window passes this property on to the screen, which offers the menu button while the
    // sidebar is hidden.
    m_ui.window()->setProperty("sidebarVisible", false);
    QTRY_VERIFY(find(u"showMenuButton"_s));
    QVERIFY(click(u"showMenuButton"_s));
    // The host window counts the calls for the menu, which shows that the click gets out of the
    // screen to its shell.
    QCOMPARE(m_ui.window()->property("menuCalls").toInt(), 1);

    // The "/machine-types" page: the same screen, never a menu button.
    QVERIFY(show(pageQml.constData()));
    QVERIFY(find(u"machineTypesContent"_s));
    QTRY_COMPARE(shownRows(), shownNames);
    QVERIFY(!find(u"showMenuButton"_s));
    // The page leaves the property at true, which is why no menu button appears there.
    QVERIFY(find(u"machineTypesContent"_s)->property("sidebarVisible").toBool());

    // The workspace's page of index 4, with the sidebar hidden: the menu button shows it.
    QCOMPARE(DashboardController::pageFor(DashboardController::MachineTypes),
             QUrl(u"qrc:/ZelkFleet/features/enums/screens/MachineTypesContent.qml"_s));
    // The page comes from the controller's own table by index, as a property of the host, so the
    // address and the index are tested together with the screen.
    QVERIFY(show(workspaceQml.constData(), {{u"page"_s, DashboardController::pageFor(4)}}));
    QTRY_COMPARE(shownRows(), shownNames);
    QCOMPARE(text(u"headerTitle"_s), u"Machine Types"_s);
    QTRY_VERIFY(find(u"showMenuButton"_s));
    QCOMPARE(find(u"showMenuButton"_s)->property("toolTip").toString(), u"Show menu"_s);
    QVERIFY(click(u"showMenuButton"_s));
    // One call again and not two, because the count belongs to the new window.
    QCOMPARE(m_ui.window()->property("menuCalls").toInt(), 1);
}

void TestMachineTypesUi::looksInBothThemesAndLanguages() {
    // QVERIFY needs a function without a result and returns from it alone, so the checks are
    // wrapped in small lambdas. A failed one is recorded, and the round goes on.
    const auto shoot = [&](const QString &scene) { QVERIFY(m_ui.shoot(scene)); };
    const auto textColor = [](QQuickItem *item) { return item->property("color").value<QColor>(); };
    // Every text whole, but the long name, which its row cuts on purpose.
    const auto checkWhole = [this] {
        // Returns the texts that are cut, leaving out the one given. An empty list means success,
        // and otherwise the message names them one per line.
        const QStringList cut = Ui::cutTexts(m_ui.window(), {shownNames.last()});
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(u'\n')));
    };
    // The body runs once for each look with the theme and language already set. Everything that
    // depends on them is therefore fetched inside it.
    QVERIFY(m_ui.forEachLook([&](bool dark, const QString &language) {
        // Set again in each round, because the round before ends with a failing reply for the same
        // path.
        m_ui.server().on("GET", exportPath, TestServer::Reply::json(200, enumsJson));
        QVERIFY(show());
        // Read after the look has been applied, since the colours differ between the light and the
        // dark theme.
        const ColorScheme colors = AppTheme::instance()->current().colors;

        // A selected row with the panel beside the list, and a delete button's tooltip.
        clickItem(row(u"Filter"_s));
        QTRY_VERIFY(find(u"machineTypePanel"_s));
        QQuickItem *remove = row(u"Espresso"_s)->findChild<QQuickItem *>(u"deleteMachineTypeButton"_s);
        hover(remove);
        auto *tip = remove->findChild<QObject *>(u"iconButtonToolTip"_s);
        // On failure the message tells the language, the theme and whether the button saw the
        // pointer. This separates a hover that did not arrive from a tooltip that did not open.
        QTRY_VERIFY2(tip->property("opened").toBool(),
                     qPrintable(language + (dark ? u" dark, hovered "_s : u" light, hovered "_s) +
                                QString::number(remove->property("hovered").toBool())));
        // Readable texts: the selected row's name, a plain row's name, the panel's title, the
        // tooltip on its dark surface.
        QQuickItem *selectedName = row(u"Filter"_s)->findChild<QQuickItem *>(u"machineTypeName"_s);
        QQuickItem *plainName = row(u"Espresso"_s)->findChild<QQuickItem *>(u"machineTypeName"_s);
        // Each text is measured against the surface it lies on: the selected row has another
        // background than the plain ones, so one check would not cover both.
        QVERIFY(contrast(textColor(selectedName), colors.primaryContainer) >= 4.5);
        QVERIFY(contrast(textColor(plainName), colors.surfaceContainerLow) >= 4.5);
        QVERIFY(contrast(textColor(find(u"machineTypePanelTitle"_s)), colors.surface) >= 4.5);
        QVERIFY(contrast(textColor(find(u"existingTypesHeading"_s)), colors.surface) >= 4.5);
        QQuickItem *tipText = tip->property("contentItem").value<QQuickItem *>();
        QVERIFY(contrast(textColor(tipText), colors.inverseSurface) >= 4.5);
        checkWhole();
        // The pointer still rests on the delete button, so its tooltip is in the picture.
        shoot(u"machine-types"_s);

        // A new type being typed.
        QVERIFY(click(u"newMachineTypeButton"_s));
        // The panel is already open for Filter, and the add button turns it into one for a new
        // type. The field has to have the focus before the typing.
        QTRY_VERIFY(find(u"machineTypeNameField"_s)->hasActiveFocus());
        typeText(u"Cold brew"_s);
        QCOMPARE(text(u"machineTypeNameField"_s), u"Cold brew"_s);
        QCOMPARE(text(u"machineTypePanelTitle"_s), language == u"fr-FR" ? u"Nouveau type"_s : u"New type"_s);
        checkWhole();
        shoot(u"machine-types-new"_s);

        // The deletion question, whole and readable on the dialog.
        clickItem(row(u"<b>Bold</b> & Co"_s)->findChild<QQuickItem *>(u"deleteMachineTypeButton"_s));
        QTRY_VERIFY(find(u"confirmButton"_s));
        QVERIFY(contrast(textColor(find(u"confirmText"_s)), colors.surfaceContainerHigh) >= 4.5);
        checkWhole();
        shoot(u"machine-types-delete-dialog"_s);
        // The dialog has to be closed first, or the Escape that follows would go to it and not to
        // the panel.
        QVERIFY(click(u"cancelButton"_s));
        QTRY_VERIFY(!find(u"confirmButton"_s));

        // The empty list, centred in the list's area, then the error view.
        m_ui.server().on("GET", exportPath, TestServer::Reply::json(200, "{}"));
        QTest::keyClick(m_ui.window(), Qt::Key_Escape);
        // "Cold brew" is still in the field after the deletion question, so Escape asks before it
        // closes the panel.
        QTRY_VERIFY(Ui::dialogOpen(m_ui.window(), u"discardChangesDialog"_s));
        QVERIFY(click(u"confirmButton"_s));
        QTRY_VERIFY(!find(u"machineTypePanel"_s));
        // Waits until the dialog is really gone, as it would still catch the click on the refresh
        // button while it fades.
        QTRY_VERIFY(!Ui::dialogOpen(m_ui.window(), u"discardChangesDialog"_s));
        QVERIFY(click(u"refreshButton"_s));
        QTRY_VERIFY(find(u"noMachineTypesText"_s));
        QVERIFY(contrast(textColor(find(u"noMachineTypesText"_s)), colors.surface) >= 4.5);
        // The helper returns a description of what is wrong with the placing, or an empty string
        // if it is right, so it serves as the failure message too.
        const QString empty =
            Ui::emptyStateProblem(m_ui.window(), u"machineTypesEmptyState"_s, u"noMachineTypesText"_s);
        QVERIFY2(empty.isEmpty(), qPrintable(empty));
        checkWhole();
        shoot(u"machine-types-empty"_s);
        m_ui.server().on("GET", exportPath, TestServer::Reply::json(500, R"({"error":"Database down"})"));
        QVERIFY(click(u"refreshButton"_s));
        // The view comes up from the empty state here, with a server message in place of the list.
        QTRY_VERIFY(find(u"errorView"_s));
        QVERIFY(contrast(textColor(find(u"errorViewMessage"_s)), colors.surface) >= 4.5);
        checkWhole();
        shoot(u"machine-types-error"_s);
    }));
}

// Makes the main function, which calls initMain() and then runs the slots. The class with Q_OBJECT
// is declared in a source file and not in a header, so the generated code has to be included at
// the end, after the class.
QTEST_MAIN(TestMachineTypesUi)
#include "tst_enums_machine_types_ui.moc"
