/*
 * Decides which data-quality badges a machine gets. Small predicates judge a single member or
 * serial, and machineHasBadges, machineBadgeCounts and machineBadgeEntries combine the same six of
 * them into a yes or no, numbers, or texts. A rule added to one of these three must go into the
 * others, or filter, count and badge disagree. The MachineBadgeContext must be built first: it
 * holds the reference sets, the client names and the index of duplicates that the rules look up.
 */
#include "features/machines/widgets/machine_completion_rules.h"

#include "l10n/app_localizations.h"
#include "utils/id_generator.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

const QString defaultType = u"type:default"_s;
const QString defaultLocation = u"site:default"_s;

// Returns a reference, so the empty text for the client has to be a static that outlives the call.
// That empty text excludes nothing further, since isMachineMemberSet has already turned down empty
// values.
const QString &placeholderOf(MachineMember member) {
    static const QString none;
    switch (member) {
    case MachineMember::type:
        return defaultType;
    case MachineMember::location:
        return defaultLocation;
    case MachineMember::client:
        break;
    }
    return none;
}

// The set test comes first because it also proves that value is present before it is dereferenced.
// For a type "Press", the active set {"Lathe"} gives true, while {"Press"} and an empty set give
// false.
bool isOrphaned(MachineMember member, const std::optional<QString> &value, const TextSet &active) {
    return isMachineMemberSet(member, value) && !active.isEmpty() && !active.contains(*value);
}

// Missing and orphaned cannot both hold, as isOrphaned requires a value that is set and this
// requires one that is not.
bool locationMissing(const Machine &machine) {
    return !isMachineMemberSet(MachineMember::location, machine.siteLocation);
}

bool typeMissing(const Machine &machine) {
    return !isMachineMemberSet(MachineMember::type, machine.machineTypeName);
}

} // namespace

// The temporary test must come first, because a temporary serial contains a colon as well. "uid:7"
// is temporary, "A12:2" is duplicate and "A12" is none; with the tests swapped, "uid:7" would
// count as a duplicate.
SerialIssue getSerialIssue(const QString &serial) {
    if (isTemporarySerial(serial))
        return SerialIssue::temporary;
    if (serial.contains(u':'))
        return SerialIssue::duplicate;
    return SerialIssue::none;
}

bool isMachineMemberSet(MachineMember member, const std::optional<QString> &value) {
    // The explicit QStringView picks the other overload; a plain QString converts to either
    // parameter type and the call would be ambiguous.
    return value && isMachineMemberSet(member, QStringView(*value));
}

bool isMachineMemberSet(MachineMember member, QStringView value) {
    return !value.isEmpty() && value != placeholderOf(member);
}

bool hasMachineOrphanedClient(const Machine &machine, const TextSet &activeClientIds) {
    return isOrphaned(MachineMember::client, machine.customerId, activeClientIds);
}

bool hasMachineOrphanedType(const Machine &machine, const TextSet &activeTypeNames) {
    return isOrphaned(MachineMember::type, machine.machineTypeName, activeTypeNames);
}

bool hasMachineOrphanedLocation(const Machine &machine, const TextSet &activeLocationSlugs) {
    return isOrphaned(MachineMember::location, machine.siteLocation, activeLocationSlugs);
}

QStringList getMachineFrictionIssues(const Machine &machine, const AppLocalizations &catalogue) {
    if (locationMissing(machine))
        return {catalogue.locationMissing()};
    return {};
}

QStringList getMachineComfortIssues(const Machine &machine, const AppLocalizations &catalogue) {
    if (typeMissing(machine))
        return {catalogue.typeMissing()};
    return {};
}

MachineBadgeContext::MachineBadgeContext(TextSet activeClientIds, TextSet activeTypeNames,
                                         TextSet activeLocationSlugs, QHash<QString, QString> clientNames,
                                         const std::vector<Machine> &machines)
    : m_activeClientIds(std::move(activeClientIds))
    , m_activeTypeNames(std::move(activeTypeNames))
    , m_activeLocationSlugs(std::move(activeLocationSlugs))
    , m_clientNames(std::move(clientNames)) {
    // Two passes: the base serials of the duplicate serials first (few, usually), then the
    // machines that have one of them, so the index stays as small as the duplicates.
    for (const Machine &machine : machines) {
        // Inserts an empty list per base serial. "A:2" and "A:3" both insert "A", which is
        // harmless only while no list has been filled, so this pass must finish before the next
        // one starts.
        if (!machine.isDeleted() && getSerialIssue(machine.serialNumber) == SerialIssue::duplicate)
            m_byBaseSerial.insert(baseSerial(machine.serialNumber), {});
    }
    if (m_byBaseSerial.isEmpty())
        return;
    for (const Machine &machine : machines) {
        if (machine.isDeleted())
            continue;
        // Looks up with find, as operator[] would add an entry for every base serial. Given "A",
        // "B" and "A:2", only "A" is indexed, and its list receives "A" and "A:2", including the
        // machine whose own serial is no duplicate.
        const auto found = m_byBaseSerial.find(baseSerial(machine.serialNumber));
        if (found != m_byBaseSerial.end())
            found->append(DuplicateMachine{machine.serialNumber, machine.machineTypeName.value_or(QString()),
                                           machine.customerId.value_or(QString())});
    }
}

QList<DuplicateMachine> MachineBadgeContext::machinesWithBaseSerial(const QString &baseSerial) const {
    return m_byBaseSerial.value(baseSerial);
}

namespace {

// The set of one text member of the records without deleted_at, built at once.
template <typename Record>
TextSet activeTextsOf(const std::vector<Record> &records, QString Record::*member) {
    // Collects pointers to the member texts instead of copying each one; they stay valid because
    // records is not changed while the set is built.
    std::vector<const QString *> texts;
    texts.reserve(records.size());
    for (const Record &record : records) {
        if (!record.isDeleted())
            texts.push_back(&(record.*member));
    }
    return TextSet(std::span<const QString *const>(texts));
}

} // namespace

TextSet MachineBadgeContext::activeClientIdsOf(const std::vector<Client> &clients) {
    return activeTextsOf(clients, &Client::customerId);
}

TextSet MachineBadgeContext::activeTypeNamesOf(const std::vector<MachineType> &types) {
    return activeTextsOf(types, &MachineType::name);
}

TextSet MachineBadgeContext::activeLocationSlugsOf(const std::vector<SiteLocation> &locations) {
    return activeTextsOf(locations, &SiteLocation::slug);
}

QHash<QString, QString> MachineBadgeContext::clientNamesOf(const std::vector<Client> &clients) {
    QHash<QString, QString> names;
    names.reserve(qsizetype(clients.size()));
    // If two clients share a customer ID, the later one's name replaces the earlier one's.
    for (const Client &client : clients)
        names.insert(client.customerId, client.name);
    return names;
}

// Agrees with MachineBadgeCounts::any() for the same machine and context, but can stop at the
// first hit.
bool machineHasBadges(const Machine &machine, const MachineBadgeContext &context) {
    return getSerialIssue(machine.serialNumber) != SerialIssue::none ||
           hasMachineOrphanedClient(machine, context.activeClientIds()) || locationMissing(machine) ||
           hasMachineOrphanedLocation(machine, context.activeLocationSlugs()) || typeMissing(machine) ||
           hasMachineOrphanedType(machine, context.activeTypeNames());
}

// Each true test adds 1. Critical reaches at most 2, friction and comfort at most 1. A machine
// "uid:7" with an orphaned client, no location and an active type gives 2, 1 and 0.
MachineBadgeCounts machineBadgeCounts(const Machine &machine, const MachineBadgeContext &context) {
    MachineBadgeCounts counts;
    counts.critical = int(getSerialIssue(machine.serialNumber) != SerialIssue::none) +
                      int(hasMachineOrphanedClient(machine, context.activeClientIds()));
    counts.friction = int(locationMissing(machine)) +
                      int(hasMachineOrphanedLocation(machine, context.activeLocationSlugs()));
    counts.comfort =
        int(typeMissing(machine)) + int(hasMachineOrphanedType(machine, context.activeTypeNames()));
    return counts;
}

// For "A:2" in a context that also holds "A" of type "Press" and a client named "Mill", the result
// is the heading and, on the next line, "Press – Mill".
QString duplicatesEntry(const Machine &machine, const AppLocalizations &catalogue,
                        const MachineBadgeContext &context) {
    QStringList descriptions;
    for (const DuplicateMachine &other : context.machinesWithBaseSerial(baseSerial(machine.serialNumber))) {
        // The index contains the machine itself, which is recognised by its exact serial.
        if (other.serialNumber == machine.serialNumber)
            continue;
        // The second argument of value() is the fallback: a customer ID without a known name is
        // shown as the ID.
        const QString client = other.customerId.isEmpty()
                                   ? QString()
                                   : context.clientNames().value(other.customerId, other.customerId);
        QStringList parts;
        if (!other.typeName.isEmpty())
            parts.append(other.typeName);
        if (!client.isEmpty())
            parts.append(client);
        descriptions.append(parts.join(u" – "_s));
    }
    // Ascending by UTF-16 code units, whatever the locale.
    std::sort(descriptions.begin(), descriptions.end());
    // Added after sorting, so that the heading stays on the first line whatever the descriptions
    // are.
    descriptions.prepend(catalogue.duplicatesHeading());
    return descriptions.join(u'\n');
}

MachineBadgeEntries machineBadgeEntries(const Machine &machine, const AppLocalizations &catalogue,
                                        const MachineBadgeContext &context) {
    MachineBadgeEntries entries;
    // One switch on one issue, so a machine gets either the duplicates entry or the
    // temporary-serial entry, never both.
    switch (getSerialIssue(machine.serialNumber)) {
    case SerialIssue::duplicate:
        entries.critical.append(duplicatesEntry(machine, catalogue, context));
        break;
    case SerialIssue::temporary:
        entries.critical.append(catalogue.applyActualSerial());
        break;
    case SerialIssue::none:
        break;
    }
    if (hasMachineOrphanedClient(machine, context.activeClientIds()))
        entries.critical.append(catalogue.badgeClientDeleted());

    // The assignment starts the list and the orphan entry is appended after it; in the other order
    // the assignment would discard that entry.
    entries.friction = getMachineFrictionIssues(machine, catalogue);
    if (hasMachineOrphanedLocation(machine, context.activeLocationSlugs()))
        entries.friction.append(catalogue.badgeLocationDeleted());

    entries.comfort = getMachineComfortIssues(machine, catalogue);
    if (hasMachineOrphanedType(machine, context.activeTypeNames()))
        entries.comfort.append(catalogue.badgeTypeDeleted());
    return entries;
}
