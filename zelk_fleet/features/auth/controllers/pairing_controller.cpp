#include "features/auth/controllers/pairing_controller.h"

#include "auth/pairing_service.h"
#include "core/config/environment.h"
#include "core/navigation/navigator.h"
#include "core/state/outcome.h"
#include "features/auth/controllers/auth_controller.h"
#include "services/api_service.h"
#include "utils/display_text.h"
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

QString PairingController::formatCode(const QString &code) {
    if (code.size() != 6)
        return code;
    return code.left(3) + u' ' + code.right(3);
}

namespace {

// Keeps what a successful claim yields: the employee's name in the preferences, the device's
// key in the protected store.
QCoro::Task<> storeClaim(ApiService *api, PairingClaimResult result) {
    {
        QSettings preferences;
        preferences.setValue(QString::fromLatin1(AuthController::employeeNameKey), result.employeeName);
        syncPreferences(preferences);
    }
    co_await api->setApiKey(result.apiKey);
}

} // namespace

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

    Outcome<PairingClaimResult> claimed = co_await capture(current->performFullPairing());
    if (!self)
        co_return;
    if (claimed.failed()) {
        fail(claimed);
        co_return;
    }
    const PairingClaimResult result = claimed.takeValue();
    const Outcome<void> stored = co_await capture(storeClaim(m_api, result));
    if (!self)
        co_return;
    if (stored.failed()) {
        fail(stored);
        co_return;
    }
    m_auth->setEmployeeName(result.employeeName);
    m_navigator->replaceAll(u"/dashboard"_s);
}

void PairingController::fail(const OutcomeFailure &failure) {
    // The pairing protocol's own failures read as their message; anything else as its text form.
    const auto *pairing = failure.errorAs<PairingException>();
    setErrorMessage(boundedDisplayText(pairing ? pairing->message() : failure.error().text()));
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
