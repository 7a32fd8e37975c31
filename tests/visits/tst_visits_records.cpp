// Visits read from the main server's JSON: required and optional members, missing, null and
// mistyped values, one page with its total and paging members, the two derived values, and
// the query a filter turns into.

#include "features/visits/models/visit.h"
#include "net/errors.h"
#include "net/json_value.h"
#include "visit_test_text.h"

#include <QtTest>

using namespace Qt::StringLiterals;

// Reads JSON texts into visits and pages and compares the outcome as text, so a record and an
// error can share one "expected" column. visitRead() and pageRead() return the description of what
// was read or the text of the exception. The inputs come mostly from visitJson() and the expected
// records from minimal, so the values in these two must agree. The derived values and query
// parameters are compared directly, and the metatypes declared here let the records travel in Qt
// Test's data tables.
Q_DECLARE_METATYPE(Visit)
Q_DECLARE_METATYPE(VisitsFilter)
Q_DECLARE_METATYPE(VisitQueryParams)

namespace {

// The visit read from the JSON text, or the text of the error reading it ended with.
QString visitRead(const QByteArray &json) {
    // Parsing and the conversion to an object are inside the try as well, so a failure at any step
    // comes back as text and the row fails on a readable difference instead of an escaped
    // exception.
    try {
        return describe(Visit::fromJson(JsonValue::parse(json).asObject()));
    } catch (...) {
        return errorText(std::current_exception());
    }
}

// The same for a page. An error in one of its visits ends up here too, in place of the page.
QString pageRead(const QByteArray &json) {
    try {
        return describe(VisitsListResponse::fromJson(JsonValue::parse(json).asObject()));
    } catch (...) {
        return errorText(std::current_exception());
    }
}

// Builds the text expected for a member of the wrong type. For "limit", "a JSON integer" and
// "double" it gives: TypeError: member "limit" must be a JSON integer, found double.
QString mustBe(const char *key, const char *expected, const char *found) {
    return u"TypeError: member \""_s + QLatin1String(key) + u"\" must be "_s + QLatin1String(expected) +
           u", found "_s + QLatin1String(found);
}

// Each of these gets three rows in readVisit_data(): missing, null and a number. The names must
// match the pairs in visitJson(), otherwise leaving one out would have no effect.
const char *const requiredKeys[] = {
    "id", "visit_date", "customer_id", "machine_serial_number", "technician_name", "intervention_type"};
// Null is allowed for these and reads as absent, but a value of another type is still an error.
const char *const optionalKeys[] = {"customer_name",      "machine_type_id",    "machine_type_name",
                                    "site_location",      "site_location_name", "remarks",
                                    "customer_signatory", "report_path",        "received_at"};

// A visit with every required member, and the given members added or replaced.
QByteArray visitJson(const QString &extra = {}, const char *without = nullptr) {
    // The members are joined as text in a fixed order: the required ones, then the extra ones.
    // Nothing is escaped, so the extra text must be valid JSON members.
    QStringList members;
    const std::pair<const char *, const char *> required[] = {{"id", "v-1"},
                                                              {"visit_date", "2025-03-14T09:05:00"},
                                                              {"customer_id", "C1"},
                                                              {"machine_serial_number", "S-100"},
                                                              {"technician_name", "T1"},
                                                              {"intervention_type", "Repair"}};
    for (const auto &[key, value] : required) {
        // Leaves out the one named member, for the rows about missing members.
        if (without && qstrcmp(key, without) == 0)
            continue;
        // A member given in the extra text replaces the standard one, so the object never has it
        // twice. The search includes both quotes and the colon: "customer_id": does not count as
        // "id":, and a blank before the colon would not be recognised.
        if (extra.contains(u'"' + QLatin1String(key) + u"\":"_s))
            continue;
        members << u'"' + QLatin1String(key) + u"\":\""_s + QLatin1String(value) + u'"';
    }
    if (!extra.isEmpty())
        members << extra;
    return (u'{' + members.join(u',') + u'}').toUtf8();
}

// The record that visitJson() without arguments reads as. A value changed in one must be changed
// in the other.
const Visit minimal{.id = u"v-1"_s,
                    .visitDate = u"2025-03-14T09:05:00"_s,
                    .customerId = u"C1"_s,
                    .machineSerialNumber = u"S-100"_s,
                    .technicianName = u"T1"_s,
                    .interventionType = u"Repair"_s};

// Takes the visit by value, so minimal itself stays unchanged. The member pointer accepts the
// optional texts alone; required ones have another type.
Visit with(Visit visit, std::optional<QString> Visit::*member, const QString &value) {
    visit.*member = value;
    return visit;
}

} // namespace

// Qt Test pairs each slot with the one of the same name ending in "_data", which fills the table,
// and runs the slot once for each row.
class TestVisitsRecords : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void readVisit_data();
    void readVisit();
    void readPage_data();
    void readPage();
    void derivedValues_data();
    void derivedValues();
    void queryParams_data();
    void queryParams();
};

void TestVisitsRecords::readVisit_data() {
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("expected"); // the visit described, or the error's text

    QTest::newRow("every member") << QByteArray(R"({"id":"v-9","visit_date":"2025-03-14T09:05:00.123Z",
        "customer_id":"C042","customer_name":"Café du Port","machine_serial_number":"SN-1",
        "machine_type_id":"mt-1","machine_type_name":"Espresso","site_location":"site:c042:bar",
        "site_location_name":"Bar","technician_name":"Lucas Martin","intervention_type":"Réparation",
        "remarks":"Joint remplacé","customer_signatory":"Jean Dupont","report_path":"reports/r.pdf",
        "received_at":"2025-03-14T10:00:00Z"})")
                                  << describe(Visit{.id = u"v-9"_s,
                                                    .visitDate = u"2025-03-14T09:05:00.123Z"_s,
                                                    .customerId = u"C042"_s,
                                                    .customerName = u"Café du Port"_s,
                                                    .machineSerialNumber = u"SN-1"_s,
                                                    .machineTypeId = u"mt-1"_s,
                                                    .machineTypeName = u"Espresso"_s,
                                                    .siteLocation = u"site:c042:bar"_s,
                                                    .siteLocationName = u"Bar"_s,
                                                    .technicianName = u"Lucas Martin"_s,
                                                    .interventionType = u"Réparation"_s,
                                                    .remarks = u"Joint remplacé"_s,
                                                    .customerSignatory = u"Jean Dupont"_s,
                                                    .reportPath = u"reports/r.pdf"_s,
                                                    .receivedAt = u"2025-03-14T10:00:00Z"_s});
    // The customer name may be missing without an error although it is not an optional text in the
    // record: it is then simply empty.
    QTest::newRow("required members alone: no customer name is the empty text")
        << visitJson() << describe(minimal);
    // Reading does not check the dates; "soon" is accepted because it is a string.
    QTest::newRow("dates kept as received, even when they do not parse")
        << visitJson(uR"("visit_date":"soon","received_at":"later")"_s)
        << describe(Visit{.id = u"v-1"_s,
                          .visitDate = u"soon"_s,
                          .customerId = u"C1"_s,
                          .machineSerialNumber = u"S-100"_s,
                          .technicianName = u"T1"_s,
                          .interventionType = u"Repair"_s,
                          .receivedAt = u"later"_s});
    // An empty text in an optional member is expected as a present, empty value, not as an absent
    // one. A required member may be empty too.
    QTest::newRow("empty texts stay empty texts")
        << visitJson(uR"("id":"","report_path":"","site_location_name":"")"_s)
        << describe(Visit{.id = u""_s,
                          .visitDate = u"2025-03-14T09:05:00"_s,
                          .customerId = u"C1"_s,
                          .machineSerialNumber = u"S-100"_s,
                          .siteLocationName = u""_s,
                          .technicianName = u"T1"_s,
                          .interventionType = u"Repair"_s,
                          .reportPath = u""_s});
    // Members with unknown names are skipped whatever their type, here an object and a number, so
    // a server that adds members does not break reading.
    QTest::newRow("unknown members ignored")
        << visitJson(uR"("extra":{"x":[1]},"machine":7)"_s) << describe(minimal);

    // All the optional members are null in one object, and the result must equal the record
    // without them.
    QStringList nulls;
    for (const char *key : optionalKeys)
        nulls << u'"' + QLatin1String(key) + u"\":null"_s;
    QTest::newRow("null optional members read as absent") << visitJson(nulls.join(u',')) << describe(minimal);

    // Missing and null are different errors for a required member: the first says that the member
    // is missing, the second that a string was expected and null found.
    for (const char *key : requiredKeys) {
        QTest::addRow("%s missing", key)
            << visitJson({}, key) << u"TypeError: missing member \""_s + QLatin1String(key) + u'"';
        QTest::addRow("%s null", key)
            << visitJson(u'"' + QLatin1String(key) + u"\":null"_s) << mustBe(key, "a JSON string", "null");
        QTest::addRow("%s a number", key)
            << visitJson(u'"' + QLatin1String(key) + u"\":42"_s) << mustBe(key, "a JSON string", "int");
    }
    // The message names the number's kind: 1.5 is found as "double", while 42 in the loop above is
    // found as "int".
    for (const char *key : optionalKeys) {
        QTest::addRow("%s a number", key)
            << visitJson(u'"' + QLatin1String(key) + u"\":1.5"_s) << mustBe(key, "a JSON string", "double");
        QTest::addRow("%s a bool", key)
            << visitJson(u'"' + QLatin1String(key) + u"\":true"_s) << mustBe(key, "a JSON string", "bool");
        QTest::addRow("%s an object", key)
            << visitJson(u'"' + QLatin1String(key) + u"\":{}"_s) << mustBe(key, "a JSON string", "object");
    }
    // "remarks" comes first in the text and is wrong too, but the members are checked in the
    // record's order. "id" is good, so "visit_date" is the first to fail, and the null
    // "customer_id" after it is not reached.
    QTest::newRow("the first bad member in field order is reported")
        << QByteArray(R"({"remarks":1,"id":"v","visit_date":2,"customer_id":null})")
        << mustBe("visit_date", "a JSON string", "int");
}

// The names and types fetched must match the columns added in readVisit_data(), or the row fails
// before anything is compared.
void TestVisitsRecords::readVisit() {
    QFETCH(QByteArray, json);
    QFETCH(QString, expected);
    QCOMPARE(visitRead(json), expected);
}

void TestVisitsRecords::readPage_data() {
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("expected"); // the page described, or the error's text

    // The expected page text is put together from these descriptions, so the rows test the page
    // and leave the layout of a single visit to describe().
    const QString one = describe(minimal);
    const QString two = describe(with(minimal, &Visit::reportPath, u"r.pdf"_s));
    const QByteArray visits = "[" + visitJson() + "," + visitJson(uR"("report_path":"r.pdf")"_s) + "]";
    // A described page is three lines for total, limit and offset, then the visits, each after a
    // line break. An empty page therefore ends without one. The total of 42 is the server's own
    // number, although two visits are listed.
    QTest::newRow("whole page in the server's order")
        << QByteArray(R"({"visits":)" + visits + R"(,"total":42,"limit":20,"offset":20})")
        << u"total=42\nlimit=20\noffset=20\n"_s + one + u'\n' + two;
    QTest::newRow("empty object: no visits, total 0")
        << QByteArray("{}") << u"total=0\nlimit=<none>\noffset=<none>"_s;
    QTest::newRow("nulls read as absent")
        << QByteArray(R"({"visits":null,"total":null,"limit":null,"offset":null})")
        << u"total=0\nlimit=<none>\noffset=<none>"_s;
    // The total is not worked out from the list: one visit without a total still gives 0.
    QTest::newRow("no total: 0 even with visits listed") << QByteArray(R"({"visits":[)" + visitJson() + "]}")
                                                         << u"total=0\nlimit=<none>\noffset=<none>\n"_s + one;
    QTest::newRow("empty list") << QByteArray(R"({"visits":[],"total":0,"limit":20,"offset":0})")
                                << u"total=0\nlimit=20\noffset=0"_s;

    QTest::newRow("total a decimal") << QByteArray(R"({"total":1.5})")
                                     << mustBe("total", "a JSON integer", "double");
    QTest::newRow("total a text") << QByteArray(R"({"total":"3"})")
                                  << mustBe("total", "a JSON integer", "string");
    QTest::newRow("limit a decimal") << QByteArray(R"({"limit":20.5})")
                                     << mustBe("limit", "a JSON integer", "double");
    QTest::newRow("limit a text") << QByteArray(R"({"limit":"20"})")
                                  << mustBe("limit", "a JSON integer", "string");
    // A whole value is not enough; written with a decimal point, 20.0 is found as a double and
    // refused, just like 20.5.
    QTest::newRow("limit written as 20.0")
        << QByteArray(R"({"limit":20.0})") << mustBe("limit", "a JSON integer", "double");
    QTest::newRow("offset a bool") << QByteArray(R"({"offset":false})")
                                   << mustBe("offset", "a JSON integer", "bool");
    QTest::newRow("offset an array") << QByteArray(R"({"offset":[0]})")
                                     << mustBe("offset", "a JSON integer", "array");
    QTest::newRow("visits an object")
        << QByteArray(R"({"visits":{}})") << mustBe("visits", "a JSON array", "object");
    // Elements are counted from 0: the good visit is element 0 and the text "v-2" is element 1.
    QTest::newRow("an element not an object")
        << QByteArray(R"({"visits":[)" + visitJson() + R"(,"v-2"]})")
        << u"TypeError: element 1 of member \"visits\" must be a JSON object, found string"_s;
    // Null is accepted for the whole list but not for an element in it.
    QTest::newRow("an element null")
        << QByteArray(R"({"visits":[null]})")
        << u"TypeError: element 0 of member \"visits\" must be a JSON object, found null"_s;
    // The good visit before it is not kept: the result is the error alone. Its text names the
    // missing member but not the position of the visit.
    QTest::newRow("one bad visit fails the whole page")
        << QByteArray(R"({"visits":[)" + visitJson() + "," + visitJson({}, "technician_name") +
                      R"(],"total":2})")
        << u"TypeError: missing member \"technician_name\""_s;
}

void TestVisitsRecords::readPage() {
    QFETCH(QByteArray, json);
    QFETCH(QString, expected);
    QCOMPARE(pageRead(json), expected);
}

void TestVisitsRecords::derivedValues_data() {
    QTest::addColumn<Visit>("visit");
    QTest::addColumn<bool>("hasReport");
    QTest::addColumn<QString>("siteLocation");

    // Starts from a copy of minimal and sets just the three members that the derived values depend
    // on; {} stands for an absent one.
    const auto visit = [](std::optional<QString> reportPath, std::optional<QString> siteLocation,
                          std::optional<QString> siteLocationName) {
        Visit v = minimal;
        v.reportPath = std::move(reportPath);
        v.siteLocation = std::move(siteLocation);
        v.siteLocationName = std::move(siteLocationName);
        return v;
    };
    // Without a name or a reference the location is shown as "-", never as an empty text.
    QTest::newRow("nothing") << visit({}, {}, {}) << false << u"-"_s;
    QTest::newRow("empty texts") << visit(u""_s, u""_s, u""_s) << false << u"-"_s;
    QTest::newRow("report path and location name")
        << visit(u"reports/r.pdf"_s, u"site:c1:bar"_s, u"Bar"_s) << true << u"Bar"_s;
    // Two rules in one row. The report path is a single blank and still counts as a report,
    // because the text is not trimmed. The empty name is passed over and the reference shown
    // instead.
    QTest::newRow("empty name falls back to the reference")
        << visit(u" "_s, u"site:c1:bar"_s, u""_s) << true << u"site:c1:bar"_s;
    QTest::newRow("reference alone") << visit({}, u"site:c1:bar"_s, {}) << false << u"site:c1:bar"_s;
    QTest::newRow("name alone") << visit({}, {}, u"Bar"_s) << false << u"Bar"_s;
    QTest::newRow("empty reference and no name") << visit({}, u""_s, {}) << false << u"-"_s;
}

void TestVisitsRecords::derivedValues() {
    QFETCH(Visit, visit);
    QFETCH(bool, hasReport);
    QFETCH(QString, siteLocation);
    QCOMPARE(visit.hasReport(), hasReport);
    QCOMPARE(visit.displaySiteLocation(), siteLocation);
}

void TestVisitsRecords::queryParams_data() {
    QTest::addColumn<VisitsFilter>("filter");
    QTest::addColumn<VisitQueryParams>("expected");

    // The limit and offset close every query, even at their default values, so each expected list
    // ends with these two pairs.
    const auto page = [](int limit, int offset) {
        return VisitQueryParams{{u"limit"_s, QString::number(limit)}, {u"offset"_s, QString::number(offset)}};
    };
    // A filter left at its defaults asks for 20 visits from offset 0.
    QTest::newRow("nothing but the page") << VisitsFilter{} << page(20, 0);
    // Empty texts are treated like absent ones and produce no pair. The limit of 500 goes out
    // unchanged, without being cut to a maximum.
    QTest::newRow("empty texts are left out") << VisitsFilter{.customerId = u""_s,
                                                              .machineSerial = u""_s,
                                                              .fromDate = u""_s,
                                                              .toDate = u""_s,
                                                              .technician = u""_s,
                                                              .interventionType = u""_s,
                                                              .limit = 500,
                                                              .offset = 0}
                                              << page(500, 0);
    // The pairs form a sequence, so their order is part of the comparison. The second page of 20
    // visits starts at offset 20.
    VisitQueryParams example{{u"customer_id"_s, u"C042"_s}, {u"from_date"_s, u"2025-03-01"_s}};
    example.insert(example.end(), {{u"limit"_s, u"20"_s}, {u"offset"_s, u"20"_s}});
    QTest::newRow("a client from a date, second page")
        << VisitsFilter{.customerId = u"C042"_s, .fromDate = u"2025-03-01"_s, .limit = 20, .offset = 20}
        << example;
    // The order is fixed by toQueryParams(): client, machine, the two dates, technician, type,
    // then the page. A change in that order fails this row even with equal values.
    QTest::newRow("every criterion in its order, page last")
        << VisitsFilter{.customerId = u"C1"_s,
                        .machineSerial = u"S-1"_s,
                        .fromDate = u"2025-01-01"_s,
                        .toDate = u"2025-01-31"_s,
                        .technician = u"Lucas Martin"_s,
                        .interventionType = u"Réparation"_s,
                        .limit = 100,
                        .offset = 40}
        << VisitQueryParams{{u"customer_id"_s, u"C1"_s},
                            {u"machine_serial"_s, u"S-1"_s},
                            {u"from_date"_s, u"2025-01-01"_s},
                            {u"to_date"_s, u"2025-01-31"_s},
                            {u"technician"_s, u"Lucas Martin"_s},
                            {u"intervention_type"_s, u"Réparation"_s},
                            {u"limit"_s, u"100"_s},
                            {u"offset"_s, u"40"_s}};
    // A single blank is not empty, so it is sent. "a&b=c" stays as it is: these are raw values,
    // and escaping them for a URL is left to whoever builds the address.
    QTest::newRow("texts sent as given, white space included")
        << VisitsFilter{.machineSerial = u" "_s, .technician = u"a&b=c"_s}
        << VisitQueryParams{{u"machine_serial"_s, u" "_s},
                            {u"technician"_s, u"a&b=c"_s},
                            {u"limit"_s, u"20"_s},
                            {u"offset"_s, u"0"_s}};
}

void TestVisitsRecords::queryParams() {
    QFETCH(VisitsFilter, filter);
    QFETCH(VisitQueryParams, expected);
    QCOMPARE(filter.toQueryParams(), expected);
}

// The records need no window, so the test runs with a core application and without a display.
QTEST_GUILESS_MAIN(TestVisitsRecords)
#include "tst_visits_records.moc"
