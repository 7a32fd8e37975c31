#pragma once
// What the pairing protocol exchanges: its states, the start and claim answers, its error.

#include "net/errors.h"
#include "net/json_value.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QString>

enum class PairingState { idle, starting, waitingApproval, claiming, completed, rejected, expired, error };

// "PairingState." followed by the value's name.
QString pairingStateText(PairingState state);
// The value's name alone ("waitingApproval").
QString stateName(PairingState state);

struct PairingStartResult {
    QString sessionId;
    QString pairingCode;
    QString claimToken; // the session's secret: sent back only in the claim, never shown or logged
    QDateTime expiresAt;

    // Every member is a required JSON string; the expiry is ISO 8601 (no zone: local time).
    static PairingStartResult fromJson(const JsonValue::Object &object);
};

struct PairingClaimResult {
    QString employeeId;
    QString employeeName;
    QString apiKey; // the device's credential: stored in the protected store only
    QString appSlug;
    QString companyId;

    static PairingClaimResult fromJson(const JsonValue::Object &object);
};

class PairingException : public ZelkError {
public:
    explicit PairingException(QString message)
        : m_message(std::move(message)) {}
    QString message() const { return m_message; }
    QString toString() const override { return QStringLiteral("PairingException: ") + m_message; }

private:
    QString m_message;
};

// Reads an ISO 8601 date-time; throws JsonFormatError when it is not one.
QDateTime parseIsoDateTime(const QString &text);
