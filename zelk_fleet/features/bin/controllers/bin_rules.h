#pragma once
// What the bin screen shows of an item, worked out once per load: its deletion time as text,
// the technician devices that still block its purge, its detail lines, and the order of the
// cards.

#include "features/bin/models/bin_models.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <vector>

namespace BinRules {

// The devices that have not synchronised since the item's deletion, in the devices' order:
// none when allDevicesSynced is set or the deletion time does not read; otherwise every device
// whose last sync time is earlier than the deletion or does not read.
std::vector<SyncStatusDevice> blockingDevices(const BinItem &item, const std::vector<SyncStatusDevice> &devices);

// One line of the blocking-device tooltip: the technician's name (the employee ID when the name
// is empty), " : " and the whole days from the last sync to now; the name alone when the last
// sync time does not read.
QString blockingDeviceLine(const SyncStatusDevice &device, const QDateTime &now);

// An ISO 8601 date-time in local time as "Jan 5, 2025 14:07", with the US English month
// abbreviations whatever the interface language; a text that does not read, unchanged.
QString formatDeletedAt(const QString &text);

// The indices of items ordered by name ignoring case (names compared once lower-cased); items
// of equal lower-cased names keep the server's order.
std::vector<int> orderByName(const std::vector<BinItem> &items);

} // namespace BinRules

// One card of the bin screen.
struct BinCard {
    BinItem item;
    QString deletedAtText;
    std::vector<SyncStatusDevice> blocking;
    QString blockingText; // the tooltip: one line per blocking device
    // Detail lines, in the server's order.
    QStringList activeMachines;   // serial numbers of the active machines still referring to it
    QStringList locations;        // names of the site locations deleted with it
    QStringList signatories;      // names of the signatories deleted with it
    QStringList cascadedMachines; // serial numbers of the machines deleted with it (a purge
                                  // takes them too)

    static BinCard of(BinItem item, const std::vector<SyncStatusDevice> &devices, const QDateTime &now);

    QString itemId() const { return item.id; }
    QString name() const { return item.name; }
    QString parentName() const { return item.parentName; }
    int blockingCount() const { return int(blocking.size()); }
    // The purge is offered only once every device has synchronised, as the server reports it.
    bool canPurge() const { return item.allDevicesSynced; }
};
