#pragma once
// A person who may sign visit reports for one client, and the body that creates one.

#include "core/records/record_reader.h"
#include "net/json_value.h"

#include <QString>

#include <optional>

struct Signatory {
    QString slug;       // assigned by the server
    QString customerId; // the client it belongs to
    QString name;
    std::optional<QString> deletedAt; // the server's timestamp text, kept verbatim

    bool isDeleted() const { return deletedAt.has_value(); }

    // Throws JsonTypeError for a missing or mistyped member (the whole fetch fails with it).
    static Signatory fromJson(const RecordReader &json);
    // slug, customer_id, name, then deleted_at when present.
    JsonValue toJson() const;

    friend bool operator==(const Signatory &, const Signatory &) = default;
};

struct SignatoryCreate {
    QString customerId;
    QString name;

    // customer_id and name, both always.
    JsonValue toJson() const;

    friend bool operator==(const SignatoryCreate &, const SignatoryCreate &) = default;
};
