/*
 * Lists visits with filters and paging, renders a submission's report as PDF, and inserts visits
 * through a reusable statement. Rows are read and written by column position, with VisitColumns as
 * the common order. The list handler checks the whole query string before touching the database.
 * Reports are rendered from the rows on request; the stored report path only tells whether one is
 * available and supplies the download name.
 */
#include "resources/visits.h"

#include "http/router.h"
#include "reports/visit_report_pdf.h"
#include "resources/resource_context.h"
#include "storage/database.h"

#include <QDate>
#include <QRegularExpression>
#include <QSqlQuery>

using namespace Qt::StringLiterals;

namespace zelk::standin {

namespace {

constexpr int DefaultPageSize = 20;
constexpr int MaxPageSize = 1000;

// The order is a contract: a new column also needs a key and a higher loop bound in visitJson, a
// field in visitRecord, a placeholder in Prepared and a value in VisitWriter::insert.
const QString VisitColumns =
    u"id, visit_date, customer_id, customer_name, machine_serial_number, machine_type_id, machine_type_name, "
    u"site_location, site_location_name, technician_name, intervention_type, remarks, customer_signatory, "
    u"report_path, received_at"_s;

QJsonObject visitJson(const QSqlQuery &q) {
    static const char16_t *const keys[] = {
        u"id",
        u"visit_date",
        u"customer_id",
        u"customer_name",
        u"machine_serial_number",
        u"machine_type_id",
        u"machine_type_name",
        u"site_location",
        u"site_location_name",
        u"technician_name",
        u"intervention_type",
        u"remarks",
        u"customer_signatory",
        u"report_path",
        u"received_at",
    };
    QJsonObject visit;
    for (int i = 0; i < 15; ++i)
        visit.insert(QString::fromUtf16(keys[i]), wire::text(q.value(i)));
    return visit;
}

// The record is filled by position, so the fields of VisitRecord must be declared in the order of
// VisitColumns. SQL NULL becomes an empty string, which visitReport relies on when it tests the
// report path.
VisitRecord visitRecord(const QSqlQuery &q) {
    auto v = [&q](int i) { return q.value(i).toString(); };
    return VisitRecord{v(0), v(1), v(2),  v(3),  v(4),  v(5),  v(6), v(7),
                       v(8), v(9), v(10), v(11), v(12), v(13), v(14)};
}

// A missing or empty parameter gives the fallback, which is not checked against the range.
int pageNumber(const std::optional<QString> &text, const QString &name, int fallback, int min, int max) {
    if (!text || text->isEmpty())
        return fallback;
    // Allowing digits only rules out signs. Ten digits reach at most 9999999999, which fits a
    // qlonglong, so the range check sees the true value before it is narrowed to int.
    static const QRegularExpression digits(u"^[0-9]{1,10}$"_s);
    bool ok = false;
    const qlonglong value = digits.match(*text).hasMatch() ? text->toLongLong(&ok) : 0;
    if (!ok || value < min || value > max)
        throw HttpError(400, u"Query parameter '"_s + name + u"' must be an integer from "_s +
                                 QString::number(min) + u" to "_s + QString::number(max));
    return int(value);
}

QString calendarDate(const QString &text, const QString &name) {
    // The pattern fixes the width and zero padding that the text comparison in listVisits needs;
    // QDate then refuses impossible days such as 2023-02-30.
    static const QRegularExpression shape(u"^[0-9]{4}-[0-9]{2}-[0-9]{2}$"_s);
    if (!shape.match(text).hasMatch() || !QDate::fromString(text, Qt::ISODate).isValid())
        throw HttpError(400, u"Query parameter '"_s + name + u"' must be a date YYYY-MM-DD"_s);
    return text;
}

QString likePattern(const QString &text) {
    QString escaped = text;
    // The backslash must be escaped first, or the ones added for % and _ would be doubled. For
    // example, 5%_a becomes 5\%\_a and is then wrapped as %5\%\_a%, matching that text anywhere in
    // the column.
    escaped.replace(u"\\"_s, u"\\\\"_s).replace(u"%"_s, u"\\%"_s).replace(u"_"_s, u"\\_"_s);
    return u"%"_s + escaped + u"%"_s;
}

HttpResponse listVisits(Database &db, const HttpRequest &request) {
    static const QStringList known = {u"customer_id"_s, u"machine_serial"_s,    u"from_date"_s, u"to_date"_s,
                                      u"technician"_s,  u"intervention_type"_s, u"limit"_s,     u"offset"_s};
    QStringList seen;
    // An unknown key is refused so that a misspelt filter does not quietly return an unfiltered
    // list. A repeated key is refused because only one value per name is used below.
    for (const auto &[key, value] : request.query) {
        if (!known.contains(key))
            throw HttpError(400, u"Unknown query parameter: "_s + key);
        if (seen.contains(key))
            throw HttpError(400, u"Query parameter given twice: "_s + key);
        seen.append(key);
    }
    auto param = [&request](const QString &name) -> QString {
        return request.queryValue(name).value_or(QString());
    };

    // Conditions and values grow in step, one of each per filter: the placeholders are bound by
    // position, so the two lists must keep the same order.
    QStringList where;
    QVariantList bindings;
    if (!param(u"customer_id"_s).isEmpty()) {
        where.append(u"customer_id = ?"_s);
        bindings.append(param(u"customer_id"_s));
    }
    if (!param(u"machine_serial"_s).isEmpty()) {
        where.append(u"machine_serial_number LIKE ? ESCAPE '\\'"_s);
        bindings.append(likePattern(param(u"machine_serial"_s)));
    }
    // Only the first ten characters are compared, so a time of day does not matter. A visit at
    // 2024-05-31T16:00 is still within to_date=2024-05-31, whereas its full text would sort after
    // that date.
    if (!param(u"from_date"_s).isEmpty()) {
        where.append(u"substr(visit_date, 1, 10) >= ?"_s);
        bindings.append(calendarDate(param(u"from_date"_s), u"from_date"_s));
    }
    if (!param(u"to_date"_s).isEmpty()) {
        where.append(u"substr(visit_date, 1, 10) <= ?"_s);
        bindings.append(calendarDate(param(u"to_date"_s), u"to_date"_s));
    }
    if (!param(u"technician"_s).isEmpty()) {
        where.append(u"technician_name LIKE ? ESCAPE '\\'"_s);
        bindings.append(likePattern(param(u"technician"_s)));
    }
    if (!param(u"intervention_type"_s).isEmpty()) {
        where.append(u"intervention_type = ?"_s);
        bindings.append(param(u"intervention_type"_s));
    }
    // A limit of 0 is refused, while an offset of 0 is the normal first page.
    const int limit = pageNumber(request.queryValue(u"limit"_s), u"limit"_s, DefaultPageSize, 1, MaxPageSize);
    const int offset = pageNumber(request.queryValue(u"offset"_s), u"offset"_s, 0, 0, 1000000000);

    const QString filter = where.isEmpty() ? QString() : u" WHERE "_s + where.join(u" AND "_s);
    // The total ignores paging: with 45 matches, limit 20 and offset 40, the answer holds 5 visits
    // and a total of 45.
    const qlonglong total = db.scalar(u"SELECT COUNT(*) FROM visits"_s + filter, bindings).toLongLong();
    // The count has no placeholders for limit and offset, so they go into a copy, last, as the
    // page query expects.
    QVariantList pageBindings = bindings;
    pageBindings << limit << offset;
    // Visits of one submission (same client, same date-time) stay next to each other.
    QSqlQuery q = db.run(u"SELECT "_s + VisitColumns + u" FROM visits"_s + filter +
                             u" ORDER BY visit_date DESC, customer_id, id LIMIT ? OFFSET ?"_s,
                         pageBindings);
    QJsonArray visits;
    while (q.next())
        visits.append(visitJson(q));
    return HttpResponse::json(200, QJsonObject{
                                       {u"visits"_s, visits},
                                       {u"total"_s, total},
                                       {u"limit"_s, limit},
                                       {u"offset"_s, offset},
                                   });
}

HttpResponse visitReport(Database &db, const QString &visitId) {
    QSqlQuery q = db.run(u"SELECT "_s + VisitColumns + u" FROM visits WHERE id = ?"_s, {visitId});
    if (!q.next())
        throw HttpError(404, u"Visit not found"_s);
    const VisitRecord first = visitRecord(q);
    // The row has been copied into first, so the statement can be released before the next queries
    // run.
    q.finish();
    // A visit with no report path gets 404 like an unknown visit, but with its own text.
    if (first.reportPath.isEmpty())
        throw HttpError(404, u"No report is available for this visit"_s);

    // The report covers the whole submission: every visit of that client at that date-time.
    QList<VisitRecord> submission;
    // The date-time is matched as the exact stored text, so the group includes the requested visit
    // itself.
    QSqlQuery group = db.run(u"SELECT "_s + VisitColumns +
                                 u" FROM visits WHERE customer_id = ? AND visit_date = ? ORDER BY id"_s,
                             {first.customerId, first.visitDate});
    while (group.next())
        submission.append(visitRecord(group));

    CompanyHeader company;
    QSqlQuery c = db.run(u"SELECT name, email, logo FROM company WHERE id = 1"_s);
    // Without a company row the header keeps its default values and the report is still rendered.
    if (c.next())
        company = {c.value(0).toString(), c.value(1).toString(), c.value(2).toString()};

    HttpResponse response =
        HttpResponse::bytes(200, renderVisitReport(company, submission), "application/pdf");
    // Takes the part after the last slash: "a/b/x.pdf" gives "x.pdf". A path ending in a slash
    // gives nothing, and the header is then left out.
    const QString fileName = first.reportPath.section(u'/', -1);
    if (!fileName.isEmpty()) {
        QByteArray safeName = fileName.toUtf8();
        // A double quote would end the quoted file name early, so it is replaced.
        safeName.replace('"', '_');
        response.headers.append({"Content-Disposition", "attachment; filename=\"" + safeName + "\""});
    }
    return response;
}

} // namespace

void addVisitRoutes(Router &router, Database &db) {
    router.add(HttpMethod::Get, u"visits"_s,
               [&db](const HttpRequest &request, const Router::Params &) { return listVisits(db, request); });
    router.add(HttpMethod::Get, u"visits/{}/report"_s,
               [&db](const HttpRequest &, const Router::Params &p) { return visitReport(db, p[0]); });
}

// Holds the INSERT, prepared once and reused for each visit; its fifteen placeholders must match
// the number of names in VisitColumns.
class VisitWriter::Prepared {
public:
    explicit Prepared(Database &db)
        : query(db.prepare(u"INSERT INTO visits("_s + VisitColumns +
                           u") VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s)) {}
    QSqlQuery query;
};

// The statement sits behind a shared pointer, so copies of a writer would share it along with its
// bound values.
VisitWriter::VisitWriter(Database &db)
    : m_prepared(std::make_shared<Prepared>(db)) {}

// Starts no write of its own, unlike the route handlers, so grouping several inserts is up to the
// caller.
void VisitWriter::insert(const VisitRecord &v) {
    auto optional = [](const QString &text) {
        return text.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(text);
    };
    QSqlQuery &q = m_prepared->query;
    // Values follow VisitColumns. Optional texts become SQL NULL when empty, while required ones
    // are bound as given. The report path becomes NULL only when the string is null, so an empty
    // one is passed on as text; visitReport treats both as having no report.
    const QVariantList values = {v.id,
                                 v.visitDate,
                                 v.customerId,
                                 optional(v.customerName),
                                 v.machineSerialNumber,
                                 optional(v.machineTypeId),
                                 optional(v.machineTypeName),
                                 optional(v.siteLocation),
                                 optional(v.siteLocationName),
                                 v.technicianName,
                                 v.interventionType,
                                 optional(v.remarks),
                                 optional(v.customerSignatory),
                                 v.reportPath.isNull() ? QVariant(QMetaType(QMetaType::QString))
                                                       : QVariant(v.reportPath),
                                 optional(v.receivedAt)};
    // Every placeholder is bound again on each call, so no value of the previous visit carries
    // over.
    for (int i = 0; i < values.size(); ++i)
        q.bindValue(i, values[i]);
    Database::exec(q);
}

} // namespace zelk::standin
