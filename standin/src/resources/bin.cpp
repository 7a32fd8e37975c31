/*
 * Answers the admin routes that list the deleted rows of one kind, put one back or delete it for
 * good. The table in binKinds() says where each kind is stored; listing, lookup and change build
 * their SQL from its entries and branch where a kind needs more. Restore and purge both run
 * findInBin() first and then change rows, inside one db.write() call. A client's deletion marks
 * the rows it takes along in deleted_by, and that mark ties them to the client through listing,
 * restore and purge.
 */
#include "resources/bin.h"

#include "http/json_body.h"
#include "http/router.h"
#include "resources/devices.h"
#include "resources/resource_context.h"
#include "storage/database.h"

#include <QSqlQuery>

using namespace Qt::StringLiterals;

namespace zelk::standin {

namespace {

// Where each kind of bin item is stored. Items taken into the bin by another
// item's deletion (deleted_by set) are listed, restored and purged with it.
struct BinKind {
    // The value callers send as 'type'. The functions below also compare it with fixed names, so
    // renaming a kind means changing those comparisons too.
    QString type;
    QString table;
    QString idColumn;
    QString nameColumn;
    bool hasOwner;         // the table has customer_id
    bool hasDeletedBy;     // the table has deleted_by
    QString machineColumn; // the machines column that refers to this kind, if any
};

// The table and column names are pasted into SQL text, so they must come from this fixed list;
// values from a request are bound to ? instead. The list is static because kindOf() and BinTarget
// hold references into it.
const QList<BinKind> &binKinds() {
    static const QList<BinKind> kinds = {
        {u"clients"_s, u"clients"_s, u"customer_id"_s, u"name"_s, false, true, u"customer_id"_s},
        {u"site_locations"_s, u"site_locations"_s, u"slug"_s, u"name"_s, true, true, u"site_location"_s},
        {u"signatories"_s, u"signatories"_s, u"slug"_s, u"name"_s, true, true, QString()},
        {u"machine_types"_s, u"machine_types"_s, u"machine_type_id"_s, u"name"_s, false, false,
         u"machine_type_id"_s},
        {u"machines"_s, u"machines"_s, u"serial_number"_s, u"serial_number"_s, true, true, QString()},
    };
    return kinds;
}

// The match is exact: "clients" is found, while "client" gives 400.
const BinKind &kindOf(const QString &type) {
    for (const BinKind &kind : binKinds()) {
        if (kind.type == type)
            return kind;
    }
    throw HttpError(400, u"Unknown bin type: "_s + type);
}

// The condition for a row that is a bin entry in its own right. Machine types have no deleted_by
// column, so naming it for them would make the statement fail.
QString directlyDeleted(const BinKind &kind) {
    return kind.hasDeletedBy ? u"deleted_at IS NOT NULL AND deleted_by IS NULL"_s
                             : u"deleted_at IS NOT NULL"_s;
}

QJsonObject binItemJson(Database &db, const BinKind &kind, const QString &id, const QString &name,
                        const QString &deletedAt, const QString &ownerId) {
    QJsonArray activeMachines;
    // Collects the machines outside the bin that still refer to the item; signatories and machines
    // have no such column and get an empty list.
    if (!kind.machineColumn.isEmpty()) {
        QSqlQuery q = db.run(u"SELECT serial_number FROM machines WHERE "_s + kind.machineColumn +
                                 u" = ? AND deleted_at IS NULL ORDER BY rowid"_s,
                             {id});
        while (q.next())
            activeMachines.append(QJsonObject{{u"serial_number"_s, q.value(0).toString()}});
    }
    qlonglong references = activeMachines.size();
    QJsonArray cascaded;
    // For a client the count adds its active signatories and site locations to the machines: 2
    // machines, 1 signatory and 3 locations give 6.
    if (kind.type == u"clients"_s) {
        references +=
            db.scalar(u"SELECT (SELECT COUNT(*) FROM signatories WHERE customer_id = ? AND deleted_at IS "
                      u"NULL) + (SELECT COUNT(*) FROM site_locations WHERE customer_id = ? AND "
                      u"deleted_at IS NULL)"_s,
                      {id, id})
                .toLongLong();
        // Deleting a client writes this same mark, such as client:acme, to deleted_by. Both sides
        // must build it alike, or the rows taken along would not be found again.
        const QString owner = u"client:"_s + id;
        QSqlQuery q =
            db.run(u"SELECT 'site_location', slug, name FROM site_locations WHERE deleted_by = ? "
                   u"UNION ALL SELECT 'signatory', slug, name FROM signatories WHERE deleted_by = ? "
                   u"UNION ALL SELECT 'machine', serial_number, serial_number FROM machines WHERE "
                   u"deleted_by = ?"_s,
                   {owner, owner, owner});
        while (q.next()) {
            // These type words are singular, unlike the plural names kindOf() accepts, so they
            // cannot be sent back as a bin type.
            cascaded.append(QJsonObject{{u"type"_s, q.value(0).toString()},
                                        {u"id"_s, q.value(1).toString()},
                                        {u"name"_s, q.value(2).toString()}});
        }
    }
    // all_devices_synced uses the same test as the purge route, so it shows beforehand whether a
    // purge would be refused.
    return QJsonObject{
        {u"id"_s, id},
        {u"name"_s, name},
        {u"deleted_at"_s, deletedAt},
        {u"active_reference_count"_s, references},
        {u"all_devices_synced"_s, allDevicesSyncedSince(db, deletedAt)},
        {u"cascaded_items"_s, cascaded},
        {u"active_machines"_s, activeMachines},
        {u"parent_name"_s, ownerId.isEmpty() ? QString() : refs::clientName(db, ownerId)},
    };
}

HttpResponse listBin(Database &db, const HttpRequest &request) {
    for (const auto &[key, value] : request.query) {
        if (key != u"type"_s)
            throw HttpError(400, u"Unknown query parameter: "_s + key);
    }
    // With other keys ruled out above, this catches both a missing type and a repeated one:
    // type=clients&type=machines passes the loop but has size 2.
    if (request.query.size() != 1)
        throw HttpError(400, u"Query parameter 'type' is required, once"_s);
    const BinKind &kind = kindOf(request.query.first().second);
    // Selecting NULL for kinds without an owner keeps the result at four columns, so index 3 can
    // be read for each kind and gives an empty owner ID.
    const QString owner = kind.hasOwner ? u"customer_id"_s : u"NULL"_s;
    QSqlQuery q = db.run(u"SELECT "_s + kind.idColumn + u", "_s + kind.nameColumn + u", deleted_at, "_s +
                         owner + u" FROM "_s + kind.table + u" WHERE "_s + directlyDeleted(kind) +
                         u" ORDER BY deleted_at DESC"_s);
    QJsonArray items;
    while (q.next()) {
        items.append(binItemJson(db, kind, q.value(0).toString(), q.value(1).toString(),
                                 q.value(2).toString(), q.value(3).toString()));
    }
    return HttpResponse::json(200, items);
}

struct BinTarget {
    // Refers to an entry of the static list, which outlives the request.
    const BinKind &kind;
    QString id;
    QString deletedAt;
    QString ownerId;
    QString name;
};

// A row that is not deleted, or that went into the bin with its client, gives 404, so the latter
// cannot be restored or purged apart from the client.
BinTarget findInBin(Database &db, const HttpRequest &request) {
    const JsonBody body(request, {u"type"_s, u"id"_s});
    const BinKind &kind = kindOf(body.requiredString(u"type"_s));
    const QString id = body.requiredString(u"id"_s);
    const QString owner = kind.hasOwner ? u"customer_id"_s : u"NULL"_s;
    QSqlQuery q =
        db.run(u"SELECT deleted_at, "_s + owner + u", "_s + kind.nameColumn + u" FROM "_s + kind.table +
                   u" WHERE "_s + kind.idColumn + u" = ? AND "_s + directlyDeleted(kind),
               {id});
    if (!q.next())
        throw HttpError(404, u"No such item in the bin"_s);
    return BinTarget{kind, id, q.value(0).toString(), q.value(1).toString(), q.value(2).toString()};
}

void restore(Database &db, const BinTarget &item) {
    const BinKind &kind = item.kind;
    // A new type may have taken the name while this one was in the bin. Types are addressed by
    // name, so two active ones must not share it.
    if (kind.type == u"machine_types"_s &&
        db.exists(u"SELECT 1 FROM machine_types WHERE name = ? AND deleted_at IS NULL"_s, {item.name}))
        throw HttpError(409, u"An active machine type already has this name"_s);
    // A location or signatory must not come back under a client that is not active. The inner
    // lookup includes the bin and just chooses the message. An empty owner ID skips the check.
    if ((kind.type == u"site_locations"_s || kind.type == u"signatories"_s) && !item.ownerId.isEmpty() &&
        !refs::clientExists(db, item.ownerId, true)) {
        if (!refs::clientExists(db, item.ownerId, false))
            throw HttpError(409, u"Its client was deleted for good; it cannot be restored"_s);
        throw HttpError(409, u"Its client is in the bin; restore the client first"_s);
    }
    // Brings back what this client's deletion took along; rows that were put in the bin on their
    // own stay there.
    if (kind.type == u"clients"_s) {
        for (const QString &table : {u"machines"_s, u"signatories"_s, u"site_locations"_s}) {
            db.run(u"UPDATE "_s + table + u" SET deleted_at = NULL, deleted_by = NULL WHERE deleted_by = ?"_s,
                   {QString(u"client:"_s + item.id)});
        }
    }
    // deleted_by needs no reset here, because findInBin() does not return rows where it is set.
    db.run(u"UPDATE "_s + kind.table + u" SET deleted_at = NULL WHERE "_s + kind.idColumn + u" = ?"_s,
           {item.id});
}

void purge(Database &db, const BinTarget &item) {
    const BinKind &kind = item.kind;
    if (kind.type == u"clients"_s) {
        for (const QString &table : {u"machines"_s, u"signatories"_s, u"site_locations"_s})
            db.run(u"DELETE FROM "_s + table + u" WHERE deleted_by = ?"_s, {QString(u"client:"_s + item.id)});
        // Signatories and client locations put in the bin on their own before the client could
        // never be restored without it: they go with it. Machines stay restorable, freed of the
        // client below.
        for (const QString &table : {u"signatories"_s, u"site_locations"_s})
            db.run(u"DELETE FROM "_s + table + u" WHERE customer_id = ? AND deleted_at IS NOT NULL"_s, {item.id});
    }
    // Links that still point to the item are removed.
    if (!kind.machineColumn.isEmpty()) {
        // There is no deleted_at condition, so machines in the bin lose the link too and cannot
        // come back pointing at a row that is gone.
        db.run(u"UPDATE machines SET "_s + kind.machineColumn + u" = NULL WHERE "_s + kind.machineColumn +
                   u" = ?"_s,
               {item.id});
    }
    db.run(u"DELETE FROM "_s + kind.table + u" WHERE "_s + kind.idColumn + u" = ?"_s, {item.id});
}

} // namespace

// The handlers keep a reference to db, so it must outlive the router.
void addBinRoutes(Router &router, Database &db) {
    router.add(HttpMethod::Get, u"admin/bin"_s,
               [&db](const HttpRequest &request, const Router::Params &) { return listBin(db, request); });

    router.add(HttpMethod::Post, u"admin/bin/restore"_s,
               [&db](const HttpRequest &request, const Router::Params &) {
                   return db.write([&] {
                       const BinTarget item = findInBin(db, request);
                       restore(db, item);
                       return HttpResponse::json(200, QJsonObject{{u"type"_s, item.kind.type},
                                                                  {u"id"_s, item.id},
                                                                  {u"status"_s, u"restored"_s}});
                   });
               });

    router.add(
        HttpMethod::Post, u"admin/bin/purge"_s, [&db](const HttpRequest &request, const Router::Params &) {
            return db.write([&] {
                const BinTarget item = findInBin(db, request);
                // Tests against the deletion time read by findInBin(). The throw comes before
                // purge() touches a row.
                if (!allDevicesSyncedSince(db, item.deletedAt))
                    throw HttpError(409,
                                    u"Not all technician devices have synchronised since the deletion"_s);
                purge(db, item);
                return HttpResponse::json(
                    200,
                    QJsonObject{{u"type"_s, item.kind.type}, {u"id"_s, item.id}, {u"status"_s, u"purged"_s}});
            });
        });
}

} // namespace zelk::standin
