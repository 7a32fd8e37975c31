// The catalogues' texts and lookup, plural selection, language resolution, and the switch of
// language while the application runs (locale change event, systemd-localed, QML bindings).

#include "l10n/app_localizations.h"
#include "l10n/app_shared_localizations.h"
#include "l10n/locale1.h"
#include "l10n/localization.h"
#include "l10n/plural.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QMetaMethod>
#include <QMetaProperty>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QtPlugin>
#include <QtQml/qqmlextensionplugin.h>
#include <QtTest>

#include <memory>

// Pulls the statically linked plugin of the QML module into the test binary.
// qmlBindingsFollowSwitch writes "import ZelkFleet" in its inline component, and nothing else here
// refers to the plugin by symbol, so without this line the linker could drop it and that import
// would fail.
Q_IMPORT_QML_PLUGIN(ZelkFleetPlugin)

using namespace Qt::StringLiterals;

namespace {

// Reads an entry the way QML does: as a property of the catalogue's meta-object.
QString entry(const QObject *catalogue, const char *name) {
    // indexOfProperty() gives -1 for a name the catalogue does not declare. The marker returned
    // then, "<no entry foo>" for a name "foo", equals none of the expected texts, so a misspelt or
    // removed entry fails its comparison with its name in the output instead of showing as an
    // empty string.
    const int index = catalogue->metaObject()->indexOfProperty(name);
    if (index < 0)
        return u"<no entry %1>"_s.arg(QString::fromLatin1(name));
    return catalogue->metaObject()->property(index).read(catalogue).toString();
}

// Plays systemd-localed on a bus: owns its name and answers Get for its Locale property.
class FakeLocaled : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.locale1")
    Q_PROPERTY(QStringList Locale READ locale)

public:
    QStringList locale() const { return m_locale; }
    // Changes what a later Get answers and sends nothing on the bus. The test sends
    // PropertiesChanged itself, which lets it tell apart a value carried by the signal and a value
    // that has to be read back from the service.
    void setLocale(const QStringList &locale) { m_locale = locale; }

private:
    // Empty until setLocale() is called. The first half of locale1SignalSwitchesLanguage leaves it
    // so, which means French can come from the signal's own payload and not from here.
    QStringList m_locale;
};

// Counts the pings it receives over D-Bus. A ping sent after other signals from the same
// connection arrives after them, so once it is counted they have all been handled.
class SyncProbe : public QObject {
    Q_OBJECT

public:
    // Grows with each ping and is not reset, so a caller notes the value before sending and waits
    // for that value plus one.
    int pings = 0;

public Q_SLOTS:
    // Connected by its text form, SLOT(ping()), because QDBusConnection::connect takes a string
    // signature. Renaming it without changing that string still compiles and then fails when the
    // test connects.
    void ping() { ++pings; }
};

} // namespace

// QTest runs the private slots in the order they are declared here, and calls a slot once per row
// when a slot of the same name with _data exists. Most tests build their own catalogues or
// Localization on the stack; the last two work on Localization::instance(), which outlives them,
// and so put the system's languages back when they leave.
class TestLocalization : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void appCatalogueTexts_data();
    void appCatalogueTexts();
    void sharedCatalogueTexts_data();
    void sharedCatalogueTexts();
    void everyEntryIsTranslated();
    void frenchSignsKeepTheirSpace();
    void textsBuiltFromValues_data();
    void textsBuiltFromValues();
    void visitCountAndPage_data();
    void visitCountAndPage();
    void logoTooManyPixels();

    void loadBySupportedLocale_data();
    void loadBySupportedLocale();
    void loadRefusesUnsupportedLocale_data();
    void loadRefusesUnsupportedLocale();

    void plural_data();
    void plural();

    void resolveLanguage_data();
    void resolveLanguage();
    void switchLanguage_data();
    void switchLanguage();
    void localeChangeEventRereadsSystemLanguages();
    void locale1Parsing_data();
    void locale1Parsing();
    void locale1SignalSwitchesLanguage();
    void qmlBindingsFollowSwitch();
    void toolkitTextsFollowTheLanguage();
};

// ---- catalogue texts

void TestLocalization::appCatalogueTexts_data() {
    // The column names and types have to match the QFETCH lines of appCatalogueTexts. The entry
    // name is a QByteArray because it ends up as the const char * that the meta-object lookup
    // takes.
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QString>("english");
    QTest::addColumn<QString>("french");

    // Uses the entry name both as the row's tag and as its data, so a failure names the entry. An
    // entry used on two screens, such as newClient or confirmDeletion, is listed under both
    // headings; a change to its wording has to be made in both rows.
    const auto row = [](const char *name, const QString &english, const QString &french) {
        QTest::newRow(name) << QByteArray(name) << english << french;
    };
    // Workspace shell, sidebar and logout
    row("showMenu", u"Show menu"_s, u"Afficher le menu"_s);
    row("hideMenu", u"Hide menu"_s, u"Masquer le menu"_s);
    row("refresh", u"Refresh"_s, u"Actualiser"_s);
    row("deleteAction", u"Delete"_s, u"Supprimer"_s);
    row("dashboard", u"Dashboard"_s, u"Tableau de bord"_s);
    row("history", u"History"_s, u"Historique"_s);
    row("machineTypes", u"Machine Types"_s, u"Types de machines"_s);
    row("locations", u"Locations"_s, u"Emplacements"_s);
    row("reportSettings", u"Report Settings"_s, u"Paramètres rapports"_s);
    row("company", u"Company"_s, u"Société"_s);
    row("bin", u"Bin"_s, u"Corbeille"_s);
    row("about", u"About"_s, u"À propos"_s);
    row("logout", u"Logout"_s, u"Déconnexion"_s);
    row("confirmLogout", u"Confirm logout"_s, u"Confirmer la déconnexion"_s);
    row("logoutConfirmMessage", u"Are you sure you want to logout?"_s,
        u"Voulez-vous vraiment vous déconnecter\u00A0?"_s);
    // Product
    row("appTagline", u"Machine Fleet Management"_s, u"Gestion du Parc Machines"_s);
    row("appDescription", u"Desktop application for managing clients, machines and locations."_s,
        u"Application desktop pour la gestion des clients, machines et emplacements."_s);
    // Device activation
    row("deviceActivation", u"Device Activation"_s, u"Activation appareil"_s);
    row("startingActivation", u"Starting activation..."_s, u"Activation en cours..."_s);
    row("activationInstruction", u"Give this code to your administrator to activate this device."_s,
        u"Communiquez ce code à votre administrateur pour activer cet appareil."_s);
    row("retrievingCredentials", u"Retrieving credentials..."_s, u"Récupération des identifiants..."_s);
    row("activationSuccessful", u"Activation successful!"_s, u"Activation réussie\u00A0!"_s);
    row("activationRejected", u"Activation rejected by administrator."_s,
        u"Activation refusée par l'administrateur."_s);
    row("activationExpired", u"Activation code expired."_s, u"Code d'activation expiré."_s);
    // Connection failures
    row("noNetworkTitle", u"No network connection"_s, u"Pas de connexion réseau"_s);
    row("noNetworkMessage", u"Check your internet connection and try again."_s,
        u"Vérifiez votre connexion internet et réessayez."_s);
    row("serverUnavailableTitle", u"Server unavailable"_s, u"Serveur indisponible"_s);
    row("serverUnavailableMessage",
        u"We're sorry, the server is temporarily unavailable. It will be back online very soon."_s,
        u"Nous sommes désolés, le serveur est temporairement indisponible. Il sera de nouveau accessible "
        u"très bientôt."_s);
    row("connectionFailureSnackbar", u"The server is temporarily unavailable. Please try again."_s,
        u"Le serveur est temporairement indisponible. Veuillez réessayer."_s);
    // Start-up failure window
    row("startupFailedTitle", u"Zelk Fleet could not start"_s, u"Zelk Fleet n'a pas pu démarrer"_s);
    // The file name .env.prod is part of the text in both languages and stays untranslated, so the
    // user can look for that exact file.
    row("configurationMissing", u"The packaged configuration file .env.prod is missing or empty."_s,
        u"Le fichier de configuration intégré .env.prod est absent ou vide."_s);
    row("quit", u"Quit"_s, u"Quitter"_s);
    // Clients
    row("phone", u"Phone"_s, u"Téléphone"_s);
    // Clients list
    row("newClient", u"New client"_s, u"Nouveau client"_s);
    row("searchHint", u"Search..."_s, u"Rechercher..."_s);
    row("noClients", u"No clients"_s, u"Aucun client"_s);
    row("noSearchResults", u"No results for this search"_s, u"Aucun résultat pour cette recherche"_s);
    row("confirmDeletion", u"Confirm deletion"_s, u"Confirmer la suppression"_s);
    row("clientCreated", u"Client created"_s, u"Client créé"_s);
    row("clientUpdated", u"Client updated"_s, u"Client mis à jour"_s);
    row("clientDeleted", u"Client deleted"_s, u"Client supprimé"_s);
    // Client form and tabs
    row("newClient", u"New client"_s, u"Nouveau client"_s);
    row("editClient", u"Edit client"_s, u"Modifier le client"_s);
    row("confirmDeletion", u"Confirm deletion"_s, u"Confirmer la suppression"_s);
    row("clientCreated", u"Client created"_s, u"Client créé"_s);
    row("clientUpdated", u"Client updated"_s, u"Client mis à jour"_s);
    row("discardChangesTitle", u"Discard changes?"_s, u"Abandonner les modifications\u00A0?"_s);
    row("discardChangesMessage", u"What you typed in the panel will be lost."_s,
        u"Ce que vous avez saisi dans le panneau sera perdu."_s);
    row("discard", u"Discard"_s, u"Abandonner"_s);
    row("information", u"Information"_s, u"Informations"_s);
    row("signatories", u"Signatories"_s, u"Signataires"_s);
    row("clientNameLabel", u"Name *"_s, u"Nom *"_s);
    row("clientNameHint", u"E.g.: Acme Corporation"_s, u"Ex\u00A0: Acme Corporation"_s);
    row("emailHint", u"E.g.: contact@example.com"_s, u"Ex\u00A0: contact@example.com"_s);
    row("phoneHint", u"E.g.: +33612345678"_s, u"Ex\u00A0: +33612345678"_s);
    row("address", u"Address"_s, u"Adresse"_s);
    row("addressHint", u"E.g.: 123 Main Street, 75001 Paris"_s,
        u"Ex\u00A0: 123 Rue Principale, 75001 Paris"_s);
    // The French hint keeps the decimal point as well. It agrees with invalidLatitude and
    // invalidLongitude further down, whose French texts tell the user to write decimals with a
    // point and not with a comma.
    row("latitudeHint", u"E.g.: 48.8566"_s, u"Ex\u00A0: 48.8566"_s);
    row("longitudeHint", u"E.g.: 2.3522"_s, u"Ex\u00A0: 2.3522"_s);
    row("create", u"Create"_s, u"Créer"_s);
    row("update", u"Update"_s, u"Mettre à jour"_s);
    row("nameRequired", u"Name is required"_s, u"Le nom est requis"_s);
    row("discardFormChangesMessage", u"What you typed in the form will be lost."_s,
        u"Ce que vous avez saisi dans le formulaire sera perdu."_s);
    row("newLocation", u"New location"_s, u"Nouvel emplacement"_s);
    row("newLocationHint", u"E.g.: Main Hall"_s, u"Ex\u00A0: Hall principal"_s);
    row("add", u"Add"_s, u"Ajouter"_s);
    row("noLocations", u"No locations"_s, u"Aucun emplacement"_s);
    row("signatoryName", u"Name"_s, u"Nom"_s);
    row("signatoryNameHint", u"E.g.: John Doe"_s, u"Ex\u00A0: Jean Dupont"_s);
    row("noSignatories", u"No signatories"_s, u"Aucun signataire"_s);
    row("locationExists", u"This location already exists"_s, u"Cet emplacement existe déjà"_s);
    row("signatoryExists", u"A signatory with this name already exists for this client"_s,
        u"Un signataire avec ce nom existe déjà pour ce client"_s);
    row("locationAdded", u"Location added"_s, u"Emplacement ajouté"_s);
    row("signatoryAdded", u"Signatory added"_s, u"Signataire ajouté"_s);
    row("locationDeleted", u"Location deleted"_s, u"Emplacement supprimé"_s);
    row("signatoryDeleted", u"Signatory deleted"_s, u"Signataire supprimé"_s);
    // Machine completion badges
    row("locationMissing", u"Location missing"_s, u"Emplacement manquant"_s);
    row("typeMissing", u"Type missing"_s, u"Type manquant"_s);
    row("duplicatesHeading", u"Duplicates:"_s, u"Doublons\u00A0:"_s);
    row("applyActualSerial", u"Apply actual serial number"_s, u"Appliquer le vrai n° de série"_s);
    // Reads the same as clientDeleted, in both languages, but is an entry of its own, as
    // badgeLocationDeleted is beside locationDeleted and badgeTypeDeleted beside typeDeleted.
    // Rewording one of a pair leaves the other as it is, so both rows need a look.
    row("badgeClientDeleted", u"Client deleted"_s, u"Client supprimé"_s);
    row("badgeLocationDeleted", u"Location deleted"_s, u"Emplacement supprimé"_s);
    row("badgeTypeDeleted", u"Type deleted"_s, u"Type supprimé"_s);
    // Machine types (the title is the sidebar's "machineTypes")
    row("existingTypes", u"Existing types"_s, u"Types existants"_s);
    row("noMachineTypes", u"No machine types"_s, u"Aucun type de machine"_s);
    row("newType", u"New type"_s, u"Nouveau type"_s);
    row("editType", u"Edit type"_s, u"Modifier le type"_s);
    row("typeNameHint", u"E.g.: Espresso, Grinder, etc."_s, u"Ex\u00A0: Espresso, Grinder, etc."_s);
    row("typeNameRequired", u"Type name is required"_s, u"Le nom du type est requis"_s);
    row("typeExists", u"This type already exists"_s, u"Ce type existe déjà"_s);
    row("typeAdded", u"Type added"_s, u"Type ajouté"_s);
    row("typeUpdated", u"Type updated"_s, u"Type modifié"_s);
    row("typeDeleted", u"Type deleted"_s, u"Type supprimé"_s);
    // Machine form
    row("newMachine", u"New machine"_s, u"Nouvelle machine"_s);
    row("editMachine", u"Edit machine"_s, u"Modifier la machine"_s);
    row("apply", u"Apply"_s, u"Appliquer"_s);
    row("serialNumberKnown", u"Serial number known"_s, u"N° de série connu"_s);
    row("enterSerialNumber", u"Enter serial number"_s, u"Saisissez le numéro de série"_s);
    row("temporarySerialWillBeGenerated", u"A temporary serial will be generated"_s,
        u"Un numéro temporaire sera généré"_s);
    row("serialNumberLabel", u"Serial Number *"_s, u"Numéro de série *"_s);
    row("serialNumberHint", u"E.g.: SN-001234"_s, u"Ex\u00A0: SN-001234"_s);
    row("serialGenerated", u"Will be generated automatically"_s, u"Sera généré automatiquement"_s);
    row("serialNumberRequired", u"Serial number is required"_s, u"Le numéro de série est requis"_s);
    row("clientRequired", u"Client is required"_s, u"Le client est requis"_s);
    row("machineTypeLabel", u"Machine Type"_s, u"Type de machine"_s);
    row("locationLabel", u"Location"_s, u"Emplacement"_s);
    row("clientLocationsHeading", u"-- Client locations --"_s, u"-- Emplacements du client --"_s);
    row("commonLocationsHeading", u"-- Common locations --"_s, u"-- Emplacements communs --"_s);
    row("noneEntry", u"None"_s, u"Aucun"_s);
    row("deletedReferencesTitle", u"Deleted references"_s, u"Références supprimées"_s);
    row("deletedReferencesMessage", u"This machine references deleted items:"_s,
        u"Cette machine référence des éléments supprimés\u00A0:"_s);
    row("saveAnyway", u"Save anyway"_s, u"Enregistrer quand même"_s);
    row("machineCreated", u"Machine created"_s, u"Machine créée"_s);
    row("machineUpdated", u"Machine updated"_s, u"Machine mise à jour"_s);
    // Dashboard home
    row("loadingError", u"Loading error"_s, u"Erreur de chargement"_s);
    row("quickActions", u"Quick Actions"_s, u"Actions rapides"_s);
    // Generic site locations
    row("genericLocationsTitle", u"Generic (all clients)"_s, u"Générique (tous clients)"_s);
    row("genericLocationsInfo", u"Locations listed here are shared across all clients."_s,
        u"Les emplacements listés ici sont partagés entre tous les clients."_s);
    row("locationNameLabel", u"Name *"_s, u"Nom *"_s);
    row("existingLocations", u"Existing locations"_s, u"Emplacements existants"_s);
    // Employee report settings
    row("technicianRosterNote",
        u"Technicians are managed in Zelk Roster. Enable the toggle to automatically send visit reports to clients."_s,
        u"Les techniciens sont gérés dans Zelk Roster. Activez le toggle pour envoyer automatiquement les rapports de visite aux clients."_s);
    row("noTechnicians", u"No technicians available"_s, u"Aucun technicien disponible"_s);
    row("noTechniciansMatch", u"No technicians match your search"_s,
        u"Aucun technicien ne correspond à votre recherche"_s);
    // Company settings
    row("companySettings", u"Company Settings"_s, u"Paramètres société"_s);
    row("uploadLogo", u"Upload"_s, u"Charger"_s);
    row("removeLogo", u"Remove"_s, u"Supprimer"_s);
    row("companyName", u"Company name"_s, u"Nom de la société"_s);
    row("companyEmail", u"Company email"_s, u"Email de la société"_s);
    row("save", u"Save"_s, u"Enregistrer"_s);
    row("emailRequired", u"Email is required"_s, u"L'email est requis"_s);
    row("logoTooLarge", u"Logo must be under 500 KB"_s, u"Le logo doit faire moins de 500 Ko"_s);
    row("companySettingsSaved", u"Company settings saved"_s, u"Paramètres société enregistrés"_s);
    row("logoFileEmpty", u"The image file is empty"_s, u"Le fichier image est vide"_s);
    row("logoNotAnImage", u"The file is not an image that can be read"_s,
        u"Le fichier n'est pas une image lisible"_s);
    // Visit history
    row("visitHistory", u"Visit History"_s, u"Historique des visites"_s);
    row("technician", u"Technician"_s, u"Technicien"_s);
    // The French form is feminine plural because it stands for machines. English "All" hides this,
    // so the entry cannot be reused for a masculine noun such as "clients", which would need
    // "Tous".
    row("allMachinesEntry", u"All"_s, u"Toutes"_s);
    row("fromDate", u"From"_s, u"Du"_s);
    row("toDate", u"To"_s, u"Au"_s);
    row("today", u"Today"_s, u"Aujourd'hui"_s);
    row("thisWeek", u"This week"_s, u"Cette semaine"_s);
    row("clear", u"Clear"_s, u"Effacer"_s);
    row("noVisitsFound", u"No visits found"_s, u"Aucune visite trouvée"_s);
    row("selectVisitHint", u"Select a visit to see its details"_s,
        u"Sélectionnez une visite pour voir ses détails"_s);
    row("generalInformation", u"General Information"_s, u"Informations générales"_s);
    row("visitDate", u"Visit date"_s, u"Date de visite"_s);
    row("interventionType", u"Intervention type"_s, u"Type d'intervention"_s);
    row("nameLabel", u"Name"_s, u"Nom"_s);
    row("signatory", u"Signatory"_s, u"Signataire"_s);
    row("machinesVisited", u"Machines visited"_s, u"Machines visitées"_s);
    row("serialNumber", u"Serial number"_s, u"Numéro de série"_s);
    row("remarks", u"Remarks"_s, u"Remarques"_s);
    row("firstPage", u"First page"_s, u"Première page"_s);
    row("previousPage", u"Previous page"_s, u"Page précédente"_s);
    row("nextPage", u"Next page"_s, u"Page suivante"_s);
    row("lastPage", u"Last page"_s, u"Dernière page"_s);
    // Visit reports and the visit page
    row("preview", u"Preview"_s, u"Aperçu"_s);
    row("saveAs", u"Save as..."_s, u"Enregistrer sous..."_s);
    row("noPdfReport", u"No PDF report available for this visit"_s,
        u"Aucun rapport PDF disponible pour cette visite"_s);
    row("noReportAvailable", u"No report available"_s, u"Aucun rapport disponible"_s);
    row("downloadPdfReport", u"Download PDF report"_s, u"Télécharger le rapport PDF"_s);
    row("downloading", u"Downloading..."_s, u"Téléchargement..."_s);
    // Recycle bin
    row("binInfo",
        u"An item can only be permanently deleted once all technicians have updated their app since the item "
        u"was deleted. If a technician no longer uses the app, delete their profile in Zelk Roster."_s,
        u"Un élément ne peut être définitivement supprimé que lorsque tous les techniciens ont mis à jour "
        u"leur "
        u"application depuis sa suppression. Si un technicien n'utilise plus l'application, supprimez son "
        u"profil dans Zelk Roster."_s);
    row("binEmpty", u"The bin is empty"_s, u"La corbeille est vide"_s);
    row("restore", u"Restore"_s, u"Restaurer"_s);
    row("deletePermanently", u"Delete permanently"_s, u"Supprimer définitivement"_s);
    row("restoreItemTitle", u"Restore item"_s, u"Restaurer l'élément"_s);
    row("permanentDeletionTitle", u"Permanent deletion"_s, u"Suppression définitive"_s);
    row("itemRestored", u"Item restored"_s, u"Élément restauré"_s);
    row("itemPurged", u"Item permanently deleted"_s, u"Élément supprimé définitivement"_s);
    row("machinesDeletedWithItem", u"Machines deleted with this item"_s,
        u"Machines supprimées avec cet élément"_s);
    // Problem filters of the lists
    row("problemDuplicateSerial", u"Duplicate serial"_s, u"Serial en doublon"_s);
    row("problemTemporarySerial", u"Temporary serial"_s, u"Serial temporaire"_s);
    row("problemUnassigned", u"Unassigned"_s, u"Non attribuée"_s);
    row("problemNoLocation", u"Without location"_s, u"Sans emplacement"_s);
    row("problemNoType", u"Without type"_s, u"Sans type"_s);
    row("problemGpsMissing", u"GPS missing"_s, u"GPS manquant"_s);
    row("problemIncompleteContact", u"Incomplete contact info"_s, u"Coordonnées incomplètes"_s);
    row("removeFilter", u"Remove filter"_s, u"Retirer le filtre"_s);
}

void TestLocalization::appCatalogueTexts() {
    // QFETCH looks the columns up by name and by type and ends the test run if either differs from
    // what appCatalogueTexts_data declared.
    QFETCH(QByteArray, name);
    QFETCH(QString, english);
    QFETCH(QString, french);

    // A locale made from a bare language code is enough to pick a catalogue. Both are loaded anew
    // for each row and are released when the function returns, so no row depends on the one before
    // it.
    const auto en = AppLocalizations::load(QLocale(u"en"_s));
    const auto fr = AppLocalizations::load(QLocale(u"fr"_s));
    // The English text is compared first, and QCOMPARE leaves the function on a mismatch. When a
    // row fails on English, its French text has therefore not been compared yet.
    QCOMPARE(entry(en.get(), name.constData()), english);
    QCOMPARE(entry(fr.get(), name.constData()), french);
}

void TestLocalization::sharedCatalogueTexts_data() {
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QString>("english");
    QTest::addColumn<QString>("french");

    // The _ba suffix matters: QTest stores a plain const char * streamed into a row as a QString,
    // which would not match the QByteArray column. The entries about and showMenu exist in the
    // application's catalogue too, with the same texts, so a change of wording concerns both
    // tables.
    QTest::newRow("cancel") << "cancel"_ba << u"Cancel"_s << u"Annuler"_s;
    QTest::newRow("retry") << "retry"_ba << u"Retry"_s << u"Réessayer"_s;
    QTest::newRow("about") << "about"_ba << u"About"_s << u"À propos"_s;
    QTest::newRow("showMenu") << "showMenu"_ba << u"Show menu"_s << u"Afficher le menu"_s;
    QTest::newRow("copy") << "copy"_ba << u"Copy"_s << u"Copier"_s;
    QTest::newRow("send") << "send"_ba << u"Send"_s << u"Envoyer"_s;
    QTest::newRow("emailCopied") << "emailCopied"_ba << u"Email copied"_s << u"Email copié"_s;
}

void TestLocalization::sharedCatalogueTexts() {
    QFETCH(QByteArray, name);
    QFETCH(QString, english);
    QFETCH(QString, french);

    const auto en = AppSharedLocalizations::load(QLocale(u"en"_s));
    const auto fr = AppSharedLocalizations::load(QLocale(u"fr"_s));
    QCOMPARE(entry(en.get(), name.constData()), english);
    QCOMPARE(entry(fr.get(), name.constData()), french);
}

// Walks the entries through the meta-object instead of a list of names, so an entry added to
// either catalogue is checked here even if nobody gives it a row in the tables above.
void TestLocalization::everyEntryIsTranslated() {
    // Texts that read the same in both languages have no entry, so every entry must differ,
    // and none may be empty.
    const std::pair<std::unique_ptr<QObject>, std::unique_ptr<QObject>> pairs[] = {
        {AppLocalizations::load(QLocale(u"en"_s)), AppLocalizations::load(QLocale(u"fr"_s))},
        {AppSharedLocalizations::load(QLocale(u"en"_s)), AppSharedLocalizations::load(QLocale(u"fr"_s))},
    };
    for (const auto &[en, fr] : pairs) {
        const QMetaObject *meta = en->metaObject();
        // Both languages have to report the very same meta-object. The loop below uses one
        // property index for the two objects, and that index would mean different entries if the
        // French class declared properties of its own.
        QCOMPARE(meta, fr->metaObject());
        // Starting at propertyOffset() leaves out what is inherited, above all QObject's
        // objectName. That property is empty in both objects and would fail the check for empty
        // texts.
        for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i) {
            const QMetaProperty property = meta->property(i);
            // localeName is a property like the others but holds a language code, "en" or "fr",
            // and not a text that someone translated.
            if (qstrcmp(property.name(), "localeName") == 0)
                continue;
            const QString english = property.read(en.get()).toString();
            const QString french = property.read(fr.get()).toString();
            QVERIFY2(!english.isEmpty() && !french.isEmpty(), property.name());
            // A new entry whose two texts are equal fails here with its name. "Information" and
            // "Informations" pass, since one letter is enough to differ.
            QVERIFY2(english != french, property.name());
        }
    }
}

// French sets a space before "?", "!", ":" and ";": in every French text, fixed or built from
// values (counts 0, 1 and 2 for the plural and the zero forms), of both catalogues, that space
// is a no-break one, so the sign never starts a line of its own.
void TestLocalization::frenchSignsKeepTheirSpace() {
    const std::unique_ptr<QObject> catalogues[] = {AppLocalizations::load(QLocale(u"fr"_s)),
                                                   AppSharedLocalizations::load(QLocale(u"fr"_s))};
    // An ordinary space (or a line break) before the sign; and a sign stuck to its word.
    static const QRegularExpression breakable(u"[ \\t\\n][?!:;]"_s);
    // The colon is absent from this set, unlike the one above. A colon directly after a word
    // therefore passes, as in "Serial en attente: x", while a colon after an ordinary space is
    // still refused by the other expression.
    static const QRegularExpression stuck(u"\\w[?!;]"_s);
    // Names of the properties and methods whose text passed both expressions. The end of the test
    // looks some of them up, so that loops which skipped everything could not pass unnoticed.
    QStringList reached;
    // QVERIFY2 leaves the function it stands in, which here is this lambda. A bad text marks the
    // test as failed and is not added to reached, but the loops go on, so one run can report
    // several bad texts.
    const auto check = [&](const QByteArray &name, const QString &text) {
        // Kept in a variable because the macros take a const char *, which has to stay valid while
        // the failure is reported. The message shows the entry's name and the text at fault
        // together.
        const QByteArray shown = name + ": " + text.toUtf8();
        QVERIFY2(!breakable.match(text).hasMatch(), shown.constData());
        QVERIFY2(!stuck.match(text).hasMatch(), shown.constData());
        reached << QString::fromLatin1(name);
    };
    for (const auto &catalogue : catalogues) {
        const QMetaObject *meta = catalogue->metaObject();
        for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i) {
            const QMetaProperty property = meta->property(i);
            check(property.name(), property.read(catalogue.get()).toString());
        }
        // The texts that take values are methods and not properties, so they need this second
        // walk. methodOffset() skips what QObject itself declares, such as deleteLater.
        for (int i = meta->methodOffset(); i < meta->methodCount(); ++i) {
            const QMetaMethod method = meta->method(i);
            // Signals and slots have other method types and are passed over, as are methods that
            // return something other than a QString. What remains are the invokable methods that
            // QML can call to obtain a text.
            if (method.methodType() != QMetaMethod::Method || method.returnType() != QMetaType::QString)
                continue;
            // Three calls per method reach the separate wordings a count can select. For
            // visitCount they give "Aucune visite", "1 visite" and "2 visites". A method without a
            // number simply yields the same text three times.
            for (int count : {0, 1, 2}) {
                // One variable for each parameter type the catalogues use. QGenericArgument keeps
                // just the address, so the variable must have exactly the declared type and must
                // live until invoke() has returned; an int passed where a qint64 is declared would
                // be read beyond its end.
                QString text = u"x"_s;
                int number = count;
                qint64 longNumber = count;
                // parameterTypeName() returns a QByteArray by value, and QGenericArgument stores a
                // bare pointer to the name. Holding the arrays here, outside the parameter loop,
                // keeps those pointers valid for the invoke() call further down.
                QByteArray typeNames[3];
                // Elements left as constructed carry no name and no data, which invoke() takes as
                // "no argument". This is why the three can be passed whatever the method's real
                // number of parameters.
                QGenericArgument arguments[3];
                // Checked before the loop fills the arrays, which have three places. A catalogue
                // method with four parameters stops the test here; to support one, enlarge both
                // arrays and pass the extra argument to invoke().
                QVERIFY(method.parameterCount() <= 3);
                for (int p = 0; p < method.parameterCount(); ++p) {
                    typeNames[p] = method.parameterTypeName(p);
                    const char *type = typeNames[p].constData();
                    switch (method.parameterType(p)) {
                    case QMetaType::QString:
                        arguments[p] = QGenericArgument(type, &text);
                        break;
                    case QMetaType::Int:
                        arguments[p] = QGenericArgument(type, &number);
                        break;
                    case QMetaType::LongLong:
                        arguments[p] = QGenericArgument(type, &longNumber);
                        break;
                    default:
                        // A parameter of another type, double for instance, ends the test with the
                        // method's signature instead of being called with a missing argument. Such
                        // a type needs a variable above and a case in this switch.
                        QFAIL(method.methodSignature().constData());
                    }
                }
                QString built;
                // A direct call is needed because the return value is read at once; Qt cannot hand
                // back a result from a queued call. invoke() returns false when the arguments do
                // not fit the method, and the signature is then reported.
                QVERIFY2(method.invoke(catalogue.get(), Qt::DirectConnection, Q_RETURN_ARG(QString, built),
                                       arguments[0], arguments[1], arguments[2]),
                         method.methodSignature().constData());
                check(method.name(), built);
            }
        }
    }
    // Both kinds of text were read: a fixed one and one built from values of each type.
    for (const char *name :
         {"logoutConfirmMessage", "errorMessage", "deletedReference", "visitCount", "purgeWarning"})
        QVERIFY2(reached.contains(QString::fromLatin1(name)), name);
}

void TestLocalization::textsBuiltFromValues_data() {
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("english");
    QTest::addColumn<QString>("french");

    QTest::newRow("errorMessage: an ApiException")
        << "errorMessage"_ba << u"ApiException: 503 - Service down"_s
        << u"Error: ApiException: 503 - Service down"_s
        << u"Erreur\u00A0: ApiException: 503 - Service down"_s;
    // A null QString still gives the full prefix, with its trailing space after the colon. The
    // caller gets "Error: " and not an empty text.
    QTest::newRow("errorMessage: empty text")
        << "errorMessage"_ba << QString() << u"Error: "_s << u"Erreur\u00A0: "_s;
    // The value looks like a placeholder of QString::arg. It has to come out as typed, "Error:
    // 100%1 odd", so an implementation that substitutes again into text already filled in would
    // fail this row.
    QTest::newRow("errorMessage: %1 in the text is kept")
        << "errorMessage"_ba << u"100%1 odd"_s << u"Error: 100%1 odd"_s << u"Erreur\u00A0: 100%1 odd"_s;
    // The value contains a colon of its own. In French just the colon of the fixed part has the
    // no-break space before it; "step 2: disk full" is passed through unchanged, as a message from
    // elsewhere must be.
    QTest::newRow("migrationFailed")
        << "migrationFailed"_ba << u"step 2: disk full"_s
        << u"Updating the local data failed: step 2: disk full"_s
        << u"La mise à jour des données locales a échoué\u00A0: step 2: disk full"_s;
    QTest::newRow("credentialStoreFailed")
        << "credentialStoreFailed"_ba << u"No keyring"_s
        << u"The protected credential store could not be opened: No keyring"_s
        << u"Le stockage protégé des identifiants n'a pas pu être ouvert\u00A0: No keyring"_s;
    // Quotes inside the name are neither escaped nor replaced, so the name's closing quote and the
    // surrounding one stand side by side. The blank line separating the question from its
    // consequence is part of the text in both languages.
    QTest::newRow("deleteClientConfirmation: the name between straight double quotes")
        << "deleteClientConfirmation"_ba << u"Café \"Le Zinc\""_s
        << u"Are you sure you want to delete the client \"Café \"Le Zinc\"\"?\n\n"
           u"This will also delete all associated machines and signatories."_s
        << u"Voulez-vous vraiment supprimer le client \"Café \"Le Zinc\"\"\u00A0?\n\n"
           u"Cette action supprimera également toutes les machines et signataires associés."_s;
    // Client form and tabs
    QTest::newRow("clientDuplicate")
        << "clientDuplicate"_ba << u"Acme Corporation"_s
        << uR"(A client "Acme Corporation" already exists with this identifier)"_s
        << uR"(Un client "Acme Corporation" existe déjà avec cet identifiant)"_s;
    // The value is the user's rejected input, shown back as it was typed: "48,85" keeps its comma
    // and is followed by the explanation that a point is expected.
    QTest::newRow("invalidLatitude")
        << "invalidLatitude"_ba << u"48,85"_s
        << uR"(The latitude "48,85" is not a number (decimals are written with a point))"_s
        << uR"(La latitude "48,85" n'est pas un nombre (les décimales s'écrivent avec un point))"_s;
    QTest::newRow("invalidLongitude")
        << "invalidLongitude"_ba << u"2,35"_s
        << uR"(The longitude "2,35" is not a number (decimals are written with a point))"_s
        << uR"(La longitude "2,35" n'est pas un nombre (les décimales s'écrivent avec un point))"_s;
    QTest::newRow("deleteLocationConfirmation")
        << "deleteLocationConfirmation"_ba << u"Main Hall"_s
        << uR"(Are you sure you want to delete the location "Main Hall"?)"_s
        << u"Voulez-vous vraiment supprimer l'emplacement \"Main Hall\"\u00A0?"_s;
    QTest::newRow("deleteSignatoryConfirmation")
        << "deleteSignatoryConfirmation"_ba << u"Jean Dupont"_s
        << uR"(Are you sure you want to delete the signatory "Jean Dupont"?)"_s
        << u"Voulez-vous vraiment supprimer le signataire \"Jean Dupont\"\u00A0?"_s;
    // Machine types
    QTest::newRow("deleteTypeConfirmation")
        << "deleteTypeConfirmation"_ba << u"Grinder / Mill"_s
        << uR"(Are you sure you want to delete the type "Grinder / Mill"?)"_s
        << u"Voulez-vous vraiment supprimer le type \"Grinder / Mill\"\u00A0?"_s;
    // Machine form
    QTest::newRow("pendingSerial") << "pendingSerial"_ba << u"SN-555"_s << u"Pending serial: SN-555"_s
                                   << u"Serial en attente: SN-555"_s;
    // Visit reports and the visit page
    QTest::newRow("reportSaved") << "reportSaved"_ba << u"/home/me/Downloads/2025_W11_x_zrv.pdf"_s
                                 << u"Report saved: /home/me/Downloads/2025_W11_x_zrv.pdf"_s
                                 << u"Rapport enregistré\u00A0: /home/me/Downloads/2025_W11_x_zrv.pdf"_s;
    // The date arrives as finished text and is placed as it is, so both languages show 14/03/2025.
    // Formatting a date for the language is up to the caller; deletedOn below works in the same
    // way.
    QTest::newRow("visitOf") << "visitOf"_ba << u"14/03/2025"_s << u"Visit of 14/03/2025"_s
                             << u"Visite du 14/03/2025"_s;
    // Recycle bin
    QTest::newRow("deletedOn") << "deletedOn"_ba << u"Jan 5, 2025 14:07"_s
                               << u"Deleted on Jan 5, 2025 14:07"_s << u"Supprimé le Jan 5, 2025 14:07"_s;
    QTest::newRow("restoreItemConfirmation: straight quotes, the French space before the mark")
        << "restoreItemConfirmation"_ba << u"Café \"Le Zinc\""_s << u"Restore \"Café \"Le Zinc\"\"?"_s
        << u"Restaurer \"Café \"Le Zinc\"\"\u00A0?"_s;
}

void TestLocalization::textsBuiltFromValues() {
    QFETCH(QByteArray, method);
    QFETCH(QString, value);
    QFETCH(QString, english);
    QFETCH(QString, french);

    // Called by name, as QML calls them.
    for (const auto &[language, expected] : {std::pair(u"en"_s, english), std::pair(u"fr"_s, french)}) {
        // A catalogue is loaded per language inside the loop, so the same value goes through both
        // implementations by way of the same method name.
        const auto catalogue = AppLocalizations::load(QLocale(language));
        QString text;
        // invokeMethod() finds the method by its name and argument types and returns false when
        // there is none, so a misspelt name in the table or a parameter that is not a QString
        // fails here, before the empty text would be compared.
        QVERIFY(QMetaObject::invokeMethod(catalogue.get(), method.constData(), Q_RETURN_ARG(QString, text),
                                          Q_ARG(QString, value)));
        QCOMPARE(text, expected);
    }
}

// The reason a logo is refused, with the image's size and the limit, as the user reads it.
void TestLocalization::logoTooManyPixels() {
    const auto en = AppLocalizations::load(QLocale(u"en"_s));
    const auto fr = AppLocalizations::load(QLocale(u"fr"_s));
    QCOMPARE(en->logoTooManyPixels(20000, 15000, 32),
             u"The image is too large: 20000 \u00d7 15000 pixels (32 megapixels at most)"_s);
    QCOMPARE(fr->logoTooManyPixels(20000, 15000, 32),
             u"L'image est trop grande\u00A0: 20000 \u00d7 15000 pixels (32 mégapixels au maximum)"_s);
}

// The visit history's count and page texts: no plural rule, 0 reads as a sentence of its own.
void TestLocalization::visitCountAndPage_data() {
    QTest::addColumn<int>("total");
    QTest::addColumn<QString>("english");
    QTest::addColumn<QString>("french");
    QTest::newRow("0") << 0 << u"No visits"_s << u"Aucune visite"_s;
    QTest::newRow("1") << 1 << u"1 visit"_s << u"1 visite"_s;
    QTest::newRow("2") << 2 << u"2 visits"_s << u"2 visites"_s;
    // A count above a thousand shows that no group separator is inserted: neither "1,234" in
    // English nor a spaced form in French.
    QTest::newRow("1234") << 1234 << u"1234 visits"_s << u"1234 visites"_s;
}

void TestLocalization::visitCountAndPage() {
    QFETCH(int, total);
    QFETCH(QString, english);
    QFETCH(QString, french);
    const auto en = AppLocalizations::load(QLocale(u"en"_s));
    const auto fr = AppLocalizations::load(QLocale(u"fr"_s));
    QCOMPARE(en->visitCount(total), english);
    QCOMPARE(fr->visitCount(total), french);
    // The row's total doubles as a page number here, and total + 1 as the number of pages. The two
    // always differ, so swapped arguments would show: for 1234 the text is "Page 1234 of 1235".
    QCOMPARE(en->pageOf(total, total + 1), u"Page %1 of %2"_s.arg(total).arg(total + 1));
    QCOMPARE(fr->pageOf(total, total + 1), u"Page %1 sur %2"_s.arg(total).arg(total + 1));
}

// ---- lookup

void TestLocalization::loadBySupportedLocale_data() {
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("localeName");

    // The regional rows pin down that the language alone selects the catalogue. French for Canada
    // or Belgium gives the one French catalogue, and localeName() then answers "fr", without the
    // region that was asked for.
    QTest::newRow("English (United States)") << QLocale(QLocale::English, QLocale::UnitedStates) << u"en"_s;
    QTest::newRow("English (United Kingdom)") << QLocale(QLocale::English, QLocale::UnitedKingdom) << u"en"_s;
    QTest::newRow("French (France)") << QLocale(QLocale::French, QLocale::France) << u"fr"_s;
    QTest::newRow("French (Canada)") << QLocale(QLocale::French, QLocale::Canada) << u"fr"_s;
    QTest::newRow("French (Belgium)") << QLocale(QLocale::French, QLocale::Belgium) << u"fr"_s;
}

void TestLocalization::loadBySupportedLocale() {
    QFETCH(QLocale, locale);
    QFETCH(QString, localeName);

    // The two catalogues are asked separately because each has its own isSupported() and load(). A
    // language added to one and not to the other would show up here or in the test of refused
    // locales.
    QVERIFY(AppLocalizations::isSupported(locale));
    QVERIFY(AppSharedLocalizations::isSupported(locale));
    const auto app = AppLocalizations::load(locale);
    const auto shared = AppSharedLocalizations::load(locale);
    QCOMPARE(app->localeName(), localeName);
    QCOMPARE(shared->localeName(), localeName);
    // The same name read through the meta-object, which is how QML gets it; the calls above go
    // straight to the C++ getter.
    QCOMPARE(entry(app.get(), "localeName"), localeName);
    // The English and French implementations, not merely their locale names.
    QCOMPARE(app->refresh(), localeName == u"fr"_s ? u"Actualiser"_s : u"Refresh"_s);
    QCOMPARE(shared->cancel(), localeName == u"fr"_s ? u"Annuler"_s : u"Cancel"_s);
}

void TestLocalization::loadRefusesUnsupportedLocale_data() {
    QTest::addColumn<QLocale>("locale");
    // The locale as it appears in the error text: language and territory joined by an underscore,
    // whatever form the caller used to create it.
    QTest::addColumn<QString>("textForm");

    QTest::newRow("German (Germany)") << QLocale(QLocale::German, QLocale::Germany) << u"de_DE"_s;
    QTest::newRow("Spanish (Mexico)") << QLocale(QLocale::Spanish, QLocale::Mexico) << u"es_MX"_s;
    // The territory is France but the language is not French. A lookup that went by territory
    // would accept this locale by mistake.
    QTest::newRow("Breton (France)") << QLocale(QLocale::Breton, QLocale::France) << u"br_FR"_s;
}

void TestLocalization::loadRefusesUnsupportedLocale() {
    QFETCH(QLocale, locale);
    QFETCH(QString, textForm);

    QVERIFY(!AppLocalizations::isSupported(locale));
    QVERIFY(!AppSharedLocalizations::isSupported(locale));

    // Both load functions are wrapped in a std::function so that one loop can check them. Their
    // results are dropped, since a correct call throws before it returns anything.
    const std::pair<QString, std::function<void()>> catalogues[] = {
        {u"AppLocalizations"_s, [&] { AppLocalizations::load(locale); }},
        {u"AppSharedLocalizations"_s, [&] { AppSharedLocalizations::load(locale); }},
    };
    for (const auto &[name, load] : catalogues) {
        // For the first catalogue and German the message has to begin with:
        // AppLocalizations.delegate failed to load unsupported locale "de_DE". The closing space
        // belongs to the expected start, because another sentence follows.
        const QString expectedStart =
            name + u".delegate failed to load unsupported locale \""_s + textForm + u"\". "_s;
        try {
            load();
            // Reached when load() returns normally. Without this line a catalogue that quietly
            // accepted the locale would pass, since the checks all sit in the catch block. An
            // exception of another type is not caught here and fails the test as well.
            QFAIL(qPrintable(name + u" loaded an unsupported locale"_s));
        } catch (const UnsupportedLocaleError &error) {
            const QString message = error.message();
            QVERIFY2(message.startsWith(expectedStart), qPrintable(message));
            // A fixed sentence asking to report the problem follows.
            QVERIFY2(message.endsWith(u'.') && message.contains(u"report"_s), qPrintable(message));
            // what() is bytes while message() is a QString, so the comparison also settles that
            // what() is encoded as UTF-8.
            QCOMPARE(QString::fromUtf8(error.what()), message);
        }
    }
}

// ---- plurals

void TestLocalization::plural_data() {
    QTest::addColumn<QString>("localeName");
    QTest::addColumn<qint64>("count");
    QTest::addColumn<bool>("one");

    // The rule behind the flags: English takes the singular for 1 and -1, French for 0 as well, so
    // the sign is ignored. 21 and 101 are plural although they end in 1, and a million in French
    // gets the plural form too, as there are just two forms to choose from. "fr_CA" and "fr-BE"
    // show that region and separator have no influence.
    const std::tuple<const char *, qint64, bool> cases[] = {
        {"en", 0, false},   {"en", 1, true},    {"en", 2, false},    {"en", 3, false}, {"en", 11, false},
        {"en", 21, false},  {"en", 101, false}, {"en", -1, true},    {"fr", 0, true},  {"fr", 1, true},
        {"fr", 2, false},   {"fr", 3, false},   {"fr", 21, false},   {"fr", -1, true}, {"fr", 1000000, false},
        {"fr_CA", 0, true}, {"fr-BE", 1, true}, {"en_GB", 0, false},
    };
    // addRow() builds the tag from a printf format, for instance "fr_CA 0", which is why the count
    // is cast to the type that %lld expects.
    for (const auto &[localeName, count, one] : cases)
        QTest::addRow("%s %lld", localeName, qlonglong(count))
            << QString::fromLatin1(localeName) << count << one;
}

void TestLocalization::plural() {
    QFETCH(QString, localeName);
    QFETCH(qint64, count);
    QFETCH(bool, one);

    QCOMPARE(isPluralOne(localeName, count), one);
    const QString singular = u"1 duplicate serial"_s;
    const QString plural = QString::number(count) + u" duplicate serials"_s;
    // selectPlural() picks one of two finished texts and inserts no number. For French and 0 it
    // must return the singular exactly as given, "1 duplicate serial", although the count is not
    // 1; callers have to put the number in themselves.
    QCOMPARE(selectPlural(localeName, count, singular, plural), one ? singular : plural);
}

// ---- language resolution and switching

void TestLocalization::resolveLanguage_data() {
    QTest::addColumn<QStringList>("preferred");
    QTest::addColumn<QString>("language");

    // The list is in order of preference, and the first entry with a catalogue wins. German has
    // none and is skipped, so French is found before the English default comes into play.
    QTest::newRow("German (Germany) then French (France)") << QStringList{u"de-DE"_s, u"fr-FR"_s} << u"fr"_s;
    QTest::newRow("Spanish alone") << QStringList{u"es-ES"_s} << u"en"_s;
    QTest::newRow("French (Canada)") << QStringList{u"fr_CA"_s} << u"fr"_s;
    QTest::newRow("French (Belgium)") << QStringList{u"fr-BE"_s} << u"fr"_s;
    QTest::newRow("English before French") << QStringList{u"en-GB"_s, u"fr-FR"_s} << u"en"_s;
    QTest::newRow("French before English") << QStringList{u"fr"_s, u"en"_s} << u"fr"_s;
    QTest::newRow("case and separator do not matter") << QStringList{u"FR_ca"_s} << u"fr"_s;
    QTest::newRow("script subtag") << QStringList{u"fr-Latn-FR"_s} << u"fr"_s;
    QTest::newRow("encoding and modifier") << QStringList{u"fr_FR.UTF-8"_s} << u"fr"_s;
    // "fra" is the three-letter ISO code for French and must lead to the same catalogue as "fr".
    QTest::newRow("three-letter code") << QStringList{u"de"_s, u"fra"_s} << u"fr"_s;
    QTest::newRow("as Qt lists them")
        << QStringList{u"de"_s, u"de-Latn-DE"_s, u"de-DE"_s, u"fr"_s, u"fr-Latn-FR"_s, u"fr-FR"_s} << u"fr"_s;
    // The language code is compared as a whole. "frr" (North Frisian) begins with "fr", and a test
    // by prefix would wrongly answer French; Spanish has no catalogue either, so English remains.
    QTest::newRow("a language whose code starts like French") << QStringList{u"frr"_s, u"es"_s} << u"en"_s;
    // Empty text, "C" and codes that name no usable language are stepped over without ending the
    // search. The region in "xx-FR" and "und-FR" does not count as French; the plain "fr" at the
    // end decides.
    QTest::newRow("unknown entries skipped")
        << QStringList{QString(), u"C"_s, u"xx-FR"_s, u"und-FR"_s, u"fr"_s} << u"fr"_s;
    QTest::newRow("deprecated subtag of another language") << QStringList{u"iw-IL"_s} << u"en"_s;
    // An empty list is valid input and gives English, as does a list without a match.
    QTest::newRow("nothing preferred") << QStringList{} << u"en"_s;
}

void TestLocalization::resolveLanguage() {
    QFETCH(QStringList, preferred);
    QFETCH(QString, language);

    QCOMPARE(Localization::resolveLanguage(preferred), language);
    // The constructor has to reach the same result as the static function and apply it to both
    // catalogues, so that a Localization is usable as soon as it exists, without a call to
    // setPreferredLanguages().
    const Localization localization(preferred);
    QCOMPARE(localization.localeName(), language);
    QCOMPARE(localization.app()->localeName(), language);
    QCOMPARE(localization.shared()->localeName(), language);
}

void TestLocalization::switchLanguage_data() {
    QTest::addColumn<QStringList>("initial");
    QTest::addColumn<QStringList>("next");
    QTest::addColumn<QString>("language");
    QTest::addColumn<bool>("changes");

    QTest::newRow("English to French")
        << QStringList{u"en-US"_s} << QStringList{u"de-DE"_s, u"fr-FR"_s} << u"fr"_s << true;
    QTest::newRow("French to English")
        << QStringList{u"fr-FR"_s} << QStringList{u"es-ES"_s} << u"en"_s << true;
    // The list differs but resolves to the same language. In that case the catalogues stay the
    // same objects and changed() is not emitted, which spares the bindings a pointless update.
    QTest::newRow("French to another French")
        << QStringList{u"fr-FR"_s} << QStringList{u"fr-CA"_s} << u"fr"_s << false;
    QTest::newRow("English to no match")
        << QStringList{u"en-GB"_s} << QStringList{u"de-DE"_s} << u"en"_s << false;
    QTest::newRow("same list again") << QStringList{u"fr"_s} << QStringList{u"fr"_s} << u"fr"_s << false;
}

void TestLocalization::switchLanguage() {
    QFETCH(QStringList, initial);
    QFETCH(QStringList, next);
    QFETCH(QString, language);
    QFETCH(bool, changes);

    Localization localization(initial);
    // QPointer turns null when its object is destroyed. This makes it possible to see later that
    // the replaced catalogues are really gone without touching freed memory.
    const QPointer<AppLocalizations> oldApp = localization.app();
    const QPointer<AppSharedLocalizations> oldShared = localization.shared();
    QSignalSpy changed(&localization, &Localization::changed);

    localization.setPreferredLanguages(next);
    // One signal covers both catalogues and the locale name. By the time setPreferredLanguages()
    // returns, all three already answer in the new language, which the next lines check without
    // running the event loop.
    QCOMPARE(changed.count(), changes ? 1 : 0);
    QCOMPARE(localization.localeName(), language);
    QCOMPARE(localization.app()->localeName(), language);
    QCOMPARE(localization.shared()->localeName(), language);
    // A switch puts new objects in place instead of changing the texts inside the old ones. Code
    // that keeps a catalogue pointer over a switch would therefore hold one that is about to be
    // deleted.
    QCOMPARE(localization.app() != oldApp, changes);
    QCOMPARE(localization.shared() != oldShared, changes);
    const bool french = language == u"fr"_s;
    QCOMPARE(localization.app()->dashboard(), french ? u"Tableau de bord"_s : u"Dashboard"_s);
    QCOMPARE(localization.app()->history(), french ? u"Historique"_s : u"History"_s);
    QCOMPARE(localization.shared()->cancel(), french ? u"Annuler"_s : u"Cancel"_s);
    QCOMPARE(localization.app()->deleteAction(), french ? u"Supprimer"_s : u"Delete"_s);

    // Replaced catalogues go away once the event loop runs; the current ones stay.
    QTRY_VERIFY(!changes || (oldApp.isNull() && oldShared.isNull()));
    QVERIFY(localization.app() && localization.shared());
}

void TestLocalization::localeChangeEventRereadsSystemLanguages() {
    Localization localization({u"en-US"_s});
    // Stands in for the system's setting. The callback below captures it by reference, so
    // assigning to it changes what the next read returns but does not by itself trigger a read.
    QStringList system{u"en-US"_s};
    int reads = 0;
    localization.followLocaleChanges([&] {
        ++reads;
        return system;
    });
    QSignalSpy changed(&localization, &Localization::changed);

    // Other events do not read the system's languages.
    system = {u"fr-FR"_s};
    // Qt sends LanguageChange when a translator is installed or removed, which is a consequence of
    // switching and not a sign that the system's languages changed. Reading the system again for
    // it would be wrong.
    QEvent languageChange(QEvent::LanguageChange);
    // sendEvent() delivers before it returns, so the counters can be compared straight away, with
    // no waiting.
    QCoreApplication::sendEvent(qApp, &languageChange);
    QCOMPARE(reads, 0);
    QCOMPARE(localization.localeName(), u"en"_s);

    QEvent localeChange(QEvent::LocaleChange);
    QCoreApplication::sendEvent(qApp, &localeChange);
    QCOMPARE(reads, 1);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(localization.localeName(), u"fr"_s);
    QCOMPARE(localization.app()->dashboard(), u"Tableau de bord"_s);

    // A second change event with the same languages changes nothing.
    QCoreApplication::sendEvent(qApp, &localeChange);
    // The event does cause another read, because only the result can tell whether something
    // changed. The signal count stays at 1 since French was already active.
    QCOMPARE(reads, 2);
    QCOMPARE(changed.count(), 1);

    // Delivered to any object of the application, too (windows receive it on some platforms).
    system = {u"es-ES"_s, u"en-GB"_s};
    // A plain QObject takes the place of a window here. It has no handling of its own for the
    // event, so the switch must come from watching events across the whole application and not
    // just those sent to the application object.
    QObject window;
    QCoreApplication::sendEvent(&window, &localeChange);
    QCOMPARE(changed.count(), 2);
    QCOMPARE(localization.localeName(), u"en"_s);
}

void TestLocalization::locale1Parsing_data() {
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<QStringList>("preferred");
    QTest::addColumn<QString>("language");

    QTest::newRow("LANG alone") << QStringList{u"LANG=fr_FR.UTF-8"_s} << QStringList{u"fr_FR"_s} << u"fr"_s;
    // LANGUAGE is a colon-separated list and ranks before LANG whatever their order in the input.
    // "fr:en" gives fr and en, then LANG adds en_US with its encoding cut off.
    QTest::newRow("LANGUAGE before LANG") << QStringList{u"LANG=en_US.UTF-8"_s, u"LANGUAGE=fr:en"_s}
                                          << QStringList{u"fr"_s, u"en"_s, u"en_US"_s} << u"fr"_s;
    QTest::newRow("LANGUAGE without a supported language")
        << QStringList{u"LANGUAGE=de:es"_s, u"LANG=fr_BE.UTF-8"_s}
        << QStringList{u"de"_s, u"es"_s, u"fr_BE"_s} << u"fr"_s;
    // LC_MESSAGES is the category for texts and outranks the general LANG, so French for Canada
    // comes before German although it was listed after it.
    QTest::newRow("LC_MESSAGES before LANG")
        << QStringList{u"LANG=de_DE.UTF-8"_s, u"LC_MESSAGES=fr_CA.UTF-8"_s}
        << QStringList{u"fr_CA"_s, u"de_DE"_s} << u"fr"_s;
    QTest::newRow("other categories ignored")
        << QStringList{u"LC_TIME=fr_FR.UTF-8"_s, u"LANG=en_GB.UTF-8"_s} << QStringList{u"en_GB"_s} << u"en"_s;
    QTest::newRow("modifier") << QStringList{u"LANG=fr_BE.ISO-8859-15@euro"_s} << QStringList{u"fr_BE"_s}
                              << u"fr"_s;
    QTest::newRow("German only") << QStringList{u"LANG=de_DE.UTF-8"_s} << QStringList{u"de_DE"_s} << u"en"_s;
    // C and POSIX name no language, so they add nothing to the list. The list stays empty, and the
    // English result comes from resolveLanguage() and its default.
    QTest::newRow("C locale") << QStringList{u"LANG=C.UTF-8"_s} << QStringList{} << u"en"_s;
    QTest::newRow("POSIX locale") << QStringList{u"LANG=POSIX"_s} << QStringList{} << u"en"_s;
    QTest::newRow("empty LANGUAGE") << QStringList{u"LANGUAGE="_s, u"LANG=fr_FR.UTF-8"_s}
                                    << QStringList{u"fr_FR"_s} << u"fr"_s;
    // Empty parts at the start, in the middle and at the end of the colon list are dropped:
    // ":fr::en:" leaves fr and en.
    QTest::newRow("empty entries in LANGUAGE")
        << QStringList{u"LANGUAGE=:fr::en:"_s} << QStringList{u"fr"_s, u"en"_s} << u"fr"_s;
    // fr_FR occurs in LANGUAGE and again in LANG; the first position is kept. The plain "fr" stays
    // because it is a different entry, even though it leads to the same catalogue.
    QTest::newRow("duplicates dropped") << QStringList{u"LANGUAGE=fr_FR:fr"_s, u"LANG=fr_FR.UTF-8"_s}
                                        << QStringList{u"fr_FR"_s, u"fr"_s} << u"fr"_s;
    // "garbage" has no equals sign and "=fr" has no name before it. Neither may contribute a
    // language or keep the valid LANG entry from being read.
    QTest::newRow("malformed entries ignored")
        << QStringList{u"garbage"_s, u"=fr"_s, u"LANG=de_DE"_s} << QStringList{u"de_DE"_s} << u"en"_s;
    QTest::newRow("nothing set") << QStringList{} << QStringList{} << u"en"_s;
}

void TestLocalization::locale1Parsing() {
    QFETCH(QStringList, entries);
    QFETCH(QStringList, preferred);
    QFETCH(QString, language);

    // Two separate steps: entries to ordered preferences, then preferences to a language. The
    // second line starts from the expected list, so it tells which of the two steps is wrong when
    // a row fails.
    QCOMPARE(locale1::preferredLanguages(entries), preferred);
    QCOMPARE(Localization::resolveLanguage(preferred), language);
}

void TestLocalization::locale1SignalSwitchesLanguage() {
    // The private session bus of the test run stands in for the system bus, and a second
    // connection to it plays systemd-localed.
    if (!QDBusConnection::sessionBus().isConnected())
        QSKIP("No session bus: run the test under dbus-run-session");
    // A connection under its own name, separate from sessionBus(). Messages between the two go
    // through the bus daemon, as they would between the application and the real service.
    QDBusConnection localedBus =
        QDBusConnection::connectToBus(QDBusConnection::SessionBus, u"fake-localed"_s);
    // Qt keeps a named connection open until it is told to close it, so the guard closes it on an
    // early return too. It is declared before localed and therefore runs after localed has been
    // destroyed.
    const auto disconnect = qScopeGuard([] { QDBusConnection::disconnectFromBus(u"fake-localed"_s); });
    FakeLocaled localed;
    QVERIFY(localedBus.registerObject(QString::fromLatin1(locale1::path), &localed,
                                      QDBusConnection::ExportAllProperties));
    // The name is claimed after the object has been registered, so that whoever finds the service
    // on the bus also finds its Locale property answering.
    QVERIFY(localedBus.registerService(QString::fromLatin1(locale1::service)));

    Localization localization({u"en-US"_s});
    QVERIFY(localization.followLocale1(QDBusConnection::sessionBus()));
    // Created once following has been set up, so it counts just the switches caused by the signals
    // sent below.
    QSignalSpy changed(&localization, &Localization::changed);

    const QString path = QString::fromLatin1(locale1::path);
    // Builds the standard PropertiesChanged signal by hand: the interface concerned, the
    // properties with their new values, and the names of those that changed without a value being
    // sent. The QVERIFY inside ends the lambda alone, so the test continues after a failed send.
    const auto propertiesChanged = [&](const QString &interface, const QVariantMap &changedProperties,
                                       const QStringList &invalidated) {
        QDBusMessage signal =
            QDBusMessage::createSignal(path, u"org.freedesktop.DBus.Properties"_s, u"PropertiesChanged"_s);
        signal << interface << changedProperties << invalidated;
        QVERIFY(localedBus.send(signal));
    };
    SyncProbe probe;
    // The probe listens on the sessionBus() connection, the one handed to followLocale1(), while
    // the pings leave from localedBus like the signals do. This shared route is what makes the
    // order of arrival meaningful; a probe on a third connection would prove nothing.
    QVERIFY(QDBusConnection::sessionBus().connect(QString(), path, u"org.example.Sync"_s, u"Ping"_s, &probe,
                                                  SLOT(ping())));
    // Sends a ping and runs the event loop until it has been counted. Call it after a group of
    // signals and before checking their effect, above all when the expected effect is that nothing
    // happens.
    const auto sync = [&] {
        const int before = probe.pings;
        QVERIFY(localedBus.send(QDBusMessage::createSignal(path, u"org.example.Sync"_s, u"Ping"_s)));
        QTRY_COMPARE(probe.pings, before + 1);
    };
    const QString interface = QString::fromLatin1(locale1::interface);

    // The new value carried by the signal.
    propertiesChanged(interface, {{u"Locale"_s, QStringList{u"LANG=fr_FR.UTF-8"_s}}}, {});
    sync();
    QCOMPARE(localization.localeName(), u"fr"_s);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(localization.app()->history(), u"Historique"_s);
    QCOMPARE(localization.shared()->retry(), u"Réessayer"_s);

    // Another interface's Locale, another property, or a value of the wrong type mean nothing.
    propertiesChanged(u"org.example.Other"_s, {{u"Locale"_s, QStringList{u"LANG=en_US.UTF-8"_s}}}, {});
    // Changed and invalidated names are both filled in, and neither is Locale, so both places a
    // name can appear in are covered.
    propertiesChanged(interface, {{u"X11Layout"_s, u"us"_s}}, {u"VConsoleKeymap"_s});
    propertiesChanged(interface, {{u"Locale"_s, 42}}, {});
    // The three signals above must have arrived before the checks below mean anything. Without
    // this wait the comparisons would hold simply because nothing had been delivered yet.
    sync();
    QCOMPARE(localization.localeName(), u"fr"_s);
    QCOMPARE(changed.count(), 1);

    // Only invalidated: the value is read back from the service.
    localed.setLocale({u"LANG=de_DE.UTF-8"_s, u"LANGUAGE=es:en"_s});
    propertiesChanged(interface, {}, {u"Locale"_s});
    // Waits for the outcome instead of calling sync(): a ping shows that the signal was handled,
    // not that the answer to a read from the service has come back. The entries resolve in the
    // order es, en, de_DE, and English is the first with a catalogue.
    QTRY_COMPARE(localization.localeName(), u"en"_s);
    QCOMPARE(changed.count(), 2);
    QCOMPARE(localization.app()->history(), u"History"_s);
}

void TestLocalization::qmlBindingsFollowSwitch() {
    Localization *localization = Localization::instance();
    QCOMPARE(Localization::instance(), localization);
    // Sets a known starting point, since the shared instance may otherwise be in whatever language
    // the machine or an earlier test left it.
    localization->setPreferredLanguages({u"en-US"_s});
    // Runs on each way out, failed checks included, so that the forced language does not leak into
    // tests that follow.
    const auto restore =
        qScopeGuard([] { Localization::instance()->setPreferredLanguages(Localization::systemLanguages()); });

    // Held by pointers so that the test can destroy object, component and engine itself, in that
    // order, and look at the singleton afterwards.
    auto engine = std::make_unique<QQmlEngine>();
    auto component = std::make_unique<QQmlComponent>(engine.get());
    // The bindings cover the different ways QML gets a text: a property of each catalogue, the
    // locale name on the singleton, and a method call with a value. The property named singleton
    // exposes the object itself for comparison with the C++ instance.
    component->setData(R"(
        import QtQml
        import ZelkFleet
        QtObject {
            property QtObject singleton: L10n
            property string dashboard: L10n.app.dashboard
            property string cancel: L10n.shared.cancel
            property string localeName: L10n.localeName
            property string error: L10n.app.errorMessage("ApiException: 500 - boom")
        }
    )"_ba,
                       QUrl());
    std::unique_ptr<QObject> object(component->create());
    // create() returns null when the source has an error or the module cannot be imported;
    // errorString() then gives the reason, which the later property reads would hide.
    QVERIFY2(object, qPrintable(component->errorString()));
    QCOMPARE(object->property("singleton").value<QObject *>(), localization);
    QCOMPARE(object->property("dashboard").toString(), u"Dashboard"_s);
    QCOMPARE(object->property("cancel").toString(), u"Cancel"_s);
    QCOMPARE(object->property("localeName").toString(), u"en"_s);
    QCOMPARE(object->property("error").toString(), u"Error: ApiException: 500 - boom"_s);

    localization->setPreferredLanguages({u"fr-FR"_s});
    // No event loop runs in between: the bindings have to be re-evaluated while
    // setPreferredLanguages() is still emitting its signals.
    QCOMPARE(object->property("dashboard").toString(), u"Tableau de bord"_s);
    QCOMPARE(object->property("cancel").toString(), u"Annuler"_s);
    QCOMPARE(object->property("localeName").toString(), u"fr"_s);
    // A method has no change signal of its own. The call is made again because its expression
    // reads L10n.app, whose change does notify, so the result follows the language as well.
    QCOMPARE(object->property("error").toString(), u"Erreur\u00A0: ApiException: 500 - boom"_s);

    // The catalogues QML holds are deleted later; the bindings already read the new ones.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(object->property("dashboard").toString(), u"Tableau de bord"_s);

    localization->setPreferredLanguages({u"es-ES"_s});
    QCOMPARE(object->property("dashboard").toString(), u"Dashboard"_s);
    QCOMPARE(object->property("cancel").toString(), u"Cancel"_s);

    // The engine does not own the singleton: it outlives the engine and stays the one instance.
    const QPointer<Localization> guard = localization;
    // The object and the component depend on the engine and have to go first. The posted deletions
    // are then carried out, so a singleton scheduled for deletion by the engine would be gone
    // before guard is checked.
    object.reset();
    component.reset();
    engine.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(guard);
    QCOMPARE(Localization::instance(), localization);
}

// Qt's own texts (the file dialogs' buttons and questions) are in the language of the
// interface, and follow it when it changes; a localization of its own translates nothing.
void TestLocalization::toolkitTextsFollowTheLanguage() {
    Localization *localization = Localization::instance();
    const auto restore =
        qScopeGuard([] { Localization::instance()->setPreferredLanguages(Localization::systemLanguages()); });
    // A lambda and not a stored string, because the lookup has to take place again after each
    // switch. Context and source text must match Qt's own spelling exactly, or translate() returns
    // the source text.
    const auto saveAs = [] { return QCoreApplication::translate("QFileDialog", "Save As"); };
    const auto question = [] {
        return QCoreApplication::translate("QFileDialog", "%1 already exists.\nDo you want to replace it?");
    };

    localization->setPreferredLanguages({u"en-GB"_s});
    // English needs no translator, as Qt's source texts are already English and come back
    // unchanged.
    QVERIFY(!localization->toolkitTranslator());
    QCOMPARE(saveAs(), u"Save As"_s);

    localization->setPreferredLanguages({u"fr-FR"_s});
    // Relies on Qt's French catalogue being installed on the machine. The message says so, since a
    // missing package would otherwise look like an error in the switching.
    QVERIFY2(localization->toolkitTranslator(), "Qt's French translations (qtbase_fr.qm) are not installed");
    QCOMPARE(saveAs(), u"Enregistrer sous"_s);
    // %1 is still in the result because translate() only looks the text up; the file name is
    // filled in by whoever shows the question.
    QCOMPARE(question(), u"Le fichier %1 existe déjà\nVoulez-vous l'écraser ?"_s);
    QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), u"Annuler"_s);

    // A localization of its own (the tests' catalogues) leaves Qt's texts to the application's.
    {
        // Its language is English while the application's is French. Neither creating it nor
        // destroying it at the end of the block may alter the application's translator, which is
        // why the text is compared inside the block and again after it.
        Localization own({u"en-US"_s});
        QCOMPARE(saveAs(), u"Enregistrer sous"_s);
    }
    QCOMPARE(saveAs(), u"Enregistrer sous"_s);

    localization->setPreferredLanguages({u"es-ES"_s});
    // Leaving French has to take the translator away again; otherwise the file dialogs would stay
    // French in an English interface. Spanish has no catalogue, so this is the switch to the
    // default.
    QVERIFY(!localization->toolkitTranslator());
    QCOMPARE(saveAs(), u"Save As"_s);
}

// Provides main() with an application object, which sendEvent(), qApp and the translation lookups
// above need. The include that follows brings in the moc output: the classes with Q_OBJECT are
// defined in this .cpp, so their generated code has to be compiled along with it.
QTEST_MAIN(TestLocalization)
#include "tst_localization.moc"
