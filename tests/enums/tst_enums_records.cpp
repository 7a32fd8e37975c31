// The records of the enumerations export read from the main server's JSON: the operator
// company, machine types and the export itself, with missing, null and wrongly typed members at
// every level, and what they write back.

#include "features/enums/models/enums.h"
#include "net/errors.h"
#include "net/json_value.h"

#include <QtTest>

#include <optional>
#include <utility>

using namespace Qt::StringLiterals;

// Runs JSON texts through the records' fromJson and compares the outcome with an expected record
// or an exact error text. Each _data slot fills a table of text, record and error, and the slot of
// the same name without the suffix takes one row at a time through the shared read helper. The
// error text is compared first, the record only where the row expects success. Two tests work
// without a table: one on the filtered machine type names, one on the written bytes and reading
// them back. The metatype declarations let the records travel through test data columns as
// QVariant.
Q_DECLARE_METATYPE(Company)
Q_DECLARE_METATYPE(MachineType)
Q_DECLARE_METATYPE(EnumsData)

namespace {

// The record read from the JSON text, or the text of the error reading it ended with.
template <typename Record> std::pair<std::optional<Record>, QString> read(const QByteArray &json) {
    // Parsing, the conversion to an object and the reading of the record share one try, so an
    // exception from any of the three comes back as text for the row to compare.
    try {
        return {Record::fromJson(JsonValue::parse(json).asObject()), QString()};
    } catch (...) {
        // std::current_exception() yields the exception only while the handler runs, so the text
        // has to be built here and not by the caller.
        return {std::nullopt, errorText(std::current_exception())};
    }
}

// A record as its JSON text: what a failed comparison prints.
template <typename Record> QByteArray written(const Record &record) {
    // Goes through the record's own toJson, so two records that differ in a way toJson does not
    // write look equal here; the tests compare with == afterwards for that reason.
    return record.toJson().serialize();
}

// missing("name") gives: TypeError: missing member "name".
QString missing(const char *key) {
    return u"TypeError: missing member \""_s + QLatin1String(key) + u'"';
}

// mustBe("name", "a JSON string", "int") gives: TypeError: member "name" must be a JSON string,
// found int. The comparison is exact, so a change of wording in the reader has to be followed
// here.
QString mustBe(const char *key, const char *expected, const char *found) {
    return u"TypeError: member \""_s + QLatin1String(key) + u"\" must be "_s + QLatin1String(expected) +
           u", found "_s + QLatin1String(found);
}

// The index counts from 0: a bad second entry of machine_types is reported as element 1.
QString elementMustBeObject(int index, const char *key, const char *found) {
    return u"TypeError: element "_s + QString::number(index) + u" of member \""_s + QLatin1String(key) +
           u"\" must be a JSON object, found "_s + QLatin1String(found);
}

// deletedAt is left unset, which makes this an active type; rows whose deletion time is absent or
// null expect exactly this value.
MachineType espresso() {
    return MachineType{.machineTypeId = u"mt-1"_s, .name = u"Espresso"_s};
}

} // namespace

// Qt Test finds the table of a slot by appending _data to its name, so the two must be renamed
// together.
class TestEnumsRecords : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void readMachineType_data();
    void readMachineType();
    void readCompany_data();
    void readCompany();
    void readExport_data();
    void readExport();
    void activeMachineTypeNames();
    void recordsReadBackWhatTheyWrite();
};

void TestEnumsRecords::readMachineType_data() {
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<MachineType>("expected");
    QTest::addColumn<QString>("error"); // empty: the read succeeds

    // The values must be streamed in the order the columns were added, with their exact types; Qt
    // Test checks both at run time.
    const auto ok = [](const char *name, const char *json, const MachineType &expected) {
        QTest::newRow(name) << QByteArray(json) << expected << QString();
    };
    // The default record only fills the column: readMachineType() does not look at it when an
    // error text is expected.
    const auto fails = [](const char *name, const char *json, const QString &error) {
        QTest::newRow(name) << QByteArray(json) << MachineType() << error;
    };

    ok("every member", R"({"machine_type_id":"mt-1","name":"Espresso","deleted_at":"2025-02-01T10:00:00Z"})",
       MachineType{u"mt-1"_s, u"Espresso"_s, u"2025-02-01T10:00:00Z"_s});
    ok("required members only", R"({"machine_type_id":"mt-1","name":"Espresso"})", espresso());
    ok("null deletion time: active", R"({"machine_type_id":"mt-1","name":"Espresso","deleted_at":null})",
       espresso());
    // The deletion time is held as plain text and not parsed as a date, so "soon" passes through
    // unchanged.
    ok("deletion time kept verbatim", R"({"machine_type_id":"mt-1","name":"Espresso","deleted_at":"soon"})",
       MachineType{u"mt-1"_s, u"Espresso"_s, u"soon"_s});
    // What counts is whether the member is set, not what it holds: "" gives an optional with a
    // value, so the type reads as deleted, unlike null in the row above.
    ok("empty deletion time is a deletion time",
       R"({"machine_type_id":"mt-1","name":"Espresso","deleted_at":""})",
       MachineType{u"mt-1"_s, u"Espresso"_s, u""_s});
    ok("unknown members ignored", R"({"id":7,"machine_type_id":"mt-1","name":"Espresso","count":[1]})",
       espresso());
    // Required means present and a string; emptiness is not checked when reading.
    ok("empty texts are texts", R"({"machine_type_id":"","name":""})", MachineType{u""_s, u""_s});
    // Outer spaces, markup and percent signs must survive, since nothing is trimmed or escaped on
    // the way in.
    ok("name kept as sent", R"({"machine_type_id":"7","name":"  Grinder / <b>Mill</b> ? # 100% "})",
       MachineType{u"7"_s, u"  Grinder / <b>Mill</b> ? # 100% "_s});

    fails("identifier missing", R"({"name":"Espresso"})", missing("machine_type_id"));
    // Null stands for absent in an optional member, but in a required one it is a type error, with
    // a text different from that of a missing member.
    fails("identifier null", R"({"machine_type_id":null,"name":"Espresso"})",
          mustBe("machine_type_id", "a JSON string", "null"));
    fails("identifier a number", R"({"machine_type_id":1,"name":"Espresso"})",
          mustBe("machine_type_id", "a JSON string", "int"));
    fails("name missing", R"({"machine_type_id":"mt-1"})", missing("name"));
    fails("name null", R"({"machine_type_id":"mt-1","name":null})", mustBe("name", "a JSON string", "null"));
    fails("name an object", R"({"machine_type_id":"mt-1","name":{"en":"Espresso"}})",
          mustBe("name", "a JSON string", "object"));
    fails("deletion time a number", R"({"machine_type_id":"mt-1","name":"Espresso","deleted_at":1736086020})",
          mustBe("deleted_at", "a JSON string", "int"));
    fails("deletion time a boolean", R"({"machine_type_id":"mt-1","name":"Espresso","deleted_at":true})",
          mustBe("deleted_at", "a JSON string", "bool"));
    // Three members are bad here: the identifier is missing, the name is 3 and the deletion time
    // is 4. Just the identifier is reported, so reading stops at the first failure in the record's
    // field order, not in the order of the text.
    fails("the first bad member in field order is reported", R"({"name":3,"deleted_at":4})",
          missing("machine_type_id"));
}

void TestEnumsRecords::readMachineType() {
    QFETCH(QByteArray, json);
    QFETCH(MachineType, expected);
    QFETCH(QString, error);

    const auto [type, failure] = read<MachineType>(json);
    // Comes before the record is touched: after an unexpected exception the output shows its text,
    // and QCOMPARE leaves the function before the empty optional is dereferenced.
    QCOMPARE(failure, error);
    if (error.isEmpty()) {
        QVERIFY(type);
        // The JSON texts are compared before the records because a mismatch then prints both; the
        // == below adds no readable output of its own.
        QCOMPARE(written(*type), written(expected));
        QVERIFY(*type == expected);
        // The expectation follows from the presence of deletedAt, so the row with an empty
        // deletion time demands isDeleted() true and isActive() false.
        QCOMPARE(type->isDeleted(), expected.deletedAt.has_value());
        QCOMPARE(type->isActive(), !expected.deletedAt.has_value());
    }
}

void TestEnumsRecords::readCompany_data() {
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<Company>("expected");
    QTest::addColumn<QString>("error");

    const auto ok = [](const char *name, const char *json, const Company &expected) {
        QTest::newRow(name) << QByteArray(json) << expected << QString();
    };
    const auto fails = [](const char *name, const char *json, const QString &error) {
        QTest::newRow(name) << QByteArray(json) << Company() << error;
    };

    ok("every member",
       R"({"company_id":"c1","company_name":"Zelk Coffee","logo":"data:image/png;base64,AAAA"})",
       Company{u"c1"_s, u"Zelk Coffee"_s, u"data:image/png;base64,AAAA"_s});
    // Unlike a machine type, a company has no required member, so {} reads as a default record
    // instead of failing.
    ok("empty object: every member absent", "{}", Company());
    ok("null members are absent", R"({"company_id":null,"company_name":null,"logo":null})", Company());
    ok("some members", R"({"company_name":"Zelk Coffee"})", Company{std::nullopt, u"Zelk Coffee"_s});
    // An empty text stays distinct from an absent one: the identifier and logo are set to "",
    // while the name is std::nullopt.
    ok("empty texts kept", R"({"company_id":"","logo":""})", Company{u""_s, std::nullopt, u""_s});
    // The key is company_name, so a plain "name" of the wrong type is an unknown member and raises
    // nothing.
    ok("unknown members ignored", R"({"name":5,"email":false,"company_id":"c1"})", Company{u"c1"_s});

    fails("identifier a number", R"({"company_id":1})", mustBe("company_id", "a JSON string", "int"));
    fails("name a boolean", R"({"company_name":false})", mustBe("company_name", "a JSON string", "bool"));
    fails("logo an object", R"({"logo":{"url":"x"}})", mustBe("logo", "a JSON string", "object"));
    fails("logo an array of bytes", R"({"logo":[137,80]})", mustBe("logo", "a JSON string", "array"));
    // Numbers are named by their kind in the error: 1.5 is found as double, the 1 of the first
    // failing row as int.
    fails("name a decimal", R"({"company_name":1.5})", mustBe("company_name", "a JSON string", "double"));
}

void TestEnumsRecords::readCompany() {
    QFETCH(QByteArray, json);
    QFETCH(Company, expected);
    QFETCH(QString, error);

    const auto [company, failure] = read<Company>(json);
    QCOMPARE(failure, error);
    if (error.isEmpty()) {
        QVERIFY(company);
        QCOMPARE(written(*company), written(expected));
        QVERIFY(*company == expected);
    }
}

void TestEnumsRecords::readExport_data() {
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<EnumsData>("expected");
    QTest::addColumn<QString>("error");

    // Takes a QByteArray where the other tables take a C string; the literals convert implicitly.
    const auto ok = [](const char *name, const QByteArray &json, const EnumsData &expected) {
        QTest::newRow(name) << json << expected << QString();
    };
    const auto fails = [](const char *name, const QByteArray &json, const QString &error) {
        QTest::newRow(name) << json << EnumsData() << error;
    };

    const MachineType grinder{u"mt-2"_s, u"Grinder"_s, u"2025-01-01T00:00:00Z"_s};
    const SiteLocation kitchen{u"site:kitchen"_s, u"Kitchen"_s};
    const SiteLocation hall{u"acme:hall"_s, u"Hall"_s, u"acme"_s, u"2024-12-31"_s};

    // Grinder is deleted and comes first, Hall likewise, so sorting by name or state, or dropping
    // deleted entries while reading, would fail this row.
    ok("every list, in the server's order, deleted entries too",
       R"({"company":{"company_id":"c1","company_name":"Zelk"},
           "machine_types":[{"machine_type_id":"mt-2","name":"Grinder","deleted_at":"2025-01-01T00:00:00Z"},
                            {"machine_type_id":"mt-1","name":"Espresso"}],
           "site_locations":[{"slug":"acme:hall","name":"Hall","customer_id":"acme","deleted_at":"2024-12-31"},
                             {"slug":"site:kitchen","name":"Kitchen"}]})",
       EnumsData{Company{u"c1"_s, u"Zelk"_s}, {grinder, espresso()}, {hall, kitchen}});
    ok("empty object: an empty company and empty lists", "{}", EnumsData());
    // A null company gives the same empty Company as a missing one, and the rest of the export is
    // still read.
    ok("company null", R"({"company":null,"machine_types":[{"machine_type_id":"mt-1","name":"Espresso"}]})",
       EnumsData{Company(), {espresso()}, {}});
    ok("company empty", R"({"company":{},"site_locations":[{"slug":"site:kitchen","name":"Kitchen"}]})",
       EnumsData{Company(), {}, {kitchen}});
    ok("lists null", R"({"company":{"logo":"L"},"machine_types":null,"site_locations":null})",
       EnumsData{Company{std::nullopt, std::nullopt, u"L"_s}, {}, {}});
    ok("lists empty", R"({"machine_types":[],"site_locations":[]})", EnumsData());
    ok("unknown members ignored",
       R"({"version":3,"machine_types":[{"machine_type_id":"mt-1","name":"Espresso"}],
           "visit_kinds":["a"]})",
       EnumsData{Company(), {espresso()}, {}});
    // Identifiers a and b share a name; the reader neither merges nor refuses them.
    ok("the same name twice is kept twice",
       R"({"machine_types":[{"machine_type_id":"a","name":"Espresso"},{"machine_type_id":"b","name":"Espresso"}]})",
       EnumsData{Company(), {MachineType{u"a"_s, u"Espresso"_s}, MachineType{u"b"_s, u"Espresso"_s}}, {}});

    fails("company a text", R"({"company":"Zelk"})", mustBe("company", "a JSON object", "string"));
    fails("company an array", R"({"company":[]})", mustBe("company", "a JSON object", "array"));
    // False is not taken for absent: of the non-object values, null alone is accepted in place of
    // the company.
    fails("company false", R"({"company":false})", mustBe("company", "a JSON object", "bool"));
    // An error inside a nested record names the inner member without a path, hence company_name
    // and not company.
    fails("a company member of the wrong type", R"({"company":{"company_name":42}})",
          mustBe("company_name", "a JSON string", "int"));
    fails("machine types an object", R"({"machine_types":{"machine_type_id":"mt-1","name":"Espresso"}})",
          mustBe("machine_types", "a JSON array", "object"));
    fails("machine types a text", R"({"machine_types":"Espresso"})",
          mustBe("machine_types", "a JSON array", "string"));
    fails("a machine type that is no object",
          R"({"machine_types":[{"machine_type_id":"mt-1","name":"Espresso"},"Grinder"]})",
          elementMustBeObject(1, "machine_types", "string"));
    // Null is accepted for a whole list but not for an element of it, which must be an object.
    fails("a null machine type", R"({"machine_types":[null]})",
          elementMustBeObject(0, "machine_types", "null"));
    // The second entry carries "id", which is not the expected key. The text gives no index, since
    // the entry is an object and the failure comes from reading its members.
    fails("a machine type without identifier",
          R"({"machine_types":[{"machine_type_id":"mt-1","name":"Espresso"},{"id":2,"name":"Grinder"}]})",
          missing("machine_type_id"));
    fails("a machine type with a numeric name", R"({"machine_types":[{"machine_type_id":"mt-1","name":1}]})",
          mustBe("name", "a JSON string", "int"));
    fails("site locations an object", R"({"site_locations":{}})",
          mustBe("site_locations", "a JSON array", "object"));
    fails("a site location that is no object", R"({"site_locations":[[]]})",
          elementMustBeObject(0, "site_locations", "array"));
    fails("a site location without slug", R"({"site_locations":[{"name":"Kitchen"}]})", missing("slug"));
    fails("a site location with a numeric client",
          R"({"site_locations":[{"slug":"s","name":"S","customer_id":3}]})",
          mustBe("customer_id", "a JSON string", "int"));
    // The export is read as a whole or not at all: the valid company does not come back beside the
    // failure.
    fails("a good company does not save bad machine types",
          R"({"company":{"company_id":"c1"},"machine_types":5,"site_locations":[]})",
          mustBe("machine_types", "a JSON array", "int"));
}

void TestEnumsRecords::readExport() {
    QFETCH(QByteArray, json);
    QFETCH(EnumsData, expected);
    QFETCH(QString, error);

    const auto [enums, failure] = read<EnumsData>(json);
    QCOMPARE(failure, error);
    if (error.isEmpty()) {
        QVERIFY(enums);
        QCOMPARE(written(*enums), written(expected));
        QVERIFY(*enums == expected);
    }
}

void TestEnumsRecords::activeMachineTypeNames() {
    // Types 2 and 5 have a deletion time, the latter an empty one, so four of the six names
    // remain. Grinder stays twice, and "espresso" keeps its small letter.
    const EnumsData enums{
        Company(),
        {
            MachineType{u"1"_s, u"Grinder"_s},
            MachineType{u"2"_s, u"Espresso"_s, u"2025-01-01"_s},
            MachineType{u"3"_s, u"espresso"_s},
            MachineType{u"4"_s, u"Grinder"_s},
            MachineType{u"5"_s, u"Old"_s, u""_s},
            MachineType{u"6"_s, u" Filter "_s},
        },
        {},
    };
    // In the export's order, neither sorted nor deduplicated nor trimmed; the deleted ones left out.
    QCOMPARE(enums.activeMachineTypeNames(),
             (QStringList{u"Grinder"_s, u"espresso"_s, u"Grinder"_s, u" Filter "_s}));
    QCOMPARE(EnumsData().activeMachineTypeNames(), QStringList());
}

void TestEnumsRecords::recordsReadBackWhatTheyWrite() {
    // Between them the entries hold optional members both set and unset, so writing has to handle
    // the two cases in the company and in both lists.
    const EnumsData enums{
        Company{u"c1"_s, std::nullopt, u"logo"_s},
        {MachineType{u"mt-1"_s, u"Espresso"_s}, MachineType{u"mt-2"_s, u"Grinder"_s, u"2025-01-01"_s}},
        {SiteLocation{u"site:kitchen"_s, u"Kitchen"_s}, SiteLocation{u"a:b"_s, u"B"_s, u"a"_s, u"x"_s}},
    };
    // Fixes the order of the members and the omission of unset ones: company_name is std::nullopt
    // and does not appear, not even as null.
    QCOMPARE(enums.toJson().serialize(),
             QByteArray(R"({"company":{"company_id":"c1","logo":"logo"},)"
                        R"("machine_types":[{"machine_type_id":"mt-1","name":"Espresso"},)"
                        R"({"machine_type_id":"mt-2","name":"Grinder","deleted_at":"2025-01-01"}],)"
                        R"("site_locations":[{"slug":"site:kitchen","name":"Kitchen"},)"
                        R"({"slug":"a:b","name":"B","customer_id":"a","deleted_at":"x"}]})"));
    QVERIFY(EnumsData::fromJson(enums.toJson().asObject()) == enums);
    // The company and both lists are written even when empty, as {} and [], while unset members
    // inside records are left out.
    QCOMPARE(EnumsData().toJson().serialize(),
             QByteArray(R"({"company":{},"machine_types":[],"site_locations":[]})"));
    QVERIFY(EnumsData::fromJson(EnumsData().toJson().asObject()) == EnumsData());
}

// Creates a QCoreApplication without a GUI, so the test runs without a display.
QTEST_GUILESS_MAIN(TestEnumsRecords)
#include "tst_enums_records.moc"
