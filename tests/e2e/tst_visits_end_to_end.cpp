// The visit history of the real app under Xvfb against the stand-in servers, started as a
// separate process on free loopback ports in demo mode: the history opened from the workspace,
// the first report that has a PDF selected on its card, the save dialog asked for (and closed),
// the report saved into a temporary folder, and the file written being the stand-in's PDF.

#include "standin_process.h"
#include "app.h"
#include "await_task.h"
#include "core/config/environment.h"
#include "features/dashboard/controllers/dashboard_controller.h"
#include "features/visits/controllers/visits_list_controller.h"
#include "test_environment.h"
#include "ui_helpers.h"

#include <QFile>
#include <QProcess>
#include <QQmlApplicationEngine>
#include <QSignalSpy>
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

    // "Save as...": the dialog is asked for with the report's name; the place is chosen here.
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    visits->setFolders({.temporary = folder.path(), .downloads = folder.path(), .documents = {}});
    QSignalSpy dialog(visits, &VisitsListController::saveDialogRequested);
    // The button's own action (in a small window the button may sit below the panel's fold).
    visits->requestSaveReport();
    QTRY_COMPARE(dialog.size(), 1);
    const QString name = dialog.first().at(0).toString();
    QVERIFY2(name.endsWith(u"_zrv.pdf"_s) || name.startsWith(u"rapport_"_s), qPrintable(name));
    if (QObject *fileDialog = window->findChild<QObject *>(u"saveReportDialog"_s))
        QMetaObject::invokeMethod(fileDialog, "reject");
    const QString path = folder.path() + u'/' + name;
    visits->saveReport(path);
    QTRY_VERIFY_WITH_TIMEOUT(!visits->isReportBusy() && QFile::exists(path), 20000);
    QTRY_COMPARE(Ui::text(window, u"snackbarText"_s), u"Report saved: "_s + path);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    QVERIFY2(bytes.startsWith("%PDF"), bytes.left(16).constData());
    QVERIFY(bytes.size() > 200);
}

QTEST_MAIN(TestVisitsEndToEnd)
#include "tst_visits_end_to_end.moc"
