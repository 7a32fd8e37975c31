/*
 * Exports the machines, lets an administrator create and change them, and records serial numbers
 * reported for machines that have a temporary one. A machine created without a serial gets a
 * temporary one that begins with uid: and is built from its type and location.
 * reportPendingSerial() stores the real number beside it, and the machine takes that number once
 * an administrator renames it. A rename keeps the old serial as an alias. The serial is the key of
 * the row, so an update changes the other columns first and the serial last.
 */
#include "resources/machines.h"

#include "http/json_body.h"
#include "http/json_writer.h"
#include "http/router.h"
#include "resources/record_routes.h"
#include "resources/resource_context.h"
#include "storage/database.h"
#include "storage/identifiers.h"
#include "storage/timestamps.h"

#include <QJsonDocument>
#include <QSqlQuery>

using namespace Qt::StringLiterals;

namespace zelk::standin {

namespace {

// How long the old serial of a renamed machine stays known as an alias.
constexpr int AliasLifetimeDays = 90;

// machineJson() and the keys of the export read these columns by position, so all three must
// change together. The LEFT JOIN keeps machines without a type, and the type's name is found even
// while the type is in the bin.
const QString MachineSelect =
    u"SELECT m.serial_number, m.customer_id, m.machine_type_id, t.name, m.site_location, m.pending_serial, "
    u"m.pending_since, m.serial_aliases, m.alias_expires_at, m.deleted_at "
    u"FROM machines m LEFT JOIN machine_types t ON t.machine_type_id = m.machine_type_id"_s;

QJsonObject machineJson(const QSqlQuery &q) {
    QJsonValue aliases = QJsonValue::Null;
    // The aliases are stored as JSON text and sent as an array. Null means that none were stored,
    // and text that does not parse gives an empty array.
    if (!q.value(7).isNull())
        aliases = QJsonDocument::fromJson(q.value(7).toString().toUtf8()).array();
    return QJsonObject{
        {u"serial_number"_s, q.value(0).toString()},     {u"customer_id"_s, wire::text(q.value(1))},
        {u"machine_type_id"_s, wire::text(q.value(2))},  {u"machine_type_name"_s, wire::text(q.value(3))},
        {u"site_location"_s, wire::text(q.value(4))},    {u"pending_serial"_s, wire::text(q.value(5))},
        {u"pending_since"_s, wire::text(q.value(6))},    {u"serial_aliases"_s, aliases},
        {u"alias_expires_at"_s, wire::text(q.value(8))}, {u"deleted_at"_s, wire::text(q.value(9))},
    };
}

// Finds machines in the bin too, as there is no deleted_at condition.
QJsonObject loadMachine(Database &db, const QString &serial) {
    QSqlQuery q = db.run(MachineSelect + u" WHERE m.serial_number = ?"_s, {serial});
    if (!q.next())
        throw HttpError(404, u"Machine not found"_s);
    return machineJson(q);
}

// Shared by the lookups of active machines and the delete route, so both use the same key column
// and 404 text.
const BinnableTable Machines{u"machines"_s, u"serial_number"_s, u"Machine not found"_s};

// Counts machines in the bin as well, because their rows still hold their serials.
bool serialTaken(Database &db, const QString &serial) {
    return db.exists(u"SELECT 1 FROM machines WHERE serial_number = ?"_s, {serial});
}

// The references stored before a change, with NULL read as an empty string. An all-empty value, as
// used on creation, makes each non-empty reference count as new.
struct Current {
    QString customerId;
    QString machineTypeId;
    QString siteLocation;
};

// A new reference must name an active record; an unchanged one may stay even
// when its record has gone to the bin since.
void checkReferences(Database &db, const std::optional<QString> &customerId,
                     const std::optional<QString> &machineTypeId, const std::optional<QString> &siteLocation,
                     const Current &current) {
    if (customerId && *customerId != current.customerId && !refs::clientExists(db, *customerId, true))
        throw HttpError(422, u"No active client has the customer ID given"_s);
    // An empty text means no type and needs no lookup.
    if (machineTypeId && !machineTypeId->isEmpty() && *machineTypeId != current.machineTypeId &&
        !refs::machineTypeExists(db, *machineTypeId, true))
        throw HttpError(422, u"No active machine type has the machine_type_id given"_s);
    // DefaultSiteLocation is accepted without a lookup in the site locations.
    if (siteLocation && !siteLocation->isEmpty() && *siteLocation != current.siteLocation &&
        *siteLocation != DefaultSiteLocation && !refs::siteLocationExists(db, *siteLocation, true))
        throw HttpError(422, u"No active site location has the slug given"_s);
}

const std::initializer_list<QString> MachineKeys = {u"serial_number"_s, u"customer_id"_s,
                                                    u"machine_type_id"_s, u"site_location"_s};

// No value means that the key was absent: creation then makes up a temporary serial, and an update
// leaves the serial alone.
std::optional<QString> serialField(const JsonBody &body) {
    const auto serial = body.optionalString(u"serial_number"_s);
    if (!serial)
        return std::nullopt;
    return checkedText(*serial, u"serial_number"_s, MaxSerialLength);
}

} // namespace

// Turns an ID into the second part of a temporary serial: "MT-Pump v1.2" becomes "mt-pump-v12".
QString typePartForSerial(const QString &machineTypeId) {
    QString part = machineTypeId.toLower();
    part.replace(u' ', u'-');
    part.remove(u'.');
    return part;
}

// Builds uid:TYPE:CLIENT:LOCATION. Without a location, the type part mt-default gives
// uid:mt-default:generic:default. The uid: prefix is what the rest of the code recognises a
// temporary serial by.
QString temporarySerial(const QString &siteLocation, const QString &typePart) {
    QString clientPart = u"generic"_s;
    QString locationPart = u"default"_s;
    if (!siteLocation.isEmpty()) {
        const QStringList pieces = siteLocation.split(u':');
        if (pieces.size() >= 3) {
            // With three or more pieces the second one is the client: client:acme:hall:2 gives
            // acme and hall-2. The rest is joined with hyphens so that the location stays one part
            // between colons.
            clientPart = pieces[1];
            locationPart = pieces.mid(2).join(u'-');
        } else if (pieces.size() == 2) {
            // With two pieces there is no client to name, so that part stays generic.
            locationPart = pieces[1];
        } else {
            locationPart = siteLocation;
            // Cuts out the first "site-", which is 5 characters long, wherever it stands:
            // site-north becomes north, and old-site-north becomes old-north.
            const qsizetype at = locationPart.indexOf(u"site-"_s);
            if (at >= 0)
                locationPart.remove(at, 5);
        }
    }
    return u"uid:"_s + typePart + u":"_s + clientPart + u":"_s + locationPart;
}

// Returns no value on success and otherwise the reason as text; these refusals are not thrown. The
// machine keeps its temporary serial until the rename, and a later report replaces an earlier one.
std::optional<QString> reportPendingSerial(Database &db, const QString &temporarySerial,
                                           const QString &realSerial) {
    if (!temporarySerial.startsWith(u"uid:"_s))
        return u"not a temporary serial (it begins with \"uid:\"): "_s + temporarySerial;
    // A temporary serial is refused here, since taking it over would leave the machine without a
    // real number.
    if (realSerial.trimmed().isEmpty() || realSerial.startsWith(u"uid:"_s))
        return u"the reported serial must be a real serial number"_s;
    return db.write([&]() -> std::optional<QString> {
        if (!activeRecord(db, Machines, temporarySerial))
            return u"no active machine has the serial "_s + temporarySerial;
        db.run(u"UPDATE machines SET pending_serial = ?, pending_since = ? WHERE serial_number = ?"_s,
               {realSerial, nowIso(), temporarySerial});
        return std::nullopt;
    });
}

void addMachineRoutes(Router &router, Database &db) {
    router.add(HttpMethod::Get, u"machines/export"_s, [&db](const HttpRequest &, const Router::Params &) {
        // Written directly: this export is by far the largest answer of the server.
        static const char16_t *const keys[] = {
            u"serial_number",  u"customer_id",   u"machine_type_id", u"machine_type_name", u"site_location",
            u"pending_serial", u"pending_since", u"serial_aliases",  u"alias_expires_at",  u"deleted_at"};
        JsonWriter out;
        out.beginObject();
        out.key(u"machines");
        out.beginArray();
        // Machines in the bin are part of the export, recognisable by deleted_at.
        QSqlQuery q = db.run(MachineSelect + u" ORDER BY m.rowid"_s);
        while (q.next()) {
            out.beginObject();
            for (int i = 0; i < 10; ++i) {
                out.key(QStringView(keys[i]));
                // Column 7 already holds JSON, so writing it as text would send a quoted string
                // instead of an array. Parsing it first keeps the output valid: stored text that
                // is not JSON becomes [].
                if (i == 7 && !q.value(i).isNull())
                    out.rawValue(
                        QJsonDocument(QJsonDocument::fromJson(q.value(i).toString().toUtf8()).array())
                            .toJson(QJsonDocument::Compact));
                else
                    out.text(q.value(i));
            }
            out.endObject();
        }
        out.endArray();
        out.endObject();
        return HttpResponse::bytes(200, out.take(), "application/json");
    });

    router.add(
        HttpMethod::Post, u"admin/machines"_s, [&db](const HttpRequest &request, const Router::Params &) {
            const JsonBody body(request, MachineKeys);
            const std::optional<QString> serial = serialField(body);
            const QString customerId = body.requiredString(u"customer_id"_s);
            const QString typeId = body.optionalString(u"machine_type_id"_s).value_or(QString());
            const QString location = body.optionalString(u"site_location"_s).value_or(QString());
            const QString stored = db.write([&] {
                checkReferences(db, customerId, typeId, location, {});
                QString base;
                if (serial) {
                    // A serial in the bin still occupies its row, so without this check the search
                    // below would create a marked duplicate next to the deleted machine. Temporary
                    // serials skip the check and just move on to the next number.
                    if (db.exists(
                            u"SELECT 1 FROM machines WHERE serial_number = ? AND deleted_at IS NOT NULL"_s,
                            {*serial}))
                        throw HttpError(
                            409, u"A machine with this serial number is in the bin; restore it instead"_s);
                    base = *serial;
                } else {
                    base = temporarySerial(location,
                                           typeId.isEmpty() ? u"mt-default"_s : typePartForSerial(typeId));
                }
                // A serial already in use is stored as a marked duplicate: BASE:2, BASE:3...
                const QString finalSerial = firstFree(
                    base, [&](const QString &c) { return serialTaken(db, c); }, u":"_s);
                // An empty type or location is stored as NULL, the same form that an update uses
                // to clear one.
                db.run(u"INSERT INTO machines(serial_number, customer_id, machine_type_id, site_location) "
                       u"VALUES(?, ?, ?, ?)"_s,
                       {finalSerial, customerId,
                        typeId.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : typeId,
                        location.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : location});
                return finalSerial;
            });
            // Read back after the write, so that the answer includes the type's name from the
            // join.
            return HttpResponse::json(201, loadMachine(db, stored));
        });

    router.add(
        HttpMethod::Put, u"admin/machines/{}"_s, [&db](const HttpRequest &request, const Router::Params &p) {
            const QString &serial = p[0];
            // An unknown machine gives 404 before the body is parsed. The row is read again inside
            // db.write(), and that reading is the basis of the change.
            if (!activeRecord(db, Machines, serial))
                throw HttpError(404, Machines.notFoundMessage);
            const JsonBody body(request, MachineKeys);
            const std::optional<QString> newSerial = serialField(body);
            const auto customerId = body.optionalString(u"customer_id"_s);
            const auto typeId = body.optionalString(u"machine_type_id"_s);
            const auto location = body.optionalString(u"site_location"_s);
            // Type and location can be cleared with an empty text, but a machine's client cannot
            // be removed this way.
            if (customerId && customerId->isEmpty())
                throw HttpError(400, u"Field 'customer_id' must not be empty"_s);

            const QString finalSerial = db.write([&] {
                QSqlQuery q = db.run(
                    u"SELECT customer_id, machine_type_id, site_location, serial_aliases, pending_serial "
                    u"FROM machines WHERE serial_number = ? AND deleted_at IS NULL"_s,
                    {serial});
                if (!q.next())
                    throw HttpError(404, u"Machine not found"_s);
                const Current current{q.value(0).toString(), q.value(1).toString(), q.value(2).toString()};
                // A machine that was not renamed before has NULL here, which parses to an empty
                // array that the new alias can be added to.
                QJsonArray aliases = QJsonDocument::fromJson(q.value(3).toString().toUtf8()).array();
                const QString pending = q.value(4).toString();
                // Ends the SELECT before the same table is updated.
                q.finish();
                checkReferences(db, customerId, typeId, location, current);

                // An absent key keeps the stored value; an empty text clears a type or location.
                auto orKeep = [](const std::optional<QString> &v, const QString &kept) -> QVariant {
                    const QString value = v ? *v : kept;
                    return value.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(value);
                };
                // Runs while the row still has its old serial, by which it is found.
                db.run(u"UPDATE machines SET customer_id = ?, machine_type_id = ?, site_location = ? "
                       u"WHERE serial_number = ?"_s,
                       {orKeep(customerId, current.customerId), orKeep(typeId, current.machineTypeId),
                        orKeep(location, current.siteLocation), serial});

                // Sending the current serial again is not a rename, so no alias is added and the
                // expiry stays as it was.
                if (!newSerial || *newSerial == serial)
                    return serial;
                // Also refuses the serial of a machine in the bin. The columns above are already
                // updated at this point, so taking that back on a 409 is left to db.write().
                if (serialTaken(db, *newSerial))
                    throw HttpError(409, u"The serial number "_s + *newSerial + u" is already in use"_s);
                // The old serial stays known as an alias for a while; a temporary
                // serial's pending report is settled by the rename.
                aliases.append(serial);
                // Renaming a temporary serial settles the report whichever number is chosen. On a
                // machine with a real serial, a pending B2 is cleared by a rename to B2 and kept
                // by a rename to C3.
                const bool settlesPending = serial.startsWith(u"uid:"_s) || pending == *newSerial;
                // One expiry date covers the whole alias list, so each rename starts the 90 days
                // afresh for the older aliases too.
                db.run(
                    u"UPDATE machines SET serial_number = ?, serial_aliases = ?, alias_expires_at = ?, "
                    u"pending_serial = CASE WHEN ? THEN NULL ELSE pending_serial END, "
                    u"pending_since = CASE WHEN ? THEN NULL ELSE pending_since END WHERE serial_number = ?"_s,
                    {*newSerial, QString::fromUtf8(QJsonDocument(aliases).toJson(QJsonDocument::Compact)),
                     isoUtc(Clock::now().addDays(AliasLifetimeDays)), settlesPending, settlesPending,
                     serial});
                return *newSerial;
            });
            // Loaded by the serial that now applies, since after a rename the one in the path no
            // longer finds the row.
            return HttpResponse::json(200, loadMachine(db, finalSerial));
        });

    addSoftDeleteRoute(router, db, u"admin/machines/{}"_s, Machines);
}

} // namespace zelk::standin
