#pragma once
// A customer of the operator, and the two bodies that create and change one.
//
// The customer ID is assigned by the server when the client is created and never changes; it
// is the client's identity in request paths and in the customer_id of signatories, site
// locations and machines. A client whose deletedAt is present sits in the recycle bin.

#include "core/records/record_reader.h"
#include "net/json_value.h"

#include <QString>

#include <optional>

struct Client {
    QString customerId;
    QString name;
    std::optional<QString> email;   // may also arrive as "": both count as missing
    std::optional<QString> address; // free text, may hold line breaks
    std::optional<QString> phoneNumber;
    std::optional<double> latitude;   // degrees
    std::optional<double> longitude;  // degrees
    std::optional<QString> deletedAt; // the server's timestamp text, kept verbatim

    bool isDeleted() const { return deletedAt.has_value(); }

    // Throws JsonTypeError for a missing or mistyped member (the whole fetch fails with it).
    static Client fromJson(const RecordReader &json);
    // customer_id, name, then each optional member that is present.
    JsonValue toJson() const;

    friend bool operator==(const Client &, const Client &) = default;
};

// A new client. The server assigns its customer ID.
struct ClientCreate {
    QString name;
    std::optional<QString> email;
    std::optional<QString> address;
    std::optional<QString> phoneNumber;
    std::optional<double> latitude;
    std::optional<double> longitude;

    // name; email, address, phone_number only when present and not empty; latitude,
    // longitude when present.
    JsonValue toJson() const;

    friend bool operator==(const ClientCreate &, const ClientCreate &) = default;
};

// The new name, contact details and position of an existing client.
struct ClientUpdate {
    QString name;
    QString email; // "" clears the stored e-mail
    QString address;
    QString phoneNumber;
    std::optional<double> latitude; // absent: not sent, the stored value cannot be removed
    std::optional<double> longitude;

    // name, email, address, phone_number always (empty texts as ""); latitude, longitude
    // when present.
    JsonValue toJson() const;

    friend bool operator==(const ClientUpdate &, const ClientUpdate &) = default;
};
