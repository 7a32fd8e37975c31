#include "auth/pairing_service.h"

#include "net/http_exchange.h"
#include "net/url_encoding.h"
#include "utils/log_text.h"

#include <QCoroSignal>
#include <QLoggingCategory>

using namespace Qt::StringLiterals;

Q_LOGGING_CATEGORY(lcPairing, "zelk.pairing")

namespace {

const QByteArray sessionsPath = "/api/v1/pairing/sessions/";

bool isFinalStatus(const QString &status) {
    return status == u"APPROVED"_s || status == u"REJECTED"_s || status == u"EXPIRED"_s;
}

// One poll step. It needs nothing of the service: only the attempt it may settle.
QCoro::Task<> pollStep(std::shared_ptr<PairingAttempt> attempt) {
    if (!attempt->isOpen())
        co_return;
    if (QDateTime::currentDateTimeUtc() > attempt->expiresAt) {
        attempt->settle(u"EXPIRED"_s);
        co_return;
    }
    try {
        // A named request: GCC 12 destroys braced temporaries of a co_await expression twice.
        HttpRequest request{"GET", attempt->statusUrl, {}, {}};
        const HttpResponse response = co_await sendHttp(std::move(request));
        if (attempt->cancelled)
            co_return; // abandoned meanwhile: whatever the answer says counts for nothing
        if (response.statusCode != 200) {
            qCDebug(lcPairing).noquote()
                << u"[PairingService] Poll error: "_s + QString::number(response.statusCode);
            co_return;
        }
        const QString status = requireString(decodeJsonBody(response).asObject(), u"status");
        if (isFinalStatus(status))
            attempt->settle(status);
    } catch (const std::exception &) {
        if (attempt->cancelled)
            co_return;
        qCDebug(lcPairing).noquote() << u"[PairingService] Poll exception: "_s +
                                            escapedForLog(errorText(std::current_exception()));
    }
}

// Once an attempt is cancelled it delivers nothing: it waits until its service is gone, then
// ends with "Cancelled" without touching anything. An attempt whose service is gone ends so
// at once.
QCoro::Task<> stopIfAbandoned(std::shared_ptr<PairingAttempt> attempt, std::shared_ptr<bool> alive) {
    if (attempt->cancelled) {
        while (!attempt->released)
            co_await qCoro(attempt.get(), &PairingAttempt::settled);
    }
    if (attempt->cancelled || !*alive)
        throw PairingException(u"Cancelled"_s);
}

} // namespace

void PairingAttempt::settle(const QString &status) {
    if (!isOpen())
        return;
    outcome = status;
    Q_EMIT settled();
}

void PairingAttempt::release() {
    if (released)
        return;
    released = true;
    Q_EMIT settled();
}

PairingService::PairingService(QString baseUrl, QString appSlug, QObject *parent)
    : QObject(parent)
    , m_baseUrl(std::move(baseUrl))
    , m_appSlug(std::move(appSlug)) {}

PairingService::~PairingService() {
    *m_alive = false;
    stopPolling();
    if (m_attempt)
        m_earlierAttempts.push_back(std::move(m_attempt));
    for (const std::shared_ptr<PairingAttempt> &attempt : m_earlierAttempts) {
        if (attempt->finished)
            continue;
        // Let a waiting attempt finish quietly once its callers are gone too.
        QMetaObject::invokeMethod(
            attempt.get(), [attempt] { attempt->release(); }, Qt::QueuedConnection);
    }
}

std::chrono::milliseconds PairingService::waitBeforeNextStep(std::chrono::nanoseconds sinceLastStep,
                                                             std::chrono::milliseconds interval) {
    if (sinceLastStep >= interval)
        return std::chrono::milliseconds(0);
    return std::chrono::ceil<std::chrono::milliseconds>(interval - sinceLastStep);
}

void PairingService::_setState(PairingState state) {
    m_state = state;
    if (m_stateListener)
        m_stateListener(state);
}

QCoro::Task<PairingClaimResult> PairingService::performFullPairing() {
    const std::shared_ptr<bool> alive = m_alive;
    const std::shared_ptr<PairingAttempt> attempt = std::make_shared<PairingAttempt>();
    if (m_attempt && !m_attempt->finished)
        m_earlierAttempts.push_back(std::move(m_attempt));
    std::erase_if(m_earlierAttempts, [](const auto &earlier) { return earlier->finished; });
    m_attempt = attempt;
    try {
        _setState(PairingState::starting);
        PairingStartResult started = co_await _startSession();
        co_await stopIfAbandoned(attempt, alive);
        m_startResult = std::move(started);
        attempt->statusUrl =
            joinUrl(m_baseUrl, sessionsPath + encodePathSegment(m_startResult->sessionId) + "/status");
        attempt->expiresAt = m_startResult->expiresAt;
        _setState(PairingState::waitingApproval);

        const QString status = co_await _pollUntilResolved(attempt);
        co_await stopIfAbandoned(attempt, alive);

        if (status == u"APPROVED"_s) {
            _setState(PairingState::claiming);
            PairingClaimResult claimed = co_await _claimCredentials();
            co_await stopIfAbandoned(attempt, alive);
            _setState(PairingState::completed);
            attempt->finished = true;
            stopPolling();
            co_return claimed;
        }
        if (status == u"REJECTED"_s) {
            _setState(PairingState::rejected);
            throw PairingException(u"Session rejected by admin"_s);
        }
        _setState(PairingState::expired);
        throw PairingException(u"Session expired"_s);
    } catch (...) {
        // A cancelled attempt, or one whose service is gone, changes nothing on its way out.
        if (*alive && !attempt->cancelled) {
            if (m_state != PairingState::rejected && m_state != PairingState::expired)
                _setState(PairingState::error);
            attempt->finished = true;
            if (m_attempt == attempt)
                stopPolling();
        }
        throw;
    }
}

QCoro::Task<PairingStartResult> PairingService::_startSession() {
    HttpRequest request;
    request.method = "POST";
    request.url = joinUrl(m_baseUrl, sessionsPath + "start");
    request.headers = {{"Content-Type", "application/json"}};
    request.body = JsonValue::object({{u"app_slug"_s, m_appSlug}}).serialize();
    const HttpResponse response = co_await sendHttp(std::move(request));
    if (response.statusCode != 201)
        throw PairingException(u"Failed to start pairing session: "_s + QString::number(response.statusCode) +
                               u" "_s + decodeBody(response));
    co_return PairingStartResult::fromJson(decodeJsonBody(response).asObject());
}

QCoro::Task<QString> PairingService::_pollUntilResolved(std::shared_ptr<PairingAttempt> attempt) {
    // One step at once, then one whenever the timer says the interval has passed. The timer is
    // precise (a coarse one may fire 5 % early) and single-shot, set again as each step starts,
    // so a slow answer does not hold back the next request.
    m_pollTimer = std::make_unique<QTimer>();
    m_pollTimer->setTimerType(Qt::PreciseTimer);
    m_pollTimer->setSingleShot(true);
    connect(m_pollTimer.get(), &QTimer::timeout, this, [this, attempt] { onPollTimer(attempt); });
    runPollStep(attempt);

    while (!attempt->outcome && !attempt->released)
        co_await qCoro(attempt.get(), &PairingAttempt::settled);
    co_return attempt->outcome.value_or(QString());
}

void PairingService::onPollTimer(const std::shared_ptr<PairingAttempt> &attempt) {
    const std::chrono::milliseconds wait =
        waitBeforeNextStep(std::chrono::nanoseconds(m_sinceLastStep.nsecsElapsed()), m_pollInterval);
    if (wait.count() > 0) {
        m_pollTimer->start(wait); // woke early: the interval is measured from the last request
        return;
    }
    runPollStep(attempt);
}

void PairingService::runPollStep(std::shared_ptr<PairingAttempt> attempt) {
    m_sinceLastStep.start();
    m_pollTimer->start(m_pollInterval);
    pollStep(std::move(attempt));
}

QCoro::Task<PairingClaimResult> PairingService::_claimCredentials() {
    HttpRequest request;
    request.method = "POST";
    request.url = joinUrl(m_baseUrl, sessionsPath + encodePathSegment(m_startResult->sessionId) + "/claim");
    request.headers = {{"Content-Type", "application/json"}};
    request.body = JsonValue::object({{u"claim_token"_s, m_startResult->claimToken}}).serialize();
    const HttpResponse response = co_await sendHttp(std::move(request));
    if (response.statusCode != 200)
        throw PairingException(u"Failed to claim credentials: "_s + QString::number(response.statusCode) +
                               u" "_s + decodeBody(response));
    co_return PairingClaimResult::fromJson(decodeJsonBody(response).asObject());
}

void PairingService::stopPolling() {
    if (m_pollTimer) {
        m_pollTimer->stop();
        m_pollTimer.reset();
    }
}

void PairingService::cancel() {
    stopPolling();
    if (m_attempt && !m_attempt->finished) {
        // Abandoned: no answer settles it any more, so it neither claims nor delivers a result.
        m_attempt->cancelled = true;
        m_earlierAttempts.push_back(std::move(m_attempt));
    }
    m_attempt.reset();
    _setState(PairingState::idle);
}
