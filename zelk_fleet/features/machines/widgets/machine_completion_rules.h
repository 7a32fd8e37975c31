#pragma once
// The data-quality rules of a machine, and the entries of its badge row
// (MachineCompletionBadges.qml). The machines list (badges, badge filter, badge count) and the
// dashboard's counts call these; none of them repeats a rule.
//
// All comparisons are exact (case-sensitive, no trimming). "Absent" is a missing or null
// member; "empty" a text of length 0. Two placeholders count as not set: "type:default" as
// type name and "site:default" as site location.
//
// critical: temporary or duplicate serial (at most one of them); client no longer active.
// friction: location absent, empty or placeholder ("Location missing"); location no longer
//   active ("Location deleted"). The two exclude each other.
// comfort: type name absent, empty or placeholder ("Type missing"); type name no longer among
//   the active types ("Type deleted"). The two exclude each other.
//
// Reference sets, built by the caller from what it loaded: active client IDs (customer_id of
// the clients without deleted_at), active type names (name of the machine types without
// deleted_at), active location slugs (slug of every site location, generic or not, without
// deleted_at). A caller without enumerations passes empty type and location sets. An EMPTY
// set disables its orphan rule: nothing is orphaned against it.
//
// Every caller asks these same functions: the badges of a row (machineBadgeEntries), the
// machines list's badge filter and badge count (machineHasBadges, once per machine and load),
// the dashboard's counts (the rule functions one by one). Build one MachineBadgeContext per
// load; then each question about one machine costs a few hash lookups of its texts (the
// duplicates entry: the machines sharing one base serial), never a scan of the fleet.

#include "core/models/dependency_state.h"
#include "features/clients/models/client.h"
#include "features/clients/models/site_location.h"
#include "features/enums/models/enums.h"
#include "features/machines/models/machine.h"

#include <QFlags>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

class AppLocalizations;

// temporary when the serial begins with "uid:", else duplicate when it contains ":", else none.
SerialIssue getSerialIssue(const QString &serial);

// customer_id present and not empty, the set not empty, and the set without it.
bool hasMachineOrphanedClient(const Machine &machine, const QSet<QString> &activeClientIds);
// machine_type_name present, not empty, not "type:default", the set not empty, and the set
// without it. Tests the type name delivered with the machine, never machine_type_id.
bool hasMachineOrphanedType(const Machine &machine, const QSet<QString> &activeTypeNames);
// site_location present, not empty, not "site:default", the set not empty, and the set
// without it.
bool hasMachineOrphanedLocation(const Machine &machine, const QSet<QString> &activeLocationSlugs);

// ["Location missing"] when site_location is absent, empty or "site:default"; else [].
QStringList getMachineFrictionIssues(const Machine &machine, const AppLocalizations &catalogue);
// ["Type missing"] when machine_type_name is absent, empty or "type:default"; else [].
QStringList getMachineComfortIssues(const Machine &machine, const AppLocalizations &catalogue);
// Whether the friction or the comfort list above would hold anything, without making it
// (filters and counts over a whole fleet).
bool hasMachineFrictionIssues(const Machine &machine);
bool hasMachineComfortIssues(const Machine &machine);

// Another machine whose serial has the same base serial as a duplicate serial.
struct DuplicateMachine {
    QString serialNumber;
    QString typeName;   // machine_type_name, empty when absent
    QString customerId; // empty when absent
};

// What the badge rules of one load need, built once per load and read per machine.
class MachineBadgeContext {
public:
    MachineBadgeContext() = default;
    // machines: the machines to search for duplicates; those with deleted_at are skipped, so
    // the whole fetched list may be passed. clientNames: customer ID to name, of all clients
    // (deleted ones included), for the duplicates entry.
    MachineBadgeContext(QSet<QString> activeClientIds, QSet<QString> activeTypeNames,
                        QSet<QString> activeLocationSlugs, QHash<QString, QString> clientNames,
                        const std::vector<Machine> &machines);

    const QSet<QString> &activeClientIds() const { return m_activeClientIds; }
    const QSet<QString> &activeTypeNames() const { return m_activeTypeNames; }
    const QSet<QString> &activeLocationSlugs() const { return m_activeLocationSlugs; }
    const QHash<QString, QString> &clientNames() const { return m_clientNames; }

    // The non-deleted machines given at construction whose base serial is baseSerial, in
    // their order. Only base serials of the duplicate serials among those machines are
    // indexed: for any other base serial the list is empty.
    QList<DuplicateMachine> machinesWithBaseSerial(const QString &baseSerial) const;

    // The reference sets and the name map from fetched records: clients, machine types and site
    // locations without deleted_at; the name map of every client.
    static QSet<QString> activeClientIdsOf(const std::vector<Client> &clients);
    static QSet<QString> activeTypeNamesOf(const std::vector<MachineType> &types);
    static QSet<QString> activeLocationSlugsOf(const std::vector<SiteLocation> &locations);
    static QHash<QString, QString> clientNamesOf(const std::vector<Client> &clients);

private:
    QSet<QString> m_activeClientIds;
    QSet<QString> m_activeTypeNames;
    QSet<QString> m_activeLocationSlugs;
    QHash<QString, QString> m_clientNames;
    QHash<QString, QList<DuplicateMachine>> m_byBaseSerial;
};

// The has-badges test, in this order, stopping at the first hit: serial issue not none;
// orphaned client; location absent, empty or placeholder; orphaned location; type name
// absent, empty or placeholder; orphaned type.
bool machineHasBadges(const Machine &machine, const MachineBadgeContext &context);

// The number of entries per level, without building their texts (for filters and counts).
struct MachineBadgeCounts {
    int critical = 0;
    int friction = 0;
    int comfort = 0;

    bool any() const { return critical + friction + comfort > 0; }
    friend bool operator==(const MachineBadgeCounts &, const MachineBadgeCounts &) = default;
};
MachineBadgeCounts machineBadgeCounts(const Machine &machine, const MachineBadgeContext &context);

// The entries of the three badges, each list in display order:
// critical: the duplicates entry, or "Apply actual serial number", then "Client deleted";
// friction: getMachineFrictionIssues, then "Location deleted";
// comfort: getMachineComfortIssues, then "Type deleted".
// The duplicates entry is "Duplicates:" followed, one per line ("\n"), by a description of
// every machine of the context sharing this machine's base serial but not its exact serial:
// its type name and its client (name from the context's map, else the customer ID) joined by
// " – ", an empty part left out; the descriptions sorted in ascending text order.
// A badge's count is its list's size and its tooltip its entries joined by ", ".
struct MachineBadgeEntries {
    QStringList critical;
    QStringList friction;
    QStringList comfort;

    bool isEmpty() const { return critical.isEmpty() && friction.isEmpty() && comfort.isEmpty(); }
    friend bool operator==(const MachineBadgeEntries &, const MachineBadgeEntries &) = default;
};
MachineBadgeEntries machineBadgeEntries(const Machine &machine, const AppLocalizations &catalogue,
                                        const MachineBadgeContext &context);

// The duplicates entry alone (see above), for a machine with a duplicate serial.
QString duplicatesEntry(const Machine &machine, const AppLocalizations &catalogue,
                        const MachineBadgeContext &context);

// One entry of a machine's badge row (an issue), by level: critical duplicateSerial or temporarySerial
// (never both), then clientDeleted; friction locationMissing or locationDeleted (never both);
// comfort typeMissing or typeDeleted (never both). The entries above, the badges' short texts
// and the marks of the machine forms are all read from these.
enum class MachineIssue {
    duplicateSerial,
    temporarySerial,
    clientDeleted,
    locationMissing,
    locationDeleted,
    typeMissing,
    typeDeleted,
};
struct MachineIssues {
    QList<MachineIssue> critical;
    QList<MachineIssue> friction;
    QList<MachineIssue> comfort;
};
MachineIssues machineIssues(const Machine &machine, const MachineBadgeContext &context);

// The short text of a problem: "Duplicate serial", "Temporary serial", "Client deleted", "No
// location", "Location deleted", "No type", "Type deleted" (the catalogue's).
QString machineIssueText(MachineIssue problem, const AppLocalizations &catalogue);

// What each badge shows where the row has room (badgeLabel of its problems' short texts);
// empty for a badge not shown.
struct MachineBadgeLabels {
    QString critical;
    QString friction;
    QString comfort;
    friend bool operator==(const MachineBadgeLabels &, const MachineBadgeLabels &) = default;
};
MachineBadgeLabels machineBadgeLabels(const Machine &machine, const AppLocalizations &catalogue,
                                      const MachineBadgeContext &context);

// The marks of a machine form's fields, for the machine as the form would save it: the short
// text of the problem each field's value causes, empty when it causes none. serial: duplicate
// or temporary serial; client: client deleted; type: no type or type deleted; location: no
// location or location deleted.
struct MachineFieldMarks {
    QString serial;
    QString client;
    QString type;
    QString location;
    friend bool operator==(const MachineFieldMarks &, const MachineFieldMarks &) = default;
};
MachineFieldMarks machineFieldMarks(const Machine &machine, const AppLocalizations &catalogue,
                                    const MachineBadgeContext &context);

// The problems of a machine that the dashboard counts, one badge each, and that the machines
// list filters on: the dashboard's count of a problem and the rows the list shows for it come
// from machineProblems alone, so they always agree.
// duplicateSerial, temporarySerial: getSerialIssue; unassigned: hasMachineOrphanedClient;
// noLocation: location absent, empty, placeholder or orphaned (one problem);
// noType: type name absent, empty, placeholder or orphaned (one problem).
enum class MachineProblem : quint8 {
    duplicateSerial = 0x01,
    temporarySerial = 0x02,
    unassigned = 0x04,
    noLocation = 0x08,
    noType = 0x10,
};
Q_DECLARE_FLAGS(MachineProblems, MachineProblem)
Q_DECLARE_OPERATORS_FOR_FLAGS(MachineProblems)

MachineProblems machineProblems(const Machine &machine, const QSet<QString> &activeClientIds,
                                const QSet<QString> &activeTypeNames,
                                const QSet<QString> &activeLocationSlugs);
// A problem's identifier between screens ("duplicateSerial", "temporarySerial", "unassigned",
// "noLocation", "noType"), and back; none for any other text.
QString machineProblemId(MachineProblem problem);
std::optional<MachineProblem> machineProblemFromId(const QString &id);
// What a problem filter's chip says of it ("Without type").
QString machineProblemText(MachineProblem problem, const AppLocalizations &catalogue);
