#pragma once
// The root of the app: start-up in its fixed order (environment, local migrations, services),
// the route table, and the window.

#include "core/navigation/navigator.h"
#include "net/errors.h"
#include "services/credential_store.h"
#include "utils/data_migration_service.h"

#include <QCoroTask>

#include <vector>

class QQmlApplicationEngine;
class Environment;

// Why start-up stopped, in terms the user can act on.
class StartupError : public ZelkError {
public:
    enum Kind { Configuration, Migration, CredentialStore, Other };
    StartupError(Kind kind, QString detail)
        : m_kind(kind)
        , m_detail(std::move(detail)) {}
    Kind kind() const { return m_kind; }
    QString detail() const { return m_detail; }
    QString toString() const override { return m_detail; }

private:
    Kind m_kind;
    QString m_detail;
};

class ZelkFleetApp {
public:
    static constexpr auto environmentResource = ":/zelk/.env.prod";

    // The named routes, in order; "/" opens first.
    static std::vector<Navigator::Route> routes();
    // The local migrations, in order: entry i brings the local data to version i + 1.
    static std::vector<DataMigrationService::Migration> migrations(CredentialStore store);

    // Reads the packaged environment file; throws StartupError(Configuration).
    static Environment loadEnvironment(const QString &path = QString::fromLatin1(environmentResource));
    // Everything between the environment and the first screen: migrations, then the
    // services. Throws StartupError naming the step that failed.
    static QCoro::Task<> initialize(Environment environment, CredentialStore store = CredentialStore());
    static QCoro::Task<> initializeServices(CredentialStore store);

    // Loads the window, which opens "/".
    static void show(QQmlApplicationEngine &engine);
    // A window naming the problem, instead of the app.
    static void showStartupFailure(QQmlApplicationEngine &engine, const StartupError &error);
    // Undoes the registrations of initialize() (tests).
    static void shutdown();

    // main(): start-up, then the event loop.
    static int run(int argc, char *argv[]);
};
