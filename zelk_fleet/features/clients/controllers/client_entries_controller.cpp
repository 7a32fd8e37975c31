#include "features/clients/controllers/client_entries_controller.h"

#include "core/widgets/messages.h"
#include "utils/display_text.h"

#include <QPointer>

#include <algorithm>
#include <utility>

ClientEntriesController::ClientEntriesController(ApiService *api, QObject *parent)
    : ScreenController(parent)
    , m_api(api)
    , m_model(new RecordListModel<ClientEntry>(
          {RecordListModel<ClientEntry>::Role::of("slug", &ClientEntry::slug),
           RecordListModel<ClientEntry>::Role::of("name", &ClientEntry::name)},
          this)) {}

ClientEntriesController::~ClientEntriesController() = default;

void ClientEntriesController::setCustomerId(const QString &customerId) {
    if (customerId == m_customerId)
        return;
    m_customerId = customerId;
    m_model->clear();
    m_pendingDeletion.reset();
    Q_EMIT customerIdChanged();
}

void ClientEntriesController::setNewName(const QString &text) {
    if (text == m_newName)
        return;
    m_newName = text;
    Q_EMIT newNameChanged();
}

void ClientEntriesController::setAdding(bool adding) {
    if (adding == m_adding)
        return;
    m_adding = adding;
    Q_EMIT addingChanged();
}

void ClientEntriesController::sortByName(std::vector<ClientEntry> &entries) {
    std::vector<std::pair<QString, ClientEntry>> keyed;
    keyed.reserve(entries.size());
    for (ClientEntry &entry : entries)
        keyed.emplace_back(entry.name.toLower(), std::move(entry));
    // QString's order is the order of UTF-16 code units.
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto &a, const auto &b) { return a.first < b.first; });
    for (size_t i = 0; i < keyed.size(); ++i)
        entries[i] = std::move(keyed[i].second);
}

const ClientEntry *ClientEntriesController::entryWithSlug(const QString &slug) const {
    const auto &list = m_model->records();
    const auto found =
        std::find_if(list.begin(), list.end(), [&slug](const ClientEntry &e) { return e.slug == slug; });
    return found == list.end() ? nullptr : &*found;
}

bool ClientEntriesController::hasEntryNamed(const QString &name) const {
    const QString lowered = name.toLower();
    const auto &list = m_model->records();
    return std::any_of(list.begin(), list.end(),
                       [&lowered](const ClientEntry &entry) { return entry.name.toLower() == lowered; });
}

QCoro::Task<bool> ClientEntriesController::loadEntries() {
    if (m_customerId.isEmpty())
        co_return false;
    QPointer<ClientEntriesController> self(this);
    // The load starts at once; its generation tells later whether it is still the newest.
    QCoro::Task<bool> load =
        runLoad(fetchEntries(m_api, m_customerId), [this](std::vector<ClientEntry> entries) {
            sortByName(entries);
            m_model->setRecords(std::move(entries));
        });
    const quint64 generation = loadGeneration();
    const bool applied = co_await std::move(load);
    if (!self)
        co_return false;
    // The tab has no error view: a failure of the newest load is told by the snackbar.
    if (!applied && generation == loadGeneration() && !loadError().isNull())
        Messages::instance()->showFailure(loadError());
    co_return applied;
}

QCoro::Task<> ClientEntriesController::addFromFieldTask() {
    const QString typed = m_newName;
    const QString name = typed.trimmed();
    if (name.isEmpty() || m_customerId.isEmpty() || m_adding)
        co_return;
    if (hasEntryNamed(name)) {
        Messages::instance()->show(duplicateText());
        co_return;
    }
    QPointer<ClientEntriesController> self(this);
    setAdding(true);
    // The operation is made outside the co_await: GCC 12 destroys the temporaries of a co_await
    // expression twice.
    QCoro::Task<bool> creation =
        runOperation(createEntry(m_api, m_customerId, name), QString(), AfterSuccess::Stay);
    const bool created = co_await std::move(creation);
    if (!self)
        co_return;
    setAdding(false);
    if (!created)
        co_return;
    if (m_newName == typed)
        setNewName(QString());
    co_await loadEntries();
    if (!self)
        co_return;
    Messages::instance()->show(addedText());
    Q_EMIT dataChanged();
}

QCoro::Task<> ClientEntriesController::renameTask(QString slug, QString text) {
    const ClientEntry *entry = entryWithSlug(slug);
    const QString name = text.trimmed();
    if (!entry || name.isEmpty() || name == entry->name)
        co_return;
    const auto running = m_renaming.constFind(slug);
    if (running != m_renaming.cend() && *running == name)
        co_return;
    QPointer<ClientEntriesController> self(this);
    m_renaming.insert(slug, name);
    QCoro::Task<bool> renaming = runOperation(renameEntry(m_api, slug, name), QString(), AfterSuccess::Stay);
    const bool renamed = co_await std::move(renaming);
    if (!self)
        co_return;
    if (m_renaming.value(slug) == name)
        m_renaming.remove(slug);
    if (!renamed)
        co_return;
    co_await loadEntries();
    if (!self)
        co_return;
    Q_EMIT dataChanged();
}

void ClientEntriesController::requestDeletion(const QString &slug) {
    const ClientEntry *entry = entryWithSlug(slug);
    if (!entry)
        return;
    m_pendingDeletion = *entry;
    // Server text: only its beginning goes into the question.
    Q_EMIT deletionConfirmationRequested(deletionQuestion(boundedDisplayText(entry->name)));
}

void ClientEntriesController::confirmDeletion() {
    if (!m_pendingDeletion)
        return;
    ClientEntry entry = std::move(*m_pendingDeletion);
    m_pendingDeletion.reset();
    deleteTask(std::move(entry));
}

void ClientEntriesController::cancelDeletion() {
    m_pendingDeletion.reset();
}

QCoro::Task<> ClientEntriesController::deleteTask(ClientEntry entry) {
    QPointer<ClientEntriesController> self(this);
    QCoro::Task<bool> deletion = runOperation(deleteEntry(m_api, entry.slug), QString(), AfterSuccess::Stay);
    const bool deleted = co_await std::move(deletion);
    if (!self || !deleted)
        co_return;
    co_await loadEntries();
    if (!self)
        co_return;
    Messages::instance()->show(deletedText());
    Q_EMIT dataChanged();
}
