#include "features/machines/controllers/machine_badge_facts.h"

#include "features/machines/widgets/machine_completion_rules.h"

#include "core/models/text_hash.h"

#include <QStringView>

#include <cstdint>
#include <functional>
#include <optional>
#include <unordered_map>
#include <vector>

namespace {

// The result of a rule per distinct value of one member; an absent member is its own value.
//
// Machines read from one export share one text per distinct value (the reader converts a
// repeated customer ID or type name once), so a value is first looked up by where its
// characters are, in a small open-addressed table of places, and only a text not seen at
// that place yet is hashed and compared.
template <typename Result> class PerValue {
public:
    explicit PerValue(std::function<Result(const std::optional<QString> &)> rule)
        : m_rule(std::move(rule)), m_places(minimumPlaces) {}

    // The views and places point into the machines, which outlive this table and do not change
    // while it lives.
    Result operator()(const std::optional<QString> &value) {
        if (!value) {
            if (!m_absent)
                m_absent = m_rule(std::nullopt);
            return *m_absent;
        }
        const QChar *data = value->constData();
        const auto size = quint32(value->size());
        const size_t mask = m_places.size() - 1;
        size_t at = placeHash(data) & mask;
        for (; m_places[at].result; at = (at + 1) & mask) {
            if (m_places[at].data == data && m_places[at].size == size)
                return m_results[m_places[at].result - 1];
        }
        const auto [found, inserted] = m_numbers.try_emplace(QStringView(*value), quint32(m_results.size()));
        if (inserted)
            m_results.push_back(m_rule(value));
        m_places[at] = Place{data, size, found->second + 1};
        if (++m_used * 2 > m_places.size())
            grow();
        return m_results[found->second];
    }

private:
    // Sixteen bytes, so that the places of a few thousand values stay in the nearer caches.
    struct Place {
        const QChar *data = nullptr;
        quint32 size = 0;
        quint32 result = 0; // 1 + its place in m_results; 0: a free slot
    };
    static constexpr size_t minimumPlaces = 1024; // a power of two

    static size_t placeHash(const QChar *data) {
        return size_t((quintptr(data) >> 3) * 0x9E3779B97F4A7C15ull >> 16);
    }

    void grow() {
        std::vector<Place> old(m_places.size() * 2);
        old.swap(m_places);
        const size_t mask = m_places.size() - 1;
        for (const Place &place : old) {
            if (!place.result)
                continue;
            size_t at = placeHash(place.data) & mask;
            while (m_places[at].result)
                at = (at + 1) & mask;
            m_places[at] = place;
        }
    }

    std::function<Result(const std::optional<QString> &)> m_rule;
    std::unordered_map<QStringView, quint32, TextViewHash> m_numbers; // a distinct text's place in m_results
    std::vector<Result> m_results;
    std::vector<Place> m_places;
    size_t m_used = 0;
    std::optional<Result> m_absent;
};

struct Member {
    bool missing = false;  // the friction or comfort entry (absent, empty or placeholder)
    bool orphaned = false; // the orphan rule
};

} // namespace

MachineBadgeFacts machineBadgeFacts(const std::vector<Machine> &machines,
                                    const QSet<QString> &activeClientIds,
                                    const QSet<QString> &activeTypeNames,
                                    const QSet<QString> &activeLocationSlugs,
                                    const AppLocalizations &catalogue) {
    // Each rule asked of a machine that carries only the member it reads.
    PerValue<bool> clientOrphaned([&](const std::optional<QString> &customerId) {
        return hasMachineOrphanedClient(Machine{.customerId = customerId}, activeClientIds);
    });
    PerValue<Member> location([&](const std::optional<QString> &slug) {
        const Machine probe{.siteLocation = slug};
        return Member{!getMachineFrictionIssues(probe, catalogue).isEmpty(),
                      hasMachineOrphanedLocation(probe, activeLocationSlugs)};
    });
    PerValue<Member> type([&](const std::optional<QString> &name) {
        const Machine probe{.machineTypeName = name};
        return Member{!getMachineComfortIssues(probe, catalogue).isEmpty(),
                      hasMachineOrphanedType(probe, activeTypeNames)};
    });

    MachineBadgeFacts facts;
    facts.hasBadges.reserve(machines.size());
    for (const Machine &machine : machines) {
        if (machine.isDeleted()) {
            facts.hasBadges.push_back(false);
            continue;
        }
        const SerialIssue issue = getSerialIssue(machine.serialNumber);
        const bool orphanedClient = clientOrphaned(machine.customerId);
        const Member where = location(machine.siteLocation);
        const Member what = type(machine.machineTypeName);
        facts.duplicate += issue == SerialIssue::duplicate;
        facts.temporary += issue == SerialIssue::temporary;
        facts.unassigned += orphanedClient;
        facts.noLocation += where.missing || where.orphaned;
        facts.noType += what.missing || what.orphaned;
        const bool hasBadges = issue != SerialIssue::none || orphanedClient || where.missing ||
                               where.orphaned || what.missing || what.orphaned;
        facts.withBadges += hasBadges;
        facts.hasBadges.push_back(hasBadges);
    }
    return facts;
}
