#pragma once

#include <QDateTime>
#include <QString>

namespace zelk::standin {

// The server's clock, in UTC. Tests may move it to check expiries.
class Clock {
public:
    static QDateTime now();
    static void setOffsetSeconds(qint64 seconds);

private:
    static inline qint64 s_offset = 0;
};

// ISO 8601 UTC text with milliseconds, "2025-03-14T09:05:00.123Z".
QString isoUtc(const QDateTime &time);
QString nowIso();
// Reads an ISO 8601 date-time; an invalid QDateTime when it cannot be read.
QDateTime parseIso(const QString &text);

} // namespace zelk::standin
