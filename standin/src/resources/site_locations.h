#pragma once

#include <QJsonArray>

namespace zelk::standin {

class Database;
class Router;

// POST admin/site-locations, PUT and DELETE admin/site-locations/{slug}. The
// list itself is part of the enumerations export (siteLocationsJson).
void addSiteLocationRoutes(Router &router, Database &db);

// Every site location, generic and client-specific, deleted ones included.
QJsonArray siteLocationsJson(Database &db);

} // namespace zelk::standin
