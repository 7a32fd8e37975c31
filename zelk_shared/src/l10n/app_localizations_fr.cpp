/*
 * Supplies the French texts of the shared catalogue, as fixed literals behind the base class's
 * virtual getters.
 */
#include "app_localizations_fr.h"

AppSharedLocalizationsFr::AppSharedLocalizationsFr()
    : AppSharedLocalizations(QStringLiteral("fr")) {}

QString AppSharedLocalizationsFr::cancel() const {
    return QStringLiteral("Annuler");
}
QString AppSharedLocalizationsFr::retry() const {
    // The accented letter comes out right only if the compiler reads this source in the encoding
    // it is saved in.
    return QStringLiteral("Réessayer");
}
QString AppSharedLocalizationsFr::about() const {
    return QStringLiteral("À propos");
}
QString AppSharedLocalizationsFr::showMenu() const {
    return QStringLiteral("Afficher le menu");
}
QString AppSharedLocalizationsFr::copy() const {
    return QStringLiteral("Copier");
}
QString AppSharedLocalizationsFr::send() const {
    return QStringLiteral("Envoyer");
}
QString AppSharedLocalizationsFr::emailCopied() const {
    return QStringLiteral("Email copié");
}
