/*
 * Builds a JSON object by appending members to m_object, each call returning the writer so that
 * calls can be chained. The typed methods wrap their argument in a JsonValue and end in value(),
 * the one place that appends. The optional ones call their plain counterpart when there is a value
 * and absent() when there is none. toJson() moves the members out, so it ends the chain.
 */
#include "core/records/record_writer.h"

#include <stdexcept>

// Keys are not compared with those already added, so a caller must add each key once.
RecordWriter &RecordWriter::value(QString key, JsonValue value) {
    m_object.emplace_back(std::move(key), std::move(value));
    return *this;
}

// The parameter named value hides the method of that name, so the call needs this->.
RecordWriter &RecordWriter::text(QString key, QString value) {
    return this->value(std::move(key), JsonValue(std::move(value)));
}

RecordWriter &RecordWriter::integer(QString key, qint64 value) {
    return this->value(std::move(key), JsonValue(value));
}

RecordWriter &RecordWriter::decimal(QString key, double value) {
    // JsonValue writes a non-finite double as null.
    return this->value(std::move(key), JsonValue(value));
}

RecordWriter &RecordWriter::boolean(QString key, bool value) {
    return this->value(std::move(key), JsonValue(value));
}

RecordWriter &RecordWriter::dateTime(QString key, const QDateTime &value) {
    // toString gives an empty string for an invalid date-time, which would otherwise be sent as if
    // it were a real value.
    if (!value.isValid())
        throw std::invalid_argument("an invalid date-time cannot be written to JSON");
    return this->value(std::move(key), JsonValue(value.toString(Qt::ISODateWithMs)));
}

// An empty list is written as [], not left out.
RecordWriter &RecordWriter::textList(QString key, const std::vector<QString> &values) {
    JsonValue::Array array(values.begin(), values.end());
    return this->value(std::move(key), JsonValue(std::move(array)));
}

RecordWriter &RecordWriter::null(QString key) {
    return this->value(std::move(key), JsonValue());
}

// With Omit the key is dropped and the object stays as it was.
RecordWriter &RecordWriter::absent(QString key, WhenAbsent absent) {
    if (absent == WhenAbsent::WriteNull)
        null(std::move(key));
    return *this;
}

RecordWriter &RecordWriter::optionalText(QString key, const std::optional<QString> &value,
                                         WhenAbsent absent) {
    return value ? text(std::move(key), *value) : this->absent(std::move(key), absent);
}

RecordWriter &RecordWriter::optionalInteger(QString key, std::optional<qint64> value, WhenAbsent absent) {
    return value ? integer(std::move(key), *value) : this->absent(std::move(key), absent);
}

RecordWriter &RecordWriter::optionalDecimal(QString key, std::optional<double> value, WhenAbsent absent) {
    return value ? decimal(std::move(key), *value) : this->absent(std::move(key), absent);
}

// The test asks whether a value is present, not whether it is true: a present false is written as
// false. In the same way optionalInteger writes a present 0.
RecordWriter &RecordWriter::optionalBoolean(QString key, std::optional<bool> value, WhenAbsent absent) {
    return value ? boolean(std::move(key), *value) : this->absent(std::move(key), absent);
}

RecordWriter &RecordWriter::optionalDateTime(QString key, const std::optional<QDateTime> &value,
                                             WhenAbsent absent) {
    return value ? dateTime(std::move(key), *value) : this->absent(std::move(key), absent);
}

RecordWriter &RecordWriter::optionalTextList(QString key, const std::optional<std::vector<QString>> &values,
                                             WhenAbsent absent) {
    return values ? textList(std::move(key), *values) : this->absent(std::move(key), absent);
}

// An empty text takes the same way as a missing one: "" is left out under Omit and written as null
// under WriteNull, where optionalText would write "". A text of spaces is not empty and is
// written.
RecordWriter &RecordWriter::textIfNotEmpty(QString key, const std::optional<QString> &value,
                                           WhenAbsent absent) {
    return value && !value->isEmpty() ? text(std::move(key), *value) : this->absent(std::move(key), absent);
}
