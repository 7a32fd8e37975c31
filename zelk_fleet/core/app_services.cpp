/*
 * Gives QML the pairing controller while it is registered, and null otherwise.
 */
#include "core/app_services.h"

#include "core/service_registry.h"
#include "features/auth/controllers/pairing_controller.h"

#include <QJSEngine>

PairingController *AppServices::pairingController() const {
    auto &registry = ServiceRegistry::instance();
    if (!registry.isRegistered<PairingController>())
        return nullptr;
    PairingController *controller = registry.find<PairingController>();
    // Without this, the QML engine could claim a parentless object and delete it while the
    // registry still holds it.
    QJSEngine::setObjectOwnership(controller, QJSEngine::CppOwnership);
    return controller;
}
