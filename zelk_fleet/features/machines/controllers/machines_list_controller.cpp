/*
 * Runs the machines screen: it loads machines, clients and enums, filters and sorts the rows,
 * edits one machine in a panel and changes several picked ones at once. A load goes through
 * fetchMachineLists and prepareMachineLists to applyPrepared, which swaps in the new lists; a
 * filter change is stored in m_filter and ends in filterFrom, which fills the model and the facet
 * dropdowns. The panel is filled by setSelection followed by setPanelValues, and its later edits
 * are measured against m_openedWith. Saves, deletions and bulk runs leave the lists as they are
 * and call loadData afterwards, so marks, dropdown entries and the pick are worked out again from
 * the new records.
 */
#include "features/machines/controllers/machines_list_controller.h"

#include "core/service_registry.h"
#include "core/state/worker.h"
#include "core/widgets/messages.h"
#include "features/dashboard/controllers/dashboard_navigation.h"
#include "features/machines/controllers/machine_export.h"
#include "features/machines/controllers/machine_form_marks.h"
#include "features/machines/widgets/machine_completion_rules.h"
#include "l10n/localization.h"
#include "services/api_service.h"
#include "theme/theme.h"
#include "utils/display_text.h"
#include "utils/id_generator.h"

#include <QPointer>
#include <QVariantMap>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <utility>

using namespace Qt::StringLiterals;

namespace {

// What fix next and the selection know a row by.
QString keyOf(const Machine &record) {
    return record.serialNumber;
}

// Holds the answers of the three requests while fetchMachineLists is suspended between them.
struct MachineLists {
    std::vector<Machine> machines;
    std::vector<Client> clients;
    EnumsData enums;
};

// The three lists, one after the other: each request starts when the one before has answered;
// then what the list needs of them, prepared on the worker thread for the filters given.
QCoro::Task<PreparedMachineLists> fetchMachineLists(QPointer<ApiService> api, MachineFilterState filter) {
    // Thrown inside the coroutine, so the exception is kept in the task and surfaces where the
    // task is awaited, not at the call of fetchMachineLists.
    if (!api)
        throw std::logic_error("no ApiService registered");
    MachineLists lists;
    lists.machines = co_await api->getMachines();
    // The service can be destroyed while the coroutine waits for an answer, which turns the
    // QPointer null. So each later request goes through require(api) again instead of relying on
    // the check at the top.
    lists.clients = co_await ApiService::require(api).getClients();
    lists.enums = co_await ApiService::require(api).getEnums();
    QCoro::Task<PreparedMachineLists> preparing =
        onWorker(prepareMachineLists, std::move(lists.machines), std::move(lists.clients),
                 std::move(lists.enums), std::move(filter));
    co_return co_await std::move(preparing);
}

// Tells applyPrepared whether the rows prepared on the worker still fit the screen. A field added
// to MachineFilterState must be compared here too, or a change of it during a load would leave
// rows on screen that were filtered for its old value.
bool sameFilters(const MachineFilterState &a, const MachineFilterState &b) {
    return a.searchText == b.searchText && a.clientFacet == b.clientFacet && a.typeFacet == b.typeFacet &&
           a.badgesOnly == b.badgesOnly && a.problem == b.problem && a.sort == b.sort;
}

// Null when no service is registered. The controller can still be built then: the load reports the
// failure, and saving and confirming a deletion return early on the null m_api.
ApiService *registeredApi() {
    ServiceRegistry &registry = ServiceRegistry::instance();
    return registry.isRegistered<ApiService>() ? registry.find<ApiService>() : nullptr;
}

const AppLocalizations &catalogue() {
    return *Localization::instance()->app();
}

bool dark() {
    return Theme::instance()->isDark();
}

// The location entries' colours, blue for the client's own, green for the common ones. On the
// light menu blue 900 and green 900 (0xFF0D47A1, 0xFF1B5E20): the 700 and 800 shades read under
// 4.5:1 there as the headings' small bold text; on the dark one the 300 shades, 4.5:1 and more.
QColor dedicatedColor() {
    return dark() ? QColor(0xFF64B5F6) : QColor(0xFF0D47A1);
}
QColor commonColor() {
    return dark() ? QColor(0xFF81C784) : QColor(0xFF1B5E20);
}

const QUrl pinIcon(u"qrc:/ZelkFleet/assets/icons/nav/location.svg"_s);
const QUrl globeIcon(u"qrc:/ZelkFleet/assets/icons/public.svg"_s);

// The create as an operation: a task without value.
QCoro::Task<> createMachine(ApiService *api, MachineCreate machine, QString idempotencyKey) {
    // The machine and the key are taken by value so that they live in the coroutine frame for as
    // long as the request runs; references to the caller's locals would dangle after the first
    // suspension.
    co_await api->createMachine(std::move(machine), std::move(idempotencyKey));
}

// Ignores case, so "depot" comes before "Hall". Names that differ only in case count as equal, and
// the stable sort in locationEntriesFor then keeps them in server order.
bool byLowerName(const SiteLocation &a, const SiteLocation &b) {
    return a.name.toLower() < b.name.toLower();
}

// The client all these machines share; "" when they have none or not the same one.
QString bulkClient(const std::vector<Machine> &machines) {
    if (machines.empty() || !machines.front().customerId)
        return QString();
    const QString first = *machines.front().customerId;
    for (const Machine &machine : machines) {
        // An optional is compared with a string here, so a machine without a client differs from
        // first as well. Clients A, A give "A"; A, B or A and none give "".
        if (machine.customerId != first)
            return QString();
    }
    return first;
}

} // namespace

MachinesListController::MachinesListController(QObject *parent)
    : MachinesListController(registeredApi(), parent) {}

// The order of the body matters. restoreView fills m_filter before the first applyFilters, and the
// rememberView connections come last, so the signals of this first pass, which runs over an empty
// index, do not write to the remembered view.
MachinesListController::MachinesListController(ApiService *api, QObject *parent)
    : PanelScreenController(parent)
    , m_api(api)
    , m_model(new MachineListModel(this))
    , m_clientFacets(new DropdownEntryModel(this))
    , m_typeFacets(new DropdownEntryModel(this))
    , m_typeEntries(new DropdownEntryModel(this))
    , m_clientEntries(new DropdownEntryModel(this))
    , m_locationEntries(new DropdownEntryModel(this))
    , m_sortEntries(new DropdownEntryModel(this))
    , m_bulkRun(new MachineBulkRun(api, this))
    , m_bulkLocationEntries(new DropdownEntryModel(this))
    , m_view(new RememberedView(u"machines"_s, this))
    , m_export(new ListExport(this)) {
    // "All", "None" and the entries' colours follow the language and the theme.
    connect(Localization::instance(), &Localization::changed, this, [this] {
        applyFilters();
        rebuildFormEntries();
        updateMarks();
        // The chosen problem stays the same; the signal makes its listeners read problemLabel()
        // again, which is worded from the current catalogue.
        Q_EMIT problemChanged();
        rebuildSortEntries();
    });
    connect(Theme::instance(), &Theme::currentChanged, this, &MachinesListController::rebuildFormEntries);
    restoreView();
    applyFilters();
    rebuildFormEntries();
    rebuildSortEntries();
    connect(this, &MachinesListController::formChanged, this, &MachinesListController::updateCloseGuard);
    connect(this, &MachinesListController::panelChanged, this, &MachinesListController::updateCloseGuard);
    connect(this, &MachinesListController::savingChanged, this, &MachinesListController::updateCloseGuard);
    connect(closeGuard(), &CloseGuard::closeAllowed, this, &MachinesListController::clearSelection);
    connect(this, &MachinesListController::formChanged, this, &MachinesListController::updateMarks);
    connect(this, &MachinesListController::panelChanged, this, &MachinesListController::updateMarks);
    connect(m_bulkRun, &MachineBulkRun::finished, this, &MachinesListController::bulkFinished);
    // selectionText(), bulkResultText() and bulkFailures() build their words when they are called,
    // so a change of language only has to announce that they read differently now.
    connect(Localization::instance(), &Localization::changed, this, [this] {
        Q_EMIT selectionChanged();
        Q_EMIT bulkResultChanged();
    });
    connect(this, &MachinesListController::searchTextChanged, this, &MachinesListController::rememberView);
    connect(this, &MachinesListController::badgesOnlyChanged, this, &MachinesListController::rememberView);
    connect(this, &MachinesListController::facetsChanged, this, &MachinesListController::rememberView);
    connect(this, &MachinesListController::problemChanged, this, &MachinesListController::rememberView);
    connect(this, &MachinesListController::sortChanged, this, &MachinesListController::rememberView);
}

void MachinesListController::restoreView() {
    // Before any list is in: the facets are only held, as a "client" argument's is
    // (applyClientArgument), and the first load's filters run with all of them.
    m_filter.searchText = m_view->text(u"search"_s);
    m_filter.clientFacet = m_view->optionalText(u"client"_s);
    m_filter.typeFacet = m_view->optionalText(u"type"_s);
    m_filter.badgesOnly = m_view->flag(u"badges"_s);
    m_filter.problem = machineProblemFromId(m_view->text(u"problem"_s));
    // The stored number is cast to the enum only when it lies above defaultOrder and not beyond
    // problems. Any other number leaves the default order in place, and the stored direction is
    // then not read, in line with setSort, which knows no descending default order.
    const int key = m_view->number(u"sort"_s, int(MachineSortKey::defaultOrder));
    if (key > int(MachineSortKey::defaultOrder) && key <= int(MachineSortKey::problems))
        m_filter.sort = {MachineSortKey(key), m_view->flag(u"descending"_s)};
}

// Writes the whole view on any change of a filter or the sort. It reads m_filter, so each setter
// has to store its value before it emits its signal. The keys must stay the same as those in
// restoreView.
void MachinesListController::rememberView() {
    m_view->setText(u"search"_s, m_filter.searchText);
    m_view->setOptionalText(u"client"_s, m_filter.clientFacet);
    m_view->setOptionalText(u"type"_s, m_filter.typeFacet);
    m_view->setFlag(u"badges"_s, m_filter.badgesOnly);
    m_view->setText(u"problem"_s, problem());
    m_view->setNumber(u"sort"_s, int(m_filter.sort.key));
    m_view->setFlag(u"descending"_s, m_filter.sort.descending);
}

MachinesListController::~MachinesListController() {
    // The large lists go on the worker thread (the model and the entry models let go of theirs).
    releaseOnWorker(std::move(m_index));
    releaseOnWorker(std::move(m_allClients));
    if (m_enums)
        releaseOnWorker(std::move(m_enums->siteLocations));
    // The badge context is shared with the lookups given to the model, so this gives up one
    // reference; the context is freed when the last holder lets go.
    releaseOnWorker(std::move(m_badges));
}

// Connected to formChanged, panelChanged and savingChanged. The guard learns of unsaved input only
// through these, so code that changes a form field must emit formChanged.
void MachinesListController::updateCloseGuard() {
    closeGuard()->setSaving(m_saving);
    closeGuard()->setHasChanges(hasUnsavedInput());
}

QString MachinesListController::deleteConfirmationText(const QString &serial) {
    return catalogue().deleteMachineConfirmation(serial);
}

// --- Loading and filtering -------------------------------------------------------------------

void MachinesListController::loadData() {
    // The load works with a copy of m_filter as it is now. The user can go on filtering meanwhile;
    // applyPrepared compares the copy with the current state before it uses the prepared rows.
    runLoad(fetchMachineLists(m_api, m_filter), [this](PreparedMachineLists lists) {
        applyPrepared(std::move(lists));
        // With the lists, before the view shows them: the list is laid out once, beside the panel.
        m_loaded = true;
        // Serves a "select" argument that came before the first load or during a reload, when
        // openWithArgument could only hold it.
        selectRequested();
    });
}

// Takes the keys "problem", "client" and "select", each optional; a missing key leaves its part as
// it is. The filters are set before the machine is selected, so selectRequested judges by the new
// filters whether the row is hidden.
void MachinesListController::openWithArgument(const QVariant &argument) {
    const QVariantMap keys = argument.toMap();
    if (keys.contains(u"problem"_s))
        setProblem(keys.value(u"problem"_s).toString());
    applyClientArgument(argument);
    if (keys.contains(u"select"_s))
        m_selectRequest = keys.value(u"select"_s).toString();
    if (m_loaded && !isLoading())
        selectRequested();
}

void MachinesListController::selectRequested() {
    if (!m_selectRequest)
        return;
    // Taken out before anything else happens, so a request is used once, even when no machine
    // carries the serial. Otherwise a later reload would open the panel out of nowhere.
    const QString serial = *std::exchange(m_selectRequest, std::nullopt);
    const std::vector<Machine> &records = allMachines();
    const auto found = std::find_if(records.begin(), records.end(),
                                    [&](const Machine &machine) { return machine.serialNumber == serial; });
    if (found == records.end())
        return;
    // A machine that is already open is not opened again, because openMachine would overwrite what
    // the user has typed in the panel.
    if (!m_selected || m_selected->serialNumber != serial)
        openPanelFor(*found);
    const int index = int(found - records.begin());
    // Hidden by what the user searched or filtered on this screen before: shown again.
    if (m_model->rowOfRecord(index) < 0) {
        // Each of these calls runs the filters again. The sort is left alone, since it moves rows
        // but hides none.
        setSearchText(QString());
        setClientFacet(std::nullopt);
        setTypeFacet(std::nullopt);
        setBadgesOnly(false);
        clearProblem();
    }
    // Looked up a second time because clearing the filters gives the record a new row.
    const int row = m_model->rowOfRecord(index);
    if (row >= 0)
        Q_EMIT revealRequested(row);
}

// Works on its arguments alone and touches no controller state. It has to stay that way, since
// fetchMachineLists runs it on the worker thread, while applyLists calls it directly.
PreparedMachineLists prepareMachineLists(std::vector<Machine> machines, std::vector<Client> clients,
                                         EnumsData enums, MachineFilterState filter) {
    // Deleted machines go before anything is counted or indexed. hasBadges, problems, the sort
    // facts and the filtered rows all refer to machines by position, so an erase further down
    // would shift them against each other.
    std::erase_if(machines, [](const Machine &machine) { return machine.isDeleted(); });

    // The reference sets and names of this load, built once; every row and filter reads them,
    // through the same rule functions.
    auto badges = std::make_shared<const MachineBadgeContext>(
        MachineBadgeContext::activeClientIdsOf(clients),
        MachineBadgeContext::activeTypeNamesOf(enums.machineTypes),
        MachineBadgeContext::activeLocationSlugsOf(enums.siteLocations),
        MachineBadgeContext::clientNamesOf(clients), machines);
    std::vector<bool> hasBadges;
    std::vector<MachineProblems> problems;
    hasBadges.reserve(machines.size());
    problems.reserve(machines.size());
    // Fills two vectors parallel to machines: entry i of each describes machines[i].
    for (const Machine &machine : machines) {
        hasBadges.push_back(machineHasBadges(machine, *badges));
        problems.push_back(machineProblems(machine, badges->activeClientIds(), badges->activeTypeNames(),
                                           badges->activeLocationSlugs()));
    }

    MachineListModel::Lookups lookups;
    lookups.clientNames = badges->clientNames();
    // When several locations carry the same slug, the first one in server order gives the name.
    for (const SiteLocation &location : enums.siteLocations)
        if (!lookups.locationNames.contains(location.slug))
            lookups.locationNames.insert(location.slug, location.name);
    lookups.badges = badges;

    // Index and filter run while the lists are still in place; the return below moves machines,
    // clients, enums and filter away, so nothing after it may read them.
    MachineFilterIndex index(machines, clients, hasBadges, problems,
                             machineSortFacts(machines, *badges, lookups.locationNames));
    MachineFilterResult filtered = index.apply(filter);
    return {.machines = std::move(machines),
            .clients = std::move(clients),
            .enums = std::move(enums),
            .lookups = std::move(lookups),
            .index = std::move(index),
            .filteredFor = std::move(filter),
            .filtered = std::move(filtered)};
}

// The direct way in for lists that are already at hand. It prepares them with the current m_filter
// on the calling thread, so applyPrepared finds the filters unchanged and uses the rows as they
// come.
void MachinesListController::applyLists(std::vector<Machine> machines, std::vector<Client> clients,
                                        EnumsData enums) {
    applyPrepared(prepareMachineLists(std::move(machines), std::move(clients), std::move(enums), m_filter));
}

void MachinesListController::applyPrepared(PreparedMachineLists lists) {
    // Set before filterFrom runs, so that this pass already takes over the facets as the filters
    // left them. Until then a facet remembered from the last visit is only held.
    m_listsApplied = true;
    // Read before setMachines replaces the records, for the comparison at the end that decides on
    // machineCountChanged.
    const int oldCount = machineCount();
    releaseOnWorker(std::exchange(m_index, std::move(lists.index)));
    releaseOnWorker(std::exchange(m_allClients, std::move(lists.clients)));
    if (m_enums)
        releaseOnWorker(std::move(m_enums->siteLocations));
    m_enums = std::move(lists.enums);
    // Copies the shared pointer, not the context, and must come before lists.lookups is moved into
    // the model below.
    releaseOnWorker(std::exchange(m_badges, lists.lookups.badges));
    // The filters as the worker ran them over these lists, unless they changed meanwhile (a
    // search typed while the load ran): then nothing is shown until they have run again. The
    // rows shown come with the records, in one reset of the list.
    std::optional<MachineFilterResult> filtered;
    if (sameFilters(lists.filteredFor, m_filter))
        filtered = std::move(lists.filtered);
    // The shown rows are copied here, not moved, because filterFrom hands the same result to the
    // model again and reads its facets and counts.
    m_model->setMachines(std::move(lists.machines), filtered ? filtered->shown : std::vector<int>(),
                         std::move(lists.lookups));
    // The facets held now are passed as the ones before, so facetsChanged goes out if this load
    // dropped one of them or moved its row.
    filterFrom(m_filter.clientFacet, m_filter.typeFacet, std::move(filtered));
    // A picked machine that is gone (deleted, renamed) is no longer picked.
    m_selection.keepExisting(*m_model);
    // Called whether or not keepExisting removed anything: a picked machine may have come back
    // with another client, which changes the locations a bulk change can offer.
    pickChanged();
    rebuildFormEntries();
    updateMarks();
    if (machineCount() != oldCount)
        Q_EMIT machineCountChanged();
    // Comes last because it opens a machine by its row in the new list, and the panel it fills
    // needs the new enums, clients and badges.
    selectAfterFix();
}

void MachinesListController::applyFilters() {
    filterFrom(m_filter.clientFacet, m_filter.typeFacet);
}

// Every change of filters ends here. The caller passes the facets as they were before its change,
// because m_filter already holds the new ones; comparing the two decides on facetsChanged. A ready
// result in computed is used as it is, otherwise the index works one out.
void MachinesListController::filterFrom(std::optional<QString> clientBefore,
                                        std::optional<QString> typeBefore,
                                        std::optional<MachineFilterResult> computed) {
    MachineFilterResult result = computed ? std::move(*computed) : m_index.apply(m_filter);
    m_model->setShown(std::move(result.shown));
    if (!m_selection.isEmpty())
        Q_EMIT selectionChanged(); // the hidden ones

    // The facets as the self-clearing steps left them; before the first lists are in, the held
    // ones (remembered, or from the screen's argument) stay for the first load to apply.
    if (m_listsApplied) {
        m_filter.clientFacet = result.clientFacet;
        m_filter.typeFacet = result.typeFacet;
    }

    const QString all = catalogue().allEntries();
    // Builds one facet dropdown. Row 0 is "All"; entries and values stay parallel, and an entry's
    // value is its own row. For facets A and B with B held, the entries have the values 0, 1, 2,
    // values becomes "", A, B and heldRow is 2. A held facet that is not in the list leaves
    // heldRow at 0.
    const auto build = [&](int total, const std::vector<MachineFacetEntry> &facets,
                           const std::optional<QString> &held, std::vector<QString> &values, int &heldRow) {
        std::vector<DropdownEntry> entries;
        entries.reserve(facets.size() + 1);
        values.clear();
        values.reserve(facets.size() + 1);
        entries.push_back({.text = all, .value = 0, .count = total});
        values.push_back(QString());
        heldRow = 0;
        for (const MachineFacetEntry &facet : facets) {
            const int row = int(entries.size());
            if (held && *held == facet.value)
                heldRow = row;
            // Only the label is shortened for display; values keeps the full facet value, which is
            // what the filter compares with.
            entries.push_back({.text = boundedDisplayText(facet.label), .value = row, .count = facet.count});
            values.push_back(facet.value);
        }
        return entries;
    };
    // Taken before the two build calls overwrite the members through their reference parameters.
    const int oldClientRow = m_clientFacetRow;
    const int oldTypeRow = m_typeFacetRow;
    m_clientFacets->setEntries(build(result.clientFacetTotal, result.clientFacets, m_filter.clientFacet,
                                     m_clientFacetValues, m_clientFacetRow));
    m_typeFacets->setEntries(build(result.typeFacetTotal, result.typeFacets, m_filter.typeFacet,
                                   m_typeFacetValues, m_typeFacetRow));
    // The row is compared as well as the value: a held client can move from row 2 to row 3 because
    // another entry appeared before it, and the dropdown must then mark a different row.
    if (clientBefore != m_filter.clientFacet || typeBefore != m_filter.typeFacet ||
        oldClientRow != m_clientFacetRow || oldTypeRow != m_typeFacetRow)
        Q_EMIT facetsChanged();

    if (result.badgeCount != m_badgeCount) {
        m_badgeCount = result.badgeCount;
        Q_EMIT badgeCountChanged();
    }
}

void MachinesListController::setSearchText(const QString &text) {
    if (text == m_filter.searchText)
        return;
    // Stored before the signal, because rememberView answers it by writing m_filter.
    m_filter.searchText = text;
    Q_EMIT searchTextChanged();
    applyFilters();
}

void MachinesListController::setBadgesOnly(bool on) {
    if (on == m_filter.badgesOnly)
        return;
    m_filter.badgesOnly = on;
    Q_EMIT badgesOnlyChanged();
    applyFilters();
}

QString MachinesListController::problem() const {
    return m_filter.problem ? machineProblemId(*m_filter.problem) : QString();
}

void MachinesListController::setProblem(const QString &id) {
    const std::optional<MachineProblem> problem = machineProblemFromId(id);
    if (problem == m_filter.problem)
        return;
    m_filter.problem = problem;
    // The remembered place belongs to the rows of the previous problem filter; kept, it could open
    // an unrelated machine after the next load.
    m_fixNext.reset();
    Q_EMIT problemChanged();
    applyFilters();
}

QString MachinesListController::problemLabel() const {
    return m_filter.problem ? machineProblemText(*m_filter.problem, catalogue()) : QString();
}

// Turns a dropdown row back into a facet value through the vector filterFrom filled along with the
// entries. Row 0 means no facet; a row outside the vector is ignored.
void MachinesListController::chooseClientFacet(int row) {
    if (row < 0 || size_t(row) >= m_clientFacetValues.size())
        return;
    setClientFacet(row == 0 ? std::nullopt : std::optional<QString>(m_clientFacetValues[size_t(row)]));
}

void MachinesListController::chooseTypeFacet(int row) {
    if (row < 0 || size_t(row) >= m_typeFacetValues.size())
        return;
    setTypeFacet(row == 0 ? std::nullopt : std::optional<QString>(m_typeFacetValues[size_t(row)]));
}

// Has no early return for an unchanged value: filterFrom compares the old facet with the one left
// after filtering and emits facetsChanged only on a difference.
void MachinesListController::setClientFacet(std::optional<QString> customerId) {
    const std::optional<QString> clientBefore = std::exchange(m_filter.clientFacet, std::move(customerId));
    filterFrom(clientBefore, m_filter.typeFacet);
}

void MachinesListController::setTypeFacet(std::optional<QString> typeName) {
    const std::optional<QString> typeBefore = std::exchange(m_filter.typeFacet, std::move(typeName));
    filterFrom(m_filter.clientFacet, typeBefore);
}

void MachinesListController::setSort(MachineSort sort) {
    // The default order has no direction. Toggling the direction on it gives {defaultOrder, true},
    // which becomes {defaultOrder, false}, equals the current sort and ends at the next check.
    if (sort.key == MachineSortKey::defaultOrder)
        sort.descending = false;
    if (sort == m_filter.sort)
        return;
    m_filter.sort = sort;
    Q_EMIT sortChanged();
    applyFilters();
}

void MachinesListController::chooseSortKey(int key) {
    if (key < int(MachineSortKey::defaultOrder) || key > int(MachineSortKey::problems))
        return;
    // The direction is carried over to the new key: from serial descending, choosing the type
    // sorts by type descending. From the default order the new key starts ascending.
    setSort({MachineSortKey(key), m_filter.sort.descending});
}

void MachinesListController::toggleSortDirection() {
    setSort({m_filter.sort.key, !m_filter.sort.descending});
}

void MachinesListController::rebuildSortEntries() {
    const AppLocalizations &texts = catalogue();
    const auto entry = [](const QString &text, MachineSortKey key) {
        return DropdownEntry{.text = text, .value = int(key)};
    };
    // "Client" and "Type" read the same in both languages.
    m_sortEntries->setEntries(
        {entry(texts.sortDefault(), MachineSortKey::defaultOrder),
         entry(texts.serialNumber(), MachineSortKey::serial), entry(u"Client"_s, MachineSortKey::client),
         entry(u"Type"_s, MachineSortKey::type), entry(texts.locationLabel(), MachineSortKey::location),
         entry(texts.sortProblems(), MachineSortKey::problems)});
}

void MachinesListController::applyClientArgument(const QVariant &argument) {
    const QString customerId = DashboardNavigation::text(argument, u"client"_s);
    if (customerId.isEmpty())
        return;
    // Before the first load the facet is only held: the load's filters run with it (over no
    // machines yet, the self-clearing step would drop it).
    if (m_index.size() == 0) {
        m_filter.clientFacet = customerId;
        Q_EMIT facetsChanged();
        return;
    }
    setClientFacet(customerId);
}

QVariantMap MachinesListController::visitsArgument() const {
    return m_selected ? QVariantMap{{u"serial"_s, m_selected->serialNumber}} : QVariantMap();
}

// Uses the keys that openWithArgument reads, so passing this map back opens the same machine again
// under the same client facet.
QVariantMap MachinesListController::returnArgument() const {
    QVariantMap argument;
    if (m_selected)
        argument.insert(u"select"_s, m_selected->serialNumber);
    if (m_filter.clientFacet)
        argument.insert(u"client"_s, *m_filter.clientFacet);
    return argument;
}

// --- The panel -------------------------------------------------------------------------------

MachinesListController::PanelValues MachinesListController::panelValues() const {
    // Filled by position, so the order must match the members of PanelValues.
    return {m_serialText, m_serialKnown, m_formClient, m_formType, m_formLocation};
}

// Loads all form fields at once and makes them the baseline for hasUnsavedInput. The fields are
// set directly, not through chooseFormClient, so a stored location is kept even when the client is
// not offered it. Everything is in place before formChanged, whose listeners compare the form with
// m_openedWith.
void MachinesListController::setPanelValues(const PanelValues &values) {
    m_serialText = values.serialText;
    m_serialKnown = values.serialKnown;
    m_formClient = values.client;
    m_formType = values.type;
    m_formLocation = values.location;
    m_openedWith = values;
    m_validated = false;
    rebuildFormEntries();
    Q_EMIT formChanged();
}

// Decides what the panel is about: a machine, a new one (creating) or nothing. The form fields
// still belong to the panel before, so callers follow up with setPanelValues. The model is told
// the serial each time, while panelChanged goes out only on a difference.
void MachinesListController::setSelection(std::optional<Machine> selected, bool creating) {
    const bool changed = selected != m_selected || creating != m_creating;
    m_selected = std::move(selected);
    m_creating = creating;
    m_model->setSelectedSerial(m_selected ? std::optional<QString>(m_selected->serialNumber) : std::nullopt);
    if (changed)
        Q_EMIT panelChanged();
}

void MachinesListController::selectMachine(int row) {
    if (m_model->recordIndex(row) < 0 || m_bulkRun->isRunning())
        return;
    const Machine tapped = m_model->recordAt(row);
    // A click on the machine that is already open closes the panel and drops the pick of several
    // as well.
    if (m_selected && m_selected->serialNumber == tapped.serialNumber) {
        changePanel([this] {
            clearSelection();
            clearMachineSelection();
        });
        return;
    }
    changePanel([this, tapped, row] {
        m_fixNext.reset();
        // A plain click drops the pick of several machines; its row anchors a Shift+click.
        m_selection.clear();
        m_selection.setAnchor(*m_model, row);
        pickChanged();
        openMachine(tapped);
    });
}

void MachinesListController::openPanelFor(const Machine &machine) {
    // Captures a copy of the machine. The parameter may refer to a record inside the model, which
    // a reload can replace before the step runs.
    changePanel([this, machine] {
        m_fixNext.reset();
        clearMachineSelection();
        openMachine(machine);
    });
}

void MachinesListController::openMachine(const Machine &machine) {
    setSelection(machine, false);
    // A temporary serial opens with the "serial known" switch off, though its text is still filled
    // in. With the switch off, saving keeps the stored serial and updateMarks judges by it too. An
    // absent client, type or location becomes "".
    setPanelValues({machine.serialNumber, !isTemporarySerial(machine.serialNumber),
                    machine.customerId.value_or(QString()), machine.machineTypeId.value_or(QString()),
                    machine.siteLocation.value_or(QString())});
}

int MachinesListController::selectedRow() const {
    return m_selected ? rowWithKey(*m_model, (*m_selected).serialNumber, keyOf) : -1;
}

// The last step of fix next: saveMachineTask noted where the saved machine stood, and after the
// reload rowAfterFix turns that into the row to open. The note is used up by the first load that
// finds it.
void MachinesListController::selectAfterFix() {
    if (!m_fixNext)
        return;
    const FixNext fix = *std::exchange(m_fixNext, std::nullopt);
    // The user may have opened another machine or the new form while the load ran; that panel is
    // left alone.
    if (isPanelOpen())
        return;
    const int row = rowAfterFix(*m_model, fix, keyOf);
    if (row >= 0)
        openMachine(m_model->recordAt(row));
}

void MachinesListController::showNewMachineForm() {
    // The panel would open unseen behind the busy indicator or the error view, without the
    // clients, types and locations its dropdowns offer.
    if (!canCreate() || m_bulkRun->isRunning())
        return;
    changePanel([this] {
        clearMachineSelection();
        m_fixNext.reset();
        setSelection(std::nullopt, true);
        setPanelValues({});
        // A fresh form counts as a new create, so it does not share the idempotency key of an
        // earlier one.
        m_createKey.renew();
    });
}

// Closes the panel; the pick of several machines is a separate matter and goes with
// clearMachineSelection. It asks nothing and discards unsaved input, so callers either run inside
// changePanel or know that the input is done with.
void MachinesListController::clearSelection() {
    setSelection(std::nullopt, false);
    setPanelValues({});
    m_createKey.renew(); // also once a machine was created: the panel closes
}

// Compares values and does not record edits: changing a serial from A1 to A2 and back to A1 leaves
// nothing unsaved.
bool MachinesListController::hasUnsavedInput() const {
    return isPanelOpen() && panelValues() != m_openedWith;
}

void MachinesListController::setSerialKnown(bool known) {
    if (known == m_serialKnown)
        return;
    m_serialKnown = known;
    Q_EMIT formChanged();
}

void MachinesListController::setSerialText(const QString &text) {
    if (text == m_serialText)
        return;
    m_serialText = text;
    Q_EMIT formChanged();
}

// The generic locations plus the client's own, in server order; with "" as the client, the generic
// ones alone. Deleted locations are included, so a caller that offers them for choice has to leave
// those out itself. The dereference relies on every location that is not generic having a client.
std::vector<SiteLocation> MachinesListController::filteredSiteLocations(const QString &customerId) const {
    std::vector<SiteLocation> filtered;
    if (!m_enums)
        return filtered;
    for (const SiteLocation &location : m_enums->siteLocations) {
        if (location.isGeneric() || (!customerId.isEmpty() && *location.customerId == customerId))
            filtered.push_back(location);
    }
    return filtered;
}

void MachinesListController::chooseFormClient(const QString &customerId) {
    if (customerId == m_formClient)
        return;
    m_formClient = customerId;
    // A location the new client is not offered goes; a generic one stays.
    if (!m_formLocation.isEmpty()) {
        // The offered list includes deleted locations, so a machine at a deleted generic location
        // keeps it when its client changes. A location owned by the previous client is missing
        // from the list and is cleared.
        const std::vector<SiteLocation> offered = filteredSiteLocations(customerId);
        if (std::none_of(offered.begin(), offered.end(),
                         [&](const SiteLocation &location) { return location.slug == m_formLocation; }))
            m_formLocation.clear();
    }
    rebuildFormEntries();
    Q_EMIT formChanged();
}

void MachinesListController::chooseFormType(const QString &typeId) {
    if (typeId == m_formType)
        return;
    m_formType = typeId;
    rebuildFormEntries();
    Q_EMIT formChanged();
}

void MachinesListController::chooseFormLocation(const QString &slug) {
    // The separators are headings, never a location.
    if (slug == QLatin1String(dedicatedSeparator) || slug == QLatin1String(commonSeparator) ||
        slug == m_formLocation)
        return;
    m_formLocation = slug;
    rebuildFormEntries();
    Q_EMIT formChanged();
}

QString MachinesListController::formLocationName() const {
    return m_formLocation.isEmpty() ? QString()
                                    : boundedDisplayText(m_model->siteLocationName(m_formLocation));
}

// Builds a temporary serial from the form. The location goes in as its slug, while the type is
// turned into a slug first; "mt-default" stands in when no type is chosen.
QString MachinesListController::generatedUid() const {
    return generateMachineUid(m_formLocation.isEmpty() ? std::nullopt
                                                       : std::optional<QString>(m_formLocation),
                              m_formType.isEmpty() ? u"mt-default"_s : slugifyForUid(m_formType));
}

// Silent until a save was tried, since m_validated is set there and reset by setPanelValues. With
// the switch off an empty serial is no error: a new machine gets a generated one and an existing
// one keeps its own. saveMachineTask uses this same text to decide whether it may go on.
QString MachinesListController::serialError() const {
    return m_validated && m_serialKnown && m_serialText.trimmed().isEmpty()
               ? catalogue().serialNumberRequired()
               : QString();
}

QString MachinesListController::clientError() const {
    return m_validated && m_formClient.isEmpty() ? catalogue().clientRequired() : QString();
}

// Works out the field marks as if the form had been saved, so they follow each edit. It needs an
// existing machine and the badge context of a load; without either the marks are empty, as in the
// form for a new machine.
void MachinesListController::updateMarks() {
    MachineFieldMarks marks;
    if (m_selected && m_badges) {
        const QString typed = m_serialText.trimmed();
        // The same rule as in saveMachineTask: a typed serial counts only with the switch on and
        // text in it. The two must stay in step, or the marks would describe a machine that is not
        // the one being saved.
        const QString serial = m_serialKnown && !typed.isEmpty() ? typed : m_selected->serialNumber;
        const Machine edited = machineFromForm(m_selected, serial, m_formClient, m_formType, m_formLocation,
                                               m_enums ? m_enums->machineTypes : std::vector<MachineType>());
        marks = machineFieldMarks(edited, catalogue(), *m_badges);
    }
    if (marks == m_marks)
        return;
    m_marks = marks;
    Q_EMIT marksChanged();
}

// Refills the type, client and location dropdowns of the panel and the location dropdown of the
// bulk change. Call it after any change of the chosen client, type or location, of the loaded
// lists, the language or the theme, since the entries carry texts and colours and not references
// to them.
void MachinesListController::rebuildFormEntries() {
    const AppLocalizations &texts = catalogue();

    // Types: "None", the active types in server order, then the chosen type when it is not
    // active (by the name of the first type with that identifier, else the identifier).
    std::vector<DropdownEntry> types{{.text = texts.noneEntry(), .value = QString()}};
    // Starts as true when no type is chosen, so that no struck entry is added for "".
    bool typeActive = m_formType.isEmpty();
    const std::vector<MachineType> noTypes;
    const std::vector<MachineType> &allTypes = m_enums ? m_enums->machineTypes : noTypes;
    for (const MachineType &type : allTypes) {
        if (!type.isActive())
            continue;
        types.push_back({.text = boundedDisplayText(type.name), .value = type.machineTypeId});
        typeActive = typeActive || type.machineTypeId == m_formType;
    }
    if (!typeActive) {
        const auto first = std::find_if(allTypes.begin(), allTypes.end(), [&](const MachineType &type) {
            return type.machineTypeId == m_formType;
        });
        types.push_back({.text = boundedDisplayText(first != allTypes.end() ? first->name : m_formType),
                         .value = m_formType,
                         .struck = true});
    }
    m_typeEntries->setEntries(std::move(types));

    // Clients: the active ones in server order; while editing, the clients with the form
    // client's ID (deleted ones) when no active client has it.
    std::vector<DropdownEntry> clients;
    clients.reserve(m_allClients.size());
    // Counts as active while a new machine is entered, so a deleted client is never offered for
    // one.
    bool clientActive = m_formClient.isEmpty() || !m_selected;
    for (const Client &client : m_allClients) {
        if (client.isDeleted())
            continue;
        clients.push_back({.text = boundedDisplayText(client.name), .value = client.customerId});
        clientActive = clientActive || client.customerId == m_formClient;
    }
    if (!clientActive) {
        for (const Client &client : m_allClients) {
            if (client.customerId == m_formClient)
                clients.push_back(
                    {.text = boundedDisplayText(client.name), .value = client.customerId, .struck = true});
        }
    }
    m_clientEntries->setEntries(std::move(clients));

    m_locationEntries->setEntries(locationEntriesFor(m_formClient, m_formLocation));
    // An empty chosen slug means no struck entry here. Without a shared client m_pickedClient is
    // "", which leaves just the common locations.
    m_bulkLocationEntries->setEntries(locationEntriesFor(m_pickedClient, QString()));
}

// Locations: "None", the client's own active locations under their heading, the common active
// ones under theirs, then the chosen location when it is not among the active filtered ones.
std::vector<DropdownEntry> MachinesListController::locationEntriesFor(const QString &customerId,
                                                                      const QString &chosen) const {
    const AppLocalizations &texts = catalogue();
    std::vector<DropdownEntry> locations{{.text = texts.noneEntry(), .value = QString()}};
    const std::vector<SiteLocation> filtered = filteredSiteLocations(customerId);
    if (!filtered.empty()) {
        std::vector<SiteLocation> dedicated;
        std::vector<SiteLocation> common;
        for (const SiteLocation &location : filtered) {
            if (location.isDeleted())
                continue;
            (location.isGeneric() ? common : dedicated).push_back(location);
        }
        std::stable_sort(dedicated.begin(), dedicated.end(), byLowerName);
        std::stable_sort(common.begin(), common.end(), byLowerName);
        // Adds one group, or nothing at all when it has no items, so no heading stands alone. The
        // heading is a disabled entry whose value is a separator constant; chooseFormLocation and
        // requestBulkLocation refuse those values.
        const auto section = [&](const QString &heading, const char *value, const QColor &color,
                                 const std::vector<SiteLocation> &items, const QUrl &icon) {
            if (items.empty())
                return;
            locations.push_back({.text = heading,
                                 .value = QString::fromLatin1(value),
                                 .enabled = false,
                                 .textColor = color,
                                 .bold = true,
                                 .pixelSize = 12});
            for (const SiteLocation &location : items)
                locations.push_back({.text = boundedDisplayText(location.name),
                                     .value = location.slug,
                                     .iconSource = icon,
                                     .iconColor = color});
        };
        section(texts.clientLocationsHeading(), dedicatedSeparator, dedicatedColor(), dedicated, pinIcon);
        section(texts.commonLocationsHeading(), commonSeparator, commonColor(), common, globeIcon);
        if (!chosen.isEmpty() && std::none_of(filtered.begin(), filtered.end(), [&](const SiteLocation &l) {
                return l.slug == chosen && !l.isDeleted();
            })) {
            // Reached when the chosen location is not active. It is listed struck if it is a
            // deleted one among those offered to the client; a slug that is not offered at all
            // gets no entry.
            for (const SiteLocation &location : filtered) {
                if (location.slug == chosen)
                    locations.push_back(
                        {.text = boundedDisplayText(location.name), .value = location.slug, .struck = true});
            }
        }
    }
    return locations;
}

// --- Saving and deleting ---------------------------------------------------------------------

void MachinesListController::setSaving(bool saving) {
    if (saving == m_saving)
        return;
    m_saving = saving;
    Q_EMIT savingChanged();
}

void MachinesListController::saveMachine() {
    // The returned task is dropped on purpose of a plain call: a QCoro task starts at once and its
    // coroutine runs to its end without the task object.
    saveMachineTask();
}

QCoro::Task<> MachinesListController::saveMachineTask() {
    // m_saving stays set while the request runs, so a second press of save does not send the
    // machine twice.
    if (m_saving || !isPanelOpen())
        co_return;
    // Switches the error texts on before they are read two lines down; without it both would be
    // empty and an incomplete form would be sent.
    m_validated = true;
    Q_EMIT formChanged();
    if (!serialError().isEmpty() || !clientError().isEmpty() || !m_api)
        co_return;

    // The screen can be closed during the request. After the await no member may be touched until
    // self has been checked.
    QPointer<MachinesListController> self(this);
    setSaving(true);
    // Goes out only with a new machine; the update branch applies its own rule for the serial.
    const QString serial = m_serialKnown ? m_serialText.trimmed() : generatedUid();
    // With a problem filter on, the rows as the user sees them now lead the selection after the
    // reload (fix next). The saved machine keeps its serial unless a new one is sent below.
    std::optional<FixNext> fixNext;
    // Noted before the request, because closing the panel clears the selected row and the reload
    // replaces the rows.
    if (m_selected && m_filter.problem) {
        const QString typed = m_serialText.trimmed();
        const bool renamed = m_serialKnown && !typed.isEmpty() && typed != m_selected->serialNumber;
        fixNext = fixNextFrom(*m_model, selectedRow(), renamed ? typed : m_selected->serialNumber, keyOf);
    }
    // The lambda captures by reference, which works because it is no coroutine itself: it has no
    // co_await, runs through at once and returns the task of createMachine or updateMachine.
    // Turned into a coroutine, it would outlive the temporary closure that holds its captures.
    QCoro::Task<> operation = [&]() -> QCoro::Task<> {
        if (!m_selected) {
            // A new machine: a type or location left at "None" is not sent.
            MachineCreate create;
            create.serialNumber = serial;
            create.customerId = m_formClient;
            if (!m_formType.isEmpty())
                create.machineTypeId = m_formType;
            if (!m_formLocation.isEmpty())
                create.siteLocation = m_formLocation;
            // Computed in a statement of its own. Inside the call below, the arguments have no
            // fixed order, and the body could be read after create was moved away.
            const QString key = m_createKey.keyFor(create.toJson().serialize());
            return createMachine(m_api, std::move(create), key);
        }
        // An existing machine keeps its serial unless the switch is on and a different,
        // non-empty one was typed (never a newly generated temporary serial).
        MachineUpdate update;
        const QString typed = m_serialText.trimmed();
        if (m_serialKnown && !typed.isEmpty() && typed != m_selected->serialNumber)
            update.serialNumber = typed;
        update.customerId = m_formClient;
        // Decided for this screen: "None" on an existing machine clears its type or location,
        // so both are always sent, "" for none (an absent key would keep the stored value and
        // the user would read "Machine updated" while nothing changed).
        update.machineTypeId = m_formType;
        update.siteLocation = m_formLocation;
        return m_api->updateMachine(m_selected->serialNumber, std::move(update));
    }();
    // Chosen before the wait, since m_selected tells here whether this is an update or a create.
    const QString success = m_selected ? catalogue().machineUpdated() : catalogue().machineCreated();
    const bool saved = co_await runOperation(std::move(operation), success, AfterSuccess::Stay);
    if (!self)
        co_return;
    // Comes before the check for failure, so a failed save gives the panel back with its input in
    // place for another try.
    setSaving(false);
    if (!saved)
        co_return;
    // The panel must be closed before the load ends, because selectAfterFix does nothing while one
    // is open. m_fixNext is also assigned when it is empty, which drops any older note.
    clearSelection();
    m_fixNext = std::move(fixNext);
    loadData();
}

void MachinesListController::deleteMachine(int row) {
    if (m_model->recordIndex(row) < 0 || m_bulkRun->isRunning())
        return;
    // Keeps a copy of the record and not the row, so a reload while the question is open cannot
    // turn the deletion to another machine. Nothing is sent before confirmDeletion.
    m_pendingDeletion = m_model->recordAt(row);
    // The serial comes from the server: only its beginning, however long it is.
    Q_EMIT deleteConfirmationRequested(
        deleteConfirmationText(boundedDisplayText(m_pendingDeletion->serialNumber)));
}

void MachinesListController::cancelDeletion() {
    m_pendingDeletion.reset();
}

void MachinesListController::confirmDeletion() {
    if (!m_pendingDeletion || !m_api)
        return;
    const QString serial = m_pendingDeletion->serialNumber;
    // Reset before the request starts, so a second confirmation finds nothing to delete. The
    // serial was copied out first.
    m_pendingDeletion.reset();
    deleteMachineTask(serial);
}

// The serial is taken by value because the coroutine reads it again after the wait. m_api must not
// be null here; confirmDeletion checks it.
QCoro::Task<> MachinesListController::deleteMachineTask(QString serial) {
    QPointer<MachinesListController> self(this);
    const bool deleted = co_await runOperation(m_api->deleteMachine(serial), QString(), AfterSuccess::Stay);
    if (!self || !deleted)
        co_return;
    // The user may have opened another machine during the request; only a panel showing the
    // deleted one is closed.
    if (m_selected && m_selected->serialNumber == serial)
        clearSelection();
    loadData();
    Messages::instance()->show(catalogue().machineDeleted());
}

// --- Several machines at once ----------------------------------------------------------------

QString MachinesListController::selectionText() const {
    return m_selection.isEmpty()
               ? QString()
               : catalogue().machinesSelected(m_selection.count(), m_selection.hiddenCount(*m_model));
}

std::vector<Machine> MachinesListController::pickedMachines() const {
    std::vector<Machine> picked;
    if (m_selection.isEmpty())
        return picked;
    // Goes through all records and not just the shown rows, so picked machines hidden by a filter
    // are part of a bulk change. The result is in the order of the records, not of the picking.
    for (const Machine &machine : m_model->records()) {
        if (m_selection.contains(machine.serialNumber))
            picked.push_back(machine);
    }
    return picked;
}

// Must follow every change of m_selection: it passes the pick to the model and works out again
// which locations a bulk change may offer.
void MachinesListController::pickChanged() {
    m_model->setPickedSerials(m_selection.serials());
    // Two picked machines of different clients (or one without client) can only share the
    // generic locations.
    const std::vector<Machine> picked = pickedMachines();
    m_pickedClient = bulkClient(picked);
    // Tells apart the two cases in which m_pickedClient is "". Clients A and B give true; machines
    // that all lack a client compare equal and give false. For an empty pick the lambda is not
    // called, so front() is not reached.
    m_commonLocationsOnly = std::any_of(picked.begin(), picked.end(), [&](const Machine &machine) {
        return machine.customerId != picked.front().customerId;
    });
    m_bulkLocationEntries->setEntries(locationEntriesFor(m_pickedClient, QString()));
    Q_EMIT selectionChanged();
}

// The common way for every step that changes the pick; refused during a bulk run, which works on
// the machines picked at its start.
void MachinesListController::changePick(std::function<void(MachineSelection &)> step) {
    if (m_bulkRun->isRunning())
        return;
    // The panel edits one machine: it gives way to a pick of several, as its guard allows. The
    // panel's machine is the first one picked when the pick starts from it.
    changePanel([this, step = std::move(step)] {
        // Lets the open machine join first and become the anchor. With row 2 open, Ctrl+click on
        // row 5 picks rows 2 and 5, and Shift+click on row 5 picks rows 2 to 5. If the filters
        // hide the open machine it has no row and does not join.
        if (m_selection.isEmpty() && m_selected) {
            const int row = [&] {
                for (int r = 0; r < m_model->count(); ++r) {
                    if (m_model->recordAt(r).serialNumber == m_selected->serialNumber)
                        return r;
                }
                return -1;
            }();
            if (row >= 0) {
                m_selection.toggle(*m_model, row);
            }
        }
        // Only after the block above, which still reads m_selected; clearSelection empties it.
        if (isPanelOpen())
            clearSelection();
        step(m_selection);
        pickChanged();
    });
}

void MachinesListController::toggleMachine(int row) {
    changePick([this, row](MachineSelection &selection) { selection.toggle(*m_model, row); });
}

void MachinesListController::selectMachineRange(int row) {
    changePick([this, row](MachineSelection &selection) { selection.selectRange(*m_model, row); });
}

void MachinesListController::extendMachineSelection(int fromRow, int toRow) {
    changePick(
        [this, fromRow, toRow](MachineSelection &selection) { selection.extend(*m_model, fromRow, toRow); });
}

void MachinesListController::selectAllShown() {
    changePick([this](MachineSelection &selection) { selection.selectAllShown(*m_model); });
}

// Drops the pick of several machines and leaves the panel open. During a bulk run it does nothing,
// so bulkFinished still finds the pick it narrows down.
void MachinesListController::clearMachineSelection() {
    if (m_selection.isEmpty() || m_bulkRun->isRunning())
        return;
    m_selection.clear();
    pickChanged();
}

void MachinesListController::askBulk(std::vector<MachineBulkRun::Step> steps, bool deletion,
                                     const QString &text) {
    if (steps.empty() || m_bulkRun->isRunning())
        return;
    // The steps are fixed when the question is asked, so a change of the pick meanwhile does not
    // alter what gets confirmed. A new question replaces the one still open.
    m_pendingBulk = PendingBulk{std::move(steps), deletion};
    Q_EMIT bulkConfirmationRequested(
        deletion ? catalogue().confirmDeletion() : catalogue().changeMachinesTitle(), text, deletion);
}

void MachinesListController::requestBulkType(const QString &typeId) {
    std::vector<MachineBulkRun::Step> steps;
    for (const Machine &machine : pickedMachines()) {
        // Only the type is set, so the update carries no change for the machine's other fields.
        MachineUpdate update;
        update.machineTypeId = typeId; // "" clears it
        steps.push_back({machine.serialNumber, update});
    }
    QString name = catalogue().noneEntry();
    if (!typeId.isEmpty() && m_enums) {
        // The identifier serves as the name when no loaded type carries it.
        name = typeId;
        for (const MachineType &type : m_enums->machineTypes) {
            if (type.machineTypeId == typeId) {
                name = type.name;
                break;
            }
        }
    }
    // Counted before the steps are moved into askBulk; afterwards the vector could be empty.
    const int count = int(steps.size());
    askBulk(std::move(steps), false, catalogue().bulkTypeConfirmation(count, boundedDisplayText(name)));
}

void MachinesListController::requestBulkLocation(const QString &slug) {
    if (slug == QLatin1String(dedicatedSeparator) || slug == QLatin1String(commonSeparator))
        return;
    const std::vector<Machine> picked = pickedMachines();
    // Only a location every picked machine may take: a generic one, or their shared client's.
    if (!slug.isEmpty()) {
        const std::vector<SiteLocation> offered = filteredSiteLocations(m_pickedClient);
        if (std::none_of(offered.begin(), offered.end(), [&](const SiteLocation &location) {
                // The deleted check is needed on top of the lookup, because filteredSiteLocations
                // also returns deleted locations, and the dropdown does not offer those.
                return location.slug == slug && !location.isDeleted();
            }))
            return;
    }
    std::vector<MachineBulkRun::Step> steps;
    for (const Machine &machine : picked) {
        MachineUpdate update;
        update.siteLocation = slug; // "" clears it
        steps.push_back({machine.serialNumber, update});
    }
    const QString name = slug.isEmpty() ? catalogue().noneEntry() : m_model->siteLocationName(slug);
    const int count = int(steps.size());
    askBulk(std::move(steps), false, catalogue().bulkLocationConfirmation(count, boundedDisplayText(name)));
}

void MachinesListController::requestBulkClient(const QString &customerId) {
    if (customerId.isEmpty())
        return;
    // As in the panel: a location the new client is not offered (another client's own) goes; a
    // generic one stays.
    const std::vector<SiteLocation> offered = filteredSiteLocations(customerId);
    std::vector<MachineBulkRun::Step> steps;
    int cleared = 0;
    for (const Machine &machine : pickedMachines()) {
        MachineUpdate update;
        update.customerId = customerId;
        const QString location = machine.siteLocation.value_or(QString());
        if (!location.isEmpty() &&
            std::none_of(offered.begin(), offered.end(),
                         [&](const SiteLocation &candidate) { return candidate.slug == location; })) {
            // An empty string clears the location on the server, while an update without the field
            // leaves the stored one. With 5 machines picked, 2 of them at their old client's own
            // locations, cleared ends at 2 and the question gets a second paragraph that says so.
            update.siteLocation = QString();
            ++cleared;
        }
        steps.push_back({machine.serialNumber, update});
    }
    const int count = int(steps.size());
    QString text =
        catalogue().bulkClientConfirmation(count, boundedDisplayText(m_model->clientName(customerId)));
    if (cleared > 0)
        text += u"\n\n"_s + catalogue().bulkLocationsCleared(cleared);
    askBulk(std::move(steps), false, text);
}

void MachinesListController::requestBulkDelete() {
    std::vector<MachineBulkRun::Step> steps;
    // A step without an update stands for a deletion.
    for (const Machine &machine : pickedMachines())
        steps.push_back({machine.serialNumber, std::nullopt});
    const int count = int(steps.size());
    askBulk(std::move(steps), true, catalogue().bulkDeleteConfirmation(count));
}

void MachinesListController::cancelBulkChange() {
    m_pendingBulk.reset();
}

void MachinesListController::confirmBulkChange() {
    if (!m_pendingBulk || m_bulkRun->isRunning())
        return;
    // Moved out and reset before the run starts, so the same question cannot be confirmed twice.
    PendingBulk pending = std::move(*m_pendingBulk);
    m_pendingBulk.reset();
    // The result texts read straight from m_bulkRun, so the old result is hidden before a new run
    // begins to change it.
    if (m_resultShown) {
        m_resultShown = false;
        Q_EMIT bulkResultChanged();
    }
    m_bulkRun->start(std::move(pending.steps), pending.deletion);
}

void MachinesListController::bulkFinished() {
    // The machines that failed, and those a cancel left unsent, stay picked for another try;
    // then the one load that shows what the server now holds.
    const MachineBulkRun::Result &result = m_bulkRun->result();
    QSet<QString> left(result.notSent.begin(), result.notSent.end());
    for (const MachineBulkRun::Failure &failure : result.failures)
        left.insert(failure.serial);
    // With 10 machines picked, 7 changed, 2 failed and 1 not sent, the last 3 stay picked.
    // Machines that vanished on the server are dropped later by keepExisting, when the load is in.
    m_selection.keepOnly(left);
    pickChanged();
    m_resultShown = true;
    Q_EMIT bulkResultChanged();
    loadData();
}

QString MachinesListController::bulkResultText() const {
    if (!m_resultShown)
        return QString();
    const MachineBulkRun::Result &result = m_bulkRun->result();
    QString text = result.deleting ? catalogue().bulkDeletedResult(result.succeeded, result.total)
                                   : catalogue().bulkUpdatedResult(result.succeeded, result.total);
    if (!result.notSent.empty())
        text += u"\n"_s + catalogue().bulkNotSent(int(result.notSent.size()));
    return text;
}

// One line per failed machine. It is empty under the same condition as bulkResultText, so the text
// and its lines appear and go together.
QStringList MachinesListController::bulkFailures() const {
    QStringList lines;
    if (!m_resultShown)
        return lines;
    for (const MachineBulkRun::Failure &failure : m_bulkRun->result().failures)
        lines << catalogue().bulkFailure(failure.serial,
                                         FailureMessages::snackbarText(failure.error, catalogue()));
    return lines;
}

void MachinesListController::dismissBulkResult() {
    if (!m_resultShown)
        return;
    // Only hides the result; the machines left picked by bulkFinished stay picked for another try.
    m_resultShown = false;
    Q_EMIT bulkResultChanged();
}

void MachinesListController::exportList() {
    exportListTask();
}

QCoro::Task<> MachinesListController::exportListTask(std::optional<QString> path) {
    return m_export->run(u"Machines"_s, std::move(path), [this]() -> ListExport::TableMaker {
        // Exports the rows the list shows, not the pick. The inner function owns its records,
        // lookups and texts and does not refer to the controller, so building the table does not
        // depend on the screen staying open or the list staying the same.
        return [shown = m_model->shownRecords(), lookups = m_model->lookups(),
                texts = MachineExportTexts::of(catalogue())] {
            return machineExportTable(shown, lookups, texts);
        };
    });
}
