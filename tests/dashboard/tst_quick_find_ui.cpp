// The real workspace under Xvfb against a loopback main server, driven through the "go to
// anything" box as a user would: Ctrl+K, a text typed, Down and Enter (or a click on a row),
// and the client's or machine's list opens with that row selected, its panel open and the row
// scrolled into view; Escape closes the box without opening anything. The box with its rows, its
// loading line and its failure line, and the list it opened, photographed in both themes and
// both languages.

#include "await_task.h"
#include "features/dashboard/controllers/dashboard_controller.h"
#include "machine_server_data.h"
#include "services/credential_store.h"
#include "test_environment.h"
#include "ui_fixture.h"

#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// How the row is opened once the box shows it.
enum class Opening { DownAndEnter, Click };

} // namespace

Q_DECLARE_METATYPE(Opening)

class TestQuickFindUi : public QObject {
    Q_OBJECT

public:
    static void initMain() { qputenv("QT_QUICK_CONTROLS_STYLE", "Material"); }

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void opensTheRowSelectedInItsList_data();
    void opensTheRowSelectedInItsList();
    void escapeClosesTheBox();
    void opensFromATextField();
    void looksInBothThemesAndLanguages();

private:
    QQuickWindow *startWorkspace();
    DashboardController *shell() const;
    // Ctrl+K, then waits for the box with its field focused and its lists in.
    bool openBox();
    QStringList rowTitles() const;

    UiFixture m_ui;
    QString m_keychain;
    MachineServerData m_data;
};

void TestQuickFindUi::initTestCase() {
    QVERIFY(m_ui.start({.registerApi = false}));
    m_keychain = TestEnvironment::uniqueKeychainService();
}

void TestQuickFindUi::init() {
    m_ui.beginTest();
    // Forty clients before the two hotels, so that the list must scroll to show them; sixty
    // machines of type "Espresso" before the two of type "Grinder", which come last.
    m_data = MachineServerData();
    for (int i = 1; i <= 40; ++i)
        m_data.clients << MachineServerData::client(u"C-%1"_s.arg(i, 2, 10, QChar(u'0')),
                                                    u"Client %1"_s.arg(i, 2, 10, QChar(u'0')));
    m_data.clients << MachineServerData::client(u"C-HV"_s, u"Hôtel de Ville"_s)
                   << MachineServerData::client(u"C-HP"_s, u"Hôtel du Parc"_s)
                   << MachineServerData::client(u"C-ZB"_s, u"Zinc Bar"_s);
    m_data.machineTypes = {MachineServerData::machineType(u"mt-1"_s, u"Espresso"_s),
                           MachineServerData::machineType(u"mt-2"_s, u"Grinder"_s)};
    m_data.siteLocations = {MachineServerData::location(u"site:hall"_s, u"Hall"_s)};
    const auto machine = [](const QString &serial, const QString &customer, const QString &type) {
        return QJsonObject{{u"serial_number"_s, serial},
                           {u"customer_id"_s, customer},
                           {u"machine_type_id"_s, type == u"Espresso"_s ? u"mt-1"_s : u"mt-2"_s},
                           {u"machine_type_name"_s, type},
                           {u"site_location"_s, u"site:hall"_s}};
    };
    for (int i = 1; i <= 60; ++i)
        m_data.machines << machine(u"SN-%1"_s.arg(i, 3, 10, QChar(u'0')), u"C-01"_s, u"Espresso"_s);
    // One without location: the badge chip shows beside the search field.
    QJsonObject unplaced = machine(u"SN-NOLOC"_s, u"C-02"_s, u"Espresso"_s);
    unplaced.remove(u"site_location"_s);
    m_data.machines << unplaced;
    m_data.machines << machine(u"ZX-01"_s, u"C-HV"_s, u"Grinder"_s)
                    << machine(u"ZX-02"_s, u"C-HP"_s, u"Grinder"_s);
    m_data.serve(m_ui.server(), "/api");
    m_ui.server().on("GET", "/api/signatories/export", TestServer::Reply::json(200, R"({"signatories":[]})"));
    awaitTask(CredentialStore(m_keychain).write(u"api_key"_s, u"k"_s));
}

void TestQuickFindUi::cleanup() {
    m_ui.endTest();
}

void TestQuickFindUi::cleanupTestCase() {
    m_ui.finish();
}

QQuickWindow *TestQuickFindUi::startWorkspace() {
    QQuickWindow *window = m_ui.startApp(m_keychain);
    if (!window || !QTest::qWaitFor([this] { return m_ui.find(u"dashboardScreen"_s) != nullptr; }))
        return nullptr;
    window->resize(1100, 720);
    QQuickTest::qWaitForPolish(window);
    return window;
}

DashboardController *TestQuickFindUi::shell() const {
    QQuickItem *dashboard = m_ui.find(u"dashboardScreen"_s);
    return dashboard ? dashboard->findChild<DashboardController *>() : nullptr;
}

bool TestQuickFindUi::openBox() {
    QTest::keyClick(m_ui.window(), Qt::Key_K, Qt::ControlModifier);
    return QTest::qWaitFor([this] {
        QQuickItem *field = m_ui.find(u"quickFindField"_s);
        return Ui::dialogOpen(m_ui.window(), u"quickFindBox"_s) && field && field->hasActiveFocus() &&
               !m_ui.find(u"quickFindStatus"_s);
    });
}

QStringList TestQuickFindUi::rowTitles() const {
    QStringList titles;
    QQuickItem *list = m_ui.find(u"quickFindResults"_s);
    for (QQuickItem *row : Ui::shownItems(list, u"quickFindRow_"_s))
        titles << Ui::descendant(row, u"quickFindRowTitle"_s)->property("text").toString();
    return titles;
}

void TestQuickFindUi::opensTheRowSelectedInItsList_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<Opening>("opening");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<int>("screen");
    QTest::addColumn<QString>("list");
    QTest::addColumn<QString>("card");
    QTest::addColumn<QString>("panel");
    QTest::addColumn<QString>("pane");
    QTest::addColumn<QString>("search");

    QTest::newRow("a client, by the keys")
        << u"hotel"_s << Opening::DownAndEnter << QStringList{u"Hôtel de Ville"_s, u"Hôtel du Parc"_s}
        << int(DashboardController::Clients) << u"clientsListView"_s << u"clientCard_C-HP"_s
        << u"clientPanelSlot"_s << u"clientsListPane"_s << u"clientSearchField"_s;
    QTest::newRow("a machine, by the keys")
        << u"zx"_s << Opening::DownAndEnter << QStringList{u"ZX-01"_s, u"ZX-02"_s}
        << int(DashboardController::Machines) << u"machinesListView"_s << u"machineCard_ZX-02"_s
        << u"machineFormPanel"_s << u"machinesListPane"_s << u"machineSearchField"_s;
    QTest::newRow("a machine, by a click")
        << u"zx-0"_s << Opening::Click << QStringList{u"ZX-01"_s, u"ZX-02"_s}
        << int(DashboardController::Machines) << u"machinesListView"_s << u"machineCard_ZX-02"_s
        << u"machineFormPanel"_s << u"machinesListPane"_s << u"machineSearchField"_s;
}

void TestQuickFindUi::opensTheRowSelectedInItsList() {
    QFETCH(QString, typed);
    QFETCH(Opening, opening);
    QFETCH(QStringList, rows);
    QFETCH(int, screen);
    QFETCH(QString, list);
    QFETCH(QString, card);
    QFETCH(QString, panel);
    QFETCH(QString, pane);
    QFETCH(QString, search);

    QQuickWindow *window = startWorkspace();
    QVERIFY(window);
    QVERIFY(openBox());
    m_ui.typeText(typed);
    QTRY_COMPARE(rowTitles(), rows);

    if (opening == Opening::DownAndEnter) {
        QTest::keyClick(window, Qt::Key_Down);
        QTest::keyClick(window, Qt::Key_Return);
    } else {
        QVERIFY(m_ui.click(u"quickFindRow_1"_s));
    }

    QTRY_VERIFY(!Ui::dialogOpen(window, u"quickFindBox"_s));
    QCOMPARE(shell()->currentIndex(), screen);
    // The row selected, its panel open, and the row within the list's view.
    QTRY_VERIFY(m_ui.find(card) && m_ui.find(card)->property("selected").toBool());
    QTRY_VERIFY(m_ui.find(panel));
    QQuickItem *view = m_ui.find(list);
    QVERIFY(view);
    QTRY_VERIFY2(
        [&] {
            QQuickItem *row = m_ui.find(card);
            if (!row)
                return false;
            QQuickTest::qWaitForPolish(window);
            const QRectF shown = row->mapRectToItem(view, QRectF(0, 0, row->width(), row->height()));
            return shown.top() >= 0 && shown.bottom() <= view->height();
        }(),
        "the selected row is scrolled into view");
    // The list is laid out for its narrower width: the badge chip beside the search field, not
    // over it.
    QQuickItem *field = Ui::descendant(m_ui.find(pane), search, true);
    QQuickItem *chip = Ui::descendant(m_ui.find(pane), u"badgeFilterChip"_s, true);
    QVERIFY(field && chip);
    QVERIFY(field->mapToScene(QPointF(field->width(), 0)).x() <= chip->mapToScene(QPointF(0, 0)).x());
}

void TestQuickFindUi::escapeClosesTheBox() {
    QQuickWindow *window = startWorkspace();
    QVERIFY(window);
    QVERIFY(openBox());
    m_ui.typeText(u"hotel"_s);
    QTRY_COMPARE(rowTitles().size(), 2);
    QTest::keyClick(window, Qt::Key_Escape);
    QTRY_VERIFY(!Ui::dialogOpen(window, u"quickFindBox"_s));
    QCOMPARE(shell()->currentIndex(), int(DashboardController::DashboardHome));
    QCOMPARE(shell()->history(), QList<int>{0});

    // Opened again: the text emptied, and the lists asked for again.
    m_ui.server().clearLog();
    QVERIFY(openBox());
    QCOMPARE(m_ui.text(u"quickFindField"_s), QString());
    QTRY_COMPARE(m_ui.server().requests().size(), 2);
}

void TestQuickFindUi::opensFromATextField() {
    // A screen's own search field has the keyboard: Ctrl+K still opens the box, and the field
    // keeps what was typed in it until the box opens a client that search hides.
    QQuickWindow *window = startWorkspace();
    QVERIFY(window);
    QVERIFY(m_ui.click(u"navItem_1"_s));
    QTRY_VERIFY(m_ui.find(u"clientCard_C-01"_s));
    QVERIFY(m_ui.typeInto(u"clientSearchField"_s, u"client 0"_s));
    QTest::keyClick(window, Qt::Key_Home);
    QVERIFY(openBox());
    QCOMPARE(m_ui.text(u"clientSearchField"_s), u"client 0"_s);
    m_ui.typeText(u"parc"_s);
    QTRY_COMPARE(rowTitles(), QStringList{u"Hôtel du Parc"_s});
    QCOMPARE(m_ui.text(u"clientSearchField"_s), u"client 0"_s);

    // The screen stays; the client its search hid is shown again, selected.
    QTest::keyClick(window, Qt::Key_Return);
    QTRY_VERIFY(m_ui.find(u"clientCard_C-HP"_s) &&
                m_ui.find(u"clientCard_C-HP"_s)->property("selected").toBool());
    QCOMPARE(m_ui.text(u"clientSearchField"_s), QString());
    QTRY_VERIFY(m_ui.find(u"clientPanelSlot"_s));
}

void TestQuickFindUi::looksInBothThemesAndLanguages() {
    QVERIFY(m_ui.forEachLook([&](bool, const QString &) {
        // A workspace of its own for each look: the first fetch of its box is slow, and fails.
        m_ui.server().on("GET", "/api/machines/export",
                         TestServer::Reply::json(500, R"({"detail":"down"})", 1500));
        QQuickWindow *window = startWorkspace();
        QVERIFY(window);
        QTest::keyClick(window, Qt::Key_K, Qt::ControlModifier);
        QTRY_COMPARE(m_ui.text(u"quickFindStatus"_s), Localization::instance()->app()->quickFindLoading());
        QTest::qWait(300); // the box's opening animation
        QVERIFY(m_ui.shoot(u"quick-find-loading"_s));
        QTRY_COMPARE_WITH_TIMEOUT(m_ui.text(u"quickFindStatus"_s),
                                  Localization::instance()->app()->quickFindFailed(), 5000);
        QVERIFY(m_ui.shoot(u"quick-find-failed"_s));
        QTest::keyClick(window, Qt::Key_Escape);
        QTRY_VERIFY(!Ui::dialogOpen(window, u"quickFindBox"_s));

        // The rows, over the home: both kinds, the current one first; then eight clients and the
        // "more" row of the clients. The pointer away from the rows.
        m_data.serve(m_ui.server(), "/api");
        QVERIFY(openBox());
        m_ui.typeText(u"z"_s);
        QTRY_COMPARE(rowTitles(), (QStringList{u"Zinc Bar"_s, u"ZX-01"_s, u"ZX-02"_s}));
        m_ui.hover(m_ui.find(u"quickFindKeys"_s));
        QVERIFY(m_ui.shoot(u"quick-find"_s));
        QTest::keyClick(window, Qt::Key_Backspace);
        m_ui.typeText(u"1"_s);
        QTRY_VERIFY(rowTitles().size() >= 9);
        QCOMPARE(rowTitles().at(8), Localization::instance()->app()->quickFindMoreClients(5));
        m_ui.hover(m_ui.find(u"quickFindKeys"_s));
        QVERIFY(m_ui.shoot(u"quick-find-more"_s));
        QTest::keyClick(window, Qt::Key_Escape);
        QTRY_VERIFY(!Ui::dialogOpen(window, u"quickFindBox"_s));

        // The list it opened.
        QVERIFY(openBox());
        m_ui.typeText(u"parc"_s);
        QTRY_COMPARE(rowTitles(), QStringList{u"Hôtel du Parc"_s});
        QTest::keyClick(window, Qt::Key_Return);
        QTRY_VERIFY(m_ui.find(u"clientPanelSlot"_s));
        QTest::qWait(300);
        QVERIFY(m_ui.shoot(u"quick-find-opened"_s));
        QVERIFY(openBox());
        m_ui.typeText(u"zx-02"_s);
        QTRY_COMPARE(rowTitles(), QStringList{u"ZX-02"_s});
        QTest::keyClick(window, Qt::Key_Return);
        QTRY_VERIFY(m_ui.find(u"machineFormPanel"_s));
        QTest::qWait(300);
        QVERIFY(m_ui.shoot(u"quick-find-opened-machine"_s));
        m_ui.stopApp();
    }));
}

QTEST_MAIN(TestQuickFindUi)
#include "tst_quick_find_ui.moc"
