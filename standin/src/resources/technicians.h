#pragma once

namespace zelk::standin {

class Database;
class Router;

// GET admin/technicians, GET admin/employee-report-settings and
// PUT admin/employee-report-settings/{employee id}.
void addTechnicianRoutes(Router &router, Database &db);

} // namespace zelk::standin
