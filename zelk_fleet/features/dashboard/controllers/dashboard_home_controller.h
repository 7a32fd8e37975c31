#pragma once
// The dashboard home, the content screen at index 0: how many active clients, machines and
// machine types there are, and how many of them have each data-quality problem.
//
// loadData() (on opening, "Refresh" and "Retry"): getClients, getMachines and getEnums, one
// after the other. On success, in one step: the clients and machines without deleted_at, the
// names of the active machine types (a set: two types of one name count once), the slugs of
// the active site locations; then the counts of calculateBadgeCounts(). All of these are made
// from the fetched lists on the worker thread and applied here together. A failure of any fetch fails the
// whole load (loadError: the connection panel or the error view with Retry); the lists of an
// earlier load stay but are not shown.
//
// calculateBadgeCounts(): one pass over the active clients (the GPS and contact counts) and one
// over the active machines (duplicate, temporary, unassigned, no-location and no-type counts),
// each count asked of clientProblems / machineProblems, the same functions the lists' problem
// filters ask; the orphan rules look the machine's texts up in hash sets. A
// machine counts at most once in each count: a missing location and an orphaned one are one
// problem, so are a missing type and an orphaned one.
//
// The badges, for QML: each non-zero count as {count, level (CompletionLevel's index), text,
// problem (the identifier its list is opened with, clientProblemId / machineProblemId)},
// the text built with the plural rule of the catalogue in effect ("1 duplicate serial",
// "3 duplicate serials"); the machine badges in the order duplicate, temporary, unassigned,
// no location, no type; the client badges GPS, then contact.

#include "core/state/screen_controller.h"
#include "features/clients/models/client.h"
#include "features/machines/models/machine.h"

#include <QSet>
#include <QString>
#include <QVariantList>
#include <QtQmlIntegration>

#include <vector>

class ApiService;
class AppLocalizations;

class DashboardHomeController : public ScreenController {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int clientCount READ clientCount NOTIFY countsChanged)
    Q_PROPERTY(int machineCount READ machineCount NOTIFY countsChanged)
    Q_PROPERTY(int machineTypeCount READ machineTypeCount NOTIFY countsChanged)
    Q_PROPERTY(QVariantList clientBadges READ clientBadges NOTIFY badgesChanged)
    Q_PROPERTY(QVariantList machineBadges READ machineBadges NOTIFY badgesChanged)

public:
    // The seven counts, in the order the badges are listed.
    struct BadgeCounts {
        int gps = 0;
        int contact = 0;
        int duplicate = 0;
        int temporary = 0;
        int unassigned = 0;
        int noLocation = 0;
        int noType = 0;
        friend bool operator==(const BadgeCounts &, const BadgeCounts &) = default;
    };

    // Takes ApiService from the service registry.
    explicit DashboardHomeController(QObject *parent = nullptr);
    explicit DashboardHomeController(ApiService *api, QObject *parent = nullptr);
    ~DashboardHomeController() override;

    int clientCount() const { return int(m_clients.size()); }
    int machineCount() const { return int(m_machines.size()); }
    int machineTypeCount() const { return int(m_activeTypeNames.size()); }
    const std::vector<Client> &clients() const { return m_clients; }
    const std::vector<Machine> &machines() const { return m_machines; }
    const QSet<QString> &activeTypeNames() const { return m_activeTypeNames; }
    const QSet<QString> &activeLocationSlugs() const { return m_activeLocationSlugs; }
    const BadgeCounts &badgeCounts() const { return m_badgeCounts; }
    QVariantList clientBadges() const;
    QVariantList machineBadges() const;

    void reload() override { loadData(); }
    Q_INVOKABLE void loadData();
    void calculateBadgeCounts();

    // The counting itself, over active clients and machines and the two active sets.
    static BadgeCounts countBadges(const std::vector<Client> &clients, const std::vector<Machine> &machines,
                                   const QSet<QString> &activeTypeNames,
                                   const QSet<QString> &activeLocationSlugs);

Q_SIGNALS:
    void countsChanged();
    void badgesChanged();

private:
    void setBadgeCounts(const BadgeCounts &counts);

    ApiService *m_api;
    std::vector<Client> m_clients;
    std::vector<Machine> m_machines;
    QSet<QString> m_activeTypeNames;
    QSet<QString> m_activeLocationSlugs;
    BadgeCounts m_badgeCounts;
};
