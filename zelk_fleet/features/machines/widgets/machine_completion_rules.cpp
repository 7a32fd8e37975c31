#include "features/machines/widgets/machine_completion_rules.h"

#include "l10n/app_localizations.h"
#include "utils/id_generator.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

const QString defaultType = u"type:default"_s;
const QString defaultLocation = u"site:default"_s;

bool isUnset(const std::optional<QString> &value, const QString &placeholder) {
    return !value || value->isEmpty() || *value == placeholder;
}

bool isOrphaned(const std::optional<QString> &value, const QString &placeholder,
                const QSet<QString> &active) {
    return !isUnset(value, placeholder) && !active.isEmpty() && !active.contains(*value);
}

bool locationMissing(const Machine &machine) {
    return isUnset(machine.siteLocation, defaultLocation);
}

bool typeMissing(const Machine &machine) {
    return isUnset(machine.machineTypeName, defaultType);
}

} // namespace

SerialIssue getSerialIssue(const QString &serial) {
    if (isTemporarySerial(serial))
        return SerialIssue::temporary;
    if (serial.contains(u':'))
        return SerialIssue::duplicate;
    return SerialIssue::none;
}

bool hasMachineOrphanedClient(const Machine &machine, const QSet<QString> &activeClientIds) {
    return machine.customerId && !machine.customerId->isEmpty() && !activeClientIds.isEmpty() &&
           !activeClientIds.contains(*machine.customerId);
}

bool hasMachineOrphanedType(const Machine &machine, const QSet<QString> &activeTypeNames) {
    return isOrphaned(machine.machineTypeName, defaultType, activeTypeNames);
}

bool hasMachineOrphanedLocation(const Machine &machine, const QSet<QString> &activeLocationSlugs) {
    return isOrphaned(machine.siteLocation, defaultLocation, activeLocationSlugs);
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
        if (!machine.isDeleted() && getSerialIssue(machine.serialNumber) == SerialIssue::duplicate)
            m_byBaseSerial.insert(baseSerial(machine.serialNumber), {});
    }
    if (m_byBaseSerial.isEmpty())
        return;
    for (const Machine &machine : machines) {
        if (machine.isDeleted())
            continue;
        const auto found = m_byBaseSerial.find(baseSerial(machine.serialNumber));
        if (found != m_byBaseSerial.end())
            found->append(DuplicateMachine{machine.serialNumber, machine.machineTypeName.value_or(QString()),
                                           machine.customerId.value_or(QString())});
    }
}

QList<DuplicateMachine> MachineBadgeContext::machinesWithBaseSerial(const QString &baseSerial) const {
    return m_byBaseSerial.value(baseSerial);
}

QSet<QString> MachineBadgeContext::activeClientIdsOf(const std::vector<Client> &clients) {
    QSet<QString> ids;
    ids.reserve(qsizetype(clients.size()));
    for (const Client &client : clients) {
        if (!client.isDeleted())
            ids.insert(client.customerId);
    }
    return ids;
}

QSet<QString> MachineBadgeContext::activeLocationSlugsOf(const std::vector<SiteLocation> &locations) {
    QSet<QString> slugs;
    slugs.reserve(qsizetype(locations.size()));
    for (const SiteLocation &location : locations) {
        if (!location.isDeleted())
            slugs.insert(location.slug);
    }
    return slugs;
}

QHash<QString, QString> MachineBadgeContext::clientNamesOf(const std::vector<Client> &clients) {
    QHash<QString, QString> names;
    names.reserve(qsizetype(clients.size()));
    for (const Client &client : clients)
        names.insert(client.customerId, client.name);
    return names;
}

bool machineHasBadges(const Machine &machine, const MachineBadgeContext &context) {
    return getSerialIssue(machine.serialNumber) != SerialIssue::none ||
           hasMachineOrphanedClient(machine, context.activeClientIds()) || locationMissing(machine) ||
           hasMachineOrphanedLocation(machine, context.activeLocationSlugs()) || typeMissing(machine) ||
           hasMachineOrphanedType(machine, context.activeTypeNames());
}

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

QString duplicatesEntry(const Machine &machine, const AppLocalizations &catalogue,
                        const MachineBadgeContext &context) {
    QStringList descriptions;
    for (const DuplicateMachine &other : context.machinesWithBaseSerial(baseSerial(machine.serialNumber))) {
        if (other.serialNumber == machine.serialNumber)
            continue;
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
    descriptions.prepend(catalogue.duplicatesHeading());
    return descriptions.join(u'\n');
}

MachineBadgeEntries machineBadgeEntries(const Machine &machine, const AppLocalizations &catalogue,
                                        const MachineBadgeContext &context) {
    MachineBadgeEntries entries;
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

    entries.friction = getMachineFrictionIssues(machine, catalogue);
    if (hasMachineOrphanedLocation(machine, context.activeLocationSlugs()))
        entries.friction.append(catalogue.badgeLocationDeleted());

    entries.comfort = getMachineComfortIssues(machine, catalogue);
    if (hasMachineOrphanedType(machine, context.activeTypeNames()))
        entries.comfort.append(catalogue.badgeTypeDeleted());
    return entries;
}
