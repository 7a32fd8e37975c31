// The application catalogue in French: one line per entry, in the order of ZELK_APP_TEXTS.
// The space before "?", "!", ":" and ";" is a no-break space (\u00A0), so that the sign never
// starts a line of its own.
#include "app_localizations_fr.h"

#include "l10n/plural.h"

using namespace Qt::StringLiterals;

namespace {

// "1 machine", "12 machines".
QString machines(int count) {
    // French spells the noun as English does, so both helpers return texts of the same shape and
    // differ in the language tag given to selectPlural. The bulk questions and bulkNotSent use
    // this one. bulkUpdatedResult and bulkDeletedResult do not, because there a participle further
    // on has to agree with the noun and the whole phrase is chosen at once.
    return selectPlural(u"fr"_s, count, u"1 machine"_s, QString::number(count) + u" machines"_s);
}

} // namespace

// Fills the same fields as the English catalogue, in the same declared order, and passes them to
// the base class with the code "fr". The lambdas keep the parameter lists of their English
// counterparts, because both catalogues initialise the same aggregate; just the wording and the
// place of the values in the sentence may differ. The accented letters stand directly in the
// literals, so the file has to stay in an encoding the compiler reads as intended, normally UTF-8.
// The no-break space is written as an escape because it could not be told from a plain space in an
// editor.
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
              .logoutConfirmMessage = u"Voulez-vous vraiment vous déconnecter\u00A0?"_s,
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
              .activationSuccessful = u"Activation réussie\u00A0!"_s,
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
              // Clients list
              .newClient = u"Nouveau client"_s,
              .searchHint = u"Rechercher..."_s,
              .noClients = u"Aucun client"_s,
              .noSearchResults = u"Aucun résultat pour cette recherche"_s,
              .confirmDeletion = u"Confirmer la suppression"_s,
              .clientCreated = u"Client créé"_s,
              .clientUpdated = u"Client mis à jour"_s,
              .clientDeleted = u"Client supprimé"_s,
              .discardChangesTitle = u"Abandonner les modifications\u00A0?"_s,
              .discardChangesMessage = u"Ce que vous avez saisi dans le panneau sera perdu."_s,
              .discard = u"Abandonner"_s,
              // Client form and tabs
              .editClient = u"Modifier le client"_s,
              .information = u"Informations"_s,
              .signatories = u"Signataires"_s,
              .clientNameLabel = u"Nom *"_s,
              .clientNameHint = u"Ex\u00A0: Acme Corporation"_s,
              .emailHint = u"Ex\u00A0: contact@example.com"_s,
              .phoneHint = u"Ex\u00A0: +33612345678"_s,
              .address = u"Adresse"_s,
              .addressHint = u"Ex\u00A0: 123 Rue Principale, 75001 Paris"_s,
              .latitudeHint = u"Ex\u00A0: 48.8566"_s,
              .longitudeHint = u"Ex\u00A0: 2.3522"_s,
              .create = u"Créer"_s,
              .update = u"Mettre à jour"_s,
              .nameRequired = u"Le nom est requis"_s,
              .discardFormChangesMessage = u"Ce que vous avez saisi dans le formulaire sera perdu."_s,
              .newLocation = u"Nouvel emplacement"_s,
              .newLocationHint = u"Ex\u00A0: Hall principal"_s,
              .add = u"Ajouter"_s,
              .noLocations = u"Aucun emplacement"_s,
              .signatoryName = u"Nom"_s,
              .signatoryNameHint = u"Ex\u00A0: Jean Dupont"_s,
              .noSignatories = u"Aucun signataire"_s,
              .locationExists = u"Cet emplacement existe déjà"_s,
              .signatoryExists = u"Un signataire avec ce nom existe déjà pour ce client"_s,
              .locationAdded = u"Emplacement ajouté"_s,
              .signatoryAdded = u"Signataire ajouté"_s,
              .locationDeleted = u"Emplacement supprimé"_s,
              .signatoryDeleted = u"Signataire supprimé"_s,
              // Machine completion badges
              .locationMissing = u"Emplacement manquant"_s,
              .typeMissing = u"Type manquant"_s,
              .duplicatesHeading = u"Doublons\u00A0:"_s,
              .applyActualSerial = u"Appliquer le vrai n° de série"_s,
              .badgeClientDeleted = u"Client supprimé"_s,
              .badgeLocationDeleted = u"Emplacement supprimé"_s,
              .badgeTypeDeleted = u"Type supprimé"_s,
              // Machine types
              .existingTypes = u"Types existants"_s,
              .noMachineTypes = u"Aucun type de machine"_s,
              .newType = u"Nouveau type"_s,
              .editType = u"Modifier le type"_s,
              .typeNameHint = u"Ex\u00A0: Espresso, Grinder, etc."_s,
              .typeNameRequired = u"Le nom du type est requis"_s,
              .typeExists = u"Ce type existe déjà"_s,
              .typeAdded = u"Type ajouté"_s,
              .typeUpdated = u"Type modifié"_s,
              .typeDeleted = u"Type supprimé"_s,
              // Machines list
              .newMachine = u"Nouvelle machine"_s,
              .editMachine = u"Modifier la machine"_s,
              .noMachines = u"Aucune machine"_s,
              .noFilterResults = u"Aucun résultat pour ces filtres"_s,
              .machineCreated = u"Machine créée"_s,
              .machineUpdated = u"Machine mise à jour"_s,
              .machineDeleted = u"Machine supprimée"_s,
              .allEntries = u"Tous"_s,
              .noneEntry = u"Aucun"_s,
              .serialKnown = u"Je connais le numéro de série"_s,
              .serialKnownSubtitle = u"Désactivez pour générer un identifiant temporaire"_s,
              .serialNumberLabel = u"Numéro de série *"_s,
              .serialNumberHint = u"Ex\u00A0: SN-001234"_s,
              .serialNumberRequired = u"Le numéro de série est requis"_s,
              .serialGenerated = u"Sera généré automatiquement"_s,
              .machineTypeLabel = u"Type de machine"_s,
              .clientRequired = u"Le client est requis"_s,
              .locationLabel = u"Emplacement"_s,
              .clientLocationsHeading = u"-- Emplacements du client --"_s,
              .commonLocationsHeading = u"-- Emplacements communs --"_s,
              // Machine form
              .apply = u"Appliquer"_s,
              .serialNumberKnown = u"N° de série connu"_s,
              .enterSerialNumber = u"Saisissez le numéro de série"_s,
              .temporarySerialWillBeGenerated = u"Un numéro temporaire sera généré"_s,
              .deletedReferencesTitle = u"Références supprimées"_s,
              .deletedReferencesMessage = u"Cette machine référence des éléments supprimés\u00A0:"_s,
              .saveAnyway = u"Enregistrer quand même"_s,
              // Dashboard home
              .loadingError = u"Erreur de chargement"_s,
              .quickActions = u"Actions rapides"_s,
              // Generic site locations
              .genericLocationsTitle = u"Générique (tous clients)"_s,
              .genericLocationsInfo = u"Les emplacements listés ici sont partagés entre tous les clients."_s,
              .locationNameLabel = u"Nom *"_s,
              .existingLocations = u"Emplacements existants"_s,
              // Employee report settings
              .technicianRosterNote =
                  u"Les techniciens sont gérés dans Zelk Roster. Activez le toggle pour envoyer automatiquement les rapports de visite aux clients."_s,
              .noTechnicians = u"Aucun technicien disponible"_s,
              .noTechniciansMatch = u"Aucun technicien ne correspond à votre recherche"_s,
              // Company settings
              .companySettings = u"Paramètres société"_s,
              .uploadLogo = u"Charger"_s,
              .removeLogo = u"Supprimer"_s,
              .companyName = u"Nom de la société"_s,
              .companyEmail = u"Email de la société"_s,
              .save = u"Enregistrer"_s,
              .emailRequired = u"L'email est requis"_s,
              .logoTooLarge = u"Le logo doit faire moins de 500 Ko"_s,
              .companySettingsSaved = u"Paramètres société enregistrés"_s,
              .logoFileEmpty = u"Le fichier image est vide"_s,
              .logoNotAnImage = u"Le fichier n'est pas une image lisible"_s,
              // Visit history
              .visitHistory = u"Historique des visites"_s,
              .technician = u"Technicien"_s,
              .allMachinesEntry = u"Toutes"_s,
              .fromDate = u"Du"_s,
              .toDate = u"Au"_s,
              .today = u"Aujourd'hui"_s,
              .thisWeek = u"Cette semaine"_s,
              .clear = u"Effacer"_s,
              .noVisitsFound = u"Aucune visite trouvée"_s,
              .selectVisitHint = u"Sélectionnez une visite pour voir ses détails"_s,
              .generalInformation = u"Informations générales"_s,
              .visitDate = u"Date de visite"_s,
              .interventionType = u"Type d'intervention"_s,
              .nameLabel = u"Nom"_s,
              .signatory = u"Signataire"_s,
              .machinesVisited = u"Machines visitées"_s,
              .serialNumber = u"Numéro de série"_s,
              .remarks = u"Remarques"_s,
              .firstPage = u"Première page"_s,
              .previousPage = u"Page précédente"_s,
              .nextPage = u"Page suivante"_s,
              .lastPage = u"Dernière page"_s,
              .preview = u"Aperçu"_s,
              .saveAs = u"Enregistrer sous..."_s,
              .noPdfReport = u"Aucun rapport PDF disponible pour cette visite"_s,
              .noReportAvailable = u"Aucun rapport disponible"_s,
              .downloadPdfReport = u"Télécharger le rapport PDF"_s,
              .downloading = u"Téléchargement..."_s,
              // Recycle bin
              .binInfo =
                  u"Un élément ne peut être définitivement supprimé que lorsque tous les techniciens ont "
                  u"mis à jour leur application depuis sa suppression. Si un technicien n'utilise plus "
                  u"l'application, supprimez son profil dans Zelk Roster."_s,
              .binEmpty = u"La corbeille est vide"_s,
              .restore = u"Restaurer"_s,
              .deletePermanently = u"Supprimer définitivement"_s,
              .restoreItemTitle = u"Restaurer l'élément"_s,
              .permanentDeletionTitle = u"Suppression définitive"_s,
              .itemRestored = u"Élément restauré"_s,
              .itemPurged = u"Élément supprimé définitivement"_s,
              .machinesDeletedWithItem = u"Machines supprimées avec cet élément"_s,
              // Panels and forms
              .saveInProgress = u"Un enregistrement est en cours\u00A0: attendez qu'il se termine"_s,
              // Short texts of the completion badges and form marks
              .badgeDuplicateSerial = u"Serial en doublon"_s,
              .badgeTemporarySerial = u"Serial temporaire"_s,
              .badgeNoLocation = u"Sans emplacement"_s,
              .badgeNoType = u"Sans type"_s,
              .badgeNoGps = u"Sans GPS"_s,
              .badgeNoPhone = u"Sans téléphone"_s,
              .badgeNoEmail = u"Sans e-mail"_s,
              // Machines list: one change for several machines
              .selectAllShown = u"Sélectionner les machines affichées"_s,
              .clearSelection = u"Effacer la sélection"_s,
              .setMachineType = u"Définir le type"_s,
              .setMachineLocation = u"Définir l'emplacement"_s,
              .setMachineClient = u"Définir le client"_s,
              .changeMachinesTitle = u"Modifier des machines"_s,
              .commonLocationsOnly =
                  u"Ces machines appartiennent à différents clients\u00A0: seuls les emplacements "
                  u"communs sont proposés."_s,
              .bulkCancelling = u"Arrêt après la requête en cours..."_s,
              .closeResult = u"Fermer"_s,
              // Problem filters of the lists
              .problemDuplicateSerial = u"Serial en doublon"_s,
              .problemTemporarySerial = u"Serial temporaire"_s,
              .problemUnassigned = u"Non attribuée"_s,
              .problemNoLocation = u"Sans emplacement"_s,
              .problemNoType = u"Sans type"_s,
              .problemGpsMissing = u"GPS manquant"_s,
              .problemIncompleteContact = u"Coordonnées incomplètes"_s,
              .removeFilter = u"Retirer le filtre"_s,
              // Go to anything (Ctrl+K)
              .quickFindHint = u"Trouver un client ou une machine"_s,
              .quickFindLoading = u"Chargement des clients et des machines\u2026"_s,
              .quickFindFailed = u"Les clients et les machines n'ont pas pu être chargés"_s,
              .quickFindNothing = u"Aucun résultat"_s,
              .quickFindNoClient = u"Sans client"_s,
              .quickFindKeys = u"Haut et Bas pour choisir, Entrée pour ouvrir, Échap pour fermer"_s,
              // Sorting the lists
              .sortBy = u"Trier par"_s,
              .sortDefault = u"Ordre par défaut"_s,
              .sortCustomerId = u"Identifiant client"_s,
              .sortProblems = u"Problèmes"_s,
              .sortAscending = u"Croissant"_s,
              .sortDescending = u"Décroissant"_s,
              // Links between screens
              .machinesNotLoaded = u"Impossible de charger les machines"_s,
              .lastVisits = u"Dernières visites"_s,
              .allVisits = u"Toutes les visites"_s,
              .noVisitsYet = u"Aucune visite pour l'instant"_s,
              .visitsNotLoaded = u"Impossible de charger les visites"_s,
              .machineVisits = u"Visites de cette machine"_s,
              .back = u"Retour"_s,
              // Exporting a list
              .exportCancelled = u"Export annulé\u00A0: aucun fichier n'a été écrit"_s,
              .exportFolderMissing = u"le dossier n'existe pas"_s,
              .exportCannotCreate = u"le fichier ne peut pas y être créé"_s,
              .exportWriteFailed = u"l'écriture du fichier a échoué (le disque est peut-être plein)"_s,
              .exportTooManyRows = u"trop de lignes pour un classeur"_s,
              .exportList = u"Exporter..."_s,
              .exportWorkbookFilter = u"Classeur Excel (*.xlsx)"_s,
              .exportCsvFilter = u"CSV, séparateur point-virgule (*.csv)"_s,
              .exporting = u"Export en cours…"_s,
              .cancelExport = u"Annuler l'export"_s,
              .visitsFileName = u"Visites"_s,
              .columnPendingSerial = u"Numéro de série en attente"_s,
              .columnDateTime = u"Date et heure"_s,
              .columnSerialNumbers = u"Numéros de série"_s,
              .columnInterventionTypes = u"Types d'intervention"_s,
              .columnReport = u"Rapport"_s,
              .yes = u"Oui"_s,
              .no = u"Non"_s,
              // Texts built from values
              .errorMessage = [](const QString &text) -> QString { return u"Erreur\u00A0: "_s + text; },
              .migrationFailed = [](const QString &detail) -> QString {
                  // The no-break space holds the colon to the last word, while the plain space
                  // after it still lets a long detail move to the next line.
                  return u"La mise à jour des données locales a échoué\u00A0: "_s + detail;
              },
              .credentialStoreFailed = [](const QString &detail) -> QString {
                  // The detail is added as received, so a message from the system may appear in
                  // another language after the French sentence.
                  return u"Le stockage protégé des identifiants n'a pas pu être ouvert\u00A0: "_s + detail;
              },
              .deleteClientConfirmation = [](const QString &name) -> QString {
                  // The no-break space stands between the closing quote and the question mark, so
                  // the mark cannot end up alone on the next line after a long name. The two
                  // newlines then leave an empty line before the warning that machines and
                  // signatories are deleted too.
                  return u"Voulez-vous vraiment supprimer le client \""_s + name +
                         u"\"\u00A0?\n\nCette action supprimera également toutes les machines et signataires associés."_s;
              },
              // Client form and tabs
              .clientDuplicate = [](const QString &name) -> QString {
                  // Straight double quotes surround the name, as in the English text, instead of
                  // French guillemets. The other quoted names in this catalogue follow the same
                  // style, so a change of quotes would have to cover them together.
                  return u"Un client \""_s + name + u"\" existe déjà avec cet identifiant"_s;
              },
              .invalidLatitude = [](const QString &text) -> QString {
                  // The hint in brackets counts for more here than in English, since French
                  // normally writes decimals with a comma. The text 48,85 gives: La latitude
                  // "48,85" n'est pas un nombre (les décimales s'écrivent avec un point).
                  return u"La latitude \""_s + text +
                         u"\" n'est pas un nombre (les décimales s'écrivent avec un point)"_s;
              },
              .invalidLongitude = [](const QString &text) -> QString {
                  // Differs from invalidLatitude in the name of the coordinate alone. Both nouns
                  // are feminine, so the article is the same and the explanation can stay
                  // identical.
                  return u"La longitude \""_s + text +
                         u"\" n'est pas un nombre (les décimales s'écrivent avec un point)"_s;
              },
              .deleteLocationConfirmation = [](const QString &name) -> QString {
                  // The elided article belongs to the noun that is written in the sentence, not to
                  // the inserted name, so any name fits without a change of grammar.
                  return u"Voulez-vous vraiment supprimer l'emplacement \""_s + name + u"\"\u00A0?"_s;
              },
              .deleteSignatoryConfirmation = [](const QString &name) -> QString {
                  // Using "le signataire" as the noun keeps the sentence correct for any person's
                  // name; the name itself stays in quotes and takes no article.
                  return u"Voulez-vous vraiment supprimer le signataire \""_s + name + u"\"\u00A0?"_s;
              },
              // Machine types
              .deleteTypeConfirmation = [](const QString &name) -> QString {
                  // For the name Espresso the question reads: Voulez-vous vraiment supprimer le
                  // type "Espresso" ? The gap before the final mark is the no-break space.
                  return u"Voulez-vous vraiment supprimer le type \""_s + name + u"\"\u00A0?"_s;
              },
              // Machines list
              .deleteMachineConfirmation = [](const QString &serial) -> QString {
                  // The value is a serial, as in the English entry, and it is set between quotes
                  // so that its start and end are clear even if it contains spaces.
                  return u"Voulez-vous vraiment supprimer la machine \""_s + serial + u"\"\u00A0?"_s;
              },
              // Machine form
              .pendingSerial = [](const QString &serial) -> QString {
                  return u"Serial en attente: "_s + serial;
              },
              .deletedReference = [](const QString &label, const QString &name) -> QString {
                  // The label comes from the caller already in French, and the no-break space is
                  // put between it and the colon. The participle is fixed in the masculine, so the
                  // label has to be a masculine noun such as Emplacement, Type or Client for the
                  // text to agree: "Emplacement : Hall principal (supprimé)".
                  return label + u"\u00A0: "_s + name + u" (supprimé)"_s;
              },
              // Dashboard home: the singular writes its own digit, the plural follows the count.
              .duplicateSerialsBadge = [](int count) -> QString {
                  // "en doublon" does not vary, so the noun alone takes the plural: 4 gives "4
                  // serials en doublon". The word "serial" is used here as in the badge texts,
                  // while the form labels say "numéro de série".
                  return selectPlural(u"fr"_s, count, u"1 serial en doublon"_s,
                                      QString::number(count) + u" serials en doublon"_s);
              },
              .temporarySerialsBadge = [](int count) -> QString {
                  // Noun and adjective both take an s, "3 serials temporaires", which is why the
                  // complete phrase is passed for each form.
                  return selectPlural(u"fr"_s, count, u"1 serial temporaire"_s,
                                      QString::number(count) + u" serials temporaires"_s);
              },
              .unassignedMachinesBadge = [](int count) -> QString {
                  // The participle is feminine because it describes "machine", and it changes
                  // together with the noun: 2 gives "2 machines non attribuées".
                  return selectPlural(u"fr"_s, count, u"1 machine non attribuée"_s,
                                      QString::number(count) + u" machines non attribuées"_s);
              },
              .machinesWithoutLocationBadge = [](int count) -> QString {
                  // What follows "sans" stays singular for any number of machines, so just the
                  // first noun differs between the two forms.
                  return selectPlural(u"fr"_s, count, u"1 machine sans emplacement"_s,
                                      QString::number(count) + u" machines sans emplacement"_s);
              },
              .machinesWithoutTypeBadge = [](int count) -> QString {
                  // Same pattern as machinesWithoutLocationBadge: 6 gives "6 machines sans type",
                  // with "type" left in the singular.
                  return selectPlural(u"fr"_s, count, u"1 machine sans type"_s,
                                      QString::number(count) + u" machines sans type"_s);
              },
              .clientsGpsMissingBadge = [](int count) -> QString {
                  // "GPS manquant" describes the GPS data and not the clients, so it keeps its
                  // form when the count grows: "5 clients : GPS manquant".
                  return selectPlural(u"fr"_s, count, u"1 client\u00A0: GPS manquant"_s,
                                      QString::number(count) + u" clients\u00A0: GPS manquant"_s);
              },
              .clientsIncompleteContactBadge = [](int count) -> QString {
                  // "coordonnées" is a plural word in this sense, so "incomplètes" is plural even
                  // after a single client. That is agreement with its own noun and not with the
                  // count, and it should not be changed in the singular form.
                  return selectPlural(u"fr"_s, count, u"1 client\u00A0: coordonnées incomplètes"_s,
                                      QString::number(count) + u" clients\u00A0: coordonnées incomplètes"_s);
              },
              // Visit history and reports
              .visitCount = [](int total) -> QString {
                  // French expresses an absence with "Aucune" and a singular noun, which cannot be
                  // made by putting a number in front of the word. Zero is therefore answered
                  // before the count is formatted.
                  if (total == 0)
                      return u"Aucune visite"_s;
                  // With zero already handled, a plain comparison with 1 separates the two forms:
                  // 1 gives "1 visite" and 25 gives "25 visites".
                  return total == 1 ? u"1 visite"_s : QString::number(total) + u" visites"_s;
              },
              .pageOf = [](int page, int pages) -> QString {
                  // Uses "sur" where English has "of". As there, no offset is applied, so the
                  // caller passes a page counted from one: 2 and 5 give "Page 2 sur 5".
                  return u"Page "_s + QString::number(page) + u" sur "_s + QString::number(pages);
              },
              .reportSaved = [](const QString &path) -> QString {
                  // The path ends the text and is neither quoted nor shortened, so its full length
                  // has to fit where the message is shown or be wrapped there.
                  return u"Rapport enregistré\u00A0: "_s + path;
              },
              .visitOf = [](const QString &date) -> QString { return u"Visite du "_s + date; },
              // Recycle bin
              .deletedOn = [](const QString &time) -> QString { return u"Supprimé le "_s + time; },
              .restoreItemConfirmation = [](const QString &name) -> QString {
                  // The infinitive "Restaurer" matches the label of the restore action, and the
                  // name is the sole value inserted. An empty name would leave an empty pair of
                  // quotes before the question mark.
                  return u"Restaurer \""_s + name + u"\"\u00A0?"_s;
              },
              .purgeWarning = [](qint64 count) -> QString {
                  // Same limit as in the English entry: a count of 0 or less gives the general
                  // question without a number, and anything above goes on to the text about links.
                  if (count < 1)
                      return u"Cette action est irréversible. Êtes-vous sûr\u00A0?"_s;
                  // The long sentence is cut between two literals in the middle of "ces liens".
                  // They are joined before the _s suffix applies, so the space after "ces" has to
                  // stay at the end of the first piece. A count of 4 starts the text with "4
                  // éléments référencent encore cette entité."
                  return QString::number(count) +
                         u" éléments référencent encore cette entité. La suppression définitive retirera ces "
                         u"liens. Cette action est irréversible."_s;
              },
              // Company settings
              .logoTooManyPixels = [](int width, int height, int maxMegapixels) -> QString {
                  return u"L'image est trop grande\u00A0: "_s + QString::number(width) + u" \u00d7 "_s +
                         QString::number(height) + u" pixels ("_s + QString::number(maxMegapixels) +
                         u" mégapixels au maximum)"_s;
              },
              // Machines list: one change for several machines
              .machinesSelected = [](int count, int hidden) -> QString {
                  // The number is written once in front and selectPlural picks just the
                  // participle, since the noun is left out: 1 gives "1 sélectionnée" and 3 gives
                  // "3 sélectionnées". The feminine stands for the unnamed machines, so this text
                  // would not suit a selection of clients. Both endings begin with the space that
                  // follows the number.
                  const QString picked =
                      QString::number(count) +
                      selectPlural(u"fr"_s, count, u" sélectionnée"_s, u" sélectionnées"_s);
                  // Without hidden machines the bracket is dropped completely. A negative number
                  // is treated in the same way as zero.
                  if (hidden <= 0)
                      return picked;
                  // The second participle follows the hidden number and not the count, so the two
                  // can differ: 5 and 1 give "5 sélectionnées (1 masquée)". This is why
                  // selectPlural is called a second time with its own value instead of reusing the
                  // first choice.
                  return picked + u" ("_s + QString::number(hidden) +
                         selectPlural(u"fr"_s, hidden, u" masquée"_s, u" masquées"_s) + u")"_s;
              },
              .bulkTypeConfirmation = [](int count, const QString &name) -> QString {
                  // The name comes before the machines in the French sentence although the
                  // parameters arrive as count and then name. With 3 and Espresso it reads: Donner
                  // le type "Espresso" à 3 machines ?
                  return u"Donner le type \""_s + name + u"\" à "_s + machines(count) + u"\u00A0?"_s;
              },
              .bulkLocationConfirmation = [](int count, const QString &name) -> QString {
                  // Follows the order of bulkTypeConfirmation, name first and machines second. As
                  // machines() ends in a noun here, the no-break space comes straight after it and
                  // before the question mark.
                  return u"Donner l'emplacement \""_s + name + u"\" à "_s + machines(count) + u"\u00A0?"_s;
              },
              .bulkClientConfirmation = [](int count, const QString &name) -> QString {
                  // Uses another verb, "Attribuer", which puts the machines first and the client
                  // last, unlike the two questions above. With 2 and Acme it gives: Attribuer 2
                  // machines au client "Acme" ?
                  return u"Attribuer "_s + machines(count) + u" au client \""_s + name + u"\"\u00A0?"_s;
              },
              .bulkDeleteConfirmation = [](int count) -> QString {
                  // The infinitive needs no agreement, so machines() alone adapts the sentence: 12
                  // gives "Supprimer 12 machines ?"
                  return u"Supprimer "_s + machines(count) + u"\u00A0?"_s;
              },
              .bulkLocationsCleared = [](int count) -> QString {
                  // Noun, verb and possessive all change, so two whole sentences are given: "1
                  // machine perd son emplacement" and "4 machines perdent leur emplacement". Both
                  // write the number from count, so the figure shown is the real one whichever
                  // form is picked. The end, "propre à un autre client", refers to the location
                  // and is the same in both.
                  return selectPlural(u"fr"_s, count,
                                      QString::number(count) +
                                          u" machine perd son emplacement, propre à un autre client."_s,
                                      QString::number(count) +
                                          u" machines perdent leur emplacement, propre à un autre client."_s);
              },
              .bulkProgress = [](int done, int total) -> QString {
                  // Progress is shown as bare numbers, so there is nothing to agree with: 3 and 10
                  // give "3 sur 10".
                  return QString::number(done) + u" sur "_s + QString::number(total);
              },
              .bulkUpdatedResult = [](int succeeded, int total) -> QString {
                  // The choice follows the number that succeeded, not the total as in English,
                  // because the noun stands directly after the first number and the participle
                  // agrees with it. One out of three gives "1 machine sur 3 mise à jour", and two
                  // out of three gives "2 machines sur 3 mises à jour". Both forms print succeeded
                  // itself, so the figure does not depend on the form.
                  return selectPlural(u"fr"_s, succeeded,
                                      QString::number(succeeded) + u" machine sur "_s +
                                          QString::number(total) + u" mise à jour"_s,
                                      QString::number(succeeded) + u" machines sur "_s +
                                          QString::number(total) + u" mises à jour"_s);
              },
              .bulkDeletedResult = [](int succeeded, int total) -> QString {
                  // Agreement works as in bulkUpdatedResult, on the first number: 1 and 5 give "1
                  // machine sur 5 supprimée", 3 and 5 give "3 machines sur 5 supprimées". The
                  // total is printed and has no part in the choice.
                  return selectPlural(u"fr"_s, succeeded,
                                      QString::number(succeeded) + u" machine sur "_s +
                                          QString::number(total) + u" supprimée"_s,
                                      QString::number(succeeded) + u" machines sur "_s +
                                          QString::number(total) + u" supprimées"_s);
              },
              .bulkNotSent = [](int count) -> QString {
                  // Two choices are made from the same count, one inside machines() for the noun
                  // and one here for the participle. They have to use the same value and language
                  // tag to agree: 1 gives "1 machine non envoyée" and 4 gives "4 machines non
                  // envoyées". "Annulé" stands alone before the colon and does not vary.
                  return u"Annulé\u00A0: "_s + machines(count) +
                         selectPlural(u"fr"_s, count, u" non envoyée"_s, u" non envoyées"_s);
              },
              .bulkFailure = [](const QString &serial, const QString &reason) -> QString {
                  // The no-break space keeps the colon on the line where the serial ends; the
                  // reason after it can wrap as usual.
                  return serial + u"\u00A0: "_s + reason;
              },
              // Go to anything
              .quickFindMoreClients = [](int count) -> QString {
                  // "autre" stands between the number and the noun and takes the plural as well,
                  // so the phrase is replaced as a whole: 12 gives "12 autres clients".
                  return selectPlural(u"fr"_s, count, u"1 autre client"_s,
                                      QString::number(count) + u" autres clients"_s);
              },
              .quickFindMoreMachines = [](int count) -> QString {
                  // "autre" has the same form for masculine and feminine, so this entry differs
                  // from quickFindMoreClients in the noun alone: "3 autres machines".
                  return selectPlural(u"fr"_s, count, u"1 autre machine"_s,
                                      QString::number(count) + u" autres machines"_s);
              },
              // Links between screens
              .clientMachineCount = [](int count) -> QString {
                  // The zero case needs "Aucune" with a singular noun. It repeats the noMachines
                  // text of this catalogue, so an edit to one should be carried to the other.
                  if (count == 0)
                      return u"Aucune machine"_s;
                  // Writes the same two forms as the machines() helper above without calling it; a
                  // count of 7 gives "7 machines". Zero has already returned.
                  return selectPlural(u"fr"_s, count, u"1 machine"_s,
                                      QString::number(count) + u" machines"_s);
              },
              // Exporting a list
              .exportFailed = [](const QString &fileName, const QString &reason) -> QString {
                  // The reason texts of this catalogue start in lower case without a full stop so
                  // that they can follow the colon: "Impossible d'exporter Visites.csv : le
                  // dossier n'existe pas". Capitalising one of them would break the sentence made
                  // here.
                  return u"Impossible d'exporter "_s + fileName + u"\u00A0: "_s + reason;
              },
              .exportDone = [](qint64 rows, const QString &fileName) -> QString {
                  // The participle agrees with "ligne", so both words change, and the file name is
                  // added once after the choice. The number is written from rows in both forms.
                  // Each form ends in a space that separates "dans" from the name: 250 and
                  // Visites.csv give "250 lignes exportées dans Visites.csv".
                  return selectPlural(u"fr"_s, rows, QString::number(rows) + u" ligne exportée dans "_s,
                                      QString::number(rows) + u" lignes exportées dans "_s) +
                         fileName;
              },
          }) {}
