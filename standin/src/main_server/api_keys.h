#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace zelk::standin {

class Database;

// Checks the bearer key of a main-server request against the digests of the
// keys issued by pairing claims.
class ApiKeys {
public:
    explicit ApiKeys(Database &db);

    // The employee the key was issued to, or none when the header holds no valid key.
    std::optional<QString> employeeFor(const QByteArray &authorizationHeader);
    // Revokes every key of an employee; returns how many were revoked.
    int revokeEmployee(const QString &employeeId);

private:
    Database &m_db;
};

} // namespace zelk::standin
