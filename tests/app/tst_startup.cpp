// Start-up in its fixed order: the packaged environment file, the local migrations with their
// log lines and resumable version, the services and their registration.

#include "app.h"
#include "await_task.h"
#include "core/config/environment.h"
#include "core/service_registry.h"
#include "features/auth/controllers/auth_controller.h"
#include "services/api_service.h"
#include "test_environment.h"

#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// Global because a Qt message handler is a plain function and has no object in which to keep its
// lines.
QStringList migrationLog;
void capture(QtMsgType, const QMessageLogContext &context, const QString &message) {
    // Other categories are dropped: several tests compare the whole list, and an unrelated Qt
    // message would break them.
    if (qstrcmp(context.category, "zelk.migration") == 0 || qstrcmp(context.category, "zelk.startup") == 0)
        migrationLog.append(message);
}

// Counts through a pointer, so the caller's counter must live until the task has finished.
QCoro::Task<> succeed(int *runs) {
    ++*runs;
    co_return;
}

QCoro::Task<> fail() {
    // The co_return after the throw is never reached, but it makes this function a coroutine. The
    // exception is therefore kept in the task and comes out when the task is awaited, not at the
    // call.
    throw std::runtime_error("disk full");
    co_return;
}

int storedVersion() {
    // The default of -1 tells "nothing stored" from a stored 0. Text that is not a number reads as
    // 0.
    return QSettings().value(u"zelk_fleet_data_schema_version"_s, -1).toInt();
}

} // namespace

// The tests share QSettings, the log above and the app's registered services, which init() and
// cleanup() reset around each test and each data row.
class TestStartup : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void packagedEnvironmentPointsAtThisMachine();
    void environmentFileProblemsStopTheStart_data();
    void environmentFileProblemsStopTheStart();
    void environmentFileSyntax();
    void environmentValues_data();
    void environmentValues();
    void migrationsLogAndStoreTheirVersion();
    void damagedVersionRunsEveryMigration_data();
    void damagedVersionRunsEveryMigration();
    void migrationsAreSkippedWhenCurrentOrNewer_data();
    void migrationsAreSkippedWhenCurrentOrNewer();
    void failedMigrationResumesAtTheNextStart();
    void migrationOneRemovesLegacyCredentials();
    void initializeRegistersTheServices();
};

void TestStartup::init() {
    TestEnvironment::isolatePreferences();
    migrationLog.clear();
    qInstallMessageHandler(capture);
    // Debug messages of these categories can be off by default; without this rule such lines would
    // not reach capture().
    QLoggingCategory::setFilterRules(u"zelk.*.debug=true"_s);
}

void TestStartup::cleanup() {
    // Qt's default handler is put back first, so messages from the shutdown no longer go into
    // migrationLog.
    qInstallMessageHandler(nullptr);
    ZelkFleetApp::shutdown();
}

void TestStartup::packagedEnvironmentPointsAtThisMachine() {
    // Called without a path, it reads the packaged file; the tests of broken files pass their own.
    const Environment environment = ZelkFleetApp::loadEnvironment();
    QCOMPARE(environment.ledgerApiUrl(), u"http://127.0.0.1:8081/api"_s);
    QCOMPARE(environment.activationBaseUrl(), u"http://127.0.0.1:7001"_s);
    // Comparing the whole list shows that loading logs this one line and nothing else.
    QCOMPARE(migrationLog, QStringList{u"[Env] Chargé: .env.prod"_s});
}

void TestStartup::environmentFileProblemsStopTheStart_data() {
    // The first two rows have the same content and differ in whether the file is created: a
    // missing file and an empty one have to fail alike.
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("exists");
    QTest::newRow("missing") << QByteArray() << false;
    QTest::newRow("empty") << QByteArray() << true;
    QTest::newRow("only blanks") << QByteArray("\n  \n") << true;
}

void TestStartup::environmentFileProblemsStopTheStart() {
    QFETCH(QByteArray, content);
    QFETCH(bool, exists);
    QTemporaryDir dir;
    const QString path = dir.filePath(u".env.prod"_s);
    if (exists) {
        // Lives only inside this block, so its content is flushed and the file closed before
        // loadEnvironment() reads it.
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    try {
        ZelkFleetApp::loadEnvironment(path);
        // Reached only if nothing was thrown. An exception of another type is not caught below and
        // also fails the test.
        QFAIL("the start went on");
    } catch (const StartupError &error) {
        QCOMPARE(error.kind(), StartupError::Configuration);
    }
    // The line that reports a loaded file must not appear when the load failed.
    QVERIFY(migrationLog.isEmpty());
}

// One text mixes the accepted forms: a comment, a blank line, "export", blanks around the key and
// the equals sign, and both kinds of quotes. The line without "=" has to be skipped without
// disturbing the others.
void TestStartup::environmentFileSyntax() {
    const Environment environment =
        Environment::parse("# comment\n\nexport ZELK_LEDGER_API_URL='https://ledger.example/api'\n "
                           "ZRV_BASE_URL = \"https://pair.example\" \nOTHER=a=b\nBROKEN LINE\n");
    QCOMPARE(environment.ledgerApiUrl(), u"https://ledger.example/api"_s);
    QCOMPARE(environment.activationBaseUrl(), u"https://pair.example"_s);
    // The line is split at the first "=" alone, so the rest of "a=b" stays in the value.
    QCOMPARE(environment.value(u"OTHER"_s), std::optional<QString>(u"a=b"_s));
    QCOMPARE(Environment::parse("").ledgerApiUrl(), Environment::defaultLedgerApiUrl());
}

void TestStartup::environmentValues_data() {
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QString>("expected"); // the base URL read from the line

    const QString fallback = Environment::defaultLedgerApiUrl();
    QTest::newRow("double quotes, comment after")
        << "ZELK_LEDGER_API_URL=\"http://a/api\" # note"_ba << u"http://a/api"_s;
    QTest::newRow("single quotes, comment after")
        << "ZELK_LEDGER_API_URL='http://a/api'  #note"_ba << u"http://a/api"_s;
    // A "#" starts a comment only outside quotes and after a blank. Inside quotes, or directly
    // after a character as in "api#x", it belongs to the value.
    QTest::newRow("quoted # is kept") << "ZELK_LEDGER_API_URL=\"http://a/api#x\""_ba << u"http://a/api#x"_s;
    QTest::newRow("unquoted, comment after")
        << "ZELK_LEDGER_API_URL=http://a/api # note"_ba << u"http://a/api"_s;
    QTest::newRow("unquoted, comment after a tab")
        << "ZELK_LEDGER_API_URL=http://a/api\t# note"_ba << u"http://a/api"_s;
    QTest::newRow("unquoted # inside") << "ZELK_LEDGER_API_URL=http://a/api#x"_ba << u"http://a/api#x"_s;
    QTest::newRow("export and a space") << "export ZELK_LEDGER_API_URL=http://a/api"_ba << u"http://a/api"_s;
    QTest::newRow("export and a tab") << "export\tZELK_LEDGER_API_URL=http://a/api"_ba << u"http://a/api"_s;
    // "export" counts as a prefix only when a blank follows. Here it is part of a different key,
    // so the URL stays at its default.
    QTest::newRow("key starting with export") << "exportZELK_LEDGER_API_URL=http://a/api"_ba << fallback;
    QTest::newRow("empty value: default") << "ZELK_LEDGER_API_URL="_ba << fallback;
    QTest::newRow("blank value: default") << "ZELK_LEDGER_API_URL=   "_ba << fallback;
    QTest::newRow("empty quotes: default") << "ZELK_LEDGER_API_URL=\"\""_ba << fallback;
    QTest::newRow("escaped quote") << "ZELK_LEDGER_API_URL=\"http://a/\\\"q\\\"\""_ba << u"http://a/\"q\""_s;
    // With no closing quote the text is not treated as quoted, so the opening quote stays in the
    // value.
    QTest::newRow("unclosed quote kept as written")
        << "ZELK_LEDGER_API_URL=\"http://a/api"_ba << u"\"http://a/api"_s;
    // The carriage return left by a Windows line end must not become part of the URL.
    QTest::newRow("Windows line end") << "ZELK_LEDGER_API_URL=http://a/api\r"_ba << u"http://a/api"_s;
}

void TestStartup::environmentValues() {
    QFETCH(QByteArray, line);
    QFETCH(QString, expected);
    QCOMPARE(Environment::parse(line + '\n').ledgerApiUrl(), expected);
    // A later empty assignment unsets an earlier one.
    if (expected == Environment::defaultLedgerApiUrl() && line.startsWith("ZELK_LEDGER_API_URL="))
        QCOMPARE(Environment::parse("ZELK_LEDGER_API_URL=http://b\n" + line).ledgerApiUrl(), expected);
}

void TestStartup::damagedVersionRunsEveryMigration_data() {
    QTest::addColumn<QVariant>("stored");
    // Neither -3 nor "v2" is a usable version; both have to count as 0, so the run starts with the
    // first migration.
    QTest::newRow("below zero") << QVariant(-3);
    QTest::newRow("not a number") << QVariant(u"v2"_s);
}

void TestStartup::damagedVersionRunsEveryMigration() {
    QFETCH(QVariant, stored);
    QSettings().setValue(u"zelk_fleet_data_schema_version"_s, stored);
    int runs = 0;
    std::vector<DataMigrationService::Migration> list{[&runs] { return succeed(&runs); },
                                                      [&runs] { return succeed(&runs); }};
    awaitTask(DataMigrationService::run(list));
    QCOMPARE(runs, 2);
    QCOMPARE(storedVersion(), 2);
    // The log has to name v0 as the start, not the damaged value.
    QCOMPARE(migrationLog.first(), u"📦 [Migration] zelk_fleet: v0 → v2 (2 migration(s))"_s);
}

void TestStartup::migrationsLogAndStoreTheirVersion() {
    int runs = 0;
    // The list holds functions that create a task, not tasks, so the same list can be run again
    // further down.
    std::vector<DataMigrationService::Migration> list{[&runs] { return succeed(&runs); },
                                                      [&runs] { return succeed(&runs); }};
    awaitTask(DataMigrationService::run(list));
    QCOMPARE(runs, 2);
    QCOMPARE(storedVersion(), 2);
    // The whole list is compared, which fixes the wording, the order and the number of lines: one
    // at the start, one per migration and one at the end.
    QCOMPARE(migrationLog, (QStringList{
                               u"📦 [Migration] zelk_fleet: v0 → v2 (2 migration(s))"_s,
                               u"📦 [Migration] zelk_fleet: exécution v0 → v1"_s,
                               u"📦 [Migration] zelk_fleet: exécution v1 → v2"_s,
                               u"📦 [Migration] zelk_fleet: terminé (v2)"_s,
                           }));
    // Second start: nothing to do, nothing logged.
    migrationLog.clear();
    // The stored version 2 now equals the length of the list, so no migration is left to run.
    awaitTask(DataMigrationService::run(list));
    QCOMPARE(runs, 2);
    QVERIFY(migrationLog.isEmpty());
}

void TestStartup::migrationsAreSkippedWhenCurrentOrNewer_data() {
    QTest::addColumn<int>("stored");
    QTest::addColumn<int>("listSize");
    // The version is the number of migrations already done and the length of the list is the
    // target. 5 against 1 means newer data, which must be left as it is and not lowered to 1.
    QTest::newRow("newer build's version") << 5 << 1;
    QTest::newRow("up to date") << 1 << 1;
    // Here -1 means that nothing is written beforehand. storedVersion() also returns -1 for a
    // missing key, so the last check shows that the run did not store a 0.
    QTest::newRow("empty list touches no store") << -1 << 0;
}

void TestStartup::migrationsAreSkippedWhenCurrentOrNewer() {
    QFETCH(int, stored);
    QFETCH(int, listSize);
    if (stored >= 0)
        QSettings().setValue(u"zelk_fleet_data_schema_version"_s, stored);
    int runs = 0;
    std::vector<DataMigrationService::Migration> list;
    for (int i = 0; i < listSize; ++i)
        list.push_back([&runs] { return succeed(&runs); });
    awaitTask(DataMigrationService::run(list));
    QCOMPARE(runs, 0);
    QCOMPARE(storedVersion(), stored);
    QVERIFY(migrationLog.isEmpty());
}

void TestStartup::failedMigrationResumesAtTheNextStart() {
    int runs = 0;
    // Captured by reference in the second migration, so the same list fails in the first run and
    // succeeds in the second.
    bool broken = true;
    std::vector<DataMigrationService::Migration> list{
        [&runs] { return succeed(&runs); },
        [&runs, &broken] { return broken ? fail() : succeed(&runs); },
        [&runs] { return succeed(&runs); },
    };
    QVERIFY(awaitFailure(DataMigrationService::run(list)));
    // The version is stored after each migration and not once at the end: the first one is done
    // and kept, although the second threw.
    QCOMPARE(storedVersion(), 1);
    QCOMPARE(runs, 1);
    broken = false;
    migrationLog.clear();
    awaitTask(DataMigrationService::run(list));
    QCOMPARE(runs, 3); // the failed one and the next, not the first again
    QCOMPARE(storedVersion(), 3);
    // Resuming at 1 with three in the list leaves 3 - 1 = 2 to run.
    QCOMPARE(migrationLog.first(), u"📦 [Migration] zelk_fleet: v1 → v3 (2 migration(s))"_s);
}

void TestStartup::migrationOneRemovesLegacyCredentials() {
    const CredentialStore store(TestEnvironment::uniqueKeychainService());
    awaitTask(store.write(u"zelk_roster_credentials"_s, u"old"_s));
    const auto migrations = ZelkFleetApp::migrations(store);
    // The length of this list is also the version stored after a full run, so a new migration
    // changes the expected version here and in the last test.
    QCOMPARE(migrations.size(), size_t(1));
    awaitTask(DataMigrationService::run(migrations));
    QCOMPARE(awaitTask(store.read(u"zelk_roster_credentials"_s)), std::nullopt);
    QCOMPARE(storedVersion(), 1);
    // A clean machine has no such entry: not an error.
    QSettings().remove(u"zelk_fleet_data_schema_version"_s);
    // Removing the version makes the migration run again, this time with the entry already
    // deleted.
    awaitTask(DataMigrationService::run(migrations));
    QCOMPARE(storedVersion(), 1);
}

void TestStartup::initializeRegistersTheServices() {
    const CredentialStore store(TestEnvironment::uniqueKeychainService());
    // Both settings are in place before the start: the name has to show up in the AuthController,
    // while the api_key entry has to be gone from the settings afterwards.
    QSettings().setValue(u"employee_name"_s, u"Marie Dupont"_s);
    QSettings().setValue(u"api_key"_s, u"legacy"_s);
    awaitTask(
        ZelkFleetApp::initialize(Environment::parse("ZELK_LEDGER_API_URL=http://127.0.0.1:9/api\n"), store));
    auto &registry = ServiceRegistry::instance();
    QVERIFY(registry.find<ApiService>()->hasApiKey());
    QCOMPARE(registry.find<ApiService>()->baseUrl(), u"http://127.0.0.1:9/api"_s);
    QCOMPARE(registry.find<AuthController>()->employeeName(), u"Marie Dupont"_s);
    // Shows that initialize() runs the migrations as well, as nothing else in this test does.
    QCOMPARE(storedVersion(), 1);
    QVERIFY(!QSettings().contains(u"api_key"_s));
    // Compared as an ordered list, so a route that is added, removed or moved has to be changed
    // here too.
    QCOMPARE(Navigator::instance()->routeNames(),
             (QStringList{u"/"_s, u"/pairing"_s, u"/dashboard"_s, u"/clients"_s, u"/clients/new"_s,
                          u"/clients/edit"_s, u"/machines"_s, u"/machine-types"_s, u"/machines/new"_s,
                          u"/machines/edit"_s, u"/site-locations"_s, u"/employee-report-settings"_s,
                          u"/visits"_s, u"/visits/detail"_s, u"/about"_s}));
}

// The tests open no window, so an application object without a GUI is enough.
QTEST_GUILESS_MAIN(TestStartup)
#include "tst_startup.moc"
