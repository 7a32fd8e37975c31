// The machine types screen's real QML in a window on the display, against a loopback main
// server, driven like a user: the header with its count and tooltips, the rows, selecting and
// deselecting a row, creating and renaming through the panel (button and Enter), the refusals,
// the delete dialog answered no and yes, the keys (Ctrl+N, F5, Escape), the empty, failed and
// connection states with Retry, the menu button, the "/machine-types" page and the workspace's
// page for index 4; and pictures of it in both themes and both languages.

#include "await_task.h"
#include "core/config/environment.h"
#include "core/service_registry.h"
#include "core/theme/app_theme.h"
#include "fake_desktop_portal.h"
#include "features/dashboard/controllers/dashboard_controller.h"
#include "features/enums/controllers/machine_types_controller.h"
#include "l10n/localization.h"
#include "loopback_api.h"
#include "services/api_service.h"
#include "test_environment.h"
#include "test_server.h"
#include "ui_helpers.h"
#include "widgets/snackbar_queue.h"

#include <QDir>
#include <QLoggingCategory>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickStyle>
#include <QRegularExpression>
#include <QtQml/qqmlextensionplugin.h>
#include <QtTest>

#include <cmath>
#include <memory>

Q_IMPORT_QML_PLUGIN(ZelkFleetPlugin)
Q_IMPORT_QML_PLUGIN(ZelkSharedPlugin)

using namespace Qt::StringLiterals;

namespace {

const QByteArray enumsJson = R"({"machine_types":[
  {"machine_type_id":"mt-1","name":"Espresso"},
  {"machine_type_id":"mt-2","name":"Grinder","deleted_at":"2025-01-05T14:07:00.000Z"},
  {"machine_type_id":"mt-3","name":"Filter"},
  {"machine_type_id":"mt-4","name":"<b>Bold</b> & Co"},
  {"machine_type_id":"mt-5","name":"Bean to cup with a name long enough to be cut at the end of its row, surely, even on a wide window, where a long line of text still has to end somewhere before the delete button"}
]})";
const QStringList shownNames{
    u"Espresso"_s, u"Filter"_s, u"<b>Bold</b> & Co"_s,
    u"Bean to cup with a name long enough to be cut at the end of its row, surely, even on a wide window"
    u", where a long line of text still has to end somewhere before the delete button"_s};

const QByteArray exportPath = "/api/enums/export";
const QByteArray typesPath = "/api/admin/machine-types";

const char *const windowQml = R"(
import QtQuick
import QtQuick.Controls
import ZelkFleet

ApplicationWindow {
    id: root
    property bool sidebarVisible: true
    property int menuCalls: 0
    width: 1100
    height: 720
    visible: true
    color: AppTheme.current.colors.surface

    MachineTypesContent {
        objectName: "machineTypesScreen"
        anchors.fill: parent
        focus: true
        sidebarVisible: root.sidebarVisible
        showMenuAction: () => root.menuCalls++
    }
    Snackbar {}
}
)";

const QByteArray pageQml = Ui::pageHost("MachineTypesScreen");

// The workspace's way: the page of a screen index, with the shell's inputs.
const QByteArray workspaceQml = Ui::workspaceHost(4);

using Ui::contrast;

} // namespace

class TestMachineTypesUi : public QObject {
    Q_OBJECT

public:
    static void initMain() { qputenv("QT_QUICK_CONTROLS_STYLE", "Material"); }

private Q_SLOTS:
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
    QQuickWindow *show(const char *qml = windowQml, const QVariantMap &properties = {});
    QQuickItem *find(const QString &name) const { return Ui::find(m_window.get(), name); }
    QString text(const QString &name) const { return Ui::text(m_window.get(), name); }
    bool click(const QString &name) { return Ui::click(m_window.get(), name); }
    void clickItem(QQuickItem *item);
    void hover(QQuickItem *item);
    void typeText(const QString &text);
    // The row showing that name, or null.
    QQuickItem *row(const QString &name) const;
    QStringList shownRows() const;
    MachineTypesController *controller() const;

    TestServer m_server;
    std::unique_ptr<FakeDesktopPortal> m_portal;
    QQmlEngine *m_engine = nullptr;
    std::unique_ptr<QQuickWindow> m_window;
};

void TestMachineTypesUi::initTestCase() {
    m_portal = std::make_unique<FakeDesktopPortal>(FakeDesktopPortal::Options{.colorScheme = 2u});
    QVERIFY(m_portal->start());
    QQuickStyle::setStyle(u"Material"_s);
    AppTheme::instance();
    QVERIFY(!AppTheme::instance()->isDark());

    TestEnvironment::isolatePreferences();
    QVERIFY(m_server.listen());
    auto api = LoopbackApi::make(m_server, "/api", {.key = u"k3y"_s});
    // The screen takes the server from the registry, as in the app.
    ServiceRegistry::instance().put<ApiService>(std::move(api));
    m_engine = new QQmlEngine(this);
    m_engine->addImportPath(u"qrc:/"_s);
    QLoggingCategory::setFilterRules(u"zelk.api.debug=false"_s);
    QVERIFY(QDir().mkpath(QStringLiteral(ZELK_SCREENSHOT_DIR)));
}

void TestMachineTypesUi::init() {
    // The screen loads and runs without a single QML warning.
    QTest::failOnWarning(QRegularExpression(u".*"_s));
    Localization::instance()->setPreferredLanguages({u"en-GB"_s});
    m_server.reset();
    m_server.on("GET", exportPath, TestServer::Reply::json(200, enumsJson));
    SnackbarQueue::instance()->clear();
}

void TestMachineTypesUi::cleanup() {
    m_window.reset();
    SnackbarQueue::instance()->clear();
}

void TestMachineTypesUi::cleanupTestCase() {
    m_window.reset();
    ServiceRegistry::instance().clear();
    Localization::instance()->setPreferredLanguages(Localization::systemLanguages());
}

QQuickWindow *TestMachineTypesUi::show(const char *qml, const QVariantMap &properties) {
    m_window.reset();
    QQmlComponent component(m_engine);
    component.setData(qml, QUrl(u"qrc:/MachineTypesProbe.qml"_s));
    m_window = Ui::showWindow(component, properties);
    if (!m_window)
        return nullptr;
    // Loaded: the rows or the empty state are there.
    if (!QTest::qWaitFor([this] { return find(u"machineTypesListView"_s) || find(u"noMachineTypesText"_s); }))
        return nullptr;
    QQuickTest::qWaitForPolish(m_window.get());
    return m_window.get();
}

MachineTypesController *TestMachineTypesUi::controller() const {
    for (const char *name : {"machineTypesScreen", "machineTypesContent", "screen_4_0"}) {
        if (QQuickItem *screen = find(QString::fromLatin1(name)))
            return screen->property("types").value<MachineTypesController *>();
    }
    return nullptr;
}

void TestMachineTypesUi::clickItem(QQuickItem *item) {
    QVERIFY(item);
    QQuickTest::qWaitForPolish(m_window.get());
    const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    QTest::mouseClick(m_window.get(), Qt::LeftButton, Qt::NoModifier, centre.toPoint());
}

void TestMachineTypesUi::hover(QQuickItem *item) {
    QVERIFY(item);
    // Layouts settle at the next polish: hover where the item is, not where it was.
    QQuickTest::qWaitForPolish(m_window.get());
    const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    QTest::mouseMove(m_window.get(), QPoint(1, 1));
    QTest::mouseMove(m_window.get(), centre.toPoint());
}

void TestMachineTypesUi::typeText(const QString &text) {
    for (const QChar c : text) {
        const Qt::Key key = c.unicode() < 128 ? Qt::Key(c.toUpper().unicode()) : Qt::Key_unknown;
        QTest::sendKeyEvent(QTest::Click, m_window.get(), key, QString(c), Qt::NoModifier);
    }
}

// The rows on screen, top to bottom, as (name, item).
QStringList TestMachineTypesUi::shownRows() const {
    QQuickItem *list = find(u"machineTypesListView"_s);
    if (!list)
        return {};
    QList<QQuickItem *> rows;
    const auto collect = [&rows](auto &&self, QQuickItem *item) -> void {
        for (QQuickItem *child : item->childItems()) {
            if (child->objectName().startsWith(u"machineTypeRow_"_s) && child->isVisible())
                rows << child;
            else
                self(self, child);
        }
    };
    collect(collect, list);
    std::sort(rows.begin(), rows.end(), [](QQuickItem *a, QQuickItem *b) { return a->y() < b->y(); });
    QStringList names;
    for (QQuickItem *item : rows)
        names << item->property("name").toString();
    return names;
}

QQuickItem *TestMachineTypesUi::row(const QString &name) const {
    QQuickItem *list = find(u"machineTypesListView"_s);
    if (!list)
        return nullptr;
    QQuickItem *found = nullptr;
    const auto search = [&](auto &&self, QQuickItem *item) -> void {
        for (QQuickItem *child : item->childItems()) {
            if (found)
                return;
            if (child->objectName().startsWith(u"machineTypeRow_"_s) && child->isVisible() &&
                child->property("name").toString() == name)
                found = child;
            else
                self(self, child);
        }
    };
    search(search, list);
    return found;
}

void TestMachineTypesUi::headerCountAndTooltips() {
    // While loading: the spinner, no pill.
    m_server.on("GET", exportPath, TestServer::Reply::json(200, enumsJson, 500));
    m_window.reset();
    QQmlComponent component(m_engine);
    component.setData(windowQml, QUrl(u"qrc:/MachineTypesProbe.qml"_s));
    m_window = Ui::showWindow(component);
    QVERIFY(m_window);
    QVERIFY(find(u"loadingIndicator"_s));
    QVERIFY(!find(u"machineTypeCountPill"_s));
    QTRY_VERIFY(find(u"machineTypesListView"_s));
    QVERIFY(!find(u"loadingIndicator"_s));

    QCOMPARE(text(u"headerTitle"_s), u"Machine Types"_s);
    QTRY_VERIFY(find(u"machineTypeCountPill"_s));
    QCOMPARE(text(u"countPillText"_s), u"4"_s); // the deleted type is not counted
    QCOMPARE(find(u"newMachineTypeButton"_s)->property("toolTip").toString(), u"Add (Ctrl+N)"_s);
    QCOMPARE(find(u"refreshButton"_s)->property("toolTip").toString(), u"Refresh (F5)"_s);
    QVERIFY(!find(u"showMenuButton"_s));
    // The pill right after the whole title, the buttons at the end.
    QQuickTest::qWaitForPolish(m_window.get());
    QQuickItem *title = find(u"headerTitle"_s);
    QVERIFY(!title->property("truncated").toBool());
    const qreal titleEnd = title->mapToScene(QPointF(title->width(), 0)).x();
    const qreal pillStart = find(u"machineTypeCountPill"_s)->mapToScene(QPointF(0, 0)).x();
    QVERIFY2(pillStart >= titleEnd && pillStart - titleEnd <= 16,
             qPrintable(QString::number(pillStart - titleEnd)));
    QVERIFY(find(u"newMachineTypeButton"_s)->mapToScene(QPointF(0, 0)).x() > m_window->width() - 120);

    Localization::instance()->setPreferredLanguages({u"fr-FR"_s});
    QCOMPARE(text(u"headerTitle"_s), u"Types de machines"_s);
    QCOMPARE(find(u"newMachineTypeButton"_s)->property("toolTip").toString(), u"Ajouter (Ctrl+N)"_s);
    QCOMPARE(find(u"refreshButton"_s)->property("toolTip").toString(), u"Actualiser (F5)"_s);
    QCOMPARE(text(u"existingTypesHeading"_s), u"Types existants"_s);

    // The tooltip shows on hover.
    hover(find(u"newMachineTypeButton"_s));
    QObject *tip = find(u"newMachineTypeButton"_s)->findChild<QObject *>(u"iconButtonToolTip"_s);
    QVERIFY(tip);
    QTRY_VERIFY(tip->property("opened").toBool());
    QCOMPARE(tip->property("text").toString(), u"Ajouter (Ctrl+N)"_s);

    // Refresh: the spinner again, without the pill, then both back.
    m_server.on("GET", exportPath, TestServer::Reply::json(200, enumsJson, 400));
    QVERIFY(click(u"refreshButton"_s));
    QTRY_VERIFY(find(u"loadingIndicator"_s));
    QVERIFY(!find(u"machineTypeCountPill"_s));
    QVERIFY(!find(u"machineTypesListView"_s));
    QTRY_VERIFY(find(u"machineTypeCountPill"_s));
    QCOMPARE(m_server.requestsTo("GET", exportPath).size(), 2);
}

void TestMachineTypesUi::rowsShowTheNamesAsPlainText() {
    QVERIFY(show());
    QCOMPARE(text(u"existingTypesHeading"_s), u"Existing types"_s);
    QCOMPARE(shownRows(), shownNames);
    QVERIFY(!find(u"noMachineTypesText"_s));

    // Server text as plain text, never markup.
    QQuickItem *bold = row(u"<b>Bold</b> & Co"_s)->findChild<QQuickItem *>(u"machineTypeName"_s);
    QCOMPARE(bold->property("text").toString(), u"<b>Bold</b> & Co"_s);
    QCOMPARE(bold->property("textFormat").toInt(), int(Qt::PlainText));
    // A long name on one line, cut at the end of its row.
    QQuickItem *longRow = row(shownNames.last());
    QQuickItem *longName = longRow->findChild<QQuickItem *>(u"machineTypeName"_s);
    QCOMPARE(longName->property("elide").toInt(), int(Qt::ElideRight));
    QTRY_VERIFY(longName->property("truncated").toBool());
    QCOMPARE(longName->property("lineCount").toInt(), 1);
    QVERIFY(longName->mapToScene(QPointF(longName->width(), 0)).x() <=
            longRow->mapToScene(QPointF(longRow->width(), 0)).x());
    QCOMPARE(longRow->height(), row(u"Espresso"_s)->height());

    // Each row: the category icon, the name, the red delete button.
    QQuickItem *espresso = row(u"Espresso"_s);
    QVERIFY(espresso->findChild<QQuickItem *>(u"machineTypeIcon"_s)->isVisible());
    QQuickItem *remove = espresso->findChild<QQuickItem *>(u"deleteMachineTypeButton"_s);
    QCOMPARE(remove->property("toolTip").toString(), u"Delete"_s);
    const ColorScheme colors = AppTheme::instance()->current().colors;
    QQuickItem *removeIcon = remove->property("contentItem").value<QQuickItem *>();
    QVERIFY(removeIcon);
    QCOMPARE(removeIcon->property("color").value<QColor>(), colors.error);
    Localization::instance()->setPreferredLanguages({u"fr-FR"_s});
    QCOMPARE(remove->property("toolTip").toString(), u"Supprimer"_s);
    hover(remove);
    QObject *tip = remove->findChild<QObject *>(u"iconButtonToolTip"_s);
    QTRY_VERIFY(tip->property("opened").toBool());
    // Nothing is sent by showing the list.
    QCOMPARE(m_server.requests().size(), 1);
}

void TestMachineTypesUi::selectingARowOpensThePanel() {
    QVERIFY(show());
    QVERIFY(!find(u"machineTypePanel"_s));
    QVERIFY(!find(u"machineTypesDivider"_s));
    const qreal fullWidth = find(u"machineTypesListPane"_s)->width();

    clickItem(row(u"Filter"_s));
    QTRY_VERIFY(find(u"machineTypePanel"_s));
    QCOMPARE(controller()->selectedName(), u"Filter"_s);
    QCOMPARE(text(u"machineTypePanelTitle"_s), u"Edit type"_s);
    QCOMPARE(text(u"machineTypeNameField"_s), u"Filter"_s);
    QCOMPARE(find(u"machineTypeNameField"_s)->property("label").toString(), u"New type"_s);
    QCOMPARE(find(u"machineTypeNameField"_s)->property("placeholderText").toString(),
             u"E.g.: Espresso, Grinder, etc."_s);
    QCOMPARE(text(u"machineTypeSaveButton"_s), u"Update"_s);
    QCOMPARE(text(u"machineTypeCancelButton"_s), u"Cancel"_s);
    QCOMPARE(find(u"machineTypePanelCloseButton"_s)->property("toolTip").toString(), u"Cancel (Esc)"_s);
    QTRY_VERIFY(find(u"machineTypeNameField"_s)->hasActiveFocus());
    // The panel on the right, a divider between it and the narrower list.
    QVERIFY(QQuickTest::qWaitForPolish(m_window.get()));
    QQuickItem *divider = find(u"machineTypesDivider"_s);
    QVERIFY(divider);
    QVERIFY(find(u"machineTypesListPane"_s)->width() < fullWidth);
    QVERIFY(find(u"machineTypePanel"_s)->mapToScene(QPointF(0, 0)).x() >=
            divider->mapToScene(QPointF(1, 0)).x());

    // The selected row: primary container, 2-pixel primary outline; the others plain.
    const ColorScheme colors = AppTheme::instance()->current().colors;
    QTRY_COMPARE(row(u"Filter"_s)->property("color").value<QColor>(), colors.primaryContainer);
    QCOMPARE(row(u"Filter"_s)->property("borderWidth").toReal(), 2.0);
    QCOMPARE(row(u"Filter"_s)->property("borderColor").value<QColor>(), colors.primary);
    QCOMPARE(row(u"Espresso"_s)->property("borderWidth").toReal(), 0.0);
    QCOMPARE(row(u"Espresso"_s)->property("color").value<QColor>(), colors.surfaceContainerLow);

    // Another row: the panel follows it.
    clickItem(row(u"Espresso"_s));
    QTRY_COMPARE(text(u"machineTypeNameField"_s), u"Espresso"_s);
    QCOMPARE(row(u"Filter"_s)->property("borderWidth").toReal(), 0.0);
    QCOMPARE(row(u"Espresso"_s)->property("borderWidth").toReal(), 2.0);

    // The selected row again: the panel closes and the list takes the whole width again.
    clickItem(row(u"Espresso"_s));
    QTRY_VERIFY(!find(u"machineTypePanel"_s));
    QVERIFY(!controller()->isPanelOpen());
    QCOMPARE(row(u"Espresso"_s)->property("borderWidth").toReal(), 0.0);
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
    QVERIFY(m_server.requestsTo("PUT", typesPath + "/Filter").isEmpty());
}

void TestMachineTypesUi::createWithTheButtonAndWithEnter() {
    m_server.on("POST", typesPath, TestServer::Reply::json(201, ""));
    QVERIFY(show());

    // The add button: the panel for a new type, its field empty and taking the keys.
    QVERIFY(click(u"newMachineTypeButton"_s));
    QTRY_VERIFY(find(u"machineTypePanel"_s));
    QCOMPARE(text(u"machineTypePanelTitle"_s), u"New type"_s);
    QCOMPARE(text(u"machineTypeSaveButton"_s), u"Create"_s);
    QCOMPARE(text(u"machineTypeNameField"_s), QString());
    QTRY_VERIFY(find(u"machineTypeNameField"_s)->hasActiveFocus());
    typeText(u"  Cold brew "_s);
    QCOMPARE(controller()->fieldText(), u"  Cold brew "_s);
    QVERIFY(click(u"machineTypeSaveButton"_s));
    QTRY_COMPARE(m_server.requestsTo("POST", typesPath).size(), 1);
    QCOMPARE(m_server.requestsTo("POST", typesPath)[0].body, QByteArray(R"({"type":"Cold brew"})"));
    QTRY_COMPARE(text(u"snackbarText"_s), u"Type added"_s);
    QTRY_VERIFY(!find(u"machineTypePanel"_s));
    QTRY_COMPARE(m_server.requestsTo("GET", exportPath).size(), 2);
    QTRY_VERIFY(find(u"machineTypesListView"_s));

    // Enter in the field saves too; in French, a name differing only in case is new.
    Localization::instance()->setPreferredLanguages({u"fr-FR"_s});
    SnackbarQueue::instance()->clear();
    QVERIFY(click(u"newMachineTypeButton"_s));
    QTRY_VERIFY(find(u"machineTypeNameField"_s));
    QTRY_VERIFY(find(u"machineTypeNameField"_s)->hasActiveFocus());
    QCOMPARE(text(u"machineTypePanelTitle"_s), u"Nouveau type"_s);
    QCOMPARE(text(u"machineTypeSaveButton"_s), u"Créer"_s);
    typeText(u"espresso"_s);
    QTest::keyClick(m_window.get(), Qt::Key_Return);
    QTRY_COMPARE(m_server.requestsTo("POST", typesPath).size(), 2);
    QCOMPARE(m_server.requestsTo("POST", typesPath)[1].body, QByteArray(R"({"type":"espresso"})"));
    QTRY_COMPARE(text(u"snackbarText"_s), u"Type ajouté"_s);
    QTRY_VERIFY(!find(u"machineTypePanel"_s));
    QTRY_COMPARE(m_server.requestsTo("GET", exportPath).size(), 3);
    QTRY_VERIFY(find(u"machineTypesListView"_s));
}

void TestMachineTypesUi::renameThroughThePanel() {
    m_server.on("PUT", typesPath + "/Filter", TestServer::Reply::json(200, "{}"));
    QVERIFY(show());
    clickItem(row(u"Filter"_s));
    QTRY_VERIFY(find(u"machineTypeNameField"_s));
    QTRY_VERIFY(find(u"machineTypeNameField"_s)->hasActiveFocus());
    QTest::keyClick(m_window.get(), Qt::Key_A, Qt::ControlModifier);
    typeText(u"Filter coffee"_s);
    QCOMPARE(controller()->fieldText(), u"Filter coffee"_s);
    QVERIFY(click(u"machineTypeSaveButton"_s));
    QTRY_COMPARE(m_server.requestsTo("PUT", typesPath + "/Filter").size(), 1);
    QCOMPARE(m_server.requestsTo("PUT", typesPath + "/Filter")[0].body,
             QByteArray(R"({"type":"Filter coffee"})"));
    QTRY_COMPARE(text(u"snackbarText"_s), u"Type updated"_s);
    QTRY_VERIFY(!find(u"machineTypePanel"_s));
    QVERIFY(!controller()->hasSelection());
    QTRY_COMPARE(m_server.requestsTo("GET", exportPath).size(), 2);

    // Its own name unchanged, by Enter: still sent.
    SnackbarQueue::instance()->clear();
    QTRY_VERIFY(row(u"Filter"_s));
    clickItem(row(u"Filter"_s));
    QTRY_VERIFY(find(u"machineTypeNameField"_s));
    QTRY_VERIFY(find(u"machineTypeNameField"_s)->hasActiveFocus());
    QTest::keyClick(m_window.get(), Qt::Key_Enter);
    QTRY_COMPARE(m_server.requestsTo("PUT", typesPath + "/Filter").size(), 2);
    QCOMPARE(m_server.requestsTo("PUT", typesPath + "/Filter")[1].body, QByteArray(R"({"type":"Filter"})"));
    QTRY_COMPARE(text(u"snackbarText"_s), u"Type updated"_s);

    // A refused renaming: the failure snackbar, the panel stays with the typed text, no load.
    QTRY_COMPARE(m_server.requestsTo("GET", exportPath).size(), 3);
    QTRY_VERIFY(find(u"machineTypesListView"_s));
    SnackbarQueue::instance()->clear();
    m_server.on("PUT", typesPath + "/Espresso", TestServer::Reply::text(409, "Name taken"));
    m_server.clearLog();
    QTRY_VERIFY(row(u"Espresso"_s));
    clickItem(row(u"Espresso"_s));
    QTRY_VERIFY(find(u"machineTypeNameField"_s)->hasActiveFocus());
    typeText(u" 2"_s);
    QTest::keyClick(m_window.get(), Qt::Key_Return);
    QTRY_COMPARE(text(u"snackbarText"_s), u"Error: ApiException: 409 - Name taken"_s);
    QVERIFY(find(u"machineTypePanel"_s));
    QCOMPARE(text(u"machineTypeNameField"_s), u"Espresso 2"_s);
    QCOMPARE(controller()->selectedName(), u"Espresso"_s);
    QTest::qWait(100);
    QVERIFY(m_server.requestsTo("GET", exportPath).isEmpty());
}

void TestMachineTypesUi::refusalsKeepThePanelOpen() {
    QVERIFY(show());
    // An active name: refused without a request.
    QVERIFY(click(u"newMachineTypeButton"_s));
    QTRY_VERIFY(find(u"machineTypeNameField"_s)->hasActiveFocus());
    typeText(u"Espresso"_s);
    QTest::keyClick(m_window.get(), Qt::Key_Return);
    QTRY_COMPARE(text(u"snackbarText"_s), u"This type already exists"_s);
    QVERIFY(find(u"machineTypePanel"_s));
    QCOMPARE(text(u"machineTypeNameField"_s), u"Espresso"_s);

    // Spaces only: the name is required.
    SnackbarQueue::instance()->clear();
    QTest::keyClick(m_window.get(), Qt::Key_A, Qt::ControlModifier);
    typeText(u"   "_s);
    QVERIFY(click(u"machineTypeSaveButton"_s));
    QTRY_COMPARE(text(u"snackbarText"_s), u"Type name is required"_s);
    QVERIFY(find(u"machineTypePanel"_s));

    // Renaming to another active name, in French.
    Localization::instance()->setPreferredLanguages({u"fr-FR"_s});
    SnackbarQueue::instance()->clear();
    clickItem(row(u"Espresso"_s));
    QTRY_COMPARE(text(u"machineTypeNameField"_s), u"Espresso"_s);
    QTRY_VERIFY(find(u"machineTypeNameField"_s)->hasActiveFocus());
    QTest::keyClick(m_window.get(), Qt::Key_A, Qt::ControlModifier);
    typeText(u"Filter"_s);
    QTest::keyClick(m_window.get(), Qt::Key_Return);
    QTRY_COMPARE(text(u"snackbarText"_s), u"Ce type existe déjà"_s);
    QVERIFY(find(u"machineTypePanel"_s));
    QCOMPARE(m_server.requests().size(), 1); // the first load, nothing else
}

void TestMachineTypesUi::deleteDialogCancelAndConfirm() {
    m_server.on("DELETE", typesPath + "/Filter", TestServer::Reply::json(204, {}));
    QVERIFY(show());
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
    QTest::qWait(100);
    QVERIFY(m_server.requestsTo("DELETE", typesPath + "/Filter").isEmpty());
    QCOMPARE(controller()->selectedName(), u"Espresso"_s);

    // Escape dismisses the dialog (a no), and leaves the panel open.
    clickItem(row(u"Filter"_s)->findChild<QQuickItem *>(u"deleteMachineTypeButton"_s));
    QTRY_VERIFY(find(u"confirmButton"_s));
    QTest::keyClick(m_window.get(), Qt::Key_Escape);
    QTRY_VERIFY(!find(u"confirmButton"_s));
    QVERIFY(controller()->isPanelOpen());
    QVERIFY(m_server.requestsTo("DELETE", typesPath + "/Filter").isEmpty());

    // Confirm: the deletion, the message, a new load; the panel stays on its type.
    clickItem(row(u"Filter"_s)->findChild<QQuickItem *>(u"deleteMachineTypeButton"_s));
    QTRY_VERIFY(find(u"confirmButton"_s));
    QVERIFY(click(u"confirmButton"_s));
    QTRY_VERIFY(!find(u"confirmButton"_s));
    QTRY_COMPARE(m_server.requestsTo("DELETE", typesPath + "/Filter").size(), 1);
    QTRY_COMPARE(text(u"snackbarText"_s), u"Type deleted"_s);
    QTRY_COMPARE(m_server.requestsTo("GET", exportPath).size(), 2);
    QTRY_VERIFY(find(u"machineTypesListView"_s));
    QVERIFY(find(u"machineTypePanel"_s));
    QCOMPARE(controller()->selectedName(), u"Espresso"_s);

    // In French, the question and the buttons.
    Localization::instance()->setPreferredLanguages({u"fr-FR"_s});
    clickItem(row(u"<b>Bold</b> & Co"_s)->findChild<QQuickItem *>(u"deleteMachineTypeButton"_s));
    QTRY_VERIFY(find(u"confirmButton"_s));
    QCOMPARE(text(u"dialogTitle"_s), u"Confirmer la suppression"_s);
    QCOMPARE(text(u"confirmText"_s), u"Voulez-vous vraiment supprimer le type \"<b>Bold</b> & Co\"\u00A0?"_s);
    QCOMPARE(find(u"confirmText"_s)->property("textFormat").toInt(), int(Qt::PlainText));
    QCOMPARE(text(u"confirmButton"_s), u"Supprimer"_s);
    QCOMPARE(text(u"cancelButton"_s), u"Annuler"_s);
    QVERIFY(click(u"cancelButton"_s));
    QTRY_VERIFY(!find(u"confirmButton"_s));
}

void TestMachineTypesUi::keys() {
    QVERIFY(show());
    // Ctrl+N: a new type.
    QTest::keyClick(m_window.get(), Qt::Key_N, Qt::ControlModifier);
    QTRY_VERIFY(find(u"machineTypePanel"_s));
    QVERIFY(controller()->isCreating());
    QTRY_VERIFY(find(u"machineTypeNameField"_s)->hasActiveFocus());
    typeText(u"Bean"_s);
    // Escape, while typing in the field: asks first, as a name was typed; Discard closes and
    // empties it.
    QTest::keyClick(m_window.get(), Qt::Key_Escape);
    QTRY_VERIFY(Ui::dialogOpen(m_window.get(), u"discardChangesDialog"_s));
    QVERIFY(find(u"machineTypePanel"_s));
    QVERIFY(click(u"confirmButton"_s));
    QTRY_VERIFY(!find(u"machineTypePanel"_s));
    QCOMPARE(controller()->fieldText(), QString());
    // Gone, faded out: the page beneath takes clicks again.
    QTRY_VERIFY(!Ui::dialogOpen(m_window.get(), u"discardChangesDialog"_s));

    // Ctrl+N while a type is being renamed: a new type, the field emptied.
    clickItem(row(u"Filter"_s));
    QTRY_VERIFY(find(u"machineTypeNameField"_s) && find(u"machineTypeNameField"_s)->hasActiveFocus());
    QTest::keyClick(m_window.get(), Qt::Key_N, Qt::ControlModifier);
    QTRY_COMPARE(text(u"machineTypePanelTitle"_s), u"New type"_s);
    QVERIFY(!controller()->hasSelection());
    QCOMPARE(text(u"machineTypeNameField"_s), QString());
    QTest::keyClick(m_window.get(), Qt::Key_Escape);
    QTRY_VERIFY(!find(u"machineTypePanel"_s));

    // F5: the export again.
    m_server.clearLog();
    QTest::keyClick(m_window.get(), Qt::Key_F5);
    QTRY_COMPARE(m_server.requestsTo("GET", exportPath).size(), 1);
    QTRY_VERIFY(find(u"machineTypesListView"_s));
    QCOMPARE(shownRows(), shownNames);
    // Escape without a panel does nothing.
    QTest::keyClick(m_window.get(), Qt::Key_Escape);
    QVERIFY(!controller()->isPanelOpen());
}

void TestMachineTypesUi::emptyAndFailedStates() {
    m_server.on("GET", exportPath, TestServer::Reply::json(200, R"({"site_locations":[]})"));
    QVERIFY(show());
    QTRY_COMPARE(text(u"noMachineTypesText"_s), u"No machine types"_s);
    QVERIFY(!find(u"machineTypeCountPill"_s));
    QVERIFY(!find(u"machineTypesListView"_s));
    QCOMPARE(text(u"existingTypesHeading"_s), u"Existing types"_s);
    Localization::instance()->setPreferredLanguages({u"fr-FR"_s});
    QCOMPARE(text(u"noMachineTypesText"_s), u"Aucun type de machine"_s);

    // A refused load: the error view, "Erreur : " and the error; the header stays.
    m_server.on("GET", exportPath, TestServer::Reply::json(500, R"({"error":"boom"})"));
    QVERIFY(click(u"refreshButton"_s));
    QTRY_VERIFY(find(u"errorView"_s));
    QCOMPARE(text(u"errorViewMessage"_s), u"Erreur\u00A0: ApiException: 500 - boom"_s);
    QCOMPARE(text(u"retryButton"_s), u"Réessayer"_s);
    QVERIFY(find(u"newMachineTypeButton"_s));
    QVERIFY(!find(u"machineTypesListPane"_s));
    QVERIFY(!find(u"machineTypeCountPill"_s));
    Localization::instance()->setPreferredLanguages({u"en-GB"_s});
    QCOMPARE(text(u"errorViewMessage"_s), u"Error: ApiException: 500 - boom"_s);

    // A malformed export is a load failure too.
    m_server.on("GET", exportPath, TestServer::Reply::json(200, R"({"machine_types":[{"name":"X"}]})"));
    QVERIFY(click(u"retryButton"_s));
    QTRY_COMPARE(text(u"errorViewMessage"_s), u"Error: TypeError: missing member \"machine_type_id\""_s);

    // A connection failure: the connection panel; its Retry loads again.
    m_server.on("GET", exportPath, TestServer::Reply::dropped());
    QVERIFY(click(u"retryButton"_s));
    QTRY_VERIFY(find(u"connectionErrorWidget"_s));
    QVERIFY(!find(u"errorView"_s));
    m_server.on("GET", exportPath, TestServer::Reply::json(200, enumsJson));
    QVERIFY(click(u"retryButton"_s));
    QTRY_COMPARE(shownRows(), shownNames);
    QCOMPARE(text(u"countPillText"_s), u"4"_s);
}

void TestMachineTypesUi::menuButtonThePageAndTheWorkspace() {
    QVERIFY(show());
    QVERIFY(!find(u"showMenuButton"_s));
    m_window->setProperty("sidebarVisible", false);
    QTRY_VERIFY(find(u"showMenuButton"_s));
    QVERIFY(click(u"showMenuButton"_s));
    QCOMPARE(m_window->property("menuCalls").toInt(), 1);

    // The "/machine-types" page: the same screen, never a menu button.
    QVERIFY(show(pageQml.constData()));
    QVERIFY(find(u"machineTypesContent"_s));
    QTRY_COMPARE(shownRows(), shownNames);
    QVERIFY(!find(u"showMenuButton"_s));
    QVERIFY(find(u"machineTypesContent"_s)->property("sidebarVisible").toBool());

    // The workspace's page of index 4, with the sidebar hidden: the menu button shows it.
    QCOMPARE(DashboardController::pageFor(DashboardController::MachineTypes),
             QUrl(u"qrc:/ZelkFleet/features/enums/screens/MachineTypesContent.qml"_s));
    QVERIFY(show(workspaceQml.constData(), {{u"page"_s, DashboardController::pageFor(4)}}));
    QTRY_COMPARE(shownRows(), shownNames);
    QCOMPARE(text(u"headerTitle"_s), u"Machine Types"_s);
    QTRY_VERIFY(find(u"showMenuButton"_s));
    QCOMPARE(find(u"showMenuButton"_s)->property("toolTip").toString(), u"Show menu"_s);
    QVERIFY(click(u"showMenuButton"_s));
    QCOMPARE(m_window->property("menuCalls").toInt(), 1);
}

void TestMachineTypesUi::looksInBothThemesAndLanguages() {
    const QString folder = QStringLiteral(ZELK_SCREENSHOT_DIR);
    const auto shoot = [&](const QString &scene) { QVERIFY(Ui::saveScreenshot(m_window.get(), folder, scene)); };
    for (const auto &[dark, language] : Ui::screenshotLooks) {
        QVERIFY(m_portal->switchScheme(dark));
        Localization::instance()->setPreferredLanguages({language});
        m_server.on("GET", exportPath, TestServer::Reply::json(200, enumsJson));
        QVERIFY(show());

        // A selected row with the panel beside the list, and a delete button's tooltip.
        clickItem(row(u"Filter"_s));
        QTRY_VERIFY(find(u"machineTypePanel"_s));
        QQuickItem *remove = row(u"Espresso"_s)->findChild<QQuickItem *>(u"deleteMachineTypeButton"_s);
        hover(remove);
        QTRY_VERIFY2(remove->findChild<QObject *>(u"iconButtonToolTip"_s)->property("opened").toBool(),
                     qPrintable(language + (dark ? u" dark, hovered "_s : u" light, hovered "_s) +
                                QString::number(remove->property("hovered").toBool())));
        // Readable texts: the selected row's name, a plain row's name, the panel's title.
        const ColorScheme colors = AppTheme::instance()->current().colors;
        const auto textColor = [](QQuickItem *item) { return item->property("color").value<QColor>(); };
        QQuickItem *selectedName = row(u"Filter"_s)->findChild<QQuickItem *>(u"machineTypeName"_s);
        QQuickItem *plainName = row(u"Espresso"_s)->findChild<QQuickItem *>(u"machineTypeName"_s);
        QVERIFY(contrast(textColor(selectedName), colors.primaryContainer) >= 4.5);
        QVERIFY(contrast(textColor(plainName), colors.surfaceContainerLow) >= 4.5);
        QVERIFY(contrast(textColor(find(u"machineTypePanelTitle"_s)), colors.surface) >= 4.5);
        QVERIFY(contrast(textColor(find(u"existingTypesHeading"_s)), colors.surface) >= 4.5);
        shoot(u"machine-types"_s);

        // A new type being typed.
        QVERIFY(click(u"newMachineTypeButton"_s));
        QTRY_VERIFY(find(u"machineTypeNameField"_s)->hasActiveFocus());
        typeText(u"Cold brew"_s);
        shoot(u"machine-types-new"_s);

        // The deletion question.
        clickItem(row(u"<b>Bold</b> & Co"_s)->findChild<QQuickItem *>(u"deleteMachineTypeButton"_s));
        QTRY_VERIFY(find(u"confirmButton"_s));
        shoot(u"machine-types-delete-dialog"_s);
        QVERIFY(click(u"cancelButton"_s));
        QTRY_VERIFY(!find(u"confirmButton"_s));

        // The empty list, then the error view.
        m_server.on("GET", exportPath, TestServer::Reply::json(200, "{}"));
        QTest::keyClick(m_window.get(), Qt::Key_Escape);
        QTRY_VERIFY(Ui::dialogOpen(m_window.get(), u"discardChangesDialog"_s));
        QVERIFY(click(u"confirmButton"_s));
        QTRY_VERIFY(!find(u"machineTypePanel"_s));
        QTRY_VERIFY(!Ui::dialogOpen(m_window.get(), u"discardChangesDialog"_s));
        QVERIFY(click(u"refreshButton"_s));
        QTRY_VERIFY(find(u"noMachineTypesText"_s));
        QVERIFY(contrast(textColor(find(u"noMachineTypesText"_s)), colors.surface) >= 4.5);
        shoot(u"machine-types-empty"_s);
        m_server.on("GET", exportPath, TestServer::Reply::json(500, R"({"error":"Database down"})"));
        QVERIFY(click(u"refreshButton"_s));
        QTRY_VERIFY(find(u"errorView"_s));
        shoot(u"machine-types-error"_s);
    }
    QVERIFY(m_portal->switchScheme(false));
}

QTEST_MAIN(TestMachineTypesUi)
#include "tst_enums_machine_types_ui.moc"
