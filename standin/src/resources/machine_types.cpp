/*
 * Serves the export of company, machine types and site locations, and lets an administrator
 * create, rename and delete machine types. Requests address a type by its name, which
 * activeTypeId() turns into the ID used for the change. The ID is made from the first name and
 * survives renames, so machines can keep referring to it. Names are unique among active types, and
 * each write checks this or the type's existence inside its db.write() call.
 */
#include "resources/machine_types.h"

#include "http/json_body.h"
#include "http/router.h"
#include "resources/resource_context.h"
#include "resources/site_locations.h"
#include "storage/database.h"
#include "storage/identifiers.h"
#include "storage/timestamps.h"

#include <QSqlQuery>

using namespace Qt::StringLiterals;

namespace zelk::standin {

namespace {

// Returns an empty string when no active type has the name; the callers use that as their
// existence test. Types in the bin are not found, so their names can be used again.
QString activeTypeId(Database &db, const QString &name) {
    return db
        .scalar(u"SELECT machine_type_id FROM machine_types WHERE name = ? AND deleted_at IS NULL"_s, {name})
        .toString();
}

// Without a company row the export carries an empty object here.
QJsonObject companyJson(Database &db) {
    QSqlQuery q = db.run(u"SELECT company_id, name, logo FROM company WHERE id = 1"_s);
    if (!q.next())
        return {};
    return QJsonObject{
        {u"company_id"_s, wire::text(q.value(0))},
        {u"company_name"_s, wire::text(q.value(1))},
        {u"logo"_s, wire::text(q.value(2))},
    };
}

} // namespace

void addMachineTypeRoutes(Router &router, Database &db) {
    router.add(HttpMethod::Get, u"enums/export"_s, [&db](const HttpRequest &, const Router::Params &) {
        QJsonArray types;
        // Types in the bin are exported as well, marked by deleted_at.
        QSqlQuery q = db.run(u"SELECT machine_type_id, name, deleted_at FROM machine_types ORDER BY rowid"_s);
        while (q.next()) {
            types.append(QJsonObject{
                {u"machine_type_id"_s, q.value(0).toString()},
                {u"name"_s, q.value(1).toString()},
                {u"deleted_at"_s, wire::text(q.value(2))},
            });
        }
        return HttpResponse::json(200, QJsonObject{
                                           {u"company"_s, companyJson(db)},
                                           {u"machine_types"_s, types},
                                           {u"site_locations"_s, siteLocationsJson(db)},
                                       });
    });

    router.add(HttpMethod::Post, u"admin/machine-types"_s,
               [&db](const HttpRequest &request, const Router::Params &) {
                   const JsonBody body(request, {u"type"_s});
                   const QString name = checkedText(body.requiredString(u"type"_s), u"type"_s, MaxNameLength);
                   const QString id = db.write([&] {
                       if (!activeTypeId(db, name).isEmpty())
                           throw HttpError(409, u"A machine type with this name already exists"_s);
                       const QString slug = slugify(name);
                       // A slug of pump gives mt-pump, and a name that leaves no slug gives
                       // mt-type. The search includes types in the bin, because they keep their
                       // IDs and may be restored.
                       const QString id =
                           firstFree(u"mt-"_s + (slug.isEmpty() ? u"type"_s : slug),
                                     [&](const QString &c) { return refs::machineTypeExists(db, c, false); });
                       db.run(u"INSERT INTO machine_types(machine_type_id, name) VALUES(?, ?)"_s, {id, name});
                       return id;
                   });
                   return HttpResponse::json(201, QJsonObject{{u"machine_type_id"_s, id}, {u"name"_s, name}});
               });

    router.add(HttpMethod::Put, u"admin/machine-types/{}"_s,
               [&db](const HttpRequest &request, const Router::Params &p) {
                   // This early lookup gives 404 for an unknown type before the body is examined.
                   // The lookup inside db.write() supplies the ID that is changed.
                   if (activeTypeId(db, p[0]).isEmpty())
                       throw HttpError(404, u"Machine type not found"_s);
                   const JsonBody body(request, {u"type"_s});
                   const QString name = checkedText(body.requiredString(u"type"_s), u"type"_s, MaxNameLength);
                   const QString id = db.write([&] {
                       const QString id = activeTypeId(db, p[0]);
                       if (id.isEmpty())
                           throw HttpError(404, u"Machine type not found"_s);
                       const QString holder = activeTypeId(db, name);
                       // A type may be renamed to the name it already has; the conflict arises
                       // when the holder is another type.
                       if (!holder.isEmpty() && holder != id)
                           throw HttpError(409, u"A machine type with this name already exists"_s);
                       db.run(u"UPDATE machine_types SET name = ? WHERE machine_type_id = ?"_s, {name, id});
                       return id;
                   });
                   return HttpResponse::json(200, QJsonObject{{u"machine_type_id"_s, id}, {u"name"_s, name}});
               });

    router.add(HttpMethod::Delete, u"admin/machine-types/{}"_s,
               [&db](const HttpRequest &, const Router::Params &p) {
                   db.write([&] {
                       const QString id = activeTypeId(db, p[0]);
                       if (id.isEmpty())
                           throw HttpError(404, u"Machine type not found"_s);
                       // Machines keep their machine_type_id while the type is in the bin, so a
                       // restore needs no repair of links. They are cleared when the type is
                       // purged.
                       db.run(u"UPDATE machine_types SET deleted_at = ? WHERE machine_type_id = ?"_s,
                              {nowIso(), id});
                   });
                   return HttpResponse::noContent();
               });
}

} // namespace zelk::standin
