/*
 * Drives the visit history: it holds the filters, asks the server for one page of visits at a time
 * and shows them grouped into reports, which can be previewed, saved or exported as a list. A
 * filter changed by the user emits filtersChanged, which also stores the view, and then loads page
 * 1, at once for a choice and after a pause for typing. loadData starts it all: it completes the
 * remembered view, fetches the lists behind the drop-downs and then the page. Coroutines that use
 * the controller after a wait first check that it still exists.
 */
#include "features/visits/controllers/visits_list_controller.h"

#include "core/service_registry.h"
#include "core/widgets/file_dialogs.h"
#include "core/widgets/messages.h"
#include "features/dashboard/controllers/dashboard_navigation.h"
#include "features/visits/controllers/visit_export.h"
#include "features/visits/models/visit_dates.h"
#include "features/visits/models/visit_report_file.h"
#include "l10n/localization.h"
#include "services/api_service.h"
#include "utils/display_text.h"

#include <QPointer>
#include <QStringList>
#include <QVariantList>

#include <algorithm>
#include <chrono>
#include <stdexcept>
#include <utility>

using namespace Qt::StringLiterals;

namespace {

// How long typing in a free-text filter pauses before the page loads.
constexpr std::chrono::milliseconds typingPause(300);

// Null when no ApiService is registered: the controller can still be built, and its list and page
// requests then fail with the logic_error of fetchLists or fetchVisits.
ApiService *registeredApi() {
    ServiceRegistry &registry = ServiceRegistry::instance();
    return registry.isRegistered<ApiService>() ? registry.find<ApiService>() : nullptr;
}

const AppLocalizations &catalogue() {
    return *Localization::instance()->app();
}

// Because this is a coroutine, a missing service does not throw at the call: the exception is kept
// in the task and comes out where it is awaited, on the same way as a failed request. The filter
// is taken by value, since a reference could dangle once the coroutine is suspended.
QCoro::Task<VisitsListResponse> fetchVisits(ApiService *api, VisitsFilter filter) {
    if (!api)
        throw std::logic_error("no ApiService registered");
    co_return co_await api->getVisits(std::move(filter));
}

// Distinct texts in plain code-unit order.
std::vector<QString> distinctSorted(std::vector<QString> texts) {
    // Sorting comes first because std::unique drops only equal neighbours: B, A, B becomes A, B, B
    // and then A, B.
    std::sort(texts.begin(), texts.end(), [](const QString &a, const QString &b) { return a < b; });
    texts.erase(std::unique(texts.begin(), texts.end()), texts.end());
    return texts;
}

QString joined(const std::vector<QString> &texts) {
    QStringList list;
    list.reserve(qsizetype(texts.size()));
    for (const QString &text : texts)
        list.append(text);
    return list.join(u", "_s);
}

// A report of one visit shows its type as received; with more visits each type appears once, so
// types B, A, B give "B, A".
QString interventionText(const VisitGroup &group) {
    const std::vector<Visit> &visits = group.visits();
    if (visits.size() == 1)
        return visits.front().interventionType;
    // The distinct types in order of first occurrence.
    std::vector<QString> types;
    for (const Visit &visit : visits) {
        if (std::find(types.begin(), types.end(), visit.interventionType) == types.end())
            types.push_back(visit.interventionType);
    }
    return joined(types);
}

// One visit shows the name of its machine type, or "-" when it has none; several show their serial
// numbers instead, in visit order and with repeats kept.
QString machinesText(const VisitGroup &group) {
    const std::vector<Visit> &visits = group.visits();
    if (visits.size() == 1)
        return visits.front().machineTypeName.value_or(u"-"_s);
    std::vector<QString> serials;
    serials.reserve(visits.size());
    for (const Visit &visit : visits)
        serials.push_back(visit.machineSerialNumber);
    return joined(serials);
}

// Groups are built anew with each page, so a report is recognised by its client and visit date and
// not by its row.
bool sameReport(const VisitGroup &a, const VisitGroup &b) {
    return a.customerId() == b.customerId() && a.visitDate() == b.visitDate();
}

QString nonEmpty(const std::optional<QString> &text) {
    return text.value_or(QString());
}

} // namespace

VisitGroupListModel::VisitGroupListModel(QObject *parent)
    : RecordListModel(
          {Role::of("dateTimeText", [](const VisitGroup &g) { return formatDateTime(g.visitDate()); }),
           Role::of("visitCount", [](const VisitGroup &g) { return int(g.visits().size()); }),
           Role::of("interventionText", &interventionText),
           Role::of("customerName", [](const VisitGroup &g) { return g.customerName(); }),
           Role::of("technicianName", [](const VisitGroup &g) { return g.technicianName(); }),
           Role::of("machinesText", &machinesText)},
          parent) {}

// What one run of fetchLists brings, handed over whole to applyLists so that the drop-downs change
// together.
struct VisitsListController::Lists {
    std::vector<Client> clients;
    std::vector<Machine> machines;
    // None when they could not be collected: the previous ones stay.
    std::optional<std::vector<QString>> interventionTypes;
};

VisitsListController::VisitsListController(QObject *parent)
    : VisitsListController(registeredApi(), parent) {}

VisitsListController::VisitsListController(ApiService *api, QObject *parent)
    : ScreenController(parent)
    , m_api(api)
    , m_groups(new VisitGroupListModel(this))
    , m_clientEntries(new DropdownEntryModel(this))
    , m_machineEntries(new DropdownEntryModel(this))
    , m_technicianEntries(new DropdownEntryModel(this))
    , m_typeEntries(new DropdownEntryModel(this))
    , m_opener(systemFileOpener())
    , m_view(new RememberedView(u"visits"_s, this))
    , m_export(new ListExport(this)) {
    // Single shot: one burst of typing leads to one load.
    m_typingPause.setSingleShot(true);
    m_typingPause.setInterval(typingPause);
    connect(&m_typingPause, &QTimer::timeout, this, &VisitsListController::applyFilters);
    // The screen shows the spinner from its creation until the first page is in.
    const auto updatePagination = [this] {
        // The result depends on the loading state, the error and the page count, which change
        // separately. The last value is kept so that the signal goes out only when the result
        // differs.
        const bool visible = paginationVisible();
        if (visible == m_paginationVisible)
            return;
        m_paginationVisible = visible;
        Q_EMIT paginationVisibleChanged();
    };
    connect(this, &ScreenController::loadingChanged, this, updatePagination);
    connect(this, &ScreenController::loadErrorChanged, this, updatePagination);
    connect(this, &VisitsListController::pageChanged, this, updatePagination);
    // "All", the count and the page follow the language.
    connect(Localization::instance(), &Localization::changed, this, [this] {
        rebuildEntries();
        Q_EMIT pageChanged();
    });
    restoreView();
    rebuildEntries();
    // Connected after the restore, so that no signal during it could store a half-restored view.
    connect(this, &VisitsListController::filtersChanged, this, &VisitsListController::rememberView);
}

// Reads the filters in the same either-or shape that currentFilter uses: with a client, its chosen
// machine and technician; without one, the two free texts. Nothing is emitted or loaded here:
// startRestoredView completes the view at the first load, and dropStaleRestored checks the choices
// against the fetched lists.
void VisitsListController::restoreView() {
    m_selectedClient = m_view->optionalText(u"client"_s);
    if (m_selectedClient) {
        m_selectedMachine = m_view->optionalText(u"machine"_s);
        m_selectedTechnician = m_view->optionalText(u"technician"_s);
    } else {
        m_machineText = m_view->text(u"machineText"_s);
        m_technicianText = m_view->text(u"technicianText"_s);
    }
    m_selectedType = m_view->optionalText(u"type"_s);
    // A stored number other than Today or ThisWeek counts as no period, and the remembered dates
    // are read instead. For a period the dates stay unset until startRestoredView works them out.
    const int period = m_view->number(u"period"_s, int(Period::None));
    if (period == int(Period::Today) || period == int(Period::ThisWeek)) {
        // Today and this week are those of the day the list opens, not of the day they were chosen.
        m_period = Period(period);
    } else {
        if (const std::optional<QDate> from = m_view->date(u"from"_s))
            m_fromDate = QDateTime(*from, QTime(0, 0));
        if (const std::optional<QDate> to = m_view->date(u"to"_s))
            m_toDate = QDateTime(*to, QTime(0, 0));
    }
    // Copies to compare with later: a choice that no longer equals its copy was changed meanwhile
    // and is left alone.
    m_restored.client = m_selectedClient;
    m_restored.machine = m_selectedMachine;
    m_restored.type = m_selectedType;
}

// Runs on filtersChanged, so a filter change that does not emit that signal is not remembered.
// Unset choices are passed on as well.
void VisitsListController::rememberView() {
    m_view->setOptionalText(u"client"_s, m_selectedClient);
    m_view->setOptionalText(u"machine"_s, m_selectedMachine);
    m_view->setOptionalText(u"technician"_s, m_selectedTechnician);
    m_view->setText(u"machineText"_s, m_machineText);
    m_view->setText(u"technicianText"_s, m_technicianText);
    m_view->setOptionalText(u"type"_s, m_selectedType);
    m_view->setNumber(u"period"_s, int(m_period));
    const auto day = [](const std::optional<QDateTime> &date) {
        return date ? std::optional<QDate>(date->date()) : std::nullopt;
    };
    // Only dates picked by hand are stored; those of a period are passed as none, since the next
    // opening derives them from its own day.
    m_view->setDate(u"from"_s, m_period == Period::None ? day(m_fromDate) : std::nullopt);
    m_view->setDate(u"to"_s, m_period == Period::None ? day(m_toDate) : std::nullopt);
}

// The body runs once: std::exchange sets the flag and returns its former value, so a later reload
// does not touch filters changed since.
void VisitsListController::startRestoredView() {
    if (std::exchange(m_restored.started, true))
        return;
    // Dates already present mean that a period was chosen after the restore, so they are kept.
    if (m_period != Period::None && !m_fromDate && !m_toDate)
        setPeriodDates(m_period);
    // The remembered client's technicians (a client from the screen's argument asked already).
    if (m_selectedClient && m_selectedClient == m_restored.client && m_clientTechnicians.empty())
        loadTechnicians(*m_selectedClient);
}

// Drops remembered choices that the first fetched lists no longer contain. A dropped client takes
// its machine and technician along through resetClientLists, so the machine is checked only when
// the client was not dropped. An empty client list drops the client, as none_of is true for no
// elements, while an empty type list drops nothing.
void VisitsListController::dropStaleRestored() {
    if (std::exchange(m_restored.checked, true))
        return;
    bool dropped = false;
    if (m_restored.client && m_selectedClient == m_restored.client &&
        std::none_of(m_clients.begin(), m_clients.end(),
                     [&](const Client &client) { return client.customerId == *m_restored.client; })) {
        m_selectedClient.reset();
        resetClientLists();
        dropped = true;
    } else if (m_restored.machine && m_selectedMachine == m_restored.machine &&
               std::none_of(m_clientMachines.begin(), m_clientMachines.end(), [&](const Machine &machine) {
                   return machine.serialNumber == *m_restored.machine;
               })) {
        m_selectedMachine.reset();
        dropped = true;
    }
    // The types come from one page of visits: a type missing there is only gone when they came.
    if (m_restored.type && m_selectedType == m_restored.type && !m_interventionTypes.empty() &&
        std::find(m_interventionTypes.begin(), m_interventionTypes.end(), *m_restored.type) ==
            m_interventionTypes.end()) {
        m_selectedType.reset();
        dropped = true;
    }
    // The signal also stores the reduced view, so a lost choice does not come back at the next
    // opening. No page is loaded from here.
    if (dropped) {
        rebuildEntries();
        Q_EMIT filtersChanged();
    }
}

VisitsListController::~VisitsListController() = default;

void VisitsListController::setClock(std::function<QDateTime()> clock) {
    m_clock = std::move(clock);
}

void VisitsListController::setFileOpener(FileOpener opener) {
    m_opener = std::move(opener);
}

void VisitsListController::setFolders(ReportFolders folders) {
    m_folders = std::move(folders);
}

QDateTime VisitsListController::now() const {
    return m_clock ? m_clock() : QDateTime::currentDateTime();
}

// --- The page and its texts -----------------------------------------------------------------

QString VisitsListController::countText() const {
    return catalogue().visitCount(int(m_total));
}

// Rounds up, so a partly filled last page counts: with a pageSize of 20, a total of 41 would give
// (41 + 19) / 20 = 3. A total of 0 gives 0 pages, so nextPage and lastPage then do nothing.
int VisitsListController::pageCount() const {
    return m_total <= 0 ? 0 : int((m_total + pageSize - 1) / pageSize);
}

QString VisitsListController::pageText() const {
    return catalogue().pageOf(m_currentPage, pageCount());
}

// Hidden while loading, after an error and when everything fits on one page. The constructor
// connects updatePagination to the signal of each value used here; a further condition needs its
// signal connected too.
bool VisitsListController::paginationVisible() const {
    return !isLoading() && loadError().isNull() && pageCount() > 1;
}

// --- Loading ----------------------------------------------------------------------------------

QCoro::Task<VisitsListController::Lists> VisitsListController::fetchLists(ApiService *api) {
    if (!api)
        throw std::logic_error("no ApiService registered");
    // Both asked for at once; both awaited, whichever fails.
    QCoro::Task<std::vector<Client>> clientsRequest = api->getClients();
    QCoro::Task<std::vector<Machine>> machinesRequest = api->getMachines();
    // capture turns an exception into an Outcome, so a failed client request does not end this
    // coroutine before the machines have been awaited as well.
    QCoro::Task<Outcome<std::vector<Client>>> clientsTask = capture(std::move(clientsRequest));
    QCoro::Task<Outcome<std::vector<Machine>>> machinesTask = capture(std::move(machinesRequest));
    Outcome<std::vector<Client>> clients = co_await std::move(clientsTask);
    Outcome<std::vector<Machine>> machines = co_await std::move(machinesTask);
    // When both requests failed, the error of the clients is the one passed on.
    if (clients.failed())
        std::rethrow_exception(clients.exception());
    if (machines.failed())
        std::rethrow_exception(machines.exception());

    Lists lists{.clients = clients.takeValue(), .machines = machines.takeValue(), .interventionTypes = {}};
    // The intervention types of one large page of unfiltered visits; a failure leaves them.
    VisitsFilter all;
    all.limit = interventionTypePageSize;
    QCoro::Task<VisitsListResponse> typesRequest = api->getVisits(all);
    // Captured and not rethrown, so the clients and machines are still delivered when the types
    // cannot be fetched.
    Outcome<VisitsListResponse> page = co_await capture(std::move(typesRequest));
    if (!page.failed()) {
        std::vector<QString> types;
        for (const Visit &visit : page.value().visits) {
            if (!visit.interventionType.isEmpty())
                types.push_back(visit.interventionType);
        }
        lists.interventionTypes = distinctSorted(std::move(types));
    }
    co_return lists;
}

// The returned task can be dropped: a QCoro task starts at the call and runs on without its
// handle.
void VisitsListController::loadData() {
    loadDataTask();
}

// Loads the lists first and the page second, because applying the lists can drop a remembered
// filter that the page request would otherwise still carry. When fetching the lists fails, fetched
// stays empty and nothing is applied here.
QCoro::Task<> VisitsListController::loadDataTask() {
    startRestoredView();
    QPointer<VisitsListController> self(this);
    // Numbers this run: if another loadDataTask starts during the wait, this one finds a different
    // m_dataLoads and leaves the lists to it.
    const quint64 mine = ++m_dataLoads;
    // The lists as fetched, also when a newer load (a filter typed meanwhile) keeps runLoad from
    // applying them: they are still the newest lists.
    auto fetched = std::make_shared<std::optional<Lists>>();
    // The lambda captures nothing on purpose: a coroutine keeps its parameters in its own frame,
    // while captures live in the lambda object and would be lost if that were destroyed first. The
    // shared pointer makes the result reachable from both coroutines.
    const auto fetch = [](ApiService *api, std::shared_ptr<std::optional<Lists>> out) -> QCoro::Task<Lists> {
        Lists lists = co_await fetchLists(api);
        *out = lists;
        co_return lists;
    };
    QCoro::Task<Lists> lists = fetch(m_api, fetched);
    const bool applied =
        co_await runLoad(std::move(lists), [this](Lists lists) { applyLists(std::move(lists)); });
    // self is tested first, because after the wait the controller, and m_dataLoads with it, may no
    // longer exist.
    if (!self || mine != m_dataLoads)
        co_return;
    if (applied) {
        loadVisits();
    } else if (fetched->has_value()) {
        // A newer page load took over while the lists were on their way; it shows the page.
        applyLists(std::move(**fetched));
    }
}

// The order matters: the machines are stored before those of the client are picked out of them,
// and both come before dropStaleRestored, which looks up the remembered machine in
// m_clientMachines.
void VisitsListController::applyLists(Lists lists) {
    m_clients = std::move(lists.clients);
    m_machines = std::move(lists.machines);
    // A client that was restored or came as an argument was selected before the machines arrived,
    // so its machine list is filled here. It is cleared first, since a reload would otherwise add
    // each machine a second time.
    if (m_selectedClient) {
        m_clientMachines.clear();
        for (const Machine &machine : m_machines) {
            if (machine.customerId == m_selectedClient)
                m_clientMachines.push_back(machine);
        }
    }
    if (lists.interventionTypes)
        m_interventionTypes = std::move(*lists.interventionTypes);
    rebuildEntries();
    dropStaleRestored();
}

void VisitsListController::loadVisits() {
    m_typingPause.stop(); // this load takes the typed texts along
    // A snapshot: filters changed after this do not affect the running request. m_currentPage must
    // be set before the call, as the offset is computed from it.
    const VisitsFilter filter = currentFilter();
    QCoro::Task<VisitsListResponse> page = fetchVisits(m_api, filter);
    runLoad(std::move(page), [this](VisitsListResponse page) { applyPage(std::move(page)); });
}

void VisitsListController::applyPage(VisitsListResponse page) {
    // Grouped before the next line moves the visits out of page. The groups become the rows,
    // whereas m_total is the server's figure and not the number of rows.
    std::vector<VisitGroup> groups = groupVisits(page.visits);
    m_visits = std::move(page.visits);
    m_total = page.total;
    // The selected report stays selected while it is on the new page (as it is there now).
    const bool hadSelection = m_selected.has_value();
    const int rowBefore = m_selectedRow;
    m_selectedRow = -1;
    if (m_selected) {
        const auto found = std::find_if(groups.begin(), groups.end(), [&](const VisitGroup &group) {
            return sameReport(group, *m_selected);
        });
        if (found != groups.end()) {
            m_selectedRow = int(found - groups.begin());
            m_selected = *found;
        } else {
            m_selected.reset();
        }
    }
    m_groups->setRecords(std::move(groups));
    Q_EMIT pageChanged();
    // A selection that kept its row is announced too, because the group behind it was replaced and
    // its details may differ.
    if (hadSelection || rowBefore != m_selectedRow)
        Q_EMIT selectionChanged();
}

// Builds the request from the filters in force. With a client, machine and technician are the
// drop-down choices and the typed texts are ignored; without one the typed texts count, and a text
// of blanks alone filters nothing. The dates go out as days, without their time.
VisitsFilter VisitsListController::currentFilter() const {
    VisitsFilter filter;
    filter.customerId = m_selectedClient;
    if (m_selectedClient) {
        filter.machineSerial = m_selectedMachine;
        filter.technician = m_selectedTechnician;
    } else {
        const QString machine = m_machineText.trimmed();
        const QString technician = m_technicianText.trimmed();
        if (!machine.isEmpty())
            filter.machineSerial = machine;
        if (!technician.isEmpty())
            filter.technician = technician;
    }
    filter.interventionType = m_selectedType;
    if (m_fromDate)
        filter.fromDate = queryDate(m_fromDate->date());
    if (m_toDate)
        filter.toDate = queryDate(m_toDate->date());
    filter.limit = pageSize;
    // Pages count from 1: with a pageSize of 20, page 3 would start at (3 - 1) * 20 = 40.
    filter.offset = (m_currentPage - 1) * pageSize;
    return filter;
}

void VisitsListController::applyFilters() {
    // Back to page 1 before loading, since the former page may not exist in a shorter result. The
    // signal lets the page text follow before the answer arrives.
    if (m_currentPage != 1) {
        m_currentPage = 1;
        Q_EMIT pageChanged();
    }
    loadVisits();
}

// --- Filters ----------------------------------------------------------------------------------

void VisitsListController::rebuildEntries() {
    // Each list begins with an entry of empty value, which onClientChanged and the choose methods
    // turn into no filter. Only the shown text passes through boundedDisplayText; the value stays
    // as received, because it is what the request filters by.
    const AppLocalizations &texts = catalogue();
    std::vector<DropdownEntry> clients{{.text = texts.allEntries(), .value = QString()}};
    clients.reserve(m_clients.size() + 1);
    for (const Client &client : m_clients)
        clients.push_back({.text = boundedDisplayText(client.name), .value = client.customerId});
    m_clientEntries->setEntries(std::move(clients));

    std::vector<DropdownEntry> machines{{.text = texts.allMachinesEntry(), .value = QString()}};
    for (const Machine &machine : m_clientMachines)
        machines.push_back({.text = boundedDisplayText(machine.serialNumber), .value = machine.serialNumber});
    m_machineEntries->setEntries(std::move(machines));

    std::vector<DropdownEntry> technicians{{.text = texts.allEntries(), .value = QString()}};
    for (const QString &name : m_clientTechnicians)
        technicians.push_back({.text = boundedDisplayText(name), .value = name});
    m_technicianEntries->setEntries(std::move(technicians));

    std::vector<DropdownEntry> types{{.text = texts.allEntries(), .value = QString()}};
    for (const QString &type : m_interventionTypes)
        types.push_back({.text = boundedDisplayText(type), .value = type});
    m_typeEntries->setEntries(std::move(types));
}

// Clears what depends on the client, the typed texts included, but leaves the drop-down models
// alone and emits nothing. It must run before loadTechnicians, which takes the load number raised
// here.
void VisitsListController::resetClientLists() {
    m_selectedMachine.reset();
    m_selectedTechnician.reset();
    m_clientMachines.clear();
    m_clientTechnicians.clear();
    m_machineText.clear();
    m_technicianText.clear();
    // A technicians answer still on its way belongs to the previous choice.
    ++m_technicianLoads;
}

// The machines are picked from the fleet already loaded, so their list is there at once; the
// technicians have to be gathered from visits and follow when that answer arrives.
void VisitsListController::onClientChanged(const QString &customerId) {
    m_selectedClient = customerId.isEmpty() ? std::nullopt : std::optional<QString>(customerId);
    resetClientLists();
    if (m_selectedClient) {
        for (const Machine &machine : m_machines) {
            if (machine.customerId == m_selectedClient)
                m_clientMachines.push_back(machine);
        }
        loadTechnicians(*m_selectedClient);
    }
    rebuildEntries();
    Q_EMIT filtersChanged();
    applyFilters();
}

// Collects the distinct technician names from one page of the client's visits. A technician who
// appears only beyond the first technicianPageSize visits is therefore not offered.
QCoro::Task<> VisitsListController::loadTechnicians(QString customerId) {
    QPointer<VisitsListController> self(this);
    // Read here, not raised: resetClientLists raises the number when the client changes. If client
    // A and then client B are chosen, the late answer for A finds a higher number and is
    // discarded.
    const quint64 mine = m_technicianLoads;
    VisitsFilter filter;
    filter.customerId = customerId;
    filter.limit = technicianPageSize;
    QCoro::Task<VisitsListResponse> request = fetchVisits(m_api, filter);
    Outcome<VisitsListResponse> page = co_await capture(std::move(request));
    // Ignored when it failed: the drop-down then offers only "All".
    if (!self || mine != m_technicianLoads || page.failed())
        co_return;
    std::vector<QString> names;
    for (const Visit &visit : page.value().visits)
        names.push_back(visit.technicianName);
    m_clientTechnicians = distinctSorted(std::move(names));
    rebuildEntries();
}

// Selects the client named in the argument without loading a page. m_clientArgument marks it, so
// that applySerialArgument keeps it even when it equals the remembered client. An argument without
// a client changes nothing.
void VisitsListController::applyClientArgument(const QVariant &argument) {
    const QString customerId = DashboardNavigation::text(argument, u"client"_s);
    if (customerId.isEmpty())
        return;
    m_selectedClient = customerId;
    m_clientArgument = true;
    resetClientLists();
    // The client's machines follow with the lists (applyLists).
    loadTechnicians(customerId);
    Q_EMIT filtersChanged();
}

// Puts the serial number of the argument into the free machine text. When an argument holds a
// client too, applyClientArgument has to run first, since m_clientArgument is read here.
void VisitsListController::applySerialArgument(const QVariant &argument) {
    const QString serial = DashboardNavigation::text(argument, u"serial"_s);
    if (serial.isEmpty())
        return;
    // A remembered client would hide the machine text (a chosen client filters by its own
    // machines): the machine asked for wins. A client of the same argument stays.
    if (m_selectedClient && m_selectedClient == m_restored.client && !m_clientArgument) {
        m_selectedClient.reset();
        resetClientLists();
        rebuildEntries();
    }
    // Set directly and not through setMachineText, so no typing pause starts and no load comes
    // from here.
    m_machineText = serial;
    Q_EMIT filtersChanged();
}

// The empty value of the first entry becomes no choice, which is not the same as a filter on an
// empty serial number. The signal precedes the load, so the choice is stored whatever becomes of
// the request.
void VisitsListController::chooseMachine(const QString &serial) {
    m_selectedMachine = serial.isEmpty() ? std::nullopt : std::optional<QString>(serial);
    Q_EMIT filtersChanged();
    applyFilters();
}

void VisitsListController::chooseTechnician(const QString &name) {
    m_selectedTechnician = name.isEmpty() ? std::nullopt : std::optional<QString>(name);
    Q_EMIT filtersChanged();
    applyFilters();
}

void VisitsListController::chooseInterventionType(const QString &type) {
    m_selectedType = type.isEmpty() ? std::nullopt : std::optional<QString>(type);
    Q_EMIT filtersChanged();
    applyFilters();
}

void VisitsListController::setMachineText(const QString &text) {
    // Writing back the same text neither stores the view again nor restarts the pause.
    if (text == m_machineText)
        return;
    m_machineText = text;
    Q_EMIT filtersChanged();
    m_typingPause.start(); // again: the pause runs from the last keystroke
}

void VisitsListController::setTechnicianText(const QString &text) {
    if (text == m_technicianText)
        return;
    m_technicianText = text;
    Q_EMIT filtersChanged();
    m_typingPause.start(); // again: the pause runs from the last keystroke
}

QString VisitsListController::fromDateText() const {
    return m_fromDate ? formatDay(m_fromDate->date()) : QString();
}

QString VisitsListController::toDateText() const {
    return m_toDate ? formatDay(m_toDate->date()) : QString();
}

// Choosing the active period again switches it off: Today while Today is set gives None, which
// clears both dates.
void VisitsListController::setPeriodFilter(Period period) {
    setPeriodDates(period == m_period ? Period::None : period);
    Q_EMIT filtersChanged();
    applyFilters();
}

// Sets the period and both dates together, without emitting or loading: startRestoredView calls it
// ahead of the first request, and setPeriodFilter adds the signal and the load.
void VisitsListController::setPeriodDates(Period period) {
    // The clock is read once, so both ends come from the same instant even around midnight.
    const QDateTime current = now();
    m_period = period;
    if (period == Period::None) {
        m_fromDate.reset();
        m_toDate.reset();
        return;
    }
    m_toDate = current;
    // Adding 1 - dayOfWeek leads to the Monday of the current week: on a Wednesday 1 - 3 = -2
    // days, on a Sunday 1 - 7 = -6, on a Monday 0.
    QDate first = current.date();
    // The week starts on Monday (dayOfWeek: Monday 1 ... Sunday 7).
    if (period == Period::ThisWeek)
        first = first.addDays(1 - first.dayOfWeek());
    m_fromDate = QDateTime(first, QTime(0, 0));
}

// A date picked by hand ends the period, so that the view stores the dates themselves; the other
// end keeps its value. An invalid date is ignored and leaves the filter as it was.
void VisitsListController::selectFromDate(const QDate &date) {
    if (!date.isValid())
        return;
    m_fromDate = QDateTime(date, QTime(0, 0));
    m_period = Period::None;
    Q_EMIT filtersChanged();
    applyFilters();
}

void VisitsListController::selectToDate(const QDate &date) {
    if (!date.isValid())
        return;
    m_toDate = QDateTime(date, QTime(0, 0));
    m_period = Period::None;
    Q_EMIT filtersChanged();
    applyFilters();
}

// Text that is no ISO date parses to an invalid QDate, which selectFromDate ignores.
void VisitsListController::selectFromDateText(const QString &isoDate) {
    selectFromDate(QDate::fromString(isoDate, Qt::ISODate));
}

void VisitsListController::selectToDateText(const QString &isoDate) {
    selectToDate(QDate::fromString(isoDate, Qt::ISODate));
}

QString VisitsListController::fromPickerInitialDate() const {
    // Without a start date the picker opens 30 days back, counted in seconds: 30 * 24 * 3600 =
    // 2,592,000.
    const QDate date = m_fromDate ? m_fromDate->date() : now().addSecs(-30 * 24 * 3600).date();
    return date.toString(Qt::ISODate);
}

QString VisitsListController::toPickerInitialDate() const {
    return (m_toDate ? m_toDate->date() : now().date()).toString(Qt::ISODate);
}

QString VisitsListController::firstPickableDate() const {
    return u"2020-01-01"_s;
}

QString VisitsListController::lastPickableDate() const {
    // Taken from now(), so a clock given through setClock applies here too.
    return now().date().toString(Qt::ISODate);
}

// Resets the filters together and emits filtersChanged once, so the view is stored once and one
// page is loaded. The typed texts are emptied by resetClientLists, and loadVisits stops a typing
// pause still running.
void VisitsListController::clearFilters() {
    m_selectedClient.reset();
    m_selectedType.reset();
    resetClientLists();
    m_fromDate.reset();
    m_toDate.reset();
    m_period = Period::None;
    rebuildEntries();
    Q_EMIT filtersChanged();
    if (m_currentPage != 1) {
        m_currentPage = 1;
        Q_EMIT pageChanged();
    }
    loadVisits();
}

// --- Pages and selection ----------------------------------------------------------------------

void VisitsListController::goToPage(int page) {
    // There is no range check here: the callers below keep the page between 1 and pageCount(). The
    // page number changes at once, the rows when applyPage receives the answer.
    m_currentPage = page;
    Q_EMIT pageChanged();
    loadVisits();
}

void VisitsListController::firstPage() {
    if (m_currentPage > 1)
        goToPage(1);
}

void VisitsListController::previousPage() {
    if (m_currentPage > 1)
        goToPage(m_currentPage - 1);
}

void VisitsListController::nextPage() {
    if (m_currentPage < pageCount())
        goToPage(m_currentPage + 1);
}

void VisitsListController::lastPage() {
    if (m_currentPage < pageCount())
        goToPage(pageCount());
}

int VisitsListController::selectedRow() const {
    return m_selectedRow;
}

void VisitsListController::selectGroup(int row) {
    if (m_groups->recordIndex(row) < 0)
        return;
    // The selection is a copy of the group, so it outlives the refilling of the model; applyPage
    // then looks it up among the new groups.
    m_selected = m_groups->recordAt(row);
    m_selectedRow = row;
    Q_EMIT selectionChanged();
}

void VisitsListController::clearSelection() {
    if (!m_selected)
        return;
    m_selected.reset();
    m_selectedRow = -1;
    Q_EMIT selectionChanged();
}

QVariantMap VisitsListController::selectedDetails() const {
    if (!m_selected)
        return {};
    // Absent optional fields become empty texts, so the map has the same keys for any selected
    // report; without a selection the map itself is empty.
    const VisitGroup &group = *m_selected;
    QVariantList visits;
    for (const Visit &visit : group.visits()) {
        visits.append(QVariantMap{{u"serialNumber"_s, visit.machineSerialNumber},
                                  {u"machineTypeName"_s, nonEmpty(visit.machineTypeName)},
                                  {u"location"_s, visit.displaySiteLocation()},
                                  {u"interventionType"_s, visit.interventionType},
                                  {u"remarks"_s, nonEmpty(visit.remarks)}});
    }
    return {{u"dateText"_s, formatDate(group.visitDate())},
            {u"technicianName"_s, group.technicianName()},
            {u"customerName"_s, group.customerName()},
            {u"customerSignatory"_s, nonEmpty(group.customerSignatory())},
            {u"hasReport"_s, group.hasReport()},
            {u"visits"_s, visits}};
}

// --- Reports ----------------------------------------------------------------------------------

void VisitsListController::setReportBusy(bool busy) {
    // The flag is also a lock: previewReportTask and saveReportTask return at once while it is
    // set, so these two never download at the same time.
    if (busy == m_reportBusy)
        return;
    m_reportBusy = busy;
    Q_EMIT reportBusyChanged();
}

QString VisitsListController::suggestedFileName(const VisitGroup &group) {
    // The name is built from the first visit, the same one whose ID the report is downloaded by.
    return buildReportFileName(group.firstVisit());
}

void VisitsListController::previewReport() {
    // The task receives its own copy of the selection, so selecting another row during the
    // download does not change which report is shown.
    previewReportTask(m_selected);
}

QCoro::Task<> VisitsListController::previewReportTask(std::optional<VisitGroup> group) {
    if (!group || m_reportBusy)
        co_return;
    if (!group->hasReport()) {
        Messages::instance()->show(catalogue().noReportAvailable());
        co_return;
    }
    QPointer<VisitsListController> self(this);
    setReportBusy(true);
    // What is needed after the wait is copied into locals here, since the file is named, written
    // and opened even if the controller is gone by then.
    const Visit first = group->firstVisit();
    const QString folder = (m_folders ? *m_folders : ReportFolders::system()).temporary;
    const QString fileName = buildReportFileName(first);
    const FileOpener opener = m_opener;
    // Downloaded first, then written over any earlier preview of the same report.
    const std::function<QString()> pathFor = [folder, fileName] { return reportPathIn(folder, fileName); };
    QCoro::Task<QString> download = downloadReportTo(m_api, first.id, pathFor);
    Outcome<QString> written = co_await capture(std::move(download));
    // A viewer that refuses the file says nothing; the file stays.
    if (!written.failed() && opener)
        opener(QUrl::fromLocalFile(written.value()));
    // The test comes after the opening, which uses local copies only; from here on the controller
    // itself is needed to report a failure and clear the busy flag.
    if (!self)
        co_return;
    if (written.failed())
        Messages::instance()->showFailure(written.error());
    // Reached after success and failure alike; leaving earlier with the controller alive would
    // block further previews and saves.
    setReportBusy(false);
}

void VisitsListController::requestSaveReport() {
    saveAsTask(m_selected);
}

// Asks for the path, then hands over to saveReportTask. The busy flag is not set while the dialog
// is open, so m_choosingSavePath keeps a second dialog from opening, and saveReportTask tests the
// busy flag again in case a preview has started meanwhile.
QCoro::Task<> VisitsListController::saveAsTask(std::optional<VisitGroup> group) {
    if (!group || m_reportBusy || m_choosingSavePath)
        co_return;
    if (!group->hasReport()) {
        Messages::instance()->show(catalogue().noReportAvailable());
        co_return;
    }
    QPointer<VisitsListController> self(this);
    // Where first: a cancelled dialog costs no download.
    const FileDialogs::SaveFileRequest request{
        .suggestedName = suggestedFileName(*group),
        .folder = (m_folders ? *m_folders : ReportFolders::system()).downloads,
        .nameFilters = {u"PDF (*.pdf)"_s}};
    m_choosingSavePath = true;
    QCoro::Task<QString> choice = FileDialogs::chooseSavePath(this, request);
    const QString path = co_await std::move(choice);
    if (!self)
        co_return;
    // Reset before the path is looked at, so that a cancelled dialog does not block the next one.
    m_choosingSavePath = false;
    if (path.isEmpty())
        co_return;
    QCoro::Task<> save = saveReportTask(std::move(group), path);
    co_await std::move(save);
}

QCoro::Task<> VisitsListController::saveReportTask(std::optional<VisitGroup> group, QString path) {
    // No path: the dialog was cancelled, nothing is downloaded.
    if (!group || path.isEmpty() || m_reportBusy)
        co_return;
    // Tested here as well as in saveAsTask, because this task can also be started directly with a
    // path.
    if (!group->hasReport()) {
        Messages::instance()->show(catalogue().noReportAvailable());
        co_return;
    }
    QPointer<VisitsListController> self(this);
    setReportBusy(true);
    const QString visitId = group->firstVisit().id;
    // downloadReportTo asks for the path once the download is done; here it was chosen beforehand,
    // so the function just returns it.
    const std::function<QString()> pathFor = [path] { return path; };
    QCoro::Task<QString> download = downloadReportTo(m_api, visitId, pathFor);
    Outcome<QString> written = co_await capture(std::move(download));
    if (!self)
        co_return;
    if (written.failed())
        Messages::instance()->showFailure(written.error());
    else
        Messages::instance()->show(catalogue().reportSaved(path));
    setReportBusy(false);
}

void VisitsListController::exportList() {
    exportListTask();
}

// Exports the visits that match the filter on all pages, not just the page shown: it obtains a
// target, fetches page after page and then writes the table. Without a target it ends before any
// request is made.
QCoro::Task<> VisitsListController::exportListTask(std::optional<QString> path) {
    QPointer<VisitsListController> self(this);
    QCoro::Task<std::optional<ListExport::Target>> starting =
        m_export->start(catalogue().visitsFileName(), std::move(path));
    const std::optional<ListExport::Target> target = co_await std::move(starting);
    if (!self || !target)
        co_return;
    // The filter as it is once the file is chosen, on every page.
    VisitsFilter filter = currentFilter();
    // Limit and offset of the list are replaced, so the export begins at the first visit whatever
    // page is shown.
    filter.limit = exportPageSize;
    filter.offset = 0;
    std::vector<Visit> visits;
    for (;;) {
        QCoro::Task<VisitsListResponse> fetching = fetchVisits(m_api, filter);
        Outcome<VisitsListResponse> page = co_await capture(std::move(fetching));
        if (!self)
            co_return;
        // A failed request hands its exception to abandon, a cancelled export hands over null.
        // Cancelling is noticed after an answer, so the request under way finishes first.
        if (page.failed() || m_export->isCancelRequested()) {
            m_export->abandon(page.failed() ? page.exception() : nullptr);
            co_return;
        }
        VisitsListResponse answer = page.takeValue();
        const size_t received = answer.visits.size();
        visits.insert(visits.end(), std::make_move_iterator(answer.visits.begin()),
                      std::make_move_iterator(answer.visits.end()));
        m_export->setFetched(qint64(visits.size()), answer.total);
        // A server that gives fewer than asked is asked for the rest from where it stopped.
        if (received == 0 || qint64(visits.size()) >= answer.total)
            break;
        // Advances by what came, not by what was asked for: with a total of 250 and answers of
        // 100, 100 and 50 visits, the offsets are 0, 100 and 200. The test for an empty answer
        // above ends the loop even below the total; without it the same offset would be requested
        // forever.
        filter.offset += int(received);
    }
    // The closure owns the visits and the translated texts, so making the table later needs
    // neither the controller nor the catalogue.
    auto makeTable = [visits = std::move(visits), texts = VisitExportTexts::of(catalogue())] {
        return visitExportTable(visits, texts);
    };
    QCoro::Task<> writing = m_export->write(*target, std::move(makeTable));
    co_await std::move(writing);
}
