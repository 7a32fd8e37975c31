#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace zelk::standin::seednames {

struct City {
    QString name;
    QString postcode;
    double latitude;
    double longitude;
};

// Customers of a coffee-machine operator in France, as an office would name
// them; city is the one the name speaks of, empty when it names none.
struct CuratedClient {
    QString name;
    QString city;
};
const QList<CuratedClient> &curatedClients();
// Kinds of business and surnames to build more client names from.
const QStringList &businessKinds();
const QStringList &surnames();
const QStringList &firstNames();
const QStringList &streets();
const QList<City> &cities();
// The city of that name; the first city for an unknown name.
const City &cityNamed(const QString &name);

// The name of the index-th seeded client and the city its premises are in:
// the curated clients first when curated is set, then generated names
// "<kind> <surname> <city>". No two indexes give the same name, nor names
// whose customer IDs are the same.
struct ClientIdentity {
    QString name;
    City city;
};
ClientIdentity clientIdentity(int index, bool curated);
// Generic places shared by all clients, and places at one client's premises.
const QStringList &genericLocations();
const QStringList &clientLocations();

struct MachineKind {
    QString name;
    QString serialPrefix;
};
const QList<MachineKind> &machineKinds();
const QStringList &interventionTypes();
const QStringList &remarks();

} // namespace zelk::standin::seednames
