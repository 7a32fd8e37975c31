/*
 * Turns an Authorization header into an employee ID by hashing the presented key and looking up
 * the digest. Revoking stamps the key's row and leaves it in the table, and the lookup skips
 * stamped rows.
 */
#include "main_server/api_keys.h"

#include "storage/database.h"
#include "storage/identifiers.h"
#include "storage/timestamps.h"

#include <QSqlQuery>

using namespace Qt::StringLiterals;

namespace zelk::standin {

ApiKeys::ApiKeys(Database &db)
    : m_db(db) {}

std::optional<QString> ApiKeys::employeeFor(const QByteArray &authorizationHeader) {
    const QByteArray header = authorizationHeader.trimmed();
    const qsizetype space = header.indexOf(' ');
    // The scheme may be in any letter case; a header without a space gives -1 and is refused here.
    if (space <= 0 || header.left(space).toLower() != "bearer")
        return std::nullopt;
    const QByteArray key = header.mid(space + 1).trimmed();
    if (key.isEmpty())
        return std::nullopt;
    const QVariant employee = m_db.scalar(
        u"SELECT employee_id FROM api_keys WHERE key_hash = ? AND revoked_at IS NULL"_s, {sha256Hex(key)});
    if (!employee.isValid())
        return std::nullopt;
    return employee.toString();
}

int ApiKeys::revokeEmployee(const QString &employeeId) {
    return m_db.write([&] {
        // Keys revoked earlier keep their first time and are not counted, so a second call returns
        // 0.
        QSqlQuery q =
            m_db.run(u"UPDATE api_keys SET revoked_at = ? WHERE employee_id = ? AND revoked_at IS NULL"_s,
                     {nowIso(), employeeId});
        return q.numRowsAffected();
    });
}

} // namespace zelk::standin
