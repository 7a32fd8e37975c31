/*
 * Feeds the list of machine type names and drives the panel that creates and renames them, along
 * with deletion after a confirmation. A load replaces the model's records, and each successful
 * change starts another load instead of patching the list locally. The selection, the creating
 * flag and the field text form the panel's state; their signals keep the close guard current, and
 * opening or switching a panel goes through changePanel so that the guard can hold it back. Saves
 * and deletions both end in runChange, which touches the controller after the wait only if it
 * still exists.
 */
#include "features/enums/controllers/machine_types_controller.h"

#include "core/service_registry.h"
#include "core/widgets/messages.h"
#include "l10n/app_localizations.h"
#include "l10n/localization.h"
#include "services/api_service.h"
#include "utils/display_text.h"

#include <QPointer>

#include <algorithm>
#include <stdexcept>

namespace {

ApiService *registeredApi() {
    ServiceRegistry &registry = ServiceRegistry::instance();
    return registry.isRegistered<ApiService>() ? registry.find<ApiService>() : nullptr;
}

QCoro::Task<EnumsData> fetchEnums(ApiService *api) {
    // Thrown inside the coroutine, so a missing service reaches whoever awaits the task as a
    // failed load instead of escaping from loadTypes.
    if (!api)
        throw std::logic_error("no ApiService registered");
    co_return co_await api->getEnums();
}

// A request that cannot be sent fails like one the server refused.
QCoro::Task<> noServer() {
    throw std::logic_error("no ApiService registered");
    // Never reached, but it makes this function a coroutine: without it the exception would be
    // thrown at the call, before runChange has a task to await.
    co_return;
}

const AppLocalizations *texts() {
    return Localization::instance()->app();
}

} // namespace

MachineTypesController::MachineTypesController(QObject *parent)
    : MachineTypesController(registeredApi(), parent) {}

MachineTypesController::MachineTypesController(ApiService *api, QObject *parent)
    : PanelScreenController(parent)
    , m_api(api)
    , m_model(new RecordListModel<QString>(
          {RecordListModel<QString>::Role::of("name", [](const QString &name) { return name; })}, this)) {
    connect(m_model, &RecordListModelBase::totalCountChanged, this,
            &MachineTypesController::typeCountChanged);
    // The guard keeps its own copy of the saving and unsaved flags, so every signal that can alter
    // either one has to refresh it.
    connect(this, &MachineTypesController::fieldTextChanged, this, &MachineTypesController::updateCloseGuard);
    connect(this, &MachineTypesController::selectionChanged, this, &MachineTypesController::updateCloseGuard);
    connect(this, &MachineTypesController::savingChanged, this, &MachineTypesController::updateCloseGuard);
    connect(closeGuard(), &CloseGuard::closeAllowed, this, &MachineTypesController::clearSelection);
}

void MachineTypesController::updateCloseGuard() {
    closeGuard()->setSaving(isSaving());
    closeGuard()->setHasChanges(hasUnsavedInput());
}

void MachineTypesController::openWith(const QString &text) {
    // Set before the field, because setFieldText signals a change and the guard then compares the
    // field with this text.
    m_openedWith = text;
    setFieldText(text);
    // Needed even after setFieldText, which stays silent when the text is equal. With "Crane"
    // typed for a new type and the row "Crane" then selected, the field does not change but the
    // text it opened with does.
    updateCloseGuard();
}

MachineTypesController::~MachineTypesController() = default;

QString MachineTypesController::deleteConfirmationText(const QString &name) {
    return texts()->deleteTypeConfirmation(name);
}

void MachineTypesController::setFieldText(const QString &text) {
    if (text == m_fieldText)
        return;
    m_fieldText = text;
    Q_EMIT fieldTextChanged();
}

void MachineTypesController::loadTypes() {
    runLoad(fetchEnums(m_api), [this](EnumsData enums) { applyEnums(enums); });
}

void MachineTypesController::applyEnums(const EnumsData &enums) {
    const QStringList names = enums.activeMachineTypeNames();
    m_model->setRecords(std::vector<QString>(names.begin(), names.end()));
}

void MachineTypesController::setSelection(std::optional<QString> selected, bool creating) {
    // Compared before the move below empties the argument. Both members are set before the signal,
    // so listeners see a consistent pair; no caller here passes a selected name together with
    // creating set.
    const bool changed = selected != m_selected || creating != m_creating;
    m_selected = std::move(selected);
    m_creating = creating;
    if (changed)
        Q_EMIT selectionChanged();
}

void MachineTypesController::selectType(const QString &name) {
    if (m_selected == name) {
        // The field text may stay: with the panel closed, hasUnsavedInput is false whatever the
        // field holds.
        changePanel([this] { setSelection(std::nullopt, m_creating); });
        return;
    }
    // The name is captured by copy because the change may have to wait for the user's answer, when
    // the caller's reference may be gone.
    changePanel([this, name] {
        setSelection(name, false);
        openWith(name);
    });
}

void MachineTypesController::startNewType() {
    if (!canCreate())
        return;
    changePanel([this] {
        setSelection(std::nullopt, true);
        openWith(QString());
        // A fresh key per opened panel, so a creation here is not taken for a repeat of one sent
        // from an earlier panel.
        m_createKey.renew();
    });
}

void MachineTypesController::clearSelection() {
    setSelection(std::nullopt, false);
    openWith(QString());
    m_createKey.renew();
}

bool MachineTypesController::isListed(const QString &name) const {
    const std::vector<QString> &names = typeNames();
    // Exact comparison: a name differing only in letter case is another name.
    return std::find(names.begin(), names.end(), name) != names.end();
}

QCoro::Task<> MachineTypesController::saveTypeTask() {
    QPointer<MachineTypesController> self(this);
    // A count and not a flag, since saves may overlap: two of them take it 0, 1, 2, 1, 0, and
    // savingChanged is emitted only at the first and last step.
    ++m_runningSaves;
    if (m_runningSaves == 1)
        Q_EMIT savingChanged();
    // Made outside the co_await: GCC 12 destroys the temporaries of a co_await expression twice.
    QCoro::Task<> save = saveFieldText();
    co_await std::move(save);
    if (!self)
        co_return;
    --m_runningSaves;
    if (m_runningSaves == 0)
        Q_EMIT savingChanged();
}

QCoro::Task<> MachineTypesController::saveFieldText() {
    const QString name = m_fieldText.trimmed();
    if (name.isEmpty()) {
        Messages::instance()->show(texts()->typeNameRequired());
        co_return;
    }
    if (!m_selected) {
        if (isListed(name)) {
            Messages::instance()->show(texts()->typeExists());
            co_return;
        }
        // The key is derived from the trimmed name, so a retry with "Crane " after a failed
        // "Crane" carries the same key.
        QCoro::Task<> change =
            m_api ? m_api->createMachineType(name, m_createKey.keyFor(name.toUtf8())) : noServer();
        co_await runChange(std::move(change), &AppLocalizations::typeAdded, true);
        co_return;
    }
    const QString selected = *m_selected;
    // The type's own name is in the list, so it is exempted before the duplicate check. With
    // "Crane" selected, "crane" passes as a rename unless it is listed itself.
    if (name != selected && isListed(name)) {
        Messages::instance()->show(texts()->typeExists());
        co_return;
    }
    QCoro::Task<> change = m_api ? m_api->updateMachineType(selected, name) : noServer();
    co_await runChange(std::move(change), &AppLocalizations::typeUpdated, true);
}

void MachineTypesController::deleteType(const QString &name) {
    // Stored in full before the signal, so a handler may answer at once and the shortened text in
    // the question never decides what is deleted. A further request replaces the name still
    // waiting.
    m_pendingDeletion = name;
    // Server text: only its beginning goes into the question.
    Q_EMIT deleteConfirmationRequested(deleteConfirmationText(boundedDisplayText(name)));
}

void MachineTypesController::confirmDeletion() {
    if (!m_pendingDeletion)
        return;
    // Taken out before the request starts, so a second confirmation finds nothing and sends
    // nothing.
    QString name = std::move(*m_pendingDeletion);
    m_pendingDeletion.reset();
    deleteTypeTask(std::move(name));
}

void MachineTypesController::cancelDeletion() {
    m_pendingDeletion.reset();
}

QCoro::Task<> MachineTypesController::deleteTypeTask(QString name) {
    QCoro::Task<> change = m_api ? m_api->deleteMachineType(name) : noServer();
    co_await runChange(std::move(change), &AppLocalizations::typeDeleted, false);
}

QCoro::Task<> MachineTypesController::runChange(QCoro::Task<> change, SuccessText successText,
                                                bool closesPanel) {
    QPointer<MachineTypesController> self(this);
    // The operation is made outside the co_await: GCC 12 destroys the temporaries of a co_await
    // expression twice.
    QCoro::Task<bool> operation = runOperation(std::move(change), QString(), AfterSuccess::Stay);
    const bool done = co_await std::move(operation);
    if (!self || !done)
        co_return;
    // Closes without asking, as the field's text has just been saved; this also renews the
    // creation key.
    if (closesPanel)
        clearSelection();
    loadTypes();
    Messages::instance()->show((texts()->*successText)());
}
