// The real app under Xvfb against the stand-in servers (demo mode): the clients list, the
// machines list and the visit history exported through the save dialog, as a workbook and as CSV
// (chosen as the file type, the name typed without extension), in English and in French, each
// file read back as another program reads it and compared with what the list shows.

#include "app.h"
#include "await_task.h"
#include "core/config/environment.h"
#include "core/widgets/file_dialogs.h"
#include "exported_files.h"
#include "features/clients/controllers/clients_list_controller.h"
#include "features/dashboard/controllers/dashboard_controller.h"
#include "features/machines/controllers/machines_list_controller.h"
#include "features/visits/controllers/visits_list_controller.h"
#include "l10n/app_localizations.h"
#include "l10n/localization.h"
#include "standin_process.h"
#include "test_environment.h"
#include "ui_helpers.h"

#include <QComboBox>
#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>
#include <QQmlApplicationEngine>
#include <QTemporaryDir>
#include <QtQml/qqmlextensionplugin.h>
#include <QtTest>

Q_IMPORT_QML_PLUGIN(ZelkFleetPlugin)
Q_IMPORT_QML_PLUGIN(ZelkSharedPlugin)

using namespace Qt::StringLiterals;

namespace {

const AppLocalizations &texts() {
    return *Localization::instance()->app();
}

// The CSV separator of the interface's language.
QChar separator() {
    return texts().localeName().startsWith(u"fr"_s) ? u';' : u',';
}

// What a list model shows in row under role.
QString shown(QAbstractItemModel *model, int row, const QByteArray &role) {
    return model->data(model->index(row, 0), model->roleNames().key(role)).toString();
}

// The CSV file type in the save dialog's list, as the keyboard chooses it.
void chooseCsv(QFileDialog *dialog) {
    auto *types = dialog->findChild<QComboBox *>(u"fileTypeCombo"_s);
    QVERIFY(types);
    types->setFocus();
    QTest::keyClick(types, Qt::Key_Down);
    QCOMPARE(dialog->selectedNameFilter(), texts().exportCsvFilter());
}

// A CSV date-time ("2025-03-14 09:05:00") or a workbook's ("2025-03-14T09:05:00.000") as the
// list writes it (14/03/2025 09:05); another text unchanged.
QString asListed(const QString &cell) {
    for (const QString &format : {u"yyyy-MM-dd HH:mm:ss"_s, u"yyyy-MM-ddTHH:mm:ss.zzz"_s}) {
        const QDateTime dateTime = QDateTime::fromString(cell, format);
        if (dateTime.isValid())
            return dateTime.toString(u"dd/MM/yyyy HH:mm"_s);
    }
    return cell;
}

} // namespace

class TestExportEndToEnd : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void eachListAsShown_data();
    void eachListAsShown();

private:
    // Exports the list on screen through its header button and the save dialog, in the language
    // and format given, to name with the format's extension; lines: the lines of the file written.
    // The snackbar then names the file and its rows: rows of them, or (-1) as many as were written.
    void exportShownList(const QString &name, bool csv, int rows, QList<QStringList> &lines);

    QTemporaryDir m_data;
    QTemporaryDir m_files;
    QProcess m_standin;
    QByteArray m_environment;
    std::unique_ptr<QQmlApplicationEngine> m_engine;
    QQuickWindow *m_window = nullptr;
    DashboardController *m_shell = nullptr;
};

void TestExportEndToEnd::initTestCase() {
    TestEnvironment::isolatePreferences();
    QVERIFY(m_data.isValid() && m_files.isValid());
    m_environment = StandinProcess::serve(m_standin, QStringLiteral(ZELK_STANDIN_EXECUTABLE), m_data.path());
    QVERIFY2(!m_environment.isEmpty(), "the stand-in did not start");
    awaitTask(ZelkFleetApp::initialize(Environment::parse(m_environment),
                                       CredentialStore(TestEnvironment::uniqueKeychainService())));
    m_engine = std::make_unique<QQmlApplicationEngine>();
    m_engine->addImportPath(u"qrc:/"_s);
    ZelkFleetApp::show(*m_engine);
    QVERIFY(!m_engine->rootObjects().isEmpty());
    m_window = qobject_cast<QQuickWindow *>(m_engine->rootObjects().first());
    QVERIFY(m_window && QTest::qWaitForWindowExposed(m_window));
    QTRY_VERIFY_WITH_TIMEOUT(Ui::find(m_window, u"dashboardScreen"_s), 30000);
    m_shell = m_window->findChild<DashboardController *>();
    QVERIFY(m_shell);
}

void TestExportEndToEnd::cleanupTestCase() {
    m_engine.reset();
    ZelkFleetApp::shutdown();
    StandinProcess::stop(m_standin);
}

void TestExportEndToEnd::init() {
    for (const QString &file : QDir(m_files.path()).entryList(QDir::Files | QDir::Hidden))
        QFile::remove(m_files.filePath(file));
}

void TestExportEndToEnd::exportShownList(const QString &name, bool csv, int rows, QList<QStringList> &lines) {
    QTRY_VERIFY_WITH_TIMEOUT(
        Ui::find(m_window, u"exportButton"_s) && Ui::find(m_window, u"exportButton"_s)->isEnabled(), 20000);
    for (ListExport *exporting : m_window->findChildren<ListExport *>())
        exporting->setStartFolder(m_files.path());
    QVERIFY(Ui::click(m_window, u"exportButton"_s));
    QFileDialog *dialog = Ui::fileDialog(FileDialogs::saveFileDialogName);
    QVERIFY(dialog);
    if (csv)
        chooseCsv(dialog);
    QVERIFY(Ui::typeIntoFileDialogAndAccept(dialog, name));
    const QString file = name + (csv ? u".csv"_s : u".xlsx"_s);
    const QString path = m_files.filePath(file);
    QTRY_VERIFY_WITH_TIMEOUT(!m_window->findChild<ListExport *>()->isRunning() &&
                                 Ui::text(m_window, u"snackbarText"_s).contains(file),
                             20000);
    lines = csv ? ExportedFiles::readCsvFile(path, separator()) : ExportedFiles::readXlsxRows(path);
    QCOMPARE(Ui::text(m_window, u"snackbarText"_s),
             texts().exportDone(rows < 0 ? lines.size() - 1 : rows, file));
}

void TestExportEndToEnd::eachListAsShown_data() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<bool>("csv");
    QTest::newRow("workbook, English") << u"en-US"_s << false;
    QTest::newRow("CSV, English") << u"en-US"_s << true;
    QTest::newRow("workbook, French") << u"fr-FR"_s << false;
    QTest::newRow("CSV, French") << u"fr-FR"_s << true;
}

void TestExportEndToEnd::eachListAsShown() {
    QFETCH(QString, language);
    QFETCH(bool, csv);
    Localization::instance()->setPreferredLanguages({language});

    // The clients: each row's name and customer ID as its card, in the list's order.
    m_shell->selectFromSidebar(DashboardController::Clients);
    QTRY_VERIFY_WITH_TIMEOUT(m_window->findChild<ClientsListController *>(), 20000);
    auto *clients = m_window->findChild<ClientsListController *>();
    QTRY_VERIFY_WITH_TIMEOUT(!clients->isLoading() && clients->clients()->count() > 0, 20000);
    const int clientRows = clients->clients()->count();
    QList<QStringList> lines;
    exportShownList(u"clients"_s, csv, clientRows, lines);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(lines.size(), 1 + clientRows);
    QCOMPARE(lines.first().value(0), texts().nameLabel());
    for (int row = 0; row < clientRows; ++row) {
        QCOMPARE(lines.at(row + 1).value(0), shown(clients->clients(), row, "name"));
        QCOMPARE(lines.at(row + 1).value(1), shown(clients->clients(), row, "customerId"));
    }

    // The machines: serial, title (type and serial) and subtitle (client and location) as each card.
    m_shell->selectFromSidebar(DashboardController::Machines);
    QTRY_VERIFY_WITH_TIMEOUT(m_window->findChild<MachinesListController *>(), 20000);
    auto *machines = m_window->findChild<MachinesListController *>();
    QTRY_VERIFY_WITH_TIMEOUT(!machines->isLoading() && machines->machines()->count() > 0, 20000);
    const int machineRows = machines->machines()->count();
    exportShownList(u"machines"_s, csv, machineRows, lines);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(lines.size(), 1 + machineRows);
    QCOMPARE(lines.first().value(0), texts().serialNumber());
    int withProblems = 0;
    for (int row = 0; row < machineRows; ++row) {
        const QStringList line = lines.at(row + 1);
        QCOMPARE(line.value(0), shown(machines->machines(), row, "serialNumber"));
        const QString type = line.value(4);
        QCOMPARE(type.isEmpty() ? line.value(0) : type + u" – "_s + line.value(0),
                 shown(machines->machines(), row, "title"));
        QStringList subtitle;
        const QString client = line.value(2).isEmpty() ? line.value(3) : line.value(2);
        for (const QString &part : {client, line.value(5)}) {
            if (!part.isEmpty())
                subtitle << part;
        }
        QCOMPARE(subtitle.join(u" • "_s), shown(machines->machines(), row, "subtitle"));
        // A row shows a badge exactly when it has problems written.
        const bool badge = !shown(machines->machines(), row, "criticalLabel").isEmpty() ||
                           !shown(machines->machines(), row, "frictionLabel").isEmpty() ||
                           !shown(machines->machines(), row, "comfortLabel").isEmpty();
        QCOMPARE(!line.value(6).isEmpty(), badge);
        withProblems += badge;
    }
    QVERIFY2(withProblems > 0, "the demo data has machines with problems");

    // The visit history: every visit of every page, the reports of the first page as its cards.
    m_shell->selectFromSidebar(DashboardController::Visits);
    QTRY_VERIFY_WITH_TIMEOUT(m_window->findChild<VisitsListController *>(), 20000);
    auto *visits = m_window->findChild<VisitsListController *>();
    QTRY_VERIFY_WITH_TIMEOUT(!visits->isLoading() && visits->groups()->count() > 0, 20000);
    // The rows are the reports of all pages: their number is known once they are written.
    exportShownList(u"visits"_s, csv, -1, lines);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(lines.first().value(0), texts().columnDateTime());
    qsizetype serials = 0;
    for (qsizetype row = 1; row < lines.size(); ++row)
        serials += lines.at(row).value(2).split(u", "_s).size();
    QCOMPARE(serials, qsizetype(visits->total()));
    // The page's last report may go on over the next page: the file has it whole.
    for (int row = 0; row < visits->groups()->count() - 1; ++row) {
        const QStringList line = lines.at(row + 1);
        QCOMPARE(asListed(line.value(0)), shown(visits->groups(), row, "dateTimeText"));
        QCOMPARE(line.value(1), shown(visits->groups(), row, "customerName"));
        QCOMPARE(line.value(3), shown(visits->groups(), row, "technicianName"));
        QCOMPARE(line.value(4), shown(visits->groups(), row, "interventionText"));
    }
}

QTEST_MAIN(TestExportEndToEnd)
#include "tst_export_end_to_end.moc"
