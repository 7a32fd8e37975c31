// The employee report settings screen's controller against a loopback main server that keeps
// the technicians' settings: the two lists loaded together (either failing fails the load), the
// sending map with later entries winning, the search, the switch flipped at once and returned
// when the server refuses, toggles running side by side, a load arriving meanwhile, and a
// screen closed while its requests are out.

#include "await_task.h"
#include "features/enums/controllers/report_settings_controller.h"
#include "form_test_support.h"
#include "l10n/localization.h"
#include "loopback_api.h"
#include "services/api_service.h"
#include "test_environment.h"
#include "test_server.h"

#include <QAbstractItemModelTester>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QtTest>

#include <map>
#include <memory>

using namespace Qt::StringLiterals;

// Makes a whole server reply usable as a test table column: failedLoad_data() stores one in each
// row and QFETCH reads it back.
Q_DECLARE_METATYPE(TestServer::Reply)

namespace {

// Both paths carry the "/api" that initTestCase() also hands to the client, because the server
// matches the full path.
const QByteArray techniciansPath = "/api/admin/technicians";
const QByteArray settingsPath = "/api/admin/employee-report-settings";

// The rows shown: "id=name:on|off".
QStringList rowsOf(const EmployeeReportSettingsController &controller) {
    // Walks the rows left by the search, not all the technicians held. An empty id leaves nothing
    // before the equals sign, so the third technician reads "=No Id:off".
    QStringList rows;
    const RecordListModelBase *model = controller.technicians();
    for (int row = 0; row < model->rowCount(); ++row) {
        const QVariantMap values = model->get(row);
        rows << values.value(u"technicianId"_s).toString() + u'=' + values.value(u"name"_s).toString() +
                    u':' + (values.value(u"sendReport"_s).toBool() ? u"on"_s : u"off"_s);
    }
    return rows;
}

// A server that keeps each technician's setting; a PUT answers after delayMs with the status
// the test chose for that id (200 by default), and only a 200 changes the setting.
struct FakeSettings {
    // The ids are chosen for their edge cases: two that differ in letter case, one missing
    // altogether, and one whose colon and slash have to be encoded in a path.
    QByteArray technicians = R"([
        {"technician_id":"t-1","name":"Marie Curie"},
        {"technician_id":"T-2","name":"Pierre Dupont"},
        {"name":"No Id"},
        {"technician_id":"uid:x/y","name":"Ada Lovelace"}])";
    // In the server's order; a later entry for an id wins.
    QList<QPair<QString, bool>> settings{
        {u"t-1"_s, false}, {u"T-2"_s, true}, {u"ghost"_s, true}, {u"t-1"_s, true}};
    // Keyed by the decoded id, as the PUT route looks it up: "uid:x/y", not "uid%3Ax%2Fy".
    QHash<QString, int> statusFor;
    // Holds back the PUT answers alone. The two GET routes ignore it, so a test may set it before
    // loadedController() without slowing the load.
    int delayMs = 0;

    // Writes duplicates out as they stand: t-1 goes out first as false and last as true, and
    // merging them is left to the controller.
    QByteArray settingsBody() const {
        QJsonArray array;
        for (const auto &[id, send] : settings)
            array.append(QJsonObject{{u"employee_id"_s, id}, {u"send_report_to_client"_s, send}});
        return QJsonDocument(QJsonObject{{u"settings"_s, array}}).toJson(QJsonDocument::Compact);
    }

    // The routes capture this and read the fields when a request arrives, so a test can change the
    // data after this call. The object has to stay at its address as long as the routes are in
    // use.
    void serve(TestServer &server) {
        server.on("GET", techniciansPath,
                  [this](const TestServer::Request &) { return TestServer::Reply::json(200, technicians); });
        server.on("GET", settingsPath, [this](const TestServer::Request &) {
            return TestServer::Reply::json(200, settingsBody());
        });
        // The id is whatever follows the slash, percent-decoded. A path that ends at the slash
        // gives the empty id, which is how the technician without an id is saved.
        server.onPrefix("PUT", settingsPath + '/', [this](const TestServer::Request &request) {
            const QString id = QString::fromUtf8(
                QByteArray::fromPercentEncoding(request.path().mid(settingsPath.size() + 1)));
            // A 200 appends an entry instead of replacing the old one, relying on the later entry
            // winning. The change is made when the request arrives; delayMs holds back the answer,
            // not the change.
            const int status = statusFor.value(id, 200);
            if (status == 200)
                settings.append(
                    {id, QJsonDocument::fromJson(request.body)[u"send_report_to_client"].toBool()});
            return TestServer::Reply::json(status, status == 200 ? "{}" : R"({"error":"refused"})", delayMs);
        });
    }
};

} // namespace

// The server and the client are shared by the whole run, while the routes, the request log and the
// kept settings start afresh before each test. The tests make their own controllers, so no screen
// state passes from one to the next.
class TestReportSettingsController : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();

    void loadsBothListsTogether();
    void failedLoad_data();
    void failedLoad();
    void emptyLists();
    void search_data();
    void search();
    void loadListsEveryTechnicianAgain();

    void toggleFlipsAtOnceAndSends_data();
    void toggleFlipsAtOnceAndSends();
    void refusedToggleFlipsBack_data();
    void refusedToggleFlipsBack();
    void togglesSideBySide_data();
    void togglesSideBySide();
    void loadWhileAToggleIsOut();
    void closedMidFlight();

private:
    // A controller whose first load has succeeded, with the server's log emptied; null when the
    // load failed or did not end in time, so callers check it first.
    std::unique_ptr<EmployeeReportSettingsController> loadedController();

    TestServer m_server;
    std::unique_ptr<ApiService> m_api;
    // The server's routes point into this object. init() assigns new contents to it rather than
    // making another, which keeps those pointers valid.
    FakeSettings m_data;
};

void TestReportSettingsController::initTestCase() {
    TestEnvironment::isolatePreferences();
    // The client is built from the server, so the server listens first.
    QVERIFY(m_server.listen());
    m_api = LoopbackApi::make(m_server, "/api", {.key = u"k3y"_s});
    // Fixes the language, so the expected messages such as "Error: ..." do not depend on the
    // machine's own.
    Localization::instance()->setPreferredLanguages({u"en-GB"_s});
}

void TestReportSettingsController::init() {
    // Drops the routes and the log of the previous test before the data they read is replaced; the
    // new routes come last.
    m_server.reset();
    m_data = FakeSettings();
    m_data.serve(m_server);
}

std::unique_ptr<EmployeeReportSettingsController> TestReportSettingsController::loadedController() {
    auto controller = std::make_unique<EmployeeReportSettingsController>(m_api.get());
    // Checks the model's signals against its contents through the load, the searches and the
    // toggles, and reports a breach as a test failure. As a child of the controller it goes away
    // with it.
    new QAbstractItemModelTester(controller->technicians(),
                                 QAbstractItemModelTester::FailureReportingMode::QtTest, controller.get());
    controller->loadData();
    // Waits up to the default five seconds. A load that ends with an error gives null as well, so
    // a test that gets a controller knows both lists were read.
    if (!QTest::qWaitFor([&] { return !controller->isLoading(); }) || !controller->loadError().isNull())
        return nullptr;
    // Forgets the two GETs of this load, so the tests count just the requests they cause
    // themselves.
    m_server.clearLog();
    return controller;
}

void TestReportSettingsController::loadsBothListsTogether() {
    // The first list asked for answers late: a load that fetched one list after the other
    // would ask for the second only once that answer is in.
    int asked = 0;
    // Replaces the route init() set for this path. The delay goes to whichever request arrives
    // first, so the test does not depend on which list the controller asks for first.
    m_server.on("GET", techniciansPath, [&](const TestServer::Request &) {
        return TestServer::Reply::json(200, m_data.technicians, ++asked == 1 ? 3000 : 0);
    });
    m_server.on("GET", settingsPath, [&](const TestServer::Request &) {
        return TestServer::Reply::json(200, m_data.settingsBody(), ++asked == 1 ? 3000 : 0);
    });
    EmployeeReportSettingsController controller(m_api.get());
    // Connected before the load starts, so the change to loading is counted too.
    QSignalSpy loading(&controller, &ScreenController::loadingChanged);
    controller.loadData();
    QVERIFY(controller.isLoading());
    // Two seconds is less than the three the first answer takes. A load that waited for that
    // answer would still stand at one request here and fail.
    QTRY_COMPARE_WITH_TIMEOUT(asked, 2, 2000);
    // The list that answered at once must not end the loading while the other is still out.
    QVERIFY(controller.isLoading());
    // The limit is raised above the default five seconds to leave room for the three-second
    // answer.
    QTRY_VERIFY_WITH_TIMEOUT(!controller.isLoading(), 10000);
    // One change to loading and one back: the two lists count as a single load.
    QCOMPARE(loading.size(), 2);
    QVERIFY(controller.loadError().isNull());
    // The server's order; the later entry for t-1 wins; no entry: off; "ghost" shown nowhere.
    QCOMPARE(rowsOf(controller), (QStringList{u"t-1=Marie Curie:on"_s, u"T-2=Pierre Dupont:on"_s,
                                              u"=No Id:off"_s, u"uid:x/y=Ada Lovelace:off"_s}));
    // The setting of an id without a technician is still kept in the sending map; it merely has no
    // row.
    QVERIFY(controller.sendsReport(u"ghost"_s));
    QCOMPARE(controller.technicians()->totalCount(), 4);
}

// Each row breaks one of the two lists while the other answers normally, so either one has to be
// enough to fail the load.
void TestReportSettingsController::failedLoad_data() {
    QTest::addColumn<QByteArray>("path");
    QTest::addColumn<TestServer::Reply>("reply");
    QTest::addColumn<QString>("text"); // empty: a connection error

    // The same reply gives two texts: a technicians failure shows the raw body, a settings failure
    // the value of its "error" member.
    QTest::newRow("technicians refused")
        << techniciansPath << TestServer::Reply::json(500, R"({"error":"down"})")
        << uR"(ApiException: 500 - {"error":"down"})"_s;
    QTest::newRow("settings refused") << settingsPath << TestServer::Reply::json(500, R"({"error":"down"})")
                                      << u"ApiException: 500 - down"_s;
    // A success status other than 200 counts as a failure too, here with nothing after the dash
    // because there is no body.
    QTest::newRow("technicians: 204")
        << techniciansPath << TestServer::Reply::json(204, "") << u"ApiException: 204 - "_s;
    QTest::newRow("settings dropped") << settingsPath << TestServer::Reply::dropped() << QString();
    // A 200 can fail as well, when an entry lacks its name. A missing id is accepted, as the third
    // technician of the kept data shows.
    QTest::newRow("a technician without name")
        << techniciansPath << TestServer::Reply::json(200, R"([{"technician_id":"t"}])")
        << uR"(TypeError: missing member "name")"_s;
}

void TestReportSettingsController::failedLoad() {
    QFETCH(QByteArray, path);
    QFETCH(TestServer::Reply, reply);
    QFETCH(QString, text);
    // Takes the place of the good route for this one path; the other list keeps the answer from
    // init().
    m_server.on("GET", path, reply);
    SnackbarLog log;
    EmployeeReportSettingsController controller(m_api.get());
    controller.loadData();
    QTRY_VERIFY(!controller.isLoading());
    QVERIFY(!controller.loadError().isNull());
    // An empty expected text marks the connection error, so this checks both kinds: the dropped
    // row must be one and the other rows must not.
    QCOMPARE(controller.loadError().isConnectionError(), text.isEmpty());
    if (!text.isEmpty())
        QCOMPARE(controller.loadError().text(), text);
    // The list that did arrive must not show up as rows on its own.
    QCOMPARE(controller.technicians()->count(), 0);
    // A failed load is told through loadError(), not through a passing message.
    QVERIFY(log.messages.isEmpty());

    // Retry loads both again.
    m_data.serve(m_server);
    // The good routes are back in place by now, so the same controller has to drop its error and
    // fill its rows.
    controller.reload();
    QTRY_VERIFY(!controller.isLoading());
    QVERIFY(controller.loadError().isNull());
    QCOMPARE(controller.technicians()->count(), 4);
}

void TestReportSettingsController::emptyLists() {
    // A null body in place of the technicians array, and below it an object without "settings",
    // both count as empty lists and not as errors: loadedController() would otherwise return null.
    m_data.technicians = "null";
    m_server.on("GET", settingsPath, TestServer::Reply::json(200, "{}"));
    auto controller = loadedController();
    QVERIFY(controller);
    QCOMPARE(controller->technicians()->totalCount(), 0);
    QVERIFY(!controller->sendsReport(u"t-1"_s));
}

// The ids column lists the matches in the server's order, which the search keeps.
void TestReportSettingsController::search_data() {
    QTest::addColumn<QString>("query");
    QTest::addColumn<QStringList>("ids");

    QTest::newRow("part of a name, letter case ignored") << u"CURIE"_s << QStringList{u"t-1"_s};
    QTest::newRow("an accent typed finds the name without it") << u"cùrie"_s << QStringList{u"t-1"_s};
    // Matches t-1 and T-2 by id; "uid:x/y" has no "t-" in it, and neither has a name.
    QTest::newRow("part of an id, letter case ignored") << u"t-"_s << QStringList{u"t-1"_s, u"T-2"_s};
    QTest::newRow("an id with a slash") << u"x/Y"_s << QStringList{u"uid:x/y"_s};
    QTest::newRow("not trimmed") << u" Dupont"_s << QStringList{u"T-2"_s};
    QTest::newRow("a space inside a name") << u"e d"_s << QStringList{u"T-2"_s};
    QTest::newRow("no match") << u"zzz"_s << QStringList();
    // The empty string among the ids is the technician without one, who counts as a row like the
    // others.
    QTest::newRow("empty: everyone") << QString() << QStringList{u"t-1"_s, u"T-2"_s, QString(), u"uid:x/y"_s};
}

void TestReportSettingsController::search() {
    QFETCH(QString, query);
    QFETCH(QStringList, ids);
    auto controller = loadedController();
    QVERIFY(controller);
    // Matches nobody, so the rows checked below have to come back from an empty list, and the
    // empty query is a real change of the text.
    controller->setSearchText(u"something"_s);
    controller->setSearchText(query);
    QStringList shown;
    for (int row = 0; row < controller->technicians()->count(); ++row)
        shown << controller->technicians()->get(row).value(u"technicianId"_s).toString();
    QCOMPARE(shown, ids);
    // The total ignores the search: it stays 4 even when "zzz" leaves no row.
    QCOMPARE(controller->technicians()->totalCount(), 4);
    QVERIFY(m_server.requests().isEmpty()); // searching asks the server nothing
}

void TestReportSettingsController::loadListsEveryTechnicianAgain() {
    auto controller = loadedController();
    QVERIFY(controller);
    // Leaves Ada Lovelace alone, so the reload below starts from a filtered list.
    controller->setSearchText(u"ada"_s);
    QCOMPARE(controller->technicians()->count(), 1);
    // Only Ada Byron matches the text "ada" in the new list. Bob appearing too shows that the load
    // drops the filter. Neither id has a setting, so both are off.
    m_data.technicians =
        R"([{"technician_id":"t-5","name":"Ada Byron"},{"technician_id":"t-6","name":"Bob"}])";
    // Made after the text was set, so it counts just what the reload does to it.
    QSignalSpy searchChanged(controller.get(), &EmployeeReportSettingsController::searchTextChanged);
    controller->reload();
    QTRY_VERIFY(!controller->isLoading());
    // Every technician again; the search keeps its text.
    QCOMPARE(rowsOf(*controller), (QStringList{u"t-5=Ada Byron:off"_s, u"t-6=Bob:off"_s}));
    QCOMPARE(controller->searchText(), u"ada"_s);
    QCOMPARE(searchChanged.size(), 0);
    // The next change of the text filters again.
    controller->setSearchText(u"BOB"_s);
    QCOMPARE(rowsOf(*controller), QStringList{u"t-6=Bob:off"_s});

    // A text typed while a load runs filters the list shown meanwhile; the load's answer lists
    // everyone again.
    controller->reload();
    // No event loop runs between the reload and this line, so the load is still out and the old
    // rows are the ones filtered.
    controller->setSearchText(u"byron"_s);
    QCOMPARE(rowsOf(*controller), QStringList{u"t-5=Ada Byron:off"_s});
    QTRY_VERIFY(!controller->isLoading());
    QCOMPARE(rowsOf(*controller), (QStringList{u"t-5=Ada Byron:off"_s, u"t-6=Bob:off"_s}));
    QCOMPARE(controller->searchText(), u"byron"_s);
    // One letter less is a change of the text that still matches Ada Byron alone.
    controller->setSearchText(u"byro"_s);
    QCOMPARE(rowsOf(*controller), QStringList{u"t-5=Ada Byron:off"_s});
}

void TestReportSettingsController::toggleFlipsAtOnceAndSends_data() {
    QTest::addColumn<QString>("id");
    QTest::addColumn<bool>("sent");
    QTest::addColumn<QByteArray>("target");

    QTest::newRow("on to off") << u"t-1"_s << false << QByteArray(settingsPath + "/t-1");
    // The colon and the slash are encoded, so the id stays one segment of the path; a bare slash
    // would split it in two.
    QTest::newRow("no entry: off to on") << u"uid:x/y"_s << true << QByteArray(settingsPath + "/uid%3Ax%2Fy");
    // The technician without an id can be switched as well; the path then ends at the slash, which
    // the prefix route still matches.
    QTest::newRow("the empty id") << QString() << true << QByteArray(settingsPath + "/");
}

void TestReportSettingsController::toggleFlipsAtOnceAndSends() {
    QFETCH(QString, id);
    QFETCH(bool, sent);
    QFETCH(QByteArray, target);
    // Leaves time to look at the flipped switch before the answer; the load is not delayed by it.
    m_data.delayMs = 200;
    auto controller = loadedController();
    QVERIFY(controller);
    // Made after the load, so the one change counted below is the flip.
    QSignalSpy rowsChanged(controller->technicians(), &QAbstractItemModel::dataChanged);
    SnackbarLog log;

    // The task runs up to its first wait inside this call, so the flip and its signal are there
    // when it returns. It is kept in a variable to be awaited later.
    QCoro::Task<> toggle = controller->toggleSendReportTask(id);
    // Before the server answers.
    QCOMPARE(controller->sendsReport(id), sent);
    QCOMPARE(rowsChanged.size(), 1);
    awaitTask(std::move(toggle));
    QCOMPARE(controller->sendsReport(id), sent);
    // One request in all: a saved toggle does not load the lists again.
    QCOMPARE(m_server.requests().size(), 1);
    QCOMPARE(m_server.requests()[0].method, QByteArray("PUT"));
    QCOMPARE(m_server.requests()[0].target, target);
    QCOMPARE(m_server.requests()[0].body, sent ? QByteArray(R"({"send_report_to_client":true})")
                                               : QByteArray(R"({"send_report_to_client":false})"));
    // A message may arrive a little after the task ends, so the check for none waits a moment
    // first.
    QTest::qWait(20);
    QVERIFY(log.messages.isEmpty()); // no message on success
}

void TestReportSettingsController::refusedToggleFlipsBack_data() {
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message");
    // The message carries the raw body here, unlike the text of a refused settings load.
    QTest::newRow("refused") << 404 << uR"(Error: ApiException: 404 - {"error":"refused"})"_s;
    QTest::newRow("200 only: 204 refused") << 204 << uR"(Error: ApiException: 204 - )"_s;
}

void TestReportSettingsController::refusedToggleFlipsBack() {
    QFETCH(int, status);
    QFETCH(QString, message);
    // T-2 is loaded as on, so the flip shows off for about 100 ms until the refusal turns it back
    // on.
    m_data.statusFor.insert(u"T-2"_s, status);
    m_data.delayMs = 100;
    auto controller = loadedController();
    QVERIFY(controller);
    SnackbarLog log;
    QCoro::Task<> toggle = controller->toggleSendReportTask(u"T-2"_s);
    QVERIFY(!controller->sendsReport(u"T-2"_s));
    awaitTask(std::move(toggle));
    QVERIFY(controller->sendsReport(u"T-2"_s));
    // Row 1 is T-2 in the server's order; the row in the model has to turn back along with the
    // sending map.
    QCOMPARE(rowsOf(*controller)[1], u"T-2=Pierre Dupont:on"_s);
    QTRY_COMPARE(log.messages, QStringList{message});
    QCOMPARE(m_server.requests().size(), 1); // nothing retried, nothing reloaded
}

void TestReportSettingsController::togglesSideBySide_data() {
    QTest::addColumn<int>("firstStatus");
    QTest::addColumn<int>("secondStatus");
    QTest::addColumn<bool>("expected"); // what the switch of t-1 (loaded on) shows at the end
    QTest::addColumn<int>("failures");

    // The first flips on to off, the second off to on.
    QTest::newRow("both succeed") << 200 << 200 << true << 0;
    // The first asked for off and is refused, the second asked for on and is accepted: on.
    QTest::newRow("the first refused") << 500 << 200 << true << 1;
    // The second's refusal arrives first, yet the switch stays on while the first is out. Then the
    // first's 200 makes off the value the server holds, and the switch goes there.
    QTest::newRow("the second refused") << 200 << 500 << false << 1;
    // Nothing was accepted, so the loaded value, on, comes back. Returning to what the second
    // toggle read before its flip would give off.
    QTest::newRow("both refused: what the server still holds") << 500 << 500 << true << 2;
}

void TestReportSettingsController::togglesSideBySide() {
    QFETCH(int, firstStatus);
    QFETCH(int, secondStatus);
    QFETCH(bool, expected);
    QFETCH(int, failures);
    auto controller = loadedController();
    QVERIFY(controller);
    int put = 0;
    // This answer in front of the kept data's: the first prefix route that matches answers.
    m_server.reset();
    // Registered before the kept data's PUT route, so this one answers and the kept settings stay
    // untouched.
    m_server.onPrefix("PUT", settingsPath + '/', [&](const TestServer::Request &) {
        // Counts by arrival: the first PUT is answered after 300 ms, the second after 50, so the
        // answers come back in reverse.
        const int status = ++put == 1 ? firstStatus : secondStatus;
        // The first answer comes last.
        return TestServer::Reply::json(status, status == 200 ? "{}" : "refused", put == 1 ? 300 : 50);
    });
    m_data.serve(m_server);
    SnackbarLog log;
    QCoro::Task<> first = controller->toggleSendReportTask(u"t-1"_s);
    QVERIFY(!controller->sendsReport(u"t-1"_s));
    QCoro::Task<> second = controller->toggleSendReportTask(u"t-1"_s); // from the flipped value
    QVERIFY(controller->sendsReport(u"t-1"_s));
    // Awaited first because its answer comes first; about 250 ms of the other request remain for
    // the check below.
    awaitTask(std::move(second));
    // While the first is still out, the switch keeps the newest flip.
    QVERIFY(controller->sendsReport(u"t-1"_s));
    awaitTask(std::move(first));
    QCOMPARE(controller->sendsReport(u"t-1"_s), expected);
    QCOMPARE(m_server.requests().size(), 2);
    // The bodies show that the second toggle started from the flipped value: off was sent, then
    // on.
    QCOMPARE(m_server.requests()[0].body, QByteArray(R"({"send_report_to_client":false})"));
    QCOMPARE(m_server.requests()[1].body, QByteArray(R"({"send_report_to_client":true})"));
    // One message for each refused request, even when the switch ends where it was loaded.
    QTRY_COMPARE(log.messages.size(), failures);
}

void TestReportSettingsController::loadWhileAToggleIsOut() {
    // Holds the refusal back long enough for the reload, whose answers are not delayed, to finish
    // first.
    m_data.delayMs = 300;
    m_data.statusFor.insert(u"T-2"_s, 500);
    auto controller = loadedController();
    QVERIFY(controller);
    // T-2 goes from on to off here. Putting back the value read at this point would show on,
    // although the load has brought off by then.
    QCoro::Task<> toggle = controller->toggleSendReportTask(u"T-2"_s);
    // The server changes T-2 meanwhile; a load brings it.
    m_data.settings.append({u"T-2"_s, false});
    controller->reload();
    QTRY_VERIFY(!controller->isLoading());
    awaitTask(std::move(toggle));
    // The refused toggle returns the switch to what the server holds, not to what it read.
    QVERIFY(!controller->sendsReport(u"T-2"_s));
}

void TestReportSettingsController::closedMidFlight() {
    m_data.delayMs = 150;
    m_data.statusFor.insert(u"t-1"_s, 500);
    auto controller = loadedController();
    QVERIFY(controller);
    SnackbarLog log;
    // Two saves and the two GETs of a load are started without waiting in between, so none of them
    // has been answered when the controller is destroyed.
    controller->toggleSendReport(u"t-1"_s);
    controller->toggleSendReport(u"T-2"_s);
    controller->loadData();
    controller.reset();
    // The requests still reach the server after the screen is gone: two PUTs and two GETs.
    QTRY_COMPARE(m_server.requests().size(), 4);
    // Outlasts the 150 ms of the PUT answers, so the refusal for t-1 arrives with no controller
    // left to report it.
    QTest::qWait(300);
    QVERIFY(log.messages.isEmpty());
}

// Needs no display: the controller and its model are tested without any window.
QTEST_GUILESS_MAIN(TestReportSettingsController)
#include "tst_report_settings_controller.moc"
