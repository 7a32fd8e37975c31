// The HTTP groundwork: JSON values, body decoding by charset, percent-encoding, and the
// transport errors of real loopback exchanges.

#include "await_task.h"
#include "net/errors.h"
#include "net/http_exchange.h"
#include "net/json_value.h"
#include "net/transport_error.h"
#include "net/url_encoding.h"
#include "test_server.h"

#include <QTcpServer>
#include <QtTest>

using namespace Qt::StringLiterals;

class TestNet : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void jsonKeepsTypesAndOrder();
    void jsonRejectsMalformedText_data();
    void jsonRejectsMalformedText();
    void jsonSerializesRoundTrip();
    void decodeBodyFollowsTheCharsetRules_data();
    void decodeBodyFollowsTheCharsetRules();
    void percentEncoding_data();
    void percentEncoding();
    void transportErrorTexts_data();
    void transportErrorTexts();
    void refusedConnectionIsATransportError();
    void droppedConnections_data();
    void droppedConnections();
    void answersOfAnyStatusAreReturned();
};

void TestNet::jsonKeepsTypesAndOrder()
{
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
    QVERIFY(value.find(u"missing") == nullptr);
    QVERIFY_THROWS_EXCEPTION(JsonTypeError, value.find(u"c")->asObject());
    QVERIFY_THROWS_EXCEPTION(JsonTypeError, value.asArray());
}

void TestNet::jsonRejectsMalformedText_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("html") << QByteArray("<html>Bad gateway</html>");
    QTest::newRow("truncated") << QByteArray(R"({"a":)");
    QTest::newRow("trailing garbage") << QByteArray(R"({"a":1} x)");
    QTest::newRow("invalid utf-8 in a string") << QByteArray("{\"a\":\"\xff\xfe\"}");
}

void TestNet::jsonRejectsMalformedText()
{
    QFETCH(QByteArray, text);
    QVERIFY_THROWS_EXCEPTION(JsonFormatError, JsonValue::parse(text));
}

void TestNet::jsonSerializesRoundTrip()
{
    const JsonValue value = JsonValue::object({
        {u"name"_s, u"Café \"Le Zinc\"\n\\"_s},
        {u"count"_s, 3},
        {u"ratio"_s, 2.0},
        {u"gps"_s, 48.8566},
        {u"none"_s, nullptr},
        {u"list"_s, JsonValue(JsonValue::Array{true, u"x"_s})},
    });
    const QByteArray text = value.serialize();
    QCOMPARE(text, QByteArray(R"({"name":"Café \"Le Zinc\"\n\\","count":3,"ratio":2.0,"gps":48.8566,"none":null,"list":[true,"x"]})"));
    QVERIFY(JsonValue::parse(text) == value);
}

void TestNet::decodeBodyFollowsTheCharsetRules_data()
{
    QTest::addColumn<QByteArray>("contentType");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("expected"); // empty: a DecodingError
    QTest::addColumn<bool>("fails");

    const QByteArray utf8 = "caf\xc3\xa9";
    const QByteArray latin1 = "caf\xe9";
    QTest::newRow("json without charset is utf-8") << QByteArray("application/json") << utf8 << u"café"_s << false;
    QTest::newRow("json without charset, latin-1 bytes") << QByteArray("application/json") << latin1 << QString() << true;
    QTest::newRow("declared utf-8, latin-1 bytes") << QByteArray("application/json; charset=utf-8") << latin1 << QString() << true;
    QTest::newRow("declared iso-8859-1") << QByteArray("application/json; charset=ISO-8859-1") << latin1 << u"café"_s << false;
    QTest::newRow("quoted charset") << QByteArray("text/plain; charset=\"utf-8\"") << utf8 << u"café"_s << false;
    QTest::newRow("text without charset is latin-1") << QByteArray("text/plain") << utf8 << u"cafÃ©"_s << false;
    QTest::newRow("no content type is latin-1") << QByteArray() << latin1 << u"café"_s << false;
    QTest::newRow("declared us-ascii, 8-bit bytes") << QByteArray("text/plain; charset=us-ascii") << latin1 << QString() << true;
    QTest::newRow("unknown charset") << QByteArray("application/json; charset=klingon") << utf8 << QString() << true;
}

void TestNet::decodeBodyFollowsTheCharsetRules()
{
    QFETCH(QByteArray, contentType);
    QFETCH(QByteArray, body);
    QFETCH(QString, expected);
    QFETCH(bool, fails);
    HttpResponse response;
    response.statusCode = 200;
    response.body = body;
    if (!contentType.isEmpty())
        response.headers.append({"Content-Type", contentType});
    if (fails)
        QVERIFY_THROWS_EXCEPTION(DecodingError, decodeBody(response));
    else
        QCOMPARE(decodeBody(response), expected);
}

void TestNet::percentEncoding_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QByteArray>("component");
    QTest::addColumn<QByteArray>("segment");
    QTest::addColumn<QByteArray>("query");
    QTest::newRow("temporary serial") << u"uid:AB12"_s << QByteArray("uid%3AAB12") << QByteArray("uid:AB12")
                                      << QByteArray("uid%3AAB12");
    QTest::newRow("space") << u"Salle 1"_s << QByteArray("Salle%201") << QByteArray("Salle%201")
                           << QByteArray("Salle+1");
    QTest::newRow("path breakers") << u"a/b?c#d%e"_s << QByteArray("a%2Fb%3Fc%23d%25e")
                                   << QByteArray("a%2Fb%3Fc%23d%25e") << QByteArray("a%2Fb%3Fc%23d%25e");
    QTest::newRow("non-ascii") << u"Cafés"_s << QByteArray("Caf%C3%A9s") << QByteArray("Caf%C3%A9s")
                               << QByteArray("Caf%C3%A9s");
    QTest::newRow("marks kept by a component") << u"it's(1)!*~"_s << QByteArray("it's(1)!*~")
                                               << QByteArray("it's(1)!*~") << QByteArray("it%27s%281%29%21%2A~");
    QTest::newRow("sub-delimiters") << u"a+b&c=d;e,f@g$"_s << QByteArray("a%2Bb%26c%3Dd%3Be%2Cf%40g%24")
                                    << QByteArray("a+b&c=d;e,f@g$") << QByteArray("a%2Bb%26c%3Dd%3Be%2Cf%40g%24");
}

void TestNet::percentEncoding()
{
    QFETCH(QString, value);
    QFETCH(QByteArray, component);
    QFETCH(QByteArray, segment);
    QFETCH(QByteArray, query);
    QCOMPARE(encodeUriComponent(value), component);
    QCOMPARE(encodePathSegment(value), segment);
    QCOMPARE(encodeQueryValue(value), query);
    // Joined into a URL, the encoding is sent exactly as built.
    const QUrl url = joinUrl(u"http://127.0.0.1:8081/api"_s, "/x/" + segment);
    QCOMPARE(url.toEncoded(), QByteArray("http://127.0.0.1:8081/api/x/" + segment));
}

void TestNet::transportErrorTexts_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("qtText");
    QTest::addColumn<bool>("headers");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("contains");
    using E = QNetworkReply::NetworkError;
    using K = TransportError::Kind;
    QTest::newRow("refused") << int(E::ConnectionRefusedError) << u"Connection refused"_s << false << int(K::Socket)
                             << u"SocketException: Connection refused"_s;
    QTest::newRow("lookup") << int(E::HostNotFoundError) << u"Host example.invalid not found"_s << false
                            << int(K::Socket) << u"Failed host lookup: 'server.invalid'"_s;
    QTest::newRow("network unreachable") << int(E::UnknownNetworkError) << u"Network unreachable"_s << false
                                         << int(K::Socket) << u"Network is unreachable"_s;
    QTest::newRow("host unreachable") << int(E::UnknownNetworkError) << u"Host unreachable"_s << false
                                      << int(K::Socket) << u"No route to host"_s;
    QTest::newRow("closed before the head") << int(E::RemoteHostClosedError) << u"closed"_s << false
                                            << int(K::HttpProtocol)
                                            << u"Connection closed before full header was received"_s;
    QTest::newRow("closed in the body") << int(E::RemoteHostClosedError) << u"closed"_s << true
                                        << int(K::HttpProtocol) << u"Connection closed while receiving data"_s;
    QTest::newRow("tls") << int(E::SslHandshakeFailedError) << u"bad certificate"_s << false << int(K::Tls)
                         << u"HandshakeException: bad certificate"_s;
}

void TestNet::transportErrorTexts()
{
    QFETCH(int, code);
    QFETCH(QString, qtText);
    QFETCH(bool, headers);
    QFETCH(int, kind);
    QFETCH(QString, contains);
    const TransportError error = TransportError::fromReply(QNetworkReply::NetworkError(code), qtText,
                                                           QUrl(u"http://server.invalid:8081/api"_s), headers);
    QCOMPARE(int(error.kind()), kind);
    QVERIFY2(error.toString().contains(contains), qPrintable(error.toString()));
}

void TestNet::refusedConnectionIsATransportError()
{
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

void TestNet::droppedConnections_data()
{
    QTest::addColumn<int>("drop");
    QTest::addColumn<QString>("contains");
    QTest::newRow("before the head") << int(TestServer::Drop::BeforeHeaders)
                                     << u"Connection closed before full header was received"_s;
    QTest::newRow("in the middle of the body") << int(TestServer::Drop::MidBody)
                                               << u"Connection closed while receiving data"_s;
}

void TestNet::droppedConnections()
{
    QFETCH(int, drop);
    QFETCH(QString, contains);
    TestServer server;
    QVERIFY(server.listen());
    server.on("GET", "/api/clients", TestServer::Reply::dropped(TestServer::Drop(drop), R"({"clients":[1,2,3,4,5,6]})"));
    HttpRequest request{"GET", QUrl(server.baseUrl() + u"/api/clients"_s), {}, {}};
    const auto error = errorAs<TransportError>(awaitFailure(sendHttp(request)));
    QVERIFY(error);
    QCOMPARE(error->kind(), TransportError::Kind::HttpProtocol);
    QVERIFY2(error->toString().contains(contains), qPrintable(error->toString()));
    QCOMPARE(server.requests().size(), 1); // sent once: nothing is retried behind the caller's back
}

void TestNet::answersOfAnyStatusAreReturned()
{
    TestServer server;
    QVERIFY(server.listen());
    server.on("DELETE", "/api/x", TestServer::Reply::text(404, "gone", "text/plain"));
    server.on("GET", "/api/r", TestServer::Reply{302, {}, {{"Location", "/api/elsewhere"}}, 0, TestServer::Drop::None});
    const HttpResponse notFound = awaitTask(sendHttp({"DELETE", QUrl(server.baseUrl() + u"/api/x"_s), {}, {}}));
    QCOMPARE(notFound.statusCode, 404);
    QCOMPARE(notFound.body, QByteArray("gone"));
    // Redirects are answers too: nothing is followed behind the caller's back.
    const HttpResponse redirect = awaitTask(sendHttp({"GET", QUrl(server.baseUrl() + u"/api/r"_s), {}, {}}));
    QCOMPARE(redirect.statusCode, 302);
    QCOMPARE(server.requests().size(), 2);
}

QTEST_GUILESS_MAIN(TestNet)
#include "tst_net.moc"
