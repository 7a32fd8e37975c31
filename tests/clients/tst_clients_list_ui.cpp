// The clients list's real QML in a window on the display, against a loopback main server, driven
// like a user: the header with its count and tooltips, search, the badge filter chip, the
// badges' short texts, selecting a card, the marks of the panel form's faulty fields, the delete
// dialog, New client, the keys (Ctrl+F, Ctrl+N, F5, Escape), the empty and failed states, the
// "/clients" page; and pictures of it in both themes and both languages; the order chosen in the
// header, with its menu pictured.

#include "core/theme/app_theme.h"
#include "features/clients/controllers/clients_list_controller.h"
#include "l10n/app_localizations.h"
#include "l10n/localization.h"
#include "ui_fixture.h"
#include "widgets/snackbar_queue.h"

#include <QPointer>
#include <QtTest>

#include <cmath>

using namespace Qt::StringLiterals;

namespace {

const QByteArray clientsJson = R"({"clients":[
  {"customer_id":"acme","name":"Acme Corporation","email":"contact@acme.fr","phone_number":"+33140000000",
   "address":"1 rue de la Paix","latitude":48.8566,"longitude":2.3522},
  {"customer_id":"cafe-du-port","name":"Café du Port","phone_number":"02 98 00 00 00","latitude":48.38,"longitude":-4.49},
  {"customer_id":"zinc","name":"Le Zinc <b>bold</b>","address":"2 place du Marché"},
  {"customer_id":"old","name":"Old Client","deleted_at":"2025-01-05T14:07:00.000Z"},
  {"customer_id":"garage","name":"Garage 24/7 with a name long enough to be cut at the end of its card, surely","email":"atelier@garage.fr","latitude":1,"longitude":2},
  {"customer_id":"hotel","name":"Hôtel Dupont","email":"","latitude":43.3,"longitude":5.4}
]})";
const QByteArray locationsJson = R"({"site_locations":[
  {"slug":"site:kitchen","name":"Kitchen"},
  {"slug":"acme:hall","name":"Hall","customer_id":"acme"},
  {"slug":"acme:bar","name":"Bar","customer_id":"acme"},
  {"slug":"zinc:terrace","name":"Terrace","customer_id":"zinc"}]})";
const QByteArray signatoriesJson = R"({"signatories":[
  {"slug":"jean","customer_id":"acme","name":"Jean Dupont"},
  {"slug":"paul","customer_id":"hotel","name":"Paul"}]})";

const QByteArray clientsPath = "/api/clients/export";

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

    ClientsListContent {
        objectName: "clientsScreen"
        anchors.fill: parent
        focus: true
        sidebarVisible: root.sidebarVisible
        showMenuAction: () => root.menuCalls++
    }
    Snackbar {}
}
)";

const QByteArray pageQml = Ui::pageHost("ClientsListScreen");

using Ui::contrast;

} // namespace

Q_DECLARE_METATYPE(TestServer::Reply)

class TestClientsListUi : public QObject {
    Q_OBJECT

public:
    static void initMain() { qputenv("QT_QUICK_CONTROLS_STYLE", "Material"); }

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void headerCountAndTooltips();
    void searchAndBadgeFilter();
    void selectingACardOpensThePanelBeside();
    void deleteDialogCancelAndConfirm();
    void newClientAndEscape();
    void anotherCardOrNewClientAsksFirst();
    void newClientWaitsForTheList_data();
    void newClientWaitsForTheList();
    void typedClientSurvivesTheLoadAfterALostCreate();
    void refreshDiscardsANameTypedInATab();
    void keys();
    void keyboardWalksTheListAsOneTabStop();
    void keyboardDeletionAndTheNewClientForm();
    void emptyAndFailedStates();
    void menuButtonAndTheRoutedPage();
    void looksInBothThemesAndLanguages();
    void badgesSayWhatIsWrongAndTheFormMarksIt();
    void sortFromTheHeader();
    void keyboardFocusInBothThemesAndLanguages();

private:
    QQuickWindow *show(const char *qml = windowQml);
    QQuickItem *find(const QString &name) const { return m_ui.find(name); }
    QString text(const QString &name) const { return m_ui.text(name); }
    bool click(const QString &name) { return m_ui.click(name); }
    void clickItem(QQuickItem *item);
    void hover(QQuickItem *item) { m_ui.hover(item); }
    void typeText(const QString &text) { Ui::typeText(m_ui.window(), text); }
    QQuickItem *card(const QString &customerId) const { return find(u"clientCard_"_s + customerId); }
    ClientsListController *controller() const;
    void serveLists();
    QStringList shownCards() const;
    // Opens the dropdown of that name and clicks its entry showing text.
    void choose(const QString &dropdown, const QString &entryText);
    // The objectName of the item with the keyboard focus.
    QString focused() const;
    // Whether the keys are inside the item of that name.
    bool keysWithin(const QString &name) const;
    void key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(m_ui.window(), key, modifiers);
    }

    UiFixture m_ui;
};

void TestClientsListUi::initTestCase() {
    QVERIFY(m_ui.start());
    QVERIFY(!AppTheme::instance()->isDark());
}

void TestClientsListUi::init() {
    m_ui.beginTest();
    serveLists();
}

void TestClientsListUi::cleanup() {
    m_ui.endTest();
}

void TestClientsListUi::cleanupTestCase() {
    m_ui.finish();
}

void TestClientsListUi::serveLists() {
    m_ui.server().on("GET", clientsPath, TestServer::Reply::json(200, clientsJson));
    m_ui.server().on("GET", "/api/enums/export", TestServer::Reply::json(200, locationsJson));
    m_ui.server().on("GET", "/api/signatories/export", TestServer::Reply::json(200, signatoriesJson));
    // What a selected client's panel shows of its machines and visits.
    m_ui.server().on(
        "GET", "/api/machines/export",
        TestServer::Reply::json(200, R"({"machines":[{"serial_number":"SN-1","customer_id":"acme"},
                         {"serial_number":"SN-2","customer_id":"acme"}]})"));
    m_ui.server().on("GET", "/api/visits", TestServer::Reply::json(200, R"({"total":1,"visits":[{"id":"v1",
        "visit_date":"2025-03-12T09:30:00","customer_id":"acme","machine_serial_number":"SN-1",
        "technician_name":"Marie","intervention_type":"Repair"}]})"));
}

QQuickWindow *TestClientsListUi::show(const char *qml) {
    // Loaded: the cards are there.
    return m_ui.show(qml, {}, {u"clientsListView"_s, u"clientsEmptyState"_s});
}

ClientsListController *TestClientsListUi::controller() const {
    QQuickItem *screen = find(u"clientsScreen"_s);
    if (!screen)
        screen = find(u"clientsListContent"_s);
    return screen ? screen->property("clients").value<ClientsListController *>() : nullptr;
}

void TestClientsListUi::clickItem(QQuickItem *item) {
    QVERIFY(item);
    Ui::clickItem(m_ui.window(), item);
}

// The customer IDs of the cards on screen, top to bottom.
QStringList TestClientsListUi::shownCards() const {
    QQuickItem *list = find(u"clientsListView"_s);
    if (!list)
        return {};
    QList<QQuickItem *> cards;
    const auto collect = [&cards](auto &&self, QQuickItem *item) -> void {
        for (QQuickItem *child : item->childItems()) {
            if (child->objectName().startsWith(u"clientCard_"_s) && child->isVisible())
                cards << child;
            else
                self(self, child);
        }
    };
    collect(collect, list);
    std::sort(cards.begin(), cards.end(), [](QQuickItem *a, QQuickItem *b) { return a->y() < b->y(); });
    QStringList ids;
    for (QQuickItem *card : cards)
        ids << card->objectName().mid(11);
    return ids;
}

QString TestClientsListUi::focused() const {
    QQuickItem *item = m_ui.window()->activeFocusItem();
    return item ? item->objectName() : QString();
}

bool TestClientsListUi::keysWithin(const QString &name) const {
    for (QQuickItem *item = m_ui.window()->activeFocusItem(); item; item = item->parentItem()) {
        if (item->objectName() == name)
            return true;
    }
    return false;
}

void TestClientsListUi::headerCountAndTooltips() {
    QVERIFY(show());
    QCOMPARE(text(u"headerTitle"_s), u"Clients"_s);
    QCOMPARE(text(u"countPillText"_s), u"5"_s);
    QCOMPARE(find(u"newClientButton"_s)->property("toolTip").toString(), u"New client (Ctrl+N)"_s);
    QCOMPARE(find(u"refreshButton"_s)->property("toolTip").toString(), u"Refresh (F5)"_s);
    QCOMPARE(find(u"exportButton"_s)->property("toolTip").toString(), u"Export... (Ctrl+E)"_s);
    // The whole title, the pill right after it, the buttons at the end.
    QQuickItem *title = find(u"headerTitle"_s);
    QVERIFY(!title->property("truncated").toBool());
    QQuickItem *pill = find(u"clientCountPill"_s);
    const qreal titleEnd = title->mapToScene(QPointF(title->width(), 0)).x();
    const qreal pillStart = pill->mapToScene(QPointF(0, 0)).x();
    QVERIFY2(pillStart >= titleEnd && pillStart - titleEnd <= 16,
             qPrintable(QString::number(pillStart - titleEnd)));
    QVERIFY(find(u"newClientButton"_s)->mapToScene(QPointF(0, 0)).x() > m_ui.window()->width() - 160);
    QVERIFY(!find(u"showMenuButton"_s));

    Localization::instance()->setPreferredLanguages({u"fr-FR"_s});
    QCOMPARE(find(u"newClientButton"_s)->property("toolTip").toString(), u"Nouveau client (Ctrl+N)"_s);
    QCOMPARE(find(u"refreshButton"_s)->property("toolTip").toString(), u"Actualiser (F5)"_s);
    QCOMPARE(find(u"exportButton"_s)->property("toolTip").toString(), u"Exporter... (Ctrl+E)"_s);
    QCOMPARE(find(u"clientSearchField"_s)->property("placeholderText").toString(), u"Rechercher..."_s);

    // The tooltip shows on hover.
    hover(find(u"newClientButton"_s));
    QObject *tip = find(u"newClientButton"_s)->findChild<QObject *>(u"iconButtonToolTip"_s);
    QVERIFY(tip);
    QTRY_VERIFY(tip->property("opened").toBool());
    QCOMPARE(tip->property("text").toString(), u"Nouveau client (Ctrl+N)"_s);
}

void TestClientsListUi::searchAndBadgeFilter() {
    QVERIFY(show());
    QCOMPARE(shownCards(), (QStringList{u"acme"_s, u"cafe-du-port"_s, u"zinc"_s, u"garage"_s, u"hotel"_s}));
    QCOMPARE(text(u"searchFieldSuffix"_s), u"5"_s);
    // Server text as plain text, never markup.
    QQuickItem *zincName = card(u"zinc"_s)->findChild<QQuickItem *>(u"clientName"_s);
    QCOMPARE(zincName->property("text").toString(), u"Le Zinc <b>bold</b>"_s);
    QCOMPARE(zincName->property("textFormat").toInt(), int(Qt::PlainText));
    // A two-line card without contact line, a three-line one with it.
    QVERIFY(!card(u"zinc"_s)->findChild<QQuickItem *>(u"clientContactLine"_s)->isVisible());
    QCOMPARE(card(u"acme"_s)->findChild<QQuickItem *>(u"clientContactLine"_s)->property("text").toString(),
             u"contact@acme.fr • +33140000000"_s);
    QVERIFY(card(u"acme"_s)->height() > card(u"zinc"_s)->height());
    // Counts and badges.
    QCOMPARE(card(u"acme"_s)->findChild<QQuickItem *>(u"locationCount"_s)->property("text").toString(),
             u"2"_s);
    QCOMPARE(card(u"acme"_s)->findChild<QQuickItem *>(u"signatoryCount"_s)->property("text").toString(),
             u"1"_s);
    QVERIFY(!card(u"acme"_s)->findChild<QQuickItem *>(u"clientBadges"_s)->isVisible());
    QQuickItem *zincBadges = card(u"zinc"_s)->findChild<QQuickItem *>(u"clientBadges"_s);
    QVERIFY(zincBadges->isVisible());
    QCOMPARE(zincBadges->findChild<QQuickItem *>(u"frictionBadge"_s)->property("toolTip").toString(),
             u"GPS"_s);
    QCOMPARE(zincBadges->findChild<QQuickItem *>(u"comfortBadge"_s)->property("count").toInt(), 2);
    QCOMPARE(zincBadges->findChild<QQuickItem *>(u"comfortBadge"_s)->property("toolTip").toString(),
             u"Phone, Email"_s);

    // The chip: the clients with badges among those matching the search.
    QQuickItem *chip = find(u"badgeFilterChip"_s);
    QVERIFY(chip);
    QCOMPARE(chip->property("text").toString(), u"4"_s);
    QVERIFY(!chip->property("checked").toBool());

    // Typing searches at each key.
    QVERIFY(click(u"clientSearchField"_s));
    typeText(u"du"_s);
    QTRY_COMPARE(shownCards(), (QStringList{u"cafe-du-port"_s, u"zinc"_s, u"hotel"_s}));
    QCOMPARE(text(u"searchFieldSuffix"_s), u"3"_s);
    QCOMPARE(text(u"countPillText"_s), u"5"_s); // all clients, whatever the search
    QCOMPARE(find(u"badgeFilterChip"_s)->property("text").toString(), u"3"_s);

    // The chip on: orange, white label and icon, no check mark.
    QVERIFY(click(u"badgeFilterChip"_s));
    QVERIFY(controller()->badgeFilter());
    QTRY_COMPARE(shownCards(), (QStringList{u"cafe-du-port"_s, u"zinc"_s, u"hotel"_s}));
    const QColor orange =
        chip->property("background").value<QQuickItem *>()->property("color").value<QColor>();
    QCOMPARE(orange, QColor(0xA84300));
    const QColor label = chip->findChild<QQuickItem *>(u"chipLabel"_s)->property("color").value<QColor>();
    QCOMPARE(label, QColor(Qt::white));
    QVERIFY2(contrast(label, orange) >= 4.5, qPrintable(QString::number(contrast(label, orange))));
    QVERIFY(!chip->property("showsCheckMark").toBool());

    // A search that leaves no client with badges hides the chip and lists nothing.
    QQuickItem *field = find(u"clientSearchField"_s);
    field->forceActiveFocus();
    QTest::keyClick(m_ui.window(), Qt::Key_A, Qt::ControlModifier);
    typeText(u"ACME"_s);
    QTRY_VERIFY(!find(u"badgeFilterChip"_s));
    QCOMPARE(text(u"clientsEmptyText"_s), u"No results for this search"_s);
    QVERIFY(!find(u"clientsListView"_s));
    // Centred in the list, on one line where it fits, never cut inside a word.
    const QStringList problems =
        Ui::emptyStateProblemsInEveryLook(m_ui.window(), u"clientsEmptyState"_s, u"clientsEmptyText"_s);
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u'\n')));
    QCOMPARE(text(u"searchFieldSuffix"_s), u"0"_s);
    // Cleared: the chip is back, still on.
    QTest::keyClick(m_ui.window(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(m_ui.window(), Qt::Key_Backspace);
    QTRY_VERIFY(find(u"badgeFilterChip"_s));
    QVERIFY(find(u"badgeFilterChip"_s)->property("checked").toBool());
    QCOMPARE(shownCards(), (QStringList{u"cafe-du-port"_s, u"zinc"_s, u"garage"_s, u"hotel"_s}));
    QVERIFY(click(u"badgeFilterChip"_s));
    QVERIFY(!controller()->badgeFilter());
    QTRY_COMPARE(shownCards().size(), 5);
}

void TestClientsListUi::selectingACardOpensThePanelBeside() {
    QVERIFY(show());
    QVERIFY(!find(u"clientDetailPanel"_s));
    QQuickItem *pane = find(u"clientsListPane"_s);
    QCOMPARE(pane->width(), find(u"clientsMasterDetail"_s)->width());

    clickItem(card(u"acme"_s));
    QTRY_VERIFY(find(u"clientDetailPanel"_s));
    QCOMPARE(controller()->selectedCustomerId(), u"acme"_s);
    QTRY_COMPARE(text(u"clientNameField"_s), u"Acme Corporation"_s); // the panel's form, filled
    // List and panel share the width equally, a divider between them.
    QVERIFY(QQuickTest::qWaitForPolish(m_ui.window()));
    QQuickItem *slot = find(u"clientPanelSlot"_s);
    QVERIFY(find(u"clientsDivider"_s));
    QVERIFY(std::abs(pane->width() - slot->width()) <= 1);
    QCOMPARE(pane->width() + 1 + slot->width(), find(u"clientsMasterDetail"_s)->width());
    // The selected card: primary container, 2-pixel primary outline.
    const ColorScheme colors = AppTheme::instance()->current().colors;
    QTRY_COMPARE(card(u"acme"_s)->property("color").value<QColor>(), colors.primaryContainer);
    QCOMPARE(card(u"acme"_s)->property("borderWidth").toReal(), 2.0);
    QCOMPARE(card(u"acme"_s)->property("borderColor").value<QColor>(), colors.primary);
    QCOMPARE(card(u"zinc"_s)->property("borderWidth").toReal(), 0.0);

    // Another card replaces the panel by a new one.
    QPointer<QQuickItem> firstPanel = find(u"clientDetailPanel"_s);
    clickItem(card(u"zinc"_s));
    QTRY_COMPARE(text(u"clientNameField"_s), u"Le Zinc <b>bold</b>"_s);
    QTRY_VERIFY(!firstPanel);

    // The selected card again: the panel closes; once more: it opens.
    clickItem(card(u"zinc"_s));
    QTRY_VERIFY(!find(u"clientDetailPanel"_s));
    QTRY_COMPARE(pane->width(), find(u"clientsMasterDetail"_s)->width());
    clickItem(card(u"zinc"_s));
    QTRY_VERIFY(find(u"clientDetailPanel"_s));

    // A load hides the panel and shows a new one for the same client afterwards.
    QPointer<QQuickItem> panel = find(u"clientDetailPanel"_s);
    m_ui.server().on("GET", clientsPath, TestServer::Reply::json(200, clientsJson, 300));
    controller()->loadClients();
    QTRY_VERIFY(find(u"loadingIndicator"_s));
    QVERIFY(!find(u"clientDetailPanel"_s));
    QTRY_VERIFY(find(u"clientDetailPanel"_s));
    QVERIFY(!panel);
    QCOMPARE(text(u"clientNameField"_s), u"Le Zinc <b>bold</b>"_s);

    // The panel's close button.
    QVERIFY(click(u"panelCloseButton"_s));
    QTRY_VERIFY(!find(u"clientDetailPanel"_s));
    QVERIFY(!controller()->isPanelOpen());
}

void TestClientsListUi::deleteDialogCancelAndConfirm() {
    m_ui.server().on("DELETE", "/api/admin/clients/hotel", TestServer::Reply::json(204, {}));
    QVERIFY(show());
    clickItem(card(u"hotel"_s));
    QTRY_VERIFY(find(u"clientDetailPanel"_s));
    QQuickItem *remove = card(u"hotel"_s)->findChild<QQuickItem *>(u"deleteClientButton"_s);
    QCOMPARE(remove->property("toolTip").toString(), u"Delete"_s);

    // Cancel: nothing sent, the selection untouched.
    clickItem(remove);
    QTRY_VERIFY(find(u"confirmButton"_s));
    QCOMPARE(text(u"dialogTitle"_s), u"Confirm deletion"_s);
    QCOMPARE(text(u"confirmText"_s), u"Are you sure you want to delete the client \"Hôtel Dupont\"?\n\n"
                                     u"This will also delete all associated machines and signatories."_s);
    QCOMPARE(text(u"confirmButton"_s), u"Delete"_s);
    QCOMPARE(text(u"cancelButton"_s), u"Cancel"_s);
    QVERIFY(click(u"cancelButton"_s));
    QTRY_VERIFY(!find(u"confirmButton"_s));
    QTest::qWait(100);
    QVERIFY(m_ui.server().requestsTo("DELETE", "/api/admin/clients/hotel").isEmpty());
    QCOMPARE(controller()->selectedCustomerId(), u"hotel"_s);

    // Escape dismisses the dialog (a no), and leaves the panel open.
    clickItem(card(u"hotel"_s)->findChild<QQuickItem *>(u"deleteClientButton"_s));
    QTRY_VERIFY(find(u"confirmButton"_s));
    QTest::keyClick(m_ui.window(), Qt::Key_Escape);
    QTRY_VERIFY(!find(u"confirmButton"_s));
    QVERIFY(controller()->isPanelOpen());
    QVERIFY(m_ui.server().requestsTo("DELETE", "/api/admin/clients/hotel").isEmpty());

    // Confirm: the delete, the message, a new load; the panel stays on the deleted client.
    m_ui.server().clearLog();
    clickItem(card(u"hotel"_s)->findChild<QQuickItem *>(u"deleteClientButton"_s));
    QTRY_VERIFY(find(u"confirmButton"_s));
    QVERIFY(click(u"confirmButton"_s));
    QTRY_COMPARE(m_ui.server().requestsTo("DELETE", "/api/admin/clients/hotel").size(), 1);
    QTRY_COMPARE(text(u"snackbarText"_s), u"Client deleted"_s);
    QTRY_COMPARE(m_ui.server().requestsTo("GET", clientsPath).size(), 1);
    QTRY_VERIFY(find(u"clientDetailPanel"_s));
    QCOMPARE(controller()->selectedCustomerId(), u"hotel"_s);
}

void TestClientsListUi::newClientAndEscape() {
    QVERIFY(show());
    // New client: the panel opens for a new client, nothing selected.
    QVERIFY(click(u"newClientButton"_s));
    QTRY_VERIFY(find(u"clientDetailPanel"_s));
    QVERIFY(controller()->isCreating());
    QCOMPARE(text(u"clientNameField"_s), QString());
    // Escape with nothing typed: closed without a question.
    QTest::keyClick(m_ui.window(), Qt::Key_Escape);
    QTRY_VERIFY(!find(u"clientDetailPanel"_s));
    QVERIFY(!find(u"discardChangesDialog"_s));
    QVERIFY(!controller()->isPanelOpen());

    // Something typed: Escape asks first; Cancel keeps the panel and the text.
    QVERIFY(click(u"newClientButton"_s));
    QTRY_VERIFY(find(u"clientDetailPanel"_s));
    controller()->form()->setName(u"Le Relais"_s);
    QTest::keyClick(m_ui.window(), Qt::Key_Escape);
    QTRY_VERIFY(find(u"confirmButton"_s));
    QCOMPARE(text(u"dialogTitle"_s), u"Discard changes?"_s);
    QCOMPARE(text(u"confirmButton"_s), u"Discard"_s);
    QVERIFY(click(u"cancelButton"_s));
    QTRY_VERIFY(!find(u"confirmButton"_s));
    QVERIFY(controller()->isPanelOpen());
    QCOMPARE(controller()->form()->name(), u"Le Relais"_s);
    // Asked again and confirmed: closed and emptied.
    QTest::keyClick(m_ui.window(), Qt::Key_Escape);
    QTRY_VERIFY(find(u"confirmButton"_s));
    QVERIFY(click(u"confirmButton"_s));
    QTRY_VERIFY(!find(u"clientDetailPanel"_s));
    QCOMPARE(controller()->form()->name(), QString());
    QObject *dialog = m_ui.window()->findChild<QObject *>(u"discardChangesDialog"_s);
    QVERIFY(dialog);
    QTRY_VERIFY(!dialog->property("visible").toBool()); // faded out, no longer over the page

    // An edited client that was not changed closes at once too.
    clickItem(card(u"acme"_s));
    QTRY_VERIFY(find(u"clientDetailPanel"_s));
    QTest::keyClick(m_ui.window(), Qt::Key_Escape);
    QTRY_VERIFY(!find(u"clientDetailPanel"_s));
}

// With something typed in the panel, another card, "New client" and Ctrl+N ask first; only
// Discard opens the panel asked for. While the save runs, neither opens anything.
void TestClientsListUi::anotherCardOrNewClientAsksFirst() {
    QVERIFY(show());
    const auto discardAsked = [this] { return Ui::dialogOpen(m_ui.window(), u"discardChangesDialog"_s); };
    clickItem(card(u"acme"_s));
    QTRY_COMPARE(text(u"clientNameField"_s), u"Acme Corporation"_s);
    QVERIFY(m_ui.typeInto(u"clientPhoneField"_s, u"9"_s));
    const QString typed = controller()->form()->phone();

    // Another card: asked; Cancel keeps the panel with what was typed.
    clickItem(card(u"zinc"_s));
    QTRY_VERIFY(discardAsked());
    QCOMPARE(text(u"dialogTitle"_s), u"Discard changes?"_s);
    QVERIFY(click(u"cancelButton"_s));
    QTRY_VERIFY(!discardAsked());
    QCOMPARE(controller()->selectedCustomerId(), u"acme"_s);
    QCOMPARE(text(u"clientPhoneField"_s), typed);
    QVERIFY(card(u"acme"_s)->property("selected").toBool());
    // Again, and Discard: the card's panel.
    clickItem(card(u"zinc"_s));
    QTRY_VERIFY(discardAsked());
    QVERIFY(click(u"confirmButton"_s));
    QTRY_COMPARE(text(u"clientNameField"_s), u"Le Zinc <b>bold</b>"_s);
    QCOMPARE(text(u"clientPhoneField"_s), QString());
    QTRY_VERIFY(!discardAsked());

    // "New client" with a typed name: asked; Discard opens the empty panel.
    QVERIFY(m_ui.typeInto(u"clientPhoneField"_s, u"0102"_s));
    QVERIFY(click(u"newClientButton"_s));
    QTRY_VERIFY(discardAsked());
    QVERIFY(click(u"confirmButton"_s));
    QTRY_COMPARE(text(u"panelTitle"_s), u"New client"_s);
    QCOMPARE(text(u"clientNameField"_s), QString());
    QTRY_VERIFY(!discardAsked());
    // Ctrl+N with a typed name: asked; Escape answers no and keeps it.
    QVERIFY(m_ui.typeInto(u"clientNameField"_s, u"Le Relais"_s));
    QTest::keyClick(m_ui.window(), Qt::Key_N, Qt::ControlModifier);
    QTRY_VERIFY(discardAsked());
    QTest::keyClick(m_ui.window(), Qt::Key_Escape);
    QTRY_VERIFY(!discardAsked());
    QVERIFY(controller()->isCreating());
    QCOMPARE(text(u"clientNameField"_s), u"Le Relais"_s);

    // While the save runs: a card tapped says so and changes nothing; New client is disabled.
    m_ui.server().on("POST", "/api/admin/clients",
                     TestServer::Reply::json(201, R"({"customer_id":"le-relais"})", 1000));
    QVERIFY(click(u"clientFormSaveButton"_s));
    QTRY_VERIFY(find(u"buttonProgress"_s));
    QVERIFY(!find(u"newClientButton"_s)->isEnabled());
    clickItem(card(u"zinc"_s));
    QTRY_COMPARE(text(u"snackbarText"_s), u"A save is running: wait for it to end"_s);
    QVERIFY(!discardAsked());
    QVERIFY(controller()->isCreating());
    QCOMPARE(text(u"clientNameField"_s), u"Le Relais"_s);
    QTest::keyClick(m_ui.window(), Qt::Key_N, Qt::ControlModifier);
    QCOMPARE(text(u"clientNameField"_s), u"Le Relais"_s);
    QVERIFY(m_ui.shoot(u"clients-panel-saving"_s));
    // Saved: the panel closes, New client can be pressed again.
    QTRY_COMPARE(text(u"snackbarText"_s), u"Client created"_s);
    QTRY_VERIFY(!find(u"clientDetailPanel"_s));
    QTRY_VERIFY(find(u"newClientButton"_s)->isEnabled());
}

void TestClientsListUi::newClientWaitsForTheList_data() {
    QTest::addColumn<TestServer::Reply>("failure");
    QTest::addColumn<QString>("failureView");
    QTest::newRow("refused") << TestServer::Reply::json(500, R"({"error":"Database down"})")
                             << u"errorView"_s;
    QTest::newRow("server down") << TestServer::Reply::dropped() << u"connectionErrorWidget"_s;
}

// "New client" (button and Ctrl+N) would open the panel unseen behind the failure view or the
// busy indicator: it waits until the list is shown.
void TestClientsListUi::newClientWaitsForTheList() {
    QFETCH(TestServer::Reply, failure);
    QFETCH(QString, failureView);
    QVERIFY(show());
    QQuickItem *button = find(u"newClientButton"_s);
    QVERIFY(button->isEnabled());

    m_ui.server().on("GET", clientsPath, failure);
    QVERIFY(click(u"refreshButton"_s));
    QTRY_VERIFY(find(failureView));
    QVERIFY(!button->isEnabled());
    clickItem(button);
    QTest::keyClick(m_ui.window(), Qt::Key_N, Qt::ControlModifier);
    QTest::qWait(100);
    QVERIFY(!controller()->isPanelOpen());

    // Nor while the list loads again.
    m_ui.server().on("GET", clientsPath, TestServer::Reply::json(200, clientsJson, 400));
    QVERIFY(click(u"retryButton"_s));
    QTRY_VERIFY(find(u"loadingIndicator"_s));
    QVERIFY(!button->isEnabled());
    QTest::keyClick(m_ui.window(), Qt::Key_N, Qt::ControlModifier);
    QVERIFY(!controller()->isPanelOpen());

    // Shown: the panel opens beside the list, by the button and by Ctrl+N.
    QTRY_VERIFY(button->isEnabled());
    clickItem(button);
    QTRY_VERIFY(find(u"clientDetailPanel"_s));
    QVERIFY(find(u"clientsListView"_s));
    QVERIFY(controller()->isCreating());
    QVERIFY(click(u"panelCloseButton"_s));
    QTRY_VERIFY(!find(u"clientDetailPanel"_s));
    QTest::keyClick(m_ui.window(), Qt::Key_N, Qt::ControlModifier);
    QTRY_VERIFY(find(u"clientDetailPanel"_s));
}

void TestClientsListUi::typedClientSurvivesTheLoadAfterALostCreate() {
    QVERIFY(show());
    int posts = 0;
    m_ui.server().on("POST", "/api/admin/clients", [&posts](const TestServer::Request &) {
        return ++posts == 1 ? TestServer::Reply::dropped()
                            : TestServer::Reply::json(201, R"({"customer_id":"le-relais"})");
    });
    // The lists answer slowly: the load after the failure is seen.
    m_ui.server().on("GET", clientsPath, TestServer::Reply::json(200, clientsJson, 300));
    QVERIFY(click(u"newClientButton"_s));
    QTRY_VERIFY(find(u"clientDetailPanel"_s));
    QVERIFY(m_ui.typeInto(u"clientNameField"_s, u"Le Relais"_s));
    QVERIFY(m_ui.typeInto(u"clientPhoneField"_s, u"02 98 00 00 00"_s));
    QVERIFY(click(u"clientFormSaveButton"_s));
    QTRY_COMPARE(text(u"snackbarText"_s), u"The server is temporarily unavailable. Please try again."_s);
    QTRY_VERIFY(controller()->isLoading());
    QTRY_VERIFY(!controller()->isLoading());

    // The panel is there again with what was typed.
    QTRY_VERIFY(find(u"clientDetailPanel"_s));
    QCOMPARE(text(u"clientNameField"_s), u"Le Relais"_s);
    QCOMPARE(text(u"clientPhoneField"_s), u"02 98 00 00 00"_s);
    QVERIFY(m_ui.shoot(u"clients-create-answer-lost"_s));

    // Create again: the same key.
    QVERIFY(click(u"clientFormSaveButton"_s));
    QTRY_COMPARE(posts, 2);
    const QList<TestServer::Request> sent = m_ui.server().requestsTo("POST", "/api/admin/clients");
    QCOMPARE(sent[1].header("Idempotency-Key"), sent[0].header("Idempotency-Key"));
    QTRY_VERIFY(!find(u"clientDetailPanel"_s));
}

void TestClientsListUi::refreshDiscardsANameTypedInATab() {
    m_ui.server().onPrefix("PUT", "/api/admin/",
                           [](const TestServer::Request &) { return TestServer::Reply::json(200, "{}"); });
    QVERIFY(show());
    clickItem(card(u"acme"_s));
    QTRY_VERIFY(find(u"clientDetailPanel"_s));
    QVERIFY(click(u"locationsTab"_s));
    QTRY_VERIFY(find(u"entryCard_0"_s));
    QQuickItem *name = find(u"entryCard_0"_s)->findChild<QQuickItem *>(u"entryNameField"_s);
    QCOMPARE(name->property("text").toString(), u"Bar"_s);
    clickItem(name);
    QTRY_VERIFY(name->hasActiveFocus());
    QTest::keyClick(m_ui.window(), Qt::Key_End);
    typeText(u" counter"_s);

    // Refresh, outside the panel: the screen loads again and shows a new panel; what was typed
    // is gone, nothing was sent.
    QPointer<QQuickItem> panel = find(u"clientDetailPanel"_s);
    QVERIFY(click(u"refreshButton"_s));
    QTRY_VERIFY(!panel);
    QTRY_VERIFY(find(u"clientDetailPanel"_s));
    QVERIFY(click(u"locationsTab"_s));
    QTRY_VERIFY(find(u"entryCard_0"_s));
    QCOMPARE(
        find(u"entryCard_0"_s)->findChild<QQuickItem *>(u"entryNameField"_s)->property("text").toString(),
        u"Bar"_s);
    QTest::qWait(100);
    QVERIFY(m_ui.server().requestsTo("PUT", "/api/admin/site-locations/acme%3Abar").isEmpty());
}

void TestClientsListUi::keys() {
    QVERIFY(show());
    // Ctrl+F: the search field takes the keys.
    QQuickItem *field = find(u"clientSearchField"_s);
    QVERIFY(!field->hasActiveFocus());
    QTest::keyClick(m_ui.window(), Qt::Key_F, Qt::ControlModifier);
    QTRY_VERIFY(field->hasActiveFocus());
    typeText(u"hôtel"_s);
    QTRY_COMPARE(shownCards(), QStringList{u"hotel"_s});

    // Ctrl+N: a new client, also while typing in the search field.
    QTest::keyClick(m_ui.window(), Qt::Key_N, Qt::ControlModifier);
    QTRY_VERIFY(find(u"clientDetailPanel"_s));
    QVERIFY(controller()->isCreating());
    QTest::keyClick(m_ui.window(), Qt::Key_Escape);
    QTRY_VERIFY(!find(u"clientDetailPanel"_s));

    // F5: the three lists again; the search stays.
    m_ui.server().clearLog();
    QTest::keyClick(m_ui.window(), Qt::Key_F5);
    QTRY_COMPARE(m_ui.server().requests().size(), 3);
    QTRY_VERIFY(find(u"clientsListView"_s));
    QCOMPARE(shownCards(), QStringList{u"hotel"_s});
}

// Down goes from the search field into the list and through its rows, Up back to the field; the
// current row shows its ring; Enter opens it as a tap would, the keys staying on the list. The
// list is one Tab stop (no row's delete button on the way): from the search field, Tab reaches
// the badge chip, the list, then the panel.
void TestClientsListUi::keyboardWalksTheListAsOneTabStop() {
    QVERIFY(show());
    QTRY_COMPARE(shownCards().size(), 5);
    const QStringList cards = shownCards();
    key(Qt::Key_F, Qt::ControlModifier);
    QTRY_COMPARE(focused(), u"clientSearchField"_s);
    QVERIFY(!card(cards[0])->property("keyboardCurrent").toBool());

    key(Qt::Key_Down);
    QVERIFY(keysWithin(u"clientsListView"_s));
    QVERIFY(card(cards[0])->property("keyboardCurrent").toBool());
    key(Qt::Key_Down);
    key(Qt::Key_Down);
    QVERIFY(card(cards[2])->property("keyboardCurrent").toBool());
    QVERIFY(!card(cards[0])->property("keyboardCurrent").toBool());
    key(Qt::Key_End);
    QVERIFY(card(cards[4])->property("keyboardCurrent").toBool());
    key(Qt::Key_Down); // the last row stays
    QVERIFY(card(cards[4])->property("keyboardCurrent").toBool());
    key(Qt::Key_Home);
    QVERIFY(card(cards[0])->property("keyboardCurrent").toBool());
    key(Qt::Key_Up);
    QCOMPARE(focused(), u"clientSearchField"_s);
    QVERIFY(!card(cards[0])->property("keyboardCurrent").toBool());

    // Enter on the second row: its panel, as a tap; the keys stay on the row.
    key(Qt::Key_Down);
    key(Qt::Key_Down);
    key(Qt::Key_Return);
    QTRY_VERIFY(find(u"clientDetailPanel"_s));
    QCOMPARE(controller()->selectedCustomerId(), cards[1]);
    QVERIFY(card(cards[1])->property("keyboardCurrent").toBool());
    QTRY_VERIFY(card(cards[1])->property("selected").toBool());
    QCOMPARE(text(u"panelTitle"_s), u"Edit client"_s);

    // The Tab order from the search field: the chip, the sort menu (its direction button is off
    // in the default order), the list as a whole, then the panel.
    key(Qt::Key_Up);
    key(Qt::Key_Up);
    QCOMPARE(focused(), u"clientSearchField"_s);
    key(Qt::Key_Tab);
    QCOMPARE(focused(), u"badgeFilterChip"_s);
    key(Qt::Key_Tab);
    QCOMPARE(focused(), u"sortDropdown"_s);
    key(Qt::Key_Tab);
    QVERIFY2(keysWithin(u"clientsListView"_s), qPrintable(focused()));
    QVERIFY(card(cards[0])->property("keyboardCurrent").toBool());
    key(Qt::Key_Tab);
    QVERIFY2(keysWithin(u"clientDetailPanel"_s), qPrintable(focused()));
    QCOMPARE(focused(), u"panelCloseButton"_s);
    QVERIFY(m_ui.window()->activeFocusItem()->property("visualFocus").toBool());
    // And back: Shift+Tab is one stop back to the list.
    key(Qt::Key_Backtab, Qt::ShiftModifier);
    QVERIFY2(keysWithin(u"clientsListView"_s), qPrintable(focused()));

    // Escape closes the panel; the keys stay on the list.
    key(Qt::Key_Escape);
    QTRY_VERIFY(!find(u"clientDetailPanel"_s));
    QVERIFY(keysWithin(u"clientsListView"_s));
}

// Delete on a row asks as its delete button does; the question's buttons take Tab, Enter and
// Space, Cancel first. Ctrl+N leaves the cursor in the new client's name; Enter there saves only
// when Create is enabled, a line break in the address saves nothing, and Tab leaves the address.
void TestClientsListUi::keyboardDeletionAndTheNewClientForm() {
    m_ui.server().on("DELETE", "/api/admin/clients/hotel", TestServer::Reply::json(204, {}));
    QVERIFY(show());
    key(Qt::Key_F, Qt::ControlModifier);
    typeText(u"hotel"_s);
    QTRY_COMPARE(shownCards(), QStringList{u"hotel"_s});
    key(Qt::Key_Down);
    key(Qt::Key_Delete);
    QTRY_VERIFY(find(u"confirmButton"_s));
    QTRY_COMPARE(focused(), u"cancelButton"_s);
    QVERIFY(find(u"cancelButton"_s)->property("visualFocus").toBool());
    key(Qt::Key_Tab);
    QCOMPARE(focused(), u"confirmButton"_s);
    key(Qt::Key_Tab); // the dialog keeps the keys: round to Cancel
    QCOMPARE(focused(), u"cancelButton"_s);
    key(Qt::Key_Space);
    QTRY_VERIFY(!find(u"confirmButton"_s));
    QTest::qWait(100);
    QVERIFY(m_ui.server().requestsTo("DELETE", "/api/admin/clients/hotel").isEmpty());
    // Asked again and answered with Tab, Enter.
    QTRY_VERIFY(keysWithin(u"clientsListView"_s));
    key(Qt::Key_Delete);
    QTRY_COMPARE(focused(), u"cancelButton"_s);
    key(Qt::Key_Tab);
    key(Qt::Key_Return);
    QTRY_COMPARE(m_ui.server().requestsTo("DELETE", "/api/admin/clients/hotel").size(), 1);
    QTRY_COMPARE(text(u"snackbarText"_s), u"Client deleted"_s);

    // Ctrl+N: the cursor in the name. Enter with no name: Create is disabled, nothing is sent.
    QTRY_VERIFY(find(u"clientsListView"_s));
    QTRY_VERIFY(find(u"newClientButton"_s)->isEnabled()); // the load after the deletion is over
    // The question has faded out (while it shows, it keeps the keys).
    QTRY_VERIFY(!Ui::dialogOpen(m_ui.window(), u"deleteClientDialog"_s));
    int posts = 0;
    m_ui.server().on("POST", "/api/admin/clients", [&posts](const TestServer::Request &) {
        ++posts;
        return TestServer::Reply::json(201, R"({"customer_id":"relais","name":"Le Relais"})");
    });
    key(Qt::Key_N, Qt::ControlModifier);
    QTRY_COMPARE(focused(), u"clientNameField"_s);
    QVERIFY(!find(u"clientFormSaveButton"_s)->isEnabled());
    key(Qt::Key_Return);
    QTest::qWait(100);
    QCOMPARE(posts, 0);
    typeText(u"Le Relais"_s);
    key(Qt::Key_Tab);
    key(Qt::Key_Tab);
    key(Qt::Key_Tab);
    QCOMPARE(focused(), u"clientAddressField"_s);
    // In the address Enter types a line break and saves nothing; Tab types no tab and leaves.
    typeText(u"3 quai"_s);
    key(Qt::Key_Return);
    typeText(u"Brest"_s);
    QTest::qWait(100);
    QCOMPARE(posts, 0);
    key(Qt::Key_Tab);
    QCOMPARE(focused(), u"clientLatitudeField"_s);
    QCOMPARE(controller()->form()->address(), u"3 quai\nBrest"_s);
    key(Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(focused(), u"clientAddressField"_s);
    QCOMPARE(controller()->form()->address(), u"3 quai\nBrest"_s);
    key(Qt::Key_Tab);
    // Enter in a single-line field: saved, as Create would.
    QTRY_VERIFY(find(u"clientFormSaveButton"_s)->isEnabled());
    key(Qt::Key_Return);
    QTRY_COMPARE(posts, 1);
    QTRY_VERIFY(!find(u"clientDetailPanel"_s));
}

void TestClientsListUi::emptyAndFailedStates() {
    m_ui.server().on("GET", clientsPath, TestServer::Reply::json(200, R"({"clients":[]})"));
    QVERIFY(show());
    QTRY_COMPARE(text(u"clientsEmptyText"_s), u"No clients"_s);
    QVERIFY(!find(u"clientCountPill"_s));
    QVERIFY(!find(u"badgeFilterChip"_s));
    QCOMPARE(text(u"searchFieldSuffix"_s), u"0"_s);
    Localization::instance()->setPreferredLanguages({u"fr-FR"_s});
    QCOMPARE(text(u"clientsEmptyText"_s), u"Aucun client"_s);
    const QStringList problems =
        Ui::emptyStateProblemsInEveryLook(m_ui.window(), u"clientsEmptyState"_s, u"clientsEmptyText"_s);
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u'\n')));

    // A refused load: the screen's error view, "Erreur : " and the error; the header stays.
    m_ui.server().on("GET", clientsPath, TestServer::Reply::json(500, R"({"error":"boom"})"));
    QVERIFY(click(u"refreshButton"_s));
    QTRY_VERIFY(find(u"errorView"_s));
    QCOMPARE(text(u"errorViewMessage"_s), u"Erreur\u00A0: ApiException: 500 - boom"_s);
    QCOMPARE(text(u"retryButton"_s), u"Réessayer"_s);
    QVERIFY(find(u"newClientButton"_s));
    QVERIFY(!find(u"clientsListPane"_s));

    // A connection failure: the connection panel; Retry loads again.
    m_ui.server().on("GET", clientsPath, TestServer::Reply::dropped());
    QVERIFY(click(u"retryButton"_s));
    QTRY_VERIFY(find(u"connectionErrorWidget"_s));
    serveLists();
    QVERIFY(click(u"retryButton"_s));
    QTRY_COMPARE(shownCards().size(), 5);
    QCOMPARE(text(u"countPillText"_s), u"5"_s);
}

void TestClientsListUi::menuButtonAndTheRoutedPage() {
    QVERIFY(show());
    QVERIFY(!find(u"showMenuButton"_s));
    m_ui.window()->setProperty("sidebarVisible", false);
    QTRY_VERIFY(find(u"showMenuButton"_s));
    QVERIFY(click(u"showMenuButton"_s));
    QCOMPARE(m_ui.window()->property("menuCalls").toInt(), 1);

    // The "/clients" page: the same screen, never a menu button.
    QVERIFY(show(pageQml.constData()));
    QVERIFY(find(u"clientsListContent"_s));
    QTRY_COMPARE(shownCards().size(), 5);
    QVERIFY(!find(u"showMenuButton"_s));
    QVERIFY(find(u"clientsListContent"_s)->property("sidebarVisible").toBool());
}

void TestClientsListUi::looksInBothThemesAndLanguages() {
    const auto shoot = [&](const QString &scene) { QVERIFY(m_ui.shoot(scene)); };
    const auto colorOf = [](const QObject *item) { return item->property("color").value<QColor>(); };
    const auto whole = [](const QQuickItem *item) { return item && !item->property("truncated").toBool(); };
    QVERIFY(m_ui.forEachLook([&](bool, const QString &) {
        QVERIFY(show());
        // The list with one client open in the panel and a badge's tooltip.
        clickItem(card(u"acme"_s));
        QTRY_VERIFY(find(u"clientDetailPanel"_s));
        QQuickItem *badge = card(u"zinc"_s)->findChild<QQuickItem *>(u"comfortBadge"_s);
        hover(badge);
        QTRY_VERIFY(badge->findChild<QObject *>(u"levelBadgeToolTip"_s)->property("opened").toBool());
        // The names that fit read whole, at 4.5:1 on their cards, the selected one's too; so do
        // the contact line, the title and the panel's title. The long name is cut, not wrapped.
        QTRY_VERIFY(card(u"acme"_s)->property("selected").toBool());
        for (const QString &id : {u"acme"_s, u"zinc"_s, u"cafe-du-port"_s}) {
            QQuickItem *name = card(id)->findChild<QQuickItem *>(u"clientName"_s);
            QVERIFY2(whole(name), qPrintable(id));
            QVERIFY2(Ui::contrast(colorOf(name), colorOf(card(id))) >= 4.5, qPrintable(id));
        }
        QQuickItem *contact = card(u"acme"_s)->findChild<QQuickItem *>(u"clientContactLine"_s);
        QVERIFY(whole(contact));
        QVERIFY(Ui::contrast(colorOf(contact), colorOf(card(u"acme"_s))) >= 4.5);
        QQuickItem *longName = card(u"garage"_s)->findChild<QQuickItem *>(u"clientName"_s);
        QVERIFY(longName->property("truncated").toBool());
        QCOMPARE(longName->property("lineCount").toInt(), 1);
        QVERIFY(whole(find(u"headerTitle"_s)));
        QVERIFY(whole(find(u"panelTitle"_s)));
        // Outside the workspace the client's neighbours are plain texts, not links.
        QTRY_COMPARE(text(u"clientMachinesText"_s), Localization::instance()->app()->clientMachineCount(2));
        QVERIFY(!find(u"clientMachinesLink"_s));
        QVERIFY(!find(u"clientAllVisitsLink"_s));
        QTRY_VERIFY(find(u"recentVisitText_0"_s));
        QVERIFY(Ui::contrast(colorOf(find(u"clientMachinesText"_s)), colorOf(find(u"clientDetailPanel"_s))) >=
                4.5);
        shoot(u"clients-list"_s);

        // The badge filter on, and the deletion question: the chip's white label reads on its
        // orange, the question names the client.
        QVERIFY(click(u"badgeFilterChip"_s));
        QQuickItem *chip = find(u"badgeFilterChip"_s);
        QTRY_VERIFY(chip->property("checked").toBool());
        QVERIFY(Ui::contrast(colorOf(chip->findChild<QQuickItem *>(u"chipLabel"_s)),
                             chip->property("selectedContainerColor").value<QColor>()) >= 4.5);
        clickItem(card(u"zinc"_s)->findChild<QQuickItem *>(u"deleteClientButton"_s));
        QTRY_VERIFY(find(u"confirmButton"_s));
        QVERIFY(text(u"confirmText"_s).contains(u"\"Le Zinc <b>bold</b>\""_s));
        QVERIFY(whole(find(u"confirmButton"_s)->findChild<QQuickItem *>(u"buttonLabel"_s)));
        QVERIFY(whole(find(u"cancelButton"_s)->findChild<QQuickItem *>(u"buttonLabel"_s)));
        shoot(u"clients-delete-dialog"_s);
        QVERIFY(click(u"cancelButton"_s));
        QTRY_VERIFY(!find(u"confirmButton"_s));

        // A search that finds nothing, beside the open panel in the smallest window: the text
        // centred in the list, on one line where it fits.
        m_ui.window()->resize(650, 600);
        QVERIFY(click(u"clientSearchField"_s));
        typeText(u"zzz"_s);
        QTRY_VERIFY(find(u"clientsEmptyState"_s));
        const QString problem =
            Ui::emptyStateProblem(m_ui.window(), u"clientsEmptyState"_s, u"clientsEmptyText"_s);
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
        shoot(u"clients-no-results"_s);
    }));
}

namespace {

// What a badge or a field mark shows on its pill.
QString pillText(const QQuickItem *badge) {
    const QQuickItem *label = badge ? badge->findChild<QQuickItem *>(u"levelBadgeCount"_s) : nullptr;
    return label && badge->isVisible() ? label->property("text").toString() : QString();
}

// The pill's text reads whole and at 4.5:1 on its pill.
bool pillReads(const QQuickItem *badge) {
    const QQuickItem *label = badge ? badge->findChild<QQuickItem *>(u"levelBadgeCount"_s) : nullptr;
    const QQuickItem *pill = badge ? badge->findChild<QQuickItem *>(u"levelBadgePill"_s) : nullptr;
    return label && pill && label->width() >= label->property("implicitWidth").toReal() - 0.5 &&
           pill->width() >= label->width() &&
           contrast(label->property("color").value<QColor>(), pill->property("color").value<QColor>()) >= 4.5;
}

} // namespace

void TestClientsListUi::badgesSayWhatIsWrongAndTheFormMarksIt() {
    QVERIFY(show());
    const auto badge = [&](const QString &customerId, const QString &name) {
        QQuickItem *item = card(customerId);
        return item ? item->findChild<QQuickItem *>(name) : nullptr;
    };
    // Each badge names its problem; several of one badge: the first and "+1".
    QCOMPARE(pillText(badge(u"zinc"_s, u"frictionBadge"_s)), u"No GPS"_s);
    QCOMPARE(pillText(badge(u"zinc"_s, u"comfortBadge"_s)), u"No phone +1"_s);
    QCOMPARE(badge(u"zinc"_s, u"comfortBadge"_s)->property("toolTip").toString(), u"Phone, Email"_s);
    QCOMPARE(pillText(badge(u"cafe-du-port"_s, u"comfortBadge"_s)), u"No email"_s);
    QVERIFY(pillReads(badge(u"zinc"_s, u"comfortBadge"_s)));

    // The faulty client's form marks its position, phone and e-mail.
    clickItem(card(u"zinc"_s));
    QTRY_COMPARE(text(u"clientNameField"_s), u"Le Zinc <b>bold</b>"_s);
    QTRY_COMPARE(pillText(m_ui.find(u"gpsMark"_s, false)), u"No GPS"_s);
    QCOMPARE(pillText(m_ui.find(u"phoneMark"_s, false)), u"No phone"_s);
    QCOMPARE(pillText(m_ui.find(u"emailMark"_s, false)), u"No email"_s);
    QCOMPARE(find(u"gpsMark"_s)->property("level").toInt(), 1);
    QCOMPARE(find(u"phoneMark"_s)->property("level").toInt(), 2);
    QVERIFY(QQuickTest::qWaitForPolish(m_ui.window()));
    // Under their fields.
    const auto below = [&](const QString &mark, const QString &field) {
        QQuickItem *over = find(field);
        return find(mark)->mapToScene({0, 0}).y() >= over->mapToScene({0, over->height()}).y() - 8;
    };
    QVERIFY(below(u"phoneMark"_s, u"clientPhoneField"_s));
    QVERIFY(below(u"emailMark"_s, u"clientEmailField"_s));
    QVERIFY(below(u"gpsMark"_s, u"clientLatitudeField"_s));

    // Each mark goes as the text typed fixes it, before anything is saved; one coordinate is
    // not a position.
    clickItem(find(u"clientPhoneField"_s));
    typeText(u"0102"_s);
    QTRY_VERIFY(!m_ui.find(u"phoneMark"_s, false)->isVisible());
    clickItem(find(u"clientLatitudeField"_s));
    typeText(u"48.1"_s);
    QCOMPARE(pillText(m_ui.find(u"gpsMark"_s, false)), u"No GPS"_s);
    clickItem(find(u"clientLongitudeField"_s));
    typeText(u"-4.4"_s);
    QTRY_VERIFY(!m_ui.find(u"gpsMark"_s, false)->isVisible());
    // Unfixed, it comes back.
    clickItem(find(u"clientPhoneField"_s));
    QTest::keySequence(m_ui.window(), QKeySequence::SelectAll);
    QTest::keyClick(m_ui.window(), Qt::Key_Backspace);
    QTRY_COMPARE(pillText(m_ui.find(u"phoneMark"_s, false)), u"No phone"_s);
    QVERIFY(m_ui.server().requestsTo("PUT", "/api/admin/clients/zinc").isEmpty());

    // In French.
    Localization::instance()->setPreferredLanguages({u"fr-FR"_s});
    QTRY_COMPARE(pillText(m_ui.find(u"phoneMark"_s, false)), u"Sans téléphone"_s);
    QTRY_COMPARE(badge(u"zinc"_s, u"frictionBadge"_s)->property("label").toString(), u"Sans GPS"_s);

    // How it looks: the faulty client open with its marks, the row not overflowing.
    QVERIFY(m_ui.forEachLook([&](bool, const QString &) {
        QVERIFY(show());
        clickItem(card(u"zinc"_s));
        QTRY_VERIFY(m_ui.find(u"gpsMark"_s, false) && m_ui.find(u"gpsMark"_s, false)->isVisible());
        QVERIFY(QQuickTest::qWaitForPolish(m_ui.window()));
        for (const QString &mark : {u"gpsMark"_s, u"phoneMark"_s, u"emailMark"_s})
            QVERIFY2(pillReads(find(mark)), qPrintable(mark));
        QQuickItem *row = badge(u"zinc"_s, u"frictionBadge"_s)->parentItem();
        QQuickItem *remove = card(u"zinc"_s)->findChild<QQuickItem *>(u"deleteClientButton"_s);
        QVERIFY(row->mapToItem(remove->parentItem(), {row->width(), 0}).x() <= remove->x());
        QVERIFY(m_ui.shoot(u"clients-form-marks"_s));
    }));
}

void TestClientsListUi::choose(const QString &dropdown, const QString &entryText) {
    QQuickItem *field = find(dropdown);
    QVERIFY2(field, qPrintable(dropdown));
    clickItem(field);
    QObject *popup = field->property("popup").value<QObject *>();
    QTRY_VERIFY(popup->property("opened").toBool());
    QQuickTest::qWaitForPolish(m_ui.window());
    QQuickItem *entry = nullptr;
    for (int row = 0; row < 20 && !entry; ++row) {
        QQuickItem *item = find(u"dropdownItem_"_s + QString::number(row));
        if (item && item->property("text").toString() == entryText &&
            popup->property("contentItem").value<QQuickItem *>()->isAncestorOf(item))
            entry = item;
    }
    QVERIFY2(entry, qPrintable(entryText));
    clickItem(entry);
    QTRY_VERIFY(!popup->property("visible").toBool());
}

void TestClientsListUi::sortFromTheHeader() {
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
            const QStringList cut = Ui::cutTexts(find(u"clientSortControl"_s));
            QVERIFY2(cut.isEmpty(), qPrintable(cut.join(u'\n')));
        }
        choose(u"sortDropdown"_s, texts->sortDefault());
        QCOMPARE(menu->property("displayText").toString(), texts->sortDefault());
        QVERIFY(!direction->isEnabled());
        QCOMPARE(shownCards(),
                 (QStringList{u"acme"_s, u"cafe-du-port"_s, u"zinc"_s, u"garage"_s, u"hotel"_s}));

        // By name, without accents: Hôtel Dupont before Le Zinc; then the other way round.
        choose(u"sortDropdown"_s, texts->nameLabel());
        QTRY_COMPARE(shownCards(),
                     (QStringList{u"acme"_s, u"cafe-du-port"_s, u"garage"_s, u"hotel"_s, u"zinc"_s}));
        QCOMPARE(direction->property("toolTip").toString(), texts->sortAscending());
        clickItem(direction);
        QTRY_COMPARE(shownCards(),
                     (QStringList{u"zinc"_s, u"hotel"_s, u"garage"_s, u"cafe-du-port"_s, u"acme"_s}));
        QCOMPARE(direction->property("toolTip").toString(), texts->sortDescending());

        // By problems, ascending: Le Zinc (GPS, phone, e-mail) first, the complete client last.
        choose(u"sortDropdown"_s, texts->sortProblems());
        clickItem(direction);
        QTRY_COMPARE(shownCards(),
                     (QStringList{u"zinc"_s, u"hotel"_s, u"cafe-du-port"_s, u"garage"_s, u"acme"_s}));

        // Beside an open panel, the menu open over the list: what it offers reads whole.
        clickItem(card(u"acme"_s));
        QTRY_VERIFY(find(u"clientDetailPanel"_s));
        QCOMPARE(shownCards().first(), u"zinc"_s);
        clickItem(menu);
        QObject *popup = menu->property("popup").value<QObject *>();
        QTRY_VERIFY(popup->property("opened").toBool());
        QQuickTest::qWaitForPolish(m_ui.window());
        for (int row = 0; row < 4; ++row) {
            QQuickItem *label = find(u"dropdownItem_"_s + QString::number(row))
                                    ->findChild<QQuickItem *>(u"dropdownEntryText"_s);
            QVERIFY2(label && !label->property("truncated").toBool(), qPrintable(QString::number(row)));
        }
        QVERIFY(m_ui.shoot(u"clients-sort-menu"_s));
        QTest::keyClick(m_ui.window(), Qt::Key_Escape);
        QTRY_VERIFY(!popup->property("visible").toBool());
        QVERIFY(m_ui.shoot(u"clients-sorted"_s));
    }));
}

// The keyboard's place drawn in every look: the ring on the current row beside the open panel,
// and on the question's Cancel.
void TestClientsListUi::keyboardFocusInBothThemesAndLanguages() {
    QVERIFY(m_ui.forEachLook([&](bool, const QString &) {
        QVERIFY(show());
        QTRY_COMPARE(shownCards().size(), 5);
        key(Qt::Key_F, Qt::ControlModifier);
        key(Qt::Key_Down);
        key(Qt::Key_Down);
        key(Qt::Key_Return);
        QTRY_VERIFY(find(u"clientDetailPanel"_s));
        QQuickItem *current = card(shownCards()[1]);
        QQuickItem *ring =
            Ui::descendant(current->property("background").value<QQuickItem *>(), u"focusRing"_s);
        QVERIFY(ring && ring->isVisible());
        QVERIFY(m_ui.shoot(u"clients-keyboard-row"_s));
        key(Qt::Key_Delete);
        QTRY_COMPARE(focused(), u"cancelButton"_s);
        QTest::qWait(300); // the dialog's opening animation
        QVERIFY(m_ui.shoot(u"clients-keyboard-dialog"_s));
        key(Qt::Key_Escape);
        QTRY_VERIFY(!find(u"confirmButton"_s));
    }));
}

QTEST_MAIN(TestClientsListUi)
#include "tst_clients_list_ui.moc"
