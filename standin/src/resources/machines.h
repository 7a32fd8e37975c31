#pragma once

#include <QString>

#include <optional>

namespace zelk::standin {

class Database;
class Router;

// GET machines/export, POST admin/machines, PUT and DELETE admin/machines/{serial}.
void addMachineRoutes(Router &router, Database &db);

// The temporary serial "uid:TYPE:CLIENT:LOCATION" of a machine whose real
// serial is not known yet, built from its site-location slug and type part.
QString temporarySerial(const QString &siteLocation, const QString &typePart);
// The type part of a temporary serial: lower case, spaces to "-", dots removed.
QString typePartForSerial(const QString &machineTypeId);

// Records that the real serial realSerial was reported for the active machine
// known under the temporary serial temporarySerial: it becomes the machine's
// pending serial, reported now, until a rename settles it. A later report
// replaces an earlier one. Returns why it was refused, or none: no active
// machine has that serial, the serial is not a temporary one ("uid:..."), or
// the real serial is empty or itself temporary.
std::optional<QString> reportPendingSerial(Database &db, const QString &temporarySerial,
                                           const QString &realSerial);

} // namespace zelk::standin
