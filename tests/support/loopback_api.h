#pragma once
// The ApiService a test talks to its loopback server through, set up the way the app sets up
// its own at start: the loaded environment's main server URL pointing at the server, a keychain
// service of the test's own, init(), and the device's key when the test wants one.
//
//   QVERIFY(m_server.listen());
//   m_api = LoopbackApi::make(m_server, "/api", {.key = u"k3y"_s});
//
// Header only: it needs the app's library, which every test using it links.

#include "await_task.h"
#include "core/config/environment.h"
#include "services/api_service.h"
#include "services/credential_store.h"
#include "test_environment.h"
#include "test_server.h"

#include <QByteArray>
#include <QString>

#include <memory>

namespace LoopbackApi {

struct Options {
    // Stored as the device's key once the service is initialised; none when empty.
    QString key;
    // The keychain service the key lives under; one of its own when empty.
    QString keychainService;
};

// An initialised ApiService whose main server is baseUrl (which may be no server at all).
inline std::unique_ptr<ApiService> make(const QString &baseUrl, const Options &options = {}) {
    Environment::setCurrent(
        Environment::parse(QByteArray(Environment::ledgerApiUrlKey) + '=' + baseUrl.toUtf8()));
    const QString service = options.keychainService.isEmpty() ? TestEnvironment::uniqueKeychainService()
                                                              : options.keychainService;
    auto api = std::make_unique<ApiService>(CredentialStore(service));
    awaitTask(api->init());
    if (!options.key.isEmpty())
        awaitTask(api->setApiKey(options.key));
    return api;
}

// The same against a listening server, whose API is served under pathPrefix ("/api" as the
// main server serves it, or nothing).
inline std::unique_ptr<ApiService> make(const TestServer &server, const QByteArray &pathPrefix = {},
                                        const Options &options = {}) {
    return make(server.baseUrl() + QString::fromUtf8(pathPrefix), options);
}

} // namespace LoopbackApi
