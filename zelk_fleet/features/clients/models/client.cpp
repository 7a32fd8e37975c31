/*
 * Converts clients between the server's snake_case records and the Client struct, and builds the
 * bodies for creating and updating one. fromJson() and toJson() use the same eight keys, so a key
 * changed in one must change in the other. The two request bodies carry neither customer_id nor
 * deleted_at.
 */
#include "features/clients/models/client.h"

#include "core/records/record_reader.h"
#include "core/records/record_writer.h"

using namespace Qt::StringLiterals;

// Designated initializers must follow the declaration order of Client, so a new member goes in the
// same place in both.
Client Client::fromJson(const RecordReader &json) {
    return Client{
        .customerId = json.text(u"customer_id"),
        .name = json.text(u"name"),
        .email = json.optionalText(u"email"),
        .address = json.optionalText(u"address"),
        .phoneNumber = json.optionalText(u"phone_number"),
        .latitude = json.optionalDecimal(u"latitude"),
        .longitude = json.optionalDecimal(u"longitude"),
        .deletedAt = json.optionalText(u"deleted_at"),
    };
}

JsonValue Client::toJson() const {
    return RecordWriter()
        .text(u"customer_id"_s, customerId)
        .text(u"name"_s, name)
        .optionalText(u"email"_s, email)
        .optionalText(u"address"_s, address)
        .optionalText(u"phone_number"_s, phoneNumber)
        .optionalDecimal(u"latitude"_s, latitude)
        .optionalDecimal(u"longitude"_s, longitude)
        .optionalText(u"deleted_at"_s, deletedAt)
        .toJson();
}

// An e-mail of "" is left out here just like an absent one.
JsonValue ClientCreate::toJson() const {
    return RecordWriter()
        .text(u"name"_s, name)
        .textIfNotEmpty(u"email"_s, email)
        .textIfNotEmpty(u"address"_s, address)
        .textIfNotEmpty(u"phone_number"_s, phoneNumber)
        .optionalDecimal(u"latitude"_s, latitude)
        .optionalDecimal(u"longitude"_s, longitude)
        .toJson();
}

// Plain text() instead of textIfNotEmpty(): an emptied field has to travel as "" to replace the
// stored text.
JsonValue ClientUpdate::toJson() const {
    return RecordWriter()
        .text(u"name"_s, name)
        .text(u"email"_s, email)
        .text(u"address"_s, address)
        .text(u"phone_number"_s, phoneNumber)
        .optionalDecimal(u"latitude"_s, latitude)
        .optionalDecimal(u"longitude"_s, longitude)
        .toJson();
}
