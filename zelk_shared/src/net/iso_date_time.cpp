#include "net/iso_date_time.h"

#include <QRegularExpression>

using namespace Qt::StringLiterals;

std::optional<QDateTime> readIsoDateTime(QStringView text) {
    // The shape is checked first, so that exactly this form is taken (extended, with dashes and
    // colons), whatever else the toolkit's reader tolerates.
    static const QRegularExpression shape(
        u"^\\d{4}-\\d{2}-\\d{2}(?:[T ]\\d{2}:\\d{2}(?::\\d{2}(?:\\.\\d+)?)?(?:Z|[+-]\\d{2}(?::?\\d{2})?)?)?$"_s);
    QString trimmed = text.toString();
    if (!shape.match(trimmed).hasMatch())
        return std::nullopt;
    // More than three digits of fractional seconds: keep the milliseconds.
    static const QRegularExpression fraction(u"(\\.\\d{3})\\d+"_s);
    trimmed.replace(fraction, u"\\1"_s);
    QDateTime parsed = QDateTime::fromString(trimmed, Qt::ISODateWithMs);
    if (!parsed.isValid())
        return std::nullopt;
    if (parsed.timeSpec() == Qt::OffsetFromUTC)
        parsed = parsed.toUTC();
    return parsed;
}
