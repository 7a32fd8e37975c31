/*
 * Decides which problems a machine has from its serial, client, type and location, and turns them
 * into counts, tooltip entries, badge labels, field marks and problem flags. Each rule is a small
 * predicate over one member; those about deleted records compare it with a set of active values
 * from the caller, which MachineBadgeContext holds for the badge functions. machineIssues()
 * gathers the results into ordered critical, friction and comfort lists, from which entries,
 * labels and marks are built. machineHasBadges(), machineBadgeCounts() and machineProblems() call
 * the predicates directly, so a new rule must be added there as well to keep the results in
 * agreement.
 */
#include "features/machines/widgets/machine_completion_rules.h"

#include "core/models/badge_label.h"
#include "l10n/app_localizations.h"
#include "utils/id_generator.h"

#include <QStringView>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// Texts that count as no value. defaultType is compared with machineTypeName, not with
// machineTypeId.
constexpr QStringView defaultType = u"type:default";
constexpr QStringView defaultLocation = u"site:default";

// Present, not empty, and not the member's placeholder (a customer ID has none: an empty
// placeholder).
bool isSet(const std::optional<QString> &value, QStringView placeholder = {}) {
    // The presence test must come first, since the others dereference the optional. With the
    // default placeholder the last test rejects nothing more: an empty view equals only an empty
    // text, which is already excluded.
    return value && !value->isEmpty() && QStringView(*value) != placeholder;
}

// Set, the set of active values not empty, and the value not among them.
bool isOrphaned(const std::optional<QString> &value, const QSet<QString> &active,
                QStringView placeholder = {}) {
    // An empty active set reports nothing; otherwise a list without active records would turn
    // every machine with a value into an orphan. With {"A", "B"} active, "C" is orphaned; with an
    // empty set it is not.
    return isSet(value, placeholder) && !active.isEmpty() && !active.contains(*value);
}

} // namespace

SerialIssue getSerialIssue(const QString &serial) {
    // Must run before the colon test: a temporary serial such as "uid:42" contains a colon too and
    // would be taken for a duplicate.
    if (isTemporarySerial(serial))
        return SerialIssue::temporary;
    // The colon alone decides; what follows it is not checked. "A100:2" is a duplicate, "A100" has
    // no issue.
    if (serial.contains(u':'))
        return SerialIssue::duplicate;
    return SerialIssue::none;
}

bool hasMachineOrphanedClient(const Machine &machine, const QSet<QString> &activeClientIds) {
    // An absent or empty customer ID gives false: only an ID that is set can be orphaned.
    return isOrphaned(machine.customerId, activeClientIds);
}

bool hasMachineOrphanedType(const Machine &machine, const QSet<QString> &activeTypeNames) {
    // The set must hold type names, not IDs. The match is exact, so a name differing only in case
    // counts as orphaned.
    return isOrphaned(machine.machineTypeName, activeTypeNames, defaultType);
}

bool hasMachineOrphanedLocation(const Machine &machine, const QSet<QString> &activeLocationSlugs) {
    return isOrphaned(machine.siteLocation, activeLocationSlugs, defaultLocation);
}

bool hasMachineFrictionIssues(const Machine &machine) {
    // Negates the same isSet() test that hasMachineOrphanedLocation() requires, so at most one of
    // the two is true for a machine. Keep the placeholder equal in both, or one location could be
    // reported twice.
    return !isSet(machine.siteLocation, defaultLocation);
}

bool hasMachineComfortIssues(const Machine &machine) {
    // Judged by the name: a machine that has a machineTypeId but no machineTypeName counts as
    // having no type.
    return !isSet(machine.machineTypeName, defaultType);
}

QStringList getMachineFrictionIssues(const Machine &machine, const AppLocalizations &catalogue) {
    if (hasMachineFrictionIssues(machine))
        return {catalogue.locationMissing()};
    return {};
}

QStringList getMachineComfortIssues(const Machine &machine, const AppLocalizations &catalogue) {
    if (hasMachineComfortIssues(machine))
        return {catalogue.typeMissing()};
    return {};
}

MachineBadgeContext::MachineBadgeContext(QSet<QString> activeClientIds, QSet<QString> activeTypeNames,
                                         QSet<QString> activeLocationSlugs,
                                         QHash<QString, QString> clientNames,
                                         const std::vector<Machine> &machines)
    : m_activeClientIds(std::move(activeClientIds))
    , m_activeTypeNames(std::move(activeTypeNames))
    , m_activeLocationSlugs(std::move(activeLocationSlugs))
    , m_clientNames(std::move(clientNames)) {
    // Two passes: the base serials of the duplicate serials first (few, usually), then the
    // machines that have one of them, so the index stays as small as the duplicates.
    for (const Machine &machine : machines) {
        // Inserting a base that is already a key replaces its list, which loses nothing because no
        // list is filled before the second pass. A duplicate in the recycle bin creates no key.
        if (!machine.isDeleted() && getSerialIssue(machine.serialNumber) == SerialIssue::duplicate)
            m_byBaseSerial.insert(baseSerial(machine.serialNumber), {});
    }
    // Without duplicates the second pass could add nothing, so the base serial of every machine
    // need not be worked out.
    if (m_byBaseSerial.isEmpty())
        return;
    for (const Machine &machine : machines) {
        if (machine.isDeleted())
            continue;
        // Looks up without inserting, so bases without duplicates stay out of the index. With
        // "A100", "A100:2" and "B7", the only key is "A100"; its list receives the first two
        // machines and "B7" is passed over.
        const auto found = m_byBaseSerial.find(baseSerial(machine.serialNumber));
        if (found != m_byBaseSerial.end())
            found->append(DuplicateMachine{machine.serialNumber, machine.machineTypeName.value_or(QString()),
                                           machine.customerId.value_or(QString())});
    }
}

QList<DuplicateMachine> MachineBadgeContext::machinesWithBaseSerial(const QString &baseSerial) const {
    // The list includes the machine whose base is asked for, so callers must skip it themselves. A
    // base without a duplicate serial gives an empty list, even if a machine bears that serial.
    return m_byBaseSerial.value(baseSerial);
}

namespace {

// The set of one text member of the records without deleted_at.
template <typename Record>
QSet<QString> activeTextsOf(const std::vector<Record> &records, QString Record::*member) {
    QSet<QString> texts;
    texts.reserve(qsizetype(records.size()));
    for (const Record &record : records) {
        // Equal texts merge into one, so a text stays active as long as at least one record
        // bearing it is not deleted.
        if (!record.isDeleted())
            texts.insert(record.*member);
    }
    return texts;
}

} // namespace

QSet<QString> MachineBadgeContext::activeClientIdsOf(const std::vector<Client> &clients) {
    return activeTextsOf(clients, &Client::customerId);
}

QSet<QString> MachineBadgeContext::activeTypeNamesOf(const std::vector<MachineType> &types) {
    return activeTextsOf(types, &MachineType::name);
}

QSet<QString> MachineBadgeContext::activeLocationSlugsOf(const std::vector<SiteLocation> &locations) {
    return activeTextsOf(locations, &SiteLocation::slug);
}

QHash<QString, QString> MachineBadgeContext::clientNamesOf(const std::vector<Client> &clients) {
    QHash<QString, QString> names;
    names.reserve(qsizetype(clients.size()));
    // Deleted clients are kept, unlike in activeClientIdsOf(), so duplicatesEntry() can still name
    // the client of a machine whose client is gone. If an ID occurs twice, the later name wins.
    for (const Client &client : clients)
        names.insert(client.customerId, client.name);
    return names;
}

bool machineHasBadges(const Machine &machine, const MachineBadgeContext &context) {
    // True exactly when machineBadgeCounts() would give a count above zero, but stops at the first
    // problem found.
    return getSerialIssue(machine.serialNumber) != SerialIssue::none ||
           hasMachineOrphanedClient(machine, context.activeClientIds()) ||
           hasMachineFrictionIssues(machine) ||
           hasMachineOrphanedLocation(machine, context.activeLocationSlugs()) ||
           hasMachineComfortIssues(machine) || hasMachineOrphanedType(machine, context.activeTypeNames());
}

MachineBadgeCounts machineBadgeCounts(const Machine &machine, const MachineBadgeContext &context) {
    MachineBadgeCounts counts;
    // Reaches 2 when both rules apply, for example a temporary serial on a machine whose client is
    // deleted. Friction and comfort stay at 0 or 1, because a value cannot be both missing and
    // orphaned. Each count equals the length of the matching list from machineIssues().
    counts.critical = int(getSerialIssue(machine.serialNumber) != SerialIssue::none) +
                      int(hasMachineOrphanedClient(machine, context.activeClientIds()));
    counts.friction = int(hasMachineFrictionIssues(machine)) +
                      int(hasMachineOrphanedLocation(machine, context.activeLocationSlugs()));
    counts.comfort = int(hasMachineComfortIssues(machine)) +
                     int(hasMachineOrphanedType(machine, context.activeTypeNames()));
    return counts;
}

QString duplicatesEntry(const Machine &machine, const AppLocalizations &catalogue,
                        const MachineBadgeContext &context) {
    QStringList descriptions;
    for (const DuplicateMachine &other : context.machinesWithBaseSerial(baseSerial(machine.serialNumber))) {
        // The machine is recognised by its serial, so any other entry with the very same serial is
        // left out as well.
        if (other.serialNumber == machine.serialNumber)
            continue;
        // Falls back to the customer ID when the context knows no name for it.
        const QString client = other.customerId.isEmpty()
                                   ? QString()
                                   : context.clientNames().value(other.customerId, other.customerId);
        QStringList parts;
        if (!other.typeName.isEmpty())
            parts.append(other.typeName);
        if (!client.isEmpty())
            parts.append(client);
        // A machine with neither type nor client still adds an empty line, so there is one line
        // for each other machine. Type "Press" and client "North" give "Press – North"; with only
        // one of them the dash is dropped.
        descriptions.append(parts.join(u" – "_s));
    }
    // Ascending by UTF-16 code units, whatever the locale.
    std::sort(descriptions.begin(), descriptions.end());
    // Added after the sort so that the heading stays on top. With no other machine, the heading is
    // the whole entry.
    descriptions.prepend(catalogue.duplicatesHeading());
    return descriptions.join(u'\n');
}

MachineIssues machineIssues(const Machine &machine, const MachineBadgeContext &context) {
    // The order of the appends is the order in which labels and tooltip entries are built: the
    // serial problem comes before the client problem.
    MachineIssues problems;
    switch (getSerialIssue(machine.serialNumber)) {
    case SerialIssue::duplicate:
        problems.critical.append(MachineIssue::duplicateSerial);
        break;
    case SerialIssue::temporary:
        problems.critical.append(MachineIssue::temporarySerial);
        break;
    case SerialIssue::none:
        break;
    }
    if (hasMachineOrphanedClient(machine, context.activeClientIds()))
        problems.critical.append(MachineIssue::clientDeleted);

    if (hasMachineFrictionIssues(machine))
        problems.friction.append(MachineIssue::locationMissing);
    else if (hasMachineOrphanedLocation(machine, context.activeLocationSlugs()))
        problems.friction.append(MachineIssue::locationDeleted);

    if (hasMachineComfortIssues(machine))
        problems.comfort.append(MachineIssue::typeMissing);
    else if (hasMachineOrphanedType(machine, context.activeTypeNames()))
        problems.comfort.append(MachineIssue::typeDeleted);
    return problems;
}

QString machineIssueText(MachineIssue problem, const AppLocalizations &catalogue) {
    switch (problem) {
    case MachineIssue::duplicateSerial:
        return catalogue.badgeDuplicateSerial();
    case MachineIssue::temporarySerial:
        return catalogue.badgeTemporarySerial();
    case MachineIssue::clientDeleted:
        return catalogue.badgeClientDeleted();
    case MachineIssue::locationMissing:
        return catalogue.badgeNoLocation();
    case MachineIssue::locationDeleted:
        return catalogue.badgeLocationDeleted();
    case MachineIssue::typeMissing:
        return catalogue.badgeNoType();
    case MachineIssue::typeDeleted:
        return catalogue.badgeTypeDeleted();
    }
    // Reached only by a value outside the enumerators. Without a default case, the compiler can
    // warn when a new enumerator is not handled.
    return QString();
}

namespace {

// The entry of a problem in its badge's tooltip.
QString entryOf(MachineIssue problem, const Machine &machine, const AppLocalizations &catalogue,
                const MachineBadgeContext &context) {
    switch (problem) {
    case MachineIssue::duplicateSerial:
        return duplicatesEntry(machine, catalogue, context);
    case MachineIssue::temporarySerial:
        return catalogue.applyActualSerial();
    case MachineIssue::locationMissing:
        return catalogue.locationMissing();
    case MachineIssue::typeMissing:
        return catalogue.typeMissing();
    // Deleted records have no longer tooltip text, so the short badge text serves as the entry.
    case MachineIssue::clientDeleted:
    case MachineIssue::locationDeleted:
    case MachineIssue::typeDeleted:
        return machineIssueText(problem, catalogue);
    }
    return QString();
}

QString labelOf(const QList<MachineIssue> &problems, const AppLocalizations &catalogue) {
    QStringList texts;
    for (MachineIssue problem : problems)
        texts.append(machineIssueText(problem, catalogue));
    return badgeLabel(texts);
}

// The short text of the first of the problems that is one of those given; empty when none is.
QString markOf(const QList<MachineIssue> &problems, std::initializer_list<MachineIssue> field,
               const AppLocalizations &catalogue) {
    // The order of problems decides, not that of field. With the present rules at most one can
    // match, since the problems listed for one field exclude each other.
    for (MachineIssue problem : problems) {
        if (std::find(field.begin(), field.end(), problem) != field.end())
            return machineIssueText(problem, catalogue);
    }
    return QString();
}

} // namespace

MachineBadgeEntries machineBadgeEntries(const Machine &machine, const AppLocalizations &catalogue,
                                        const MachineBadgeContext &context) {
    // Each problem gives one entry in the same order, so entries and machineIssues() lists
    // correspond by index. The duplicates entry counts as one although it spans several lines.
    const MachineIssues problems = machineIssues(machine, context);
    MachineBadgeEntries entries;
    for (MachineIssue problem : problems.critical)
        entries.critical.append(entryOf(problem, machine, catalogue, context));
    for (MachineIssue problem : problems.friction)
        entries.friction.append(entryOf(problem, machine, catalogue, context));
    for (MachineIssue problem : problems.comfort)
        entries.comfort.append(entryOf(problem, machine, catalogue, context));
    return entries;
}

MachineBadgeLabels machineBadgeLabels(const Machine &machine, const AppLocalizations &catalogue,
                                      const MachineBadgeContext &context) {
    const MachineIssues problems = machineIssues(machine, context);
    // Filled by position with values of one type, so swapping two of them would still compile and
    // put a label on the wrong badge.
    return {labelOf(problems.critical, catalogue), labelOf(problems.friction, catalogue),
            labelOf(problems.comfort, catalogue)};
}

MachineFieldMarks machineFieldMarks(const Machine &machine, const AppLocalizations &catalogue,
                                    const MachineBadgeContext &context) {
    const MachineIssues problems = machineIssues(machine, context);
    // Serial and client problems share the critical list, hence the filter by field. A field
    // without a problem gets an empty text.
    return {
        .serial = markOf(problems.critical, {MachineIssue::duplicateSerial, MachineIssue::temporarySerial},
                         catalogue),
        .client = markOf(problems.critical, {MachineIssue::clientDeleted}, catalogue),
        .type = markOf(problems.comfort, {MachineIssue::typeMissing, MachineIssue::typeDeleted}, catalogue),
        .location = markOf(problems.friction, {MachineIssue::locationMissing, MachineIssue::locationDeleted},
                           catalogue),
    };
}

MachineProblems machineProblems(const Machine &machine, const QSet<QString> &activeClientIds,
                                const QSet<QString> &activeTypeNames,
                                const QSet<QString> &activeLocationSlugs) {
    // Takes the plain sets instead of a context, so no index of duplicates has to be built. Serial
    // "uid:7", location "site:default" and an active client and type give temporarySerial and
    // noLocation.
    MachineProblems problems;
    switch (getSerialIssue(machine.serialNumber)) {
    case SerialIssue::duplicate:
        problems |= MachineProblem::duplicateSerial;
        break;
    case SerialIssue::temporary:
        problems |= MachineProblem::temporarySerial;
        break;
    case SerialIssue::none:
        break;
    }
    if (hasMachineOrphanedClient(machine, activeClientIds))
        problems |= MachineProblem::unassigned;
    // A missing location and an orphaned one exclude each other: one problem; so for types.
    if (hasMachineFrictionIssues(machine) || hasMachineOrphanedLocation(machine, activeLocationSlugs))
        problems |= MachineProblem::noLocation;
    if (hasMachineComfortIssues(machine) || hasMachineOrphanedType(machine, activeTypeNames))
        problems |= MachineProblem::noType;
    return problems;
}

QString machineProblemId(MachineProblem problem) {
    // These texts do not depend on the language, and machineProblemFromId() compares against them.
    // Each must stay distinct, or the reverse lookup would return the first match.
    switch (problem) {
    case MachineProblem::duplicateSerial:
        return u"duplicateSerial"_s;
    case MachineProblem::temporarySerial:
        return u"temporarySerial"_s;
    case MachineProblem::unassigned:
        return u"unassigned"_s;
    case MachineProblem::noLocation:
        return u"noLocation"_s;
    case MachineProblem::noType:
        return u"noType"_s;
    }
    return {};
}

std::optional<MachineProblem> machineProblemFromId(const QString &id) {
    // Searches through machineProblemId(), so the texts are written in one place only. A new
    // problem must be added to this list too, or its ID could not be read back. Unknown, empty or
    // differently cased IDs give no value.
    for (const MachineProblem problem :
         {MachineProblem::duplicateSerial, MachineProblem::temporarySerial, MachineProblem::unassigned,
          MachineProblem::noLocation, MachineProblem::noType})
        if (machineProblemId(problem) == id)
            return problem;
    return std::nullopt;
}

QString machineProblemText(MachineProblem problem, const AppLocalizations &catalogue) {
    switch (problem) {
    case MachineProblem::duplicateSerial:
        return catalogue.problemDuplicateSerial();
    case MachineProblem::temporarySerial:
        return catalogue.problemTemporarySerial();
    case MachineProblem::unassigned:
        return catalogue.problemUnassigned();
    // One text covers both a missing and a deleted location, which machineIssueText() tells apart;
    // the same holds for noType.
    case MachineProblem::noLocation:
        return catalogue.problemNoLocation();
    case MachineProblem::noType:
        return catalogue.problemNoType();
    }
    return {};
}
