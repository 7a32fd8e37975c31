#pragma once

#include <QString>

namespace zelk::standin {

class Database;
class Router;

// GET admin/sync-status: when each technician device last synchronised.
void addDeviceRoutes(Router &router, Database &db);

// Records that a technician's devices synchronised now (all devices when the
// employee ID is empty). Returns how many devices were updated.
int markDevicesSynced(Database &db, const QString &employeeId);

// Whether every device has synchronised at or after the given instant.
bool allDevicesSyncedSince(Database &db, const QString &isoInstant);

} // namespace zelk::standin
