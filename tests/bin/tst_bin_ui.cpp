// The bin screen's real QML in a window on the display, against a loopback main server, driven
// like a user: the header with its count and tooltip, the banner, the tabs with their badges,
// the cards in name order with their texts, detail sections and blocking-device chip and
// tooltip, the purge button following the flag, restore and purge through their dialogs (the
// 409 refusal included), the empty, failed and connection states with Retry, F5, the menu
// button and the workspace's page for index 11; and pictures of it in both themes and both
// languages.

#include "core/theme/app_theme.h"
#include "features/bin/controllers/bin_controller.h"
#include "features/dashboard/controllers/dashboard_controller.h"
#include "l10n/localization.h"
#include "ui_fixture.h"
#include "widgets/snackbar_queue.h"

#include <QUrlQuery>
#include <QtTest>

#include <map>

using namespace Qt::StringLiterals;

namespace {

// The screen reads its data with GET from the first two routes and changes it with POST on the
// last two. The bin route is asked once per item type, with the type in the query string, so a
// full load is six requests: five lists and one sync status.
const QByteArray binPath = "/api/admin/bin";
const QByteArray syncPath = "/api/admin/sync-status";
const QByteArray restorePath = "/api/admin/bin/restore";
const QByteArray purgePath = "/api/admin/bin/purge";

// Deleted at the time given, which every device's last sync precedes except Paul's.
std::map<QString, QByteArray> binWith(const QString &deletedAt) {
    // UTF-8 bytes, because the time is spliced between raw string pieces that together form one
    // JSON body.
    const QByteArray at = deletedAt.toUtf8();
    // Each key is the value of the request's type parameter and each value is the raw body sent
    // back. Clients and machine types are deliberately listed out of name order, so a screen that
    // kept the received order would fail the card checks. Acme carries no all_devices_synced,
    // three references and a cascaded visit. Zeta shares its deletion time but has the flag set.
    // Paul Roux has the flag false and a time that cannot be parsed.
    return {
        {u"clients"_s, R"([
            {"id":"zeta","name":"Zeta","deleted_at":")" +
                           at + R"(","all_devices_synced":true},
            {"id":"acme","name":"Acme <b>Café</b>","deleted_at":")" +
                           at + R"(","active_reference_count":3,
             "cascaded_items":[{"type":"site_location","id":"s1","name":"Bar"},
                               {"type":"site_location","id":"s2","name":"Hall"},
                               {"type":"signatory","id":"g1","name":"Jean Dupont"},
                               {"type":"machine","id":"SN-2","name":"SN-2"},
                               {"type":"visit","id":"v1","name":"Not shown"}],
             "active_machines":[{"serial_number":"SN-9"}]}])"},
        {u"site_locations"_s, "[]"},
        {u"signatories"_s,
         R"([{"id":"sig:1","name":"Paul Roux","deleted_at":"not a time","parent_name":"Acme",
                               "all_devices_synced":false}])"},
        {u"machine_types"_s, R"([
            {"id":"mt-b","name":"beta","deleted_at":"2025-01-05T14:07:00Z","all_devices_synced":true},
            {"id":"mt-a","name":"Alpha","deleted_at":"2025-01-05T14:07:00Z","all_devices_synced":true},
            {"id":"mt-c","name":"alpha2","deleted_at":"2025-01-05T14:07:00Z","all_devices_synced":true}])"},
        {u"machines"_s,
         R"([{"id":"SN-1","name":"SN-1","deleted_at":"2025-01-05T14:07:00Z","all_devices_synced":true}])"},
    };
}

// The second argument is the object name that controller() looks up first.
const QByteArray windowQml = Ui::contentHost("BinContent", "binScreen", 1100, 760);

// The workspace's way: the page of a screen index, with the shell's inputs.
const QByteArray workspaceQml = Ui::workspaceHost(11);

using Ui::contrast;

// The item must not be null. An item without a color property gives an invalid QColor rather than
// an error.
QColor colorOf(QQuickItem *item) {
    return item->property("color").value<QColor>();
}

} // namespace

// Each test begins with the default bin from init(), replaces the server's replies where it needs
// another case, shows the window and then compares what is on screen with the requests the server
// has logged. The deletion time and the device list are made once for the whole run, so ages and
// blocking devices agree between tests.
class TestBinUi : public QObject {
    Q_OBJECT

public:
    // Qt Test calls initMain before it creates the application object, so the style is in the
    // environment before any Qt Quick Controls are loaded.
    static void initMain() { qputenv("QT_QUICK_CONTROLS_STYLE", "Material"); }

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void headerBannerAndTabs();
    void tabsSwitchTheCards();
    void cardTextsAndSections();
    void blockingDevicesChipAndTooltip();
    void restoreThroughItsDialog();
    void purgeThroughItsDialog();
    void emptyBin();
    void failedAndConnectionStates();
    void menuButtonAndTheWorkspacePage();
    void looksInBothThemesAndLanguages();

private:
    // Can be called again in the middle of a test: the new replies take the place of the earlier
    // ones for both GET routes, which is how a test breaks the server and then repairs it.
    void serve(const std::map<QString, QByteArray> &bin, int delayMs = 0);
    QQuickWindow *show(const QByteArray &qml = windowQml, const QVariantMap &properties = {});
    QQuickItem *find(const QString &name) const { return m_ui.find(name); }
    QString text(const QString &name) const { return m_ui.text(name); }
    bool click(const QString &name) { return m_ui.click(name); }
    void hover(QQuickItem *item) { m_ui.hover(item); }
    // The cards on screen, top to bottom, by name.
    QStringList shownCards() const;
    QQuickItem *card(const QString &id) const { return find(u"binItemCard_"_s + id); }
    // The texts of a card's section lines, top to bottom.
    static QStringList sectionLines(QQuickItem *card, const QString &section);
    BinController *controller() const;

    UiFixture m_ui;
    // The deletion time of both clients as ISO text with milliseconds. cardTextsAndSections()
    // parses it back with the same format to work out the expected local time.
    QString m_now;
    // The sync status body. serve() hands it to the server, so it has to be filled before the
    // first init().
    QByteArray m_devices;
};

void TestBinUi::initTestCase() {
    QVERIFY(m_ui.start());
    // The colour checks outside the look test read the current theme, so the run has to begin in
    // the light one.
    QVERIFY(!AppTheme::instance()->isDark());

    // Deleted now: Marie synchronised twelve days ago, the second device (no name) three days
    // ago, Paul after the deletion.
    const QDateTime now = QDateTime::currentDateTimeUtc();
    // Milliseconds are kept here, while the sync times below are written in whole seconds.
    m_now = now.toString(Qt::ISODateWithMs);
    // The extra 60 seconds keep the ages off a day boundary: Marie's last sync is 12 days and one
    // minute before the deletion, which gives 12 whole days, and the second device's gives 3. That
    // device has an empty name, so its employee id has to stand in for it. Paul's sync lies an
    // hour after the deletion, so he blocks nothing.
    m_devices = R"([{"employee_id":"e1","name":"Marie","device_name":"Tablet","last_synced_at":")" +
                now.addDays(-12).addSecs(-60).toString(Qt::ISODate).toUtf8() + R"("},
        {"employee_id":"emp-2","name":"","device_name":null,"last_synced_at":")" +
                now.addDays(-3).addSecs(-60).toString(Qt::ISODate).toUtf8() + R"("},
        {"employee_id":"e3","name":"Paul","device_name":null,"last_synced_at":")" +
                now.addSecs(3600).toString(Qt::ISODate).toUtf8() + R"("}])";
}

// Both POST routes accept by default, and a test that wants a refusal registers its own reply
// afterwards. The registrations follow beginTest() and are made anew for each test, so a reply
// changed by one test does not reach the next.
void TestBinUi::init() {
    m_ui.beginTest();
    serve(binWith(m_now));
    m_ui.server().on("POST", restorePath, TestServer::Reply::json(200, "{}"));
    m_ui.server().on("POST", purgePath, TestServer::Reply::json(200, "{}"));
}

void TestBinUi::cleanup() {
    m_ui.endTest();
}

void TestBinUi::cleanupTestCase() {
    m_ui.finish();
}

void TestBinUi::serve(const std::map<QString, QByteArray> &bin, int delayMs) {
    // The map is captured by value because the handler runs long after serve() has returned, and
    // most callers pass a temporary.
    m_ui.server().on("GET", binPath, [bin, delayMs](const TestServer::Request &request) {
        const QString type = QUrlQuery(QString::fromUtf8(request.query())).queryItemValue(u"type"_s);
        const auto found = bin.find(type);
        // A type that is not in the map is answered with a 500, so a request with a missing or
        // misspelt type shows up as a failed load and not as an empty list.
        return found == bin.end() ? TestServer::Reply::json(500, "down", delayMs)
                                  : TestServer::Reply::json(200, found->second, delayMs);
    });
    m_ui.server().on("GET", syncPath, TestServer::Reply::json(200, m_devices, delayMs));
}

QQuickWindow *TestBinUi::show(const QByteArray &qml, const QVariantMap &properties) {
    // The three names stand for the ways a load can end: the tabs, the error view or the
    // connection panel. Tests look up cards directly after show(), so they depend on one of these
    // being there by then. A test that wants the loading state calls m_ui.show() itself.
    return m_ui.show(qml, properties, {u"binTabs"_s, u"errorView"_s, u"connectionErrorWidget"_s});
}

BinController *TestBinUi::controller() const {
    // The screen is called binScreen in its own window and screen_11_0 as a workspace page. With
    // neither on screen the result is null, and callers use it without a check, so show a window
    // first.
    for (const char *name : {"binScreen", "screen_11_0"}) {
        if (QQuickItem *screen = find(QString::fromLatin1(name)))
            return screen->property("bin").value<BinController *>();
    }
    return nullptr;
}

QStringList TestBinUi::shownCards() const {
    QStringList names;
    // Reads the name property of each card and not its label, so the result is the raw name,
    // markup characters included.
    for (QQuickItem *item : Ui::shownItems(find(u"binItemsList"_s), u"binItemCard_"_s))
        names << item->property("name").toString();
    return names;
}

// A section that is missing and one that is hidden both give an empty list, so a test that must
// tell them apart has to look at the section item itself.
QStringList TestBinUi::sectionLines(QQuickItem *card, const QString &section) {
    QQuickItem *item = Ui::descendant(card, section);
    if (!item || !item->isVisible())
        return {};
    QList<QQuickItem *> lines;
    // The lambda takes itself as its first argument because a lambda has no name by which to call
    // itself. The walk stops at a line and does not look inside it, and goes down through any
    // other item, so layouts between the section and its lines do not matter.
    const auto collect = [&lines](auto &&self, QQuickItem *parent) -> void {
        for (QQuickItem *child : parent->childItems()) {
            if (child->objectName() == u"binSectionLine"_s)
                lines << child;
            else
                self(self, child);
        }
    };
    collect(collect, item);
    // The order of child items need not be the order on screen, so the lines are sorted by their
    // scene position.
    std::sort(lines.begin(), lines.end(), [](QQuickItem *a, QQuickItem *b) {
        return a->mapToScene(QPointF()).y() < b->mapToScene(QPointF()).y();
    });
    QStringList texts;
    for (QQuickItem *line : lines)
        texts << line->property("text").toString();
    return texts;
}

void TestBinUi::headerBannerAndTabs() {
    // While loading: the spinner, neither pill nor banner.
    serve(binWith(m_now), 500);
    // Shown without the helper, which waits for a finished load. The 500 ms delay on the replies
    // leaves time to see the spinner before the tabs replace it.
    QVERIFY(m_ui.show(windowQml));
    QVERIFY(find(u"loadingIndicator"_s));
    QVERIFY(!find(u"binCountPill"_s));
    QVERIFY(!find(u"binInfoBanner"_s));
    QTRY_VERIFY(find(u"binTabs"_s));
    // Five lists, one for each tab, plus the sync status.
    QCOMPARE(m_ui.server().requests().size(), 6);

    QCOMPARE(text(u"headerTitle"_s), u"Bin"_s);
    QTRY_VERIFY(find(u"binCountPill"_s));
    // The sum over all tabs: 2 + 0 + 1 + 3 + 1 = 7.
    QCOMPARE(text(u"countPillText"_s), u"7"_s);
    QCOMPARE(find(u"refreshButton"_s)->property("toolTip").toString(), u"Refresh (F5)"_s);
    QVERIFY(!find(u"showMenuButton"_s));
    QVERIFY(
        text(u"binInfoText"_s).startsWith(u"An item can only be permanently deleted once all technicians"_s));

    // The tabs in order, with their badges where there are items.
    const QStringList labels{u"Clients"_s, u"Locations"_s, u"Signatories"_s, u"Types"_s, u"Machines"_s};
    // Counts in tab order, matching binWith(). The empty Locations tab still has its badge item,
    // only hidden, which is why visibility is compared and not existence.
    const QList<int> badges{2, 0, 1, 3, 1};
    for (int i = 0; i < 5; ++i) {
        QQuickItem *tab = find(u"binTab_"_s + QString::number(i));
        QVERIFY(tab);
        QCOMPARE(Ui::descendant(tab, u"binNavLabel"_s)->property("text").toString(), labels[i]);
        QQuickItem *badge = Ui::descendant(tab, u"binNavBadge"_s);
        QCOMPARE(badge->isVisible(), badges[i] > 0);
        if (badges[i] > 0)
            QCOMPARE(Ui::descendant(tab, u"binNavBadgeText"_s)->property("text").toString(),
                     QString::number(badges[i]));
    }
    // The tab list is 200 wide, the tabs one under the other.
    QCOMPARE(find(u"binTabs"_s)->width(), 200.0);
    QVERIFY(find(u"binTab_1"_s)->mapToScene(QPointF()).y() > find(u"binTab_0"_s)->mapToScene(QPointF()).y());

    // The texts are read right after the switch with no new load and no wait, so the bindings must
    // follow the language at once.
    Localization::instance()->setPreferredLanguages({u"fr-FR"_s});
    QCOMPARE(text(u"headerTitle"_s), u"Corbeille"_s);
    QCOMPARE(find(u"refreshButton"_s)->property("toolTip").toString(), u"Actualiser (F5)"_s);
    QCOMPARE(Ui::descendant(find(u"binTab_1"_s), u"binNavLabel"_s)->property("text").toString(),
             u"Emplacements"_s);
    QCOMPARE(Ui::descendant(find(u"binTab_2"_s), u"binNavLabel"_s)->property("text").toString(),
             u"Signataires"_s);
    QVERIFY(text(u"binInfoText"_s).startsWith(u"Un élément ne peut être définitivement supprimé"_s));

    // Refresh and F5 each load the six again.
    m_ui.server().clearLog();
    QVERIFY(click(u"refreshButton"_s));
    QTRY_COMPARE(m_ui.server().requests().size(), 6);
    // Six requests received does not yet mean the replies are shown. Waiting for the tabs lets the
    // first reload finish before F5 starts the second. The log is not cleared in between, hence
    // 12.
    QTRY_VERIFY(find(u"binTabs"_s));
    QTest::keyClick(m_ui.window(), Qt::Key_F5);
    QTRY_COMPARE(m_ui.server().requests().size(), 12);
    QTRY_VERIFY(find(u"binTabs"_s));
}

void TestBinUi::tabsSwitchTheCards() {
    QVERIFY(show());
    // The server sends Zeta first, so this order comes from sorting by name.
    QCOMPARE(shownCards(), QStringList({u"Acme <b>Café</b>"_s, u"Zeta"_s}));
    const ColorScheme colors = AppTheme::instance()->current().colors;
    QQuickItem *selectedLabel = Ui::descendant(find(u"binTab_0"_s), u"binNavLabel"_s);
    QQuickItem *otherLabel = Ui::descendant(find(u"binTab_3"_s), u"binNavLabel"_s);
    QCOMPARE(colorOf(selectedLabel), colors.primary);
    QCOMPARE(selectedLabel->property("font").value<QFont>().weight(), QFont::DemiBold);
    QCOMPARE(otherLabel->property("font").value<QFont>().weight(), QFont::Normal);
    QVERIFY(colorOf(otherLabel) != colors.primary);

    // Drops the six requests of the first load, so that the later check for an empty log covers
    // the tab clicks alone.
    m_ui.server().clearLog();
    QVERIFY(click(u"binTab_3"_s));
    QTRY_COMPARE(shownCards(), QStringList({u"Alpha"_s, u"alpha2"_s, u"beta"_s}));
    QCOMPARE(colorOf(Ui::descendant(find(u"binTab_3"_s), u"binNavLabel"_s)), colors.primary);
    QCOMPARE(Ui::descendant(find(u"binTab_0"_s), u"binNavLabel"_s)->property("font").value<QFont>().weight(),
             QFont::Normal);
    // An empty tab.
    QVERIFY(click(u"binTab_1"_s));
    QTRY_VERIFY(find(u"binEmptyText"_s));
    QCOMPARE(text(u"binEmptyText"_s), u"The bin is empty"_s);
    QVERIFY(!find(u"binItemsList"_s));
    // Switching loads nothing.
    QTest::qWait(50);
    // The short wait above gives a stray request time to arrive, since an empty log read at once
    // would prove little.
    QVERIFY(m_ui.server().requests().isEmpty());
    // A reload keeps the tab.
    QVERIFY(click(u"binTab_4"_s));
    QVERIFY(click(u"refreshButton"_s));
    QTRY_COMPARE(m_ui.server().requests().size(), 6);
    QTRY_VERIFY(find(u"binItemsList"_s));
    // Index 4 is Machines. Coming back to the first tab after the reload would show the clients
    // instead.
    QCOMPARE(controller()->selectedTab(), 4);
    QCOMPARE(shownCards(), QStringList({u"SN-1"_s}));
}

void TestBinUi::cardTextsAndSections() {
    QVERIFY(show());
    QQuickItem *acme = card(u"acme"_s);
    QVERIFY(acme);
    // Server text as plain text.
    QQuickItem *name = Ui::descendant(acme, u"binItemName"_s);
    QCOMPARE(name->property("text").toString(), u"Acme <b>Café</b>"_s);
    QCOMPARE(name->property("textFormat").toInt(), int(Qt::PlainText));
    QCOMPARE(name->property("font").value<QFont>().weight(), QFont::DemiBold);
    // No parent for a client.
    QVERIFY(!Ui::descendant(acme, u"binItemParent"_s)->isVisible());
    // The deletion time in local time, US month names.
    const QString local =
        QLocale(QLocale::English, QLocale::UnitedStates)
            .toString(QDateTime::fromString(m_now, Qt::ISODateWithMs).toLocalTime(), u"MMM d, yyyy HH:mm"_s);
    // The expected text is built with a fixed US English locale, so it does not depend on the
    // machine's own locale. Only its time zone matters, and that is applied on both sides.
    QCOMPARE(Ui::descendant(acme, u"binItemDeletedAt"_s)->property("text").toString(),
             u"Deleted on "_s + local);
    // The sections in order, each only with lines; other cascaded types not shown.
    QCOMPARE(sectionLines(acme, u"activeMachinesSection"_s), QStringList({u"SN-9"_s}));
    QCOMPARE(sectionLines(acme, u"cascadedLocationsSection"_s), QStringList({u"Bar"_s, u"Hall"_s}));
    QCOMPARE(sectionLines(acme, u"cascadedSignatoriesSection"_s), QStringList({u"Jean Dupont"_s}));
    QCOMPARE(sectionLines(acme, u"cascadedMachinesSection"_s), QStringList({u"SN-2"_s}));
    // Collects the top edges of the four sections in the expected order. If they are sorted, the
    // sections stand in that order from top to bottom.
    QList<qreal> tops;
    for (const char *section : {"activeMachinesSection", "cascadedLocationsSection",
                                "cascadedSignatoriesSection", "cascadedMachinesSection"})
        tops << Ui::descendant(acme, QString::fromLatin1(section))->mapToScene(QPointF()).y();
    QVERIFY(std::is_sorted(tops.begin(), tops.end()));
    QCOMPARE(Ui::descendant(Ui::descendant(acme, u"cascadedMachinesSection"_s), u"binSectionTitle"_s)
                 ->property("text")
                 .toString(),
             u"Machines deleted with this item"_s);
    QCOMPARE(Ui::descendant(Ui::descendant(acme, u"cascadedLocationsSection"_s), u"binSectionTitle"_s)
                 ->property("text")
                 .toString(),
             u"Locations"_s);
    // Zeta has none.
    QQuickItem *zeta = card(u"zeta"_s);
    for (const char *section : {"activeMachinesSection", "cascadedLocationsSection",
                                "cascadedSignatoriesSection", "cascadedMachinesSection"})
        QVERIFY(!Ui::descendant(zeta, QString::fromLatin1(section))->isVisible());
    // Buttons: Restore always; the purge by the flag alone.
    QCOMPARE(Ui::descendant(acme, u"restoreButton"_s)->property("text").toString(), u"Restore"_s);
    QCOMPARE(Ui::descendant(acme, u"purgeButton"_s)->property("text").toString(), u"Delete permanently"_s);
    // Acme's JSON has no all_devices_synced, and a missing flag has to count as not synced. Zeta's
    // is true, so its button is enabled.
    QVERIFY(!Ui::descendant(acme, u"purgeButton"_s)->isEnabled());
    QVERIFY(Ui::descendant(zeta, u"purgeButton"_s)->isEnabled());
    QVERIFY(Ui::descendant(acme, u"purgeButton"_s)->mapToScene(QPointF()).x() >
            Ui::descendant(acme, u"restoreButton"_s)->mapToScene(QPointF()).x());

    // A signatory: its client, its unreadable deletion time as received, no chip, and the purge
    // disabled by the flag although nothing blocks.
    QVERIFY(click(u"binTab_2"_s));
    QTRY_VERIFY(card(u"sig:1"_s));
    QQuickItem *paul = card(u"sig:1"_s);
    QCOMPARE(Ui::descendant(paul, u"binItemParent"_s)->property("text").toString(), u"Acme"_s);
    QVERIFY(Ui::descendant(paul, u"binItemParent"_s)->isVisible());
    // A time that cannot be parsed is shown as it came. There is then nothing to compare the
    // devices' syncs with, so no chip appears either, although the flag is false.
    QCOMPARE(Ui::descendant(paul, u"binItemDeletedAt"_s)->property("text").toString(),
             u"Deleted on not a time"_s);
    QVERIFY(!Ui::descendant(paul, u"blockingDevicesChip"_s)->isVisible());
    QVERIFY(!Ui::descendant(paul, u"purgeButton"_s)->isEnabled());

    Localization::instance()->setPreferredLanguages({u"fr-FR"_s});
    // The same card pointer is used after the language switch, so this relies on the cards being
    // retranslated in place and not built again.
    QCOMPARE(Ui::descendant(paul, u"binItemDeletedAt"_s)->property("text").toString(),
             u"Supprimé le not a time"_s);
    QCOMPARE(Ui::descendant(paul, u"restoreButton"_s)->property("text").toString(), u"Restaurer"_s);
    QCOMPARE(Ui::descendant(paul, u"purgeButton"_s)->property("text").toString(),
             u"Supprimer définitivement"_s);
}

void TestBinUi::blockingDevicesChipAndTooltip() {
    QVERIFY(show());
    QQuickItem *acme = card(u"acme"_s);
    QQuickItem *chip = Ui::descendant(acme, u"blockingDevicesChip"_s);
    QVERIFY(chip->isVisible());
    // Marie and emp-2. Paul synchronised after the deletion and is not counted.
    QCOMPARE(Ui::descendant(acme, u"blockingDevicesCount"_s)->property("text").toString(), u"2"_s);
    // After the name.
    QVERIFY(chip->mapToScene(QPointF()).x() >=
            Ui::descendant(acme, u"binItemName"_s)->mapToScene(QPointF()).x() +
                Ui::descendant(acme, u"binItemName"_s)->width());
    // Zeta was deleted at the same moment as Acme, with the same devices behind, but its flag says
    // all are synced, and that hides the chip.
    QVERIFY(!Ui::descendant(card(u"zeta"_s), u"blockingDevicesChip"_s)->isVisible());

    hover(chip);
    // A Qt Quick Controls tooltip is a popup and not an item, so it is searched for among the
    // chip's QObject children and not with Ui::descendant().
    QObject *tip = chip->findChild<QObject *>(u"blockingDevicesToolTip"_s);
    QVERIFY(tip);
    // A popup counts as opened only once its enter transition has ended, so the text and position
    // below are read when it has come to rest.
    QTRY_VERIFY(tip->property("opened").toBool());
    // One line per blocking device, with the whole days since its last sync and the longest wait
    // first.
    QCOMPARE(tip->property("text").toString(), u"Marie : 12\nemp-2 : 3"_s);
    // Above the chip.
    QQuickItem *tipItem = tip->property("contentItem").value<QQuickItem *>();
    // Scene y grows downwards, so the bottom edge of the tooltip's content must not exceed the top
    // edge of the chip.
    QVERIFY(tipItem->mapToScene(QPointF(0, tipItem->height())).y() <= chip->mapToScene(QPointF()).y());
}

void TestBinUi::restoreThroughItsDialog() {
    QVERIFY(show());
    // Forgets the initial load, so that both the empty log after cancelling and the count of 7
    // after confirming start from zero.
    m_ui.server().clearLog();
    QVERIFY(Ui::click(m_ui.window(), u"binTab_3"_s));
    QTRY_VERIFY(card(u"mt-c"_s));
    Ui::clickItem(m_ui.window(), Ui::descendant(card(u"mt-c"_s), u"restoreButton"_s));
    QTRY_VERIFY(Ui::dialogOpen(m_ui.window(), u"restoreBinItemDialog"_s));
    QCOMPARE(text(u"dialogTitle"_s), u"Restore item"_s);
    QCOMPARE(text(u"confirmText"_s), u"Restore \"alpha2\"?"_s);
    QCOMPARE(text(u"confirmButton"_s), u"Restore"_s);
    QCOMPARE(text(u"cancelButton"_s), u"Cancel"_s);
    // Restoring can be undone, so its button is a plain one. The purge dialog is checked for the
    // opposite.
    QVERIFY(!find(u"confirmButton"_s)->property("danger").toBool());
    // Cancel: nothing sent.
    QVERIFY(click(u"cancelButton"_s));
    QTRY_VERIFY(!Ui::dialogOpen(m_ui.window(), u"restoreBinItemDialog"_s));
    // Escape: nothing either.
    Ui::clickItem(m_ui.window(), Ui::descendant(card(u"mt-c"_s), u"restoreButton"_s));
    QTRY_VERIFY(Ui::dialogOpen(m_ui.window(), u"restoreBinItemDialog"_s));
    QTest::keyClick(m_ui.window(), Qt::Key_Escape);
    QTRY_VERIFY(!Ui::dialogOpen(m_ui.window(), u"restoreBinItemDialog"_s));
    QTest::qWait(50);
    QVERIFY(m_ui.server().requests().isEmpty());

    // Yes: the restore, the message, the bin loaded again.
    Localization::instance()->setPreferredLanguages({u"fr-FR"_s});
    Ui::clickItem(m_ui.window(), Ui::descendant(card(u"mt-c"_s), u"restoreButton"_s));
    QTRY_VERIFY(Ui::dialogOpen(m_ui.window(), u"restoreBinItemDialog"_s));
    QCOMPARE(text(u"dialogTitle"_s), u"Restaurer l'élément"_s);
    // French puts a no-break space before the question mark, and the comparison would fail with an
    // ordinary one.
    QCOMPARE(text(u"confirmText"_s), u"Restaurer \"alpha2\"\u00A0?"_s);
    QVERIFY(click(u"confirmButton"_s));
    QTRY_COMPARE(m_ui.server().requestsTo("POST", restorePath).size(), 1);
    // The type sent is the same key as in the list requests, machine_types, and not the tab's
    // label. The body is compared byte for byte, so the order of the members counts too.
    QCOMPARE(m_ui.server().requestsTo("POST", restorePath).first().body,
             QByteArray(R"({"type":"machine_types","id":"mt-c"})"));
    QTRY_COMPARE(text(u"snackbarText"_s), u"Élément restauré"_s);
    // One POST and the six requests of the reload.
    QTRY_COMPARE(m_ui.server().requests().size(), 7);
    QTRY_VERIFY(find(u"binItemsList"_s));
    QCOMPARE(controller()->selectedTab(), 3);
}

void TestBinUi::purgeThroughItsDialog() {
    QVERIFY(show());
    // Acme: three references, the long warning; but its purge is disabled, so the warning is read
    // from the controller.
    QCOMPARE(BinController::purgeWarning(controller()->shownCards().front().item),
             u"3 items still reference this entity. Permanent deletion will remove these links. "
             u"This action is irreversible."_s);
    // Clicks the disabled button on purpose. The wait gives a dialog time to open before its
    // absence is checked. The warning above is read from the first shown card, which is Acme
    // because of the name order.
    Ui::clickItem(m_ui.window(), Ui::descendant(card(u"acme"_s), u"purgeButton"_s));
    QTest::qWait(100);
    QVERIFY(!Ui::dialogOpen(m_ui.window(), u"purgeBinItemDialog"_s));

    m_ui.server().clearLog();
    Ui::clickItem(m_ui.window(), Ui::descendant(card(u"zeta"_s), u"purgeButton"_s));
    QTRY_VERIFY(Ui::dialogOpen(m_ui.window(), u"purgeBinItemDialog"_s));
    QCOMPARE(text(u"dialogTitle"_s), u"Permanent deletion"_s);
    QCOMPARE(text(u"confirmText"_s), u"This action is irreversible. Are you sure?"_s);
    QCOMPARE(text(u"confirmButton"_s), u"Delete permanently"_s);
    QVERIFY(find(u"confirmButton"_s)->property("danger").toBool());
    QVERIFY(click(u"cancelButton"_s));
    QTRY_VERIFY(!Ui::dialogOpen(m_ui.window(), u"purgeBinItemDialog"_s));
    QTest::qWait(50);
    QVERIFY(m_ui.server().requests().isEmpty());

    // Refused: a device synchronised late in the meantime. The snackbar, no reload.
    m_ui.server().on("POST", purgePath, TestServer::Reply::json(409, "{}"));
    Ui::clickItem(m_ui.window(), Ui::descendant(card(u"zeta"_s), u"purgeButton"_s));
    QTRY_VERIFY(Ui::dialogOpen(m_ui.window(), u"purgeBinItemDialog"_s));
    QVERIFY(click(u"confirmButton"_s));
    // The server's body is just {}, so the explanation after the 409 is supplied by the
    // application.
    QTRY_COMPARE(text(u"snackbarText"_s), u"Error: ApiException: 409 - Not all devices synced"_s);
    QTest::qWait(100);
    // Only the refused POST. A reload would have brought the count to 7.
    QCOMPARE(m_ui.server().requests().size(), 1);
    QTRY_VERIFY(!Ui::dialogOpen(m_ui.window(), u"purgeBinItemDialog"_s));
    // The snackbar gone, so that it does not stand over the card's buttons.
    SnackbarQueue::instance()->clear();
    QTRY_VERIFY(!find(u"snackbarText"_s));

    // Accepted: the message, then the bin loaded again.
    m_ui.server().on("POST", purgePath, TestServer::Reply::json(200, "{}"));
    // Without this the refused POST would still be counted and would also be the first request in
    // the log.
    m_ui.server().clearLog();
    Ui::clickItem(m_ui.window(), Ui::descendant(card(u"zeta"_s), u"purgeButton"_s));
    QTRY_VERIFY(Ui::dialogOpen(m_ui.window(), u"purgeBinItemDialog"_s));
    QVERIFY(click(u"confirmButton"_s));
    QTRY_COMPARE(text(u"snackbarText"_s), u"Item permanently deleted"_s);
    QTRY_COMPARE(m_ui.server().requests().size(), 7);
    // The POST is the first of the seven, so the reload starts only after the purge has been sent.
    QCOMPARE(m_ui.server().requests().first().body, QByteArray(R"({"type":"clients","id":"zeta"})"));
}

void TestBinUi::emptyBin() {
    // One list is null and not an empty array, and it has to be treated as an empty list and not
    // as a failure.
    serve({{u"clients"_s, "[]"},
           {u"site_locations"_s, "null"},
           {u"signatories"_s, "[]"},
           {u"machine_types"_s, "[]"},
           {u"machines"_s, "[]"}});
    QVERIFY(show());
    // The count pill disappears at zero, while the banner stays for as long as the bin is loaded.
    QVERIFY(!find(u"binCountPill"_s));
    QVERIFY(find(u"binInfoBanner"_s));
    for (int i = 0; i < 5; ++i) {
        QVERIFY(click(u"binTab_"_s + QString::number(i)));
        QTRY_VERIFY(find(u"binEmptyText"_s));
        QVERIFY(!Ui::descendant(find(u"binTab_"_s + QString::number(i)), u"binNavBadge"_s)->isVisible());
    }
    Localization::instance()->setPreferredLanguages({u"fr-FR"_s});
    QCOMPARE(text(u"binEmptyText"_s), u"La corbeille est vide"_s);
}

void TestBinUi::failedAndConnectionStates() {
    // One of the six failing fails the screen: the error view with its text and Retry.
    std::map<QString, QByteArray> broken = binWith(m_now);
    // The count 2.5 is valid JSON but not an integer. The other four lists and the sync status are
    // good, so this one member alone brings the whole screen to the error view.
    broken[u"machines"_s] = R"([{"id":"SN-1","name":"SN-1","deleted_at":"x","active_reference_count":2.5}])";
    serve(broken);
    QVERIFY(show());
    QTRY_VERIFY(find(u"errorView"_s));
    QCOMPARE(text(u"errorViewMessage"_s),
             uR"(Error: TypeError: member "active_reference_count" must be a JSON integer, found double)"_s);
    QVERIFY(!find(u"binInfoBanner"_s));
    QVERIFY(!find(u"binCountPill"_s));
    // The server is repaired before Retry is clicked, because the click sends the requests
    // straight away.
    serve(binWith(m_now));
    QVERIFY(click(u"retryButton"_s));
    QTRY_VERIFY(find(u"binTabs"_s));
    QVERIFY(find(u"binInfoBanner"_s));

    // A connection dropped on one of the six: the connection panel; its Retry loads again.
    m_ui.server().on("GET", syncPath, TestServer::Reply::dropped());
    // The five lists still answer here and only the sync status is cut off. A dropped connection
    // leads to the connection panel, unlike the unreadable reply above, which led to the error
    // view.
    QVERIFY(click(u"refreshButton"_s));
    QTRY_VERIFY(find(u"connectionErrorWidget"_s));
    QVERIFY(!find(u"binTabs"_s));
    serve(binWith(m_now));
    // Both error displays name their button retryButton, so the checks for which of them is on
    // screen are needed to know which one is clicked.
    QVERIFY(click(u"retryButton"_s));
    QTRY_VERIFY(find(u"binTabs"_s));
}

void TestBinUi::menuButtonAndTheWorkspacePage() {
    QVERIFY(show());
    // The menu button is there only while the host window reports its sidebar as hidden. The
    // window counts the calls in menuCalls, so one click must give exactly 1.
    m_ui.window()->setProperty("sidebarVisible", false);
    QTRY_VERIFY(find(u"showMenuButton"_s));
    QVERIFY(click(u"showMenuButton"_s));
    QCOMPARE(m_ui.window()->property("menuCalls").toInt(), 1);

    // The page comes from the dashboard controller's own mapping for Bin and is loaded the way the
    // workspace does it, so a wrong mapping for that index fails here.
    QVERIFY(show(workspaceQml.constData(),
                 {{u"page"_s, DashboardController::pageFor(DashboardController::Bin)}}));
    QTRY_VERIFY(find(u"binTabs"_s));
    QVERIFY(find(u"showMenuButton"_s));
    QCOMPARE(controller()->selectedTab(), 0);
}

void TestBinUi::looksInBothThemesAndLanguages() {
    // QVERIFY leaves only the function it stands in. Inside this lambda and the check below, a
    // failure is recorded and ends the lambda, but the steps after the call still run.
    const auto shoot = [&](const QString &scene) { QVERIFY(m_ui.shoot(scene)); };
    QVERIFY(m_ui.forEachLook([&](bool, const QString &) {
        QVERIFY(show());
        // Read inside the callback, after the look has been set. A scheme fetched outside would
        // belong to a single theme.
        const ColorScheme colors = AppTheme::instance()->current().colors;
        QQuickItem *acme = card(u"acme"_s);
        const QColor cardColor = acme->property("color").value<QColor>();
        const auto check = [&](QQuickItem *item, const QColor &background, const char *what) {
            QVERIFY2(item, what);
            const double ratio = contrast(colorOf(item), background);
            // 4.5 to 1 is the WCAG AA minimum contrast for normal text. The message carries the
            // measured ratio, so a failure shows how far off the colour is.
            QVERIFY2(ratio >= 4.5, qPrintable(QString::fromLatin1(what) + u": "_s + QString::number(ratio)));
        };
        check(Ui::descendant(acme, u"binItemName"_s), cardColor, "name");
        check(Ui::descendant(acme, u"binItemDeletedAt"_s), cardColor, "deleted on");
        for (const char *section : {"activeMachinesSection", "cascadedLocationsSection",
                                    "cascadedSignatoriesSection", "cascadedMachinesSection"}) {
            check(Ui::descendant(Ui::descendant(acme, QString::fromLatin1(section)), u"binSectionTitle"_s),
                  cardColor, section);
            check(Ui::descendant(Ui::descendant(acme, QString::fromLatin1(section)), u"binSectionLine"_s),
                  cardColor, section);
        }
        QQuickItem *chip = Ui::descendant(acme, u"blockingDevicesChip"_s);
        // Each text is measured against what lies directly behind it: the chip's own fill here,
        // then the banner's, the surface for tab labels, and a different fill for the selected
        // badge than for the others.
        check(Ui::descendant(acme, u"blockingDevicesCount"_s), colorOf(chip), "chip");
        check(find(u"binInfoText"_s), colorOf(find(u"binInfoBanner"_s)), "banner");
        check(Ui::descendant(find(u"binTab_0"_s), u"binNavLabel"_s), colors.surface, "selected tab");
        check(Ui::descendant(find(u"binTab_1"_s), u"binNavLabel"_s), colors.surface, "other tab");
        check(Ui::descendant(find(u"binTab_3"_s), u"binNavBadgeText"_s), colors.surfaceContainerHighest,
              "badge");
        check(Ui::descendant(find(u"binTab_0"_s), u"binNavBadgeText"_s), colors.primary, "selected badge");
        // The pointer has to rest on the chip until the tooltip is fully open, so that the picture
        // includes it.
        hover(chip);
        QTRY_VERIFY(chip->findChild<QObject *>(u"blockingDevicesToolTip"_s)->property("opened").toBool());
        shoot(u"bin"_s);

        QVERIFY(click(u"binTab_2"_s));
        QTRY_VERIFY(card(u"sig:1"_s));
        check(Ui::descendant(card(u"sig:1"_s), u"binItemParent"_s), cardColor, "parent");
        shoot(u"bin-signatories"_s);

        QVERIFY(click(u"binTab_0"_s));
        QTRY_VERIFY(card(u"zeta"_s));
        // Zeta is used because its purge is enabled, while Acme's button would open nothing.
        Ui::clickItem(m_ui.window(), Ui::descendant(card(u"zeta"_s), u"purgeButton"_s));
        QTRY_VERIFY(find(u"confirmButton"_s));
        shoot(u"bin-purge-dialog"_s);
        QVERIFY(click(u"cancelButton"_s));
        // Both dialogs call their button confirmButton. Without waiting for the first to go, the
        // next wait could be met by the dialog that is still closing.
        QTRY_VERIFY(!find(u"confirmButton"_s));
        Ui::clickItem(m_ui.window(), Ui::descendant(card(u"zeta"_s), u"restoreButton"_s));
        QTRY_VERIFY(find(u"confirmButton"_s));
        shoot(u"bin-restore-dialog"_s);
        QVERIFY(click(u"cancelButton"_s));
        QTRY_VERIFY(!find(u"confirmButton"_s));

        // Locations is the one tab without items, so the empty text appears without serving
        // another bin.
        QVERIFY(click(u"binTab_1"_s));
        QTRY_VERIFY(find(u"binEmptyText"_s));
        check(find(u"binEmptyText"_s), colors.surface, "empty");
        shoot(u"bin-empty-tab"_s);
    }));
}

// Supplies main(). The moc output is included below because the class with Q_OBJECT is declared in
// this source file and not in a header.
QTEST_MAIN(TestBinUi)
#include "tst_bin_ui.moc"
