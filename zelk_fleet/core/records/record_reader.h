#pragma once
// How to read a record from a JSON object of the main server.
//
// A record's reader names each member by its key, in the record's field order, and says
// whether it is required or optional and what JSON type it has:
//
//     Client Client::fromJson(const RecordReader &json) {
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
//
// A reader reads a converted object (JsonValue::Object), or an object of a text read in one
// forward pass (JsonElement: an export's elements, read one by one without the tree of the
// whole answer); records read both the same way.

#include "net/errors.h"
#include "net/iso_date_time.h"
#include "net/json_value.h"

#include <QDateTime>
#include <QString>
#include <QStringView>

#include <functional>
#include <optional>
#include <vector>

// A member name as the readers take it. From a literal (u"serial_number") its length is known
// when compiling, rather than searched for each time a record is read.
class MemberName {
public:
    template <size_t N>
    constexpr MemberName(const char16_t (&literal)[N])
        : m_name(literal, qsizetype(N - 1)) {}
    constexpr MemberName(QStringView name)
        : m_name(name) {}
    MemberName(const QString &name)
        : m_name(name) {}
    constexpr operator QStringView() const { return m_name; }

private:
    QStringView m_name;
};

class RecordReader {
public:
    // What stands under a key.
    enum class Presence { Missing, Null, Value };

    // Implicit, so that Record::fromJson(object) reads a converted object.
    RecordReader(const JsonValue::Object &object)
        : m_object(&object) {}
    // A value that must be a JSON object (a list element, a whole answer): JsonTypeError
    // "expected a JSON object, found array" otherwise.
    explicit RecordReader(const JsonValue &value)
        : m_object(&value.asObject()) {}
    explicit RecordReader(const JsonElement &element);
    // The reader keeps a reference: it must not outlive the object it reads.
    RecordReader(JsonValue::Object &&) = delete;
    explicit RecordReader(JsonValue &&) = delete;
    RecordReader(const RecordReader &) = delete;
    RecordReader &operator=(const RecordReader &) = delete;

    Presence presence(MemberName key) const;
    // The member as received (null included), or std::nullopt when it is missing.
    std::optional<JsonValue> member(MemberName key) const;

    // Text::Shared, for a member with a few values repeated across an export's elements (a type
    // name): equal texts read in one forward pass are one text, held once. A converted object's
    // texts are as they were converted.
    enum class Text { Own, Shared };
    QString text(MemberName key, Text text = Text::Own) const;
    std::optional<QString> optionalText(MemberName key, Text text = Text::Own) const;

    qint64 integer(MemberName key) const;
    std::optional<qint64> optionalInteger(MemberName key) const;

    double decimal(MemberName key) const;
    std::optional<double> optionalDecimal(MemberName key) const;

    bool boolean(MemberName key) const;
    std::optional<bool> optionalBoolean(MemberName key) const;

    QDateTime dateTime(MemberName key) const;
    std::optional<QDateTime> optionalDateTime(MemberName key) const;

    // A JSON array of strings; missing or null give std::nullopt, an empty array an empty list.
    std::optional<std::vector<QString>> optionalTextList(MemberName key) const;

    // A nested object read by Record::fromJson(const RecordReader &).
    template <typename Record> Record record(MemberName key) const {
        std::optional<Record> read;
        readObject(key, true, [&](const RecordReader &object) { read.emplace(Record::fromJson(object)); });
        return std::move(*read);
    }
    template <typename Record> std::optional<Record> optionalRecord(MemberName key) const {
        std::optional<Record> read;
        readObject(key, false, [&](const RecordReader &object) { read.emplace(Record::fromJson(object)); });
        return read;
    }
    // A JSON array of objects, each read by Record::fromJson, in the order received; missing or
    // null give an empty list. One bad element fails the whole list.
    template <typename Record> std::vector<Record> recordList(MemberName key) const {
        std::vector<Record> records;
        readObjects(
            key, [&](const RecordReader &element) { records.push_back(Record::fromJson(element)); },
            [&](size_t count) { records.reserve(count); });
        return records;
    }

private:
    // The member as received, or std::nullopt when it is missing.
    std::optional<JsonValue> find(QStringView key, Text text = Text::Own) const;
    // The member, which must be present and not null.
    JsonValue required(QStringView key, Text text = Text::Own) const;
    // The member, or std::nullopt when it is missing or null.
    std::optional<JsonValue> optional(QStringView key, Text text = Text::Own) const;

    // The object under key handed to read; missing or null: a failure when required, else
    // nothing is read.
    void readObject(QStringView key, bool required,
                    const std::function<void(const RecordReader &)> &read) const;
    // Each element of the array under key, which must be an object, handed to read.
    void readObjects(QStringView key, const std::function<void(const RecordReader &)> &read,
                     const std::function<void(size_t count)> &counted) const;

    static QString textOf(JsonValue value, QStringView key);
    static qint64 integerOf(const JsonValue &value, QStringView key);
    static double decimalOf(const JsonValue &value, QStringView key);
    static bool booleanOf(const JsonValue &value, QStringView key);
    static QDateTime dateTimeOf(JsonValue value, QStringView key);

    const JsonValue::Object *m_object = nullptr;
    const JsonElement *m_element = nullptr;
};
