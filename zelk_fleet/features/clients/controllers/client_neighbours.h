#pragma once
// What the client panel shows of the selected client's neighbours: how many machines it has
// and its last visits, each a way to the machines list or the visit history narrowed to it.
//
// Both load in the background while the panel shows a client; neither ever blocks or fails
// the clients list. The machine counts are fetched once per clients list (the whole fleet, so
// counted on the worker thread, keeping only one number per customer ID); a failed fetch is
// tried again when a client is shown next. The last visits are one small page of the client's
// visits (newest first, as the server sends them), fetched for every client shown; an answer
// for a client no longer shown, or arriving after the list was closed, is dropped.

#include "core/models/record_list_model.h"
#include "features/machines/models/machine.h"
#include "features/visits/models/visit.h"

#include <QHash>
#include <QString>
#include <QVariantMap>
#include <QtQmlIntegration>

#include <QCoroTask>

#include <optional>
#include <vector>

class ApiService;

// The client's last visits, one link each. Roles: summary (date DD/MM/YYYY, technician,
// intervention type, joined by " · ", the empty ones left out, each bounded), visitId.
class RecentVisitListModel : public RecordListModel<Visit> {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The clients list's controller provides it")
public:
    explicit RecentVisitListModel(QObject *parent = nullptr);
    static QString summary(const Visit &visit);
};

class ClientNeighbours : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The clients list's controller provides it")
    // The client shown; empty while none is.
    Q_PROPERTY(QString customerId READ customerId NOTIFY machinesChanged)
    Q_PROPERTY(Status machinesStatus READ machinesStatus NOTIFY machinesChanged)
    // The client's machines, once the counts are in (0 otherwise).
    Q_PROPERTY(int machineCount READ machineCount NOTIFY machinesChanged)
    // "…" while loading, "No machines", "1 machine", "3 machines", or the quiet failure text.
    Q_PROPERTY(QString machinesText READ machinesText NOTIFY machinesChanged)
    Q_PROPERTY(Status visitsStatus READ visitsStatus NOTIFY visitsChanged)
    Q_PROPERTY(RecentVisitListModel *recentVisits READ recentVisits CONSTANT)
    // "…" while loading, "No visits yet", the quiet failure text; empty once visits are shown.
    Q_PROPERTY(QString visitsText READ visitsText NOTIFY visitsChanged)
    // The arguments that open the machines list and the visit history narrowed to the client.
    Q_PROPERTY(QVariantMap machinesArgument READ machinesArgument NOTIFY machinesChanged)
    Q_PROPERTY(QVariantMap visitsArgument READ visitsArgument NOTIFY machinesChanged)

public:
    enum class Status { None, Loading, Loaded, Failed };
    Q_ENUM(Status)

    static constexpr int recentVisitCount = 3;

    explicit ClientNeighbours(ApiService *api, QObject *parent = nullptr);
    ~ClientNeighbours() override;

    QString customerId() const { return m_customerId.value_or(QString()); }
    Status machinesStatus() const;
    int machineCount() const;
    QString machinesText() const;
    Status visitsStatus() const { return m_visitsStatus; }
    RecentVisitListModel *recentVisits() const { return m_visits; }
    QString visitsText() const;
    QVariantMap machinesArgument() const;
    QVariantMap visitsArgument() const;

    // The client the panel shows (none: the panel closed). A new one starts what it needs.
    void show(std::optional<QString> customerId);

    // Machines without deletion time per customer ID (none not counted).
    static QHash<QString, int> countMachinesPerClient(std::vector<Machine> machines);

Q_SIGNALS:
    void machinesChanged();
    void visitsChanged();

private:
    QCoro::Task<> loadCounts();
    QCoro::Task<> loadVisits(QString customerId);
    void setVisits(Status status, std::vector<Visit> visits);

    ApiService *m_api;
    RecentVisitListModel *m_visits;
    std::optional<QString> m_customerId;
    std::optional<QHash<QString, int>> m_counts;
    bool m_countsLoading = false;
    bool m_countsFailed = false;
    Status m_visitsStatus = Status::None;
    // Each client shown is one generation: a visits answer of another one is dropped.
    quint64 m_shown = 0;
};
