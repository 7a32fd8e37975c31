#pragma once
// The badge facts of a whole fleet at once: whether each machine has badges, and the machine
// counts the dashboard shows (duplicate serials, temporary serials, unassigned machines,
// machines without location, machines without type), each exactly as the rules of
// machine_completion_rules.h decide them.
//
// Three of those rules depend on one member alone (the client rule on customer_id, the
// location rules on site_location, the type rules on machine_type_name), so each is asked once
// per distinct value, not once per machine: a fleet of 100,000 machines shares a few thousand
// customer IDs and locations and a few dozen type names. Each machine then costs a serial test
// and three lookups of its values, never a lookup in the reference sets; machines read from
// one export share the text of each repeated value, and a shared text is found by its place.
// The reference sets are asked about all distinct values of a member at once
// (TextSet::containsEach).

#include "core/models/text_set.h"
#include "features/machines/models/machine.h"

#include <QString>

#include <vector>

// Over the machines without deleted_at, each counted at most once per count.
struct FleetBadgeCounts {
    int duplicate = 0;  // serial issue duplicate
    int temporary = 0;  // serial issue temporary
    int unassigned = 0; // hasMachineOrphanedClient
    int noLocation = 0; // getMachineFrictionIssues not empty, or hasMachineOrphanedLocation
    int noType = 0;     // getMachineComfortIssues not empty, or hasMachineOrphanedType

    friend bool operator==(const FleetBadgeCounts &, const FleetBadgeCounts &) = default;
};

struct MachineBadgeFacts : FleetBadgeCounts {
    // Per machine given, in order: whether it has badges (machineHasBadges); false for a
    // machine with deleted_at.
    std::vector<bool> hasBadges;
    int withBadges = 0; // hasBadges
};

MachineBadgeFacts machineBadgeFacts(const std::vector<Machine> &machines, const TextSet &activeClientIds,
                                    const TextSet &activeTypeNames, const TextSet &activeLocationSlugs);

// The counts alone (the dashboard's): no verdict is kept per machine, each distinct value's
// verdict is counted as many times as machines hold it.
FleetBadgeCounts fleetBadgeCounts(const std::vector<Machine> &machines, const TextSet &activeClientIds,
                                  const TextSet &activeTypeNames, const TextSet &activeLocationSlugs);
