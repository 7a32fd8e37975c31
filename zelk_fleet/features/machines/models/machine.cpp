#include "features/machines/models/machine.h"

#include "core/records/record_reader.h"
#include "core/records/record_writer.h"

using namespace Qt::StringLiterals;

// A type's ID and name are shared: a few dozen values over a whole fleet. Customer IDs and
// location slugs (thousands of values) are read as their own: a table of that many scattered
// texts makes each lookup wait on memory, which costs more than making the text.
Machine Machine::fromJson(const RecordReader &json) {
    return Machine{
        .serialNumber = json.text(u"serial_number"),
        .customerId = json.optionalText(u"customer_id"),
        .machineTypeId = json.optionalText(u"machine_type_id", RecordReader::Text::Shared),
        .machineTypeName = json.optionalText(u"machine_type_name", RecordReader::Text::Shared),
        .siteLocation = json.optionalText(u"site_location"),
        .pendingSerial = json.optionalText(u"pending_serial"),
        .pendingSince = json.optionalText(u"pending_since"),
        .serialAliases = json.optionalTextList(u"serial_aliases"),
        .aliasExpiresAt = json.optionalText(u"alias_expires_at"),
        .deletedAt = json.optionalText(u"deleted_at"),
    };
}

JsonValue Machine::toJson() const {
    return RecordWriter()
        .text(u"serial_number"_s, serialNumber)
        .optionalText(u"customer_id"_s, customerId)
        .optionalText(u"machine_type_id"_s, machineTypeId)
        .optionalText(u"machine_type_name"_s, machineTypeName)
        .optionalText(u"site_location"_s, siteLocation)
        .optionalText(u"pending_serial"_s, pendingSerial)
        .optionalText(u"pending_since"_s, pendingSince)
        .optionalTextList(u"serial_aliases"_s, serialAliases)
        .optionalText(u"alias_expires_at"_s, aliasExpiresAt)
        .optionalText(u"deleted_at"_s, deletedAt)
        .toJson();
}

// An empty type or location drops its key here, whereas MachineUpdate::toJson writes the empty
// text.
JsonValue MachineCreate::toJson() const {
    return RecordWriter()
        .optionalText(u"serial_number"_s, serialNumber)
        .text(u"customer_id"_s, customerId)
        .textIfNotEmpty(u"machine_type_id"_s, machineTypeId)
        .textIfNotEmpty(u"site_location"_s, siteLocation)
        .toJson();
}

JsonValue MachineUpdate::toJson() const {
    return RecordWriter()
        .optionalText(u"serial_number"_s, serialNumber)
        .optionalText(u"customer_id"_s, customerId)
        .optionalText(u"machine_type_id"_s, machineTypeId)
        .optionalText(u"site_location"_s, siteLocation)
        .toJson();
}
