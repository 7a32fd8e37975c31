/*
 * Builds the export's rows from machines, lookup tables and texts fetched beforehand.
 * MachineExportTexts::of() collects the headers and one text per issue, and machineExportTable()
 * then needs no catalogue. Every machine passed in gives exactly one row, deleted or not, so any
 * filtering and sorting must be done before the call.
 */
#include "features/machines/controllers/machine_export.h"

#include "features/machines/widgets/machine_completion_rules.h"
#include "l10n/app_localizations.h"

using namespace Qt::StringLiterals;

MachineExportTexts MachineExportTexts::of(const AppLocalizations &catalogue) {
    // The order of these seven headers must match the order of the cells in each row of
    // machineExportTable(), since nothing else ties a header to its column.
    MachineExportTexts texts{.headers = {catalogue.serialNumber(), catalogue.columnPendingSerial(),
                                         u"Client"_s, catalogue.sortCustomerId(), u"Type"_s,
                                         catalogue.locationLabel(), catalogue.sortProblems()}};
    // The enum value is the index into issues, so a further MachineIssue needs an entry here and a
    // larger array; at() throws std::out_of_range for an index above 6.
    for (const MachineIssue issue :
         {MachineIssue::duplicateSerial, MachineIssue::temporarySerial, MachineIssue::clientDeleted,
          MachineIssue::locationMissing, MachineIssue::locationDeleted, MachineIssue::typeMissing,
          MachineIssue::typeDeleted})
        texts.issues.at(size_t(issue)) = machineIssueText(issue, catalogue);
    return texts;
}

ExportTable machineExportTable(const std::vector<Machine> &machines, const MachineListModel::Lookups &lookups,
                               const MachineExportTexts &texts) {
    ExportTable table{.sheetName = u"Machines"_s, .headers = texts.headers};
    table.rows.reserve(qsizetype(machines.size()));
    QStringList problems;
    for (const Machine &machine : machines) {
        problems.clear();
        // Without a badge context the problems cell stays empty, which then does not mean that the
        // machine has none.
        if (lookups.badges) {
            const MachineIssues issues = machineIssues(machine, *lookups.badges);
            for (const QList<MachineIssue> *level : {&issues.critical, &issues.friction, &issues.comfort}) {
                for (const MachineIssue issue : *level)
                    problems.append(texts.issues.at(size_t(issue)));
            }
        }
        // An unknown customer ID still fills its own cell. A location slug without a name falls
        // back to itself, so a slug "-" with no entry becomes "-" and is cleared by the
        // placeholder test below.
        const QString customerId = machine.customerId.value_or(QString());
        QString location;
        if (machine.siteLocation)
            location = lookups.locationNames.value(*machine.siteLocation, *machine.siteLocation);
        // The placeholder's name, left out of the row as the list leaves it out.
        if (location == u"-"_s)
            location.clear();
        table.rows.push_back({machine.serialNumber, machine.pendingSerial.value_or(QString()),
                              lookups.clientNames.value(customerId), customerId,
                              machine.machineTypeName.value_or(QString()), location, problems.join(u", "_s)});
    }
    return table;
}
