#pragma once
// One activation attempt with the activation server: open a session, wait while an
// administrator approves its code, then claim the device's credentials.

#include "auth/models/pairing_models.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QTimer>
#include <QUrl>

#include <QCoroTask>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

// What one attempt shares with its status poll steps: the first final status settles it, once;
// once cancelled, nothing settles it any more. Shared, so a step that finishes after its service
// is gone touches nothing but this.
class PairingAttempt : public QObject {
    Q_OBJECT
public:
    QUrl statusUrl; // set once the session has started
    QDateTime expiresAt;
    std::optional<QString> outcome; // the poll's final status
    bool cancelled = false;         // by cancel(): it settles nothing and claims nothing
    bool finished = false;          // it has delivered its result or its error
    bool released = false;          // its service is gone: nobody waits for it any more

    // Whether a final status may still settle the poll.
    bool isOpen() const { return !outcome && !cancelled; }
    // The first final status settles the poll, unless the attempt was cancelled.
    void settle(const QString &status);
    // Ends the wait of whoever still waits for the poll, without a status.
    void release();

Q_SIGNALS:
    void settled(); // by settle() or release()
};

class PairingService : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds defaultPollInterval{2500};

    PairingService(QString baseUrl, QString appSlug, QObject *parent = nullptr);
    ~PairingService() override;

    // Runs one whole attempt and returns the claimed credentials, or throws: a
    // PairingException for the protocol's own failures, otherwise the HTTP client's or the
    // decoder's error. After cancel() it delivers nothing while the service lives (then a
    // PairingException "Cancelled" that changes nothing).
    QCoro::Task<PairingClaimResult> performFullPairing();
    // Stops the attempt's polling and returns to idle. The attempt is abandoned: an answer that
    // arrives later (a status, the start or the claim) settles nothing, so it never claims.
    void cancel();

    PairingState state() const { return m_state; }
    // None until the first attempt's session has started; replaced by a later attempt's.
    const std::optional<PairingStartResult> &startResult() const { return m_startResult; }
    void setStateListener(std::function<void(PairingState)> listener) {
        m_stateListener = std::move(listener);
    }

    QString baseUrl() const { return m_baseUrl; }
    QString appSlug() const { return m_appSlug; }
    // The least time between the starts of two status requests (2500 ms unless set).
    void setPollInterval(std::chrono::milliseconds interval) { m_pollInterval = interval; }
    std::chrono::milliseconds pollInterval() const { return m_pollInterval; }
    // The timer of the status poll while the attempt waits for approval, else none.
    const QTimer *pollTimer() const { return m_pollTimer.get(); }

    // How long the poll still waits before its next status request may start, when the last
    // one started sinceLastStep ago: what is left of the interval, rounded up to whole
    // milliseconds, or zero. A tick that comes early is put off by that much, so two requests
    // never start closer together than the interval.
    static std::chrono::milliseconds waitBeforeNextStep(std::chrono::nanoseconds sinceLastStep,
                                                        std::chrono::milliseconds interval);

private:
    void _setState(PairingState state);
    QCoro::Task<PairingStartResult> _startSession();
    QCoro::Task<QString> _pollUntilResolved(std::shared_ptr<PairingAttempt> attempt);
    QCoro::Task<PairingClaimResult> _claimCredentials();
    void onPollTimer(const std::shared_ptr<PairingAttempt> &attempt);
    void runPollStep(std::shared_ptr<PairingAttempt> attempt);
    void stopPolling();

    QString m_baseUrl;
    QString m_appSlug;
    PairingState m_state = PairingState::idle;
    std::optional<PairingStartResult> m_startResult;
    std::function<void(PairingState)> m_stateListener;
    std::unique_ptr<QTimer> m_pollTimer;
    QElapsedTimer m_sinceLastStep;             // since the start of the last status request
    std::shared_ptr<PairingAttempt> m_attempt; // the current attempt
    // Attempts that may still wait (cancelled ones, or one a later attempt replaced): they are
    // released when the service goes.
    std::vector<std::shared_ptr<PairingAttempt>> m_earlierAttempts;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    std::chrono::milliseconds m_pollInterval = defaultPollInterval;
};
