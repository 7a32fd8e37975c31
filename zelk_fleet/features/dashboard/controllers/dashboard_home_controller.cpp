/*
 * Turns the fetched clients, machines and enum lists into the totals and badge rows of the home
 * screen. loadData() starts fetchHomeCounts(), which awaits the fetches and passes the lists to
 * countHome() on the worker thread; the finished HomeCounts is then moved into the controller's
 * members. The counting works on its own lists and never touches the controller. clientBadges()
 * and machineBadges() build their rows from m_badgeCounts at each read, so a new count or language
 * only has to emit badgesChanged.
 */
#include "features/dashboard/controllers/dashboard_home_controller.h"

#include "core/models/dependency_state.h"
#include "core/service_registry.h"
#include "core/state/worker.h"
#include "features/clients/widgets/client_completion_rules.h"
#include "features/enums/models/enums.h"
#include "features/machines/widgets/machine_completion_rules.h"
#include "l10n/app_localizations.h"
#include "l10n/localization.h"
#include "services/api_service.h"

#include <QPointer>
#include <QVariantMap>

using namespace Qt::StringLiterals;

namespace {

struct HomeData {
    std::vector<Client> clients;
    std::vector<Machine> machines;
    EnumsData enums;
};

// Takes the list by value, so a caller that moves its list in gets it filtered in place: [A,
// deleted B, C] becomes [A, C].
template <typename Record> std::vector<Record> activeOnly(std::vector<Record> records) {
    std::erase_if(records, [](const Record &record) { return record.isDeleted(); });
    return records;
}

// What a load hands the screen: the active records, the two active sets and the seven counts,
// made from the fetched lists alone (on the worker thread).
struct HomeCounts {
    std::vector<Client> clients;
    std::vector<Machine> machines;
    QSet<QString> activeTypeNames;
    QSet<QString> activeLocationSlugs;
    DashboardHomeController::BadgeCounts badgeCounts;
};

HomeCounts countHome(HomeData data) {
    HomeCounts home;
    home.clients = activeOnly(std::move(data.clients));
    home.machines = activeOnly(std::move(data.machines));
    home.activeTypeNames = MachineBadgeContext::activeTypeNamesOf(data.enums.machineTypes);
    home.activeLocationSlugs = MachineBadgeContext::activeLocationSlugsOf(data.enums.siteLocations);
    // Counts home's own lists, because those in data have been moved from by now.
    home.badgeCounts = DashboardHomeController::countBadges(home.clients, home.machines, home.activeTypeNames,
                                                            home.activeLocationSlugs);
    return home;
}

// The three lists, each fetch awaited before the next; then the counts, on the worker thread.
QCoro::Task<HomeCounts> fetchHomeCounts(QPointer<ApiService> api) {
    // api is a QPointer given to require() anew for each fetch, because the service may be
    // destroyed while the coroutine is suspended.
    HomeData data;
    data.clients = co_await ApiService::require(api).getClients();
    data.machines = co_await ApiService::require(api).getMachines();
    data.enums = co_await ApiService::require(api).getEnums();
    QCoro::Task<HomeCounts> counting = onWorker(countHome, std::move(data));
    co_return co_await std::move(counting);
}

// problem: the identifier the badge opens its list with (the "problem" argument).
void addBadge(QVariantList &badges, int count, CompletionLevel level,
              QString (AppLocalizations::*text)(int) const, const AppLocalizations &catalogue,
              const QString &problem) {
    // With 0 clients lacking GPS and 2 with incomplete contacts, the client row holds one entry:
    // count 2, level 2 (comfort), and the text for 2.
    if (count > 0)
        badges.append(QVariantMap{{u"count"_s, count},
                                  {u"level"_s, int(level)},
                                  {u"text"_s, (catalogue.*text)(count)},
                                  {u"problem"_s, problem}});
}

} // namespace

DashboardHomeController::DashboardHomeController(QObject *parent)
    : DashboardHomeController(ServiceRegistry::instance().find<ApiService>(), parent) {}

DashboardHomeController::DashboardHomeController(ApiService *api, QObject *parent)
    : ScreenController(parent)
    , m_api(api) {
    // The badge texts follow the language.
    connect(Localization::instance(), &Localization::changed, this, &DashboardHomeController::badgesChanged);
}

DashboardHomeController::~DashboardHomeController() {
    // Handed over rather than left to the member destructors, which would free the records on this
    // thread.
    releaseOnWorker(std::move(m_machines));
}

void DashboardHomeController::loadData() {
    runLoad(fetchHomeCounts(m_api), [this](HomeCounts home) {
        m_clients = std::move(home.clients);
        // std::exchange stores the new machines and returns the earlier ones, which go the same
        // way as in the destructor; the first load passes on an empty list.
        releaseOnWorker(std::exchange(m_machines, std::move(home.machines)));
        m_activeTypeNames = std::move(home.activeTypeNames);
        m_activeLocationSlugs = std::move(home.activeLocationSlugs);
        // Emitted only once all four members hold the new load, so a handler never sees new
        // clients beside old machines.
        Q_EMIT countsChanged();
        setBadgeCounts(home.badgeCounts);
    });
}

void DashboardHomeController::calculateBadgeCounts() {
    setBadgeCounts(countBadges(m_clients, m_machines, m_activeTypeNames, m_activeLocationSlugs));
}

void DashboardHomeController::setBadgeCounts(const BadgeCounts &counts) {
    // A refresh that finds the same seven numbers emits nothing, so the badge rows are not
    // rebuilt.
    if (counts == m_badgeCounts)
        return;
    m_badgeCounts = counts;
    Q_EMIT badgesChanged();
}

// Static and reading only its parameters, so the worker can call it while the controller still
// holds an earlier load. It filters nothing: the lists must come without deleted records.
DashboardHomeController::BadgeCounts
DashboardHomeController::countBadges(const std::vector<Client> &clients, const std::vector<Machine> &machines,
                                     const QSet<QString> &activeTypeNames,
                                     const QSet<QString> &activeLocationSlugs) {
    BadgeCounts counts;
    // Each problem asked of the one rule the lists filter with, so that a count and the rows its
    // badge opens always agree.
    for (const Client &client : clients) {
        const ClientProblems problems = clientProblems(client);
        // Each flag adds 0 or 1: a client without position, phone or e-mail adds one to gps and
        // one, not two, to contact.
        counts.gps += problems.testFlag(ClientProblem::gpsMissing);
        counts.contact += problems.testFlag(ClientProblem::incompleteContact);
    }
    const QSet<QString> activeClientIds = MachineBadgeContext::activeClientIdsOf(clients);
    for (const Machine &machine : machines) {
        const MachineProblems problems =
            machineProblems(machine, activeClientIds, activeTypeNames, activeLocationSlugs);
        // Each flag is counted by itself: a machine carrying both duplicateSerial and noType
        // raises both counts, so their sum is not a number of machines.
        counts.duplicate += problems.testFlag(MachineProblem::duplicateSerial);
        counts.temporary += problems.testFlag(MachineProblem::temporarySerial);
        counts.unassigned += problems.testFlag(MachineProblem::unassigned);
        counts.noLocation += problems.testFlag(MachineProblem::noLocation);
        counts.noType += problems.testFlag(MachineProblem::noType);
    }
    return counts;
}

QVariantList DashboardHomeController::clientBadges() const {
    const AppLocalizations &catalogue = *Localization::instance()->app();
    QVariantList badges;
    // The identifier must be one that clientProblemFromId() reads back, so it comes from
    // clientProblemId() and not from a literal.
    addBadge(badges, m_badgeCounts.gps, CompletionLevel::friction, &AppLocalizations::clientsGpsMissingBadge,
             catalogue, clientProblemId(ClientProblem::gpsMissing));
    addBadge(badges, m_badgeCounts.contact, CompletionLevel::comfort,
             &AppLocalizations::clientsIncompleteContactBadge, catalogue,
             clientProblemId(ClientProblem::incompleteContact));
    return badges;
}

QVariantList DashboardHomeController::machineBadges() const {
    const AppLocalizations &catalogue = *Localization::instance()->app();
    QVariantList badges;
    // Critical badges come first, then friction, then comfort, so a new badge belongs beside those
    // of its level. With only temporary 3 and noType 1 above zero, the row has two entries, levels
    // 0 and 2.
    addBadge(badges, m_badgeCounts.duplicate, CompletionLevel::critical,
             &AppLocalizations::duplicateSerialsBadge, catalogue,
             machineProblemId(MachineProblem::duplicateSerial));
    addBadge(badges, m_badgeCounts.temporary, CompletionLevel::critical,
             &AppLocalizations::temporarySerialsBadge, catalogue,
             machineProblemId(MachineProblem::temporarySerial));
    addBadge(badges, m_badgeCounts.unassigned, CompletionLevel::critical,
             &AppLocalizations::unassignedMachinesBadge, catalogue,
             machineProblemId(MachineProblem::unassigned));
    addBadge(badges, m_badgeCounts.noLocation, CompletionLevel::friction,
             &AppLocalizations::machinesWithoutLocationBadge, catalogue,
             machineProblemId(MachineProblem::noLocation));
    addBadge(badges, m_badgeCounts.noType, CompletionLevel::comfort,
             &AppLocalizations::machinesWithoutTypeBadge, catalogue,
             machineProblemId(MachineProblem::noType));
    return badges;
}
