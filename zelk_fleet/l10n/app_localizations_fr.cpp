#include "app_localizations_fr.h"

AppLocalizationsFr::AppLocalizationsFr()
    : AppLocalizations(QStringLiteral("fr")) {}

// Workspace shell and sidebar

QString AppLocalizationsFr::showMenu() const {
    return QStringLiteral("Afficher le menu");
}

QString AppLocalizationsFr::hideMenu() const {
    return QStringLiteral("Masquer le menu");
}

QString AppLocalizationsFr::refresh() const {
    return QStringLiteral("Actualiser");
}

QString AppLocalizationsFr::deleteAction() const {
    return QStringLiteral("Supprimer");
}

QString AppLocalizationsFr::dashboard() const {
    return QStringLiteral("Tableau de bord");
}

QString AppLocalizationsFr::history() const {
    return QStringLiteral("Historique");
}

QString AppLocalizationsFr::machineTypes() const {
    return QStringLiteral("Types de machines");
}

QString AppLocalizationsFr::locations() const {
    return QStringLiteral("Emplacements");
}

QString AppLocalizationsFr::reportSettings() const {
    return QStringLiteral("Paramètres rapports");
}

QString AppLocalizationsFr::company() const {
    return QStringLiteral("Société");
}

QString AppLocalizationsFr::bin() const {
    return QStringLiteral("Corbeille");
}

QString AppLocalizationsFr::about() const {
    return QStringLiteral("À propos");
}

QString AppLocalizationsFr::logout() const {
    return QStringLiteral("Déconnexion");
}

QString AppLocalizationsFr::confirmLogout() const {
    return QStringLiteral("Confirmer la déconnexion");
}

QString AppLocalizationsFr::logoutConfirmMessage() const {
    return QStringLiteral("Voulez-vous vraiment vous déconnecter ?");
}

// Product

QString AppLocalizationsFr::appTagline() const {
    return QStringLiteral("Gestion du Parc Machines");
}

QString AppLocalizationsFr::appDescription() const {
    return QStringLiteral("Application desktop pour la gestion des clients, machines et emplacements.");
}

// Device activation

QString AppLocalizationsFr::deviceActivation() const {
    return QStringLiteral("Activation appareil");
}

QString AppLocalizationsFr::startingActivation() const {
    return QStringLiteral("Activation en cours...");
}

QString AppLocalizationsFr::activationInstruction() const {
    return QStringLiteral("Communiquez ce code à votre administrateur pour activer cet appareil.");
}

QString AppLocalizationsFr::retrievingCredentials() const {
    return QStringLiteral("Récupération des identifiants...");
}

QString AppLocalizationsFr::activationSuccessful() const {
    return QStringLiteral("Activation réussie !");
}

QString AppLocalizationsFr::activationRejected() const {
    return QStringLiteral("Activation refusée par l'administrateur.");
}

QString AppLocalizationsFr::activationExpired() const {
    return QStringLiteral("Code d'activation expiré.");
}

// Connection failures

QString AppLocalizationsFr::noNetworkTitle() const {
    return QStringLiteral("Pas de connexion réseau");
}

QString AppLocalizationsFr::noNetworkMessage() const {
    return QStringLiteral("Vérifiez votre connexion internet et réessayez.");
}

QString AppLocalizationsFr::serverUnavailableTitle() const {
    return QStringLiteral("Serveur indisponible");
}

QString AppLocalizationsFr::serverUnavailableMessage() const {
    return QStringLiteral("Nous sommes désolés, le serveur est temporairement indisponible. Il sera de "
                          "nouveau accessible très bientôt.");
}

QString AppLocalizationsFr::connectionFailureSnackbar() const {
    return QStringLiteral("Le serveur est temporairement indisponible. Veuillez réessayer.");
}

// Start-up failure window

QString AppLocalizationsFr::startupFailedTitle() const {
    return QStringLiteral("Zelk Fleet n'a pas pu démarrer");
}

QString AppLocalizationsFr::configurationMissing() const {
    return QStringLiteral("Le fichier de configuration intégré .env.prod est absent ou vide.");
}

QString AppLocalizationsFr::quit() const {
    return QStringLiteral("Quitter");
}

// Texts built from values

QString AppLocalizationsFr::errorMessage(const QString &text) const {
    return QStringLiteral("Erreur : ") + text;
}

QString AppLocalizationsFr::migrationFailed(const QString &detail) const {
    return QStringLiteral("La mise à jour des données locales a échoué : ") + detail;
}

QString AppLocalizationsFr::credentialStoreFailed(const QString &detail) const {
    return QStringLiteral("Le stockage protégé des identifiants n'a pas pu être ouvert : ") + detail;
}
