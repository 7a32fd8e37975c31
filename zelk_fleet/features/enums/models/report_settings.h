#pragma once
// The technicians whose visit reports the server may send to clients, and the setting of each:
// whether it sends them. Technicians are managed elsewhere; they are only read here.

#include "core/records/record_reader.h"
#include "net/json_value.h"

#include <QString>

struct Technician {
    QString technicianId; // the empty text when absent or null
    QString name;

    // Throws JsonTypeError for a missing or null name, or a member of the wrong JSON type.
    static Technician fromJson(const RecordReader &json);

    friend bool operator==(const Technician &, const Technician &) = default;
};

struct EmployeeReportSettings {
    QString employeeId; // the technician id the setting applies to
    bool sendReportToClient = false; // false when absent or null

    // Throws JsonTypeError for a missing or null employee id, or a member of the wrong JSON
    // type (a number as id, a text as the boolean).
    static EmployeeReportSettings fromJson(const RecordReader &json);

    friend bool operator==(const EmployeeReportSettings &, const EmployeeReportSettings &) = default;
};
