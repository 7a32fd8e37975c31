/*
 * Keeps pairing sessions as rows of pairing_sessions and moves them from PENDING to APPROVED or
 * REJECTED. start() inserts the row and hands out the plain claim token; decide() finds the row by
 * its code, approveSession() by its ID, and an approval records the employee; claim() checks the
 * token and the state, then issues the API key. Expiry is not written to the table but worked out
 * from expires_at and the clock, so a row can stay PENDING there long after it has run out.
 */
#include "pairing/pairing_store.h"

#include "http/http_types.h"
#include "standin_log.h"
#include "storage/database.h"
#include "storage/identifiers.h"
#include "storage/timestamps.h"
#include "utils/log_text.h"

#include <QSqlQuery>

using namespace Qt::StringLiterals;

namespace zelk::standin {

namespace {
// An approved session can be claimed for this long after its approval.
constexpr qint64 ClaimWindowSeconds = 600;
} // namespace

PairingStore::PairingStore(Database &db, int lifetimeSeconds)
    : m_db(db)
    , m_lifetimeSeconds(lifetimeSeconds) {}

// Drops everything but letters and digits and upper-cases the rest, so "ab-12 cd" becomes
// "AB12CD". Input without a letter or digit gives an empty string, which decide() refuses.
QString PairingStore::normalizedCode(const QString &code) {
    QString normalized;
    for (const QChar c : code) {
        if (c.isLetterOrNumber())
            normalized.append(c.toUpper());
    }
    return normalized;
}

// A name that leaves an empty slug gets the ID "emp-employee", so the part after the prefix is not
// empty.
QString PairingStore::employeeIdFor(const QString &employeeName) {
    const QString slug = slugify(employeeName);
    return u"emp-"_s + (slug.isEmpty() ? u"employee"_s : slug);
}

PairingStore::Started PairingStore::start(const QString &appSlug) {
    return m_db.write([&] {
        const QDateTime now = Clock::now();
        Started started;
        started.sessionId = u"ps_"_s + QString::fromLatin1(randomToken(18));
        started.claimToken = QString::fromLatin1(randomToken(32));
        // Codes are unique among the sessions still waiting for a decision.
        do {
            // Stored as generated, while decide() looks up the normalised input: the generator
            // must yield only upper-case letters and digits, or the code could not be found. Codes
            // of decided or expired sessions may be drawn again.
            started.pairingCode = randomPairingCode();
        } while (m_db.exists(u"SELECT 1 FROM pairing_sessions WHERE pairing_code = ? AND status = 'PENDING' "
                             u"AND expires_at > ?"_s,
                             {started.pairingCode, isoUtc(now)}));
        // Counted from the same now as the stored expires_at: a start at 12:00:00 with a lifetime
        // of 300 seconds gives 12:05:00 in both.
        started.expiresAt = now.addSecs(m_lifetimeSeconds).toString(Qt::ISODate);
        m_db.run(
            u"INSERT INTO pairing_sessions(session_id, pairing_code, claim_token_hash, app_slug, status, "
            u"created_at, expires_at) VALUES(?, ?, ?, ?, 'PENDING', ?, ?)"_s,
            {started.sessionId, started.pairingCode, sha256Hex(started.claimToken.toLatin1()), appSlug,
             isoUtc(now), isoUtc(now.addSecs(m_lifetimeSeconds))});
        qCInfo(lcStandin).noquote() << "pairing session started, code" << started.pairingCode << "for"
                                    << escapedForLog(appSlug);
        return started;
    });
}

std::optional<QString> PairingStore::status(const QString &sessionId) {
    QSqlQuery q =
        m_db.run(u"SELECT status, expires_at FROM pairing_sessions WHERE session_id = ?"_s, {sessionId});
    if (!q.next())
        return std::nullopt;
    const QString status = q.value(0).toString();
    // A session counts as expired from the very second of expires_at, matching the "expires_at >
    // ?" conditions of the other queries. Only PENDING can turn into EXPIRED here; a decided
    // session keeps its status.
    if (status == u"PENDING"_s && parseIso(q.value(1).toString()) <= Clock::now())
        return u"EXPIRED"_s;
    return status;
}

// The order of the checks decides which error the device sees: 404 for an unknown session, 403 for
// a wrong token, and only then the answers that depend on the session's state.
PairingStore::Claimed PairingStore::claim(const QString &sessionId, const QString &claimToken) {
    return m_db.write([&] {
        QSqlQuery q =
            m_db.run(u"SELECT claim_token_hash, status, expires_at, decided_at, employee_id, "
                     u"employee_name, claimed_at, app_slug FROM pairing_sessions WHERE session_id = ?"_s,
                     {sessionId});
        if (!q.next())
            throw HttpError(404, u"Unknown pairing session"_s);
        // start() hashed the token's Latin-1 bytes and this hashes UTF-8; the two agree as long as
        // tokens are plain ASCII.
        if (q.value(0).toString() != sha256Hex(claimToken.toUtf8()))
            throw HttpError(403, u"Invalid claim token"_s);
        const QString status = q.value(1).toString();
        const QDateTime now = Clock::now();
        // A claim leaves the status at APPROVED, so claimed_at alone tells that the key has been
        // handed out.
        if (!q.value(6).isNull())
            throw HttpError(409, u"This pairing session has already been claimed"_s);
        if (status == u"REJECTED"_s)
            throw HttpError(403, u"This pairing session was rejected"_s);
        if (status == u"PENDING"_s) {
            if (parseIso(q.value(2).toString()) <= now)
                throw HttpError(410, u"This pairing session has expired"_s);
            throw HttpError(409, u"This pairing session has not been approved yet"_s);
        }
        // The window runs from the decision, not from expires_at: a session approved at 12:00:00
        // can be claimed until just before 12:10:00, even if its pairing code ran out in between.
        if (parseIso(q.value(3).toString()).addSecs(ClaimWindowSeconds) <= now)
            throw HttpError(410, u"This pairing session has expired"_s);

        Claimed claimed;
        claimed.employeeId = q.value(4).toString();
        claimed.employeeName = q.value(5).toString();
        claimed.appSlug = q.value(7).toString();
        claimed.companyId = m_db.scalar(u"SELECT company_id FROM company WHERE id = 1"_s).toString();
        claimed.apiKey = u"zk_"_s + QString::fromLatin1(randomToken(32));
        // The row's values are copied out before this point, because finish() releases the SELECT
        // and q has no current row afterwards.
        q.finish();
        m_db.run(u"UPDATE pairing_sessions SET claimed_at = ? WHERE session_id = ?"_s,
                 {isoUtc(now), sessionId});
        // Only the digest is inserted, so the returned Claimed is the one place that holds the
        // plain key; it cannot be read back later.
        m_db.run(u"INSERT INTO api_keys(key_hash, employee_id, employee_name, session_id, created_at) "
                 u"VALUES(?, ?, ?, ?, ?)"_s,
                 {sha256Hex(claimed.apiKey.toLatin1()), claimed.employeeId, claimed.employeeName, sessionId,
                  isoUtc(now)});
        qCInfo(lcStandin).noquote() << "pairing session claimed by" << escapedForLog(claimed.employeeName);
        return claimed;
    });
}

// Bad arguments are refused before the database is touched. The employee's name is required for an
// approval only; a rejection ignores both employee arguments.
std::optional<QString> PairingStore::decide(const QString &pairingCode, Decision decision,
                                            const QString &employeeName, const QString &employeeId) {
    const QString code = normalizedCode(pairingCode);
    if (code.isEmpty())
        return u"No pairing code given"_s;
    if (decision == Decision::Approved && employeeName.trimmed().isEmpty())
        return u"An approval needs the employee's name (--employee)"_s;
    return m_db.write([&]() -> std::optional<QString> {
        const QString now = nowIso();
        // Matching only PENDING rows makes a decision final: a second one for the same code finds
        // nothing and returns the error text.
        QSqlQuery q = m_db.run(u"SELECT session_id FROM pairing_sessions WHERE pairing_code = ? AND status = "
                               u"'PENDING' AND expires_at > ? ORDER BY created_at DESC LIMIT 1"_s,
                               {code, now});
        if (!q.next())
            return u"No pending pairing session has the code "_s + code;
        const QString sessionId = q.value(0).toString();
        q.finish();
        if (decision == Decision::Approved) {
            const QString name = employeeName.trimmed();
            // An explicit ID wins over the one derived from the name; a blank one counts as not
            // given.
            const QString id = employeeId.trimmed().isEmpty() ? employeeIdFor(name) : employeeId.trimmed();
            m_db.run(u"UPDATE pairing_sessions SET status = 'APPROVED', decided_at = ?, employee_id = ?, "
                     u"employee_name = ? WHERE session_id = ?"_s,
                     {now, id, name, sessionId});
            qCInfo(lcStandin).noquote()
                << "pairing code" << escapedForLog(code) << "approved for" << escapedForLog(name);
        } else {
            m_db.run(
                u"UPDATE pairing_sessions SET status = 'REJECTED', decided_at = ? WHERE session_id = ?"_s,
                {now, sessionId});
            qCInfo(lcStandin).noquote() << "pairing code" << escapedForLog(code) << "rejected";
        }
        return std::nullopt;
    });
}

// The conditions sit in the UPDATE itself, so a session that is unknown, expired or already
// decided changes no row and gives false. A decision made earlier is therefore not overwritten.
bool PairingStore::approveSession(const QString &sessionId, const QString &employeeName) {
    return m_db.write([&] {
        const QString now = nowIso();
        QSqlQuery q =
            m_db.run(u"UPDATE pairing_sessions SET status = 'APPROVED', decided_at = ?, employee_id = ?, "
                     u"employee_name = ? WHERE session_id = ? AND status = 'PENDING' AND expires_at > ?"_s,
                     {now, employeeIdFor(employeeName), employeeName, sessionId, now});
        return q.numRowsAffected() > 0;
    });
}

// Oldest session first. Expired rows are left out of the list but stay unchanged in the table.
QList<PairingStore::PendingSession> PairingStore::pendingSessions() {
    QList<PendingSession> sessions;
    QSqlQuery q = m_db.run(u"SELECT pairing_code, app_slug, expires_at FROM pairing_sessions WHERE status = "
                           u"'PENDING' AND expires_at > ? ORDER BY created_at"_s,
                           {nowIso()});
    while (q.next())
        sessions.append({q.value(0).toString(), q.value(1).toString(), q.value(2).toString()});
    return sessions;
}

} // namespace zelk::standin
