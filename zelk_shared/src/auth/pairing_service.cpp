#include "auth/pairing_service.h"

#include "net/http_exchange.h"
#include "net/url_encoding.h"

#include <QCoroSignal>
#include <QLoggingCategory>

using namespace Qt::StringLiterals;

Q_LOGGING_CATEGORY(lcPairing, "zelk.pairing")

namespace {

const QByteArray sessionsPath = "/api/v1/pairing/sessions/";

bool isFinalStatus(const QString &status) {
    return status == u"APPROVED"_s || status == u"REJECTED"_s || status == u"EXPIRED"_s;
}

// One poll step. It needs nothing of the service: only the poll it may settle.
QCoro::Task<> pollStep(std::shared_ptr<PairingPoll> poll) {
    if (poll->isSettled())
        co_return;
    if (QDateTime::currentDateTimeUtc() > poll->expiresAt) {
        poll->settle(u"EXPIRED"_s);
        co_return;
    }
    try {
        // A named request: GCC 12 destroys braced temporaries of a co_await expression twice.
        HttpRequest request{"GET", poll->statusUrl, {}, {}};
        const HttpResponse response = co_await sendHttp(std::move(request));
        if (response.statusCode != 200) {
            qCDebug(lcPairing).noquote()
                << u"[PairingService] Poll error: "_s + QString::number(response.statusCode);
            co_return;
        }
        const QString status = requireString(decodeJsonBody(response).asObject(), u"status");
        if (isFinalStatus(status) && !poll->isSettled())
            poll->settle(status);
    } catch (const std::exception &) {
        qCDebug(lcPairing).noquote() << u"[PairingService] Poll exception: "_s +
                                            errorText(std::current_exception());
    }
}

} // namespace

void PairingPoll::settle(const QString &status) {
    if (outcome)
        return;
    outcome = status;
    Q_EMIT settled();
}

PairingService::PairingService(QString baseUrl, QString appSlug, QObject *parent)
    : QObject(parent)
    , m_baseUrl(std::move(baseUrl))
    , m_appSlug(std::move(appSlug)) {}

PairingService::~PairingService() {
    *m_alive = false;
    stopPolling();
    if (m_poll) {
        // Let a waiting attempt finish quietly once its callers are gone too.
        std::shared_ptr<PairingPoll> poll = m_poll;
        QMetaObject::invokeMethod(
            poll.get(), [poll] { poll->settle(QString()); }, Qt::QueuedConnection);
    }
}

void PairingService::_setState(PairingState state) {
    m_state = state;
    if (m_stateListener)
        m_stateListener(state);
}

QCoro::Task<PairingClaimResult> PairingService::performFullPairing() {
    const std::shared_ptr<bool> alive = m_alive;
    m_attemptPending = true;
    try {
        _setState(PairingState::starting);
        PairingStartResult started = co_await _startSession();
        if (!*alive)
            throw PairingException(u"Cancelled"_s);
        m_startResult = std::move(started);
        _setState(PairingState::waitingApproval);

        const QString status = co_await _pollUntilResolved();
        if (!*alive || status.isEmpty())
            throw PairingException(u"Cancelled"_s);

        if (status == u"APPROVED"_s) {
            _setState(PairingState::claiming);
            PairingClaimResult claimed = co_await _claimCredentials();
            if (!*alive)
                throw PairingException(u"Cancelled"_s);
            _setState(PairingState::completed);
            m_attemptPending = false;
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
        if (*alive) {
            if (m_state != PairingState::rejected && m_state != PairingState::expired)
                _setState(PairingState::error);
            m_attemptPending = false;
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

QCoro::Task<QString> PairingService::_pollUntilResolved() {
    const QUrl statusUrl =
        joinUrl(m_baseUrl, sessionsPath + encodePathSegment(m_startResult->sessionId) + "/status");
    std::shared_ptr<PairingPoll> poll = std::make_shared<PairingPoll>(statusUrl, m_startResult->expiresAt);
    m_poll = poll;

    pollStep(poll);
    m_pollTimer = std::make_unique<QTimer>();
    m_pollTimer->setInterval(m_pollInterval);
    connect(m_pollTimer.get(), &QTimer::timeout, poll.get(), [poll] { pollStep(poll); });
    m_pollTimer->start();

    if (!poll->isSettled())
        co_await qCoro(poll.get(), &PairingPoll::settled);
    co_return *poll->outcome;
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
    if (m_attemptPending) {
        // The attempt ends as cancelled; its poll is never settled, so it delivers nothing.
        m_attemptPending = false;
    }
    _setState(PairingState::idle);
}
