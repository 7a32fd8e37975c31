#pragma once
// A machine of the fleet as the main server delivers it, and the two bodies that create and
// change one.
//
// A machine is identified by its serial number alone: it names the machine in the update and
// delete paths, and it changes when a real serial replaces a temporary one. Its three forms
// (real, temporary "uid:...", duplicate "BASE:n") are described in utils/id_generator.h.
// A machine whose deletedAt is present sits in the recycle bin; the lists and the dashboard
// drop such machines themselves (getMachines returns them).

#include "core/records/record_reader.h"
#include "net/json_value.h"

#include <QString>

#include <optional>
#include <vector>

struct Machine {
    QString serialNumber;
    std::optional<QString> customerId;    // the owning client's customer ID
    std::optional<QString> machineTypeId; // what the forms edit
    // The type's display name, delivered with the machine. Lists show, sort, search and filter
    // by it, and the type rules test it (never the identifier).
    std::optional<QString> machineTypeName;
    // Slug of a generic or client-specific site location; "site:default" stands for none.
    std::optional<QString> siteLocation;
    // A real serial reported for a machine still known under a temporary serial.
    std::optional<QString> pendingSerial;
    std::optional<QString> pendingSince; // the server's text, never parsed
    // Other serials of the machine: carried, never shown, never sent.
    std::optional<std::vector<QString>> serialAliases;
    std::optional<QString> aliasExpiresAt; // the server's text, never parsed
    std::optional<QString> deletedAt;      // the server's timestamp text, kept verbatim

    bool isDeleted() const { return deletedAt.has_value(); }

    // Every member but serial_number may be missing or null (both read as absent). Throws
    // JsonTypeError for a missing or non-text serial_number, a present member of another type
    // than text, or serial_aliases that is not an array of texts; the whole fetch fails with it.
    static Machine fromJson(const RecordReader &json);
    // serial_number, then each other member in field order when present, serial_aliases as an
    // array.
    JsonValue toJson() const;

    friend bool operator==(const Machine &, const Machine &) = default;
};

// A new machine. Without serial number the server chooses one.
struct MachineCreate {
    std::optional<QString> serialNumber;
    QString customerId;
    std::optional<QString> machineTypeId;
    std::optional<QString> siteLocation;

    // In this order: serial_number when present (even empty); customer_id always;
    // machine_type_id and site_location only when present and not empty, so a type or
    // location left at "None" is not sent.
    JsonValue toJson() const;

    friend bool operator==(const MachineCreate &, const MachineCreate &) = default;
};

// The changes to an existing machine, sent to the path of its current serial number.
//
// Each member is written exactly when present, an empty text included:
// - serialNumber: set only to rename the machine (a new real serial differing from the
//   current one); absent keeps the serial.
// - customerId: callers always set it.
// - machineTypeId, siteLocation: absent leaves the key out, and the server keeps the stored
//   value; an EMPTY text ("") is written as "" and clears the stored type or location. An
//   editor on an existing machine whose type or location the user sets to "None" must send
//   the empty text (not leave it absent), or the old value would stay.
struct MachineUpdate {
    std::optional<QString> serialNumber;
    std::optional<QString> customerId;
    std::optional<QString> machineTypeId;
    std::optional<QString> siteLocation;

    // serial_number, customer_id, machine_type_id, site_location, each when present.
    JsonValue toJson() const;

    friend bool operator==(const MachineUpdate &, const MachineUpdate &) = default;
};
