/*
 * Converts signatories between server records and structs, and builds the body that creates one.
 */
#include "features/clients/models/signatory.h"

#include "core/records/record_reader.h"
#include "core/records/record_writer.h"

using namespace Qt::StringLiterals;

// slug, customer_id and name are read as required; only deleted_at may be absent, which is what
// isDeleted() tests.
Signatory Signatory::fromJson(const RecordReader &json) {
    return Signatory{
        .slug = json.text(u"slug"),
        .customerId = json.text(u"customer_id"),
        .name = json.text(u"name"),
        .deletedAt = json.optionalText(u"deleted_at"),
    };
}

JsonValue Signatory::toJson() const {
    return RecordWriter()
        .text(u"slug"_s, slug)
        .text(u"customer_id"_s, customerId)
        .text(u"name"_s, name)
        .optionalText(u"deleted_at"_s, deletedAt)
        .toJson();
}

JsonValue SignatoryCreate::toJson() const {
    return RecordWriter().text(u"customer_id"_s, customerId).text(u"name"_s, name).toJson();
}
