/*
 * Backs the form that creates or edits a machine. The five input values are written through
 * setValues, which compares old and new state, sends the change signals and rebuilds the dropdown
 * entries and marks that depend on them. A load fills the clients and enums, and the same rebuild
 * functions then run again. Saving goes from the missing-field checks over an optional
 * confirmation of deleted references to saveTask, which sends a create or an update. The names of
 * deleted references are by-products of rebuilding the lists, so the lists must be current before
 * save reads them.
 */
#include "features/machines/controllers/machine_form_controller.h"

#include "core/service_registry.h"
#include "core/widgets/messages.h"
#include "features/machines/controllers/machine_form_marks.h"
#include "features/machines/models/machine_value.h"
#include "l10n/app_localizations.h"
#include "l10n/localization.h"
#include "services/api_service.h"
#include "utils/display_text.h"

#include <QPointer>
#include <QVariantMap>

using namespace Qt::StringLiterals;

namespace {

// Both lists travel as one value, so the form gets them together and never shows new clients
// beside old enums.
struct FormData {
    std::vector<Client> clients;
    EnumsData enums;
};

// The form's two lists, one fetch after the other.
QCoro::Task<FormData> fetchFormData(QPointer<ApiService> api) {
    FormData data;
    // require is asked again before the second request because the service may have been destroyed
    // during the first wait; the QPointer is null from then on.
    data.clients = co_await ApiService::require(api).getClients();
    data.enums = co_await ApiService::require(api).getEnums();
    co_return data;
}

// createMachine as an operation: the machine returned is not used, the screen closes.
QCoro::Task<> createMachine(ApiService *api, MachineCreate body, QString idempotencyKey) {
    co_await api->createMachine(std::move(body), std::move(idempotencyKey));
}

// Only the shown text is bounded. The value stays whole, since it is the ID or slug that the
// chosen value is compared with. The struck key is absent, not false, for ordinary entries.
QVariantMap entry(const QString &text, const QString &value, bool struck = false) {
    QVariantMap map{{u"text"_s, boundedDisplayText(text)}, {u"value"_s, value}};
    if (struck)
        map.insert(u"struck"_s, true);
    return map;
}

// Turns the form's "" for no choice into an absent field, as the create body wants it.
std::optional<QString> nonEmpty(const QString &text) {
    return text.isEmpty() ? std::nullopt : std::optional<QString>(text);
}

const AppLocalizations &catalogue() {
    return *Localization::instance()->app();
}

} // namespace

MachineFormController::MachineFormController(QObject *parent)
    : MachineFormController(ServiceRegistry::instance().find<ApiService>(), parent) {}

MachineFormController::MachineFormController(ApiService *api, QObject *parent)
    : ScreenController(parent)
    , m_api(api)
    , m_closeGuard(new CloseGuard(this)) {
    connect(this, &MachineFormController::savingChanged, this, &MachineFormController::updateCloseGuard);
    connect(this, &MachineFormController::unsavedInputChanged, this,
            &MachineFormController::updateCloseGuard);
    // The "None" entries follow the language.
    connect(Localization::instance(), &Localization::changed, this, [this] {
        // The client list is left out because it has no "None" entry; the marks are made with the
        // catalogue's texts and so are computed anew.
        rebuildMachineTypeItems();
        rebuildSiteLocationItems();
        updateMarks();
    });
    // Nothing to choose from until the first load ends.
    rebuildClientItems();
    rebuildMachineTypeItems();
    rebuildSiteLocationItems();
}

MachineFormController::~MachineFormController() = default;

// ---- the machine and the values

QVariant MachineFormController::machineValue() const {
    return m_machine ? QVariant::fromValue(MachineValue(*m_machine)) : QVariant();
}

void MachineFormController::setMachine(const QVariant &machine) {
    setMachine(machineFromVariant(machine));
}

void MachineFormController::setMachine(std::optional<Machine> machine) {
    // Setting an equal machine again must not throw away what has been typed since.
    if (machine == m_machine)
        return;
    m_machine = std::move(machine);
    // A key belongs to one creation, so a form given another machine starts with a new one.
    m_createKey.renew();
    Values values;
    if (m_machine) {
        // A serial starting with "uid:" counts as not known: the switch starts off, though the
        // text field still receives it. With the switch left off, updateBody sends no serial.
        values.serialKnown = !m_machine->serialNumber.startsWith(u"uid:"_s);
        values.serialText = m_machine->serialNumber;
        values.clientId = m_machine->customerId.value_or(QString());
        values.machineTypeId = m_machine->machineTypeId.value_or(QString());
        values.siteLocation = m_machine->siteLocation.value_or(QString());
    }
    // The reference must be the new one before setValues runs, which compares the input with it.
    m_reference = values;
    if (m_validationShown) {
        m_validationShown = false;
        Q_EMIT validationChanged();
    }
    Q_EMIT machineChanged();
    setValues(values);
    // The client entries depend on whether a machine is edited.
    rebuildClientItems();
    // Sent without a comparison because the reference itself changed. If the typed values happen
    // to equal the new machine's, setValues sees no unsaved input before or after and stays
    // silent, although there was some against the old reference.
    Q_EMIT unsavedInputChanged();
}

QString MachineFormController::pendingSerial() const {
    return m_machine ? m_machine->pendingSerial.value_or(QString()) : QString();
}

void MachineFormController::setSerialKnown(bool known) {
    Values values{known, m_serialText, m_clientId, m_machineTypeId, m_siteLocation};
    setValues(values);
}

void MachineFormController::setSerialText(const QString &text) {
    Values values{m_serialKnown, text, m_clientId, m_machineTypeId, m_siteLocation};
    setValues(values);
}

void MachineFormController::chooseClient(const QString &customerId) {
    Values values{m_serialKnown, m_serialText, customerId, m_machineTypeId, m_siteLocation};
    // A chosen location survives a change of client only if it is generic or belongs to the new
    // client. A location of client A is cleared on a change to B, a generic one is kept. Before
    // the enums are loaded nothing is offered, so a location is cleared then too.
    if (!m_siteLocation.isEmpty() && customerId != m_clientId) {
        bool offered = false;
        for (const SiteLocation &location : m_enums ? m_enums->siteLocations : std::vector<SiteLocation>()) {
            if (location.slug == m_siteLocation &&
                (location.isGeneric() || location.customerId == customerId)) {
                offered = true;
                break;
            }
        }
        if (!offered)
            values.siteLocation.clear();
    }
    setValues(values);
}

void MachineFormController::chooseMachineType(const QString &machineTypeId) {
    setValues({m_serialKnown, m_serialText, m_clientId, machineTypeId, m_siteLocation});
}

void MachineFormController::chooseSiteLocation(const QString &slug) {
    setValues({m_serialKnown, m_serialText, m_clientId, m_machineTypeId, slug});
}

void MachineFormController::applyPendingSerial() {
    if (!m_machine || !m_machine->pendingSerial)
        return;
    // The lead's decision for the banner's button: the pending serial goes into the serial
    // field with the switch on, and saving renames the machine to it (updateMachine with
    // serial_number), which settles the pending serial on the server.
    setValues({true, *m_machine->pendingSerial, m_clientId, m_machineTypeId, m_siteLocation});
}

// The derived states are read first, then the five fields are written, and only then are signals
// sent. A handler that reads the controller thus never sees a new client with the old location.
// Writing a field elsewhere would skip the dependent rebuilds.
void MachineFormController::setValues(const Values &values) {
    const bool hadUnsavedInput = hasUnsavedInput();
    const bool wasSerialMissing = serialMissing();
    const bool wasClientMissing = clientMissing();
    const bool serialKnownChanged = values.serialKnown != m_serialKnown;
    const bool serialTextChanged = values.serialText != m_serialText;
    const bool clientChanged = values.clientId != m_clientId;
    const bool typeChanged = values.machineTypeId != m_machineTypeId;
    const bool locationChanged = values.siteLocation != m_siteLocation;
    m_serialKnown = values.serialKnown;
    m_serialText = values.serialText;
    m_clientId = values.clientId;
    m_machineTypeId = values.machineTypeId;
    m_siteLocation = values.siteLocation;
    // The local flags have the same names as the signals, hence the this-> in these calls.
    if (serialKnownChanged)
        Q_EMIT this->serialKnownChanged();
    if (serialTextChanged)
        Q_EMIT this->serialTextChanged();
    if (clientChanged) {
        Q_EMIT clientIdChanged();
        rebuildClientItems();
    }
    if (typeChanged) {
        Q_EMIT machineTypeIdChanged();
        rebuildMachineTypeItems();
    }
    if (locationChanged)
        Q_EMIT siteLocationChanged();
    // The location entries depend on the client as well as on the chosen slug, so either change
    // rebuilds them, once even if both changed.
    if (clientChanged || locationChanged)
        rebuildSiteLocationItems();
    if (serialMissing() != wasSerialMissing || clientMissing() != wasClientMissing)
        Q_EMIT validationChanged();
    if (hasUnsavedInput() != hadUnsavedInput)
        Q_EMIT unsavedInputChanged();
    updateMarks();
}

void MachineFormController::updateMarks() {
    MachineFieldMarks marks;
    // Without a machine the marks stay at their defaults, so a form for a new machine shows none.
    if (m_machine) {
        const QString typed = m_serialText.trimmed();
        // The marks are computed for the machine as it would be after saving. With the switch on,
        // " A12 " counts as "A12"; with the switch off or a blank field the stored serial stands
        // in.
        const QString serial = m_serialKnown && !typed.isEmpty() ? typed : m_machine->serialNumber;
        const Machine edited = machineFromForm(m_machine, serial, m_clientId, m_machineTypeId, m_siteLocation,
                                               m_enums ? m_enums->machineTypes : std::vector<MachineType>());
        marks = machineFieldMarks(edited, catalogue(), m_badgeContext);
    }
    if (marks == m_marks)
        return;
    m_marks = marks;
    Q_EMIT marksChanged();
}

// Nothing is reported missing before the first attempt to save. A text of spaces only counts as
// missing.
bool MachineFormController::serialMissing() const {
    return m_validationShown && m_serialKnown && m_serialText.trimmed().isEmpty();
}

bool MachineFormController::clientMissing() const {
    return m_validationShown && m_clientId.isEmpty();
}

bool MachineFormController::hasUnsavedInput() const {
    // The serial is compared as typed, without trimming, so "A12 " is unsaved input against "A12".
    // A successful save does not move the reference, which is why saveTask closes without asking.
    return Values{m_serialKnown, m_serialText, m_clientId, m_machineTypeId, m_siteLocation} != m_reference;
}

// ---- loading

void MachineFormController::loadData() {
    // Made outside the co_await: GCC 12 destroys the temporaries of a co_await expression twice.
    [](QPointer<MachineFormController> self, QCoro::Task<bool> load) -> QCoro::Task<> {
        // The controller and the task are parameters, not captures: parameters live in the
        // coroutine's frame, while captures would end with the lambda object, before the load is
        // done.
        const bool applied = co_await std::move(load);
        // Reported once; the form stays, empty.
        if (self && !applied && !self->loadError().isNull())
            Messages::instance()->showFailure(self->loadError());
    }(this, runLoad(fetchFormData(m_api), [this](FormData data) {
          // The lists are stored first because the badge context, the entries and the marks below
          // read them. A machine set before the load ended gets its names and struck entries only
          // here.
          m_clients = std::move(data.clients);
          m_enums = std::move(data.enums);
          // The sets the marks are tested against; a form has no duplicates list to search.
          m_badgeContext =
              MachineBadgeContext(MachineBadgeContext::activeClientIdsOf(m_clients),
                                  MachineBadgeContext::activeTypeNamesOf(m_enums->machineTypes),
                                  MachineBadgeContext::activeLocationSlugsOf(m_enums->siteLocations), {}, {});
          rebuildClientItems();
          rebuildMachineTypeItems();
          rebuildSiteLocationItems();
          updateMarks();
      }));
}

// ---- the dropdowns

std::vector<SiteLocation> MachineFormController::filteredSiteLocations() const {
    std::vector<SiteLocation> filtered;
    if (!m_enums)
        return filtered;
    // Without a client only generic locations pass. Deleted ones are kept, so that a chosen
    // deleted location can still be found and named by rebuildSiteLocationItems.
    for (const SiteLocation &location : m_enums->siteLocations) {
        if (location.isGeneric() || (!m_clientId.isEmpty() && location.customerId == m_clientId))
            filtered.push_back(location);
    }
    return filtered;
}

void MachineFormController::rebuildClientItems() {
    QVariantList items;
    bool chosenIsActive = false;
    std::optional<QString> deletedName;
    const Client *first = nullptr;
    for (const Client &client : m_clients) {
        if (!client.isDeleted())
            items.append(entry(client.name, client.customerId));
        if (!m_clientId.isEmpty() && client.customerId == m_clientId) {
            if (!first)
                first = &client;
            // The empty string only marks that a deleted client matched. The name is filled in
            // after the loop from the first match in list order.
            if (client.isDeleted())
                deletedName = QString();
            else
                chosenIsActive = true;
        }
    }
    // A chosen client with no active entry is added struck through at the end, so that the edited
    // machine's client stays visible. Only editing does this; an ID found in no client adds
    // nothing.
    if (isEditing() && !m_clientId.isEmpty() && !chosenIsActive) {
        for (const Client &client : m_clients) {
            if (client.customerId == m_clientId)
                items.append(entry(client.name, client.customerId, true));
        }
    }
    if (deletedName)
        deletedName = first->name;
    m_clientItems = items;
    m_deletedClientName = deletedName;
    Q_EMIT clientItemsChanged();
}

void MachineFormController::rebuildMachineTypeItems() {
    // The "None" entry has the value "", the same as an unset type. The client list has no such
    // entry because a client is required.
    QVariantList items{entry(catalogue().noneEntry(), QString())};
    const std::vector<MachineType> none;
    const std::vector<MachineType> &types = m_enums ? m_enums->machineTypes : none;
    bool chosenIsActive = false;
    std::optional<QString> deletedName;
    const MachineType *first = nullptr;
    for (const MachineType &type : types) {
        if (!type.isDeleted())
            items.append(entry(type.name, type.machineTypeId));
        if (!m_machineTypeId.isEmpty() && type.machineTypeId == m_machineTypeId) {
            if (!first)
                first = &type;
            if (type.isDeleted())
                deletedName = QString();
            else
                chosenIsActive = true;
        }
    }
    // Unlike the client list, this does not ask whether a machine is being edited.
    if (!m_machineTypeId.isEmpty() && !chosenIsActive) {
        for (const MachineType &type : types) {
            if (type.machineTypeId == m_machineTypeId)
                items.append(entry(type.name, type.machineTypeId, true));
        }
    }
    if (deletedName)
        deletedName = first->name;
    m_machineTypeItems = items;
    m_deletedTypeName = deletedName;
    Q_EMIT machineTypeItemsChanged();
}

void MachineFormController::rebuildSiteLocationItems() {
    QVariantList items{entry(catalogue().noneEntry(), QString())};
    const std::vector<SiteLocation> filtered = filteredSiteLocations();
    bool chosenIsActive = false;
    std::optional<QString> deletedName;
    // Points into the local filtered copy, so the name is copied out of it before the function
    // returns.
    const SiteLocation *first = nullptr;
    for (const SiteLocation &location : filtered) {
        if (!location.isDeleted())
            items.append(entry(location.name, location.slug));
        if (!m_siteLocation.isEmpty() && location.slug == m_siteLocation) {
            if (!first)
                first = &location;
            if (location.isDeleted())
                deletedName = QString();
            else
                chosenIsActive = true;
        }
    }
    if (!m_siteLocation.isEmpty() && !chosenIsActive) {
        for (const SiteLocation &location : filtered) {
            if (location.slug == m_siteLocation)
                items.append(entry(location.name, location.slug, true));
        }
    }
    if (deletedName)
        deletedName = first->name;
    m_siteLocationItems = items;
    m_deletedLocationName = deletedName;
    Q_EMIT siteLocationItemsChanged();
}

// ---- saving

QStringList MachineFormController::deletedReferences() const {
    // The names come from the last rebuild of each list; nothing is looked up here. An empty
    // result means that save needs no confirmation.
    const AppLocalizations &texts = catalogue();
    QStringList lines;
    if (m_deletedClientName)
        lines.append(texts.deletedReference(u"Client *"_s, *m_deletedClientName));
    if (m_deletedTypeName)
        lines.append(texts.deletedReference(texts.machineTypeLabel(), *m_deletedTypeName));
    if (m_deletedLocationName)
        lines.append(texts.deletedReference(texts.locationLabel(), *m_deletedLocationName));
    return lines;
}

MachineCreate MachineFormController::createBody() const {
    MachineCreate body;
    // With the switch off the serial is left out of the body, not sent as "".
    if (m_serialKnown)
        body.serialNumber = m_serialText.trimmed();
    body.customerId = m_clientId;
    body.machineTypeId = nonEmpty(m_machineTypeId);
    body.siteLocation = nonEmpty(m_siteLocation);
    return body;
}

MachineUpdate MachineFormController::updateBody() const {
    MachineUpdate body;
    const QString serial = m_serialText.trimmed();
    // The serial is sent only when it renames the machine. Switching it on and leaving "A12" as it
    // was sends none.
    if (m_serialKnown && m_machine && serial != m_machine->serialNumber)
        body.serialNumber = serial;
    body.customerId = m_clientId;
    // "None" is sent as "" so that it clears what the machine had (the lead's decision): the
    // server keeps the stored type or location when the key is absent.
    body.machineTypeId = m_machineTypeId;
    body.siteLocation = m_siteLocation;
    return body;
}

void MachineFormController::save() {
    if (m_saving)
        return;
    // This must come before the check below: serialMissing and clientMissing return false until
    // validation is shown, and an empty client would pass.
    if (!m_validationShown) {
        m_validationShown = true;
        Q_EMIT validationChanged();
    }
    if (serialMissing() || clientMissing())
        return;
    const QStringList references = deletedReferences();
    if (!references.isEmpty()) {
        // Set before the signal, so that a handler that calls confirmSave at once is accepted.
        m_awaitingConfirmation = true;
        Q_EMIT deletedReferencesFound(references);
        return;
    }
    saveTask();
}

void MachineFormController::confirmSave() {
    if (!m_awaitingConfirmation)
        return;
    // Cleared first, so a second confirmation does not start a second save.
    m_awaitingConfirmation = false;
    saveTask();
}

void MachineFormController::cancelSave() {
    m_awaitingConfirmation = false;
}

QCoro::Task<bool> MachineFormController::saveTask() {
    // save has tested this already, but confirmSave comes here directly.
    if (m_saving)
        co_return false;
    // The controller can be destroyed while the request runs or by a handler of saved; self is
    // tested after both.
    QPointer<MachineFormController> self(this);
    setSaving(true);
    const bool editing = isEditing();
    const MachineCreate create = createBody();
    QCoro::Task<> operation =
        editing ? m_api->updateMachine(m_machine->serialNumber, updateBody())
                : createMachine(m_api, create, m_createKey.keyFor(create.toJson().serialize()));
    const QString message = editing ? catalogue().machineUpdated() : catalogue().machineCreated();
    // Made outside the co_await: GCC 12 destroys the temporaries of a co_await expression twice.
    QCoro::Task<bool> run = runOperation(std::move(operation), message, AfterSuccess::Stay);
    const bool succeeded = co_await std::move(run);
    if (!self)
        co_return false;
    setSaving(false);
    if (succeeded) {
        m_createKey.renew();
        Q_EMIT saved();
        // What was changed is saved: the screen closes without asking.
        if (self)
            m_closeGuard->closeWithoutAsking();
    }
    co_return succeeded;
}

void MachineFormController::updateCloseGuard() {
    // Either signal passes on both states, so the guard does not depend on which of them changed
    // last.
    m_closeGuard->setSaving(m_saving);
    m_closeGuard->setHasChanges(hasUnsavedInput());
}

void MachineFormController::setSaving(bool saving) {
    if (saving == m_saving)
        return;
    m_saving = saving;
    Q_EMIT savingChanged();
}
