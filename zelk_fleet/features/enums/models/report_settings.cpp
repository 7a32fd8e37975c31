/*
 * Turns JSON records into plain structs: obligatory members are read with the throwing accessors,
 * optional ones get their default here, so users of the structs handle no optionals.
 */
#include "features/enums/models/report_settings.h"

#include "core/records/record_reader.h"

Technician Technician::fromJson(const RecordReader &json) {
    return Technician{
        .technicianId = json.optionalText(u"technician_id").value_or(QString()),
        .name = json.text(u"name"),
    };
}

EmployeeReportSettings EmployeeReportSettings::fromJson(const RecordReader &json) {
    return EmployeeReportSettings{
        .employeeId = json.text(u"employee_id"),
        .sendReportToClient = json.optionalBoolean(u"send_report_to_client").value_or(false),
    };
}
