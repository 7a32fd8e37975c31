#pragma once
// The clients list (screen index 1 and the "/clients" page): every client that is not in the
// recycle bin, searched and filtered, with per-client location and signatory counts and
// completion badges; the selection that opens the detail panel beside the list; and the
// create, update and delete of a client.
//
// A load fetches the clients, the site locations and the signatories at the same time and
// fails when any of them fails. Of overlapping loads only the newest one's answer is applied:
// an older answer arriving last never replaces a newer list.
//
// The panel is open while a client is selected or a new one is being created. Its six texts and
// duplicate values live in form, which this controller owns, so that they outlive the panel.
// closeGuard holds the rule for closing it or putting another in its place (PanelScreenController):
// not while its save runs, and, with texts typed since it opened, only after "Discard changes?"
// (its close button, Cancel, Escape, a tap on the selected card or on another one, "New client",
// and the workspace leaving the screen). "New client" opens the empty panel only while the list is
// shown and no save runs (canCreate).
//
// The problem filter (from the screen's "problem" argument, removed by its chip) lists only the
// clients with one problem of the dashboard's badges (clientProblems), along with the search and
// the badge filter. While it is on, a save of the selected client moves the selection once the
// reload is in ("fix next"): to the same client when it still has the problem, else to the row
// that followed it in the list before the save (the next of those still shown), else to the
// first row; with no row left the panel stays closed.
// The panel of a selected client also shows its machine count and last visits (neighbours,
// ClientNeighbours), each a way to the screen narrowed to it; returnArgument is what Back gives
// this screen once the user has gone there.
// Export (exportList, Ctrl+E) writes the shown clients, in the shown order, to a spreadsheet file
// (listExport, client_export.h).

#include "core/export/list_export.h"
#include "core/models/dropdown_entry_model.h"
#include "core/state/fix_next.h"
#include "core/state/panel_screen_controller.h"
#include "core/state/remembered_view.h"
#include "features/clients/controllers/client_form_state.h"
#include "features/clients/controllers/client_list_model.h"
#include "features/clients/controllers/client_list_order.h"
#include "features/clients/controllers/client_neighbours.h"
#include "features/clients/models/client.h"
#include "features/clients/models/signatory.h"
#include "features/clients/models/site_location.h"
#include "features/clients/widgets/client_completion_rules.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>
#include <QtQmlIntegration>

#include <QCoroTask>

#include <optional>
#include <vector>

class ApiService;

class ClientsListController : public PanelScreenController {
    Q_OBJECT
    QML_ELEMENT
    // The shown clients, one card each.
    Q_PROPERTY(ClientListModel *clients READ clients CONSTANT)
    // The client form of the panel.
    Q_PROPERTY(ClientFormState *form READ form CONSTANT)
    Q_PROPERTY(QString searchText READ searchText WRITE setSearchText NOTIFY searchTextChanged)
    // List only the clients with completion problems.
    Q_PROPERTY(bool badgeFilter READ badgeFilter WRITE setBadgeFilter NOTIFY badgeFilterChanged)
    // All clients of the last load (the count pill); the shown ones are clients.count.
    Q_PROPERTY(int clientCount READ clientCount NOTIFY clientCountChanged)
    // The clients that match the search and have badges, whatever the badge filter.
    Q_PROPERTY(int clientsWithBadgesCount READ clientsWithBadgesCount NOTIFY clientsWithBadgesCountChanged)
    // The selected client as a map of its members (customerId, name, email, phoneNumber,
    // address, latitude, longitude; absent members undefined); null when none is selected.
    Q_PROPERTY(QVariant selectedClient READ selectedClientValue NOTIFY selectionChanged)
    // The selected client's customer ID; empty when none is selected.
    Q_PROPERTY(QString selectedCustomerId READ selectedCustomerId NOTIFY selectionChanged)
    Q_PROPERTY(bool creating READ isCreating NOTIFY selectionChanged)
    Q_PROPERTY(bool panelOpen READ isPanelOpen NOTIFY selectionChanged)
    // The problem filter: a problem's identifier (clientProblemId), "" for none; an unknown
    // identifier sets none. problemLabel: the chip's text, "" for none.
    Q_PROPERTY(QString problem READ problem WRITE setProblem NOTIFY problemChanged)
    Q_PROPERTY(QString problemLabel READ problemLabel NOTIFY problemChanged)
    // The header's sort menu: one entry per order (value: its ClientSortKey as an int), the
    // order chosen and its direction (always ascending for the default order).
    Q_PROPERTY(DropdownEntryModel *sortEntries READ sortEntries CONSTANT)
    Q_PROPERTY(int sortKey READ sortKey NOTIFY sortChanged)
    Q_PROPERTY(bool sortDescending READ sortDescending NOTIFY sortChanged)
    // The selected client's machine count and last visits.
    Q_PROPERTY(ClientNeighbours *neighbours READ neighbours CONSTANT)
    // The export of the shown clients.
    Q_PROPERTY(ListExport *listExport READ listExport CONSTANT)

public:
    // Takes ApiService from the service registry.
    explicit ClientsListController(QObject *parent = nullptr);
    explicit ClientsListController(ApiService *api, QObject *parent = nullptr);
    ~ClientsListController() override;

    ClientListModel *clients() const { return m_model; }
    ClientFormState *form() const { return m_form; }
    QString searchText() const { return m_searchText; }
    void setSearchText(const QString &text);
    bool badgeFilter() const { return m_badgeFilter; }
    void setBadgeFilter(bool on);
    QString problem() const;
    void setProblem(const QString &id);
    QString problemLabel() const;
    Q_INVOKABLE void clearProblem() { setProblem(QString()); }
    int clientCount() const { return m_model->totalCount(); }
    int clientsWithBadgesCount() const { return m_clientsWithBadgesCount; }
    const std::optional<Client> &selectedClient() const { return m_selected; }
    QVariant selectedClientValue() const;
    QString selectedCustomerId() const { return m_selected ? m_selected->customerId : QString(); }
    bool isCreating() const { return m_creating; }
    bool isPanelOpen() const { return m_selected || m_creating; }
    DropdownEntryModel *sortEntries() const { return m_sortEntries; }
    int sortKey() const { return int(m_sort.key); }
    bool sortDescending() const { return m_sort.descending; }
    // The one place the list's order is read and written (what a remembered view would keep).
    // The default order is always ascending; another order shows the clients again at once.
    ClientSort sort() const { return m_sort; }
    void setSort(ClientSort sort);
    // The sort menu's choice (a ClientSortKey as an int; others are ignored), keeping the
    // direction; and the direction button.
    Q_INVOKABLE void chooseSortKey(int key);
    Q_INVOKABLE void toggleSortDirection();
    ClientNeighbours *neighbours() const { return m_neighbours; }
    // The active clients, active client locations and active signatories of the last load.
    const std::vector<Client> &allClients() const { return m_model->records(); }
    const std::vector<SiteLocation> &clientLocations() const { return m_locations; }
    const std::vector<Signatory> &signatories() const { return m_signatories; }

    // Whether a client matches the search text: the text folded (searchKey: no case, no accents), not
    // trimmed; empty matches every client; otherwise it must occur in the folded name, e-mail or address, or
    // in the phone number as stored. Missing members never match.
    static bool clientMatchesSearch(const Client &client, const QString &searchText);
    // The text of the deletion question for the client of that name, in the catalogue in effect.
    Q_INVOKABLE static QString deleteConfirmationText(const QString &name);

    void reload() override { loadClients(); }
    Q_INVOKABLE void loadClients();
    // What a load applies, with what it fetched: the lists without the soft-deleted records
    // (and, of the site locations, the client ones only), the counts per client, then the
    // search and the badge filter over them.
    void applyLists(std::vector<Client> clients, std::vector<SiteLocation> locations,
                    std::vector<Signatory> signatories);
    // The shown clients and the badge count again, from the search text and the badge filter.
    Q_INVOKABLE void filterClients();
    Q_INVOKABLE int locationCountFor(const QString &customerId) const;
    Q_INVOKABLE int signatoryCountFor(const QString &customerId) const;

    // A tap on the card in row: selects its client, or closes the panel when it is the selected
    // one (the texts then stay as they are); either as closeGuard allows.
    Q_INVOKABLE void selectClient(int row);
    // The argument the screen was opened with (a map; anything else holds nothing). Its "problem"
    // key sets the problem filter (setProblem). Its "select" key, a customer ID, is selected as a
    // tap would once a load has succeeded (at once when one has and none runs); the list's
    // search, badge filter and problem filter are cleared when they hide it, and revealRequested
    // gives its row. Nothing when the key is absent or no active client has that ID.
    Q_INVOKABLE void openWithArgument(const QVariant &argument);
    // Closes the panel and empties its texts, without asking (closeGuard asks).
    Q_INVOKABLE void clearSelection();
    // The row of the selected client among the shown ones; -1 when it is not shown.
    Q_INVOKABLE int selectedRow() const;
    // The panel with an empty form for a new client, as closeGuard allows; nothing unless
    // canCreate.
    Q_INVOKABLE void newClient();
    // Whether the open panel's texts differ from those it was opened with.
    Q_INVOKABLE bool hasUnsavedInput() const;
    // Creates or updates the client from the panel's form; on success closes the panel and
    // loads again.
    Q_INVOKABLE void saveClient();
    // Asks whether to delete the client in row: deleteConfirmationRequested, then
    // confirmDeletion() or cancelDeletion().
    Q_INVOKABLE void deleteClient(int row);
    Q_INVOKABLE void confirmDeletion();
    Q_INVOKABLE void cancelDeletion();
    // What Back brings this screen when it is left for a client's neighbours: {"select": the
    // selected client's customer ID}; empty without selection.
    Q_INVOKABLE QVariantMap returnArgument() const;

    ListExport *listExport() const { return m_export; }
    // The save dialog, then the shown clients written where it says.
    Q_INVOKABLE void exportList();
    // The same, awaited; to path without the dialog when one is given.
    QCoro::Task<> exportListTask(std::optional<QString> path = std::nullopt);

Q_SIGNALS:
    void searchTextChanged();
    void badgeFilterChanged();
    void problemChanged();
    void clientCountChanged();
    void clientsWithBadgesCountChanged();
    void selectionChanged();
    void sortChanged();
    void deleteConfirmationRequested(const QString &text);
    // The view scrolls the list to show row (a client selected by the "select" argument).
    void revealRequested(int row);

private:
    struct SearchEntry;

    void setSelection(std::optional<Client> selected, bool creating);
    // Edits that client in the panel, without asking (a tap on its row asks closeGuard first).
    void openClient(const Client &client);
    // Fix next (fix_next.h): what a save with a problem filter on took, then the selection it
    // leads to once the reload is applied.
    void selectAfterFix();
    void openPanelFor(const Client &client);
    void selectRequested();
    void updateCloseGuard();
    void rebuildSortEntries();
    QCoro::Task<> saveClientTask();

    ApiService *m_api;
    ClientListModel *m_model;
    ClientFormState *m_form;
    QString m_searchText;
    bool m_badgeFilter = false;
    std::optional<ClientProblem> m_problem;
    std::optional<FixNext> m_fixNext;
    int m_clientsWithBadgesCount = 0;
    std::vector<SiteLocation> m_locations;
    std::vector<Signatory> m_signatories;
    // One per client of the model, in record order: what a keystroke's search compares.
    std::vector<SearchEntry> m_searchEntries;
    // The orders of the header's menu over the model's records, and the one chosen.
    ClientListOrder m_order;
    ClientSort m_sort;
    DropdownEntryModel *m_sortEntries;
    std::optional<Client> m_selected;
    bool m_creating = false;
    std::optional<Client> m_pendingDeletion;
    // The customer ID of the "select" argument, until a load has succeeded.
    std::optional<QString> m_selectRequest;
    bool m_loaded = false;
    ClientNeighbours *m_neighbours;
    // The search, badge filter, problem filter and order as the user left them (RememberedView),
    // read as the controller is made, so the first load already shows them.
    RememberedView *m_view;
    void restoreView();
    void rememberView();
    ListExport *m_export;
};
