/*
 * Keeps one sorted list in step with the server without editing it locally: a successful change is
 * followed by a load that replaces all records. The add, rename and delete coroutines check their
 * input against the loaded records and hand the request to runOperation with Stay, since they
 * await loadEntries() themselves and signal dataChanged() only once that load has ended. After
 * each co_await on a request or a load, a QPointer tells whether the members may still be touched.
 */
#include "core/state/named_entries_controller.h"

#include "core/widgets/messages.h"
#include "utils/display_text.h"

#include <QPointer>

#include <algorithm>
#include <utility>

NamedEntriesController::NamedEntriesController(ApiService *api, Rules rules, QObject *parent)
    : ScreenController(parent)
    , m_api(api)
    , m_rules(rules)
    , m_model(new RecordListModel<NamedEntry>(
          {RecordListModel<NamedEntry>::Role::of("slug", &NamedEntry::slug),
           RecordListModel<NamedEntry>::Role::of("name", &NamedEntry::name)},
          this)) {}

NamedEntriesController::~NamedEntriesController() = default;

void NamedEntriesController::clearEntries() {
    m_model->clear();
    // A yes given after the clearing finds nothing in confirmDeletion() and sends nothing.
    m_pendingDeletion.reset();
    m_createKey.renew();
}

void NamedEntriesController::setNewName(const QString &text) {
    if (text == m_newName)
        return;
    m_newName = text;
    Q_EMIT newNameChanged();
}

void NamedEntriesController::setAdding(bool adding) {
    if (adding == m_adding)
        return;
    m_adding = adding;
    Q_EMIT addingChanged();
}

void NamedEntriesController::sortByName(std::vector<NamedEntry> &entries) {
    // Each lower-cased name is computed once and travels with its entry, not anew in every
    // comparison. "beta", "Alpha", "alpha" become "Alpha", "alpha", "beta": equal keys keep the
    // order they came in, because the sort is stable.
    std::vector<std::pair<QString, NamedEntry>> keyed;
    keyed.reserve(entries.size());
    for (NamedEntry &entry : entries)
        keyed.emplace_back(entry.name.toLower(), std::move(entry));
    // QString's order is the order of UTF-16 code units.
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto &a, const auto &b) { return a.first < b.first; });
    // The entries were moved out above, so every slot has to be refilled; one pair was made per
    // entry, so the sizes match.
    for (size_t i = 0; i < keyed.size(); ++i)
        entries[i] = std::move(keyed[i].second);
}

// The pointer leads into the model's own records and is good only until they are replaced:
// renameTask reads it before its first co_await, and requestDeletion copies the entry.
const NamedEntry *NamedEntriesController::entryWithSlug(const QString &slug) const {
    const auto &list = m_model->records();
    const auto found =
        std::find_if(list.begin(), list.end(), [&slug](const NamedEntry &e) { return e.slug == slug; });
    return found == list.end() ? nullptr : &*found;
}

// With a1 "North" and b2 "South" listed, "SOUTH" exists, but no longer when b2 is the excluded
// slug.
bool NamedEntriesController::nameExists(const QString &name, const std::optional<QString> &excludedSlug) const {
    const QString lowered = name.toLower();
    const auto &list = m_model->records();
    return std::any_of(list.begin(), list.end(), [&](const NamedEntry &entry) {
        return entry.name.toLower() == lowered && (!excludedSlug || entry.slug != *excludedSlug);
    });
}

QCoro::Task<bool> NamedEntriesController::loadEntries() {
    if (!isReady())
        co_return false;
    QPointer<NamedEntriesController> self(this);
    // The load starts at once; its generation tells later whether it is still the newest.
    QCoro::Task<bool> load =
        runLoad(fetchList(), [this](std::vector<NamedEntry> entries) {
            // runLoad gets here only after finding the controller alive and this load the newest,
            // so the captured this needs no check of its own.
            sortByName(entries);
            m_model->setRecords(std::move(entries));
        });
    const quint64 generation = loadGeneration();
    const bool applied = co_await std::move(load);
    if (!self)
        co_return false;
    // A false result means failed or overtaken. If load 3 ends after load 4 began, the generations
    // differ and nothing is shown, because loadError() then belongs to load 4.
    if (m_rules.loadFailureAsMessage && !applied && generation == loadGeneration() && !loadError().isNull())
        Messages::instance()->showFailure(loadError());
    co_return applied;
}

QCoro::Task<> NamedEntriesController::addFromFieldTask() {
    // The untrimmed text is kept as well, to be compared later with what the field holds then.
    const QString typed = m_newName;
    const QString name = typed.trimmed();
    if (name.isEmpty() || !isReady() || m_adding)
        co_return;
    if (nameExists(name)) {
        Messages::instance()->show(duplicateText());
        co_return;
    }
    QPointer<NamedEntriesController> self(this);
    setAdding(true);
    // The operation is made outside the co_await: GCC 12 destroys the temporaries of a co_await
    // expression twice.
    QCoro::Task<bool> creation =
        runOperation(createNamed(name, m_createKey.keyFor(name.toUtf8())), QString(), AfterSuccess::Stay);
    const bool created = co_await std::move(creation);
    if (!self)
        co_return;
    // Reset after a failure too, or the m_adding test would refuse every later addition.
    setAdding(false);
    if (!created)
        co_return;
    m_createKey.renew();
    if (m_newName == typed)
        setNewName(QString());
    // The result is ignored: the creation succeeded, so the message and dataChanged() follow even
    // when this load fails or is overtaken.
    co_await loadEntries();
    if (!self)
        co_return;
    Messages::instance()->show(addedText());
    Q_EMIT dataChanged();
}

// Both texts are taken by value, because the coroutine goes on after rename() has returned and its
// references may have ended.
QCoro::Task<> NamedEntriesController::renameTask(QString slug, QString text) {
    const NamedEntry *entry = entryWithSlug(slug);
    const QString name = text.trimmed();
    if (!entry || name.isEmpty() || name == entry->name)
        co_return;
    // Only the identical name is held back: while "A" is on its way, "B" is still sent and takes
    // its place in m_renaming.
    const auto running = m_renaming.constFind(slug);
    if (running != m_renaming.cend() && *running == name)
        co_return;
    if (m_rules.renameRefusesDuplicates && nameExists(name, slug)) {
        Messages::instance()->show(duplicateText());
        co_return;
    }
    QPointer<NamedEntriesController> self(this);
    m_renaming.insert(slug, name);
    QCoro::Task<bool> renaming = runOperation(renameNamed(slug, name), QString(), AfterSuccess::Stay);
    const bool renamed = co_await std::move(renaming);
    if (!self)
        co_return;
    // Only the renaming that set the mark removes it: with "A" and then "B" sent, the end of "A"
    // finds "B" and leaves it. The mark goes after a failure too, so the same name can be tried
    // again.
    if (m_renaming.value(slug) == name)
        m_renaming.remove(slug);
    if (!renamed)
        co_return;
    co_await loadEntries();
    if (!self)
        co_return;
    Q_EMIT dataChanged();
}

void NamedEntriesController::requestDeletion(const QString &slug) {
    const NamedEntry *entry = entryWithSlug(slug);
    if (!entry)
        return;
    // A copy, since a load may replace the records while the question is open. It is set before
    // the signal, so a slot that answers at once finds it; a second request overwrites the first.
    m_pendingDeletion = *entry;
    // Server text: only its beginning goes into the question.
    Q_EMIT deletionConfirmationRequested(deletionQuestion(boundedDisplayText(entry->name)));
}

void NamedEntriesController::confirmDeletion() {
    if (!m_pendingDeletion)
        return;
    // Taken out before the task starts, so a second yes finds nothing pending.
    NamedEntry entry = std::move(*m_pendingDeletion);
    m_pendingDeletion.reset();
    deleteTask(std::move(entry));
}

void NamedEntriesController::cancelDeletion() {
    m_pendingDeletion.reset();
}

QCoro::Task<> NamedEntriesController::deleteTask(NamedEntry entry) {
    QPointer<NamedEntriesController> self(this);
    QCoro::Task<bool> deletion = runOperation(deleteNamed(entry.slug), QString(), AfterSuccess::Stay);
    const bool deleted = co_await std::move(deletion);
    if (!self || !deleted)
        co_return;
    co_await loadEntries();
    if (!self)
        co_return;
    Messages::instance()->show(deletedText());
    Q_EMIT dataChanged();
}
