/*
 * Turns the KEY=value entries of a system locale into an ordered list of language names. Each
 * variable is looked up, its value taken whole or split at colons, stripped of encoding and
 * modifier, and kept once.
 */
#include "locale1.h"

namespace locale1 {

namespace {

QString valueOf(const QStringList &entries, QStringView key) {
    for (const QString &entry : entries) {
        const qsizetype equals = entry.indexOf(QLatin1Char('='));
        // An entry that starts with "=" has no key and is skipped. The first entry with the key
        // wins, even when its value is empty.
        if (equals > 0 && QStringView(entry).first(equals).trimmed() == key)
            return entry.mid(equals + 1).trimmed();
    }
    return {};
}

// "fr_FR.UTF-8@euro" -> "fr_FR"; "C", "POSIX" and "C.UTF-8" -> empty.
QString languageOf(QString locale) {
    for (const QChar separator : {QLatin1Char('@'), QLatin1Char('.')}) {
        const qsizetype at = locale.indexOf(separator);
        if (at >= 0)
            locale.truncate(at);
    }
    locale = locale.trimmed();
    if (locale == QLatin1String("C") || locale == QLatin1String("POSIX"))
        return {};
    return locale;
}

} // namespace

QStringList preferredLanguages(const QStringList &localeEntries) {
    // A missing LANGUAGE splits into one empty candidate, which is dropped below. LANGUAGE=fr:en
    // with LANG=fr_FR.UTF-8 gives fr, en, fr_FR.
    QStringList candidates = valueOf(localeEntries, u"LANGUAGE").split(QLatin1Char(':'));
    candidates << valueOf(localeEntries, u"LC_MESSAGES") << valueOf(localeEntries, u"LANG");

    QStringList languages;
    for (const QString &candidate : std::as_const(candidates)) {
        const QString language = languageOf(candidate);
        if (!language.isEmpty() && !languages.contains(language))
            languages << language;
    }
    return languages;
}

} // namespace locale1
