#pragma once
// Writing a record or a request body as a JSON object: the members come out in the order they
// are added, and each optional member says what its absence writes.
//
//     JsonValue ClientCreate::toJson() const {
//         return RecordWriter()
//             .text(u"name"_s, name)
//             .textIfNotEmpty(u"email"_s, email) // only when present and not empty
//             .textIfNotEmpty(u"address"_s, address)
//             .textIfNotEmpty(u"phone_number"_s, phoneNumber)
//             .optionalDecimal(u"latitude"_s, latitude) // only when present
//             .optionalDecimal(u"longitude"_s, longitude)
//             .toJson();
//     }
//
// A member that must be sent as null when absent passes WhenAbsent::WriteNull.
// Decimals are written in the fewest digits that read back as the same double, an integral
// value with ".0" (48.0, see decimalText); integers without a fractional part.

#include "net/json_value.h"

#include <QDateTime>
#include <QString>

#include <optional>
#include <vector>

enum class WhenAbsent { Omit, WriteNull };

class RecordWriter {
public:
    RecordWriter &text(QString key, QString value);
    RecordWriter &integer(QString key, qint64 value);
    // A value that is not finite (not a number, an infinity) is written as null.
    RecordWriter &decimal(QString key, double value);
    RecordWriter &boolean(QString key, bool value);
    // ISO 8601 with milliseconds: "Z" for UTC, the offset for a fixed offset, nothing for local
    // time. An invalid date-time is a programming error: std::invalid_argument.
    RecordWriter &dateTime(QString key, const QDateTime &value);
    RecordWriter &textList(QString key, const std::vector<QString> &values);
    RecordWriter &null(QString key);
    // Any JSON value: a nested object (another writer's toJson()), a list of records.
    RecordWriter &value(QString key, JsonValue value);

    RecordWriter &optionalText(QString key, const std::optional<QString> &value,
                               WhenAbsent absent = WhenAbsent::Omit);
    RecordWriter &optionalInteger(QString key, std::optional<qint64> value,
                                  WhenAbsent absent = WhenAbsent::Omit);
    RecordWriter &optionalDecimal(QString key, std::optional<double> value,
                                  WhenAbsent absent = WhenAbsent::Omit);
    RecordWriter &optionalBoolean(QString key, std::optional<bool> value,
                                  WhenAbsent absent = WhenAbsent::Omit);
    RecordWriter &optionalDateTime(QString key, const std::optional<QDateTime> &value,
                                   WhenAbsent absent = WhenAbsent::Omit);
    RecordWriter &optionalTextList(QString key, const std::optional<std::vector<QString>> &values,
                                   WhenAbsent absent = WhenAbsent::Omit);

    // Written only when present and not empty; an empty text is treated as absent.
    RecordWriter &textIfNotEmpty(QString key, const std::optional<QString> &value,
                                 WhenAbsent absent = WhenAbsent::Omit);

    // The object built so far; the writer is left empty.
    JsonValue::Object takeObject() { return std::move(m_object); }
    JsonValue toJson() { return JsonValue(takeObject()); }

private:
    RecordWriter &absent(QString key, WhenAbsent absent);

    JsonValue::Object m_object;
};
