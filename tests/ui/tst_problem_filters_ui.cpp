// From a dashboard badge to the rows it counts, in the real workspace under Xvfb against a
// loopback main server: a machine badge and a client badge, each clicked or pressed with the
// keyboard, open their list filtered to that problem with its chip in the list's header; the
// chip's close button removes the filter and the whole list comes back; the card itself still
// opens the whole list; with the filter on, saving a machine with its type picked opens the next
// machine without type. Photographed in both themes and both languages.

#include "await_task.h"
#include "features/clients/controllers/clients_list_controller.h"
#include "features/dashboard/controllers/dashboard_controller.h"
#include "features/machines/controllers/machines_list_controller.h"
#include "services/credential_store.h"
#include "test_environment.h"
#include "ui_fixture.h"

#include <QtTest>

using namespace Qt::StringLiterals;

class TestProblemFiltersUi : public QObject {
    Q_OBJECT

public:
    static void initMain() { qputenv("QT_QUICK_CONTROLS_STYLE", "Material"); }

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void machineBadgeOpensItsRows();
    void clientBadgeByKeyboard();
    void cardStillOpensTheWholeList();
    void savingAFixOpensTheNextOne();
    void looksInBothThemesAndLanguages();

private:
    QQuickWindow *startWorkspace();
    // Picks the entry showing entryText in the dropdown of that name.
    void choose(const QString &dropdown, const QString &entryText);
    // The badge of that card whose tooltip holds text; null when there is none.
    QQuickItem *badge(const QString &card, const QString &text) const;
    template <typename Controller> Controller *controller() const {
        return m_ui.window() ? m_ui.window()->findChild<Controller *>() : nullptr;
    }

    UiFixture m_ui;
    QString m_keychain;
};

void TestProblemFiltersUi::initTestCase() {
    QVERIFY(m_ui.start({.registerApi = false}));
    m_keychain = TestEnvironment::uniqueKeychainService();
}

void TestProblemFiltersUi::init() {
    m_ui.beginTest();
    const auto json = [this](const QByteArray &path, const QByteArray &body) {
        m_ui.server().on("GET", "/api" + path, TestServer::Reply::json(200, body));
    };
    // Acme has no GPS position, Bistro is complete; two machines of three have no type.
    json("/clients/export", R"({"clients":[
        {"customer_id":"acme","name":"Acme","email":"a@acme.test","phone_number":"0102"},
        {"customer_id":"bistro","name":"Bistro","email":"b@bistro.test","phone_number":"0103",
         "latitude":45.0,"longitude":4.8}]})");
    // SN-1 gets its type once a save has sent one.
    const auto machines = [](bool typed) {
        return TestServer::Reply::json(
            200, QByteArray(R"({"machines":[{"serial_number":"SN-1","customer_id":"acme",)") +
                     (typed ? R"("machine_type_id":"mt-1","machine_type_name":"Espresso",)" : "") +
                     R"("site_location":"site:hall"},
        {"serial_number":"SN-2","customer_id":"bistro","machine_type_id":"mt-1","machine_type_name":"Espresso","site_location":"site:hall"},
        {"serial_number":"SN-3","customer_id":"bistro","site_location":"site:hall"}]})");
    };
    m_ui.server().on("GET", "/api/machines/export", machines(false));
    m_ui.server().on("PUT", "/api/admin/machines/SN-1", [this, machines](const TestServer::Request &) {
        m_ui.server().on("GET", "/api/machines/export", machines(true));
        return TestServer::Reply::json(200, "{}");
    });
    json("/enums/export", R"({"machine_types":[{"machine_type_id":"mt-1","name":"Espresso"}],
        "site_locations":[{"slug":"site:hall","name":"Hall"}]})");
    json("/signatories/export", R"({"signatories":[]})");
    awaitTask(CredentialStore(m_keychain).write(u"api_key"_s, u"k"_s));
}

void TestProblemFiltersUi::cleanup() {
    m_ui.endTest();
}

void TestProblemFiltersUi::cleanupTestCase() {
    m_ui.finish();
}

QQuickWindow *TestProblemFiltersUi::startWorkspace() {
    QQuickWindow *window = m_ui.startApp(m_keychain);
    if (!window || !QTest::qWaitFor([this] { return m_ui.find(u"machinesCard"_s) != nullptr; }, 20000))
        return nullptr;
    return window;
}

QQuickItem *TestProblemFiltersUi::badge(const QString &card, const QString &text) const {
    QQuickItem *cardItem = m_ui.find(card);
    for (int i = 0; cardItem && i < 5; ++i) {
        QQuickItem *item = Ui::descendant(cardItem, u"statCardBadge_"_s + QString::number(i), true);
        if (item && item->property("toolTip").toString().contains(text))
            return item;
    }
    return nullptr;
}

void TestProblemFiltersUi::machineBadgeOpensItsRows() {
    QVERIFY(startWorkspace());
    QQuickItem *noType = nullptr;
    QTRY_VERIFY((noType = badge(u"machinesCard"_s, u"2 machines without type"_s)));
    m_ui.clickItem(noType);

    // The machines list with the two machines without type, and the chip saying so.
    QTRY_VERIFY(m_ui.find(u"machinesListView"_s));
    auto *machines = controller<MachinesListController>();
    QVERIFY(machines);
    QTRY_COMPARE(machines->machines()->count(), 2);
    QCOMPARE(machines->problem(), u"noType"_s);
    QVERIFY(m_ui.find(u"problemFilterChip"_s));
    QCOMPARE(m_ui.text(u"removableChipLabel"_s), u"Without type"_s);
    QCOMPARE(Ui::shownItems(m_ui.find(u"machinesListView"_s), u"machineCard_"_s).size(), 2);

    // Its close button removes it: every machine again.
    QVERIFY(m_ui.click(u"removableChipClose"_s));
    QTRY_VERIFY(!m_ui.find(u"problemFilterChip"_s));
    QCOMPARE(machines->problem(), QString());
    QTRY_COMPARE(machines->machines()->count(), 3);
}

void TestProblemFiltersUi::clientBadgeByKeyboard() {
    QVERIFY(startWorkspace());
    QQuickItem *gps = nullptr;
    QTRY_VERIFY((gps = badge(u"clientsCard"_s, u"1 client: GPS missing"_s)));
    // A focusable control of its own: Enter opens its rows.
    gps->forceActiveFocus(Qt::TabFocusReason);
    QVERIFY(gps->hasActiveFocus());
    QTest::keyClick(m_ui.window(), Qt::Key_Return);

    QTRY_VERIFY(m_ui.find(u"clientsListView"_s));
    auto *clients = controller<ClientsListController>();
    QVERIFY(clients);
    QTRY_COMPARE(clients->clients()->count(), 1);
    QCOMPARE(clients->clients()->recordAt(0).customerId, u"acme"_s);
    QCOMPARE(m_ui.text(u"removableChipLabel"_s), u"GPS missing"_s);

    // The close button by keyboard too: the filter goes, the search field takes the focus.
    QQuickItem *close = m_ui.find(u"removableChipClose"_s);
    QVERIFY(close);
    close->forceActiveFocus(Qt::TabFocusReason);
    QTest::keyClick(m_ui.window(), Qt::Key_Space);
    QTRY_COMPARE(clients->clients()->count(), 2);
    QVERIFY(!m_ui.find(u"problemFilterChip"_s));
    QVERIFY(m_ui.find(u"clientSearchField"_s)->hasActiveFocus());
}

void TestProblemFiltersUi::cardStillOpensTheWholeList() {
    QVERIFY(startWorkspace());
    QTRY_VERIFY(badge(u"machinesCard"_s, u"without type"_s));
    // Beside the badges, on the card's own area.
    QQuickItem *card = m_ui.find(u"machinesCard"_s);
    m_ui.clickItem(card, QPointF(card->width() / 2, card->height() - 12));
    QTRY_VERIFY(m_ui.find(u"machinesListView"_s));
    auto *machines = controller<MachinesListController>();
    QVERIFY(machines);
    QTRY_COMPARE(machines->machines()->count(), 3);
    QCOMPARE(machines->problem(), QString());
    QVERIFY(!m_ui.find(u"problemFilterChip"_s));
}

void TestProblemFiltersUi::choose(const QString &dropdown, const QString &entryText) {
    QQuickItem *field = m_ui.find(dropdown);
    QVERIFY2(field, qPrintable(dropdown));
    m_ui.clickItem(field);
    QObject *popup = field->property("popup").value<QObject *>();
    QTRY_VERIFY(popup->property("opened").toBool());
    QQuickTest::qWaitForPolish(m_ui.window());
    QQuickItem *entry = nullptr;
    for (int row = 0; row < 20 && !entry; ++row) {
        QQuickItem *item = m_ui.find(u"dropdownItem_"_s + QString::number(row));
        if (item && item->property("text").toString() == entryText &&
            popup->property("contentItem").value<QQuickItem *>()->isAncestorOf(item))
            entry = item;
    }
    QVERIFY2(entry, qPrintable(entryText));
    m_ui.clickItem(entry);
    QTRY_VERIFY(!popup->property("visible").toBool());
}

void TestProblemFiltersUi::savingAFixOpensTheNextOne() {
    QVERIFY(startWorkspace());
    QQuickItem *noType = nullptr;
    QTRY_VERIFY((noType = badge(u"machinesCard"_s, u"without type"_s)));
    m_ui.clickItem(noType);
    QTRY_VERIFY(m_ui.find(u"machineCard_SN-1"_s));

    // Pick, save: the panel opens on the next machine without type, SN-1 gone from the list.
    QVERIFY(m_ui.click(u"machineCard_SN-1"_s));
    QTRY_VERIFY(m_ui.find(u"machineFormPanel"_s));
    choose(u"machineTypeDropdown"_s, u"Espresso"_s);
    QVERIFY(m_ui.click(u"machineFormSaveButton"_s));
    QTRY_COMPARE(m_ui.server().requestsTo("PUT", "/api/admin/machines/SN-1").size(), 1);
    QTRY_VERIFY(m_ui.find(u"machineFormPanel"_s));
    auto *machines = controller<MachinesListController>();
    QVERIFY(machines);
    QCOMPARE(machines->selectedSerial(), u"SN-3"_s);
    QTRY_COMPARE(Ui::shownItems(m_ui.find(u"machinesListView"_s), u"machineCard_"_s).size(), 1);
    QQuickItem *card = m_ui.find(u"machineCard_SN-3"_s);
    QVERIFY(card);
    QVERIFY(card->property("selected").toBool());
    QQuickItem *serial = m_ui.find(u"serialField"_s);
    QVERIFY(serial);
    QCOMPARE(serial->property("text").toString(), u"SN-3"_s);
    QVERIFY(m_ui.shoot(u"problem-fix-next"_s));
}

void TestProblemFiltersUi::looksInBothThemesAndLanguages() {
    QVERIFY(m_ui.forEachLook([&](bool, const QString &language) {
        QVERIFY(startWorkspace());
        QQuickItem *noType = nullptr;
        const QString text = language.startsWith(u"fr") ? u"sans type"_s : u"without type"_s;
        QTRY_VERIFY((noType = badge(u"machinesCard"_s, text)));
        // The badges as buttons, the one about to be pressed with its focus ring.
        noType->forceActiveFocus(Qt::TabFocusReason);
        QVERIFY(m_ui.shoot(u"problem-badges"_s));
        QTest::keyClick(m_ui.window(), Qt::Key_Space);
        QTRY_VERIFY(m_ui.find(u"problemFilterChip"_s));
        QTRY_COMPARE(Ui::shownItems(m_ui.find(u"machinesListView"_s), u"machineCard_"_s).size(), 2);
        QVERIFY(m_ui.shoot(u"problem-filter-machines"_s));
        // The clients list with its chip, the close button focused by keyboard.
        m_ui.stopApp();
        QVERIFY(startWorkspace());
        QQuickItem *gps = nullptr;
        QTRY_VERIFY((gps = badge(u"clientsCard"_s, u"GPS"_s)));
        m_ui.clickItem(gps);
        QTRY_VERIFY(m_ui.find(u"problemFilterChip"_s));
        QTRY_VERIFY(m_ui.find(u"clientsListView"_s));
        m_ui.find(u"removableChipClose"_s)->forceActiveFocus(Qt::TabFocusReason);
        QVERIFY(m_ui.shoot(u"problem-filter-clients"_s));
        m_ui.stopApp();
    }));
}

QTEST_MAIN(TestProblemFiltersUi)
#include "tst_problem_filters_ui.moc"
