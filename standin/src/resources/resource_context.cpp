/*
 * Converts nullable values between the database and JSON, looks up referenced records and checks
 * free-form text. The wire functions keep an absent value distinct from an empty one in both
 * directions. The refs lookups ignore records in the bin only when activeOnly is set.
 */
#include "resources/resource_context.h"

#include "storage/database.h"

using namespace Qt::StringLiterals;

namespace zelk::standin {

namespace wire {

QJsonValue text(const QVariant &value) {
    if (value.isNull() || !value.isValid())
        return QJsonValue::Null;
    return value.toString();
}

QJsonValue number(const QVariant &value) {
    if (value.isNull() || !value.isValid())
        return QJsonValue::Null;
    return value.toDouble();
}

QVariant sqlText(const std::optional<QString> &value) {
    // The null variant still carries the string type; only an absent optional produces it.
    return value ? QVariant(*value) : QVariant(QMetaType(QMetaType::QString));
}

QVariant sqlNumber(const std::optional<double> &value) {
    return value ? QVariant(*value) : QVariant(QMetaType(QMetaType::Double));
}

} // namespace wire

namespace refs {

bool clientExists(Database &db, const QString &customerId, bool activeOnly) {
    return db.exists(activeOnly ? u"SELECT 1 FROM clients WHERE customer_id = ? AND deleted_at IS NULL"_s
                                : u"SELECT 1 FROM clients WHERE customer_id = ?"_s,
                     {customerId});
}

bool machineTypeExists(Database &db, const QString &machineTypeId, bool activeOnly) {
    return db.exists(activeOnly
                         ? u"SELECT 1 FROM machine_types WHERE machine_type_id = ? AND deleted_at IS NULL"_s
                         : u"SELECT 1 FROM machine_types WHERE machine_type_id = ?"_s,
                     {machineTypeId});
}

bool siteLocationExists(Database &db, const QString &slug, bool activeOnly) {
    return db.exists(activeOnly ? u"SELECT 1 FROM site_locations WHERE slug = ? AND deleted_at IS NULL"_s
                                : u"SELECT 1 FROM site_locations WHERE slug = ?"_s,
                     {slug});
}

// There is no deleted_at condition, so the name of a client in the bin is still found.
QString clientName(Database &db, const QString &customerId) {
    return db.scalar(u"SELECT name FROM clients WHERE customer_id = ?"_s, {customerId}).toString();
}

} // namespace refs

QString checkedFreeText(const QString &value, const QString &field, qsizetype maxLength, bool multiLine) {
    // size() counts UTF-16 units, so a character outside the basic plane, such as an emoji, uses
    // up two of maxLength.
    if (value.size() > maxLength)
        throw HttpError(400, u"Field '"_s + field + u"' is too long"_s);
    for (const QChar c : value) {
        if (multiLine && (c == u'\n' || c == u'\r' || c == u'\t'))
            continue;
        // Tabs and line breaks are control characters too, so a single-line field is refused here
        // if it holds one.
        if (c.category() == QChar::Other_Control)
            throw HttpError(400, u"Field '"_s + field + u"' holds a control character"_s);
    }
    return value;
}

} // namespace zelk::standin
