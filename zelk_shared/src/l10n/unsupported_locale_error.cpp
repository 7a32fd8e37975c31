/*
 * Builds the error for a language without a catalogue, and the language code by which catalogues
 * are chosen.
 */
#include "unsupported_locale_error.h"

UnsupportedLocaleError::UnsupportedLocaleError(const QString &catalogue, const QLocale &locale)
    : std::runtime_error(messageFor(catalogue, locale).toStdString()) {}

QString UnsupportedLocaleError::messageFor(const QString &catalogue, const QLocale &locale) {
    // name() includes the territory, so the message shows de_DE where languageCodeOf() would give
    // only "de".
    return catalogue + QStringLiteral(".delegate failed to load unsupported locale \"") + locale.name() +
           QStringLiteral("\". The language should have been resolved to a supported one before the "
                          "catalogue was loaded; please report this problem to the Zelk Fleet developers.");
}

QString languageCodeOf(const QLocale &locale) {
    return QLocale::languageToCode(locale.language());
}
