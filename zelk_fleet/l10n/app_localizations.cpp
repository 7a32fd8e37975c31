/*
 * Picks a catalogue from the code languageCodeOf gives for a locale. The support check and the
 * factory agree only while supportedLanguages and the branches of load name the same codes, so a
 * new language goes into both.
 */
#include "app_localizations.h"

#include "app_localizations_en.h"
#include "app_localizations_fr.h"
#include "l10n/unsupported_locale_error.h"

QStringList AppLocalizations::supportedLanguages() {
    return {QStringLiteral("en"), QStringLiteral("fr")};
}

bool AppLocalizations::isSupported(const QLocale &locale) {
    return supportedLanguages().contains(languageCodeOf(locale));
}

std::unique_ptr<AppLocalizations> AppLocalizations::load(const QLocale &locale) {
    const QString code = languageCodeOf(locale);
    if (code == QLatin1String("en"))
        return std::make_unique<AppLocalizationsEn>();
    if (code == QLatin1String("fr"))
        return std::make_unique<AppLocalizationsFr>();
    throw UnsupportedLocaleError(QStringLiteral("AppLocalizations"), locale);
}
