#pragma once

namespace zelk::standin {

class Database;
class Router;

// The recycle bin: GET admin/bin?type=..., POST admin/bin/restore and
// POST admin/bin/purge. A purge is refused with 409 until every technician
// device has synchronised since the deletion.
void addBinRoutes(Router &router, Database &db);

} // namespace zelk::standin
