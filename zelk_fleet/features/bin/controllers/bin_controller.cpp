/*
 * Loads the deleted items of every bin type together with the device sync states, and shows one
 * type at a time as cards. loadAll fetches everything into m_contents; switching tabs only
 * rebuilds the cards from it, without a request. Restoring and purging take two steps: a request
 * records the target in m_pending and asks the question, then confirmPending runs it or
 * cancelPending drops it.
 */
#include "features/bin/controllers/bin_controller.h"

#include "core/service_registry.h"
#include "l10n/app_localizations.h"
#include "l10n/localization.h"
#include "services/api_service.h"
#include "utils/display_text.h"

#include <QDateTime>

#include <stdexcept>

namespace {

// Null when no service is registered, so the controller can still be built; loading and changes
// then fail as tasks.
ApiService *registeredApi() {
    ServiceRegistry &registry = ServiceRegistry::instance();
    return registry.isRegistered<ApiService>() ? registry.find<ApiService>() : nullptr;
}

// A request that cannot be sent fails like one the server refused.
QCoro::Task<> noServer() {
    throw std::logic_error("no ApiService registered");
    // Makes the function a coroutine, so the exception is kept in the task and surfaces where it
    // is awaited, not at the call.
    co_return;
}

const AppLocalizations *texts() {
    return Localization::instance()->app();
}

using Role = RecordListModel<BinCard>::Role;

} // namespace

BinController::BinController(QObject *parent)
    : BinController(registeredApi(), parent) {}

BinController::BinController(ApiService *api, QObject *parent)
    : ScreenController(parent)
    , m_api(api)
    , m_cards(new RecordListModel<BinCard>(
          {
              Role::of("itemId", &BinCard::itemId),
              Role::of("name", &BinCard::name),
              Role::of("parentName", &BinCard::parentName),
              Role::of("deletedAtText", &BinCard::deletedAtText),
              Role::of("blockingCount", &BinCard::blockingCount),
              Role::of("blockingText", &BinCard::blockingText),
              Role::of("activeMachines", &BinCard::activeMachines),
              Role::of("locations", &BinCard::locations),
              Role::of("signatories", &BinCard::signatories),
              Role::of("cascadedMachines", &BinCard::cascadedMachines),
              Role::of("canPurge", &BinCard::canPurge),
          },
          this)) {}

BinController::~BinController() = default;

QString BinController::selectedType() const {
    // In range because selectTab is what changes the index and it refuses any other value.
    return binTypes().at(m_selectedTab);
}

void BinController::selectTab(int tab) {
    if (tab < 0 || tab >= binTypes().size() || tab == m_selectedTab)
        return;
    m_selectedTab = tab;
    // The cards are rebuilt before the signal, so its handlers already see the new tab's list.
    showSelectedType();
    Q_EMIT selectedTabChanged();
}

QList<int> BinController::counts() const {
    QList<int> counts;
    for (const QString &type : binTypes()) {
        const auto found = m_contents.items.find(type);
        // One entry per type in tab order; a type not loaded yet counts as 0.
        counts.append(found == m_contents.items.end() ? 0 : int(found->second.size()));
    }
    return counts;
}

int BinController::totalCount() const {
    int total = 0;
    for (const int count : counts())
        total += count;
    return total;
}

void BinController::loadAll() {
    runLoad(fetchContents(m_api), [this](BinContents contents) { applyContents(std::move(contents)); });
}

// Works on its argument alone and touches no member; the result reaches the controller through
// applyContents.
QCoro::Task<BinContents> BinController::fetchContents(ApiService *api) {
    if (!api)
        throw std::logic_error("no ApiService registered");
    // Every request is sent before the first answer is awaited.
    QCoro::Task<Outcome<std::vector<SyncStatusDevice>>> devicesTask = capture(api->getSyncStatus());
    // A QCoro task starts running when it is created, so filling this vector sends the requests
    // side by side. capture turns a failure into an Outcome, which lets the loop below collect
    // every answer before one is judged.
    std::vector<QCoro::Task<Outcome<std::vector<BinItem>>>> itemTasks;
    for (const QString &type : binTypes())
        itemTasks.push_back(capture(api->getBinItems(type)));

    Outcome<std::vector<SyncStatusDevice>> devices = co_await std::move(devicesTask);
    std::vector<Outcome<std::vector<BinItem>>> items;
    for (auto &task : itemTasks)
        items.push_back(co_await std::move(task));

    // All six have answered: the first failure in request order fails the load.
    if (devices.failed())
        std::rethrow_exception(devices.exception());
    BinContents contents;
    contents.devices = devices.takeValue();
    for (size_t i = 0; i < items.size(); ++i) {
        if (items[i].failed())
            std::rethrow_exception(items[i].exception());
        // The tasks were added in binTypes() order, so index i names the type of answer i.
        contents.items[binTypes().at(qsizetype(i))] = items[i].takeValue();
    }
    co_return contents;
}

void BinController::applyContents(BinContents contents) {
    // Must come first: both the card list and the counts are read from m_contents.
    m_contents = std::move(contents);
    showSelectedType();
    Q_EMIT countsChanged();
}

void BinController::showSelectedType() {
    const auto found = m_contents.items.find(selectedType());
    if (found == m_contents.items.end()) {
        m_cards->clear();
        return;
    }
    const std::vector<BinItem> &items = found->second;
    // One time for the whole list, so all cards are judged against the same moment.
    const QDateTime now = QDateTime::currentDateTimeUtc();
    std::vector<BinCard> cards;
    cards.reserve(items.size());
    // orderByName yields indices into items; m_contents keeps its own order, so a row number is
    // valid for m_cards but not for m_contents.
    for (const int index : BinRules::orderByName(items))
        cards.push_back(BinCard::of(items[size_t(index)], m_contents.devices, now));
    m_cards->setRecords(std::move(cards));
}

QString BinController::restoreQuestion(const BinItem &item) {
    // Server text: only its beginning goes into the question.
    return texts()->restoreItemConfirmation(boundedDisplayText(item.name));
}

QString BinController::purgeWarning(const BinItem &item) {
    return texts()->purgeWarning(item.activeReferenceCount);
}

void BinController::requestRestore(int row) {
    if (row < 0 || row >= m_cards->count())
        return;
    const BinItem &item = m_cards->recordAt(row).item;
    // Stores the type and id rather than the row, so a tab change or reload while the question is
    // open cannot redirect the answer to another item. Set before the signal, so a handler may
    // confirm at once.
    m_pending = Pending{Pending::Restore, selectedType(), item.id};
    Q_EMIT restoreConfirmationRequested(restoreQuestion(item));
}

void BinController::requestPurge(int row) {
    if (row < 0 || row >= m_cards->count())
        return;
    const BinCard &card = m_cards->recordAt(row);
    // Checked here too, so a call for a card that may not be purged asks nothing and leaves an
    // earlier pending change in place.
    if (!card.canPurge())
        return;
    m_pending = Pending{Pending::Purge, selectedType(), card.item.id};
    Q_EMIT purgeConfirmationRequested(purgeWarning(card.item));
}

void BinController::confirmPending() {
    if (!m_pending)
        return;
    // Taken out and reset before the task starts, so a second confirmation finds nothing and the
    // change is not sent twice.
    Pending pending = std::move(*m_pending);
    m_pending.reset();
    if (pending.kind == Pending::Restore)
        restoreTask(std::move(pending.type), std::move(pending.id));
    else
        purgeTask(std::move(pending.type), std::move(pending.id));
}

void BinController::cancelPending() {
    m_pending.reset();
}

QCoro::Task<> BinController::restoreTask(QString type, QString id) {
    // Without a service the failing task takes the same path through runOperation as a real
    // request.
    QCoro::Task<> change = m_api ? m_api->restoreBinItem(std::move(type), std::move(id)) : noServer();
    // Made outside the co_await: GCC 12 destroys the temporaries of a co_await expression twice.
    QCoro::Task<bool> operation = runOperation(std::move(change), texts()->itemRestored());
    co_await std::move(operation);
}

QCoro::Task<> BinController::purgeTask(QString type, QString id) {
    // Same course as restoreTask, with the purge request and its own success text.
    QCoro::Task<> change = m_api ? m_api->purgeBinItem(std::move(type), std::move(id)) : noServer();
    QCoro::Task<bool> operation = runOperation(std::move(change), texts()->itemPurged());
    co_await std::move(operation);
}
