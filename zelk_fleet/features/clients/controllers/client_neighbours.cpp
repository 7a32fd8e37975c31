/*
 * Loads and holds the machine count and the last visits of the client shown. show() is the entry:
 * it sets the customer, starts the one count of the whole fleet if it is still needed, and asks
 * for that client's visits. Both loads are coroutines that capture failures as a status instead of
 * throwing, and check after waiting that their result is still wanted. The texts and statuses are
 * worked out from this state when read, so each change to it is followed by machinesChanged or
 * visitsChanged.
 */
#include "features/clients/controllers/client_neighbours.h"

#include "core/state/outcome.h"
#include "core/state/worker.h"
#include "features/visits/models/visit_dates.h"
#include "l10n/localization.h"
#include "services/api_service.h"
#include "utils/display_text.h"

#include <QPointer>
#include <QStringList>

#include <stdexcept>
#include <utility>

using namespace Qt::StringLiterals;

namespace {

const AppLocalizations &catalogue() {
    return *Localization::instance()->app();
}

// What a part still on its way shows.
const QString loadingText = u"\u2026"_s;

QCoro::Task<std::vector<Machine>> fetchMachines(ApiService *api) {
    // Thrown inside the coroutine, so it surfaces where the task is awaited, and capture turns it
    // into the Failed status.
    if (!api)
        throw std::logic_error("no ApiService registered");
    co_return co_await api->getMachines();
}

QCoro::Task<VisitsListResponse> fetchVisits(ApiService *api, VisitsFilter filter) {
    if (!api)
        throw std::logic_error("no ApiService registered");
    co_return co_await api->getVisits(std::move(filter));
}

} // namespace

RecentVisitListModel::RecentVisitListModel(QObject *parent)
    : RecordListModel({Role::of("summary", &RecentVisitListModel::summary), Role::of("visitId", &Visit::id)},
                      parent) {}

QString RecentVisitListModel::summary(const Visit &visit) {
    QStringList pieces;
    for (const QString &piece : {formatDate(visit.visitDate), visit.technicianName, visit.interventionType}) {
        if (!piece.isEmpty())
            pieces.append(boundedDisplayText(piece));
    }
    return pieces.join(u" \u00b7 "_s);
}

ClientNeighbours::ClientNeighbours(ApiService *api, QObject *parent)
    : QObject(parent)
    , m_api(api)
    , m_visits(new RecentVisitListModel(this)) {
    // The texts follow the language.
    connect(Localization::instance(), &Localization::changed, this, [this] {
        Q_EMIT machinesChanged();
        Q_EMIT visitsChanged();
    });
}

ClientNeighbours::~ClientNeighbours() = default;

ClientNeighbours::Status ClientNeighbours::machinesStatus() const {
    if (!m_customerId)
        return Status::None;
    if (m_counts)
        return Status::Loaded;
    // Before the first fetch has begun this reads Loading, and a running retry hides the earlier
    // failure.
    return m_countsFailed && !m_countsLoading ? Status::Failed : Status::Loading;
}

int ClientNeighbours::machineCount() const {
    // With the counts in, a customer ID missing from them has no machines: value() gives 0.
    return m_counts && m_customerId ? m_counts->value(*m_customerId) : 0;
}

QString ClientNeighbours::machinesText() const {
    switch (machinesStatus()) {
    case Status::None:
        return QString();
    case Status::Loading:
        return loadingText;
    case Status::Failed:
        return catalogue().machinesNotLoaded();
    case Status::Loaded:
        break;
    }
    return catalogue().clientMachineCount(machineCount());
}

QString ClientNeighbours::visitsText() const {
    switch (m_visitsStatus) {
    case Status::Loading:
        return loadingText;
    case Status::Failed:
        return catalogue().visitsNotLoaded();
    case Status::Loaded:
        return m_visits->count() == 0 ? catalogue().noVisitsYet() : QString();
    case Status::None:
        break;
    }
    return QString();
}

QVariantMap ClientNeighbours::machinesArgument() const {
    return m_customerId ? QVariantMap{{u"client"_s, *m_customerId}} : QVariantMap();
}

QVariantMap ClientNeighbours::visitsArgument() const {
    return machinesArgument();
}

QHash<QString, int> ClientNeighbours::countMachinesPerClient(std::vector<Machine> machines) {
    QHash<QString, int> counts;
    for (const Machine &machine : machines) {
        // Two live machines of C1 and one deleted give C1 = 2; a machine without a customer adds
        // to no count.
        if (!machine.isDeleted() && machine.customerId)
            ++counts[*machine.customerId];
    }
    return counts;
}

void ClientNeighbours::show(std::optional<QString> customerId) {
    if (customerId == m_customerId)
        return;
    m_customerId = std::move(customerId);
    // Advanced even when the panel closes, so a visits answer still on its way finds another
    // number and is dropped.
    ++m_shown;
    Q_EMIT machinesChanged();
    if (!m_customerId) {
        setVisits(Status::None, {});
        return;
    }
    // One fetch serves whichever clients are shown: it is skipped once the counts are in or on
    // their way, and runs again after a failure.
    if (!m_counts && !m_countsLoading)
        loadCounts();
    loadVisits(*m_customerId);
}

QCoro::Task<> ClientNeighbours::loadCounts() {
    // This object may be destroyed while the request runs, so self is tested before a member is
    // touched again.
    QPointer<ClientNeighbours> self(this);
    m_countsLoading = true;
    m_countsFailed = false;
    Q_EMIT machinesChanged();
    // Captures nothing and takes the API pointer as a parameter, so fetching and counting do not
    // depend on this object staying alive.
    const auto count = [](ApiService *api) -> QCoro::Task<QHash<QString, int>> {
        std::vector<Machine> machines = co_await fetchMachines(api);
        // A whole fleet: counted, and let go of, on the worker thread.
        QCoro::Task<QHash<QString, int>> counting = onWorker(&countMachinesPerClient, std::move(machines));
        co_return co_await std::move(counting);
    };
    QCoro::Task<QHash<QString, int>> counting = count(m_api);
    Outcome<QHash<QString, int>> counts = co_await capture(std::move(counting));
    if (!self)
        co_return;
    m_countsLoading = false;
    if (counts.failed())
        m_countsFailed = true;
    else
        m_counts = counts.takeValue();
    Q_EMIT machinesChanged();
}

QCoro::Task<> ClientNeighbours::loadVisits(QString customerId) {
    QPointer<ClientNeighbours> self(this);
    // Showing A, B, then A again gives generations 1, 2 and 3: the first answer for A carries 1
    // and is dropped although A is shown.
    const quint64 mine = m_shown;
    setVisits(Status::Loading, {});
    VisitsFilter filter;
    filter.customerId = customerId;
    filter.limit = recentVisitCount;
    QCoro::Task<VisitsListResponse> request = fetchVisits(m_api, std::move(filter));
    Outcome<VisitsListResponse> page = co_await capture(std::move(request));
    if (!self || mine != m_shown)
        co_return;
    if (page.failed()) {
        setVisits(Status::Failed, {});
        co_return;
    }
    std::vector<Visit> visits = std::move(page.takeValue().visits);
    // The limit was only asked of the server; the cut keeps the list at three rows even if more
    // come back.
    if (visits.size() > size_t(recentVisitCount))
        visits.resize(size_t(recentVisitCount));
    setVisits(Status::Loaded, std::move(visits));
}

void ClientNeighbours::setVisits(Status status, std::vector<Visit> visits) {
    m_visitsStatus = status;
    // Replaced before the signal goes out, since visitsText reads the model's count.
    m_visits->setRecords(std::move(visits));
    Q_EMIT visitsChanged();
}
