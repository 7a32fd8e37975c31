#pragma once
// What the detail panel's Locations and Signatories tabs share: the named entries of one client
// (its own site locations, or its signatories), listed by name, and their addition, renaming
// and deletion. ClientLocationsController and ClientSignatoriesController only say which
// endpoints and texts they use.
//
// Load (at open, and after every change): every entry of the server's list that belongs to the
// client and is not in the recycle bin, sorted by the lower-cased name code unit by code unit
// (accented initials after z). Only the newest load's answer is applied. A failed load keeps
// the previous list and shows the failure snackbar (the tab has no error view).
//
// Add (addFromField, by the Add button or Enter): the trimmed newName; nothing for an empty
// one; an entry whose lower-cased name equals it lower-cased refuses it with the tab's
// duplicate message. Then the creation; on success the field is emptied, the list loaded again
// and waited for, the success message shown and dataChanged() signalled. A failed creation
// shows the failure snackbar and keeps the field's text.
// While one addition runs, a second one is refused without a word: the list is refreshed only
// after the creation, so its duplicate test could not catch a double press. The field is then
// emptied only if it still holds what was added, so text typed meanwhile stays.
//
// Rename (rename(slug, text), on Enter or when the field loses the focus): trimmed; nothing when
// empty or equal to the stored name, nor when the same renaming of that entry is already on its
// way (Enter followed by a click outside). Then the update, the list loaded again and waited
// for, and dataChanged(); no message. No duplicate check.
//
// Delete: requestDeletion(slug) asks (deletionConfirmationRequested with the question), then
// confirmDeletion() or cancelDeletion() answers. On yes: the deletion, the list loaded again,
// the success message and dataChanged().
//
// Messages and signals only while the controller exists (the panel is shown); a failed
// operation changes nothing locally.

#include "core/models/record_list_model.h"
#include "core/state/screen_controller.h"

#include <QHash>
#include <QString>
#include <QtQmlIntegration>

#include <QCoroTask>

#include <optional>
#include <vector>

class ApiService;

// One listed entry: a site location or a signatory, by its slug and name.
struct ClientEntry {
    QString slug;
    QString name;

    friend bool operator==(const ClientEntry &, const ClientEntry &) = default;
};

class ClientEntriesController : public ScreenController {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Use ClientLocationsController or ClientSignatoriesController")
    // The client whose entries are listed; empty lists nothing and loads nothing.
    Q_PROPERTY(QString customerId READ customerId WRITE setCustomerId NOTIFY customerIdChanged)
    // The entries, sorted; roles slug and name.
    Q_PROPERTY(RecordListModelBase *entries READ entries CONSTANT)
    // The text of the tab's input field.
    Q_PROPERTY(QString newName READ newName WRITE setNewName NOTIFY newNameChanged)
    // An addition runs.
    Q_PROPERTY(bool adding READ isAdding NOTIFY addingChanged)

public:
    ~ClientEntriesController() override;

    QString customerId() const { return m_customerId; }
    void setCustomerId(const QString &customerId);
    RecordListModelBase *entries() const { return m_model; }
    const std::vector<ClientEntry> &entryList() const { return m_model->records(); }
    QString newName() const { return m_newName; }
    void setNewName(const QString &text);
    bool isAdding() const { return m_adding; }

    // Sorts by the lower-cased names, code unit by code unit.
    static void sortByName(std::vector<ClientEntry> &entries);

    void reload() override { loadEntries(); }
    // Loads the client's entries; completes with whether the answer was applied.
    QCoro::Task<bool> loadEntries();
    QCoro::Task<> addFromFieldTask();
    QCoro::Task<> renameTask(QString slug, QString text);
    QCoro::Task<> deleteTask(ClientEntry entry);

    Q_INVOKABLE void load() { loadEntries(); }
    Q_INVOKABLE void addFromField() { addFromFieldTask(); }
    Q_INVOKABLE void rename(const QString &slug, const QString &text) { renameTask(slug, text); }
    Q_INVOKABLE void requestDeletion(const QString &slug);
    Q_INVOKABLE void confirmDeletion();
    Q_INVOKABLE void cancelDeletion();

Q_SIGNALS:
    void customerIdChanged();
    void newNameChanged();
    void addingChanged();
    // The deletion of one entry asks first; answered by confirmDeletion() or cancelDeletion().
    void deletionConfirmationRequested(const QString &question);
    // An entry was added, renamed or deleted: the host loads its own lists again.
    void dataChanged();

protected:
    ClientEntriesController(ApiService *api, QObject *parent);

    // The server's side, as tasks that never touch the controller (it may be gone when they
    // end). Entries come back unsorted.
    virtual QCoro::Task<std::vector<ClientEntry>> fetchEntries(ApiService *api, QString customerId) const = 0;
    virtual QCoro::Task<> createEntry(ApiService *api, QString customerId, QString name) const = 0;
    virtual QCoro::Task<> renameEntry(ApiService *api, QString slug, QString name) const = 0;
    virtual QCoro::Task<> deleteEntry(ApiService *api, QString slug) const = 0;

    // The texts of the tab, in the catalogue in effect.
    virtual QString duplicateText() const = 0;
    virtual QString addedText() const = 0;
    virtual QString deletedText() const = 0;
    virtual QString deletionQuestion(const QString &name) const = 0;

private:
    const ClientEntry *entryWithSlug(const QString &slug) const;
    bool hasEntryNamed(const QString &name) const;
    void setAdding(bool adding);

    ApiService *m_api;
    QString m_customerId;
    RecordListModel<ClientEntry> *m_model;
    QString m_newName;
    bool m_adding = false;
    // Renamings on their way: the name sent, by slug.
    QHash<QString, QString> m_renaming;
    std::optional<ClientEntry> m_pendingDeletion;
};
