// The lists' exports against a loopback server playing the main server, read back as another
// program reads them: the clients and machines lists write the rows they show (after search,
// filters and order) with their headers in the interface's language, in both formats; the visit
// history writes every visit of its filter, fetched page by page, a report per row; a failed or
// cancelled fetch writes nothing. And the export's own rules: the format by the extension typed
// or else the file type chosen, one export at a time, a failure said in the snackbar.

#include "await_task.h"
#include "core/export/list_export.h"
#include "exported_files.h"
#include "features/clients/controllers/clients_list_controller.h"
#include "features/clients/widgets/client_completion_rules.h"
#include "features/machines/controllers/machines_list_controller.h"
#include "features/machines/widgets/machine_completion_rules.h"
#include "features/visits/controllers/visits_list_controller.h"
#include "l10n/app_localizations.h"
#include "l10n/localization.h"
#include "loopback_api.h"
#include "services/api_service.h"
#include "snackbar_log.h"
#include "test_environment.h"
#include "test_server.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QUrlQuery>
#include <QtTest>

#include <memory>

using namespace Qt::StringLiterals;
using namespace ExportedFiles;

namespace {

const QByteArray clientsPath = "/api/clients/export";
const QByteArray machinesPath = "/api/machines/export";
const QByteArray enumsPath = "/api/enums/export";
const QByteArray signatoriesPath = "/api/signatories/export";
const QByteArray visitsPath = "/api/visits";

// The clients of the machines: C2's name holds a quote, a separator of each language and a
// comma; C9 is no client at all.
const QByteArray machineClientsJson = R"({"clients":[
  {"customer_id":"C1","name":"Nordic Brew"},
  {"customer_id":"C2","name":"Café \"Le Port\"; Nord, Est"}
]})";
const QByteArray machineEnumsJson = R"({"company":{"company_name":"Zelk"},
 "machine_types":[{"machine_type_id":"MT-1","name":"Espresso"},{"machine_type_id":"MT-2","name":"Grinder"}],
 "site_locations":[{"slug":"site-lobby","name":"Lobby"}]})";
// SN-100 is complete, so the badge filter hides it; each other one has problems of its own.
const QByteArray machinesJson = R"({"machines":[
  {"serial_number":"SN-100","customer_id":"C1","machine_type_id":"MT-1","machine_type_name":"Espresso","site_location":"site-lobby"},
  {"serial_number":"SN-300","customer_id":"C9","machine_type_name":"Grinder"},
  {"serial_number":"uid:MT-1:site-lobby:7","customer_id":"C2","machine_type_id":"MT-1","machine_type_name":"Espresso","site_location":"site-lobby","pending_serial":"SN-777"},
  {"serial_number":"SN-250","customer_id":"C2","machine_type_name":"=2+3","site_location":"site-lobby"},
  {"serial_number":"SN-400","customer_id":"C1","site_location":"site-gone"}
]})";

// A name that looks like a formula, an address over two lines, a client without any contact,
// one whose e-mail is empty.
const QByteArray clientsJson = R"json({"clients":[
  {"customer_id":"C1","name":"=HYPERLINK(\"x\")","email":"a@acme.test","phone_number":"01 23 45 67 89","address":"1 rue A\nBâtiment B","latitude":48.8566,"longitude":2.3522},
  {"customer_id":"C2","name":"Bistro"},
  {"customer_id":"C3","name":"Brasserie; \"Chez Nous\"","email":"","phone_number":"02","address":"2 rue B","latitude":-3.5,"longitude":0}
]})json";

// 450 visits of C1 in reports of three visits: report 66 (visits 198 to 200) runs over the
// server's first page of 200. Report 0 is written in UTC, report 1 has a date that does not
// parse; the even reports have a PDF.
constexpr int visitCount = 450;
constexpr int serverPageCap = 200;

QString visitDateOf(int report) {
    if (report == 0)
        return u"2025-03-14T09:05:00Z"_s;
    if (report == 1)
        return u"soon"_s;
    return QDateTime(QDate(2025, 1, 1), QTime(8, 0)).addSecs(qint64(report) * 3600).toString(Qt::ISODate);
}

QByteArray visitJson(int index) {
    const int report = index / 3;
    QString json =
        QStringLiteral(R"({"id":"v%1","visit_date":"%2","customer_id":"C1","customer_name":"Café du Port",)"
                       R"("machine_serial_number":"S-%1","technician_name":"Zoé","intervention_type":"%3")")
            .arg(index)
            .arg(visitDateOf(report), index % 3 == 1 ? u"Repair"_s : u"Maintenance"_s);
    if (report % 2 == 0 && index % 3 == 0)
        json += QStringLiteral(R"(,"report_path":"reports/v%1.pdf")").arg(index);
    return (json + u'}').toUtf8();
}

// A page as the server gives it: never more than serverPageCap visits, from the offset asked.
QByteArray visitsPage(const QUrlQuery &query) {
    const int offset = query.queryItemValue(u"offset"_s).toInt();
    const int limit = std::min(query.queryItemValue(u"limit"_s).toInt(), serverPageCap);
    QByteArray json = R"({"visits":[)";
    for (int i = offset; i < std::min(offset + limit, visitCount); ++i)
        json += (i > offset ? "," : "") + visitJson(i);
    return json + "],\"total\":" + QByteArray::number(visitCount) + '}';
}

const AppLocalizations &texts() {
    return *Localization::instance()->app();
}

// The rows of a workbook as read_xlsx.py gives them: each cell's value as text ("" for empty),
// date-times in ISO form; types: each cell's type letter.
struct Sheet {
    QList<QStringList> rows;
    QList<QStringList> types;
    bool headerBold = true;
    QString frozen;
    int formulas = -1;
};

Sheet readSheet(const QString &path) {
    const QJsonObject workbook = readXlsx(path);
    Sheet sheet{.frozen = workbook.value(u"frozen"_s).toString(),
                .formulas = workbook.value(u"formulas"_s).toInt(-1)};
    const QJsonArray rows = workbook.value(u"rows"_s).toArray();
    for (qsizetype r = 0; r < rows.size(); ++r) {
        QStringList values;
        QStringList types;
        for (const QJsonValue cell : rows.at(r).toArray()) {
            const QJsonObject object = cell.toObject();
            values << cellText(object);
            types << object.value(u"type"_s).toString();
            if (r == 0)
                sheet.headerBold = sheet.headerBold && object.value(u"bold"_s).toBool();
        }
        sheet.rows << values;
        sheet.types << types;
    }
    return sheet;
}

// The lines of an exported file, either format, as texts; for CSV in the separator of the
// language in effect. A workbook's numbers as QString::number writes them, a CSV's with the
// decimal mark of its separator.
QList<QStringList> readBack(const QString &path) {
    if (path.endsWith(u".csv"_s))
        return readCsvFile(path, texts().localeName().startsWith(u"fr"_s) ? u';' : u',');
    return readSheet(path).rows;
}

QString problemsOf(const MachineIssues &issues) {
    QStringList list;
    for (const QList<MachineIssue> *level : {&issues.critical, &issues.friction, &issues.comfort}) {
        for (MachineIssue issue : *level)
            list << machineIssueText(issue, texts());
    }
    return list.join(u", "_s);
}

} // namespace

class TestListExports : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void formatByExtensionElseFileType_data();
    void formatByExtensionElseFileType();
    void oneExportAtATimeAndFailuresSaid();

    void machinesAsShown_data();
    void machinesAsShown();
    void clientsAsShown_data();
    void clientsAsShown();
    void visitsOfEveryPage_data();
    void visitsOfEveryPage();
    void visitsFetchFailedOrCancelled_data();
    void visitsFetchFailedOrCancelled();

private:
    template <typename Controller> void awaitLoad(Controller &controller);
    void setLanguage(const QString &language);
    QString pathFor(const QString &name) const { return m_folder.filePath(name); }
    QStringList filesLeft() const { return filesIn(m_folder.path()); }

    TestServer m_server;
    std::unique_ptr<ApiService> m_api;
    QTemporaryDir m_folder;
};

void TestListExports::initTestCase() {
    TestEnvironment::isolatePreferences();
    QVERIFY(m_server.listen());
    QVERIFY(m_folder.isValid());
    m_api = LoopbackApi::make(m_server, "/api", {.key = u"k3y"_s});
}

void TestListExports::init() {
    setLanguage(u"en-US"_s);
    m_server.reset();
    for (const QString &file : filesLeft())
        QFile::remove(pathFor(file));
}

void TestListExports::cleanup() {
    SnackbarQueue::instance()->clear();
}

template <typename Controller> void TestListExports::awaitLoad(Controller &controller) {
    QVERIFY(QTest::qWaitFor([&] { return !controller.isLoading(); }));
    QVERIFY(controller.loadError().isNull());
}

void TestListExports::setLanguage(const QString &language) {
    Localization::instance()->setPreferredLanguages({language});
}

void TestListExports::formatByExtensionElseFileType_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<ListExport::Format>("fileType");
    QTest::addColumn<ListExport::Format>("format");
    using F = ListExport::Format;
    QTest::newRow("workbook typed, CSV chosen") << u"/tmp/a.xlsx"_s << F::Csv << F::Workbook;
    QTest::newRow("CSV typed, workbook chosen") << u"/tmp/a.csv"_s << F::Workbook << F::Csv;
    QTest::newRow("extension in capitals") << u"/tmp/A.CSV"_s << F::Workbook << F::Csv;
    QTest::newRow("no extension: the file type") << u"/tmp/fleet"_s << F::Csv << F::Csv;
    QTest::newRow("another extension: the file type") << u"/tmp/fleet.2027"_s << F::Workbook << F::Workbook;
    QTest::newRow("a dot in the folder only") << u"/tmp/v1.csv/fleet"_s << F::Workbook << F::Workbook;
}

void TestListExports::formatByExtensionElseFileType() {
    QFETCH(QString, path);
    QFETCH(ListExport::Format, fileType);
    QFETCH(ListExport::Format, format);
    QCOMPARE(ListExport::formatFor(path, fileType), format);
}

void TestListExports::oneExportAtATimeAndFailuresSaid() {
    QCOMPARE(ListExport::suggestedName(u"Machines"_s, QDate(2027, 1, 3)), u"Machines 2027-01-03.xlsx"_s);
    SnackbarLog log;
    ListExport exporting;
    const ExportTable table{.headers = {u"Serial"_s}, .rows = {{u"SN-1"_s}, {u"SN-2"_s}}};
    const ListExport::TableMaker maker = [table] { return table; };

    // While one runs, a second one does not start (Ctrl+E pressed twice).
    std::optional<ListExport::Target> target = exporting.startTo(pathFor(u"first.csv"_s));
    QVERIFY(target);
    QCOMPARE(target->format, ListExport::Format::Csv);
    QVERIFY(exporting.isRunning());
    QVERIFY(!exporting.startTo(pathFor(u"second.csv"_s)));
    awaitTask(exporting.write(*target, maker));
    QVERIFY(!exporting.isRunning());
    QCOMPARE(log.messages, QStringList{u"2 rows exported to first.csv"_s});
    QCOMPARE(filesLeft(), QStringList{u"first.csv"_s});

    // A folder that is not there: said, in the language in effect, and nothing written.
    setLanguage(u"fr-FR"_s);
    target = exporting.startTo(pathFor(u"gone/fleet.xlsx"_s));
    QVERIFY(target);
    awaitTask(exporting.write(*target, maker));
    QCOMPARE(log.messages.last(), u"Impossible d'exporter fleet.xlsx\u00A0: le dossier n'existe pas"_s);

    // Cancelled before the worker began: no file, the cancel said.
    target = exporting.startTo(pathFor(u"cancelled.xlsx"_s));
    exporting.cancel();
    QVERIFY(exporting.isCancelRequested());
    awaitTask(exporting.write(*target, maker));
    QCOMPARE(log.messages.last(), texts().exportCancelled());
    QVERIFY(!exporting.isRunning());
    QVERIFY(!exporting.isCancelRequested());
    QCOMPARE(filesLeft(), QStringList{u"first.csv"_s});
}

void TestListExports::machinesAsShown_data() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("file");
    QTest::newRow("workbook, English") << u"en-US"_s << u"machines.xlsx"_s;
    QTest::newRow("CSV, English") << u"en-US"_s << u"machines.csv"_s;
    QTest::newRow("workbook, French") << u"fr-FR"_s << u"machines.xlsx"_s;
    QTest::newRow("CSV, French") << u"fr-FR"_s << u"machines.csv"_s;
}

void TestListExports::machinesAsShown() {
    QFETCH(QString, language);
    QFETCH(QString, file);
    setLanguage(language);
    m_server.on("GET", machinesPath, TestServer::Reply::json(200, machinesJson));
    m_server.on("GET", clientsPath, TestServer::Reply::json(200, machineClientsJson));
    m_server.on("GET", enumsPath, TestServer::Reply::json(200, machineEnumsJson));
    MachinesListController machines(m_api.get());
    machines.loadData();
    awaitLoad(machines);
    // The machines with badges, by serial from the last.
    machines.setBadgesOnly(true);
    machines.setSort({MachineSortKey::serial, true});
    QCOMPARE(machines.machines()->count(), 4);

    SnackbarLog log;
    awaitTask(machines.exportListTask(pathFor(file)));
    QCOMPARE(log.messages, QStringList{texts().exportDone(4, file)});
    const QList<QStringList> lines = readBack(pathFor(file));
    QCOMPARE(lines.size(), 5);
    QCOMPARE(lines.first(), (QStringList{texts().serialNumber(), texts().columnPendingSerial(), u"Client"_s,
                                         texts().sortCustomerId(), u"Type"_s, texts().locationLabel(),
                                         texts().sortProblems()}));
    // The shown rows, in the shown order, each as its card reads.
    const bool csv = file.endsWith(u".csv"_s);
    const QString cafe = u"Café \"Le Port\"; Nord, Est"_s;
    const QList<QStringList> expected{
        {u"uid:MT-1:site-lobby:7"_s, u"SN-777"_s, cafe, u"C2"_s, u"Espresso"_s, u"Lobby"_s, u""_s},
        {u"SN-400"_s, u""_s, u"Nordic Brew"_s, u"C1"_s, u""_s, u"site-gone"_s, u""_s},
        {u"SN-300"_s, u""_s, u""_s, u"C9"_s, u"Grinder"_s, u""_s, u""_s},
        // A type name that looks like a formula stays a text: an apostrophe before it in CSV.
        {u"SN-250"_s, u""_s, cafe, u"C2"_s, csv ? u"'=2+3"_s : u"=2+3"_s, u"Lobby"_s, u""_s},
    };
    for (int row = 0; row < 4; ++row) {
        const Machine &shown = machines.machines()->recordAt(row);
        QStringList line = lines.at(row + 1);
        QCOMPARE(line.value(0), shown.serialNumber);
        QStringList want = expected.at(row);
        want[6] = problemsOf(machineIssues(shown, *machines.machines()->lookups().badges));
        QVERIFY2(!want[6].isEmpty(), qPrintable(shown.serialNumber));
        QCOMPARE(line, want);
    }
    QCOMPARE(lines.at(3).at(6), texts().badgeClientDeleted() + u", "_s + texts().badgeNoLocation());
    if (!csv) {
        const Sheet sheet = readSheet(pathFor(file));
        QVERIFY(sheet.headerBold);
        QCOMPARE(sheet.frozen, u"A2"_s);
        QCOMPARE(sheet.formulas, 0);
        QCOMPARE(sheet.types.at(4).at(4), u"s"_s);
    }
}

void TestListExports::clientsAsShown_data() {
    machinesAsShown_data();
}

void TestListExports::clientsAsShown() {
    QFETCH(QString, language);
    QFETCH(QString, file);
    file.replace(u"machines"_s, u"clients"_s);
    setLanguage(language);
    m_server.on("GET", clientsPath, TestServer::Reply::json(200, clientsJson));
    m_server.on("GET", enumsPath, TestServer::Reply::json(200, R"({"site_locations":[]})"));
    m_server.on("GET", signatoriesPath, TestServer::Reply::json(200, R"({"signatories":[]})"));
    ClientsListController clients(m_api.get());
    clients.loadClients();
    awaitLoad(clients);
    // The clients with badges (not the first one); by name from the last.
    clients.setBadgeFilter(true);
    clients.setSort({ClientSortKey::name, true});
    QCOMPARE(clients.clients()->count(), 2);

    SnackbarLog log;
    awaitTask(clients.exportListTask(pathFor(file)));
    QCOMPARE(log.messages, QStringList{texts().exportDone(2, file)});
    const QList<QStringList> lines = readBack(pathFor(file));
    QCOMPARE(lines.first(),
             (QStringList{texts().nameLabel(), texts().sortCustomerId(), u"Email"_s, texts().phone(),
                          texts().address(), u"Latitude"_s, u"Longitude"_s, texts().sortProblems()}));
    const bool csv = file.endsWith(u".csv"_s);
    const bool french = language.startsWith(u"fr"_s);
    const QString gps = clientIssueText(ClientIssue::gpsMissing, texts());
    const QString phone = clientIssueText(ClientIssue::phoneMissing, texts());
    const QString email = clientIssueText(ClientIssue::emailMissing, texts());
    QCOMPARE(lines.mid(1), (QList<QStringList>{
                               {u"Brasserie; \"Chez Nous\""_s, u"C3"_s, u""_s, u"02"_s, u"2 rue B"_s,
                                csv && french ? u"-3,5"_s : u"-3.5"_s, u"0"_s, email},
                               {u"Bistro"_s, u"C2"_s, u""_s, u""_s, u""_s, u""_s, u""_s,
                                gps + u", "_s + phone + u", "_s + email},
                           }));
    QCOMPARE(lines.at(1).at(0), clients.clients()->recordAt(0).name);
    if (!csv)
        QCOMPARE(readSheet(pathFor(file)).types.at(1).mid(5, 2), (QStringList{u"n"_s, u"n"_s}));

    // The whole list, its first client's formula-looking name and two-line address kept.
    clients.setBadgeFilter(false);
    clients.setSort({});
    awaitTask(clients.exportListTask(pathFor(file)));
    const QList<QStringList> all = readBack(pathFor(file));
    QCOMPARE(all.size(), 4);
    QCOMPARE(all.at(1).mid(0, 5),
             (QStringList{csv ? u"'=HYPERLINK(\"x\")"_s : u"=HYPERLINK(\"x\")"_s, u"C1"_s, u"a@acme.test"_s,
                          u"01 23 45 67 89"_s, u"1 rue A\nBâtiment B"_s}));
    if (!csv)
        QCOMPARE(readSheet(pathFor(file)).formulas, 0);
}

void TestListExports::visitsOfEveryPage_data() {
    machinesAsShown_data();
}

void TestListExports::visitsOfEveryPage() {
    QFETCH(QString, language);
    QFETCH(QString, file);
    file.replace(u"machines"_s, u"visits"_s);
    setLanguage(language);
    m_server.on("GET", clientsPath, TestServer::Reply::json(200, machineClientsJson));
    m_server.on("GET", machinesPath, TestServer::Reply::json(200, machinesJson));
    m_server.on("GET", visitsPath, [](const TestServer::Request &request) {
        const QUrlQuery query(QString::fromUtf8(request.query()));
        // Every page of the export is asked with the filter of the list.
        if (query.queryItemValue(u"limit"_s) != u"20"_s && query.queryItemValue(u"customer_id"_s) != u"C1"_s)
            return TestServer::Reply::json(400, R"({"detail":"no filter"})");
        return TestServer::Reply::json(200, visitsPage(query));
    });
    VisitsListController visits(m_api.get());
    awaitTask(visits.loadDataTask());
    visits.onClientChanged(u"C1"_s);
    QTRY_VERIFY(!visits.isLoading());
    m_server.clearLog();

    SnackbarLog log;
    awaitTask(visits.exportListTask(pathFor(file)));
    QCOMPARE(log.messages, QStringList{texts().exportDone(visitCount / 3, file)});
    // Pages from where the server stopped, until the total is in.
    QStringList offsets;
    for (const TestServer::Request &request : m_server.requestsTo("GET", visitsPath)) {
        const QUrlQuery query(QString::fromUtf8(request.query()));
        if (query.queryItemValue(u"limit"_s) == QString::number(VisitsListController::exportPageSize))
            offsets << query.queryItemValue(u"offset"_s);
    }
    QCOMPARE(offsets, (QStringList{u"0"_s, u"200"_s, u"400"_s}));

    const QList<QStringList> lines = readBack(pathFor(file));
    QCOMPARE(lines.size(), 1 + visitCount / 3);
    QCOMPARE(lines.first(),
             (QStringList{texts().columnDateTime(), u"Client"_s, texts().columnSerialNumbers(),
                          texts().technician(), texts().columnInterventionTypes(), texts().columnReport()}));
    const bool csv = file.endsWith(u".csv"_s);
    // The UTC date shows its fields as the list does; a date that does not parse stays a text.
    QCOMPARE(lines.at(1),
             (QStringList{csv ? u"2025-03-14 09:05:00"_s : u"2025-03-14T09:05:00.000"_s, u"Café du Port"_s,
                          u"S-0, S-1, S-2"_s, u"Zoé"_s, u"Maintenance, Repair"_s, texts().yes()}));
    QCOMPARE(lines.at(2).value(0), u"soon"_s);
    QCOMPARE(lines.at(2).value(5), texts().no());
    // The report over the server's pages is one row.
    QCOMPARE(lines.at(1 + 66).value(2), u"S-198, S-199, S-200"_s);
    QCOMPARE(lines.at(1 + 66).value(0), csv ? u"2025-01-04 02:00:00"_s : u"2025-01-04T02:00:00.000"_s);
    if (!csv) {
        const Sheet sheet = readSheet(pathFor(file));
        QCOMPARE(sheet.types.at(1).at(0), u"d"_s);
        QCOMPARE(sheet.types.at(2).at(0), u"s"_s);
    }
}

void TestListExports::visitsFetchFailedOrCancelled_data() {
    QTest::addColumn<bool>("cancel");
    QTest::newRow("the second page fails") << false;
    QTest::newRow("cancelled while the second page comes") << true;
}

void TestListExports::visitsFetchFailedOrCancelled() {
    QFETCH(bool, cancel);
    m_server.on("GET", clientsPath, TestServer::Reply::json(200, machineClientsJson));
    m_server.on("GET", machinesPath, TestServer::Reply::json(200, machinesJson));
    m_server.on("GET", visitsPath, [cancel](const TestServer::Request &request) {
        const QUrlQuery query(QString::fromUtf8(request.query()));
        if (query.queryItemValue(u"offset"_s) != u"0"_s)
            return cancel ? TestServer::Reply::json(200, visitsPage(query), 400)
                          : TestServer::Reply::json(500, R"({"detail":"database locked"})", 400);
        return TestServer::Reply::json(200, visitsPage(query));
    });
    VisitsListController visits(m_api.get());
    awaitTask(visits.loadDataTask());

    SnackbarLog log;
    ListExport *exporting = visits.listExport();
    bool done = false;
    [](VisitsListController &visits, QString path, bool &done) -> QCoro::Task<> {
        co_await visits.exportListTask(path);
        done = true;
    }(visits, pathFor(u"visits.xlsx"_s), done);
    // The first page's share of the bar once it is in.
    QTRY_VERIFY(exporting->progress() > 0);
    QVERIFY(exporting->progress() < 0.8);
    if (cancel)
        exporting->cancel();
    QTRY_VERIFY_WITH_TIMEOUT(done, 10000);
    QVERIFY(!exporting->isRunning());
    QCOMPARE(log.messages.size(), 1);
    if (cancel)
        QCOMPARE(log.messages.first(), texts().exportCancelled());
    else
        QVERIFY2(log.messages.first().startsWith(u"Error: "_s), qPrintable(log.messages.first()));
    QCOMPARE(filesLeft(), QStringList());
}

QTEST_GUILESS_MAIN(TestListExports)
#include "tst_list_exports.moc"
