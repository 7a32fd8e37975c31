#include "net/json_value.h"

#include "net/decimal_text.h"
#include "net/errors.h"

#include <QStringDecoder>

#include <simdjson.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <string_view>

using namespace Qt::StringLiterals;

namespace {

// A JSON string or key as text, every character kept: QString::fromUtf8 drops a U+FEFF at the
// start, so a key U+FEFF "id" would read as "id". The parser has already checked the UTF-8.
QString textOf(std::string_view utf8) {
    const QByteArrayView bytes(utf8.data(), qsizetype(utf8.size()));
    if (!bytes.startsWith("\xef\xbb\xbf"))
        return QString::fromUtf8(bytes);
    QStringDecoder decoder(QStringConverter::Utf8,
                           QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
    return decoder.decode(bytes);
}

// Member names repeat in every element of a list ("serial_number" once per machine): the
// recent names are kept, and a name read again is shared rather than converted and allocated
// anew. A handful of entries, searched from the newest; a name not among them replaces the
// oldest.
class KeyCache {
public:
    QString text(std::string_view utf8) {
        for (size_t i = 0; i < m_count; ++i) {
            Entry &entry = m_entries[(m_next + size - 1 - i) % size];
            if (entry.utf8 == utf8)
                return entry.text;
        }
        Entry &slot = m_entries[m_next];
        slot.utf8.assign(utf8);
        slot.text = textOf(utf8);
        m_next = (m_next + 1) % size;
        m_count = std::min(m_count + 1, size);
        return slot.text;
    }

private:
    static constexpr size_t size = 16;
    struct Entry {
        std::string utf8;
        QString text;
    };
    Entry m_entries[size];
    size_t m_next = 0;
    size_t m_count = 0;
};

JsonValue fromElement(simdjson::dom::element element, KeyCache &keys) {
    using simdjson::dom::element_type;
    switch (element.type()) {
    case element_type::NULL_VALUE:
        return JsonValue();
    case element_type::BOOL:
        return JsonValue(bool(element.get_bool()));
    case element_type::INT64:
        return JsonValue(qint64(int64_t(element.get_int64())));
    case element_type::UINT64:
        // Beyond the signed range: kept as a number, as every JSON reader may.
        return JsonValue(double(uint64_t(element.get_uint64())));
    case element_type::DOUBLE:
        return JsonValue(double(element.get_double()));
    case element_type::STRING:
        return JsonValue(textOf(element.get_string()));
    case element_type::ARRAY: {
        JsonValue::Array array;
        const simdjson::dom::array elements = element.get_array();
        array.reserve(elements.size());
        for (simdjson::dom::element child : elements)
            array.push_back(fromElement(child, keys));
        return JsonValue(std::move(array));
    }
    case element_type::OBJECT: {
        JsonValue::Object object;
        const simdjson::dom::object members = element.get_object();
        object.reserve(members.size());
        for (simdjson::dom::key_value_pair member : members)
            object.emplace_back(keys.text(member.key), fromElement(member.value, keys));
        return JsonValue(std::move(object));
    }
    }
    return JsonValue();
}

void writeString(QByteArray &out, const QString &s) {
    out += '"';
    const QByteArray utf8 = s.toUtf8();
    for (char c : utf8) {
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\b':
            out += "\\b";
            break;
        case '\f':
            out += "\\f";
            break;
        default:
            if (static_cast<unsigned char>(c) < 0x20) {
                char buffer[8];
                std::snprintf(buffer, sizeof buffer, "\\u%04x", unsigned(static_cast<unsigned char>(c)));
                out += buffer;
            } else {
                out += c;
            }
        }
    }
    out += '"';
}

void write(QByteArray &out, const JsonValue &value) {
    switch (value.type()) {
    case JsonValue::Type::Null:
        out += "null";
        break;
    case JsonValue::Type::Bool:
        out += value.toBool() ? "true" : "false";
        break;
    case JsonValue::Type::Int:
        out += QByteArray::number(value.toInt());
        break;
    case JsonValue::Type::Double: {
        const double d = value.toDouble();
        out += std::isfinite(d) ? decimalText(d).toLatin1() : QByteArray("null");
        break;
    }
    case JsonValue::Type::String:
        writeString(out, value.toString());
        break;
    case JsonValue::Type::Array: {
        out += '[';
        bool first = true;
        for (const JsonValue &item : value.toArray()) {
            if (!first)
                out += ',';
            first = false;
            write(out, item);
        }
        out += ']';
        break;
    }
    case JsonValue::Type::Object: {
        out += '{';
        bool first = true;
        for (const auto &[key, item] : value.toObject()) {
            if (!first)
                out += ',';
            first = false;
            writeString(out, key);
            out += ':';
            write(out, item);
        }
        out += '}';
        break;
    }
    }
}

} // namespace

JsonValue JsonValue::parse(QByteArrayView utf8) {
    // One parser per thread: everything runs on the UI thread, and the parser keeps its
    // buffers between calls.
    thread_local simdjson::dom::parser parser;
    simdjson::padded_string padded(utf8.data(), size_t(utf8.size()));
    simdjson::dom::element root;
    const auto error = parser.parse(padded).get(root);
    if (error)
        throw JsonFormatError(QString::fromUtf8(simdjson::error_message(error)));
    KeyCache keys;
    return fromElement(root, keys);
}

QByteArray JsonValue::serialize() const {
    QByteArray out;
    write(out, *this);
    return out;
}

const JsonValue *JsonValue::find(QStringView key) const {
    if (!isObject())
        return nullptr;
    return findMember(toObject(), key);
}

const JsonValue::Object &JsonValue::asObject() const {
    if (!isObject())
        throw JsonTypeError(u"expected a JSON object, found "_s + typeName());
    return toObject();
}

const JsonValue::Array &JsonValue::asArray() const {
    if (!isArray())
        throw JsonTypeError(u"expected a JSON array, found "_s + typeName());
    return toArray();
}

const QString &JsonValue::asString() const {
    if (!isString())
        throw JsonTypeError(u"expected a JSON string, found "_s + typeName());
    return toString();
}

QString JsonValue::typeName() const {
    switch (type()) {
    case Type::Null:
        return u"null"_s;
    case Type::Bool:
        return u"bool"_s;
    case Type::Int:
        return u"int"_s;
    case Type::Double:
        return u"double"_s;
    case Type::String:
        return u"string"_s;
    case Type::Array:
        return u"array"_s;
    case Type::Object:
        return u"object"_s;
    }
    return {};
}

bool operator==(const JsonValue &a, const JsonValue &b) {
    if (a.type() != b.type())
        return false;
    switch (a.type()) {
    case JsonValue::Type::Null:
        return true;
    case JsonValue::Type::Bool:
        return a.toBool() == b.toBool();
    case JsonValue::Type::Int:
        return a.toInt() == b.toInt();
    case JsonValue::Type::Double:
        return a.toDouble() == b.toDouble();
    case JsonValue::Type::String:
        return a.toString() == b.toString();
    case JsonValue::Type::Array:
        return a.toArray() == b.toArray();
    case JsonValue::Type::Object:
        return a.toObject() == b.toObject();
    }
    return false;
}

const JsonValue *findMember(const JsonValue::Object &object, QStringView key) {
    // Objects are small and ordered; with a repeated key the last one counts, as in
    // every common JSON reader.
    const JsonValue *found = nullptr;
    for (const auto &[name, value] : object) {
        if (name == key)
            found = &value;
    }
    return found;
}

QString requireString(const JsonValue::Object &object, QStringView key) {
    const JsonValue *value = findMember(object, key);
    if (!value)
        throw JsonTypeError(u"missing member \""_s + key + u"\""_s);
    if (!value->isString())
        throw JsonTypeError(u"member \""_s + key + u"\" must be a JSON string, found "_s + value->typeName());
    return value->toString();
}
