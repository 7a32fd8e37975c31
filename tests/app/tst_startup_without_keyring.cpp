// A machine whose protected credential store cannot be opened (no Secret Service on the
// session bus): migration 1 shrugs, the start stops with a window naming the problem, and a
// key that cannot be stored after an activation is reported, not taken for a success.

#include "app.h"
#include "await_task.h"
#include "core/config/environment.h"
#include "core/service_registry.h"
#include "features/auth/controllers/auth_controller.h"
#include "features/auth/controllers/pairing_controller.h"
#include "l10n/localization.h"
#include "services/api_service.h"
#include "test_environment.h"
#include "test_server.h"

#include <QQmlApplicationEngine>
#include <QSettings>
#include <QtQml/qqmlextensionplugin.h>
#include <QtTest>

// A statically linked QML module has to be imported by name, or its types may be left out of the
// binary and the engine cannot find them when the failure window loads.
Q_IMPORT_QML_PLUGIN(ZelkFleetPlugin)
Q_IMPORT_QML_PLUGIN(ZelkSharedPlugin)

using namespace Qt::StringLiterals;

// Each test starts from isolated preferences and ends with ZelkFleetApp::shutdown(). The first
// runs the whole initialization and expects it to fail. The second cannot rely on that, so it
// builds the service and the controllers by hand.
class TestStartupWithoutKeyring : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init() { TestEnvironment::isolatePreferences(); }
    void cleanup() { ZelkFleetApp::shutdown(); }
    void startStopsWithAWindowNamingTheStore();
    void keyThatCannotBeStoredIsAFailure();
};

void TestStartupWithoutKeyring::initTestCase() {
    // The language is pinned because the window's message is compared as English text below.
    Localization::instance()->setPreferredLanguages({u"en-US"_s});
}

void TestStartupWithoutKeyring::startStopsWithAWindowNamingTheStore() {
    // The failure is kept as an exception_ptr so that both its type and its text can be examined.
    // If it is of another type, the check below prints that text.
    std::exception_ptr failure = awaitFailure(ZelkFleetApp::initialize(Environment::parse("X=1")));
    const auto error = errorAs<StartupError>(failure);
    QVERIFY2(error, qPrintable(errorText(failure)));
    QCOMPARE(error->kind(), StartupError::CredentialStore);
    // Migration 1 ignored the store's failure and completed.
    QCOMPARE(QSettings().value(u"zelk_fleet_data_schema_version"_s).toInt(), 1);
    QVERIFY(!ServiceRegistry::instance().isRegistered<ApiService>());

    QQmlApplicationEngine engine;
    engine.addImportPath(u"qrc:/"_s);
    ZelkFleetApp::showStartupFailure(engine, *error);
    // A QML file that fails to load leaves no root object, so this check also guards the first()
    // call that follows.
    QCOMPARE(engine.rootObjects().size(), 1);
    QObject *message = engine.rootObjects().first()->findChild<QObject *>(u"startupErrorMessage"_s);
    QVERIFY(message);
    QVERIFY2(message->property("text").toString().startsWith(
                 u"The protected credential store could not be opened: "_s),
             qPrintable(message->property("text").toString()));
}

void TestStartupWithoutKeyring::keyThatCannotBeStoredIsAFailure() {
    TestServer activation;
    QVERIFY(activation.listen());
    const QByteArray base = "/api/v1/pairing/sessions/";
    // The session is valid for 60 s and approved at the first status request, so the attempt gets
    // as far as the claimed key, which then has to be stored.
    activation.on("POST", base + "start",
                  TestServer::Reply::json(
                      201, R"({"session_id":"s1","pairing_code":"ABC123","claim_token":"t","expires_at":")" +
                               QDateTime::currentDateTimeUtc().addSecs(60).toString(Qt::ISODate).toUtf8() +
                               R"("})"));
    activation.on("GET", base + "s1/status", TestServer::Reply::json(200, R"({"status":"APPROVED"})"));
    activation.on(
        "POST", base + "s1/claim",
        TestServer::Reply::json(
            200,
            R"({"employee_id":"e","employee_name":"Marie","api_key":"k","app_slug":"zelk-fleet","company_id":"c"})"));
    // None of the objects built below takes a URL, so the loopback address has to be in the
    // current environment before they are used.
    Environment::setCurrent(Environment::parse("ZRV_BASE_URL=" + activation.baseUrl().toUtf8()));

    // Locals are destroyed in reverse order, so the controller goes before the two objects it
    // points to.
    ApiService api{CredentialStore(TestEnvironment::uniqueKeychainService())};
    AuthController auth(&api, Navigator::instance());
    Navigator::instance()->setRoutes(ZelkFleetApp::routes());
    PairingController controller(&api, &auth, Navigator::instance());
    // The failure is read from the controller's state and message, not caught from the task.
    awaitTask(controller.startPairing());
    QCOMPARE(controller.state(), PairingState::error);
    QVERIFY2(controller.errorMessage().startsWith(u"CredentialStoreError: "_s),
             qPrintable(controller.errorMessage()));
    QCOMPARE(auth.employeeName(), QString());                           // not signed in
    QVERIFY(!Navigator::instance()->stack().contains(u"/dashboard"_s)); // still on activation
}

// Showing a window needs a GUI application object, which this macro creates.
QTEST_MAIN(TestStartupWithoutKeyring)
#include "tst_startup_without_keyring.moc"
