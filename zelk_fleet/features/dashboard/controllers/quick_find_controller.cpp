/*
 * Finds clients and machines for a search text and opens the chosen one in its list screen. A load
 * fetches both lists, builds an index on a worker and swaps it in; each new text or index then
 * runs search, which stores the hits and turns them into rows. Two parallel lists hold those rows,
 * m_rowKinds for decisions here and m_rows for QML, so they must be filled together. Language
 * changes redo the rows from the stored hits without a new search.
 */
#include "features/dashboard/controllers/quick_find_controller.h"

#include "core/service_registry.h"
#include "core/state/worker.h"
#include "features/dashboard/controllers/dashboard_controller.h"
#include "l10n/app_localizations.h"
#include "l10n/localization.h"
#include "services/api_service.h"

#include <QVariantMap>

#include <stdexcept>
#include <utility>

using namespace Qt::StringLiterals;

namespace {

ApiService *registeredApi() {
    ServiceRegistry &registry = ServiceRegistry::instance();
    return registry.isRegistered<ApiService>() ? registry.find<ApiService>() : nullptr;
}

QuickFindIndex buildIndex(std::vector<Client> clients, std::vector<Machine> machines) {
    return QuickFindIndex(std::move(clients), std::move(machines));
}

// Both lists at the same time (each request starts as its task is made), then the index, on the
// worker thread.
QCoro::Task<QuickFindIndex> fetchIndex(QPointer<ApiService> api) {
    // Throwing inside the coroutine hands the failure to whoever awaits the task, as a failed
    // request would, instead of dereferencing null.
    if (!api)
        throw std::logic_error("no ApiService registered");
    QCoro::Task<std::vector<Client>> clientsFetch = api->getClients();
    QCoro::Task<std::vector<Machine>> machinesFetch = api->getMachines();
    std::vector<Client> clients = co_await std::move(clientsFetch);
    std::vector<Machine> machines = co_await std::move(machinesFetch);
    QCoro::Task<QuickFindIndex> indexing = onWorker(buildIndex, std::move(clients), std::move(machines));
    co_return co_await std::move(indexing);
}

// "Client" and "Machine" read the same in both languages.
const QString separator = u" \u00b7 "_s;

QVariantMap clientRow(const QuickFindHit &hit) {
    const QString detail = u"Client"_s + separator + hit.detail;
    return {{u"kind"_s, u"client"_s}, {u"title"_s, hit.title}, {u"detail"_s, detail}};
}

QVariantMap machineRow(const QuickFindHit &hit, const AppLocalizations &texts) {
    QString detail =
        u"Machine"_s + separator + (hit.detail.isEmpty() ? texts.quickFindNoClient() : hit.detail);
    if (!hit.pendingSerial.isEmpty())
        detail += separator + texts.pendingSerial(hit.pendingSerial);
    return {{u"kind"_s, u"machine"_s}, {u"title"_s, hit.title}, {u"detail"_s, detail}};
}

QVariantMap moreRow(const QString &text) {
    return {{u"kind"_s, u"more"_s}, {u"title"_s, text}, {u"detail"_s, QString()}};
}

} // namespace

QuickFindController::QuickFindController(QObject *parent)
    : QuickFindController(registeredApi(), parent) {}

QuickFindController::QuickFindController(ApiService *api, QObject *parent)
    : ScreenController(parent)
    , m_api(api) {
    connect(this, &ScreenController::loadingChanged, this, &QuickFindController::stateChanged);
    connect(this, &ScreenController::loadErrorChanged, this, &QuickFindController::stateChanged);
    // The "more" rows, "No client" and the failure line follow the language.
    connect(Localization::instance(), &Localization::changed, this, [this] {
        rebuildRows();
        Q_EMIT stateChanged();
    });
}

QuickFindController::~QuickFindController() {
    releaseOnWorker(std::move(m_index));
}

void QuickFindController::setNavigation(DashboardNavigation *navigation) {
    if (navigation == m_navigation)
        return;
    m_navigation = navigation;
    Q_EMIT navigationChanged();
}

void QuickFindController::setText(const QString &text) {
    if (text == m_text)
        return;
    m_text = text;
    Q_EMIT textChanged();
    search(false);
}

// Any row that cannot be opened, such as 99 among ten rows or a "more" row, becomes -1, so
// m_currentRow is set to either -1 or a row that opens.
void QuickFindController::setCurrentRow(int row) {
    if (!opens(row))
        row = -1;
    if (row == m_currentRow)
        return;
    m_currentRow = row;
    Q_EMIT currentRowChanged();
}

QString QuickFindController::failureText() const {
    return loadError().isNull() ? QString() : Localization::instance()->app()->quickFindFailed();
}

bool QuickFindController::nothingFound() const {
    // An empty m_rows alone does not mean a failed search: it is also empty before the first index
    // and for a blank text.
    return m_hasIndex && !m_text.trimmed().isEmpty() && m_rows.isEmpty();
}

void QuickFindController::open() {
    // Clearing an already empty text does nothing in setText, so the fetch is asked for
    // separately.
    setText(QString());
    loadLists();
}

void QuickFindController::loadLists() {
    runLoad(fetchIndex(m_api), [this](QuickFindIndex index) {
        // The new index is in place before the old one is given away, and search comes last
        // because it reads m_index.
        releaseOnWorker(std::exchange(m_index, std::move(index)));
        const bool first = !m_hasIndex;
        m_hasIndex = true;
        if (first)
            Q_EMIT stateChanged();
        search(true);
    });
}

void QuickFindController::search(bool keepCurrent) {
    // This is a copy because rebuildRows clears m_rowKinds, which would leave a reference
    // dangling.
    const std::optional<Row> current = keepCurrent && opens(m_currentRow)
                                           ? std::optional<Row>(m_rowKinds[size_t(m_currentRow)])
                                           : std::nullopt;
    m_found = m_index.find(m_text);
    rebuildRows();
    int row = -1;
    for (size_t i = 0; i < m_rowKinds.size() && current; ++i) {
        if (m_rowKinds[i].kind == current->kind && m_rowKinds[i].key == current->key)
            row = int(i);
    }
    // Without hits this asks for row 0, which setCurrentRow turns into -1.
    setCurrentRow(row >= 0 ? row : 0);
}

void QuickFindController::rebuildRows() {
    const AppLocalizations &texts = *Localization::instance()->app();
    m_rowKinds.clear();
    m_rows.clear();
    for (const QuickFindHit &hit : m_found.clients) {
        m_rowKinds.push_back({Row::Kind::Client, hit.key});
        m_rows.append(clientRow(hit));
    }
    // With 11 clients found and 8 kept, more is 3 and one extra row says so; its kind keeps it
    // from being opened.
    if (const int more = m_found.clientTotal - int(m_found.clients.size()); more > 0) {
        m_rowKinds.push_back({Row::Kind::More, QString()});
        m_rows.append(moreRow(texts.quickFindMoreClients(more)));
    }
    for (const QuickFindHit &hit : m_found.machines) {
        m_rowKinds.push_back({Row::Kind::Machine, hit.key});
        m_rows.append(machineRow(hit, texts));
    }
    if (const int more = m_found.machineTotal - int(m_found.machines.size()); more > 0) {
        m_rowKinds.push_back({Row::Kind::More, QString()});
        m_rows.append(moreRow(texts.quickFindMoreMachines(more)));
    }
    Q_EMIT resultsChanged();
}

bool QuickFindController::opens(int row) const {
    return row >= 0 && size_t(row) < m_rowKinds.size() && m_rowKinds[size_t(row)].kind != Row::Kind::More;
}

void QuickFindController::moveCurrent(int step) {
    if (step == 0)
        return;
    const int direction = step > 0 ? 1 : -1;
    int row = m_currentRow;
    // Each pass goes to the next row that opens, so skipped rows do not count as steps. With
    // clients at 0 to 7, a "more" row at 8 and a machine at 9, one step down from 7 lands on 9.
    // Running off either end leaves the last row reached.
    for (int moved = 0; moved < std::abs(step);) {
        int next = row + direction;
        while (next >= 0 && size_t(next) < m_rowKinds.size() && !opens(next))
            next += direction;
        if (!opens(next))
            break;
        row = next;
        ++moved;
    }
    if (opens(row))
        setCurrentRow(row);
}

bool QuickFindController::activate(int row) {
    if (!opens(row) || !m_navigation)
        return false;
    const Row &chosen = m_rowKinds[size_t(row)];
    const int screen =
        chosen.kind == Row::Kind::Client ? DashboardController::Clients : DashboardController::Machines;
    // The key is copied into the argument before finished() goes out, because chosen refers into
    // m_rowKinds and a slot may rebuild that list.
    const QVariantMap argument{{u"select"_s, chosen.key}};
    Q_EMIT finished();
    m_navigation->navigateTo(screen, argument);
    return true;
}
