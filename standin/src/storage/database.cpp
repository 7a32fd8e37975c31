#include "storage/database.h"

#include "standin_log.h"
#include "storage/schema.h"
#include "utils/log_text.h"

#include <QAtomicInteger>
#include <QSqlError>

using namespace Qt::StringLiterals;

namespace zelk::standin {

namespace {
// Qt identifies connections by name, and adding a name again replaces the earlier connection, so
// each Database takes a fresh number.
QAtomicInteger<int> connectionCounter;
}

Database::Database(const QString &filePath)
    : m_connectionName(u"zelk-standin-"_s + QString::number(connectionCounter.fetchAndAddRelaxed(1)))
    , m_filePath(filePath) {
    m_db = QSqlDatabase::addDatabase(u"QSQLITE"_s, m_connectionName);
    m_db.setDatabaseName(filePath);
    m_db.setConnectOptions(u"QSQLITE_BUSY_TIMEOUT=5000"_s);
    if (!m_db.open())
        throw StorageError("cannot open database: " + m_db.lastError().text().toStdString());
    run(u"PRAGMA journal_mode=WAL"_s);
    run(u"PRAGMA synchronous=NORMAL"_s);
    // Room for a large seeding transaction without spilling pages to disk midway.
    run(u"PRAGMA cache_size=-65536"_s);
    migrateSchema(*this);
}

Database::~Database() {
    m_db.close();
    // Drops the last handle first; removeDatabase() expects the connection to be no longer in use.
    m_db = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_connectionName);
}

QSqlQuery Database::prepare(const QString &sql) {
    QSqlQuery query(m_db);
    if (!query.prepare(sql))
        throw StorageError("cannot prepare statement: " + query.lastError().text().toStdString());
    return query;
}

void Database::exec(QSqlQuery &query) {
    if (!query.exec())
        throw StorageError("statement failed: " + query.lastError().text().toStdString());
}

QSqlQuery Database::run(const QString &sql, const QVariantList &bindings) {
    QSqlQuery query = prepare(sql);
    for (const QVariant &value : bindings)
        query.addBindValue(value);
    exec(query);
    return query;
}

QVariant Database::scalar(const QString &sql, const QVariantList &bindings) {
    QSqlQuery query = run(sql, bindings);
    if (!query.next())
        return {};
    return query.value(0);
}

bool Database::exists(const QString &sql, const QVariantList &bindings) {
    QSqlQuery query = run(sql, bindings);
    return query.next();
}

// A missing key reads as an empty string, which openDataFolder() takes as "not seeded yet".
QString Database::metaValue(const QString &key) {
    return scalar(u"SELECT value FROM meta WHERE key = ?"_s, {key}).toString();
}

void Database::setMetaValue(const QString &key, const QString &value) {
    run(u"INSERT INTO meta(key, value) VALUES(?, ?) ON CONFLICT(key) DO UPDATE SET value = excluded.value"_s,
        {key, value});
}

// BEGIN IMMEDIATE takes the write lock at once. If it throws, m_depth is still unchanged.
Database::Scope::Scope(Database &db)
    : m_db(db)
    , m_outer(db.m_depth == 0) {
    if (m_outer)
        m_db.run(u"BEGIN IMMEDIATE"_s);
    ++m_db.m_depth;
}

// Only logs a failed rollback, since a destructor must not throw.
Database::Scope::~Scope() {
    --m_db.m_depth;
    if (m_outer && !m_done) {
        QSqlQuery rollback(m_db.m_db);
        if (!rollback.exec(u"ROLLBACK"_s))
            qCWarning(lcStandin).noquote()
                << "rollback failed:" << escapedForLog(rollback.lastError().text());
    }
}

// If COMMIT throws, m_done stays false and the destructor rolls back.
void Database::Scope::commit() {
    if (m_outer)
        m_db.run(u"COMMIT"_s);
    m_done = true;
}

} // namespace zelk::standin
