#include "features/auth/controllers/pairing_controller.h"

#include "auth/pairing_service.h"
#include "core/config/environment.h"
#include "core/navigation/navigator.h"
#include "features/auth/controllers/auth_controller.h"
#include "net/errors.h"
#include "services/api_service.h"
#include "utils/preferences.h"

#include <QPointer>

using namespace Qt::StringLiterals;

PairingController::PairingController(ApiService *api, AuthController *auth, Navigator *navigator,
                                     std::chrono::milliseconds pollInterval, QObject *parent)
    : QObject(parent)
    , m_api(api)
    , m_auth(auth)
    , m_navigator(navigator)
    , m_pollInterval(pollInterval) {}

PairingController::~PairingController() {
    if (m_pairingService) {
        // The route is gone: stop polling. The service only returns to idle; nobody is
        // listening any more.
        m_pairingService->setStateListener(nullptr);
        m_pairingService->cancel();
    }
}

void PairingController::setState(PairingState state) {
    if (state == m_state)
        return;
    m_state = state;
    Q_EMIT stateChanged();
}

void PairingController::setPairingCode(const QString &code) {
    if (code == m_pairingCode)
        return;
    m_pairingCode = code;
    Q_EMIT pairingCodeChanged();
}

void PairingController::setErrorMessage(const QString &message) {
    if (message == m_errorMessage)
        return;
    m_errorMessage = message;
    Q_EMIT errorMessageChanged();
}

void PairingController::setExpiryTime(const QDateTime &expiry) {
    if (expiry == m_expiryTime) // two invalid date-times are equal too
        return;
    m_expiryTime = expiry;
    Q_EMIT expiryTimeChanged();
}

QString PairingController::_formatCode(const QString &code) {
    if (code.size() != 6)
        return code;
    return code.left(3) + u' ' + code.right(3);
}

QCoro::Task<> PairingController::startPairing() {
    QPointer<PairingController> self(this);
    setErrorMessage(QString());

    auto service = std::make_unique<PairingService>(Environment::current().activationBaseUrl(),
                                                    QString::fromLatin1(appSlug));
    PairingService *current = service.get();
    current->setPollInterval(m_pollInterval);
    if (m_pairingService)
        m_pairingService->setStateListener(nullptr);
    m_pairingService = std::move(service);
    current->setStateListener([this, current](PairingState state) {
        setState(state);
        const std::optional<PairingStartResult> &started = current->startResult();
        setPairingCode(started ? started->pairingCode : QString());
        setExpiryTime(started ? started->expiresAt : QDateTime());
    });

    std::exception_ptr failure;
    try {
        const PairingClaimResult result = co_await current->performFullPairing();
        if (!self)
            co_return;
        {
            QSettings preferences;
            preferences.setValue(QString::fromLatin1(AuthController::employeeNameKey), result.employeeName);
            syncPreferences(preferences);
        }
        co_await m_api->setApiKey(result.apiKey);
        if (!self)
            co_return;
        m_auth->setEmployeeName(result.employeeName);
        m_navigator->replaceAll(u"/dashboard"_s);
        co_return;
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    try {
        std::rethrow_exception(failure);
    } catch (const PairingException &e) {
        setErrorMessage(e.message());
    } catch (...) {
        setErrorMessage(errorText(failure));
    }
    // A failure while storing the result of a successful claim is a failure: the screen
    // shows it with "Retry" instead of staying on "Activation successful!".
    if (m_state == PairingState::completed)
        setState(PairingState::error);
}

void PairingController::cancelPairing() {
    if (m_pairingService)
        m_pairingService->cancel();
}

void PairingController::start() {
    startPairing();
}
