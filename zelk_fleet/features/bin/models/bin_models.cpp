/*
 * Converts the bin records from and to JSON, and holds the fixed list of bin types. BinItem is the
 * outer record: its reader builds the nested cascaded items and active machines through their own
 * fromJson, and its writer goes through listJson and their toJson. Readers and writers use the
 * same member names, so a name changed on one side must change on the other.
 */
#include "features/bin/models/bin_models.h"

#include "core/records/record_reader.h"
#include "core/records/record_writer.h"

using namespace Qt::StringLiterals;

namespace {

// Asks only for a toJson() on the record, so both nested lists share it. An empty vector becomes
// an empty array, not null.
template <typename Record> JsonValue listJson(const std::vector<Record> &records) {
    JsonValue::Array array;
    array.reserve(records.size());
    for (const Record &record : records)
        array.push_back(record.toJson());
    return JsonValue(std::move(array));
}

} // namespace

// Built on the first call and shared afterwards, so the reference stays valid between calls.
// Moving an entry moves its tab, since tabs are positions in this list.
const QStringList &binTypes() {
    static const QStringList types{
        QString::fromLatin1(BinTypes::clients),      QString::fromLatin1(BinTypes::siteLocations),
        QString::fromLatin1(BinTypes::signatories),  QString::fromLatin1(BinTypes::machineTypes),
        QString::fromLatin1(BinTypes::machines),
    };
    return types;
}

BinCascadedItem BinCascadedItem::fromJson(const RecordReader &json) {
    return BinCascadedItem{
        .type = json.text(u"type"),
        .id = json.text(u"id"),
        .name = json.text(u"name"),
    };
}

JsonValue BinCascadedItem::toJson() const {
    return RecordWriter().text(u"type"_s, type).text(u"id"_s, id).text(u"name"_s, name).toJson();
}

ActiveMachine ActiveMachine::fromJson(const RecordReader &json) {
    return ActiveMachine{.serialNumber = json.text(u"serial_number")};
}

JsonValue ActiveMachine::toJson() const {
    return RecordWriter().text(u"serial_number"_s, serialNumber).toJson();
}

// Compares the type exactly, case included. Repeated and empty names are kept, and a type that
// does not occur gives an empty list.
QStringList BinItem::cascadedNames(const QString &type) const {
    QStringList names;
    for (const BinCascadedItem &item : cascadedItems) {
        if (item.type == type)
            names.append(item.name);
    }
    return names;
}

QStringList BinItem::activeMachineSerials() const {
    QStringList serials;
    serials.reserve(qsizetype(activeMachines.size()));
    for (const ActiveMachine &machine : activeMachines)
        serials.append(machine.serialNumber);
    return serials;
}

// The initialisers must stay in the order in which the fields are declared. An absent
// all_devices_synced becomes false, which withholds the purge, since BinCard::canPurge() returns
// this flag. The reference count is read by itself, not counted from active_machines.
BinItem BinItem::fromJson(const RecordReader &json) {
    return BinItem{
        .id = json.text(u"id"),
        .name = json.text(u"name"),
        .deletedAt = json.text(u"deleted_at"),
        .activeReferenceCount = json.optionalInteger(u"active_reference_count").value_or(0),
        .allDevicesSynced = json.optionalBoolean(u"all_devices_synced").value_or(false),
        .cascadedItems = json.recordList<BinCascadedItem>(u"cascaded_items"),
        .activeMachines = json.recordList<ActiveMachine>(u"active_machines"),
        .parentName = json.optionalText(u"parent_name").value_or(QString()),
    };
}

// An item read without parent_name is written with an empty text, which reads back as an equal
// item.
JsonValue BinItem::toJson() const {
    return RecordWriter()
        .text(u"id"_s, id)
        .text(u"name"_s, name)
        .text(u"deleted_at"_s, deletedAt)
        .integer(u"active_reference_count"_s, activeReferenceCount)
        .boolean(u"all_devices_synced"_s, allDevicesSynced)
        .value(u"cascaded_items"_s, listJson(cascadedItems))
        .value(u"active_machines"_s, listJson(activeMachines))
        .text(u"parent_name"_s, parentName)
        .toJson();
}

// The device name stays optional, so a null one is kept apart from an empty one, and toJson()
// writes it as null again.
SyncStatusDevice SyncStatusDevice::fromJson(const RecordReader &json) {
    return SyncStatusDevice{
        .employeeId = json.text(u"employee_id"),
        .name = json.text(u"name"),
        .deviceName = json.optionalText(u"device_name"),
        .lastSyncedAt = json.text(u"last_synced_at"),
    };
}

JsonValue SyncStatusDevice::toJson() const {
    return RecordWriter()
        .text(u"employee_id"_s, employeeId)
        .text(u"name"_s, name)
        .optionalText(u"device_name"_s, deviceName, WhenAbsent::WriteNull)
        .text(u"last_synced_at"_s, lastSyncedAt)
        .toJson();
}
