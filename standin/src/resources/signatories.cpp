/*
 * Exports signatories, creates them under an active client, and hands renaming and deletion to the
 * shared record routes. Creation checks the client, picks a free slug and inserts the row in one
 * write, then reads the row back for the answer.
 */
#include "resources/signatories.h"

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

// Columns are read by position, so both SELECT statements must list slug, customer_id, name and
// deleted_at in this order.
QJsonObject signatoryJson(const QSqlQuery &q) {
    return QJsonObject{
        {u"slug"_s, q.value(0).toString()},
        {u"customer_id"_s, q.value(1).toString()},
        {u"name"_s, q.value(2).toString()},
        {u"deleted_at"_s, wire::text(q.value(3))},
    };
}

// Finds signatories in the bin as well, since the query does not test deleted_at.
QJsonObject loadSignatory(Database &db, const QString &slug) {
    QSqlQuery q =
        db.run(u"SELECT slug, customer_id, name, deleted_at FROM signatories WHERE slug = ?"_s, {slug});
    if (!q.next())
        throw HttpError(404, u"Signatory not found"_s);
    return signatoryJson(q);
}

} // namespace

void addSignatoryRoutes(Router &router, Database &db) {
    router.add(HttpMethod::Get, u"signatories/export"_s, [&db](const HttpRequest &, const Router::Params &) {
        QJsonArray signatories;
        // Deleted signatories are exported too; a reader tells them apart by a deleted_at that is
        // not null.
        QSqlQuery q = db.run(u"SELECT slug, customer_id, name, deleted_at FROM signatories ORDER BY rowid"_s);
        while (q.next())
            signatories.append(signatoryJson(q));
        return HttpResponse::json(200, QJsonObject{{u"signatories"_s, signatories}});
    });

    router.add(HttpMethod::Post, u"admin/signatories"_s,
               [&db](const HttpRequest &request, const Router::Params &) {
                   const JsonBody body(request, {u"customer_id"_s, u"name"_s});
                   const QString customerId = body.requiredString(u"customer_id"_s);
                   const QString name = checkedText(body.requiredString(u"name"_s), u"name"_s, MaxNameLength);
                   const QString slug = db.write([&] {
                       // The client must be active, not merely present: one in the bin gives 422,
                       // and no slug is chosen.
                       if (!refs::clientExists(db, customerId, true))
                           throw HttpError(422, u"No active client has the customer ID given"_s);
                       const QString nameSlug = slugify(name);
                       // For customer "c1" and a name slug "jane-doe" the base is
                       // "sig:c1:jane-doe"; a name that leaves no slug gives "sig:c1:signatory".
                       const QString base =
                           u"sig:"_s + customerId + u":"_s + (nameSlug.isEmpty() ? u"signatory"_s : nameSlug);
                       // The lookup also sees rows in the bin, so a new signatory does not take
                       // the slug of a deleted one.
                       const QString slug = firstFree(base, [&](const QString &c) {
                           return db.exists(u"SELECT 1 FROM signatories WHERE slug = ?"_s, {c});
                       });
                       db.run(u"INSERT INTO signatories(slug, customer_id, name) VALUES(?, ?, ?)"_s,
                              {slug, customerId, name});
                       return slug;
                   });
                   return HttpResponse::json(201, loadSignatory(db, slug));
               });

    const BinnableTable signatories{u"signatories"_s, u"slug"_s, u"Signatory not found"_s};
    // A rename changes only the name column; the slug keeps the form it got at creation, so
    // existing references stay valid.
    addRenameRoute(router, db, u"admin/signatories/{}"_s, signatories, loadSignatory);
    addSoftDeleteRoute(router, db, u"admin/signatories/{}"_s, signatories);
}

} // namespace zelk::standin
