// The dashboard home in a real window under Xvfb against a loopback main server: the three
// cards with their numbers and badges, the cards and quick actions opening their screens
// through the workspace's navigation, the cards wrapping in a narrow window, the server down
// (the connection panel, then Retry), an export that stalls half-way (the same panel once the
// client gives it up) and the error view; photographed in both themes and both
// languages.

#include "core/theme/app_theme.h"
#include "idle_time.h"
#include "l10n/localization.h"
#include "machine_server_data.h"
#include "ui_fixture.h"

#include <QJSValue>
#include <QRegularExpression>
#include <QtTest>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// The home as the workspace shows it, with a navigation that records what it is asked to open.
const char *const homeWindowQml = R"(
import QtQuick
import QtQuick.Controls
import ZelkFleet

ApplicationWindow {
    id: window
    property var opened: []
    width: 1000
    height: 640
    visible: true
    color: AppTheme.current.colors.surface

    DashboardHomeContent {
        anchors.fill: parent
        navigation: ({ argument: null,
                       navigateTo: function(index, argument) { window.opened = window.opened.concat([index]) },
                       goBack: function() {} })
    }
}
)";

// An empty type or location leaves its key out of the record altogether instead of writing an
// empty string. The badges for machines without type and without location are tested on a record
// built that way.
QJsonObject machine(const QString &serial, const QString &customer, const QString &type,
                    const QString &location) {
    QJsonObject object{{u"serial_number"_s, serial}, {u"customer_id"_s, customer}};
    if (!type.isEmpty())
        object.insert(u"machine_type_name"_s, type);
    if (!location.isEmpty())
        object.insert(u"site_location"_s, location);
    return object;
}

} // namespace

// Drives the home through a real window. The window, the server and the data are set up around
// each test, so a test may replace replies or resize the window without the next one seeing it.
class TestDashboardHomeUi : public QObject {
    Q_OBJECT

public:
    // Qt Test calls this before it creates the application object, early enough for the controls
    // style to be read from the environment when the first QML loads.
    static void initMain() { qputenv("QT_QUICK_CONTROLS_STYLE", "Material"); }

private Q_SLOTS:
    // Qt Test knows these four by name and does not count them as tests: the first and last run
    // once, the other two around each test function.
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void cardsShowNumbersAndBadges();
    void cardsAndQuickActionsOpenTheirScreens();
    void narrowWindowWrapsTheCards();
    void serverDownShowsTheConnectionPanel();
    void stalledExportEndsInTheConnectionPanel();
    void refusedLoadShowsTheErrorView();
    void looksInBothThemesAndLanguages();

private:
    QQuickWindow *show();
    // The screen indices asked for so far, oldest first, copied out of the window's QML property.
    QList<int> opened() const;
    QString cardText(const QString &card, const QString &part) const;
    // A failed picture is recorded as a failure of the running test, but the check returns from
    // this helper only, so the caller goes on to its next line.
    void shoot(const QString &scene);

    UiFixture m_ui;
    // Kept as a member because tests that reset the server serve the same records again before
    // they press Retry.
    MachineServerData m_data;
};

void TestDashboardHomeUi::initTestCase() {
    QVERIFY(m_ui.start({.apiKey = QString()}));
}

void TestDashboardHomeUi::init() {
    m_ui.beginTest();
    m_data = MachineServerData();
    // Acme has a position, a phone number and an email, so no badge counts it. Beta has only the
    // position and counts for contact; Gamma has none of these and counts for both GPS and
    // contact. Gone is deleted, which leaves 3 clients on the card.
    QJsonObject complete = MachineServerData::client(u"c1"_s, u"Acme"_s);
    complete.insert(u"latitude"_s, 48.85);
    complete.insert(u"longitude"_s, 2.35);
    complete.insert(u"phone_number"_s, u"0102"_s);
    complete.insert(u"email"_s, u"acme@example.test"_s);
    QJsonObject noPhone = MachineServerData::client(u"c2"_s, u"Beta"_s);
    noPhone.insert(u"latitude"_s, 45.0);
    noPhone.insert(u"longitude"_s, 4.8);
    m_data.clients = {complete, noPhone, MachineServerData::client(u"c3"_s, u"Gamma"_s),
                      MachineServerData::client(u"c4"_s, u"Gone"_s, true)};
    // Three records but two names: the card is expected to show 2, so Grinder counts once although
    // two identifiers carry it.
    m_data.machineTypes = {MachineServerData::machineType(u"mt-1"_s, u"Espresso"_s),
                           MachineServerData::machineType(u"mt-2"_s, u"Grinder"_s),
                           MachineServerData::machineType(u"mt-3"_s, u"Grinder"_s)};
    m_data.siteLocations = {MachineServerData::location(u"site:hall"_s, u"Hall"_s)};
    // SN-2:2 and SN-2:3 make the two duplicates. The uid record alone feeds the four other badges:
    // its serial is temporary, its client c4 is deleted so it counts as unassigned, and it has
    // neither location nor type. SN-9 is deleted, which leaves 4 machines out of 5 records.
    m_data.machines = {
        machine(u"SN-1"_s, u"c1"_s, u"Espresso"_s, u"site:hall"_s),
        machine(u"SN-2:2"_s, u"c1"_s, u"Espresso"_s, u"site:hall"_s),
        machine(u"SN-2:3"_s, u"c1"_s, u"Espresso"_s, u"site:hall"_s),
        machine(u"uid:mt-default:generic:default"_s, u"c4"_s, QString(), QString()),
        MachineServerData::deleted(machine(u"SN-9"_s, u"c1"_s, u"Espresso"_s, u"site:hall"_s))};
    // Served before any window exists, because the home starts loading as soon as it is shown. A
    // test that needs another reply for the first load sets it before calling show().
    m_data.serve(m_ui.server(), "/api");
}

void TestDashboardHomeUi::cleanup() {
    m_ui.endTest();
}

void TestDashboardHomeUi::cleanupTestCase() {
    m_ui.finish();
}

QQuickWindow *TestDashboardHomeUi::show() {
    return m_ui.show(homeWindowQml);
}

QList<int> TestDashboardHomeUi::opened() const {
    QList<int> indices;
    QVariant list = m_ui.window()->property("opened");
    // A QML var holding an array can reach C++ as a QJSValue, which toList() would not unpack; it
    // is turned into a plain variant list first.
    if (list.metaType() == QMetaType::fromType<QJSValue>())
        list = list.value<QJSValue>().toVariant();
    for (const QVariant &index : list.toList())
        indices << index.toInt();
    return indices;
}

QString TestDashboardHomeUi::cardText(const QString &card, const QString &part) const {
    // The cards use the same object names for their parts, so the search starts from the card and
    // not from the window. A part that is not found gives an empty text, and the comparison then
    // fails instead of the test crashing.
    QQuickItem *item = Ui::descendant(m_ui.find(card), part);
    return item ? item->property("text").toString() : QString();
}

void TestDashboardHomeUi::shoot(const QString &scene) {
    QVERIFY(m_ui.shoot(scene));
}

void TestDashboardHomeUi::cardsShowNumbersAndBadges() {
    QQuickWindow *window = show();
    QVERIFY(window);
    QCOMPARE(Ui::text(window, u"headerTitle"_s), u"Dashboard"_s);
    // Loading is asynchronous and the cards appear only once it is done, so this wait comes before
    // any number is read.
    QTRY_VERIFY(Ui::find(window, u"clientsCard"_s));
    QCOMPARE(cardText(u"clientsCard"_s, u"statCardCount"_s), u"3"_s);
    QCOMPARE(cardText(u"clientsCard"_s, u"statCardLabel"_s), u"Clients"_s);
    QCOMPARE(cardText(u"machinesCard"_s, u"statCardCount"_s), u"4"_s);
    QCOMPARE(cardText(u"machinesCard"_s, u"statCardLabel"_s), u"Machines"_s);
    QCOMPARE(cardText(u"machineTypesCard"_s, u"statCardCount"_s), u"2"_s);
    QCOMPARE(cardText(u"machineTypesCard"_s, u"statCardLabel"_s), u"Machine Types"_s);

    // Clients: GPS (Gamma), contact (Beta and Gamma); machines: two duplicates, one temporary,
    // one unassigned, one without location, one without type; the types card has none.
    const auto badge = [this](const QString &card, int index) {
        return Ui::descendant(m_ui.find(card), u"statCardBadge_"_s + QString::number(index));
    };
    QCOMPARE(badge(u"clientsCard"_s, 0)->property("toolTip").toString(), u"1 client: GPS missing"_s);
    QCOMPARE(badge(u"clientsCard"_s, 1)->property("toolTip").toString(),
             u"2 clients: incomplete contact info"_s);
    QCOMPARE(badge(u"clientsCard"_s, 1)->property("count").toInt(), 2);
    QCOMPARE(badge(u"clientsCard"_s, 1)->property("level").toInt(), 2);
    const QStringList machineTexts{u"2 duplicate serials"_s, u"1 temporary serial"_s,
                                   u"1 unassigned machine"_s, u"1 machine without location"_s,
                                   u"1 machine without type"_s};
    // The index picks both the badge and the text, so the order of the badges is checked along
    // with their words.
    for (int i = 0; i < machineTexts.size(); ++i)
        QCOMPARE(badge(u"machinesCard"_s, i)->property("toolTip").toString(), machineTexts[i]);
    // The row of badges exists on this card too and is merely hidden, so it can be found and asked
    // for its visibility.
    QVERIFY(!Ui::descendant(Ui::find(window, u"machineTypesCard"_s), u"statCardBadges"_s)->isVisible());

    // The badge's tooltip on hover, over the card's own pointer area.
    QQuickItem *duplicates = badge(u"machinesCard"_s, 0);
    // Where the badge is once its row is laid out.
    QVERIFY(QQuickTest::qWaitForPolish(window));
    // Mouse events take window coordinates, so the centre is mapped out of the badge's own. Taken
    // before the polish, it could be the place the badge had before its row was laid out.
    const QPoint centre =
        duplicates->mapToScene(QPointF(duplicates->width() / 2, duplicates->height() / 2)).toPoint();
    // Starting from the corner makes the next move a real entry into the badge, wherever the
    // pointer was before.
    QTest::mouseMove(window, QPoint(1, 1));
    QTest::mouseMove(window, centre);
    QObject *toolTip = Ui::openToolTip(duplicates, u"levelBadgeToolTip"_s);
    QVERIFY(toolTip);
    QCOMPARE(toolTip->property("text").toString(), u"2 duplicate serials"_s);

    // French: the texts follow the language.
    Localization::instance()->setPreferredLanguages({u"fr-FR"_s});
    // Only the title is waited for; the texts after it are read once and must have changed by
    // then. Nothing is reloaded, so the open window itself has to follow the language.
    QTRY_COMPARE(Ui::text(window, u"headerTitle"_s), u"Tableau de bord"_s);
    QCOMPARE(badge(u"machinesCard"_s, 0)->property("toolTip").toString(), u"2 serials en doublon"_s);
    QCOMPARE(cardText(u"machineTypesCard"_s, u"statCardLabel"_s), u"Types de machines"_s);
    QCOMPARE(Ui::text(window, u"quickActionsTitle"_s), u"Actions rapides"_s);
}

void TestDashboardHomeUi::cardsAndQuickActionsOpenTheirScreens() {
    QQuickWindow *window = show();
    QVERIFY(window);
    QTRY_VERIFY(Ui::find(window, u"clientsCard"_s));
    QCOMPARE(Ui::text(window, u"quickActionsTitle"_s), u"Quick Actions"_s);
    QCOMPARE(Ui::text(window, u"newClientAction"_s), u"New client"_s);
    QCOMPARE(Ui::text(window, u"newMachineAction"_s), u"New machine"_s);
    for (const QString &name : {u"clientsCard"_s, u"machinesCard"_s, u"machineTypesCard"_s,
                                u"newClientAction"_s, u"newMachineAction"_s}) {
        // The navigation only records, so the home stays on screen and all five can be clicked in
        // one window. Waiting for the list to grow by one keeps a late click from being counted
        // for the next item.
        const qsizetype before = opened().size();
        QVERIFY2(Ui::click(window, name), qPrintable(name));
        QTRY_COMPARE(opened().size(), before + 1);
    }
    // The indices stand in the order of the clicks: clients 1, machines 2, types 4, new client 9,
    // new machine 10.
    QCOMPARE(opened(), (QList<int>{1, 2, 4, 9, 10}));

    // A card answers the keyboard too.
    Ui::find(window, u"machinesCard"_s)->forceActiveFocus(Qt::TabFocusReason);
    QTest::keyClick(window, Qt::Key_Return);
    // The last entry was 10 after the clicks, so a key press that did nothing would show up here.
    QCOMPARE(opened().last(), 2);

    // F5 loads again, the three lists one after the other.
    QCOMPARE(Ui::find(window, u"refreshButton"_s)->property("toolTip").toString(), u"Refresh (F5)"_s);
    // The first load is already in the log; without clearing it the three requests of the reload
    // could not be told apart.
    m_ui.server().clearLog();
    QTest::keyClick(window, Qt::Key_F5);
    QTRY_COMPARE(m_ui.server().requests().size(), 3);
    QTRY_VERIFY(Ui::find(window, u"clientsCard"_s));
}

void TestDashboardHomeUi::narrowWindowWrapsTheCards() {
    QQuickWindow *window = show();
    QVERIFY(window);
    QTRY_VERIFY(Ui::find(window, u"clientsCard"_s));
    // These pointers are used across both resizes, which holds because resizing moves the cards
    // without loading them again.
    QQuickItem *clients = Ui::find(window, u"clientsCard"_s);
    QQuickItem *machines = Ui::find(window, u"machinesCard"_s);
    QQuickItem *types = Ui::find(window, u"machineTypesCard"_s);
    QCOMPARE(machines->y(), clients->y());
    QCOMPARE(types->y(), clients->y());
    window->resize(640, 700);
    // At 640 two cards fit side by side and the third drops to a second row; at 420 each card has
    // a row of its own, so the three y values strictly increase.
    QTRY_VERIFY(types->y() > clients->y());
    QCOMPARE(machines->y(), clients->y());
    window->resize(420, 700);
    QTRY_VERIFY(machines->y() > clients->y());
    QVERIFY(types->y() > machines->y());
    QVERIFY(clients->width() <= 420);
    shoot(u"dashboard-home-narrow"_s);
}

void TestDashboardHomeUi::serverDownShowsTheConnectionPanel() {
    QQuickWindow *window = show();
    QVERIFY(window);
    QTRY_VERIFY(Ui::find(window, u"clientsCard"_s));

    // Refresh with the server down: the panel replaces the cards.
    m_ui.server().on("GET", "/api/clients/export", TestServer::Reply::dropped());
    // A dropped connection gives no HTTP status, and that leads to the connection panel; an
    // answered 500 leads to the error view instead, as refusedLoadShowsTheErrorView() checks.
    QVERIFY(Ui::click(window, u"refreshButton"_s));
    QTRY_VERIFY(Ui::find(window, u"connectionErrorWidget"_s));
    QVERIFY(!Ui::find(window, u"clientsCard"_s));
    shoot(u"dashboard-home-server-down"_s);

    // Retry on the panel loads again.
    m_ui.server().reset();
    m_data.serve(m_ui.server(), "/api");
    QVERIFY(Ui::click(window, u"retryButton"_s));
    QTRY_VERIFY(Ui::find(window, u"clientsCard"_s));
    QVERIFY(!Ui::find(window, u"connectionErrorWidget"_s));
    // The first load alone made three requests, so this count also relies on reset() having
    // emptied the log.
    QCOMPARE(m_ui.server().requests().size(), 3);
}

void TestDashboardHomeUi::stalledExportEndsInTheConnectionPanel() {
    // Created before the window so that it is in place when the load starts, and held in a local
    // so that it lasts until the test returns.
    const IdleTime idle(std::chrono::milliseconds(400));
    // The machines export sends its head and the start of its list, then nothing more.
    m_ui.server().on(
        "GET", "/api/machines/export",
        TestServer::Reply::raw("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\n"
                               "Content-Length: 5000\r\n\r\n{\"machines\":[{\"serial_number\":\"SN-1\"},",
                               false));
    QQuickWindow *window = show();
    QVERIFY(window);
    // Seeing the indicator first shows that the load was under way before the panel took its
    // place.
    QTRY_VERIFY(Ui::find(window, u"loadingIndicator"_s));
    QTRY_VERIFY_WITH_TIMEOUT(Ui::find(window, u"connectionErrorWidget"_s), 5000);
    QVERIFY(!Ui::find(window, u"loadingIndicator"_s));
    QCOMPARE(Ui::text(window, u"connectionErrorTitle"_s), u"Server unavailable"_s);
    QCOMPARE(Ui::text(window, u"connectionErrorMessage"_s),
             u"We're sorry, the server is temporarily unavailable. It will be back online very soon."_s);

    // Retry once the server answers again.
    m_ui.server().reset();
    m_data.serve(m_ui.server(), "/api");
    QVERIFY(Ui::click(window, u"retryButton"_s));
    QTRY_VERIFY(Ui::find(window, u"clientsCard"_s));
    // The full count shows that the retry loaded the whole list and kept nothing of the broken
    // one, which held a single record.
    QCOMPARE(cardText(u"machinesCard"_s, u"statCardCount"_s), u"4"_s);
}

void TestDashboardHomeUi::refusedLoadShowsTheErrorView() {
    m_ui.server().on("GET", "/api/machines/export",
                     TestServer::Reply::json(500, R"({"error":"Database locked"})"));
    QQuickWindow *window = show();
    QVERIFY(window);
    QTRY_VERIFY(Ui::find(window, u"errorView"_s));
    QCOMPARE(Ui::text(window, u"errorViewTitle"_s), u"Loading error"_s);
    // The message joins the status of the reply, 500, with the error field of its JSON body.
    QCOMPARE(Ui::text(window, u"errorViewMessage"_s), u"ApiException: 500 - Database locked"_s);
    QVERIFY(!Ui::find(window, u"clientsCard"_s));
    shoot(u"dashboard-home-error"_s);
    m_ui.server().reset();
    m_data.serve(m_ui.server(), "/api");
    QVERIFY(Ui::click(window, u"retryButton"_s));
    QTRY_VERIFY(Ui::find(window, u"clientsCard"_s));
}

void TestDashboardHomeUi::looksInBothThemesAndLanguages() {
    QQuickWindow *window = show();
    QVERIFY(window);
    QTRY_VERIFY(Ui::find(window, u"clientsCard"_s));
    // A check that fails in here leaves the lambda, not the test function.
    QVERIFY(m_ui.forEachLook([&](bool, const QString &) {
        // What the picture shows: each card's number and its whole label, readable on the card.
        for (const QString card : {u"clientsCard"_s, u"machinesCard"_s, u"machineTypesCard"_s}) {
            QQuickItem *area = m_ui.find(card);
            // Read anew for each look, since the colours change with the theme.
            const QColor background = area->property("color").value<QColor>();
            for (const QString part : {u"statCardCount"_s, u"statCardLabel"_s}) {
                QQuickItem *text = Ui::descendant(area, part);
                // An elided label reports itself as truncated; the French labels can be longer
                // than the English ones, as with Types de machines.
                QVERIFY(!text->property("truncated").toBool());
                QVERIFY(Ui::contrast(text->property("color").value<QColor>(), background) >= 4.5);
            }
        }
        shoot(u"dashboard-home"_s);
    }));
}

// Creates an application that can open windows, unlike the guiless variant. The moc include after
// it is needed because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_MAIN(TestDashboardHomeUi)
#include "tst_dashboard_home_ui.moc"
