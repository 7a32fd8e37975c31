// The recycle bin path of the real app under Xvfb against the stand-in servers, started as a
// separate process on free loopback ports in demo mode: a machine deleted from the machines
// list, found on the bin's machines tab and restored from there, back in the stand-in's export;
// then another machine deleted, its purge disabled while the demo's technician device is
// behind, enabled once the stand-in's administrator command has synchronised every device, and
// purged for good.

#include "standin_process.h"
#include "app.h"
#include "await_task.h"
#include "core/config/environment.h"
#include "core/service_registry.h"
#include "features/bin/controllers/bin_controller.h"
#include "features/machines/models/machine.h"
#include "services/api_service.h"
#include "test_environment.h"
#include "ui_helpers.h"

#include <QProcess>
#include <QQmlApplicationEngine>
#include <QTemporaryDir>
#include <QtQml/qqmlextensionplugin.h>
#include <QtTest>

Q_IMPORT_QML_PLUGIN(ZelkFleetPlugin)
Q_IMPORT_QML_PLUGIN(ZelkSharedPlugin)

using namespace Qt::StringLiterals;

namespace {

// The first visible item whose objectName starts with prefix, other than the one named except.
QQuickItem *firstWithPrefix(QQuickItem *item, const QString &prefix, const QString &except = {}) {
    for (QQuickItem *child : item->childItems()) {
        if (child->isVisible() && child->objectName().startsWith(prefix) && child->objectName() != except)
            return child;
        if (QQuickItem *found = firstWithPrefix(child, prefix, except))
            return found;
    }
    return nullptr;
}

QQuickItem *childNamed(QQuickItem *item, const QString &name) {
    for (QQuickItem *child : item->childItems()) {
        if (child->objectName() == name)
            return child;
        if (QQuickItem *found = childNamed(child, name))
            return found;
    }
    return nullptr;
}

} // namespace

class TestBinEndToEnd : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void deleteRestoreThenPurge();

private:
    // The machine of that serial in the stand-in's export, soft-deleted ones included.
    std::optional<Machine> machine(const QString &serial);
    int runStandin(const QStringList &arguments, QString *output);
    // Deletes the first machine the machines list shows, other than the one of that serial; its
    // serial number.
    QString deleteFirstListedMachine(const QString &except = {});
    // Opens the bin from the sidebar and selects its machines tab.
    bool openBinMachinesTab();
    // The card of that item on the bin's selected tab, scrolled into view.
    QQuickItem *binCard(const QString &id);
    // Clicks the button of that name on the card, then the dialog's confirming button.
    void clickAndConfirm(QQuickItem *card, const QString &button);

    QTemporaryDir m_data;
    QProcess m_standin;
    QByteArray m_environment;
    std::unique_ptr<QQmlApplicationEngine> m_engine;
    QQuickWindow *m_window = nullptr;
};

void TestBinEndToEnd::initTestCase() {
    TestEnvironment::isolatePreferences();
    QVERIFY(m_data.isValid());
    m_environment = StandinProcess::serve(m_standin, QStringLiteral(ZELK_STANDIN_EXECUTABLE), m_data.path());
    QVERIFY2(!m_environment.isEmpty(), "the stand-in did not start");
}

void TestBinEndToEnd::cleanupTestCase() {
    m_engine.reset();
    ZelkFleetApp::shutdown();
    StandinProcess::stop(m_standin);
}

std::optional<Machine> TestBinEndToEnd::machine(const QString &serial) {
    for (const Machine &machine : awaitTask(ServiceRegistry::instance().find<ApiService>()->getMachines())) {
        if (machine.serialNumber == serial)
            return machine;
    }
    return std::nullopt;
}

int TestBinEndToEnd::runStandin(const QStringList &arguments, QString *output) {
    QProcess process;
    process.start(QStringLiteral(ZELK_STANDIN_EXECUTABLE), arguments + QStringList{u"--data"_s, m_data.path()});
    if (!process.waitForFinished(30000))
        return -1;
    *output = QString::fromUtf8(process.readAllStandardOutput() + process.readAllStandardError());
    return process.exitCode();
}

QString TestBinEndToEnd::deleteFirstListedMachine(const QString &except) {
    if (!Ui::click(m_window, u"navItem_2"_s))
        return QString();
    const QString skipped = u"machineCard_"_s + except;
    const auto card = [&] { return firstWithPrefix(m_window->contentItem(), u"machineCard_"_s, skipped); };
    if (!QTest::qWaitFor([&] { return card() != nullptr; }, 20000))
        return QString();
    const QString serial = card()->property("serialNumber").toString();
    Ui::clickItem(m_window, childNamed(card(), u"deleteMachineButton"_s));
    if (!QTest::qWaitFor([this] { return Ui::find(m_window, u"confirmButton"_s); }, 10000))
        return QString();
    Ui::click(m_window, u"confirmButton"_s);
    if (!QTest::qWaitFor([&] { return machine(serial) && machine(serial)->isDeleted(); }, 20000))
        return QString();
    // The question gone, so that it takes no click meant for the sidebar.
    if (!QTest::qWaitFor([this] { return !Ui::find(m_window, u"confirmButton"_s); }, 10000))
        return QString();
    return serial;
}

bool TestBinEndToEnd::openBinMachinesTab() {
    if (!Ui::click(m_window, u"navItem_11"_s))
        return false;
    if (!QTest::qWaitFor([this] { return Ui::find(m_window, u"binTab_4"_s) != nullptr; }, 20000))
        return false;
    return Ui::click(m_window, u"binTab_4"_s) &&
           QTest::qWaitFor([this] {
               auto *bin = m_window->findChild<BinController *>();
               return bin && bin->selectedTab() == 4;
           });
}

QQuickItem *TestBinEndToEnd::binCard(const QString &id) {
    const QString name = u"binItemCard_"_s + id;
    QQuickItem *list = Ui::find(m_window, u"binItemsList"_s);
    auto *controller = m_window->findChild<BinController *>();
    if (!list || !controller)
        return nullptr;
    for (int row = 0; row < int(controller->shownCards().size()); ++row) {
        if (controller->shownCards()[size_t(row)].item.id == id)
            QMetaObject::invokeMethod(list, "positionViewAtIndex", Q_ARG(int, row), Q_ARG(int, 1));
    }
    QQuickTest::qWaitForPolish(m_window);
    return Ui::find(m_window, name);
}

void TestBinEndToEnd::clickAndConfirm(QQuickItem *card, const QString &button) {
    QVERIFY(card);
    QQuickItem *target = childNamed(card, button);
    QVERIFY(target);
    QVERIFY(target->isEnabled());
    Ui::clickItem(m_window, target);
    QTRY_VERIFY(Ui::find(m_window, u"confirmButton"_s));
    QVERIFY(Ui::click(m_window, u"confirmButton"_s));
    QTRY_VERIFY(!Ui::find(m_window, u"confirmButton"_s));
}

void TestBinEndToEnd::deleteRestoreThenPurge() {
    // Start the app; the stand-in's demo mode approves its pairing code.
    awaitTask(ZelkFleetApp::initialize(Environment::parse(m_environment),
                                       CredentialStore(TestEnvironment::uniqueKeychainService())));
    m_engine = std::make_unique<QQmlApplicationEngine>();
    m_engine->addImportPath(u"qrc:/"_s);
    ZelkFleetApp::show(*m_engine);
    QVERIFY(!m_engine->rootObjects().isEmpty());
    m_window = qobject_cast<QQuickWindow *>(m_engine->rootObjects().first());
    QVERIFY(m_window && QTest::qWaitForWindowExposed(m_window));
    QTRY_VERIFY_WITH_TIMEOUT(Ui::find(m_window, u"dashboardScreen"_s), 30000);

    // Deleted in the machines list, found on the bin's machines tab.
    const QString serial = deleteFirstListedMachine();
    QVERIFY(!serial.isEmpty());
    QVERIFY(openBinMachinesTab());
    QTRY_VERIFY_WITH_TIMEOUT(binCard(serial), 10000);

    // Restored from there: active again, gone from the bin.
    clickAndConfirm(binCard(serial), u"restoreButton"_s);
    QTRY_VERIFY_WITH_TIMEOUT(machine(serial) && !machine(serial)->isDeleted(), 20000);
    QTRY_VERIFY_WITH_TIMEOUT(Ui::find(m_window, u"binTab_4"_s) && !binCard(serial), 20000);
    // The tab stays on the machines through the reload.
    auto *bin = m_window->findChild<BinController *>();
    QVERIFY(bin);
    QCOMPARE(bin->selectedTab(), 4);

    // Another machine deleted: its purge waits for the technician devices.
    const QString other = deleteFirstListedMachine(serial);
    QVERIFY(!other.isEmpty());
    QVERIFY(openBinMachinesTab());
    QTRY_VERIFY_WITH_TIMEOUT(binCard(other), 10000);
    QVERIFY(!childNamed(binCard(other), u"purgeButton"_s)->isEnabled());
    QVERIFY(childNamed(binCard(other), u"blockingDevicesChip"_s)->isVisible());

    QString output;
    QCOMPARE(runStandin({u"sync-device"_s, u"--all"_s}, &output), 0);
    QVERIFY(Ui::click(m_window, u"refreshButton"_s));
    QTRY_VERIFY_WITH_TIMEOUT(binCard(other) && childNamed(binCard(other), u"purgeButton"_s)->isEnabled(), 20000);
    QVERIFY(!childNamed(binCard(other), u"blockingDevicesChip"_s)->isVisible());
    clickAndConfirm(binCard(other), u"purgeButton"_s);
    QTRY_VERIFY_WITH_TIMEOUT(!machine(other), 20000);
    QTRY_VERIFY_WITH_TIMEOUT(Ui::find(m_window, u"binTab_4"_s) && !binCard(other), 20000);
    // The restored machine is untouched.
    QVERIFY(machine(serial) && !machine(serial)->isDeleted());
}

QTEST_MAIN(TestBinEndToEnd)
#include "tst_bin_end_to_end.moc"
