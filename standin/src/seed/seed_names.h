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

// Customers of a coffee-machine operator in France, as an office would name them.
const QStringList &clientNames();
// Kinds of business and surnames to build more client names from.
const QStringList &businessKinds();
const QStringList &surnames();
const QStringList &firstNames();
const QStringList &streets();
const QList<City> &cities();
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
