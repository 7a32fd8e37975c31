#pragma once
// The visit history as a spreadsheet table: one row per report (the visits grouped as the list
// groups them, groupVisits), in the server's order, with its visit date and time as a date cell
// (the fields the list shows), the client, the serial numbers of its machines and its
// technician, its intervention types (distinct, in order of first appearance) and whether it has
// a report. A date that does not parse is written as the text the server sent.
//
// The texts are taken from the catalogue on the window's thread (VisitExportTexts::of); the table
// is then made on the worker thread from plain values (ListExport).

#include "core/export/table_export.h"
#include "features/visits/models/visit.h"

#include <QString>
#include <QStringList>

#include <vector>

class AppLocalizations;

struct VisitExportTexts {
    QString sheetName;
    QStringList headers;
    QString yes;
    QString no;

    static VisitExportTexts of(const AppLocalizations &catalogue);
};

ExportTable visitExportTable(const std::vector<Visit> &visits, const VisitExportTexts &texts);
