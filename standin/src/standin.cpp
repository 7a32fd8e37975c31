/*
 * Builds both servers over one database and ties their lifetimes together. start() opens and, if
 * needed, seeds the data folder, creates the stores and routers that share the database, and then
 * starts the activation server followed by the main one. Activation requests go straight to their
 * router, while main requests pass through dispatchAuthenticated(). The base URLs are meaningful
 * only after start() has succeeded, since it sets the ports.
 */
#include "standin.h"

#include "http/http_server.h"
#include "http/router.h"
#include "main_server/api_keys.h"
#include "main_server/idempotent_requests.h"
#include "main_server/main_routes.h"
#include "pairing/activation_routes.h"
#include "pairing/pairing_store.h"
#include "seed/seeder.h"
#include "standin_log.h"
#include "storage/database.h"
#include "utils/log_text.h"

#include <QDir>
#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace zelk::standin {

namespace {

// The names are stored under the "seeded" key and compared at later openings, so changing one
// affects existing data folders.
QString seedModeName(SeedMode mode) {
    switch (mode) {
    case SeedMode::None:
        return u"none"_s;
    case SeedMode::Demo:
        return u"demo"_s;
    case SeedMode::Large:
        return u"large"_s;
    }
    return {};
}

} // namespace

Standin::Standin(StandinOptions options, QObject *parent)
    : QObject(parent)
    , m_options(std::move(options)) {}

// The servers have no QObject parent and are deleted here; before start() the pointers are null,
// which delete accepts. The other members follow in reverse order of declaration, the database
// last, after everything that refers to it.
Standin::~Standin() {
    // The servers use the routers and the database: stop them first.
    delete m_activationServer;
    delete m_mainServer;
}

QString Standin::databasePath(const QString &dataDir) {
    return QDir(dataDir).filePath(u"zelk-standin.sqlite"_s);
}

std::unique_ptr<Database> Standin::openDataFolder(const QString &dataDir, SeedMode seed, QString *error) {
    if (!QDir().mkpath(dataDir)) {
        *error = u"cannot create the data folder "_s + dataDir;
        return nullptr;
    }
    try {
        auto db = std::make_unique<Database>(databasePath(dataDir));
        const QString seeded = db->metaValue(u"seeded"_s);
        // Even SeedMode::None stores a non-empty marker, so a folder first opened with "none" is
        // not filled by a later opening with Demo. Large is the one mode that fails on a folder
        // seeded otherwise. If seeding throws, no marker is written.
        if (seeded.isEmpty()) {
            QElapsedTimer timer;
            timer.start();
            seedDatabase(*db, seed);
            db->setMetaValue(u"seeded"_s, seedModeName(seed));
            qCInfo(lcStandin).noquote() << "seeded the data folder with" << seedModeName(seed) << "data in"
                                        << timer.elapsed() << "ms";
        } else if (seed == SeedMode::Large && seeded != seedModeName(SeedMode::Large)) {
            *error = u"--seed-large needs an empty data folder; "_s + dataDir + u" already holds data"_s;
            return nullptr;
        }
        return db;
    } catch (const std::exception &e) {
        *error = QString::fromUtf8(e.what());
        return nullptr;
    }
}

// Call it once per object, as the server pointers are plain and would be overwritten. On failure
// it returns false with the reason in error, which must not be null.
bool Standin::start(QString *error) {
    QString failure;
    m_db = openDataFolder(m_options.dataDir, m_options.seed, &failure);
    if (!m_db) {
        *error = failure;
        return false;
    }
    m_pairing = std::make_unique<PairingStore>(*m_db, m_options.pairingLifetimeSeconds);
    m_keys = std::make_unique<ApiKeys>(*m_db);
    m_idempotent = std::make_unique<IdempotentRequests>(*m_db);

    m_activationRouter = std::make_unique<Router>();
    std::function<void(const QString &)> onStarted;
    if (m_options.demo) {
        // With the default delay of 4000 ms a session stays PENDING for about four seconds. If
        // someone decides it first, approveSession() returns false and nothing is logged. The
        // timer has this object as its context, so it does not fire once the object is gone.
        onStarted = [this](const QString &sessionId) {
            QPointer<Standin> self(this);
            QTimer::singleShot(m_options.demoApprovalDelayMs, this, [self, sessionId] {
                if (self && self->m_pairing->approveSession(sessionId, self->m_options.demoEmployee))
                    qCInfo(lcStandin).noquote() << "demo mode approved a pairing session for"
                                                << escapedForLog(self->m_options.demoEmployee);
            });
        };
    }
    addActivationRoutes(*m_activationRouter, *m_pairing, onStarted);
    m_mainRouter = std::make_unique<Router>();
    addMainRoutes(*m_mainRouter, *m_db);

    m_activationServer = new HttpServer(u"activation"_s, {}, [this](const HttpRequest &request) {
        return m_activationRouter->dispatch(request);
    });
    // The "api" prefix has to agree with the "/api" that mainBaseUrl() appends.
    m_mainServer = new HttpServer(u"main"_s, {u"api"_s}, [this](const HttpRequest &request) {
        return dispatchAuthenticated(*m_mainRouter, *m_keys, *m_idempotent, request);
    });
    QString listenError;
    // Returns the port really in use, which differs from the option when that is 0; a result of 0
    // means failure.
    m_activationPort = m_activationServer->start(m_options.address, m_options.activationPort, &listenError);
    if (m_activationPort == 0) {
        *error = u"activation server cannot listen on port "_s + QString::number(m_options.activationPort) +
                 u": "_s + listenError;
        return false;
    }
    m_mainPort = m_mainServer->start(m_options.address, m_options.mainPort, &listenError);
    if (m_mainPort == 0) {
        *error = u"main server cannot listen on port "_s + QString::number(m_options.mainPort) + u": "_s +
                 listenError;
        return false;
    }
    return true;
}

QString Standin::urlFor(quint16 port) const {
    QString host = m_options.address.toString();
    if (m_options.address.protocol() == QAbstractSocket::IPv6Protocol)
        host = u"["_s + host + u"]"_s;
    return u"http://"_s + host + u":"_s + QString::number(port);
}

QString Standin::mainBaseUrl() const {
    return urlFor(m_mainPort) + u"/api"_s;
}

QString Standin::activationBaseUrl() const {
    return urlFor(m_activationPort);
}

} // namespace zelk::standin
