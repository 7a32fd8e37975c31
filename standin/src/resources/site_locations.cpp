/*
 * Creates site locations, either generic or tied to one client, and lists them for another export.
 * The optional customer ID decides the form of the slug and whether a client must exist. Renaming
 * and deletion go through the shared record routes, which leave the slug unchanged.
 */
#include "resources/site_locations.h"

#include "http/json_body.h"
#include "http/router.h"
#include "resources/record_routes.h"
#include "resources/resource_context.h"
#include "storage/database.h"
#include "storage/identifiers.h"

#include <QSqlQuery>

using namespace Qt::StringLiterals;

namespace zelk::standin {

namespace {

// Columns are read by position, so each SELECT feeding this must keep the order slug, name,
// customer_id, deleted_at. A generic location has a null customer_id.
QJsonObject siteLocationJson(const QSqlQuery &q) {
    return QJsonObject{
        {u"slug"_s, q.value(0).toString()},
        {u"name"_s, q.value(1).toString()},
        {u"customer_id"_s, wire::text(q.value(2))},
        {u"deleted_at"_s, wire::text(q.value(3))},
    };
}

QJsonObject loadSiteLocation(Database &db, const QString &slug) {
    QSqlQuery q =
        db.run(u"SELECT slug, name, customer_id, deleted_at FROM site_locations WHERE slug = ?"_s, {slug});
    if (!q.next())
        throw HttpError(404, u"Site location not found"_s);
    return siteLocationJson(q);
}

} // namespace

QJsonArray siteLocationsJson(Database &db) {
    QJsonArray locations;
    QSqlQuery q = db.run(u"SELECT slug, name, customer_id, deleted_at FROM site_locations ORDER BY rowid"_s);
    while (q.next())
        locations.append(siteLocationJson(q));
    return locations;
}

void addSiteLocationRoutes(Router &router, Database &db) {
    router.add(HttpMethod::Post, u"admin/site-locations"_s,
               [&db](const HttpRequest &request, const Router::Params &) {
                   const JsonBody body(request, {u"name"_s, u"customer_id"_s});
                   const QString name = checkedText(body.requiredString(u"name"_s), u"name"_s, MaxNameLength);
                   // A missing customer_id and an empty one are treated alike: both make the
                   // location generic.
                   const QString customerId = body.optionalString(u"customer_id"_s).value_or(QString());
                   const QString slug = db.write([&] {
                       // The client is looked up only when an ID was given; one in the bin is
                       // refused like an unknown one.
                       if (!customerId.isEmpty() && !refs::clientExists(db, customerId, true))
                           throw HttpError(422, u"No active client has the customer ID given"_s);
                       const QString nameSlug = slugify(name).isEmpty() ? u"location"_s : slugify(name);
                       // Generic: site:<name>; client-specific: site:<customer id>:<name>.
                       const QString base = customerId.isEmpty()
                                                ? QString(u"site:"_s + nameSlug)
                                                : QString(u"site:"_s + customerId + u":"_s + nameSlug);
                       // A generic name with the slug "default" would give the placeholder slug,
                       // so that is treated as taken even if no row holds it. Passing false counts
                       // locations in the bin too, so their slugs are not reused.
                       const QString slug = firstFree(base, [&](const QString &c) {
                           return c == DefaultSiteLocation || refs::siteLocationExists(db, c, false);
                       });
                       // A generic location is stored with SQL NULL as its customer, not an empty
                       // string, which is why the JSON shows null.
                       db.run(u"INSERT INTO site_locations(slug, name, customer_id) VALUES(?, ?, ?)"_s,
                              {slug, name,
                               customerId.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : customerId});
                       return slug;
                   });
                   return HttpResponse::json(201, loadSiteLocation(db, slug));
               });

    const BinnableTable locations{u"site_locations"_s, u"slug"_s, u"Site location not found"_s};
    addRenameRoute(router, db, u"admin/site-locations/{}"_s, locations, loadSiteLocation);
    addSoftDeleteRoute(router, db, u"admin/site-locations/{}"_s, locations);
}

} // namespace zelk::standin
