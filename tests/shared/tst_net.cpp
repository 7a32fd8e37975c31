// The HTTP groundwork: JSON values, body decoding by charset, percent-encoding, and real
// loopback exchanges: what arrives at the server, answers of every framing, broken
// connections, large bodies, TLS, and the transport errors.

#include "await_task.h"
#include "idle_time.h"
#include "net/errors.h"
#include "net/http_exchange.h"
#include "net/http_request_encoder.h"
#include "net/json_value.h"
#include "net/transport_error.h"
#include "net/url_encoding.h"
#include "test_server.h"
#include "wire_bytes.h"

#include "test_certificates.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QSslConfiguration>
#include <QSslKey>
#include <QTcpServer>
#include <QtTest>

using namespace Qt::StringLiterals;

// Feeds the JSON reader, the body decoder and the URL encoders directly, and sends requests with
// sendHttp to a TestServer on the loopback address. Slots ending in _data fill the rows that the
// slot of the same name then runs through one by one. The network tests register an answer with
// TestServer::on before they send, turn the task into a response with awaitTask or into an error
// with awaitFailure and errorAs, and then look at server.requests() for what arrived and how
// often. The JSON tests run on one thread and so share the buffers its reader keeps. Declaring the
// metatype lets a TestServer::Reply stand in a test table.
Q_DECLARE_METATYPE(TestServer::Reply)

class TestNet : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void jsonKeepsTypesAndOrder();
    void jsonRejectsMalformedText_data();
    void jsonRejectsMalformedText();
    void jsonSerializesRoundTrip();
    void jsonKeepsAnInitialByteOrderMark_data();
    void jsonKeepsAnInitialByteOrderMark();
    void decodeBodyFollowsTheCharsetRules_data();
    void decodeBodyFollowsTheCharsetRules();
    void jsonBodyTextIsTheDecodedBody_data();
    void jsonBodyTextIsTheDecodedBody();
    void listElementsReadOneByOne_data();
    void listElementsReadOneByOne();
    void listElementsShareRepeatedTexts();
    void sharedTextsAreTheTextsReceived();
    void membersFoundWhereTheyStand_data();
    void membersFoundWhereTheyStand();
    void membersFoundAcrossElementsOfAList();
    void textsFoundAheadAreTheTextsAsked();
    void largeTextsReadInPlace();
    void parsingAgainWhileReadingInPlace();
    void threadBuffersGivenBackBetweenReadings();
    void textsWithSpareRoomEndWhereTheyEnd();
    void percentEncoding_data();
    void percentEncoding();
    void wholeQuery_data();
    void wholeQuery();
    void transportErrorTexts_data();
    void transportErrorTexts();
    void refusedConnectionIsATransportError();
    void droppedConnections_data();
    void droppedConnections();
    void answersOfAnyStatusAreReturned();
    void requestArrivesAsBuilt();
    void rawAnswers_data();
    void rawAnswers();
    void largeAnswersArriveWhole_data();
    void largeAnswersArriveWhole();
    void largeRequestBodyArrivesWhole();
    void tlsExchanges_data();
    void tlsExchanges();
    void idleConnectionsFail_data();
    void idleConnectionsFail();
    void slowAnswersAreNeverCut();
};

// The member b stands before a in the text, so a container that sorts its keys would fail the two
// checks by position. The numbers 2 and 2.0 are equal in value but differ in type: the fraction
// alone makes the second one a double.
void TestNet::jsonKeepsTypesAndOrder() {
    const JsonValue value = JsonValue::parse(R"({"b":2,"a":2.0,"c":"2","d":null,"e":[true,false],"f":{}})");
    const auto &object = value.asObject();
    QCOMPARE(object.size(), size_t(6));
    QCOMPARE(object[0].first, u"b"_s);
    QCOMPARE(object[1].first, u"a"_s);
    QVERIFY(value.find(u"b")->isInt());
    QVERIFY(value.find(u"a")->isDouble());
    QVERIFY(value.find(u"c")->isString());
    QVERIFY(value.find(u"d")->isNull());
    QCOMPARE(value.find(u"e")->asArray().size(), size_t(2));
    // A member that is absent gives a null pointer, whereas d above is found and holds a JSON
    // null. Callers can thus tell "not sent" from "sent as null", and have to check the pointer
    // before using it.
    QVERIFY(value.find(u"missing") == nullptr);
    // Asking for the wrong kind throws and does not yield an empty container: first a string read
    // as an object, then an object read as an array.
    QVERIFY_THROWS_EXCEPTION(JsonTypeError, value.find(u"c")->asObject());
    QVERIFY_THROWS_EXCEPTION(JsonTypeError, value.asArray());
}

void TestNet::jsonRejectsMalformedText_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("html") << QByteArray("<html>Bad gateway</html>");
    QTest::newRow("truncated") << QByteArray(R"({"a":)");
    QTest::newRow("trailing garbage") << QByteArray(R"({"a":1} x)");
    // The bytes FF and FE occur nowhere in valid UTF-8. The whole text is refused; they are not
    // turned into replacement characters.
    QTest::newRow("invalid utf-8 in a string") << QByteArray("{\"a\":\"\xff\xfe\"}");
}

void TestNet::jsonRejectsMalformedText() {
    QFETCH(QByteArray, text);
    QVERIFY_THROWS_EXCEPTION(JsonFormatError, JsonValue::parse(text));
}

void TestNet::jsonSerializesRoundTrip() {
    const JsonValue value = JsonValue::object({
        {u"name"_s, u"Café \"Le Zinc\"\n\\"_s},
        {u"count"_s, 3},
        {u"ratio"_s, 2.0},
        {u"gps"_s, 48.8566},
        {u"none"_s, nullptr},
        {u"list"_s, JsonValue(JsonValue::Array{true, u"x"_s})},
    });
    // The exact text matters in three places. The ratio keeps its ".0", without which it would
    // read back as an integer and the comparison below would meet another type. The quote, the
    // line feed and the backslash are escaped, while é is written as plain UTF-8. Members stay in
    // the order given.
    const QByteArray text = value.serialize();
    QCOMPARE(
        text,
        QByteArray(
            R"({"name":"Café \"Le Zinc\"\n\\","count":3,"ratio":2.0,"gps":48.8566,"none":null,"list":[true,"x"]})"));
    QVERIFY(JsonValue::parse(text) == value);
}

// Inside a JSON string U+FEFF is ordinary content. Qt's own conversions drop a leading one as a
// byte-order mark, so a key or value converted on its own would lose its first character; the rows
// put the mark where that would happen.
void TestNet::jsonKeepsAnInitialByteOrderMark_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    const QString bom(QChar(0xfeff));
    QTest::newRow("escaped at the start of a key")
        << QByteArray(R"({"\ufeffid":"x"})") << bom + u"id"_s << u"x"_s;
    QTest::newRow("escaped at the start of a value")
        << QByteArray(R"({"id":"\ufeffx"})") << u"id"_s << bom + u"x"_s;
    QTest::newRow("raw bytes at the start of a key")
        << QByteArray("{\"\xef\xbb\xbfid\":\"x\"}") << bom + u"id"_s << u"x"_s;
    // With two marks, a reader that strips just one is caught as well: it would give one mark and
    // x.
    QTest::newRow("two of them") << QByteArray(R"({"id":"\ufeff\ufeffx"})") << u"id"_s << bom + bom + u"x"_s;
    QTest::newRow("a value of nothing else") << QByteArray(R"({"id":"\ufeff"})") << u"id"_s << bom;
}

void TestNet::jsonKeepsAnInitialByteOrderMark() {
    QFETCH(QByteArray, text);
    QFETCH(QString, key);
    QFETCH(QString, value);
    const JsonValue parsed = JsonValue::parse(text);
    QCOMPARE(parsed.asObject().size(), size_t(1));
    QCOMPARE(parsed.asObject().front().first, key);
    QCOMPARE(parsed.asObject().front().second.asString(), value);
    if (key != u"id"_s)
        QVERIFY(parsed.find(u"id") == nullptr); // U+FEFF "id" is another member than "id"
    // The same through an answer body, and written back unchanged.
    HttpResponse response{200, text, {{"Content-Type", "application/json"}}};
    // The body starts with a brace, so its marks lie inside strings and decoding the whole body
    // has to leave them alone. The result must equal the value parsed directly from the bytes.
    QVERIFY(decodeJsonBody(response) == parsed);
    QVERIFY(JsonValue::parse(parsed.serialize()) == parsed);
    // Building a value from a UTF-16 pointer must keep the mark too, whereas QString::fromUtf16
    // would take it for a byte-order mark. The pointer from utf16() ends with a null character and
    // stays valid as long as value is not changed.
    QCOMPARE(JsonValue(reinterpret_cast<const char16_t *>(value.utf16())).toString(), value);
}

void TestNet::decodeBodyFollowsTheCharsetRules_data() {
    QTest::addColumn<QByteArray>("contentType");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("expected"); // empty: a DecodingError
    // Decides which check runs. When it is true the expected text is not looked at, so an empty
    // expected text by itself does not mean failure.
    QTest::addColumn<bool>("fails");

    // The same word in two encodings: é is C3 A9 in UTF-8 and E9 in Latin-1. Read as UTF-8, E9
    // opens a three-byte sequence, and as the body ends right there the Latin-1 bytes are invalid
    // UTF-8. Each row using the wrong pair therefore has to show either an error or visibly wrong
    // letters.
    const QByteArray utf8 = "caf\xc3\xa9";
    const QByteArray latin1 = "caf\xe9";
    QTest::newRow("json without charset is utf-8")
        << QByteArray("application/json") << utf8 << u"café"_s << false;
    QTest::newRow("json without charset, latin-1 bytes")
        << QByteArray("application/json") << latin1 << QString() << true;
    QTest::newRow("declared utf-8, latin-1 bytes")
        << QByteArray("application/json; charset=utf-8") << latin1 << QString() << true;
    QTest::newRow("declared iso-8859-1")
        << QByteArray("application/json; charset=ISO-8859-1") << latin1 << u"café"_s << false;
    QTest::newRow("quoted charset") << QByteArray("text/plain; charset=\"utf-8\"") << utf8 << u"café"_s
                                    << false;
    // Each byte stands for a character in Latin-1, so this cannot fail: C3 A9 becomes the two
    // characters Ã and ©. The garbled text is the expected outcome of the default for text types,
    // not an error.
    QTest::newRow("text without charset is latin-1")
        << QByteArray("text/plain") << utf8 << u"cafÃ©"_s << false;
    QTest::newRow("no content type is latin-1") << QByteArray() << latin1 << u"café"_s << false;
    // US-ASCII ends at 7F, so E9 is an error here and is not read as Latin-1.
    QTest::newRow("declared us-ascii, 8-bit bytes")
        << QByteArray("text/plain; charset=us-ascii") << latin1 << QString() << true;
    QTest::newRow("unknown charset") << QByteArray("application/json; charset=klingon") << utf8 << QString()
                                     << true;

    // Any charset ICU knows by name, such as a proxy's page in a Windows code page.
    QTest::newRow("declared windows-1252")
        << QByteArray("text/html; charset=windows-1252")
        << QByteArray("\x80 5, d\xe9j\xe0 r\xe9gl\xe9 \x97 \x9c") << u"€ 5, déjà réglé — œ"_s << false;
    // The byte 80 is the euro sign in this code page and a control character in Latin-1, so
    // treating the alias as Latin-1 would show.
    QTest::newRow("declared cp1252 alias")
        << QByteArray("text/plain; charset=CP1252") << QByteArray("\x80") << u"€"_s << false;
    // This charset differs from ISO-8859-1 in a few places, and the body uses three of them: A4 is
    // €, BD is œ and A6 is Š. Under ISO-8859-1 they would read ¤, ½ and ¦.
    QTest::newRow("declared ISO-8859-15")
        << QByteArray("text/plain; charset=ISO-8859-15") << QByteArray("\xa4 \xe9t\xe9 c\xbdur \xa6")
        << u"€ été cœur Š"_s << false;
    QTest::newRow("declared shift_jis")
        << QByteArray("text/plain; charset=Shift_JIS") << QByteArray("\x82\xa0") << u"あ"_s << false;
    QTest::newRow("declared shift_jis, invalid bytes")
        << QByteArray("text/plain; charset=Shift_JIS") << QByteArray("a\xa0") << QString() << true;
    // The byte 82 opens a two-byte character and the body ends before the second byte. A decoder
    // that keeps state between calls may hold such a byte back silently, so the end of the body
    // has to be checked too.
    QTest::newRow("declared shift_jis, cut-off character")
        << QByteArray("text/plain; charset=Shift_JIS") << QByteArray("a\x82") << QString() << true;
    // The whole name as sent: not the part before a NUL byte.
    QTest::newRow("charset name with a NUL byte")
        << QByteArray("text/plain; charset=utf-8") + '\0' + "x" << utf8 << QString() << true;
    // The null byte is added as a char because a string literal passed as a C string would end
    // there. Compared as a C string the name would equal iso-8859-1 and the body would decode,
    // which must not happen.
    QTest::newRow("charset name ending in a NUL byte")
        << QByteArray("text/plain; charset=iso-8859-1") + '\0' << latin1 << QString() << true;
    // A charset that is given but empty is an error. Only a missing charset leads to the default
    // for the content type.
    QTest::newRow("empty charset") << QByteArray("text/plain; charset=") << latin1 << QString() << true;
    // Qt's QStringConverter knows "locale" as a name for the system's encoding. Accepting it from
    // an answer would make the same bytes read differently from one machine to the next.
    QTest::newRow("the machine's own charset is no charset")
        << QByteArray("text/plain; charset=locale") << latin1 << QString() << true;

    // UTF-16 and UTF-32: every code unit checked.
    const auto bytes = [](std::initializer_list<int> values) {
        QByteArray result;
        // The values come in as int because a list of char would refuse 0xe9 as a narrowing
        // conversion where char is signed. Appending them one at a time also keeps the zero bytes,
        // which a C string would end at.
        for (int value : values)
            result.append(char(value));
        return result;
    };
    // The emoji U+1F600 is the pair D83D DE00; with the low byte first that is 3D D8 00 DE, after
    // E9 00 for é.
    QTest::newRow("utf-16le with a surrogate pair")
        << QByteArray("text/plain; charset=UTF-16LE") << bytes({0xe9, 0, 0x3d, 0xd8, 0x00, 0xde}) << u"é😀"_s
        << false;
    QTest::newRow("utf-16be") << QByteArray("text/plain; charset=utf-16be") << bytes({0, 0xe9, 0x20, 0xac})
                              << u"é€"_s << false;
    QTest::newRow("utf-16 with a little-endian mark")
        << QByteArray("text/plain; charset=UTF-16") << bytes({0xff, 0xfe, 0xe9, 0}) << u"é"_s << false;
    QTest::newRow("utf-16 with a big-endian mark")
        << QByteArray("text/plain; charset=UTF-16") << bytes({0xfe, 0xff, 0, 0xe9}) << u"é"_s << false;
    // Without a mark 00 41 reads as U+0041, the letter A. In the other byte order it would be
    // U+4100, a valid character as well, so a wrong default would give wrong text and no error.
    QTest::newRow("utf-16 without a mark is big-endian")
        << QByteArray("text/plain; charset=UTF-16") << bytes({0, 0x41, 0, 0xe9}) << u"Aé"_s << false;
    QTest::newRow("utf-16le, a mark inside the text is kept")
        << QByteArray("text/plain; charset=UTF-16LE") << bytes({0x41, 0, 0xff, 0xfe})
        << u"A"_s + QChar(0xfeff) << false;
    QTest::newRow("utf-16le, lone high surrogate at the end")
        << QByteArray("text/plain; charset=UTF-16LE") << bytes({0x41, 0, 0x3d, 0xd8}) << QString() << true;
    // A high surrogate must be followed by a unit from DC00 to DFFF. Here D83D is followed by
    // 0041, so the body is refused and not decoded to a replacement character and A.
    QTest::newRow("utf-16le, high surrogate before a letter")
        << QByteArray("text/plain; charset=UTF-16LE") << bytes({0x3d, 0xd8, 0x41, 0}) << QString() << true;
    QTest::newRow("utf-16be, lone low surrogate")
        << QByteArray("text/plain; charset=UTF-16BE") << bytes({0xde, 0x00, 0, 0x41}) << QString() << true;
    // After the two bytes of the mark, 41 00 is A and 42 is half a code unit. Dropping the
    // leftover byte silently would hide a body that was cut off.
    QTest::newRow("utf-16, odd trailing byte") << QByteArray("text/plain; charset=UTF-16")
                                               << bytes({0xff, 0xfe, 0x41, 0, 0x42}) << QString() << true;
    // The bytes 00 F6 01 00 with the lowest first are 0001F600: one 32-bit value here, where
    // UTF-16 needs a pair.
    QTest::newRow("utf-32le with an astral character")
        << QByteArray("text/plain; charset=UTF-32LE") << bytes({0x41, 0, 0, 0, 0x00, 0xf6, 0x01, 0x00})
        << u"A\U0001F600"_s << false;
    QTest::newRow("utf-32 without a mark is big-endian")
        << QByteArray("text/plain; charset=UTF-32") << bytes({0, 0, 0, 0x41}) << u"A"_s << false;
    // The four bytes read as 00110000, one more than the highest code point 10FFFF.
    QTest::newRow("utf-32le, value above U+10FFFF")
        << QByteArray("text/plain; charset=UTF-32LE") << bytes({0, 0, 0x11, 0}) << QString() << true;
    // The value D800 is a surrogate, which has a meaning only as half of a UTF-16 pair and is no
    // character by itself in UTF-32.
    QTest::newRow("utf-32be, surrogate value")
        << QByteArray("text/plain; charset=UTF-32BE") << bytes({0, 0, 0xd8, 0}) << QString() << true;
    QTest::newRow("utf-32, length not a multiple of four")
        << QByteArray("text/plain; charset=UTF-32LE") << bytes({0x41, 0, 0, 0, 0x42, 0}) << QString() << true;
}

void TestNet::decodeBodyFollowsTheCharsetRules() {
    QFETCH(QByteArray, contentType);
    QFETCH(QByteArray, body);
    QFETCH(QString, expected);
    QFETCH(bool, fails);
    HttpResponse response;
    response.statusCode = 200;
    response.body = body;
    // An empty content type in a row means that the header is left out altogether, which is how
    // the row without a content type reaches the default.
    if (!contentType.isEmpty())
        response.headers.append({"Content-Type", contentType});
    if (fails)
        QVERIFY_THROWS_EXCEPTION(DecodingError, decodeBody(response));
    else
        QCOMPARE(decodeBody(response), expected);
}

void TestNet::jsonBodyTextIsTheDecodedBody_data() {
    // Must come first: it adds the columns that the rows below fill. The expected column is not
    // read by this test, since decodeBody itself serves as the reference, so the new rows leave it
    // empty.
    decodeBodyFollowsTheCharsetRules_data();
    // What the UTF-8 path checks itself: a byte-order mark, bad bytes with each way of saying
    // UTF-8, and a body too long for any shortcut through the decoder to go unnoticed.
    const QByteArray json = "{\"name\":\"caf\xc3\xa9\"}";
    // The byte C3 announces one more byte, but the closing quote follows it, which cannot continue
    // a UTF-8 sequence.
    const QByteArray bad = "{\"name\":\"caf\xc3\"}";
    for (const QByteArray &type :
         {QByteArray("application/json"), QByteArray("application/json; charset=utf-8"),
          QByteArray("application/json; charset=UTF8"), QByteArray("text/plain; charset=Utf-8")}) {
        QTest::addRow("json, %s", type.constData()) << type << json << QString() << false;
        QTest::addRow("byte-order mark, %s", type.constData())
            << type << "\xef\xbb\xbf" + json << QString() << false;
        // How many marks survive is not fixed here. The test only asks that jsonBodyText and
        // decodeBody agree on it.
        QTest::addRow("two byte-order marks, %s", type.constData())
            << type << "\xef\xbb\xbf\xef\xbb\xbf" + json << QString() << false;
        QTest::addRow("bad bytes, %s", type.constData()) << type << bad << QString() << true;
        // ED A0 80 is the surrogate D800 put into the three-byte pattern of UTF-8. The bit pattern
        // looks right, but UTF-8 excludes surrogates, so a check of lead and continuation bytes
        // alone would let it through.
        QTest::addRow("surrogate encoded, %s", type.constData())
            << type << QByteArray("{\"a\":\"\xed\xa0\x80\"}") << QString() << true;
        // The opening characters take 6 bytes and the x's 5000, so the bad byte sits at offset
        // 5006. A check that looks only at the beginning of the body would miss it.
        QTest::addRow("bad byte far in, %s", type.constData())
            << type << "{\"a\":\"" + QByteArray(5000, 'x') + "\xff\"}" << QString() << true;
    }
}

// The text handed to the JSON parser is the decoded body in UTF-8, or the same error, whatever
// path it takes.
void TestNet::jsonBodyTextIsTheDecodedBody() {
    QFETCH(QByteArray, contentType);
    QFETCH(QByteArray, body);
    HttpResponse response;
    response.statusCode = 200;
    response.body = body;
    if (!contentType.isEmpty())
        response.headers.append({"Content-Type", contentType});
    // Holds a value exactly when decodeBody raised a DecodingError. The second half then demands
    // the same from jsonBodyText: an error with the same words if this is set, the same bytes if
    // it is not. An optional is used so that an error with an empty text would still count as one.
    std::optional<QString> decodeError;
    QByteArray decoded;
    try {
        decoded = decodeBody(response).toUtf8();
    } catch (const DecodingError &error) {
        decodeError = error.toString();
    }
    try {
        const QByteArray text = jsonBodyText(response);
        QVERIFY2(!decodeError, qPrintable(*decodeError));
        QCOMPARE(text, decoded);
    } catch (const DecodingError &error) {
        QVERIFY(decodeError);
        QCOMPARE(error.toString(), *decodeError);
    }
}

void TestNet::listElementsReadOneByOne_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("elements"); // the elements expected, as a JSON array
    QTest::addColumn<QString>("error");       // or the error's text
    QTest::newRow("elements in order")
        << QByteArray(R"({"n":1,"list":[{"a":"x","b":2},{"a":null},[],"t",3.5]})")
        << QByteArray(R"([{"a":"x","b":2},{"a":null},[],"t",3.5])") << QString();
    QTest::newRow("empty list") << QByteArray(R"({"list":[]})") << QByteArray("[]") << QString();
    QTest::newRow("missing") << QByteArray(R"({"other":[1]})") << QByteArray("[]") << QString();
    QTest::newRow("null") << QByteArray(R"({"list":null})") << QByteArray("[]") << QString();
    QTest::newRow("the last of a repeated key")
        << QByteArray(R"({"list":[1],"list":[2,3]})") << QByteArray("[2,3]") << QString();
    QTest::newRow("nested texts") << QByteArray(R"({"list":[{"s":["a","b",{"c":"\u00e9"}]}]})")
                                  << QByteArray(R"([{"s":["a","b",{"c":"é"}]}])") << QString();
    // A value of another kind is an error, unlike a missing or null one, which reads as an empty
    // list. The next two rows do the same for a text that merely looks like a list and for a root
    // that is no object.
    QTest::newRow("not a list") << QByteArray(R"({"list":{"a":1}})") << QByteArray()
                                << u"TypeError: expected a JSON array, found object"_s;
    QTest::newRow("a text") << QByteArray(R"({"list":"[]"})") << QByteArray()
                            << u"TypeError: expected a JSON array, found string"_s;
    QTest::newRow("not an object") << QByteArray(R"([{"list":[]}])") << QByteArray()
                                   << u"TypeError: expected a JSON object, found array"_s;
    // Only the beginning of the message is given, because the test compares with startsWith. What
    // the parser adds after it is left open.
    QTest::newRow("malformed") << QByteArray(R"({"list":[1,]})") << QByteArray() << u"FormatException:"_s;
    QTest::newRow("invalid UTF-8") << QByteArray("{\"list\":[\"\xc3\"]}") << QByteArray()
                                   << u"FormatException:"_s;
}

void TestNet::listElementsReadOneByOne() {
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, elements);
    QFETCH(QString, error);
    JsonValue::Array seen;
    std::vector<size_t> indices;
    std::optional<size_t> counted;
    try {
        // Gathers what the reader hands out and compares it with the expected list afterwards.
        // Elements are turned into values at once with toValue, as they are only lent for the
        // duration of the call. With {"list":[1],"list":[2,3]} whatever was gathered from the
        // first list is dropped when the second is announced, which leaves 2 and 3 with the
        // indices 0 and 1.
        JsonValue::forEachListElement(
            text, u"list",
            [&](size_t index, const JsonElement &element) {
                indices.push_back(index);
                seen.push_back(element.toValue());
            },
            [&](size_t count) { // a repeated key starts the list again
                counted = count;
                seen.clear();
                indices.clear();
            });
        QVERIFY2(error.isEmpty(), "no error raised");
    } catch (const ZelkError &raised) {
        // The second condition is not redundant: each text starts with the empty text, so without
        // it an unexpected error in a row that expects none would pass.
        QVERIFY2(raised.toString().startsWith(error) && !error.isEmpty(), qPrintable(raised.toString()));
        return;
    }
    QVERIFY(JsonValue(seen) == JsonValue::parse(elements));
    for (size_t i = 0; i < indices.size(); ++i)
        QCOMPARE(indices[i], i);
    QCOMPARE(counted.value_or(0), seen.size()); // told before the elements, when there is a list
}

// A text that repeats across the elements, asked for shared, is one text; texts asked for as
// their own still read right beside them.
void TestNet::listElementsShareRepeatedTexts() {
    // Builds 1000 elements whose serials all differ while only seven client names take turns, so
    // the two kinds of reading can be told apart within one element.
    QByteArray text = "{\"list\":[";
    for (int i = 0; i < 1000; ++i) {
        if (i)
            text += ',';
        text += "{\"serial\":\"SN-" + QByteArray::number(i) + "\",\"client\":\"client-" +
                QByteArray::number(i % 7) + "\"}";
    }
    text += "]}";
    std::vector<std::pair<QString, QString>> elements;
    // The serial is read with text() and the client with sharedText(), one right after the other.
    // Both results are kept beyond the callback, so they have to be texts of their own and must
    // not point into the reader's buffers.
    JsonValue::forEachListElement(text, u"list", [&](size_t, const JsonElement &element) {
        elements.emplace_back(element.member(u"serial")->text(),
                              element.member(u"client")->sharedText(u"client"));
    });
    QCOMPARE(elements.size(), size_t(1000));
    for (int i = 0; i < 1000; ++i) {
        QCOMPARE(elements[i].first, u"SN-"_s + QString::number(i));
        QCOMPARE(elements[i].second, u"client-"_s + QString::number(i % 7));
    }
    // Compares addresses, not characters. Elements 3 and 997 both hold client-3, since 997 is 7
    // times 142 plus 3, and the same address shows that the two strings use one block of memory.
    QCOMPARE(elements[3].second.constData(), elements[997].second.constData());
}

// Texts shared across elements are only ever shared between equal texts: texts that differ in
// one character past ASCII, in a character outside the first plane, or by a leading U+FEFF
// each read as sent, however often they repeat.
void TestNet::sharedTextsAreTheTextsReceived() {
    // Chosen to catch a lookup that compares too little: equal lengths with a different last
    // character, accents that share their first UTF-8 byte, an empty text, a null character in the
    // middle, and id with and without a leading mark.
    const QStringList texts{u"Café"_s,       u"Cafe"_s,        u"Cafè"_s,       u"Caf\u00e9s"_s,
                            u"\U0001F600"_s, u"\U0001F601"_s,  u"\uFEFFid"_s,   u"id"_s,
                            u""_s,           u"été été été"_s, u"ü"_s,          u"\u0800"_s,
                            u"\uFFFD"_s,     u"a\u0000b"_s,    u"abcdefghij"_s, u"abcdefghik"_s};
    QJsonArray list;
    // Three rounds bring each text back after the 15 others have been read, so what was stored for
    // sharing in the first round is looked up again in the second and third.
    for (int round = 0; round < 3; ++round) {
        for (const QString &text : texts)
            list.append(QJsonObject{{u"name"_s, text}});
    }
    const QByteArray body = QJsonDocument(QJsonObject{{u"list"_s, list}}).toJson(QJsonDocument::Compact);
    std::vector<QString> read;
    JsonValue::forEachListElement(body, u"list", [&](size_t, const JsonElement &element) {
        read.push_back(element.member(u"name")->sharedText(u"name"));
    });
    QCOMPARE(read.size(), size_t(texts.size() * 3));
    for (size_t i = 0; i < read.size(); ++i)
        QCOMPARE(read[i], texts[qsizetype(i) % texts.size()]);
    // Both elements are Café, the first text of the first and of the second round. The comparison
    // of addresses makes sure that texts really were shared; otherwise the checks above would also
    // pass with sharing switched off.
    QCOMPARE(read[0].constData(), read[size_t(texts.size())].constData()); // shared
}

// Members looked up where they stand in the text: in any order, absent ones, a repeated name
// (the last one counts), names past ASCII, and objects of many members.
void TestNet::membersFoundWhereTheyStand_data() {
    // An absent member is written as an empty expected text, whereas a member holding null is
    // written as the text null, so the two cannot be confused. Keys are looked up in the order
    // listed on one and the same object, which makes the place of the previous find matter.
    QTest::addColumn<QByteArray>("object");
    QTest::addColumn<QStringList>("keys");     // looked up in this order
    QTest::addColumn<QStringList>("expected"); // each value serialized; empty: absent
    QTest::newRow("in order") << QByteArray(R"({"a":1,"b":"x","c":null})")
                              << QStringList{u"a"_s, u"b"_s, u"c"_s}
                              << QStringList{u"1"_s, u"\"x\""_s, u"null"_s};
    QTest::newRow("backwards and twice")
        << QByteArray(R"({"a":1,"b":2,"c":3})") << QStringList{u"c"_s, u"b"_s, u"a"_s, u"c"_s, u"a"_s}
        << QStringList{u"3"_s, u"2"_s, u"1"_s, u"3"_s, u"1"_s};
    // The first key begins and ends like site_location, so a comparison of length and outer
    // characters alone would take it for a match. The empty name has to be reported as absent too,
    // and the real names are still found after these failed lookups.
    QTest::newRow("absent, also with the same length and ends")
        << QByteArray(R"({"site_location":1,"serial_number":2})")
        << QStringList{u"sxxxxxxxxxxxn"_s, u"serial_number"_s, u"missing"_s, u""_s, u"site_location"_s}
        << QStringList{QString(), u"2"_s, QString(), QString(), u"1"_s};
    // Names compared a few characters at a time: a difference in any block or in the rest.
    QTest::newRow("names alike but for one character")
        << QByteArray(R"({"machine_type_id":1,"machine_type_name":2,"abcdefgh":3,"abcd":4})")
        << QStringList{u"machine_type_nbme"_s,
                       u"machine_type_namf"_s,
                       u"abcdefgX"_s,
                       u"Xbcdefgh"_s,
                       u"abcX"_s,
                       u"abcdefgh"_s,
                       u"machine_type_name"_s,
                       u"abcd"_s,
                       u"machine_type_id"_s}
        << QStringList{QString(), QString(), QString(), QString(), QString(), u"3"_s, u"2"_s, u"4"_s, u"1"_s};
    QTest::newRow("a repeated name: the last one")
        << QByteArray(R"({"a":1,"b":2,"a":3})") << QStringList{u"b"_s, u"a"_s, u"b"_s, u"a"_s}
        << QStringList{u"2"_s, u"3"_s, u"2"_s, u"3"_s};
    // The mark before id is a JSON escape in the text and a real character in the key asked for.
    // The two names ending in id must stay apart, and è, which is not there, must not be taken for
    // é.
    QTest::newRow("names past ASCII")
        << QByteArray(R"({"é":1,"e":2,"\ufeffid":3,"id":4,"😀":5})")
        << QStringList{u"id"_s, u"\uFEFFid"_s, u"e"_s, u"é"_s, u"\U0001F600"_s, u"\u00e8"_s}
        << QStringList{u"4"_s, u"3"_s, u"2"_s, u"1"_s, u"5"_s, QString()};
    // Members 0 to 29 are named k0 to k29, and members 30 to 39 use k0 to k9 again. Thus k3
    // appears with the value 3 and later with 33, and 33 is expected both times it is asked for,
    // because i runs through k3 at 3 and at 33.
    QByteArray many = "{";
    QStringList keys;
    QStringList values;
    for (int i = 0; i < 40; ++i) {
        many +=
            (i ? "," : "") + QByteArray("\"k") + QByteArray::number(i % 30) + "\":" + QByteArray::number(i);
        keys << u"k"_s + QString::number(i % 30);
        values << QString::number(i < 10 ? i + 30 : i); // k0..k9 come again last: that value
    }
    many += "}";
    // One number past the highest name in use, so all forty members have to be passed over without
    // a match.
    keys << u"k30"_s;
    values << QString();
    QTest::newRow("forty members, ten names repeated") << many << keys << values;
}

void TestNet::membersFoundWhereTheyStand() {
    QFETCH(QByteArray, object);
    QFETCH(QStringList, keys);
    QFETCH(QStringList, expected);
    // Each lookup goes to the same root element. A failed QCOMPARE in here returns from the lambda
    // and not from the test: the remaining keys are skipped, the failure is still recorded, and
    // code after readRoot would run on.
    JsonValue::readRoot(object, [&](const JsonElement &root) {
        for (qsizetype i = 0; i < keys.size(); ++i) {
            const JsonElement *value = root.member(keys[i]);
            QCOMPARE(value ? QString::fromUtf8(value->toValue().serialize()) : QString(), expected[i]);
        }
    });
}

// Members are searched from where the last one was found: elements whose members move, go, come
// back, repeat or change from one element to the next are still read exactly, and so are
// elements of many members asked for from the last to the first.
void TestNet::membersFoundAcrossElementsOfAList() {
    // Six small elements come first, with the indices 0 to 5, and each breaks what the one before
    // suggests about where a and b stand. Then come three elements of 80 members at 6 to 8, and a
    // small one again at 9.
    QByteArray list = R"({"list":[)"
                      R"({"a":"1","b":"2"},)"
                      R"({"b":"3","a":"4"},)"           // swapped
                      R"({"a":"5"},)"                   // b gone
                      R"({"ab":"6","a":"7","b":"8"},)"  // a moved past a longer name
                      R"({"a":"9","b":"10","a":"11"},)" // a repeated: the last one
                      R"({"a":"12","b":"13"})";
    // Then elements naming many more members than are remembered, each value its own name.
    QStringList manyNames;
    for (int i = 0; i < 80; ++i)
        manyNames << u"name"_s + QString::number(i);
    for (int element = 0; element < 3; ++element) {
        list += ",{";
        for (int i = 0; i < manyNames.size(); ++i)
            list += QByteArray(i ? "," : "") + '"' + manyNames[i].toUtf8() + "\":\"" + manyNames[i].toUtf8() +
                    '"';
        list += "}";
    }
    list += R"(,{"a":"14","b":"15"}]})";

    const QList<QStringList> asked{{u"a"_s, u"b"_s}, {u"a"_s, u"b"_s}, {u"a"_s, u"b"_s},
                                   {u"a"_s, u"b"_s}, {u"a"_s, u"b"_s}, {u"a"_s, u"b"_s}};
    // One entry for each of the first six elements, always a before b, whatever the order in the
    // text. The second element has b first and gives 4 and 3. The fourth must not take the 6 of ab
    // for a. The fifth names a twice and gives 11, not 9.
    const QList<QStringList> expected{{u"1"_s, u"2"_s}, {u"4"_s, u"3"_s},   {u"5"_s, QString()},
                                      {u"7"_s, u"8"_s}, {u"11"_s, u"10"_s}, {u"12"_s, u"13"_s}};
    qsizetype elements = 0;
    JsonValue::forEachListElement(list, u"list", [&](size_t index, const JsonElement &element) {
        ++elements;
        const auto textOf = [&](const QString &name) {
            const JsonElement *value = element.member(name);
            return value ? value->text() : QString();
        };
        // The index picks the kind of element: below 6 a small one from the table, 6 to 8 one with
        // the 80 names, and otherwise the last.
        if (index < size_t(asked.size())) {
            for (qsizetype i = 0; i < asked[qsizetype(index)].size(); ++i)
                QCOMPARE(textOf(asked[qsizetype(index)][i]), expected[qsizetype(index)][i]);
        } else if (index < size_t(asked.size()) + 3) {
            // Asked for by names built anew each time, from the last to the first.
            for (qsizetype i = manyNames.size(); i-- > 0;)
                QCOMPARE(textOf(u"name"_s + QString::number(i)), manyNames[i]);
            // The member a was found in earlier elements but is missing here. A position
            // remembered from them must not make it appear.
            QCOMPARE(textOf(u"a"_s), QString());
        } else {
            // Back to a small element after the large ones: whatever was remembered about the 80
            // names must not mislead the search here.
            QCOMPARE(textOf(u"a"_s), u"14"_s);
            QCOMPARE(textOf(u"b"_s), u"15"_s);
        }
    });
    // The checks above sit inside the callback, so a reader that stops early would leave them
    // unrun. Six small elements, three large ones and the last make 10.
    QCOMPARE(elements, asked.size() + 4);
}

// Over a long list, a reader that asks for members out of order, skips some, asks for one twice,
// reads a nested list under the same names midway, or meets a number where texts stood, still
// reads every text as sent, and texts asked for shared are shared far apart.
void TestNet::textsFoundAheadAreTheTextsAsked() {
    // The numbers 13, 29, 17, 3, 50, 4 and 5 used below set each irregularity on its own period.
    // Over 1500 elements they meet in changing combinations, so a reader that guesses ahead from
    // earlier elements is often wrong and has to notice it.
    constexpr int count = 1500;
    const auto clientOf = [](int i) -> QString { return u"client-"_s + QString::number(i % 13); };
    const auto siteOf = [](int i) -> QString { return u"site:é-"_s + QString::number(i % 29); };
    QByteArray text = R"({"list":[)";
    for (int i = 0; i < count; ++i) {
        const QByteArray serial = "\"serial\":\"SN-" + QByteArray::number(i) + '"';
        const QByteArray client = "\"client\":\"" + clientOf(i).toUtf8() + '"';
        const QByteArray site =
            i % 17 == 0 ? QByteArray("\"site\":42") : "\"site\":\"" + siteOf(i).toUtf8() + '"';
        // One element in three has its members in the reverse order, so the place where a member
        // stood last time is not a reliable guess.
        QByteArray members =
            i % 3 == 0 ? site + ',' + client + ',' + serial : serial + ',' + client + ',' + site;
        // At i = 7 the element itself belongs to client-7 while its nested list ends with
        // client-8. Confusing the inner members with the outer ones of the same name therefore
        // gives a wrong text.
        if (i % 50 == 7) // a nested list whose elements name their members alike
            members += R"(,"parts":[{"client":"inner-a","site":"inner-b"},{"client":")" +
                       clientOf(i + 1).toUtf8() + R"("}])";
        text += (i ? "," : "") + ('{' + members + '}');
    }
    text += "]}";

    // Sized beforehand because the callback stores by index. It outlives the reading, so the
    // addresses of the shared texts can be compared at the end.
    std::vector<QString> clients(count);
    int read = 0;
    JsonValue::forEachListElement(text, u"list", [&](size_t index, const JsonElement &element) {
        const int i = int(index);
        ++read;
        const auto textOf = [&](QStringView name) {
            const JsonElement *value = element.member(name);
            return value ? value->text() : u"(absent)"_s;
        };
        // The nested list is read before the outer members are asked for, so the search through
        // the outer element has to pick up correctly after it. The second part has no site, hence
        // the check for null, and three texts are gathered in all.
        if (i % 50 == 7) {
            std::vector<QString> inner;
            element.member(u"parts")->forEachElement([&](size_t, const JsonElement &part) {
                inner.push_back(part.member(u"client")->text());
                if (const JsonElement *site = part.member(u"site"))
                    inner.push_back(site->text());
            });
            QCOMPARE(inner, (std::vector<QString>{u"inner-a"_s, u"inner-b"_s, clientOf(i + 1)}));
        }
        // The test for a number comes first, so site is asked for at i = 17 although 17 leaves 1
        // when divided by 4. Calling text() on a number gives an empty text and does not throw.
        // For other elements with that remainder site is skipped.
        if (i % 17 == 0)
            QVERIFY(element.member(u"site")->text().isEmpty()); // a number, not a text
        else if (i % 4 != 1)                                    // else not asked for at all
            QCOMPARE(textOf(u"site"), siteOf(i));
        if (i % 5 != 2)
            QCOMPARE(textOf(u"serial"), u"SN-"_s + QString::number(i));
        // The client is read shared here and once more as an own text two lines below. Asking
        // twice for one member must give the same text, although the search has already moved past
        // it.
        clients[index] = element.member(u"client")->sharedText(u"client");
        QCOMPARE(clients[index], clientOf(i));
        QCOMPARE(textOf(u"client"), clientOf(i)); // asked for again
    });
    QCOMPARE(read, count);
    // Index 1303 lies 100 rounds of 13 clients after index 3, so both hold client-3. The same
    // address shows that the shared text was still known 1300 elements later.
    QCOMPARE(clients[3].constData(), clients[3 + 13 * 100].constData()); // shared far apart
}

// The thread's parser keeps its buffers from one text to the next: a large text, a larger one,
// then a small one are each read whole.
void TestNet::largeTextsReadInPlace() {
    const auto listOf = [](int count) {
        QByteArray text = R"({"list":[)";
        for (int i = 0; i < count; ++i)
            text += (i ? "," : "") + QByteArray(R"({"serial_number":"SN-)") + QByteArray::number(i) +
                    R"(","site_location":"site:a-rather-long-location-slug-for-size"})";
        text += "]}";
        return text;
    };
    // The first two texts run to more than ten megabytes each, and the second needs more room than
    // the first left behind. The third is tiny and finds buffers full of the earlier text: if any
    // of that were read, the count would not be 3 or the last serial not SN-2.
    for (const int count : {150000, 200000, 3}) {
        const QByteArray text = listOf(count);
        int read = 0;
        QString last;
        JsonValue::forEachListElement(text, u"list", [&](size_t, const JsonElement &element) {
            ++read;
            last = element.member(u"serial_number")->text();
        });
        QCOMPARE(read, count);
        QCOMPARE(last, u"SN-"_s + QString::number(count - 1));
    }
}

// A text with spare room after it is parsed where it stands: what lies in that room (here the
// rest of a longer text) is never read as part of it.
void TestNet::textsWithSpareRoomEndWhereTheyEnd() {
    // The order matters. reserve() gives text its own copy of all the bytes plus 64 to spare;
    // truncate() then only moves the end and leaves the rest of the longer text lying behind it.
    // Truncated while still shared with whole, the copy would not contain that rest and the test
    // would prove nothing.
    const auto shortened = [](const QByteArray &whole, qsizetype size) {
        QByteArray text = whole;
        text.reserve(whole.size() + 64); // the parser's look past the end
        text.truncate(size);
        return text;
    };
    // The first nine bytes are a complete object. Read further, the text would go on with another
    // member, so a parser running past the end would report an error or a different value.
    const QByteArray whole = R"({"a":"b"},"c":1} and more)";
    const QByteArray complete = shortened(whole, 9);
    // Checks the precondition of the test itself: without at least 64 spare bytes the parser might
    // work on a copy, and the bytes behind the text would play no part.
    QVERIFY(complete.capacity() - complete.size() >= 64);
    JsonValue::readRoot(complete, [](const JsonElement &root) {
        QCOMPARE(root.toValue().serialize(), QByteArray(R"({"a":"b"})"));
    });
    // Cut inside a value: an error, although the room after it would complete the text.
    const QByteArray cut = shortened(R"({"a":"bc"})", 7);
    // The callback must not run at all. The error has to be raised for the text as a whole before
    // an element of it is handed out.
    QVERIFY_THROWS_EXCEPTION(JsonFormatError,
                             JsonValue::readRoot(cut, [](const JsonElement &) { QFAIL("read a cut text"); }));
    int elements = 0;
    // The object {"list":[1,2]} is exactly 14 bytes long; the blanks and [3] behind it lie in the
    // spare room. Two elements are expected and no complaint about trailing text.
    JsonValue::forEachListElement(shortened(R"({"list":[1,2]}  [3])", 14), u"list",
                                  [&](size_t, const JsonElement &) { ++elements; });
    QCOMPARE(elements, 2);
}

// A reader that parses another text while reading one in place: neither text's values are
// disturbed.
void TestNet::parsingAgainWhileReadingInPlace() {
    // The outer element refers to what its reader holds, and two other texts are parsed while it
    // is still in use, one into a value and one in place. Had either of them used the same
    // buffers, the outer list read afterwards would be damaged.
    JsonValue::readRoot(R"({"outer":["a","b"]})", [](const JsonElement &root) {
        const JsonValue inner = JsonValue::parse(R"({"inner":[1,2,3]})");
        JsonValue::readRoot(R"(["nested"])", [](const JsonElement &nested) {
            QCOMPARE(nested.toValue().asArray().front().asString(), u"nested"_s);
        });
        // Must stay after both inner readings: only then does it show that the outer text came
        // through them unharmed. The value inner is checked last for the same reason, since the
        // nested reading came after it.
        QCOMPARE(root.member(u"outer")->toValue().serialize(), QByteArray(R"(["a","b"])"));
        QCOMPARE(inner.serialize(), QByteArray(R"({"inner":[1,2,3]})"));
    });
}

// The buffers the thread's reader keeps go back between readings, never during one; the next
// reading makes new ones.
void TestNet::threadBuffersGivenBackBetweenReadings() {
    // 20000 short texts make the thread's reader grow its buffers, so there is something to give
    // back.
    QByteArray large = "[";
    for (int i = 0; i < 20000; ++i)
        large += (i ? ",\"" : "\"") + QByteArray::number(i) + '"';
    large += ']';
    QCOMPARE(JsonValue::parse(large).asArray().size(), size_t(20000));
    // Called between two readings, so the buffers may go. The value parsed above was a temporary
    // and is already gone.
    JsonValue::releaseThreadBuffers();
    JsonValue::readRoot(R"({"outer":["a","b"]})", [](const JsonElement &root) {
        // Asked while the thread's reader reads: it keeps its buffers, the reading goes on.
        JsonValue::releaseThreadBuffers();
        QCOMPARE(root.member(u"outer")->toValue().serialize(), QByteArray(R"(["a","b"])"));
    });
    // The large text is parsed again after the release. Its last element is 19999, so the new
    // buffers had to grow to the full size once more.
    QCOMPARE(JsonValue::parse(large).asArray().back().asString(), u"19999"_s);
}

// One value in three places of a URL: a component, a path segment and a query value. The columns
// differ because the rules do: a colon may stay in a segment but is encoded in the other two, and
// a space becomes a plus sign only in a query.
void TestNet::percentEncoding_data() {
    QTest::addColumn<QString>("value");
    QTest::addColumn<QByteArray>("component");
    QTest::addColumn<QByteArray>("segment");
    QTest::addColumn<QByteArray>("query");
    QTest::newRow("temporary serial")
        << u"uid:AB12"_s << QByteArray("uid%3AAB12") << QByteArray("uid:AB12") << QByteArray("uid%3AAB12");
    QTest::newRow("space") << u"Salle 1"_s << QByteArray("Salle%201") << QByteArray("Salle%201")
                           << QByteArray("Salle+1");
    QTest::newRow("path breakers") << u"a/b?c#d%e"_s << QByteArray("a%2Fb%3Fc%23d%25e")
                                   << QByteArray("a%2Fb%3Fc%23d%25e") << QByteArray("a%2Fb%3Fc%23d%25e");
    QTest::newRow("non-ascii") << u"Cafés"_s << QByteArray("Caf%C3%A9s") << QByteArray("Caf%C3%A9s")
                               << QByteArray("Caf%C3%A9s");
    QTest::newRow("marks kept by a component")
        << u"it's(1)!*~"_s << QByteArray("it's(1)!*~") << QByteArray("it's(1)!*~")
        << QByteArray("it%27s%281%29%21%2A~");
    // A segment may keep these characters, since none of them ends a path. In a query & and =
    // separate the pairs and a plus stands for a space, so there they must be encoded or the value
    // would be split or changed.
    QTest::newRow("sub-delimiters") << u"a+b&c=d;e,f@g$"_s << QByteArray("a%2Bb%26c%3Dd%3Be%2Cf%40g%24")
                                    << QByteArray("a+b&c=d;e,f@g$")
                                    << QByteArray("a%2Bb%26c%3Dd%3Be%2Cf%40g%24");
    // Dot-segments would be resolved away: the identifiers "." and ".." are encoded whole.
    QTest::newRow("dot") << u"."_s << QByteArray("%2E") << QByteArray("%2E") << QByteArray(".");
    QTest::newRow("dot-dot") << u".."_s << QByteArray("%2E%2E") << QByteArray("%2E%2E") << QByteArray("..");
    // Only one or two dots alone have a meaning in a path. Longer runs and names with dots in them
    // stay readable, and a query value keeps its dots in any case.
    QTest::newRow("three dots are no dot-segment")
        << u"..."_s << QByteArray("...") << QByteArray("...") << QByteArray("...");
    QTest::newRow("dots in a name") << u"v1..2."_s << QByteArray("v1..2.") << QByteArray("v1..2.")
                                    << QByteArray("v1..2.");
}

using QueryPairs = QList<QPair<QString, QString>>;

void TestNet::wholeQuery_data() {
    QTest::addColumn<QueryPairs>("params");
    QTest::addColumn<QByteArray>("query");

    using Params = QueryPairs;
    QTest::newRow("nothing") << Params() << QByteArray();
    QTest::newRow("in the given order, not sorted")
        << Params{{u"z"_s, u"1"_s}, {u"a"_s, u"2"_s}} << QByteArray("z=1&a=2");
    // The space becomes a plus and the real plus becomes %2B, so the receiver can tell them apart.
    // The & and = written between the pairs are the only ones left unencoded.
    QTest::newRow("values that look like separators") << Params{{u"t"_s, u"a b&c=d+e"_s}, {u"u"_s, u"?#/"_s}}
                                                      << QByteArray("t=a+b%26c%3Dd%2Be&u=%3F%23%2F");
    QTest::newRow("an empty value is still written") << Params{{u"t"_s, u""_s}} << QByteArray("t=");
    QTest::newRow("names are encoded too") << Params{{u"a b&c"_s, u"é"_s}} << QByteArray("a+b%26c=%C3%A9");
}

void TestNet::wholeQuery() {
    // The alias is needed here: the preprocessor would split the written-out type at its comma and
    // see too many macro arguments.
    QFETCH(QueryPairs, params);
    QFETCH(QByteArray, query);
    std::vector<std::pair<QString, QString>> pairs;
    for (const auto &[name, value] : params)
        pairs.emplace_back(name, value);
    QCOMPARE(encodeQuery(pairs), query);
}

void TestNet::percentEncoding() {
    QFETCH(QString, value);
    QFETCH(QByteArray, component);
    QFETCH(QByteArray, segment);
    QFETCH(QByteArray, query);
    QCOMPARE(encodeUriComponent(value), component);
    QCOMPARE(encodePathSegment(value), segment);
    QCOMPARE(encodeQueryValue(value), query);
    // Joined into a URL, the encoding is sent exactly as built.
    for (const QByteArray &encoded : {component, segment}) {
        // The value passes through a QUrl before it is sent, which could decode or encode parts
        // again. Only component and segment go into the path; query stands behind the question
        // mark.
        const QUrl url = joinUrl(u"http://127.0.0.1:8081/api"_s, "/x/" + encoded + "/y?q=" + query);
        // The first line of the encoded request ends at the carriage return, so the first piece of
        // the split is the request line. For "Salle 1" it is GET /api/x/Salle%201/y?q=Salle+1
        // HTTP/1.1.
        const QByteArray requestLine = encodeHttpRequest({"GET", url, {}, {}}).split('\r').value(0);
        QCOMPARE(requestLine, "GET /api/x/" + encoded + "/y?q=" + query + " HTTP/1.1");
    }
}

// Enumerations travel through the table as int and are cast back in the test. No connection is
// made: the rows hand socket errors straight to TransportError::fromSocket, so cases that are hard
// to bring about on a real network are covered too.
void TestNet::transportErrorTexts_data() {
    QTest::addColumn<int>("socketError");
    QTest::addColumn<QString>("socketText");
    QTest::addColumn<int>("stage");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("expected");
    using E = QAbstractSocket::SocketError;
    using K = TransportError::Kind;
    using S = TransportError::Stage;
    const auto row = [](const char *name, E error, const QString &text, S stage, K kind,
                        const QString &expected) {
        QTest::newRow(name) << int(error) << text << int(stage) << int(kind) << expected;
    };
    row("refused", E::ConnectionRefusedError, u"Connection refused"_s, S::Connecting, K::Socket,
        u"SocketException: Connection refused (address = server.invalid, port = 8081)"_s);
    row("lookup", E::HostNotFoundError, u"Host not found"_s, S::Connecting, K::Socket,
        u"SocketException: Failed host lookup: 'server.invalid'"_s);
    // Several causes share the code NetworkError, so the text of the socket decides the wording
    // here and in the next row. One that is not recognised keeps its own text, as the row with the
    // protocol error shows.
    row("network unreachable", E::NetworkError, u"Network unreachable"_s, S::Connecting, K::Socket,
        u"SocketException: Network is unreachable (address = server.invalid, port = 8081)"_s);
    row("host unreachable", E::NetworkError, u"Host unreachable"_s, S::Connecting, K::Socket,
        u"SocketException: No route to host (address = server.invalid, port = 8081)"_s);
    row("timed out", E::SocketTimeoutError, u"Socket operation timed out"_s, S::Connecting, K::Socket,
        u"SocketException: Connection timed out (address = server.invalid, port = 8081)"_s);
    row("timed out, told by text", E::NetworkError, u"Connection timed out"_s, S::Connecting, K::Socket,
        u"SocketException: Connection timed out (address = server.invalid, port = 8081)"_s);
    row("other network error keeps its text", E::NetworkError, u"Protocol error"_s, S::AwaitingHead,
        K::Socket, u"SocketException: Protocol error (address = server.invalid, port = 8081)"_s);
    // The same code, RemoteHostClosedError, comes back in this row and the two after it with
    // different stages. The stage alone decides the message, and in the handshake it also turns
    // the kind from HttpProtocol into Tls.
    row("closed before the head", E::RemoteHostClosedError, u"closed"_s, S::AwaitingHead, K::HttpProtocol,
        u"HttpException: Connection closed before full header was received"_s);
    row("closed in the body", E::RemoteHostClosedError, u"closed"_s, S::ReceivingBody, K::HttpProtocol,
        u"HttpException: Connection closed while receiving data"_s);
    row("closed in the handshake", E::RemoteHostClosedError, u"closed"_s, S::Handshake, K::Tls,
        u"HandshakeException: Connection terminated during handshake"_s);
    row("tls", E::SslHandshakeFailedError, u"The certificate is self-signed, and untrusted"_s, S::Handshake,
        K::Tls, u"HandshakeException: The certificate is self-signed, and untrusted"_s);
    // The failure occurs while still connecting, before a handshake, and still counts as Tls: here
    // the error code decides, not the stage.
    row("tls unavailable", E::SslInternalError, u"TLS initialization failed"_s, S::Connecting, K::Tls,
        u"HandshakeException: TLS initialization failed"_s);
    row("misuse of the socket", E::OperationError, u"Operation on socket is not supported"_s, S::Connecting,
        K::Other, u"ClientException: Operation on socket is not supported"_s);
}

void TestNet::transportErrorTexts() {
    QFETCH(int, socketError);
    QFETCH(QString, socketText);
    QFETCH(int, stage);
    QFETCH(int, kind);
    QFETCH(QString, expected);
    const TransportError error =
        TransportError::fromSocket(QAbstractSocket::SocketError(socketError), socketText,
                                   QUrl(u"http://server.invalid:8081/api"_s), TransportError::Stage(stage));
    QCOMPARE(int(error.kind()), kind);
    // The original code stays available next to the coarser kind, so a caller can still tell a
    // timeout from a refusal although both are of kind Socket.
    QCOMPARE(int(error.socketError()), socketError);
    QCOMPARE(error.toString(), expected);
}

void TestNet::refusedConnectionIsATransportError() {
    // Found by listening on port 0, which lets the system pick a free port. The inner block then
    // destroys the probe, so the number is known while nobody answers there.
    quint16 port;
    {
        QTcpServer probe;
        QVERIFY(probe.listen(QHostAddress::LocalHost, 0));
        port = probe.serverPort();
    } // closed again: nothing listens on that port now
    HttpRequest request{"GET", QUrl(u"http://127.0.0.1:%1/api/clients"_s.arg(port)), {}, {}};
    const auto error = errorAs<TransportError>(awaitFailure(sendHttp(request)));
    QVERIFY(error);
    QCOMPARE(error->kind(), TransportError::Kind::Socket);
    QVERIFY2(error->toString().contains(u"Connection refused"_s), qPrintable(error->toString()));
}

namespace {

// How a test server breaks a connection.
enum class Cut {
    ResetBeforeHead,    // aborts the connection without answering
    CloseBeforeHead,    // closes it in order without answering
    ResetInBody,        // sends the head and half a Content-Length body, then aborts
    CloseInChunkedBody, // sends the head and part of a chunked body, then closes in order
};

TestServer::Reply cutReply(Cut cut) {
    const QByteArray body = R"({"clients":[1,2,3,4,5,6]})";
    switch (cut) {
    case Cut::ResetBeforeHead:
        return TestServer::Reply::dropped(TestServer::Drop::BeforeHeaders, body);
    case Cut::CloseBeforeHead:
        // No bytes at all and then an orderly close, in contrast to the abort in the case above.
        // The client must report the two alike.
        return TestServer::Reply::raw({});
    case Cut::ResetInBody:
        return TestServer::Reply::dropped(TestServer::Drop::MidBody, body);
    case Cut::CloseInChunkedBody:
        // The chunk size 1A announces 26 bytes, but only 8 follow before the close, and the
        // closing chunk of size zero is missing as well. The status line and headers are complete,
        // so the failure falls into the body.
        return TestServer::Reply::raw("HTTP/1.1 201 Created\r\nTransfer-Encoding: chunked\r\n\r\n1A\r\n" +
                                      body.left(8));
    }
    // Not reached for the four enumerators; it gives the function a result after the switch.
    return {};
}

} // namespace

void TestNet::droppedConnections_data() {
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<int>("cut");
    QTest::addColumn<QString>("expected");
    const QString beforeHead = u"HttpException: Connection closed before full header was received"_s;
    const QString inBody = u"HttpException: Connection closed while receiving data"_s;
    // Four ways to break the connection but only two messages: what counts is whether the head had
    // arrived, not how the connection ended. Combined with the four methods below this makes 16
    // rows.
    const struct {
        const char *name;
        Cut cut;
        QString expected;
    } cuts[] = {
        {"before the head", Cut::ResetBeforeHead, beforeHead},
        {"closed in order before the head", Cut::CloseBeforeHead, beforeHead},
        {"in the middle of the body", Cut::ResetInBody, inBody},
        {"in the middle of a chunked body", Cut::CloseInChunkedBody, inBody},
    };
    // A POST that creates a record, a PUT or a DELETE must not be carried out twice by a resend
    // either.
    for (const QByteArray &method :
         {QByteArray("GET"), QByteArray("POST"), QByteArray("PUT"), QByteArray("DELETE")}) {
        for (const auto &[name, cut, expected] : cuts) {
            // Rows for GET carry the bare name of the cut and the others put the method in front,
            // which keeps the 16 names distinct.
            const QByteArray rowName = method == "GET" ? QByteArray(name) : method + ' ' + name;
            QTest::newRow(rowName.constData()) << method << int(cut) << expected;
        }
    }
}

void TestNet::droppedConnections() {
    QFETCH(QByteArray, method);
    QFETCH(int, cut);
    QFETCH(QString, expected);
    TestServer server;
    QVERIFY(server.listen());
    // The broken answer is registered for exactly this method and path. The server keeps the
    // request nonetheless, which the checks at the end rely on.
    server.on(method, "/api/clients", cutReply(Cut(cut)));
    const QByteArray body =
        method == "POST" || method == "PUT" ? QByteArray(R"({"name":"x"})") : QByteArray();
    HttpRequest request{method, QUrl(server.baseUrl() + u"/api/clients"_s), {}, body};
    const auto error = errorAs<TransportError>(awaitFailure(sendHttp(request)));
    QVERIFY(error);
    // A reset and an orderly close both end up as a protocol error and not as a socket error,
    // although a reset reaches the client as a failure of the connection.
    QCOMPARE(error->kind(), TransportError::Kind::HttpProtocol);
    QCOMPARE(error->toString(), expected);
    QTest::qWait(50);                      // a late resend would show up here
    QCOMPARE(server.requests().size(), 1); // sent once: nothing is retried behind the caller's back
    QCOMPARE(server.requests().first().method, method);
    QCOMPARE(server.requests().first().body, body);
}

void TestNet::answersOfAnyStatusAreReturned() {
    TestServer server;
    QVERIFY(server.listen());
    // A 404 comes back as an ordinary response with its body. awaitTask would not give a response
    // if sendHttp treated the status as a failure.
    server.on("DELETE", "/api/x", TestServer::Reply::text(404, "gone", "text/plain"));
    server.on("GET", "/api/r",
              TestServer::Reply{302, {}, {{"Location", "/api/elsewhere"}}, 0, TestServer::Drop::None});
    const HttpResponse notFound =
        awaitTask(sendHttp({"DELETE", QUrl(server.baseUrl() + u"/api/x"_s), {}, {}}));
    QCOMPARE(notFound.statusCode, 404);
    QCOMPARE(notFound.body, QByteArray("gone"));
    // Redirects are answers too: nothing is followed behind the caller's back.
    const HttpResponse redirect = awaitTask(sendHttp({"GET", QUrl(server.baseUrl() + u"/api/r"_s), {}, {}}));
    QCOMPARE(redirect.statusCode, 302);
    // One request for the 404 and one for the redirect. A followed redirect would have added a
    // third, to /api/elsewhere.
    QCOMPARE(server.requests().size(), 2);
}

void TestNet::requestArrivesAsBuilt() {
    TestServer server;
    QVERIFY(server.listen());
    // The two identifiers contain a slash, a blank and an é, which would change the path if sent
    // as they are. As a component the first becomes uid%3Asalle%201%2F%C3%A9; as a segment the
    // second keeps its colon and becomes uid:AB%2012%2F3.
    const QByteArray path = "/api/site-locations/" + encodeUriComponent(u"uid:salle 1/é"_s) + "/machines/" +
                            encodePathSegment(u"uid:AB 12/3"_s);
    const QByteArray query = "search=" + encodeQueryValue(u"a b&c+d"_s);
    server.on("PUT", path, TestServer::Reply::json(200, "{}"));
    const QByteArray body = R"({"name":"Café"})";
    // The base address already ends in /api, so path.mid(4) cuts those four characters off before
    // joining; otherwise they would appear twice.
    HttpRequest request{"PUT",
                        joinUrl(server.baseUrl() + u"/api"_s, path.mid(4) + '?' + query),
                        {{"Content-Type", "application/json"}, {"Authorization", "Bearer k1"}},
                        body};
    QCOMPARE(awaitTask(sendHttp(request)).statusCode, 200);

    QCOMPARE(server.requests().size(), 1);
    const TestServer::Request sent = server.requests().first();
    QCOMPARE(sent.method, QByteArray("PUT"));
    // Compared byte for byte as the server received it, so an escape that was decoded or encoded a
    // second time on the way would show.
    QCOMPARE(sent.target, path + '?' + query);
    // The whole list is compared, order included: the host first, then the caller's two headers,
    // then what the client adds itself. Content-Length counts bytes, not characters: the body has
    // 15 characters but é takes two bytes, so it is 16.
    const TestServer::Headers expectedHeaders{
        {"Host", "127.0.0.1:" + QByteArray::number(server.port())},
        {"Content-Type", "application/json"},
        {"Authorization", "Bearer k1"},
        {"Content-Length", QByteArray::number(body.size())},
        {"Accept-Encoding", "gzip"},
        {"Connection", "close"},
    }; // nothing else: gzip is the one coding offered, no cache or keep-alive negotiation
    QCOMPARE(sent.headers, expectedHeaders);
    QCOMPARE(sent.body, body);
}

void TestNet::rawAnswers_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("closeAfter");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("error"); // empty: the answer is returned

    // Kept open: the answer must be taken as soon as its framing says it is complete.
    QTest::newRow("length, connection kept open")
        << QByteArray("HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nhello") << false << 200
        << QByteArray("hello") << QString();
    // Two chunks of 5 and 6 bytes and the closing chunk of size zero. The sizes and line ends must
    // not appear in the body, and the zero chunk has to end the answer although the connection
    // stays open.
    QTest::newRow("chunked, connection kept open")
        << QByteArray(
               "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nhello\r\n6\r\n world\r\n0\r\n\r\n")
        << false << 200 << QByteArray("hello world") << QString();
    // A 204 has no body by definition, so the answer is complete with its head even without a
    // length. A client that took the missing length to mean "until the close" would wait here for
    // a close that does not come.
    QTest::newRow("no content, connection kept open")
        << QByteArray("HTTP/1.1 204 No Content\r\n\r\n") << false << 204 << QByteArray() << QString();
    // The 100 is an interim answer and must be skipped, not returned. The real one follows in the
    // same bytes; its length of 9 covers the line feed after the 8 characters of JSON.
    QTest::newRow("100 Continue first")
        << QByteArray(
               "HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 201 Created\r\nContent-Length: 9\r\n\r\n{\"id\":7}\n")
        << false << 201 << QByteArray("{\"id\":7}\n") << QString();
    QTest::newRow("malformed status line, connection kept open")
        << QByteArray("HTTP/1.1 two hundred OK\r\n\r\n") << false << 0 << QByteArray()
        << u"HttpException: Invalid response line"_s;
    // Closed: a body without framing ends with the connection; a framed one must be whole.
    QTest::newRow("body ended by the close")
        << QByteArray("HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\n\r\nuntil the end") << true << 200
        << QByteArray("until the end") << QString();
    // Only 5 of the 50 announced bytes arrive. The close must not be taken for the end of the
    // body, as it is in the row before; the announced length makes the difference.
    QTest::newRow("length longer than what came")
        << QByteArray("HTTP/1.1 200 OK\r\nContent-Length: 50\r\n\r\nshort") << true << 0 << QByteArray()
        << u"HttpException: Connection closed while receiving data"_s;
    QTest::newRow("head cut by the close")
        << QByteArray("HTTP/1.1 200 OK\r\nContent-Le") << true << 0 << QByteArray()
        << u"HttpException: Connection closed before full header was received"_s;
}

void TestNet::rawAnswers() {
    QFETCH(QByteArray, bytes);
    QFETCH(bool, closeAfter);
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(QString, error);
    TestServer server;
    QVERIFY(server.listen());
    // Sends the bytes of the row exactly as written. Whether the server closes afterwards is part
    // of the case, since an answer without framing is complete only then.
    server.on("POST", "/api/things", TestServer::Reply::raw(bytes, closeAfter));
    HttpRequest request{"POST", QUrl(server.baseUrl() + u"/api/things"_s), {}, "{}"};
    const int timeoutMs = 5000; // a client that waits for the close of a kept connection fails here
    if (error.isEmpty()) {
        const HttpResponse response = awaitTask(sendHttp(request), timeoutMs);
        QCOMPARE(response.statusCode, status);
        QCOMPARE(response.body, body);
    } else {
        const auto failure = errorAs<TransportError>(awaitFailure(sendHttp(request), timeoutMs));
        QVERIFY(failure);
        QCOMPARE(failure->kind(), TransportError::Kind::HttpProtocol);
        QCOMPARE(failure->toString(), error);
    }
    // Applies to both branches: neither an interim answer nor a broken one may cause the POST to
    // be sent again.
    QCOMPARE(server.requests().size(), 1);
}

namespace {

// Bytes that do not repeat in any short period, so a lost or doubled piece shows.
QByteArray noisyBytes(qsizetype size) {
    // Left uninitialized because the loop below writes each byte.
    QByteArray bytes(size, Qt::Uninitialized);
    // A fixed seed gives the same bytes in each run, so a failure can be repeated.
    QRandomGenerator generator(20240611);
    for (char &byte : bytes)
        byte = char(generator.bounded(256));
    return bytes;
}

} // namespace

void TestNet::largeAnswersArriveWhole_data() {
    QTest::addColumn<QByteArray>("head");
    QTest::addColumn<int>("framing"); // 0: as it is, 1: chunked
    QTest::addColumn<bool>("closeAfter");
    // The %1 is filled in by the test once the size of the body is known. The other two heads do
    // not contain it, so replacing it leaves them as they are.
    QTest::newRow("length") << QByteArray("HTTP/1.1 200 OK\r\nContent-Length: %1\r\n\r\n") << 0 << false;
    QTest::newRow("chunked") << QByteArray("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n") << 1
                             << false;
    QTest::newRow("until the close") << QByteArray("HTTP/1.1 200 OK\r\n\r\n") << 0 << true;
}

void TestNet::largeAnswersArriveWhole() {
    QFETCH(QByteArray, head);
    QFETCH(int, framing);
    QFETCH(bool, closeAfter);
    // Five megabytes and 17 bytes: too much to arrive in one read, and not a multiple of a round
    // block size, so the last piece is a partial one.
    const QByteArray body = noisyBytes(5 * 1024 * 1024 + 17);
    TestServer server;
    QVERIFY(server.listen());
    // Chunks of 65531 bytes do not line up with blocks of 64 KiB, so chunk borders and size lines
    // drift through different places of a reader's buffer.
    const QByteArray encoded = framing == 1 ? chunkedBytes(body, 65536 - 5) : body;
    // The length is put into the head before the body is appended. Done the other way round, the
    // replacement could also hit the bytes % and 1 if they stood side by side in the random body.
    // The length is that of the body, not of its chunked form.
    server.on(
        "GET", "/api/report",
        TestServer::Reply::raw(head.replace("%1", QByteArray::number(body.size())) + encoded, closeAfter));
    HttpRequest request{"GET", QUrl(server.baseUrl() + u"/api/report"_s), {}, {}};
    const HttpResponse response = awaitTask(sendHttp(request));
    QCOMPARE(response.statusCode, 200);
    // The size is compared first so that a lost or doubled piece is reported with both numbers.
    // The comparison of the contents can then only say yes or no.
    QCOMPARE(response.body.size(), body.size());
    QVERIFY(response.body == body);
}

void TestNet::largeRequestBodyArrivesWhole() {
    TestServer server;
    QVERIFY(server.listen());
    server.on("POST", "/api/upload", TestServer::Reply::json(201, "{}"));
    // 3145733 bytes, more than a socket takes in one go, so the rest has to be written as room
    // becomes free. The length in the header must match this number and the server must receive
    // all of it.
    const QByteArray body = noisyBytes(3 * 1024 * 1024 + 5);
    HttpRequest request{"POST", QUrl(server.baseUrl() + u"/api/upload"_s), {}, body};
    QCOMPARE(awaitTask(sendHttp(request)).statusCode, 201);
    QCOMPARE(server.requests().size(), 1);
    QCOMPARE(server.requests().first().header("Content-Length"), QByteArray::number(body.size()));
    QVERIFY(server.requests().first().body == body);
}

void TestNet::tlsExchanges_data() {
    QTest::addColumn<QByteArray>("certificate");
    QTest::addColumn<bool>("trusted");
    QTest::addColumn<QString>("error"); // empty: the answer is returned
    QTest::newRow("trusted certificate for the address") << loopbackCertificatePem << true << QString();
    QTest::newRow("untrusted certificate")
        << loopbackCertificatePem << false
        << u"HandshakeException: The certificate is self-signed, and untrusted"_s;
    // The certificate is trusted in this row, so the only thing left to object to is the name. It
    // shows that trust in a certificate does not replace the check of the host.
    QTest::newRow("trusted certificate for another host")
        << otherHostCertificatePem << true
        << u"HandshakeException: The host name did not match any of the valid hosts for this certificate"_s;
}

void TestNet::tlsExchanges() {
    QFETCH(QByteArray, certificate);
    QFETCH(bool, trusted);
    QFETCH(QString, error);
    if (!QSslSocket::supportsSsl())
        QSKIP("no TLS backend");
    const QSslCertificate serverCertificate(certificate);
    QSslConfiguration serverConfiguration = QSslConfiguration::defaultConfiguration();
    serverConfiguration.setLocalCertificate(serverCertificate);
    // The same elliptic-curve key is used whichever certificate the row brings, so both
    // certificates have to be made for it.
    serverConfiguration.setPrivateKey(QSslKey(testKeyPem, QSsl::Ec));
    TestServer server;
    QVERIFY(server.listenTls(serverConfiguration));
    server.on("GET", "/api/clients", TestServer::Reply::json(200, R"({"clients":[]})"));

    // The client trusts the system's CAs; a trusted test certificate joins them for this row.
    const QSslConfiguration systemDefault = QSslConfiguration::defaultConfiguration();
    // The default configuration belongs to the whole process. A failed check returns from the test
    // in the middle, and the guard puts the old configuration back in that case too; otherwise
    // later rows would trust the test certificate and the untrusted row could not fail as
    // expected.
    const auto restore = qScopeGuard([&] { QSslConfiguration::setDefaultConfiguration(systemDefault); });
    if (trusted) {
        QSslConfiguration withTestCa = systemDefault;
        // The certificate is self-signed, which means that it is its own issuer. Adding it to the
        // CAs is therefore enough to complete the chain. This has to happen before the request is
        // sent, as new sockets start from the default configuration.
        withTestCa.addCaCertificate(serverCertificate);
        QSslConfiguration::setDefaultConfiguration(withTestCa);
    }

    HttpRequest request{"GET", QUrl(server.baseUrl() + u"/api/clients"_s), {}, {}};
    // Makes sure that the row really tests TLS: over plain http the checks for a returned answer
    // would pass just as well.
    QVERIFY(request.url.scheme() == u"https"_s);
    if (error.isEmpty()) {
        const HttpResponse response = awaitTask(sendHttp(request));
        QCOMPARE(response.statusCode, 200);
        QCOMPARE(response.body, QByteArray(R"({"clients":[]})"));
        QCOMPARE(server.requests().size(), 1);
    } else {
        const auto failure = errorAs<TransportError>(awaitFailure(sendHttp(request)));
        QVERIFY(failure);
        QCOMPARE(failure->kind(), TransportError::Kind::Tls);
        QCOMPARE(failure->toString(), error);
        QVERIFY(server.requests().isEmpty()); // nothing was sent to a server that was not verified
    }
}

void TestNet::idleConnectionsFail_data() {
    QTest::addColumn<QString>("scheme");
    QTest::addColumn<TestServer::Reply>("reply");
    QTest::addColumn<QString>("during");
    // Announces 40 bytes, more than the rows below deliver, so the client has reason to go on
    // waiting.
    const QByteArray head = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 40\r\n\r\n";
    // Raw bytes with the connection kept open: the server goes quiet after them.
    QTest::newRow("a server that accepts and says nothing")
        << u"http"_s << TestServer::Reply::raw({}, false) << u"while awaiting the answer"_s;
    // One complete header line but no empty line after it, so the head is unfinished and the
    // message still speaks of awaiting the answer. It changes only once the head is complete, as
    // in the next row.
    QTest::newRow("part of the head") << u"http"_s << TestServer::Reply::raw("HTTP/1.1 200 OK\r\n", false)
                                      << u"while awaiting the answer"_s;
    QTest::newRow("the head, then nothing")
        << u"http"_s << TestServer::Reply::raw(head, false) << u"while receiving the answer"_s;
    // 16 of the 40 announced bytes arrive and then nothing more. Data received earlier must not
    // keep the client waiting for the rest.
    QTest::newRow("a stall in the middle of the body")
        << u"http"_s << TestServer::Reply::raw(head + R"({"clients":[1,2,)", false)
        << u"while receiving the answer"_s;
    // The first chunk is complete with its 4 bytes, but the closing chunk of size zero is missing.
    // Between two chunks the answer is just as unfinished as within one.
    QTest::newRow("a stall between chunks")
        << u"http"_s
        << TestServer::Reply::raw("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n4\r\n{\"a\"\r\n",
                                  false)
        << u"while receiving the answer"_s;
    // A plain server never answers the client's TLS greeting.
    QTest::newRow("a TLS handshake that never ends")
        << u"https"_s << TestServer::Reply::raw({}, false) << u"during the TLS handshake"_s;
}

void TestNet::idleConnectionsFail() {
    QFETCH(QString, scheme);
    QFETCH(TestServer::Reply, reply);
    QFETCH(QString, during);
    if (scheme == u"https"_s && !QSslSocket::supportsSsl())
        QSKIP("no TLS backend");
    // The 300 ms set here come back in the expected error text below and are the lower bound for
    // the measured time.
    const IdleTime idle(std::chrono::milliseconds(300));
    TestServer server;
    QVERIFY(server.listen());
    server.on("GET", "/api/clients", reply);

    // Written out by hand because the scheme comes from the row: the server listens without TLS
    // even when the client is to speak https.
    const QUrl url(scheme + u"://127.0.0.1:"_s + QString::number(server.port()) + u"/api/clients"_s);
    QElapsedTimer clock;
    clock.start();
    // The limit of 5 seconds for the test is far above the idle time, so a client that does not
    // notice the silence fails here and does not block the run.
    const std::exception_ptr failure = awaitFailure(sendHttp({"GET", url, {}, {}}), 5000);
    const qint64 elapsed = clock.elapsed();
    const auto error = errorAs<TransportError>(failure);
    // If the failure is not a TransportError the pointer is null, and the text of what was raised
    // instead is shown.
    QVERIFY2(error, qPrintable(errorText(failure)));
    QCOMPARE(error->kind(), TransportError::Kind::Socket);
    QCOMPARE(error->socketError(), QAbstractSocket::SocketTimeoutError);
    QCOMPARE(error->toString(), u"SocketException: Connection timed out, nothing received for 300 ms "_s +
                                    during + u" (address = 127.0.0.1, port = "_s +
                                    QString::number(server.port()) + u")"_s);
    // The whole idle time (a coarse timer may end up to 5% early).
    QVERIFY2(elapsed >= 270, qPrintable(QString::number(elapsed)));
    QTest::qWait(50);
    // With https the handshake does not finish, so no HTTP request reaches the server and the
    // expected count is 0. In the plain rows the one request arrived and must remain the only one.
    QCOMPARE(server.requests().size(), scheme == u"https"_s ? 0 : 1); // never sent again
}

void TestNet::slowAnswersAreNeverCut() {
    const IdleTime idle(std::chrono::milliseconds(300));
    TestServer server;
    QVERIFY(server.listen());
    // One byte every 100 ms: the whole answer takes four times the idle time.
    const QByteArray body = R"({"clients":[]})";
    // The body has 14 bytes, so at one per 100 ms it takes about 1.4 seconds. Each gap is well
    // below 300 ms: the idle time has to start again with each piece received and must not limit
    // the answer as a whole.
    server.on("GET", "/api/clients", TestServer::Reply::trickled(200, body, 100));
    QElapsedTimer clock;
    clock.start();
    const HttpResponse response =
        awaitTask(sendHttp({"GET", QUrl(server.baseUrl() + u"/api/clients"_s), {}, {}}), 10000);
    QCOMPARE(response.statusCode, 200);
    QCOMPARE(response.body, body);
    // Proves that the answer really was slow. Had it arrived within the 300 ms, the checks above
    // would pass without testing anything.
    QVERIFY2(clock.elapsed() > 3 * 300, qPrintable(QString::number(clock.elapsed())));
}

// Creates a QCoreApplication, which the sockets and timers of these tests need for their events,
// but no graphical one.
QTEST_GUILESS_MAIN(TestNet)
#include "tst_net.moc"
