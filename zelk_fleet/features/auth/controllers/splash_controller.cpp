/*
 * Chooses the first route from the presence of an API key and opens it after the pause.
 */
#include "features/auth/controllers/splash_controller.h"

#include "core/navigation/navigator.h"
#include "core/service_registry.h"
#include "services/api_service.h"

#include <QPointer>
#include <QTimer>

#include <QCoroTimer>

using namespace Qt::StringLiterals;

SplashController::SplashController(QObject *parent)
    : QObject(parent) {}

QCoro::Task<> SplashController::decide() {
    QPointer<SplashController> self(this);
    // Read before the pause: a key stored or removed during the wait does not change the route.
    const bool activated = ServiceRegistry::instance().find<ApiService>()->hasApiKey();
    QTimer pause;
    pause.setSingleShot(true);
    pause.setTimerType(Qt::PreciseTimer); // a coarse timer may fire 5% early
    pause.start(delayMs);
    co_await pause;
    // The splash screen may have been closed during the pause; then nothing is navigated.
    if (!self)
        co_return;
    Navigator::instance()->replaceAll(activated ? u"/dashboard"_s : u"/pairing"_s);
}
