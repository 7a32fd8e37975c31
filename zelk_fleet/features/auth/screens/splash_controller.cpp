/*
 * Picks the dashboard or the pairing route by whether an API key is held, and opens it after a
 * delay.
 */
#include "features/auth/screens/splash_controller.h"

#include "core/navigation/navigator.h"
#include "core/service_registry.h"
#include "services/api_service.h"

#include <QPointer>

#include <QCoroTimer>

using namespace Qt::StringLiterals;

SplashController::SplashController(QObject *parent) : QObject(parent) {}

QCoro::Task<> SplashController::decide()
{
    QPointer<SplashController> self(this);
    const bool activated = ServiceRegistry::instance().find<ApiService>()->hasApiKey();
    co_await QCoro::sleepFor(std::chrono::milliseconds(delayMs));
    // If the controller was destroyed during the delay, the stack is left alone.
    if (!self)
        co_return;
    Navigator::instance()->replaceAll(activated ? u"/dashboard"_s : u"/pairing"_s);
}
