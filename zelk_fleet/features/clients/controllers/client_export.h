#pragma once
// The clients list as a spreadsheet table: one row per shown client, in the list's order, with
// its name, customer ID, e-mail, phone, address, latitude and longitude (numbers) and problems
// (the short texts of its badges, joined by ", ").
//
// The texts are taken from the catalogue on the window's thread (ClientExportTexts::of); the
// table is then made on the worker thread from plain values (ListExport).

#include "core/export/table_export.h"
#include "features/clients/models/client.h"

#include <QString>
#include <QStringList>

#include <array>
#include <vector>

class AppLocalizations;

struct ClientExportTexts {
    QStringList headers;
    // The short text of each ClientIssue, by its value.
    std::array<QString, 3> issues;

    static ClientExportTexts of(const AppLocalizations &catalogue);
};

ExportTable clientExportTable(const std::vector<Client> &clients, const ClientExportTexts &texts);
