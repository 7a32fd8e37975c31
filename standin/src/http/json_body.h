#pragma once

#include "http/http_types.h"

#include <QJsonObject>
#include <QSet>

#include <optional>

namespace zelk::standin {

// Strict reader of a JSON request body: the body must be one JSON object whose
// keys are all known, and every value must have exactly the expected JSON type.
// Every refusal is thrown as HttpError 400 with a message naming the field.
class JsonBody {
public:
    // Also checks that the request declares its body as application/json (415 otherwise).
    JsonBody(const HttpRequest &request, std::initializer_list<QString> allowedKeys);

    bool has(const QString &key) const;
    // Absent and null both give none; a value of another type is refused.
    std::optional<QString> optionalString(const QString &key) const;
    QString requiredString(const QString &key) const;
    // Like requiredString, and the text must not be empty once trimmed; returns it trimmed.
    QString requiredName(const QString &key) const;
    std::optional<double> optionalNumber(const QString &key) const;
    bool requiredBool(const QString &key) const;

private:
    QJsonObject m_object;
};

// Checks a name or identifier given by a client: not empty once trimmed, no
// control characters, at most maxLength characters. Returns the trimmed text.
QString checkedText(const QString &value, const QString &field, qsizetype maxLength = 200);

} // namespace zelk::standin
