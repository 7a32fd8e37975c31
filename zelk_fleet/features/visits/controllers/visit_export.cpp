/*
 * Turns visits into the table of a spreadsheet export. The column titles and fixed words are first
 * read from the catalogue into plain texts; the table is then built from those and the visits
 * alone, with one row for each group that groupVisits returns.
 */
#include "features/visits/controllers/visit_export.h"

#include "features/visits/models/visit_dates.h"
#include "features/visits/models/visit_group.h"
#include "l10n/app_localizations.h"

using namespace Qt::StringLiterals;

VisitExportTexts VisitExportTexts::of(const AppLocalizations &catalogue) {
    // The order of the titles is the order of the cells in each row of visitExportTable: a column
    // added or moved here must change there too.
    return {.sheetName = catalogue.visitsFileName(),
            .headers = {catalogue.columnDateTime(), u"Client"_s, catalogue.columnSerialNumbers(),
                        catalogue.technician(), catalogue.columnInterventionTypes(),
                        catalogue.columnReport()},
            .yes = catalogue.yes(),
            .no = catalogue.no()};
}

ExportTable visitExportTable(const std::vector<Visit> &visits, const VisitExportTexts &texts) {
    ExportTable table{.sheetName = texts.sheetName, .headers = texts.headers};
    const std::vector<VisitGroup> groups = groupVisits(visits);
    table.rows.reserve(qsizetype(groups.size()));
    for (const VisitGroup &group : groups) {
        // Every visit adds its serial number, repeats included, while a type is added once: visits
        // of types A, B, A give "A, B".
        QStringList serials;
        QStringList types;
        for (const Visit &visit : group.visits()) {
            serials.append(visit.machineSerialNumber);
            if (!types.contains(visit.interventionType))
                types.append(visit.interventionType);
        }
        // The fields as the list shows them, as a local date and time.
        ExportCell date(group.visitDate());
        if (const std::optional<VisitDateFields> fields = parseVisitDate(group.visitDate()))
            date = QDateTime(fields->date, fields->time);
        table.rows.push_back({date, group.customerName(), serials.join(u", "_s), group.technicianName(),
                              types.join(u", "_s), group.hasReport() ? texts.yes : texts.no});
    }
    return table;
}
