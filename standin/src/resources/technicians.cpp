/*
 * Lists technicians and keeps one send_report_to_client flag per employee. A flag's employee_id is
 * checked against technician_id before it is stored. The settings list returns only rows present
 * in report_settings, so a technician without one does not appear there.
 */
#include "resources/technicians.h"

#include "http/json_body.h"
#include "http/router.h"
#include "storage/database.h"

#include <QSqlQuery>

using namespace Qt::StringLiterals;

namespace zelk::standin {

void addTechnicianRoutes(Router &router, Database &db) {
    router.add(HttpMethod::Get, u"admin/technicians"_s, [&db](const HttpRequest &, const Router::Params &) {
        QJsonArray technicians;
        QSqlQuery q = db.run(u"SELECT technician_id, name FROM technicians ORDER BY rowid"_s);
        while (q.next())
            technicians.append(
                QJsonObject{{u"technician_id"_s, q.value(0).toString()}, {u"name"_s, q.value(1).toString()}});
        // The answer is a bare array, unlike the settings list below, which is wrapped in an
        // object.
        return HttpResponse::json(200, technicians);
    });

    router.add(HttpMethod::Get, u"admin/employee-report-settings"_s,
               [&db](const HttpRequest &, const Router::Params &) {
                   QJsonArray settings;
                   QSqlQuery q = db.run(
                       u"SELECT employee_id, send_report_to_client FROM report_settings ORDER BY rowid"_s);
                   while (q.next()) {
                       // The flag is stored as an integer; any value other than 0 reads as true.
                       settings.append(QJsonObject{{u"employee_id"_s, q.value(0).toString()},
                                                   {u"send_report_to_client"_s, q.value(1).toInt() != 0}});
                   }
                   return HttpResponse::json(200, QJsonObject{{u"settings"_s, settings}});
               });

    router.add(
        HttpMethod::Put, u"admin/employee-report-settings/{}"_s,
        [&db](const HttpRequest &request, const Router::Params &p) {
            const QString &employeeId = p[0];
            // This check comes before the body is parsed, so an unknown employee gets 404 even
            // when the body is bad.
            if (!db.exists(u"SELECT 1 FROM technicians WHERE technician_id = ?"_s, {employeeId}))
                throw HttpError(404, u"Technician not found"_s);
            const JsonBody body(request, {u"send_report_to_client"_s});
            const bool send = body.requiredBool(u"send_report_to_client"_s);
            db.write([&] {
                // The first PUT inserts a row and later ones overwrite its flag, so repeating a
                // request leaves the same state. The conflict clause needs a unique constraint on
                // employee_id. An updated row keeps its rowid and so its place in the list.
                db.run(
                    u"INSERT INTO report_settings(employee_id, send_report_to_client) VALUES(?, ?) "
                    u"ON CONFLICT(employee_id) DO UPDATE SET send_report_to_client = excluded.send_report_to_client"_s,
                    {employeeId, send ? 1 : 0});
            });
            return HttpResponse::json(
                200, QJsonObject{{u"employee_id"_s, employeeId}, {u"send_report_to_client"_s, send}});
        });
}

} // namespace zelk::standin
