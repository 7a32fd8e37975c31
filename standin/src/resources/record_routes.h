#pragma once

#include <QJsonObject>
#include <QString>

#include <functional>

namespace zelk::standin {

class Database;
class Router;

// A table of records addressed by one identifier in the request path, moved to
// the bin by setting deleted_at (deleted_by cleared: deleted by itself, not
// along with its client).
struct BinnableTable {
    QString table;
    QString idColumn;
    QString notFoundMessage; // the 404 text when no active record has the identifier
};

// Whether an active (not deleted) record has this identifier.
bool activeRecord(Database &db, const BinnableTable &records, const QString &id);

// PUT pattern (one "{}" for the identifier) with the body {"name": ...}: renames
// an active record and answers 200 with the record as load gives it. 404 when
// no active record has the identifier; 400 for a bad body or name.
void addRenameRoute(Router &router, Database &db, const QString &pattern, const BinnableTable &records,
                    std::function<QJsonObject(Database &, const QString &)> load);

// DELETE pattern (one "{}" for the identifier): moves an active record to the
// bin and answers 204; 404 when no active record has the identifier.
void addSoftDeleteRoute(Router &router, Database &db, const QString &pattern, const BinnableTable &records);

} // namespace zelk::standin
