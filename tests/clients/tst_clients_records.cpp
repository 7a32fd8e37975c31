// Clients, signatories and site locations read from the main server's JSON and written back:
// required and optional members, null, wrong types, numbers, and the exact keys and order of
// every request body.

#include "client_test_text.h"
#include "features/clients/models/client.h"
#include "features/clients/models/signatory.h"
#include "features/clients/models/site_location.h"
#include "net/errors.h"
#include "net/json_value.h"

#include <QtTest>

#include <limits>

using namespace Qt::StringLiterals;

namespace {

// The record read from the JSON text, or the text of the error reading it ended with.
template <typename Record> std::pair<std::optional<Record>, QString> read(const QByteArray &json) {
    // Parsing, the cast to an object and fromJson all sit inside the try, so malformed text or a
    // root that is not an object also ends as error text instead of escaping into the test. On
    // success the second member is an empty string, which the rows use to mean "no error".
    try {
        return {Record::fromJson(JsonValue::parse(json).asObject()), QString()};
    } catch (...) {
        return {std::nullopt, errorText(std::current_exception())};
    }
}

// Sets just the two required members and leaves each optional one without a value. Rows compare
// against it directly, or copy it and set the one or two members they are about.
Client acme() {
    return Client{.customerId = u"acme-corporation"_s, .name = u"Acme Corporation"_s};
}

// Builds the whole message, since the tests compare it exactly. mustBeString("name", "array")
// gives: TypeError: member "name" must be a JSON string, found array. A change to the wording on
// the reading side has to be made here too.
QString mustBeString(const char *key, const char *found) {
    return u"TypeError: member \""_s + QLatin1String(key) + u"\" must be a JSON string, found "_s +
           QLatin1String(found);
}

// Expected for the two coordinates when they hold something other than a number. An integer is not
// an error there, so "int" never appears as the found type in these rows.
QString mustBeNumber(const char *key, const char *found) {
    return u"TypeError: member \""_s + QLatin1String(key) + u"\" must be a JSON number, found "_s +
           QLatin1String(found);
}

// Expected when a required key is not in the object at all. A key that is there with null gives
// the mustBeString text with "null" instead, so the two cases stay distinguishable.
QString missing(const char *key) {
    return u"TypeError: missing member \""_s + QLatin1String(key) + u'"';
}

} // namespace

// Qt Test runs each slot once per row of the slot with the same name plus "_data", so renaming one
// of a pair without the other cuts the test off from its rows.
class TestClientsRecords : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void readClient_data();
    void readClient();
    void readSignatory_data();
    void readSignatory();
    void readSiteLocation_data();
    void readSiteLocation();
    void writeBody_data();
    void writeBody();
    void recordsReadBackWhatTheyWrite();
    void deletedAndGeneric();
};

// The column names and types must match the QFETCH calls in readClient, and each row must stream
// its values in the order the columns are added here.
void TestClientsRecords::readClient_data() {
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<Client>("expected");
    QTest::addColumn<QString>("error"); // empty: the read succeeds

    const auto ok = [](const char *name, const char *json, const Client &expected) {
        QTest::newRow(name) << QByteArray(json) << expected << QString();
    };
    // A row needs a value for every column, so a default Client fills "expected"; readClient does
    // not look at it when an error is expected.
    const auto fails = [](const char *name, const char *json, const QString &error) {
        QTest::newRow(name) << QByteArray(json) << Client() << error;
    };

    // Inside the raw string, \n is a backslash and an n, which the JSON parser turns into a line
    // break. The expected address is an ordinary literal, where \n already is that line break.
    ok("every member",
       R"({"customer_id":"cafe-du-port","name":"Café du Port","email":"contact@cafe.fr",
           "address":"1 quai Nord\n29200 Brest","phone_number":"+33298000000","latitude":48.3904,
           "longitude":-4.4861,"deleted_at":"2025-01-05T14:07:00.000Z"})",
       Client{.customerId = u"cafe-du-port"_s,
              .name = u"Café du Port"_s,
              .email = u"contact@cafe.fr"_s,
              .address = u"1 quai Nord\n29200 Brest"_s,
              .phoneNumber = u"+33298000000"_s,
              .latitude = 48.3904,
              .longitude = -4.4861,
              .deletedAt = u"2025-01-05T14:07:00.000Z"_s});
    ok("required members only", R"({"customer_id":"acme-corporation","name":"Acme Corporation"})", acme());
    // After reading, null and a missing key must be the same thing for optional members: the
    // result equals acme(), which has none of them set.
    ok("null optionals are absent",
       R"({"customer_id":"acme-corporation","name":"Acme Corporation","email":null,"address":null,
           "phone_number":null,"latitude":null,"longitude":null,"deleted_at":null})",
       acme());
    // The unknown keys stand between and after the known ones and hold an array and a nested
    // object, so neither their place nor their shape may disturb the read.
    ok("unknown members ignored",
       R"({"customer_id":"acme-corporation","machines":[1,2],"name":"Acme Corporation","x":{"y":null}})",
       acme());
    {
        // An empty text is a value, not an absence: the expected client has its e-mail set to ""
        // rather than left unset.
        Client c = acme();
        c.email = u""_s;
        ok("empty e-mail kept", R"({"customer_id":"acme-corporation","name":"Acme Corporation","email":""})",
           c);
    }
    {
        Client c = acme();
        // The JSON has 48 and 2 with no decimal point, which the parser types as integers; they
        // must still be accepted and come out as 48.0 and 2.0.
        c.latitude = 48.0;
        c.longitude = 2.0;
        ok("integer coordinates read as doubles",
           R"({"customer_id":"acme-corporation","name":"Acme Corporation","latitude":48,"longitude":2})", c);
    }
    {
        Client c = acme();
        // Zero is a valid latitude, so presence has to be decided by the key and not by whether
        // the value is non-zero. The longitude is the western end of its range.
        c.latitude = 0.0;
        c.longitude = -180.0;
        ok("zero and negative coordinates",
           R"({"customer_id":"acme-corporation","name":"Acme Corporation","latitude":0,"longitude":-180.0})",
           c);
    }
    {
        Client c = acme();
        c.latitude = 1e-7;
        ok("exponent coordinate",
           R"({"customer_id":"acme-corporation","name":"Acme Corporation","latitude":1e-7})", c);
    }
    {
        Client c = acme();
        // The deletion time is plain text to the record. Reading must not validate, parse or
        // reformat it, or this row fails.
        c.deletedAt = u"not a date at all"_s;
        ok("deletion time kept verbatim",
           R"({"customer_id":"acme-corporation","name":"Acme Corporation","deleted_at":"not a date at all"})",
           c);
    }
    {
        // Required means present and a string; an empty one passes, and any stricter rule belongs
        // outside fromJson.
        Client c{.customerId = u""_s, .name = u""_s};
        ok("empty required texts are texts", R"({"customer_id":"","name":""})", c);
    }

    fails("customer ID missing", R"({"name":"Acme"})", missing("customer_id"));
    // For a required member null counts as a wrong type, whereas the same null in an optional
    // member reads as absent.
    fails("customer ID null", R"({"customer_id":null,"name":"Acme"})", mustBeString("customer_id", "null"));
    fails("customer ID a number", R"({"customer_id":12,"name":"Acme"})", mustBeString("customer_id", "int"));
    fails("name missing", R"({"customer_id":"acme"})", missing("name"));
    fails("name an array", R"({"customer_id":"acme","name":["Acme"]})", mustBeString("name", "array"));
    // Optional members tolerate null and absence but no other type: false is an error here, not
    // another way to say "no e-mail".
    fails("e-mail a boolean", R"({"customer_id":"a","name":"A","email":false})",
          mustBeString("email", "bool"));
    fails("address an object", R"({"customer_id":"a","name":"A","address":{}})",
          mustBeString("address", "object"));
    fails("phone a number", R"({"customer_id":"a","name":"A","phone_number":612345678})",
          mustBeString("phone_number", "int"));
    // A number in quotes is not converted, even though "48.1" would parse as one.
    fails("latitude a string", R"({"customer_id":"a","name":"A","latitude":"48.1"})",
          mustBeNumber("latitude", "string"));
    fails("longitude a boolean", R"({"customer_id":"a","name":"A","longitude":true})",
          mustBeNumber("longitude", "bool"));
    fails("deletion time a number", R"({"customer_id":"a","name":"A","deleted_at":1736086020})",
          mustBeString("deleted_at", "int"));
    // Latitude comes first in the text and is wrong too, yet the e-mail is the one reported.
    // Errors follow the order in which fromJson reads the members, not the order of the JSON, so
    // reordering those reads changes this message.
    fails("first bad member in field order reported",
          R"({"latitude":"x","customer_id":"a","name":"A","email":3})", mustBeString("email", "int"));
}

void TestClientsRecords::readClient() {
    QFETCH(QByteArray, json);
    QFETCH(Client, expected);
    QFETCH(QString, error);
    const auto [client, failure] = read<Client>(json);
    // Compared before the record is touched: QCOMPARE leaves the function on a mismatch, so an
    // unexpected error shows its text and the empty optional below is never dereferenced.
    QCOMPARE(failure, error);
    if (error.isEmpty())
        QCOMPARE(*client, expected);
}

// Three members are required here, the customer ID among them; just the deletion time may be
// absent or null.
void TestClientsRecords::readSignatory_data() {
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<Signatory>("expected");
    QTest::addColumn<QString>("error");

    const auto ok = [](const char *name, const char *json, const Signatory &expected) {
        QTest::newRow(name) << QByteArray(json) << expected << QString();
    };
    const auto fails = [](const char *name, const char *json, const QString &error) {
        QTest::newRow(name) << QByteArray(json) << Signatory() << error;
    };

    ok("active", R"({"slug":"jean-dupont","customer_id":"acme","name":"Jean Dupont"})",
       Signatory{.slug = u"jean-dupont"_s, .customerId = u"acme"_s, .name = u"Jean Dupont"_s});
    // A date without a time, unlike the full timestamps of the client rows, and it too must come
    // back unchanged.
    ok("deleted",
       R"({"slug":"jean-dupont","customer_id":"acme","name":"Jean Dupont","deleted_at":"2025-03-01"})",
       Signatory{.slug = u"jean-dupont"_s,
                 .customerId = u"acme"_s,
                 .name = u"Jean Dupont"_s,
                 .deletedAt = u"2025-03-01"_s});
    ok("null deletion time", R"({"slug":"s","customer_id":"c","name":"N","deleted_at":null})",
       Signatory{.slug = u"s"_s, .customerId = u"c"_s, .name = u"N"_s});
    fails("slug missing", R"({"customer_id":"acme","name":"Jean"})", missing("slug"));
    fails("customer ID missing", R"({"slug":"s","name":"Jean"})", missing("customer_id"));
    // A signatory must belong to a client, so null fails here, while for a site location the same
    // null is accepted and means generic.
    fails("customer ID null", R"({"slug":"s","customer_id":null,"name":"Jean"})",
          mustBeString("customer_id", "null"));
    fails("name a number", R"({"slug":"s","customer_id":"c","name":4})", mustBeString("name", "int"));
    fails("deletion time a boolean", R"({"slug":"s","customer_id":"c","name":"N","deleted_at":true})",
          mustBeString("deleted_at", "bool"));
}

void TestClientsRecords::readSignatory() {
    QFETCH(QByteArray, json);
    QFETCH(Signatory, expected);
    QFETCH(QString, error);
    const auto [signatory, failure] = read<Signatory>(json);
    QCOMPARE(failure, error);
    // With no error expected and the comparison above passed, the read succeeded and the optional
    // holds a record.
    if (error.isEmpty())
        QCOMPARE(*signatory, expected);
}

// The customer ID is optional for this record, which is what separates generic locations from a
// client's own.
void TestClientsRecords::readSiteLocation_data() {
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<SiteLocation>("expected");
    QTest::addColumn<QString>("error");

    const auto ok = [](const char *name, const char *json, const SiteLocation &expected) {
        QTest::newRow(name) << QByteArray(json) << expected << QString();
    };
    const auto fails = [](const char *name, const char *json, const QString &error) {
        QTest::newRow(name) << QByteArray(json) << SiteLocation() << error;
    };

    ok("generic, no customer ID", R"({"slug":"site:kitchen","name":"Kitchen"})",
       SiteLocation{.slug = u"site:kitchen"_s, .name = u"Kitchen"_s});
    ok("generic, null customer ID", R"({"slug":"site:kitchen","name":"Kitchen","customer_id":null})",
       SiteLocation{.slug = u"site:kitchen"_s, .name = u"Kitchen"_s});
    ok("client's own", R"({"slug":"acme:hall","name":"Hall","customer_id":"acme"})",
       SiteLocation{.slug = u"acme:hall"_s, .name = u"Hall"_s, .customerId = u"acme"_s});
    // The empty ID stays a value instead of collapsing to absent, and so the location does not
    // count as generic; deletedAndGeneric checks that side.
    ok("empty customer ID kept", R"({"slug":"x","name":"X","customer_id":""})",
       SiteLocation{.slug = u"x"_s, .name = u"X"_s, .customerId = u""_s});
    ok("deleted",
       R"({"slug":"acme:hall","name":"Hall","customer_id":"acme","deleted_at":"2025-02-02T10:00:00Z"})",
       SiteLocation{.slug = u"acme:hall"_s,
                    .name = u"Hall"_s,
                    .customerId = u"acme"_s,
                    .deletedAt = u"2025-02-02T10:00:00Z"_s});
    fails("slug missing", R"({"name":"Hall"})", missing("slug"));
    fails("slug a number", R"({"slug":7,"name":"Hall"})", mustBeString("slug", "int"));
    fails("name null", R"({"slug":"s","name":null})", mustBeString("name", "null"));
    // Optional or not, a customer ID that is present and not null must be a string.
    fails("customer ID a number", R"({"slug":"s","name":"N","customer_id":3})",
          mustBeString("customer_id", "int"));
}

void TestClientsRecords::readSiteLocation() {
    QFETCH(QByteArray, json);
    QFETCH(SiteLocation, expected);
    QFETCH(QString, error);
    const auto [location, failure] = read<SiteLocation>(json);
    QCOMPARE(failure, error);
    if (error.isEmpty())
        QCOMPARE(*location, expected);
}

// Rows hold finished bytes, so key order, number format and spacing all count. A different but
// equivalent JSON text fails.
void TestClientsRecords::writeBody_data() {
    QTest::addColumn<QByteArray>("written");
    QTest::addColumn<QByteArray>("expected");

    // Serialization happens here, while the table is being filled, and not in writeBody, which
    // just compares the two byte arrays.
    const auto row = [](const char *name, const JsonValue &json, const char *expected) {
        QTest::newRow(name) << json.serialize() << QByteArray(expected);
    };
    // Typed empty values for the positional initializers below, used to skip a field and reach a
    // later one.
    const std::optional<QString> none;
    const std::optional<double> noNumber;

    // Client
    row("client: every member",
        Client{.customerId = u"cafe"_s,
               .name = u"Café"_s,
               .email = u"a@b.fr"_s,
               .address = u"1 rue\nParis"_s,
               .phoneNumber = u"+33 1"_s,
               .latitude = 48.8566,
               .longitude = 2.3522,
               .deletedAt = u"2025-01-05"_s}
            .toJson(),
        R"({"customer_id":"cafe","name":"Café","email":"a@b.fr","address":"1 rue\nParis","phone_number":"+33 1","latitude":48.8566,"longitude":2.3522,"deleted_at":"2025-01-05"})");
    // Members without a value produce no key at all, rather than a key with null.
    row("client: required only", acme().toJson(),
        R"({"customer_id":"acme-corporation","name":"Acme Corporation"})");
    // The full record writes empty texts it holds; the address, never set, has no key.
    // ClientCreate treats the same empty texts differently.
    row("client: empty texts are present",
        Client{.customerId = u"a"_s, .name = u""_s, .email = u""_s, .phoneNumber = u""_s}.toJson(),
        R"({"customer_id":"a","name":"","email":"","phone_number":""})");
    row("client: integral coordinates keep .0",
        Client{.customerId = u"a"_s, .name = u"A"_s, .latitude = 48.0, .longitude = 0.0}.toJson(),
        R"({"customer_id":"a","name":"A","latitude":48.0,"longitude":0.0})");

    // ClientCreate
    row("create: every member",
        ClientCreate{u"Acme"_s, u"a@acme.fr"_s, u"1 rue"_s, u"0612345678"_s, 48.8566, 2.3522}.toJson(),
        R"({"name":"Acme","email":"a@acme.fr","address":"1 rue","phone_number":"0612345678","latitude":48.8566,"longitude":2.3522})");
    row("create: name only", ClientCreate{u"Acme"_s}.toJson(), R"({"name":"Acme"})");
    // On creation an empty e-mail, address or phone number is treated like an absent one and gets
    // no key.
    row("create: empty texts left out",
        ClientCreate{u"Acme"_s, u""_s, u""_s, u""_s, noNumber, noNumber}.toJson(), R"({"name":"Acme"})");
    // The name is exempt from that rule: its key is written even when the text is empty.
    row("create: empty name still sent", ClientCreate{u""_s}.toJson(), R"({"name":""})");
    row("create: e-mail empty, phone given", ClientCreate{u"Acme"_s, u""_s, none, u"06"_s}.toJson(),
        R"({"name":"Acme","phone_number":"06"})");
    row("create: integral coordinates keep .0", ClientCreate{u"A"_s, none, none, none, 48.0, -1.0}.toJson(),
        R"({"name":"A","latitude":48.0,"longitude":-1.0})");
    // In doubles 0.1 + 0.2 is not 0.3 but the neighbour written 0.30000000000000004; fewer digits
    // would read back as another number. The small value must use the exponent form without
    // padding, 1e-7 and not 1e-07.
    row("create: shortest form that reads back",
        ClientCreate{u"A"_s, none, none, none, 0.1 + 0.2, 1e-7}.toJson(),
        R"({"name":"A","latitude":0.30000000000000004,"longitude":1e-7})");
    // The coordinates are written independently; one without the other is not completed or
    // dropped.
    row("create: longitude alone", ClientCreate{u"A"_s, none, none, none, noNumber, 2.5}.toJson(),
        R"({"name":"A","longitude":2.5})");
    row("create: zero is a coordinate", ClientCreate{u"A"_s, none, none, none, 0.0, 0.0}.toJson(),
        R"({"name":"A","latitude":0.0,"longitude":0.0})");

    // ClientUpdate
    row("update: every member",
        ClientUpdate{u"Acme"_s, u"a@acme.fr"_s, u"1 rue"_s, u"0612345678"_s, 48.8566, 2.3522}.toJson(),
        R"({"name":"Acme","email":"a@acme.fr","address":"1 rue","phone_number":"0612345678","latitude":48.8566,"longitude":2.3522})");
    // The opposite of ClientCreate: an update keeps the keys of empty texts, so the body states
    // that these fields are now empty.
    row("update: empty texts sent as empty", ClientUpdate{u"Acme"_s, u""_s, u""_s, u""_s}.toJson(),
        R"({"name":"Acme","email":"","address":"","phone_number":""})");
    row("update: no coordinates, no keys",
        ClientUpdate{u"A"_s, u"e"_s, u"a"_s, u"p"_s, noNumber, noNumber}.toJson(),
        R"({"name":"A","email":"e","address":"a","phone_number":"p"})");
    row("update: latitude alone", ClientUpdate{u"A"_s, u""_s, u""_s, u""_s, 48.0, noNumber}.toJson(),
        R"({"name":"A","email":"","address":"","phone_number":"","latitude":48.0})");

    // Signatory and SignatoryCreate
    row("signatory: active", Signatory{u"jean"_s, u"acme"_s, u"Jean"_s}.toJson(),
        R"({"slug":"jean","customer_id":"acme","name":"Jean"})");
    // Positional initialization follows the declaration order: slug, customer ID, name, deletion
    // time. All are texts, so swapping two fields in the struct would still compile, and these
    // rows would show it.
    row("signatory: deleted", Signatory{u"jean"_s, u"acme"_s, u"Jean"_s, u"2025-03-01"_s}.toJson(),
        R"({"slug":"jean","customer_id":"acme","name":"Jean","deleted_at":"2025-03-01"})");
    row("signatory create", SignatoryCreate{u"acme"_s, u"Jean Dupont"_s}.toJson(),
        R"({"customer_id":"acme","name":"Jean Dupont"})");
    // No filtering of empty texts here, unlike ClientCreate.
    row("signatory create: empty texts still sent", SignatoryCreate{u""_s, u""_s}.toJson(),
        R"({"customer_id":"","name":""})");

    // SiteLocation and SiteLocationCreate
    row("location: generic", SiteLocation{u"site:kitchen"_s, u"Kitchen"_s}.toJson(),
        R"({"slug":"site:kitchen","name":"Kitchen"})");
    row("location: client's own, deleted",
        SiteLocation{u"acme:hall"_s, u"Hall"_s, u"acme"_s, u"2025-02-02"_s}.toJson(),
        R"({"slug":"acme:hall","name":"Hall","customer_id":"acme","deleted_at":"2025-02-02"})");
    // The customer ID is skipped with none so that the fourth value lands in the deletion time,
    // which must be written without a customer_id key before it.
    row("location: deleted generic", SiteLocation{u"s"_s, u"S"_s, none, u"d"_s}.toJson(),
        R"({"slug":"s","name":"S","deleted_at":"d"})");
    row("location create: client's own", SiteLocationCreate{u"Hall"_s, u"acme"_s}.toJson(),
        R"({"name":"Hall","customer_id":"acme"})");
    // An empty customer ID gives the same body as the generic row below, whereas reading a
    // SiteLocation keeps an empty one.
    row("location create: empty customer ID left out", SiteLocationCreate{u"Hall"_s, u""_s}.toJson(),
        R"({"name":"Hall"})");
    row("location create: generic", SiteLocationCreate{u"Hall"_s}.toJson(), R"({"name":"Hall"})");
}

void TestClientsRecords::writeBody() {
    QFETCH(QByteArray, written);
    QFETCH(QByteArray, expected);
    QCOMPARE(written, expected);
}

// Goes through the serialized text and not just the JSON value, so escaping, UTF-8 and number
// precision are covered along with the member mapping.
void TestClientsRecords::recordsReadBackWhatTheyWrite() {
    // Chosen for what a text format can lose: an empty text, a line break, a sum needing 17
    // digits, a small negative number, and the smallest positive normal double, which min()
    // returns for floating-point types.
    const std::vector<Client> clients{
        acme(),
        Client{u"c"_s, u"C"_s, u""_s, u"a\nb"_s, u"+33"_s, 0.1 + 0.2, -0.0001, u"2025-01-05T14:07:00Z"_s},
        Client{u"d"_s, u"D"_s, std::nullopt, std::nullopt, std::nullopt, 48.0,
               std::numeric_limits<double>::min()},
    };
    for (const Client &client : clients)
        QCOMPARE(Client::fromJson(JsonValue::parse(client.toJson().serialize()).asObject()), client);

    const Signatory signatory{u"s"_s, u"c"_s, u"Ségolène"_s, u"t"_s};
    QCOMPARE(Signatory::fromJson(JsonValue::parse(signatory.toJson().serialize()).asObject()), signatory);

    for (const SiteLocation &location :
         {SiteLocation{u"s:1"_s, u"S"_s}, SiteLocation{u"s"_s, u"S"_s, u"c"_s, u"t"_s}})
        QCOMPARE(SiteLocation::fromJson(JsonValue::parse(location.toJson().serialize()).asObject()),
                 location);
}

void TestClientsRecords::deletedAndGeneric() {
    Client client = acme();
    QVERIFY(!client.isDeleted());
    client.deletedAt = u""_s; // present, even empty: in the recycle bin
    QVERIFY(client.isDeleted());

    // The outer parentheses are needed: the preprocessor does not group by braces, so the commas
    // of the initializer would otherwise split the macro's argument.
    QVERIFY(!(Signatory{u"s"_s, u"c"_s, u"N"_s}.isDeleted()));
    QVERIFY((Signatory{u"s"_s, u"c"_s, u"N"_s, u"2025-01-01"_s}.isDeleted()));

    QVERIFY(!(SiteLocation{u"s"_s, u"S"_s}.isDeleted()));
    QVERIFY((SiteLocation{u"s"_s, u"S"_s, std::nullopt, u"t"_s}.isDeleted()));
    QVERIFY((SiteLocation{u"s"_s, u"S"_s}.isGeneric()));
    QVERIFY(!(SiteLocation{u"s"_s, u"S"_s, u"c"_s}.isGeneric()));
    QVERIFY(!(SiteLocation{u"s"_s, u"S"_s, u""_s}.isGeneric())); // only an absent customer ID is generic
}

// Runs on a QCoreApplication, so this test needs no display.
QTEST_GUILESS_MAIN(TestClientsRecords)
#include "tst_clients_records.moc"
