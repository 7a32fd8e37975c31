#pragma once

namespace zelk::standin {

class Database;
class Router;

// GET enums/export (company, machine types, site locations) and the machine
// type administration: POST admin/machine-types, PUT and DELETE
// admin/machine-types/{name}. Types are addressed by their name.
void addMachineTypeRoutes(Router &router, Database &db);

} // namespace zelk::standin
