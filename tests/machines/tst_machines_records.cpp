// Machines read from the main server's JSON and written back: the required serial number,
// missing, null and mistyped members, the aliases list, and the exact keys and order of the
// create and update bodies.

#include "features/machines/models/machine.h"
#include "machine_test_text.h"
#include "net/errors.h"
#include "net/json_value.h"

#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// The machine read from the JSON text described, or the text of the error reading it ended with.
QString read(const QByteArray &json) {
    // Parsing, the step to an object and the reading of members all run inside the try, so an
    // exception from any of them becomes text. Rows for good and bad input can then share one
    // expected column.
    try {
        return describe(Machine::fromJson(JsonValue::parse(json).asObject()));
    } catch (...) {
        // The exception has to be picked up here: std::current_exception() gives a null pointer
        // once the handler has been left.
        return errorText(std::current_exception());
    }
}

// Builds the expected error for a text member that holds another JSON kind. For example,
// "site_location" and "int" give: TypeError: member "site_location" must be a JSON string, found
// int.
QString mustBeString(const char *key, const char *found) {
    return u"TypeError: member \""_s + QLatin1String(key) + u"\" must be a JSON string, found "_s +
           QLatin1String(found);
}

// The text members that may be absent or null. serial_number is not listed because null is an
// error there, and serial_aliases is not because it holds an array; both have rows of their own. A
// new optional text member belongs here too, or it gets no null, number and bool rows.
const char *const optionalKeys[] = {"customer_id",    "machine_type_id", "machine_type_name", "site_location",
                                    "pending_serial", "pending_since",   "alias_expires_at",  "deleted_at"};

} // namespace

// Qt Test runs the private slots in the order they are declared, and calls a slot ending in _data
// first to fill the table for the slot of the same name. A renamed test therefore needs its _data
// slot renamed with it.
class TestMachinesRecords : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void readMachine_data();
    void readMachine();
    void writeMachine_data();
    void writeMachine();
    void machineReadsBackWhatItWrites();
    void writeBody_data();
    void writeBody();
};

void TestMachinesRecords::readMachine_data() {
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("expected"); // the machine described, or the error's text

    // The two timestamps are written differently, one with milliseconds and one without, and both
    // are expected back character for character.
    QTest::newRow("every member") << QByteArray(R"({"serial_number":"SN-1","customer_id":"acme",
        "machine_type_id":"mt-espresso","machine_type_name":"Espresso","site_location":"site:acme:hall",
        "pending_serial":"SN-9","pending_since":"2025-02-01T10:00:00Z","serial_aliases":["OLD-1","uid:x"],
        "alias_expires_at":"2025-05-01","deleted_at":"2025-03-01T08:00:00.000Z"})")
                                  << describe(Machine{.serialNumber = u"SN-1"_s,
                                                      .customerId = u"acme"_s,
                                                      .machineTypeId = u"mt-espresso"_s,
                                                      .machineTypeName = u"Espresso"_s,
                                                      .siteLocation = u"site:acme:hall"_s,
                                                      .pendingSerial = u"SN-9"_s,
                                                      .pendingSince = u"2025-02-01T10:00:00Z"_s,
                                                      .serialAliases = std::vector{u"OLD-1"_s, u"uid:x"_s},
                                                      .aliasExpiresAt = u"2025-05-01"_s,
                                                      .deletedAt = u"2025-03-01T08:00:00.000Z"_s});
    QTest::newRow("serial number alone")
        << QByteArray(R"({"serial_number":"uid:mt-default:generic:default"})")
        << describe(Machine{.serialNumber = u"uid:mt-default:generic:default"_s});
    // An empty text and an empty array are values, not absence: the expected machine holds engaged
    // optionals with nothing in them, unlike the row above, where the optionals are unset.
    QTest::newRow("empty texts stay empty texts")
        << QByteArray(R"({"serial_number":"","customer_id":"","machine_type_name":"","serial_aliases":[]})")
        << describe(Machine{.serialNumber = u""_s,
                            .customerId = u""_s,
                            .machineTypeName = u""_s,
                            .serialAliases = std::vector<QString>()});
    // Neither text is a date, so this row fails as soon as reading starts to parse, check or
    // normalise timestamps.
    QTest::newRow("timestamps kept as delivered")
        << QByteArray(R"({"serial_number":"A","pending_since":"yesterday","deleted_at":"not a date"})")
        << describe(
               Machine{.serialNumber = u"A"_s, .pendingSince = u"yesterday"_s, .deletedAt = u"not a date"_s});
    QTest::newRow("unknown members ignored")
        << QByteArray(R"({"id":7,"serial_number":"A","extra":{"x":[1]}})")
        << describe(Machine{.serialNumber = u"A"_s});

    // The object is left open here, without its closing brace, so that the loop can append one
    // null member per key. The brace is added when the row is made.
    QString allNull = uR"({"serial_number":"A","serial_aliases":null)"_s;
    for (const char *key : optionalKeys)
        allNull += u",\""_s + QLatin1String(key) + u"\":null"_s;
    QTest::newRow("null reads as absent")
        << (allNull + u'}').toUtf8() << describe(Machine{.serialNumber = u"A"_s});

    // A missing serial number and a null one end in different errors: the first names the missing
    // member, the second reports the kind found, which is null.
    QTest::newRow("serial number missing")
        << QByteArray(R"({"customer_id":"acme"})") << u"TypeError: missing member \"serial_number\""_s;
    QTest::newRow("serial number null")
        << QByteArray(R"({"serial_number":null})") << mustBeString("serial_number", "null");
    // The error names a whole number "int", not "number", and the digits are not turned into text.
    QTest::newRow("serial number a number")
        << QByteArray(R"({"serial_number":1234})") << mustBeString("serial_number", "int");
    // Two rows per key. Each object carries a valid serial number, so the only error that can
    // arise is the one for the key under test. The row names need addRow, which formats them,
    // while newRow takes a finished name.
    for (const char *key : optionalKeys) {
        QTest::addRow("%s a number", key)
            << (u"{\"serial_number\":\"A\",\""_s + QLatin1String(key) + u"\":3}"_s).toUtf8()
            << mustBeString(key, "int");
        // The value is false on purpose: it must be rejected by its kind and not pass for an
        // absent member.
        QTest::addRow("%s a bool", key)
            << (u"{\"serial_number\":\"A\",\""_s + QLatin1String(key) + u"\":false}"_s).toUtf8()
            << mustBeString(key, "bool");
    }
    // A lone text is not wrapped into a list of one; anything but an array or null is expected to
    // fail.
    QTest::newRow("aliases a text")
        << QByteArray(R"({"serial_number":"A","serial_aliases":"OLD"})")
        << u"TypeError: member \"serial_aliases\" must be a JSON array, found string"_s;
    // Elements are counted from zero: "OLD" is element 0 and passes, the number 2 is element 1 and
    // is reported.
    QTest::newRow("alias not a text")
        << QByteArray(R"({"serial_number":"A","serial_aliases":["OLD",2]})")
        << u"TypeError: element 1 of member \"serial_aliases\" must be a JSON string, found int"_s;
    // Both deleted_at and site_location are bad here. deleted_at comes first in the text, but
    // site_location comes first among the machine's fields, so its error is the one that ends the
    // reading. Reordering the reads in fromJson can change which error is seen.
    QTest::newRow("the first bad member in field order is reported")
        << QByteArray(R"({"deleted_at":1,"serial_number":"A","site_location":2})")
        << mustBeString("site_location", "int");
}

void TestMachinesRecords::readMachine() {
    QFETCH(QByteArray, json);
    QFETCH(QString, expected);
    QCOMPARE(read(json), expected);
}

void TestMachinesRecords::writeMachine_data() {
    QTest::addColumn<Machine>("machine");
    QTest::addColumn<QByteArray>("json");

    // The serial number is the one member that is not optional, so its key is written even when
    // the text is empty.
    QTest::newRow("serial number always, nothing else absent")
        << Machine{.serialNumber = u""_s} << QByteArray(R"({"serial_number":""})");
    // The expected text is split into adjacent literals that the compiler joins, each break
    // falling right after a comma. It has no spaces, as the serialised form is compact.
    QTest::newRow("every member in field order")
        << Machine{.serialNumber = u"SN-1"_s,
                   .customerId = u"acme"_s,
                   .machineTypeId = u"mt-e"_s,
                   .machineTypeName = u"E"_s,
                   .siteLocation = u"site:hall"_s,
                   .pendingSerial = u"SN-9"_s,
                   .pendingSince = u"t1"_s,
                   .serialAliases = std::vector{u"A"_s, u"B"_s},
                   .aliasExpiresAt = u"t2"_s,
                   .deletedAt = u"t3"_s}
        << QByteArray(
               R"({"serial_number":"SN-1","customer_id":"acme","machine_type_id":"mt-e",)"
               R"("machine_type_name":"E","site_location":"site:hall","pending_serial":"SN-9",)"
               R"("pending_since":"t1","serial_aliases":["A","B"],"alias_expires_at":"t2","deleted_at":"t3"})");
    // Presence decides what is written, not content: an engaged optional with an empty text or
    // list still gets its key. The create body below treats an empty type and location
    // differently.
    QTest::newRow("present empty texts and an empty aliases list are written")
        << Machine{.serialNumber = u"A"_s, .siteLocation = u""_s, .serialAliases = std::vector<QString>()}
        << QByteArray(R"({"serial_number":"A","site_location":"","serial_aliases":[]})");
}

void TestMachinesRecords::writeMachine() {
    QFETCH(Machine, machine);
    QFETCH(QByteArray, json);
    // Bytes are compared, not parsed values, so a change in key order or spacing fails as well as
    // a wrong value.
    QCOMPARE(machine.toJson().serialize(), json);
}

void TestMachinesRecords::machineReadsBackWhatItWrites() {
    // The accented name takes the trip through UTF-8 and back, and the members left unset, such as
    // siteLocation, have to come back unset rather than empty.
    const Machine machine{.serialNumber = u"uid:mt-default:C001:hall"_s,
                          .customerId = u"C001"_s,
                          .machineTypeName = u"Café crème"_s,
                          .serialAliases = std::vector{u"x"_s},
                          .deletedAt = u"2025-01-01"_s};
    // Compares the machines themselves with their equality operator, not their descriptions as
    // readMachine does.
    QCOMPARE(Machine::fromJson(JsonValue::parse(machine.toJson().serialize()).asObject()), machine);
}

// Both kinds of body share one table. Each row fills the column of its own kind, gives the other a
// default value, and names in kind which of the two to serialise.
void TestMachinesRecords::writeBody_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<MachineCreate>("create");
    QTest::addColumn<MachineUpdate>("update");
    QTest::addColumn<QByteArray>("json");

    const auto creates = [](const char *name, const MachineCreate &body, const QByteArray &json) {
        QTest::addRow("create: %s", name) << u"create"_s << body << MachineUpdate() << json;
    };
    const auto updates = [](const char *name, const MachineUpdate &body, const QByteArray &json) {
        QTest::addRow("update: %s", name) << u"update"_s << MachineCreate() << body << json;
    };

    creates(
        "everything, in order",
        {.serialNumber = u"SN-1"_s,
         .customerId = u"acme"_s,
         .machineTypeId = u"mt-e"_s,
         .siteLocation = u"site:hall"_s},
        R"({"serial_number":"SN-1","customer_id":"acme","machine_type_id":"mt-e","site_location":"site:hall"})");
    // An absent type and location leave no key behind, not even a null.
    creates("no type, no location: customer and serial only",
            {.serialNumber = u"uid:mt-default:generic:default"_s, .customerId = u"acme"_s},
            R"({"serial_number":"uid:mt-default:generic:default","customer_id":"acme"})");
    creates("no serial: the server chooses", {.customerId = u"acme"_s, .siteLocation = u"site:hall"_s},
            R"({"customer_id":"acme","site_location":"site:hall"})");
    // On creation an empty type or location is dropped just like an absent one. An update writes
    // the same two empty values, as its rows further down show.
    creates("empty type and location left out",
            {.customerId = u"acme"_s, .machineTypeId = u""_s, .siteLocation = u""_s},
            R"({"customer_id":"acme"})");
    // A default create body still writes customer_id, with an empty text.
    creates("customer always, even empty", {}, R"({"customer_id":""})");
    // The serial does not follow the rule for type and location: only an absent serial is left
    // out, an empty one is sent.
    creates("a present serial is written even empty", {.serialNumber = u""_s, .customerId = u"a"_s},
            R"({"serial_number":"","customer_id":"a"})");

    updates(
        "everything, in order",
        {.serialNumber = u"SN-2"_s,
         .customerId = u"acme"_s,
         .machineTypeId = u"mt-e"_s,
         .siteLocation = u"site:hall"_s},
        R"({"serial_number":"SN-2","customer_id":"acme","machine_type_id":"mt-e","site_location":"site:hall"})");
    updates("serial kept: no serial_number", {.customerId = u"acme"_s, .machineTypeId = u"mt-e"_s},
            R"({"customer_id":"acme","machine_type_id":"mt-e"})");
    // An update has to tell three states apart: a text sets the value, an empty text clears it,
    // and an absent one leaves it alone. Dropping empty texts here, as the create body does, would
    // make clearing impossible.
    updates("empty type and location written: they clear",
            {.customerId = u"acme"_s, .machineTypeId = u""_s, .siteLocation = u""_s},
            R"({"customer_id":"acme","machine_type_id":"","site_location":""})");
    updates("absent type and location left out: they stay", {.customerId = u"acme"_s},
            R"({"customer_id":"acme"})");
    // Here customer_id is optional too, so a default update gives an empty object where a default
    // create body does not.
    updates("nothing present", {}, R"({})");
}

void TestMachinesRecords::writeBody() {
    QFETCH(QString, kind);
    QFETCH(MachineCreate, create);
    QFETCH(MachineUpdate, update);
    QFETCH(QByteArray, json);
    // Any kind other than "create" is serialised as an update; the default body in the unused
    // column is never serialised.
    QCOMPARE(kind == u"create" ? create.toJson().serialize() : update.toJson().serialize(), json);
}

// Runs the tests with a QCoreApplication and no GUI. The moc file included after it is needed
// because the Q_OBJECT class is declared in this source file.
QTEST_GUILESS_MAIN(TestMachinesRecords)
#include "tst_machines_records.moc"
