#include "net/json_value.h"

#include "net/decimal_text.h"
#include "net/errors.h"

#include <QHash>
#include <QStringDecoder>

#include <simdjson.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

using namespace Qt::StringLiterals;

namespace od = simdjson::ondemand;

namespace {

QString errorText(simdjson::error_code error) {
    return QString::fromUtf8(simdjson::error_message(error));
}

[[noreturn]] void failWith(simdjson::error_code error) {
    throw JsonFormatError(errorText(error));
}

// What the parser gives, or JsonFormatError in the parser's words.
template <typename T> T take(simdjson::simdjson_result<T> &&result) {
    T value;
    if (const simdjson::error_code error = std::move(result).get(value))
        failWith(error);
    return value;
}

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

// Whether a member name read from the text is key, every character kept (a leading U+FEFF
// too). Names are ASCII nearly always: compared byte for character up to the first that is not,
// the rest (if any) converted.
bool sameName(std::string_view utf8, QStringView key) {
    const size_t size = size_t(key.size());
    const size_t common = std::min(utf8.size(), size);
    size_t i = 0;
    for (; i < common; ++i) {
        const auto byte = static_cast<unsigned char>(utf8[i]);
        const char16_t unit = key[qsizetype(i)].unicode();
        if (byte >= 0x80 || unit >= 0x80)
            break;
        if (byte != unit)
            return false;
    }
    if (i == utf8.size() || i == size)
        return utf8.size() == size;
    return textOf(utf8.substr(i)) == key.sliced(qsizetype(i));
}

// "null", "bool", "int", "double", "string", "array" or "object", as the errors name them.
QString nameOf(JsonValue::Type type) {
    switch (type) {
    case JsonValue::Type::Null:
        return u"null"_s;
    case JsonValue::Type::Bool:
        return u"bool"_s;
    case JsonValue::Type::Int:
        return u"int"_s;
    case JsonValue::Type::Double:
        return u"double"_s;
    case JsonValue::Type::String:
        return u"string"_s;
    case JsonValue::Type::Array:
        return u"array"_s;
    case JsonValue::Type::Object:
        return u"object"_s;
    }
    return {};
}

// A number of the text (a value or a whole document): an integer that fits in 64 signed bits
// is kept as one; any other, a larger integer included, reads as a decimal.
template <typename Value> JsonValue numberOf(Value &value) {
    const od::number_type kind = take(value.get_number_type());
    if (kind == od::number_type::signed_integer) {
        int64_t integer;
        if (!value.get_int64().get(integer))
            return JsonValue(qint64(integer));
    } else if (kind == od::number_type::unsigned_integer) {
        uint64_t integer;
        if (!value.get_uint64().get(integer))
            return JsonValue(double(integer));
    }
    return JsonValue(take(value.get_double()));
}

// A null of the text: "nul" or "nulls" is no null.
template <typename Value> JsonValue nullOf(Value &value) {
    if (!take(value.is_null()))
        failWith(simdjson::N_ATOM_ERROR);
    return JsonValue();
}

// Texts made once and shared, found by their UTF-8: the same characters give the same QString.
class TextTable {
public:
    const QString &text(std::string_view utf8) {
        const auto bytes = QByteArray::fromRawData(utf8.data(), qsizetype(utf8.size())); // not copied
        auto found = m_texts.find(bytes);
        if (found == m_texts.end())
            found = m_texts.insert(QByteArray(utf8.data(), qsizetype(utf8.size())), textOf(utf8));
        return *found;
    }

private:
    QHash<QByteArray, QString> m_texts;
};

} // namespace

// A parse's document, and whether its reading has reached the end of the text (which this
// version of the parser tells only its own subclasses).
class JsonDocument : public od::document {
public:
    JsonDocument() = default;
    explicit JsonDocument(od::document &&document)
        : od::document(std::move(document)) {}
    bool atEnd() const { return iter.at_end(); }
};

// One reading of a text: the parse, forward, and the texts it shares.
class JsonReading {
    // The parser of the thread keeps its buffers for the next reading: made anew for each, the
    // buffers of a large export cost more than its reading (a thread of a pool takes them
    // along when it ends). A text read while the thread's parser reads another gets a parser
    // of its own.
    struct ThreadParser {
        od::parser parser;
        bool busy = false;
    };
    static ThreadParser &threadParser() {
        thread_local ThreadParser parser;
        return parser;
    }

public:
    static void releaseThreadParser() {
        ThreadParser &shared = threadParser();
        if (!shared.busy)
            shared.parser = od::parser();
    }

private:
    od::parser &parser() {
        ThreadParser &shared = threadParser();
        if (shared.busy) {
            m_own = std::make_unique<od::parser>();
            return *m_own;
        }
        shared.busy = true;
        m_lease.busy = &shared.busy;
        return shared.parser;
    }
    // Gives the thread's parser back, also when the parse fails.
    struct Lease {
        bool *busy = nullptr;
        ~Lease() {
            if (busy)
                *busy = false;
        }
    };

    std::unique_ptr<od::parser> m_own;
    Lease m_lease;
    od::parser &m_parser = parser();
    simdjson::padded_string m_copy;

public:
    // capacity: the bytes the text's buffer holds; a text with enough room after it for the
    // parser's look past its end is read where it stands, any other is copied first.
    JsonReading(QByteArrayView utf8, qsizetype capacity) {
        const auto size = size_t(utf8.size());
        if (capacity - utf8.size() >= qsizetype(simdjson::SIMDJSON_PADDING)) {
            document = JsonDocument(
                take(m_parser.iterate(simdjson::padded_string_view(utf8.data(), size, size_t(capacity)))));
        } else {
            m_copy = simdjson::padded_string(utf8.data(), size);
            document = JsonDocument(take(m_parser.iterate(m_copy)));
        }
    }
    JsonReading(const JsonReading &) = delete;
    JsonReading &operator=(const JsonReading &) = delete;

    JsonDocument document;

    // The top-level value.
    void readRoot(JsonElement &into) {
        into.m_reading = this;
        into.m_children.clear();
        into.m_names.clear();
        switch (take(document.type())) {
        case od::json_type::array:
        case od::json_type::object: {
            od::value value = take(document.get_value());
            read(value, into);
            return;
        }
        case od::json_type::number:
            into.m_kind = JsonElement::Kind::Value;
            into.m_value = numberOf(document);
            return;
        case od::json_type::string:
            into.m_kind = JsonElement::Kind::Text;
            into.m_text = textIn(document.get_string());
            return;
        case od::json_type::boolean:
            into.m_kind = JsonElement::Kind::Value;
            into.m_value = JsonValue(take(document.get_bool()));
            return;
        case od::json_type::null:
            into.m_kind = JsonElement::Kind::Null;
            nullOf(document);
            return;
        }
    }

    // A value inside the text: an object member by member, an array element by element, a text
    // kept as its UTF-8 (or why it has none), any other value converted.
    void read(od::value &value, JsonElement &into) {
        using Kind = JsonElement::Kind;
        into.m_reading = this;
        // The children of what was read into it before (the previous element of a list) are
        // read into again: their buffers are kept.
        size_t count = 0;
        const auto nextChild = [&into, &count]() -> JsonElement & {
            return count++ < into.m_children.size() ? into.m_children[count - 1]
                                                    : into.m_children.emplace_back();
        };
        const od::json_type type = take(value.type());
        if (type != od::json_type::object && type != od::json_type::array)
            into.m_children.clear();
        switch (type) {
        case od::json_type::object:
            into.m_kind = Kind::Object;
            into.m_next = 0;
            into.m_repeatedNames = false;
            into.m_names.clear();
            for (auto field : take(value.get_object())) {
                od::field member = take(std::move(field));
                const std::string_view name = take(member.unescaped_key());
                // A repeated name (rare) makes every search run from the end, where the last is.
                for (size_t i = 0; i < into.m_names.size() && !into.m_repeatedNames; ++i)
                    into.m_repeatedNames = into.m_names[i] == name;
                into.m_names.push_back(name);
                read(member.value(), nextChild());
            }
            into.m_children.resize(count);
            return;
        case od::json_type::array:
            into.m_kind = Kind::Array;
            for (auto element : take(value.get_array())) {
                od::value item = take(std::move(element));
                read(item, nextChild());
            }
            into.m_children.resize(count);
            return;
        case od::json_type::string: {
            std::string_view text;
            if (const simdjson::error_code error = value.get_string().get(text)) {
                if (error != simdjson::STRING_ERROR)
                    failWith(error);
                into.m_kind = Kind::Unconvertible; // a lone surrogate escape: fails when asked for
                into.m_failure = int(error);
                return;
            }
            into.m_kind = Kind::Text;
            into.m_text = text;
            return;
        }
        case od::json_type::number:
            into.m_kind = Kind::Value;
            into.m_value = numberOf(value);
            return;
        case od::json_type::boolean:
            into.m_kind = Kind::Value;
            into.m_value = JsonValue(take(value.get_bool()));
            return;
        case od::json_type::null:
            into.m_kind = Kind::Null;
            nullOf(value);
            return;
        }
    }

    // The text read to its end: nothing but white space after the top-level value.
    void finish() {
        if (!document.atEnd())
            failWith(simdjson::TRAILING_CONTENT);
    }

    // A member name of a value converted whole, made once per reading.
    const QString &key(std::string_view utf8) { return m_keys.text(utf8); }

    // A text asked for shared under a member name: each name has a table of its own.
    QString shared(QStringView name, std::string_view utf8) {
        for (auto &[tableName, table] : m_shared) {
            if (tableName == name)
                return table.text(utf8);
        }
        return m_shared.emplace_back(name.toString(), TextTable()).second.text(utf8);
    }

private:
    static std::string_view textIn(simdjson::simdjson_result<std::string_view> &&utf8) {
        return take(std::move(utf8));
    }

    TextTable m_keys;
    std::vector<std::pair<QString, TextTable>> m_shared; // the texts asked for shared, by member name
};

namespace {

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

void JsonValue::releaseThreadBuffers() {
    JsonReading::releaseThreadParser();
}

JsonValue JsonValue::parse(QByteArrayView utf8) {
    JsonReading reading(utf8, 0);
    JsonElement root;
    reading.readRoot(root);
    reading.finish();
    return root.toValue();
}

void JsonValue::readRoot(const QByteArray &utf8, const std::function<void(const JsonElement &root)> &reader) {
    JsonReading reading(utf8, utf8.capacity());
    JsonElement root;
    reading.readRoot(root);
    reading.finish();
    reader(root);
}

void JsonValue::forEachListElement(
    const QByteArray &utf8, QStringView key,
    const std::function<void(size_t index, const JsonElement &element)> &element,
    const std::function<void(size_t count)> &started) {
    JsonReading reading(utf8, utf8.capacity());
    if (take(reading.document.type()) != od::json_type::object) {
        JsonElement root;
        reading.readRoot(root);
        throw JsonTypeError(u"expected a JSON object, found "_s + root.typeName());
    }
    // A member under key that is no list fails the reading, unless a later one replaces it.
    std::optional<QString> notAList;
    JsonElement current;
    for (auto field : take(reading.document.get_object())) {
        od::field member = take(std::move(field));
        if (!sameName(take(member.unescaped_key()), key))
            continue; // skipped unread
        od::value &list = member.value();
        const od::json_type type = take(list.type());
        if (type != od::json_type::array && type != od::json_type::null) {
            reading.read(list, current);
            notAList = current.typeName();
            continue;
        }
        notAList.reset();
        if (type == od::json_type::null) {
            nullOf(list);
            if (started)
                started(0);
            continue;
        }
        if (started)
            started(take(list.count_elements()));
        size_t index = 0;
        for (auto item : take(list.get_array())) {
            od::value value = take(std::move(item));
            reading.read(value, current);
            element(index++, current);
        }
    }
    if (notAList)
        throw JsonTypeError(u"expected a JSON array, found "_s + *notAList);
    reading.finish();
}

JsonValue::Type JsonElement::type() const {
    switch (m_kind) {
    case Kind::Null:
        return JsonValue::Type::Null;
    case Kind::Text:
    case Kind::Unconvertible:
        return JsonValue::Type::String;
    case Kind::Value:
        return m_value.type();
    case Kind::Object:
        return JsonValue::Type::Object;
    case Kind::Array:
        return JsonValue::Type::Array;
    }
    return JsonValue::Type::Null;
}

QString JsonElement::typeName() const {
    return nameOf(type());
}

const JsonElement *JsonElement::member(QStringView key) const {
    if (m_kind != Kind::Object)
        return nullptr;
    const size_t count = m_children.size();
    if (m_repeatedNames) {
        for (size_t i = count; i-- > 0;) {
            if (sameName(m_names[i], key))
                return &m_children[i];
        }
        return nullptr;
    }
    // Readers ask for the members about in the order they come: the search starts after the
    // member found last.
    for (size_t n = 0; n < count; ++n) {
        const size_t i = (m_next + n) % count;
        if (sameName(m_names[i], key)) {
            m_next = i + 1;
            return &m_children[i];
        }
    }
    return nullptr;
}

QString JsonElement::text() const {
    if (m_kind == Kind::Unconvertible)
        failWith(simdjson::error_code(m_failure));
    return m_kind == Kind::Text ? textOf(m_text) : QString();
}

QString JsonElement::sharedText(QStringView name) const {
    if (m_kind != Kind::Text)
        return text();
    return m_reading->shared(name, m_text);
}

JsonValue JsonElement::toValue() const {
    switch (m_kind) {
    case Kind::Null:
        return JsonValue();
    case Kind::Text:
    case Kind::Unconvertible:
        return JsonValue(text());
    case Kind::Value:
        return m_value;
    case Kind::Object: {
        JsonValue::Object object;
        object.reserve(m_children.size());
        for (size_t i = 0; i < m_children.size(); ++i)
            object.emplace_back(m_reading->key(m_names[i]), m_children[i].toValue());
        return JsonValue(std::move(object));
    }
    case Kind::Array: {
        JsonValue::Array array;
        array.reserve(m_children.size());
        for (const JsonElement &child : m_children)
            array.push_back(child.toValue());
        return JsonValue(std::move(array));
    }
    }
    return JsonValue();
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
    return nameOf(type());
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
