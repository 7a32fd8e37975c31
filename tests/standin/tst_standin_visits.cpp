// The visit history: filters, paging and order of GET visits, and the PDF
// report of a visit's submission.
#include "standin_test_support.h"

#include "net/url_encoding.h"
#include "resources/visits.h"
#include "storage/database.h"

#include <QUrlQuery>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace zelk::standin;
using namespace zelk::standin::test;

namespace {

// The space is exempted from percent encoding and turned into "+" at the end. A literal "+" is
// already %2B by then, so the two stay distinct: "Ann O'Neil & Co" becomes "Ann+O%27Neil+%26+Co".
// The "&" and "=" between items are added unencoded, as separators.
QByteArray query(const QList<QPair<QString, QString>> &items) {
    // Form encoding as the app sends it: UTF-8, reserved characters encoded, space as "+".
    QByteArray out;
    for (const auto &[key, value] : items) {
        if (!out.isEmpty())
            out += '&';
        out += QUrl::toPercentEncoding(key, " ") + '=' + QUrl::toPercentEncoding(value, " ");
    }
    out.replace(' ', '+');
    return out;
}

// Keeps the order of the reply, so comparing with an expected list checks the sorting as well as
// the selection.
QStringList ids(const QJsonArray &visits) {
    QStringList list;
    for (const QJsonValue &v : visits)
        list.append(v.toObject().value(u"id"_s).toString());
    return list;
}

using Params = QList<QPair<QString, QString>>;

} // namespace

// The tests share one server and seven visits, written once in initTestCase(). The test functions
// only send GET requests, so they can run in any order or singly; one that wrote data would upset
// the exact lists and totals the others expect.
class TestStandinVisits : public QObject {
    Q_OBJECT

private:
    // Owned by this class: created in initTestCase(), deleted in cleanupTestCase(), and valid for
    // the test functions in between.
    StandinFixture *m_fixture = nullptr;

private Q_SLOTS:
    // Qt Test calls this once before the test functions and skips them if a check in it fails. The
    // visits go in through VisitWriter and not through a request, and share one transaction.
    void initTestCase() {
        m_fixture = new StandinFixture();
        QVERIFY(m_fixture->start());
        QVERIFY(!m_fixture->pairDevice().isEmpty());
        Database &db = m_fixture->db();
        db.write([&] {
            VisitWriter writer(db);
            // Takes what the filters and the report tests vary and fills the other fields with the
            // same values for each visit. Changing a fixed value here also changes what
            // visitRecordShape() must expect.
            auto visit = [&](const QString &id, const QString &date, const QString &customer,
                             const QString &serial, const QString &technician, const QString &type,
                             const QString &report) {
                VisitRecord v;
                v.id = id;
                v.visitDate = date;
                v.customerId = customer;
                v.customerName = u"Client "_s + customer;
                v.machineSerialNumber = serial;
                v.machineTypeName = u"Espresso"_s;
                v.siteLocation = u"site:hall"_s;
                v.siteLocationName = u"Hall"_s;
                v.technicianName = technician;
                v.interventionType = type;
                v.remarks = u"Joint remplacé"_s;
                v.customerSignatory = u"Jean Dupont"_s;
                v.reportPath = report;
                writer.insert(v);
            };
            const QString report = u"reports/2025/03/RPT-1.pdf"_s;
            // V1 and V2 have the same client and time, which makes them one submission. They
            // differ in machine, technician, type and report, so a filter on one of these can pick
            // them apart.
            visit(u"V1"_s, u"2025-03-14T09:05:00"_s, u"C1"_s, u"S-100"_s, u"Lucas Martin"_s, u"Réparation"_s,
                  report);
            visit(u"V2"_s, u"2025-03-14T09:05:00"_s, u"C1"_s, u"S-101"_s, u"Sophie Bernard"_s,
                  u"Détartrage"_s, u""_s);
            visit(u"V3"_s, u"2025-03-14T11:30:00"_s, u"C2"_s, u"S-200"_s, u"Lucas Martin"_s,
                  u"Installation"_s, report);
            // A null report path, where V2 has an empty one. The report request must refuse both,
            // and visitRecordShape() expects this one as a JSON null.
            visit(u"V4"_s, u"2025-03-15T08:00:00"_s, u"C2"_s, u"S-201"_s, u"Jean-Luc Picard"_s,
                  u"Réparation"_s, QString());
            // The technician is in lower case on purpose: the filter "Lucas Martin" must find this
            // visit too.
            visit(u"V5"_s, u"2025-04-01T10:00:00"_s, u"C1"_s, u"S-100"_s, u"lucas martin"_s,
                  u"Maintenance préventive"_s, report);
            // The last second of a day tests the upper end of a date range, and the serial holds
            // characters that would cut a URL short or split its path if left unencoded.
            visit(u"V6"_s, u"2025-04-02T23:59:59"_s, u"C3"_s, u"SN/2024#1"_s, u"Ann O'Neil & Co"_s,
                  u"Réparation"_s, report);
            // The oldest visit, so it closes the unfiltered list. Its id needs encoding in a path
            // because of the slash, the space, the accent and the question mark.
            visit(u"V/7 é?"_s, u"2025-01-02T08:00:00"_s, u"C4"_s, u"S-700"_s, u"Lucas Martin"_s,
                  u"Installation"_s, report);
        });
    }
    void cleanupTestCase() {
        delete m_fixture;
        m_fixture = nullptr;
    }

    void filters_data() {
        QTest::addColumn<Params>("params");
        QTest::addColumn<QStringList>("expected");
        // Newest first by date and time. V1 and V2 tie at 09:05 and come in the order V1, V2,
        // after V3 at 11:30 on the same day.
        const QStringList all = {u"V6"_s, u"V5"_s, u"V4"_s, u"V3"_s, u"V1"_s, u"V2"_s, u"V/7 é?"_s};
        QTest::newRow("no filter, newest first, a submission kept together") << Params{} << all;
        QTest::newRow("empty values are no filter")
            << Params{{u"customer_id"_s, u""_s}, {u"technician"_s, u""_s}} << all;
        QTest::newRow("client") << Params{{u"customer_id"_s, u"C1"_s}}
                                << QStringList{u"V5"_s, u"V1"_s, u"V2"_s};
        // Client ids match whole and with case, unlike serials and technicians, where case is
        // ignored.
        QTest::newRow("client is exact") << Params{{u"customer_id"_s, u"c1"_s}} << QStringList{};
        QTest::newRow("part of a serial")
            << Params{{u"machine_serial"_s, u"S-10"_s}} << QStringList{u"V5"_s, u"V1"_s, u"V2"_s};
        QTest::newRow("serial ignores case")
            << Params{{u"machine_serial"_s, u"s-20"_s}} << QStringList{u"V4"_s, u"V3"_s};
        QTest::newRow("serial with / and #")
            << Params{{u"machine_serial"_s, u"SN/2024#1"_s}} << QStringList{u"V6"_s};
        // As an SQL LIKE wildcard, "%" would match all seven visits. Taken literally it matches
        // none.
        QTest::newRow("percent is literal") << Params{{u"machine_serial"_s, u"%"_s}} << QStringList{};
        // As a wildcard, "_" would stand for the hyphen, and "S_1" would find S-100 and S-101,
        // giving V5, V1 and V2.
        QTest::newRow("underscore is literal") << Params{{u"machine_serial"_s, u"S_1"_s}} << QStringList{};
        QTest::newRow("technician with a space") << Params{{u"technician"_s, u"Lucas Martin"_s}}
                                                 << QStringList{u"V5"_s, u"V3"_s, u"V1"_s, u"V/7 é?"_s};
        QTest::newRow("technician with & and '")
            << Params{{u"technician"_s, u"Ann O'Neil & Co"_s}} << QStringList{u"V6"_s};
        QTest::newRow("intervention type, accented")
            << Params{{u"intervention_type"_s, u"Réparation"_s}} << QStringList{u"V6"_s, u"V4"_s, u"V1"_s};
        QTest::newRow("from date") << Params{{u"from_date"_s, u"2025-03-15"_s}}
                                   << QStringList{u"V6"_s, u"V5"_s, u"V4"_s};
        // Visit dates carry a time. Comparing text directly, "2025-03-14T11:30:00" sorts after
        // "2025-03-14", and the visits of the 14th would be lost; the whole day has to count.
        QTest::newRow("to date includes the day")
            << Params{{u"to_date"_s, u"2025-03-14"_s}} << QStringList{u"V3"_s, u"V1"_s, u"V2"_s, u"V/7 é?"_s};
        QTest::newRow("one day") << Params{{u"from_date"_s, u"2025-03-14"_s}, {u"to_date"_s, u"2025-03-14"_s}}
                                 << QStringList{u"V3"_s, u"V1"_s, u"V2"_s};
        QTest::newRow("last second of the day")
            << Params{{u"from_date"_s, u"2025-04-02"_s}, {u"to_date"_s, u"2025-04-02"_s}}
            << QStringList{u"V6"_s};
        // A reversed range is a valid query that finds nothing, not a bad request.
        QTest::newRow("from after to")
            << Params{{u"from_date"_s, u"2025-04-01"_s}, {u"to_date"_s, u"2025-03-01"_s}} << QStringList{};
        QTest::newRow("criteria combined")
            << Params{{u"customer_id"_s, u"C1"_s}, {u"intervention_type"_s, u"Réparation"_s}}
            << QStringList{u"V1"_s};
        QTest::newRow("unknown client") << Params{{u"customer_id"_s, u"nobody"_s}} << QStringList{};
    }
    // Sends limit and offset with the filters and checks that both are echoed. The total must
    // equal the length of the expected list, which fits on one page here.
    void filters() {
        QFETCH(Params, params);
        QFETCH(QStringList, expected);
        Params withPage = params;
        withPage << QPair<QString, QString>{u"limit"_s, u"20"_s}
                 << QPair<QString, QString>{u"offset"_s, u"0"_s};
        const Reply reply = m_fixture->get("/visits?" + query(withPage));
        QCOMPARE(reply.status, 200);
        const QJsonObject page = reply.object();
        QCOMPARE(ids(page.value(u"visits"_s).toArray()), expected);
        // The default of -1 tells a missing total from a real 0; with a plain toInt() the rows
        // that expect no visits would pass without the field.
        QCOMPARE(page.value(u"total"_s).toInt(-1), expected.size());
        QCOMPARE(page.value(u"limit"_s).toInt(), 20);
        QCOMPARE(page.value(u"offset"_s).toInt(-1), 0);
    }

    // The query exactly as the app writes it (the same encoder as its visits call): a space as
    // "+", a literal "+" as %2B, "&" and "=" encoded inside values.
    void appEncodedQueries_data() {
        QTest::addColumn<Params>("params");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("a space as +") << Params{{u"technician"_s, u"Lucas Martin"_s}}
                                      << QStringList{u"V5"_s, u"V3"_s, u"V1"_s, u"V/7 é?"_s};
        // Sent as %2B, it must be read as a plus and match nobody. Decoded to a space, it would
        // find the four visits of Lucas Martin.
        QTest::newRow("a literal + is not a space")
            << Params{{u"technician"_s, u"Lucas+Martin"_s}} << QStringList{};
        QTest::newRow("& and ' inside a value")
            << Params{{u"technician"_s, u"Ann O'Neil & Co"_s}} << QStringList{u"V6"_s};
        QTest::newRow("= inside a value") << Params{{u"machine_serial"_s, u"S=1"_s}} << QStringList{};
        QTest::newRow("/ and # inside a value")
            << Params{{u"machine_serial"_s, u"SN/2024#1"_s}} << QStringList{u"V6"_s};
        QTest::newRow("accents and a space")
            << Params{{u"customer_id"_s, u"C1"_s}, {u"intervention_type"_s, u"Maintenance préventive"_s}}
            << QStringList{u"V5"_s};
    }
    void appEncodedQueries() {
        QFETCH(Params, params);
        QFETCH(QStringList, expected);
        // encodeQuery() is given standard pairs in a vector, so the Qt list is copied over. Limit
        // and offset follow the filters.
        std::vector<std::pair<QString, QString>> sent;
        for (const auto &[key, value] : params)
            sent.emplace_back(key, value);
        sent.emplace_back(u"limit"_s, u"20"_s);
        sent.emplace_back(u"offset"_s, u"0"_s);
        const Reply reply = m_fixture->get("/visits?" + encodeQuery(sent));
        QCOMPARE(reply.status, 200);
        QCOMPARE(ids(reply.object().value(u"visits"_s).toArray()), expected);
    }

    void paging_data() {
        QTest::addColumn<int>("limit");
        QTest::addColumn<int>("offset");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("first page") << 2 << 0 << QStringList{u"V6"_s, u"V5"_s};
        QTest::newRow("second page") << 2 << 2 << QStringList{u"V4"_s, u"V3"_s};
        QTest::newRow("pages split a submission") << 2 << 4 << QStringList{u"V1"_s, u"V2"_s};
        QTest::newRow("last, short page") << 2 << 6 << QStringList{u"V/7 é?"_s};
        QTest::newRow("past the end") << 2 << 8 << QStringList{};
        // The offset counts visits, not pages: skipping one and taking three gives V5, V4 and V3.
        QTest::newRow("offset not on a page boundary") << 3 << 1 << QStringList{u"V5"_s, u"V4"_s, u"V3"_s};
        QTest::newRow("largest page")
            << 1000 << 0 << QStringList{u"V6"_s, u"V5"_s, u"V4"_s, u"V3"_s, u"V1"_s, u"V2"_s, u"V/7 é?"_s};
    }
    // The total stays 7 whatever the page holds, even past the end, where the list is empty and
    // the status is still 200.
    void paging() {
        QFETCH(int, limit);
        QFETCH(int, offset);
        QFETCH(QStringList, expected);
        const Reply reply = m_fixture->get("/visits?limit=" + QByteArray::number(limit) +
                                           "&offset=" + QByteArray::number(offset));
        QCOMPARE(reply.status, 200);
        QCOMPARE(ids(reply.object().value(u"visits"_s).toArray()), expected);
        QCOMPARE(reply.object().value(u"total"_s).toInt(), 7);
        QCOMPARE(reply.object().value(u"limit"_s).toInt(), limit);
        QCOMPARE(reply.object().value(u"offset"_s).toInt(), offset);
    }

    // Without parameters the server applies a limit of 20 and an offset of 0, enough for the seven
    // visits.
    void defaultPage() {
        const QJsonObject page = m_fixture->get("/visits").object();
        QCOMPARE(page.value(u"limit"_s).toInt(), 20);
        QCOMPARE(page.value(u"offset"_s).toInt(-1), 0);
        QCOMPARE(page.value(u"visits"_s).toArray().size(), 7);
    }

    void visitRecordShape() {
        const QJsonObject page = m_fixture->get("/visits?customer_id=C2&limit=20&offset=0").object();
        const QJsonObject v4 = findBy(page.value(u"visits"_s).toArray(), u"id"_s, u"V4"_s);
        QCOMPARE(v4.value(u"visit_date"_s).toString(), u"2025-03-15T08:00:00"_s);
        QCOMPARE(v4.value(u"customer_id"_s).toString(), u"C2"_s);
        QCOMPARE(v4.value(u"customer_name"_s).toString(), u"Client C2"_s);
        QCOMPARE(v4.value(u"machine_serial_number"_s).toString(), u"S-201"_s);
        QCOMPARE(v4.value(u"machine_type_name"_s).toString(), u"Espresso"_s);
        QCOMPARE(v4.value(u"site_location_name"_s).toString(), u"Hall"_s);
        QCOMPARE(v4.value(u"technician_name"_s).toString(), u"Jean-Luc Picard"_s);
        QCOMPARE(v4.value(u"intervention_type"_s).toString(), u"Réparation"_s);
        QCOMPARE(v4.value(u"customer_signatory"_s).toString(), u"Jean Dupont"_s);
        // isNull() is true for an explicit null and false for an absent key, so the field has to
        // be present in the record.
        QVERIFY(v4.value(u"report_path"_s).isNull());
        const QJsonObject v3 = findBy(page.value(u"visits"_s).toArray(), u"id"_s, u"V3"_s);
        QCOMPARE(v3.value(u"report_path"_s).toString(), u"reports/2025/03/RPT-1.pdf"_s);
    }

    void badQueries_data() {
        QTest::addColumn<QByteArray>("query");
        QTest::newRow("limit 0") << QByteArray("limit=0");
        // One above the accepted maximum; paging_data() has the row for 1000.
        QTest::newRow("limit too large") << QByteArray("limit=1001");
        QTest::newRow("limit not a number") << QByteArray("limit=abc");
        QTest::newRow("negative limit") << QByteArray("limit=-1");
        QTest::newRow("fractional limit") << QByteArray("limit=2.5");
        // Too large for a 64-bit integer, so it must be refused and not wrapped or cut to a valid
        // limit.
        QTest::newRow("huge limit") << QByteArray("limit=99999999999999999999");
        QTest::newRow("negative offset") << QByteArray("offset=-1");
        QTest::newRow("offset not a number") << QByteArray("offset=x");
        QTest::newRow("month 13") << QByteArray("from_date=2025-13-01");
        // Well formed but not a day of the calendar, so checking the pattern of digits is not
        // enough.
        QTest::newRow("30 February") << QByteArray("to_date=2025-02-30");
        QTest::newRow("French date") << QByteArray("to_date=14%2F03%2F2025");
        QTest::newRow("date and time") << QByteArray("from_date=2025-03-14T00%3A00%3A00");
        // Refusing an unknown name keeps a misspelt filter from being ignored and returning the
        // whole history.
        QTest::newRow("unknown parameter") << QByteArray("customer=C1");
        QTest::newRow("parameter twice") << QByteArray("customer_id=C1&customer_id=C2");
        // %C3 opens a two-byte UTF-8 sequence, but %28 is "(" and not a continuation byte.
        QTest::newRow("invalid UTF-8") << QByteArray("technician=%C3%28");
    }
    void badQueries() {
        // The fetched value hides the query() helper inside this function. It is already encoded
        // and goes out as it stands.
        QFETCH(QByteArray, query);
        const Reply reply = m_fixture->get("/visits?" + query);
        QCOMPARE(reply.status, 400);
        QVERIFY(reply.isJsonError());
    }

    void reportIsAPdf_data() {
        QTest::addColumn<QString>("visitId");
        QTest::newRow("first visit of a submission") << u"V1"_s;
        QTest::newRow("visit alone") << u"V3"_s;
        QTest::newRow("id with reserved characters") << u"V/7 é?"_s;
    }
    void reportIsAPdf() {
        QFETCH(QString, visitId);
        const Reply reply = m_fixture->get("/visits/" + pathSegment(visitId) + "/report");
        QCOMPARE(reply.status, 200);
        QCOMPARE(reply.contentType, QByteArray("application/pdf"));
        QVERIFY(reply.body.startsWith("%PDF-"));
        // The end marker may be followed by a line break, so the body is trimmed before the
        // comparison.
        QVERIFY(reply.body.trimmed().endsWith("%%EOF"));
        QVERIFY(reply.body.size() > 1000);
        // The file name is the last part of the report path, which the three visits tested here
        // share.
        QVERIFY(reply.header("Content-Disposition").contains("RPT-1.pdf"));
    }

    void reportRefusals_data() {
        QTest::addColumn<QByteArray>("encodedId");
        QTest::newRow("report path empty") << QByteArray("V2");
        QTest::newRow("no report path") << QByteArray("V4");
        QTest::newRow("unknown visit") << QByteArray("V99");
        // Decodes to "V/7", the beginning of the existing id "V/7 é?". An id must match whole, so
        // this is refused.
        QTest::newRow("id with an encoded slash") << QByteArray("V%2F7");
        // Decodes to the id "V1?", which does not exist. If the question mark were taken as the
        // start of a query, V1 would be found and its report returned.
        QTest::newRow("encoded ?") << QByteArray("V1%3F");
    }
    void reportRefusals() {
        QFETCH(QByteArray, encodedId);
        const Reply reply = m_fixture->get("/visits/" + encodedId + "/report");
        QCOMPARE(reply.status, 404);
        QVERIFY(reply.isJsonError());
    }
};

QTEST_MAIN(TestStandinVisits)
#include "tst_standin_visits.moc"
