/*
 * Cuts a page of visits into reports in a single pass, collecting a run and closing it when the
 * client or the date text changes.
 */
#include "features/visits/models/visit_group.h"

#include <stdexcept>

namespace {

// Passes its argument through so that the check runs inside the initialiser list, before front()
// is first used.
const std::vector<Visit> &nonEmpty(const std::vector<Visit> &visits) {
    if (visits.empty())
        throw std::invalid_argument("a visit group holds at least one visit");
    return visits;
}

} // namespace

// The list is moved last, after the header fields are copied from it; m_visits must therefore stay
// declared after them.
VisitGroup::VisitGroup(std::vector<Visit> visits)
    : m_visitDate(nonEmpty(visits).front().visitDate)
    , m_customerId(visits.front().customerId)
    , m_customerName(visits.front().customerName)
    , m_technicianName(visits.front().technicianName)
    , m_customerSignatory(visits.front().customerSignatory)
    , m_reportPath(visits.front().reportPath)
    , m_visits(std::make_shared<const std::vector<Visit>>(std::move(visits))) {}

VisitGroup buildGroup(std::vector<Visit> visits) {
    return VisitGroup(std::move(visits));
}

std::vector<VisitGroup> groupVisits(const std::vector<Visit> &visits) {
    std::vector<VisitGroup> groups;
    std::vector<Visit> run;
    for (const Visit &visit : visits) {
        if (!run.empty() &&
            (visit.customerId != run.front().customerId || visit.visitDate != run.front().visitDate)) {
            groups.push_back(buildGroup(std::move(run)));
            // Clearing gives the moved-from vector a known empty state before reuse.
            run.clear();
        }
        run.push_back(visit);
    }
    // The last run has no following visit to close it.
    if (!run.empty())
        groups.push_back(buildGroup(std::move(run)));
    return groups;
}
