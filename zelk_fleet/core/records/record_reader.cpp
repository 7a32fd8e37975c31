#include "core/records/record_reader.h"

using namespace Qt::StringLiterals;

namespace {

QString quoted(QStringView key) {
    return u"\""_s + key + u"\""_s;
}

[[noreturn]] void wrongType(QStringView key, QStringView expected, const QString &found) {
    throw JsonTypeError(u"member "_s + quoted(key) + u" must be "_s + expected + u", found "_s + found);
}

[[noreturn]] void wrongElementType(size_t index, QStringView key, QStringView expected,
                                   const QString &found) {
    throw JsonTypeError(u"element "_s + QString::number(index) + u" of member "_s + quoted(key) +
                        u" must be "_s + expected + u", found "_s + found);
}

} // namespace

RecordReader::RecordReader(const JsonElement &element)
    : m_element(&element) {
    if (!element.isObject())
        throw JsonTypeError(u"expected a JSON object, found "_s + element.typeName());
}

std::optional<JsonValue> RecordReader::find(QStringView key, Text text) const {
    if (m_element) {
        const JsonElement *value = m_element->member(key);
        if (!value)
            return std::nullopt;
        return text == Text::Shared && value->isText() ? JsonValue(value->sharedText(key)) : value->toValue();
    }
    const JsonValue *value = findMember(*m_object, key);
    return value ? std::optional(*value) : std::nullopt;
}

RecordReader::Presence RecordReader::presence(MemberName key) const {
    const std::optional<JsonValue> value = member(key);
    if (!value)
        return Presence::Missing;
    return value->isNull() ? Presence::Null : Presence::Value;
}

std::optional<JsonValue> RecordReader::member(MemberName key) const {
    return find(key);
}

JsonValue RecordReader::required(QStringView key, Text text) const {
    std::optional<JsonValue> value = find(key, text);
    if (!value)
        throw JsonTypeError(u"missing member "_s + quoted(key));
    return std::move(*value);
}

std::optional<JsonValue> RecordReader::optional(QStringView key, Text text) const {
    std::optional<JsonValue> value = find(key, text);
    return value && !value->isNull() ? std::move(value) : std::nullopt;
}

// Each reader of a value checks its type; a null that reaches one of them is a required
// member sent as null, reported as "found null".

QString RecordReader::textOf(JsonValue value, QStringView key) {
    if (!value.isString())
        wrongType(key, u"a JSON string", value.typeName());
    return std::move(value).toString();
}

qint64 RecordReader::integerOf(const JsonValue &value, QStringView key) {
    if (!value.isInt())
        wrongType(key, u"a JSON integer", value.typeName());
    return value.toInt();
}

// Integers are let through because a whole number may arrive without a fraction. Beyond 2^53 a
// double can no longer hold each integer exactly, so large ids belong in integerOf.
double RecordReader::decimalOf(const JsonValue &value, QStringView key) {
    if (!value.isInt() && !value.isDouble())
        wrongType(key, u"a JSON number", value.typeName());
    return value.toDouble();
}

bool RecordReader::booleanOf(const JsonValue &value, QStringView key) {
    if (!value.isBool())
        wrongType(key, u"a JSON boolean", value.typeName());
    return value.toBool();
}

// Two different errors can leave here: a value that is not a string fails in textOf as a type
// error, while a string that does not parse is a format error quoting the received text.
QDateTime RecordReader::dateTimeOf(JsonValue value, QStringView key) {
    const QString text = textOf(std::move(value), key);
    std::optional<QDateTime> parsed = readIsoDateTime(text);
    if (!parsed)
        throw JsonFormatError(u"member "_s + quoted(key) + u" must be an ISO 8601 date-time, found "_s +
                              quoted(text));
    return *parsed;
}

void RecordReader::readObject(QStringView key, bool required,
                              const std::function<void(const RecordReader &)> &read) const {
    if (m_element) { // read as it stands, without converting it first
        const JsonElement *value = m_element->member(key);
        if ((!value || value->isNull()) && !required)
            return;
        if (!value)
            throw JsonTypeError(u"missing member "_s + quoted(key));
        if (!value->isObject())
            wrongType(key, u"a JSON object", value->typeName());
        read(RecordReader(*value));
        return;
    }
    const std::optional<JsonValue> value = required ? std::optional(this->required(key)) : optional(key);
    if (!value)
        return;
    if (!value->isObject())
        wrongType(key, u"a JSON object", value->typeName());
    read(RecordReader(value->toObject()));
}

void RecordReader::readObjects(QStringView key, const std::function<void(const RecordReader &)> &read,
                               const std::function<void(size_t count)> &counted) const {
    if (m_element) { // read as it stands, without converting it first
        const JsonElement *value = m_element->member(key);
        if (!value || value->isNull())
            return;
        if (!value->isArray())
            wrongType(key, u"a JSON array", value->typeName());
        counted(value->elementCount());
        value->forEachElement([&](size_t index, const JsonElement &element) {
            if (!element.isObject())
                wrongElementType(index, key, u"a JSON object", element.typeName());
            read(RecordReader(element));
        });
        return;
    }
    const std::optional<JsonValue> value = optional(key);
    if (!value)
        return;
    if (!value->isArray())
        wrongType(key, u"a JSON array", value->typeName());
    const JsonValue::Array &array = value->toArray();
    counted(array.size());
    for (size_t i = 0; i < array.size(); ++i) {
        if (!array[i].isObject())
            wrongElementType(i, key, u"a JSON object", array[i].typeName());
        read(RecordReader(array[i].toObject()));
    }
}

QString RecordReader::text(MemberName key, Text text) const {
    if (m_element) {
        const JsonElement *value = m_element->member(key);
        if (value && value->isText())
            return text == Text::Shared ? value->sharedText(key) : value->text();
    }
    return textOf(required(key, text), key);
}

std::optional<QString> RecordReader::optionalText(MemberName key, Text text) const {
    if (m_element) {
        const JsonElement *value = m_element->member(key);
        if (!value || value->isNull())
            return std::nullopt;
        if (value->isText())
            return text == Text::Shared ? value->sharedText(key) : value->text();
    }
    std::optional<JsonValue> value = optional(key, text);
    return value ? std::optional(textOf(std::move(*value), key)) : std::nullopt;
}

qint64 RecordReader::integer(MemberName key) const {
    return integerOf(required(key), key);
}

std::optional<qint64> RecordReader::optionalInteger(MemberName key) const {
    const std::optional<JsonValue> value = optional(key);
    return value ? std::optional(integerOf(*value, key)) : std::nullopt;
}

double RecordReader::decimal(MemberName key) const {
    return decimalOf(required(key), key);
}

std::optional<double> RecordReader::optionalDecimal(MemberName key) const {
    const std::optional<JsonValue> value = optional(key);
    return value ? std::optional(decimalOf(*value, key)) : std::nullopt;
}

bool RecordReader::boolean(MemberName key) const {
    return booleanOf(required(key), key);
}

std::optional<bool> RecordReader::optionalBoolean(MemberName key) const {
    const std::optional<JsonValue> value = optional(key);
    return value ? std::optional(booleanOf(*value, key)) : std::nullopt;
}

QDateTime RecordReader::dateTime(MemberName key) const {
    return dateTimeOf(required(key), key);
}

std::optional<QDateTime> RecordReader::optionalDateTime(MemberName key) const {
    std::optional<JsonValue> value = optional(key);
    return value ? std::optional(dateTimeOf(std::move(*value), key)) : std::nullopt;
}

// An element that is not a string fails the whole list, null included: ["a", null] throws for
// element 1, and the text already collected is dropped.
std::optional<std::vector<QString>> RecordReader::optionalTextList(MemberName key) const {
    const std::optional<JsonValue> value = optional(key);
    if (!value)
        return std::nullopt;
    if (!value->isArray())
        wrongType(key, u"a JSON array", value->typeName());
    const JsonValue::Array &array = value->toArray();
    std::vector<QString> texts;
    texts.reserve(array.size());
    for (size_t i = 0; i < array.size(); ++i) {
        if (!array[i].isString())
            wrongElementType(i, key, u"a JSON string", array[i].typeName());
        texts.push_back(array[i].toString());
    }
    return texts;
}
