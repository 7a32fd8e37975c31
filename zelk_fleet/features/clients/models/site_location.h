#pragma once
// A place where machines stand, and the body that creates one. A location without customer
// ID is generic, offered for every client; one with a customer ID belongs to that client
// only. Machines refer to a location by its slug.

#include "core/records/record_reader.h"
#include "net/json_value.h"

#include <QString>

#include <optional>

struct SiteLocation {
    QString slug; // assigned by the server
    QString name;
    std::optional<QString> customerId; // absent: a generic location
    std::optional<QString> deletedAt;  // the server's timestamp text, kept verbatim

    bool isDeleted() const { return deletedAt.has_value(); }
    bool isGeneric() const { return !customerId.has_value(); }

    // Throws JsonTypeError for a missing or mistyped member (the whole fetch fails with it).
    static SiteLocation fromJson(const RecordReader &json);
    // slug, name, then customer_id and deleted_at when present.
    JsonValue toJson() const;

    friend bool operator==(const SiteLocation &, const SiteLocation &) = default;
};

struct SiteLocationCreate {
    QString name;
    std::optional<QString> customerId; // absent or empty: a generic location

    // name; customer_id only when present and not empty.
    JsonValue toJson() const;

    friend bool operator==(const SiteLocationCreate &, const SiteLocationCreate &) = default;
};
