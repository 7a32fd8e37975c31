#pragma once
// Runs activation attempts for the activation screen and stores what a successful one
// yields: the employee's name and the device's API key. Lives while "/pairing" is open.

#include "auth/models/pairing_models.h"
#include "auth/pairing_service.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

#include <memory>

class ApiService;
class AuthController;
class OutcomeFailure;
class Navigator;
class PairingService;

class PairingController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The activation route creates the controller")
    Q_PROPERTY(QString state READ stateName NOTIFY stateChanged)
    Q_PROPERTY(QString pairingCode READ pairingCode NOTIFY pairingCodeChanged)
    Q_PROPERTY(QString formattedCode READ formattedCode NOTIFY pairingCodeChanged)
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY errorMessageChanged)
    Q_PROPERTY(QDateTime expiryTime READ expiryTime NOTIFY expiryTimeChanged)
public:
    static constexpr auto appSlug = "zelk-fleet";

    // pollInterval: the least time between two status requests of an attempt.
    PairingController(ApiService *api, AuthController *auth, Navigator *navigator,
                      std::chrono::milliseconds pollInterval = PairingService::defaultPollInterval,
                      QObject *parent = nullptr);
    ~PairingController() override;

    PairingState state() const { return m_state; }
    QString stateName() const { return ::stateName(m_state); }
    QString pairingCode() const { return m_pairingCode; }
    QString formattedCode() const { return formatCode(m_pairingCode); }
    QString errorMessage() const { return m_errorMessage; }
    QDateTime expiryTime() const { return m_expiryTime; }
    PairingService *pairingService() const { return m_pairingService.get(); }

    // One activation attempt; never fails: errors end in the error message.
    QCoro::Task<> startPairing();
    // The screen's call (at open, and "Retry"): starts an attempt without waiting for it.
    Q_INVOKABLE void start();

    // Stops the current attempt's polling (the route is closing).
    void cancelPairing();

    // ABC123 is shown as "ABC 123"; a code of any other length as received.
    static QString formatCode(const QString &code);

Q_SIGNALS:
    void stateChanged();
    void pairingCodeChanged();
    void errorMessageChanged();
    void expiryTimeChanged();

private:
    // Ends the attempt with the error view.
    void fail(const OutcomeFailure &failure);
    void setState(PairingState state);
    void setPairingCode(const QString &code);
    void setErrorMessage(const QString &message);
    void setExpiryTime(const QDateTime &expiry);

    ApiService *m_api;
    AuthController *m_auth;
    Navigator *m_navigator;
    std::chrono::milliseconds m_pollInterval;
    PairingState m_state = PairingState::idle;
    QString m_pairingCode;
    QString m_errorMessage;
    QDateTime m_expiryTime;
    std::unique_ptr<PairingService> m_pairingService;
};
