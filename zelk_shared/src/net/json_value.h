#pragma once
// An immutable JSON value that keeps what the wire said: integers apart from decimals,
// members in the order received. Parsed with simdjson (which also rejects invalid UTF-8).

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

class JsonView;

class JsonValue {
public:
    enum class Type { Null, Bool, Int, Double, String, Array, Object };
    using Array = std::vector<JsonValue>;
    using Member = std::pair<QString, JsonValue>;
    using Object = std::vector<Member>;

    JsonValue() = default;
    JsonValue(std::nullptr_t) {}
    JsonValue(bool b)
        : m_data(b) {}
    JsonValue(int i)
        : m_data(qint64(i)) {}
    JsonValue(qint64 i)
        : m_data(i) {}
    JsonValue(double d)
        : m_data(d) {}
    JsonValue(QString s)
        : m_data(std::move(s)) {}
    // Every character kept, a U+FEFF at the start too (QString::fromUtf16 would drop it).
    JsonValue(const char16_t *s)
        : m_data(QStringView(s).toString()) {}
    JsonValue(Array a)
        : m_data(std::make_shared<const Array>(std::move(a))) {}
    JsonValue(Object o)
        : m_data(std::make_shared<const Object>(std::move(o))) {}

    static JsonValue object(std::initializer_list<Member> members) { return JsonValue(Object(members)); }

    // Throws JsonFormatError when the text is not one JSON value in valid UTF-8.
    static JsonValue parse(QByteArrayView utf8);
    // Spare capacity after a text that lets readInPlace parse it without copying it first.
    static constexpr qsizetype spareRoomToReadInPlace = 64;
    // The text read in place: reader gets the top-level value as a view into the parsed text,
    // and nothing is converted but what it asks for. Texts that repeat under one member name
    // (a customer ID, a type name) are converted once and shared by every value that holds
    // them. The views live only while reader runs. Throws JsonFormatError as parse() does.
    // A text followed by at least spareRoomToReadInPlace bytes of spare capacity (an answer body
    // as the HTTP client leaves it) is parsed where it stands; any other is copied first.
    static void readInPlace(const QByteArray &utf8, const std::function<void(const JsonView &root)> &reader);
    // A JSON object one of whose members is a long list (an export answer), read in place:
    // counted, when given, gets the list's length first; then each element of the array under
    // key is handed to element as a view, with its index. With a repeated key the last one
    // counts. Throws JsonFormatError as parse() does; JsonTypeError "expected a JSON object,
    // found array" when the text is not an object, "expected a JSON array, found string" when
    // the member is neither an array nor null. A missing or null member gives no element.
    static void forEachListElement(const QByteArray &utf8, QStringView key,
                                   const std::function<void(size_t index, const JsonView &element)> &element,
                                   const std::function<void(size_t count)> &counted = {});
    QByteArray serialize() const;

    Type type() const { return Type(m_data.index()); }
    bool isNull() const { return type() == Type::Null; }
    bool isBool() const { return type() == Type::Bool; }
    bool isInt() const { return type() == Type::Int; }
    bool isDouble() const { return type() == Type::Double; }
    bool isString() const { return type() == Type::String; }
    bool isArray() const { return type() == Type::Array; }
    bool isObject() const { return type() == Type::Object; }

    // Unchecked accessors: call only after checking the type (or use the checked ones below).
    bool toBool() const { return std::get<bool>(m_data); }
    qint64 toInt() const { return std::get<qint64>(m_data); }
    double toDouble() const { return isInt() ? double(toInt()) : std::get<double>(m_data); }
    const QString &toString() const & { return std::get<QString>(m_data); }
    QString toString() && { return std::get<QString>(std::move(m_data)); }
    const Array &toArray() const { return *std::get<std::shared_ptr<const Array>>(m_data); }
    const Object &toObject() const { return *std::get<std::shared_ptr<const Object>>(m_data); }

    // The member under key of an object, or nullptr when absent or when this is no object.
    const JsonValue *find(QStringView key) const;

    // Checked accessors: throw JsonTypeError naming what was expected and what was found.
    const Object &asObject() const;
    const Array &asArray() const;
    const QString &asString() const;

    // "null", "bool", "int", "double", "string", "array" or "object".
    QString typeName() const;

    friend bool operator==(const JsonValue &a, const JsonValue &b);

private:
    std::variant<std::monostate, bool, qint64, double, QString, std::shared_ptr<const Array>,
                 std::shared_ptr<const Object>>
        m_data;
};

// Reads a required text member of a JSON object; throws JsonTypeError when it is missing or
// not a JSON string.
QString requireString(const JsonValue::Object &object, QStringView key);
const JsonValue *findMember(const JsonValue::Object &object, QStringView key);

class JsonReading;
struct AskedName;

// A value inside a text read in place (JsonValue::readInPlace): what it is, and its conversion
// when asked. Valid only while the reading that handed it out runs.
class JsonView {
public:
    JsonValue::Type type() const;
    bool isNull() const { return type() == JsonValue::Type::Null; }
    bool isObject() const { return type() == JsonValue::Type::Object; }
    bool isArray() const { return type() == JsonValue::Type::Array; }
    // As JsonValue::typeName().
    QString typeName() const;
    // The value converted, with its texts shared as the reading shares them.
    JsonValue toValue() const;
    // A JSON string's text, shared as toValue() shares it; the empty text for any other value.
    QString text() const;
    // The elements of an array in order (count first, when given); nothing for another value.
    void forEachElement(const std::function<void(size_t index, const JsonView &element)> &element,
                        const std::function<void(size_t count)> &counted = {}) const;

    // Where the value stands in the parsed text (a parser element, kept opaque here).
    struct Place {
        alignas(8) unsigned char bytes[16];
    };

private:
    friend class JsonObjectView;
    friend class JsonValue;
    JsonView(const Place &place, JsonReading *reading, void *name)
        : m_place(place), m_reading(reading), m_name(name) {}

    Place m_place;
    JsonReading *m_reading;
    void *m_name; // what the reading keeps about the member name the value stands under
};

// The members of an object inside a text read in place, found by name; with a repeated name
// the last one counts. Objects name their members in the order a reader asks for them, mostly,
// so a search starts after the member found last.
class JsonObjectView {
public:
    // JsonTypeError "expected a JSON object, found array" when the view is not an object.
    explicit JsonObjectView(const JsonView &object);
    JsonObjectView(const JsonObjectView &) = delete;
    JsonObjectView &operator=(const JsonObjectView &) = delete;

    std::optional<JsonView> member(QStringView key) const;

private:
    // Left uninitialised until filled (an object has 16 of them): only the first m_count are read.
    struct Entry {
        const char *keyData; // the name's UTF-8, in the parsed text
        size_t keySize;
        JsonView::Place value;
        std::string_view key() const { return {keyData, keySize}; }
    };
    static constexpr size_t inlineEntries = 16;

    // A bit per name, set for the names of the members: a name whose bit is unset is missing.
    static uint64_t nameBit(std::string_view utf8);
    static uint64_t nameBit(QStringView ascii);
    const Entry &entry(size_t i) const { return i < inlineEntries ? m_inline[i] : m_more[i - inlineEntries]; }
    // asked: what the reading learnt about the name, brought up to date unless it was found
    // where it was expected (searched false).
    std::optional<JsonView> found(size_t i, AskedName &asked, bool searched) const;

    JsonReading *m_reading;
    Entry m_inline[inlineEntries];
    std::vector<Entry> m_more; // members past the inline ones
    size_t m_count = 0;
    uint64_t m_names = 0;
    bool m_repeatedNames = false;
    mutable size_t m_next = 0; // where the next search starts
};
