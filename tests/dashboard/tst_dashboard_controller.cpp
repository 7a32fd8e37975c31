// The workspace shell's navigation state: screen index, back history, generation and the
// content identity that decides when a content screen is created anew.

#include "core/state/close_guard.h"
#include "features/clients/models/client_value.h"
#include "features/dashboard/controllers/dashboard_controller.h"
#include "l10n/localization.h"
#include "widgets/snackbar_queue.h"

#include <QAbstractItemModel>
#include <QJSEngine>
#include <QSignalSpy>
#include <QtTest>

using namespace Qt::StringLiterals;

// Drives a DashboardController through the moves a user makes and checks the state the workspace
// reads back: index, history, generation, argument and page. The thread through the tests is
// contentIdentity, a text of screen index and generation such as "screen_2_1": an unchanged
// identity keeps the screen on view, a changed one creates it anew. Forward steps and sidebar
// choices leave the generation alone, while a step back that takes effect raises it. The later
// tests attach a CloseGuard, which can hold a step or a logout until its question is answered.
// Test functions build their own shell, so no navigation state passes from one to another.
class TestDashboardController : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void startsOnTheHome();
    void historyWalkthrough();
    void sameIndexTwiceThenBack();
    void sidebarChoiceOfTheCurrentEntryKeepsTheScreen();
    void sidebarToggleKeepsTheScreen();
    void highlightAndOutOfRangeIndices_data();
    void highlightAndOutOfRangeIndices();
    void argumentNotifiesOnlyOnChange();
    void backGivesEachEntryItsArgument();
    void refusedStepLeavesNoReturnArgument();
    void argumentTexts_data();
    void argumentTexts();
    void scriptArgumentsBecomePlainMaps();
    void pageOfEachIndex_data();
    void pageOfEachIndex();
    void clientFormTakesAClient();
    void logoutAsksTheScreenFirst_data();
    void logoutAsksTheScreenFirst();
};

// The starting point the other tests rely on: the home is already an entry of the history, so the
// first navigateTo() makes two entries, and a step back from there has somewhere to go.
void TestDashboardController::startsOnTheHome() {
    DashboardController shell;
    QCOMPARE(shell.currentIndex(), 0);
    QCOMPARE(shell.history(), QList<int>{0});
    QCOMPARE(shell.generation(), 0);
    QVERIFY(shell.sidebarVisible());
    QCOMPARE(shell.contentIdentity(), u"screen_0_0"_s);
}

// Runs one shell through a table of steps, so each row starts from the state the row before it
// left. The identity goes screen_0_0, screen_2_0, screen_10_0, screen_2_1, and then stays through
// the last two rows.
void TestDashboardController::historyWalkthrough() {
    DashboardController shell;
    QSignalSpy identity(&shell, &DashboardController::contentIdentityChanged);
    struct Step {
        const char *action;
        int index;
        int expectedIndex;
        QList<int> history;
        int generation;
        // True when the step must announce a new identity exactly once, false when it must not
        // announce any.
        bool newContent;
    };
    // The index of a "back" row is not used. A sidebar choice replaces the history, {0} becoming
    // {2}, whereas navigate appends to it, {2} becoming {2, 10}. The final sidebar row picks the
    // entry already shown, so neither the generation nor the identity moves.
    const Step steps[] = {
        {"sidebar", 2, 2, {2}, 0, true},  {"navigate", 10, 10, {2, 10}, 0, true},
        {"back", 0, 2, {2}, 1, true},     {"back", 0, 2, {2}, 1, false}, // one element: nothing happens
        {"sidebar", 2, 2, {2}, 1, false},
    };
    for (const Step &step : steps) {
        // The spy gathers signals over the whole walk; clearing it here makes the count below that
        // of this step alone.
        identity.clear();
        if (qstrcmp(step.action, "sidebar") == 0)
            shell.selectFromSidebar(step.index);
        else if (qstrcmp(step.action, "navigate") == 0)
            shell.navigateTo(step.index);
        else
            shell.goBack();
        QCOMPARE(shell.currentIndex(), step.expectedIndex);
        QCOMPARE(shell.history(), step.history);
        QCOMPARE(shell.generation(), step.generation);
        QCOMPARE(identity.count(), step.newContent ? 1 : 0);
    }
    QCOMPARE(shell.contentIdentity(), u"screen_2_1"_s);
}

// Shows why the identity needs the generation. Stepping back from {1, 1} lands on index 1 again,
// so the index alone could not tell the two entries apart; the generation going from 0 to 1 does.
void TestDashboardController::sameIndexTwiceThenBack() {
    DashboardController shell;
    shell.selectFromSidebar(1);
    QSignalSpy identity(&shell, &DashboardController::contentIdentityChanged);
    shell.navigateTo(1);
    QCOMPARE(shell.history(), (QList<int>{1, 1}));
    QCOMPARE(identity.count(), 0); // same index, same generation: the screen stays
    shell.goBack();
    QCOMPARE(shell.currentIndex(), 1);
    QCOMPARE(identity.count(), 1); // the same index again, as a new instance
    QCOMPARE(shell.contentIdentity(), u"screen_1_1"_s);
}

// The history grows to {3, 9, 3} before the sidebar picks 3. The choice cuts it down to {3}, yet
// index and generation are what they were, so the screen on view is not created again.
void TestDashboardController::sidebarChoiceOfTheCurrentEntryKeepsTheScreen() {
    DashboardController shell;
    shell.selectFromSidebar(3);
    shell.navigateTo(9, QVariant::fromValue(u"client"_s));
    shell.navigateTo(3);
    // Created after the preparing steps, so that only the sidebar choice is counted.
    QSignalSpy identity(&shell, &DashboardController::contentIdentityChanged);
    shell.selectFromSidebar(3);
    QCOMPARE(identity.count(), 0);
    QCOMPARE(shell.history(), QList<int>{3});
    QVERIFY(!shell.argument().isValid());
}

void TestDashboardController::sidebarToggleKeepsTheScreen() {
    DashboardController shell;
    shell.selectFromSidebar(8);
    QSignalSpy identity(&shell, &DashboardController::contentIdentityChanged);
    shell.toggleSidebar();
    QVERIFY(!shell.sidebarVisible());
    // Hiding a sidebar that is already hidden leaves it hidden, unlike a second toggle, which
    // would show it.
    shell.hideSidebar();
    QVERIFY(!shell.sidebarVisible());
    shell.toggleSidebar();
    QVERIFY(shell.sidebarVisible());
    QCOMPARE(identity.count(), 0);
}

// Two indices derived from one. The highlighted one is the sidebar's entry, and the forms 9 and 10
// have none, hence -1. The content one falls back to the home, 0, for an index outside 0 to 11. An
// index out of range is still passed on as the highlighted one: 12 gives 12, and -3 gives -3.
void TestDashboardController::highlightAndOutOfRangeIndices_data() {
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("highlighted");
    QTest::addColumn<int>("content");
    QTest::newRow("clients") << 1 << 1 << 1;
    QTest::newRow("about") << 8 << 8 << 8;
    QTest::newRow("bin") << 11 << 11 << 11;
    QTest::newRow("client form") << 9 << -1 << 9;
    QTest::newRow("machine form") << 10 << -1 << 10;
    QTest::newRow("beyond the table") << 12 << 12 << 0;
    QTest::newRow("negative") << -3 << -3 << 0;
}

void TestDashboardController::highlightAndOutOfRangeIndices() {
    QFETCH(int, index);
    QFETCH(int, highlighted);
    QFETCH(int, content);
    DashboardController shell;
    // Goes through navigateTo() because it takes the index as given: the shell accepts 12 or -3 as
    // the current index and only the derived content index is corrected.
    shell.navigateTo(index);
    QCOMPARE(shell.highlightedIndex(), highlighted);
    QCOMPARE(shell.contentIndex(), content);
}

// The signal follows the value of the argument, not the number of steps: six steps that move the
// history give four signals. Object pointers are compared by address, so the same record passed
// twice counts as no change.
void TestDashboardController::argumentNotifiesOnlyOnChange() {
    DashboardController shell;
    DashboardNavigation *navigation = shell.navigation();
    QSignalSpy changed(navigation, &DashboardNavigation::argumentChanged);
    QObject record;
    navigation->navigateTo(9, QVariant::fromValue(&record));
    QCOMPARE(changed.count(), 1);
    QCOMPARE(navigation->argument().value<QObject *>(), &record);
    navigation->navigateTo(9, QVariant::fromValue(&record)); // the same record
    QCOMPARE(changed.count(), 1);
    QObject other;
    navigation->navigateTo(9, QVariant::fromValue(&other)); // another record
    QCOMPARE(changed.count(), 2);
    // The history is {0, 9, 9, 9} here, and dropping the last entry uncovers the one opened with
    // the first record, so the argument changes although the index stays 9.
    navigation->goBack(); // the entry returned to brings its own argument back
    QCOMPARE(changed.count(), 3);
    QCOMPARE(navigation->argument().value<QObject *>(), &record);
    // A step without argument clears the argument instead of carrying the last one over; otherwise
    // the next screen would open with a record meant for another.
    navigation->navigateTo(2);
    QCOMPARE(changed.count(), 4);
    QVERIFY(!navigation->argument().isValid());
    navigation->navigateTo(2); // none equals none
    QCOMPARE(changed.count(), 4);
}

// Back shows each screen with the argument of its entry: the one it was opened with, or the one
// it left as it navigated away; a sidebar choice starts with none.
void TestDashboardController::backGivesEachEntryItsArgument() {
    DashboardController shell;
    DashboardNavigation *navigation = shell.navigation();
    const QVariantMap toMachines{{u"client"_s, u"acme"_s}};
    const QVariantMap clientsReturn{{u"select"_s, u"acme"_s}};
    const QVariantMap toVisits{{u"serial"_s, u"SN-1"_s}};
    const QVariantMap machinesReturn{{u"select"_s, u"SN-1"_s}, {u"client"_s, u"acme"_s}};

    shell.selectFromSidebar(DashboardController::Clients);
    // The third value belongs to the entry being left, not to the one being opened. It replaces
    // the argument stored for Clients, which was none, and shows up only when Back returns there.
    navigation->navigateTo(DashboardController::Machines, toMachines, clientsReturn);
    QCOMPARE(navigation->argument(), QVariant(toMachines));
    navigation->navigateTo(DashboardController::Visits, toVisits, machinesReturn);
    QCOMPARE(shell.history(), (QList<int>{1, 2, 3}));
    // The two entries left behind hold their return arguments, while the last still holds the one
    // it was opened with. Note that toMachines is gone by now: machinesReturn took its place.
    QCOMPARE(shell.historyArguments(),
             (QVariantList{QVariant(clientsReturn), QVariant(machinesReturn), QVariant(toVisits)}));

    shell.goBack();
    QCOMPARE(shell.currentIndex(), int(DashboardController::Machines));
    QCOMPARE(navigation->argument(), QVariant(machinesReturn));
    // Back raises the generation, so Machines is created anew and reads the return argument as it
    // starts.
    QCOMPARE(shell.contentIdentity(), u"screen_2_1"_s);
    shell.goBack();
    QCOMPARE(shell.currentIndex(), int(DashboardController::Clients));
    QCOMPARE(navigation->argument(), QVariant(clientsReturn));
    // With a single entry left the step must not touch the argument either; clearing it would lose
    // the selection of the screen on view.
    shell.goBack(); // one entry: nothing happens
    QCOMPARE(navigation->argument(), QVariant(clientsReturn));

    // Without a return argument the entry keeps the one it was opened with.
    navigation->navigateTo(DashboardController::Machines, toMachines);
    // Visits is opened with neither an argument nor a return argument, so nothing overwrites what
    // the Machines entry holds.
    navigation->navigateTo(DashboardController::Visits);
    shell.goBack();
    QCOMPARE(navigation->argument(), QVariant(toMachines));
    // A sidebar choice: a history of one entry without argument.
    shell.selectFromSidebar(DashboardController::Clients);
    QCOMPARE(shell.historyArguments(), QVariantList{QVariant()});
    QVERIFY(!navigation->argument().isValid());
}

// A step the screen's guard holds back leaves the history as it was, return argument included;
// once the changes are discarded it goes with it.
void TestDashboardController::refusedStepLeavesNoReturnArgument() {
    DashboardController shell;
    shell.selectFromSidebar(DashboardController::Clients);
    CloseGuard guard;
    guard.setHasChanges(true);
    // From here on the shell consults this guard before leaving the screen. As it has changes, the
    // navigateTo() below only starts the question, and the history is not touched until the
    // answer.
    shell.setContentGuard(&guard);
    const QVariantMap toMachines{{u"client"_s, u"acme"_s}};
    const QVariantMap clientsReturn{{u"select"_s, u"acme"_s}};
    shell.navigateTo(DashboardController::Machines, toMachines, clientsReturn);
    QVERIFY(guard.isAsking());
    // Drops the step that was held back. The arguments are checked as well as the index, because
    // storing clientsReturn before the answer would leave it on an entry that was never left.
    guard.keepEditing();
    QCOMPARE(shell.currentIndex(), int(DashboardController::Clients));
    QCOMPARE(shell.historyArguments(), QVariantList{QVariant()});

    shell.navigateTo(DashboardController::Machines, toMachines, clientsReturn);
    // Discarding carries out the held step with all three of its values, with no second call of
    // navigateTo(): Clients gets its return argument and Machines its own.
    guard.discard();
    QCOMPARE(shell.currentIndex(), int(DashboardController::Machines));
    QCOMPARE(shell.historyArguments(), (QVariantList{QVariant(clientsReturn), QVariant(toMachines)}));
}

// The lookup gives an empty text, not an error, whenever there is no text to give. The count row
// matters most: the number 3 is not turned into "3", even though a QVariant could convert it.
// QCOMPARE takes a null and an empty QString as equal, so callers should not tell them apart.
void TestDashboardController::argumentTexts_data() {
    QTest::addColumn<QVariant>("argument");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("expected");
    const QVariantMap map{{u"client"_s, u"acme"_s}, {u"count"_s, 3}};
    QTest::newRow("the key's text") << QVariant(map) << u"client"_s << u"acme"_s;
    QTest::newRow("an unknown key") << QVariant(map) << u"serial"_s << QString();
    QTest::newRow("not a text") << QVariant(map) << u"count"_s << QString();
    QTest::newRow("not a map") << QVariant(u"acme"_s) << u"client"_s << QString();
    QTest::newRow("none") << QVariant() << u"client"_s << QString();
}

void TestDashboardController::argumentTexts() {
    QFETCH(QVariant, argument);
    QFETCH(QString, key);
    QFETCH(QString, expected);
    QCOMPARE(DashboardNavigation::text(argument, key), expected);
}

// A map written in QML arrives as a script value: the shell keeps it as a plain map.
void TestDashboardController::scriptArgumentsBecomePlainMaps() {
    // Declared before the shell and the script values, so it is destroyed after them.
    QJSEngine engine;
    // The parentheses make the script an object expression; without them the braces would be read
    // as a block.
    const QJSValue fromScript = engine.evaluate(u"({client: 'acme'})"_s);
    const QJSValue returnFromScript = engine.evaluate(u"({select: 'acme'})"_s);
    DashboardController shell;
    shell.selectFromSidebar(DashboardController::Clients);
    shell.navigateTo(DashboardController::Machines, QVariant::fromValue(fromScript),
                     QVariant::fromValue(returnFromScript));
    // Comparing with a QVariantMap proves the conversion, since a script value left as it came
    // would be of another type. The return argument is converted too, which shows after the step
    // back.
    QCOMPARE(shell.argument(), QVariant(QVariantMap{{u"client"_s, u"acme"_s}}));
    QCOMPARE(DashboardNavigation::text(shell.argument(), u"client"_s), u"acme"_s);
    // text() also reads a script value directly, without the shell having converted it first.
    QCOMPARE(DashboardNavigation::text(QVariant::fromValue(fromScript), u"client"_s), u"acme"_s);
    shell.goBack();
    QCOMPARE(shell.argument(), QVariant(QVariantMap{{u"select"_s, u"acme"_s}}));
}

// Covers the twelve indices from 0 to 11. Changing the order of the screens or moving a QML file
// must be matched here.
void TestDashboardController::pageOfEachIndex_data() {
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("page");

    const QString base = u"qrc:/ZelkFleet/features/"_s;
    QTest::newRow("clients") << 1 << base + u"clients/screens/ClientsListContent.qml"_s;
    QTest::newRow("machine types") << 4 << base + u"enums/screens/MachineTypesContent.qml"_s;
    QTest::newRow("about") << 8 << base + u"settings/screens/AboutContent.qml"_s;
    QTest::newRow("client form") << 9 << base + u"clients/screens/ClientFormContent.qml"_s;
    QTest::newRow("machines") << 2 << base + u"machines/screens/MachinesListContent.qml"_s;
    QTest::newRow("visits") << 3 << base + u"visits/screens/VisitsListContent.qml"_s;
    QTest::newRow("dashboard home") << 0 << base + u"dashboard/screens/DashboardHomeContent.qml"_s;
    QTest::newRow("machine form") << 10 << base + u"machines/screens/MachineFormContent.qml"_s;
    QTest::newRow("generic site locations") << 5 << base + u"enums/screens/SiteLocationsContent.qml"_s;
    QTest::newRow("employee report settings")
        << 6 << base + u"enums/screens/EmployeeReportSettingsContent.qml"_s;
    QTest::newRow("company settings") << 7 << base + u"enums/screens/CompanySettingsContent.qml"_s;
    QTest::newRow("bin") << 11 << base + u"bin/screens/BinContent.qml"_s;
}

void TestDashboardController::pageOfEachIndex() {
    QFETCH(int, index);
    QFETCH(QString, page);

    // The page is looked up twice, by the static function and through a shell that shows the
    // index, so the two cannot drift apart. The sidebar call also takes 9 and 10, which have no
    // sidebar entry to highlight.
    QCOMPARE(DashboardController::pageFor(index).toString(), page);
    DashboardController shell;
    shell.selectFromSidebar(index);
    QCOMPARE(shell.contentPage().toString(), page);
}

// The client travels inside a ClientValue held by a QVariant, and clientFromVariant() takes it out
// again. It gives no client when there is no argument, which is how the form tells a new client
// from one to edit.
void TestDashboardController::clientFormTakesAClient() {
    QCOMPARE(DashboardController::pageFor(DashboardController::ClientForm),
             QUrl(u"qrc:/ZelkFleet/features/clients/screens/ClientFormContent.qml"_s));
    DashboardController shell;
    DashboardNavigation *navigation = shell.navigation();
    QSignalSpy changed(navigation, &DashboardNavigation::argumentChanged);
    const Client acme{.customerId = u"acme"_s, .name = u"Acme"_s};
    navigation->navigateTo(DashboardController::ClientForm, QVariant::fromValue(ClientValue(acme)));
    QCOMPARE(shell.contentPage(), DashboardController::pageFor(DashboardController::ClientForm));
    QCOMPARE(clientFromVariant(navigation->argument()), std::optional<Client>(acme));
    QCOMPARE(changed.count(), 1);
    // The same client again is no change; another one is.
    navigation->navigateTo(DashboardController::ClientForm, QVariant::fromValue(ClientValue(acme)));
    QCOMPARE(changed.count(), 1);
    navigation->navigateTo(
        DashboardController::ClientForm,
        QVariant::fromValue(ClientValue(Client{.customerId = u"globex"_s, .name = u"Globex"_s})));
    QCOMPARE(changed.count(), 2);
    // Without argument: a new client.
    navigation->navigateTo(DashboardController::ClientForm);
    QCOMPARE(clientFromVariant(navigation->argument()), std::optional<Client>());
}

// Logout discards the workspace with its screen: the screen's unsaved changes are asked about
// before the logout question, and nothing is asked while the screen saves.
void TestDashboardController::logoutAsksTheScreenFirst_data() {
    QTest::addColumn<QString>("screen");   // "no guard", "nothing typed", "typed" or "saving"
    QTest::addColumn<QString>("answer");   // to "Discard changes?"; empty when it is not asked
    QTest::addColumn<bool>("logoutAsked"); // the logout question comes
    QTest::addColumn<QString>("message");  // what the snackbar says; empty for nothing

    QTest::newRow("a screen without panel") << u"no guard"_s << QString() << true << QString();
    QTest::newRow("nothing typed") << u"nothing typed"_s << QString() << true << QString();
    QTest::newRow("typed, discarded") << u"typed"_s << u"discard"_s << true << QString();
    QTest::newRow("typed, kept") << u"typed"_s << u"keep"_s << false << QString();
    QTest::newRow("saving") << u"saving"_s << QString() << false
                            << u"A save is running: wait for it to end"_s;
}

void TestDashboardController::logoutAsksTheScreenFirst() {
    QFETCH(QString, screen);
    QFETCH(QString, answer);
    QFETCH(bool, logoutAsked);
    QFETCH(QString, message);

    // The expected message is English text, so the language is fixed first. The snackbar queue is
    // shared by the whole process; an earlier message left in it would be taken for one of this
    // row.
    Localization::instance()->setPreferredLanguages({u"en-GB"_s});
    SnackbarQueue::instance()->clear();
    DashboardController shell;
    shell.selectFromSidebar(DashboardController::Clients);
    CloseGuard guard;
    // Without a guard attached, this object still exists but the shell knows nothing of it, so
    // isAsking() stays false and the logout question comes at once.
    guard.setHasChanges(screen == u"typed"_s || screen == u"saving"_s);
    guard.setSaving(screen == u"saving"_s);
    if (screen != u"no guard"_s)
        shell.setContentGuard(&guard);
    QSignalSpy logout(&shell, &DashboardController::logoutConfirmationRequested);

    shell.requestLogout();
    // The row's answer serves as the expectation too: an empty one means that the guard must not
    // be asking.
    QCOMPARE(guard.isAsking(), !answer.isEmpty());
    if (!answer.isEmpty()) {
        QVERIFY(logout.isEmpty()); // not before the answer
        if (answer == u"discard"_s)
            guard.discard();
        else
            guard.keepEditing();
    }
    QCOMPARE(logout.size(), logoutAsked ? 1 : 0);
    // An idle queue is read as an empty text, so that a single comparison covers both "says this"
    // and "says nothing".
    QCOMPARE(SnackbarQueue::instance()->isActive() ? SnackbarQueue::instance()->text() : QString(), message);
    // The screen itself stays until the logout is confirmed.
    QCOMPARE(shell.currentIndex(), int(DashboardController::Clients));
    SnackbarQueue::instance()->clear();
}

// Runs the test slots under a QCoreApplication, so no display is needed. The moc file is included
// below because the class with Q_OBJECT is declared in this source file and not in a header.
QTEST_GUILESS_MAIN(TestDashboardController)
#include "tst_dashboard_controller.moc"
