#pragma once
// The machine types screen (screen index 4 and the "/machine-types" page): the names of the
// active machine types, and their creation, renaming and deletion through the edit panel.
//
// A load fetches the enumerations export and keeps the names of the machine types that are not
// in the recycle bin, in the export's order, neither sorted nor deduplicated. Only the newest
// load's answer is applied; a failed load keeps the previous names (the screen shows its error
// view instead of them).
//
// The panel is open while a type is selected (renaming it) or a new one is being created. Its
// one text field is fieldText, owned here so that it outlives the panel. closeGuard holds the
// rule for closing it or putting another in its place (PanelScreenController; its close button,
// Cancel, Escape, a tap on the selected row or on another one, "Add", and the workspace leaving
// the screen): not while a save runs, and, with a field text that differs, trimmed, from the one
// it opened with, only after "Discard changes?". "Add" opens the empty panel only while the list is shown
// and no save runs (canCreate).
//
// saveType (the Create/Update button, or Enter in the field) trims the field's text:
// - empty: "Type name is required", nothing sent;
// - creating: a name equal, case included, to a listed name is refused with "This type
//   already exists", otherwise created;
// - renaming: refused the same way when it differs from the selected name and equals another
//   listed one; otherwise (its own unchanged name too) sent as the update.
// On success the panel closes, the list loads again and the success message shows; on failure
// the failure snackbar shows, the panel stays as it was and nothing is loaded. Nothing prevents
// a second save (the button pressed again) or a deletion while one runs: each completes on its
// own.
//
// A creation carries the Idempotency-Key of the name sent (IdempotencyKey): the same when that
// name is sent again after a failure, a new one for another name, and once the panel closed
// (after a creation too) or was opened anew.
//
// deleteType(name) asks first (deleteConfirmationRequested with the question), answered by
// confirmDeletion() or cancelDeletion(). A confirmed deletion leaves the selection as it is.
//
// Messages and state changes only while the controller exists (the screen is shown).

#include "core/models/record_list_model.h"
#include "core/state/panel_screen_controller.h"
#include "features/enums/models/enums.h"
#include "services/idempotency_key.h"

#include <QString>
#include <QStringList>
#include <QtQmlIntegration>

#include <QCoroTask>

#include <optional>
#include <vector>

class AppLocalizations;
class ApiService;

class MachineTypesController : public PanelScreenController {
    Q_OBJECT
    QML_ELEMENT
    // The listed names, one row each; role "name".
    Q_PROPERTY(RecordListModelBase *types READ types CONSTANT)
    // How many names are listed (the count pill).
    Q_PROPERTY(int typeCount READ typeCount NOTIFY typeCountChanged)
    // The selected type's name; empty when none is selected (see hasSelection).
    Q_PROPERTY(QString selectedName READ selectedName NOTIFY selectionChanged)
    Q_PROPERTY(bool hasSelection READ hasSelection NOTIFY selectionChanged)
    Q_PROPERTY(bool creating READ isCreating NOTIFY selectionChanged)
    Q_PROPERTY(bool panelOpen READ isPanelOpen NOTIFY selectionChanged)
    // The text of the panel's name field.
    Q_PROPERTY(QString fieldText READ fieldText WRITE setFieldText NOTIFY fieldTextChanged)
    // A save (creation or renaming) runs.
    Q_PROPERTY(bool saving READ isSaving NOTIFY savingChanged)

public:
    // Takes ApiService from the service registry.
    explicit MachineTypesController(QObject *parent = nullptr);
    explicit MachineTypesController(ApiService *api, QObject *parent = nullptr);
    ~MachineTypesController() override;

    RecordListModelBase *types() const { return m_model; }
    // The names of the active types as last loaded.
    const std::vector<QString> &typeNames() const { return m_model->records(); }
    int typeCount() const { return m_model->totalCount(); }
    QString selectedName() const { return m_selected.value_or(QString()); }
    bool hasSelection() const { return m_selected.has_value(); }
    bool isCreating() const { return m_creating; }
    bool isPanelOpen() const { return m_selected || m_creating; }
    QString fieldText() const { return m_fieldText; }
    void setFieldText(const QString &text);
    bool isSaving() const { return m_runningSaves > 0; }
    // The open panel's field differs from what it opened with, as a save would send it (trimmed):
    // spaces typed around a name, or in an empty field, are nothing to lose.
    bool hasUnsavedInput() const { return isPanelOpen() && m_fieldText.trimmed() != m_openedWith.trimmed(); }

    // The deletion question for the type of that name, in the catalogue in effect.
    Q_INVOKABLE static QString deleteConfirmationText(const QString &name);

    void reload() override { loadTypes(); }
    // Loads the names again (at open, Refresh, Retry and after every change).
    Q_INVOKABLE void loadTypes();
    // What a load applies: the active types' names of the export, in its order.
    void applyEnums(const EnumsData &enums);

    // A tap on the row of that name: selects it and puts its name in the field; on the selected
    // row, clears the selection and leaves the creating flag and the field as they are. Either
    // as closeGuard allows.
    Q_INVOKABLE void selectType(const QString &name);
    // The panel for a new type: creating, nothing selected, the field emptied; as closeGuard
    // allows, and nothing unless canCreate.
    Q_INVOKABLE void startNewType();
    // Closes the panel: nothing selected, not creating, the field emptied, without asking
    // (closeGuard asks).
    Q_INVOKABLE void clearSelection();
    Q_INVOKABLE void saveType() { saveTypeTask(); }
    Q_INVOKABLE void deleteType(const QString &name);
    Q_INVOKABLE void confirmDeletion();
    Q_INVOKABLE void cancelDeletion();

    // The save and the deletion as tasks, which end once their outcome is shown (and the new
    // load started).
    QCoro::Task<> saveTypeTask();
    QCoro::Task<> deleteTypeTask(QString name);

Q_SIGNALS:
    void typeCountChanged();
    void selectionChanged();
    void fieldTextChanged();
    void savingChanged();
    void deleteConfirmationRequested(const QString &question);

private:
    using SuccessText = QString (AppLocalizations::*)() const;

    void setSelection(std::optional<QString> selected, bool creating);
    void openWith(const QString &text);
    void updateCloseGuard();
    bool isListed(const QString &name) const;
    // The save itself; saveTypeTask counts it as running.
    QCoro::Task<> saveFieldText();
    // Runs one change; on success closes the panel when asked, loads again and shows the text.
    QCoro::Task<> runChange(QCoro::Task<> change, SuccessText successText, bool closesPanel);

    ApiService *m_api;
    RecordListModel<QString> *m_model;
    std::optional<QString> m_selected;
    bool m_creating = false;
    QString m_fieldText;
    IdempotencyKey m_createKey;
    // The field's text as the panel opened.
    QString m_openedWith;
    int m_runningSaves = 0;
    std::optional<QString> m_pendingDeletion;
};
