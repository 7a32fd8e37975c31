#pragma once
// Visit dates as the visit screens show them.
//
// A visit date is an ISO 8601 date or date-time text. Without a zone designator it is local
// time and its fields are shown as written. With "Z" or an offset it is shown in UTC: "Z"
// fields as written, an offset applied ("10:00+02:00" shows 08:00); never converted to local
// time. A text that does not parse is shown unchanged.

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringView>
#include <QTime>

#include <optional>

// The fields a visit date shows.
struct VisitDateFields {
    QDate date;       // year, month, day
    QTime time;       // hour, minute, second, millisecond; 00:00 for a date alone
    bool utc = false; // written with "Z" or an offset

    // The same fields as a QDateTime: UTC when written with a zone, else local time.
    QDateTime toDateTime() const;

    friend bool operator==(const VisitDateFields &, const VisitDateFields &) = default;
};

// Parses "2025-03-14", "2025-03-14T09:05", "2025-03-14T09:05:00", "2025-03-14T09:05:00.123456",
// each optionally followed by "Z" or an offset "+02:00", "+0200", "+02" (a space may stand for
// the "T"). std::nullopt for anything else, an impossible date or time included.
std::optional<VisitDateFields> parseVisitDate(QStringView text);

// DD/MM/YYYY, or the text unchanged when it does not parse.
QString formatDate(const QString &text);
// DD/MM/YYYY HH:MM (24-hour clock), or the text unchanged when it does not parse.
QString formatDateTime(const QString &text);

// A calendar day as DD/MM/YYYY (the date fields of the visit filter).
QString formatDay(const QDate &date);
// A calendar day as YYYY-MM-DD (the from_date and to_date of a visits query).
QString queryDate(const QDate &date);
