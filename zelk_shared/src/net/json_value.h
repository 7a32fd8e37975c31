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
#include <utility>
#include <variant>
#include <vector>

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
    // A JSON object one of whose members is a long list (an export answer), read without
    // building the tree of the whole answer: each element of the array under key is converted
    // on its own, handed to element (with its index) and released before the next one. Texts
    // that repeat across the elements (a customer ID, a type name) are converted once and
    // shared by every element that holds them. With a repeated key the last one counts.
    // Throws JsonFormatError as parse() does; JsonTypeError "expected a JSON object, found
    // array" when the text is not an object, "expected a JSON array, found string" when the
    // member is neither an array nor null. A missing or null member gives no element.
    static void forEachListElement(QByteArrayView utf8, QStringView key,
                                   const std::function<void(size_t index, const JsonValue &element)> &element);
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
    const QString &toString() const { return std::get<QString>(m_data); }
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
