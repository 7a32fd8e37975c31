#pragma once

namespace zelk::standin {

class Database;

// Creates the tables of an empty database, or upgrades an older one.
void migrateSchema(Database &db);

} // namespace zelk::standin
