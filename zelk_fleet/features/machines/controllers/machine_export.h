#pragma once
// The machines list as a spreadsheet table: one row per shown machine, in the list's order, with
// its serial, pending serial, client name and ID, type, location name and problems (the short
// texts of its badges, joined by ", ").
//
// The texts are taken from the catalogue on the window's thread (MachineExportTexts::of); the
// table is then made on the worker thread from plain values (ListExport).

#include "core/export/table_export.h"
#include "features/machines/controllers/machine_list_model.h"
#include "features/machines/models/machine.h"

#include <QString>
#include <QStringList>

#include <array>
#include <vector>

class AppLocalizations;

struct MachineExportTexts {
    QStringList headers;
    // The short text of each MachineIssue, by its value.
    std::array<QString, 7> issues;

    static MachineExportTexts of(const AppLocalizations &catalogue);
};

// The client's name is empty when no client of the machine's customer ID is known; the location's
// name is empty without location, or the slug when no site location has it.
ExportTable machineExportTable(const std::vector<Machine> &machines, const MachineListModel::Lookups &lookups,
                               const MachineExportTexts &texts);
