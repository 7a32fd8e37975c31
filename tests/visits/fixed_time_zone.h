#pragma once
// Local time in the visits' tests: Central European time with its summer time, written as a
// POSIX rule so that it needs no time zone database. Set before anything reads local time.

#include <QByteArray>

#include <time.h>

inline void useCentralEuropeanTime() {
    qputenv("TZ", QByteArrayLiteral("CET-1CEST,M3.5.0,M10.5.0/3"));
    tzset();
}
