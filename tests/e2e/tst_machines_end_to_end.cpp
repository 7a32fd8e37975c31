// The machines path of the real app under Xvfb against the stand-in servers, started as a
// separate process on free loopback ports in demo mode: a machine created with a temporary
// serial through the dashboard's "New machine", the dashboard's temporary-serial badge going
// up, a real serial reported for it by the stand-in's administrator command, the machine
// opened in the machine form, "Apply" and save, and the stand-in's export showing the machine
// under its real serial with nothing pending.

#include "app.h"
#include "await_task.h"
#include "core/config/environment.h"
#include "core/service_registry.h"
#include "dashboard_steps.h"
#include "features/dashboard/controllers/dashboard_controller.h"
#include "features/machines/models/machine_value.h"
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

const QString realSerial = u"SN-E2E-4242"_s;

QQuickItem *childNamed(QQuickItem *item, const QString &name) {
    if (!item)
        return nullptr;
    for (QQuickItem *child : item->childItems()) {
        if (child->objectName() == name)
            return child;
        if (QQuickItem *found = childNamed(child, name))
            return found;
    }
    return nullptr;
}

} // namespace

class TestMachinesEndToEnd : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void temporarySerialReportedThenApplied();

private:
    // The count of the machines card's temporary-serial badge; 0 when it has none.
    int temporaryBadgeCount(QQuickWindow *window);
    std::vector<Machine> machines();
    int runStandin(const QStringList &arguments, QString *output);

    QTemporaryDir m_data;
    QProcess m_standin;
    QByteArray m_environment;
    std::unique_ptr<QQmlApplicationEngine> m_engine;
};

void TestMachinesEndToEnd::initTestCase() {
    TestEnvironment::isolatePreferences();
    QVERIFY(m_data.isValid());
    m_environment = StandinProcess::serve(m_standin, QStringLiteral(ZELK_STANDIN_EXECUTABLE), m_data.path());
    QVERIFY2(!m_environment.isEmpty(), "the stand-in did not start");
}

void TestMachinesEndToEnd::cleanupTestCase() {
    m_engine.reset();
    ZelkFleetApp::shutdown();
    StandinProcess::stop(m_standin);
}

int TestMachinesEndToEnd::temporaryBadgeCount(QQuickWindow *window) {
    QQuickItem *card = Ui::find(window, u"machinesCard"_s);
    for (int i = 0; card && i < 5; ++i) {
        QQuickItem *badge = childNamed(card, u"statCardBadge_"_s + QString::number(i));
        if (badge && badge->property("toolTip").toString().contains(u"temporary serial"_s))
            return badge->property("count").toInt();
    }
    return 0;
}

std::vector<Machine> TestMachinesEndToEnd::machines() {
    return awaitTask(ServiceRegistry::instance().find<ApiService>()->getMachines());
}

int TestMachinesEndToEnd::runStandin(const QStringList &arguments, QString *output) {
    QProcess process;
    process.start(QStringLiteral(ZELK_STANDIN_EXECUTABLE),
                  arguments + QStringList{u"--data"_s, m_data.path()});
    if (!process.waitForFinished(30000))
        return -1;
    *output = QString::fromUtf8(process.readAllStandardOutput() + process.readAllStandardError());
    return process.exitCode();
}

void TestMachinesEndToEnd::temporarySerialReportedThenApplied() {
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
    QTRY_VERIFY_WITH_TIMEOUT(Ui::find(window, u"machinesCard"_s), 20000);
    const int temporaryBefore = temporaryBadgeCount(window);
    QSet<QString> serialsBefore;
    for (const Machine &machine : machines())
        serialsBefore.insert(machine.serialNumber);

    // "New machine" on the dashboard: the serial left to the server, the first client.
    createMachineFromTheDashboard(window);
    if (QTest::currentTestFailed())
        return;

    // Back on the dashboard, loaded anew: one more temporary serial.
    QTRY_VERIFY_WITH_TIMEOUT(Ui::find(window, u"machinesCard"_s), 20000);
    QTRY_COMPARE_WITH_TIMEOUT(temporaryBadgeCount(window), temporaryBefore + 1, 20000);
    std::optional<Machine> created;
    for (const Machine &machine : machines()) {
        if (!serialsBefore.contains(machine.serialNumber))
            created = machine;
    }
    QVERIFY(created);
    QVERIFY2(created->serialNumber.startsWith(u"uid:"_s), qPrintable(created->serialNumber));
    QVERIFY(!created->pendingSerial);

    // A technician's device reports the machine's real serial.
    QString output;
    QCOMPARE(runStandin({u"report-serial"_s, created->serialNumber, realSerial}, &output), 0);
    std::optional<Machine> reported;
    for (const Machine &machine : machines()) {
        if (machine.serialNumber == created->serialNumber)
            reported = machine;
    }
    QVERIFY(reported);
    QCOMPARE(reported->pendingSerial, std::optional<QString>(realSerial));

    // Opened in the machine form (the shell's navigation, as a list would open it): "Apply",
    // then save.
    auto *shell = window->findChild<DashboardController *>();
    QVERIFY(shell);
    shell->navigation()->navigateTo(DashboardController::MachineForm,
                                    QVariant::fromValue(MachineValue(*reported)));
    QTRY_VERIFY_WITH_TIMEOUT(Ui::find(window, u"pendingSerialBanner"_s), 20000);
    QCOMPARE(Ui::text(window, u"pendingSerialText"_s), u"Pending serial: "_s + realSerial);
    QVERIFY(Ui::click(window, u"applyPendingSerialButton"_s));
    QTRY_COMPARE(Ui::find(window, u"serialNumberField"_s)->property("text").toString(), realSerial);
    QVERIFY(Ui::click(window, u"machineFormSaveButton"_s));
    QTRY_VERIFY_WITH_TIMEOUT(Ui::find(window, u"machinesCard"_s), 20000);
    QTRY_COMPARE_WITH_TIMEOUT(temporaryBadgeCount(window), temporaryBefore, 20000);

    // The stand-in's export: the machine under its real serial, nothing pending, the temporary
    // serial kept as an alias.
    std::optional<Machine> renamed;
    bool temporaryLeft = false;
    for (const Machine &machine : machines()) {
        if (machine.serialNumber == realSerial)
            renamed = machine;
        temporaryLeft = temporaryLeft || machine.serialNumber == created->serialNumber;
    }
    QVERIFY(renamed);
    QVERIFY(!temporaryLeft);
    QVERIFY(!renamed->pendingSerial);
    QVERIFY(!renamed->pendingSince);
    QCOMPARE(renamed->customerId, created->customerId);
    QVERIFY(renamed->serialAliases &&
            std::find(renamed->serialAliases->begin(), renamed->serialAliases->end(),
                      created->serialNumber) != renamed->serialAliases->end());
}

QTEST_MAIN(TestMachinesEndToEnd)
#include "tst_machines_end_to_end.moc"
