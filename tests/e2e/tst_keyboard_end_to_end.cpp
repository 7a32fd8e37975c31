// The real app under Xvfb against the stand-in servers (demo mode), driven by the keyboard alone:
// not one click. A client created (Ctrl+N, the fields in Tab order, a line break in the address,
// Tab out of it, Enter saves), a signatory added to it (the client found with Ctrl+F and Down,
// opened with Enter, the Signatories tab reached with Tab), and a machine without type fixed
// (the machines list reached from the sidebar, the machine found and opened, a type chosen with
// the arrows, Enter on "Update"). At each step the test checks what the user sees: where the focus
// is, with its ring, and the texts of the rows and panels. The stand-in's export then holds the
// changes.

#include "app.h"
#include "await_task.h"
#include "core/config/environment.h"
#include "core/service_registry.h"
#include "features/clients/models/client.h"
#include "features/clients/models/signatory.h"
#include "features/machines/models/machine.h"
#include "services/api_service.h"
#include "standin_process.h"
#include "test_environment.h"
#include "ui_helpers.h"

#include <QProcess>
#include <QQmlApplicationEngine>
#include <QSet>
#include <QTemporaryDir>
#include <QtQml/qqmlextensionplugin.h>
#include <QtTest>

Q_IMPORT_QML_PLUGIN(ZelkFleetPlugin)
Q_IMPORT_QML_PLUGIN(ZelkSharedPlugin)

using namespace Qt::StringLiterals;

namespace {

const QString clientName = u"Brasserie du Clavier"_s;
const QString signatoryName = u"Jeanne Touche"_s;

QString focusedName(QQuickWindow *window) {
    QQuickItem *item = window->activeFocusItem();
    return item ? item->objectName() : QString();
}

// Whether item or one of its ancestors has that objectName.
bool within(QQuickItem *item, const QString &name) {
    for (; item; item = item->parentItem()) {
        if (item->objectName() == name)
            return true;
    }
    return false;
}

void press(QQuickWindow *window, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(window, key, modifiers);
}

// Tab (or Shift+Tab) until the item of that name has the focus; false after 60 presses.
bool tabTo(QQuickWindow *window, const QString &name, bool backwards = false) {
    for (int i = 0; i < 60; ++i) {
        if (focusedName(window) == name)
            return true;
        press(window, backwards ? Qt::Key_Backtab : Qt::Key_Tab,
              backwards ? Qt::ShiftModifier : Qt::NoModifier);
    }
    return focusedName(window) == name;
}

// The ring that a control of the kit draws while it has the focus by keyboard.
bool ringShown(QQuickItem *item) {
    QQuickItem *ring = Ui::descendant(item->property("background").value<QQuickItem *>(), u"focusRing"_s);
    return ring && ring->isVisible();
}

} // namespace

class TestKeyboardEndToEnd : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void clientSignatoryAndMachineTypeWithoutAClick();

private:
    QTemporaryDir m_data;
    QProcess m_standin;
    QByteArray m_environment;
    std::unique_ptr<QQmlApplicationEngine> m_engine;
};

void TestKeyboardEndToEnd::initTestCase() {
    TestEnvironment::isolatePreferences();
    QVERIFY(m_data.isValid());
    m_environment = StandinProcess::serve(m_standin, QStringLiteral(ZELK_STANDIN_EXECUTABLE), m_data.path());
    QVERIFY2(!m_environment.isEmpty(), "the stand-in did not start");
}

void TestKeyboardEndToEnd::cleanupTestCase() {
    m_engine.reset();
    ZelkFleetApp::shutdown();
    StandinProcess::stop(m_standin);
}

void TestKeyboardEndToEnd::clientSignatoryAndMachineTypeWithoutAClick() {
    awaitTask(ZelkFleetApp::initialize(Environment::parse(m_environment),
                                       CredentialStore(TestEnvironment::uniqueKeychainService())));
    m_engine = std::make_unique<QQmlApplicationEngine>();
    m_engine->addImportPath(u"qrc:/"_s);
    ZelkFleetApp::show(*m_engine);
    QVERIFY(!m_engine->rootObjects().isEmpty());
    auto *window = qobject_cast<QQuickWindow *>(m_engine->rootObjects().first());
    QVERIFY(window);
    window->requestActivate();
    QVERIFY(QTest::qWaitForWindowActive(window));
    QTRY_VERIFY_WITH_TIMEOUT(Ui::find(window, u"dashboardScreen"_s), 30000);
    QTRY_VERIFY_WITH_TIMEOUT(Ui::find(window, u"machinesCard"_s), 20000);
    auto *api = ServiceRegistry::instance().find<ApiService>();
    QVERIFY(api);

    // --- The clients list, from the sidebar ---------------------------------------------------
    QVERIFY2(tabTo(window, u"navItem_1"_s), qPrintable(focusedName(window)));
    QQuickItem *clientsEntry = window->activeFocusItem();
    QVERIFY(clientsEntry->property("visualFocus").toBool());
    press(window, Qt::Key_Return);
    QTRY_VERIFY_WITH_TIMEOUT(Ui::find(window, u"clientsListView"_s), 20000);
    QTRY_VERIFY_WITH_TIMEOUT(Ui::find(window, u"newClientButton"_s)->isEnabled(), 20000);

    // Ctrl+N: the new client's panel, the cursor in its name.
    press(window, Qt::Key_N, Qt::ControlModifier);
    QTRY_COMPARE(focusedName(window), u"clientNameField"_s);
    QCOMPARE(Ui::text(window, u"panelTitle"_s), u"New client"_s);
    Ui::typeText(window, clientName);
    press(window, Qt::Key_Tab);
    QCOMPARE(focusedName(window), u"clientEmailField"_s);
    Ui::typeText(window, u"salle@clavier.example"_s);
    press(window, Qt::Key_Tab);
    QCOMPARE(focusedName(window), u"clientPhoneField"_s);
    Ui::typeText(window, u"0102030405"_s);
    press(window, Qt::Key_Tab);
    QCOMPARE(focusedName(window), u"clientAddressField"_s);
    // Enter types the address's line break; Tab leaves the address without typing anything.
    Ui::typeText(window, u"1 rue des Touches"_s);
    press(window, Qt::Key_Return);
    Ui::typeText(window, u"75001 Paris"_s);
    press(window, Qt::Key_Tab);
    QCOMPARE(focusedName(window), u"clientLatitudeField"_s);
    QCOMPARE(Ui::text(window, u"clientAddressField"_s), u"1 rue des Touches\n75001 Paris"_s);
    Ui::typeText(window, u"48.8606"_s);
    press(window, Qt::Key_Tab);
    QCOMPARE(focusedName(window), u"clientLongitudeField"_s);
    Ui::typeText(window, u"2.3376"_s);
    // Enter in a single-line field saves, as "Create" would.
    QVERIFY(Ui::find(window, u"clientFormSaveButton"_s)->isEnabled());
    press(window, Qt::Key_Return);
    QTRY_VERIFY_WITH_TIMEOUT(!Ui::find(window, u"clientDetailPanel"_s), 20000);

    std::optional<Client> created;
    for (const Client &client : awaitTask(api->getClients())) {
        if (client.name == clientName)
            created = client;
    }
    QVERIFY(created);
    QCOMPARE(created->address.value_or(QString()), u"1 rue des Touches\n75001 Paris"_s);

    // --- A signatory for it ---------------------------------------------------------------
    // Ctrl+F, the name, Down into the list: its row has the keys and shows the ring.
    press(window, Qt::Key_F, Qt::ControlModifier);
    QTRY_COMPARE(focusedName(window), u"clientSearchField"_s);
    Ui::typeText(window, u"clavier"_s);
    QTRY_COMPARE(Ui::shownItems(Ui::find(window, u"clientsListView"_s), u"clientCard_"_s).size(), 1);
    QQuickItem *card = Ui::find(window, u"clientCard_"_s + created->customerId);
    QVERIFY(card);
    QCOMPARE(Ui::descendant(card, u"clientName"_s)->property("text").toString(), clientName);
    QVERIFY(!card->property("keyboardCurrent").toBool());
    press(window, Qt::Key_Down);
    QVERIFY2(within(window->activeFocusItem(), u"clientsListView"_s), qPrintable(focusedName(window)));
    QVERIFY(card->property("keyboardCurrent").toBool());
    QVERIFY(ringShown(card));
    // Enter opens it as a tap would; the keys stay on the row.
    press(window, Qt::Key_Return);
    QTRY_VERIFY_WITH_TIMEOUT(Ui::find(window, u"clientDetailPanel"_s), 20000);
    QCOMPARE(Ui::text(window, u"panelTitle"_s), u"Edit client"_s);
    QVERIFY2(within(window->activeFocusItem(), u"clientsListView"_s), qPrintable(focusedName(window)));
    // The list was one Tab stop: the next one is the panel's.
    press(window, Qt::Key_Tab);
    QVERIFY2(within(window->activeFocusItem(), u"clientDetailPanel"_s), qPrintable(focusedName(window)));
    QVERIFY(tabTo(window, u"signatoriesTab"_s));
    QVERIFY(ringShown(window->activeFocusItem()));
    press(window, Qt::Key_Space);
    QTRY_VERIFY(Ui::find(window, u"signatoriesPage"_s));
    QVERIFY(tabTo(window, u"newEntryField"_s));
    QVERIFY(within(window->activeFocusItem(), u"signatoriesPage"_s));
    Ui::typeText(window, signatoryName);
    press(window, Qt::Key_Return);
    // Added: the list loads again, and the panel made anew counts it on its tab.
    QTRY_VERIFY_WITH_TIMEOUT(Ui::find(window, u"signatoriesTab"_s) &&
                                 Ui::find(window, u"signatoriesTab"_s)->property("count").toInt() == 1,
                             20000);
    bool stored = false;
    for (const Signatory &signatory : awaitTask(api->getSignatories())) {
        stored = stored || (signatory.customerId == created->customerId && signatory.name == signatoryName);
    }
    QVERIFY(stored);

    // --- A machine's missing type ----------------------------------------------------------
    QSet<QString> activeClients;
    for (const Client &client : awaitTask(api->getClients())) {
        if (!client.deletedAt)
            activeClients.insert(client.customerId);
    }
    std::optional<Machine> untyped;
    for (const Machine &machine : awaitTask(api->getMachines())) {
        if (!untyped && !machine.deletedAt && !machine.machineTypeId &&
            !machine.serialNumber.contains(u':') &&
            activeClients.contains(machine.customerId.value_or(QString())))
            untyped = machine;
    }
    QVERIFY2(untyped, "the demo data holds a machine without type");

    // Escape closes the panel (nothing typed in it); back through the Tab order to the sidebar.
    press(window, Qt::Key_Escape);
    QTRY_VERIFY(!Ui::find(window, u"clientDetailPanel"_s));
    QVERIFY2(tabTo(window, u"navItem_2"_s, true), qPrintable(focusedName(window)));
    press(window, Qt::Key_Return);
    QTRY_VERIFY_WITH_TIMEOUT(Ui::find(window, u"machinesListView"_s), 20000);
    QTRY_VERIFY_WITH_TIMEOUT(Ui::find(window, u"newMachineButton"_s)->isEnabled(), 20000);

    press(window, Qt::Key_F, Qt::ControlModifier);
    QTRY_COMPARE(focusedName(window), u"machineSearchField"_s);
    Ui::typeText(window, untyped->serialNumber);
    const QString cardName = u"machineCard_"_s + untyped->serialNumber;
    QTRY_VERIFY(Ui::find(window, cardName));
    press(window, Qt::Key_Down);
    QVERIFY2(within(window->activeFocusItem(), u"machinesListView"_s), qPrintable(focusedName(window)));
    QTRY_VERIFY(Ui::find(window, cardName)->property("keyboardCurrent").toBool());
    press(window, Qt::Key_Return);
    QTRY_VERIFY(Ui::find(window, cardName)->property("selected").toBool());
    QCOMPARE(Ui::text(window, u"panelTitle"_s), u"Edit machine"_s);

    QVERIFY(tabTo(window, u"machineTypeDropdown"_s));
    QQuickItem *typeDropdown = window->activeFocusItem();
    QVERIFY(ringShown(typeDropdown) || typeDropdown->property("visualFocus").toBool());
    QVERIFY(typeDropdown->property("displayText").toString().isEmpty() ||
            typeDropdown->property("currentIndex").toInt() <= 0);
    // Down on the closed dropdown chooses the next type.
    press(window, Qt::Key_Down);
    QTRY_VERIFY(!typeDropdown->property("displayText").toString().isEmpty());
    const QString chosenType = typeDropdown->property("displayText").toString();
    // Tab on to "Update"; Enter presses it.
    QVERIFY(tabTo(window, u"machineFormSaveButton"_s));
    QVERIFY(ringShown(window->activeFocusItem()));
    press(window, Qt::Key_Return);

    // Saved: the panel closes and the row names its type.
    QTRY_VERIFY_WITH_TIMEOUT(!Ui::find(window, u"machineFormPanel"_s), 20000);
    std::optional<Machine> fixed;
    QTRY_VERIFY_WITH_TIMEOUT(
        [&] {
            for (const Machine &machine : awaitTask(api->getMachines())) {
                if (machine.serialNumber == untyped->serialNumber)
                    fixed = machine;
            }
            return fixed && fixed->machineTypeId.has_value();
        }(),
        20000);
    QTRY_VERIFY_WITH_TIMEOUT(Ui::find(window, cardName), 20000);
    QVERIFY2(Ui::find(window, cardName)->property("title").toString().contains(chosenType),
             qPrintable(Ui::find(window, cardName)->property("title").toString()));
}

QTEST_MAIN(TestKeyboardEndToEnd)
#include "tst_keyboard_end_to_end.moc"
