/*
 * Keeps and reports the time at which each technician device last synchronised.
 * markDevicesSynced() writes that time, and allDevicesSyncedSince() compares it with a deletion
 * time to decide whether a bin item may be purged.
 */
#include "resources/devices.h"

#include "http/router.h"
#include "resources/resource_context.h"
#include "storage/database.h"
#include "storage/timestamps.h"

#include <QSqlQuery>

using namespace Qt::StringLiterals;

namespace zelk::standin {

void addDeviceRoutes(Router &router, Database &db) {
    router.add(HttpMethod::Get, u"admin/sync-status"_s, [&db](const HttpRequest &, const Router::Params &) {
        QJsonArray devices;
        // The LEFT JOIN keeps devices whose technician has no row; their name is then empty.
        QSqlQuery q = db.run(u"SELECT d.employee_id, COALESCE(t.name, ''), d.device_name, d.last_synced_at "
                             u"FROM devices d LEFT JOIN technicians t ON t.technician_id = d.employee_id "
                             u"ORDER BY d.rowid"_s);
        while (q.next()) {
            devices.append(QJsonObject{
                {u"employee_id"_s, q.value(0).toString()},
                {u"name"_s, q.value(1).toString()},
                {u"device_name"_s, wire::text(q.value(2))},
                {u"last_synced_at"_s, q.value(3).toString()},
            });
        }
        return HttpResponse::json(200, devices);
    });
}

int markDevicesSynced(Database &db, const QString &employeeId) {
    return db.write([&] {
        QSqlQuery q = employeeId.isEmpty()
                          ? db.run(u"UPDATE devices SET last_synced_at = ?"_s, {nowIso()})
                          : db.run(u"UPDATE devices SET last_synced_at = ? WHERE employee_id = ?"_s,
                                   {nowIso(), employeeId});
        return q.numRowsAffected();
    });
}

// Looks for a device that is behind, so with no devices the answer is true, and a sync at exactly
// the given instant counts. The values are compared as text, so both must have the same ISO
// format; nowIso() supplies it here.
bool allDevicesSyncedSince(Database &db, const QString &isoInstant) {
    return !db.exists(u"SELECT 1 FROM devices WHERE last_synced_at < ?"_s, {isoInstant});
}

} // namespace zelk::standin
