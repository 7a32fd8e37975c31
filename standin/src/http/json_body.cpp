/*
 * Parses and checks a whole request body in the constructor, so that a JsonBody that exists holds
 * an object the getters can read without parsing again. Each getter then looks up one field and
 * checks its type, throwing HttpError when the value does not fit. The text check at the end is a
 * free function, so text that did not come from a JSON body can go through the same rules.
 */
#include "http/json_body.h"

#include <QJsonDocument>
#include <QJsonParseError>

using namespace Qt::StringLiterals;

namespace zelk::standin {

JsonBody::JsonBody(const HttpRequest &request, std::initializer_list<QString> allowedKeys) {
    // Parameters and letter case do not count: "Application/JSON; charset=utf-8" is reduced to
    // "application/json" before the comparison.
    const QByteArray mediaType = request.contentType.split(';').first().trimmed().toLower();
    if (mediaType != "application/json")
        throw HttpError(415, u"The request body must be sent as application/json"_s);
    const QByteArray &body = request.body;
    if (body.trimmed().isEmpty())
        throw HttpError(400, u"The request body must be a JSON object"_s);
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(body, &parseError);
    if (parseError.error != QJsonParseError::NoError)
        throw HttpError(400, u"Malformed JSON body: "_s + parseError.errorString());
    if (!document.isObject())
        throw HttpError(400, u"The request body must be a JSON object"_s);
    m_object = document.object();
    const QSet<QString> allowed(allowedKeys.begin(), allowedKeys.end());
    // One unknown key refuses the whole request, so a misspelt optional field is reported and not
    // taken as absent.
    for (auto it = m_object.constBegin(); it != m_object.constEnd(); ++it) {
        if (!allowed.contains(it.key()))
            throw HttpError(400, u"Unknown field: "_s + it.key());
    }
}

bool JsonBody::has(const QString &key) const {
    // Both tests are needed: a missing key reads as Undefined, for which isNull() is false.
    return m_object.contains(key) && !m_object.value(key).isNull();
}

std::optional<QString> JsonBody::optionalString(const QString &key) const {
    const QJsonValue value = m_object.value(key);
    if (value.isUndefined() || value.isNull())
        return std::nullopt;
    if (!value.isString())
        throw HttpError(400, u"Field '"_s + key + u"' must be a string"_s);
    return value.toString();
}

QString JsonBody::requiredString(const QString &key) const {
    const QJsonValue value = m_object.value(key);
    if (value.isUndefined() || value.isNull())
        throw HttpError(400, u"Field '"_s + key + u"' is required"_s);
    if (!value.isString())
        throw HttpError(400, u"Field '"_s + key + u"' must be a string"_s);
    return value.toString();
}

QString JsonBody::requiredName(const QString &key) const {
    return checkedText(requiredString(key), key);
}

std::optional<double> JsonBody::optionalNumber(const QString &key) const {
    const QJsonValue value = m_object.value(key);
    if (value.isUndefined() || value.isNull())
        return std::nullopt;
    if (!value.isDouble())
        throw HttpError(400, u"Field '"_s + key + u"' must be a number"_s);
    return value.toDouble();
}

bool JsonBody::requiredBool(const QString &key) const {
    const QJsonValue value = m_object.value(key);
    if (value.isUndefined() || value.isNull())
        throw HttpError(400, u"Field '"_s + key + u"' is required"_s);
    if (!value.isBool())
        throw HttpError(400, u"Field '"_s + key + u"' must be a boolean"_s);
    return value.toBool();
}

// Trimming comes first, so "Ann\n" passes as "Ann" while "Ann\nLee" is refused for its inner line
// break. The length is also that of the trimmed text, counted in UTF-16 units, so a character
// outside the basic plane counts as two.
QString checkedText(const QString &value, const QString &field, qsizetype maxLength) {
    const QString trimmed = value.trimmed();
    if (trimmed.isEmpty())
        throw HttpError(400, u"Field '"_s + field + u"' must not be empty"_s);
    if (trimmed.size() > maxLength)
        throw HttpError(400, u"Field '"_s + field + u"' is too long"_s);
    for (const QChar c : trimmed) {
        if (c.category() == QChar::Other_Control)
            throw HttpError(400, u"Field '"_s + field + u"' holds a control character"_s);
    }
    return trimmed;
}

} // namespace zelk::standin
