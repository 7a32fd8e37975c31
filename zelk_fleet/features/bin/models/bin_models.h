#pragma once
// The recycle bin as the main server reports it: the soft-deleted items of each kind, with
// what still refers to them and what was deleted together with them, and the technicians'
// devices with the time each last synchronised.
//
// Every bin request names the kind of item by its bin type; binTypes() lists them in the
// order of the bin screen's tabs. An item is purged for good only once every technician device
// has synchronised since its deletion (allDevicesSynced), which the server decides.
//
// Reading is strict: a required member that is missing, null or of another JSON type, an
// optional member of another type (an active_reference_count of 2.5 or "2"), or a list element
// that is not an object throws, and the whole list fails with it.

#include "core/records/record_reader.h"
#include "net/json_value.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace BinTypes {
inline constexpr auto clients = "clients";
inline constexpr auto siteLocations = "site_locations";
inline constexpr auto signatories = "signatories";
inline constexpr auto machineTypes = "machine_types";
inline constexpr auto machines = "machines";
} // namespace BinTypes

// The five bin types in tab order: clients, site locations, signatories, machine types,
// machines.
const QStringList &binTypes();

// A record deleted together with a bin item (the site locations, signatories and machines of
// a deleted client). type is "site_location", "signatory" or "machine".
struct BinCascadedItem {
    QString type;
    QString id;
    QString name;

    static inline const QString siteLocationType = QStringLiteral("site_location");
    static inline const QString signatoryType = QStringLiteral("signatory");
    static inline const QString machineType = QStringLiteral("machine");

    // type, id and name are required texts.
    static BinCascadedItem fromJson(const RecordReader &json);
    JsonValue toJson() const;

    friend bool operator==(const BinCascadedItem &, const BinCascadedItem &) = default;
};

// An active machine that still refers to a bin item.
struct ActiveMachine {
    QString serialNumber;

    static ActiveMachine fromJson(const RecordReader &json);
    JsonValue toJson() const;

    friend bool operator==(const ActiveMachine &, const ActiveMachine &) = default;
};

// One soft-deleted item.
struct BinItem {
    QString id;        // within its bin type; sent back unchanged to restore or purge it
    QString name;
    QString deletedAt; // the server's ISO 8601 text, kept as received (it may not read)
    qint64 activeReferenceCount = 0;
    bool allDevicesSynced = false;
    std::vector<BinCascadedItem> cascadedItems;
    std::vector<ActiveMachine> activeMachines;
    QString parentName; // the client a location or signatory belonged to; empty for none

    // The names of the cascaded items of that type, in the server's order.
    QStringList cascadedNames(const QString &type) const;
    QStringList activeMachineSerials() const;

    // id, name and deleted_at are required texts. Missing or null: active_reference_count 0,
    // all_devices_synced false, empty lists, an empty parent_name.
    static BinItem fromJson(const RecordReader &json);
    // Every member, in field order.
    JsonValue toJson() const;

    friend bool operator==(const BinItem &, const BinItem &) = default;
};

// One technician's device and its last synchronisation.
struct SyncStatusDevice {
    QString employeeId;
    QString name;                      // the technician's display name; may be empty
    std::optional<QString> deviceName; // carried, never shown
    QString lastSyncedAt;              // the server's ISO 8601 text, kept as received

    // employee_id, name and last_synced_at are required texts; device_name a text or null.
    static SyncStatusDevice fromJson(const RecordReader &json);
    // Every member in field order, device_name null when absent.
    JsonValue toJson() const;

    friend bool operator==(const SyncStatusDevice &, const SyncStatusDevice &) = default;
};
