#pragma once

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>

#include <stdexcept>
#include <utility>

namespace zelk::standin {

class StorageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The stand-in's SQLite database. Every value from a client reaches SQL only
// as a bound parameter. Writes go through write(), which runs them in one
// transaction: all of a change is stored, or nothing.
class Database {
public:
    // Opens (and creates or upgrades) the database file; throws StorageError.
    explicit Database(const QString &filePath);
    ~Database();
    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;

    QSqlDatabase &connection() { return m_db; }
    const QString &filePath() const { return m_filePath; }

    // Prepares and runs a statement with positional bindings; throws StorageError.
    QSqlQuery run(const QString &sql, const QVariantList &bindings = {});
    // The first column of the first row, or an invalid QVariant when there is no row.
    QVariant scalar(const QString &sql, const QVariantList &bindings = {});
    bool exists(const QString &sql, const QVariantList &bindings = {});

    QSqlQuery prepare(const QString &sql);
    static void exec(QSqlQuery &query);

    // Runs work inside one transaction; rolls back and rethrows on any exception.
    // A nested call joins the running transaction.
    template <typename Work> auto write(Work &&work) {
        Scope scope(*this);
        if constexpr (std::is_void_v<decltype(work())>) {
            work();
            scope.commit();
        } else {
            auto result = work();
            scope.commit();
            return result;
        }
    }

    QString metaValue(const QString &key);
    void setMetaValue(const QString &key, const QString &value);

private:
    class Scope {
    public:
        explicit Scope(Database &db);
        ~Scope();
        void commit();

    private:
        Database &m_db;
        bool m_outer;
        bool m_done = false;
    };

    QString m_connectionName;
    QString m_filePath;
    QSqlDatabase m_db;
    int m_depth = 0;
};

} // namespace zelk::standin
