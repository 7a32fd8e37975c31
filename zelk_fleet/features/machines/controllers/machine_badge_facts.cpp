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
    // The value's characters stay where they are (in the machines) while this table lives.
    quint32 numberOf(const std::optional<QString> &value) {
        if (!value)
            return 0;
        const QStringView text = placeOf(*value);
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

    // A present null text (never one read from an answer) has no place of its own: it stands
    // where the empty text does.
    static QStringView placeOf(const QString &value) { return value.isNull() ? QStringView(u"") : QStringView(value); }

private:
    TextPlaces m_places;
    std::vector<QStringView> m_values;
};

// How many machines hold each distinct value of one member, counted by place as
// DistinctValues numbers them, and how many lack the member.
class ValueUses {
public:
    void count(const std::optional<QString> &value) {
        if (value)
            ++m_places.numberAt(DistinctValues::placeOf(*value));
        else
            ++m_absent;
    }

    // The values counted, numbered as verdicts() takes them: value n at n - 1 of values, its
    // count at n of uses, the count of machines without the member at 0.
    void collect(std::vector<QStringView> &values, std::vector<quint32> &uses) const {
        values.clear();
        uses.assign(1, m_absent);
        m_places.forEach([&](QStringView text, quint32 count) {
            values.push_back(text);
            uses.push_back(count);
        });
    }

private:
    TextPlaces m_places; // the count of each place
    quint32 m_absent = 0;
};

// What the rules of one member say of a value.
enum Verdict : quint8 {
    fine = 0,
    missing = 1,  // the friction or comfort entry (absent, empty or placeholder)
    orphaned = 2, // the orphan rule
};

// The verdict of every distinct value of a member (value n at n - 1), by number (0: absent).
// The set is asked about all set values at once, so that the reads of their scattered texts
// overlap.
std::vector<quint8> verdicts(MachineMember member, const std::vector<QStringView> &values, const TextSet &active) {
    const bool missingCounts = member != MachineMember::client; // a customer ID is never "missing"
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
    const std::vector<quint8> client = verdicts(MachineMember::client, clients.values(), activeClientIds);
    const std::vector<quint8> location = verdicts(MachineMember::location, locations.values(), activeLocationSlugs);
    const std::vector<quint8> type = verdicts(MachineMember::type, types.values(), activeTypeNames);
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
    ValueUses clients;
    ValueUses locations;
    ValueUses types;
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
    std::vector<QStringView> values;
    std::vector<quint32> uses;
    // How many of the values counted have a verdict in mask.
    const auto countWith = [&](const ValueUses &counted, MachineMember member, const TextSet &active, quint8 mask) {
        counted.collect(values, uses);
        const std::vector<quint8> verdict = verdicts(member, values, active);
        int total = 0;
        for (size_t n = 0; n < uses.size(); ++n)
            total += (verdict[n] & mask) ? int(uses[n]) : 0;
        return total;
    };
    counts.unassigned = countWith(clients, MachineMember::client, activeClientIds, orphaned);
    counts.noLocation = countWith(locations, MachineMember::location, activeLocationSlugs, missing | orphaned);
    counts.noType = countWith(types, MachineMember::type, activeTypeNames, missing | orphaned);
    return counts;
}
