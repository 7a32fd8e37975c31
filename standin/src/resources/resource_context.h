#pragma once

#include "http/http_types.h"

#include <QJsonValue>
#include <QVariant>

#include <optional>

namespace zelk::standin {

class Database;

// Small helpers shared by the resource handlers.
namespace wire {

// A nullable column as JSON: null, or the text.
QJsonValue text(const QVariant &value);
// A nullable numeric column as JSON: null, or the number.
QJsonValue number(const QVariant &value);

// Values for bound parameters: SQL NULL when absent.
QVariant sqlText(const std::optional<QString> &value);
QVariant sqlNumber(const std::optional<double> &value);

} // namespace wire

namespace refs {

// Whether a record exists; active = not in the bin.
bool clientExists(Database &db, const QString &customerId, bool activeOnly);
bool machineTypeExists(Database &db, const QString &machineTypeId, bool activeOnly);
bool siteLocationExists(Database &db, const QString &slug, bool activeOnly);
QString clientName(Database &db, const QString &customerId);

} // namespace refs

// The placeholder slug of a machine without a real location.
inline const QString DefaultSiteLocation = QStringLiteral("site:default");

// Longest accepted texts of free-form fields.
constexpr qsizetype MaxNameLength = 200;
constexpr qsizetype MaxSerialLength = 120;
constexpr qsizetype MaxAddressLength = 1000;

// Checks an optional free-form field (e-mail, phone, address): any text up to
// maxLength characters; line breaks only when multiLine.
QString checkedFreeText(const QString &value, const QString &field, qsizetype maxLength, bool multiLine);

} // namespace zelk::standin
