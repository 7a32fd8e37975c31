#pragma once
// The visit history (screen index 3 and the "/visits" page): one page of 20 visits at a time,
// grouped into reports, under a filter bar (client, machine, technician, intervention type,
// from and to dates, today and this week), with the number of matching visits, the pages, and
// the details of the selected report with its PDF actions.
//
// Opening (and Retry) fetches the clients and the machines together, then the intervention
// types from one page of 500 visits (a failure there is ignored), then the page. Every change
// of a filter loads the page again at once, each keystroke of the machine and technician texts
// included; loads are not cancelled, and an answer to an older load is never applied over a
// newer one (the screen kit's rule).
//
// The machine and technician filters are free texts while no client is chosen and choices
// among the client's machines and technicians once one is.
//
// Opened with {"client": customerId} or {"serial": serial} (a client's or a machine's panel), the
// client filter or the machine text holds it from the first page on (applyClientArgument,
// applySerialArgument before loadData): the first page asked for is already the narrowed one.
//
// The report actions work on the selected report's first visit: Preview writes the report into
// the temporary folder and opens it with the system's viewer; Save as first asks where with the
// save dialog (file_dialogs.h: the suggested name, PDF files, starting in the downloads folder),
// then downloads the report and writes it there; a cancelled dialog downloads nothing and says
// nothing. The report busy flag is set while a preview or a download and write runs.
//
// Export (exportList, Ctrl+E) writes every visit of the current filter, on all pages, to a
// spreadsheet file, a report per row (listExport, visit_export.h): once the file is chosen, the
// visits are fetched page by page (exportPageSize at a time), then written. Cancelled or failed
// on the way, it writes nothing.

#include "core/export/list_export.h"
#include "core/models/dropdown_entry_model.h"
#include "core/models/record_list_model.h"
#include "core/state/remembered_view.h"
#include "core/state/screen_controller.h"
#include "features/clients/models/client.h"
#include "features/machines/models/machine.h"
#include "features/visits/controllers/visit_report_download.h"
#include "features/visits/models/visit.h"
#include "features/visits/models/visit_group.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTimer>
#include <QUrl>
#include <QVariantMap>
#include <QtQmlIntegration>

#include <QCoroTask>

#include <functional>
#include <optional>
#include <vector>

class ApiService;

// The groups of the page, one card each. Roles: dateTimeText (DD/MM/YYYY HH:MM), visitCount,
// interventionText (the visit's type, or a group's distinct types joined by ", "),
// customerName, technicianName, machinesText (the visit's machine type name or "-", or a
// group's serial numbers joined by ", ").
class VisitGroupListModel : public RecordListModel<VisitGroup> {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The visit history's controller provides it")
public:
    explicit VisitGroupListModel(QObject *parent = nullptr);
};

class VisitsListController : public ScreenController {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(VisitGroupListModel *groups READ groups CONSTANT)
    // Visits on the current page (the groups may be fewer).
    Q_PROPERTY(int visitsOnPage READ visitsOnPage NOTIFY pageChanged)
    // Matching visits on all pages, from the last answer.
    Q_PROPERTY(int total READ total NOTIFY pageChanged)
    Q_PROPERTY(QString countText READ countText NOTIFY pageChanged)
    Q_PROPERTY(int currentPage READ currentPage NOTIFY pageChanged)
    Q_PROPERTY(int pageCount READ pageCount NOTIFY pageChanged)
    Q_PROPERTY(QString pageText READ pageText NOTIFY pageChanged)
    // Not loading, no failure, more than one page.
    Q_PROPERTY(bool paginationVisible READ paginationVisible NOTIFY paginationVisibleChanged)

    // The drop-downs: "All" first (no value, ""), then the clients (name, customer ID), the
    // chosen client's machines (serial numbers), its technicians, the intervention types.
    Q_PROPERTY(DropdownEntryModel *clientEntries READ clientEntries CONSTANT)
    Q_PROPERTY(DropdownEntryModel *machineEntries READ machineEntries CONSTANT)
    Q_PROPERTY(DropdownEntryModel *technicianEntries READ technicianEntries CONSTANT)
    Q_PROPERTY(DropdownEntryModel *typeEntries READ typeEntries CONSTANT)
    // The filter's choices; "" for none.
    Q_PROPERTY(QString selectedClient READ selectedClient NOTIFY filtersChanged)
    Q_PROPERTY(bool clientChosen READ clientChosen NOTIFY filtersChanged)
    Q_PROPERTY(QString selectedMachine READ selectedMachine NOTIFY filtersChanged)
    Q_PROPERTY(QString selectedTechnician READ selectedTechnician NOTIFY filtersChanged)
    Q_PROPERTY(QString selectedType READ selectedType NOTIFY filtersChanged)
    // The free texts, used while no client is chosen; each change loads the first page.
    Q_PROPERTY(QString machineText READ machineText WRITE setMachineText NOTIFY filtersChanged)
    Q_PROPERTY(QString technicianText READ technicianText WRITE setTechnicianText NOTIFY filtersChanged)
    // The dates as DD/MM/YYYY, or "".
    Q_PROPERTY(QString fromDateText READ fromDateText NOTIFY filtersChanged)
    Q_PROPERTY(QString toDateText READ toDateText NOTIFY filtersChanged)
    Q_PROPERTY(Period period READ period NOTIFY filtersChanged)

    // The selected report: its row on the page (-1 when none is selected or it is not shown),
    // and its details for the panel (an empty map when none): dateText, technicianName,
    // customerName, customerSignatory ("" when none), hasReport, visits (a list of maps:
    // serialNumber, machineTypeName, location, interventionType, remarks, "" when absent).
    Q_PROPERTY(bool hasSelection READ hasSelection NOTIFY selectionChanged)
    Q_PROPERTY(int selectedRow READ selectedRow NOTIFY selectionChanged)
    Q_PROPERTY(QVariantMap selectedDetails READ selectedDetails NOTIFY selectionChanged)
    // A preview or a save is running: both report buttons are disabled.
    Q_PROPERTY(bool reportBusy READ isReportBusy NOTIFY reportBusyChanged)
    // The export of every visit of the filter.
    Q_PROPERTY(ListExport *listExport READ listExport CONSTANT)

public:
    enum class Period { None, Today, ThisWeek };
    Q_ENUM(Period)

    static constexpr int pageSize = 20;
    static constexpr int technicianPageSize = 100;
    static constexpr int interventionTypePageSize = 500;
    static constexpr int exportPageSize = 500;

    // Takes ApiService from the service registry.
    explicit VisitsListController(QObject *parent = nullptr);
    explicit VisitsListController(ApiService *api, QObject *parent = nullptr);
    ~VisitsListController() override;

    // What "now" is for the quick periods and the date pickers (the system's local time unless
    // set).
    void setClock(std::function<QDateTime()> clock);
    // Opens a previewed report (the system's viewer unless set).
    void setFileOpener(FileOpener opener);
    // Where previews and the save dialog's start are (the system's folders unless set).
    void setFolders(ReportFolders folders);

    VisitGroupListModel *groups() const { return m_groups; }
    const std::vector<Visit> &visits() const { return m_visits; }
    int visitsOnPage() const { return int(m_visits.size()); }
    int total() const { return int(m_total); }
    QString countText() const;
    int currentPage() const { return m_currentPage; }
    int pageCount() const;
    QString pageText() const;
    bool paginationVisible() const;

    DropdownEntryModel *clientEntries() const { return m_clientEntries; }
    DropdownEntryModel *machineEntries() const { return m_machineEntries; }
    DropdownEntryModel *technicianEntries() const { return m_technicianEntries; }
    DropdownEntryModel *typeEntries() const { return m_typeEntries; }
    const std::vector<Client> &clients() const { return m_clients; }
    const std::vector<Machine> &machines() const { return m_machines; }
    const std::vector<QString> &interventionTypes() const { return m_interventionTypes; }
    const std::vector<QString> &clientTechnicians() const { return m_clientTechnicians; }
    const std::vector<Machine> &clientMachines() const { return m_clientMachines; }

    QString selectedClient() const { return m_selectedClient.value_or(QString()); }
    bool clientChosen() const { return m_selectedClient.has_value(); }
    QString selectedMachine() const { return m_selectedMachine.value_or(QString()); }
    QString selectedTechnician() const { return m_selectedTechnician.value_or(QString()); }
    QString selectedType() const { return m_selectedType.value_or(QString()); }
    QString machineText() const { return m_machineText; }
    void setMachineText(const QString &text);
    QString technicianText() const { return m_technicianText; }
    void setTechnicianText(const QString &text);
    const std::optional<QDateTime> &fromDate() const { return m_fromDate; }
    const std::optional<QDateTime> &toDate() const { return m_toDate; }
    QString fromDateText() const;
    QString toDateText() const;
    Period period() const { return m_period; }

    bool hasSelection() const { return m_selected.has_value(); }
    const std::optional<VisitGroup> &selectedGroup() const { return m_selected; }
    int selectedRow() const;
    QVariantMap selectedDetails() const;
    bool isReportBusy() const { return m_reportBusy; }

    // The query the page is loaded with, from the filters and the page as they are now.
    VisitsFilter currentFilter() const;

    void reload() override { loadData(); }
    // Clients and machines, intervention types, then the page.
    Q_INVOKABLE void loadData();
    // The current page with the current filters (Refresh, the filters, the pages).
    Q_INVOKABLE void loadVisits();
    // Page 1 with the current filters.
    Q_INVOKABLE void applyFilters();

    // The client drop-down: a customer ID, "" for "All". Clears the machine and technician
    // choices and texts.
    Q_INVOKABLE void onClientChanged(const QString &customerId);
    Q_INVOKABLE void chooseMachine(const QString &serial);
    Q_INVOKABLE void chooseTechnician(const QString &name);
    Q_INVOKABLE void chooseInterventionType(const QString &type);
    // A chip: the period, or none when it is already the one in force.
    Q_INVOKABLE void setPeriodFilter(Period period);
    // A date picked in the from or to picker (YYYY-MM-DD from QML): the period goes to none.
    Q_INVOKABLE void selectFromDate(const QDate &date);
    Q_INVOKABLE void selectToDate(const QDate &date);
    Q_INVOKABLE void selectFromDateText(const QString &isoDate);
    Q_INVOKABLE void selectToDateText(const QString &isoDate);
    // The pickers' dates, as YYYY-MM-DD: the first one open, the first and last that can be
    // picked.
    Q_INVOKABLE QString fromPickerInitialDate() const;
    Q_INVOKABLE QString toPickerInitialDate() const;
    Q_INVOKABLE QString firstPickableDate() const;
    Q_INVOKABLE QString lastPickableDate() const;
    // The "client" and "serial" keys of the screen's argument, before the first load: the
    // client chosen (its technicians asked for at once), the machine text set.
    Q_INVOKABLE void applyClientArgument(const QVariant &argument);
    Q_INVOKABLE void applySerialArgument(const QVariant &argument);
    // Every filter back to none, page 1; the selection stays when its report is still there.
    Q_INVOKABLE void clearFilters();

    Q_INVOKABLE void firstPage();
    Q_INVOKABLE void previousPage();
    Q_INVOKABLE void nextPage();
    Q_INVOKABLE void lastPage();

    // A tap on the card in row: its report becomes the selected one.
    Q_INVOKABLE void selectGroup(int row);
    Q_INVOKABLE void clearSelection();

    // Preview of the selected report.
    Q_INVOKABLE void previewReport();
    // Save as for the selected report: the save dialog, then the report written where it says.
    // Without a report, the message that there is none.
    Q_INVOKABLE void requestSaveReport();
    // The name a report of group is suggested under.
    static QString suggestedFileName(const VisitGroup &group);

    ListExport *listExport() const { return m_export; }
    // The save dialog, then every visit of the filter fetched and written where it says.
    Q_INVOKABLE void exportList();
    // The same, awaited; to path without the dialog when one is given.
    QCoro::Task<> exportListTask(std::optional<QString> path = std::nullopt);

    // The tasks behind the actions, for tests to await.
    QCoro::Task<> loadDataTask();
    QCoro::Task<> previewReportTask(std::optional<VisitGroup> group);
    // The save dialog for group's report, then saveReportTask with the path chosen.
    QCoro::Task<> saveAsTask(std::optional<VisitGroup> group);
    // Downloads group's report and writes it to path exactly as given.
    QCoro::Task<> saveReportTask(std::optional<VisitGroup> group, QString path);

Q_SIGNALS:
    void pageChanged();
    void paginationVisibleChanged();
    void filtersChanged();
    void selectionChanged();
    void reportBusyChanged();

private:
    struct Lists;
    static QCoro::Task<Lists> fetchLists(ApiService *api);
    QCoro::Task<> loadTechnicians(QString customerId);
    void applyLists(Lists lists);
    void applyPage(VisitsListResponse page);
    void setInterventionTypes(std::vector<QString> types);
    void rebuildEntries();
    void resetClientLists();
    void goToPage(int page);
    void setReportBusy(bool busy);
    QDateTime now() const;

    ApiService *m_api;
    VisitGroupListModel *m_groups;
    DropdownEntryModel *m_clientEntries;
    DropdownEntryModel *m_machineEntries;
    DropdownEntryModel *m_technicianEntries;
    DropdownEntryModel *m_typeEntries;

    std::function<QDateTime()> m_clock;
    FileOpener m_opener;
    std::optional<ReportFolders> m_folders;

    std::vector<Visit> m_visits;
    qint64 m_total = 0;
    int m_currentPage = 1;
    std::vector<Client> m_clients;
    std::vector<Machine> m_machines;
    std::vector<Machine> m_clientMachines;
    std::vector<QString> m_clientTechnicians;
    std::vector<QString> m_interventionTypes;

    std::optional<QString> m_selectedClient;
    std::optional<QString> m_selectedMachine;
    std::optional<QString> m_selectedTechnician;
    std::optional<QString> m_selectedType;
    QString m_machineText;
    QString m_technicianText;
    // A free-text filter loads once typing pauses: typing a name sends one request, not one a
    // keystroke. Any load meanwhile (another filter, a page, Refresh) takes the text along.
    QTimer m_typingPause;
    std::optional<QDateTime> m_fromDate;
    std::optional<QDateTime> m_toDate;
    Period m_period = Period::None;

    std::optional<VisitGroup> m_selected;
    int m_selectedRow = -1;
    // The save dialog is open.
    bool m_choosingSavePath = false;
    bool m_reportBusy = false;
    bool m_paginationVisible = false;
    quint64 m_dataLoads = 0;
    quint64 m_technicianLoads = 0;

    // The filters as the user left them (RememberedView, dates as ISO text), read as the
    // controller is made; what needs the clock or the server (a period's dates, the chosen
    // client's technicians) follows as the first load starts, before its page is asked for.
    // A remembered client, machine or intervention type the lists no longer hold is dropped
    // once they are in.
    RememberedView *m_view;
    struct Restored {
        std::optional<QString> client;
        std::optional<QString> machine;
        std::optional<QString> type;
        bool started = false;
        bool checked = false;
    };
    Restored m_restored;
    // The client came with the screen's argument.
    bool m_clientArgument = false;
    void restoreView();
    void rememberView();
    void startRestoredView();
    void dropStaleRestored();
    void setPeriodDates(Period period);
    ListExport *m_export;
};
