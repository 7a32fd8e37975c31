#include "features/machines/controllers/machine_badge_facts.h"

#include "features/machines/widgets/machine_completion_rules.h"

#include <QStringView>

#include <cstdint>
#include <functional>
#include <optional>
#include <unordered_map>

namespace {

// FNV-1a over the UTF-16 units: far cheaper than the keyed hash of QHash for the short texts
// (IDs, slugs, names) numbered here, and good enough for a table that lives for one call.
struct ViewHash {
    size_t operator()(QStringView text) const noexcept {
        std::uint64_t hash = 14695981039346656037ull;
        for (const QChar c : text) {
            hash ^= c.unicode();
            hash *= 1099511628211ull;
        }
        return size_t(hash);
    }
};

// The result of a rule per distinct value of one member; an absent member is its own value.
template <typename Result> class PerValue {
public:
    explicit PerValue(std::function<Result(const std::optional<QString> &)> rule)
        : m_rule(std::move(rule)) {}

    // The views point into the machines, which outlive this table.
    const Result &operator()(const std::optional<QString> &value) {
        if (!value) {
            if (!m_absent)
                m_absent = m_rule(std::nullopt);
            return *m_absent;
        }
        const auto [at, inserted] = m_results.try_emplace(QStringView(*value));
        if (inserted)
            at->second = m_rule(value);
        return at->second;
    }

private:
    std::function<Result(const std::optional<QString> &)> m_rule;
    std::unordered_map<QStringView, Result, ViewHash> m_results;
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
        const Member &where = location(machine.siteLocation);
        const Member &what = type(machine.machineTypeName);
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
