// The real app under Xvfb against the stand-in servers, started as a separate process on free
// loopback ports in demo mode: the first start pairs and opens the workspace, the key it got
// opens the main server, and a second start goes straight to the workspace.

#include "ui_helpers.h"
#include "app.h"
#include "await_task.h"
#include "core/config/environment.h"
#include "core/service_registry.h"
#include "services/api_service.h"
#include "test_environment.h"

#include <QProcess>
#include <QQmlApplicationEngine>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtQml/qqmlextensionplugin.h>
#include <QtTest>

Q_IMPORT_QML_PLUGIN(ZelkFleetPlugin)
Q_IMPORT_QML_PLUGIN(ZelkSharedPlugin)

using namespace Qt::StringLiterals;

class TestEndToEnd : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();
    void firstStartPairsAndOpensTheWorkspace();
    void theClaimedKeyOpensTheMainServer();
    void secondStartDoesNotPairAgain();

private:
    QQuickWindow *startApp();

    QTemporaryDir m_data;
    QProcess m_standin;
    QByteArray m_environment;
    QString m_keychain;
    std::unique_ptr<QQmlApplicationEngine> m_engine;
    QStringList m_routesVisited;
};

void TestEndToEnd::initTestCase() {
    TestEnvironment::isolatePreferences();
    m_keychain = TestEnvironment::uniqueKeychainService();
    QVERIFY(m_data.isValid());
    m_standin.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_standin.start(QStringLiteral(ZELK_STANDIN_EXECUTABLE),
                    {u"serve"_s, u"--data"_s, m_data.path(), u"--main-port"_s, u"0"_s, u"--activation-port"_s,
                     u"0"_s, u"--demo"_s});
    QVERIFY(m_standin.waitForStarted());
    static const QRegularExpression ready(u"ZELK_STANDIN_READY activation_port=(\\d+) main_port=(\\d+)"_s);
    QRegularExpressionMatch match;
    QTRY_VERIFY_WITH_TIMEOUT((match = ready.match(QString::fromUtf8(m_standin.peek(4096)))).hasMatch(),
                             30000);
    m_environment = "ZRV_BASE_URL=http://127.0.0.1:" + match.captured(1).toUtf8() +
                    "\nZELK_LEDGER_API_URL=http://127.0.0.1:" + match.captured(2).toUtf8() + "/api\n";
    connect(Navigator::instance(), &Navigator::stackChanged, this,
            [this] { m_routesVisited.append(Navigator::instance()->stack().value(0)); });
}

void TestEndToEnd::cleanupTestCase() {
    m_standin.terminate();
    if (!m_standin.waitForFinished(5000))
        m_standin.kill();
}

void TestEndToEnd::cleanup() {
    m_engine.reset();
    ZelkFleetApp::shutdown();
}

QQuickWindow *TestEndToEnd::startApp() {
    m_routesVisited.clear();
    awaitTask(ZelkFleetApp::initialize(Environment::parse(m_environment), CredentialStore(m_keychain)));
    m_engine = std::make_unique<QQmlApplicationEngine>();
    m_engine->addImportPath(u"qrc:/"_s);
    ZelkFleetApp::show(*m_engine);
    auto *window = m_engine->rootObjects().isEmpty()
                       ? nullptr
                       : qobject_cast<QQuickWindow *>(m_engine->rootObjects().first());
    if (window && !QTest::qWaitForWindowExposed(window))
        return nullptr;
    return window;
}

void TestEndToEnd::firstStartPairsAndOpensTheWorkspace() {
    QQuickWindow *window = startApp();
    QVERIFY(window);
    QTRY_VERIFY_WITH_TIMEOUT(Ui::text(window, u"pairingCode"_s).size() == 7, 10000); // "ABC 234"
    // The stand-in's demo mode approves the code after a few seconds.
    QTRY_VERIFY_WITH_TIMEOUT(Ui::find(window, u"dashboardScreen"_s), 30000);
    QCOMPARE(Ui::text(window, u"employeeName"_s), u"Marie Dupont"_s);
    QCOMPARE(m_routesVisited, (QStringList{u"/"_s, u"/pairing"_s, u"/dashboard"_s}));
}

void TestEndToEnd::theClaimedKeyOpensTheMainServer() {
    QVERIFY(startApp());
    auto *api = ServiceRegistry::instance().find<ApiService>();
    QVERIFY(api->hasApiKey());
    const JsonValue::Object clients = awaitTask(api->objectRead("/clients/export"));
    const JsonValue *list = findMember(clients, u"clients");
    QVERIFY(list && list->isArray());
    QVERIFY(list->toArray().size() >= 30); // the demo operator's clients
}

void TestEndToEnd::secondStartDoesNotPairAgain() {
    QQuickWindow *window = startApp();
    QVERIFY(window);
    QTRY_VERIFY(Ui::find(window, u"dashboardScreen"_s));
    QCOMPARE(m_routesVisited, (QStringList{u"/"_s, u"/dashboard"_s}));
    QCOMPARE(Ui::text(window, u"employeeName"_s), u"Marie Dupont"_s);
}

QTEST_MAIN(TestEndToEnd)
#include "tst_end_to_end.moc"
