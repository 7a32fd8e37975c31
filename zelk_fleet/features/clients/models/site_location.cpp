/*
 * Converts site locations between server records and structs, and builds the body that creates
 * one.
 */
#include "features/clients/models/site_location.h"

#include "core/records/record_reader.h"
#include "core/records/record_writer.h"

using namespace Qt::StringLiterals;

// Unlike a signatory's, customer_id is read as optional here: its absence is what makes
// isGeneric() true, so it must not become a required text.
SiteLocation SiteLocation::fromJson(const RecordReader &json) {
    return SiteLocation{
        .slug = json.text(u"slug"),
        .name = json.text(u"name"),
        .customerId = json.optionalText(u"customer_id"),
        .deletedAt = json.optionalText(u"deleted_at"),
    };
}

JsonValue SiteLocation::toJson() const {
    return RecordWriter()
        .text(u"slug"_s, slug)
        .text(u"name"_s, name)
        .optionalText(u"customer_id"_s, customerId)
        .optionalText(u"deleted_at"_s, deletedAt)
        .toJson();
}

JsonValue SiteLocationCreate::toJson() const {
    return RecordWriter().text(u"name"_s, name).textIfNotEmpty(u"customer_id"_s, customerId).toJson();
}
