#pragma once
// The recycle bin screen (screen index 11): the soft-deleted items of the five bin types, one
// tab each with its count, the selected tab's items as cards ordered by name, and restoring or
// purging an item after a question.
//
// A load starts the device sync status and the five bin lists together and waits for all six;
// it applies them in one update only when all succeeded, and fails with the first failure in
// that order (sync status, then the bin types in tab order) otherwise, keeping what an earlier
// load brought. Of overlapping loads only the newest one's answer is applied (the screen kit's
// rule): "Refresh" pressed twice never ends on the older answer. The selected tab survives
// loads; a new screen starts on the clients.
//
// requestRestore(row) and requestPurge(row) ask first (restoreConfirmationRequested,
// purgeConfirmationRequested), answered by confirmPending() or cancelPending(). The purge is
// asked only for an item whose devices have all synchronised. A confirmed change shows its
// message and loads the bin again on success, the failure snackbar otherwise (the bin stays as
// it was).

#include "core/models/record_list_model.h"
#include "core/state/screen_controller.h"
#include "features/bin/controllers/bin_rules.h"
#include "features/bin/models/bin_models.h"

#include <QList>
#include <QString>
#include <QtQmlIntegration>

#include <QCoroTask>

#include <map>
#include <optional>
#include <vector>

class ApiService;

// What one load brings: the devices and the items of each bin type.
struct BinContents {
    std::vector<SyncStatusDevice> devices;
    std::map<QString, std::vector<BinItem>> items; // by bin type, every type present
};

class BinController : public ScreenController {
    Q_OBJECT
    QML_ELEMENT
    // The position of the selected bin type in binTypes(), 0 to 4.
    Q_PROPERTY(int selectedTab READ selectedTab WRITE selectTab NOTIFY selectedTabChanged)
    Q_PROPERTY(QString selectedType READ selectedType NOTIFY selectedTabChanged)
    // The number of items of each bin type, in tab order.
    Q_PROPERTY(QList<int> counts READ counts NOTIFY countsChanged)
    // Items in all five bin types.
    Q_PROPERTY(int totalCount READ totalCount NOTIFY countsChanged)
    // The selected type's cards in display order. Roles: itemId, name, parentName, deletedAtText,
    // blockingCount, blockingText, activeMachines, locations, signatories, cascadedMachines,
    // canPurge.
    Q_PROPERTY(RecordListModelBase *cards READ cards CONSTANT)

public:
    // Takes ApiService from the service registry.
    explicit BinController(QObject *parent = nullptr);
    explicit BinController(ApiService *api, QObject *parent = nullptr);
    ~BinController() override;

    int selectedTab() const { return m_selectedTab; }
    QString selectedType() const;
    // Selects the tab at that position (ignored outside 0 to 4); nothing is loaded.
    void selectTab(int tab);
    QList<int> counts() const;
    int totalCount() const;
    RecordListModelBase *cards() const { return m_cards; }
    // The cards shown, in display order.
    const std::vector<BinCard> &shownCards() const { return m_cards->records(); }
    const std::vector<SyncStatusDevice> &devices() const { return m_contents.devices; }

    void reload() override { loadAll(); }
    Q_INVOKABLE void loadAll();
    // What a load applies.
    void applyContents(BinContents contents);
    // The six fetches of a load, all in flight together.
    static QCoro::Task<BinContents> fetchContents(ApiService *api);

    // The question for restoring that item, and the purge warning for it.
    static QString restoreQuestion(const BinItem &item);
    static QString purgeWarning(const BinItem &item);

    // The card in that row (of the shown cards): the question, then the change once confirmed.
    Q_INVOKABLE void requestRestore(int row);
    Q_INVOKABLE void requestPurge(int row);
    Q_INVOKABLE void confirmPending();
    Q_INVOKABLE void cancelPending();

    // The changes as tasks, which end once their outcome is shown (and the new load started).
    QCoro::Task<> restoreTask(QString type, QString id);
    QCoro::Task<> purgeTask(QString type, QString id);

Q_SIGNALS:
    void selectedTabChanged();
    void countsChanged();
    void restoreConfirmationRequested(const QString &question);
    void purgeConfirmationRequested(const QString &warning);

private:
    struct Pending {
        enum Kind { Restore, Purge } kind;
        QString type;
        QString id;
    };

    void showSelectedType();

    ApiService *m_api;
    RecordListModel<BinCard> *m_cards;
    BinContents m_contents;
    int m_selectedTab = 0;
    std::optional<Pending> m_pending;
};
