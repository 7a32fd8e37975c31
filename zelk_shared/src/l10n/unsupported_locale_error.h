#pragma once
// The failure of a catalogue asked for a language it does not have. Only a programming error
// reaches it: the language is always resolved to a supported one first.

#include <QLocale>
#include <QString>

#include <stdexcept>

class UnsupportedLocaleError : public std::runtime_error {
public:
    // catalogue: the catalogue's class name, which starts the message.
    UnsupportedLocaleError(const QString &catalogue, const QLocale &locale);

    QString message() const { return QString::fromUtf8(what()); }

    // <catalogue>.delegate failed to load unsupported locale "<language>_<country>". <request to report>
    static QString messageFor(const QString &catalogue, const QLocale &locale);
};

// The canonical language code of a locale ("en", "fr", ...), after QLocale's own normalisation
// of case, separators, scripts, regions and deprecated subtags.
QString languageCodeOf(const QLocale &locale);
