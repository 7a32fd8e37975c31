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

class JsonElement;
class JsonReading;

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

    // Throws JsonFormatError when the text is not one JSON value in valid UTF-8. An integer
    // beyond 64 bits reads as a decimal, as every JSON reader may.
    static JsonValue parse(QByteArrayView utf8);
    // The text read in one forward pass: reader gets the top-level value, an object's members
    // converted one by one (see JsonElement). Throws JsonFormatError as parse() does.
    static void readRoot(const QByteArray &utf8, const std::function<void(const JsonElement &root)> &reader);
    // A JSON object one of whose members is a long list (an export answer), read in one forward
    // pass: each element of the array under key is handed to element, with its index, and
    // forgotten before the next is read. started is told where each list under key begins, with
    // its length (a repeated key starts the list again: the last one counts, and a reader that
    // keeps the elements drops the ones it was handed). Members other than key are not read at all.
    // Throws JsonFormatError as parse() does; JsonTypeError "expected a JSON object, found
    // array" when the text is not an object, "expected a JSON array, found string" when the
    // member is neither an array nor null. A missing or null member gives no element.
    static void
    forEachListElement(const QByteArray &utf8, QStringView key,
                       const std::function<void(size_t index, const JsonElement &element)> &element,
                       const std::function<void(size_t count)> &started = {});
    QByteArray serialize() const;
    // Gives back the buffers the calling thread's reader keeps for its next reading (tens of
    // megabytes once it has read a large export): for a thread that has nothing more to read for
    // a while. Nothing while that thread is reading.
    static void releaseThreadBuffers();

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

// A value read in one forward pass (JsonValue::readRoot, forEachListElement): objects and
// arrays as their members and elements, a text as its UTF-8 in the parse, converted only when
// asked for. A text that is never asked for never fails the reading (one with a lone surrogate
// escape, say). Valid only while the reading that handed it out runs.
class JsonElement {
public:
    JsonValue::Type type() const;
    bool isNull() const { return m_kind == Kind::Null; }
    bool isText() const { return m_kind == Kind::Text; }
    bool isObject() const { return m_kind == Kind::Object; }
    bool isArray() const { return m_kind == Kind::Array; }
    // As JsonValue::typeName().
    QString typeName() const;

    // An object's member under key, with a repeated key the last one; nullptr when it is missing
    // or when this is no object.
    const JsonElement *member(QStringView key) const;
    // An array's elements in order (nothing for another value).
    template <typename Visit> void forEachElement(Visit visit) const {
        for (size_t i = 0; i < m_children.size(); ++i)
            visit(i, m_children[i]);
    }
    size_t elementCount() const { return m_kind == Kind::Array ? m_children.size() : 0; }

    // A text's characters, every one kept (a leading U+FEFF too). Throws JsonFormatError for a
    // text that cannot be converted.
    QString text() const;
    // As text(), shared with every equal text of the reading asked for under the same name: a
    // member with a few values repeated across a list (a type name) is held once.
    QString sharedText(QStringView name) const;
    // The whole value converted. Throws JsonFormatError as text() does.
    JsonValue toValue() const;

private:
    friend class JsonReading;
    enum class Kind : quint8 { Null, Text, Value, Object, Array, Unconvertible };

    JsonReading *m_reading = nullptr;
    Kind m_kind = Kind::Null;
    int m_failure = 0;                     // Unconvertible: the parser's error
    std::string_view m_text;               // Text: the JSON string's UTF-8, unescaped
    JsonValue m_value;                     // Value: a number, a boolean (or a whole top-level text)
    std::vector<JsonElement> m_children;   // an object's members or an array's elements, in order
    std::vector<std::string_view> m_names; // an object's member names, unescaped
    mutable size_t m_next = 0;             // where the next search for a member starts
    bool m_repeatedNames = false;          // whether two members have the same name
};
