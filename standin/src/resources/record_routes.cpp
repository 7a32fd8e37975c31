/*
 * Builds the rename and delete handlers shared by several kinds of records; a BinnableTable
 * supplies the table, the key column and the 404 text. Both handlers rely on activeRecord, so a
 * record already in the bin is treated as missing. Deletion only stamps the row, which stays in
 * its table.
 */
#include "resources/record_routes.h"

#include "http/json_body.h"
#include "http/router.h"
#include "resources/resource_context.h"
#include "storage/database.h"
#include "storage/timestamps.h"

using namespace Qt::StringLiterals;

namespace zelk::standin {

bool activeRecord(Database &db, const BinnableTable &records, const QString &id) {
    // SQL cannot bind table or column names, so these are concatenated and must come from code;
    // the identifier from the request is bound.
    return db.exists(u"SELECT 1 FROM "_s + records.table + u" WHERE "_s + records.idColumn +
                         u" = ? AND deleted_at IS NULL"_s,
                     {id});
}

void addRenameRoute(Router &router, Database &db, const QString &pattern, const BinnableTable &records,
                    std::function<QJsonObject(Database &, const QString &)> load) {
    router.add(HttpMethod::Put, pattern,
               [&db, records, load = std::move(load)](const HttpRequest &request, const Router::Params &p) {
                   const QString &id = p[0];
                   if (!activeRecord(db, records, id))
                       throw HttpError(404, records.notFoundMessage);
                   const JsonBody body(request, {u"name"_s});
                   const QString name = checkedText(body.requiredString(u"name"_s), u"name"_s, MaxNameLength);
                   // The check above ran outside this write, so the update repeats the deleted_at
                   // condition: a record binned in between keeps its name.
                   db.write([&] {
                       db.run(u"UPDATE "_s + records.table + u" SET name = ? WHERE "_s + records.idColumn +
                                  u" = ? AND deleted_at IS NULL"_s,
                              {name, id});
                   });
                   return HttpResponse::json(200, load(db, id));
               });
}

void addSoftDeleteRoute(Router &router, Database &db, const QString &pattern, const BinnableTable &records) {
    router.add(HttpMethod::Delete, pattern, [&db, records](const HttpRequest &, const Router::Params &p) {
        const QString &id = p[0];
        db.write([&] {
            // Checking inside the write keeps the first deletion time: a second DELETE gets 404
            // instead of a new stamp.
            if (!activeRecord(db, records, id))
                throw HttpError(404, records.notFoundMessage);
            db.run(u"UPDATE "_s + records.table + u" SET deleted_at = ?, deleted_by = NULL WHERE "_s +
                       records.idColumn + u" = ?"_s,
                   {nowIso(), id});
        });
        return HttpResponse::noContent();
    });
}

} // namespace zelk::standin
