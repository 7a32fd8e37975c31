#include "features/auth/controllers/auth_controller.h"

#include "core/navigation/navigator.h"
#include "core/service_registry.h"
#include "core/state/remembered_view.h"
#include "net/errors.h"
#include "services/api_service.h"
#include "utils/log_text.h"
#include "utils/preferences.h"

#include <QJSEngine>
#include <QLoggingCategory>
#include <QPointer>

using namespace Qt::StringLiterals;

Q_LOGGING_CATEGORY(lcAuth, "zelk.auth")

AuthController::AuthController(ApiService *api, Navigator *navigator, QObject *parent)
    : QObject(parent)
    , m_api(api)
    , m_navigator(navigator) {}

AuthController *AuthController::create(QQmlEngine *, QJSEngine *) {
    AuthController *controller = ServiceRegistry::instance().find<AuthController>();
    QJSEngine::setObjectOwnership(controller, QJSEngine::CppOwnership);
    return controller;
}

void AuthController::setEmployeeName(const QString &name) {
    if (name == m_employeeName)
        return;
    m_employeeName = name;
    Q_EMIT employeeNameChanged();
}

void AuthController::loadEmployeeName() {
    setEmployeeName(QSettings().value(QString::fromLatin1(employeeNameKey)).toString());
}

QCoro::Task<> AuthController::logout() {
    QPointer<AuthController> self(this);
    {
        QSettings preferences;
        preferences.remove(QString::fromLatin1(employeeNameKey));
        syncPreferences(preferences);
    }
    // The next user of the device starts with every list as it first opens.
    RememberedViews::forgetAll();
    co_await m_api->clearApiKey();
    if (!self)
        co_return;
    setEmployeeName(QString());
    m_navigator->replaceAll(u"/pairing"_s);
}

namespace {

QCoro::Task<> runLogout(QPointer<AuthController> controller) {
    try {
        co_await controller->logout();
    } catch (...) {
        const QString text = errorText(std::current_exception());
        qCWarning(lcAuth).noquote() << u"Logout failed: "_s + escapedForLog(text);
        if (controller)
            Q_EMIT controller->logoutFailed(text);
    }
}

} // namespace

void AuthController::startLogout() {
    runLogout(QPointer<AuthController>(this));
}
