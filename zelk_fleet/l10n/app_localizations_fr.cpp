// The application catalogue in French: one line per entry, in the order of ZELK_APP_TEXTS.
#include "app_localizations_fr.h"

using namespace Qt::StringLiterals;

AppLocalizationsFr::AppLocalizationsFr()
    : AppLocalizations(
          u"fr"_s,
          {
              // Workspace shell and sidebar
              .showMenu = u"Afficher le menu"_s,
              .hideMenu = u"Masquer le menu"_s,
              .refresh = u"Actualiser"_s,
              .deleteAction = u"Supprimer"_s,
              .dashboard = u"Tableau de bord"_s,
              .history = u"Historique"_s,
              .machineTypes = u"Types de machines"_s,
              .locations = u"Emplacements"_s,
              .reportSettings = u"Paramètres rapports"_s,
              .company = u"Société"_s,
              .bin = u"Corbeille"_s,
              .about = u"À propos"_s,
              .logout = u"Déconnexion"_s,
              .confirmLogout = u"Confirmer la déconnexion"_s,
              .logoutConfirmMessage = u"Voulez-vous vraiment vous déconnecter ?"_s,
              // Product
              .appTagline = u"Gestion du Parc Machines"_s,
              .appDescription =
                  u"Application desktop pour la gestion des clients, machines et emplacements."_s,
              // Device activation
              .deviceActivation = u"Activation appareil"_s,
              .startingActivation = u"Activation en cours..."_s,
              .activationInstruction =
                  u"Communiquez ce code à votre administrateur pour activer cet appareil."_s,
              .retrievingCredentials = u"Récupération des identifiants..."_s,
              .activationSuccessful = u"Activation réussie !"_s,
              .activationRejected = u"Activation refusée par l'administrateur."_s,
              .activationExpired = u"Code d'activation expiré."_s,
              // Connection failures
              .noNetworkTitle = u"Pas de connexion réseau"_s,
              .noNetworkMessage = u"Vérifiez votre connexion internet et réessayez."_s,
              .serverUnavailableTitle = u"Serveur indisponible"_s,
              .serverUnavailableMessage =
                  u"Nous sommes désolés, le serveur est temporairement indisponible. Il sera de nouveau accessible très bientôt."_s,
              .connectionFailureSnackbar =
                  u"Le serveur est temporairement indisponible. Veuillez réessayer."_s,
              // Start-up failure window
              .startupFailedTitle = u"Zelk Fleet n'a pas pu démarrer"_s,
              .configurationMissing = u"Le fichier de configuration intégré .env.prod est absent ou vide."_s,
              .quit = u"Quitter"_s,
              // Clients
              .phone = u"Téléphone"_s,
              // Texts built from values
              .errorMessage = [](const QString &text) -> QString { return u"Erreur : "_s + text; },
              .migrationFailed = [](const QString &detail) -> QString {
                  return u"La mise à jour des données locales a échoué : "_s + detail;
              },
              .credentialStoreFailed = [](const QString &detail) -> QString {
                  return u"Le stockage protégé des identifiants n'a pas pu être ouvert : "_s + detail;
              },
          }) {}
