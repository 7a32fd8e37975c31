#include "net/json_value.h"

#include "net/decimal_text.h"
#include "net/errors.h"

#include <QStringDecoder>

#include <simdjson.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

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
// anew. A handful of entries; the elements of a list name their members in the same order, so
// the search starts after the entry found last. A name not among them replaces the oldest.
// Each entry also carries what the reader of the values under that name keeps (Stats).
template <typename Stats> class KeyCache {
public:
    struct Entry {
        std::string utf8;
        QString text;
        Stats stats;
    };

    Entry &entry(std::string_view utf8) {
        for (size_t i = 0; i < m_count; ++i) {
            const size_t at = (m_last + 1 + i) % m_count;
            if (m_entries[at].utf8 == utf8) {
                m_last = at;
                return m_entries[at];
            }
        }
        const size_t at = m_count < size ? m_count++ : m_oldest;
        if (at == m_oldest && m_count == size)
            m_oldest = (m_oldest + 1) % size;
        Entry &slot = m_entries[at];
        slot.utf8.assign(utf8);
        slot.text = textOf(utf8);
        slot.stats = Stats();
        m_last = at;
        return slot;
    }

private:
    static constexpr size_t size = 16;
    Entry m_entries[size];
    size_t m_count = 0;
    size_t m_last = 0;
    size_t m_oldest = 0;
};

// Texts of member values that repeat across the elements of a list (customer IDs, type names,
// location slugs), converted once and shared. A member whose first values are all different
// (a serial number, an identifier of the element itself) is no longer interned after that
// sample, so the table keeps little that is not shared. The views point into the parser's
// buffers, which outlive the table.
class ValueInterner {
public:
    struct Member {
        size_t seen = 0;
        size_t distinct = 0;
        bool interning = true;
    };

    QString text(Member &member, std::string_view utf8) {
        if (!member.interning)
            return textOf(utf8);
        const auto [at, inserted] = m_texts.try_emplace(utf8);
        if (inserted)
            at->second = textOf(utf8);
        member.distinct += inserted;
        if (++member.seen == sample && member.distinct == member.seen)
            member.interning = false;
        return at->second;
    }

private:
    // Large enough that values spread over a few thousand clients or locations repeat in it.
    static constexpr size_t sample = 1024;
    std::unordered_map<std::string_view, QString> m_texts;
};

struct Conversion {
    KeyCache<ValueInterner::Member> keys;
    ValueInterner *values = nullptr; // only while reading the elements of a list
};

// member: the entry of the name the value stands under, while reading a list's elements.
JsonValue fromElement(simdjson::dom::element element, Conversion &conversion,
                      ValueInterner::Member *member = nullptr) {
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
        return JsonValue(conversion.values && member ? conversion.values->text(*member, element.get_string())
                                                     : textOf(element.get_string()));
    case element_type::ARRAY: {
        JsonValue::Array array;
        const simdjson::dom::array elements = element.get_array();
        array.reserve(elements.size());
        for (simdjson::dom::element child : elements)
            array.push_back(fromElement(child, conversion, member));
        return JsonValue(std::move(array));
    }
    case element_type::OBJECT: {
        JsonValue::Object object;
        const simdjson::dom::object members = element.get_object();
        object.reserve(members.size());
        for (simdjson::dom::key_value_pair child : members) {
            auto &name = conversion.keys.entry(child.key);
            // The entry may be reused by the names of a nested object: its text is taken first.
            QString key = name.text;
            object.emplace_back(std::move(key), fromElement(child.value, conversion, &name.stats));
        }
        return JsonValue(std::move(object));
    }
    }
    return JsonValue();
}

QString typeNameOf(simdjson::dom::element element) {
    using simdjson::dom::element_type;
    switch (element.type()) {
    case element_type::NULL_VALUE:
        return u"null"_s;
    case element_type::BOOL:
        return u"bool"_s;
    case element_type::INT64:
        return u"int"_s;
    case element_type::UINT64:
    case element_type::DOUBLE:
        return u"double"_s;
    case element_type::STRING:
        return u"string"_s;
    case element_type::ARRAY:
        return u"array"_s;
    case element_type::OBJECT:
        return u"object"_s;
    }
    return {};
}

simdjson::dom::element parseRoot(QByteArrayView utf8) {
    // One parser per thread: everything runs on the UI thread, and the parser keeps its
    // buffers between calls. What it returns lives until its next parse.
    thread_local simdjson::dom::parser parser;
    // The elements read from it live in the parser's document, not in this copy of the text.
    const simdjson::padded_string padded(utf8.data(), size_t(utf8.size()));
    simdjson::dom::element root;
    const auto error = parser.parse(padded).get(root);
    if (error)
        throw JsonFormatError(QString::fromUtf8(simdjson::error_message(error)));
    return root;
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
    const simdjson::dom::element root = parseRoot(utf8);
    Conversion conversion;
    return fromElement(root, conversion);
}

void JsonValue::forEachListElement(QByteArrayView utf8, QStringView key,
                                   const std::function<void(size_t index, const JsonValue &element)> &element) {
    const simdjson::dom::element root = parseRoot(utf8);
    if (root.type() != simdjson::dom::element_type::OBJECT)
        throw JsonTypeError(u"expected a JSON object, found "_s + typeNameOf(root));
    const QByteArray utf8Key = key.toUtf8();
    const std::string_view wanted(utf8Key.constData(), size_t(utf8Key.size()));
    std::optional<simdjson::dom::element> list;
    for (simdjson::dom::key_value_pair member : simdjson::dom::object(root.get_object())) {
        if (member.key == wanted)
            list = member.value;
    }
    if (!list || list->type() == simdjson::dom::element_type::NULL_VALUE)
        return;
    if (list->type() != simdjson::dom::element_type::ARRAY)
        throw JsonTypeError(u"expected a JSON array, found "_s + typeNameOf(*list));
    ValueInterner values;
    Conversion conversion{.values = &values};
    size_t index = 0;
    for (simdjson::dom::element child : simdjson::dom::array(list->get_array()))
        element(index++, fromElement(child, conversion));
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
    for (auto member = object.rbegin(); member != object.rend(); ++member) {
        if (member->first == key)
            return &member->second;
    }
    return nullptr;
}

QString requireString(const JsonValue::Object &object, QStringView key) {
    const JsonValue *value = findMember(object, key);
    if (!value)
        throw JsonTypeError(u"missing member \""_s + key + u"\""_s);
    if (!value->isString())
        throw JsonTypeError(u"member \""_s + key + u"\" must be a JSON string, found "_s + value->typeName());
    return value->toString();
}
