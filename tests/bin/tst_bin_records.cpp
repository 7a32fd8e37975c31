// The bin's records read from the main server's JSON: every member, the defaults of the
// optional ones, and the failures of a missing, null or mistyped member at any depth.

#include "features/bin/models/bin_models.h"
#include "net/errors.h"
#include "net/json_value.h"

#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// Returns the object's members by value, as a sequence of name and value pairs. itemRefusals walks
// it to rebuild fullItem with one member changed.
JsonValue::Object objectOf(const QByteArray &json) {
    return JsonValue::parse(json).asObject();
}

// Works for a type T with a static fromJson that takes a RecordReader. The parsed value is a named
// local, so it stays alive behind the reader until fromJson has returned. An exception from the
// parse or from fromJson passes straight to the caller; readError relies on this.
template <typename T> T read(const QByteArray &json) {
    const JsonValue value = JsonValue::parse(json);
    return T::fromJson(RecordReader(value));
}

// The error text reading that JSON as a T raises, or an empty text when it reads.
template <typename T> QString readError(const QByteArray &json) {
    // Whatever is thrown is caught, from the JSON parser as well as from the record, and turned
    // into text. std::current_exception() only yields the exception while the handler is running,
    // so errorText has to be called inside the catch block.
    try {
        // The record itself is thrown away: only whether the read raises counts here.
        read<T>(json);
        return QString();
    } catch (...) {
        return errorText(std::current_exception());
    }
}

// Holds every member that the item tests read or replace; itemRefusals can only replace a member
// that is present here. Optional members have values other than their defaults, so a lost one
// shows. The two site locations are separated by other types, and SN-9 stands before SN-1, so a
// result that was sorted instead of kept in the server's order would fail.
const QByteArray fullItem = R"({"id":"acme","name":"Acme","deleted_at":"2025-01-05T14:07:00.000Z",
  "active_reference_count":3,"all_devices_synced":true,
  "cascaded_items":[{"type":"site_location","id":"site:acme:bar","name":"Bar"},
                    {"type":"signatory","id":"sig:acme:jean","name":"Jean"},
                    {"type":"machine","id":"SN-2","name":"SN-2"},
                    {"type":"site_location","id":"site:acme:hall","name":"Hall"}],
  "active_machines":[{"serial_number":"SN-9"},{"serial_number":"SN-1"}],
  "parent_name":"Parent"})";

} // namespace

// Checks BinItem and SyncStatusDevice in both directions: good JSON goes through read and is
// compared member by member, then written back and read again, while bad JSON goes through
// readError and is compared by its error text. Qt Test runs each private slot as a test, and a
// slot whose name ends in _data fills the table of rows for the slot of the same name, which runs
// once per row and picks its columns with QFETCH. The rows share no changing state; fullItem is
// constant.
class TestBinRecords : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void binTypesInTabOrder() {
        // QStringList compares position by position, so the same five types in another order fail.
        QCOMPARE(binTypes(), QStringList({u"clients"_s, u"site_locations"_s, u"signatories"_s,
                                          u"machine_types"_s, u"machines"_s}));
    }

    void itemReadsEveryMember() {
        const BinItem item = read<BinItem>(fullItem);
        QCOMPARE(item.id, u"acme"_s);
        QCOMPARE(item.name, u"Acme"_s);
        QCOMPARE(item.deletedAt, u"2025-01-05T14:07:00.000Z"_s);
        QCOMPARE(item.activeReferenceCount, 3);
        QVERIFY(item.allDevicesSynced);
        QCOMPARE(item.cascadedItems.size(), 4u);
        // Index 1 is the signatory, the second element of cascaded_items. The braces fill type, id
        // and name in that order, which is not the order a reader might expect from BinItem, where
        // id comes first.
        QCOMPARE(item.cascadedItems[1], (BinCascadedItem{u"signatory"_s, u"sig:acme:jean"_s, u"Jean"_s}));
        QCOMPARE(item.activeMachineSerials(), QStringList({u"SN-9"_s, u"SN-1"_s}));
        QCOMPARE(item.parentName, u"Parent"_s);
        // The cascaded items by type, in the server's order.
        QCOMPARE(item.cascadedNames(BinCascadedItem::siteLocationType), QStringList({u"Bar"_s, u"Hall"_s}));
        QCOMPARE(item.cascadedNames(BinCascadedItem::signatoryType), QStringList({u"Jean"_s}));
        QCOMPARE(item.cascadedNames(BinCascadedItem::machineType), QStringList({u"SN-2"_s}));
        // Written back, it reads the same.
        QCOMPARE(BinItem::fromJson(item.toJson().asObject()), item);
    }

    // Both rows run the same checks, so a member given as null must read exactly like one that is
    // absent. Only id, name and deleted_at are present with a value, as these three are required.
    // The deletion time "x" also shows that reading keeps the text without parsing it as a time.
    void itemDefaults_data() {
        QTest::addColumn<QByteArray>("json");
        QTest::newRow("missing") << QByteArray(R"({"id":"a","name":"A","deleted_at":"x"})");
        QTest::newRow("null") << QByteArray(R"({"id":"a","name":"A","deleted_at":"x","active_reference_count":null,
            "all_devices_synced":null,"cascaded_items":null,"active_machines":null,"parent_name":null})");
    }
    void itemDefaults() {
        QFETCH(QByteArray, json);
        const BinItem item = read<BinItem>(json);
        QCOMPARE(item.activeReferenceCount, 0);
        QCOMPARE(item.allDevicesSynced, false);
        QVERIFY(item.cascadedItems.empty());
        QVERIFY(item.activeMachines.empty());
        // Qt treats a null and an empty QString as equal, so this accepts either one.
        QCOMPARE(item.parentName, QString());
    }

    // Each member replaced in turn by a bad value: the whole item fails with a text naming it.
    void itemRefusals_data() {
        // In the value column, empty bytes mean that the member is left out, whereas the text null
        // puts a JSON null in its place. In the error column, an empty text means that only the
        // TypeError prefix is checked. Nulls for the optional members have no row here because
        // itemDefaults expects them to be accepted.
        QTest::addColumn<QByteArray>("member");
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<QString>("error");
        const QString type = u"TypeError: "_s;
        QTest::newRow("id missing") << QByteArray("id") << QByteArray() << type + u"missing member \"id\""_s;
        QTest::newRow("id null") << QByteArray("id") << QByteArray("null")
                                 << type + u"member \"id\" must be a JSON string, found null"_s;
        QTest::newRow("id number") << QByteArray("id") << QByteArray("7")
                                   << type + u"member \"id\" must be a JSON string, found int"_s;
        QTest::newRow("name missing") << QByteArray("name") << QByteArray() << type + u"missing member \"name\""_s;
        QTest::newRow("name list") << QByteArray("name") << QByteArray("[]")
                                   << type + u"member \"name\" must be a JSON string, found array"_s;
        QTest::newRow("deleted_at missing")
            << QByteArray("deleted_at") << QByteArray() << type + u"missing member \"deleted_at\""_s;
        QTest::newRow("deleted_at number")
            << QByteArray("deleted_at") << QByteArray("1736086020")
            << type + u"member \"deleted_at\" must be a JSON string, found int"_s;
        // The number type counts, not just being a number: 2.5 is reported as a double and
        // refused, with no rounding to 2 or 3.
        QTest::newRow("count fractional")
            << QByteArray("active_reference_count") << QByteArray("2.5")
            << type + u"member \"active_reference_count\" must be a JSON integer, found double"_s;
        // Text is not converted: "2" in quotes is refused although it holds a valid integer.
        QTest::newRow("count as text")
            << QByteArray("active_reference_count") << QByteArray("\"2\"")
            << type + u"member \"active_reference_count\" must be a JSON integer, found string"_s;
        // The integer 1 does not stand for true.
        QTest::newRow("synced as number")
            << QByteArray("all_devices_synced") << QByteArray("1")
            << type + u"member \"all_devices_synced\" must be a JSON boolean, found int"_s;
        QTest::newRow("synced as text")
            << QByteArray("all_devices_synced") << QByteArray("\"true\"")
            << type + u"member \"all_devices_synced\" must be a JSON boolean, found string"_s;
        // The expected error is empty, so any TypeError will do for a container or element of the
        // wrong kind.
        QTest::newRow("cascaded as object") << QByteArray("cascaded_items") << QByteArray("{}") << QString();
        QTest::newRow("cascaded element not an object")
            << QByteArray("cascaded_items") << QByteArray("[\"Bar\"]") << QString();
        // The error names the innermost member only: "type", without cascaded_items or the
        // position of the element.
        QTest::newRow("cascaded element without type")
            << QByteArray("cascaded_items") << QByteArray(R"([{"id":"b","name":"Bar"}])")
            << type + u"missing member \"type\""_s;
        QTest::newRow("cascaded element with numeric id")
            << QByteArray("cascaded_items") << QByteArray(R"([{"type":"signatory","id":4,"name":"Bar"}])")
            << type + u"member \"id\" must be a JSON string, found int"_s;
        QTest::newRow("cascaded element with null name")
            << QByteArray("cascaded_items") << QByteArray(R"([{"type":"signatory","id":"b","name":null}])")
            << type + u"member \"name\" must be a JSON string, found null"_s;
        QTest::newRow("active machines as text")
            << QByteArray("active_machines") << QByteArray("\"SN-1\"") << QString();
        QTest::newRow("active machine element not an object")
            << QByteArray("active_machines") << QByteArray("[\"SN-1\"]") << QString();
        QTest::newRow("active machine with numeric serial")
            << QByteArray("active_machines") << QByteArray(R"([{"serial_number":12}])")
            << type + u"member \"serial_number\" must be a JSON string, found int"_s;
        // The first machine is valid and the second is an empty object, so the check must reach
        // past the first element. One bad element fails the whole item rather than being dropped
        // from the list.
        QTest::newRow("second active machine bad")
            << QByteArray("active_machines") << QByteArray(R"([{"serial_number":"A"},{}])")
            << type + u"missing member \"serial_number\""_s;
        // An optional member may be missing or null, but any other value must still have the right
        // type.
        QTest::newRow("parent as object")
            << QByteArray("parent_name") << QByteArray("{}")
            << type + u"member \"parent_name\" must be a JSON string, found object"_s;
    }
    void itemRefusals() {
        QFETCH(QByteArray, member);
        QFETCH(QByteArray, value);
        QFETCH(QString, error);
        JsonValue::Object object = objectOf(fullItem);
        JsonValue::Object changed;
        // Rebuilds the object one member at a time. For "id" with the value null, the eight
        // members stay eight and id becomes null; for "id" with no value, the branch below adds
        // nothing and seven remain. A row naming a member that fullItem lacks would change
        // nothing, so the item would read and the prefix check would fail.
        for (const auto &entry : object) {
            if (entry.first != QString::fromLatin1(member))
                changed.push_back(entry);
            else if (!value.isEmpty())
                changed.push_back({entry.first, JsonValue::parse(value)});
        }
        // The changed object is turned back into text, so each bad value passes through the parser
        // as well as the record.
        const QString text = readError<BinItem>(JsonValue(changed).serialize());
        // An item that reads without error gives an empty text and fails here. This has to stay
        // unconditional, as it is the sole check for rows with an empty error.
        QVERIFY2(text.startsWith(u"TypeError: "_s), qPrintable(text));
        if (!error.isEmpty())
            QCOMPARE(text, error);
    }

    // The separate hasDeviceName column tells an absent device name from one that is present,
    // which the text alone could not do, as null and empty strings compare equal. Null and missing
    // must both give no value. The row with "soon" shows that the sync time is kept as text, and
    // its empty name shows that a required member may be empty.
    void deviceReadsEveryMember_data() {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("deviceName");
        QTest::addColumn<bool>("hasDeviceName");
        QTest::newRow("named device") << QByteArray(R"({"employee_id":"e1","name":"Marie","device_name":"Tablet",
            "last_synced_at":"2025-01-05T14:07:00Z"})") << u"Marie"_s << u"Tablet"_s << true;
        QTest::newRow("empty name, null device")
            << QByteArray(R"({"employee_id":"e1","name":"","device_name":null,"last_synced_at":"soon"})")
            << u""_s << QString() << false;
        QTest::newRow("device name missing")
            << QByteArray(R"({"employee_id":"e1","name":"Paul","last_synced_at":"2025-01-05"})") << u"Paul"_s
            << QString() << false;
    }
    void deviceReadsEveryMember() {
        QFETCH(QByteArray, json);
        QFETCH(QString, name);
        QFETCH(QString, deviceName);
        QFETCH(bool, hasDeviceName);
        const SyncStatusDevice device = read<SyncStatusDevice>(json);
        QCOMPARE(device.employeeId, u"e1"_s);
        QCOMPARE(device.name, name);
        QCOMPARE(device.deviceName.has_value(), hasDeviceName);
        // Reading through an empty optional is undefined behaviour, so the name is compared only
        // when one is expected. The has_value() check above leaves the function on a mismatch, so
        // the optional is known to be filled here.
        if (hasDeviceName)
            QCOMPARE(*device.deviceName, deviceName);
        // Covers the device both with and without a name: an absent one must still be absent after
        // being written and read again.
        QCOMPARE(SyncStatusDevice::fromJson(device.toJson().asObject()), device);
    }

    void deviceRefusals_data() {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("error");
        QTest::newRow("employee missing") << QByteArray(R"({"name":"M","last_synced_at":"x"})")
                                          << u"TypeError: missing member \"employee_id\""_s;
        QTest::newRow("name null") << QByteArray(R"({"employee_id":"e","name":null,"last_synced_at":"x"})")
                                   << u"TypeError: member \"name\" must be a JSON string, found null"_s;
        QTest::newRow("name missing") << QByteArray(R"({"employee_id":"e","last_synced_at":"x"})")
                                      << u"TypeError: missing member \"name\""_s;
        // The device name may be left out, yet a number in its place is still an error.
        QTest::newRow("device name a number")
            << QByteArray(R"({"employee_id":"e","name":"M","device_name":3,"last_synced_at":"x"})")
            << u"TypeError: member \"device_name\" must be a JSON string, found int"_s;
        QTest::newRow("last sync null") << QByteArray(R"({"employee_id":"e","name":"M","last_synced_at":null})")
                                        << u"TypeError: member \"last_synced_at\" must be a JSON string, found null"_s;
        QTest::newRow("last sync a number")
            << QByteArray(R"({"employee_id":"e","name":"M","last_synced_at":1736086020})")
            << u"TypeError: member \"last_synced_at\" must be a JSON string, found int"_s;
    }
    void deviceRefusals() {
        QFETCH(QByteArray, json);
        QFETCH(QString, error);
        // Every row expects a full, non-empty text, so a device that reads without error, giving
        // an empty text, fails as well.
        QCOMPARE(readError<SyncStatusDevice>(json), error);
    }
};

// Runs the tests under a QCoreApplication, so no display is needed. The moc include that follows
// is required because the Q_OBJECT class is declared in a .cpp file.
QTEST_GUILESS_MAIN(TestBinRecords)
#include "tst_bin_records.moc"
