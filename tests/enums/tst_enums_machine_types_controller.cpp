// The machine types screen's controller against a loopback server playing the main server: the
// names it lists (active ones only, in the export's order), failed loads, the selection and the
// panel, every rule of saving (trimming, required name, case-sensitive duplicates, renaming to
// its own name), deletion with its question, the messages in both languages, stale loads,
// changes running side by side, and a controller closed while its requests are still out.

#include "await_task.h"
#include "core/config/environment.h"
#include "features/enums/controllers/machine_types_controller.h"
#include "l10n/localization.h"
#include "loopback_api.h"
#include "services/api_service.h"
#include "test_environment.h"
#include "test_server.h"
#include "widgets/snackbar_queue.h"

#include <QAbstractItemModelTester>
#include <QLoggingCategory>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

using namespace Qt::StringLiterals;

// Drives one controller per test through real HTTP requests to m_server, which the whole run
// shares along with m_api, the snackbar queue and the language. init() brings these shared parts
// back to a known state, and loadedController() hands most tests a controller with names already
// loaded and an empty request log. A test then registers replies, calls the controller and waits
// until its state, the server's log and ShownMessages show the expected result. A reply must be
// registered before the request it answers arrives, and a later on() for the same method and path
// takes the place of the earlier one. Declaring the metatype lets whole replies stand in the
// columns of the data tables.
Q_DECLARE_METATYPE(TestServer::Reply)

namespace {

// Four active types, a duplicate name among them, and two in the recycle bin, in the server's
// order.
const QByteArray enumsJson = R"({
  "company":{"company_id":"c1","company_name":"Zelk"},
  "machine_types":[
    {"machine_type_id":"mt-1","name":"Espresso"},
    {"machine_type_id":"mt-2","name":"Grinder","deleted_at":"2025-01-05T14:07:00.000Z"},
    {"machine_type_id":"mt-3","name":"Filter"},
    {"machine_type_id":"mt-4","name":"Grinder/Mill"},
    {"machine_type_id":"mt-5","name":"Old","deleted_at":""},
    {"machine_type_id":"mt-6","name":"Filter"}],
  "site_locations":[{"slug":"site:kitchen","name":"Kitchen"}]})";
// The names left of the six in enumsJson: mt-2 and mt-5 carry a deleted_at and drop out, while
// mt-3 and mt-6 share a name and both stay. Many tests compare against this list, so a change to
// enumsJson has to be made here too.
const QStringList activeNames{u"Espresso"_s, u"Filter"_s, u"Grinder/Mill"_s, u"Filter"_s};

// Paths as the server sees them, including the "/api" base that initTestCase() gives the client;
// the server's replies and its log are matched against them.
const QByteArray exportPath = "/api/enums/export";
const QByteArray typesPath = "/api/admin/machine-types";

// Reads the names through the model's data() and roles, the way a view does, and not through
// typeNames(), so a wrong role or row count in the model shows up here.
QStringList listedNames(const MachineTypesController &controller) {
    QStringList names;
    const RecordListModelBase *model = controller.types();
    for (int row = 0; row < model->count(); ++row)
        names << model->data(model->index(row), Qt::UserRole).toString();
    return names;
}

// The snackbar's messages in the order they are shown; each one is shown as soon as it is
// asked for.
class ShownMessages {
public:
    ShownMessages() {
        QObject::connect(SnackbarQueue::instance(), &SnackbarQueue::activeChanged, &m_guard, [this] {
            if (SnackbarQueue::instance()->isActive())
                texts << SnackbarQueue::instance()->text();
        });
    }
    QStringList texts;

private:
    // The context object of the connection to the queue, which outlives this recorder. Being
    // declared after texts, it is destroyed first, which cuts the connection before the list that
    // the lambda writes to is gone.
    QObject m_guard;
};

} // namespace

class TestMachineTypesController : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void loadsTheActiveNamesInTheExportsOrder();
    void exportWithoutMachineTypes();
    void failedLoadKeepsThePreviousNames_data();
    void failedLoadKeepsThePreviousNames();
    void selectionAndPanel();
    void closingThePanelAsksAndWaitsForTheSave();
    void anotherPanelWaitsForTheCloseRule_data();
    void anotherPanelWaitsForTheCloseRule();
    void addWaitsForTheList();
    void save_data();
    void save();
    void createWhoseAnswerWasLostIsSentAgainWithItsKey();
    void saveRefusedLocallyInFrench_data();
    void saveRefusedLocallyInFrench();
    void deleteAsksWithTheExactText_data();
    void deleteAsksWithTheExactText();
    void deleteConfirmedOrCancelled();
    void deleteFailureShowsTheSnackbar();
    void changesRunSideBySide();
    void newerLoadWinsOverAnOlderOneFinishingLast();
    void destroyedMidFlight_data();
    void destroyedMidFlight();
    void withoutServer();

private:
    // A controller whose first load has been applied.
    std::unique_ptr<MachineTypesController> loadedController();

    // Declared before m_api, so that the client is destroyed first, while the server it was made
    // for still exists.
    TestServer m_server;
    std::unique_ptr<ApiService> m_api;
};

void TestMachineTypesController::initTestCase() {
    TestEnvironment::isolatePreferences();
    QVERIFY(m_server.listen());
    m_api = LoopbackApi::make(m_server, "/api", {.key = u"k3y"_s});
    // The export's diagnostic lines stay out of the test's output.
    QLoggingCategory::setFilterRules(u"zelk.api.debug=false"_s);
}

// Language, server and queue outlive a single test, and some tests end in French or with their own
// export reply. English is set again because most expected messages are English, and the default
// export reply is what loadedController() loads from.
void TestMachineTypesController::init() {
    Localization::instance()->setPreferredLanguages({u"en-US"_s});
    m_server.reset();
    m_server.on("GET", exportPath, TestServer::Reply::json(200, enumsJson));
    SnackbarQueue::instance()->clear();
}

// A test can end, or fail half way, with a message still shown or waiting; the queue is a
// singleton and would carry it along.
void TestMachineTypesController::cleanup() {
    SnackbarQueue::instance()->clear();
}

// Returns null if the load fails or doesn't end in time, so each caller checks the pointer before
// using it. QVERIFY can't be used in here, because on failure it returns without a value.
std::unique_ptr<MachineTypesController> TestMachineTypesController::loadedController() {
    auto controller = std::make_unique<MachineTypesController>(m_api.get());
    // Attached before the first load, so the tester also watches the model while it is being
    // filled, and it reports a broken model signal as a test failure. The controller is its parent
    // and deletes it.
    new QAbstractItemModelTester(controller->types(), QAbstractItemModelTester::FailureReportingMode::QtTest,
                                 controller.get());
    controller->loadTypes();
    // The wait has to come first: loadError() is null while a load is running, so checking it
    // earlier would prove nothing.
    if (!QTest::qWaitFor([&] { return !controller->isLoading(); }) || !controller->loadError().isNull())
        return nullptr;
    // Takes the first load's GET out of the log, so that tests count from zero: after a successful
    // save exactly one GET is expected, not two. The registered replies stay in force.
    m_server.clearLog();
    return controller;
}

void TestMachineTypesController::loadsTheActiveNamesInTheExportsOrder() {
    // The answer is held back for 300 ms, which keeps the loading state open while the checks
    // below look at it.
    m_server.on("GET", exportPath, TestServer::Reply::json(200, enumsJson, 300));
    MachineTypesController controller(m_api.get());
    QSignalSpy loading(&controller, &ScreenController::loadingChanged);
    QSignalSpy count(&controller, &MachineTypesController::typeCountChanged);
    QCOMPARE(controller.typeCount(), 0);
    controller.loadTypes();
    // Checked without waiting: loadTypes() has to enter the loading state before it returns, not
    // at some later turn of the event loop.
    QVERIFY(controller.isLoading());
    QVERIFY(controller.loadError().isNull());
    QTRY_VERIFY(!controller.isLoading());
    QVERIFY(controller.loadError().isNull());
    // One signal for the start and one for the end of the load.
    QCOMPARE(loading.count(), 2);

    // Active ones only, in the export's order, the duplicate kept; the count of the pill agrees.
    QCOMPARE(listedNames(controller), activeNames);
    QCOMPARE(QStringList(controller.typeNames().begin(), controller.typeNames().end()), activeNames);
    QCOMPARE(controller.typeCount(), 4);
    QCOMPARE(controller.types()->count(), 4);
    // The count goes from 0 to 4 in a single step; a signal for each added row would make this 4.
    QCOMPARE(count.count(), 1);
    QCOMPARE(controller.types()->roleNames().value(Qt::UserRole), QByteArray("name"));

    // One request: the export.
    QCOMPARE(m_server.requests().size(), 1);
    QCOMPARE(m_server.requests()[0].method, QByteArray("GET"));
    QCOMPARE(m_server.requests()[0].target, exportPath);

    // Nothing selected, nothing being created.
    QVERIFY(!controller.isPanelOpen());
    QVERIFY(!controller.hasSelection());
    QVERIFY(!controller.isCreating());
    QCOMPARE(controller.fieldText(), QString());

    // A load with the same names changes no count.
    controller.reload();
    QTRY_VERIFY(!controller.isLoading());
    QCOMPARE(count.count(), 1);
    QCOMPARE(listedNames(controller), activeNames);
}

void TestMachineTypesController::exportWithoutMachineTypes() {
    // A missing "machine_types" member counts as an empty list, not as an error, whereas an entry
    // without its name fails the whole load, as the table of failed loads shows.
    m_server.on("GET", exportPath, TestServer::Reply::json(200, R"({"site_locations":[]})"));
    MachineTypesController controller(m_api.get());
    controller.loadTypes();
    QTRY_VERIFY(!controller.isLoading());
    QVERIFY(controller.loadError().isNull());
    QCOMPARE(controller.typeCount(), 0);
    QVERIFY(listedNames(controller).isEmpty());

    // Only deleted types: none listed either.
    m_server.on("GET", exportPath,
                TestServer::Reply::json(
                    200, R"({"machine_types":[{"machine_type_id":"a","name":"A","deleted_at":"x"}]})"));
    controller.loadTypes();
    QTRY_VERIFY(!controller.isLoading());
    QCOMPARE(controller.typeCount(), 0);
}

// Covers three kinds of failure: an error status, a lost connection, and a 200 whose JSON doesn't
// have the expected shape. Only the lost connection counts as a connection error, and its text is
// not compared.
void TestMachineTypesController::failedLoadKeepsThePreviousNames_data() {
    QTest::addColumn<TestServer::Reply>("reply");
    QTest::addColumn<QString>("error"); // empty: not compared
    QTest::addColumn<bool>("connectionError");

    // The text is built from the status and the "error" member of the body, giving "500 - boom"; a
    // body without that member gives "Unknown error", as in the next row.
    QTest::newRow("refused") << TestServer::Reply::json(500, R"({"error":"boom"})")
                             << u"ApiException: 500 - boom"_s << false;
    QTest::newRow("refused without error text")
        << TestServer::Reply::json(404, "{}") << u"ApiException: 404 - Unknown error"_s << false;
    QTest::newRow("dropped") << TestServer::Reply::dropped() << QString() << true;
    QTest::newRow("a machine type without name")
        << TestServer::Reply::json(200, R"({"machine_types":[{"machine_type_id":"a"}]})")
        << u"TypeError: missing member \"name\""_s << false;
    // The whole export is parsed strictly: a bad company or site location fails the load too,
    // although this screen lists neither.
    QTest::newRow("a company of the wrong type")
        << TestServer::Reply::json(200, R"({"company":[],"machine_types":[]})")
        << u"TypeError: member \"company\" must be a JSON object, found array"_s << false;
    QTest::newRow("a malformed site location")
        << TestServer::Reply::json(200, R"({"machine_types":[],"site_locations":[{"slug":1,"name":"x"}]})")
        << u"TypeError: member \"slug\" must be a JSON string, found int"_s << false;
}

void TestMachineTypesController::failedLoadKeepsThePreviousNames() {
    QFETCH(TestServer::Reply, reply);
    QFETCH(QString, error);
    QFETCH(bool, connectionError);

    auto controller = loadedController();
    QVERIFY(controller);
    // Selected before the failing load, so that the checks further down can tell whether a failure
    // touches the selection or the field.
    controller->selectType(u"Filter"_s);
    m_server.on("GET", exportPath, reply);
    controller->loadTypes();
    QVERIFY(controller->isLoading());
    QVERIFY(controller->loadError().isNull());
    QTRY_VERIFY(!controller->isLoading());
    QVERIFY(!controller->loadError().isNull());
    QCOMPARE(controller->loadError().isConnectionError(), connectionError);
    if (!error.isEmpty())
        QCOMPARE(controller->loadError().text(), error);
    // What was loaded before stays in memory (the screen shows its error view instead).
    QCOMPARE(listedNames(*controller), activeNames);
    QCOMPARE(controller->typeCount(), 4);
    QCOMPARE(controller->selectedName(), u"Filter"_s);
    QCOMPARE(controller->fieldText(), u"Filter"_s);

    // Retry: the error goes at once, the names come.
    m_server.on("GET", exportPath,
                TestServer::Reply::json(200, R"({"machine_types":[{"machine_type_id":"n","name":"New"}]})"));
    controller->reload();
    QVERIFY(controller->loadError().isNull());
    QVERIFY(controller->isLoading());
    QTRY_VERIFY(!controller->isLoading());
    QVERIFY(controller->loadError().isNull());
    // The new names replace the old ones; nothing of the first load is kept or merged.
    QCOMPARE(listedNames(*controller), QStringList{u"New"_s});
}

void TestMachineTypesController::selectionAndPanel() {
    auto controller = loadedController();
    QVERIFY(controller);
    QSignalSpy selection(controller.get(), &MachineTypesController::selectionChanged);
    QSignalSpy field(controller.get(), &MachineTypesController::fieldTextChanged);

    // A tap: selected, the panel open for it, its name in the field.
    controller->selectType(u"Espresso"_s);
    QVERIFY(controller->hasSelection());
    QCOMPARE(controller->selectedName(), u"Espresso"_s);
    QVERIFY(!controller->isCreating());
    QVERIFY(controller->isPanelOpen());
    QCOMPARE(controller->fieldText(), u"Espresso"_s);
    QCOMPARE(selection.count(), 1);
    QCOMPARE(field.count(), 1);

    // The selected one again (the typed text discarded): the selection goes, the field keeps
    // what was typed.
    controller->setFieldText(u"Espresso (typed)"_s);
    controller->selectType(u"Espresso"_s);
    QVERIFY(controller->closeGuard()->isAsking());
    controller->closeGuard()->discard();
    QVERIFY(!controller->hasSelection());
    QCOMPARE(controller->selectedName(), QString());
    QVERIFY(!controller->isPanelOpen());
    QCOMPARE(controller->fieldText(), u"Espresso (typed)"_s);
    QCOMPARE(selection.count(), 2);

    // Another one replaces the selection and the field's text.
    controller->selectType(u"Espresso"_s);
    controller->selectType(u"Grinder/Mill"_s);
    QCOMPARE(controller->selectedName(), u"Grinder/Mill"_s);
    QCOMPARE(controller->fieldText(), u"Grinder/Mill"_s);

    // A new type: creating, nothing selected, the field emptied.
    controller->startNewType();
    QVERIFY(controller->isCreating());
    QVERIFY(!controller->hasSelection());
    QVERIFY(controller->isPanelOpen());
    QCOMPARE(controller->fieldText(), QString());
    // Starting again changes nothing.
    const int changes = selection.count();
    controller->startNewType();
    QCOMPARE(selection.count(), changes);

    // A tap while creating (the typed name discarded) selects the type and leaves creating.
    controller->setFieldText(u"Bean"_s);
    controller->selectType(u"Filter"_s);
    QVERIFY(controller->closeGuard()->isAsking());
    controller->closeGuard()->discard();
    QVERIFY(!controller->isCreating());
    QCOMPARE(controller->selectedName(), u"Filter"_s);
    QCOMPARE(controller->fieldText(), u"Filter"_s);

    // Closing: nothing selected, not creating, the field emptied.
    controller->clearSelection();
    QVERIFY(!controller->isPanelOpen());
    QVERIFY(!controller->isCreating());
    QCOMPARE(controller->fieldText(), QString());

    // A load leaves the selection alone, even on a name no longer listed.
    controller->selectType(u"Espresso"_s);
    m_server.on("GET", exportPath, TestServer::Reply::json(200, R"({"machine_types":[]})"));
    controller->loadTypes();
    QTRY_VERIFY(!controller->isLoading());
    QCOMPARE(controller->typeCount(), 0);
    QCOMPARE(controller->selectedName(), u"Espresso"_s);
    QVERIFY(controller->isPanelOpen());

    // An empty name is a name like any other.
    controller->selectType(QString());
    QVERIFY(controller->hasSelection());
    QCOMPARE(controller->selectedName(), QString());
    controller->selectType(QString());
    QVERIFY(!controller->hasSelection());
    QVERIFY(m_server.requestsTo("PUT", typesPath).isEmpty());
}

void TestMachineTypesController::closingThePanelAsksAndWaitsForTheSave() {
    auto controller = loadedController();
    QVERIFY(controller);
    CloseGuard *guard = controller->closeGuard();
    // Changed: what the field holds against what the panel opened with.
    controller->selectType(u"Filter"_s);
    QVERIFY(!guard->hasChanges());
    controller->setFieldText(u"Filter 2"_s);
    QVERIFY(guard->hasChanges());
    controller->setFieldText(u"Filter"_s);
    QVERIFY(!guard->hasChanges());
    controller->startNewType();
    QVERIFY(!guard->hasChanges());
    controller->setFieldText(u"Bean"_s);
    QVERIFY(guard->hasChanges());

    // Asked: No keeps the panel and its text, Discard closes and empties it.
    guard->requestClose();
    QVERIFY(guard->isAsking());
    guard->keepEditing();
    QVERIFY(controller->isPanelOpen());
    QCOMPARE(controller->fieldText(), u"Bean"_s);
    guard->requestClose();
    guard->discard();
    QVERIFY(!controller->isPanelOpen());
    QCOMPARE(controller->fieldText(), QString());

    // While a save runs: refused, not asked; the success closes the panel.
    m_server.on("POST", typesPath, TestServer::Reply::json(201, "", 300));
    QSignalSpy saving(controller.get(), &MachineTypesController::savingChanged);
    controller->startNewType();
    controller->setFieldText(u"Bean"_s);
    controller->saveType();
    QVERIFY(controller->isSaving());
    QVERIFY(!guard->isClosable());
    guard->requestClose();
    QVERIFY(!guard->isAsking());
    QVERIFY(controller->isPanelOpen());
    QTRY_VERIFY(!controller->isSaving());
    QCOMPARE(saving.size(), 2);
    QVERIFY(!controller->isPanelOpen());

    // A name refused before sending is no save.
    controller->startNewType();
    controller->setFieldText(u"  "_s);
    controller->saveType();
    QVERIFY(!controller->isSaving());
    QVERIFY(guard->isClosable());
}

// What may take the open panel's place (another row, Add, or none by a tap on the selected
// row), for the panel renaming Espresso: at once when its name is unchanged; after the question
// when it was changed, and only on Discard; never while its save runs.
void TestMachineTypesController::anotherPanelWaitsForTheCloseRule_data() {
    QTest::addColumn<QString>("way");     // "another row", "add" or "selected row"
    QTest::addColumn<QString>("before");  // "nothing typed", "spaces typed", "typed" or "saving"
    QTest::addColumn<QString>("answer");  // to "Discard changes?"; empty when it is not asked
    QTest::addColumn<QString>("message"); // what the snackbar says; empty for nothing

    const QString running = u"A save is running: wait for it to end"_s;
    for (const QString &way : {u"another row"_s, u"add"_s, u"selected row"_s}) {
        const QByteArray name = way.toUtf8();
        QTest::addRow("%s, nothing typed", name.constData())
            << way << u"nothing typed"_s << QString() << QString();
        QTest::addRow("%s, typed, discarded", name.constData())
            << way << u"typed"_s << u"discard"_s << QString();
        QTest::addRow("%s, typed, kept", name.constData()) << way << u"typed"_s << u"keep"_s << QString();
        // "Add" is disabled while a save runs: nothing to say.
        QTest::addRow("%s, saving", name.constData())
            << way << u"saving"_s << QString() << (way == u"add"_s ? QString() : running);
    }
    // Spaces around the name are no change: a save would send the same name.
    QTest::newRow("another row, spaces typed")
        << u"another row"_s << u"spaces typed"_s << QString() << QString();
}

void TestMachineTypesController::anotherPanelWaitsForTheCloseRule() {
    QFETCH(QString, way);
    QFETCH(QString, before);
    QFETCH(QString, answer);
    QFETCH(QString, message);

    auto controller = loadedController();
    QVERIFY(controller);
    CloseGuard *guard = controller->closeGuard();
    controller->selectType(u"Espresso"_s);
    if (before == u"spaces typed"_s)
        controller->setFieldText(u" Espresso  "_s);
    else if (before != u"nothing typed"_s)
        controller->setFieldText(u"Espresso bar"_s);
    if (before == u"saving"_s) {
        m_server.on("PUT", typesPath + "/Espresso", TestServer::Reply::json(200, "{}", 300));
        controller->saveType();
        QVERIFY(controller->isSaving());
        QVERIFY(!controller->canCreate());
    }
    ShownMessages messages;

    if (way == u"another row"_s)
        controller->selectType(u"Filter"_s);
    else if (way == u"add"_s)
        controller->startNewType();
    else
        controller->selectType(u"Espresso"_s);
    QCOMPARE(guard->isAsking(), !answer.isEmpty());
    if (!answer.isEmpty()) {
        // Asked: the panel stays with what was typed until the answer.
        QCOMPARE(controller->selectedName(), u"Espresso"_s);
        QCOMPARE(controller->fieldText(), u"Espresso bar"_s);
        if (answer == u"discard"_s)
            guard->discard();
        else
            guard->keepEditing();
    }
    QTest::qWait(50);
    QCOMPARE(messages.texts, message.isEmpty() ? QStringList() : QStringList{message});

    const bool replaced =
        before.contains(u"nothing"_s) || before.contains(u"spaces"_s) || answer == u"discard"_s;
    if (!replaced) {
        QCOMPARE(controller->selectedName(), u"Espresso"_s);
        QVERIFY(!controller->isCreating());
        QCOMPARE(controller->fieldText(), u"Espresso bar"_s);
    } else if (way == u"another row"_s) {
        QCOMPARE(controller->selectedName(), u"Filter"_s);
        QCOMPARE(controller->fieldText(), u"Filter"_s);
    } else if (way == u"add"_s) {
        QVERIFY(controller->isCreating());
        QVERIFY(!controller->hasSelection());
        QCOMPARE(controller->fieldText(), QString());
    } else {
        QVERIFY(!controller->isPanelOpen());
    }
    if (before == u"saving"_s) {
        // Once saved, the panel of what was saved closes as always.
        QTRY_VERIFY(!controller->isSaving());
        QVERIFY(!controller->isPanelOpen());
        QCOMPARE(m_server.requestsTo("PUT", typesPath + "/Espresso").size(), 1);
    }
}

// "Add" waits for the list: the empty panel would open unseen behind the busy indicator or the
// error view.
void TestMachineTypesController::addWaitsForTheList() {
    auto controller = loadedController();
    QVERIFY(controller);
    QVERIFY(controller->canCreate());
    m_server.on("GET", exportPath, TestServer::Reply::json(500, R"({"error":"down"})", 200));
    controller->loadTypes();
    QVERIFY(!controller->canCreate());
    controller->startNewType();
    QVERIFY(!controller->isPanelOpen());
    QTRY_VERIFY(!controller->isLoading());
    QVERIFY(!controller->canCreate());
    controller->startNewType();
    QVERIFY(!controller->isPanelOpen());

    m_server.on("GET", exportPath, TestServer::Reply::json(200, enumsJson));
    QSignalSpy canCreate(controller.get(), &MachineTypesController::canCreateChanged);
    controller->loadTypes();
    QTRY_VERIFY(!controller->isLoading());
    QVERIFY(controller->canCreate());
    QVERIFY(!canCreate.isEmpty());
    controller->startNewType();
    QVERIFY(controller->isCreating());
}

// The rows follow the checks a save goes through: the text is trimmed, an empty result is refused,
// then a name already listed, and only what is left goes to the server. Rows refused locally still
// name a method and a path, so a request sent by mistake would get an answer and appear in the
// log.
void TestMachineTypesController::save_data() {
    QTest::addColumn<QString>("select"); // the type selected first; "+" a new type; "" neither
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<QByteArray>("path");
    QTest::addColumn<TestServer::Reply>("reply");
    QTest::addColumn<QByteArray>("body"); // what is sent; empty when nothing may be sent
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("saved");

    // Success depends on the exact status: 201 for a creation, 200 for a renaming. Another status
    // of the 2xx range is reported as an error, as the rows "200 is no creation" and "204 is no
    // update" show.
    const auto created = TestServer::Reply::json(201, "");
    const auto updated = TestServer::Reply::json(200, "{}");
    const auto row = [](const char *name, const QString &select, const QString &typed, const char *method,
                        const QByteArray &path, const TestServer::Reply &reply, const QByteArray &body,
                        const QString &message, bool saved) {
        // The values must follow the order and the exact types of the columns above, which is why
        // the method is turned into a QByteArray; Qt Test stops at a value of another type.
        QTest::newRow(name) << select << typed << QByteArray(method) << path << reply << body << message
                            << saved;
    };

    // Creating.
    row("create: trimmed before it is sent", u"+"_s, u"  Bean to cup \t"_s, "POST", typesPath, created,
        R"({"type":"Bean to cup"})", u"Type added"_s, true);
    // Trimming touches only the ends: the two spaces inside the name reach the server unchanged.
    row("create: inner spaces kept", u"+"_s, u"Bean  to cup"_s, "POST", typesPath, created,
        R"({"type":"Bean  to cup"})", u"Type added"_s, true);
    row("create: empty", u"+"_s, QString(), "POST", typesPath, created, {}, u"Type name is required"_s,
        false);
    row("create: spaces only", u"+"_s, u"   "_s, "POST", typesPath, created, {}, u"Type name is required"_s,
        false);
    row("create: tabs and line breaks only", u"+"_s, u"\t\n "_s, "POST", typesPath, created, {},
        u"Type name is required"_s, false);
    row("create: an active name", u"+"_s, u"Espresso"_s, "POST", typesPath, created, {},
        u"This type already exists"_s, false);
    // The check for duplicates runs on the trimmed text, so " Filter  " is found as "Filter".
    row("create: an active name with spaces around", u"+"_s, u" Filter  "_s, "POST", typesPath, created, {},
        u"This type already exists"_s, false);
    row("create: an active name in another case", u"+"_s, u"espresso"_s, "POST", typesPath, created,
        R"({"type":"espresso"})", u"Type added"_s, true);
    // Only loaded names are checked, and deleted types aren't among them, so "Grinder" passes here
    // and the server has the last word.
    row("create: the name of a deleted type", u"+"_s, u"Grinder"_s, "POST", typesPath, created,
        R"({"type":"Grinder"})", u"Type added"_s, true);
    // With nothing selected a save is a creation, even if startNewType() was never called: the
    // selected name alone decides between PUT and POST.
    row("create: with the panel closed", QString(), u"Cold brew"_s, "POST", typesPath, created,
        R"({"type":"Cold brew"})", u"Type added"_s, true);
    row("create: refused", u"+"_s, u"Bean to cup"_s, "POST", typesPath,
        TestServer::Reply::text(409, "Type already exists"), R"({"type":"Bean to cup"})",
        u"Error: ApiException: 409 - Type already exists"_s, false);
    // A refused change shows the response body as it came, here the JSON text itself, unlike a
    // failed load, which looks for an "error" member.
    row("create: 200 is no creation", u"+"_s, u"Bean to cup"_s, "POST", typesPath,
        TestServer::Reply::json(200, R"({"ok":true})"), R"({"type":"Bean to cup"})",
        uR"(Error: ApiException: 200 - {"ok":true})"_s, false);

    // Renaming: the selected name in the path.
    row("rename", u"Espresso"_s, u"Espresso Pro"_s, "PUT", typesPath + "/Espresso", updated,
        R"({"type":"Espresso Pro"})", u"Type updated"_s, true);
    row("rename: trimmed", u"Espresso"_s, u" Espresso Pro "_s, "PUT", typesPath + "/Espresso", updated,
        R"({"type":"Espresso Pro"})", u"Type updated"_s, true);
    // The type's own name is left out of the check for duplicates. Without that exception
    // "Espresso" would be found in the list and saving an unchanged name would be refused.
    row("rename: to its own name, still sent", u"Espresso"_s, u"Espresso"_s, "PUT", typesPath + "/Espresso",
        updated, R"({"type":"Espresso"})", u"Type updated"_s, true);
    row("rename: to its own name with spaces around", u"Espresso"_s, u"  Espresso "_s, "PUT",
        typesPath + "/Espresso", updated, R"({"type":"Espresso"})", u"Type updated"_s, true);
    row("rename: to another active name", u"Espresso"_s, u"Filter"_s, "PUT", typesPath + "/Espresso", updated,
        {}, u"This type already exists"_s, false);
    row("rename: to another active name in another case", u"Espresso"_s, u"FILTER"_s, "PUT",
        typesPath + "/Espresso", updated, R"({"type":"FILTER"})", u"Type updated"_s, true);
    row("rename: to the name of a deleted type", u"Espresso"_s, u"Old"_s, "PUT", typesPath + "/Espresso",
        updated, R"({"type":"Old"})", u"Type updated"_s, true);
    row("rename: spaces only", u"Espresso"_s, u"  "_s, "PUT", typesPath + "/Espresso", updated, {},
        u"Type name is required"_s, false);
    // The slash has to be sent as %2F; left as it is, the path would end in two segments,
    // "Grinder" and "Mill". The new name is free because the type called "Grinder" is deleted.
    row("rename: a name with a slash is one segment", u"Grinder/Mill"_s, u"Grinder"_s, "PUT",
        typesPath + "/Grinder%2FMill", updated, R"({"type":"Grinder"})", u"Type updated"_s, true);
    row("rename: only its letter case", u"Filter"_s, u"filter"_s, "PUT", typesPath + "/Filter", updated,
        R"({"type":"filter"})", u"Type updated"_s, true);
    row("rename: refused", u"Espresso"_s, u"Espresso Pro"_s, "PUT", typesPath + "/Espresso",
        TestServer::Reply::text(404, "no such type"), R"({"type":"Espresso Pro"})",
        u"Error: ApiException: 404 - no such type"_s, false);
    row("rename: 204 is no update", u"Espresso"_s, u"Espresso Pro"_s, "PUT", typesPath + "/Espresso",
        TestServer::Reply::json(204, ""), R"({"type":"Espresso Pro"})", u"Error: ApiException: 204 - "_s,
        false);
}

void TestMachineTypesController::save() {
    QFETCH(QString, select);
    QFETCH(QString, typed);
    QFETCH(QByteArray, method);
    QFETCH(QByteArray, path);
    QFETCH(TestServer::Reply, reply);
    QFETCH(QByteArray, body);
    QFETCH(QString, message);
    QFETCH(bool, saved);

    auto controller = loadedController();
    QVERIFY(controller);
    ShownMessages messages;
    // Comes after loadedController(), which clears the log, so any request found later was caused
    // by the save.
    m_server.on(method, path, reply);
    if (select == u"+")
        controller->startNewType();
    else if (!select.isEmpty())
        controller->selectType(select);
    // The text has to be set after the selection: both selectType() and startNewType() overwrite
    // the field.
    controller->setFieldText(typed);
    const bool wasCreating = controller->isCreating();

    controller->saveType();
    // Only a save that sends something must be busy as soon as the call returns; for rows refused
    // locally nothing is claimed about this.
    if (!body.isEmpty())
        QVERIFY(controller->isBusy());
    // Compares the whole list, so a second message would fail the row as well as a wrong one.
    QTRY_COMPARE(messages.texts, QStringList{message});
    QVERIFY(!controller->isBusy());
    if (body.isEmpty()) {
        QVERIFY(m_server.requests().isEmpty());
    } else {
        QCOMPARE(m_server.requestsTo(method, path).size(), 1);
        QCOMPARE(m_server.requestsTo(method, path)[0].body, body);
    }
    if (saved) {
        // The panel closes, emptied, and the names load again.
        QVERIFY(!controller->isPanelOpen());
        QVERIFY(!controller->hasSelection());
        QCOMPARE(controller->fieldText(), QString());
        // The loading state is checked only after the GET has arrived, because before the new load
        // starts isLoading() is false as well.
        QTRY_COMPARE(m_server.requestsTo("GET", exportPath).size(), 1);
        QTRY_VERIFY(!controller->isLoading());
    } else {
        // The panel stays as it was, with the typed text; nothing is loaded.
        QCOMPARE(controller->isCreating(), wasCreating);
        QCOMPARE(controller->selectedName(), select == u"+" ? QString() : select);
        QCOMPARE(controller->fieldText(), typed);
        // Gives a load started by mistake time to reach the server; checked at once, the log could
        // be empty just because the request was still on its way.
        QTest::qWait(100);
        QVERIFY(m_server.requestsTo("GET", exportPath).isEmpty());
    }
    // Holds after a successful save too: the server goes on answering with enumsJson, and the list
    // comes from the export, not from the text that was typed.
    QCOMPARE(listedNames(*controller), activeNames);
}

void TestMachineTypesController::createWhoseAnswerWasLostIsSentAgainWithItsKey() {
    auto controller = loadedController();
    QVERIFY(controller);
    ShownMessages messages;
    int posts = 0;
    m_server.on("POST", typesPath, [&posts](const TestServer::Request &) {
        return ++posts == 1 ? TestServer::Reply::dropped() : TestServer::Reply::json(201, "");
    });
    controller->startNewType();
    controller->setFieldText(u"Bean to cup"_s);
    controller->saveType();
    QTRY_COMPARE(messages.texts, QStringList{u"The server is temporarily unavailable. Please try again."_s});
    // The names load again; the panel keeps the typed text.
    QTRY_COMPARE(m_server.requestsTo("GET", exportPath).size(), 1);
    QTRY_VERIFY(!controller->isLoading());
    QVERIFY(controller->isCreating());
    QCOMPARE(controller->fieldText(), u"Bean to cup"_s);

    SnackbarQueue::instance()->clear();
    controller->saveType();
    QTRY_COMPARE(messages.texts.last(), u"Type added"_s);
    const QList<TestServer::Request> sent = m_server.requestsTo("POST", typesPath);
    QCOMPARE(sent.size(), 2);
    QVERIFY(!sent[0].header("Idempotency-Key").isEmpty());
    QCOMPARE(sent[1].header("Idempotency-Key"), sent[0].header("Idempotency-Key"));

    // A new type with the same name: another key.
    controller->startNewType();
    controller->setFieldText(u"Bean to cup"_s);
    controller->saveType();
    QTRY_COMPARE(m_server.requestsTo("POST", typesPath).size(), 3);
    QVERIFY(m_server.requestsTo("POST", typesPath)[2].header("Idempotency-Key") !=
            sent[0].header("Idempotency-Key"));
}

void TestMachineTypesController::saveRefusedLocallyInFrench_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");
    QTest::newRow("required") << u" "_s << u"Le nom du type est requis"_s;
    QTest::newRow("already there") << u"Filter"_s << u"Ce type existe déjà"_s;
}

void TestMachineTypesController::saveRefusedLocallyInFrench() {
    QFETCH(QString, typed);
    QFETCH(QString, message);

    auto controller = loadedController();
    QVERIFY(controller);
    // Switched after the names were loaded, so the message has to take the language in force at
    // the time of the save.
    Localization::instance()->setPreferredLanguages({u"fr-FR"_s});
    ShownMessages messages;
    controller->startNewType();
    controller->setFieldText(typed);
    // Awaits the save's task instead of calling saveType(), so the save is over before the log is
    // checked below and no extra wait is needed there.
    awaitTask(controller->saveTypeTask());
    QTRY_COMPARE(messages.texts, QStringList{message});
    QVERIFY(m_server.requests().isEmpty());
}

void TestMachineTypesController::deleteAsksWithTheExactText_data() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");

    QTest::newRow("English") << u"en-GB"_s << u"Grinder/Mill"_s
                             << u"Are you sure you want to delete the type \"Grinder/Mill\"?"_s;
    QTest::newRow("French") << u"fr-FR"_s << u"Grinder/Mill"_s
                            << u"Voulez-vous vraiment supprimer le type \"Grinder/Mill\"\u00A0?"_s;
    QTest::newRow("quotes and markup kept as they are")
        << u"en-GB"_s << u"<b>\"Pro\"</b>"_s
        << u"Are you sure you want to delete the type \"<b>\"Pro\"</b>\"?"_s;
    // A name of 2,000 characters: only its beginning goes into the question.
    const QString longName(2000, u'x');
    QTest::newRow("a very long name is cut")
        << u"en-GB"_s << longName
        << u"Are you sure you want to delete the type \""_s + QString(499, u'x') + QChar(0x2026) + u"\"?"_s;
}

void TestMachineTypesController::deleteAsksWithTheExactText() {
    QFETCH(QString, language);
    QFETCH(QString, name);
    QFETCH(QString, text);

    auto controller = loadedController();
    QVERIFY(controller);
    Localization::instance()->setPreferredLanguages({language});
    QSignalSpy asked(controller.get(), &MachineTypesController::deleteConfirmationRequested);
    controller->deleteType(name);
    // The question is asked before deleteType() returns, so the signal is counted without waiting.
    QCOMPARE(asked.count(), 1);
    QCOMPARE(asked.at(0).at(0).toString(), text);
    // For names too short to be cut, the static function has to give the same text as the signal
    // carries.
    if (name.size() < 500)
        QCOMPARE(MachineTypesController::deleteConfirmationText(name), text);
    QTest::qWait(50);
    QVERIFY(m_server.requests().isEmpty()); // nothing sent before the answer
    controller->cancelDeletion();
}

void TestMachineTypesController::deleteConfirmedOrCancelled() {
    auto controller = loadedController();
    QVERIFY(controller);
    ShownMessages messages;
    const QByteArray deletePath = typesPath + "/Grinder%2FMill";
    m_server.on("DELETE", deletePath, TestServer::Reply::json(204, {}));
    // Another type is selected and its name edited, so that the checks after the deletion can tell
    // whether it disturbs a change the user is in the middle of.
    controller->selectType(u"Espresso"_s);
    controller->setFieldText(u"Espresso 2"_s);

    // No: nothing is sent, and a later yes without a question does nothing either.
    controller->deleteType(u"Grinder/Mill"_s);
    controller->cancelDeletion();
    controller->confirmDeletion();
    QTest::qWait(100);
    QVERIFY(m_server.requests().isEmpty());
    QVERIFY(messages.texts.isEmpty());

    // Yes: the deletion, its name one path segment; the message and a new load. The selection and
    // the field are left as they were.
    controller->deleteType(u"Grinder/Mill"_s);
    controller->confirmDeletion();
    QVERIFY(controller->isBusy());
    QTRY_COMPARE(messages.texts, QStringList{u"Type deleted"_s});
    QCOMPARE(m_server.requestsTo("DELETE", deletePath).size(), 1);
    QCOMPARE(m_server.requestsTo("DELETE", deletePath)[0].body, QByteArray());
    QTRY_COMPARE(m_server.requestsTo("GET", exportPath).size(), 1);
    // Busy stands for changes and loading for loads: the deletion is over here, while the load it
    // started may still be running.
    QVERIFY(!controller->isBusy());
    QTRY_VERIFY(!controller->isLoading());
    QCOMPARE(controller->selectedName(), u"Espresso"_s);
    QVERIFY(controller->isPanelOpen());
    QCOMPARE(controller->fieldText(), u"Espresso 2"_s);

    // A second yes to the same question sends nothing more.
    controller->confirmDeletion();
    QTest::qWait(100);
    QCOMPARE(m_server.requestsTo("DELETE", deletePath).size(), 1);

    // In French.
    Localization::instance()->setPreferredLanguages({u"fr-FR"_s});
    // The first message must go before the next can be shown; left in place it would keep the
    // French one waiting, and texts would never receive it.
    SnackbarQueue::instance()->dismiss();
    controller->deleteType(u"Grinder/Mill"_s);
    controller->confirmDeletion();
    // The extra parentheses keep the comma inside the braces from being read as a further macro
    // argument.
    QTRY_COMPARE(messages.texts, (QStringList{u"Type deleted"_s, u"Type supprimé"_s}));
}

void TestMachineTypesController::deleteFailureShowsTheSnackbar() {
    auto controller = loadedController();
    QVERIFY(controller);
    ShownMessages messages;
    m_server.on("DELETE", typesPath + "/Filter", TestServer::Reply::text(409, "Type in use"));
    controller->deleteType(u"Filter"_s);
    controller->confirmDeletion();
    QTRY_COMPARE(messages.texts, QStringList{u"Error: ApiException: 409 - Type in use"_s});
    QTest::qWait(100);
    QVERIFY(m_server.requestsTo("GET", exportPath).isEmpty()); // no load after a failure
    QCOMPARE(controller->typeCount(), 4);

    // A connection failure: the connection sentence.
    m_server.on("DELETE", typesPath + "/Filter", TestServer::Reply::dropped());
    // Makes room for the second message, as texts records only those that are shown.
    SnackbarQueue::instance()->dismiss();
    controller->deleteType(u"Filter"_s);
    controller->confirmDeletion();
    QTRY_COMPARE(messages.texts.size(), 2);
    // A lost connection gets a sentence of its own, without the "Error: ApiException" start that
    // an answer with an error status has.
    QCOMPARE(messages.texts[1], u"The server is temporarily unavailable. Please try again."_s);
}

void TestMachineTypesController::changesRunSideBySide() {
    auto controller = loadedController();
    QVERIFY(controller);
    ShownMessages messages;
    m_server.on("POST", typesPath, TestServer::Reply::json(201, "", 400));
    m_server.on("DELETE", typesPath + "/Filter", TestServer::Reply{204, {}, {}, 200});

    // A creation, then another from the same panel while the first is still out (a new panel
    // waits for the save), then a deletion: all three are sent.
    controller->startNewType();
    controller->setFieldText(u"Bean to cup"_s);
    controller->saveType();
    controller->setFieldText(u"Cold brew"_s);
    controller->saveType();
    controller->deleteType(u"Filter"_s);
    controller->confirmDeletion();
    QVERIFY(controller->isBusy());
    QTRY_COMPARE(m_server.requestsTo("POST", typesPath).size(), 2);
    QCOMPARE(m_server.requestsTo("POST", typesPath)[0].body, QByteArray(R"({"type":"Bean to cup"})"));
    QCOMPARE(m_server.requestsTo("POST", typesPath)[1].body, QByteArray(R"({"type":"Cold brew"})"));
    QCOMPARE(m_server.requestsTo("DELETE", typesPath + "/Filter").size(), 1);

    // Each success shows its message at once, in place of the one before, and starts its own load.
    QTRY_COMPARE(messages.texts, (QStringList{u"Type deleted"_s, u"Type added"_s, u"Type added"_s}));
    QTRY_COMPARE(m_server.requestsTo("GET", exportPath).size(), 3);
    QTRY_VERIFY(!controller->isBusy());
    QTRY_VERIFY(!controller->isLoading());
    QCOMPARE(SnackbarQueue::instance()->text(), u"Type added"_s);
    QVERIFY(!controller->isPanelOpen());
}

void TestMachineTypesController::newerLoadWinsOverAnOlderOneFinishingLast() {
    auto controller = loadedController();
    QVERIFY(controller);
    // The first load answers late with an old list; the second answers at once.
    m_server.on(
        "GET", exportPath,
        TestServer::Reply::json(200, R"({"machine_types":[{"machine_type_id":"l","name":"Late"}]})", 800));
    controller->loadTypes();
    // The reply may only be exchanged once the first request has arrived; otherwise that request
    // would be answered with "New" and there would be no late answer to drop.
    QTRY_COMPARE(m_server.requestsTo("GET", exportPath).size(), 1);
    m_server.on("GET", exportPath,
                TestServer::Reply::json(200, R"({"machine_types":[{"machine_type_id":"n","name":"New"}]})"));
    controller->loadTypes();
    QTRY_COMPARE(listedNames(*controller), QStringList{u"New"_s});
    // The first request is still out at this point, but the loading state follows the newest load
    // alone.
    QVERIFY(!controller->isLoading());
    // The older answer arrives afterwards and is dropped, and so is an older failure.
    QTest::qWait(1200);
    QCOMPARE(listedNames(*controller), QStringList{u"New"_s});
    QCOMPARE(controller->typeCount(), 1);
    QVERIFY(!controller->isLoading());

    m_server.on("GET", exportPath, TestServer::Reply::json(500, R"({"error":"late failure"})", 800));
    controller->loadTypes();
    // Two loads from the first half and this one make three; as before, the request must be in
    // before the reply is changed.
    QTRY_COMPARE(m_server.requestsTo("GET", exportPath).size(), 3);
    m_server.on("GET", exportPath, TestServer::Reply::json(200, enumsJson));
    controller->loadTypes();
    QTRY_COMPARE(listedNames(*controller), activeNames);
    // Longer than the 800 ms delay, so the late failure has arrived by the time the checks run.
    QTest::qWait(1200);
    QVERIFY(controller->loadError().isNull());
    QCOMPARE(listedNames(*controller), activeNames);
}

void TestMachineTypesController::destroyedMidFlight_data() {
    QTest::addColumn<QString>("operation");
    QTest::newRow("create") << u"create"_s;
    QTest::newRow("failed create") << u"failed create"_s;
    QTest::newRow("rename") << u"rename"_s;
    QTest::newRow("delete") << u"delete"_s;
    QTest::newRow("failed delete") << u"failed delete"_s;
}

void TestMachineTypesController::destroyedMidFlight() {
    QFETCH(QString, operation);

    auto controller = loadedController();
    QVERIFY(controller);
    const bool fails = operation.startsWith(u"failed");
    m_server.on("GET", exportPath, TestServer::Reply::json(200, enumsJson, 400));
    m_server.on("POST", typesPath,
                fails ? TestServer::Reply::json(500, R"({"error":"x"})", 400)
                      : TestServer::Reply::json(201, "", 400));
    m_server.on("PUT", typesPath + "/Espresso", TestServer::Reply::json(200, "{}", 400));
    m_server.on("DELETE", typesPath + "/Espresso",
                fails ? TestServer::Reply::json(500, "x", 400) : TestServer::Reply{204, {}, {}, 400});
    if (operation.endsWith(u"create")) {
        controller->startNewType();
        controller->setFieldText(u"Bean to cup"_s);
        controller->saveType();
    } else if (operation == u"rename") {
        controller->selectType(u"Espresso"_s);
        controller->setFieldText(u"Espresso Pro"_s);
        controller->saveType();
    } else {
        controller->deleteType(u"Espresso"_s);
        controller->confirmDeletion();
    }
    QTRY_COMPARE(m_server.requests().size(), 1);
    controller.reset();
    // The answer arrives for a closed screen: nothing is shown, nothing is loaded, no crash.
    QTest::qWait(700);
    QVERIFY(!SnackbarQueue::instance()->isActive());
    QCOMPARE(m_server.requestsTo("GET", exportPath).size(), 0);
}

void TestMachineTypesController::withoutServer() {
    // A screen opened without a registered ApiService: its load fails into the error view, its
    // changes into the failure snackbar; nothing crashes.
    MachineTypesController controller(static_cast<ApiService *>(nullptr));
    ShownMessages messages;
    controller.loadTypes();
    QTRY_VERIFY(!controller.isLoading());
    QVERIFY(!controller.loadError().isNull());
    // No empty panel behind the error view; a rename fails into the snackbar.
    controller.startNewType();
    QVERIFY(!controller.isPanelOpen());
    controller.selectType(u"Bean"_s);
    controller.setFieldText(u"Bean to cup"_s);
    controller.saveType();
    QTRY_COMPARE(messages.texts.size(), 1);
    QVERIFY2(messages.texts[0].startsWith(u"Error: "_s), qPrintable(messages.texts[0]));
    QVERIFY(controller.isPanelOpen());
    QVERIFY(m_server.requests().isEmpty());
}

// Runs with a QCoreApplication, so no display is needed. The moc file is included below because
// the class with Q_OBJECT is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestMachineTypesController)
#include "tst_enums_machine_types_controller.moc"
