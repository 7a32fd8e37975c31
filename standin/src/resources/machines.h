#pragma once

#include <QString>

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

} // namespace zelk::standin
