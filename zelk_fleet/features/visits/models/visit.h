#pragma once
// A technician's visit of one machine as the main server keeps it, one page of a filtered
// visit list, and the query that asks for such a page.
//
// Visits are only read here. Every value is kept as received: the visit date stays text and
// is parsed only where it is shown (visit_dates.h).

#include "core/records/record_reader.h"
#include "net/json_value.h"

#include <QString>

#include <optional>
#include <utility>
#include <vector>

struct Visit {
    QString id;
    QString visitDate;    // ISO 8601 date-time text, kept verbatim
    QString customerId;   // the client's customer ID
    QString customerName; // missing or null: empty
    QString machineSerialNumber;
    std::optional<QString> machineTypeId; // carried, never shown
    std::optional<QString> machineTypeName;
    // A reference to the site location, shown only when no site location name is given.
    std::optional<QString> siteLocation;
    std::optional<QString> siteLocationName;
    QString technicianName;
    QString interventionType; // as the technician recorded it
    std::optional<QString> remarks;
    std::optional<QString> customerSignatory;
    // Only whether it is present and not empty matters: the report is fetched by visit id.
    std::optional<QString> reportPath;
    std::optional<QString> receivedAt; // carried, never shown

    bool hasReport() const { return reportPath && !reportPath->isEmpty(); }
    // The site location name when not empty, else the site location when not empty, else "-".
    QString displaySiteLocation() const;

    // id, visit_date, customer_id, machine_serial_number, technician_name and
    // intervention_type must be texts; every other member may be missing or null. Throws
    // JsonTypeError for a missing or null required member, or any member of another JSON type
    // than text; the whole page fails with it.
    static Visit fromJson(const RecordReader &json);

    friend bool operator==(const Visit &, const Visit &) = default;
};

// One page of the visits that match a filter.
struct VisitsListResponse {
    std::vector<Visit> visits; // in the server's order; missing or null: none
    qint64 total = 0;          // matching visits on all pages; missing or null: 0
    std::optional<qint64> limit;
    std::optional<qint64> offset;

    // "visits" must be an array of objects, "total", "limit" and "offset" integers when
    // present; anything else throws and no partial page is returned.
    static VisitsListResponse fromJson(const RecordReader &json);

    friend bool operator==(const VisitsListResponse &, const VisitsListResponse &) = default;
};

// Query parameters in the order they are sent: (name, value).
using VisitQueryParams = std::vector<std::pair<QString, QString>>;

// The query of one visits page. Texts are sent exactly as given: the caller trims them and
// writes the dates as YYYY-MM-DD.
struct VisitsFilter {
    std::optional<QString> customerId;
    std::optional<QString> machineSerial;
    std::optional<QString> fromDate;
    std::optional<QString> toDate;
    std::optional<QString> technician;
    std::optional<QString> interventionType;
    int limit = 20;
    int offset = 0;

    // customer_id, machine_serial, from_date, to_date, technician, intervention_type, each only
    // when present and not empty; then limit and offset, always, in decimal.
    VisitQueryParams toQueryParams() const;

    friend bool operator==(const VisitsFilter &, const VisitsFilter &) = default;
};
