// The machines list's real QML in a window on the display, against a loopback main server, driven
// like a user: the header with its count and tooltips, the cards, search, the facet dropdowns,
// the badge chip, the badges' short texts (and their counts in a narrow row), the form panel
// (new and edit, the switch, the dropdowns, the marks of faulty fields, save), the delete
// dialog answered both ways, the keys (Ctrl+F, Ctrl+N, F5, Escape with the discard question),
// the "/machines" page; and pictures of it in both themes and both languages; the order chosen in
// the header, by pointer and by keyboard, with its menu pictured.

#include "core/theme/app_theme.h"
#include "features/machines/controllers/machines_list_controller.h"
#include "l10n/app_localizations.h"
#include "l10n/localization.h"
#include "net/json_value.h"
#include "ui_fixture.h"
#include "widgets/snackbar_queue.h"

#include <QtTest>

#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// The names are chosen for the tests: C3 carries markup that must stay literal and C2 is too long
// for one line. C9, which a machine below refers to, is absent on purpose, so that machine counts
// as having a deleted client.
const QByteArray clientsJson = R"({"clients":[
  {"customer_id":"C1","name":"Nordic Brew"},
  {"customer_id":"C2","name":"Acme Corporation, headquarters and every branch office of the group"},
  {"customer_id":"C3","name":"Le Zinc <b>bold</b>"},
  {"customer_id":"OLD","name":"Old Client","deleted_at":"2025-01-05T14:07:00.000Z"}
]})";
// Hall and Bar belong to C1, while Lobby has no customer_id. That gives the location menu two
// groups, and lets a change of client away from C1 invalidate Hall.
const QByteArray enumsJson = R"({"machine_types":[
  {"machine_type_id":"MT-1","name":"Espresso"},
  {"machine_type_id":"MT-2","name":"Grinder"}],
 "site_locations":[
  {"slug":"site:C1:hall","name":"Hall","customer_id":"C1"},
  {"slug":"site:C1:bar","name":"Bar","customer_id":"C1"},
  {"slug":"site-lobby","name":"Lobby"}]})";
// The order here differs from the order the cards must appear in, so a list that did not sort
// would fail. SN-300:2 and SN-300 form the duplicate pair. The uid serial has neither type nor
// location. Two of the five machines end up with badges: the uid one and SN-300:2.
const QByteArray machinesJson = R"({"machines":[
  {"serial_number":"SN-100","customer_id":"C1","machine_type_id":"MT-1","machine_type_name":"Espresso","site_location":"site:C1:hall"},
  {"serial_number":"SN-200","customer_id":"C2","machine_type_id":"MT-2","machine_type_name":"Grinder","site_location":"site-lobby"},
  {"serial_number":"uid:mt-default:generic:default","customer_id":"C3"},
  {"serial_number":"SN-300:2","customer_id":"C9","machine_type_id":"MT-1","machine_type_name":"Espresso","site_location":"site-lobby"},
  {"serial_number":"SN-300","customer_id":"C1","machine_type_id":"MT-1","machine_type_name":"Espresso","site_location":"site:C1:bar"}
]})";

// One constant for the reply and for the request count, so the F5 check cannot look at a different
// path from the one served.
const QByteArray machinesPath = "/api/machines/export";

// The objectName is the first one controller() looks for. With the sidebar visible and no menu
// action, the header must not show its menu button, which headerCardsAndTooltips() checks.
const char *const windowQml = R"(
import QtQuick
import QtQuick.Controls
import ZelkFleet

ApplicationWindow {
    id: root
    width: 1200
    height: 760
    visible: true
    color: AppTheme.current.colors.surface

    MachinesListContent {
        objectName: "machinesScreen"
        anchors.fill: parent
        focus: true
        sidebarVisible: true
        showMenuAction: null
    }
    Snackbar {}
}
)";

// Kept at namespace scope because show() takes a bare char pointer, and constData() is valid only
// while this array lives.
const QByteArray pageQml = Ui::pageHost("MachinesListScreen");

using Ui::contrast;

// A null object or a missing property gives an invalid QColor instead of a crash.
QColor colorOf(const QObject *object, const char *property = "color") {
    return object ? object->property(property).value<QColor>() : QColor();
}

} // namespace

Q_DECLARE_METATYPE(TestServer::Reply)

class TestMachinesListUi : public QObject {
    Q_OBJECT

public:
    // QTEST_MAIN calls this before it creates the application object, so the variable is set
    // before any Qt Quick Controls code can read it.
    static void initMain() { qputenv("QT_QUICK_CONTROLS_STYLE", "Material"); }

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void headerCardsAndTooltips();
    void searchFacetsAndChip();
    void facetCountsFollowSearchAndCreate();
    void newMachineThroughThePanel();
    void typedMachineSurvivesTheLoadAfterALostCreate();
    void editAndUpdate();
    void deleteDialogCancelAndConfirm();
    void keysAndTheDiscardQuestion();
    void anotherCardOrNewMachineAsksFirst();
    void newMachineWaitsForTheLists_data();
    void newMachineWaitsForTheLists();
    void theRoutedPage();
    void badgesSayWhatIsWrongAndThePanelMarksIt();
    void looksInBothThemesAndLanguages();
    void sortFromTheHeader();

private:
    QQuickWindow *show(const char *qml = windowQml);
    QQuickItem *find(const QString &name, bool mustBeVisible = true) const {
        return m_ui.find(name, mustBeVisible);
    }
    QString text(const QString &name) const { return m_ui.text(name); }
    bool click(const QString &name) { return m_ui.click(name); }
    void clickItem(QQuickItem *item);
    void hover(QQuickItem *item) { m_ui.hover(item); }
    void typeText(const QString &text) { Ui::typeText(m_ui.window(), text); }
    // Opens the dropdown of that name and clicks its entry showing text.
    void choose(const QString &dropdown, const QString &entryText);
    QQuickItem *card(const QString &serial) const { return find(u"machineCard_"_s + serial); }
    QQuickItem *inCard(const QString &serial, const QString &name) const {
        QQuickItem *item = card(serial);
        return item ? item->findChild<QQuickItem *>(name) : nullptr;
    }
    MachinesListController *controller() const;
    void serveLists();
    QStringList shownCards() const;

    UiFixture m_ui;
};

void TestMachinesListUi::initTestCase() {
    QVERIFY(m_ui.start());
    QVERIFY(!AppTheme::instance()->isDark());
}

void TestMachinesListUi::init() {
    m_ui.beginTest();
    serveLists();
}

void TestMachinesListUi::cleanup() {
    m_ui.endTest();
}

void TestMachinesListUi::cleanupTestCase() {
    m_ui.finish();
}

void TestMachinesListUi::serveLists() {
    m_ui.server().on("GET", machinesPath, TestServer::Reply::json(200, machinesJson));
    m_ui.server().on("GET", "/api/clients/export", TestServer::Reply::json(200, clientsJson));
    m_ui.server().on("GET", "/api/enums/export", TestServer::Reply::json(200, enumsJson));
}

QQuickWindow *TestMachinesListUi::show(const char *qml) {
    return m_ui.show(qml, {}, {u"machinesListView"_s, u"machinesEmptyState"_s});
}

// The controller belongs to the screen and goes away with the window, so do not keep the pointer
// across show(). The second name covers the routed page, whose host is not the QML above.
MachinesListController *TestMachinesListUi::controller() const {
    QQuickItem *screen = find(u"machinesScreen"_s);
    if (!screen)
        screen = find(u"machinesListContent"_s);
    return screen ? screen->property("machines").value<MachinesListController *>() : nullptr;
}

void TestMachinesListUi::clickItem(QQuickItem *item) {
    QVERIFY(item);
    Ui::clickItem(m_ui.window(), item);
}

void TestMachinesListUi::choose(const QString &dropdown, const QString &entryText) {
    QQuickItem *field = find(dropdown);
    QVERIFY2(field, qPrintable(dropdown));
    clickItem(field);
    QObject *popup = field->property("popup").value<QObject *>();
    QTRY_VERIFY(popup->property("opened").toBool());
    QQuickTest::qWaitForPolish(m_ui.window());
    // The menu's entries are in the overlay; the one showing the text.
    QQuickItem *entry = nullptr;
    for (int row = 0; row < 200 && !entry; ++row) {
        QQuickItem *item = find(u"dropdownItem_"_s + QString::number(row));
        if (!item)
            continue;
        if (item->property("text").toString() == entryText && item->isVisible() &&
            popup->property("contentItem").value<QQuickItem *>()->isAncestorOf(item))
            entry = item;
    }
    QVERIFY2(entry, qPrintable(entryText));
    clickItem(entry);
    QTRY_VERIFY(!popup->property("visible").toBool());
}

// Returns the serials of the visible cards from top to bottom, or an empty list when the list view
// is not shown, as with the empty state.
QStringList TestMachinesListUi::shownCards() const {
    QQuickItem *list = find(u"machinesListView"_s);
    if (!list)
        return {};
    QList<QQuickItem *> cards;
    // Walks the visual tree, where a view's delegates hang, and does not descend into a card once
    // found. The lambda receives itself as a parameter because it cannot refer to its own name.
    const auto collect = [&cards](auto &&self, QQuickItem *item) -> void {
        for (QQuickItem *child : item->childItems()) {
            if (child->objectName().startsWith(u"machineCard_"_s) && child->isVisible())
                cards << child;
            else
                self(self, child);
        }
    };
    collect(collect, list);
    // The order of child items in a view follows creation and reuse, not the place on screen, so
    // the cards are sorted by position.
    std::sort(cards.begin(), cards.end(), [](QQuickItem *a, QQuickItem *b) { return a->y() < b->y(); });
    QStringList serials;
    for (QQuickItem *card : cards)
        serials << card->objectName().mid(12);
    // The prefix "machineCard_" is 12 characters long, so mid(12) turned "machineCard_SN-100" into
    // "SN-100".
    return serials;
}

void TestMachinesListUi::headerCardsAndTooltips() {
    QVERIFY(show());
    QCOMPARE(text(u"headerTitle"_s), u"Machines"_s);
    QCOMPARE(text(u"countPillText"_s), u"5"_s);
    QCOMPARE(find(u"newMachineButton"_s)->property("toolTip").toString(), u"New machine (Ctrl+N)"_s);
    QCOMPARE(find(u"refreshButton"_s)->property("toolTip").toString(), u"Refresh (F5)"_s);
    QVERIFY(!find(u"showMenuButton"_s));

    // No type first, then Espresso by client name (C9 shows its ID), then Grinder.
    QCOMPARE(shownCards(), (QStringList{u"uid:mt-default:generic:default"_s, u"SN-300:2"_s, u"SN-100"_s,
                                        u"SN-300"_s, u"SN-200"_s}));
    QCOMPARE(inCard(u"SN-100"_s, u"machineTitle"_s)->property("text").toString(), u"Espresso – SN-100"_s);
    QCOMPARE(inCard(u"SN-100"_s, u"machineSubtitle"_s)->property("text").toString(), u"Nordic Brew • Hall"_s);
    // Server text as plain text, never markup; a long client name cut on one line.
    QQuickItem *zinc = inCard(u"uid:mt-default:generic:default"_s, u"machineSubtitle"_s);
    QCOMPARE(zinc->property("text").toString(), u"Le Zinc <b>bold</b>"_s);
    QCOMPARE(zinc->property("textFormat").toInt(), int(Qt::PlainText));

    // Badges: the temporary serial has all three; the duplicate lists the other machine.
    QQuickItem *badges = inCard(u"uid:mt-default:generic:default"_s, u"machineBadges"_s);
    QVERIFY(badges->isVisible());
    QCOMPARE(badges->findChild<QQuickItem *>(u"criticalBadge"_s)->property("toolTip").toString(),
             u"Apply actual serial number"_s);
    QCOMPARE(badges->findChild<QQuickItem *>(u"frictionBadge"_s)->property("toolTip").toString(),
             u"Location missing"_s);
    QQuickItem *duplicate =
        inCard(u"SN-300:2"_s, u"machineBadges"_s)->findChild<QQuickItem *>(u"criticalBadge"_s);
    QCOMPARE(duplicate->property("count").toInt(), 2);
    QCOMPARE(duplicate->property("toolTip").toString(),
             u"Duplicates:\nEspresso – Nordic Brew, Client deleted"_s);
    QVERIFY(!inCard(u"SN-100"_s, u"machineBadges"_s)->isVisible());
    // With room, the badges carry their short texts and the title keeps 140 pixels at least.
    QVERIFY(!badges->property("compact").toBool());
    QVERIFY(inCard(u"uid:mt-default:generic:default"_s, u"machineTitle"_s)->width() >= 140);
    QCOMPARE(inCard(u"SN-100"_s, u"deleteMachineButton"_s)->property("toolTip").toString(), u"Delete"_s);

    Localization::instance()->setPreferredLanguages({u"fr-FR"_s});
    QCOMPARE(find(u"newMachineButton"_s)->property("toolTip").toString(), u"Nouvelle machine (Ctrl+N)"_s);
    QCOMPARE(find(u"machineSearchField"_s)->property("placeholderText").toString(), u"Rechercher..."_s);
    QCOMPARE(inCard(u"SN-100"_s, u"deleteMachineButton"_s)->property("toolTip").toString(), u"Supprimer"_s);
    hover(find(u"newMachineButton"_s));
    QObject *tip = find(u"newMachineButton"_s)->findChild<QObject *>(u"iconButtonToolTip"_s);
    QTRY_VERIFY(tip->property("opened").toBool());
}

void TestMachinesListUi::searchFacetsAndChip() {
    QVERIFY(show());
    // Typing in the search field: "brew" finds the client Nordic Brew's machines.
    clickItem(find(u"machineSearchField"_s));
    typeText(u"brew"_s);
    QTRY_COMPARE(shownCards(), (QStringList{u"SN-100"_s, u"SN-300"_s}));
    QVERIFY(find(u"machinesHeading"_s));
    // The client dropdown: "All" with the count, then Nordic Brew.
    QQuickItem *clientFacet = find(u"clientFacetDropdown"_s);
    QCOMPARE(clientFacet->property("displayText").toString(), u"All"_s);
    choose(u"clientFacetDropdown"_s, u"Nordic Brew"_s);
    QCOMPARE(clientFacet->property("displayText").toString(), u"Nordic Brew"_s);
    QCOMPARE(controller()->clientFacet(), std::optional<QString>(u"C1"_s));
    // A search no machine of Nordic Brew matches: the dropdown shows "All" again.
    QQuickItem *search = find(u"machineSearchField"_s);
    search->setProperty("text", QString());
    clickItem(search);
    typeText(u"sn-2"_s);
    QTRY_COMPARE(shownCards(), QStringList{u"SN-200"_s});
    QCOMPARE(clientFacet->property("displayText").toString(), u"All"_s);
    // The type dropdown narrows to Espresso.
    QTest::keyClick(m_ui.window(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(m_ui.window(), Qt::Key_Backspace);
    QTRY_COMPARE(shownCards().size(), 5);
    choose(u"typeFacetDropdown"_s, u"Espresso"_s);
    QCOMPARE(shownCards(), (QStringList{u"SN-300:2"_s, u"SN-100"_s, u"SN-300"_s}));

    // The chip: machines with badges among those; on, it is filled and lists only them.
    QQuickItem *chip = find(u"badgeFilterChip"_s);
    QVERIFY(chip && chip->isVisible());
    QCOMPARE(chip->property("text").toString(), u"1"_s);
    clickItem(chip);
    QTRY_COMPARE(shownCards(), QStringList{u"SN-300:2"_s});
    QVERIFY(chip->property("checked").toBool());
    // White on the filled chip reads at 4.5:1 at least.
    const QColor filled = chip->property("selectedContainerColor").value<QColor>();
    QVERIFY2(contrast(Qt::white, filled) >= 4.5, qPrintable(filled.name()));
    // Off again.
    clickItem(chip);
    QTRY_COMPARE(shownCards().size(), 3);
    choose(u"typeFacetDropdown"_s, u"All"_s);
    QCOMPARE(shownCards().size(), 5);

    // Nothing found: the empty state's text.
    clickItem(search);
    typeText(u"zzz"_s);
    QTRY_VERIFY(find(u"machinesEmptyState"_s));
    QCOMPARE(text(u"machinesEmptyText"_s), u"No results for these filters"_s);
    // Centred in the list, on one line where it fits, never cut inside a word.
    const QStringList problems =
        Ui::emptyStateProblemsInEveryLook(m_ui.window(), u"machinesEmptyState"_s, u"machinesEmptyText"_s);
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u'\n')));
}

// The closed facet fields show their "All" count as it is now, also when a search or a create
// leaves them with as many entries as before.
void TestMachinesListUi::facetCountsFollowSearchAndCreate() {
    QVERIFY(show());
    const auto allCount = [this](const QString &facet) {
        QQuickItem *shown = find(facet)->findChild<QQuickItem *>(u"dropdownShownEntry"_s);
        QQuickItem *count = shown ? shown->findChild<QQuickItem *>(u"dropdownEntryCountText"_s) : nullptr;
        return count && count->isVisible() ? count->property("text").toString() : u"<no count>"_s;
    };
    QCOMPARE(find(u"typeFacetDropdown"_s)->property("displayText").toString(), u"All"_s);
    QCOMPARE(allCount(u"typeFacetDropdown"_s), u"5"_s);
    QCOMPARE(allCount(u"clientFacetDropdown"_s), u"5"_s);

    // "sn-" leaves out the temporary serial: All, Espresso and Grinder still, All now 4.
    clickItem(find(u"machineSearchField"_s));
    typeText(u"sn-"_s);
    QTRY_COMPARE(shownCards().size(), 4);
    QCOMPARE(controller()->typeFacets()->count(), 3);
    QCOMPARE(allCount(u"typeFacetDropdown"_s), u"4"_s);
    QCOMPARE(allCount(u"clientFacetDropdown"_s), u"4"_s);
    QTest::keyClick(m_ui.window(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(m_ui.window(), Qt::Key_Backspace);
    QTRY_COMPARE(shownCards().size(), 5);
    QCOMPARE(allCount(u"typeFacetDropdown"_s), u"5"_s);

    // A machine created: the list, the pill and both facets count six, with the same entries.
    QByteArray withNew = machinesJson;
    withNew.replace(R"({"machines":[)",
                    R"({"machines":[{"serial_number":"SN-400","customer_id":"C1","machine_type_id":"MT-1",)"
                    R"("machine_type_name":"Espresso","site_location":"site:C1:hall"},)");
    m_ui.server().on("POST", "/api/admin/machines", [this, withNew](const TestServer::Request &) {
        m_ui.server().on("GET", machinesPath, TestServer::Reply::json(200, withNew));
        return TestServer::Reply::json(201, R"({"serial_number":"SN-400"})");
    });
    QVERIFY(click(u"newMachineButton"_s));
    QTRY_VERIFY(find(u"machineFormPanel"_s));
    choose(u"machineClientDropdown"_s, u"Nordic Brew"_s);
    QVERIFY(click(u"machineFormSaveButton"_s));
    QTRY_VERIFY(!find(u"machineFormPanel"_s));
    QTRY_COMPARE(shownCards().size(), 6);
    QCOMPARE(text(u"countPillText"_s), u"6"_s);
    QCOMPARE(controller()->typeFacets()->count(), 3);
    QCOMPARE(allCount(u"typeFacetDropdown"_s), u"6"_s);
    QCOMPARE(allCount(u"clientFacetDropdown"_s), u"6"_s);
}

void TestMachinesListUi::newMachineThroughThePanel() {
    QVERIFY(show());
    m_ui.server().on("POST", "/api/admin/machines", TestServer::Reply::json(201, R"({"serial_number":"x"})"));
    QVERIFY(click(u"newMachineButton"_s));
    QTRY_VERIFY(find(u"machineFormPanel"_s));
    QCOMPARE(text(u"panelTitle"_s), u"New machine"_s);
    // List and panel share the width.
    QQuickItem *pane = find(u"machinesListPane"_s);
    QVERIFY(std::abs(pane->width() - m_ui.window()->width() / 2.0) < 2);
    // The switch off: the field read-only with the temporary serial and the note.
    QQuickItem *serial = find(u"serialField"_s);
    QCOMPARE(serial->property("text").toString(), u"uid:mt-default:generic:default"_s);
    QVERIFY(serial->property("readOnly").toBool());
    // Too long for the field in the smallest window: it reads from its start.
    m_ui.window()->resize(650, 600);
    QTRY_COMPARE(m_ui.window()->contentItem()->width(), 650.0);
    QVERIFY(QQuickTest::qWaitForPolish(m_ui.window()));
    QVERIFY(serial->property("contentWidth").toReal() > serial->width() - 32);
    QRectF first;
    QVERIFY(
        QMetaObject::invokeMethod(serial, "positionToRectangle", Q_RETURN_ARG(QRectF, first), Q_ARG(int, 0)));
    // (in the text's own coordinates, scrolled by the field: below 0 once its start is hidden)
    QVERIFY2(first.left() >= -0.5, qPrintable(QString::number(first.left())));
    m_ui.window()->resize(1200, 760);
    QTRY_COMPARE(m_ui.window()->contentItem()->width(), 1200.0);
    QCOMPARE(serial->findChild<QQuickItem *>(u"textFieldSupportingText"_s)->property("text").toString(),
             u"Will be generated automatically"_s);
    QVERIFY(serial->findChild<QQuickItem *>(u"textFieldSupportingText"_s)->isVisible());

    // Create without client: refused, the error below the client field.
    QVERIFY(click(u"machineFormSaveButton"_s));
    QTRY_COMPARE(find(u"machineClientDropdown"_s)->property("errorText").toString(), u"Client is required"_s);
    QVERIFY(m_ui.server().requestsTo("POST", "/api/admin/machines").isEmpty());

    // Type, client and location through the dropdowns: the temporary serial follows.
    choose(u"machineTypeDropdown"_s, u"Espresso"_s);
    QCOMPARE(serial->property("text").toString(), u"uid:mt-1:generic:default"_s);
    choose(u"machineClientDropdown"_s, u"Nordic Brew"_s);
    QCOMPARE(find(u"machineClientDropdown"_s)->property("errorText").toString(), QString());
    // The location menu: the client's own under their heading, which cannot be chosen.
    QQuickItem *location = find(u"machineLocationDropdown"_s);
    clickItem(location);
    QObject *popup = location->property("popup").value<QObject *>();
    QTRY_VERIFY(popup->property("opened").toBool());
    QQuickTest::qWaitForPolish(m_ui.window());
    QQuickItem *heading = find(u"dropdownItem_1"_s);
    QCOMPARE(heading->property("text").toString(), u"-- Client locations --"_s);
    clickItem(heading);
    QTest::qWait(100);
    QVERIFY(popup->property("visible").toBool());
    QCOMPARE(controller()->formLocation(), QString());
    clickItem(location);
    QTRY_VERIFY(!popup->property("visible").toBool());
    QVERIFY(controller()->isPanelOpen());
    choose(u"machineLocationDropdown"_s, u"Hall"_s);
    QCOMPARE(serial->property("text").toString(), u"uid:mt-1:C1:hall"_s);

    // The switch on: the field editable, empty, and required.
    QVERIFY(click(u"switchTileTitle"_s));
    QTRY_VERIFY(!serial->property("readOnly").toBool());
    QVERIFY(!serial->findChild<QQuickItem *>(u"textFieldSupportingText"_s)->isVisible());
    QVERIFY(click(u"switchTileTitle"_s));
    QTRY_VERIFY(serial->property("readOnly").toBool());

    QVERIFY(click(u"machineFormSaveButton"_s));
    QTRY_COMPARE(m_ui.server().requestsTo("POST", "/api/admin/machines").size(), 1);
    const JsonValue::Object body =
        JsonValue::parse(m_ui.server().requestsTo("POST", "/api/admin/machines").first().body).asObject();
    QCOMPARE(findMember(body, u"serial_number"_s)->asString(), u"uid:mt-1:C1:hall"_s);
    QTRY_COMPARE(SnackbarQueue::instance()->text(), u"Machine created"_s);
    QTRY_VERIFY(!find(u"machineFormPanel"_s));
}

void TestMachinesListUi::typedMachineSurvivesTheLoadAfterALostCreate() {
    QVERIFY(show());
    int posts = 0;
    m_ui.server().on("POST", "/api/admin/machines", [&posts](const TestServer::Request &) {
        return ++posts == 1 ? TestServer::Reply::dropped()
                            : TestServer::Reply::json(201, R"({"serial_number":"SN-LOST-1"})");
    });
    // The machines answer slowly: the load after the failure is seen.
    m_ui.server().on("GET", machinesPath, TestServer::Reply::json(200, machinesJson, 300));
    QVERIFY(click(u"newMachineButton"_s));
    QTRY_VERIFY(find(u"machineFormPanel"_s));
    QVERIFY(click(u"switchTileTitle"_s));
    QQuickItem *serial = find(u"serialField"_s);
    QTRY_VERIFY(!serial->property("readOnly").toBool());
    QVERIFY(m_ui.typeInto(u"serialField"_s, u"SN-LOST-1"_s));
    choose(u"machineTypeDropdown"_s, u"Espresso"_s);
    choose(u"machineClientDropdown"_s, u"Nordic Brew"_s);
    QVERIFY(click(u"machineFormSaveButton"_s));
    QTRY_COMPARE(SnackbarQueue::instance()->text(),
                 u"The server is temporarily unavailable. Please try again."_s);
    QTRY_VERIFY(controller()->isLoading());
    QTRY_VERIFY(!controller()->isLoading());

    // The panel is there again with what was typed and chosen.
    QTRY_VERIFY(find(u"machineFormPanel"_s));
    QCOMPARE(find(u"serialField"_s)->property("text").toString(), u"SN-LOST-1"_s);
    QCOMPARE(find(u"machineTypeDropdown"_s)->property("displayText").toString(), u"Espresso"_s);
    QCOMPARE(find(u"machineClientDropdown"_s)->property("displayText").toString(), u"Nordic Brew"_s);
    QVERIFY(m_ui.shoot(u"machines-create-answer-lost"_s));

    // Create again: the same key.
    QVERIFY(click(u"machineFormSaveButton"_s));
    QTRY_COMPARE(posts, 2);
    const QList<TestServer::Request> sent = m_ui.server().requestsTo("POST", "/api/admin/machines");
    QCOMPARE(sent[1].body, sent[0].body);
    QCOMPARE(sent[1].header("Idempotency-Key"), sent[0].header("Idempotency-Key"));
    QTRY_VERIFY(!find(u"machineFormPanel"_s));
}

void TestMachinesListUi::editAndUpdate() {
    QVERIFY(show());
    m_ui.server().onPrefix("PUT", "/api/admin/machines/",
                           [](const TestServer::Request &) { return TestServer::Reply::json(200, "{}"); });
    clickItem(card(u"SN-100"_s));
    QTRY_VERIFY(find(u"machineFormPanel"_s));
    QCOMPARE(text(u"panelTitle"_s), u"Edit machine"_s);
    QTRY_VERIFY(card(u"SN-100"_s)->property("selected").toBool());
    QCOMPARE(card(u"SN-100"_s)->property("borderWidth").toReal(), 2.0);
    QCOMPARE(card(u"SN-100"_s)->property("radius").toReal(), 8.0);
    QCOMPARE(find(u"machineFormSaveButton"_s)->property("text").toString(), u"Update"_s);
    QCOMPARE(find(u"machineTypeDropdown"_s)->property("displayText").toString(), u"Espresso"_s);
    QCOMPARE(find(u"machineLocationDropdown"_s)->property("displayText").toString(), u"Hall"_s);
    // The client changed to one that does not own Hall: the location goes.
    choose(u"machineClientDropdown"_s, u"Le Zinc <b>bold</b>"_s);
    QCOMPARE(find(u"machineLocationDropdown"_s)->property("displayText").toString(), u"None"_s);
    // "None" for the type.
    choose(u"machineTypeDropdown"_s, u"None"_s);
    QVERIFY(click(u"machineFormSaveButton"_s));
    QTRY_COMPARE(m_ui.server().requestsTo("PUT", "/api/admin/machines/SN-100").size(), 1);
    const JsonValue::Object body =
        JsonValue::parse(m_ui.server().requestsTo("PUT", "/api/admin/machines/SN-100").first().body)
            .asObject();
    QCOMPARE(findMember(body, u"machine_type_id"_s)->asString(), QString());
    QCOMPARE(findMember(body, u"site_location"_s)->asString(), QString());
    QCOMPARE(findMember(body, u"customer_id"_s)->asString(), u"C3"_s);
    QVERIFY(!findMember(body, u"serial_number"_s));
    QTRY_COMPARE(SnackbarQueue::instance()->text(), u"Machine updated"_s);

    // Tapping the selected card again closes the panel.
    QTRY_VERIFY(card(u"SN-200"_s));
    clickItem(card(u"SN-200"_s));
    QTRY_VERIFY(find(u"machineFormPanel"_s));
    clickItem(card(u"SN-200"_s));
    QTRY_VERIFY(!find(u"machineFormPanel"_s));
}

void TestMachinesListUi::deleteDialogCancelAndConfirm() {
    QVERIFY(show());
    m_ui.server().onPrefix("DELETE", "/api/admin/machines/",
                           [](const TestServer::Request &) { return TestServer::Reply::json(204, ""); });
    clickItem(card(u"SN-100"_s));
    QTRY_VERIFY(find(u"machineFormPanel"_s));
    // Cancel: nothing sent.
    clickItem(inCard(u"SN-200"_s, u"deleteMachineButton"_s));
    QTRY_VERIFY(find(u"confirmButton"_s));
    QCOMPARE(text(u"dialogTitle"_s), u"Confirm deletion"_s);
    QCOMPARE(text(u"confirmText"_s), u"Are you sure you want to delete the machine \"SN-200\"?"_s);
    QVERIFY(click(u"cancelButton"_s));
    QTRY_VERIFY(!find(u"confirmButton"_s));
    QTest::qWait(100);
    QVERIFY(m_ui.server().requestsTo("DELETE", "/api/admin/machines/SN-200").isEmpty());
    // Confirm: deleted, the panel on SN-100 stays.
    clickItem(inCard(u"SN-200"_s, u"deleteMachineButton"_s));
    QTRY_VERIFY(find(u"confirmButton"_s));
    QVERIFY(click(u"confirmButton"_s));
    QTRY_COMPARE(m_ui.server().requestsTo("DELETE", "/api/admin/machines/SN-200").size(), 1);
    QTRY_COMPARE(SnackbarQueue::instance()->text(), u"Machine deleted"_s);
    QTRY_VERIFY(find(u"machineFormPanel"_s));
    QCOMPARE(controller()->selectedSerial(), u"SN-100"_s);
}

void TestMachinesListUi::keysAndTheDiscardQuestion() {
    QVERIFY(show());
    // Ctrl+N: a new machine, the keys in its first field (the serial switched off: the type);
    // Escape without changes closes at once.
    QTest::keyClick(m_ui.window(), Qt::Key_N, Qt::ControlModifier);
    QTRY_VERIFY(find(u"machineFormPanel"_s));
    QVERIFY(!find(u"serialField"_s)->isEnabled());
    QTRY_VERIFY(find(u"machineTypeDropdown"_s)->hasActiveFocus());
    QVERIFY(find(u"machineTypeDropdown"_s)->property("visualFocus").toBool());
    QTest::keyClick(m_ui.window(), Qt::Key_Escape);
    QTRY_VERIFY(!find(u"machineFormPanel"_s));
    // With a change, Escape asks first; "Cancel" keeps the panel, "Discard" closes it.
    clickItem(card(u"SN-100"_s));
    QTRY_VERIFY(find(u"machineFormPanel"_s));
    choose(u"machineTypeDropdown"_s, u"Grinder"_s);
    QTest::keyClick(m_ui.window(), Qt::Key_Escape);
    QTRY_VERIFY(find(u"confirmButton"_s));
    QCOMPARE(text(u"dialogTitle"_s), u"Discard changes?"_s);
    QVERIFY(click(u"cancelButton"_s));
    QTRY_VERIFY(!find(u"confirmButton"_s));
    QVERIFY(find(u"machineFormPanel"_s));
    QTest::keyClick(m_ui.window(), Qt::Key_Escape);
    QTRY_VERIFY(find(u"confirmButton"_s));
    QVERIFY(click(u"confirmButton"_s));
    QTRY_VERIFY(!find(u"machineFormPanel"_s));
    // The closed panel keeps no focus.
    QVERIFY(!find(u"machineTypeDropdown"_s, false)->hasActiveFocus());

    // Ctrl+F: the search field has the focus, also from a dropdown of the open panel.
    clickItem(card(u"SN-100"_s));
    QTRY_VERIFY(find(u"machineFormPanel"_s));
    find(u"machineTypeDropdown"_s)->forceActiveFocus(Qt::TabFocusReason);
    QTest::keyClick(m_ui.window(), Qt::Key_F, Qt::ControlModifier);
    QTRY_VERIFY(find(u"machineSearchField"_s)->hasActiveFocus());
    // F5: loads again.
    m_ui.server().clearLog();
    QTest::keyClick(m_ui.window(), Qt::Key_F5);
    QTRY_COMPARE(m_ui.server().requestsTo("GET", machinesPath).size(), 1);
}

// With a change in the panel, another card, "New machine" and Ctrl+N ask first; only Discard
// opens the panel asked for. While the save runs, neither opens anything.
void TestMachinesListUi::anotherCardOrNewMachineAsksFirst() {
    QVERIFY(show());
    const auto discardAsked = [this] { return Ui::dialogOpen(m_ui.window(), u"discardChangesDialog"_s); };
    clickItem(card(u"SN-100"_s));
    QTRY_VERIFY(find(u"machineFormPanel"_s));
    choose(u"machineTypeDropdown"_s, u"Grinder"_s);

    // Another card: asked; Cancel keeps the panel with its change.
    clickItem(card(u"SN-200"_s));
    QTRY_VERIFY(discardAsked());
    QCOMPARE(text(u"dialogTitle"_s), u"Discard changes?"_s);
    QVERIFY(click(u"cancelButton"_s));
    QTRY_VERIFY(!discardAsked());
    QCOMPARE(controller()->selectedSerial(), u"SN-100"_s);
    QCOMPARE(find(u"machineTypeDropdown"_s)->property("displayText").toString(), u"Grinder"_s);
    // Again, and Discard: the card's panel.
    clickItem(card(u"SN-200"_s));
    QTRY_VERIFY(discardAsked());
    QVERIFY(click(u"confirmButton"_s));
    QTRY_COMPARE(find(u"serialField"_s)->property("text").toString(), u"SN-200"_s);
    QCOMPARE(find(u"machineLocationDropdown"_s)->property("displayText").toString(), u"Lobby"_s);
    QTRY_VERIFY(!discardAsked());

    // "New machine" with a change: asked; Discard opens the empty panel.
    choose(u"machineTypeDropdown"_s, u"Espresso"_s);
    QVERIFY(click(u"newMachineButton"_s));
    QTRY_VERIFY(discardAsked());
    QVERIFY(click(u"confirmButton"_s));
    QTRY_COMPARE(text(u"panelTitle"_s), u"New machine"_s);
    QCOMPARE(find(u"machineTypeDropdown"_s)->property("displayText").toString(), u"None"_s);
    QTRY_VERIFY(!discardAsked());
    // Ctrl+N with a client chosen: asked; Escape answers no and keeps it.
    choose(u"machineClientDropdown"_s, u"Nordic Brew"_s);
    QTest::keyClick(m_ui.window(), Qt::Key_N, Qt::ControlModifier);
    QTRY_VERIFY(discardAsked());
    QTest::keyClick(m_ui.window(), Qt::Key_Escape);
    QTRY_VERIFY(!discardAsked());
    QCOMPARE(find(u"machineClientDropdown"_s)->property("displayText").toString(), u"Nordic Brew"_s);

    // While the save runs: a card tapped says so and changes nothing; New machine is disabled.
    m_ui.server().on("POST", "/api/admin/machines",
                     TestServer::Reply::json(201, R"({"serial_number":"x"})", 1000));
    QVERIFY(click(u"machineFormSaveButton"_s));
    QTRY_VERIFY(find(u"buttonProgress"_s));
    QVERIFY(!find(u"newMachineButton"_s)->isEnabled());
    clickItem(card(u"SN-100"_s));
    QTRY_COMPARE(text(u"snackbarText"_s), u"A save is running: wait for it to end"_s);
    QVERIFY(!discardAsked());
    QVERIFY(controller()->isCreating());
    QCOMPARE(find(u"machineClientDropdown"_s)->property("displayText").toString(), u"Nordic Brew"_s);
    // Saved: the panel closes, New machine can be pressed again.
    QTRY_COMPARE(text(u"snackbarText"_s), u"Machine created"_s);
    QTRY_VERIFY(!find(u"machineFormPanel"_s));
    QTRY_VERIFY(find(u"newMachineButton"_s)->isEnabled());
}

void TestMachinesListUi::newMachineWaitsForTheLists_data() {
    QTest::addColumn<TestServer::Reply>("failure");
    QTest::addColumn<QString>("failureView");
    QTest::newRow("refused") << TestServer::Reply::json(500, R"({"error":"Database down"})")
                             << u"errorView"_s;
    QTest::newRow("server down") << TestServer::Reply::dropped() << u"connectionErrorWidget"_s;
}

void TestMachinesListUi::newMachineWaitsForTheLists() {
    QFETCH(TestServer::Reply, failure);
    QFETCH(QString, failureView);
    QVERIFY(show());
    QQuickItem *button = find(u"newMachineButton"_s);
    QVERIFY(button->isEnabled());

    // A failed load: the panel would open unseen behind the failure, without the clients, types
    // and locations it offers. Neither the button nor Ctrl+N opens it.
    m_ui.server().on("GET", machinesPath, failure);
    QVERIFY(click(u"refreshButton"_s));
    QTRY_VERIFY(find(failureView));
    QVERIFY(!button->isEnabled());
    clickItem(button);
    QTest::keyClick(m_ui.window(), Qt::Key_N, Qt::ControlModifier);
    QTest::qWait(100);
    QVERIFY(!controller()->isPanelOpen());

    // Nor while the lists load again.
    m_ui.server().on("GET", machinesPath, TestServer::Reply::json(200, machinesJson, 400));
    QVERIFY(click(u"retryButton"_s));
    QTRY_VERIFY(find(u"loadingIndicator"_s));
    QVERIFY(!button->isEnabled());
    QTest::keyClick(m_ui.window(), Qt::Key_N, Qt::ControlModifier);
    QVERIFY(!controller()->isPanelOpen());

    // Loaded: the panel opens beside the list, by the button and by Ctrl+N.
    QTRY_VERIFY(button->isEnabled());
    clickItem(button);
    QTRY_VERIFY(find(u"machineFormPanel"_s));
    QVERIFY(find(u"machinesListView"_s));
    QVERIFY(controller()->isCreating());
    QVERIFY(click(u"panelCloseButton"_s));
    QTRY_VERIFY(!find(u"machineFormPanel"_s));
    QTest::keyClick(m_ui.window(), Qt::Key_N, Qt::ControlModifier);
    QTRY_VERIFY(find(u"machineFormPanel"_s));
}

void TestMachinesListUi::theRoutedPage() {
    QVERIFY(show(pageQml.constData()));
    QCOMPARE(text(u"headerTitle"_s), u"Machines"_s);
    QVERIFY(!find(u"showMenuButton"_s));
    QCOMPARE(shownCards().size(), 5);
    // No machines at all: "No machines".
    m_ui.server().on("GET", machinesPath, TestServer::Reply::json(200, R"({"machines":[]})"));
    QTest::keyClick(m_ui.window(), Qt::Key_F5);
    QTRY_VERIFY(find(u"machinesEmptyState"_s));
    QCOMPARE(text(u"machinesEmptyText"_s), u"No machines"_s);
    QVERIFY(!find(u"machineCountPill"_s));
    const QStringList problems =
        Ui::emptyStateProblemsInEveryLook(m_ui.window(), u"machinesEmptyState"_s, u"machinesEmptyText"_s);
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u'\n')));
}

namespace {

// What a badge or a field mark shows on its pill.
QString pillText(const QQuickItem *badge) {
    const QQuickItem *label = badge ? badge->findChild<QQuickItem *>(u"levelBadgeCount"_s) : nullptr;
    return label ? label->property("text").toString() : QString();
}

// The pill's text reads whole and at 4.5:1 on its pill.
bool pillReads(const QQuickItem *badge) {
    const QQuickItem *label = badge ? badge->findChild<QQuickItem *>(u"levelBadgeCount"_s) : nullptr;
    const QQuickItem *pill = badge ? badge->findChild<QQuickItem *>(u"levelBadgePill"_s) : nullptr;
    return label && pill && label->width() >= label->property("implicitWidth").toReal() - 0.5 &&
           pill->width() >= label->width() && contrast(colorOf(label), colorOf(pill)) >= 4.5;
}

} // namespace

void TestMachinesListUi::badgesSayWhatIsWrongAndThePanelMarksIt() {
    QVERIFY(show());
    const QString temporary = u"uid:mt-default:generic:default"_s;
    const auto badge = [&](const QString &serial, const QString &name) {
        return inCard(serial, u"machineBadges"_s)->findChild<QQuickItem *>(name);
    };
    // Each badge names its problem; several of one badge: the first and "+1".
    QCOMPARE(pillText(badge(temporary, u"criticalBadge"_s)), u"Temporary serial"_s);
    QCOMPARE(pillText(badge(temporary, u"frictionBadge"_s)), u"No location"_s);
    QCOMPARE(pillText(badge(temporary, u"comfortBadge"_s)), u"No type"_s);
    QCOMPARE(pillText(badge(u"SN-300:2"_s, u"criticalBadge"_s)), u"Duplicate serial +1"_s);
    QVERIFY(pillReads(badge(temporary, u"criticalBadge"_s)));
    // The tooltip still tells the whole.
    QCOMPARE(badge(u"SN-300:2"_s, u"criticalBadge"_s)->property("toolTip").toString(),
             u"Duplicates:\nEspresso – Nordic Brew, Client deleted"_s);

    // The faulty machine's panel marks the serial, the type and the location, not the client.
    clickItem(card(temporary));
    QTRY_VERIFY(find(u"machineFormPanel"_s));
    QCOMPARE(pillText(find(u"serialMark"_s)), u"Temporary serial"_s);
    QCOMPARE(pillText(find(u"typeMark"_s)), u"No type"_s);
    QCOMPARE(pillText(find(u"locationMark"_s)), u"No location"_s);
    QVERIFY(!find(u"clientMark"_s, false)->isVisible());
    for (const QString &mark : {u"serialMark"_s, u"typeMark"_s, u"locationMark"_s}) {
        QVERIFY2(pillReads(find(mark)), qPrintable(mark));
        // Under its field, in the field's column.
        QVERIFY(find(mark)->x() >= 0);
    }
    QVERIFY(QQuickTest::qWaitForPolish(m_ui.window()));
    QVERIFY(find(u"typeMark"_s)->mapToScene({0, 0}).y() >
            find(u"machineTypeDropdown"_s)->mapToScene({0, find(u"machineTypeDropdown"_s)->height()}).y());
    // The level's colours: the serial's like a critical badge, the location's like a friction one.
    QCOMPARE(find(u"serialMark"_s)->property("level").toInt(), 0);
    QCOMPARE(find(u"locationMark"_s)->property("level").toInt(), 1);
    QCOMPARE(find(u"typeMark"_s)->property("level").toInt(), 2);

    // Each mark goes as the value picked or typed fixes it, before anything is saved.
    choose(u"machineTypeDropdown"_s, u"Espresso"_s);
    QTRY_VERIFY(!find(u"typeMark"_s, false)->isVisible());
    choose(u"machineLocationDropdown"_s, u"Lobby"_s);
    QTRY_VERIFY(!find(u"locationMark"_s, false)->isVisible());
    QVERIFY(click(u"serialKnownSwitch"_s));
    QTRY_VERIFY(controller()->serialKnown());
    clickItem(find(u"serialField"_s));
    QTest::keySequence(m_ui.window(), QKeySequence::SelectAll);
    typeText(u"SN-REAL"_s);
    QTRY_VERIFY(!find(u"serialMark"_s, false)->isVisible());
    // Unfixed, it comes back.
    choose(u"machineTypeDropdown"_s, u"None"_s);
    QTRY_COMPARE(pillText(find(u"typeMark"_s)), u"No type"_s);
    QVERIFY(m_ui.server().requestsTo("PUT", "/api/admin/machines/" + temporary.toUtf8()).isEmpty());

    // In French.
    Localization::instance()->setPreferredLanguages({u"fr-FR"_s});
    QTRY_COMPARE(pillText(find(u"typeMark"_s)), u"Sans type"_s);
    QTRY_COMPARE(badge(temporary, u"criticalBadge"_s)->property("label").toString(), u"Serial temporaire"_s);

    // A narrow row: the counts, within 200 pixels, the tooltip unchanged.
    m_ui.window()->resize(760, 760);
    QTRY_COMPARE(m_ui.window()->contentItem()->width(), 760.0);
    QVERIFY(QQuickTest::qWaitForPolish(m_ui.window()));
    QQuickItem *row = inCard(temporary, u"machineBadges"_s);
    QTRY_VERIFY(row->property("compact").toBool());
    QCOMPARE(pillText(badge(temporary, u"criticalBadge"_s)), u"1"_s);
    QCOMPARE(pillText(badge(u"SN-300:2"_s, u"criticalBadge"_s)), u"2"_s);
    QVERIFY(row->parentItem()->width() <= 200);
    QCOMPARE(badge(temporary, u"criticalBadge"_s)->property("toolTip").toString(),
             u"Appliquer le vrai n° de série"_s);
    QVERIFY(inCard(temporary, u"machineTitle"_s)->width() > 0);

    // How it looks: the faulty machine open with its marks, and the narrow list's counts.
    QVERIFY(m_ui.forEachLook([&](bool, const QString &) {
        QVERIFY(show());
        clickItem(card(temporary));
        QTRY_VERIFY(find(u"serialMark"_s));
        for (const QString &mark : {u"serialMark"_s, u"typeMark"_s, u"locationMark"_s})
            QVERIFY2(pillReads(find(mark)), qPrintable(mark));
        for (const QString &name : {u"criticalBadge"_s, u"frictionBadge"_s, u"comfortBadge"_s})
            QVERIFY2(pillReads(badge(temporary, name)), qPrintable(name));
        // The row does not overflow: the badges end before the delete button, the title keeps
        // its room (with short texts, 140 pixels).
        const auto rowFits = [&] {
            QQuickItem *row = inCard(temporary, u"machineBadges"_s);
            QQuickItem *remove = inCard(temporary, u"deleteMachineButton"_s);
            const qreal badgesEnd = row->mapToItem(remove->parentItem(), {row->width(), 0}).x();
            const qreal title = inCard(temporary, u"machineTitle"_s)->width();
            return badgesEnd <= remove->x() && title >= (row->property("compact").toBool() ? 40 : 140);
        };
        QVERIFY(QQuickTest::qWaitForPolish(m_ui.window()));
        QVERIFY(rowFits());
        QVERIFY(m_ui.shoot(u"machines-panel-marks"_s));
        m_ui.window()->resize(760, 760);
        QTRY_VERIFY(inCard(temporary, u"machineBadges"_s)->property("compact").toBool());
        QVERIFY(QQuickTest::qWaitForPolish(m_ui.window()));
        QVERIFY(rowFits());
        QVERIFY(m_ui.shoot(u"machines-narrow-badges"_s));
    }));
}

void TestMachinesListUi::looksInBothThemesAndLanguages() {
    const auto shoot = [&](const QString &scene) { QVERIFY(m_ui.shoot(scene)); };
    QVERIFY(m_ui.forEachLook([&](bool, const QString &) {
        QVERIFY(show());
        // No message of the look before (its save's) over this one.
        SnackbarQueue::instance()->clear();
        // The subtitle reads at 4.5:1 on its card.
        QQuickItem *subtitle = inCard(u"SN-200"_s, u"machineSubtitle"_s);
        const QColor cardColour = card(u"SN-200"_s)->property("color").value<QColor>();
        QVERIFY2(contrast(colorOf(subtitle), cardColour) >= 4.5, qPrintable(colorOf(subtitle).name()));

        // The list with one machine open in the panel, the chip on.
        clickItem(card(u"SN-100"_s));
        QTRY_VERIFY(find(u"machineFormPanel"_s));
        QVERIFY(click(u"badgeFilterChip"_s));
        QTRY_COMPARE(shownCards().size(), 2);
        QVERIFY(click(u"badgeFilterChip"_s));
        QTRY_COMPARE(shownCards().size(), 5);
        // What fits reads whole: the titles, the cards' lines, the panel's switch; the selected
        // card's title at 4.5:1 on its tint; the long client name cut on one line.
        const auto whole = [](const QQuickItem *item) {
            return item && !item->property("truncated").toBool();
        };
        QVERIFY(whole(find(u"headerTitle"_s)));
        QVERIFY(whole(find(u"panelTitle"_s)));
        QVERIFY(whole(find(u"switchTileTitle"_s)));
        QVERIFY(whole(find(u"switchTileSubtitle"_s)));
        QVERIFY(whole(inCard(u"SN-100"_s, u"machineTitle"_s)));
        QVERIFY(whole(inCard(u"SN-100"_s, u"machineSubtitle"_s)));
        QTRY_VERIFY(card(u"SN-100"_s)->property("selected").toBool());
        QVERIFY(contrast(colorOf(inCard(u"SN-100"_s, u"machineTitle"_s)), colorOf(card(u"SN-100"_s))) >= 4.5);
        QVERIFY(contrast(colorOf(inCard(u"SN-100"_s, u"machineSubtitle"_s)), colorOf(card(u"SN-100"_s))) >=
                4.5);
        QQuickItem *longClient = inCard(u"SN-200"_s, u"machineSubtitle"_s);
        QVERIFY(longClient->property("truncated").toBool());
        QCOMPARE(longClient->property("lineCount").toInt(), 1);
        shoot(u"machines-list"_s);

        // A new machine with its location menu open.
        QVERIFY(click(u"newMachineButton"_s));
        choose(u"machineClientDropdown"_s, u"Nordic Brew"_s);
        QQuickItem *location = find(u"machineLocationDropdown"_s);
        clickItem(location);
        QObject *popup = location->property("popup").value<QObject *>();
        QTRY_VERIFY(popup->property("opened").toBool());
        // The headings read at 4.5:1 on the menu.
        QObject *menu = popup->property("background").value<QObject *>();
        for (const QString &heading : {u"dropdownItem_1"_s, u"dropdownItem_4"_s}) {
            QQuickItem *label = find(heading)->findChild<QQuickItem *>(u"dropdownEntryText"_s);
            QVERIFY2(contrast(colorOf(label), colorOf(menu)) >= 4.5, qPrintable(colorOf(label).name()));
        }
        shoot(u"machines-new-location-menu"_s);
        clickItem(location);
        QTRY_VERIFY(!popup->property("visible").toBool());

        // The chip on, a badge's tooltip, the deletion question.
        QVERIFY(click(u"badgeFilterChip"_s));
        QTRY_COMPARE(shownCards().size(), 2);
        QQuickItem *badge =
            inCard(u"SN-300:2"_s, u"machineBadges"_s)->findChild<QQuickItem *>(u"criticalBadge"_s);
        hover(badge);
        QTRY_VERIFY(badge->findChild<QObject *>(u"levelBadgeToolTip"_s)->property("opened").toBool());
        shoot(u"machines-badge-filter"_s);
        clickItem(inCard(u"SN-300:2"_s, u"deleteMachineButton"_s));
        QTRY_VERIFY(find(u"confirmButton"_s));
        shoot(u"machines-delete-dialog"_s);
        QVERIFY(click(u"cancelButton"_s));
        QTRY_VERIFY(!find(u"confirmButton"_s));

        // The new machine's panel, with its client chosen: the question before dropping it, then
        // the panel while its save runs, its close button and Cancel disabled.
        QTest::keyClick(m_ui.window(), Qt::Key_Escape);
        QTRY_VERIFY(Ui::dialogOpen(m_ui.window(), u"discardChangesDialog"_s));
        QCOMPARE(text(u"dialogTitle"_s), Localization::instance()->app()->discardChangesTitle());
        QVERIFY(whole(find(u"confirmButton"_s)->findChild<QQuickItem *>(u"buttonLabel"_s)));
        QVERIFY(whole(find(u"cancelButton"_s)->findChild<QQuickItem *>(u"buttonLabel"_s)));
        shoot(u"machines-discard-dialog"_s);
        QVERIFY(click(u"cancelButton"_s));
        QTRY_VERIFY(!Ui::dialogOpen(m_ui.window(), u"discardChangesDialog"_s));
        m_ui.server().on("POST", "/api/admin/machines",
                         TestServer::Reply::json(201, R"({"serial_number":"x"})", 1500));
        QVERIFY(click(u"machineFormSaveButton"_s));
        QTRY_VERIFY(find(u"buttonProgress"_s));
        QVERIFY(!find(u"panelCloseButton"_s)->isEnabled());
        QVERIFY(!find(u"machineFormCancelButton"_s)->isEnabled());
        shoot(u"machines-panel-saving"_s);
        QTRY_VERIFY(!find(u"machineFormPanel"_s));
        // The load after the save hides the list until it ends.
        QTRY_VERIFY(!controller()->isLoading());
        // The save's reload: the list and its chip are back once it is in.
        QTRY_VERIFY(find(u"badgeFilterChip"_s));

        // A search that finds nothing in the smallest window, the facets' counts following it.
        m_ui.window()->resize(650, 600);
        // Once the reload after the save has shown the list again.
        QTRY_VERIFY(find(u"badgeFilterChip"_s));
        QTRY_VERIFY(find(u"machinesListView"_s));
        QVERIFY(click(u"badgeFilterChip"_s));
        QVERIFY(click(u"machineSearchField"_s));
        typeText(u"zzz"_s);
        QTRY_VERIFY(find(u"machinesEmptyState"_s));
        const QString problem =
            Ui::emptyStateProblem(m_ui.window(), u"machinesEmptyState"_s, u"machinesEmptyText"_s);
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
        shoot(u"machines-no-results"_s);
    }));
}

void TestMachinesListUi::sortFromTheHeader() {
    const QString uid = u"uid:mt-default:generic:default"_s;
    QVERIFY(m_ui.forEachLook([&](bool, const QString &) {
        QVERIFY(show());
        const AppLocalizations *texts = Localization::instance()->app();
        QQuickItem *menu = find(u"sortDropdown"_s);
        QQuickItem *direction = find(u"sortDirectionButton"_s);
        QVERIFY(menu && direction);
        // Each order's name reads whole in the closed menu.
        for (const DropdownEntry &entry : controller()->sortEntries()->entries()) {
            choose(u"sortDropdown"_s, entry.text);
            QTRY_COMPARE(menu->property("displayText").toString(), entry.text);
            const QStringList cut = Ui::cutTexts(find(u"machineSortControl"_s));
            QVERIFY2(cut.isEmpty(), qPrintable(cut.join(u'\n')));
        }
        choose(u"sortDropdown"_s, texts->sortDefault());
        QCOMPARE(menu->property("label").toString(), texts->sortBy());
        QCOMPARE(menu->property("displayText").toString(), texts->sortDefault());
        // The default order has no other direction.
        QVERIFY(!direction->isEnabled());
        QCOMPARE(shownCards(), (QStringList{uid, u"SN-300:2"_s, u"SN-100"_s, u"SN-300"_s, u"SN-200"_s}));

        choose(u"sortDropdown"_s, texts->serialNumber());
        QTRY_COMPARE(shownCards(), (QStringList{u"SN-100"_s, u"SN-200"_s, u"SN-300"_s, u"SN-300:2"_s, uid}));
        QCOMPARE(menu->property("displayText").toString(), texts->serialNumber());
        QVERIFY(direction->isEnabled());
        QCOMPARE(direction->property("toolTip").toString(), texts->sortAscending());

        // The direction by keyboard: Tab from the menu to the button, its focus ring shown,
        // Space turns the order round.
        menu->forceActiveFocus(Qt::TabFocusReason);
        QTest::keyClick(m_ui.window(), Qt::Key_Tab);
        QTRY_VERIFY(direction->hasActiveFocus());
        QVERIFY(direction->findChild<QQuickItem *>(u"focusRing"_s)->isVisible());
        QTest::keyClick(m_ui.window(), Qt::Key_Space);
        QTRY_COMPARE(shownCards(), (QStringList{uid, u"SN-300:2"_s, u"SN-300"_s, u"SN-200"_s, u"SN-100"_s}));
        QCOMPARE(direction->property("toolTip").toString(), texts->sortDescending());

        // Problems keep the direction: the machines without any first; then ascending, the
        // duplicate (two critical entries) before the temporary serial (one, with the others).
        choose(u"sortDropdown"_s, texts->sortProblems());
        QTRY_COMPARE(shownCards(), (QStringList{u"SN-100"_s, u"SN-300"_s, u"SN-200"_s, uid, u"SN-300:2"_s}));
        clickItem(direction);
        QTRY_COMPARE(shownCards(), (QStringList{u"SN-300:2"_s, uid, u"SN-100"_s, u"SN-300"_s, u"SN-200"_s}));

        // Beside an open panel, the menu open over the list: what it offers reads whole.
        clickItem(card(u"SN-100"_s));
        QTRY_VERIFY(find(u"machineFormPanel"_s));
        QCOMPARE(shownCards().first(), u"SN-300:2"_s);
        clickItem(menu);
        QObject *popup = menu->property("popup").value<QObject *>();
        QTRY_VERIFY(popup->property("opened").toBool());
        QQuickTest::qWaitForPolish(m_ui.window());
        for (int row = 0; row < 6; ++row) {
            QQuickItem *label = find(u"dropdownItem_"_s + QString::number(row))
                                    ->findChild<QQuickItem *>(u"dropdownEntryText"_s);
            QVERIFY2(label && !label->property("truncated").toBool(), qPrintable(QString::number(row)));
        }
        QVERIFY(m_ui.shoot(u"machines-sort-menu"_s));
        QTest::keyClick(m_ui.window(), Qt::Key_Escape);
        QTRY_VERIFY(!popup->property("visible").toBool());
        QVERIFY(!menu->property("displayText").toString().isEmpty());
        QVERIFY(m_ui.shoot(u"machines-sorted"_s));
    }));
}

// Creates main(), which calls initMain() and then runs the slots. The moc output is included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestMachinesListUi)
#include "tst_machines_list_ui.moc"
