// The generic site locations screen's real QML in a window on the display, against a loopback
// main server that keeps its locations, driven like a user: the header with its count and
// tooltip, the note, the sorted rows as plain text, adding with the button and with Enter,
// renaming with Enter and with a click outside, a refused duplicate, the delete dialog answered
// no and yes, the empty, failed and connection states with Retry, the menu button, the
// "/site-locations" page and the workspace's page for index 5; and pictures of it in both
// themes and both languages.

#include "core/theme/app_theme.h"
#include "features/dashboard/controllers/dashboard_controller.h"
#include "features/enums/controllers/site_locations_controller.h"
#include "form_test_support.h"
#include "l10n/localization.h"
#include "ui_fixture.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

const QByteArray exportPath = "/api/enums/export";
const QByteArray locationsPath = "/api/admin/site-locations";

const QByteArray windowQml = Ui::contentHost("SiteLocationsContent", "siteLocationsScreen", 900, 700);

const QByteArray pageQml = Ui::pageHost("SiteLocationsScreen");

const QByteArray workspaceQml = Ui::workspaceHost(5);

using Ui::contrast;

} // namespace

class TestSiteLocationsUi : public QObject {
    Q_OBJECT

public:
    static void initMain() { qputenv("QT_QUICK_CONTROLS_STYLE", "Material"); }

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void headerNoteAndRows();
    void addWithTheButtonAndWithEnter();
    void renameWithEnterAndWithAClickOutside();
    void aLongNameIsEditedAndSentWhole();
    void onlyEnterAndAClickInThePageCommit();
    void deleteDialogCancelAndConfirm();
    void rowsByKeyboard();
    void longNameReadsFromItsStart();
    void emptyAndFailedStates();
    void menuButtonThePageAndTheWorkspace();
    void looksInBothThemesAndLanguages();

private:
    QQuickWindow *show(const QByteArray &qml = windowQml, const QVariantMap &properties = {});
    QQuickItem *find(const QString &name) const { return m_ui.find(name); }
    QString text(const QString &name) const { return m_ui.text(name); }
    bool click(const QString &name) { return m_ui.click(name); }
    // The cards on screen, top to bottom.
    QList<QQuickItem *> cards() const;
    QStringList shownNames() const;
    QQuickItem *card(const QString &name) const;

    UiFixture m_ui;
    FakeClientData m_data;
};

void TestSiteLocationsUi::initTestCase() {
    QVERIFY(m_ui.start());
}

void TestSiteLocationsUi::init() {
    m_ui.beginTest();
    m_data = FakeClientData();
    m_data.locations = {{u"site:hall"_s, u"Main Hall"_s, QString()},
                        {u"acme:lobby"_s, u"Lobby"_s, u"acme"_s},
                        {u"site:old"_s, u"Old Kitchen"_s, QString(), true},
                        {u"site:bold"_s, u"<b>bold</b> corner"_s, QString()},
                        {u"site:atelier"_s, u"Atelier"_s, QString()}};
    m_data.serve(m_ui.server(), "/api");
}

void TestSiteLocationsUi::cleanup() {
    m_ui.endTest();
}

void TestSiteLocationsUi::cleanupTestCase() {
    m_ui.finish();
}

QQuickWindow *TestSiteLocationsUi::show(const QByteArray &qml, const QVariantMap &properties) {
    // Loaded, or failed.
    return m_ui.show(qml, properties,
                     {u"existingLocationsHeading"_s, u"errorView"_s, u"connectionErrorWidget"_s});
}

QList<QQuickItem *> TestSiteLocationsUi::cards() const {
    return Ui::shownItems(find(u"siteLocationsColumn"_s), u"locationCard_"_s);
}

QStringList TestSiteLocationsUi::shownNames() const {
    QStringList names;
    for (QQuickItem *item : cards())
        names << item->findChild<QQuickItem *>(u"entryNameField"_s)->property("text").toString();
    return names;
}

QQuickItem *TestSiteLocationsUi::card(const QString &name) const {
    for (QQuickItem *item : cards()) {
        if (item->property("name").toString() == name)
            return item;
    }
    return nullptr;
}

void TestSiteLocationsUi::headerNoteAndRows() {
    QVERIFY(show());
    QCOMPARE(text(u"headerTitle"_s), u"Generic (all clients)"_s);
    QTRY_VERIFY(find(u"siteLocationCountPill"_s));
    QCOMPARE(text(u"countPillText"_s), u"3"_s);
    QCOMPARE(find(u"refreshButton"_s)->property("toolTip").toString(), u"Refresh (F5)"_s);
    QVERIFY(!find(u"showMenuButton"_s));
    QCOMPARE(text(u"infoBoxText"_s), u"Locations listed here are shared across all clients."_s);
    QCOMPARE(find(u"newLocationField"_s)->property("label").toString(), u"Name *"_s);
    QCOMPARE(find(u"newLocationField"_s)->property("placeholderText").toString(), u"E.g.: Main Hall"_s);
    QCOMPARE(text(u"addLocationButton"_s), u"Add"_s);
    QCOMPARE(text(u"existingLocationsHeading"_s), u"Existing locations"_s);
    // Sorted without regard to letter case; a client's and a deleted location are not listed.
    QCOMPARE(shownNames(), (QStringList{u"<b>bold</b> corner"_s, u"Atelier"_s, u"Main Hall"_s}));
    QVERIFY(card(u"Atelier"_s)->findChild<QQuickItem *>(u"entryLeadingIcon"_s)->isVisible());
    QCOMPARE(
        card(u"Atelier"_s)->findChild<QQuickItem *>(u"entryDeleteButton"_s)->property("toolTip").toString(),
        u"Delete"_s);
    QVERIFY(!find(u"siteLocationsEmpty"_s));

    Localization::instance()->setPreferredLanguages({u"fr-FR"_s});
    QCOMPARE(text(u"headerTitle"_s), u"Générique (tous clients)"_s);
    QCOMPARE(text(u"infoBoxText"_s), u"Les emplacements listés ici sont partagés entre tous les clients."_s);
    QCOMPARE(find(u"newLocationField"_s)->property("label").toString(), u"Nom *"_s);
    QCOMPARE(text(u"existingLocationsHeading"_s), u"Emplacements existants"_s);
    QCOMPARE(find(u"refreshButton"_s)->property("toolTip").toString(), u"Actualiser (F5)"_s);

    // F5 loads again.
    m_ui.server().clearLog();
    QTest::keyClick(m_ui.window(), Qt::Key_F5);
    QTRY_COMPARE(m_ui.server().requestsTo("GET", exportPath).size(), 1);
}

void TestSiteLocationsUi::addWithTheButtonAndWithEnter() {
    QVERIFY(show());
    SnackbarLog log;
    QVERIFY(m_ui.typeInto(u"newLocationField"_s, u"  Terrace "_s));
    QVERIFY(click(u"addLocationButton"_s));
    QTRY_COMPARE(log.messages, QStringList{u"Location added"_s});
    QTRY_VERIFY(card(u"Terrace"_s));
    QCOMPARE(text(u"newLocationField"_s), QString());
    QCOMPARE(m_ui.server().requestsTo("POST", locationsPath)[0].body, QByteArray(R"({"name":"Terrace"})"));
    QTRY_COMPARE(text(u"countPillText"_s), u"4"_s);

    // Enter; a name listed in another letter case is refused and the text stays.
    QVERIFY(m_ui.typeInto(u"newLocationField"_s, u"MAIN hall"_s));
    QTest::keyClick(m_ui.window(), Qt::Key_Return);
    QTRY_COMPARE(log.messages.size(), 2);
    QCOMPARE(log.messages[1], u"This location already exists"_s);
    QCOMPARE(text(u"newLocationField"_s), u"MAIN hall"_s);
    QCOMPARE(m_ui.server().requestsTo("POST", locationsPath).size(), 1);
    // The name of a client's location is allowed.
    find(u"newLocationField"_s)->setProperty("text", QString());
    QVERIFY(m_ui.typeInto(u"newLocationField"_s, u"Lobby"_s));
    QTest::keyClick(m_ui.window(), Qt::Key_Return);
    QTRY_VERIFY(card(u"Lobby"_s));
}

void TestSiteLocationsUi::renameWithEnterAndWithAClickOutside() {
    QVERIFY(show());
    SnackbarLog log;
    QQuickItem *field = card(u"Atelier"_s)->findChild<QQuickItem *>(u"entryNameField"_s);
    m_ui.clickItem(field);
    QTRY_VERIFY(field->hasActiveFocus());
    QTest::keyClick(m_ui.window(), Qt::Key_End);
    m_ui.typeText(u" 2"_s);
    QTest::keyClick(m_ui.window(), Qt::Key_Return);
    QTRY_VERIFY(card(u"Atelier 2"_s));
    QCOMPARE(m_ui.server().requestsTo("PUT", locationsPath + "/site%3Aatelier").size(), 1);
    QCOMPARE(m_ui.server().requestsTo("PUT", locationsPath + "/site%3Aatelier")[0].body,
             QByteArray(R"({"name":"Atelier 2"})"));

    // A click outside the edited field commits too.
    field = card(u"Main Hall"_s)->findChild<QQuickItem *>(u"entryNameField"_s);
    m_ui.clickItem(field);
    QTRY_VERIFY(field->hasActiveFocus());
    QTest::keyClick(m_ui.window(), Qt::Key_A, Qt::ControlModifier);
    m_ui.typeText(u"Grand Hall"_s);
    m_ui.clickItem(find(u"newLocationField"_s));
    QTRY_VERIFY(card(u"Grand Hall"_s));
    QCOMPARE(m_ui.server().requestsTo("PUT", locationsPath + "/site%3Ahall").size(), 1);

    // Another location's name: refused, nothing sent; the list still holds the stored name.
    field = card(u"Grand Hall"_s)->findChild<QQuickItem *>(u"entryNameField"_s);
    m_ui.clickItem(field);
    QTRY_VERIFY(field->hasActiveFocus());
    QTest::keyClick(m_ui.window(), Qt::Key_A, Qt::ControlModifier);
    m_ui.typeText(u"atelier 2"_s);
    QTest::keyClick(m_ui.window(), Qt::Key_Return);
    QTRY_VERIFY(log.messages.contains(u"This location already exists"_s));
    QCOMPARE(m_ui.server().requestsTo("PUT", locationsPath + "/site%3Ahall").size(), 1);
    QVERIFY(card(u"Grand Hall"_s));
    QVERIFY(!log.messages.contains(u"Location added"_s)); // renaming says nothing on success
}

void TestSiteLocationsUi::aLongNameIsEditedAndSentWhole() {
    // Longer than what a row draws (500 characters): 602 letters and a last "Z".
    const QString longName = QString(602, u'L') + u'Z';
    m_data.locations.append({u"site:long"_s, longName, QString()});
    QVERIFY(show());
    QQuickItem *row = card(longName);
    QVERIFY(row);
    QQuickItem *field = row->findChild<QQuickItem *>(u"entryNameField"_s);
    const auto shown = [field] { return field->property("text").toString(); };
    const auto renames = [this] { return m_ui.server().requestsTo("PUT", locationsPath + "/site%3Along"); };
    // Drawn bounded while not edited.
    QCOMPARE(shown().size(), 500);
    QVERIFY(shown().endsWith(u'…'));

    // Taken and left untouched, by a click in the page or by Enter: the whole name in the
    // field meanwhile, nothing sent.
    m_ui.clickItem(field);
    QTRY_VERIFY(field->hasActiveFocus());
    QCOMPARE(shown(), longName);
    QVERIFY(click(u"existingLocationsHeading"_s));
    QTRY_VERIFY(!field->hasActiveFocus());
    QCOMPARE(shown().size(), 500);
    m_ui.clickItem(field);
    QTRY_VERIFY(field->hasActiveFocus());
    QTest::keyClick(m_ui.window(), Qt::Key_Return);
    QTest::qWait(100);
    QVERIFY(renames().isEmpty());

    // Edited at its end: the whole name with the edit is sent.
    QTest::keyClick(m_ui.window(), Qt::Key_End);
    m_ui.typeText(u"X"_s);
    QTest::keyClick(m_ui.window(), Qt::Key_Return);
    QTRY_COMPARE(renames().size(), 1);
    QCOMPARE(QJsonDocument::fromJson(renames()[0].body).object().value(u"name"_s).toString(),
             longName + u'X');
    QTRY_VERIFY(card(longName + u'X'));
}

void TestSiteLocationsUi::onlyEnterAndAClickInThePageCommit() {
    QVERIFY(show());
    const auto field = [this](const QString &name) {
        return card(name)->findChild<QQuickItem *>(u"entryNameField"_s);
    };
    const auto renamesOf = [this](const QByteArray &slug) {
        return m_ui.server().requestsTo("PUT", locationsPath + "/site%3A" + slug);
    };
    const auto edit = [this](QQuickItem *name, const QString &typed) {
        m_ui.clickItem(name);
        QTRY_VERIFY(name->hasActiveFocus());
        QTest::keyClick(m_ui.window(), Qt::Key_End);
        m_ui.typeText(typed);
    };

    // A click on empty space of the page (its bottom left corner, beside the column) commits.
    edit(field(u"Atelier"_s), u" 3"_s);
    QQuickItem *page = find(u"siteLocationsBody"_s);
    m_ui.clickItem(page, QPointF(4, page->height() - 4));
    QTRY_COMPARE(renamesOf("atelier").size(), 1);
    QCOMPARE(renamesOf("atelier")[0].body, QByteArray(R"({"name":"Atelier 3"})"));
    QTRY_VERIFY(card(u"Atelier 3"_s));

    // Refresh, in the header, is no click in the page: the list is drawn anew, the typed name is
    // gone and nothing is sent, then or later.
    edit(field(u"Main Hall"_s), u" East"_s);
    m_ui.server().clearLog();
    QVERIFY(click(u"refreshButton"_s));
    QTRY_COMPARE(m_ui.server().requestsTo("GET", exportPath).size(), 1);
    QTRY_VERIFY(card(u"Main Hall"_s));
    QTRY_COMPARE(field(u"Main Hall"_s)->property("text").toString(), u"Main Hall"_s);
    QVERIFY(click(u"existingLocationsHeading"_s));
    QTest::qWait(100);
    QVERIFY(renamesOf("hall").isEmpty());

    // The reload after another change draws the list anew too: a renaming sent by Enter and
    // answered late; meanwhile a name typed in another row, discarded when the answer's reload
    // draws the list. The click into that row sends the first renaming no second time.
    m_data.updateDelayMs = 600;
    edit(field(u"Atelier 3"_s), u"4"_s);
    QTest::keyClick(m_ui.window(), Qt::Key_Return);
    QTRY_COMPARE(renamesOf("atelier").size(), 1);
    edit(field(u"<b>bold</b> corner"_s), u"!"_s);
    QCOMPARE(field(u"<b>bold</b> corner"_s)->property("text").toString(), u"<b>bold</b> corner!"_s);
    QTRY_VERIFY(card(u"Atelier 34"_s));
    QCOMPARE(field(u"<b>bold</b> corner"_s)->property("text").toString(), u"<b>bold</b> corner"_s);
    QVERIFY(click(u"existingLocationsHeading"_s));
    QTest::qWait(100);
    QVERIFY(renamesOf("bold").isEmpty());
    QCOMPARE(renamesOf("atelier").size(), 1);
}

void TestSiteLocationsUi::deleteDialogCancelAndConfirm() {
    QVERIFY(show());
    SnackbarLog log;
    m_ui.clickItem(card(u"Main Hall"_s)->findChild<QQuickItem *>(u"entryDeleteButton"_s));
    QTRY_VERIFY(find(u"confirmButton"_s));
    QTRY_COMPARE(text(u"confirmText"_s), uR"(Are you sure you want to delete the location "Main Hall"?)"_s);
    QVERIFY(click(u"cancelButton"_s));
    QTRY_VERIFY(!find(u"confirmButton"_s));
    QTest::qWait(50);
    QVERIFY(m_ui.server().requestsTo("DELETE", locationsPath + "/site%3Ahall").isEmpty());

    m_ui.clickItem(card(u"Main Hall"_s)->findChild<QQuickItem *>(u"entryDeleteButton"_s));
    QTRY_VERIFY(find(u"confirmButton"_s));
    QCOMPARE(text(u"confirmButton"_s), u"Delete"_s);
    QVERIFY(click(u"confirmButton"_s));
    QTRY_COMPARE(log.messages, QStringList{u"Location deleted"_s});
    QTRY_VERIFY(!card(u"Main Hall"_s));
    QCOMPARE(m_ui.server().requestsTo("DELETE", locationsPath + "/site%3Ahall").size(), 1);
}

// A name too long for its row is drawn from its start, cut with an ellipsis at its end; edited,
// it is whole in the editor; left, it reads from its start again.
// The rows are one Tab stop, entered with Down from the add field: Enter edits the current
// row's name, Enter there renames it and gives the keys back to the rows; Delete asks first;
// neither the names nor the delete buttons are Tab stops of their own.
void TestSiteLocationsUi::rowsByKeyboard() {
    QVERIFY(show());
    QQuickWindow *window = m_ui.window();
    const auto focused = [window] { return window->activeFocusItem(); };
    const auto keysIn = [&](QQuickItem *item) {
        for (QQuickItem *at = focused(); at; at = at->parentItem()) {
            if (at == item)
                return true;
        }
        return false;
    };
    QQuickItem *rows = find(u"siteLocationRows"_s);
    QVERIFY(rows);
    m_ui.clickItem(find(u"newLocationField"_s));
    QTRY_VERIFY(find(u"newLocationField"_s)->hasActiveFocus());
    QTest::keyClick(window, Qt::Key_Down);
    QVERIFY(keysIn(rows));
    QCOMPARE(cards()[0]->property("keyboardCurrent").toBool(), true);
    QTest::keyClick(window, Qt::Key_Down);
    QCOMPARE(cards()[1]->property("name").toString(), u"Atelier"_s);
    QVERIFY(cards()[1]->property("keyboardCurrent").toBool());

    // One Tab stop: Tab leaves the rows altogether, Shift+Tab comes back to them.
    QTest::keyClick(window, Qt::Key_Tab);
    QVERIFY(!keysIn(rows));
    QTest::keyClick(window, Qt::Key_Backtab, Qt::ShiftModifier);
    QVERIFY(keysIn(rows));
    QVERIFY(card(u"Atelier"_s)->property("keyboardCurrent").toBool());

    // Enter: the name is edited; Enter again renames and the rows have the keys back.
    QTest::keyClick(window, Qt::Key_Return);
    QQuickItem *field = card(u"Atelier"_s)->findChild<QQuickItem *>(u"entryNameField"_s);
    QTRY_VERIFY(field->hasActiveFocus());
    QTest::keyClick(window, Qt::Key_End);
    m_ui.typeText(u" 3"_s);
    QTest::keyClick(window, Qt::Key_Return);
    QTRY_COMPARE(m_ui.server().requestsTo("PUT", locationsPath + "/site%3Aatelier").size(), 1);
    QTRY_VERIFY(card(u"Atelier 3"_s));
    QTRY_VERIFY(keysIn(find(u"siteLocationRows"_s)));

    // Delete asks first, on Cancel; Escape answers no.
    QTest::keyClick(window, Qt::Key_Delete);
    QTRY_VERIFY(find(u"confirmButton"_s));
    QTRY_COMPARE(focused()->objectName(), u"cancelButton"_s);
    QTest::keyClick(window, Qt::Key_Escape);
    QTRY_VERIFY(!find(u"confirmButton"_s));
    QCOMPARE(m_ui.server().requestsTo("DELETE", locationsPath + "/site%3Aatelier").size(), 0);
}

void TestSiteLocationsUi::longNameReadsFromItsStart() {
    const QString name =
        u"Grand hall d'accueil du bâtiment principal, rez-de-chaussée, près de l'entrée nord"_s;
    m_data.locations.push_back({u"site:long"_s, name, QString()});
    m_data.serve(m_ui.server(), "/api");
    QVERIFY(show());
    QTRY_VERIFY(card(name));
    QQuickItem *field = card(name)->findChild<QQuickItem *>(u"entryNameField"_s);
    const auto checkShownFromItsStart = [&] {
        QQuickItem *shown = field->findChild<QQuickItem *>(u"inlineEditShownText"_s);
        QVERIFY(shown && shown->isVisible());
        QCOMPARE(shown->property("text").toString(), name);
        QVERIFY(shown->property("truncated").toBool());
        QCOMPARE(shown->property("elide").toInt(), int(Qt::ElideRight));
        // Its first letter at the start of the field, its end within it.
        const QRectF area = field->mapRectToScene(QRectF(0, 0, field->width(), field->height()));
        const QRectF drawn = shown->mapRectToScene(QRectF(0, 0, shown->width(), shown->height()));
        QCOMPARE(drawn.left(), area.left() + field->property("leftPadding").toReal());
        QVERIFY(drawn.right() <= area.right());
        // The editor's own text is not drawn over it.
        QCOMPARE(field->property("color").value<QColor>().alpha(), 0);
    };
    checkShownFromItsStart();

    m_ui.clickItem(field);
    QTRY_VERIFY(field->hasActiveFocus());
    QVERIFY(!field->findChild<QQuickItem *>(u"inlineEditShownText"_s)->isVisible());
    QCOMPARE(field->property("text").toString(), name);
    QVERIFY(field->property("color").value<QColor>().alpha() > 0);
    QTest::keyClick(m_ui.window(), Qt::Key_End);

    // Left without a change: nothing sent, the start shown again.
    m_ui.server().clearLog();
    m_ui.clickItem(find(u"newLocationField"_s));
    QTRY_VERIFY(!field->hasActiveFocus());
    checkShownFromItsStart();
    QTest::qWait(100);
    QCOMPARE(m_ui.server().requests().size(), 0);
}

void TestSiteLocationsUi::emptyAndFailedStates() {
    m_ui.server().on("GET", exportPath, TestServer::Reply::json(200, R"({"site_locations":[]})"));
    QVERIFY(show());
    QTRY_VERIFY(find(u"noLocationsText"_s));
    QCOMPARE(text(u"noLocationsText"_s), u"No locations"_s);
    QVERIFY(!find(u"siteLocationCountPill"_s));
    QVERIFY(find(u"newLocationField"_s)); // adding stays possible
    // Centred in the list, on one line where it fits, never cut inside a word.
    const QStringList problems =
        Ui::emptyStateProblemsInEveryLook(m_ui.window(), u"siteLocationsEmpty"_s, u"noLocationsText"_s);
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u'\n')));

    m_ui.server().on("GET", exportPath, TestServer::Reply::json(500, R"({"error":"Database down"})"));
    QVERIFY(click(u"refreshButton"_s));
    QTRY_VERIFY(find(u"errorView"_s));
    QVERIFY(!find(u"siteLocationCountPill"_s));
    QCOMPARE(text(u"errorViewMessage"_s), u"Error: ApiException: 500 - Database down"_s);

    m_ui.server().on("GET", exportPath, TestServer::Reply::dropped());
    QVERIFY(click(u"retryButton"_s));
    QTRY_VERIFY(find(u"connectionErrorWidget"_s));

    m_data.serve(m_ui.server(), "/api");
    QVERIFY(click(u"retryButton"_s));
    QTRY_VERIFY(card(u"Atelier"_s));
}

void TestSiteLocationsUi::menuButtonThePageAndTheWorkspace() {
    QVERIFY(show());
    m_ui.window()->setProperty("sidebarVisible", false);
    QTRY_VERIFY(find(u"showMenuButton"_s));
    QVERIFY(click(u"showMenuButton"_s));
    QCOMPARE(m_ui.window()->property("menuCalls").toInt(), 1);

    QVERIFY(show(pageQml.constData()));
    QTRY_VERIFY(card(u"Atelier"_s));
    QVERIFY(!find(u"showMenuButton"_s));

    QCOMPARE(DashboardController::pageFor(DashboardController::SiteLocations),
             QUrl(u"qrc:/ZelkFleet/features/enums/screens/SiteLocationsContent.qml"_s));
    QVERIFY(show(workspaceQml.constData(), {{u"page"_s, DashboardController::pageFor(5)}}));
    QTRY_VERIFY(card(u"Atelier"_s));
    QTRY_VERIFY(find(u"showMenuButton"_s));
    QVERIFY(click(u"showMenuButton"_s));
    QCOMPARE(m_ui.window()->property("menuCalls").toInt(), 1);
}

void TestSiteLocationsUi::looksInBothThemesAndLanguages() {
    const auto shoot = [&](const QString &scene) { QVERIFY(m_ui.shoot(scene)); };
    const auto checkWhole = [this] {
        const QStringList cut = Ui::cutTexts(m_ui.window());
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(u'\n')));
    };
    QVERIFY(m_ui.forEachLook([&](bool, const QString &) {
        m_data.serve(m_ui.server(), "/api");
        QVERIFY(show());
        const ColorScheme colors = AppTheme::instance()->current().colors;
        const auto colorOf = [](QQuickItem *item) { return item->property("color").value<QColor>(); };
        QQuickItem *note = find(u"siteLocationsInfo"_s);
        QVERIFY(contrast(colorOf(find(u"infoBoxText"_s)), colorOf(note)) >= 4.5);
        QVERIFY(contrast(colorOf(find(u"existingLocationsHeading"_s)), colors.surface) >= 4.5);
        QQuickItem *field = card(u"Atelier"_s)->findChild<QQuickItem *>(u"inlineEditShownText"_s);
        QVERIFY(contrast(colorOf(field), colorOf(card(u"Atelier"_s))) >= 4.5);
        checkWhole();
        shoot(u"site-locations"_s);

        m_ui.clickItem(card(u"Main Hall"_s)->findChild<QQuickItem *>(u"entryDeleteButton"_s));
        QTRY_VERIFY(find(u"confirmButton"_s));
        QVERIFY(contrast(colorOf(find(u"confirmText"_s)), colors.surfaceContainerHigh) >= 4.5);
        checkWhole();
        shoot(u"site-locations-delete-dialog"_s);
        QVERIFY(click(u"cancelButton"_s));
        QTRY_VERIFY(!find(u"confirmButton"_s));

        m_ui.server().on("GET", exportPath, TestServer::Reply::json(200, "{}"));
        QVERIFY(click(u"refreshButton"_s));
        QTRY_VERIFY(find(u"noLocationsText"_s));
        QVERIFY(contrast(colorOf(find(u"noLocationsText"_s)), colors.surface) >= 4.5);
        // Centred in the list's area, on one line.
        const QString empty =
            Ui::emptyStateProblem(m_ui.window(), u"siteLocationsEmpty"_s, u"noLocationsText"_s);
        QVERIFY2(empty.isEmpty(), qPrintable(empty));
        checkWhole();
        shoot(u"site-locations-empty"_s);
    }));
}

QTEST_MAIN(TestSiteLocationsUi)
#include "tst_site_locations_ui.moc"
