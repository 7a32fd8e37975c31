#pragma once
// The machines list (screen index 2 and the "/machines" page): the machines not in the recycle
// bin with their badges, searched and narrowed by client, by type and to the machines with
// badges; and the form panel beside the list that creates a machine or edits the selected one.
//
// A load fetches the machines, then the clients, then the enumerations export, one after the
// other, and fails when any of them fails; what the list needs of them is prepared on the worker
// thread, then applied here. Of overlapping loads only the newest one's answer is
// applied (the screen kit's rule): an older answer arriving last never replaces a newer list.
// Lists loaded before a failed load keep their content.
//
// The panel is closed (no selected machine, not creating), new (creating) or editing (a
// selected machine). Its values (serial text, serial-known switch, form client, form type,
// form location) live here, so a reload does not close or change it. A create carries the
// panel's Idempotency-Key (IdempotencyKey): the same while the same machine is sent again after
// a failure, a new one once it was created, the panel was opened anew or closed, or what is
// sent has changed. closeGuard holds the rule for closing it or putting another in its place
// (PanelScreenController): not while its save runs, and, with values changed since it opened,
// only after "Discard changes?" (its close button, Cancel, Escape, a tap on the selected row or
// on another one, "New machine", and the workspace leaving the screen). A new machine's panel
// opens only while the lists it needs are loaded (canCreate): during a load or after a failed
// one the list and the panel are not shown; nor while a save runs.
//
// While the panel edits a machine, each field whose value would give the saved machine a badge
// is marked with that badge's short text (machineFieldMarks over the machine the panel's values
// describe, with the reference sets of the last load): the serial (temporary or duplicate; the
// typed serial with the switch on, else the machine's own), the type (none or deleted), the client
// (deleted) and the location (none or deleted). A mark goes as soon as the value changed fixes it
// and comes back when it is unfixed. A new machine's panel marks nothing.
// The problem filter (from the screen's "problem" argument, removed by its chip) lists only the
// machines with one problem of the dashboard's badges (machineProblems), along with search and
// facets. While it is on, a save of the selected machine moves the selection once the reload is
// in ("fix next"): to the same machine when it still has the problem, else to the row that
// followed it in the list before the save (the next of those still shown), else to the first
// row; with no row left the panel stays closed.
// Opened with {"client": customerId} (a client's panel), the client facet holds that client from
// the first load on (applyClientArgument before loadData). The panel of an existing machine
// leads to its visits (visitsArgument); returnArgument is what Back gives this screen then.
// Export (exportList, Ctrl+E) writes the shown machines, in the shown order, to a spreadsheet
// file (listExport, machine_export.h).

#include "core/export/list_export.h"
#include "core/models/dropdown_entry_model.h"
#include "core/state/fix_next.h"
#include "core/state/panel_screen_controller.h"
#include "core/state/remembered_view.h"
#include "features/clients/models/client.h"
#include "features/enums/models/enums.h"
#include "features/machines/controllers/machine_bulk_run.h"
#include "features/machines/controllers/machine_filter.h"
#include "features/machines/controllers/machine_list_model.h"
#include "features/machines/controllers/machine_selection.h"
#include "features/machines/models/machine.h"
#include "services/idempotency_key.h"

#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>
#include <QtQmlIntegration>

#include <QCoroTask>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class ApiService;

// What a load of the machines list hands the screen, made from the fetched lists and the filters
// held when the load started (so off the window's thread, prepareMachineLists) and applied in
// one step on it (applyPrepared): the machines without deletion time in server order, the
// clients, the enumerations, what the rows read, the filters' index, and what those filters
// show of the new lists.
struct PreparedMachineLists {
    std::vector<Machine> machines;
    std::vector<Client> clients;
    EnumsData enums;
    MachineListModel::Lookups lookups;
    MachineFilterIndex index;
    MachineFilterState filteredFor;
    MachineFilterResult filtered;
};
PreparedMachineLists prepareMachineLists(std::vector<Machine> machines, std::vector<Client> clients,
                                         EnumsData enums, MachineFilterState filter);

class MachinesListController : public PanelScreenController {
    Q_OBJECT
    QML_ELEMENT
    // The shown machines, one card each, in display order.
    Q_PROPERTY(MachineListModel *machines READ machines CONSTANT)
    // All machines of the last load (the count pill); the shown ones are machines.count.
    Q_PROPERTY(int machineCount READ machineCount NOTIFY machineCountChanged)
    Q_PROPERTY(QString searchText READ searchText WRITE setSearchText NOTIFY searchTextChanged)
    // List only the machines with badges.
    Q_PROPERTY(bool badgesOnly READ badgesOnly WRITE setBadgesOnly NOTIFY badgesOnlyChanged)
    // The machines that pass search and facets and have badges, whatever badgesOnly.
    Q_PROPERTY(int badgeCount READ badgeCount NOTIFY badgeCountChanged)
    // The facet dropdowns: "All" first, then one entry per client / type name with its count.
    // An entry's value is its row; the held facet's row is clientFacetRow / typeFacetRow (0,
    // "All", when none is held).
    Q_PROPERTY(DropdownEntryModel *clientFacets READ clientFacets CONSTANT)
    Q_PROPERTY(DropdownEntryModel *typeFacets READ typeFacets CONSTANT)
    Q_PROPERTY(int clientFacetRow READ clientFacetRow NOTIFY facetsChanged)
    Q_PROPERTY(int typeFacetRow READ typeFacetRow NOTIFY facetsChanged)
    Q_PROPERTY(QString clientFacet READ clientFacetValue NOTIFY facetsChanged)
    Q_PROPERTY(QString typeFacet READ typeFacetValue NOTIFY facetsChanged)
    // The problem filter: a problem's identifier (machineProblemId), "" for none; an unknown
    // identifier sets none. problemLabel: the chip's text, "" for none.
    Q_PROPERTY(QString problem READ problem WRITE setProblem NOTIFY problemChanged)
    Q_PROPERTY(QString problemLabel READ problemLabel NOTIFY problemChanged)
    // The header's sort menu: one entry per order (value: its MachineSortKey as an int), the
    // order chosen and its direction (always ascending for the default order).
    Q_PROPERTY(DropdownEntryModel *sortEntries READ sortEntries CONSTANT)
    Q_PROPERTY(int sortKey READ sortKey NOTIFY sortChanged)
    Q_PROPERTY(bool sortDescending READ sortDescending NOTIFY sortChanged)

    // The panel.
    Q_PROPERTY(bool panelOpen READ isPanelOpen NOTIFY panelChanged)
    Q_PROPERTY(bool creating READ isCreating NOTIFY panelChanged)
    Q_PROPERTY(bool editing READ isEditing NOTIFY panelChanged)
    // The selected machine's serial number; empty when none is selected.
    Q_PROPERTY(QString selectedSerial READ selectedSerial NOTIFY panelChanged)
    Q_PROPERTY(bool serialKnown READ serialKnown WRITE setSerialKnown NOTIFY formChanged)
    Q_PROPERTY(QString serialText READ serialText WRITE setSerialText NOTIFY formChanged)
    // The panel's choices: a customer ID, a machine type identifier, a site-location slug; ""
    // for none.
    Q_PROPERTY(QString formClient READ formClient WRITE chooseFormClient NOTIFY formChanged)
    Q_PROPERTY(QString formType READ formType WRITE chooseFormType NOTIFY formChanged)
    Q_PROPERTY(QString formLocation READ formLocation WRITE chooseFormLocation NOTIFY formChanged)
    // What the location dropdown shows for a form location none of its entries carries: the
    // name of the first site location with that slug, else the slug.
    Q_PROPERTY(QString formLocationName READ formLocationName NOTIFY formChanged)
    // The temporary serial of the panel's type and location choices.
    Q_PROPERTY(QString generatedUid READ generatedUid NOTIFY formChanged)
    // The fields' refusals, once a save was tried; empty when fine.
    Q_PROPERTY(QString serialError READ serialError NOTIFY formChanged)
    Q_PROPERTY(QString clientError READ clientError NOTIFY formChanged)
    Q_PROPERTY(bool saving READ isSaving NOTIFY savingChanged)
    // The dropdowns of the panel.
    Q_PROPERTY(DropdownEntryModel *typeEntries READ typeEntries CONSTANT)
    Q_PROPERTY(DropdownEntryModel *clientEntries READ clientEntries CONSTANT)
    Q_PROPERTY(DropdownEntryModel *locationEntries READ locationEntries CONSTANT)
    // The panel's field marks (see above); empty for a field without one.
    Q_PROPERTY(QString serialMark READ serialMark NOTIFY marksChanged)
    Q_PROPERTY(QString typeMark READ typeMark NOTIFY marksChanged)
    Q_PROPERTY(QString clientMark READ clientMark NOTIFY marksChanged)
    Q_PROPERTY(QString locationMark READ locationMark NOTIFY marksChanged)

    // The picked machines: how many, "12 selected (3 hidden)", the run of their change, the
    // locations they can all take (generic ones, and their client's own when they share one),
    // whether only the generic ones are offered because their clients differ, and the last run's
    // result (empty once dismissed) with one line per failure.
    Q_PROPERTY(int selectionCount READ selectionCount NOTIFY selectionChanged)
    Q_PROPERTY(QString selectionText READ selectionText NOTIFY selectionChanged)
    Q_PROPERTY(MachineBulkRun *bulkRun READ bulkRun CONSTANT)
    Q_PROPERTY(DropdownEntryModel *bulkLocationEntries READ bulkLocationEntries CONSTANT)
    Q_PROPERTY(bool commonLocationsOnly READ commonLocationsOnly NOTIFY selectionChanged)
    Q_PROPERTY(QString bulkResultText READ bulkResultText NOTIFY bulkResultChanged)
    Q_PROPERTY(QStringList bulkFailures READ bulkFailures NOTIFY bulkResultChanged)
    // The export of the shown machines.
    Q_PROPERTY(ListExport *listExport READ listExport CONSTANT)

public:
    static constexpr auto dedicatedSeparator = "__separator_dedicated__";
    static constexpr auto commonSeparator = "__separator_common__";

    // Takes ApiService from the service registry.
    explicit MachinesListController(QObject *parent = nullptr);
    explicit MachinesListController(ApiService *api, QObject *parent = nullptr);
    ~MachinesListController() override;

    MachineListModel *machines() const { return m_model; }
    int machineCount() const { return m_model->totalCount(); }
    QString searchText() const { return m_filter.searchText; }
    void setSearchText(const QString &text);
    bool badgesOnly() const { return m_filter.badgesOnly; }
    void setBadgesOnly(bool on);
    int badgeCount() const { return m_badgeCount; }
    DropdownEntryModel *clientFacets() const { return m_clientFacets; }
    DropdownEntryModel *typeFacets() const { return m_typeFacets; }
    int clientFacetRow() const { return m_clientFacetRow; }
    int typeFacetRow() const { return m_typeFacetRow; }
    const std::optional<QString> &clientFacet() const { return m_filter.clientFacet; }
    const std::optional<QString> &typeFacet() const { return m_filter.typeFacet; }
    QString clientFacetValue() const { return m_filter.clientFacet.value_or(QString()); }
    QString typeFacetValue() const { return m_filter.typeFacet.value_or(QString()); }
    QString problem() const;
    void setProblem(const QString &id);
    QString problemLabel() const;
    Q_INVOKABLE void clearProblem() { setProblem(QString()); }
    DropdownEntryModel *sortEntries() const { return m_sortEntries; }
    int sortKey() const { return int(m_filter.sort.key); }
    bool sortDescending() const { return m_filter.sort.descending; }
    // The one place the list's order is read and written (what a remembered view would keep).
    // The default order is always ascending; another order shows the machines again at once.
    MachineSort sort() const { return m_filter.sort; }
    void setSort(MachineSort sort);

    bool isPanelOpen() const { return m_selected || m_creating; }
    bool isCreating() const { return m_creating; }
    bool isEditing() const { return m_selected.has_value(); }
    const std::optional<Machine> &selectedMachine() const { return m_selected; }
    QString selectedSerial() const { return m_selected ? m_selected->serialNumber : QString(); }
    bool serialKnown() const { return m_serialKnown; }
    void setSerialKnown(bool known);
    QString serialText() const { return m_serialText; }
    void setSerialText(const QString &text);
    QString formClient() const { return m_formClient; }
    QString formType() const { return m_formType; }
    QString formLocation() const { return m_formLocation; }
    QString formLocationName() const;
    QString generatedUid() const;
    QString serialError() const;
    QString clientError() const;
    bool isSaving() const { return m_saving; }
    DropdownEntryModel *typeEntries() const { return m_typeEntries; }
    DropdownEntryModel *clientEntries() const { return m_clientEntries; }
    DropdownEntryModel *locationEntries() const { return m_locationEntries; }
    QString serialMark() const { return m_marks.serial; }
    QString typeMark() const { return m_marks.type; }
    QString clientMark() const { return m_marks.client; }
    QString locationMark() const { return m_marks.location; }

    // What the last load kept.
    const std::vector<Machine> &allMachines() const { return m_model->records(); }
    const std::vector<Client> &allClients() const { return m_allClients; }
    const std::optional<EnumsData> &enums() const { return m_enums; }

    void reload() override { loadData(); }
    Q_INVOKABLE void loadData();
    // What a load applies: the machines without deletion time, the clients, the enumerations;
    // then the filters over them. A load prepares them on the worker thread and applies them
    // with applyPrepared (the filters' result of the worker kept unless the filters changed
    // meanwhile); applyLists does both here.
    void applyLists(std::vector<Machine> machines, std::vector<Client> clients, EnumsData enums);
    void applyPrepared(PreparedMachineLists lists);
    // The shown machines, the facets and their lists and the badge count again.
    Q_INVOKABLE void applyFilters();
    // A facet dropdown's choice: the row of its entry (0, "All", sets none).
    Q_INVOKABLE void chooseClientFacet(int row);
    Q_INVOKABLE void chooseTypeFacet(int row);
    void setClientFacet(std::optional<QString> customerId);
    void setTypeFacet(std::optional<QString> typeName);
    // The sort menu's choice (a MachineSortKey as an int; others are ignored), keeping the
    // direction; and the direction button.
    Q_INVOKABLE void chooseSortKey(int key);
    Q_INVOKABLE void toggleSortDirection();
    // The "client" key of the screen's argument: that client facet, applied by the next load
    // when called before the first one.
    Q_INVOKABLE void applyClientArgument(const QVariant &argument);
    // {"serial": the edited machine's serial}, which opens its visits; empty when none is edited.
    Q_INVOKABLE QVariantMap visitsArgument() const;
    // What Back brings this screen once left: {"select": the edited machine's serial, "client":
    // the client facet}, each only when there is one.
    Q_INVOKABLE QVariantMap returnArgument() const;

    // A tap on the card in row: edits its machine, or closes the panel when it is the selected
    // one; either as closeGuard allows.
    Q_INVOKABLE void selectMachine(int row);
    // The argument the screen was opened with (a map; anything else holds nothing). Its "problem"
    // key sets the problem filter (setProblem), its "client" key the client facet
    // (applyClientArgument). Its "select" key, a serial number, is selected as
    // a tap would once a load has succeeded (at once when one has and none runs); the list's
    // search, facets, badge filter and problem filter are cleared when they hide it, and
    // revealRequested gives its row. Nothing when the key is absent or no active machine has that
    // serial.
    Q_INVOKABLE void openWithArgument(const QVariant &argument);
    // The panel, empty, for a new machine, as closeGuard allows; nothing unless canCreate.
    Q_INVOKABLE void showNewMachineForm();
    // The panel closed, its values cleared, the switch off, without asking (closeGuard asks).
    Q_INVOKABLE void clearSelection();
    // The row of the selected machine among the shown ones; -1 when it is not shown.
    Q_INVOKABLE int selectedRow() const;
    // Whether the open panel's values differ from those it was opened with.
    Q_INVOKABLE bool hasUnsavedInput() const;
    // The panel's choices. A client that owns none of the filtered locations of the chosen
    // location clears the location.
    Q_INVOKABLE void chooseFormClient(const QString &customerId);
    Q_INVOKABLE void chooseFormType(const QString &typeId);
    Q_INVOKABLE void chooseFormLocation(const QString &slug);
    // Creates or updates the machine from the panel; on success closes it and loads again.
    Q_INVOKABLE void saveMachine();
    // Asks whether to delete the machine in row: deleteConfirmationRequested, then
    // confirmDeletion() or cancelDeletion().
    Q_INVOKABLE void deleteMachine(int row);
    Q_INVOKABLE void confirmDeletion();
    Q_INVOKABLE void cancelDeletion();
    // The question asked before deleting the machine of that serial, in the catalogue in effect.
    Q_INVOKABLE static QString deleteConfirmationText(const QString &serial);

    // The site locations offered for a client (generic ones and the client's own, deleted ones
    // included; generic ones only without client).
    std::vector<SiteLocation> filteredSiteLocations(const QString &customerId) const;

    // --- Several machines at once ---
    int selectionCount() const { return m_selection.count(); }
    QString selectionText() const;
    const QSet<QString> &selectedSerials() const { return m_selection.serials(); }
    MachineBulkRun *bulkRun() const { return m_bulkRun; }
    DropdownEntryModel *bulkLocationEntries() const { return m_bulkLocationEntries; }
    bool commonLocationsOnly() const { return m_commonLocationsOnly; }
    QString bulkResultText() const;
    QStringList bulkFailures() const;
    // The picking rules of MachineSelection, on the shown rows; none while a run goes.
    Q_INVOKABLE void toggleMachine(int row);
    Q_INVOKABLE void selectMachineRange(int row);
    Q_INVOKABLE void extendMachineSelection(int fromRow, int toRow);
    Q_INVOKABLE void selectAllShown();
    Q_INVOKABLE void clearMachineSelection();
    // The change for every picked machine: bulkConfirmationRequested, then confirmBulkChange()
    // or cancelBulkChange(). A type identifier, a slug or "" for none; a customer ID (a location
    // of another client is then cleared).
    Q_INVOKABLE void requestBulkType(const QString &typeId);
    Q_INVOKABLE void requestBulkLocation(const QString &slug);
    Q_INVOKABLE void requestBulkClient(const QString &customerId);
    Q_INVOKABLE void requestBulkDelete();
    Q_INVOKABLE void confirmBulkChange();
    Q_INVOKABLE void cancelBulkChange();
    Q_INVOKABLE void dismissBulkResult();

    // --- Export ---
    ListExport *listExport() const { return m_export; }
    // The save dialog, then the shown machines written where it says.
    Q_INVOKABLE void exportList();
    // The same, awaited; to path without the dialog when one is given.
    QCoro::Task<> exportListTask(std::optional<QString> path = std::nullopt);

Q_SIGNALS:
    void machineCountChanged();
    void searchTextChanged();
    void badgesOnlyChanged();
    void badgeCountChanged();
    void facetsChanged();
    void problemChanged();
    void sortChanged();
    void panelChanged();
    void formChanged();
    void savingChanged();
    void deleteConfirmationRequested(const QString &text);
    void marksChanged();
    void selectionChanged();
    // The question before a change of several machines: its title, its text, and whether it
    // destroys (a deletion).
    void bulkConfirmationRequested(const QString &title, const QString &text, bool deletion);
    void bulkResultChanged();
    // The view scrolls the list to show row (a machine selected by the "select" argument).
    void revealRequested(int row);

private:
    struct PanelValues {
        QString serialText;
        bool serialKnown = false;
        QString client;
        QString type;
        QString location;
        friend bool operator==(const PanelValues &, const PanelValues &) = default;
    };

    // The filters again (or their result, when already computed); facetsChanged when the facets
    // or their rows differ from these.
    // (By value: the callers pass the held facets themselves, which this changes.)
    void filterFrom(std::optional<QString> clientBefore, std::optional<QString> typeBefore,
                    std::optional<MachineFilterResult> computed = std::nullopt);
    void setSelection(std::optional<Machine> selected, bool creating);
    // Edits that machine in the panel, without asking (a tap on its row asks closeGuard first).
    void openMachine(const Machine &machine);
    // Fix next (fix_next.h): what a save with a problem filter on took, then the selection it
    // leads to once the reload is applied.
    void selectAfterFix();
    void openPanelFor(const Machine &machine);
    void selectRequested();
    void setPanelValues(const PanelValues &values);
    PanelValues panelValues() const;
    void setSaving(bool saving);
    void updateCloseGuard();
    void rebuildFormEntries();
    void updateMarks();
    void rebuildSortEntries();
    QCoro::Task<> saveMachineTask();
    QCoro::Task<> deleteMachineTask(QString serial);
    std::vector<DropdownEntry> locationEntriesFor(const QString &customerId, const QString &chosen) const;
    // A pick changed by step, the panel closed first as closeGuard allows.
    void changePick(std::function<void(MachineSelection &)> step);
    void pickChanged();
    // The picked machines, in server order.
    std::vector<Machine> pickedMachines() const;
    void askBulk(std::vector<MachineBulkRun::Step> steps, bool deletion, const QString &text);
    void bulkFinished();

    ApiService *m_api;
    MachineListModel *m_model;
    DropdownEntryModel *m_clientFacets;
    DropdownEntryModel *m_typeFacets;
    DropdownEntryModel *m_typeEntries;
    DropdownEntryModel *m_clientEntries;
    DropdownEntryModel *m_locationEntries;
    DropdownEntryModel *m_sortEntries;

    std::vector<Client> m_allClients;
    std::optional<EnumsData> m_enums;
    MachineFilterIndex m_index;
    MachineFilterState m_filter;
    // The facet values of the rows of the facet dropdowns (row 0, "All", has none).
    std::vector<QString> m_clientFacetValues;
    std::vector<QString> m_typeFacetValues;
    int m_clientFacetRow = 0;
    int m_typeFacetRow = 0;
    int m_badgeCount = 0;

    std::optional<Machine> m_selected;
    bool m_creating = false;
    QString m_serialText;
    bool m_serialKnown = false;
    QString m_formClient;
    QString m_formType;
    QString m_formLocation;
    PanelValues m_openedWith;
    IdempotencyKey m_createKey;
    bool m_validated = false;
    bool m_saving = false;
    std::optional<Machine> m_pendingDeletion;
    std::shared_ptr<const MachineBadgeContext> m_badges;
    MachineFieldMarks m_marks;

    MachineSelection m_selection;
    MachineBulkRun *m_bulkRun;
    DropdownEntryModel *m_bulkLocationEntries;
    struct PendingBulk {
        std::vector<MachineBulkRun::Step> steps;
        bool deletion = false;
    };
    std::optional<PendingBulk> m_pendingBulk;
    bool m_resultShown = false;
    // Of the picked machines, as pickChanged left them: the client they share ("" for none),
    // and whether their clients differ.
    QString m_pickedClient;
    bool m_commonLocationsOnly = false;
    std::optional<FixNext> m_fixNext;
    // The serial of the "select" argument, until a load has succeeded.
    std::optional<QString> m_selectRequest;
    bool m_loaded = false;
    // Whether lists were applied once: until then no facet is self-cleared.
    bool m_listsApplied = false;
    // The search, facets, badge and problem filters and order as the user left them
    // (RememberedView), read as the controller is made, so the first load already applies them.
    // A remembered facet the load finds no machine for goes with the self-clearing step.
    RememberedView *m_view;
    void restoreView();
    void rememberView();
    ListExport *m_export;
};
