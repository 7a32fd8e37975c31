/*
 * Converts the enumerations export between JSON and records: the company, the machine types and
 * the site locations. EnumsData leaves each part to that record's own fromJson and toJson, and
 * also picks out the names of the active machine types. Reading and writing spell the member names
 * separately, so a changed name must be changed in both.
 */
#include "features/enums/models/enums.h"

#include "core/records/record_reader.h"
#include "core/records/record_writer.h"

using namespace Qt::StringLiterals;

Company Company::fromJson(const RecordReader &json) {
    return Company{
        .companyId = json.optionalText(u"company_id"),
        .companyName = json.optionalText(u"company_name"),
        .logo = json.optionalText(u"logo"),
    };
}

JsonValue Company::toJson() const {
    return RecordWriter()
        .optionalText(u"company_id"_s, companyId)
        .optionalText(u"company_name"_s, companyName)
        .optionalText(u"logo"_s, logo)
        .toJson();
}

MachineType MachineType::fromJson(const RecordReader &json) {
    return MachineType{
        .machineTypeId = json.text(u"machine_type_id"),
        .name = json.text(u"name"),
        .deletedAt = json.optionalText(u"deleted_at"),
    };
}

JsonValue MachineType::toJson() const {
    return RecordWriter()
        .text(u"machine_type_id"_s, machineTypeId)
        .text(u"name"_s, name)
        .optionalText(u"deleted_at"_s, deletedAt)
        .toJson();
}

EnumsData EnumsData::fromJson(const RecordReader &json) {
    // A missing company becomes one with no field set, so code using it needs no test for
    // presence.
    return EnumsData{
        .company = json.optionalRecord<Company>(u"company").value_or(Company()),
        .machineTypes = json.recordList<MachineType>(u"machine_types"),
        .siteLocations = json.recordList<SiteLocation>(u"site_locations"),
    };
}

namespace {

// Works for records that have a toJson(). An empty list gives an empty array, not a missing value.
template <typename Record> JsonValue arrayOf(const std::vector<Record> &records) {
    JsonValue::Array array;
    array.reserve(records.size());
    for (const Record &record : records)
        array.push_back(record.toJson());
    return JsonValue(std::move(array));
}

} // namespace

JsonValue EnumsData::toJson() const {
    return RecordWriter()
        .value(u"company"_s, company.toJson())
        .value(u"machine_types"_s, arrayOf(machineTypes))
        .value(u"site_locations"_s, arrayOf(siteLocations))
        .toJson();
}

QStringList EnumsData::activeMachineTypeNames() const {
    QStringList names;
    // Reserves for the case that all types are active; with 5 types of which 2 are deleted, 3
    // names are returned.
    names.reserve(qsizetype(machineTypes.size()));
    for (const MachineType &type : machineTypes) {
        if (type.isActive())
            names.append(type.name);
    }
    return names;
}
