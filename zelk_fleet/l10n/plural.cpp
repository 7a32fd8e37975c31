/*
 * Picks the singular or plural text for a count in a given language.
 */
#include "plural.h"

#include <QLocale>

// The sign is removed in unsigned arithmetic because negating the smallest qint64 would overflow.
// A count of -1 gives n = 1.
bool isPluralOne(const QString &localeName, qint64 count) {
    // The rules work on the absolute value of the count.
    const quint64 n = count < 0 ? 0 - quint64(count) : quint64(count);
    const QString language = QLocale::languageToCode(QLocale(localeName).language());
    if (language == QLatin1String("fr"))
        return n <= 1;
    if (language == QLatin1String("en"))
        return n == 1;
    return false;
}

QString selectPlural(const QString &localeName, qint64 count, const QString &one, const QString &other) {
    return isPluralOne(localeName, count) ? one : other;
}
