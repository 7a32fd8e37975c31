// The real app under Xvfb against a loopback main server: a search and an order set in the
// machines list are there again when the user comes back to it from the dashboard, and again
// after the app is started anew; so are a search in the clients list and a filter text in the
// visit history, the first page asked for already with it.

#include "await_task.h"
#include "core/state/remembered_view.h"
#include "l10n/app_localizations.h"
#include "l10n/localization.h"
#include "services/credential_store.h"
#include "test_environment.h"
#include "ui_fixture.h"

#include <QUrlQuery>
#include <QtQuickTest/quicktest.h>
#include <QtTest>

using namespace Qt::StringLiterals;

// Drives the whole app through its window: clicks and keys go in, and what comes out is read from
// named items on screen and from the server's request log. One fixture serves all tests and is
// started once, while the replies and the stored key are set again before each test. Each test
// then starts the app itself, changes a view, leaves it by navigation or by stopping the app, and
// compares what is shown on return. A restart passes the same keychain name and keeps the same
// fixture, so what the second run shows of the first has to come from what the app kept.
class TestRememberedViewsUi : public QObject {
    Q_OBJECT

public:
    // Qt Test calls this before the application object exists, so the style is set before any Qt
    // Quick control loads and picks one.
    static void initMain() { qputenv("QT_QUICK_CONTROLS_STYLE", "Material"); }

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void machinesListOpensAsLeft();
    void clientsAndVisitsOpenAsLeftAfterARestart();

private:
    // True once the list is there and at least one card is shown, so the caller can compare cards
    // at once.
    bool openMachines();
    // The sidebar's entry of that index, then the item of that name shown.
    bool open(int navIndex, const QString &shownItem);
    QString fieldText(const QString &name) const;
    void choose(const QString &dropdown, const QString &entryText);
    // The machine cards the user sees, top to bottom.
    QStringList shownCards() const;
    // What the list's header shows: the search text, the order, its direction's tooltip.
    QStringList header() const;

    UiFixture m_ui;
    // Made once for the whole run; init writes the key under this name and every startApp reads
    // with it, so both must use the same one.
    QString m_keychain;
};

void TestRememberedViewsUi::initTestCase() {
    QVERIFY(m_ui.start({.registerApi = false}));
    m_keychain = TestEnvironment::uniqueKeychainService();
}

// Runs before each test, ahead of startApp, so the first requests of the app already find their
// replies.
void TestRememberedViewsUi::init() {
    m_ui.beginTest();
    const auto json = [this](const QByteArray &path, const QByteArray &body) {
        m_ui.server().on("GET", "/api" + path, TestServer::Reply::json(200, body));
    };
    json("/clients/export", R"({"clients":[{"customer_id":"acme","name":"Acme","email":"a@acme.test"},
        {"customer_id":"bistro","name":"Bistro"}]})");
    // The serials come in the order SN-1, XY-3, SN-2, neither ascending nor descending, so the
    // default order can't be mistaken for a sorted one. XY-3 is the one a search for "sn" must
    // drop.
    json("/machines/export", R"({"machines":[
        {"serial_number":"SN-1","customer_id":"acme","machine_type_id":"mt-1","machine_type_name":"Espresso","site_location":"site:hall"},
        {"serial_number":"XY-3","customer_id":"acme","machine_type_id":"mt-1","machine_type_name":"Espresso","site_location":"site:hall"},
        {"serial_number":"SN-2","customer_id":"acme","machine_type_id":"mt-1","machine_type_name":"Espresso","site_location":"site:hall"}]})");
    json("/enums/export", R"({"machine_types":[{"machine_type_id":"mt-1","name":"Espresso"}],
        "site_locations":[{"slug":"site:hall","name":"Hall"}]})");
    json("/signatories/export", R"({"signatories":[]})");
    json("/visits", R"({"visits":[],"total":0})");
    json("/admin/technicians", R"([{"technician_id":"t1","name":"Marie"}])");
    json("/admin/employee-report-settings", R"({"settings":[]})");
    json("/admin/company", R"({"name":"Zelk","email":"office@zelk.test"})");
    json("/admin/sync-status", "[]");
    json("/admin/bin", "[]");
    // Waited for, so that the key is stored before a test starts the app.
    awaitTask(CredentialStore(m_keychain).write(u"api_key"_s, u"k"_s));
}

void TestRememberedViewsUi::cleanup() {
    m_ui.endTest();
}

void TestRememberedViewsUi::cleanupTestCase() {
    m_ui.finish();
}

bool TestRememberedViewsUi::openMachines() {
    // The entry appears some time after the start, so it is waited for before the click; a timeout
    // or a failed click returns false, which the caller's QVERIFY reports.
    if (!QTest::qWaitFor([this] { return m_ui.find(u"navItem_2"_s) != nullptr; }) ||
        !m_ui.click(u"navItem_2"_s))
        return false;
    return QTest::qWaitFor([this] { return m_ui.find(u"machinesListView"_s) != nullptr; }) &&
           QTest::qWaitFor([this] { return !shownCards().isEmpty(); });
}

bool TestRememberedViewsUi::open(int navIndex, const QString &shownItem) {
    const QString entry = u"navItem_"_s + QString::number(navIndex);
    if (!QTest::qWaitFor([&] { return m_ui.find(entry) != nullptr; }) || !m_ui.click(entry))
        return false;
    return QTest::qWaitFor([&] { return m_ui.find(shownItem) != nullptr; });
}

QString TestRememberedViewsUi::fieldText(const QString &name) const {
    QQuickItem *field = m_ui.find(name);
    // A missing field gives a marker instead of an empty string, so it can't pass for a field that
    // was cleared.
    return field ? field->property("text").toString() : u"<no field>"_s;
}

// Opens the dropdown, waits until it is laid out, clicks the matching entry and waits for the
// popup to go. A failed check leaves only this helper: the test records the failure, but the
// caller runs on.
void TestRememberedViewsUi::choose(const QString &dropdown, const QString &entryText) {
    QQuickItem *field = m_ui.find(dropdown);
    QVERIFY2(field, qPrintable(dropdown));
    m_ui.clickItem(field);
    QObject *popup = field->property("popup").value<QObject *>();
    QTRY_VERIFY(popup->property("opened").toBool());
    QQuickTest::qWaitForPolish(m_ui.window());
    QQuickItem *entry = nullptr;
    for (int row = 0; row < 50 && !entry; ++row) {
        QQuickItem *item = m_ui.find(u"dropdownItem_"_s + QString::number(row));
        // Other dropdowns may use the same item names, so the text must match and the item must
        // also lie inside this popup.
        if (item && item->property("text").toString() == entryText &&
            popup->property("contentItem").value<QQuickItem *>()->isAncestorOf(item))
            entry = item;
    }
    QVERIFY2(entry, qPrintable(entryText));
    m_ui.clickItem(entry);
    QTRY_VERIFY(!popup->property("visible").toBool());
}

QStringList TestRememberedViewsUi::shownCards() const {
    QQuickItem *list = m_ui.find(u"machinesListView"_s);
    if (!list)
        return {};
    QList<QQuickItem *> cards;
    // Only the serials served by init are looked up; a machine added there stays unseen here until
    // its serial is added too.
    for (const QString &serial : {u"SN-1"_s, u"SN-2"_s, u"XY-3"_s}) {
        if (QQuickItem *card = m_ui.find(u"machineCard_"_s + serial))
            cards << card;
    }
    // Sorted by position on screen, since the lookup order above says nothing about the order
    // shown. Mapping to the list puts all cards in one coordinate system.
    std::sort(cards.begin(), cards.end(), [list](QQuickItem *a, QQuickItem *b) {
        return a->mapToItem(list, QPointF()).y() < b->mapToItem(list, QPointF()).y();
    });
    QStringList serials;
    for (QQuickItem *card : cards)
        serials << card->objectName().mid(int(qstrlen("machineCard_")));
    return serials;
}

QStringList TestRememberedViewsUi::header() const {
    QQuickItem *search = m_ui.find(u"machineSearchField"_s);
    QQuickItem *menu = m_ui.find(u"sortDropdown"_s);
    QQuickItem *direction = m_ui.find(u"sortDirectionButton"_s);
    if (!search || !menu || !direction)
        return {u"<no header>"_s};
    return {search->property("text").toString(), menu->property("displayText").toString(),
            direction->property("toolTip").toString()};
}

void TestRememberedViewsUi::machinesListOpensAsLeft() {
    const AppLocalizations *texts = Localization::instance()->app();
    QVERIFY(m_ui.startApp(m_keychain));
    QVERIFY(openMachines());
    QCOMPARE(shownCards(), (QStringList{u"SN-1"_s, u"XY-3"_s, u"SN-2"_s}));

    // The user searches and orders by serial number, downwards.
    QVERIFY(m_ui.click(u"machineSearchField"_s));
    m_ui.typeText(u"sn"_s);
    choose(u"sortDropdown"_s, texts->serialNumber());
    QVERIFY(m_ui.click(u"sortDirectionButton"_s));
    // "sn" matches SN-1 and SN-2 whatever the case, and descending order puts SN-2 first.
    const QStringList left{u"sn"_s, texts->serialNumber(), texts->sortDescending()};
    QTRY_COMPARE(header(), left);
    QTRY_COMPARE(shownCards(), (QStringList{u"SN-2"_s, u"SN-1"_s}));

    // To the dashboard and back: the list as it was left.
    QVERIFY(m_ui.click(u"navItem_0"_s));
    // The old list must be gone first, or openMachines could find it still there and the
    // comparison would prove nothing.
    QTRY_VERIFY(!m_ui.find(u"machinesListView"_s));
    QVERIFY(openMachines());
    // Compared without retrying: the remembered view must be in place as soon as cards show, not
    // arrive later.
    QCOMPARE(header(), left);
    QCOMPARE(shownCards(), (QStringList{u"SN-2"_s, u"SN-1"_s}));
    m_ui.shoot(u"machines-remembered-view"_s);

    // The app started anew (a new engine and new controllers): the same again.
    m_ui.stopApp();
    QVERIFY(m_ui.startApp(m_keychain));
    QVERIFY(openMachines());
    QCOMPARE(header(), left);
    QCOMPARE(shownCards(), (QStringList{u"SN-2"_s, u"SN-1"_s}));

    // Cleared by the user: the next start shows every machine in the default order.
    QVERIFY(m_ui.click(u"machineSearchField"_s));
    // The click above gave the field the focus, so select-all and Backspace empty it.
    QTest::keyClick(m_ui.window(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(m_ui.window(), Qt::Key_Backspace);
    choose(u"sortDropdown"_s, texts->sortDefault());
    QTRY_COMPARE(shownCards(), (QStringList{u"SN-1"_s, u"XY-3"_s, u"SN-2"_s}));
    m_ui.stopApp();
    QVERIFY(m_ui.startApp(m_keychain));
    QVERIFY(openMachines());
    // The direction button isn't pressed again, yet ascending is expected: choosing the default
    // order must also drop the descending direction.
    QCOMPARE(header(), (QStringList{QString(), texts->sortDefault(), texts->sortAscending()}));
    QCOMPARE(shownCards(), (QStringList{u"SN-1"_s, u"XY-3"_s, u"SN-2"_s}));
}

void TestRememberedViewsUi::clientsAndVisitsOpenAsLeftAfterARestart() {
    QVERIFY(m_ui.startApp(m_keychain));
    QVERIFY(open(1, u"clientCard_bistro"_s));
    QVERIFY(m_ui.click(u"clientSearchField"_s));
    m_ui.typeText(u"bis"_s);
    // Acme's card going away shows that the search took effect before the test moves on.
    QTRY_VERIFY(!m_ui.find(u"clientCard_acme"_s));
    QVERIFY(open(3, u"technicianTextFilter"_s));
    QVERIFY(m_ui.click(u"technicianTextFilter"_s));
    m_ui.typeText(u"Marie"_s);
    QTRY_COMPARE(fieldText(u"technicianTextFilter"_s), u"Marie"_s);
    // Kept once typing pauses.
    QTest::qWait(800);

    m_ui.stopApp();
    // Cleared between the two runs, so that visits requested by the first one, before the text was
    // typed, aren't counted below.
    m_ui.server().clearLog();
    QVERIFY(m_ui.startApp(m_keychain));
    QVERIFY(open(1, u"clientCard_bistro"_s));
    QCOMPARE(fieldText(u"clientSearchField"_s), u"bis"_s);
    QVERIFY(!m_ui.find(u"clientCard_acme"_s));
    QVERIFY(open(3, u"technicianTextFilter"_s));
    QCOMPARE(fieldText(u"technicianTextFilter"_s), u"Marie"_s);
    // The visit history's first page was asked for with the text, and no page without it.
    const auto pages = [this] {
        QStringList technicians;
        for (const TestServer::Request &request : m_ui.server().requestsTo("GET", "/api/visits")) {
            const QUrlQuery query(QString::fromUtf8(request.query()));
            // Only requests with this limit count; visits asked for with another page size are
            // left out.
            if (query.queryItemValue(u"limit"_s) == u"20"_s)
                technicians << query.queryItemValue(u"technician"_s);
        }
        return technicians;
    };
    // The list must hold exactly one entry. A first request without the text would add an empty
    // string, giving two entries, and the comparison would fail.
    QTRY_COMPARE(pages(), QStringList{u"Marie"_s});
}

QTEST_MAIN(TestRememberedViewsUi)
#include "tst_remembered_views_ui.moc"
