#include "features/machines/controllers/machine_badge_facts.h"

#include "core/models/text_places.h"
#include "features/machines/widgets/machine_completion_rules.h"

#include <QStringView>

#include <cstdint>
#include <optional>
#include <vector>

namespace {

// Numbers the distinct values of one member over the machines, 1, 2, ... in order of first
// appearance; an absent member is number 0.
//
// Machines read from one export share one text per repeated value (the reader converts a
// repeated customer ID or type name once), so a value is recognised by where its characters
// are (TextPlaces), without reading the text. Equal texts at different places get different
// numbers: the rules are then asked twice about one value, with the same answer.
class DistinctValues {
public:
    // numberOf, also counting the values of each number (0 too).
    void count(const std::optional<QString> &value) {
        const quint32 number = numberOf(value);
        if (number >= m_uses.size())
            m_uses.resize(number + 1);
        ++m_uses[number];
    }

    // The value's characters stay where they are (in the machines) while this table lives.
    quint32 numberOf(const std::optional<QString> &value) {
        if (!value)
            return 0;
        // A present null text (never one read from an answer) has no place of its own: it
        // stands where the empty text does.
        const QStringView text = value->isNull() ? QStringView(u"") : QStringView(*value);
        if (const quint32 *number = m_places.find(text))
            return *number;
        m_values.push_back(text);
        const auto number = quint32(m_values.size());
        m_places.insert(text, number);
        return number;
    }

    // The value of number n at n - 1, where its characters are: deciding about it reads them
    // alone, not the machine that first held it.
    const std::vector<QStringView> &values() const { return m_values; }

    // How many values count() was given with each verdict in mask, the verdicts by number (one
    // per number, as verdicts() gives them).
    int countWith(const std::vector<quint8> &verdicts, quint8 mask) const {
        int total = 0;
        for (size_t n = 0; n < m_uses.size(); ++n)
            total += (verdicts[n] & mask) ? int(m_uses[n]) : 0;
        return total;
    }

private:
    TextPlaces m_places;
    std::vector<QStringView> m_values;
    std::vector<quint32> m_uses; // by number, when counting
};

// What the rules of one member say of a value.
enum Verdict : quint8 {
    fine = 0,
    missing = 1,  // the friction or comfort entry (absent, empty or placeholder)
    orphaned = 2, // the orphan rule
};

// The verdict of every distinct value of a member, by number (0: absent). The set is asked about
// all set values at once, so that the reads of their scattered texts overlap.
std::vector<quint8> verdicts(MachineMember member, const DistinctValues &distinct, const TextSet &active) {
    const bool missingCounts = member != MachineMember::client; // a customer ID is never "missing"
    const std::vector<QStringView> &values = distinct.values();
    std::vector<quint8> result(values.size() + 1, fine);
    result[0] = missingCounts && !isMachineMemberSet(member, std::nullopt) ? missing : fine;
    std::vector<QStringView> asked;
    std::vector<quint32> askedNumbers;
    for (size_t i = 0; i < values.size(); ++i) {
        if (!isMachineMemberSet(member, values[i])) {
            result[i + 1] = missingCounts ? missing : fine;
        } else if (!active.isEmpty()) {
            asked.push_back(values[i]);
            askedNumbers.push_back(quint32(i + 1));
        }
    }
    const std::vector<bool> held = active.containsEach(asked);
    for (size_t i = 0; i < asked.size(); ++i) {
        if (!held[i])
            result[askedNumbers[i]] = orphaned;
    }
    return result;
}

} // namespace

MachineBadgeFacts machineBadgeFacts(const std::vector<Machine> &machines, const TextSet &activeClientIds,
                                    const TextSet &activeTypeNames, const TextSet &activeLocationSlugs) {
    // One pass over the machines: the serial test, and the number of each member's value.
    struct Numbers {
        quint32 client = 0;
        quint32 location = 0;
        quint32 type = 0;
        SerialIssue issue = SerialIssue::none;
        bool deleted = false;
    };
    DistinctValues clients;
    DistinctValues locations;
    DistinctValues types;
    std::vector<Numbers> numbers(machines.size());
    for (size_t i = 0; i < machines.size(); ++i) {
        const Machine &machine = machines[i];
        if (machine.isDeleted()) {
            numbers[i].deleted = true;
            continue;
        }
        numbers[i] = Numbers{clients.numberOf(machine.customerId), locations.numberOf(machine.siteLocation),
                             types.numberOf(machine.machineTypeName), getSerialIssue(machine.serialNumber)};
    }

    // The rules once per distinct value, then per machine the verdicts of its three values.
    const std::vector<quint8> client = verdicts(MachineMember::client, clients, activeClientIds);
    const std::vector<quint8> location = verdicts(MachineMember::location, locations, activeLocationSlugs);
    const std::vector<quint8> type = verdicts(MachineMember::type, types, activeTypeNames);
    MachineBadgeFacts facts;
    facts.hasBadges.resize(machines.size());
    for (size_t i = 0; i < numbers.size(); ++i) {
        const Numbers &n = numbers[i];
        if (n.deleted)
            continue;
        const quint8 where = location[n.location];
        const quint8 what = type[n.type];
        const bool orphanedClient = client[n.client] & orphaned;
        facts.duplicate += n.issue == SerialIssue::duplicate;
        facts.temporary += n.issue == SerialIssue::temporary;
        facts.unassigned += orphanedClient;
        facts.noLocation += where != fine;
        facts.noType += what != fine;
        const bool hasBadges = n.issue != SerialIssue::none || orphanedClient || where != fine || what != fine;
        facts.withBadges += hasBadges;
        facts.hasBadges[i] = hasBadges;
    }
    return facts;
}

FleetBadgeCounts fleetBadgeCounts(const std::vector<Machine> &machines, const TextSet &activeClientIds,
                                  const TextSet &activeTypeNames, const TextSet &activeLocationSlugs) {
    // One pass: the serial test, and how many machines hold each member's value; then the rules
    // once per distinct value, each value's verdict counted as many times as it is held.
    FleetBadgeCounts counts;
    DistinctValues clients;
    DistinctValues locations;
    DistinctValues types;
    for (const Machine &machine : machines) {
        if (machine.isDeleted())
            continue;
        const SerialIssue issue = getSerialIssue(machine.serialNumber);
        counts.duplicate += issue == SerialIssue::duplicate;
        counts.temporary += issue == SerialIssue::temporary;
        clients.count(machine.customerId);
        locations.count(machine.siteLocation);
        types.count(machine.machineTypeName);
    }
    counts.unassigned = clients.countWith(verdicts(MachineMember::client, clients, activeClientIds), orphaned);
    counts.noLocation =
        locations.countWith(verdicts(MachineMember::location, locations, activeLocationSlugs), missing | orphaned);
    counts.noType = types.countWith(verdicts(MachineMember::type, types, activeTypeNames), missing | orphaned);
    return counts;
}
