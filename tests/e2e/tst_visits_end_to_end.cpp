// The visit history of the real app under Xvfb against the stand-in servers, started as a
// separate process on free loopback ports in demo mode: the history opened from the workspace,
// the first report that has a PDF selected on its card; "Save as..." with its dialog cancelled
// (nothing written), then a name typed into it (the stand-in's PDF written there); and a report
// whose client has a name of 330 characters previewed.

#include "app.h"
#include "await_task.h"
#include "core/config/environment.h"
#include "core/widgets/file_dialogs.h"
#include "features/dashboard/controllers/dashboard_controller.h"
#include "features/visits/controllers/visits_list_controller.h"
#include "standin_process.h"
#include "test_environment.h"
#include "ui_helpers.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QQmlApplicationEngine>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtQml/qqmlextensionplugin.h>
#include <QtTest>

Q_IMPORT_QML_PLUGIN(ZelkFleetPlugin)
Q_IMPORT_QML_PLUGIN(ZelkSharedPlugin)

using namespace Qt::StringLiterals;

class TestVisitsEndToEnd : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void aReportSavedFromTheHistory();

private:
    QTemporaryDir m_data;
    QProcess m_standin;
    QByteArray m_environment;
    std::unique_ptr<QQmlApplicationEngine> m_engine;
};

void TestVisitsEndToEnd::initTestCase() {
    TestEnvironment::isolatePreferences();
    QVERIFY(m_data.isValid());
    m_environment = StandinProcess::serve(m_standin, QStringLiteral(ZELK_STANDIN_EXECUTABLE), m_data.path());
    QVERIFY2(!m_environment.isEmpty(), "the stand-in did not start");
}

void TestVisitsEndToEnd::cleanupTestCase() {
    m_engine.reset();
    ZelkFleetApp::shutdown();
    StandinProcess::stop(m_standin);
}

void TestVisitsEndToEnd::aReportSavedFromTheHistory() {
    // Start the app; the stand-in's demo mode approves its pairing code.
    awaitTask(ZelkFleetApp::initialize(Environment::parse(m_environment),
                                       CredentialStore(TestEnvironment::uniqueKeychainService())));
    m_engine = std::make_unique<QQmlApplicationEngine>();
    m_engine->addImportPath(u"qrc:/"_s);
    ZelkFleetApp::show(*m_engine);
    QVERIFY(!m_engine->rootObjects().isEmpty());
    auto *window = qobject_cast<QQuickWindow *>(m_engine->rootObjects().first());
    QVERIFY(window && QTest::qWaitForWindowExposed(window));
    QTRY_VERIFY_WITH_TIMEOUT(Ui::find(window, u"dashboardScreen"_s), 30000);

    // The visit history, as the sidebar opens it.
    auto *shell = window->findChild<DashboardController *>();
    QVERIFY(shell);
    shell->selectFromSidebar(DashboardController::Visits);
    QTRY_VERIFY_WITH_TIMEOUT(Ui::find(window, u"visitGroupCard_0"_s), 30000);
    auto *visits = window->findChild<VisitsListController *>();
    QVERIFY(visits);
    QVERIFY(visits->total() > 0);

    // The first report with a PDF on this page, selected by a click on its card.
    int row = -1;
    for (int i = 0; i < visits->groups()->count() && row < 0; ++i) {
        if (visits->groups()->recordAt(i).hasReport())
            row = i;
    }
    QVERIFY2(row >= 0, "no report with a PDF on the first page");
    QQuickItem *card = Ui::find(window, u"visitGroupCard_"_s + QString::number(row));
    QVERIFY(card);
    QTRY_VERIFY(Ui::click(window, u"visitGroupCard_"_s + QString::number(row)));
    QTRY_VERIFY(Ui::find(window, u"saveReportButton"_s));

    // "Save as...": the dialog proposes the report's name in the downloads folder; cancelled,
    // nothing is written.
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    visits->setFolders({.temporary = folder.path(), .downloads = folder.path(), .documents = {}});
    // The button's own action (in a small window the button may sit below the panel's fold).
    visits->requestSaveReport();
    QFileDialog *dialog = Ui::fileDialog(FileDialogs::saveFileDialogName);
    QVERIFY(dialog);
    const QString name = Ui::fileNameField(dialog)->text();
    QVERIFY2(name.endsWith(u"_zrv.pdf"_s) || name.startsWith(u"rapport_"_s), qPrintable(name));
    QVERIFY(Ui::cancelFileDialog(dialog));
    QTRY_VERIFY(!Ui::fileDialogShown(FileDialogs::saveFileDialogName));
    QTest::qWait(200);
    QVERIFY(QDir(folder.path()).isEmpty());

    // A name typed into the dialog: the stand-in's PDF is written there.
    visits->requestSaveReport();
    dialog = Ui::fileDialog(FileDialogs::saveFileDialogName);
    QVERIFY(dialog);
    QVERIFY(Ui::typeIntoFileDialogAndAccept(dialog, u"visit report.pdf"_s));
    const QString path = folder.path() + u"/visit report.pdf"_s;
    QTRY_VERIFY_WITH_TIMEOUT(!visits->isReportBusy() && QFile::exists(path), 20000);
    QTRY_COMPARE(Ui::text(window, u"snackbarText"_s), u"Report saved: "_s + path);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    QVERIFY2(bytes.startsWith("%PDF"), bytes.left(16).constData());
    QVERIFY(bytes.size() > 200);

    // A client of 330 characters: its report previews, under a name a file system takes.
    const Visit first = visits->groups()->recordAt(row).firstVisit();
    const QString longName = QString(u"Caf\u00e9 de la Gare et des Voyageurs "_s).repeated(10).left(330);
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, u"e2e"_s);
        db.setDatabaseName(m_data.filePath(u"zelk-standin.sqlite"_s));
        QVERIFY(db.open());
        QSqlQuery rename(db);
        rename.prepare(u"UPDATE visits SET customer_name = ? WHERE customer_id = ? AND visit_date = ?"_s);
        rename.addBindValue(longName);
        rename.addBindValue(first.customerId);
        rename.addBindValue(first.visitDate);
        QVERIFY2(rename.exec() && rename.numRowsAffected() > 0, qPrintable(rename.lastError().text()));
        db.close();
    }
    QSqlDatabase::removeDatabase(u"e2e"_s);
    visits->loadVisits();
    QTRY_VERIFY_WITH_TIMEOUT(!visits->isLoading(), 20000);
    int renamed = -1;
    for (int i = 0; i < visits->groups()->count() && renamed < 0; ++i) {
        if (visits->groups()->recordAt(i).customerName() == longName)
            renamed = i;
    }
    QVERIFY(renamed >= 0);
    visits->selectGroup(renamed);
    QList<QUrl> opened;
    visits->setFileOpener([&opened](const QUrl &url) {
        opened << url;
        return true;
    });
    visits->previewReport();
    QTRY_COMPARE_WITH_TIMEOUT(opened.size(), 1, 20000);
    const QFileInfo preview(opened.first().toLocalFile());
    QCOMPARE(preview.absolutePath(), QFileInfo(folder.path()).absoluteFilePath());
    QVERIFY(preview.fileName().toUtf8().size() <= 255);
    QVERIFY2(preview.fileName().contains(u"_caf-de-la-gare-et-des-voyageurs-caf-de-la-gare"_s),
             qPrintable(preview.fileName()));
    QFile previewed(preview.filePath());
    QVERIFY(previewed.open(QIODevice::ReadOnly));
    QVERIFY(previewed.readAll().startsWith("%PDF"));
    QVERIFY(!Ui::text(window, u"snackbarText"_s).startsWith(u"Error"_s));
}

QTEST_MAIN(TestVisitsEndToEnd)
#include "tst_visits_end_to_end.moc"
