#pragma once
// One activation attempt with the activation server: open a session, wait while an
// administrator approves its code, then claim the device's credentials.

#include "auth/models/pairing_models.h"

#include <QObject>
#include <QString>
#include <QTimer>
#include <QUrl>

#include <QCoroTask>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

// Where the poll steps of one attempt meet: the first final status settles it, once.
// Shared by the attempt and its steps, so a step that finishes after its service is gone
// touches nothing but this.
class PairingPoll : public QObject {
    Q_OBJECT
public:
    PairingPoll(QUrl statusUrl, QDateTime expiresAt)
        : statusUrl(std::move(statusUrl))
        , expiresAt(std::move(expiresAt)) {}

    const QUrl statusUrl;
    const QDateTime expiresAt;
    std::optional<QString> outcome; // the final status; empty text: abandoned

    bool isSettled() const { return outcome.has_value(); }
    void settle(const QString &status);

Q_SIGNALS:
    void settled();
};

class PairingService : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds defaultPollInterval{2500};

    PairingService(QString baseUrl, QString appSlug, QObject *parent = nullptr);
    ~PairingService() override;

    // Runs one whole attempt and returns the claimed credentials, or throws: a
    // PairingException for the protocol's own failures, otherwise the HTTP client's or the
    // decoder's error. After cancel() while waiting, it delivers nothing.
    QCoro::Task<PairingClaimResult> performFullPairing();
    // Stops the attempt's polling and returns to idle.
    void cancel();

    PairingState state() const { return m_state; }
    // None until the first attempt's session has started; replaced by a later attempt's.
    const std::optional<PairingStartResult> &startResult() const { return m_startResult; }
    void setStateListener(std::function<void(PairingState)> listener) {
        m_stateListener = std::move(listener);
    }

    QString baseUrl() const { return m_baseUrl; }
    QString appSlug() const { return m_appSlug; }
    // The tests of the protocol shorten the wait between two status requests.
    void setPollInterval(std::chrono::milliseconds interval) { m_pollInterval = interval; }

private:
    void _setState(PairingState state);
    QCoro::Task<PairingStartResult> _startSession();
    QCoro::Task<QString> _pollUntilResolved();
    QCoro::Task<PairingClaimResult> _claimCredentials();
    void stopPolling();

    QString m_baseUrl;
    QString m_appSlug;
    PairingState m_state = PairingState::idle;
    std::optional<PairingStartResult> m_startResult;
    std::function<void(PairingState)> m_stateListener;
    std::unique_ptr<QTimer> m_pollTimer;
    std::shared_ptr<PairingPoll> m_poll;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    // The attempt outcome: true while an attempt is pending.
    bool m_attemptPending = false;
    std::chrono::milliseconds m_pollInterval = defaultPollInterval;
};
