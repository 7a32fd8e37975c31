/*
 * Drives the clients list: it loads clients, locations and signatories together, filters and
 * orders them, and runs the panel that edits, creates or deletes a client. applyLists takes in a
 * load and builds search entries, orders and counts over the same record indices; filterClients
 * then gives the model the indices to show. Search, badge filter, problem and sort each change one
 * member, signal it and filter again, and the signals also store the view. Panel changes the user
 * makes go through changePanel and the close guard, and selectionChanged keeps the neighbours and
 * the guard in step. A save reloads the lists and may then open the next client to fix.
 */
#include "features/clients/controllers/clients_list_controller.h"

#include "core/service_registry.h"
#include "core/widgets/messages.h"
#include "features/clients/controllers/client_export.h"
#include "features/clients/widgets/client_completion_rules.h"
#include "l10n/localization.h"
#include "services/api_service.h"
#include "utils/display_text.h"
#include "utils/search_text.h"

#include <QPointer>
#include <QVariantMap>

#include <algorithm>
#include <memory>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {

// What fix next and the selection know a row by.
QString keyOf(const Client &record) {
    return record.customerId;
}

struct ClientLists {
    std::vector<Client> clients;
    std::vector<SiteLocation> locations;
    std::vector<Signatory> signatories;
};

// The three lists, fetched at the same time: each request starts when its task is made.
QCoro::Task<ClientLists> fetchClientLists(ApiService *api) {
    if (!api)
        throw std::logic_error("no ApiService registered");
    QCoro::Task<std::vector<Client>> clients = api->getClients();
    QCoro::Task<std::vector<SiteLocation>> locations = api->getSiteLocations();
    QCoro::Task<std::vector<Signatory>> signatories = api->getSignatories();
    ClientLists lists;
    // The requests already run side by side, so the wait is about that of the slowest. If one
    // fails, its co_await throws and no partial set of lists is returned.
    lists.clients = co_await std::move(clients);
    lists.locations = co_await std::move(locations);
    lists.signatories = co_await std::move(signatories);
    co_return lists;
}

ApiService *registeredApi() {
    ServiceRegistry &registry = ServiceRegistry::instance();
    // Without a registered service this is null: loading then fails through the throw in
    // fetchClientLists, while saving and confirming a deletion return early.
    return registry.isRegistered<ApiService>() ? registry.find<ApiService>() : nullptr;
}

bool contains(const std::optional<QString> &text, const QString &query) {
    return text && text->contains(query);
}

std::optional<QString> lowered(const std::optional<QString> &text) {
    return text ? std::optional<QString>(searchKey(*text)) : std::nullopt;
}

// Runs the form's save and keeps its answer for the caller, as an operation (a task without value).
QCoro::Task<> runSave(QPointer<ClientFormState> form, ApiService *api, std::optional<Client> editing,
                      std::shared_ptr<std::optional<QString>> answer) {
    // The answer stays empty then, and saveClientTask stops without a message or a reload.
    if (!form)
        co_return;
    *answer = co_await form->save(api, std::move(editing));
}

} // namespace

// A client's searched members, folded for search (searchKey) once per load.
struct ClientsListController::SearchEntry {
    // Badges and problems are worked out here too, so a keystroke tests a flag instead of running
    // the completion rules again.
    QString name;
    std::optional<QString> email;
    std::optional<QString> address;
    std::optional<QString> phoneNumber; // as stored
    bool hasBadges = false;
    ClientProblems problems;

    explicit SearchEntry(const Client &client)
        : name(searchKey(client.name))
        , email(lowered(client.email))
        , address(lowered(client.address))
        , phoneNumber(client.phoneNumber)
        , hasBadges(clientHasBadges(client))
        , problems(clientProblems(client)) {}

    // query: the search text, already folded.
    bool matches(const QString &query) const {
        // A missing e-mail, address or phone number matches no query, yet an empty query matches
        // every client, whatever it lacks.
        return query.isEmpty() || name.contains(query) || contains(email, query) ||
               contains(address, query) || contains(phoneNumber, query);
    }
};

ClientsListController::ClientsListController(QObject *parent)
    : ClientsListController(registeredApi(), parent) {}

ClientsListController::ClientsListController(ApiService *api, QObject *parent)
    : PanelScreenController(parent)
    , m_api(api)
    , m_model(new ClientListModel(this))
    , m_form(new ClientFormState(this))
    , m_sortEntries(new DropdownEntryModel(this))
    , m_neighbours(new ClientNeighbours(api, this))
    , m_view(new RememberedView(u"clients"_s, this))
    , m_export(new ListExport(this)) {
    restoreView();
    rebuildSortEntries();
    // The chip's text and the sort menu follow the language.
    connect(Localization::instance(), &Localization::changed, this, &ClientsListController::problemChanged);
    connect(Localization::instance(), &Localization::changed, this,
            &ClientsListController::rebuildSortEntries);
    // hasUnsavedInput depends on both the form and the panel being open, so the guard is refreshed
    // on the form's signals and on selectionChanged.
    connect(m_form, &ClientFormState::savingChanged, this, &ClientsListController::updateCloseGuard);
    connect(m_form, &ClientFormState::hasUnsavedInputChanged, this, &ClientsListController::updateCloseGuard);
    connect(this, &ClientsListController::selectionChanged, this, &ClientsListController::updateCloseGuard);
    connect(closeGuard(), &CloseGuard::closeAllowed, this, &ClientsListController::clearSelection);
    // Creating a client also leaves m_selected empty, so the neighbours show nothing for it.
    connect(this, &ClientsListController::selectionChanged, this, [this] {
        m_neighbours->show(m_selected ? std::optional<QString>(m_selected->customerId) : std::nullopt);
    });
    connect(this, &ClientsListController::searchTextChanged, this, &ClientsListController::rememberView);
    connect(this, &ClientsListController::badgeFilterChanged, this, &ClientsListController::rememberView);
    connect(this, &ClientsListController::problemChanged, this, &ClientsListController::rememberView);
    connect(this, &ClientsListController::sortChanged, this, &ClientsListController::rememberView);
}

void ClientsListController::restoreView() {
    // Before any list is in: nothing to filter yet, and no one to tell.
    m_searchText = m_view->text(u"search"_s);
    m_badgeFilter = m_view->flag(u"badges"_s);
    m_problem = clientProblemFromId(m_view->text(u"problem"_s));
    const int key = m_view->number(u"sort"_s, int(ClientSortKey::defaultOrder));
    // Takes 1 to 3 only: a stored 0 or 7 leaves the default order, and the stored direction is
    // then not read.
    if (key > int(ClientSortKey::defaultOrder) && key <= int(ClientSortKey::problems))
        m_sort = {ClientSortKey(key), m_view->flag(u"descending"_s)};
}

void ClientsListController::rememberView() {
    m_view->setText(u"search"_s, m_searchText);
    m_view->setFlag(u"badges"_s, m_badgeFilter);
    // Stored as its text ID, the form clientProblemFromId reads back in restoreView; no problem is
    // stored as an empty text.
    m_view->setText(u"problem"_s, problem());
    m_view->setNumber(u"sort"_s, int(m_sort.key));
    m_view->setFlag(u"descending"_s, m_sort.descending);
}

ClientsListController::~ClientsListController() = default;

void ClientsListController::updateCloseGuard() {
    closeGuard()->setSaving(m_form->isSaving());
    closeGuard()->setHasChanges(hasUnsavedInput());
}

bool ClientsListController::clientMatchesSearch(const Client &client, const QString &searchText) {
    // Folds the client and the query just as the list does, so both follow one matching rule, at
    // the cost of a whole SearchEntry per call.
    return SearchEntry(client).matches(searchKey(searchText));
}

QString ClientsListController::deleteConfirmationText(const QString &name) {
    return Localization::instance()->app()->deleteClientConfirmation(name);
}

QVariant ClientsListController::selectedClientValue() const {
    if (!m_selected)
        return QVariant();
    // A missing value becomes an invalid QVariant, which keeps it apart from a stored empty text
    // or a coordinate of 0.
    const auto optional = [](const auto &value) { return value ? QVariant(*value) : QVariant(); };
    return QVariantMap{
        {u"customerId"_s, m_selected->customerId},
        {u"name"_s, m_selected->name},
        {u"email"_s, optional(m_selected->email)},
        {u"phoneNumber"_s, optional(m_selected->phoneNumber)},
        {u"address"_s, optional(m_selected->address)},
        {u"latitude"_s, optional(m_selected->latitude)},
        {u"longitude"_s, optional(m_selected->longitude)},
    };
}

void ClientsListController::setSearchText(const QString &text) {
    if (text == m_searchText)
        return;
    m_searchText = text;
    Q_EMIT searchTextChanged();
    filterClients();
}

void ClientsListController::setBadgeFilter(bool on) {
    if (on == m_badgeFilter)
        return;
    m_badgeFilter = on;
    Q_EMIT badgeFilterChanged();
    filterClients();
}

QString ClientsListController::problem() const {
    return m_problem ? clientProblemId(*m_problem) : QString();
}

void ClientsListController::setProblem(const QString &id) {
    const std::optional<ClientProblem> problem = clientProblemFromId(id);
    if (problem == m_problem)
        return;
    m_problem = problem;
    // A pending fix-next was taken from the rows of the former problem, so it must not choose a
    // client under the new one.
    m_fixNext.reset();
    Q_EMIT problemChanged();
    filterClients();
}

QString ClientsListController::problemLabel() const {
    return m_problem ? clientProblemText(*m_problem, *Localization::instance()->app()) : QString();
}

void ClientsListController::loadClients() {
    runLoad(fetchClientLists(m_api), [this](ClientLists lists) {
        applyLists(std::move(lists.clients), std::move(lists.locations), std::move(lists.signatories));
        // With the lists, before the view shows them: the list is laid out once, beside the panel.
        m_loaded = true;
        // Comes after applyLists, so a request made before or during the load is looked up in the
        // new records.
        selectRequested();
    });
}

void ClientsListController::openWithArgument(const QVariant &argument) {
    const QVariantMap keys = argument.toMap();
    if (keys.contains(u"problem"_s))
        setProblem(keys.value(u"problem"_s).toString());
    if (keys.contains(u"select"_s))
        m_selectRequest = keys.value(u"select"_s).toString();
    // Otherwise the request waits in m_selectRequest for the load's callback to take it; a later
    // request replaces one still waiting.
    if (m_loaded && !isLoading())
        selectRequested();
}

void ClientsListController::selectRequested() {
    if (!m_selectRequest)
        return;
    // Taken out before the search, so an ID that is not in the list is forgotten instead of
    // opening a panel at some later load.
    const QString customerId = *std::exchange(m_selectRequest, std::nullopt);
    const std::vector<Client> &records = allClients();
    const auto found = std::find_if(records.begin(), records.end(),
                                    [&](const Client &client) { return client.customerId == customerId; });
    if (found == records.end())
        return;
    // A client already open is not opened again, which leaves what was typed in its form alone.
    if (!m_selected || m_selected->customerId != customerId)
        openPanelFor(*found);
    const int index = int(found - records.begin());
    // Hidden by what the user searched or filtered on this screen before: shown again.
    if (m_model->rowOfRecord(index) < 0) {
        // Each setter that changes something filters again, so the row is asked for anew below;
        // the record index stays valid, as the records themselves do not change.
        setSearchText(QString());
        setBadgeFilter(false);
        clearProblem();
    }
    const int row = m_model->rowOfRecord(index);
    if (row >= 0)
        Q_EMIT revealRequested(row);
}

void ClientsListController::applyLists(std::vector<Client> clients, std::vector<SiteLocation> locations,
                                       std::vector<Signatory> signatories) {
    std::erase_if(clients, [](const Client &client) { return client.isDeleted(); });
    // The counting below dereferences customerId, so it relies on isGeneric having removed each
    // location without one.
    std::erase_if(locations,
                  [](const SiteLocation &location) { return location.isDeleted() || location.isGeneric(); });
    std::erase_if(signatories, [](const Signatory &signatory) { return signatory.isDeleted(); });

    // Counted once here, so that a row reads its counts without searching.
    QHash<QString, int> locationCounts;
    QHash<QString, int> signatoryCounts;
    for (const SiteLocation &location : locations)
        ++locationCounts[*location.customerId];
    for (const Signatory &signatory : signatories)
        ++signatoryCounts[signatory.customerId];

    // Built after the deleted clients are gone and in the same sequence: index i means the same
    // client in m_searchEntries, in m_order and in the model.
    std::vector<SearchEntry> entries;
    entries.reserve(clients.size());
    for (const Client &client : clients)
        entries.emplace_back(client);

    // Read before the model gets the new records, as the comparison at the end needs the former
    // count.
    const int oldCount = clientCount();
    // The form and the order read clients here, before the vector is moved into the model below.
    m_form->setExistingClients(clients);
    m_searchEntries = std::move(entries);
    m_order = ClientListOrder(clients, *Localization::instance()->app());
    m_locations = std::move(locations);
    m_signatories = std::move(signatories);
    // Nothing shown until the filter below has run over the new records.
    m_model->setClients(std::move(clients), {}, std::move(locationCounts), std::move(signatoryCounts));
    filterClients();
    if (clientCount() != oldCount)
        Q_EMIT clientCountChanged();
    // Needs the filtered rows: after a fix the saved client may have left the list, and the next
    // one is found among those still shown.
    selectAfterFix();
}

void ClientsListController::filterClients() {
    const QString query = searchKey(m_searchText);
    std::vector<int> shown;
    shown.reserve(m_searchEntries.size());
    // Counts the search matches with badges whatever the two filters say: if ten clients match and
    // four have badges, it is 4 with the badge filter on or off.
    int withBadges = 0;
    // The order holds all record indices, so leaving some out keeps the rest sorted and nothing
    // needs sorting here.
    for (const int i : m_order.order(m_sort)) {
        const SearchEntry &entry = m_searchEntries[size_t(i)];
        if (!entry.matches(query))
            continue;
        if (entry.hasBadges)
            ++withBadges;
        if ((!m_badgeFilter || entry.hasBadges) && (!m_problem || entry.problems.testFlag(*m_problem)))
            shown.push_back(i);
    }
    m_model->setShown(std::move(shown));
    if (withBadges != m_clientsWithBadgesCount) {
        m_clientsWithBadgesCount = withBadges;
        Q_EMIT clientsWithBadgesCountChanged();
    }
}

void ClientsListController::setSort(ClientSort sort) {
    // Cleared before the comparison, so default order with either direction counts as the same
    // sort and causes no signal or filtering.
    if (sort.key == ClientSortKey::defaultOrder)
        sort.descending = false;
    if (sort == m_sort)
        return;
    m_sort = sort;
    Q_EMIT sortChanged();
    filterClients();
}

void ClientsListController::chooseSortKey(int key) {
    // Checked before the cast, since the number comes in as a plain int and slotOf computes a list
    // index from the key.
    if (key < int(ClientSortKey::defaultOrder) || key > int(ClientSortKey::problems))
        return;
    // The direction carries over from key to key: name descending becomes customer ID descending.
    // Going through the default order drops it, so the next key starts ascending.
    setSort({ClientSortKey(key), m_sort.descending});
}

void ClientsListController::toggleSortDirection() {
    // No effect in the default order, where setSort clears the flag again and finds nothing
    // changed.
    setSort({m_sort.key, !m_sort.descending});
}

void ClientsListController::rebuildSortEntries() {
    const AppLocalizations &texts = *Localization::instance()->app();
    const auto entry = [](const QString &text, ClientSortKey key) {
        return DropdownEntry{.text = text, .value = int(key)};
    };
    m_sortEntries->setEntries({entry(texts.sortDefault(), ClientSortKey::defaultOrder),
                               entry(texts.nameLabel(), ClientSortKey::name),
                               entry(texts.sortCustomerId(), ClientSortKey::customerId),
                               entry(texts.sortProblems(), ClientSortKey::problems)});
}

int ClientsListController::locationCountFor(const QString &customerId) const {
    return m_model->locationCountFor(customerId);
}

int ClientsListController::signatoryCountFor(const QString &customerId) const {
    return m_model->signatoryCountFor(customerId);
}

void ClientsListController::setSelection(std::optional<Client> selected, bool creating) {
    // Compared before the move below empties the argument. The whole record counts, so the same
    // customer with a changed phone number still signals.
    const bool changed = selected != m_selected || creating != m_creating;
    m_selected = std::move(selected);
    m_creating = creating;
    m_model->setSelectedCustomerId(m_selected ? std::optional<QString>(m_selected->customerId)
                                              : std::nullopt);
    if (changed)
        Q_EMIT selectionChanged();
}

void ClientsListController::selectClient(int row) {
    if (m_model->recordIndex(row) < 0)
        return;
    // A copy, so the choice does not depend on the model's record once the panel changes.
    const Client tapped = m_model->recordAt(row);
    if (m_selected && m_selected->customerId == tapped.customerId) {
        // The panel closes; its texts stay as they are.
        changePanel([this] { setSelection(std::nullopt, m_creating); });
        return;
    }
    openPanelFor(tapped);
}

void ClientsListController::openPanelFor(const Client &client) {
    // The client is captured by value because the reference may point into the model's records,
    // while the action has to stand on its own.
    changePanel([this, client] {
        m_fixNext.reset();
        openClient(client);
    });
}

void ClientsListController::openClient(const Client &client) {
    // Does not go through changePanel, so callers have to make sure that no unsaved input is
    // replaced: openPanelFor wraps it, and selectAfterFix calls it with no panel open.
    setSelection(client, false);
    m_form->setExistingClients(allClients());
    m_form->fillFrom(client);
}

int ClientsListController::selectedRow() const {
    return m_selected ? rowWithKey(*m_model, (*m_selected).customerId, keyOf) : -1;
}

void ClientsListController::selectAfterFix() {
    if (!m_fixNext)
        return;
    // Used up by this one load, even when no client gets opened; a later reload does not jump to
    // another row.
    const FixNext fix = *std::exchange(m_fixNext, std::nullopt);
    // A panel opened while the lists were reloading wins over the automatic choice.
    if (isPanelOpen())
        return;
    const int row = rowAfterFix(*m_model, fix, keyOf);
    if (row >= 0)
        openClient(m_model->recordAt(row));
}

void ClientsListController::clearSelection() {
    setSelection(std::nullopt, false);
    m_form->clear();
}

void ClientsListController::newClient() {
    if (!canCreate())
        return;
    changePanel([this] {
        m_fixNext.reset();
        setSelection(std::nullopt, true);
        // The six texts emptied and nothing edited; the emptied name leaves the displayed
        // duplicate as it was.
        m_form->startNew();
    });
}

bool ClientsListController::hasUnsavedInput() const {
    // Closing the panel by choosing its row again leaves the texts in the form; with no panel open
    // they do not count as unsaved.
    return isPanelOpen() && m_form->hasUnsavedInput();
}

void ClientsListController::saveClient() {
    saveClientTask();
}

QCoro::Task<> ClientsListController::saveClientTask() {
    if (!m_form->canSave() || m_form->isSaving() || !m_api)
        co_return;
    QPointer<ClientsListController> self(this);
    // With a problem filter on, the rows as the user sees them now lead the selection after the
    // reload (fix next).
    std::optional<FixNext> fixNext;
    // Taken before the wait, because the rows, the filter or the selection may change while the
    // save runs. A new client has no row to continue from, so it gets none.
    if (m_selected && m_problem)
        fixNext = fixNextFrom(*m_model, selectedRow(), m_selected->customerId, keyOf);
    // Shared with runSave, which writes the form's answer into it; the operation itself reports
    // only whether it succeeded.
    auto answer = std::make_shared<std::optional<QString>>();
    // No success text is passed, as the message to show is the answer and is known only after the
    // save.
    const bool saved =
        co_await runOperation(runSave(m_form, m_api, m_selected, answer), QString(), AfterSuccess::Stay);
    if (!self || !saved || !*answer)
        co_return;
    Messages::instance()->show(**answer);
    // The panel has to close first: selectAfterFix does nothing while one is open. m_fixNext is
    // then set before the reload that uses it, and an empty value replaces any older one.
    clearSelection();
    m_fixNext = std::move(fixNext);
    loadClients();
}

void ClientsListController::deleteClient(int row) {
    if (m_model->recordIndex(row) < 0)
        return;
    // The record is kept rather than the row, so a reload or new filter while the question is open
    // cannot shift the deletion to another client.
    m_pendingDeletion = m_model->recordAt(row);
    // The name comes from the server: only its beginning, however long it is.
    Q_EMIT deleteConfirmationRequested(deleteConfirmationText(boundedDisplayText(m_pendingDeletion->name)));
}

void ClientsListController::confirmDeletion() {
    if (!m_pendingDeletion || !m_api)
        return;
    // Copied out before the reset, and the reset comes before the request, so a second
    // confirmation finds nothing pending and sends no second deletion.
    const QString customerId = m_pendingDeletion->customerId;
    m_pendingDeletion.reset();
    // The selection stays, even on the deleted client.
    runOperation(m_api->deleteClient(customerId), Localization::instance()->app()->clientDeleted());
}

void ClientsListController::cancelDeletion() {
    m_pendingDeletion.reset();
}

QVariantMap ClientsListController::returnArgument() const {
    // The same key openWithArgument reads, so coming back with this argument selects the client
    // again.
    return m_selected ? QVariantMap{{u"select"_s, m_selected->customerId}} : QVariantMap();
}

void ClientsListController::exportList() {
    exportListTask();
}

QCoro::Task<> ClientsListController::exportListTask(std::optional<QString> path) {
    // The outer function reads the model and the language when the export calls it. The inner one
    // holds its own copies of rows and texts and does not use the controller, so the table can be
    // made apart from it.
    return m_export->run(u"Clients"_s, std::move(path), [this]() -> ListExport::TableMaker {
        return [shown = m_model->shownRecords(),
                texts = ClientExportTexts::of(*Localization::instance()->app())] {
            return clientExportTable(shown, texts);
        };
    });
}
