// A create whose answer is lost, end to end: the real app under Xvfb talks to the stand-in's
// main server through a loopback relay that passes every request on and every answer back,
// except the answer to the first machine create, which it drops after the stand-in has stored
// the machine. The app shows the connection failure, loads the form's lists again with the
// form as it was typed, and a second "Create" sends the same Idempotency-Key: the stand-in
// answers with its first answer and the fleet holds one new machine, not two. A new form then
// sends a new key, and makes a new machine.

#include "app.h"
#include "await_task.h"
#include "core/config/environment.h"
#include "core/service_registry.h"
#include "dashboard_steps.h"
#include "l10n/localization.h"
#include "services/api_service.h"
#include "standin_process.h"
#include "test_environment.h"
#include "test_server.h"
#include "ui_helpers.h"

#include <QProcess>
#include <QQmlApplicationEngine>
#include <QRegularExpression>
#include <QSet>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QtQml/qqmlextensionplugin.h>
#include <QtTest>

Q_IMPORT_QML_PLUGIN(ZelkFleetPlugin)
Q_IMPORT_QML_PLUGIN(ZelkSharedPlugin)

using namespace Qt::StringLiterals;

namespace {

const QByteArray machinesPath = "/api/admin/machines";

// The request passed on to the stand-in's main server as it came, and the stand-in's whole
// answer as it was sent back; empty when the stand-in did not answer.
QByteArray relay(quint16 port, const TestServer::Request &request) {
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, port);
    if (!socket.waitForConnected(5000))
        return {};
    QByteArray message = request.method + ' ' + request.target + " HTTP/1.1\r\n";
    for (const auto &[name, value] : request.headers)
        message += name + ": " + value + "\r\n";
    socket.write(message + "\r\n" + request.body);

    // Read up to the end of the body its Content-Length announces (or the close).
    QByteArray answer;
    for (;;) {
        const qsizetype headEnd = answer.indexOf("\r\n\r\n");
        if (headEnd >= 0) {
            static const QRegularExpression length(u"(?im)^content-length:\\s*(\\d+)"_s);
            const QRegularExpressionMatch match = length.match(QString::fromLatin1(answer.left(headEnd)));
            if (match.hasMatch() && answer.size() >= headEnd + 4 + match.captured(1).toLongLong())
                return answer;
        }
        if (!socket.waitForReadyRead(10000))
            return answer;
        answer += socket.readAll();
    }
}

} // namespace

class TestLostAnswerEndToEnd : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void machineCreatedOnceThoughItsAnswerWasLost();

private:
    QQuickWindow *startApp();
    // The stand-in's machines, as the app reads them.
    QSet<QString> serials();
    // The dashboard's "New machine", for the first client, the serial left to the server; then
    // "Create".

    QTemporaryDir m_data;
    QProcess m_standin;
    QByteArray m_environment;
    TestServer m_relay;
    quint16 m_mainPort = 0;
    bool m_dropNextCreateAnswer = false;
    QList<QByteArray> m_createAnswers; // what the stand-in answered to each create
    std::unique_ptr<QQmlApplicationEngine> m_engine;
};

void TestLostAnswerEndToEnd::initTestCase() {
    TestEnvironment::isolatePreferences();
    QVERIFY(m_data.isValid());
    const QByteArray standin =
        StandinProcess::serve(m_standin, QStringLiteral(ZELK_STANDIN_EXECUTABLE), m_data.path());
    QVERIFY2(!standin.isEmpty(), "the stand-in did not start");
    const QRegularExpressionMatch ports =
        QRegularExpression(u"ZRV_BASE_URL=(\\S+)\\nZELK_LEDGER_API_URL=http://127.0.0.1:(\\d+)/api"_s)
            .match(QString::fromUtf8(standin));
    QVERIFY(ports.hasMatch());
    m_mainPort = quint16(ports.captured(2).toUInt());

    // The relay in front of the main server; the activation server is reached directly.
    QVERIFY(m_relay.listen());
    for (const QByteArray method : {"GET", "POST", "PUT", "DELETE"}) {
        m_relay.onPrefix(method, "/", [this](const TestServer::Request &request) {
            const QByteArray answer = relay(m_mainPort, request);
            if (request.method == "POST" && request.path() == machinesPath) {
                m_createAnswers.append(answer);
                if (std::exchange(m_dropNextCreateAnswer, false))
                    return TestServer::Reply::dropped(); // stored by the stand-in, its answer lost
            }
            return TestServer::Reply::raw(answer);
        });
    }
    m_environment = "ZRV_BASE_URL=" + ports.captured(1).toUtf8() +
                    "\nZELK_LEDGER_API_URL=" + m_relay.baseUrl().toUtf8() + "/api\n";
}

void TestLostAnswerEndToEnd::cleanupTestCase() {
    m_engine.reset();
    ZelkFleetApp::shutdown();
    StandinProcess::stop(m_standin);
}

QQuickWindow *TestLostAnswerEndToEnd::startApp() {
    awaitTask(ZelkFleetApp::initialize(Environment::parse(m_environment),
                                       CredentialStore(TestEnvironment::uniqueKeychainService())));
    m_engine = std::make_unique<QQmlApplicationEngine>();
    m_engine->addImportPath(u"qrc:/"_s);
    ZelkFleetApp::show(*m_engine);
    if (m_engine->rootObjects().isEmpty())
        return nullptr;
    auto *window = qobject_cast<QQuickWindow *>(m_engine->rootObjects().first());
    return window && QTest::qWaitForWindowExposed(window) ? window : nullptr;
}

QSet<QString> TestLostAnswerEndToEnd::serials() {
    QSet<QString> serials;
    for (const Machine &machine : awaitTask(ServiceRegistry::instance().find<ApiService>()->getMachines()))
        serials.insert(machine.serialNumber);
    return serials;
}

void TestLostAnswerEndToEnd::machineCreatedOnceThoughItsAnswerWasLost() {
    Localization::instance()->setPreferredLanguages({u"en-GB"_s});
    QQuickWindow *window = startApp();
    QVERIFY(window);
    // The stand-in's demo mode approves the pairing code.
    QTRY_VERIFY_WITH_TIMEOUT(Ui::find(window, u"dashboardScreen"_s), 30000);
    const QSet<QString> before = serials();

    // The first "Create": stored by the stand-in, its answer lost on the way back.
    m_dropNextCreateAnswer = true;
    m_relay.clearLog();
    createMachineFromTheDashboard(window);
    if (QTest::currentTestFailed())
        return;
    QTRY_COMPARE_WITH_TIMEOUT(Ui::text(window, u"snackbarText"_s),
                              u"The server is temporarily unavailable. Please try again."_s, 10000);
    QCOMPARE(m_createAnswers.size(), 1);
    QVERIFY2(m_createAnswers[0].startsWith("HTTP/1.1 201"), m_createAnswers[0].constData());
    const QSet<QString> afterFirst = serials();
    QCOMPARE(afterFirst.size(), before.size() + 1);
    const QString created = *(afterFirst - before).begin();
    QVERIFY2(created.startsWith(u"uid:"_s), qPrintable(created));

    // The form stays as it was typed, its lists loaded again.
    const auto loadsAfterTheCreate = [this] {
        const QList<TestServer::Request> &log = m_relay.requests();
        int loads = 0;
        bool created = false;
        for (const TestServer::Request &request : log) {
            created = created || (request.method == "POST" && request.path() == machinesPath);
            loads += created && request.method == "GET" && request.path() == "/api/enums/export";
        }
        return loads;
    };
    QTRY_COMPARE(loadsAfterTheCreate(), 1);
    // Shown again once that load's answers are read (on the worker thread) and applied.
    QTRY_VERIFY(Ui::find(window, u"machineForm"_s));
    QVERIFY(!Ui::find(window, u"serialNumberField"_s)->isEnabled());
    QVERIFY(!Ui::find(window, u"clientDropdown"_s)->property("displayText").toString().isEmpty());
    QVERIFY(Ui::saveScreenshot(window, QStringLiteral(ZELK_SCREENSHOT_DIR), u"machine-create-answer-lost"_s));

    // "Create" again: the same key, the stand-in's first answer, no second machine.
    QVERIFY(Ui::click(window, u"machineFormSaveButton"_s));
    QTRY_VERIFY_WITH_TIMEOUT(!Ui::find(window, u"machineForm"_s), 20000); // created: back to the dashboard
    const QList<TestServer::Request> sent = m_relay.requestsTo("POST", machinesPath);
    QCOMPARE(sent.size(), 2);
    QCOMPARE(sent[1].body, sent[0].body);
    QVERIFY(!sent[0].header("Idempotency-Key").isEmpty());
    QCOMPARE(sent[1].header("Idempotency-Key"), sent[0].header("Idempotency-Key"));
    QVERIFY2(m_createAnswers[1].contains("Idempotent-Replayed: true"), m_createAnswers[1].constData());
    QCOMPARE(m_createAnswers[1].mid(m_createAnswers[1].indexOf("\r\n\r\n")),
             m_createAnswers[0].mid(m_createAnswers[0].indexOf("\r\n\r\n")));
    QCOMPARE(serials(), afterFirst);

    // A new form for the same machine is another machine: a new key, made by the stand-in.
    createMachineFromTheDashboard(window);
    if (QTest::currentTestFailed())
        return;
    QTRY_COMPARE_WITH_TIMEOUT(m_relay.requestsTo("POST", machinesPath).size(), 3, 20000);
    const TestServer::Request third = m_relay.requestsTo("POST", machinesPath)[2];
    QCOMPARE(third.body, sent[0].body);
    QVERIFY(third.header("Idempotency-Key") != sent[0].header("Idempotency-Key"));
    QTRY_VERIFY_WITH_TIMEOUT(!Ui::find(window, u"machineForm"_s), 20000);
    const QSet<QString> afterThird = serials();
    QCOMPARE(afterThird.size(), afterFirst.size() + 1);
    QVERIFY(afterThird.contains(created + u":2"_s));
}

QTEST_MAIN(TestLostAnswerEndToEnd)
#include "tst_lost_answer_end_to_end.moc"
