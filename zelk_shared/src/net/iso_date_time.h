#pragma once
// Date-times as the servers write them.

#include <QDateTime>
#include <QStringView>

#include <optional>

// Reads an ISO 8601 date or date-time as the server writes it ("2025-01-05T14:07:00.123Z",
// "2025-01-05T14:07:00+02:00", "2025-01-05T14:07:00", "2025-01-05"). Without a zone designator
// it is local time; with "Z" or an offset it is the same instant in UTC, so its fields read as
// UTC. More than three digits of fractional seconds are cut to milliseconds. std::nullopt when
// the text is not such a date-time.
std::optional<QDateTime> readIsoDateTime(QStringView text);
