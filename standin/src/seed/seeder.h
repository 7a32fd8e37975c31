#pragma once

#include "seed/seed_names.h"

#include <QList>
#include <QString>

namespace zelk::standin {

class Database;
enum class SeedMode;

// Fills an empty database in one transaction: an operator with clients,
// machines, types, locations, signatories, a year of visits, items of every
// kind in the bin and two technician devices, one of them behind on its
// synchronisation. The data is the same at every run (fixed random seed);
// dates are relative to now. SeedMode::None stores only the company record.
void seedDatabase(Database &db, SeedMode mode);

// How much a seeding creates.
struct SeedSizes {
    int clients;        // active ones
    int deletedClients; // clients in the bin, after the active ones
    int machines;
    int binMachines; // machines deleted one by one
    int visits;
};
SeedSizes seedSizes(SeedMode mode);

// The names and cities of the clients a seeding creates, the active ones
// first, then those in the bin.
QList<seednames::ClientIdentity> seededClients(SeedMode mode);

// The label of a seeded client's e-mail domain ("contact@<label>.fr"): its name
// as a slug ("Café de la Gare" gives cafe-de-la-gare), at most 63 characters.
QString emailDomainLabel(const QString &name);

} // namespace zelk::standin
