// The zelk-standin executable as an administrator runs it: serving on free
// ports with a machine-readable line, and the approve, reject, sessions,
// sync-device, revoke and report-serial commands working against the running
// server.
#include "standin_test_support.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTcpServer>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace zelk::standin;
using namespace zelk::standin::test;

namespace {

// Sent by startSession and claim, which post JSON to the activation server without a key. Tests
// that need a key as well build their own list with both headers.
const QList<QPair<QByteArray, QByteArray>> JsonHeader = {{"Content-Type", "application/json"}};

// What one finished run left behind. The exit code starts at -1, a value no test expects, so a run
// that never finished fails a comparison with 0 as well as one with 1.
struct Command {
    int exitCode = -1;
    QString out;
    QString err;
};

} // namespace

// Runs the real executable in child processes and checks it from outside, by exit codes, printed
// text and HTTP replies. A typical test calls startServer, which reads the chosen ports from the
// server's output and fills m_activation and m_main, then opens a pairing session over HTTP,
// settles it with a second process through admin, and claims the API key that the main server
// accepts. Server and commands share nothing but the data folder m_dir, which both get as --data.
// That folder and the server process last for one test function or data row, so startServer has to
// come before any helper that sends a request.
class TestStandinExecutable : public QObject {
    Q_OBJECT

private:
    QTemporaryDir *m_dir = nullptr;
    // Stays null in tests that never call startServer, which cleanup has to allow for.
    QProcess *m_server = nullptr;
    // Reading from a QProcess removes the text from its buffer, so what was read is collected here
    // for later checks.
    QString m_serverOutput;
    // Scheme, host and port without a path, whereas m_main ends in /api. Paths given to send are
    // written to match.
    QString m_activation;
    QString m_main;
    StandinFixture m_http; // used only for its HTTP client

    // Blocks until the process ends, for at most 30 seconds. If it cannot start or does not end in
    // time, the untouched Command goes back with -1 and empty texts, and the QProcess destructor
    // kills whatever still runs.
    Command run(const QStringList &arguments) {
        QProcess process;
        process.start(QStringLiteral(ZELK_STANDIN_EXE), arguments);
        Command result;
        if (!process.waitForFinished(30000))
            return result;
        // After a crash the exit code means nothing, so -1 takes its place and cannot be mistaken
        // for an orderly refusal with 1.
        result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        result.out = QString::fromUtf8(process.readAllStandardOutput());
        result.err = QString::fromUtf8(process.readAllStandardError());
        return result;
    }
    // Takes the arguments by value because it adds to them. The data folder goes last, so the
    // command and its own arguments keep their positions.
    Command admin(QStringList arguments) {
        arguments << u"--data"_s << m_dir->path();
        return run(arguments);
    }
    bool startServer(const QStringList &extra) {
        m_server = new QProcess;
        // Keeps error output out of the text searched for the ready line. The pairing test reads
        // it separately at the end.
        m_server->setProcessChannelMode(QProcess::SeparateChannels);
        m_server->start(QStringLiteral(ZELK_STANDIN_EXE),
                        QStringList{u"--data"_s, m_dir->path(), u"--main-port"_s, u"0"_s,
                                    u"--activation-port"_s, u"0"_s} +
                            extra);
        // The multiline option lets ^ and $ match at each line, so the ready line is found among
        // whatever else the server prints.
        static const QRegularExpression ready(
            u"^ZELK_STANDIN_READY activation_port=(\\d+) main_port=(\\d+) address=(\\S+)$"_s,
            QRegularExpression::MultilineOption);
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < 60000) {
            // A wait that brings nothing within a second is no failure by itself, since the server
            // may still be filling its data. The loop gives up early when the process is gone too.
            if (!m_server->waitForReadyRead(1000) && m_server->state() == QProcess::NotRunning)
                return false;
            // A line can arrive in pieces, so the match runs over everything collected so far and
            // not over the latest piece.
            m_serverOutput += QString::fromUtf8(m_server->readAllStandardOutput());
            const auto match = ready.match(m_serverOutput);
            if (match.hasMatch()) {
                // An IPv6 address contains colons and needs brackets in a URL, or its last group
                // would run into the port.
                const QString host = match.captured(3).contains(u':') ? u"["_s + match.captured(3) + u"]"_s
                                                                      : match.captured(3);
                m_activation = u"http://"_s + host + u":"_s + match.captured(1);
                m_main = u"http://"_s + host + u":"_s + match.captured(2) + u"/api"_s;
                return true;
            }
        }
        return false;
    }
    // The returned object carries the session_id, claim_token and pairing_code that status, claim
    // and the approve command need. A reply without a JSON object shows up as missing values in
    // the caller.
    QJsonObject startSession() {
        return m_http
            .send("POST", m_activation, "/api/v1/pairing/sessions/start", "{\"app_slug\":\"zelk-fleet\"}",
                  JsonHeader)
            .object();
    }
    // Asks the server anew on each call, so it can be polled while a session changes.
    QString status(const QJsonObject &session) {
        return m_http
            .send("GET", m_activation,
                  "/api/v1/pairing/sessions/" + pathSegment(session.value(u"session_id"_s).toString()) +
                      "/status")
            .object()
            .value(u"status"_s)
            .toString();
    }
    // Proves ownership with the claim token handed out at the start of the session. The whole
    // reply is returned because callers check refusals by status and successes by the api_key in
    // the body.
    Reply claim(const QJsonObject &session) {
        return m_http.send(
            "POST", m_activation,
            "/api/v1/pairing/sessions/" + pathSegment(session.value(u"session_id"_s).toString()) + "/claim",
            QJsonDocument(QJsonObject{{u"claim_token"_s, session.value(u"claim_token"_s)}}).toJson(),
            JsonHeader);
    }
    // Uses an export as a probe for the key: 200 means the main server takes it, 401 that it does
    // not.
    int mainStatus(const QByteArray &key) {
        return m_http.send("GET", m_main, "/clients/export", {}, {{"Authorization", "Bearer " + key}}).status;
    }

private Q_SLOTS:
    // Qt Test calls this before each test function and each data row, so no row sees another's
    // data. The server is left to the tests, as some need a folder that no server has touched.
    void init() {
        m_dir = new QTemporaryDir;
        m_serverOutput.clear();
    }
    // The server has to end before the folder goes, because deleting the QTemporaryDir removes the
    // files the server works on. This also runs after a failed check, so no server is left behind.
    void cleanup() {
        if (m_server) {
            m_server->kill();
            m_server->waitForFinished(5000);
            delete m_server;
            m_server = nullptr;
        }
        delete m_dir;
        m_dir = nullptr;
    }

    void helpDocumentsTheCommands() {
        const Command help = run({u"--help"_s});
        QCOMPARE(help.exitCode, 0);
        for (const QString &word :
             {u"approve"_s, u"reject"_s, u"--employee"_s, u"--demo"_s, u"--seed-large"_s, u"--listen"_s,
              u"--main-port"_s, u"--activation-port"_s, u"--data"_s, u"ZELK_STANDIN_READY"_s,
              u"sync-device"_s, u"report-serial"_s})
            QVERIFY2(help.out.contains(word), qPrintable(word));
    }

    void pairingApprovedFromTheCommandLine() {
        QVERIFY(startServer({u"--no-seed"_s}));
        // The ready line gives address and port as separate fields, so finding the full URL here
        // means the server prints it for people as well.
        QVERIFY(m_serverOutput.contains(m_main));
        QVERIFY(m_main.startsWith(u"http://127.0.0.1:"_s));
        const QJsonObject session = startSession();
        const QString code = session.value(u"pairing_code"_s).toString();
        QCOMPARE(code.size(), 6);

        const Command sessions = admin({u"sessions"_s});
        QCOMPARE(sessions.exitCode, 0);
        QVERIFY(sessions.out.contains(code));
        // The list shows the pairing code an administrator needs, but must not give away the token
        // that lets a device claim the key.
        QVERIFY(!sessions.out.contains(session.value(u"claim_token"_s).toString()));

        // The code is passed in lower case to check that typing it that way still finds the
        // session.
        const Command approve = admin({u"approve"_s, code.toLower(), u"--employee"_s, u"Jeanne Leclerc"_s});
        QCOMPARE(approve.exitCode, 0);
        // Read once without polling, so the approval must have reached the server by the time the
        // command exits.
        QCOMPARE(status(session), u"APPROVED"_s);
        const Reply claimed = claim(session);
        QCOMPARE(claimed.status, 200);
        QCOMPARE(claimed.object().value(u"employee_name"_s).toString(), u"Jeanne Leclerc"_s);
        const QByteArray key = claimed.object().value(u"api_key"_s).toString().toUtf8();
        QCOMPARE(mainStatus(key), 200);
        QCOMPARE(mainStatus("zk_wrong"), 401);

        // Revoking the employee's keys closes the main server to this device.
        const Command revoke = admin({u"revoke"_s, u"emp-jeanne-leclerc"_s});
        QCOMPARE(revoke.exitCode, 0);
        QCOMPARE(mainStatus(key), 401);

        // Nothing secret reached the server's output.
        m_serverOutput +=
            QString::fromUtf8(m_server->readAllStandardOutput() + m_server->readAllStandardError());
        // By now the text covers both output channels from start to revocation, including the
        // claim, when the key was handed out.
        QVERIFY(!m_serverOutput.contains(QString::fromUtf8(key)));
        QVERIFY(!m_serverOutput.contains(session.value(u"claim_token"_s).toString()));
    }

    void rejectedFromTheCommandLine() {
        QVERIFY(startServer({u"--no-seed"_s}));
        const QJsonObject session = startSession();
        QCOMPARE(admin({u"reject"_s, session.value(u"pairing_code"_s).toString()}).exitCode, 0);
        QCOMPARE(status(session), u"REJECTED"_s);
        // A rejected session refuses the claim even with the correct token.
        QCOMPARE(claim(session).status, 403);
    }

    // Each row is a command line that must fail against a running, unseeded server, either because
    // an argument is missing or because it names something that does not exist.
    void adminCommandRefusals_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("unknown code") << QStringList{u"approve"_s, u"ZZZZZZ"_s, u"--employee"_s, u"A B"_s};
        QTest::newRow("approve without employee") << QStringList{u"approve"_s, u"CODE"_s};
        QTest::newRow("approve without code") << QStringList{u"approve"_s, u"--employee"_s, u"A B"_s};
        QTest::newRow("sync unknown device") << QStringList{u"sync-device"_s, u"tech-nobody"_s};
        QTest::newRow("sync without target") << QStringList{u"sync-device"_s};
        // The serial has the form the server gives out, but without seed data no machine carries
        // it.
        QTest::newRow("report for no machine")
            << QStringList{u"report-serial"_s, u"uid:mt-default:generic:default"_s, u"SN-1"_s};
        QTest::newRow("report for a real serial") << QStringList{u"report-serial"_s, u"SN-0"_s, u"SN-1"_s};
        QTest::newRow("report without the real serial")
            << QStringList{u"report-serial"_s, u"uid:mt-default:generic:default"_s};
        QTest::newRow("unknown command") << QStringList{u"explode"_s};
    }
    void adminCommandRefusals() {
        QFETCH(QStringList, arguments);
        // With the server up and its data in place, a refusal comes from the arguments and not
        // from a missing data folder, which commandsNeedAnExistingDataFolder covers.
        QVERIFY(startServer({u"--no-seed"_s}));
        const Command result = admin(arguments);
        QCOMPARE(result.exitCode, 1);
        // The prefix may stand at the start of any line of the error text, so other lines before
        // it do no harm.
        QVERIFY2(result.err.contains(
                     QRegularExpression(u"^zelk-standin: "_s, QRegularExpression::MultilineOption)),
                 qPrintable(result.err));
    }

    void commandsNeedAnExistingDataFolder() {
        const Command result = admin({u"sessions"_s});
        QCOMPARE(result.exitCode, 1);
        QVERIFY(result.err.contains(u"no stand-in data"_s));
        // No server ran here, so the folder began empty. A failed command must not leave files
        // that a later one could take for existing data.
        QVERIFY(QDir(m_dir->path()).entryList(QDir::Files).isEmpty());
    }

    void syncDeviceLiftsThePurgeBlock() {
        // The one test that runs with the seed data, because it needs a machine in the bin that
        // some device has not yet synced.
        QVERIFY(startServer({}));
        const QJsonObject session = startSession();
        QCOMPARE(admin({u"approve"_s, session.value(u"pairing_code"_s).toString(), u"--employee"_s, u"A B"_s})
                     .exitCode,
                 0);
        const QByteArray key = claim(session).object().value(u"api_key"_s).toString().toUtf8();
        const QList<QPair<QByteArray, QByteArray>> auth = {{"Authorization", "Bearer " + key},
                                                           {"Content-Type", "application/json"}};
        const QJsonArray items = m_http.send("GET", m_main, "/admin/bin?type=machines", {}, auth).array();
        QString blocked;
        for (const QJsonValue &item : items) {
            if (!item.toObject().value(u"all_devices_synced"_s).toBool())
                blocked = item.toObject().value(u"id"_s).toString();
        }
        // Guards the rest of the test: without a blocked machine in the seed data, the purge below
        // would have nothing to prove.
        QVERIFY(!blocked.isEmpty());
        const QByteArray body =
            QJsonDocument(QJsonObject{{u"type"_s, u"machines"_s}, {u"id"_s, blocked}}).toJson();
        // Purging is refused while a device may still hold the machine. The same body succeeds
        // after the sync, so the sync is what made the difference.
        QCOMPARE(m_http.send("POST", m_main, "/admin/bin/purge", body, auth).status, 409);
        const Command sync = admin({u"sync-device"_s, u"--all"_s});
        QCOMPARE(sync.exitCode, 0);
        QVERIFY(sync.out.contains(u"2 device"_s));
        QCOMPARE(m_http.send("POST", m_main, "/admin/bin/purge", body, auth).status, 200);
    }

    void reportSerialUntilTheRenameSettlesIt() {
        QVERIFY(startServer({u"--no-seed"_s}));
        const QJsonObject session = startSession();
        QCOMPARE(admin({u"approve"_s, session.value(u"pairing_code"_s).toString(), u"--employee"_s, u"A B"_s})
                     .exitCode,
                 0);
        const QByteArray key = claim(session).object().value(u"api_key"_s).toString().toUtf8();
        const QList<QPair<QByteArray, QByteArray>> auth = {{"Authorization", "Bearer " + key},
                                                           {"Content-Type", "application/json"}};
        QCOMPARE(m_http.send("POST", m_main, "/admin/clients", R"({"name":"Acme"})", auth).status, 201);
        // No serial given: the server registers the machine under a temporary serial.
        const Reply created =
            m_http.send("POST", m_main, "/admin/machines", R"({"customer_id":"acme"})", auth);
        QCOMPARE(created.status, 201);
        const QString temporary = created.object().value(u"serial_number"_s).toString();
        QCOMPARE(temporary, u"uid:mt-default:generic:default"_s);
        // Fetches the export anew on each call, so it shows the state after the latest command. An
        // unknown serial gives an empty object, which the isEmpty checks below rely on.
        const auto machine = [&](const QString &serial) {
            const QJsonArray machines = m_http.send("GET", m_main, "/machines/export", {}, auth)
                                            .object()
                                            .value(u"machines"_s)
                                            .toArray();
            for (const QJsonValue &m : machines) {
                if (m.toObject().value(u"serial_number"_s).toString() == serial)
                    return m.toObject();
            }
            return QJsonObject();
        };
        // A missing key reads as undefined, for which isNull is false. So this also proves that
        // the machine exists and that the key is present with the value null.
        QVERIFY(machine(temporary).value(u"pending_serial"_s).isNull());

        // Reported twice: the later report stands.
        QCOMPARE(admin({u"report-serial"_s, temporary, u"SN-FIRST"_s}).exitCode, 0);
        const Command report = admin({u"report-serial"_s, temporary, u"SN-555"_s});
        QCOMPARE(report.exitCode, 0);
        QVERIFY2(report.out.contains(u"SN-555"_s), qPrintable(report.out));
        QJsonObject reported = machine(temporary);
        QCOMPARE(reported.value(u"pending_serial"_s).toString(), u"SN-555"_s);
        QVERIFY(QDateTime::fromString(reported.value(u"pending_since"_s).toString(), Qt::ISODateWithMs)
                    .isValid());

        // A machine in the bin takes no report.
        QCOMPARE(m_http
                     .send("POST", m_main, "/admin/machines",
                           R"({"customer_id":"acme","site_location":"site:default"})", auth)
                     .status,
                 201);
        // The placeholder site:default and a missing location lead to the same temporary serial,
        // so the second machine gets the mark :2.
        const QString other = u"uid:mt-default:generic:default:2"_s;
        QVERIFY(!machine(other).isEmpty());
        QCOMPARE(m_http.send("DELETE", m_main, "/admin/machines/" + other.toUtf8(), {}, auth).status, 204);
        const Command binned = admin({u"report-serial"_s, other, u"SN-777"_s});
        QCOMPARE(binned.exitCode, 1);
        QVERIFY(binned.err.contains(u"no active machine"_s));

        // The rename to the reported serial settles it.
        QCOMPARE(m_http
                     .send("PUT", m_main, "/admin/machines/" + temporary.toUtf8(),
                           R"({"serial_number":"SN-555","customer_id":"acme"})", auth)
                     .status,
                 200);
        const QJsonObject renamed = machine(u"SN-555"_s);
        QVERIFY(renamed.value(u"pending_serial"_s).isNull());
        QVERIFY(renamed.value(u"pending_since"_s).isNull());
        // After the rename the export no longer lists the machine under its temporary serial.
        QVERIFY(machine(temporary).isEmpty());
    }

    void demoModeAndIPv6Loopback() {
        QVERIFY(startServer({u"--no-seed"_s, u"--demo"_s, u"--listen"_s, u"::1"_s}));
        QVERIFY(m_main.startsWith(u"http://[::1]:"_s));
        const QJsonObject session = startSession();
        QVERIFY(!session.isEmpty());
        // Nobody runs approve here: in demo mode the session turns APPROVED by itself, and the
        // macro asks for the status again until it does or 15 seconds pass.
        QTRY_COMPARE_WITH_TIMEOUT(status(session), u"APPROVED"_s, 15000);
        QCOMPARE(claim(session).object().value(u"employee_name"_s).toString(), u"Marie Dupont"_s);
    }

    // PORT_IN_USE is filled in by startRefusals, since the port is not known before its listener
    // exists. 70000 lies above 65535, the highest port number.
    void startRefusals_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("port in use") << QStringList{u"--main-port"_s, u"PORT_IN_USE"_s};
        QTest::newRow("port out of range") << QStringList{u"--main-port"_s, u"70000"_s};
        QTest::newRow("not an address") << QStringList{u"--listen"_s, u"localhost.example"_s};
        QTest::newRow("large seed and no seed") << QStringList{u"--seed-large"_s, u"--no-seed"_s};
        QTest::newRow("argument to serve") << QStringList{u"serve"_s, u"now"_s};
    }
    void startRefusals() {
        QFETCH(QStringList, arguments);
        // Must stay alive until the command has finished, as its destructor would free the port.
        QTcpServer occupied;
        QVERIFY(occupied.listen(QHostAddress::LocalHost, 0));
        arguments.replaceInStrings(u"PORT_IN_USE"_s, QString::number(occupied.serverPort()));
        // The fixed arguments are valid by themselves, so the row's own arguments cause the
        // refusal. A server that started after all would not exit, and run would give up after 30
        // seconds with -1 instead of 1.
        const Command result = admin(QStringList{u"--activation-port"_s, u"0"_s, u"--no-seed"_s} + arguments);
        QCOMPARE(result.exitCode, 1);
        QVERIFY2(result.err.contains(
                     QRegularExpression(u"^zelk-standin: "_s, QRegularExpression::MultilineOption)),
                 qPrintable(result.err));
        QVERIFY(!result.out.contains(u"ZELK_STANDIN_READY"_s));
    }
};

QTEST_MAIN(TestStandinExecutable)
#include "tst_standin_executable.moc"
