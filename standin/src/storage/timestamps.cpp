/*
 * Gives the current UTC time moved by a process-wide offset in seconds, and converts times to and
 * from ISO 8601 text with milliseconds.
 */
#include "storage/timestamps.h"

namespace zelk::standin {

QDateTime Clock::now() {
    return QDateTime::currentDateTimeUtc().addSecs(s_offset);
}

void Clock::setOffsetSeconds(qint64 seconds) {
    s_offset = seconds;
}

QString isoUtc(const QDateTime &time) {
    return time.toUTC().toString(Qt::ISODateWithMs);
}

QString nowIso() {
    return isoUtc(Clock::now());
}

QDateTime parseIso(const QString &text) {
    return QDateTime::fromString(text, Qt::ISODateWithMs);
}

} // namespace zelk::standin
