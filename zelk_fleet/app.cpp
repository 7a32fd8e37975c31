/*
 * Starts the application: it builds the QApplication and the QML engine, then runs start-up as a
 * coroutine inside the event loop. The environment is loaded first, then the routes are set, the
 * migrations run and the services are created. A step that fails surfaces as a StartupError, whose
 * kind picks the text of the error window loaded in place of the main one. The services live in
 * the ServiceRegistry, which is cleared once the event loop has ended.
 */
#include "app.h"

#include "core/config/environment.h"
#include "core/service_registry.h"
#include "core/state/outcome.h"
#include "core/state/remembered_view.h"
#include "core/theme/app_theme.h"
#include "features/auth/controllers/auth_controller.h"
#include "features/auth/controllers/pairing_controller.h"
#include "l10n/app_localizations.h"
#include "l10n/localization.h"
#include "services/api_service.h"
#include "utils/log_text.h"

#include <QApplication>
#include <QLoggingCategory>
#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QQuickStyle>
#include <QTimer>

using namespace Qt::StringLiterals;

Q_LOGGING_CATEGORY(lcStartup, "zelk.startup")

namespace {

// Paths are relative to the module's resource folder: "Main.qml" becomes qrc:/ZelkFleet/Main.qml.
QUrl page(const QString &path) {
    return QUrl(u"qrc:/ZelkFleet/"_s + path);
}

// Migration 1: earlier versions kept credentials under another name; they go. The store's own
// failures (it cannot be opened, access refused) do not stop the start: the entry is gone or
// unreachable either way.
QCoro::Task<> removeLegacyCredentials(CredentialStore store) {
    try {
        co_await store.remove(u"zelk_roster_credentials"_s);
    } catch (const CredentialStoreError &error) {
        // Other kinds travel on to initialize(), which stops start-up with
        // StartupError::Migration. A platform error ends here, so the migration completes
        // normally.
        if (!error.isPlatformError())
            throw;
        qCDebug(lcStartup).noquote() << u"Legacy credentials left in place: "_s +
                                            escapedForLog(error.toString());
    }
}

} // namespace

// An entry is a route name, its page and two callbacks. Only /pairing uses them: the first
// registers its controller, the second takes it away again. The new and edit routes of clients
// share one form, as do those of machines, so a change to either form affects both of its routes.
std::vector<Navigator::Route> ZelkFleetApp::routes() {
    auto &registry = ServiceRegistry::instance();
    return {
        {u"/"_s, page(u"features/auth/screens/SplashScreen.qml"_s), {}, {}},
        {u"/pairing"_s, page(u"features/auth/screens/PairingScreen.qml"_s),
         [&registry] {
             // Only the recipe is registered here. The controller is built at its first lookup,
             // when ApiService and AuthController must already be in the registry.
             registry.lazyPut<PairingController>([&registry] {
                 return std::make_unique<PairingController>(
                     registry.find<ApiService>(), registry.find<AuthController>(), Navigator::instance());
             });
         },
         [&registry] {
             // findExisting() rather than find(), so that leaving the route without a lookup does
             // not build a controller just to cancel it.
             if (PairingController *controller = registry.findExisting<PairingController>())
                 controller->cancelPairing();
             registry.remove<PairingController>();
         }},
        {u"/dashboard"_s, page(u"features/dashboard/screens/DashboardScreen.qml"_s), {}, {}},
        {u"/clients"_s, page(u"features/clients/screens/ClientsListScreen.qml"_s), {}, {}},
        {u"/clients/new"_s, page(u"features/clients/screens/ClientFormScreen.qml"_s), {}, {}},
        {u"/clients/edit"_s, page(u"features/clients/screens/ClientFormScreen.qml"_s), {}, {}},
        {u"/machines"_s, page(u"features/machines/screens/MachinesListScreen.qml"_s), {}, {}},
        {u"/machine-types"_s, page(u"features/enums/screens/MachineTypesScreen.qml"_s), {}, {}},
        {u"/machines/new"_s, page(u"features/machines/screens/MachineFormScreen.qml"_s), {}, {}},
        {u"/machines/edit"_s, page(u"features/machines/screens/MachineFormScreen.qml"_s), {}, {}},
        {u"/site-locations"_s, page(u"features/enums/screens/SiteLocationsScreen.qml"_s), {}, {}},
        {u"/employee-report-settings"_s,
         page(u"features/enums/screens/EmployeeReportSettingsScreen.qml"_s),
         {},
         {}},
        {u"/visits"_s, page(u"features/visits/screens/VisitsListScreen.qml"_s), {}, {}},
        {u"/visits/detail"_s, page(u"features/visits/screens/VisitDetailScreen.qml"_s), {}, {}},
        {u"/about"_s, page(u"features/settings/screens/AboutScreen.qml"_s), {}, {}},
    };
}

// The position in this list is the version number, so new migrations go at the end. The lambda
// passes its copy of the store by value into the coroutine, whose frame then owns what it works
// on.
std::vector<DataMigrationService::Migration> ZelkFleetApp::migrations(CredentialStore store) {
    return {[store] { return removeLegacyCredentials(store); }};
}

Environment ZelkFleetApp::loadEnvironment(const QString &path) {
    try {
        Environment environment = Environment::load(path);
        qCDebug(lcStartup).noquote() << u"[Env] Chargé: .env.prod"_s;
        return environment;
    } catch (const EnvironmentError &error) {
        // Only a missing or empty file gets here. A file that lacks a key still loads, and the
        // defaults of Environment fill in.
        throw StartupError(StartupError::Configuration, error.toString());
    }
}

QCoro::Task<> ZelkFleetApp::initializeServices(CredentialStore store) {
    auto &registry = ServiceRegistry::instance();
    auto api = std::make_unique<ApiService>(store);
    co_await api->init();
    // Registered only after init() has finished: if that throws, the unique_ptr frees the service
    // and the registry never sees it. The registry takes ownership here, and the raw pointer it
    // returns is what AuthController is given.
    ApiService *service = registry.put<ApiService>(std::move(api));
    AuthController *auth =
        registry.put<AuthController>(std::make_unique<AuthController>(service, Navigator::instance()));
    auth->loadEmployeeName();
    // The lists open as the user left them.
    registry.put<RememberedViews>(std::make_unique<RememberedViews>());
}

QCoro::Task<> ZelkFleetApp::initialize(Environment environment, CredentialStore store) {
    // Comes before the services, which read Environment::current().
    Environment::setCurrent(std::move(environment));
    Navigator::instance()->setRoutes(routes());

    // capture() turns an exception into an Outcome, so that it can be rethrown below under the
    // kind of the step that failed.
    const Outcome<void> migrated = co_await capture(DataMigrationService::run(migrations(store)));
    if (migrated.failed())
        throw StartupError(StartupError::Migration, migrated.error().text());

    const Outcome<void> started = co_await capture(initializeServices(store));
    // Asked before the general failed() test, which is also true for a store error and would
    // report it as Other.
    if (const auto *storeError = started.errorAs<CredentialStoreError>())
        throw StartupError(StartupError::CredentialStore, storeError->toString());
    if (started.failed())
        throw StartupError(StartupError::Other, started.error().text());
}

void ZelkFleetApp::show(QQmlApplicationEngine &engine) {
    // The controls read the shared Theme, which the app's theme keeps: started before the
    // first window, it is in place for the first frame.
    AppTheme::instance();
    engine.load(page(u"Main.qml"_s));
}

// Configuration has a fixed text, while the other kinds put the error's detail into theirs. The
// window shows the message as it is; only the logged copy is escaped.
void ZelkFleetApp::showStartupFailure(QQmlApplicationEngine &engine, const StartupError &error) {
    const AppLocalizations *strings = Localization::instance()->app();
    QString message;
    switch (error.kind()) {
    case StartupError::Configuration:
        message = strings->configurationMissing();
        break;
    case StartupError::Migration:
        message = strings->migrationFailed(error.detail());
        break;
    case StartupError::CredentialStore:
        message = strings->credentialStoreFailed(error.detail());
        break;
    case StartupError::Other:
        message = strings->errorMessage(error.detail());
        break;
    }
    qCWarning(lcStartup).noquote() << u"Start-up stopped: "_s + escapedForLog(message);
    // Initial properties apply to objects created afterwards, so they are set before load().
    engine.setInitialProperties({{u"message"_s, message}});
    AppTheme::instance();
    engine.load(page(u"StartupErrorWindow.qml"_s));
}

void ZelkFleetApp::shutdown() {
    ServiceRegistry::instance().clear();
}

namespace {

// Calling loadEnvironment() inside this coroutine stores its exception in the task, where
// capture() in startUp() finds it. Called directly in startUp(), it would throw past that
// capture().
QCoro::Task<> loadAndInitialize() {
    co_await ZelkFleetApp::initialize(ZelkFleetApp::loadEnvironment());
}

// Whatever the outcome, exactly one of the two windows is loaded. A failure that is not a
// StartupError is wrapped as Other.
QCoro::Task<> startUp(QQmlApplicationEngine *engine) {
    const Outcome<void> started = co_await capture(loadAndInitialize());
    if (const auto *stopped = started.errorAs<StartupError>())
        ZelkFleetApp::showStartupFailure(*engine, *stopped);
    else if (started.failed())
        ZelkFleetApp::showStartupFailure(*engine, StartupError(StartupError::Other, started.error().text()));
    else
        ZelkFleetApp::show(*engine);
}

} // namespace

int ZelkFleetApp::run(int argc, char *argv[]) {
    // A QApplication, not only a GUI one: the file dialogs are the widgets ones.
    QApplication app(argc, argv);
    // Qt derives the QSettings location and the per-application data folders from the organization
    // and application names, so changing either loses sight of what is already stored.
    QGuiApplication::setOrganizationName(u"Zelk"_s);
    QGuiApplication::setApplicationName(u"zelk_fleet"_s);
    QGuiApplication::setApplicationDisplayName(u"Zelk Fleet"_s);
    // The style must be chosen before any QML that imports Qt Quick Controls is loaded.
    QQuickStyle::setStyle(u"Material"_s);

    QQmlApplicationEngine engine;
    engine.addImportPath(u"qrc:/"_s);
    // Queued, so that exit(1) is handled by the running loop; exec() then returns 1, which becomes
    // the status of run().
    QObject::connect(
        &engine, &QQmlApplicationEngine::objectCreationFailed, &app, [] { QCoreApplication::exit(1); },
        Qt::QueuedConnection);
    // Runs once exec() is processing events, which the awaited steps need. A QCoro task starts at
    // once and keeps going when its Task object is dropped, so the result can be ignored.
    QTimer::singleShot(0, &app, [&engine] { startUp(&engine); });
    const int status = app.exec();
    // Called while app and engine still exist, since both are locals of run().
    shutdown();
    return status;
}
