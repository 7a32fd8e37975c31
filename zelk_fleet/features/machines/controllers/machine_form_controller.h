#pragma once
// The machine form where it is a screen of its own: the content screen at index 10
// (MachineFormContent) and the page of the routes "/machines/new" and "/machines/edit"
// (MachineFormScreen). Not the machines list's form panel, which has its own editor.
//
// What the form holds: the machine being edited (the screen's argument; none for a new
// machine), the serial-known switch (on for a new machine; for an existing one, on unless its
// serial begins with "uid:"), the serial text, the chosen client, type and location (empty
// text: none chosen), and what loadData fetched: every client (deleted ones included) and the
// enumerations export.
//
// loadData(): getClients, then getEnums. A failure shows the failure snackbar once and leaves
// the form empty (no client, no type, no location to choose); there is no error view and no
// retry. An existing machine keeps its chosen values and can still be saved.
//
// The dropdowns' entries are lists of objects for AppDropdown ({text, value, struck}), in the
// server's order, the server's names bounded for display:
//   clients     every client without deleted_at; when a machine is edited and no active client
//               has the chosen customer ID, every client with that ID, struck through;
//   types       "None" (value ""), every active type; when the chosen type is no active type,
//               every type with that identifier, struck through;
//   locations   "None", the active filtered locations (generic ones, and those of the chosen
//               client); when the chosen location is no active filtered one, every filtered
//               location with that slug, struck through. No sorting, no separators.
// Under each dropdown the name of the chosen item when it is deleted (the first client, type
// or filtered location with the chosen identifier, when one with it has deleted_at).
//
// Choosing a client clears the chosen location when no filtered location of the new client
// (deleted or not) has its slug. The switch and the serial text change nothing else.
//
// save(): validates (switch on: a serial that is not empty once trimmed; a client chosen),
// then collects the deleted references ("Client *: Acme (deleted)", ...). With some, it asks
// through deletedReferencesFound(lines) and waits for confirmSave() ("Save anyway") or
// cancelSave() (Cancel, or the dialog dismissed). Then it creates or updates the machine:
//   create  serial_number only with the switch on (the trimmed text); the server chooses one
//           otherwise; customer_id; the type and location only when chosen.
//   update  to the path of the machine's current serial: serial_number only when the switch
//           is on and the trimmed text differs from the current serial (a rename);
//           customer_id; machine_type_id and site_location always, "" for "None".
//           Sending "" is how "None" clears a type or location the machine had: the server
//           keeps the stored value for an absent key.
// On success "Machine created" or "Machine updated", then saved(), on which the screen closes;
// on failure the failure snackbar, and every value stays. A create carries the form's
// Idempotency-Key (IdempotencyKey): the same while the same machine is sent again after a
// failure, a new one once it was created, the form was filled anew (setMachine) or what is sent
// has changed. Nothing is shown once the controller
// is gone (the screen was closed).
//
// While a machine is edited, each field whose value would give the saved machine a badge is
// marked with that badge's short text (machineFieldMarks over the machine the values describe,
// machineFromForm, with the reference sets of what loadData fetched): the serial (temporary or
// duplicate; the typed serial with the switch on, else the machine's own), the client (deleted),
// the type (none or deleted) and the location (none or deleted). A mark goes as soon as the value
// changed fixes it and comes back when it is unfixed. A new machine's form marks nothing.

#include "core/state/close_guard.h"
#include "core/state/screen_controller.h"
#include "features/clients/models/client.h"
#include "features/clients/models/site_location.h"
#include "features/enums/models/enums.h"
#include "features/machines/models/machine.h"
#include "features/machines/widgets/machine_completion_rules.h"
#include "services/idempotency_key.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QtQmlIntegration>

#include <QCoroTask>

#include <optional>
#include <vector>

class ApiService;

class MachineFormController : public ScreenController {
    Q_OBJECT
    QML_ELEMENT
    // The machine to edit: a machineValue (or a map of its members, see machine_value.h);
    // anything else, null included, means a new machine. Setting it fills the form.
    Q_PROPERTY(QVariant machine READ machineValue WRITE setMachine NOTIFY machineChanged)
    Q_PROPERTY(bool editing READ isEditing NOTIFY machineChanged)
    // The pending serial of the machine edited; empty when it has none.
    Q_PROPERTY(QString pendingSerial READ pendingSerial NOTIFY machineChanged)
    Q_PROPERTY(bool serialKnown READ serialKnown WRITE setSerialKnown NOTIFY serialKnownChanged)
    Q_PROPERTY(QString serialText READ serialText WRITE setSerialText NOTIFY serialTextChanged)
    Q_PROPERTY(QString clientId READ clientId WRITE chooseClient NOTIFY clientIdChanged)
    Q_PROPERTY(QString machineTypeId READ machineTypeId WRITE chooseMachineType NOTIFY machineTypeIdChanged)
    Q_PROPERTY(QString siteLocation READ siteLocation WRITE chooseSiteLocation NOTIFY siteLocationChanged)
    Q_PROPERTY(QVariantList clientItems READ clientItems NOTIFY clientItemsChanged)
    Q_PROPERTY(QVariantList machineTypeItems READ machineTypeItems NOTIFY machineTypeItemsChanged)
    Q_PROPERTY(QVariantList siteLocationItems READ siteLocationItems NOTIFY siteLocationItemsChanged)
    // The deleted-reference labels: whether the chosen item is deleted, and its name.
    Q_PROPERTY(bool clientDeleted READ clientDeleted NOTIFY clientItemsChanged)
    Q_PROPERTY(QString deletedClientName READ deletedClientName NOTIFY clientItemsChanged)
    Q_PROPERTY(bool machineTypeDeleted READ machineTypeDeleted NOTIFY machineTypeItemsChanged)
    Q_PROPERTY(QString deletedMachineTypeName READ deletedMachineTypeName NOTIFY machineTypeItemsChanged)
    Q_PROPERTY(bool siteLocationDeleted READ siteLocationDeleted NOTIFY siteLocationItemsChanged)
    Q_PROPERTY(QString deletedSiteLocationName READ deletedSiteLocationName NOTIFY siteLocationItemsChanged)
    // Validation, shown from the first save on: the serial required, the client required.
    Q_PROPERTY(bool serialMissing READ serialMissing NOTIFY validationChanged)
    Q_PROPERTY(bool clientMissing READ clientMissing NOTIFY validationChanged)
    Q_PROPERTY(bool saving READ isSaving NOTIFY savingChanged)
    // Something was changed since the form was filled.
    Q_PROPERTY(bool hasUnsavedInput READ hasUnsavedInput NOTIFY unsavedInputChanged)
    // Leaving the form (its back arrow, Cancel, Escape, the workspace leaving the screen): not
    // while its save runs, and, with changes, only after "Discard changes?". After a successful
    // save it lets the screen close without asking.
    Q_PROPERTY(CloseGuard *closeGuard READ closeGuard CONSTANT)
    // The fields' marks (see above); empty for a field without one.
    Q_PROPERTY(QString serialMark READ serialMark NOTIFY marksChanged)
    Q_PROPERTY(QString clientMark READ clientMark NOTIFY marksChanged)
    Q_PROPERTY(QString machineTypeMark READ machineTypeMark NOTIFY marksChanged)
    Q_PROPERTY(QString siteLocationMark READ siteLocationMark NOTIFY marksChanged)

public:
    // Takes ApiService from the service registry.
    explicit MachineFormController(QObject *parent = nullptr);
    explicit MachineFormController(ApiService *api, QObject *parent = nullptr);
    ~MachineFormController() override;

    const std::optional<Machine> &machine() const { return m_machine; }
    QVariant machineValue() const;
    void setMachine(const QVariant &machine);
    void setMachine(std::optional<Machine> machine);
    bool isEditing() const { return m_machine.has_value(); }
    QString pendingSerial() const;

    bool serialKnown() const { return m_serialKnown; }
    void setSerialKnown(bool known);
    QString serialText() const { return m_serialText; }
    void setSerialText(const QString &text);
    QString clientId() const { return m_clientId; }
    QString machineTypeId() const { return m_machineTypeId; }
    QString siteLocation() const { return m_siteLocation; }

    QVariantList clientItems() const { return m_clientItems; }
    QVariantList machineTypeItems() const { return m_machineTypeItems; }
    QVariantList siteLocationItems() const { return m_siteLocationItems; }
    bool clientDeleted() const { return m_deletedClientName.has_value(); }
    QString deletedClientName() const { return m_deletedClientName.value_or(QString()); }
    bool machineTypeDeleted() const { return m_deletedTypeName.has_value(); }
    QString deletedMachineTypeName() const { return m_deletedTypeName.value_or(QString()); }
    bool siteLocationDeleted() const { return m_deletedLocationName.has_value(); }
    QString deletedSiteLocationName() const { return m_deletedLocationName.value_or(QString()); }

    bool serialMissing() const;
    bool clientMissing() const;
    bool isSaving() const { return m_saving; }
    bool hasUnsavedInput() const;
    CloseGuard *closeGuard() const { return m_closeGuard; }
    QString serialMark() const { return m_marks.serial; }
    QString clientMark() const { return m_marks.client; }
    QString machineTypeMark() const { return m_marks.type; }
    QString siteLocationMark() const { return m_marks.location; }

    const std::vector<Client> &clients() const { return m_clients; }
    const std::optional<EnumsData> &enums() const { return m_enums; }
    // The site locations offered for the chosen client: generic ones and the client's own,
    // deleted ones included, in the server's order; only generic ones without a client.
    std::vector<SiteLocation> filteredSiteLocations() const;

    void reload() override { loadData(); }
    Q_INVOKABLE void loadData();

    Q_INVOKABLE void chooseClient(const QString &customerId);
    Q_INVOKABLE void chooseMachineType(const QString &machineTypeId);
    Q_INVOKABLE void chooseSiteLocation(const QString &slug);
    // The pending-serial banner's "Apply": the pending serial becomes the serial text and the
    // switch turns on, ready to save; the save renames the machine to it, which settles the
    // pending serial on the server.
    Q_INVOKABLE void applyPendingSerial();

    // The lines of the deleted-references question, in the catalogue in effect: the chosen
    // client, type and location that are deleted, in this order.
    QStringList deletedReferences() const;
    // The bodies the form's values give.
    MachineCreate createBody() const;
    MachineUpdate updateBody() const;

    Q_INVOKABLE void save();
    // The answers to deletedReferencesFound: save anyway, or not.
    Q_INVOKABLE void confirmSave();
    Q_INVOKABLE void cancelSave();

Q_SIGNALS:
    void machineChanged();
    void serialKnownChanged();
    void serialTextChanged();
    void clientIdChanged();
    void machineTypeIdChanged();
    void siteLocationChanged();
    void clientItemsChanged();
    void machineTypeItemsChanged();
    void siteLocationItemsChanged();
    void validationChanged();
    void savingChanged();
    void unsavedInputChanged();
    // The chosen values include deleted items: ask before saving (confirmSave / cancelSave).
    void deletedReferencesFound(const QStringList &lines);
    // The machine was created or updated; closeGuard then lets the screen close.
    void saved();
    void marksChanged();

private:
    struct Values {
        bool serialKnown = true;
        QString serialText;
        QString clientId;
        QString machineTypeId;
        QString siteLocation;
        friend bool operator==(const Values &, const Values &) = default;
    };

    QCoro::Task<bool> saveTask();
    void setSaving(bool saving);
    void updateCloseGuard();
    // Every change of the values goes through here, which signals what changed.
    void setValues(const Values &values);
    void rebuildClientItems();
    void rebuildMachineTypeItems();
    void rebuildSiteLocationItems();
    void updateMarks();

    ApiService *m_api;
    CloseGuard *m_closeGuard;
    std::optional<Machine> m_machine;
    bool m_serialKnown = true;
    QString m_serialText;
    QString m_clientId;
    QString m_machineTypeId;
    QString m_siteLocation;
    Values m_reference;
    std::vector<Client> m_clients;
    std::optional<EnumsData> m_enums;
    QVariantList m_clientItems;
    QVariantList m_machineTypeItems;
    QVariantList m_siteLocationItems;
    std::optional<QString> m_deletedClientName;
    std::optional<QString> m_deletedTypeName;
    std::optional<QString> m_deletedLocationName;
    IdempotencyKey m_createKey;
    bool m_validationShown = false;
    bool m_awaitingConfirmation = false;
    bool m_saving = false;
    MachineBadgeContext m_badgeContext;
    MachineFieldMarks m_marks;
};
