/*
 * Builds what the loopback server answers: fixed client and machine exports, and visit pages put
 * together as JSON text. A row goes through visitJson() for its own object, and pageJson() strings
 * those objects together with a total. The customer ids and serial numbers of the default rows
 * match the two exports, so a change to one set has to follow in the other.
 */
#pragma once
// What the visit screens' tests serve from their loopback main server: two clients, their
// machines, and pages of visits built per request.

#include "test_server.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QUrlQuery>

namespace VisitData {

inline const QByteArray clientsPath = "/api/clients/export";
inline const QByteArray machinesPath = "/api/machines/export";
inline const QByteArray visitsPath = "/api/visits";
// The closing slash keeps the bare list path from matching this prefix.
inline const QByteArray reportPrefix = "/api/visits/";

inline const QByteArray clientsJson = R"({"clients":[
  {"customer_id":"C1","name":"Café du Port"},
  {"customer_id":"C2","name":"Bistro 21"}
]})";

// SN-101 has no machine_type_name, so the export also holds a machine with that member absent.
inline const QByteArray machinesJson = R"({"machines":[
  {"serial_number":"SN-100","customer_id":"C1","machine_type_name":"Espresso"},
  {"serial_number":"SN-200","customer_id":"C2","machine_type_name":"Grinder"},
  {"serial_number":"SN-101","customer_id":"C1"}
]})";

// The bytes a report download answers with.
inline const QByteArray pdfBytes = "%PDF-1.4\n% a visit report\n%%EOF\n";

// One visit as plain text. Values are put into the JSON unescaped, so a quote or backslash in a
// row must already be written as JSON needs it.
struct VisitRow {
    VisitRow(const char *id_, const char *date_, const char *customerId_, const char *customerName_,
             const char *serial_, const char *technician_, const char *type_, const char *reportPath_,
             const char *extra_)
        : id(QString::fromUtf8(id_))
        , date(QString::fromUtf8(date_))
        , customerId(QString::fromUtf8(customerId_))
        , customerName(QString::fromUtf8(customerName_))
        , serial(QString::fromUtf8(serial_))
        , technician(QString::fromUtf8(technician_))
        , type(QString::fromUtf8(type_))
        , reportPath(QString::fromUtf8(reportPath_))
        , extra(QString::fromUtf8(extra_)) {}

    QString id;
    QString date;
    QString customerId;
    QString customerName;
    QString serial;
    QString technician;
    QString type;
    QString reportPath; // "" for none
    QString extra;      // more members, written as they are (",\"remarks\":\"...\"")
};

// v2 has neither report path nor extra, so its object closes right after intervention_type; v1
// gains report_path and then its extra members.
inline QByteArray visitJson(const VisitRow &v) {
    // The single arg() call fills all seven places in one pass, so a value that contains "%1" is
    // not substituted again.
    QString json =
        QStringLiteral(R"({"id":"%1","visit_date":"%2","customer_id":"%3","customer_name":"%4",)"
                       R"("machine_serial_number":"%5","technician_name":"%6","intervention_type":"%7")")
            .arg(v.id, v.date, v.customerId, v.customerName, v.serial, v.technician, v.type);
    if (!v.reportPath.isEmpty())
        json += QStringLiteral(R"(,"report_path":"%1")").arg(v.reportPath);
    // The text so far ends without a comma, so a non-empty extra must begin with one.
    json += v.extra + u'}';
    return json.toUtf8();
}

// total is independent of the number of rows, so a page can announce more visits than it carries.
// An empty list with total 0 gives {"visits":[],"total":0}.
inline QByteArray pageJson(const QList<VisitRow> &visits, int total) {
    QByteArray json = R"({"visits":[)";
    for (qsizetype i = 0; i < visits.size(); ++i)
        json += (i ? "," : "") + visitJson(visits[i]);
    json += "],\"total\":" + QByteArray::number(total) + '}';
    return json;
}

// The default page: a report of two visits of C1, a single visit of C2, and a visit of C1
// without report.
inline const QList<VisitRow> defaultVisits{
    {"v1", "2025-03-14T09:05:00", "C1", "Café du Port", "SN-100", "Zoé", "Repair", "reports/v1.pdf",
     R"(,"machine_type_name":"Espresso","site_location_name":"Bar","remarks":"Descaled")"},
    {"v2", "2025-03-14T09:05:00", "C1", "Café du Port", "SN-101", "Adam", "Maintenance", "", ""},
    {"v3", "2025-03-13T15:30:00", "C2", "Bistro 21", "SN-200", "Adam", "Installation", "reports/v3.pdf",
     R"(,"customer_signatory":"J. Martin","machine_type_name":"Grinder")"},
    {"v4", "2025-03-12T08:00:00", "C1", "Café du Port", "SN-100", "", "Repair", "", ""},
};

inline QUrlQuery queryOf(const TestServer::Request &request) {
    return QUrlQuery(QString::fromUtf8(request.query()));
}

} // namespace VisitData
