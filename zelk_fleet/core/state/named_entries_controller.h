#pragma once
// A list of named entries edited in place: site locations or signatories, each addressed by its
// slug and shown by its name, with their addition, renaming and deletion. The client panel's
// Locations and Signatories tabs (ClientEntriesController) and the generic site locations
// screen derive from it and only say which endpoints, texts and rules they use.
//
// Load (at open, and after every change): the entries the subclass fetches, sorted by the
// lower-cased name code unit by code unit (accented initials after z). Only the newest load's
// answer is applied. A failed load keeps the previous list; with Rules::loadFailureAsMessage
// the failure is also shown by the snackbar (for a list without error view).
//
// Add (addFromField, by the Add button or Enter): the trimmed newName; nothing for an empty
// one; an entry whose lower-cased name equals it lower-cased refuses it with the duplicate
// message. Then the creation; on success the field is emptied, the list loaded again and waited
// for, the success message shown and dataChanged() signalled. A failed creation shows the
// failure snackbar and keeps the field's text. The creation carries the Idempotency-Key of the
// name sent (IdempotencyKey): the same when that name is added again after a failure, a new
// one for another name, after a creation, or once the list was cleared (another client).
// While one addition runs, a second one is refused without a word: the list is refreshed only
// after the creation, so its duplicate test could not catch a double press. The field is then
// emptied only if it still holds what was added, so text typed meanwhile stays.
//
// Rename (rename(slug, text), on Enter or when the field loses the focus): trimmed; nothing when
// empty or equal to the stored name, nor when the same renaming of that entry is already on its
// way (Enter followed by a click outside). With Rules::renameRefusesDuplicates, a name equal in
// lower case to that of another entry (the entry itself excepted, so its own name in another
// letter case is sent) is refused with the duplicate message. Then the update, the list loaded
// again and waited for, and dataChanged(); no message.
//
// Delete: requestDeletion(slug) asks (deletionConfirmationRequested with the question), then
// confirmDeletion() or cancelDeletion() answers. On yes: the deletion, the list loaded again,
// the success message and dataChanged().
//
// Messages and signals only while the controller exists (its screen is shown); a failed
// operation changes nothing locally.

#include "core/models/record_list_model.h"
#include "core/state/screen_controller.h"
#include "services/idempotency_key.h"

#include <QHash>
#include <QString>
#include <QtQmlIntegration>

#include <QCoroTask>

#include <optional>
#include <vector>

class ApiService;

// One listed entry: a site location or a signatory, by its slug and name.
struct NamedEntry {
    QString slug;
    QString name;

    friend bool operator==(const NamedEntry &, const NamedEntry &) = default;
};

class NamedEntriesController : public ScreenController {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Each list of named entries has its own controller")
    // The entries, sorted; roles slug and name.
    Q_PROPERTY(RecordListModelBase *entries READ entries CONSTANT)
    // The text of the input field of a new entry.
    Q_PROPERTY(QString newName READ newName WRITE setNewName NOTIFY newNameChanged)
    // An addition runs.
    Q_PROPERTY(bool adding READ isAdding NOTIFY addingChanged)

public:
    struct Rules {
        // A renaming to the name of another entry (letter case ignored) is refused.
        bool renameRefusesDuplicates = false;
        // A failed load is told by the failure snackbar as well.
        bool loadFailureAsMessage = false;
    };

    ~NamedEntriesController() override;

    RecordListModelBase *entries() const { return m_model; }
    const std::vector<NamedEntry> &entryList() const { return m_model->records(); }
    QString newName() const { return m_newName; }
    void setNewName(const QString &text);
    bool isAdding() const { return m_adding; }

    // Sorts by the lower-cased names, code unit by code unit.
    static void sortByName(std::vector<NamedEntry> &entries);
    // Whether a listed entry's name equals name once both are lower-cased, leaving out the entry
    // whose slug is excludedSlug. Names are compared as stored, untrimmed.
    bool nameExists(const QString &name, const std::optional<QString> &excludedSlug = std::nullopt) const;

    void reload() override { loadEntries(); }
    // Loads the entries; completes with whether the answer was applied.
    QCoro::Task<bool> loadEntries();
    QCoro::Task<> addFromFieldTask();
    QCoro::Task<> renameTask(QString slug, QString text);
    QCoro::Task<> deleteTask(NamedEntry entry);

    Q_INVOKABLE void load() { loadEntries(); }
    Q_INVOKABLE void addFromField() { addFromFieldTask(); }
    Q_INVOKABLE void rename(const QString &slug, const QString &text) { renameTask(slug, text); }
    Q_INVOKABLE void requestDeletion(const QString &slug);
    Q_INVOKABLE void confirmDeletion();
    Q_INVOKABLE void cancelDeletion();

Q_SIGNALS:
    void newNameChanged();
    void addingChanged();
    // The deletion of one entry asks first; answered by confirmDeletion() or cancelDeletion().
    void deletionConfirmationRequested(const QString &question);
    // An entry was added, renamed or deleted: a host loads its own lists again.
    void dataChanged();

protected:
    NamedEntriesController(ApiService *api, Rules rules, QObject *parent);

    ApiService *api() const { return m_api; }
    void clearEntries();

    // Whether the list can be loaded and added to now (a client's tab needs its client).
    virtual bool isReady() const { return true; }

    // The server's side, as tasks that never touch the controller (it may be gone when they
    // end): what they need is taken when they are made. Entries come back unsorted.
    virtual QCoro::Task<std::vector<NamedEntry>> fetchList() const = 0;
    virtual QCoro::Task<> createNamed(QString name, QString idempotencyKey) const = 0;
    virtual QCoro::Task<> renameNamed(QString slug, QString name) const = 0;
    virtual QCoro::Task<> deleteNamed(QString slug) const = 0;

    // The texts of the list, in the catalogue in effect.
    virtual QString duplicateText() const = 0;
    virtual QString addedText() const = 0;
    virtual QString deletedText() const = 0;
    virtual QString deletionQuestion(const QString &name) const = 0;

private:
    const NamedEntry *entryWithSlug(const QString &slug) const;
    void setAdding(bool adding);

    ApiService *m_api;
    Rules m_rules;
    RecordListModel<NamedEntry> *m_model;
    QString m_newName;
    bool m_adding = false;
    IdempotencyKey m_createKey;
    // Renamings on their way: the name sent, by slug.
    QHash<QString, QString> m_renaming;
    std::optional<NamedEntry> m_pendingDeletion;
};
