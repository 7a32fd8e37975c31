#pragma once
// The enumerations export: the operator's reference lists in one document, as the main server
// publishes them at "/enums/export". The operator company, every machine type and every site
// location (generic and client-specific), soft-deleted ones included, in the server's order.
//
// Reading follows the wire exactly: a missing or null "company" is an empty Company (every
// field absent); a missing or null list is an empty list; "company" must otherwise be a JSON
// object, each list a JSON array of objects; one bad member anywhere fails the whole reading.

#include "features/clients/models/site_location.h"
#include "core/records/record_reader.h"
#include "net/json_value.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

// The operator company as the export gives it. No screen reads it from here: the company
// settings have their own endpoint.
struct Company {
    std::optional<QString> companyId;
    std::optional<QString> companyName;
    std::optional<QString> logo; // as the server stores it

    // Each member a text, null or missing; any other JSON type throws JsonTypeError.
    static Company fromJson(const RecordReader &json);
    // company_id, company_name, logo, each only when present.
    JsonValue toJson() const;

    friend bool operator==(const Company &, const Company &) = default;
};

// A kind of machine ("Espresso", "Grinder"). Machines refer to it by its identifier; the
// administrative calls address it by its name.
struct MachineType {
    QString machineTypeId; // assigned by the server
    QString name;
    std::optional<QString> deletedAt; // the server's timestamp text, kept verbatim

    // In the recycle bin.
    bool isDeleted() const { return deletedAt.has_value(); }
    bool isActive() const { return !deletedAt.has_value(); }

    // Throws JsonTypeError for a missing or mistyped member.
    static MachineType fromJson(const RecordReader &json);
    // machine_type_id, name, then deleted_at when present.
    JsonValue toJson() const;

    friend bool operator==(const MachineType &, const MachineType &) = default;
};

struct EnumsData {
    Company company;
    std::vector<MachineType> machineTypes;
    std::vector<SiteLocation> siteLocations;

    // Throws JsonTypeError for a member of the wrong JSON type, at any depth.
    static EnumsData fromJson(const RecordReader &json);
    // company, machine_types, site_locations, always all three.
    JsonValue toJson() const;

    // The names of the active machine types, in the export's order, duplicates kept.
    QStringList activeMachineTypeNames() const;

    friend bool operator==(const EnumsData &, const EnumsData &) = default;
};
