/*
 * Picks a catalogue by language code alone, so fr_CA and fr_FR both give the French one.
 */
#include "app_shared_localizations.h"

#include "app_shared_localizations_en.h"
#include "app_shared_localizations_fr.h"

QStringList AppSharedLocalizations::supportedLanguages() {
    return {QStringLiteral("en"), QStringLiteral("fr")};
}

bool AppSharedLocalizations::isSupported(const QLocale &locale) {
    return supportedLanguages().contains(languageCodeOf(locale));
}

std::unique_ptr<AppSharedLocalizations> AppSharedLocalizations::load(const QLocale &locale) {
    const QString code = languageCodeOf(locale);
    if (code == QLatin1String("en"))
        return std::make_unique<AppSharedLocalizationsEn>();
    if (code == QLatin1String("fr"))
        return std::make_unique<AppSharedLocalizationsFr>();
    // Any code without a branch above ends here, so a language added to supportedLanguages() needs
    // its own branch too.
    throw UnsupportedLocaleError(QStringLiteral("AppSharedLocalizations"), locale);
}
