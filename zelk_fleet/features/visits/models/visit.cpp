/*
 * Converts between the server's JSON and the visit types, and turns a filter into query
 * parameters. Reading is strict about the fields a visit cannot do without and lenient about the
 * rest, while writing leaves out empty filters.
 */
#include "features/visits/models/visit.h"

#include "core/records/record_reader.h"

using namespace Qt::StringLiterals;

// An empty name counts as absent, so a name of "" with a location of "S4" shows "S4".
QString Visit::displaySiteLocation() const {
    if (siteLocationName && !siteLocationName->isEmpty())
        return *siteLocationName;
    if (siteLocation && !siteLocation->isEmpty())
        return *siteLocation;
    return u"-"_s;
}

// Fields read with text() are required; those read with optionalText() keep absence as nullopt.
// The customer name is the exception: absence becomes an empty string, so callers cannot tell the
// two apart. The initialisers must stay in the order in which the struct declares its members.
Visit Visit::fromJson(const RecordReader &json) {
    return Visit{
        .id = json.text(u"id"),
        .visitDate = json.text(u"visit_date"),
        .customerId = json.text(u"customer_id"),
        .customerName = json.optionalText(u"customer_name").value_or(QString()),
        .machineSerialNumber = json.text(u"machine_serial_number"),
        .machineTypeId = json.optionalText(u"machine_type_id"),
        .machineTypeName = json.optionalText(u"machine_type_name"),
        .siteLocation = json.optionalText(u"site_location"),
        .siteLocationName = json.optionalText(u"site_location_name"),
        .technicianName = json.text(u"technician_name"),
        .interventionType = json.text(u"intervention_type"),
        .remarks = json.optionalText(u"remarks"),
        .customerSignatory = json.optionalText(u"customer_signatory"),
        .reportPath = json.optionalText(u"report_path"),
        .receivedAt = json.optionalText(u"received_at"),
    };
}

VisitsListResponse VisitsListResponse::fromJson(const RecordReader &json) {
    return VisitsListResponse{
        .visits = json.recordList<Visit>(u"visits"),
        .total = json.optionalInteger(u"total").value_or(0),
        .limit = json.optionalInteger(u"limit"),
        .offset = json.optionalInteger(u"offset"),
    };
}

VisitQueryParams VisitsFilter::toQueryParams() const {
    VisitQueryParams params;
    // Skips empty values as well as absent ones, so a cleared filter does not ask for records
    // whose field is "".
    const auto add = [&params](const char16_t *name, const std::optional<QString> &value) {
        if (value && !value->isEmpty())
            params.emplace_back(QString::fromUtf16(name), *value);
    };
    add(u"customer_id", customerId);
    add(u"machine_serial", machineSerial);
    add(u"from_date", fromDate);
    add(u"to_date", toDate);
    add(u"technician", technician);
    add(u"intervention_type", interventionType);
    // The paging values bypass add, so the first page still sends offset=0.
    params.emplace_back(u"limit"_s, QString::number(limit));
    params.emplace_back(u"offset"_s, QString::number(offset));
    return params;
}
