// The controller of the machine form screens against a loopback main server: the machine taken
// from the screen's argument, the clients and the enumerations loaded one after the other (a
// failure reported once, the form left empty), the dropdowns' entries with their struck-through
// deleted items and the deleted-reference labels, the client change that clears a location,
// the validation, the deleted-references question, the create and update bodies, the pending
// serial applied, the save's messages, for a screen still shown and for one closed, and the
// marks of the fields whose values give the machine a badge.

#include "await_task.h"
#include "core/config/environment.h"
#include "features/clients/controllers/client_form_state.h"
#include "features/machines/controllers/machine_form_controller.h"
#include "features/machines/models/machine_value.h"
#include "l10n/localization.h"
#include "loopback_api.h"
#include "machine_server_data.h"
#include "services/api_service.h"
#include "snackbar_log.h"
#include "test_environment.h"
#include "test_server.h"

#include <QSignalSpy>
#include <QtTest>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// The defaults give a machine with client acme and neither type nor location. Absent values are
// empty optionals, not empty strings: the update body turns them into "", while the marks report
// them as "No type" and "No location".
Machine machine(const QString &serial, std::optional<QString> customerId = u"acme"_s,
                std::optional<QString> typeId = std::nullopt,
                std::optional<QString> location = std::nullopt) {
    Machine m;
    m.serialNumber = serial;
    m.customerId = std::move(customerId);
    m.machineTypeId = std::move(typeId);
    m.siteLocation = std::move(location);
    return m;
}

// The texts of a dropdown's entries, struck ones marked with "~".
QStringList entryTexts(const QVariantList &items) {
    QStringList texts;
    for (const QVariant &item : items) {
        const QVariantMap map = item.toMap();
        // An entry without a "struck" key converts to false and stays unmarked. The parentheses
        // are needed: without them the + would bind to the empty string alone, and a struck entry
        // would give just "~".
        texts << (map.value(u"struck"_s).toBool() ? u"~"_s : QString()) + map.value(u"text"_s).toString();
    }
    return texts;
}

// The values behind the texts, in the same order. The "None" entry has an empty value, which is
// also what the choose methods take to clear a field.
QStringList entryValues(const QVariantList &items) {
    QStringList values;
    for (const QVariant &item : items)
        values << item.toMap().value(u"value"_s).toString();
    return values;
}

// The form treats this serial as not known: a machine with it opens with the switch off, yet still
// shows the text. It is also part of the update path, with its colons unescaped.
const QString temporary = u"uid:mt-default:generic:default"_s;

} // namespace

// Each test builds a controller on m_api, which sends its requests to m_server, where the handlers
// registered by m_data answer them. These handlers read m_data when a request arrives, so a test
// may change its lists, delay or update reply after init() and the next answer follows. What the
// controller sent is then read from the server's log.
class TestMachineFormController : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void machineFromTheArgument_data();
    void machineFromTheArgument();
    void loadsClientsThenEnumerations();
    void entriesOfANewMachine();
    void entriesOfAMachineWithDeletedReferences();
    void failedLoadIsReportedOnceAndLeavesTheFormEmpty_data();
    void failedLoadIsReportedOnceAndLeavesTheFormEmpty();
    void changingTheClient_data();
    void changingTheClient();

    void validation();
    void createBodies_data();
    void createBodies();
    void updateBodies_data();
    void updateBodies();
    void deletedReferencesAskFirst_data();
    void deletedReferencesAskFirst();
    void applyPendingSerialRenamesOnSave();
    void failedSaveKeepsTheValues();
    void aCreateWhoseAnswerWasLostIsSentAgainWithItsKey();
    void unsavedInput();
    void screenClosedWhileSaving();
    void serviceGoneWhileLoading();
    void fieldMarks_data();
    void fieldMarks();
    void serialMarkFollowsTheSwitch();
    void newMachineMarksNothing();

private:
    // A controller for the machine (none: a new machine) with its lists loaded.
    std::unique_ptr<MachineFormController> loaded(std::optional<Machine> machine);

    TestServer m_server;
    std::unique_ptr<ApiService> m_api;
    MachineServerData m_data;
};

// The server and the service live for the whole run; only the handlers, the log and the data are
// renewed for each test.
void TestMachineFormController::initTestCase() {
    TestEnvironment::isolatePreferences();
    QVERIFY(m_server.listen());
    m_api = LoopbackApi::make(m_server, "/api");
}

void TestMachineFormController::init() {
    Localization::instance()->setPreferredLanguages({u"en-GB"_s});
    // Tests compare exact request counts, such as 2 for a load and 3 for a load with an update, so
    // each has to start from an empty log. The reset comes before serve(), which registers the
    // handlers again.
    m_server.reset();
    // Assigning keeps the object at its address, which matters because the handlers hold a pointer
    // to it.
    m_data = MachineServerData();
    // The deleted client stands between two active ones. A dropdown that kept the server's full
    // order would show it in the middle, while the tests expect it left out or moved to the end.
    // The types below are laid out the same way.
    m_data.clients = {MachineServerData::client(u"acme"_s, u"Acme"_s),
                      MachineServerData::client(u"gone"_s, u"Gone Ltd"_s, true),
                      MachineServerData::client(u"beta"_s, u"Beta"_s)};
    m_data.machineTypes = {MachineServerData::machineType(u"mt-espresso"_s, u"Espresso"_s),
                           MachineServerData::machineType(u"mt-old"_s, u"Old type"_s, true),
                           MachineServerData::machineType(u"mt-grinder"_s, u"Grinder"_s)};
    // One location for each case the form tells apart: of client acme, generic, of client beta,
    // deleted and generic, deleted and of acme. The order is not alphabetical, so sorted entries
    // would be noticed.
    m_data.siteLocations = {
        MachineServerData::location(u"site:acme:hall"_s, u"Acme hall"_s, u"acme"_s),
        MachineServerData::location(u"site:kitchen"_s, u"Kitchen"_s),
        MachineServerData::location(u"site:beta:bar"_s, u"Beta bar"_s, u"beta"_s),
        MachineServerData::location(u"site:attic"_s, u"Attic"_s, QString(), true),
        MachineServerData::location(u"site:acme:cellar"_s, u"Acme cellar"_s, u"acme"_s, true)};
    m_data.serve(m_server, "/api");
}

// Runs after a failed test as well, so a test that stopped while in French does not leave that
// language to the next one.
void TestMachineFormController::cleanup() {
    Localization::instance()->setPreferredLanguages({u"en-GB"_s});
}

// Returns null when loading has not ended after 5 seconds, which is why callers check the result
// first. A load that failed still returns a controller, as isLoading() turns false in that case
// too; the failed-load test relies on this.
std::unique_ptr<MachineFormController> TestMachineFormController::loaded(std::optional<Machine> machine) {
    auto controller = std::make_unique<MachineFormController>(m_api.get());
    controller->setMachine(std::move(machine));
    controller->loadData();
    if (!QTest::qWaitFor([&] { return !controller->isLoading(); }, 5000))
        return nullptr;
    return controller;
}

void TestMachineFormController::machineFromTheArgument_data() {
    QTest::addColumn<QVariant>("argument");
    QTest::addColumn<bool>("editing");
    QTest::addColumn<bool>("serialKnown");
    QTest::addColumn<QString>("serialText");
    QTest::addColumn<QStringList>("chosen"); // client, type, location

    // The pending serial must not show up in the form by itself: the expected text stays SN-1
    // until applyPendingSerial() is called.
    Machine real = machine(u"SN-1"_s, u"acme"_s, u"mt-espresso"_s, u"site:kitchen"_s);
    real.pendingSerial = u"SN-2"_s;
    QTest::newRow("a machine with a real serial")
        << QVariant::fromValue(MachineValue(real)) << true << true << u"SN-1"_s
        << QStringList{u"acme"_s, u"mt-espresso"_s, u"site:kitchen"_s};
    // A temporary serial turns the switch off but does not empty the text, and the machine still
    // counts as one being edited.
    QTest::newRow("a machine with a temporary serial")
        << QVariant::fromValue(MachineValue(machine(temporary))) << true << false << temporary
        << QStringList{u"acme"_s, QString(), QString()};
    // The suffix ":2" does not make a serial temporary, so the switch stays on. This machine also
    // has no client, which reads as an empty ID.
    QTest::newRow("a duplicate serial is known")
        << QVariant::fromValue(MachineValue(machine(u"SN-1:2"_s, std::nullopt))) << true << true
        << u"SN-1:2"_s << QStringList{QString(), QString(), QString()};
    // A map is accepted in place of a MachineValue when it has a serial. A null member, like the
    // type here, counts as absent.
    QTest::newRow("a map of the machine's members")
        << QVariant(QVariantMap{{u"serialNumber"_s, temporary},
                                {u"customerId"_s, u"beta"_s},
                                {u"siteLocation"_s, u"site:beta:bar"_s},
                                {u"machineTypeId"_s, QVariant()}})
        << true << false << temporary << QStringList{u"beta"_s, QString(), u"site:beta:bar"_s};
    // Without a usable machine the form is that of a new one: not editing, switch on, all fields
    // empty. The rows below reach the same state from arguments that hold no machine.
    QTest::newRow("none") << QVariant() << false << true << QString()
                          << QStringList{QString(), QString(), QString()};
    QTest::newRow("an empty machine value") << QVariant::fromValue(MachineValue()) << false << true
                                            << QString() << QStringList{QString(), QString(), QString()};
    QTest::newRow("a text") << QVariant(u"SN-1"_s) << false << true << QString()
                            << QStringList{QString(), QString(), QString()};
    // The map is refused as a whole: its client acme is not taken over either, so the expected
    // client is empty.
    QTest::newRow("a map without a serial")
        << QVariant(QVariantMap{{u"customerId"_s, u"acme"_s}}) << false << true << QString()
        << QStringList{QString(), QString(), QString()};
}

void TestMachineFormController::machineFromTheArgument() {
    QFETCH(QVariant, argument);
    QFETCH(bool, editing);
    QFETCH(bool, serialKnown);
    QFETCH(QString, serialText);
    QFETCH(QStringList, chosen);

    MachineFormController controller(m_api.get());
    controller.setMachine(argument);
    QCOMPARE(controller.isEditing(), editing);
    QCOMPARE(controller.serialKnown(), serialKnown);
    QCOMPARE(controller.serialText(), serialText);
    // The extra parentheses keep the commas of the braced list from being read as macro arguments.
    QCOMPARE((QStringList{controller.clientId(), controller.machineTypeId(), controller.siteLocation()}),
             chosen);
    // Filling the form from the argument is not input by the user, so leaving it right away must
    // not warn.
    QVERIFY(!controller.hasUnsavedInput());
    // An edited machine comes back out of the controller with its serial; a new one gives an
    // invalid QVariant, not an empty machine.
    if (editing)
        QCOMPARE(controller.machineValue().value<MachineValue>().serialNumber(), serialText);
    else
        QVERIFY(!controller.machineValue().isValid());
}

void TestMachineFormController::loadsClientsThenEnumerations() {
    MachineFormController controller(m_api.get());
    QVERIFY(!controller.isLoading());
    controller.loadData();
    // Loading is switched on within loadData() itself, before control returns to the event loop,
    // so the state can be checked without waiting.
    QVERIFY(controller.isLoading());
    QTRY_VERIFY(!controller.isLoading());
    // The log is in order of arrival, so the two indexes also prove that the clients are asked for
    // first.
    const auto requests = m_server.requests();
    QCOMPARE(requests.size(), 2);
    QCOMPARE(requests[0].path(), QByteArray("/api/clients/export"));
    QCOMPARE(requests[1].path(), QByteArray("/api/enums/export"));
    QCOMPARE(controller.clients().size(), size_t(3)); // deleted ones kept
    QVERIFY(controller.enums().has_value());
}

void TestMachineFormController::entriesOfANewMachine() {
    // One controller is taken through several choices without loading again; the entries are
    // worked out from the loaded lists and the current choices.
    const auto controller = loaded(std::nullopt);
    QVERIFY(controller);
    // Active clients only, in the server's order, valued by customer ID.
    QCOMPARE(entryTexts(controller->clientItems()), (QStringList{u"Acme"_s, u"Beta"_s}));
    QCOMPARE(entryValues(controller->clientItems()), (QStringList{u"acme"_s, u"beta"_s}));
    // Type and location have a "None" entry in front, the client has none because a machine needs
    // a client.
    QCOMPARE(entryTexts(controller->machineTypeItems()),
             (QStringList{u"None"_s, u"Espresso"_s, u"Grinder"_s}));
    QCOMPARE(entryValues(controller->machineTypeItems()),
             (QStringList{QString(), u"mt-espresso"_s, u"mt-grinder"_s}));
    // No client: the generic locations only.
    QCOMPARE(entryTexts(controller->siteLocationItems()), (QStringList{u"None"_s, u"Kitchen"_s}));
    QVERIFY(!controller->clientDeleted() && !controller->machineTypeDeleted() &&
            !controller->siteLocationDeleted());

    // A client: its own locations join the generic ones, in the server's order, unsorted.
    controller->chooseClient(u"acme"_s);
    // The list is filtered by the chosen client: the hall of acme and the generic kitchen stay,
    // the bar of beta drops out, and the deleted attic and cellar are left out because neither is
    // chosen.
    QCOMPARE(entryTexts(controller->siteLocationItems()),
             (QStringList{u"None"_s, u"Acme hall"_s, u"Kitchen"_s}));
    QCOMPARE(entryValues(controller->siteLocationItems()),
             (QStringList{QString(), u"site:acme:hall"_s, u"site:kitchen"_s}));

    // A new machine never offers a deleted client, a chosen deleted type is struck through.
    controller->chooseMachineType(u"mt-old"_s);
    // The server sends the old type in second place, but a struck entry goes behind all active
    // ones. It is there only because it is the chosen value.
    QCOMPARE(entryTexts(controller->machineTypeItems()),
             (QStringList{u"None"_s, u"Espresso"_s, u"Grinder"_s, u"~Old type"_s}));
    QVERIFY(controller->machineTypeDeleted());
    QCOMPARE(controller->deletedMachineTypeName(), u"Old type"_s);

    // French: "None" follows the language.
    Localization::instance()->setPreferredLanguages({u"fr-FR"_s});
    // The same controller gives the new text without another load, so "None" is translated when
    // the entries are read.
    QCOMPARE(entryTexts(controller->machineTypeItems()).first(), u"Aucun"_s);
    QCOMPARE(entryTexts(controller->siteLocationItems()).first(), u"Aucun"_s);
}

void TestMachineFormController::entriesOfAMachineWithDeletedReferences() {
    // Two deleted clients share the chosen ID: both are offered, struck through; the label
    // names the first.
    m_data.clients.append(MachineServerData::client(u"gone"_s, u"Gone Again"_s, true));
    // The extra client has to be in the list before this call, since the export is answered while
    // loaded() waits.
    const auto controller = loaded(machine(u"SN-1"_s, u"gone"_s, u"mt-old"_s, u"site:attic"_s));
    QVERIFY(controller);
    QCOMPARE(entryTexts(controller->clientItems()),
             (QStringList{u"Acme"_s, u"Beta"_s, u"~Gone Ltd"_s, u"~Gone Again"_s}));
    QVERIFY(controller->clientDeleted());
    QCOMPARE(controller->deletedClientName(), u"Gone Ltd"_s);
    QCOMPARE(entryTexts(controller->machineTypeItems()),
             (QStringList{u"None"_s, u"Espresso"_s, u"Grinder"_s, u"~Old type"_s}));
    QCOMPARE(controller->deletedMachineTypeName(), u"Old type"_s);
    // The client gone has no locations of its own, so just the generic kitchen is left, plus the
    // chosen attic at the end.
    QCOMPARE(entryTexts(controller->siteLocationItems()),
             (QStringList{u"None"_s, u"Kitchen"_s, u"~Attic"_s}));
    QCOMPARE(controller->deletedSiteLocationName(), u"Attic"_s);

    // Choosing active items: no struck entry, no label.
    controller->chooseClient(u"acme"_s);
    // The struck entries belonged to the old choice: once acme is chosen, both clients with the ID
    // gone leave the list.
    QCOMPARE(entryTexts(controller->clientItems()), (QStringList{u"Acme"_s, u"Beta"_s}));
    QVERIFY(!controller->clientDeleted());
    controller->chooseMachineType(QString());
    QVERIFY(!controller->machineTypeDeleted());
    QCOMPARE(entryTexts(controller->machineTypeItems()),
             (QStringList{u"None"_s, u"Espresso"_s, u"Grinder"_s}));

    // A deleted location of the client.
    controller->chooseSiteLocation(u"site:acme:cellar"_s);
    // The cellar belongs to acme, which is now the client. The attic is no longer chosen and its
    // struck entry is gone.
    QCOMPARE(entryTexts(controller->siteLocationItems()),
             (QStringList{u"None"_s, u"Acme hall"_s, u"Kitchen"_s, u"~Acme cellar"_s}));
    QCOMPARE(controller->deletedSiteLocationName(), u"Acme cellar"_s);

    // A chosen value that no item has: nothing struck, no label (the dropdown shows the value).
    controller->chooseSiteLocation(u"site:default"_s);
    // Deleted means found in a list with a deletion time. A value that is in no list is not
    // reported as deleted.
    QCOMPARE(entryTexts(controller->siteLocationItems()),
             (QStringList{u"None"_s, u"Acme hall"_s, u"Kitchen"_s}));
    QVERIFY(!controller->siteLocationDeleted());
}

void TestMachineFormController::failedLoadIsReportedOnceAndLeavesTheFormEmpty_data() {
    QTest::addColumn<QByteArray>("failing");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("requests");

    // A refused clients request ends the load, so the enumerations are never asked for and the log
    // holds 1 request. In the other row both go out, and the clients already received are dropped
    // all the same.
    QTest::newRow("clients refused") << QByteArray("/api/clients/export")
                                     << u"Error: ApiException: 500 - down"_s << 1;
    QTest::newRow("enumerations refused")
        << QByteArray("/api/enums/export") << u"Error: ApiException: 500 - down"_s << 2;
}

void TestMachineFormController::failedLoadIsReportedOnceAndLeavesTheFormEmpty() {
    QFETCH(QByteArray, failing);
    QFETCH(QString, message);
    QFETCH(int, requests);

    // Registered after serve(), this answer takes the place of the normal one for the same path.
    m_server.on("GET", failing, TestServer::Reply::json(500, R"({"error":"down"})"));
    SnackbarLog log;
    const Machine edited = machine(u"SN-1"_s, u"acme"_s, u"mt-espresso"_s, u"site:kitchen"_s);
    const auto controller = loaded(edited);
    QVERIFY(controller);
    // The message may arrive after loading has ended, so it is waited for. Comparing the whole
    // list also proves that nothing was reported twice.
    QTRY_COMPARE(log.messages, QStringList{message});
    QCOMPARE(m_server.requests().size(), requests); // no retry
    QVERIFY(controller->clients().empty());
    QVERIFY(!controller->enums().has_value());
    QVERIFY(controller->clientItems().isEmpty());
    // The edited machine has a type and a location, but with no lists loaded neither gets an
    // entry; "None" is all that remains.
    QCOMPARE(entryTexts(controller->machineTypeItems()), QStringList{u"None"_s});
    QCOMPARE(entryTexts(controller->siteLocationItems()), QStringList{u"None"_s});

    // The existing machine keeps its values and can still be saved.
    QCOMPARE(controller->clientId(), u"acme"_s);
    QCOMPARE(controller->machineTypeId(), u"mt-espresso"_s);
    QSignalSpy saved(controller.get(), &MachineFormController::saved);
    // With empty lists no reference can be found deleted, so the save goes out at once without the
    // question.
    controller->save();
    QTRY_COMPARE(saved.size(), 1);
    // The values come from the machine and not from the dropdowns, so the update repeats them
    // unchanged and clears nothing.
    QCOMPARE(m_server.requestsTo("PUT", "/api/admin/machines/SN-1")[0].body,
             QByteArray(
                 R"({"customer_id":"acme","machine_type_id":"mt-espresso","site_location":"site:kitchen"})"));
    QTRY_COMPARE(log.messages, (QStringList{message, u"Machine updated"_s}));

    // A new machine cannot be saved: no client can be chosen.
    controller->setMachine(std::nullopt);
    // With a valid serial typed, the missing client is the only thing left to stop the save.
    controller->setSerialText(u"SN-9"_s);
    controller->save();
    QVERIFY(controller->clientMissing());
    // Gives a request sent by mistake time to reach the server; without the wait the empty log
    // would prove little.
    QTest::qWait(50);
    QVERIFY(m_server.requestsTo("POST", "/api/admin/machines").isEmpty());
}

// The rule behind these rows: a location survives a change of client when it is generic or belongs
// to the new client. Being deleted makes no difference, so the attic stays and the cellar goes. A
// location found in no list cannot be shown to fit and is cleared.
void TestMachineFormController::changingTheClient_data() {
    QTest::addColumn<QString>("location");
    QTest::addColumn<QString>("newClient");
    QTest::addColumn<QString>("kept");

    QTest::newRow("a location of the old client is cleared") << u"site:acme:hall"_s << u"beta"_s << QString();
    QTest::newRow("a generic location stays") << u"site:kitchen"_s << u"beta"_s << u"site:kitchen"_s;
    QTest::newRow("a deleted generic location stays") << u"site:attic"_s << u"beta"_s << u"site:attic"_s;
    QTest::newRow("a location of the new client stays")
        << u"site:beta:bar"_s << u"beta"_s << u"site:beta:bar"_s;
    QTest::newRow("a deleted location of the old client is cleared")
        << u"site:acme:cellar"_s << u"beta"_s << QString();
    QTest::newRow("a location no list knows is cleared") << u"site:default"_s << u"beta"_s << QString();
    // Choosing the client already set is no change, so even a location bound to acme is kept.
    QTest::newRow("the same client keeps it") << u"site:acme:hall"_s << u"acme"_s << u"site:acme:hall"_s;
}

void TestMachineFormController::changingTheClient() {
    QFETCH(QString, location);
    QFETCH(QString, newClient);
    QFETCH(QString, kept);

    const auto controller = loaded(machine(u"SN-1"_s, u"acme"_s, u"mt-espresso"_s, location));
    QVERIFY(controller);
    QSignalSpy locationChanged(controller.get(), &MachineFormController::siteLocationChanged);
    controller->chooseClient(newClient);
    QCOMPARE(controller->clientId(), newClient);
    QCOMPARE(controller->siteLocation(), kept);
    // The signal has to match the outcome: one emission when the location was cleared, none when
    // it was kept.
    QCOMPARE(locationChanged.size(), kept == location ? 0 : 1);
    // The type and the switch are not touched.
    QCOMPARE(controller->machineTypeId(), u"mt-espresso"_s);
    QVERIFY(controller->serialKnown());
}

void TestMachineFormController::validation() {
    SnackbarLog log;
    const auto controller = loaded(std::nullopt);
    QVERIFY(controller);
    // Nothing shown before the first save.
    QVERIFY(!controller->serialMissing() && !controller->clientMissing());
    // Three spaces count as no serial, because the text is trimmed before it is checked.
    controller->setSerialText(u"   "_s);
    controller->save();
    QVERIFY(controller->serialMissing());
    QVERIFY(controller->clientMissing());

    // Each message goes as its field is fixed; switched off, the serial needs nothing.
    QSignalSpy validation(controller.get(), &MachineFormController::validationChanged);
    // The spy is created after the failed save, so the one emission counted below comes from this
    // choice alone.
    controller->chooseClient(u"acme"_s);
    QVERIFY(!controller->clientMissing());
    QCOMPARE(validation.size(), 1);
    controller->setSerialKnown(false);
    QVERIFY(!controller->serialMissing());
    QCOMPARE(controller->serialText(), u"   "_s); // the text stays
    // After the first save the check stays active: switching on again brings the message back
    // without another save, because the text is still blank.
    controller->setSerialKnown(true);
    QVERIFY(controller->serialMissing());
    QTest::qWait(50);
    QVERIFY(m_server.requestsTo("POST", "/api/admin/machines").isEmpty());
    // Missing fields are shown at the fields themselves; the refused save sends no message.
    QVERIFY(log.messages.isEmpty());
}

// The bodies are compared byte for byte, so the order of the keys is fixed too: serial, client,
// type, location. A create leaves out what is not chosen, unlike an update, which sends an empty
// string for it.
void TestMachineFormController::createBodies_data() {
    QTest::addColumn<bool>("serialKnown");
    QTest::addColumn<QString>("serial");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("location");
    QTest::addColumn<QByteArray>("body");

    QTest::newRow("a known serial, trimmed")
        << true << u"  SN-1 "_s << QString() << QString()
        << QByteArray(R"({"serial_number":"SN-1","customer_id":"acme"})");
    QTest::newRow("switch off: the server chooses")
        << false << QString() << QString() << QString() << QByteArray(R"({"customer_id":"acme"})");
    // The switch decides, not the text: SN-1 is still in the field but is not sent.
    QTest::newRow("switch off with a text typed before")
        << false << u"SN-1"_s << u"mt-grinder"_s << QString()
        << QByteArray(R"({"customer_id":"acme","machine_type_id":"mt-grinder"})");
    QTest::newRow("type and location")
        << true << u"SN-2"_s << u"mt-espresso"_s << u"site:acme:hall"_s
        << QByteArray(
               R"({"serial_number":"SN-2","customer_id":"acme","machine_type_id":"mt-espresso","site_location":"site:acme:hall"})");
}

void TestMachineFormController::createBodies() {
    QFETCH(bool, serialKnown);
    QFETCH(QString, serial);
    QFETCH(QString, type);
    QFETCH(QString, location);
    QFETCH(QByteArray, body);

    SnackbarLog log;
    const auto controller = loaded(std::nullopt);
    QVERIFY(controller);
    QVERIFY(controller->serialKnown()); // on for a new machine
    // The serial is typed before the switch is set, so the rows with the switch off also cover a
    // text left behind in the field.
    controller->setSerialText(serial);
    controller->setSerialKnown(serialKnown);
    controller->chooseClient(u"acme"_s);
    // Several rows pass an empty string here and for the location, which is the same as choosing
    // "None".
    controller->chooseMachineType(type);
    controller->chooseSiteLocation(location);
    QSignalSpy saved(controller.get(), &MachineFormController::saved);
    QSignalSpy saving(controller.get(), &MachineFormController::savingChanged);
    controller->save();
    // The saving state is set within save(), before the answer can arrive. The two emissions
    // counted below are this change and the one back.
    QVERIFY(controller->isSaving());
    QTRY_COMPARE(saved.size(), 1);
    QVERIFY(!controller->isSaving());
    QCOMPARE(saving.size(), 2);
    const auto posts = m_server.requestsTo("POST", "/api/admin/machines");
    QCOMPARE(posts.size(), 1);
    QCOMPARE(posts[0].body, body);
    QTRY_COMPARE(log.messages, QStringList{u"Machine created"_s});
}

void TestMachineFormController::updateBodies_data() {
    QTest::addColumn<Machine>("edited");
    // Each action names a field and a value and is carried out in the order listed, as if the user
    // did them one after the other.
    QTest::addColumn<QStringList>(
        "actions"); // "switch:on|off", "serial:TEXT", "client:ID", "type:ID", "location:SLUG"
    QTest::addColumn<QByteArray>("path");
    QTest::addColumn<QByteArray>("body");

    // An update is addressed to the serial the machine had when it was opened, even when the body
    // gives it a new one.
    const QByteArray temporaryPath = "/api/admin/machines/uid:mt-default:generic:default";
    const Machine placed = machine(u"SN-1"_s, u"acme"_s, u"mt-espresso"_s, u"site:acme:hall"_s);
    // The machine has neither type nor location. The update still names both with empty strings,
    // which is how it clears them on the server.
    QTest::newRow("a temporary serial left alone: no serial sent")
        << machine(temporary) << QStringList() << temporaryPath
        << QByteArray(R"({"customer_id":"acme","machine_type_id":"","site_location":""})");
    QTest::newRow("a temporary serial replaced: sent to the temporary serial's path")
        << machine(temporary) << QStringList{u"switch:on"_s, u"serial:SN-77"_s} << temporaryPath
        << QByteArray(
               R"({"serial_number":"SN-77","customer_id":"acme","machine_type_id":"","site_location":""})");
    // The text still holds the temporary serial the form was opened with. It equals the machine's
    // own, so switching on does not make it a rename.
    QTest::newRow("switched on, the unchanged serial: no serial sent")
        << machine(temporary) << QStringList{u"switch:on"_s} << temporaryPath
        << QByteArray(R"({"customer_id":"acme","machine_type_id":"","site_location":""})");
    // The typed serial is trimmed before the comparison: " SN-1 " becomes "SN-1", the same as
    // before, and is left out of the body.
    QTest::newRow("typed again with spaces: no serial sent")
        << placed << QStringList{u"serial: SN-1 "_s} << QByteArray("/api/admin/machines/SN-1")
        << QByteArray(
               R"({"customer_id":"acme","machine_type_id":"mt-espresso","site_location":"site:acme:hall"})");
    QTest::newRow("a real serial renamed")
        << placed << QStringList{u"serial:SN-100"_s} << QByteArray("/api/admin/machines/SN-1")
        << QByteArray(
               R"({"serial_number":"SN-100","customer_id":"acme","machine_type_id":"mt-espresso","site_location":"site:acme:hall"})");
    // The new serial is typed first and then switched off, so a rename is dropped even though its
    // text stays in the field.
    QTest::newRow("switched off: never a new serial")
        << placed << QStringList{u"serial:SN-100"_s, u"switch:off"_s}
        << QByteArray("/api/admin/machines/SN-1")
        << QByteArray(
               R"({"customer_id":"acme","machine_type_id":"mt-espresso","site_location":"site:acme:hall"})");
    QTest::newRow("None clears the type and the location")
        << placed << QStringList{u"type:"_s, u"location:"_s} << QByteArray("/api/admin/machines/SN-1")
        << QByteArray(R"({"customer_id":"acme","machine_type_id":"","site_location":""})");
    // The hall belongs to acme. Choosing beta empties the location, and the update then sends ""
    // for it.
    QTest::newRow("another client clears its location")
        << placed << QStringList{u"client:beta"_s, u"type:mt-grinder"_s}
        << QByteArray("/api/admin/machines/SN-1")
        << QByteArray(R"({"customer_id":"beta","machine_type_id":"mt-grinder","site_location":""})");
    QTest::newRow("a duplicate serial keeps its path")
        << machine(u"SN-1:2"_s, u"acme"_s, u"mt-espresso"_s) << QStringList()
        << QByteArray("/api/admin/machines/SN-1:2")
        << QByteArray(R"({"customer_id":"acme","machine_type_id":"mt-espresso","site_location":""})");
}

void TestMachineFormController::updateBodies() {
    QFETCH(Machine, edited);
    QFETCH(QStringList, actions);
    QFETCH(QByteArray, path);
    QFETCH(QByteArray, body);

    SnackbarLog log;
    const auto controller = loaded(edited);
    QVERIFY(controller);
    for (const QString &action : actions) {
        // Only the first colon separates name from value. "serial:SN-77" gives "serial" and
        // "SN-77", a value may hold colons of its own, and "type:" gives an empty value, which
        // chooses "None".
        const QString what = action.section(u':', 0, 0);
        const QString value = action.section(u':', 1);
        if (what == u"switch")
            controller->setSerialKnown(value == u"on");
        else if (what == u"serial")
            controller->setSerialText(value);
        else if (what == u"client")
            controller->chooseClient(value);
        else if (what == u"type")
            controller->chooseMachineType(value);
        else if (what == u"location")
            controller->chooseSiteLocation(value);
    }
    QSignalSpy saved(controller.get(), &MachineFormController::saved);
    controller->save();
    QTRY_COMPARE(saved.size(), 1);
    const auto puts = m_server.requestsTo("PUT", path);
    QCOMPARE(puts.size(), 1);
    QCOMPARE(puts[0].body, body);
    QCOMPARE(m_server.requests().size(), 3); // the two fetches, then the update alone
    QTRY_COMPARE(log.messages, QStringList{u"Machine updated"_s});
}

// Each line is built from the field's own label, which is why the client keeps the asterisk of a
// required field. French puts a no-break space before the colon, and a plain space there would
// fail the comparison.
void TestMachineFormController::deletedReferencesAskFirst_data() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<QStringList>("lines");

    QTest::newRow("English") << u"en-GB"_s
                             << QStringList{u"Client *: Gone Ltd (deleted)"_s,
                                            u"Machine Type: Old type (deleted)"_s,
                                            u"Location: Attic (deleted)"_s};
    QTest::newRow("French") << u"fr-FR"_s
                            << QStringList{u"Client *\u00A0: Gone Ltd (supprimé)"_s,
                                           u"Type de machine\u00A0: Old type (supprimé)"_s,
                                           u"Emplacement\u00A0: Attic (supprimé)"_s};
}

void TestMachineFormController::deletedReferencesAskFirst() {
    QFETCH(QString, language);
    QFETCH(QStringList, lines);

    // The language is set before the form is built and saved, so the question's lines come out in
    // it.
    Localization::instance()->setPreferredLanguages({language});
    SnackbarLog log;
    const auto controller = loaded(machine(u"SN-1"_s, u"gone"_s, u"mt-old"_s, u"site:attic"_s));
    QVERIFY(controller);
    QSignalSpy asked(controller.get(), &MachineFormController::deletedReferencesFound);
    QSignalSpy saved(controller.get(), &MachineFormController::saved);

    // Answered no: nothing saved, the form stays as it was.
    controller->save();
    // The question is raised within save() itself, before any request, so no waiting is needed and
    // the form is not saving yet.
    QCOMPARE(asked.size(), 1);
    QCOMPARE(asked[0][0].toStringList(), lines);
    QVERIFY(!controller->isSaving());
    // Cancelling takes the open question back. The confirmSave() that follows then has nothing to
    // confirm and must send no request.
    controller->cancelSave();
    controller->confirmSave(); // a yes without a question is no yes
    QTest::qWait(50);
    QVERIFY(m_server.requestsTo("PUT", "/api/admin/machines/SN-1").isEmpty());
    QCOMPARE(saved.size(), 0);

    // Answered "Save anyway": saved with the deleted references as they are.
    controller->save();
    // The first answer is not remembered: each save with deleted references asks again.
    QCOMPARE(asked.size(), 2);
    controller->confirmSave();
    QTRY_COMPARE(saved.size(), 1);
    const auto puts = m_server.requestsTo("PUT", "/api/admin/machines/SN-1");
    QCOMPARE(puts.size(), 1);
    // Confirming changes no value; the IDs of the deleted items are sent as they stand.
    QCOMPARE(puts[0].body,
             QByteArray(R"({"customer_id":"gone","machine_type_id":"mt-old","site_location":"site:attic"})"));
    QTRY_COMPARE(log.messages.size(), 1);

    // Only the deleted ones are listed, in the order client, type, location.
    const auto onlyLocation = loaded(machine(u"SN-2"_s, u"acme"_s, u"mt-espresso"_s, u"site:acme:cellar"_s));
    // This machine has an active client and type and a deleted location, so just one line is
    // expected.
    QSignalSpy askedAgain(onlyLocation.get(), &MachineFormController::deletedReferencesFound);
    onlyLocation->save();
    QCOMPARE(askedAgain.size(), 1);
    // The expected line is made from the third one by swapping the name: "Location: Attic
    // (deleted)" becomes "Location: Acme cellar (deleted)". This keeps the check valid in both
    // languages.
    QCOMPARE(askedAgain[0][0].toStringList(), QStringList{lines[2].replace(u"Attic"_s, u"Acme cellar"_s)});
}

void TestMachineFormController::applyPendingSerialRenamesOnSave() {
    Machine reported = machine(temporary, u"acme"_s, u"mt-espresso"_s, u"site:kitchen"_s);
    reported.pendingSerial = u"SN-555"_s;
    reported.pendingSince = u"2024-05-01T10:00:00Z"_s;
    const auto controller = loaded(reported);
    QVERIFY(controller);
    QCOMPARE(controller->pendingSerial(), u"SN-555"_s);
    // A pending serial alone does not turn the switch on; the machine's own serial is still the
    // temporary one.
    QVERIFY(!controller->serialKnown());

    controller->applyPendingSerial();
    // Applying does what the user would do by hand: it turns the switch on and fills in the text.
    // Nothing is sent before save(), so it counts as unsaved input.
    QVERIFY(controller->serialKnown());
    QCOMPARE(controller->serialText(), u"SN-555"_s);
    QVERIFY(controller->hasUnsavedInput());
    QSignalSpy saved(controller.get(), &MachineFormController::saved);
    controller->save();
    QTRY_COMPARE(saved.size(), 1);
    // The rename goes to the path of the temporary serial, since the server knows the machine by
    // that one until the update succeeds.
    QCOMPARE(
        m_server.requestsTo("PUT", "/api/admin/machines/uid:mt-default:generic:default")[0].body,
        QByteArray(
            R"({"serial_number":"SN-555","customer_id":"acme","machine_type_id":"mt-espresso","site_location":"site:kitchen"})"));

    // Without a pending serial the button has nothing to apply.
    const auto without = loaded(machine(temporary));
    without->applyPendingSerial();
    QVERIFY(!without->serialKnown());
    QVERIFY(!without->hasUnsavedInput());
}

void TestMachineFormController::failedSaveKeepsTheValues() {
    // The PUT handler is already registered, but it reads this field for each answer, so setting
    // it now is enough.
    m_data.updateReply = TestServer::Reply::text(409, "The serial number SN-2 is already in use");
    SnackbarLog log;
    const auto controller = loaded(machine(temporary));
    QVERIFY(controller);
    controller->setSerialKnown(true);
    controller->setSerialText(u"SN-2"_s);
    controller->chooseMachineType(u"mt-grinder"_s);
    QSignalSpy saved(controller.get(), &MachineFormController::saved);
    controller->save();
    QTRY_COMPARE(log.messages,
                 QStringList{u"Error: ApiException: 409 - The serial number SN-2 is already in use"_s});
    QVERIFY(!controller->isSaving());
    QCOMPARE(saved.size(), 0);
    // A refused save must leave all the input in place, so the user can correct the serial without
    // typing the rest again.
    QVERIFY(controller->serialKnown());
    QCOMPARE(controller->serialText(), u"SN-2"_s);
    QCOMPARE(controller->machineTypeId(), u"mt-grinder"_s);
    QCOMPARE(controller->clientId(), u"acme"_s);

    // The server down: the connection failure's own message; another try goes out again.
    m_data.updateReply = TestServer::Reply::dropped();
    // The changed reply applies from this save on. The saving state has ended by now, otherwise
    // this second call could not be told from a repeat.
    controller->save();
    QTRY_COMPARE(log.messages.size(), 2);
    QCOMPARE(log.messages[1], u"The server is temporarily unavailable. Please try again."_s);
    // One request for each call of save(): the refused one and the one whose connection was
    // dropped. A lost update is not repeated by itself.
    QCOMPARE(m_server.requestsTo("PUT", "/api/admin/machines/uid:mt-default:generic:default").size(), 2);
}

void TestMachineFormController::aCreateWhoseAnswerWasLostIsSentAgainWithItsKey() {
    SnackbarLog log;
    const auto controller = loaded(std::nullopt);
    QVERIFY(controller);
    // Empties the log of the first load, so that the enumerations request counted below can only
    // come from loading again after the failure.
    m_server.clearLog();
    // The first two creates lose their answers.
    int posts = 0;
    // Takes the place of the usual create handler. The counter is raised first, so requests 1 and
    // 2 get no answer and request 3 gets the 201.
    m_server.on("POST", "/api/admin/machines", [&posts](const TestServer::Request &) {
        return ++posts <= 2 ? TestServer::Reply::dropped()
                            : TestServer::Reply::json(201, R"({"serial_number":"SN-77"})");
    });
    controller->setSerialText(u"SN-77"_s);
    controller->chooseClient(u"acme"_s);
    controller->chooseMachineType(u"mt-grinder"_s);
    QSignalSpy saved(controller.get(), &MachineFormController::saved);
    controller->save();
    QTRY_COMPARE(log.messages, QStringList{u"The server is temporarily unavailable. Please try again."_s});

    // The form's lists load again; every value stays.
    QTRY_COMPARE(m_server.requestsTo("GET", "/api/enums/export").size(), 1);
    // The enumerations are the second of the two requests, so once theirs has arrived only the end
    // of the load is left to wait for.
    QTRY_VERIFY(!controller->isLoading());
    QCOMPARE(saved.size(), 0);
    QCOMPARE(controller->serialText(), u"SN-77"_s);
    QCOMPARE(controller->clientId(), u"acme"_s);
    QCOMPARE(controller->machineTypeId(), u"mt-grinder"_s);

    // Saved again as it is: the same machine, the same key.
    controller->save();
    // The server may have created the machine although its answer was lost. Sending the same key
    // with the same body lets it recognise the repeat and avoid a second machine.
    QTRY_COMPARE(posts, 2);
    // The counter rises when the request arrives, before the controller has noticed the lost
    // connection. The form must be done saving before the next change and save.
    QTRY_VERIFY(!controller->isSaving());
    // Changed after the failure: another machine, another key.
    controller->chooseMachineType(u"mt-espresso"_s);
    // The body now has another type. Reusing the old key would present a different machine as a
    // repeat of the first.
    controller->save();
    QTRY_COMPARE(posts, 3);
    QTRY_COMPARE(saved.size(), 1);
    const QList<TestServer::Request> sent = m_server.requestsTo("POST", "/api/admin/machines");
    // Without this check the comparison of keys below would also hold if neither request had one.
    QVERIFY(!sent[0].header("Idempotency-Key").isEmpty());
    QCOMPARE(sent[1].body, sent[0].body);
    QCOMPARE(sent[1].header("Idempotency-Key"), sent[0].header("Idempotency-Key"));
    QVERIFY(sent[2].body != sent[0].body);
    QVERIFY(sent[2].header("Idempotency-Key") != sent[0].header("Idempotency-Key"));
}

void TestMachineFormController::unsavedInput() {
    const auto controller = loaded(machine(u"SN-1"_s, u"acme"_s, u"mt-espresso"_s, u"site:kitchen"_s));
    QVERIFY(controller);
    // Created before the first change, so it counts each switch between saved and unsaved from
    // here on.
    QSignalSpy changed(controller.get(), &MachineFormController::unsavedInputChanged);
    QVERIFY(!controller->hasUnsavedInput());
    controller->setSerialText(u"SN-10"_s);
    QVERIFY(controller->hasUnsavedInput());
    controller->setSerialText(u"SN-1"_s);
    // Unsaved means different from the opened machine, not merely touched: typing SN-1 back ends
    // it. That makes the two emissions, one on and one off.
    QVERIFY(!controller->hasUnsavedInput());
    QCOMPARE(changed.size(), 2);
    controller->chooseSiteLocation(QString());
    // Clearing a field counts as input as well, just like choosing another value.
    QVERIFY(controller->hasUnsavedInput());
    controller->chooseSiteLocation(u"site:kitchen"_s);
    controller->setSerialKnown(false);
    // The switch counts by itself: the location is back to its old value and the text is
    // unchanged.
    QVERIFY(controller->hasUnsavedInput());
    controller->setSerialKnown(true);
    QVERIFY(!controller->hasUnsavedInput());
}

void TestMachineFormController::screenClosedWhileSaving() {
    // The answer is held back for 300 ms, which leaves time to destroy the controller while the
    // update is still under way.
    m_data.updateReply = TestServer::Reply::json(200, "{}", 300);
    SnackbarLog log;
    auto controller = loaded(machine(u"SN-1"_s));
    QVERIFY(controller);
    controller->save();
    // The request has to reach the server before the controller goes; otherwise the test would
    // cover a save that never started.
    QTRY_COMPARE(m_server.requestsTo("PUT", "/api/admin/machines/SN-1").size(), 1);
    controller.reset();
    // Longer than the 300 ms delay, so the answer arrives with no controller left to take it. It
    // must then cause neither a crash nor a message.
    QTest::qWait(500);
    QVERIFY(log.messages.isEmpty());
}

// The app closing while the form loads takes the service away between the two requests: the
// load asks nothing more of it and ends, without a crash.
void TestMachineFormController::serviceGoneWhileLoading() {
    // Keeps the clients request open for 300 ms, so the service can be removed before the second
    // request would be sent.
    m_data.exportDelayMs = 300;
    // The test uses a service of its own because it destroys it; m_api is shared with the other
    // tests.
    auto api = LoopbackApi::make(m_server, "/api");
    MachineFormController controller(api.get());
    controller.loadData();
    QTRY_COMPARE(m_server.requests().size(), 1);
    api.reset();
    // The load must end by itself once the service is gone; otherwise the form would show its
    // loading state forever.
    QTRY_VERIFY(!controller.isLoading());
    QTest::qWait(100);
    // Still the clients request alone: the enumerations were not asked for after the service went
    // away.
    QCOMPARE(m_server.requests().size(), 1);
}

namespace {

// The four marks of the form, in the order serial, client, type, location.
QStringList marksOf(const MachineFormController &controller) {
    return {controller.serialMark(), controller.clientMark(), controller.machineTypeMark(),
            controller.siteLocationMark()};
}

// Puts value into one field as the user would: a serial typed with the switch on (an empty one:
// the switch off), a client, type or location chosen.
void enter(MachineFormController &controller, const QString &field, const QString &value) {
    if (field == u"serial"_s) {
        // An empty value switches off and leaves the typed text where it is. The mark is then
        // judged by the machine's own serial.
        controller.setSerialKnown(!value.isEmpty());
        if (!value.isEmpty())
            controller.setSerialText(value);
    } else if (field == u"client"_s) {
        controller.chooseClient(value);
    } else if (field == u"type"_s) {
        controller.chooseMachineType(value);
    } else {
        controller.chooseSiteLocation(value);
    }
}

} // namespace

// In each row one field gives the machine a badge and the other three are fine. "fix" is a value
// that removes the mark and "unfix" one that brings the same text back, which need not be the
// value the machine was opened with.
void TestMachineFormController::fieldMarks_data() {
    QTest::addColumn<Machine>("opened");
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("mark"); // index in marksOf
    QTest::addColumn<QString>("english");
    QTest::addColumn<QString>("french");
    QTest::addColumn<QString>("fix");
    QTest::addColumn<QString>("unfix");

    const QString serial = u"SN-1"_s;
    const QString type = u"mt-espresso"_s;
    const QString kitchen = u"site:kitchen"_s;
    // The empty unfix turns the switch off, so the temporary serial of the machine itself is
    // judged again.
    QTest::newRow("temporary serial")
        << machine(temporary, u"acme"_s, type, kitchen) << u"serial"_s << 0 << u"Temporary serial"_s
        << u"Serial temporaire"_s << u"SN-9"_s << QString();
    // The mark comes from the form of the serial: no list of machines is loaded here. " SN-1 " is
    // trimmed to a serial without a suffix, while SN-1:3 counts as a duplicate just like SN-1:2.
    QTest::newRow("duplicate serial")
        << machine(u"SN-1:2"_s, u"acme"_s, type, kitchen) << u"serial"_s << 0 << u"Duplicate serial"_s
        << u"Serial en doublon"_s << u" SN-1 "_s << u"SN-1:3"_s;
    QTest::newRow("deleted client") << machine(serial, u"gone"_s, type, kitchen) << u"client"_s << 1
                                    << u"Client deleted"_s << u"Client supprimé"_s << u"beta"_s << u"gone"_s;
    QTest::newRow("no type") << machine(serial, u"acme"_s, std::nullopt, kitchen) << u"type"_s << 2
                             << u"No type"_s << u"Sans type"_s << u"mt-grinder"_s << QString();
    QTest::newRow("deleted type") << machine(serial, u"acme"_s, u"mt-old"_s, kitchen) << u"type"_s << 2
                                  << u"Type deleted"_s << u"Type supprimé"_s << type << u"mt-old"_s;
    // The fix is a location of acme, the client of this machine, so it fits and is not deleted.
    QTest::newRow("no location") << machine(serial, u"acme"_s, type, std::nullopt) << u"location"_s << 3
                                 << u"No location"_s << u"Sans emplacement"_s << u"site:acme:hall"_s
                                 << QString();
    // The value site:default is a placeholder and gets the same mark as no location at all,
    // although the field is not empty.
    QTest::newRow("placeholder location")
        << machine(serial, u"acme"_s, type, u"site:default"_s) << u"location"_s << 3 << u"No location"_s
        << u"Sans emplacement"_s << kitchen << u"site:default"_s;
    // The unfix is another deleted location, the cellar of acme, and must give the same text as
    // the attic.
    QTest::newRow("deleted location")
        << machine(serial, u"acme"_s, type, u"site:attic"_s) << u"location"_s << 3 << u"Location deleted"_s
        << u"Emplacement supprimé"_s << kitchen << u"site:acme:cellar"_s;
}

void TestMachineFormController::fieldMarks() {
    QFETCH(Machine, opened);
    QFETCH(QString, field);
    QFETCH(int, mark);
    QFETCH(QString, english);
    QFETCH(QString, french);
    QFETCH(QString, fix);
    QFETCH(QString, unfix);

    const auto controller = loaded(opened);
    QVERIFY(controller);
    // Only the one field is marked: the machine's other values are all fine.
    QStringList expected(4);
    // The other three stay empty strings, so comparing the whole list also shows that no other
    // field is marked.
    expected[mark] = english;
    QCOMPARE(marksOf(*controller), expected);
    QSignalSpy changed(controller.get(), &MachineFormController::marksChanged);
    // Only the language changes here and back, with the form untouched. Each change must announce
    // new marks, which makes the two emissions checked below.
    Localization::instance()->setPreferredLanguages({u"fr-FR"_s});
    QCOMPARE(marksOf(*controller).at(mark), french);
    Localization::instance()->setPreferredLanguages({u"en-GB"_s});
    QCOMPARE(changed.size(), 2);

    // Fixed, the mark goes at once, before anything is saved; unfixed, it comes back.
    enter(*controller, field, fix);
    // The fixed form gives four empty marks, so the fix did not move the problem to another field.
    QCOMPARE(marksOf(*controller), QStringList(4));
    enter(*controller, field, unfix);
    QCOMPARE(marksOf(*controller), expected);
    QCOMPARE(m_server.requests().size(), 2); // the two loads; nothing was sent
}

void TestMachineFormController::serialMarkFollowsTheSwitch() {
    const auto controller = loaded(machine(u"SN-1"_s, u"acme"_s, u"mt-espresso"_s, u"site:kitchen"_s));
    QVERIFY(controller);
    QCOMPARE(controller->serialMark(), QString());
    // A temporary serial typed is marked like one delivered.
    controller->setSerialText(u"uid:typed"_s);
    // The typed text is what is judged while the switch is on, even though the machine itself has
    // a real serial.
    QCOMPARE(controller->serialMark(), u"Temporary serial"_s);
    // Switched off, the machine keeps its own serial: a real one.
    controller->setSerialKnown(false);
    // The text "uid:typed" is still in the field but no longer counts; SN-1 is judged instead.
    QCOMPARE(controller->serialMark(), QString());
    // Switched on with nothing typed, its own serial too (saving refuses the empty text).
    controller->setSerialKnown(true);
    controller->setSerialText(u"  "_s);
    // Two spaces trim to nothing, so SN-1 is judged once more and the empty text gives no mark of
    // its own.
    QCOMPARE(controller->serialMark(), QString());
}

void TestMachineFormController::newMachineMarksNothing() {
    // However much a new machine lacks, its form marks nothing.
    const auto controller = loaded(std::nullopt);
    QVERIFY(controller);
    // With the switch off and neither type nor location chosen, an existing machine would have
    // marks for the missing two. For a new one all four stay empty.
    controller->setSerialKnown(false);
    controller->chooseClient(u"acme"_s);
    QCOMPARE(marksOf(*controller), QStringList(4));
}

// The controller needs an event loop for its requests and timers but no window, so a core
// application without GUI is enough.
QTEST_GUILESS_MAIN(TestMachineFormController)
#include "tst_machine_form_controller.moc"
