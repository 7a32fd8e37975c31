// The application catalogue in English: one line per entry, in the order of ZELK_APP_TEXTS.
#include "app_localizations_en.h"

#include "l10n/plural.h"

using namespace Qt::StringLiterals;

namespace {

// "1 machine", "12 machines".
QString machines(int count) {
    // Both candidate texts are built before selectPlural picks one from the language tag and the
    // count, so the plural form is ready even when the singular is chosen. The helper serves the
    // bulk texts further down, where the counted noun stands inside a longer sentence.
    // clientMachineCount spells out the same two forms itself, so a change of the noun has to be
    // made there as well. The unnamed namespace keeps this function private to the file, which
    // lets the French catalogue define its own helper under the same name.
    return selectPlural(u"en"_s, count, u"1 machine"_s, QString::number(count) + u" machines"_s);
}

} // namespace

// Hands the base class the language code and one aggregate holding every text; the constructor
// body itself does nothing. The entries are designated initialisers, which C++ accepts only in the
// order the fields are declared, so a new entry goes at the place of its field. An entry left out
// would not stop the build by itself: its field would just get its default value. Texts that
// depend on values are lambdas without captures. They cannot reach the object, which is why each
// selectPlural call below repeats the "en" tag.
AppLocalizationsEn::AppLocalizationsEn()
    : AppLocalizations(
          u"en"_s,
          {
              // Workspace shell and sidebar
              .showMenu = u"Show menu"_s,
              .hideMenu = u"Hide menu"_s,
              .refresh = u"Refresh"_s,
              .deleteAction = u"Delete"_s,
              .dashboard = u"Dashboard"_s,
              .history = u"History"_s,
              .machineTypes = u"Machine Types"_s,
              .locations = u"Locations"_s,
              .reportSettings = u"Report Settings"_s,
              .company = u"Company"_s,
              .bin = u"Bin"_s,
              .about = u"About"_s,
              .logout = u"Logout"_s,
              .confirmLogout = u"Confirm logout"_s,
              .logoutConfirmMessage = u"Are you sure you want to logout?"_s,
              // Product
              .appTagline = u"Machine Fleet Management"_s,
              .appDescription = u"Desktop application for managing clients, machines and locations."_s,
              // Device activation
              .deviceActivation = u"Device Activation"_s,
              .startingActivation = u"Starting activation..."_s,
              .activationInstruction = u"Give this code to your administrator to activate this device."_s,
              .retrievingCredentials = u"Retrieving credentials..."_s,
              .activationSuccessful = u"Activation successful!"_s,
              .activationRejected = u"Activation rejected by administrator."_s,
              .activationExpired = u"Activation code expired."_s,
              // Connection failures
              .noNetworkTitle = u"No network connection"_s,
              .noNetworkMessage = u"Check your internet connection and try again."_s,
              .serverUnavailableTitle = u"Server unavailable"_s,
              .serverUnavailableMessage =
                  u"We're sorry, the server is temporarily unavailable. It will be back online very soon."_s,
              .connectionFailureSnackbar = u"The server is temporarily unavailable. Please try again."_s,
              // Start-up failure window
              .startupFailedTitle = u"Zelk Fleet could not start"_s,
              .configurationMissing = u"The packaged configuration file .env.prod is missing or empty."_s,
              .quit = u"Quit"_s,
              // Clients
              .phone = u"Phone"_s,
              // Clients list
              .newClient = u"New client"_s,
              .searchHint = u"Search..."_s,
              .noClients = u"No clients"_s,
              .noSearchResults = u"No results for this search"_s,
              .confirmDeletion = u"Confirm deletion"_s,
              .clientCreated = u"Client created"_s,
              .clientUpdated = u"Client updated"_s,
              .clientDeleted = u"Client deleted"_s,
              .discardChangesTitle = u"Discard changes?"_s,
              .discardChangesMessage = u"What you typed in the panel will be lost."_s,
              .discard = u"Discard"_s,
              // Client form and tabs
              .editClient = u"Edit client"_s,
              .information = u"Information"_s,
              .signatories = u"Signatories"_s,
              .clientNameLabel = u"Name *"_s,
              .clientNameHint = u"E.g.: Acme Corporation"_s,
              .emailHint = u"E.g.: contact@example.com"_s,
              .phoneHint = u"E.g.: +33612345678"_s,
              .address = u"Address"_s,
              .addressHint = u"E.g.: 123 Main Street, 75001 Paris"_s,
              .latitudeHint = u"E.g.: 48.8566"_s,
              .longitudeHint = u"E.g.: 2.3522"_s,
              .create = u"Create"_s,
              .update = u"Update"_s,
              .nameRequired = u"Name is required"_s,
              .discardFormChangesMessage = u"What you typed in the form will be lost."_s,
              .newLocation = u"New location"_s,
              .newLocationHint = u"E.g.: Main Hall"_s,
              .add = u"Add"_s,
              .noLocations = u"No locations"_s,
              .signatoryName = u"Name"_s,
              .signatoryNameHint = u"E.g.: John Doe"_s,
              .noSignatories = u"No signatories"_s,
              .locationExists = u"This location already exists"_s,
              .signatoryExists = u"A signatory with this name already exists for this client"_s,
              .locationAdded = u"Location added"_s,
              .signatoryAdded = u"Signatory added"_s,
              .locationDeleted = u"Location deleted"_s,
              .signatoryDeleted = u"Signatory deleted"_s,
              // Machine completion badges
              .locationMissing = u"Location missing"_s,
              .typeMissing = u"Type missing"_s,
              .duplicatesHeading = u"Duplicates:"_s,
              .applyActualSerial = u"Apply actual serial number"_s,
              .badgeClientDeleted = u"Client deleted"_s,
              .badgeLocationDeleted = u"Location deleted"_s,
              .badgeTypeDeleted = u"Type deleted"_s,
              // Machine types
              .existingTypes = u"Existing types"_s,
              .noMachineTypes = u"No machine types"_s,
              .newType = u"New type"_s,
              .editType = u"Edit type"_s,
              .typeNameHint = u"E.g.: Espresso, Grinder, etc."_s,
              .typeNameRequired = u"Type name is required"_s,
              .typeExists = u"This type already exists"_s,
              .typeAdded = u"Type added"_s,
              .typeUpdated = u"Type updated"_s,
              .typeDeleted = u"Type deleted"_s,
              // Machines list
              .newMachine = u"New machine"_s,
              .editMachine = u"Edit machine"_s,
              .noMachines = u"No machines"_s,
              .noFilterResults = u"No results for these filters"_s,
              .machineCreated = u"Machine created"_s,
              .machineUpdated = u"Machine updated"_s,
              .machineDeleted = u"Machine deleted"_s,
              .allEntries = u"All"_s,
              .noneEntry = u"None"_s,
              .serialKnown = u"I know the serial number"_s,
              .serialKnownSubtitle = u"Disable to generate a temporary identifier"_s,
              .serialNumberLabel = u"Serial Number *"_s,
              .serialNumberHint = u"E.g.: SN-001234"_s,
              .serialNumberRequired = u"Serial number is required"_s,
              .serialGenerated = u"Will be generated automatically"_s,
              .machineTypeLabel = u"Machine Type"_s,
              .clientRequired = u"Client is required"_s,
              .locationLabel = u"Location"_s,
              .clientLocationsHeading = u"-- Client locations --"_s,
              .commonLocationsHeading = u"-- Common locations --"_s,
              // Machine form
              .apply = u"Apply"_s,
              .serialNumberKnown = u"Serial number known"_s,
              .enterSerialNumber = u"Enter serial number"_s,
              .temporarySerialWillBeGenerated = u"A temporary serial will be generated"_s,
              .deletedReferencesTitle = u"Deleted references"_s,
              .deletedReferencesMessage = u"This machine references deleted items:"_s,
              .saveAnyway = u"Save anyway"_s,
              // Dashboard home
              .loadingError = u"Loading error"_s,
              .quickActions = u"Quick Actions"_s,
              // Generic site locations
              .genericLocationsTitle = u"Generic (all clients)"_s,
              .genericLocationsInfo = u"Locations listed here are shared across all clients."_s,
              .locationNameLabel = u"Name *"_s,
              .existingLocations = u"Existing locations"_s,
              // Employee report settings
              .technicianRosterNote =
                  u"Technicians are managed in Zelk Roster. Enable the toggle to automatically send visit reports to clients."_s,
              .noTechnicians = u"No technicians available"_s,
              .noTechniciansMatch = u"No technicians match your search"_s,
              // Company settings
              .companySettings = u"Company Settings"_s,
              .uploadLogo = u"Upload"_s,
              .removeLogo = u"Remove"_s,
              .companyName = u"Company name"_s,
              .companyEmail = u"Company email"_s,
              .save = u"Save"_s,
              .emailRequired = u"Email is required"_s,
              .logoTooLarge = u"Logo must be under 500 KB"_s,
              .companySettingsSaved = u"Company settings saved"_s,
              .logoFileEmpty = u"The image file is empty"_s,
              .logoNotAnImage = u"The file is not an image that can be read"_s,
              // Visit history
              .visitHistory = u"Visit History"_s,
              .technician = u"Technician"_s,
              .allMachinesEntry = u"All"_s,
              .fromDate = u"From"_s,
              .toDate = u"To"_s,
              .today = u"Today"_s,
              .thisWeek = u"This week"_s,
              .clear = u"Clear"_s,
              .noVisitsFound = u"No visits found"_s,
              .selectVisitHint = u"Select a visit to see its details"_s,
              .generalInformation = u"General Information"_s,
              .visitDate = u"Visit date"_s,
              .interventionType = u"Intervention type"_s,
              .nameLabel = u"Name"_s,
              .signatory = u"Signatory"_s,
              .machinesVisited = u"Machines visited"_s,
              .serialNumber = u"Serial number"_s,
              .remarks = u"Remarks"_s,
              .firstPage = u"First page"_s,
              .previousPage = u"Previous page"_s,
              .nextPage = u"Next page"_s,
              .lastPage = u"Last page"_s,
              .preview = u"Preview"_s,
              .saveAs = u"Save as..."_s,
              .noPdfReport = u"No PDF report available for this visit"_s,
              .noReportAvailable = u"No report available"_s,
              .downloadPdfReport = u"Download PDF report"_s,
              .downloading = u"Downloading..."_s,
              // Recycle bin
              .binInfo =
                  u"An item can only be permanently deleted once all technicians have updated their app "
                  u"since the item was deleted. If a technician no longer uses the app, delete their "
                  u"profile in Zelk Roster."_s,
              .binEmpty = u"The bin is empty"_s,
              .restore = u"Restore"_s,
              .deletePermanently = u"Delete permanently"_s,
              .restoreItemTitle = u"Restore item"_s,
              .permanentDeletionTitle = u"Permanent deletion"_s,
              .itemRestored = u"Item restored"_s,
              .itemPurged = u"Item permanently deleted"_s,
              .machinesDeletedWithItem = u"Machines deleted with this item"_s,
              // Panels and forms
              .saveInProgress = u"A save is running: wait for it to end"_s,
              // Short texts of the completion badges and form marks
              .badgeDuplicateSerial = u"Duplicate serial"_s,
              .badgeTemporarySerial = u"Temporary serial"_s,
              .badgeNoLocation = u"No location"_s,
              .badgeNoType = u"No type"_s,
              .badgeNoGps = u"No GPS"_s,
              .badgeNoPhone = u"No phone"_s,
              .badgeNoEmail = u"No email"_s,
              // Machines list: one change for several machines
              .selectAllShown = u"Select all shown"_s,
              .clearSelection = u"Clear selection"_s,
              .setMachineType = u"Set type"_s,
              .setMachineLocation = u"Set location"_s,
              .setMachineClient = u"Set client"_s,
              .changeMachinesTitle = u"Change machines"_s,
              .commonLocationsOnly =
                  u"These machines belong to different clients: only common locations are offered."_s,
              .bulkCancelling = u"Stopping after the request on its way..."_s,
              .closeResult = u"Close"_s,
              // Problem filters of the lists
              .problemDuplicateSerial = u"Duplicate serial"_s,
              .problemTemporarySerial = u"Temporary serial"_s,
              .problemUnassigned = u"Unassigned"_s,
              .problemNoLocation = u"Without location"_s,
              .problemNoType = u"Without type"_s,
              .problemGpsMissing = u"GPS missing"_s,
              .problemIncompleteContact = u"Incomplete contact info"_s,
              .removeFilter = u"Remove filter"_s,
              // Go to anything (Ctrl+K)
              .quickFindHint = u"Find a client or a machine"_s,
              .quickFindLoading = u"Loading the clients and machines…"_s,
              .quickFindFailed = u"The clients and machines could not be loaded"_s,
              .quickFindNothing = u"Nothing found"_s,
              .quickFindNoClient = u"No client"_s,
              .quickFindKeys = u"Up and Down to choose, Enter to open, Escape to close"_s,
              // Sorting the lists
              .sortBy = u"Sort by"_s,
              .sortDefault = u"Default order"_s,
              .sortCustomerId = u"Customer ID"_s,
              .sortProblems = u"Problems"_s,
              .sortAscending = u"Ascending"_s,
              .sortDescending = u"Descending"_s,
              // Links between screens
              .machinesNotLoaded = u"Machines could not be loaded"_s,
              .lastVisits = u"Last visits"_s,
              .allVisits = u"All visits"_s,
              .noVisitsYet = u"No visits yet"_s,
              .visitsNotLoaded = u"Visits could not be loaded"_s,
              .machineVisits = u"Visits of this machine"_s,
              .back = u"Back"_s,
              // Exporting a list
              .exportCancelled = u"Export cancelled: no file was written"_s,
              .exportFolderMissing = u"the folder does not exist"_s,
              .exportCannotCreate = u"the file cannot be created there"_s,
              .exportWriteFailed = u"writing the file failed (the disk may be full)"_s,
              .exportTooManyRows = u"too many rows for a workbook"_s,
              .exportList = u"Export..."_s,
              .exportWorkbookFilter = u"Excel workbook (*.xlsx)"_s,
              .exportCsvFilter = u"CSV, comma-separated (*.csv)"_s,
              .exporting = u"Exporting…"_s,
              .cancelExport = u"Cancel export"_s,
              .visitsFileName = u"Visits"_s,
              .columnPendingSerial = u"Pending serial"_s,
              .columnDateTime = u"Date and time"_s,
              .columnSerialNumbers = u"Serial numbers"_s,
              .columnInterventionTypes = u"Intervention types"_s,
              .columnReport = u"Report"_s,
              .yes = u"Yes"_s,
              .no = u"No"_s,
              // Texts built from values
              .errorMessage = [](const QString &text) -> QString { return u"Error: "_s + text; },
              .migrationFailed = [](const QString &detail) -> QString {
                  // The detail goes last, after the colon, and is inserted as received. It is not
                  // translated here, so the sentence can end in whatever language and punctuation
                  // the caller supplies.
                  return u"Updating the local data failed: "_s + detail;
              },
              .credentialStoreFailed = [](const QString &detail) -> QString {
                  // Works like migrationFailed: a fixed sentence, a colon, then the caller's
                  // detail unchanged. An empty detail leaves the text ending in a colon and a
                  // space.
                  return u"The protected credential store could not be opened: "_s + detail;
              },
              .deleteClientConfirmation = [](const QString &name) -> QString {
                  // The name sits between escaped double quotes so that it stands apart from the
                  // sentence. The two newlines put an empty line between the question and the
                  // warning about the machines and signatories that go with the client. For the
                  // name Acme the first part reads: Are you sure you want to delete the client
                  // "Acme"?
                  return u"Are you sure you want to delete the client \""_s + name +
                         u"\"?\n\nThis will also delete all associated machines and signatories."_s;
              },
              // Client form and tabs
              .clientDuplicate = [](const QString &name) -> QString {
                  // Joining with + instead of filling a placeholder through arg() means that a
                  // name containing a sequence such as %1 is shown exactly as it is. The same
                  // holds for the other texts here that insert a name.
                  return u"A client \""_s + name + u"\" already exists with this identifier"_s;
              },
              .invalidLatitude = [](const QString &text) -> QString {
                  // Repeats the text that was refused, so the user can see what was read. With the
                  // text 48,85 the result is: The latitude "48,85" is not a number (decimals are
                  // written with a point). The part in brackets matters to people used to a
                  // decimal comma, and it agrees with the example in latitudeHint.
                  return u"The latitude \""_s + text +
                         u"\" is not a number (decimals are written with a point)"_s;
              },
              .invalidLongitude = [](const QString &text) -> QString {
                  // Same wording as invalidLatitude apart from the name of the coordinate. The two
                  // are separate entries so that the message tells which field to correct; keep
                  // their explanations in step.
                  return u"The longitude \""_s + text +
                         u"\" is not a number (decimals are written with a point)"_s;
              },
              .deleteLocationConfirmation = [](const QString &name) -> QString {
                  // Unlike deleteClientConfirmation, this question carries no warning about other
                  // records. The closing quote and the question mark are one literal, so no space
                  // can slip between them.
                  return u"Are you sure you want to delete the location \""_s + name + u"\"?"_s;
              },
              .deleteSignatoryConfirmation = [](const QString &name) -> QString {
                  // Takes the signatory's name alone; the client it belongs to is not mentioned,
                  // so a caller that needs to show the client has to do so elsewhere.
                  return u"Are you sure you want to delete the signatory \""_s + name + u"\"?"_s;
              },
              // Machine types
              .deleteTypeConfirmation = [](const QString &name) -> QString {
                  // An empty name would still give a complete sentence with an empty pair of
                  // quotes, because nothing here tests the value.
                  return u"Are you sure you want to delete the type \""_s + name + u"\"?"_s;
              },
              // Machines list
              .deleteMachineConfirmation = [](const QString &serial) -> QString {
                  // A machine is identified by its serial here, not by a name. With SN-001234 the
                  // question ends in: the machine "SN-001234"?
                  return u"Are you sure you want to delete the machine \""_s + serial + u"\"?"_s;
              },
              // Machine form
              .pendingSerial = [](const QString &serial) -> QString {
                  // The serial follows the label without quotes, unlike in the delete questions,
                  // because it ends the text and needs no closing mark.
                  return u"Pending serial: "_s + serial;
              },
              .deletedReference = [](const QString &label, const QString &name) -> QString {
                  // Builds one entry about a deleted item from a label that is already translated
                  // and the item's name. The label Location and the name Main Hall give "Location:
                  // Main Hall (deleted)". No line break is added, so a caller that shows several
                  // of these has to separate them itself.
                  return label + u": "_s + name + u" (deleted)"_s;
              },
              // Dashboard home: the singular writes its own digit, the plural follows the count.
              .duplicateSerialsBadge = [](int count) -> QString {
                  // Whole phrases are passed, not just an ending, so a translator can change any
                  // word between the two forms. A count of 4 gives "4 duplicate serials".
                  return selectPlural(u"en"_s, count, u"1 duplicate serial"_s,
                                      QString::number(count) + u" duplicate serials"_s);
              },
              .temporarySerialsBadge = [](int count) -> QString {
                  // The adjective stays the same in English and just the noun takes an s: "1
                  // temporary serial" against "3 temporary serials". The French entry has to
                  // change both words.
                  return selectPlural(u"en"_s, count, u"1 temporary serial"_s,
                                      QString::number(count) + u" temporary serials"_s);
              },
              .unassignedMachinesBadge = [](int count) -> QString {
                  // QString::number writes plain digits without group separators, so 1200 gives
                  // "1200 unassigned machines" and not "1,200". This applies to the other counts
                  // in this catalogue too.
                  return selectPlural(u"en"_s, count, u"1 unassigned machine"_s,
                                      QString::number(count) + u" unassigned machines"_s);
              },
              .machinesWithoutLocationBadge = [](int count) -> QString {
                  // The plural s falls inside the phrase, before "without location", so it cannot
                  // be added at the end of a shared text. A count of 2 gives "2 machines without
                  // location".
                  return selectPlural(u"en"_s, count, u"1 machine without location"_s,
                                      QString::number(count) + u" machines without location"_s);
              },
              .machinesWithoutTypeBadge = [](int count) -> QString {
                  // Kept apart from machinesWithoutLocationBadge although just the last word
                  // differs, so that each phrase can be translated as a whole.
                  return selectPlural(u"en"_s, count, u"1 machine without type"_s,
                                      QString::number(count) + u" machines without type"_s);
              },
              .clientsGpsMissingBadge = [](int count) -> QString {
                  // The count applies to the clients, so the words after the colon are the same in
                  // both forms: "1 client: GPS missing" and "5 clients: GPS missing".
                  return selectPlural(u"en"_s, count, u"1 client: GPS missing"_s,
                                      QString::number(count) + u" clients: GPS missing"_s);
              },
              .clientsIncompleteContactBadge = [](int count) -> QString {
                  // As in clientsGpsMissingBadge, the noun before the colon follows the count and
                  // the description after it is fixed. A count of 2 gives "2 clients: incomplete
                  // contact info".
                  return selectPlural(u"en"_s, count, u"1 client: incomplete contact info"_s,
                                      QString::number(count) + u" clients: incomplete contact info"_s);
              },
              // Visit history and reports
              .visitCount = [](int total) -> QString {
                  // Zero is answered with words before a number is formatted, so an empty result
                  // reads "No visits" and not "0 visits".
                  if (total == 0)
                      return u"No visits"_s;
                  // Chooses the form directly instead of calling selectPlural, which is enough for
                  // English once zero has been dealt with: 1 gives "1 visit" and 25 gives "25
                  // visits".
                  return total == 1 ? u"1 visit"_s : QString::number(total) + u" visits"_s;
              },
              .pageOf = [](int page, int pages) -> QString {
                  // Both numbers are printed as passed, with no offset added. The caller therefore
                  // has to pass a page counted from one: 1 and 5 give "Page 1 of 5", while an
                  // index counted from zero would show "Page 0 of 5".
                  return u"Page "_s + QString::number(page) + u" of "_s + QString::number(pages);
              },
              .reportSaved = [](const QString &path) -> QString { return u"Report saved: "_s + path; },
              .visitOf = [](const QString &date) -> QString { return u"Visit of "_s + date; },
              // Recycle bin
              .deletedOn = [](const QString &time) -> QString { return u"Deleted on "_s + time; },
              .restoreItemConfirmation = [](const QString &name) -> QString {
                  // A short question without a warning, in contrast to purgeWarning, which tells
                  // the user that the step cannot be undone.
                  return u"Restore \""_s + name + u"\"?"_s;
              },
              .purgeWarning = [](qint64 count) -> QString {
                  // With nothing left that refers to the item there is no link to speak of, so the
                  // general warning is enough. The test is "below 1" rather than "equal to 0", so
                  // a negative count also ends here and is not printed.
                  if (count < 1)
                      return u"This action is irreversible. Are you sure?"_s;
                  // Reached with a count of at least 1; a count of 3 starts the text with "3 items
                  // still reference this entity." The two literals after the number are joined by
                  // the compiler before the _s suffix applies to the whole, so the space at the
                  // end of the first one is what separates the sentences.
                  return QString::number(count) +
                         u" items still reference this entity. Permanent deletion will remove these links. "
                         u"This action is irreversible."_s;
              },
              // Company settings
              .logoTooManyPixels = [](int width, int height, int maxMegapixels) -> QString {
                  // The order is width, height, limit, and the escape between the sizes is the
                  // multiplication sign. With 8000, 6000 and 40 the text reads "The image is too
                  // large: 8000 × 6000 pixels (40 megapixels at most)". The pixel limit comes from
                  // the caller, whereas logoTooLarge has its 500 KB written into the text, so a
                  // change of that size limit means editing the entry in both catalogues.
                  return u"The image is too large: "_s + QString::number(width) + u" \u00d7 "_s +
                         QString::number(height) + u" pixels ("_s + QString::number(maxMegapixels) +
                         u" megapixels at most)"_s;
              },
              // Machines list: one change for several machines
              .machinesSelected = [](int count, int hidden) -> QString {
                  // "selected" has no plural form in English, so this part needs no selectPlural;
                  // the French entry does.
                  const QString picked = QString::number(count) + u" selected"_s;
                  // The bracket appears just when something is hidden: 5 and 2 give "5 selected (2
                  // hidden)", 5 and 0 give "5 selected". The hidden number is printed beside the
                  // count and not subtracted from it, so the caller decides whether the first
                  // number includes the second.
                  return hidden > 0 ? picked + u" ("_s + QString::number(hidden) + u" hidden)"_s : picked;
              },
              .bulkTypeConfirmation = [](int count, const QString &name) -> QString {
                  // machines() supplies the number and its noun together, so the sentence around
                  // it stays the same for one machine or many. With 3 and Espresso the result is:
                  // Set the type of 3 machines to "Espresso"?
                  return u"Set the type of "_s + machines(count) + u" to \""_s + name + u"\"?"_s;
              },
              .bulkLocationConfirmation = [](int count, const QString &name) -> QString {
                  // The parameters are the count and then the name, as in the other two bulk
                  // questions that take a name. The order belongs to the call, not to the wording,
                  // and French places the two values the other way round in its text.
                  return u"Set the location of "_s + machines(count) + u" to \""_s + name + u"\"?"_s;
              },
              .bulkClientConfirmation = [](int count, const QString &name) -> QString {
                  // With 1 and Acme this gives: Set the client of 1 machine to "Acme"? The
                  // possible loss of locations is not mentioned here; bulkLocationsCleared is the
                  // separate text for that.
                  return u"Set the client of "_s + machines(count) + u" to \""_s + name + u"\"?"_s;
              },
              .bulkDeleteConfirmation = [](int count) -> QString {
                  // Names the number of machines but no serials, so the count is the sole detail
                  // this text gives for checking the choice. For 12 it reads "Delete 12 machines?"
                  return u"Delete "_s + machines(count) + u"?"_s;
              },
              .bulkLocationsCleared = [](int count) -> QString {
                  // machines() is not enough here because the verb and the possessive change along
                  // with the noun: "1 machine loses its location" but "4 machines lose their
                  // location". Both full sentences are therefore written out, and an edit to one
                  // has to be repeated in the other.
                  return selectPlural(
                      u"en"_s, count, u"1 machine loses its location, which belongs to another client."_s,
                      QString::number(count) +
                          u" machines lose their location, which belongs to another client."_s);
              },
              .bulkProgress = [](int done, int total) -> QString {
                  // There is no noun, so no plural has to be chosen: 3 and 10 give "3 of 10".
                  // Neither value is checked against the other.
                  return QString::number(done) + u" of "_s + QString::number(total);
              },
              .bulkUpdatedResult = [](int succeeded, int total) -> QString {
                  // The noun follows the total, not the number that succeeded, because in English
                  // it stands after "of". One success out of three gives "1 of 3 machines
                  // updated", and one out of one gives "1 of 1 machine updated". Passing succeeded
                  // to machines() would break that agreement.
                  return QString::number(succeeded) + u" of "_s + machines(total) + u" updated"_s;
              },
              .bulkDeletedResult = [](int succeeded, int total) -> QString {
                  // Same rule as bulkUpdatedResult, with the noun tied to the total: 2 out of 5
                  // gives "2 of 5 machines deleted".
                  return QString::number(succeeded) + u" of "_s + machines(total) + u" deleted"_s;
              },
              .bulkNotSent = [](int count) -> QString {
                  // Counts the machines for which no request went out, as a separate text from the
                  // results above. For 4 it reads "Cancelled: 4 machines not sent".
                  return u"Cancelled: "_s + machines(count) + u" not sent"_s;
              },
              .bulkFailure = [](const QString &serial, const QString &reason) -> QString {
                  // Pairs one machine with its reason, with the serial first so that the failures
                  // can be told apart. The reason is appended unchanged, so it has to be readable
                  // on its own.
                  return serial + u": "_s + reason;
              },
              // Go to anything
              .quickFindMoreClients = [](int count) -> QString {
                  // The count is the number left over, as the word "more" shows, not the full
                  // number of matches. A caller that has 20 matches and shows 8 of them would pass
                  // 12 to get "12 more clients".
                  return selectPlural(u"en"_s, count, u"1 more client"_s,
                                      QString::number(count) + u" more clients"_s);
              },
              .quickFindMoreMachines = [](int count) -> QString {
                  // Counterpart of quickFindMoreClients with its own noun; the two are separate
                  // entries because the words around a noun can vary with it in other languages.
                  return selectPlural(u"en"_s, count, u"1 more machine"_s,
                                      QString::number(count) + u" more machines"_s);
              },
              // Links between screens
              .clientMachineCount = [](int count) -> QString {
                  // Zero has its own wording, the same as the noMachines text, so the two have to
                  // be changed together if they are to keep matching.
                  if (count == 0)
                      return u"No machines"_s;
                  // From here the count is not zero, so the choice is between "1 machine" and a
                  // plural such as "7 machines".
                  return selectPlural(u"en"_s, count, u"1 machine"_s,
                                      QString::number(count) + u" machines"_s);
              },
              // Exporting a list
              .exportFailed = [](const QString &fileName, const QString &reason) -> QString {
                  // The reason completes the sentence after the colon. exportFolderMissing,
                  // exportCannotCreate, exportWriteFailed and exportTooManyRows start in lower
                  // case and carry no full stop for that purpose: "Could not export Visits.xlsx:
                  // the folder does not exist". A new reason text should follow the same style.
                  return u"Could not export "_s + fileName + u": "_s + reason;
              },
              .exportDone = [](qint64 rows, const QString &fileName) -> QString {
                  // selectPlural settles just the part before the file name, and the name is added
                  // once after the call, whichever form was picked. Both forms therefore need
                  // their trailing space. With 250 rows and Visits.csv the text is "250 rows
                  // exported to Visits.csv".
                  return selectPlural(u"en"_s, rows, u"1 row exported to "_s,
                                      QString::number(rows) + u" rows exported to "_s) +
                         fileName;
              },
          }) {}
