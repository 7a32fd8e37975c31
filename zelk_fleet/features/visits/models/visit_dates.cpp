/*
 * Reads visit date texts into calendar and clock fields, and writes them back as display or query
 * text. Both text formatters go through parseVisitDate and fall back to the original text when it
 * gives nothing, so a malformed date stays visible.
 */
#include "features/visits/models/visit_dates.h"

#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace {

QString twoDigits(int value) {
    return QString::number(value).rightJustified(2, u'0');
}

} // namespace

QDateTime VisitDateFields::toDateTime() const {
    return QDateTime(date, time, utc ? Qt::UTC : Qt::LocalTime);
}

std::optional<VisitDateFields> parseVisitDate(QStringView text) {
    // Groups 1 to 3 are the date, 4 to 7 the time down to the fraction, 8 the whole zone, 9 to 11
    // the offset's sign, hours and minutes. The code below relies on these numbers, so a new
    // capturing group would shift them.
    static const QRegularExpression shape(u"^(\\d{4})-(\\d{2})-(\\d{2})"
                                          u"(?:[Tt ](\\d{2}):(\\d{2})(?::(\\d{2})(?:\\.(\\d+))?)?"
                                          u"([Zz]|([+-])(\\d{2})(?::?(\\d{2}))?)?)?$"_s);
    const QRegularExpressionMatch match = shape.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    const auto number = [&match](int group) { return match.capturedView(group).toInt(); };

    VisitDateFields fields;
    fields.date = QDate(number(1), number(2), number(3));
    // The pattern checks digits only; this rejects days such as 2025-02-30.
    if (!fields.date.isValid())
        return std::nullopt;
    if (match.hasCaptured(4)) {
        // Fractional seconds beyond the millisecond are cut, never rounded up into the next second.
        const int milliseconds =
            match.hasCaptured(7) ? match.captured(7).left(3).leftJustified(3, u'0').toInt() : 0;
        // The fraction is padded on the right before it is read as milliseconds: ".5" becomes
        // "500", not 5.
        fields.time = QTime(number(4), number(5), match.hasCaptured(6) ? number(6) : 0, milliseconds);
        if (!fields.time.isValid())
            return std::nullopt;
    } else {
        fields.time = QTime(0, 0);
    }
    if (match.hasCaptured(8)) {
        fields.utc = true;
        // "Z" captures group 8 but not 9, so its fields need no shift.
        if (match.hasCaptured(9)) {
            const int hours = number(10);
            const int minutes = match.hasCaptured(11) ? number(11) : 0;
            if (hours > 23 || minutes > 59)
                return std::nullopt;
            const int sign = match.capturedView(9) == u"-" ? -1 : 1;
            // The fields of that instant in UTC: 10:00+02:00 shows as 08:00.
            const QDateTime utc =
                QDateTime(fields.date, fields.time, Qt::UTC).addSecs(-sign * (hours * 3600 + minutes * 60));
            // The date is taken back along with the time because the shift can cross midnight:
            // 2025-03-14T00:30+02:00 becomes 22:30 on 2025-03-13.
            fields.date = utc.date();
            fields.time = utc.time();
        }
    }
    return fields;
}

QString formatDay(const QDate &date) {
    return twoDigits(date.day()) + u'/' + twoDigits(date.month()) + u'/' + QString::number(date.year());
}

QString queryDate(const QDate &date) {
    return date.toString(Qt::ISODate);
}

QString formatDate(const QString &text) {
    const std::optional<VisitDateFields> fields = parseVisitDate(text);
    return fields ? formatDay(fields->date) : text;
}

QString formatDateTime(const QString &text) {
    const std::optional<VisitDateFields> fields = parseVisitDate(text);
    if (!fields)
        return text;
    // Seconds are dropped, not rounded: 09:05:59 shows as 09:05.
    return formatDay(fields->date) + u' ' + twoDigits(fields->time.hour()) + u':' +
           twoDigits(fields->time.minute());
}
