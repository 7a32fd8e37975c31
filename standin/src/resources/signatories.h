#pragma once

namespace zelk::standin {

class Database;
class Router;

// GET signatories/export, POST admin/signatories, PUT and DELETE admin/signatories/{slug}.
void addSignatoryRoutes(Router &router, Database &db);

} // namespace zelk::standin
