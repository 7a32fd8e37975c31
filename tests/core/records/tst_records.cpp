// Reading records from JSON objects and writing them back: required, optional, null and
// wrong-type members with their exact error texts, numbers on the wire, ISO 8601 date-times,
// and a record read and written through ApiService against a loopback server.

#include "await_task.h"
#include "core/records/record_reader.h"
#include "core/records/record_writer.h"
#include "loopback_api.h"
#include "net/decimal_text.h"
#include "net/errors.h"
#include "net/iso_date_time.h"
#include "net/json_value.h"
#include "services/api_service.h"
#include "test_environment.h"
#include "test_server.h"

#include <QRandomGenerator>
#include <QtTest>

#include <cmath>
#include <cstring>
#include <limits>

using namespace Qt::StringLiterals;

namespace {

// The reader of the usage note, word for word.
struct SampleClient {
    // Members typed plain QString must be present as JSON strings. Those typed std::optional stay
    // std::nullopt when the member is missing or null, but a value of the wrong type still fails
    // the reading.
    QString customerId;
    QString name;
    std::optional<QString> email;
    std::optional<QString> address;
    std::optional<QString> phoneNumber;
    std::optional<double> latitude;
    std::optional<double> longitude;
    // Kept as the text that arrived, not as a QDateTime. A date-time read through readIsoDateTime
    // is cut to milliseconds, so "14:07:00.123456Z" would lose its last three digits.
    std::optional<QString> deletedAt;

    // Builds the whole record or throws: the first reader call that fails ends the reading, and no
    // half-filled SampleClient gets out.
    static SampleClient fromJson(const RecordReader &json) {
        // A braced initializer evaluates its members in the order written, which for designated
        // initializers must be the order of declaration. That decides which error is thrown when
        // several members are bad, and firstBadMemberInFieldOrderIsReported depends on it.
        return SampleClient{
            .customerId = json.text(u"customer_id"),
            .name = json.text(u"name"),
            .email = json.optionalText(u"email"),
            .address = json.optionalText(u"address"),
            .phoneNumber = json.optionalText(u"phone_number"),
            .latitude = json.optionalDecimal(u"latitude"),
            .longitude = json.optionalDecimal(u"longitude"),
            .deletedAt = json.optionalText(u"deleted_at"),
        };
    }
};

// The writer of the usage note, word for word.
struct SampleClientCreate {
    QString name;
    // An empty text counts as not given here: textIfNotEmpty leaves it out of the body just as it
    // does std::nullopt.
    std::optional<QString> email;
    std::optional<QString> address;
    std::optional<QString> phoneNumber;
    // Unlike the texts, a coordinate has no empty value: 0.0 is written as 0.0, and only
    // std::nullopt leaves the member out.
    std::optional<double> latitude;
    std::optional<double> longitude;

    // The members appear in the body in the order of these calls, so moving a line changes the
    // bytes sent. No WhenAbsent argument is given, and the absent members are then omitted, not
    // written as null.
    JsonValue toJson() const {
        return RecordWriter()
            .text(u"name"_s, name)
            .textIfNotEmpty(u"email"_s, email)
            .textIfNotEmpty(u"address"_s, address)
            .textIfNotEmpty(u"phone_number"_s, phoneNumber)
            .optionalDecimal(u"latitude"_s, latitude)
            .optionalDecimal(u"longitude"_s, longitude)
            .toJson();
    }
};

// A nested record for the list and object readers.
struct SampleItem {
    QString id;
    // Throws when "id" is missing or not a text. Called for the elements of a list, that error
    // ends the reading of the whole list.
    static SampleItem fromJson(const RecordReader &json) { return {json.text(u"id")}; }
};

// Reads key of the object in json with the reader named by method; an absent optional is an
// invalid QVariant, anything read a QVariant of the reader's type.
QVariant readAs(const RecordReader &json, const QString &method, QStringView key) {
    // Turns std::nullopt into an invalid QVariant. A held value goes through fromValue and keeps
    // its exact type, which readMember compares along with the value.
    const auto wrap = [](const auto &optional) {
        return optional ? QVariant::fromValue(*optional) : QVariant();
    };
    if (method == u"text")
        return json.text(key);
    if (method == u"optionalText")
        return wrap(json.optionalText(key));
    // The expected values in the table are made from qint64 in the same way, so the two sides have
    // the same metatype.
    if (method == u"integer")
        return QVariant::fromValue(json.integer(key));
    if (method == u"optionalInteger")
        return wrap(json.optionalInteger(key));
    if (method == u"decimal")
        return json.decimal(key);
    if (method == u"optionalDecimal")
        return wrap(json.optionalDecimal(key));
    if (method == u"boolean")
        return json.boolean(key);
    if (method == u"optionalBoolean")
        return wrap(json.optionalBoolean(key));
    if (method == u"dateTime")
        return json.dateTime(key);
    if (method == u"optionalDateTime")
        return wrap(json.optionalDateTime(key));
    // The list is copied into a QStringList because QVariant compares that by its elements. An
    // empty list gives a valid QVariant, an absent one an invalid QVariant, so the table can tell
    // them apart.
    if (method == u"optionalTextList") {
        const auto texts = json.optionalTextList(key);
        return texts ? QVariant(QStringList(texts->begin(), texts->end())) : QVariant();
    }
    // The records are reduced to their ids, so a row can state its expected result as a plain
    // QStringList. recordList has no absent result: missing and null both end here as an empty but
    // valid list.
    if (method == u"recordList") {
        QStringList ids;
        for (const SampleItem &item : json.recordList<SampleItem>(key))
            ids << item.id;
        return ids;
    }
    if (method == u"record")
        return json.record<SampleItem>(key).id;
    // The id stands for the nested record. An absent record gives an invalid QVariant, as an
    // absent optional does in wrap.
    if (method == u"optionalRecord") {
        const auto item = json.optionalRecord<SampleItem>(key);
        return item ? QVariant(item->id) : QVariant();
    }
    // A mistyped method name in a table row aborts the run. Returning an invalid QVariant instead
    // would let the mistake pass as an absent optional.
    qFatal("unknown reader %s", qPrintable(method));
}

// A null exception_ptr, meaning nothing was thrown, gives the empty text that the tables use for
// "no error". One comparison then covers both a wrong error and an unexpected one.
QString textOf(const std::exception_ptr &error) {
    return error ? errorText(error) : QString();
}

// Seconds and milliseconds default to 0, so utc(2025, 1, 5, 12, 7) is 12:07:00.000. The result has
// the time spec Qt::UTC, which the tests check separately from the instant.
QDateTime utc(int y, int mo, int d, int h, int mi, int s = 0, int ms = 0) {
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s, ms), Qt::UTC);
}

// The same fields read as local time. The instant they name depends on the time zone set in
// initTestCase: in Paris 14:07 is 13:07 UTC in January and 12:07 UTC in July.
QDateTime local(int y, int mo, int d, int h, int mi, int s = 0, int ms = 0) {
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s, ms), Qt::LocalTime);
}

} // namespace

// QtTest runs the private slots as tests, pairing each slot with the one of the same name ending
// in _data, which fills its table first. The tests don't depend on one another; what they share is
// the environment and the server set up in initTestCase.
class TestRecords : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void readMember_data();
    void readMember();
    void presenceTellsMissingFromNull_data();
    void presenceTellsMissingFromNull();
    void readerOfANonObject();
    void unreadMembersNeverFail();
    void firstBadMemberInFieldOrderIsReported();
    void isoDateTime_data();
    void isoDateTime();
    void writeMember_data();
    void writeMember();
    void writerKeepsTheOrderGiven();
    void decimalText_data();
    void decimalText();
    void decimalTextReadsBackTheSameDouble();
    void recordsThroughTheApiService();

private:
    // Starts listening in initTestCase and serves recordsThroughTheApiService. It is a member so
    // that it lives from the one slot to the other.
    TestServer m_server;
};

// QtTest calls this before the other slots and their _data functions, so the time zone is already
// in place when the tables build their local date-times.
void TestRecords::initTestCase() {
    // Local date-times are checked in a zone with an offset and daylight saving time.
    qputenv("TZ", "Europe/Paris");
    TestEnvironment::isolatePreferences();
    // A failure here keeps QtTest from running the test functions at all, so none of them meets a
    // server that doesn't listen.
    QVERIFY(m_server.listen());
}

// Each row names a JSON object, a reader and a key, with either the value expected or the exact
// error text. readMember runs the row through readAs, so a new reader needs a branch there before
// it can have rows here.
void TestRecords::readMember_data() {
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("method");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QVariant>("expected"); // an invalid QVariant: no value (std::nullopt)
    QTest::addColumn<QString>("error");     // the error's exact text; empty: no error

    // The JSON goes in as raw bytes, so the UTF-8 of "Café" reaches the parser untouched. Method
    // names and keys are plain ASCII, for which fromLatin1 is enough.
    const auto row = [](const char *name, const char *json, const char *method, const char *key,
                        const QVariant &expected, const QString &error = QString()) {
        QTest::newRow(name) << QByteArray(json) << QString::fromLatin1(method) << QString::fromLatin1(key)
                            << expected << error;
    };
    // Serves two purposes: in a row without an error it means that the optional is absent, and in
    // a row with one it only fills the column, as readMember returns before looking at it.
    const QVariant none;

    // Required text.
    row("text", R"({"name":"Café du Port"})", "text", "name", u"Café du Port"_s);
    row("text: empty kept", R"({"name":""})", "text", "name", u""_s);
    // In the raw string \n is a backslash and an n, an escape for the JSON parser to decode. In
    // the expected text it is already a line feed, so the row also checks the decoding.
    row("text: line breaks kept", R"({"name":"a\nb"})", "text", "name", u"a\nb"_s);
    // Worth a row because the two ways of reading find a member differently, in a converted object
    // and in the text itself, and must still agree on which of the repeated keys counts.
    row("text: the last of a repeated key", R"({"name":"a","name":"b"})", "text", "name", u"b"_s);
    // A required member that is missing and one that is null both fail, but with different texts,
    // so the message tells which of the two was received.
    row("text: missing", R"({"other":"x"})", "text", "name", none, uR"(TypeError: missing member "name")"_s);
    row("text: null", R"({"name":null})", "text", "name", none,
        uR"(TypeError: member "name" must be a JSON string, found null)"_s);
    row("text: integer", R"({"name":48})", "text", "name", none,
        uR"(TypeError: member "name" must be a JSON string, found int)"_s);
    row("text: decimal", R"({"name":4.5})", "text", "name", none,
        uR"(TypeError: member "name" must be a JSON string, found double)"_s);
    row("text: boolean", R"({"name":true})", "text", "name", none,
        uR"(TypeError: member "name" must be a JSON string, found bool)"_s);
    row("text: array", R"({"name":["a"]})", "text", "name", none,
        uR"(TypeError: member "name" must be a JSON string, found array)"_s);
    row("text: object", R"({"name":{}})", "text", "name", none,
        uR"(TypeError: member "name" must be a JSON string, found object)"_s);
    row("text: keys are case-sensitive", R"({"Name":"x"})", "text", "name", none,
        uR"(TypeError: missing member "name")"_s);

    // Optional text.
    row("optional text", R"({"email":"a@b.fr"})", "optionalText", "email", u"a@b.fr"_s);
    row("optional text: empty is present", R"({"email":""})", "optionalText", "email", u""_s);
    row("optional text: missing", R"({})", "optionalText", "email", none);
    row("optional text: null", R"({"email":null})", "optionalText", "email", none);
    row("optional text: integer", R"({"email":1})", "optionalText", "email", none,
        uR"(TypeError: member "email" must be a JSON string, found int)"_s);
    // False is a value of the wrong type, not a way of saying "none": only a missing member or
    // null makes an optional absent.
    row("optional text: false", R"({"email":false})", "optionalText", "email", none,
        uR"(TypeError: member "email" must be a JSON string, found bool)"_s);

    // Integers beyond 64 bits: numbers like any other, read as decimals.
    row("decimal: an integer beyond 64 bits", R"({"total":18446744073709551616})", "decimal", "total",
        18446744073709551616.0);
    // This is one below the smallest qint64, -9223372036854775808. As a double both the JSON
    // number and the literal here round to -2^63, so they compare equal.
    row("decimal: an integer below 64 bits", R"({"total":-9223372036854775809})", "decimal", "total",
        -9223372036854775809.0);
    // An integer that doesn't fit in a qint64 is held as a double, which is why the message says
    // double although the text has no fraction.
    row("integer: an integer beyond 64 bits", R"({"total":18446744073709551616})", "integer", "total", none,
        uR"(TypeError: member "total" must be a JSON integer, found double)"_s);
    // The oversized number belongs to a member that isn't asked for and must not spoil the reading
    // of its neighbour.
    row("text beside an integer beyond 64 bits", R"({"total":-9223372036854775809,"name":"x"})", "text",
        "name", u"x"_s);

    // Integers: only JSON integers.
    row("integer", R"({"total":42})", "integer", "total", QVariant::fromValue(qint64(42)));
    row("integer: negative", R"({"total":-7})", "integer", "total", QVariant::fromValue(qint64(-7)));
    // The number is 2^53 + 1, which a double can't hold: it would come back as 9007199254740992.
    // The row fails if the value passes through a double on its way.
    row("integer: beyond 2^53 kept exactly", R"({"total":9007199254740993})", "integer", "total",
        QVariant::fromValue(qint64(9007199254740993)));
    // The way the number is written decides, not its value: the ".0" makes it a double, and the
    // integer reader doesn't convert it back to 2.
    row("integer: 2.0", R"({"total":2.0})", "integer", "total", none,
        uR"(TypeError: member "total" must be a JSON integer, found double)"_s);
    row("integer: 2.5", R"({"total":2.5})", "integer", "total", none,
        uR"(TypeError: member "total" must be a JSON integer, found double)"_s);
    row("integer: text", R"({"total":"2"})", "integer", "total", none,
        uR"(TypeError: member "total" must be a JSON integer, found string)"_s);
    // This is 2^64 - 1, which would fit an unsigned 64-bit integer. Only the signed range counts
    // as an integer, so it is held as a double like larger numbers.
    row("integer: beyond the signed range", R"({"total":18446744073709551615})", "integer", "total", none,
        uR"(TypeError: member "total" must be a JSON integer, found double)"_s);
    row("integer: missing", R"({})", "integer", "total", none, uR"(TypeError: missing member "total")"_s);
    row("integer: null", R"({"total":null})", "integer", "total", none,
        uR"(TypeError: member "total" must be a JSON integer, found null)"_s);
    // Zero is a value: the optional must hold 0 and not be taken for absent.
    row("optional integer", R"({"limit":0})", "optionalInteger", "limit", QVariant::fromValue(qint64(0)));
    row("optional integer: missing", R"({})", "optionalInteger", "limit", none);
    row("optional integer: null", R"({"limit":null})", "optionalInteger", "limit", none);
    row("optional integer: 2.5", R"({"active_reference_count":2.5})", "optionalInteger",
        "active_reference_count", none,
        uR"(TypeError: member "active_reference_count" must be a JSON integer, found double)"_s);
    row("optional integer: text", R"({"active_reference_count":"2"})", "optionalInteger",
        "active_reference_count", none,
        uR"(TypeError: member "active_reference_count" must be a JSON integer, found string)"_s);

    // Decimals: any JSON number.
    row("decimal: an integer reads as a double", R"({"latitude":48})", "decimal", "latitude", 48.0);
    row("decimal", R"({"latitude":48.8566})", "decimal", "latitude", 48.8566);
    row("decimal: negative", R"({"longitude":-1.5})", "decimal", "longitude", -1.5);
    row("decimal: exponent", R"({"latitude":4.5e1})", "decimal", "latitude", 45.0);
    row("decimal: text", R"({"latitude":"48.1"})", "decimal", "latitude", none,
        uR"(TypeError: member "latitude" must be a JSON number, found string)"_s);
    row("decimal: missing", R"({})", "decimal", "latitude", none,
        uR"(TypeError: missing member "latitude")"_s);
    row("decimal: null", R"({"latitude":null})", "decimal", "latitude", none,
        uR"(TypeError: member "latitude" must be a JSON number, found null)"_s);
    row("optional decimal: 48 reads as 48.0", R"({"latitude":48})", "optionalDecimal", "latitude", 48.0);
    // Zero is a real coordinate, on the equator, and must stay apart from an absent one.
    row("optional decimal: 0", R"({"latitude":0})", "optionalDecimal", "latitude", 0.0);
    row("optional decimal: missing", R"({"longitude":2.35})", "optionalDecimal", "latitude", none);
    row("optional decimal: null", R"({"latitude":null})", "optionalDecimal", "latitude", none);
    row("optional decimal: text", R"({"latitude":"48.1"})", "optionalDecimal", "latitude", none,
        uR"(TypeError: member "latitude" must be a JSON number, found string)"_s);
    row("optional decimal: boolean", R"({"latitude":true})", "optionalDecimal", "latitude", none,
        uR"(TypeError: member "latitude" must be a JSON number, found bool)"_s);

    // Booleans: true and false only.
    row("boolean: true", R"({"all_devices_synced":true})", "boolean", "all_devices_synced", true);
    row("boolean: false", R"({"all_devices_synced":false})", "boolean", "all_devices_synced", false);
    // No truthiness: 1 and "true" are refused just as other numbers and texts are.
    row("boolean: 1", R"({"all_devices_synced":1})", "boolean", "all_devices_synced", none,
        uR"(TypeError: member "all_devices_synced" must be a JSON boolean, found int)"_s);
    row("boolean: text", R"({"all_devices_synced":"true"})", "boolean", "all_devices_synced", none,
        uR"(TypeError: member "all_devices_synced" must be a JSON boolean, found string)"_s);
    row("boolean: missing", R"({})", "boolean", "all_devices_synced", none,
        uR"(TypeError: missing member "all_devices_synced")"_s);
    row("boolean: null", R"({"all_devices_synced":null})", "boolean", "all_devices_synced", none,
        uR"(TypeError: member "all_devices_synced" must be a JSON boolean, found null)"_s);
    row("optional boolean: false", R"({"send_report_to_client":false})", "optionalBoolean",
        "send_report_to_client", false);
    row("optional boolean: missing", R"({})", "optionalBoolean", "send_report_to_client", none);
    row("optional boolean: null", R"({"send_report_to_client":null})", "optionalBoolean",
        "send_report_to_client", none);
    row("optional boolean: 0", R"({"send_report_to_client":0})", "optionalBoolean", "send_report_to_client",
        none, uR"(TypeError: member "send_report_to_client" must be a JSON boolean, found int)"_s);

    // Date-times: ISO 8601 texts.
    row("date-time: UTC", R"({"last_synced_at":"2025-01-05T14:07:00.123Z"})", "dateTime", "last_synced_at",
        utc(2025, 1, 5, 14, 7, 0, 123));
    // 14:07 at two hours ahead of UTC is 12:07 UTC. The result is given in UTC and doesn't keep
    // the offset.
    row("date-time: offset", R"({"last_synced_at":"2025-01-05T14:07:00+02:00"})", "dateTime",
        "last_synced_at", utc(2025, 1, 5, 12, 7));
    // Without Z or an offset the text means local time. A July date is used here so that daylight
    // saving time applies.
    row("date-time: local", R"({"last_synced_at":"2025-07-05T14:07:00"})", "dateTime", "last_synced_at",
        local(2025, 7, 5, 14, 7));
    // The member is a text, as it should be, but its content can't be read, hence a
    // FormatException. A member that isn't a text at all gives a TypeError, as the number of
    // seconds below does.
    row("date-time: not one", R"({"last_synced_at":"soon"})", "dateTime", "last_synced_at", none,
        uR"(FormatException: member "last_synced_at" must be an ISO 8601 date-time, found "soon")"_s);
    // An empty text isn't treated as a missing date-time; it fails like other unreadable texts.
    row("date-time: empty text", R"({"last_synced_at":""})", "dateTime", "last_synced_at", none,
        uR"(FormatException: member "last_synced_at" must be an ISO 8601 date-time, found "")"_s);
    row("date-time: a number of seconds", R"({"last_synced_at":1736085000})", "dateTime", "last_synced_at",
        none, uR"(TypeError: member "last_synced_at" must be a JSON string, found int)"_s);
    row("date-time: missing", R"({})", "dateTime", "last_synced_at", none,
        uR"(TypeError: missing member "last_synced_at")"_s);
    row("date-time: null", R"({"last_synced_at":null})", "dateTime", "last_synced_at", none,
        uR"(TypeError: member "last_synced_at" must be a JSON string, found null)"_s);
    row("optional date-time", R"({"seen":"2025-01-05"})", "optionalDateTime", "seen",
        local(2025, 1, 5, 0, 0));
    row("optional date-time: missing", R"({})", "optionalDateTime", "seen", none);
    row("optional date-time: null", R"({"seen":null})", "optionalDateTime", "seen", none);
    // Optional forgives a missing member and null, not a bad value. February has no 30th, and the
    // date must be refused, not carried over into March.
    row("optional date-time: not one", R"({"seen":"2025-02-30T10:00:00Z"})", "optionalDateTime", "seen", none,
        uR"(FormatException: member "seen" must be an ISO 8601 date-time, found "2025-02-30T10:00:00Z")"_s);

    // Lists of texts.
    row("text list", R"({"serial_aliases":["SN-1","uid:2"]})", "optionalTextList", "serial_aliases",
        QStringList{u"SN-1"_s, u"uid:2"_s});
    // An empty list is present and gives a valid QVariant, while the two rows that follow give
    // none. A caller can therefore tell "no aliases" from "not said".
    row("text list: empty", R"({"serial_aliases":[]})", "optionalTextList", "serial_aliases", QStringList());
    row("text list: missing", R"({})", "optionalTextList", "serial_aliases", none);
    row("text list: null", R"({"serial_aliases":null})", "optionalTextList", "serial_aliases", none);
    // Elements are counted from 0, so the 2 after "SN-1" is element 1. One bad element fails the
    // list; it isn't skipped.
    row("text list: a number among texts", R"({"serial_aliases":["SN-1",2]})", "optionalTextList",
        "serial_aliases", none,
        uR"(TypeError: element 1 of member "serial_aliases" must be a JSON string, found int)"_s);
    row("text list: a null element", R"({"serial_aliases":[null]})", "optionalTextList", "serial_aliases",
        none, uR"(TypeError: element 0 of member "serial_aliases" must be a JSON string, found null)"_s);
    row("text list: a text", R"({"serial_aliases":"SN-1"})", "optionalTextList", "serial_aliases", none,
        uR"(TypeError: member "serial_aliases" must be a JSON array, found string)"_s);

    // Lists of records and nested records.
    row("record list", R"({"items":[{"id":"a"},{"id":"b"}]})", "recordList", "items",
        QStringList{u"a"_s, u"b"_s});
    row("record list: empty", R"({"items":[]})", "recordList", "items", QStringList());
    // recordList returns a plain list, so missing and null can't be told from an empty array,
    // unlike with optionalTextList.
    row("record list: missing is empty", R"({})", "recordList", "items", QStringList());
    row("record list: null is empty", R"({"items":null})", "recordList", "items", QStringList());
    row("record list: an object", R"({"items":{"id":"a"}})", "recordList", "items", none,
        uR"(TypeError: member "items" must be a JSON array, found object)"_s);
    // The element isn't an object, so no record can be read from it and the error gives its
    // position in the list.
    row("record list: a text element", R"({"items":[{"id":"a"},"b"]})", "recordList", "items", none,
        uR"(TypeError: element 1 of member "items" must be a JSON object, found string)"_s);
    // Here the element is an object, and the error comes from SampleItem::fromJson inside it. It
    // names the member "id" but not the list or the position.
    row("record list: one bad element fails the list", R"({"items":[{"id":"a"},{"id":2}]})", "recordList",
        "items", none, uR"(TypeError: member "id" must be a JSON string, found int)"_s);
    row("record", R"({"company":{"id":"c1"}})", "record", "company", u"c1"_s);
    row("record: missing", R"({})", "record", "company", none, uR"(TypeError: missing member "company")"_s);
    row("record: null", R"({"company":null})", "record", "company", none,
        uR"(TypeError: member "company" must be a JSON object, found null)"_s);
    row("record: array", R"({"company":[]})", "record", "company", none,
        uR"(TypeError: member "company" must be a JSON object, found array)"_s);
    row("optional record", R"({"company":{"id":"c1"}})", "optionalRecord", "company", u"c1"_s);
    row("optional record: missing", R"({})", "optionalRecord", "company", none);
    row("optional record: null", R"({"company":null})", "optionalRecord", "company", none);
    row("optional record: text", R"({"company":"c1"})", "optionalRecord", "company", none,
        uR"(TypeError: member "company" must be a JSON object, found string)"_s);
}

// Every case is read twice: from the converted object, and where it stands in the parsed text
// (as an export's elements are read); both give the same value or the same error.
void TestRecords::readMember() {
    // The types given to QFETCH must be those given to addColumn in readMember_data, as QtTest
    // looks the columns up by name and checks the type.
    QFETCH(QByteArray, json);
    QFETCH(QString, method);
    QFETCH(QString, key);
    QFETCH(QVariant, expected);
    QFETCH(QString, error);

    // Takes the reader as an argument so that one set of checks serves both ways of building it.
    // The QCOMPAREs inside return from this lambda only, not from the test.
    const auto check = [&](const RecordReader &reader) {
        QVariant actual;
        std::exception_ptr failure;
        // Everything thrown is caught, whatever its type, because the error text is what the row
        // states, and an exception leaving a test slot would end the run.
        try {
            actual = readAs(reader, method, key);
        } catch (...) {
            failure = std::current_exception();
        }
        // Compared first and in every case: with an empty expected text this also reports a reader
        // that threw when it should have returned a value.
        QCOMPARE(textOf(failure), error);
        if (!error.isEmpty())
            return;
        QCOMPARE(actual.isValid(), expected.isValid());
        // QVariant's comparison converts between numeric types, so an integer 48 would equal 48.0.
        // Comparing the metatypes first catches a reader that returns the wrong one.
        QCOMPARE(actual.metaType(), expected.metaType());
        QCOMPARE(actual, expected);
        // Two QDateTimes are equal when they name the same instant, even if one is UTC and the
        // other local. The time spec has to be compared by itself.
        if (actual.metaType() == QMetaType::fromType<QDateTime>())
            QCOMPARE(actual.toDateTime().timeSpec(), expected.toDateTime().timeSpec());
    };
    const JsonValue value = JsonValue::parse(json);
    check(RecordReader(value));
    // A failed check returned only from the lambda. Without this test the second reading would
    // still run and report the same row again.
    if (QTest::currentTestFailed())
        return;
    // The root element is handed to the callback without converting the whole text first, and the
    // reader is used only within that call.
    JsonValue::readRoot(json, [&](const JsonElement &root) { check(RecordReader(root)); });
}

// The enum values travel as int, so the column needs no metatype for the enum, and a mismatch is
// printed as a number.
void TestRecords::presenceTellsMissingFromNull_data() {
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<int>("presence");
    QTest::newRow("missing") << QByteArray(R"({"other":1})") << int(RecordReader::Presence::Missing);
    QTest::newRow("null") << QByteArray(R"({"logo":null})") << int(RecordReader::Presence::Null);
    // Empty text and false are values like others; presence looks at whether the member is there
    // and is not null, not at what it holds.
    QTest::newRow("empty text") << QByteArray(R"({"logo":""})") << int(RecordReader::Presence::Value);
    QTest::newRow("false") << QByteArray(R"({"logo":false})") << int(RecordReader::Presence::Value);
}

void TestRecords::presenceTellsMissingFromNull() {
    QFETCH(QByteArray, json);
    QFETCH(int, presence);
    const auto check = [&](const RecordReader &reader) {
        QCOMPARE(int(reader.presence(u"logo")), presence);
        // member() tells only missing from the rest: for null it still returns something, so a
        // caller who must treat null apart has to ask presence().
        QCOMPARE(reader.member(u"logo").has_value(), presence != int(RecordReader::Presence::Missing));
    };
    const JsonValue value = JsonValue::parse(json);
    check(RecordReader(value));
    JsonValue::readRoot(json, [&](const JsonElement &root) { check(RecordReader(root)); });
}

void TestRecords::readerOfANonObject() {
    // The check belongs to the constructor, so a RecordReader that exists always stands on an
    // object, and the readers needn't test for it.
    for (const char *json : {"[1]", "\"x\"", "null"}) {
        const JsonValue value = JsonValue::parse(json);
        const QString expected = u"TypeError: expected a JSON object, found "_s + value.typeName();
        // Settles that the exception is thrown and has the right type. The reader is then built
        // again below, as this macro doesn't give access to the exception whose text is to be
        // compared.
        QVERIFY_THROWS_EXCEPTION(JsonTypeError, RecordReader{value});
        try {
            RecordReader reader(value);
        } catch (const JsonTypeError &e) {
            QCOMPARE(e.toString(), expected);
        }
        // The exception is thrown inside the callback and must come out of readRoot unchanged,
        // with the same text as for a converted value.
        try {
            JsonValue::readRoot(json, [](const JsonElement &root) { RecordReader reader(root); });
            QFAIL("no type error");
        } catch (const JsonTypeError &e) {
            QCOMPARE(e.toString(), expected);
        }
    }
}

// A member no record reads never fails the reading, whatever it holds; the same member read
// fails it.
void TestRecords::unreadMembersNeverFail() {
    const QByteArray export_ = R"({"total":18446744073709551616,"odd":"\ud800","list":[)"
                               R"({"name":"a","note":"\ud800x","n":-9223372036854775809},{"name":"b"}]})";
    QStringList names;
    // To reach "list" the reading has to pass over "total" and "odd", and within the first element
    // "name" is read although "note" beside it can't be decoded.
    JsonValue::forEachListElement(export_, u"list", [&](size_t, const JsonElement &element) {
        const RecordReader reader(element);
        names << reader.text(u"name");
        QCOMPARE(reader.presence(u"missing"), RecordReader::Presence::Missing);
    });
    // Also proves that the callback ran for both elements and in order; checks inside it alone
    // would pass if it were never called.
    QCOMPARE(names, (QStringList{u"a"_s, u"b"_s}));

    const QByteArray root = R"({"name":"a","note":"\ud800","total":18446744073709551616})";
    // The same rule for the root object: good members can be read before a bad one, and the
    // failure comes with the call that asks for the bad one.
    JsonValue::readRoot(root, [](const JsonElement &element) {
        const RecordReader reader(element);
        QCOMPARE(reader.text(u"name"), u"a"_s);
        QCOMPARE(reader.decimal(u"total"), 18446744073709551616.0);
        try {
            // The text is decoded only now, so this is where the lone surrogate is found. The
            // error is a JsonFormatError, as the member has the right type but content that can't
            // be read.
            reader.optionalText(u"note");
            QFAIL("a lone surrogate read as a text");
        } catch (const JsonFormatError &error) {
            // Only the kind of error is pinned down, not its wording, unlike the type errors
            // elsewhere in these tests.
            QVERIFY2(error.toString().startsWith(u"FormatException: "_s), qPrintable(error.toString()));
        }
    });
    // Read whole, the same text fails.
    QVERIFY_THROWS_EXCEPTION(JsonFormatError, JsonValue::parse(root));
}

void TestRecords::firstBadMemberInFieldOrderIsReported() {
    // customer_id comes first among the fields; name, email and latitude are bad as well.
    const JsonValue value = JsonValue::parse(R"({"latitude":"x","email":3,"name":null,"customer_id":7})");
    try {
        // In the JSON customer_id stands last, after three other bad members. It is still the one
        // reported, since the order of the calls in fromJson counts and not the order of the text.
        SampleClient::fromJson(value.asObject());
        QFAIL("no type error");
    } catch (const JsonTypeError &e) {
        QCOMPARE(e.toString(), uR"(TypeError: member "customer_id" must be a JSON string, found int)"_s);
    }

    // The parsed value is a temporary that is gone after this statement, so the record must own
    // its texts, as QString does. The member "extra" is one that no reader asks for and is
    // ignored.
    const SampleClient client = SampleClient::fromJson(
        JsonValue::parse(
            R"({"customer_id":"cafe-du-port","name":"Café du Port","email":"","latitude":48,"longitude":-1.5,"deleted_at":"2025-01-05T14:07:00.123456Z","extra":[1]})")
            .asObject());
    QCOMPARE(client.customerId, u"cafe-du-port"_s);
    // The empty text arrives as a present value here. Dropping empty texts is a rule of the
    // writer, not of the reader.
    QCOMPARE(client.email, std::optional(u""_s));
    QCOMPARE(client.address, std::nullopt);
    QCOMPARE(client.latitude, std::optional(48.0));
    QCOMPARE(client.longitude, std::optional(-1.5));
    QCOMPARE(client.deletedAt, std::optional(u"2025-01-05T14:07:00.123456Z"_s)); // verbatim
}

// An invalid QDateTime in the second column means that readIsoDateTime must return std::nullopt.
// The local rows rely on the zone set in initTestCase.
void TestRecords::isoDateTime_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDateTime>("expected"); // invalid: not a date-time
    QTest::newRow("UTC with milliseconds") << u"2025-01-05T14:07:00.123Z"_s << utc(2025, 1, 5, 14, 7, 0, 123);
    QTest::newRow("UTC without fraction") << u"2025-01-05T14:07:09Z"_s << utc(2025, 1, 5, 14, 7, 9);
    // Rounding .123987 would give 124 milliseconds; the digits after the third are dropped
    // instead, so a time never moves forward.
    QTest::newRow("microseconds are cut")
        << u"2025-01-05T14:07:00.123987Z"_s << utc(2025, 1, 5, 14, 7, 0, 123);
    QTest::newRow("nanoseconds are cut")
        << u"2025-01-05T14:07:00.123456789Z"_s << utc(2025, 1, 5, 14, 7, 0, 123);
    // The digits are a decimal fraction, not a count of milliseconds: .5 is 500 ms, not 5.
    QTest::newRow("one fraction digit") << u"2025-01-05T14:07:00.5Z"_s << utc(2025, 1, 5, 14, 7, 0, 500);
    QTest::newRow("positive offset, same instant in UTC")
        << u"2025-01-05T14:07:00+02:00"_s << utc(2025, 1, 5, 12, 7);
    // The offset is behind UTC, so it is added: 22:30 plus 5:30 is 04:00 on the next day.
    QTest::newRow("negative offset across midnight")
        << u"2025-01-05T22:30:00-05:30"_s << utc(2025, 1, 6, 4, 0);
    QTest::newRow("offset without colon") << u"2025-01-05T14:07:00+0200"_s << utc(2025, 1, 5, 12, 7);
    QTest::newRow("zero offset") << u"2025-01-05T14:07:00+00:00"_s << utc(2025, 1, 5, 14, 7);
    QTest::newRow("no zone is local time, winter") << u"2025-01-05T14:07:00"_s << local(2025, 1, 5, 14, 7);
    // A summer and a winter row, because Paris is two hours ahead of UTC in July and one in
    // January; a fixed offset would fail one of them.
    QTest::newRow("no zone is local time, summer")
        << u"2025-07-05T14:07:00.250"_s << local(2025, 7, 5, 14, 7, 0, 250);
    QTest::newRow("space instead of T") << u"2025-01-05 14:07:00"_s << local(2025, 1, 5, 14, 7);
    QTest::newRow("without seconds") << u"2025-01-05T14:07"_s << local(2025, 1, 5, 14, 7);
    QTest::newRow("date only is local midnight") << u"2025-01-05"_s << local(2025, 1, 5, 0, 0);
    QTest::newRow("leap day") << u"2024-02-29T00:00:00Z"_s << utc(2024, 2, 29, 0, 0);
    QTest::newRow("not a date") << u"yesterday"_s << QDateTime();
    QTest::newRow("empty") << QString() << QDateTime();
    // Days that don't exist must be refused, not carried over: 30 February must not become 2
    // March.
    QTest::newRow("no such day") << u"2025-02-30T10:00:00Z"_s << QDateTime();
    QTest::newRow("not a leap year") << u"2025-02-29"_s << QDateTime();
    QTest::newRow("hour 25") << u"2025-01-05T25:00:00Z"_s << QDateTime();
    QTest::newRow("month 13") << u"2025-13-05"_s << QDateTime();
    // The compact form is refused even though an offset may be written without its colon, as
    // "+0200" above.
    QTest::newRow("basic form") << u"20250105T140700Z"_s << QDateTime();
    QTest::newRow("one-digit month") << u"2025-1-5T14:07:00Z"_s << QDateTime();
    // Nothing around the date-time is trimmed or ignored: a space in front or a stray character
    // behind makes the whole text invalid.
    QTest::newRow("leading space") << u" 2025-01-05T14:07:00Z"_s << QDateTime();
    QTest::newRow("trailing text") << u"2025-01-05T14:07:00Z!"_s << QDateTime();
    QTest::newRow("dot without digits") << u"2025-01-05T14:07:00.Z"_s << QDateTime();
    QTest::newRow("lower-case designators") << u"2025-01-05t14:07:00z"_s << QDateTime();
    QTest::newRow("day first") << u"05/01/2025 14:07"_s << QDateTime();
}

void TestRecords::isoDateTime() {
    QFETCH(QString, text);
    QFETCH(QDateTime, expected);
    const std::optional<QDateTime> parsed = readIsoDateTime(text);
    // Covers both outcomes: a text that should be refused but is read, and one that should be read
    // but is refused. After a correct refusal there is nothing left to compare.
    QCOMPARE(parsed.has_value(), expected.isValid());
    if (!parsed)
        return;
    QCOMPARE(*parsed, expected);
    // The fields as the screens read them: UTC for Z and offsets, local time otherwise.
    QCOMPARE(parsed->timeSpec(), expected.timeSpec());
    QCOMPARE(parsed->date(), expected.date());
    QCOMPARE(parsed->time(), expected.time());
}

// The member "k" is written between "a" and "z", so a row shows its place in the order, and an
// omitted member shows that no stray comma or null stays behind. writeNull matters only to the
// methods that take a WhenAbsent.
void TestRecords::writeMember_data() {
    QTest::addColumn<QString>("method");
    QTest::addColumn<QVariant>("value"); // invalid: std::nullopt
    QTest::addColumn<bool>("writeNull");
    QTest::addColumn<QByteArray>("expected"); // the whole object, between members "a" and "z"

    const auto row = [](const char *name, const char *method, const QVariant &value, bool writeNull,
                        const char *expected) {
        QTest::newRow(name) << QString::fromLatin1(method) << value << writeNull << QByteArray(expected);
    };
    const QVariant none;
    row("text", "text", u"Café \"du\" Port"_s, false, R"({"a":1,"k":"Café \"du\" Port","z":2})");
    row("text: empty", "text", u""_s, false, R"({"a":1,"k":"","z":2})");
    row("integer", "integer", QVariant::fromValue(qint64(48)), false, R"({"a":1,"k":48,"z":2})");
    // Without the ".0" the number would be read back as an integer. The decimal reader takes both,
    // but the written form shows the type.
    row("decimal: integral keeps .0", "decimal", 48.0, false, R"({"a":1,"k":48.0,"z":2})");
    row("decimal: shortest", "decimal", 48.8566, false, R"({"a":1,"k":48.8566,"z":2})");
    row("decimal: negative", "decimal", -1.5, false, R"({"a":1,"k":-1.5,"z":2})");
    // JSON has no way to write a number that isn't one, so null takes its place and the document
    // stays valid.
    row("decimal: not a number is null", "decimal", std::nan(""), false, R"({"a":1,"k":null,"z":2})");
    row("boolean", "boolean", false, false, R"({"a":1,"k":false,"z":2})");
    row("date-time: UTC", "dateTime", utc(2025, 1, 5, 14, 7, 0, 123), false,
        R"({"a":1,"k":"2025-01-05T14:07:00.123Z","z":2})");
    // The offset is given in seconds: 7200 is +02:00. It is written as it stands, not converted to
    // UTC, and milliseconds appear even when they are zero.
    row("date-time: offset", "dateTime", QDateTime(QDate(2025, 1, 5), QTime(14, 7), Qt::OffsetFromUTC, 7200),
        false, R"({"a":1,"k":"2025-01-05T14:07:00.000+02:00","z":2})");
    // A local time is written without Z or an offset. readIsoDateTime takes such a text as local
    // time again, so the instant survives only where the time zone is the same.
    row("date-time: local", "dateTime", local(2025, 1, 5, 14, 7), false,
        R"({"a":1,"k":"2025-01-05T14:07:00.000","z":2})");
    row("text list", "textList", QStringList{u"SN-1"_s, u"uid:2"_s}, false,
        R"({"a":1,"k":["SN-1","uid:2"],"z":2})");
    row("text list: empty", "textList", QStringList(), false, R"({"a":1,"k":[],"z":2})");
    row("null", "null", none, false, R"({"a":1,"k":null,"z":2})");

    row("optional text: present", "optionalText", u"x"_s, false, R"({"a":1,"k":"x","z":2})");
    // optionalText keeps an empty text and leaves out only std::nullopt. textIfNotEmpty, further
    // down, treats the two alike.
    row("optional text: empty is present", "optionalText", u""_s, false, R"({"a":1,"k":"","z":2})");
    row("optional text: absent, omitted", "optionalText", none, false, R"({"a":1,"z":2})");
    row("optional text: absent, null", "optionalText", none, true, R"({"a":1,"k":null,"z":2})");
    row("optional integer: present", "optionalInteger", QVariant::fromValue(qint64(0)), false,
        R"({"a":1,"k":0,"z":2})");
    row("optional integer: absent, omitted", "optionalInteger", none, false, R"({"a":1,"z":2})");
    row("optional integer: absent, null", "optionalInteger", none, true, R"({"a":1,"k":null,"z":2})");
    row("optional decimal: 48 as 48.0", "optionalDecimal", 48.0, false, R"({"a":1,"k":48.0,"z":2})");
    row("optional decimal: 0 as 0.0", "optionalDecimal", 0.0, false, R"({"a":1,"k":0.0,"z":2})");
    row("optional decimal: absent, omitted", "optionalDecimal", none, false, R"({"a":1,"z":2})");
    row("optional decimal: absent, null", "optionalDecimal", none, true, R"({"a":1,"k":null,"z":2})");
    // What counts is whether the optional holds a value, not whether that value is true.
    row("optional boolean: false is present", "optionalBoolean", false, false, R"({"a":1,"k":false,"z":2})");
    row("optional boolean: absent, omitted", "optionalBoolean", none, false, R"({"a":1,"z":2})");
    row("optional date-time: absent, null", "optionalDateTime", none, true, R"({"a":1,"k":null,"z":2})");
    row("optional date-time: present", "optionalDateTime", utc(2025, 1, 5, 14, 7), false,
        R"({"a":1,"k":"2025-01-05T14:07:00.000Z","z":2})");
    row("optional text list: empty is present", "optionalTextList", QStringList(), false,
        R"({"a":1,"k":[],"z":2})");
    row("optional text list: absent, omitted", "optionalTextList", none, false, R"({"a":1,"z":2})");

    row("text if not empty: text", "textIfNotEmpty", u"x"_s, false, R"({"a":1,"k":"x","z":2})");
    // The text isn't trimmed before the test for emptiness, so a single space is written.
    row("text if not empty: a space is not empty", "textIfNotEmpty", u" "_s, false,
        R"({"a":1,"k":" ","z":2})");
    row("text if not empty: empty, omitted", "textIfNotEmpty", u""_s, false, R"({"a":1,"z":2})");
    row("text if not empty: absent, omitted", "textIfNotEmpty", none, false, R"({"a":1,"z":2})");
    // With WriteNull an empty text becomes null, not "": textIfNotEmpty first treats it as absent
    // and then does what is asked for absent members.
    row("text if not empty: empty, null", "textIfNotEmpty", u""_s, true, R"({"a":1,"k":null,"z":2})");
}

void TestRecords::writeMember() {
    QFETCH(QString, method);
    QFETCH(QVariant, value);
    QFETCH(bool, writeNull);
    QFETCH(QByteArray, expected);

    const WhenAbsent absent = writeNull ? WhenAbsent::WriteNull : WhenAbsent::Omit;
    // Turns an invalid QVariant into std::nullopt and otherwise lets the given function convert
    // the value. The type of the optional follows from what that function returns, so one helper
    // serves every optional writer.
    const auto optionalOf = [&value](auto read) {
        return value.isValid() ? std::optional(read(value)) : std::nullopt;
    };
    const auto texts = [](const QVariant &v) {
        const QStringList list = v.toStringList();
        return std::vector<QString>(list.begin(), list.end());
    };
    const QString key = u"k"_s;
    RecordWriter writer;
    // Written before and after the member under test, "a" and "z" frame it in the expected bytes.
    writer.integer(u"a"_s, 1);
    if (method == u"text")
        writer.text(key, value.toString());
    else if (method == u"integer")
        writer.integer(key, value.toLongLong());
    else if (method == u"decimal")
        writer.decimal(key, value.toDouble());
    else if (method == u"boolean")
        writer.boolean(key, value.toBool());
    else if (method == u"dateTime")
        writer.dateTime(key, value.toDateTime());
    else if (method == u"textList")
        writer.textList(key, texts(value));
    else if (method == u"null")
        writer.null(key);
    else if (method == u"optionalText")
        writer.optionalText(key, optionalOf([](const QVariant &v) { return v.toString(); }), absent);
    else if (method == u"optionalInteger")
        writer.optionalInteger(key, optionalOf([](const QVariant &v) { return v.toLongLong(); }), absent);
    else if (method == u"optionalDecimal")
        writer.optionalDecimal(key, optionalOf([](const QVariant &v) { return v.toDouble(); }), absent);
    else if (method == u"optionalBoolean")
        writer.optionalBoolean(key, optionalOf([](const QVariant &v) { return v.toBool(); }), absent);
    else if (method == u"optionalDateTime")
        writer.optionalDateTime(key, optionalOf([](const QVariant &v) { return v.toDateTime(); }), absent);
    else if (method == u"optionalTextList")
        writer.optionalTextList(key, optionalOf(texts), absent);
    else if (method == u"textIfNotEmpty")
        writer.textIfNotEmpty(key, optionalOf([](const QVariant &v) { return v.toString(); }), absent);
    else
        QFAIL("unknown writer");
    writer.integer(u"z"_s, 2);

    // toJson moves the members out of the writer, so it can be called only once for the same
    // content. The check after the comparison relies on that.
    const QByteArray text = writer.toJson().serialize();
    QCOMPARE(text, expected);
    QVERIFY(writer.takeObject().empty()); // taken: the writer starts again empty
}

void TestRecords::writerKeepsTheOrderGiven() {
    // The keys are deliberately not in alphabetical order, at the top and in the nested object, so
    // sorting would change the bytes. The absent email must leave nothing behind.
    const JsonValue body =
        RecordWriter()
            .text(u"name"_s, u"b"_s)
            .optionalText(u"email"_s, std::nullopt)
            .value(u"nested"_s, RecordWriter().text(u"z"_s, u"1"_s).text(u"a"_s, u"2"_s).toJson())
            .decimal(u"latitude"_s, 48.0)
            .text(u"address"_s, u"a"_s)
            .toJson();
    QCOMPARE(body.serialize(),
             QByteArray(R"({"name":"b","nested":{"z":"1","a":"2"},"latitude":48.0,"address":"a"})"));

    // The writer of the usage note, with the create body's rules.
    const SampleClientCreate create{u"Café"_s, u""_s, std::nullopt, u"02 99"_s, 48.0, std::nullopt};
    // The empty email and the two std::nullopt values are gone, the phone number keeps its space,
    // and 48.0 stays a decimal.
    QCOMPARE(create.toJson().serialize(),
             QByteArray(R"({"name":"Café","phone_number":"02 99","latitude":48.0})"));

    // An invalid date-time has no text form. It is refused at the call, before a broken member can
    // get into a body.
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, RecordWriter().dateTime(u"k"_s, QDateTime()));
}

// The rows show the rule by its limits: plain digits from 1e-6 up to below 1e21, an exponent
// outside that range, and ".0" after a plain integral value. The digits are the fewest that read
// back as the same double.
void TestRecords::decimalText_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("expected");
    QTest::newRow("integral keeps .0") << 48.0 << u"48.0"_s;
    QTest::newRow("shortest digits") << 48.8566 << u"48.8566"_s;
    QTest::newRow("negative") << -2.5 << u"-2.5"_s;
    QTest::newRow("zero") << 0.0 << u"0.0"_s;
    // The sign of zero is kept in the text, as it is part of the double; decimalText checks it
    // again after reading back.
    QTest::newRow("negative zero") << -0.0 << u"-0.0"_s;
    QTest::newRow("a tenth") << 0.1 << u"0.1"_s;
    // Neither 0.1 nor 0.2 is exact in binary, and their sum is a double next to the one for 0.3.
    // The shorter "0.3" would read back as that other double.
    QTest::newRow("sum not exactly 0.3") << 0.1 + 0.2 << u"0.30000000000000004"_s;
    QTest::newRow("all 17 digits") << 1.0 / 3.0 << u"0.3333333333333333"_s;
    QTest::newRow("small coordinate") << 0.00001 << u"0.00001"_s;
    QTest::newRow("1e-6 is still plain") << 1e-6 << u"0.000001"_s;
    QTest::newRow("1e-7 has an exponent") << 1e-7 << u"1e-7"_s;
    QTest::newRow("digits with a negative exponent") << -1.2345e-7 << u"-1.2345e-7"_s;
    QTest::newRow("ten million") << 1e7 << u"10000000.0"_s;
    QTest::newRow("integral with many digits") << 123456789012.0 << u"123456789012.0"_s;
    QTest::newRow("fraction with many digits") << 123456789.123 << u"123456789.123"_s;
    QTest::newRow("1e20 is still plain") << 1e20 << u"100000000000000000000.0"_s;
    // At 1e21 the form changes: the exponent carries an explicit plus sign and the ".0" is
    // dropped, while 1e20 in the row above still has all its digits.
    QTest::newRow("1e21 has an exponent") << 1e21 << u"1e+21"_s;
    QTest::newRow("digits with a positive exponent") << 1.5e300 << u"1.5e+300"_s;
    QTest::newRow("largest double") << std::numeric_limits<double>::max() << u"1.7976931348623157e+308"_s;
    // One digit is enough here, because no other double lies close enough to 5e-324 for the text
    // to mean that one.
    QTest::newRow("smallest subnormal") << std::numeric_limits<double>::denorm_min() << u"5e-324"_s;
    QTest::newRow("longitude") << -179.99999999999997 << u"-179.99999999999997"_s;
    // NaN and the infinities have texts of their own, but these aren't JSON. decimalText doesn't
    // read them back, and RecordWriter writes null for NaN.
    QTest::newRow("not a number") << std::nan("") << u"NaN"_s;
    QTest::newRow("infinity") << std::numeric_limits<double>::infinity() << u"Infinity"_s;
    QTest::newRow("minus infinity") << -std::numeric_limits<double>::infinity() << u"-Infinity"_s;
}

void TestRecords::decimalText() {
    QFETCH(double, value);
    QFETCH(QString, expected);
    QCOMPARE(::decimalText(value), expected);
    if (std::isfinite(value)) {
        // What is written reads back, through the JSON reader, as the same double.
        const JsonValue back = JsonValue::parse(expected.toLatin1());
        // The ".0" or the exponent must make the parser see a double; "48" would come back as an
        // integer.
        QVERIFY(back.isDouble());
        // -0.0 and 0.0 compare equal, so a lost minus sign would show up only here.
        QCOMPARE(std::signbit(back.toDouble()), std::signbit(value));
        QCOMPARE(back.toDouble(), value);
    }
}

void TestRecords::decimalTextReadsBackTheSameDouble() {
    // Doubles of every magnitude, from random bit patterns (a fixed seed: the same each run).
    QRandomGenerator random(20250105);
    // Random bits spread over all exponents, whereas random values from a range would hardly ever
    // reach the very small and very large numbers.
    for (int i = 0; i < 20000; ++i) {
        const quint64 bits = random.generate64();
        double value;
        // Copying the bytes is the defined way to reinterpret the bits; reading the integer
        // through a double pointer would break the aliasing rules.
        std::memcpy(&value, &bits, sizeof value);
        // An exponent field of all ones means infinity or NaN, which about one pattern in 2048
        // gives. They have no JSON form to read back.
        if (!std::isfinite(value))
            continue;
        const QString text = ::decimalText(value);
        const JsonValue back = JsonValue::parse(text.toLatin1());
        // A plain != is exact, while QCOMPARE on doubles accepts a small relative difference. The
        // message is also built only when it is needed.
        if (!back.isDouble() || back.toDouble() != value)
            QFAIL(qPrintable(u"%1 read back as %2"_s.arg(text, QString::fromLatin1(back.serialize()))));
        // the fewest digits: one digit less no longer reads back the same
        const QString digits = QString(text).remove(u'-').section(u'e', 0, 0).remove(u'.');
        // Zeros at either end only place the decimal point and don't count. "-1.2345e-7" becomes
        // "12345", five digits; "48.0" becomes "480" and then "48", two digits.
        const qsizetype significant = QString(digits).remove(QRegularExpression(u"^0+|0+$"_s)).size();
        // With 'g' the precision is the number of significant digits. 48.8566 has six, so it is
        // tried with five, which gives 48.857, a different double. The minimum of 1 keeps the
        // precision valid for one-digit numbers.
        const QByteArray shorter = QByteArray::number(value, 'g', int(qMax<qsizetype>(1, significant - 1)));
        // A number of one digit has no shorter form: the text tried then has one digit as well and
        // may well read back the same, which is no failure.
        if (significant > 1 && shorter.toDouble() == value)
            QFAIL(qPrintable(u"%1 is not the shortest form (%2)"_s.arg(text, QString::fromLatin1(shorter))));
    }
}

void TestRecords::recordsThroughTheApiService() {
    const std::unique_ptr<ApiService> api = LoopbackApi::make(m_server);
    ApiService &service = *api;

    // The two clients differ on purpose: one has an integer latitude and a null email, the other
    // lacks these members and has a deletion time.
    m_server.on("GET", "/clients/export", TestServer::Reply::json(200, R"({"clients":[
                    {"customer_id":"a","name":"A","latitude":48,"longitude":2.35,"email":null},
                    {"customer_id":"b","name":"B","deleted_at":"2025-01-05T14:07:00Z"}]})"));
    // The template argument supplies the fromJson that turns the elements of "clients" into
    // records. awaitTask waits for the result, so the checks below see a finished fetch.
    const std::vector<SampleClient> clients =
        awaitTask(service.exportRead<SampleClient>("/clients/export", u"clients"_s));
    QCOMPARE(clients.size(), size_t(2));
    QCOMPARE(clients[0].latitude, std::optional(48.0));
    QCOMPARE(clients[0].longitude, std::optional(2.35));
    // Null on the wire ends up as std::nullopt, as a missing member would.
    QCOMPARE(clients[0].email, std::nullopt);
    QCOMPARE(clients[1].deletedAt, std::optional(u"2025-01-05T14:07:00Z"_s));

    // One malformed client fails the whole fetch with its error.
    m_server.on("GET", "/clients/export",
                TestServer::Reply::json(200, R"({"clients":[{"customer_id":"a","name":"A"},
                                                            {"customer_id":"b","name":"B","latitude":"48.1"}]})"));
    // awaitFailure hands back the exception itself, so its text can be compared. The first client
    // is good and the second isn't: the fetch fails and doesn't return the first one alone.
    const std::exception_ptr failure =
        awaitFailure(service.exportRead<SampleClient>("/clients/export", u"clients"_s));
    QCOMPARE(textOf(failure), uR"(TypeError: member "latitude" must be a JSON number, found string)"_s);

    // A body goes out as written: its order, no absent member, 48.0 for an integral coordinate.
    m_server.on("POST", "/admin/clients", TestServer::Reply::json(201, R"({"customer_id":"cafe"})"));
    // Forgets the two fetches made above, so that requests() holds only what the POST sends and
    // index 0 is that request.
    m_server.clearLog();
    // The empty address and the absent phone number must both be missing from the body. The -1.0
    // checks that a negative integral coordinate keeps its ".0" too.
    awaitTask(service.create(
        "/admin/clients",
        SampleClientCreate{u"Café"_s, u"x@y.fr"_s, u""_s, std::nullopt, 48.0, -1.0}.toJson(), u"key-1"_s));
    // The count must be checked before index 0 is used below, and it shows that the create was
    // sent once.
    QCOMPARE(m_server.requests().size(), 1);
    QCOMPARE(m_server.requests()[0].body,
             QByteArray(R"({"name":"Café","email":"x@y.fr","latitude":48.0,"longitude":-1.0})"));
}

// Provides a main with a QCoreApplication and no GUI, so the test runs without a display. The
// include that follows is needed because a class with Q_OBJECT is defined in a .cpp file, and its
// generated code has to be compiled with it.
QTEST_GUILESS_MAIN(TestRecords)
#include "tst_records.moc"
