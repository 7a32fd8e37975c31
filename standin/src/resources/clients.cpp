/*
 * Exports the clients and lets an administrator create, change and delete them. Create and update
 * share their parsing: the body goes through readContact(), which checks the values before
 * db.write() starts, and the answer is then read back with loadClient(). The customer ID is
 * derived from the name once, at creation, and is what the other tables use to refer to the
 * client. Deletion keeps the row and stamps deleted_at on it and on the active rows that belong to
 * it, marked so that the bin can bring them back together.
 */
#include "resources/clients.h"

#include "http/json_body.h"
#include "http/router.h"
#include "resources/resource_context.h"
#include "storage/database.h"
#include "storage/identifiers.h"
#include "storage/timestamps.h"

#include <QSqlQuery>

#include <cmath>

using namespace Qt::StringLiterals;

namespace zelk::standin {

namespace {

// clientJson() reads these columns by position, so a new column or another order must be changed
// in both places.
const QString ClientColumns =
    u"customer_id, name, email, address, phone_number, latitude, longitude, deleted_at"_s;

QJsonObject clientJson(const QSqlQuery &q) {
    return QJsonObject{
        {u"customer_id"_s, q.value(0).toString()},   {u"name"_s, q.value(1).toString()},
        {u"email"_s, wire::text(q.value(2))},        {u"address"_s, wire::text(q.value(3))},
        {u"phone_number"_s, wire::text(q.value(4))}, {u"latitude"_s, wire::number(q.value(5))},
        {u"longitude"_s, wire::number(q.value(6))},  {u"deleted_at"_s, wire::text(q.value(7))},
    };
}

// There is no deleted_at condition, so a client in the bin is returned as well.
QJsonObject loadClient(Database &db, const QString &customerId) {
    QSqlQuery q =
        db.run(u"SELECT "_s + ClientColumns + u" FROM clients WHERE customer_id = ?"_s, {customerId});
    if (!q.next())
        throw HttpError(404, u"Client not found"_s);
    return clientJson(q);
}

// An absent value stays absent. The limit itself is allowed: with a limit of 90, -90 passes and
// 90.5 gives 400. NaN is not greater than the limit in a comparison, so the isfinite test is what
// stops it.
std::optional<double> coordinate(const JsonBody &body, const QString &key, double limit) {
    const auto value = body.optionalNumber(key);
    if (value && (!std::isfinite(*value) || std::abs(*value) > limit))
        throw HttpError(400, u"Field '"_s + key + u"' is out of range"_s);
    return value;
}

// An unset field means that the request did not give a value, which differs from an empty text: an
// update keeps the stored text for the first and clears it for the second.
struct ContactFields {
    std::optional<QString> email;
    std::optional<QString> address;
    std::optional<QString> phone;
    std::optional<double> latitude;
    std::optional<double> longitude;
};

// Throws on the first bad field. Both callers run this before they write, so a refused body leaves
// the table as it was.
ContactFields readContact(const JsonBody &body) {
    ContactFields fields;
    if (auto v = body.optionalString(u"email"_s))
        fields.email = checkedFreeText(*v, u"email"_s, 254, false);
    if (auto v = body.optionalString(u"address"_s))
        fields.address = checkedFreeText(*v, u"address"_s, MaxAddressLength, true);
    if (auto v = body.optionalString(u"phone_number"_s))
        fields.phone = checkedFreeText(*v, u"phone_number"_s, 50, false);
    fields.latitude = coordinate(body, u"latitude"_s, 90);
    fields.longitude = coordinate(body, u"longitude"_s, 180);
    return fields;
}

// Shared by create and update. A new field must also be read in readContact() and written in both
// SQL statements.
const std::initializer_list<QString> ClientKeys = {u"name"_s,         u"email"_s,    u"address"_s,
                                                   u"phone_number"_s, u"latitude"_s, u"longitude"_s};

} // namespace

void addClientRoutes(Router &router, Database &db) {
    router.add(HttpMethod::Get, u"clients/export"_s, [&db](const HttpRequest &, const Router::Params &) {
        QJsonArray clients;
        // Clients in the bin are exported too, with their deleted_at.
        QSqlQuery q = db.run(u"SELECT "_s + ClientColumns + u" FROM clients ORDER BY rowid"_s);
        while (q.next())
            clients.append(clientJson(q));
        return HttpResponse::json(200, QJsonObject{{u"clients"_s, clients}});
    });

    router.add(
        HttpMethod::Post, u"admin/clients"_s, [&db](const HttpRequest &request, const Router::Params &) {
            const JsonBody body(request, ClientKeys);
            const QString name = checkedText(body.requiredString(u"name"_s), u"name"_s, MaxNameLength);
            const ContactFields contact = readContact(body);
            const QString customerId = db.write([&] {
                // A name that yields no ID falls back to "client" and skips the conflict check,
                // since unrelated names can end up there.
                QString base = customerIdFromName(name);
                if (base.isEmpty())
                    base = u"client"_s;
                else if (refs::clientExists(db, base, true))
                    throw HttpError(409, u"A client with the customer ID "_s + base + u" already exists"_s);
                // A client in the bin still holds its ID, so this search includes the bin. If acme
                // is in the bin, a new client with that base gets another ID, while an active acme
                // has already led to 409.
                const QString id =
                    firstFree(base, [&](const QString &c) { return refs::clientExists(db, c, false); });
                db.run(u"INSERT INTO clients(customer_id, name, email, address, phone_number, latitude, "
                       u"longitude) "
                       u"VALUES(?, ?, ?, ?, ?, ?, ?)"_s,
                       {id, name, wire::sqlText(contact.email), wire::sqlText(contact.address),
                        wire::sqlText(contact.phone), wire::sqlNumber(contact.latitude),
                        wire::sqlNumber(contact.longitude)});
                return id;
            });
            return HttpResponse::json(201, loadClient(db, customerId));
        });

    router.add(
        HttpMethod::Put, u"admin/clients/{}"_s, [&db](const HttpRequest &request, const Router::Params &p) {
            const QString &customerId = p[0];
            // Checked before the body is read, so an unknown client gives 404 even if the body is
            // faulty as well.
            if (!refs::clientExists(db, customerId, true))
                throw HttpError(404, u"Client not found"_s);
            const JsonBody body(request, ClientKeys);
            const QString name = checkedText(body.requiredString(u"name"_s), u"name"_s, MaxNameLength);
            const ContactFields contact = readContact(body);
            // The customer ID stays the same when the name changes, so references from other
            // tables remain valid.
            db.write([&] {
                // An absent contact field keeps the stored value; an empty text clears it.
                db.run(u"UPDATE clients SET name = ?, email = COALESCE(?, email), address = COALESCE(?, "
                       u"address), "
                       u"phone_number = COALESCE(?, phone_number), latitude = COALESCE(?, latitude), "
                       u"longitude = COALESCE(?, longitude) WHERE customer_id = ? AND deleted_at IS NULL"_s,
                       {name, wire::sqlText(contact.email), wire::sqlText(contact.address),
                        wire::sqlText(contact.phone), wire::sqlNumber(contact.latitude),
                        wire::sqlNumber(contact.longitude), customerId});
            });
            return HttpResponse::json(200, loadClient(db, customerId));
        });

    router.add(HttpMethod::Delete, u"admin/clients/{}"_s, [&db](const HttpRequest &, const Router::Params &p) {
        const QString &customerId = p[0];
        db.write([&] {
            if (!refs::clientExists(db, customerId, true))
                throw HttpError(404, u"Client not found"_s);
            const QString now = nowIso();
            const QString owner = u"client:"_s + customerId;
            // Rows already in the bin keep their own time and mark, so restoring the client later
            // does not bring them back.
            for (const QString &table : {u"machines"_s, u"signatories"_s, u"site_locations"_s}) {
                db.run(
                    u"UPDATE "_s + table +
                        u" SET deleted_at = ?, deleted_by = ? WHERE customer_id = ? AND deleted_at IS NULL"_s,
                    {now, owner, customerId});
            }
            // With deleted_by empty, the client is the entry that the bin lists; the rows marked
            // above appear under it.
            db.run(u"UPDATE clients SET deleted_at = ?, deleted_by = NULL WHERE customer_id = ?"_s,
                   {now, customerId});
        });
        return HttpResponse::noContent();
    });
}

} // namespace zelk::standin
