#pragma once

namespace zelk::standin {

class Database;
enum class SeedMode;

// Fills an empty database in one transaction: an operator with clients,
// machines, types, locations, signatories, a year of visits, items of every
// kind in the bin and two technician devices, one of them behind on its
// synchronisation. The data is the same at every run (fixed random seed);
// dates are relative to now. SeedMode::None stores only the company record.
void seedDatabase(Database &db, SeedMode mode);

} // namespace zelk::standin
