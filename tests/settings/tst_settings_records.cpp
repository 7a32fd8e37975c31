// The settings' records read from the main server's JSON (technicians, their report settings,
// the company's own settings) with missing, null and wrongly typed members, and the body that
// changes the company's settings.

#include "features/enums/models/company_settings.h"
#include "features/enums/models/report_settings.h"
#include "net/errors.h"
#include "net/json_value.h"

#include <QtTest>

#include <optional>
#include <utility>

using namespace Qt::StringLiterals;

// Checks how JSON text becomes the three settings records and how a company update becomes JSON,
// with no server involved. For the reading tests a row holds the JSON, the expected record and the
// expected error; checkRead fetches them, read parses and decodes the text, and the two outcomes
// are compared. The slots differ in the record type they pass to the template, while the rows come
// from their _data partners. The metatype declarations let the records travel through the test
// columns. The tests share no state, so their order does not matter.
Q_DECLARE_METATYPE(Technician)
Q_DECLARE_METATYPE(EmployeeReportSettings)
Q_DECLARE_METATYPE(CompanySettings)
Q_DECLARE_METATYPE(std::optional<QString>)

namespace {

// The record read from the JSON text, or the text of the error reading it ended with.
template <typename Record> std::pair<std::optional<Record>, QString> read(const QByteArray &json) {
    // Parsing, the check that the top level is an object and the decoding of the members all lie
    // inside the try, so a failure at any of these stages ends as text in the second half of the
    // pair.
    try {
        return {Record::fromJson(JsonValue::parse(json).asObject()), QString()};
    } catch (...) {
        // The exception has to be turned into text here, since current_exception refers to it only
        // while the handler is running.
        return {std::nullopt, errorText(std::current_exception())};
    }
}

// Builds the exact wording for a required member that is absent: missing("name") gives TypeError:
// missing member "name".
QString missing(const char *key) {
    return u"TypeError: missing member \""_s + QLatin1String(key) + u'"';
}

// Builds the exact wording for a member of the wrong type. For example mustBe("name", "a JSON
// string", "null") gives TypeError: member "name" must be a JSON string, found null.
QString mustBe(const char *key, const char *expected, const char *found) {
    return u"TypeError: member \""_s + QLatin1String(key) + u"\" must be "_s + QLatin1String(expected) +
           u", found "_s + QLatin1String(found);
}

// The column types are fetched by exact match, so the expected column of a _data slot must be
// declared with the same Record as the slot passes here.
template <typename Record> void checkRead() {
    QFETCH(QByteArray, json);
    QFETCH(Record, expected);
    QFETCH(QString, error);
    const auto [record, failure] = read<Record>(json);
    // Compared before the record, so that an unexpected failure is reported with its text and not
    // as a mere missing value.
    QCOMPARE(failure, error);
    // For error rows the expected record is a default-constructed filler, because a row must fill
    // each column; it is not compared.
    if (error.isEmpty()) {
        QVERIFY(record.has_value());
        // Uses the record's own equality. On a mismatch QVERIFY prints the expression but not the
        // two values.
        QVERIFY(*record == expected);
    }
}

} // namespace

// Each reading slot is one line because the record type is its sole difference; a new record needs
// a metatype declaration, a _data slot and such a line.
class TestSettingsRecords : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void readTechnician_data();
    void readTechnician() { checkRead<Technician>(); }
    void readReportSettings_data();
    void readReportSettings() { checkRead<EmployeeReportSettings>(); }
    void readCompanySettings_data();
    void readCompanySettings() { checkRead<CompanySettings>(); }
    void writeCompanySettingsUpdate_data();
    void writeCompanySettingsUpdate();
};

void TestSettingsRecords::readTechnician_data() {
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<Technician>("expected");
    QTest::addColumn<QString>("error");

    // The unknown member "extra" is ignored, so the server may add members without breaking the
    // read.
    QTest::newRow("both") << QByteArray(R"({"technician_id":"t-1","name":"Marie Curie","extra":1})")
                          << Technician{u"t-1"_s, u"Marie Curie"_s} << QString();
    // The id is lenient: absent or null, it reads as an empty text and the record is kept.
    QTest::newRow("id absent: the empty text")
        << QByteArray(R"({"name":"Anon"})") << Technician{QString(), u"Anon"_s} << QString();
    QTest::newRow("id null: the empty text")
        << QByteArray(R"({"technician_id":null,"name":"Anon"})") << Technician{QString(), u"Anon"_s} << QString();
    // The name is required, and the two ways of lacking it differ: absent is reported as a missing
    // member, null in the next row as a wrong type.
    QTest::newRow("name missing") << QByteArray(R"({"technician_id":"t-1"})") << Technician() << missing("name");
    QTest::newRow("name null") << QByteArray(R"({"technician_id":"t-1","name":null})") << Technician()
                               << mustBe("name", "a JSON string", "null");
    // The number 7 is not converted to the text "7".
    QTest::newRow("id a number") << QByteArray(R"({"technician_id":7,"name":"X"})") << Technician()
                                 << mustBe("technician_id", "a JSON string", "int");
}

void TestSettingsRecords::readReportSettings_data() {
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<EmployeeReportSettings>("expected");
    QTest::addColumn<QString>("error");

    QTest::newRow("sending") << QByteArray(R"({"employee_id":"t-1","send_report_to_client":true})")
                             << EmployeeReportSettings{u"t-1"_s, true} << QString();
    QTest::newRow("not sending") << QByteArray(R"({"employee_id":"t-1","send_report_to_client":false})")
                                 << EmployeeReportSettings{u"t-1"_s, false} << QString();
    // Absent and null both mean that reports are not sent, so a technician without a stored choice
    // reads as false.
    QTest::newRow("boolean absent: false")
        << QByteArray(R"({"employee_id":"t-2"})") << EmployeeReportSettings{u"t-2"_s, false} << QString();
    QTest::newRow("boolean null: false") << QByteArray(R"({"employee_id":"t-2","send_report_to_client":null})")
                                         << EmployeeReportSettings{u"t-2"_s, false} << QString();
    // Here the id is required, in contrast to the technician's, which may be absent or null.
    QTest::newRow("id missing") << QByteArray(R"({"send_report_to_client":true})") << EmployeeReportSettings()
                                << missing("employee_id");
    QTest::newRow("id null") << QByteArray(R"({"employee_id":null})") << EmployeeReportSettings()
                             << mustBe("employee_id", "a JSON string", "null");
    QTest::newRow("id a number") << QByteArray(R"({"employee_id":12})") << EmployeeReportSettings()
                                 << mustBe("employee_id", "a JSON string", "int");
    // The text "true" is not taken as a boolean, nor is the number 1 in the next row; a lenient
    // reading could switch the sending on by mistake.
    QTest::newRow("boolean a text") << QByteArray(R"({"employee_id":"t","send_report_to_client":"true"})")
                                    << EmployeeReportSettings()
                                    << mustBe("send_report_to_client", "a JSON boolean", "string");
    QTest::newRow("boolean a number") << QByteArray(R"({"employee_id":"t","send_report_to_client":1})")
                                      << EmployeeReportSettings()
                                      << mustBe("send_report_to_client", "a JSON boolean", "int");
}

void TestSettingsRecords::readCompanySettings_data() {
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<CompanySettings>("expected");
    QTest::addColumn<QString>("error");

    QTest::newRow("all three")
        << QByteArray(R"({"name":"Zelk","email":"office@zelk.test","logo":"iVBORw0KGgo="})")
        << CompanySettings{u"Zelk"_s, u"office@zelk.test"_s, u"iVBORw0KGgo="_s} << QString();
    // A null logo becomes an empty optional and not an error.
    QTest::newRow("logo null") << QByteArray(R"({"name":"Zelk","email":"e","logo":null})")
                               << CompanySettings{u"Zelk"_s, u"e"_s, std::nullopt} << QString();
    // No member is required: an empty object gives the default record. That is also why the rows
    // below, which leave out the other members, report just the wrong type.
    QTest::newRow("empty object") << QByteArray("{}") << CompanySettings{} << QString();
    QTest::newRow("name a number") << QByteArray(R"({"name":1})") << CompanySettings{}
                                   << mustBe("name", "a JSON string", "int");
    // The name is absent here as well, yet the error concerns the email, which shows again that
    // absence alone is accepted.
    QTest::newRow("email a list") << QByteArray(R"({"email":[]})") << CompanySettings{}
                                  << mustBe("email", "a JSON string", "array");
    QTest::newRow("logo an object") << QByteArray(R"({"logo":{}})") << CompanySettings{}
                                    << mustBe("logo", "a JSON string", "object");
}

void TestSettingsRecords::writeCompanySettingsUpdate_data() {
    QTest::addColumn<std::optional<QString>>("logo");
    QTest::addColumn<QByteArray>("json");

    // An empty optional leaves the key out altogether, which is different from writing it as null.
    QTest::newRow("logo unchanged: no key") << std::optional<QString>()
                                            << QByteArray(R"({"name":"Zelk","email":"a@b"})");
    QTest::newRow("logo removed: the empty text")
        << std::optional<QString>(u""_s) << QByteArray(R"({"name":"Zelk","email":"a@b","logo":""})");
    // The expected bytes fix the order name, email, logo and the compact form without spaces.
    QTest::newRow("new logo") << std::optional<QString>(u"AAEC"_s)
                              << QByteArray(R"({"name":"Zelk","email":"a@b","logo":"AAEC"})");
}

void TestSettingsRecords::writeCompanySettingsUpdate() {
    QFETCH(std::optional<QString>, logo);
    QFETCH(QByteArray, json);
    // Designated initialisers have to follow the order in which the members are declared, so
    // reordering them in the struct breaks this line.
    const CompanySettingsUpdate update{.name = u"Zelk"_s, .email = u"a@b"_s, .logo = logo};
    // Compares the serialized bytes and not a parsed value, so a change of key order or spacing
    // fails the test even where the JSON means the same.
    QCOMPARE(update.toJson().serialize(), json);
}

// No application object is created, as nothing here needs an event loop. A test that waits or uses
// the network would need another main macro.
QTEST_APPLESS_MAIN(TestSettingsRecords)
#include "tst_settings_records.moc"
