// The workspace's "go to anything" box against a loopback main server: what a text finds
// (clients by name and customer ID, machines by serial and pending serial, without case or
// accents, records in the recycle bin left out), the order (clients first, prefix matches before
// the others) and the limit per kind with its "more" row in both languages; the two lists
// fetched together on every opening, the last fetch kept while the next runs, the loading and
// failure lines; the current row moved by the keys and the row opened in its list.

#include "features/dashboard/controllers/dashboard_controller.h"
#include "features/dashboard/controllers/quick_find_controller.h"
#include "l10n/localization.h"
#include "loopback_api.h"
#include "services/api_service.h"
#include "test_environment.h"
#include "test_server.h"

#include <QSignalSpy>
#include <QtTest>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

const QByteArray clientsPath = "/api/clients/export";
const QByteArray machinesPath = "/api/machines/export";

// Five active clients and one in the recycle bin.
const QByteArray clientsJson = R"({"clients":[
  {"customer_id":"HDP","name":"Hôtel du Parc"},
  {"customer_id":"CREM-1","name":"Crèmerie Martin"},
  {"customer_id":"ACME","name":"Acme Corporation"},
  {"customer_id":"OLD","name":"Hôtel Ancien","deleted_at":"2025-01-05T14:07:00.000Z"},
  {"customer_id":"PARC-2","name":"Le Parc"},
  {"customer_id":"BRP","name":"Brasserie du Parc"}
]})";

// Machines of an active client, of one in the bin, of an unknown customer ID and of none; one
// known by a temporary serial with a pending real one; one in the bin.
const QByteArray machinesJson = R"({"machines":[
  {"serial_number":"SN-300","customer_id":"GONE"},
  {"serial_number":"SN-100","customer_id":"HDP"},
  {"serial_number":"uid:mt-1:hall:abc","customer_id":"ACME","pending_serial":"PARC-77"},
  {"serial_number":"XSN-5","customer_id":"OLD"},
  {"serial_number":"SN-200"},
  {"serial_number":"SN-DEL","customer_id":"HDP","deleted_at":"2025-04-01"}
]})";

// The box's rows, one line each: "kind:title|detail" ("more:title" for a "more" row).
QStringList rowsOf(const QuickFindController &controller) {
    QStringList rows;
    for (const QVariant &row : controller.results()) {
        const QVariantMap map = row.toMap();
        QString line = map.value(u"kind"_s).toString() + u':' + map.value(u"title"_s).toString();
        if (!map.value(u"detail"_s).toString().isEmpty())
            line += u'|' + map.value(u"detail"_s).toString();
        rows << line;
    }
    return rows;
}

QByteArray clientsBody(const QStringList &names) {
    QByteArray body = R"({"clients":[)";
    for (qsizetype i = 0; i < names.size(); ++i)
        body += QByteArray(i ? "," : "") + R"({"customer_id":"C)" + QByteArray::number(i) + R"(","name":")" +
                names[i].toUtf8() + R"("})";
    return body + "]}";
}

QByteArray machinesBody(const QStringList &serials) {
    QByteArray body = R"({"machines":[)";
    for (qsizetype i = 0; i < serials.size(); ++i)
        body += QByteArray(i ? "," : "") + R"({"serial_number":")" + serials[i].toUtf8() + R"("})";
    return body + "]}";
}

} // namespace

class TestQuickFind : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void finds_data();
    void finds();
    void limitsPerKind_data();
    void limitsPerKind();
    void fetchesBothListsTogetherOnEveryOpening();
    void aFailedFetchSaysSoAndKeepsTheLastLists();
    void keysMoveOverTheRowsThatOpen();
    void aRowOpensItsItemSelectedInItsList();

private:
    void serve(const QByteArray &clients = clientsJson, const QByteArray &machines = machinesJson,
               int delayMs = 0);
    // A controller whose first fetch is in.
    std::unique_ptr<QuickFindController> openedController();

    TestServer m_server;
    std::unique_ptr<ApiService> m_api;
};

void TestQuickFind::initTestCase() {
    TestEnvironment::isolatePreferences();
    QVERIFY(m_server.listen());
    m_api = LoopbackApi::make(m_server, "/api", {.key = u"k3y"_s});
}

void TestQuickFind::init() {
    Localization::instance()->setPreferredLanguages({u"en-GB"_s});
    m_server.reset();
}

void TestQuickFind::cleanup() {
    Localization::instance()->setPreferredLanguages({u"en-GB"_s});
}

void TestQuickFind::serve(const QByteArray &clients, const QByteArray &machines, int delayMs) {
    m_server.on("GET", clientsPath, TestServer::Reply::json(200, clients, delayMs));
    m_server.on("GET", machinesPath, TestServer::Reply::json(200, machines, delayMs));
}

std::unique_ptr<QuickFindController> TestQuickFind::openedController() {
    auto controller = std::make_unique<QuickFindController>(m_api.get());
    controller->open();
    if (!QTest::qWaitFor([&] { return !controller->isLoading(); }) || !controller->loadError().isNull())
        return nullptr;
    m_server.clearLog();
    return controller;
}

void TestQuickFind::finds_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("rows");

    const QString hotel = u"client:Hôtel du Parc|Client · HDP"_s;
    const QString acme = u"client:Acme Corporation|Client · ACME"_s;
    const QString temporary =
        u"machine:uid:mt-1:hall:abc|Machine · Acme Corporation · Pending serial: PARC-77"_s;

    QTest::newRow("a name without its accent") << u"hotel"_s << QStringList{hotel};
    QTest::newRow("a name in capitals with its accent") << u"HÔTEL"_s << QStringList{hotel};
    QTest::newRow("an accent typed where the name has none") << u"àcmé"_s << QStringList{acme};
    QTest::newRow("inside a name") << u"merie"_s << QStringList{u"client:Crèmerie Martin|Client · CREM-1"_s};
    QTest::newRow("a customer ID") << u"hdp"_s << QStringList{hotel};
    QTest::newRow("spaces around the text") << u"  acme "_s << QStringList{acme};
    // Le Parc's customer ID begins with it: a prefix match before the names that hold it, which
    // come in the order of the names; a pending serial that begins with it, among the machines.
    QTest::newRow("both kinds, prefix matches first")
        << u"parc"_s
        << QStringList{u"client:Le Parc|Client · PARC-2"_s, u"client:Brasserie du Parc|Client · BRP"_s, hotel,
                       temporary};
    // Each machine says whose it is: an active client's name, the name of a client in the bin,
    // the customer ID no client has, or no client.
    QTest::newRow("serials, prefix matches first")
        << u"sn-"_s
        << QStringList{u"machine:SN-100|Machine · Hôtel du Parc"_s, u"machine:SN-200|Machine · No client"_s,
                       u"machine:SN-300|Machine · GONE"_s, u"machine:XSN-5|Machine · Hôtel Ancien"_s};
    QTest::newRow("a temporary serial") << u"UID:MT-1"_s << QStringList{temporary};
    QTest::newRow("a pending serial") << u"parc-77"_s << QStringList{temporary};
    QTest::newRow("machines are not found by their client's name") << u"corporation"_s << QStringList{acme};
    QTest::newRow("records in the recycle bin") << u"sn-del"_s << QStringList{};
    QTest::newRow("a client in the recycle bin") << u"ancien"_s << QStringList{};
    QTest::newRow("nothing typed") << QString() << QStringList{};
    QTest::newRow("only spaces") << u"   "_s << QStringList{};
    QTest::newRow("across two keys") << u"parc\nhdp"_s << QStringList{};
}

void TestQuickFind::finds() {
    QFETCH(QString, text);
    QFETCH(QStringList, rows);
    serve();
    auto controller = openedController();
    QVERIFY(controller);

    controller->setText(text);
    QCOMPARE(rowsOf(*controller), rows);
    QCOMPARE(controller->nothingFound(), rows.isEmpty() && !text.trimmed().isEmpty());
    QCOMPARE(controller->currentRow(), rows.isEmpty() ? -1 : 0);
    QVERIFY(controller->failureText().isEmpty());
    QVERIFY(!controller->isFirstLoad());
}

void TestQuickFind::limitsPerKind_data() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<QStringList>("rows");

    QStringList inside;
    for (int i = 1; i <= 7; ++i)
        inside << u"client:Au café 0"_s + QString::number(i) + u"|Client · C"_s + QString::number(i);
    QStringList machines;
    for (int i = 1; i <= 8; ++i)
        machines << u"machine:CAFE-0"_s + QString::number(i) + u"|Machine · No client"_s;

    // Café Z begins with the text: first, though last by name; then the first seven of the
    // others by name, and the count of the rest.
    QTest::newRow("English") << u"en-GB"_s
                             << (QStringList{u"client:Café Z|Client · C0"_s} + inside +
                                 QStringList{u"more:3 more clients"_s} + machines +
                                 QStringList{u"more:1 more machine"_s});
    QTest::newRow("French") << u"fr-FR"_s
                            << (QStringList{u"client:Café Z|Client · C0"_s} + inside +
                                QStringList{u"more:3 autres clients"_s} +
                                QStringList(machines).replaceInStrings(u"No client"_s, u"Sans client"_s) +
                                QStringList{u"more:1 autre machine"_s});
}

void TestQuickFind::limitsPerKind() {
    QFETCH(QString, language);
    QFETCH(QStringList, rows);
    QStringList names{u"Café Z"_s};
    for (int i = 1; i <= 10; ++i)
        names << u"Au café "_s + QString::number(i).rightJustified(2, u'0');
    QStringList serials;
    for (int i = 1; i <= 9; ++i)
        serials << u"CAFE-0"_s + QString::number(i);
    serve(clientsBody(names), machinesBody(serials));
    auto controller = openedController();
    QVERIFY(controller);
    QCOMPARE(QuickFindIndex::shownPerKind, 8);

    controller->setText(u"cafe"_s);
    Localization::instance()->setPreferredLanguages({language});
    QCOMPARE(rowsOf(*controller), rows);
    QCOMPARE(controller->found().clientTotal, 11);
    QCOMPARE(controller->found().machineTotal, 9);
}

void TestQuickFind::fetchesBothListsTogetherOnEveryOpening() {
    // Both answers late: both requests are out before either answers.
    serve(clientsJson, machinesJson, 600);
    QuickFindController controller(m_api.get());
    QSignalSpy state(&controller, &QuickFindController::stateChanged);
    controller.open();
    QVERIFY(controller.isFirstLoad());
    controller.setText(u"hotel"_s);
    QVERIFY(controller.results().isEmpty());
    QVERIFY(!controller.nothingFound()); // nothing to search in yet
    QTRY_COMPARE_WITH_TIMEOUT(m_server.requests().size(), 2, 500);
    QVERIFY(controller.isFirstLoad());
    QStringList paths;
    for (const TestServer::Request &request : m_server.requests())
        paths << QString::fromUtf8(request.path());
    paths.sort();
    QCOMPARE(paths, (QStringList{u"/api/clients/export"_s, u"/api/machines/export"_s}));

    // Once in, the text typed meanwhile finds.
    QTRY_VERIFY(!controller.isLoading());
    QVERIFY(!controller.isFirstLoad());
    QVERIFY(state.count() > 0);
    QCOMPARE(rowsOf(controller), QStringList{u"client:Hôtel du Parc|Client · HDP"_s});

    // The next opening empties the text and fetches again; the lists of the last fetch find
    // at once meanwhile, and the new ones replace them when they are in.
    m_server.clearLog();
    serve(R"({"clients":[{"customer_id":"H2","name":"Hôtel Neuf"}]})", machinesJson, 600);
    controller.open();
    QCOMPARE(controller.text(), QString());
    QVERIFY(controller.isLoading());
    QVERIFY(!controller.isFirstLoad());
    controller.setText(u"hotel"_s);
    QCOMPARE(rowsOf(controller), QStringList{u"client:Hôtel du Parc|Client · HDP"_s});
    QTRY_VERIFY(!controller.isLoading());
    QCOMPARE(m_server.requests().size(), 2);
    QCOMPARE(rowsOf(controller), QStringList{u"client:Hôtel Neuf|Client · H2"_s});
}

void TestQuickFind::aFailedFetchSaysSoAndKeepsTheLastLists() {
    // The first fetch fails: one line says so, nothing is found.
    m_server.on("GET", clientsPath, TestServer::Reply::json(200, clientsJson));
    m_server.on("GET", machinesPath, TestServer::Reply::json(500, R"({"detail":"down"})"));
    QuickFindController controller(m_api.get());
    controller.open();
    QTRY_VERIFY(!controller.isLoading());
    QCOMPARE(controller.failureText(), u"The clients and machines could not be loaded"_s);
    controller.setText(u"hotel"_s);
    QVERIFY(controller.results().isEmpty());
    QVERIFY(!controller.nothingFound());
    QSignalSpy state(&controller, &QuickFindController::stateChanged);
    Localization::instance()->setPreferredLanguages({u"fr-FR"_s});
    QCOMPARE(state.count(), 1);
    QCOMPARE(controller.failureText(), u"Les clients et les machines n'ont pas pu être chargés"_s);
    Localization::instance()->setPreferredLanguages({u"en-GB"_s});

    // The next opening succeeds: the line goes.
    serve();
    controller.open();
    QTRY_VERIFY(!controller.isLoading());
    QVERIFY(controller.failureText().isEmpty());
    controller.setText(u"hotel"_s);
    QCOMPARE(rowsOf(controller), QStringList{u"client:Hôtel du Parc|Client · HDP"_s});

    // A later one fails on the connection: the line again, and the last lists still find.
    m_server.on("GET", clientsPath, TestServer::Reply::dropped());
    controller.open();
    QTRY_VERIFY(!controller.isLoading());
    QCOMPARE(controller.failureText(), u"The clients and machines could not be loaded"_s);
    controller.setText(u"hotel"_s);
    QCOMPARE(rowsOf(controller), QStringList{u"client:Hôtel du Parc|Client · HDP"_s});
}

void TestQuickFind::keysMoveOverTheRowsThatOpen() {
    QStringList names;
    for (int i = 1; i <= 9; ++i)
        names << u"Bar "_s + QString::number(i);
    serve(clientsBody(names), machinesBody({u"BAR-1"_s}));
    auto controller = openedController();
    QVERIFY(controller);
    controller->setText(u"bar"_s);
    // Eight clients (rows 0 to 7), "1 more client" (8), the machine (9).
    QCOMPARE(controller->results().size(), 10);
    QCOMPARE(controller->currentRow(), 0);

    QSignalSpy moved(controller.get(), &QuickFindController::currentRowChanged);
    controller->moveCurrent(-1);
    QCOMPARE(controller->currentRow(), 0); // stays at the first
    controller->moveCurrent(7);
    QCOMPARE(controller->currentRow(), 7);
    controller->moveCurrent(1);
    QCOMPARE(controller->currentRow(), 9); // over the "more" row
    controller->moveCurrent(1);
    QCOMPARE(controller->currentRow(), 9); // stays at the last
    controller->moveCurrent(-1);
    QCOMPARE(controller->currentRow(), 7);
    QCOMPARE(moved.count(), 3);
    controller->setCurrentRow(8); // the "more" row opens nothing: none current
    QCOMPARE(controller->currentRow(), -1);

    // A new text: the first row again; the same text with new lists keeps the current item.
    controller->setCurrentRow(9);
    controller->setText(u"bar-"_s);
    QCOMPARE(rowsOf(*controller), QStringList{u"machine:BAR-1|Machine · No client"_s});
    QCOMPARE(controller->currentRow(), 0);
    controller->setText(u"bar"_s);
    controller->setCurrentRow(9);
    controller->loadLists();
    QTRY_VERIFY(!controller->isLoading());
    QCOMPARE(controller->currentRow(), 9);
}

void TestQuickFind::aRowOpensItsItemSelectedInItsList() {
    serve();
    auto controller = openedController();
    QVERIFY(controller);
    DashboardController shell;
    QSignalSpy finished(controller.get(), &QuickFindController::finished);

    // Without the workspace nothing opens.
    controller->setText(u"parc"_s);
    QVERIFY(!controller->activate(0));
    QCOMPARE(finished.count(), 0);

    controller->setNavigation(shell.navigation());
    controller->moveCurrent(1);
    QVERIFY(controller->activateCurrent());
    QCOMPARE(finished.count(), 1);
    QCOMPARE(shell.currentIndex(), int(DashboardController::Clients));
    QCOMPARE(shell.argument().toMap(), (QVariantMap{{u"select"_s, u"BRP"_s}}));

    controller->setText(u"sn-2"_s);
    QVERIFY(controller->activate(0));
    QCOMPARE(finished.count(), 2);
    QCOMPARE(shell.currentIndex(), int(DashboardController::Machines));
    QCOMPARE(shell.argument().toMap(), (QVariantMap{{u"select"_s, u"SN-200"_s}}));
    QCOMPARE(shell.history(), (QList<int>{0, 1, 2}));

    // Rows that open nothing.
    QVERIFY(!controller->activate(1));
    QVERIFY(!controller->activate(-1));
    QCOMPARE(finished.count(), 2);
}

QTEST_GUILESS_MAIN(TestQuickFind)
#include "tst_quick_find.moc"
