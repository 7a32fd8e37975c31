#include "core/records/record_reader.h"

using namespace Qt::StringLiterals;

namespace {

QString quoted(QStringView key) {
    return u"\""_s + key + u"\""_s;
}

[[noreturn]] void wrongType(QStringView key, QStringView expected, const JsonValue &found) {
    throw JsonTypeError(u"member "_s + quoted(key) + u" must be "_s + expected + u", found "_s +
                        found.typeName());
}

[[noreturn]] void wrongElementType(size_t index, QStringView key, QStringView expected,
                                   const JsonValue &found) {
    throw JsonTypeError(u"element "_s + QString::number(index) + u" of member "_s + quoted(key) +
                        u" must be "_s + expected + u", found "_s + found.typeName());
}

} // namespace

RecordReader::Presence RecordReader::presence(QStringView key) const {
    const JsonValue *value = member(key);
    if (!value)
        return Presence::Missing;
    return value->isNull() ? Presence::Null : Presence::Value;
}

const JsonValue *RecordReader::member(QStringView key) const {
    return findMember(m_object, key);
}

const JsonValue &RecordReader::required(QStringView key) const {
    const JsonValue *value = member(key);
    if (!value)
        throw JsonTypeError(u"missing member "_s + quoted(key));
    return *value;
}

const JsonValue *RecordReader::optional(QStringView key) const {
    const JsonValue *value = member(key);
    return value && !value->isNull() ? value : nullptr;
}

// Each reader of a value checks its type; a null that reaches one of them is a required
// member sent as null, reported as "found null".

QString RecordReader::textOf(const JsonValue &value, QStringView key) {
    if (!value.isString())
        wrongType(key, u"a JSON string", value);
    return value.toString();
}

qint64 RecordReader::integerOf(const JsonValue &value, QStringView key) {
    if (!value.isInt())
        wrongType(key, u"a JSON integer", value);
    return value.toInt();
}

double RecordReader::decimalOf(const JsonValue &value, QStringView key) {
    if (!value.isInt() && !value.isDouble())
        wrongType(key, u"a JSON number", value);
    return value.toDouble();
}

bool RecordReader::booleanOf(const JsonValue &value, QStringView key) {
    if (!value.isBool())
        wrongType(key, u"a JSON boolean", value);
    return value.toBool();
}

QDateTime RecordReader::dateTimeOf(const JsonValue &value, QStringView key) {
    const QString text = textOf(value, key);
    std::optional<QDateTime> parsed = readIsoDateTime(text);
    if (!parsed)
        throw JsonFormatError(u"member "_s + quoted(key) + u" must be an ISO 8601 date-time, found "_s +
                              quoted(text));
    return *parsed;
}

const JsonValue::Object &RecordReader::objectOf(const JsonValue &value, QStringView key) {
    if (!value.isObject())
        wrongType(key, u"a JSON object", value);
    return value.toObject();
}

const JsonValue::Array &RecordReader::arrayOf(const JsonValue &value, QStringView key) {
    if (!value.isArray())
        wrongType(key, u"a JSON array", value);
    return value.toArray();
}

const JsonValue::Object &RecordReader::elementObject(const JsonValue::Array &array, size_t i,
                                                     QStringView key) {
    if (!array[i].isObject())
        wrongElementType(i, key, u"a JSON object", array[i]);
    return array[i].toObject();
}

QString RecordReader::text(QStringView key) const {
    return textOf(required(key), key);
}

std::optional<QString> RecordReader::optionalText(QStringView key) const {
    const JsonValue *value = optional(key);
    return value ? std::optional(textOf(*value, key)) : std::nullopt;
}

qint64 RecordReader::integer(QStringView key) const {
    return integerOf(required(key), key);
}

std::optional<qint64> RecordReader::optionalInteger(QStringView key) const {
    const JsonValue *value = optional(key);
    return value ? std::optional(integerOf(*value, key)) : std::nullopt;
}

double RecordReader::decimal(QStringView key) const {
    return decimalOf(required(key), key);
}

std::optional<double> RecordReader::optionalDecimal(QStringView key) const {
    const JsonValue *value = optional(key);
    return value ? std::optional(decimalOf(*value, key)) : std::nullopt;
}

bool RecordReader::boolean(QStringView key) const {
    return booleanOf(required(key), key);
}

std::optional<bool> RecordReader::optionalBoolean(QStringView key) const {
    const JsonValue *value = optional(key);
    return value ? std::optional(booleanOf(*value, key)) : std::nullopt;
}

QDateTime RecordReader::dateTime(QStringView key) const {
    return dateTimeOf(required(key), key);
}

std::optional<QDateTime> RecordReader::optionalDateTime(QStringView key) const {
    const JsonValue *value = optional(key);
    return value ? std::optional(dateTimeOf(*value, key)) : std::nullopt;
}

std::optional<std::vector<QString>> RecordReader::optionalTextList(QStringView key) const {
    const JsonValue *value = optional(key);
    if (!value)
        return std::nullopt;
    const JsonValue::Array &array = arrayOf(*value, key);
    std::vector<QString> texts;
    texts.reserve(array.size());
    for (size_t i = 0; i < array.size(); ++i) {
        if (!array[i].isString())
            wrongElementType(i, key, u"a JSON string", array[i]);
        texts.push_back(array[i].toString());
    }
    return texts;
}
