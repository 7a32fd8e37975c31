/*
 * Holds the application's texts in one language and offers them to C++ and QML through one
 * read-only object. The list of fixed texts is a macro expanded three times, into the fields of
 * the text table, into constant QML properties and into their getters, so that the three always
 * carry the same names. Texts built from values take a second path: an invokable hands its
 * arguments to the function of the same name in the table and returns the string it builds. A
 * catalogue comes from load, which throws for an unsupported language; isSupported answers that
 * question beforehand. Language code and table are fixed at construction, so another language
 * needs another object.
 */
#pragma once
// The application's string catalogue, with one implementation per language
// (app_localizations_en.cpp, app_localizations_fr.cpp) holding exactly the same entries.
// QML reads fixed texts as constant properties (L10n.app.dashboard) and calls the invokables for
// texts built from values (L10n.app.errorMessage(text)). Texts that read the same in both
// languages ("Clients", "Machines", "Zelk Fleet", ...) have no entry.
//
// A new fixed text: its name in ZELK_APP_TEXTS below, then one line in each language's table.
// A new text built from values: a CatalogueFunction field in AppTexts, its invokable below, then
// one line in each language's table.

#include "l10n/catalogue_text.h"
#include "l10n/unsupported_locale_error.h"

#include <QLocale>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <memory>

// Every fixed text of the application catalogue, by entry name.
#define ZELK_APP_TEXTS(X)                                                                                    \
    /* Workspace shell and sidebar */                                                                        \
    X(showMenu)                                                                                              \
    X(hideMenu)                                                                                              \
    X(refresh)                                                                                               \
    X(deleteAction)                                                                                          \
    X(dashboard)                                                                                             \
    X(history)                                                                                               \
    X(machineTypes)                                                                                          \
    X(locations)                                                                                             \
    X(reportSettings)                                                                                        \
    X(company)                                                                                               \
    X(bin)                                                                                                   \
    X(about)                                                                                                 \
    X(logout)                                                                                                \
    X(confirmLogout)                                                                                         \
    X(logoutConfirmMessage)                                                                                  \
    /* Product */                                                                                            \
    X(appTagline)                                                                                            \
    X(appDescription)                                                                                        \
    /* Device activation */                                                                                  \
    X(deviceActivation)                                                                                      \
    X(startingActivation)                                                                                    \
    X(activationInstruction)                                                                                 \
    X(retrievingCredentials)                                                                                 \
    X(activationSuccessful)                                                                                  \
    X(activationRejected)                                                                                    \
    X(activationExpired)                                                                                     \
    /* Connection failures */                                                                                \
    X(noNetworkTitle)                                                                                        \
    X(noNetworkMessage)                                                                                      \
    X(serverUnavailableTitle)                                                                                \
    X(serverUnavailableMessage)                                                                              \
    X(connectionFailureSnackbar)                                                                             \
    /* Start-up failure window */                                                                            \
    X(startupFailedTitle)                                                                                    \
    X(configurationMissing)                                                                                  \
    X(quit)                                                                                                  \
    /* Clients: completion issues, client form */                                                            \
    X(phone)                                                                                                 \
    /* Clients list */                                                                                       \
    X(newClient)                                                                                             \
    X(searchHint)                                                                                            \
    X(noClients)                                                                                             \
    X(noSearchResults)                                                                                       \
    X(confirmDeletion)                                                                                       \
    X(clientCreated)                                                                                         \
    X(clientUpdated)                                                                                         \
    X(clientDeleted)                                                                                         \
    X(discardChangesTitle)                                                                                   \
    X(discardChangesMessage)                                                                                 \
    X(discard)                                                                                               \
    /* Client form and tabs */                                                                               \
    X(editClient)                                                                                            \
    X(information)                                                                                           \
    X(signatories)                                                                                           \
    X(clientNameLabel)                                                                                       \
    X(clientNameHint)                                                                                        \
    X(emailHint)                                                                                             \
    X(phoneHint)                                                                                             \
    X(address)                                                                                               \
    X(addressHint)                                                                                           \
    X(latitudeHint)                                                                                          \
    X(longitudeHint)                                                                                         \
    X(create)                                                                                                \
    X(update)                                                                                                \
    X(nameRequired)                                                                                          \
    X(discardFormChangesMessage)                                                                             \
    X(newLocation)                                                                                           \
    X(newLocationHint)                                                                                       \
    X(add)                                                                                                   \
    X(noLocations)                                                                                           \
    X(signatoryName)                                                                                         \
    X(signatoryNameHint)                                                                                     \
    X(noSignatories)                                                                                         \
    X(locationExists)                                                                                        \
    X(signatoryExists)                                                                                       \
    X(locationAdded)                                                                                         \
    X(signatoryAdded)                                                                                        \
    X(locationDeleted)                                                                                       \
    X(signatoryDeleted)                                                                                      \
    /* Machine completion badges */                                                                          \
    X(locationMissing)                                                                                       \
    X(typeMissing)                                                                                           \
    X(duplicatesHeading)                                                                                     \
    X(applyActualSerial)                                                                                     \
    X(badgeClientDeleted)                                                                                    \
    X(badgeLocationDeleted)                                                                                  \
    X(badgeTypeDeleted)                                                                                      \
    /* Machine types */                                                                                      \
    X(existingTypes)                                                                                         \
    X(noMachineTypes)                                                                                        \
    X(newType)                                                                                               \
    X(editType)                                                                                              \
    X(typeNameHint)                                                                                          \
    X(typeNameRequired)                                                                                      \
    X(typeExists)                                                                                            \
    X(typeAdded)                                                                                             \
    X(typeUpdated)                                                                                           \
    X(typeDeleted)                                                                                           \
    /* Machines list */                                                                                      \
    X(newMachine)                                                                                            \
    X(editMachine)                                                                                           \
    X(noMachines)                                                                                            \
    X(noFilterResults)                                                                                       \
    X(machineCreated)                                                                                        \
    X(machineUpdated)                                                                                        \
    X(machineDeleted)                                                                                        \
    X(allEntries)                                                                                            \
    X(noneEntry)                                                                                             \
    X(serialKnown)                                                                                           \
    X(serialKnownSubtitle)                                                                                   \
    X(serialNumberLabel)                                                                                     \
    X(serialNumberHint)                                                                                      \
    X(serialNumberRequired)                                                                                  \
    X(serialGenerated)                                                                                       \
    X(machineTypeLabel)                                                                                      \
    X(clientRequired)                                                                                        \
    X(locationLabel)                                                                                         \
    X(clientLocationsHeading)                                                                                \
    X(commonLocationsHeading)                                                                                \
    /* Machine form */                                                                                       \
    X(apply)                                                                                                 \
    X(serialNumberKnown)                                                                                     \
    X(enterSerialNumber)                                                                                     \
    X(temporarySerialWillBeGenerated)                                                                        \
    X(deletedReferencesTitle)                                                                                \
    X(deletedReferencesMessage)                                                                              \
    X(saveAnyway)                                                                                            \
    /* Dashboard home */                                                                                     \
    X(loadingError)                                                                                          \
    X(quickActions)                                                                                          \
    /* Generic site locations */                                                                             \
    X(genericLocationsTitle)                                                                                 \
    X(genericLocationsInfo)                                                                                  \
    X(locationNameLabel)                                                                                     \
    X(existingLocations)                                                                                     \
    /* Employee report settings */                                                                           \
    X(technicianRosterNote)                                                                                  \
    X(noTechnicians)                                                                                         \
    X(noTechniciansMatch)                                                                                    \
    /* Company settings */                                                                                   \
    X(companySettings)                                                                                       \
    X(uploadLogo)                                                                                            \
    X(removeLogo)                                                                                            \
    X(companyName)                                                                                           \
    X(companyEmail)                                                                                          \
    X(save)                                                                                                  \
    X(emailRequired)                                                                                         \
    X(logoTooLarge)                                                                                          \
    X(companySettingsSaved)                                                                                  \
    X(logoFileEmpty)                                                                                         \
    X(logoNotAnImage)                                                                                        \
    /* Visit history */                                                                                      \
    X(visitHistory)                                                                                          \
    X(technician)                                                                                            \
    X(allMachinesEntry)                                                                                      \
    X(fromDate)                                                                                              \
    X(toDate)                                                                                                \
    X(today)                                                                                                 \
    X(thisWeek)                                                                                              \
    X(clear)                                                                                                 \
    X(noVisitsFound)                                                                                         \
    X(selectVisitHint)                                                                                       \
    X(generalInformation)                                                                                    \
    X(visitDate)                                                                                             \
    X(interventionType)                                                                                      \
    X(nameLabel)                                                                                             \
    X(signatory)                                                                                             \
    X(machinesVisited)                                                                                       \
    X(serialNumber)                                                                                          \
    X(remarks)                                                                                               \
    X(firstPage)                                                                                             \
    X(previousPage)                                                                                          \
    X(nextPage)                                                                                              \
    X(lastPage)                                                                                              \
    /* Visit reports and the visit page */                                                                   \
    X(preview)                                                                                               \
    X(saveAs)                                                                                                \
    X(noPdfReport)                                                                                           \
    X(noReportAvailable)                                                                                     \
    X(downloadPdfReport)                                                                                     \
    X(downloading)                                                                                           \
    /* Recycle bin */                                                                                        \
    X(binInfo)                                                                                               \
    X(binEmpty)                                                                                              \
    X(restore)                                                                                               \
    X(deletePermanently)                                                                                     \
    X(restoreItemTitle)                                                                                      \
    X(permanentDeletionTitle)                                                                                \
    X(itemRestored)                                                                                          \
    X(itemPurged)                                                                                            \
    X(machinesDeletedWithItem)                                                                               \
    /* Panels and forms */                                                                                   \
    X(saveInProgress)                                                                                        \
    /* Short texts of the completion badges and of the form fields they mark */                              \
    X(badgeDuplicateSerial)                                                                                  \
    X(badgeTemporarySerial)                                                                                  \
    X(badgeNoLocation)                                                                                       \
    X(badgeNoType)                                                                                           \
    X(badgeNoGps)                                                                                            \
    X(badgeNoPhone)                                                                                          \
    X(badgeNoEmail)                                                                                          \
    /* Machines list: one change for several machines */                                                     \
    X(selectAllShown)                                                                                        \
    X(clearSelection)                                                                                        \
    X(setMachineType)                                                                                        \
    X(setMachineLocation)                                                                                    \
    X(setMachineClient)                                                                                      \
    X(changeMachinesTitle)                                                                                   \
    X(commonLocationsOnly)                                                                                   \
    X(bulkCancelling)                                                                                        \
    X(closeResult)                                                                                           \
    /* Problem filters of the lists: the chip of each problem, its remove button */                          \
    X(problemDuplicateSerial)                                                                                \
    X(problemTemporarySerial)                                                                                \
    X(problemUnassigned)                                                                                     \
    X(problemNoLocation)                                                                                     \
    X(problemNoType)                                                                                         \
    X(problemGpsMissing)                                                                                     \
    X(problemIncompleteContact)                                                                              \
    X(removeFilter)                                                                                          \
    /* Go to anything (Ctrl+K) */                                                                            \
    X(quickFindHint)                                                                                         \
    X(quickFindLoading)                                                                                      \
    X(quickFindFailed)                                                                                       \
    X(quickFindNothing)                                                                                      \
    X(quickFindNoClient)                                                                                     \
    X(quickFindKeys)                                                                                         \
    /* Sorting the lists */                                                                                  \
    X(sortBy)                                                                                                \
    X(sortDefault)                                                                                           \
    X(sortCustomerId)                                                                                        \
    X(sortProblems)                                                                                          \
    X(sortAscending)                                                                                         \
    X(sortDescending)                                                                                        \
    /* Links between screens */                                                                              \
    X(machinesNotLoaded)                                                                                     \
    X(lastVisits)                                                                                            \
    X(allVisits)                                                                                             \
    X(noVisitsYet)                                                                                           \
    X(visitsNotLoaded)                                                                                       \
    X(machineVisits)                                                                                         \
    X(back)                                                                                                  \
    /* Exporting a list to a spreadsheet file: a cancel, and the reasons of a failure */                     \
    X(exportCancelled)                                                                                       \
    X(exportFolderMissing)                                                                                   \
    X(exportCannotCreate)                                                                                    \
    X(exportWriteFailed)                                                                                     \
    X(exportTooManyRows)                                                                                     \
    /* Exporting a list: the action, the save dialog's file types, the progress, a file name */              \
    X(exportList)                                                                                            \
    X(exportWorkbookFilter)                                                                                  \
    X(exportCsvFilter)                                                                                       \
    X(exporting)                                                                                             \
    X(cancelExport)                                                                                          \
    X(visitsFileName)                                                                                        \
    /* Exporting a list: column headers without another text, a report's yes or no */                        \
    X(columnPendingSerial)                                                                                   \
    X(columnDateTime)                                                                                        \
    X(columnSerialNumbers)                                                                                   \
    X(columnInterventionTypes)                                                                               \
    X(columnReport)                                                                                          \
    X(yes)                                                                                                   \
    X(no)

// One language's texts.
struct AppTexts {
    // Turns the list into one field per entry, placed before the function fields below. An entry
    // name becomes a C++ member, so it must be unique among all the fields here and cannot be a
    // keyword such as delete. The headings inside ZELK_APP_TEXTS have to stay block comments: the
    // backslashes join its lines into one before comments are removed, so a heading begun with two
    // slashes would swallow every entry after it.
    ZELK_APP_TEXTS(ZELK_CATALOGUE_TEXT_FIELD)

    // Texts built from values
    // The failure snackbar and error views: "Error: " followed by the error's text form.
    CatalogueFunction<QString(const QString &)> errorMessage;
    // Start-up failure window: the local migrations failed with detail.
    CatalogueFunction<QString(const QString &)> migrationFailed;
    // Start-up failure window: the credential store failed with detail.
    CatalogueFunction<QString(const QString &)> credentialStoreFailed;
    // Clients list: the question asked before deleting the client of that name.
    CatalogueFunction<QString(const QString &)> deleteClientConfirmation;
    // Client form: the name's error text while it would duplicate the client of that name.
    CatalogueFunction<QString(const QString &)> clientDuplicate;
    // Client form: a latitude or longitude text that is no decimal number, refused before saving.
    CatalogueFunction<QString(const QString &)> invalidLatitude;
    // Takes the text and not a double, because what it reports could not be read as a number. It
    // is a function of its own, not a shared one with the field's name put in, so that each
    // language can word the whole sentence for its field.
    CatalogueFunction<QString(const QString &)> invalidLongitude;
    // Locations and signatories tabs: the question asked before deleting the entry of that name.
    CatalogueFunction<QString(const QString &)> deleteLocationConfirmation;
    // Has the same signature as deleteLocationConfirmation above, so the compiler cannot notice
    // two functions stored in each other's place. After a change to either, check that each
    // language's table still puts the right question under the right name.
    CatalogueFunction<QString(const QString &)> deleteSignatoryConfirmation;
    // Machine types: the question asked before deleting the type of that name.
    CatalogueFunction<QString(const QString &)> deleteTypeConfirmation;
    // Machines list: the question asked before deleting the machine of that serial number.
    CatalogueFunction<QString(const QString &)> deleteMachineConfirmation;
    // Machine form: the pending-serial banner's text for that serial.
    CatalogueFunction<QString(const QString &)> pendingSerial;
    // Machine form: one line of the deleted-references dialog, the field's label and the
    // deleted item's name ("Client *: Acme (deleted)").
    CatalogueFunction<QString(const QString &, const QString &)> deletedReference;
    // Dashboard home: the badge texts for a count of 1 or more, singular or plural by the
    // catalogue's plural rule.
    CatalogueFunction<QString(int)> duplicateSerialsBadge;
    // Number and noun form one text here, because the noun changes with the count: 1 needs the
    // singular and 2 the plural. Joining a number to a fixed text in QML could not follow that
    // rule in both languages.
    CatalogueFunction<QString(int)> temporarySerialsBadge;
    // The count starts at 1 for a reason that shows at 0: English uses the plural there and French
    // the singular. Whoever shows the badge leaves it out at 0, since nothing in this table
    // suppresses it.
    CatalogueFunction<QString(int)> unassignedMachinesBadge;
    // Counts machines, not locations. The fixed texts locationMissing, badgeNoLocation and
    // problemNoLocation carry no number and are separate entries, so a change of wording here does
    // not reach them.
    CatalogueFunction<QString(int)> machinesWithoutLocationBadge;
    // Seven badge functions share the signature int to QString. Exchanging two of them in a table
    // compiles and shows a correct number with the wrong words, so compare the names when a line
    // is moved.
    CatalogueFunction<QString(int)> machinesWithoutTypeBadge;
    // From here the count is of clients and no longer of machines, so the plural noun differs from
    // that of the five badges before. A table line copied from one of those needs its noun changed
    // as well as its ending.
    CatalogueFunction<QString(int)> clientsGpsMissingBadge;
    // Receives one number for the whole badge. It cannot tell a missing phone number from a
    // missing email address; the texts that name one of them are the fixed entries badgeNoPhone
    // and badgeNoEmail.
    CatalogueFunction<QString(int)> clientsIncompleteContactBadge;
    // Visit history: the number of matching visits ("No visits", "1 visit", "2 visits").
    CatalogueFunction<QString(int)> visitCount;
    // Visit history: the pagination bar's text for a page of a number of pages.
    CatalogueFunction<QString(int, int)> pageOf;
    // Visit reports: the message after a report was written to that path.
    CatalogueFunction<QString(const QString &)> reportSaved;
    // Visit page: the title for a visit date already formatted (DD/MM/YYYY).
    CatalogueFunction<QString(const QString &)> visitOf;
    // Recycle bin: "Deleted on " and the formatted deletion time; the question asked before
    // restoring the item of that name; the warning asked before a purge, by the number of active
    // records still referring to the item (below 1: the short warning).
    CatalogueFunction<QString(const QString &)> deletedOn;
    // Receives the name alone, not the kind of the item. The wording therefore has to fit whatever
    // the bin can hold, and a question that names the kind would need a second parameter here, in
    // the invokable and in both tables.
    CatalogueFunction<QString(const QString &)> restoreItemConfirmation;
    // The count chooses between more than singular and plural: 0 or less takes the short warning,
    // 1 and above the one about records that still refer to the item. An implementation has to
    // test for the short case before it applies the plural rule, or 0 would be announced as a
    // number of references.
    CatalogueFunction<QString(qint64)> purgeWarning;
    // Company settings: why an image of that width and height in pixels cannot be the logo,
    // with the limit in megapixels.
    CatalogueFunction<QString(int, int, int)> logoTooManyPixels;
    // Machines list, one change for several machines: how many are picked and how many of them
    // the filters hide; the questions before a change (the count, then the chosen name); how many
    // lose a location of another client; the progress; the result; one failure's line.
    CatalogueFunction<QString(int, int)> machinesSelected;
    // The count is the number of machines to change and the text is the chosen type's name. All
    // three questions with a name keep this order, count first, so that their table entries read
    // alike.
    CatalogueFunction<QString(int, const QString &)> bulkTypeConfirmation;
    // The number refers to the machines, while the name is the one location they all receive: 4
    // machines sent to "Depot" arrive as (4, "Depot"). The plural therefore follows the machines
    // and the location stays singular.
    CatalogueFunction<QString(int, const QString &)> bulkLocationConfirmation;
    // Speaks only of the move to the client. How many of the machines lose their location through
    // it is a number of its own, given by bulkLocationsCleared: of 5 machines moved, 2 may lose
    // one. Merging both into one text would need two plurals in one sentence.
    CatalogueFunction<QString(int, const QString &)> bulkClientConfirmation;
    // Has no name parameter, unlike the other bulk questions, since a deletion has no chosen
    // value. For a single machine deleteMachineConfirmation names the serial number instead.
    CatalogueFunction<QString(int)> bulkDeleteConfirmation;
    // This number is a part of the machines being changed, not their total, so it must not be
    // filled with the count given to bulkClientConfirmation.
    CatalogueFunction<QString(int)> bulkLocationsCleared;
    // First the machines done, then the total, as in (3, 10) for three of ten. Both are int, so an
    // exchanged pair compiles and reads as ten of three.
    CatalogueFunction<QString(int, int)> bulkProgress;
    // Succeeded comes first, then the total. With (7, 10) the text can say that three did not
    // succeed, but not why: a failed machine and one that was not sent look the same from these
    // two numbers. That difference is told by bulkFailure and bulkNotSent.
    CatalogueFunction<QString(int, int)> bulkUpdatedResult;
    // Takes the same two numbers as bulkUpdatedResult and exists beside it because the verb
    // differs. The caller picks one by the kind of change it ran; nothing in the arguments reveals
    // a wrong choice.
    CatalogueFunction<QString(int, int)> bulkDeletedResult;
    // A count only, without serial numbers or reasons: a change that was not sent has no error to
    // report, whereas bulkFailure describes one machine and its reason.
    CatalogueFunction<QString(int)> bulkNotSent;
    // Serial number first, reason second. Both are texts, so the compiler accepts them the wrong
    // way round. One call gives the line of one machine, and three failures take three calls.
    CatalogueFunction<QString(const QString &, const QString &)> bulkFailure;
    // Go to anything: the row after a kind's shown results, by how many more were found.
    CatalogueFunction<QString(int)> quickFindMoreClients;
    // The argument is the remainder, not the number found: with 12 machines found and 5 shown it
    // is 7. Passing 12 would announce the five visible rows a second time.
    CatalogueFunction<QString(int)> quickFindMoreMachines;
    // Client panel: how many machines the client has ("No machines", "1 machine", "3 machines").
    CatalogueFunction<QString(int)> clientMachineCount;
    // Exporting a list: the failure to write the file of that name, with one of the reasons above.
    CatalogueFunction<QString(const QString &, const QString &)> exportFailed;
    // Exporting a list: the message once that number of rows was written to the file of that name.
    CatalogueFunction<QString(qint64, const QString &)> exportDone;
};

// Registered with QML so that its properties and invokables are known there by type, while a QML
// document cannot create one itself. As a QObject it can be neither copied nor assigned, which is
// why load hands it over in a unique_ptr. It has no QObject parent, so its owner decides its
// lifetime and must keep it alive for as long as QML reads texts from it.
class AppLocalizations : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("AppLocalizations is provided by the L10n singleton")

    Q_PROPERTY(QString localeName READ localeName CONSTANT)
    ZELK_APP_TEXTS(ZELK_CATALOGUE_TEXT_PROPERTY)

public:
    // The canonical language code of the catalogue, "en" or "fr"; plural selection uses it.
    QString localeName() const { return m_localeName; }

    // Gives each listed text its getter, from the same list as the property declarations above. A
    // fixed text written by hand into AppTexts would have neither property nor getter and could
    // not be read from QML; it has to enter through the list.
    ZELK_APP_TEXTS(ZELK_CATALOGUE_TEXT_GETTER)

    Q_INVOKABLE QString errorMessage(const QString &text) const { return m_texts.errorMessage(text); }
    // Takes the failure as text already, so an exception or error object must be turned into a
    // string by the caller. The detail is handed on unchanged and is not translated here.
    Q_INVOKABLE QString migrationFailed(const QString &detail) const {
        // The m_texts prefix matters in all these forwarding methods: method and table field bear
        // the same name, and without the prefix the method would call itself without end. The
        // field is called without a test whether it is set, so both language tables have to fill
        // every function.
        return m_texts.migrationFailed(detail);
    }
    // Kept apart from migrationFailed although both take one detail text, so that the start-up
    // window can tell which step failed. The caller chooses by the step, because the detail is not
    // examined here.
    Q_INVOKABLE QString credentialStoreFailed(const QString &detail) const {
        return m_texts.credentialStoreFailed(detail);
    }
    // Only builds the question. It neither looks the client up nor deletes anything, so the caller
    // must keep the client's identity itself and not try to recover it from the text or the name,
    // which need not be unique.
    Q_INVOKABLE QString deleteClientConfirmation(const QString &name) const {
        return m_texts.deleteClientConfirmation(name);
    }
    // The argument is the name of the client that already exists. No comparison is made here: the
    // form has to find the duplicate first and call this only then, because any name given, an
    // empty one included, yields an error text.
    Q_INVOKABLE QString clientDuplicate(const QString &name) const { return m_texts.clientDuplicate(name); }
    // Does not check the text. A perfectly valid "48.85" would also come back as an error message,
    // so call it only after the conversion to a number has failed.
    Q_INVOKABLE QString invalidLatitude(const QString &text) const { return m_texts.invalidLatitude(text); }
    // When both coordinates are refused, two calls are needed, each with the text of its own
    // field; neither method knows about the other field.
    Q_INVOKABLE QString invalidLongitude(const QString &text) const { return m_texts.invalidLongitude(text); }
    // The name is put into the question as given, without trimming or shortening, so the dialog
    // has to cope with a long one.
    Q_INVOKABLE QString deleteLocationConfirmation(const QString &name) const {
        return m_texts.deleteLocationConfirmation(name);
    }
    // A signatory and a location may have the same name, and then only the wording tells the two
    // questions apart. Each tab must therefore call its own method, though the other would accept
    // the argument just as well.
    Q_INVOKABLE QString deleteSignatoryConfirmation(const QString &name) const {
        return m_texts.deleteSignatoryConfirmation(name);
    }
    // Speaks of the type alone. Machines that still use the type are not counted here, as the
    // method receives no number; a warning about them would need a new parameter through the
    // table, the invokable and the callers.
    Q_INVOKABLE QString deleteTypeConfirmation(const QString &name) const {
        return m_texts.deleteTypeConfirmation(name);
    }
    // Unlike the other deletion questions this one takes a serial number, the text by which the
    // list's user recognises a machine. An internal identifier would be accepted too and shown as
    // if it were the serial.
    Q_INVOKABLE QString deleteMachineConfirmation(const QString &serial) const {
        return m_texts.deleteMachineConfirmation(serial);
    }
    // Machine form
    Q_INVOKABLE QString pendingSerial(const QString &serial) const { return m_texts.pendingSerial(serial); }
    // The label must be in the catalogue's language already, since only the words around the two
    // values are translated here. Both are texts: exchanged, "Client *" and "Acme" would still
    // compile and read "Acme: Client * (deleted)". A dialog with two deleted references needs one
    // call for each line.
    Q_INVOKABLE QString deletedReference(const QString &label, const QString &name) const {
        return m_texts.deletedReference(label, name);
    }
    // Dashboard home
    Q_INVOKABLE QString duplicateSerialsBadge(int count) const {
        // The count passes through as it is, 0 and negative numbers included. The condition that
        // there is something to report belongs to the code that shows the badge.
        return m_texts.duplicateSerialsBadge(count);
    }
    // QML has one number type and converts it to int for this call, so a fraction is dropped
    // before the plural is chosen. Pass a whole count, not a computed average or share.
    Q_INVOKABLE QString temporarySerialsBadge(int count) const {
        return m_texts.temporarySerialsBadge(count);
    }
    // The method is not a property and has no change signal. A QML binding that calls it is
    // evaluated again only when something read in the expression changes, so the count has to be
    // read there as a property and not copied into a plain variable beforehand.
    Q_INVOKABLE QString unassignedMachinesBadge(int count) const {
        return m_texts.unassignedMachinesBadge(count);
    }
    // Calling it changes nothing in the catalogue, as with the other invokables here: all are
    // const and keep no result, so QML may call them as often as its bindings need.
    Q_INVOKABLE QString machinesWithoutLocationBadge(int count) const {
        return m_texts.machinesWithoutLocationBadge(count);
    }
    // A machine may lack both its type and its location. The two badge counts are then
    // independent, and adding them does not give the number of incomplete machines.
    Q_INVOKABLE QString machinesWithoutTypeBadge(int count) const {
        return m_texts.machinesWithoutTypeBadge(count);
    }
    // Needs a count of clients. The machine counts of the badges before have the same type, so a
    // wrong property bound here shows a believable but false number instead of an error.
    Q_INVOKABLE QString clientsGpsMissingBadge(int count) const {
        return m_texts.clientsGpsMissingBadge(count);
    }
    // Gives the whole badge text with its number in it. QML should show it as it is and not put
    // the count in front again.
    Q_INVOKABLE QString clientsIncompleteContactBadge(int count) const {
        return m_texts.clientsIncompleteContactBadge(count);
    }
    // Visit history and reports
    Q_INVOKABLE QString visitCount(int total) const { return m_texts.visitCount(total); }
    // The current page comes first and the number of pages second, and neither is corrected here.
    // Both have to be worked out by the caller: 41 visits at 20 a page make 3 pages, since the
    // last visit needs a page of its own, and a visit offset such as 40 is not a page number.
    Q_INVOKABLE QString pageOf(int page, int pages) const { return m_texts.pageOf(page, pages); }
    // Says that the report was written, whatever the path is; no file is looked for. Call it after
    // the write has succeeded, with the path actually used, which may differ from a name that was
    // only suggested.
    Q_INVOKABLE QString reportSaved(const QString &path) const { return m_texts.reportSaved(path); }
    // Does not parse or reformat the date. A raw "2025-03-14T09:05" would appear in the title just
    // so; passed through formatDate first, it becomes 14/03/2025. A text formatDate cannot parse
    // comes back from it unchanged and still gives a title.
    Q_INVOKABLE QString visitOf(const QString &date) const { return m_texts.visitOf(date); }
    // Recycle bin
    Q_INVOKABLE QString deletedOn(const QString &time) const { return m_texts.deletedOn(time); }
    // Building the question restores nothing. The caller keeps hold of the item while the dialog
    // is open, because the name in the text may belong to several items of the bin.
    Q_INVOKABLE QString restoreItemConfirmation(const QString &name) const {
        return m_texts.restoreItemConfirmation(name);
    }
    // Zero is a normal argument here, unlike for the dashboard badges: it selects the short
    // warning. An unknown count must therefore not be passed as 0 without thought, as the text
    // would then leave out the records that refer to the item.
    Q_INVOKABLE QString purgeWarning(qint64 count) const { return m_texts.purgeWarning(count); }
    // Company settings
    Q_INVOKABLE QString logoTooManyPixels(int width, int height, int maxMegapixels) const {
        // Width and height are in pixels, but the limit is in megapixels. An image of 8000 by 6000
        // has 48 million pixels, so against a limit of 40 the call is (8000, 6000, 40), not (8000,
        // 6000, 40000000). The size is not compared with the limit here: the text is returned for
        // a small image as well.
        return m_texts.logoTooManyPixels(width, height, maxMegapixels);
    }
    // Machines list: one change for several machines
    Q_INVOKABLE QString machinesSelected(int count, int hidden) const {
        // The second number is a part of the first: with 8 machines picked, 3 of them hidden by
        // the filters, the call is (8, 3), not (5, 3). Hidden machines stay in the count because
        // they are picked all the same.
        return m_texts.machinesSelected(count, hidden);
    }
    // The count should be taken from the same set of machines that will then be changed. If the
    // selection can still change while the question is open, the number the user agreed to no
    // longer matches.
    Q_INVOKABLE QString bulkTypeConfirmation(int count, const QString &name) const {
        return m_texts.bulkTypeConfirmation(count, name);
    }
    // Needs a location name to put into the sentence. An empty one is not replaced by a word for
    // "none", so a choice that clears the location has to bring its own text.
    Q_INVOKABLE QString bulkLocationConfirmation(int count, const QString &name) const {
        return m_texts.bulkLocationConfirmation(count, name);
    }
    // Does not mention lost locations. A dialog that should announce them has to show the text of
    // bulkLocationsCleared as well, with its own count.
    Q_INVOKABLE QString bulkClientConfirmation(int count, const QString &name) const {
        return m_texts.bulkClientConfirmation(count, name);
    }
    // Receives no serial numbers, so the number is all the user sees of what will go. It should
    // include picked machines that the filters hide, if those are deleted too.
    Q_INVOKABLE QString bulkDeleteConfirmation(int count) const {
        return m_texts.bulkDeleteConfirmation(count);
    }
    // Meant for a count of at least 1. The method has no empty answer for 0, so the caller leaves
    // the line out when no machine loses its location.
    Q_INVOKABLE QString bulkLocationsCleared(int count) const { return m_texts.bulkLocationsCleared(count); }
    // Holds no state between calls: the text stands still unless the caller passes a new number
    // done. Since QML reads it through a call, the binding has to read both numbers from
    // properties that announce their changes.
    Q_INVOKABLE QString bulkProgress(int done, int total) const { return m_texts.bulkProgress(done, total); }
    // A partial success is not a separate method: (10, 10) and (7, 10) both go through here, and
    // the function in the table decides whether they are worded differently.
    Q_INVOKABLE QString bulkUpdatedResult(int succeeded, int total) const {
        return m_texts.bulkUpdatedResult(succeeded, total);
    }
    // To be used only after a deletion. The two numbers alone would fit bulkUpdatedResult equally
    // well, so a screen that serves both kinds of change has to remember which one it ran.
    Q_INVOKABLE QString bulkDeletedResult(int succeeded, int total) const {
        return m_texts.bulkDeletedResult(succeeded, total);
    }
    // These machines are still unchanged, so the text complements the result line and does not
    // replace it: with 10 picked, 6 changed, 1 failed and 3 not sent, this call gets the 3.
    Q_INVOKABLE QString bulkNotSent(int count) const { return m_texts.bulkNotSent(count); }
    // The reason has to be a readable text in the catalogue's language when it arrives. Only the
    // form of the line is chosen here, and a raw error text would appear in it word for word.
    Q_INVOKABLE QString bulkFailure(const QString &serial, const QString &reason) const {
        return m_texts.bulkFailure(serial, reason);
    }
    // Go to anything
    Q_INVOKABLE QString quickFindMoreClients(int count) const { return m_texts.quickFindMoreClients(count); }
    // Subtract the rows shown before calling. When all results fit, the difference is 0 and the
    // extra row should not exist at all, as the method returns a text for 0 too.
    Q_INVOKABLE QString quickFindMoreMachines(int count) const {
        return m_texts.quickFindMoreMachines(count);
    }
    // Links between screens
    Q_INVOKABLE QString clientMachineCount(int count) const { return m_texts.clientMachineCount(count); }
    // Exporting a list
    Q_INVOKABLE QString exportFailed(const QString &fileName, const QString &reason) const {
        // File name first, then the reason. The reason is meant to be one of the fixed texts such
        // as exportFolderMissing or exportWriteFailed, taken from this same catalogue; a reason
        // from another language's catalogue would give a mixed sentence. A cancelled export has
        // its own text, exportCancelled, and does not pass through here.
        return m_texts.exportFailed(fileName, reason);
    }
    // The row count is a qint64, but a call from QML passes a JavaScript number, which is exact
    // for whole numbers up to 2 to the power of 53. Here the count comes first and the name
    // second, while exportFailed starts with the file name.
    Q_INVOKABLE QString exportDone(qint64 rows, const QString &fileName) const {
        return m_texts.exportDone(rows, fileName);
    }

    // Supported languages, in order of preference when nothing else decides.
    static QStringList supportedLanguages();
    // Static, so it can be asked before any catalogue exists. Code with several preferred locales
    // can test each in turn and give the first accepted one to load, instead of catching
    // UnsupportedLocaleError for every refusal.
    static bool isSupported(const QLocale &locale);
    // A new catalogue for the locale's language; throws UnsupportedLocaleError for any language
    // isSupported refuses.
    static std::unique_ptr<AppLocalizations> load(const QLocale &locale);

protected:
    // Protected, so outside code has to go through load and cannot pair a language code with the
    // wrong table. std::make_unique on this class would not compile even inside load, because the
    // call to the constructor would come from the library. Both arguments are taken by value and
    // moved into the members, so a table built for the call is not copied again. Nothing checks
    // that the code and the texts belong together; whoever constructs the object has to see to
    // that.
    AppLocalizations(QString localeName, AppTexts texts)
        : m_localeName(std::move(localeName))
        , m_texts(std::move(texts)) {}

private:
    // Const because localeName is declared a CONSTANT property: QML gets no change signal for it
    // and may keep the first value it reads. Making it changeable would need a notify signal on
    // every text property as well, not only here.
    const QString m_localeName;
    // The object owns its table, so the texts live exactly as long as the catalogue does. Being
    // const, the table allows the invokables only calls that leave its functions unchanged, and no
    // text can be replaced after construction, which the CONSTANT text properties rely on.
    const AppTexts m_texts;
};
