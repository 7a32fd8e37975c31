#pragma once

#include <QString>

#include <optional>

namespace zelk::standin {

class Database;

// Pairing sessions of the activation server. A device starts a session and
// shows its code; an administrator approves (or rejects) the code for one
// employee; the device then claims, once, an API key for the main server.
// Only SHA-256 digests of claim tokens and API keys are stored.
class PairingStore {
public:
    struct Started {
        QString sessionId;
        QString pairingCode;
        QString claimToken;
        QString expiresAt;
    };
    struct Claimed {
        QString employeeId;
        QString employeeName;
        QString apiKey;
        QString appSlug;
        QString companyId;
    };
    enum class Decision { Approved, Rejected };

    PairingStore(Database &db, int lifetimeSeconds);

    Started start(const QString &appSlug);
    // "PENDING", "APPROVED", "REJECTED" or "EXPIRED"; none for an unknown session.
    std::optional<QString> status(const QString &sessionId);
    // Throws HttpError for every refusal (unknown session, wrong token, not approved, claimed twice).
    Claimed claim(const QString &sessionId, const QString &claimToken);

    // Decides the pending, unexpired session with this code (case and separators
    // ignored). Returns an error text, or none on success.
    std::optional<QString> decide(const QString &pairingCode, Decision decision, const QString &employeeName,
                                  const QString &employeeId = {});
    // Approves one session by its ID, as the demo mode does.
    bool approveSession(const QString &sessionId, const QString &employeeName);

    struct PendingSession {
        QString pairingCode;
        QString appSlug;
        QString expiresAt;
    };
    QList<PendingSession> pendingSessions();

    static QString normalizedCode(const QString &code);
    static QString employeeIdFor(const QString &employeeName);

private:
    Database &m_db;
    int m_lifetimeSeconds;
};

} // namespace zelk::standin
