#pragma once
// Visits of one submission shown as one report: adjacent visits of the same client at the
// same visit date-time.

#include "features/visits/models/visit.h"

#include <QString>

#include <memory>
#include <optional>
#include <vector>

// A non-empty run of visits with its header taken from the first visit. Immutable: copies
// share the same list of visits, which nobody can change.
class VisitGroup {
public:
    // The header comes from visits.front(); the group keeps its own copy of the list.
    // Throws std::invalid_argument for an empty list.
    explicit VisitGroup(std::vector<Visit> visits);

    const QString &visitDate() const { return m_visitDate; }
    const QString &customerId() const { return m_customerId; }
    const QString &customerName() const { return m_customerName; }
    const QString &technicianName() const { return m_technicianName; }
    const std::optional<QString> &customerSignatory() const { return m_customerSignatory; }
    const std::optional<QString> &reportPath() const { return m_reportPath; }
    // In input order; never empty.
    const std::vector<Visit> &visits() const { return *m_visits; }

    // Follows the first visit only: the other visits' report paths do not count.
    bool hasReport() const { return m_reportPath && !m_reportPath->isEmpty(); }
    const Visit &firstVisit() const { return m_visits->front(); }

    friend bool operator==(const VisitGroup &a, const VisitGroup &b) { return a.visits() == b.visits(); }

private:
    QString m_visitDate;
    QString m_customerId;
    QString m_customerName;
    QString m_technicianName;
    std::optional<QString> m_customerSignatory;
    std::optional<QString> m_reportPath;
    std::shared_ptr<const std::vector<Visit>> m_visits;
};

// The group of a non-empty list of visits (see VisitGroup's constructor).
VisitGroup buildGroup(std::vector<Visit> visits);

// Cuts one page of visits into groups, in input order: a visit joins the run before it when
// its customer ID and its visit date text are exactly those of the run's first visit. Only
// adjacent visits are grouped; nothing is sorted or merged afterwards. The dates are compared
// as texts, so two spellings of one instant are two groups.
std::vector<VisitGroup> groupVisits(const std::vector<Visit> &visits);
