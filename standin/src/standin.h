#pragma once

#include <QHostAddress>
#include <QObject>
#include <QString>

#include <memory>

namespace zelk::standin {

class ApiKeys;
class IdempotentRequests;
class Database;
class HttpServer;
class PairingStore;
class Router;

enum class SeedMode { None, Demo, Large };

struct StandinOptions {
    QString dataDir;
    QHostAddress address = QHostAddress(QHostAddress::LocalHost);
    quint16 mainPort = 8081;        // 0 picks a free port
    quint16 activationPort = 7001;  // 0 picks a free port
    SeedMode seed = SeedMode::Demo; // what an empty data folder is filled with
    bool demo = false;              // approve every pairing session by itself
    int demoApprovalDelayMs = 4000;
    QString demoEmployee = QStringLiteral("Marie Dupont");
    int pairingLifetimeSeconds = 300;
};

// Both stand-in servers over one SQLite database in the data folder.
class Standin : public QObject {
    Q_OBJECT

public:
    explicit Standin(StandinOptions options, QObject *parent = nullptr);
    ~Standin() override;

    // Opens the database (seeding an empty one) and starts listening.
    bool start(QString *error);

    quint16 mainPort() const { return m_mainPort; }
    quint16 activationPort() const { return m_activationPort; }
    QString mainBaseUrl() const;
    QString activationBaseUrl() const;

    Database &database() { return *m_db; }
    PairingStore &pairing() { return *m_pairing; }
    ApiKeys &apiKeys() { return *m_keys; }

    static QString databasePath(const QString &dataDir);
    // Opens the database of a data folder and seeds it if it is empty.
    static std::unique_ptr<Database> openDataFolder(const QString &dataDir, SeedMode seed, QString *error);

private:
    QString urlFor(quint16 port) const;

    StandinOptions m_options;
    std::unique_ptr<Database> m_db;
    std::unique_ptr<PairingStore> m_pairing;
    std::unique_ptr<ApiKeys> m_keys;
    std::unique_ptr<IdempotentRequests> m_idempotent;
    std::unique_ptr<Router> m_activationRouter;
    std::unique_ptr<Router> m_mainRouter;
    HttpServer *m_activationServer = nullptr;
    HttpServer *m_mainServer = nullptr;
    quint16 m_mainPort = 0;
    quint16 m_activationPort = 0;
};

} // namespace zelk::standin
