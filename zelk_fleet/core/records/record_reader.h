#pragma once
// How to read a record from a JSON object of the main server.
//
// A record's reader names each member by its key, in the record's field order, and says
// whether it is required or optional and what JSON type it has:
//
//     Client Client::fromJson(const JsonValue::Object &object) {
//         const RecordReader json(object);
//         return Client{
//             .customerId = json.text(u"customer_id"),
//             .name = json.text(u"name"),
//             .email = json.optionalText(u"email"),
//             .address = json.optionalText(u"address"),
//             .phoneNumber = json.optionalText(u"phone_number"),
//             .latitude = json.optionalDecimal(u"latitude"),
//             .longitude = json.optionalDecimal(u"longitude"),
//             .deletedAt = json.optionalText(u"deleted_at"), // kept verbatim, never parsed
//         };
//     }
//
// The members of a braced initialiser are read from left to right, so the first bad member
// in field order is the one reported.
//
// - Required (text, integer, ...): the member must be there, not null, and of that type.
// - Optional (optionalText, ...): missing and null both give std::nullopt; a value of another
//   type fails. A field with a default when missing or null reads
//   `json.optionalInteger(u"active_reference_count").value_or(0)`. A record that must tell a
//   missing member from a null one asks presence(key) first.
// - integer: a JSON integer only; 2.0 and 2.5 fail. decimal: any JSON number, 48 reads as 48.0.
// - boolean: true or false only; 0, 1 and "true" fail.
// - dateTime: a JSON string in ISO 8601, read by readIsoDateTime (iso_date_time.h). Timestamps
//   a record keeps as received (deleted_at, visit_date) are read with text(), not parsed here.
// - Lists and nested records: recordList<Signatory>(u"signatories") (missing or null is an
//   empty list, each element an object read by Signatory::fromJson), record<Company>(key),
//   optionalRecord<Company>(key), optionalTextList(key).
//
// Every failure throws, and the whole fetch fails with it (no element is skipped). The user
// reads the error's text after "Error: ":
//   TypeError: missing member "name"
//   TypeError: member "name" must be a JSON string, found null
//   TypeError: member "total" must be a JSON integer, found double
//   TypeError: element 2 of member "serial_aliases" must be a JSON string, found int
//   FormatException: member "last_synced_at" must be an ISO 8601 date-time, found "soon"
// The JSON type names are those of JsonValue::typeName(): null, bool, int, double, string,
// array, object.

#include "net/errors.h"
#include "net/iso_date_time.h"
#include "net/json_value.h"

#include <QDateTime>
#include <QString>
#include <QStringView>

#include <optional>
#include <vector>

class RecordReader {
public:
    // What stands under a key.
    enum class Presence { Missing, Null, Value };

    explicit RecordReader(const JsonValue::Object &object)
        : m_object(object) {}
    // A value that must be a JSON object (a list element, a whole answer): JsonTypeError
    // "expected a JSON object, found array" otherwise.
    explicit RecordReader(const JsonValue &value)
        : m_object(value.asObject()) {}
    // The reader keeps a reference: it must not outlive the object it reads.
    explicit RecordReader(JsonValue::Object &&) = delete;
    explicit RecordReader(JsonValue &&) = delete;

    const JsonValue::Object &object() const { return m_object; }

    Presence presence(QStringView key) const;
    // The member as received (null included), or nullptr when it is missing.
    const JsonValue *member(QStringView key) const;

    QString text(QStringView key) const;
    std::optional<QString> optionalText(QStringView key) const;

    qint64 integer(QStringView key) const;
    std::optional<qint64> optionalInteger(QStringView key) const;

    double decimal(QStringView key) const;
    std::optional<double> optionalDecimal(QStringView key) const;

    bool boolean(QStringView key) const;
    std::optional<bool> optionalBoolean(QStringView key) const;

    QDateTime dateTime(QStringView key) const;
    std::optional<QDateTime> optionalDateTime(QStringView key) const;

    // A JSON array of strings; missing or null give std::nullopt, an empty array an empty list.
    std::optional<std::vector<QString>> optionalTextList(QStringView key) const;

    // A nested object read by Record::fromJson(const JsonValue::Object &).
    template <typename Record> Record record(QStringView key) const {
        return Record::fromJson(objectOf(required(key), key));
    }
    template <typename Record> std::optional<Record> optionalRecord(QStringView key) const {
        const JsonValue *value = optional(key);
        if (!value)
            return std::nullopt;
        return Record::fromJson(objectOf(*value, key));
    }
    // A JSON array of objects, each read by Record::fromJson, in the order received; missing or
    // null give an empty list. One bad element fails the whole list.
    template <typename Record> std::vector<Record> recordList(QStringView key) const {
        std::vector<Record> records;
        const JsonValue *value = optional(key);
        if (!value)
            return records;
        const JsonValue::Array &array = arrayOf(*value, key);
        records.reserve(array.size());
        for (size_t i = 0; i < array.size(); ++i)
            records.push_back(Record::fromJson(elementObject(array, i, key)));
        return records;
    }

private:
    // The member, which must be present and not null.
    const JsonValue &required(QStringView key) const;
    // The member, or nullptr when it is missing or null.
    const JsonValue *optional(QStringView key) const;

    static QString textOf(const JsonValue &value, QStringView key);
    static qint64 integerOf(const JsonValue &value, QStringView key);
    static double decimalOf(const JsonValue &value, QStringView key);
    static bool booleanOf(const JsonValue &value, QStringView key);
    static QDateTime dateTimeOf(const JsonValue &value, QStringView key);
    static const JsonValue::Object &objectOf(const JsonValue &value, QStringView key);
    static const JsonValue::Array &arrayOf(const JsonValue &value, QStringView key);
    static const JsonValue::Object &elementObject(const JsonValue::Array &array, size_t i, QStringView key);

    const JsonValue::Object &m_object;
};
