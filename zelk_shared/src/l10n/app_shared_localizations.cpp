#include "app_shared_localizations.h"

#include "app_shared_localizations_en.h"
#include "app_shared_localizations_fr.h"

namespace {

const AppSharedLocalizations *catalogueInEffect = nullptr;

} // namespace

AppSharedLocalizations::~AppSharedLocalizations() {
    if (catalogueInEffect == this)
        catalogueInEffect = nullptr;
}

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

const AppSharedLocalizations &AppSharedLocalizations::inEffect() {
    if (catalogueInEffect)
        return *catalogueInEffect;
    static const AppSharedLocalizationsEn english;
    return english;
}

void AppSharedLocalizations::setInEffect(const AppSharedLocalizations *catalogue) {
    catalogueInEffect = catalogue;
}
