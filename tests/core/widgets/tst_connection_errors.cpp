// Which failures are connection errors and of which kind, the errorInfo value QML receives,
// the failure snackbar's text in both languages, and the message channel to the snackbar.

#include "auth/models/pairing_models.h"
#include "core/widgets/connection_error_widget.h"
#include "core/widgets/messages.h"
#include "l10n/app_localizations.h"
#include "l10n/localization.h"
#include "net/errors.h"
#include "net/transport_error.h"
#include "services/api_exception.h"
#include "widgets/snackbar_queue.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QSignalSpy>
#include <QtQml/qqmlextensionplugin.h>
#include <QtTest>

#include <memory>
#include <stdexcept>

// The QML module is linked statically, so nothing else would pull its plugin into the test binary;
// without this reference the "import ZelkFleet" in errorInfoInQml() would not resolve.
Q_IMPORT_QML_PLUGIN(ZelkFleetPlugin)

using namespace Qt::StringLiterals;
using Kind = TransportError::Kind;
using Type = ConnectionErrorType;

// Both types travel through addColumn() and QFETCH, which store values by their Qt metatype.
Q_DECLARE_METATYPE(std::exception_ptr)
Q_DECLARE_METATYPE(ConnectionErrorType)

namespace QTest {
// Lets a failed QCOMPARE print the name of the type instead of nothing useful. Qt Test frees the
// returned string with delete[], so it has to be a fresh copy from qstrdup(), taken while the
// temporary behind qPrintable() is still alive.
template <> char *toString(const ConnectionErrorType &type) {
    return qstrdup(qPrintable(connectionErrorTypeText(type)));
}
} // namespace QTest

namespace {

// Wraps a value as a caught exception without throwing it, so that a table row can hold it. The
// static type E is what gets stored: errorOf(42) holds a plain int, and an error passed through a
// base type would lose its own class.
template <typename E> std::exception_ptr errorOf(E error) {
    return std::make_exception_ptr(std::move(error));
}

// The classification reads only the kind and the text form, not the socket's error code.
std::exception_ptr transport(Kind kind, const QString &text) {
    return errorOf(TransportError(kind, {}, text));
}

// An error with no class of the app's own: only its what() text is left to classify it by.
std::exception_ptr plain(const char *what) {
    return errorOf(std::runtime_error(what));
}

} // namespace

// The tests share the process-wide Localization, Messages and SnackbarQueue instances, so language
// and queued messages outlive a test function unless cleanup() resets them. The table tests feed
// the same kinds of failure through each entry point: the error itself, its text, the ErrorInfo
// value and the snackbar.
class TestConnectionErrors : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void cleanup();

    void classification_data();
    void classification();
    void textClassification_data();
    void textClassification();
    void typeText();
    void nullErrorInfo();
    void errorInfoInQml();

    void snackbarText_data();
    void snackbarText();

    void messagesShowAndHide();
    void messagesShareTheOneQueue();
};

// Runs after every test function and every data row. Some tests leave French in effect or a
// snackbar showing; without the reset the next one would get French texts, or its own message
// would wait behind the old one.
void TestConnectionErrors::cleanup() {
    Localization::instance()->setPreferredLanguages({u"en-US"_s});
    Messages::instance()->clear();
}

// The flag and the type are separate answers: a row gives the expected type even when the error is
// no connection error. serverUnavailable is also the fallback, so on a row with false it means
// only that no sign of a missing network was found.
void TestConnectionErrors::classification_data() {
    QTest::addColumn<std::exception_ptr>("error");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("connectionError");
    QTest::addColumn<ConnectionErrorType>("type");

    // Appended to some of the texts so that the telling phrase stands inside a longer message and
    // has to be found there, not matched as a whole.
    const QString at = u" (address = 127.0.0.1, port = 8080)"_s;

    // The HTTP client's own errors: socket and protocol failures are connection errors by kind.
    for (const QString &text : QStringList{u"SocketException: Connection refused"_s + at,
                                           u"SocketException: Connection timed out"_s + at,
                                           u"OS Error: Connection reset by peer, errno = 104"_s}) {
        // The "Connection reset by peer" text has none of the phrases that the plain text rows
        // further down rely on, so its kind has to make it a connection error.
        QTest::addRow("socket: %s", qPrintable(text))
            << transport(Kind::Socket, text) << text << true << Type::serverUnavailable;
    }
    for (const QString &text : QStringList{u"SocketException: Failed host lookup: 'api.zelk.test'"_s,
                                           u"SocketException: Network is unreachable"_s + at,
                                           u"SocketException: No route to host"_s + at,
                                           u"SocketException: No address associated with hostname"_s}) {
        // Same kind as the rows before but another type: for socket errors the kind settles that
        // it is a connection error, and the text settles whether the network is missing.
        QTest::addRow("socket: %s", qPrintable(text))
            << transport(Kind::Socket, text) << text << true << Type::noNetwork;
    }
    for (const QString &text :
         QStringList{u"HttpException: Connection closed before full header was received"_s,
                     u"HttpException: Connection closed while receiving data"_s,
                     u"HttpException: Invalid response line"_s}) {
        QTest::addRow("http protocol: %s", qPrintable(text))
            << transport(Kind::HttpProtocol, text) << text << true << Type::serverUnavailable;
    }
    // TLS and other client failures count only when their text names a connection failure.
    for (const QString &text : QStringList{u"HandshakeException: The certificate has expired"_s,
                                           u"HandshakeException: Connection terminated during handshake"_s}) {
        // "Connection terminated during handshake" holds the word "Connection" and still gives
        // false: only the specific phrases count, not the word.
        QTest::addRow("tls: %s", qPrintable(text))
            << transport(Kind::Tls, text) << text << false << Type::serverUnavailable;
    }
    QTest::newRow("other client failure")
        << transport(Kind::Other, u"ClientException: Unsupported operation"_s)
        << u"ClientException: Unsupported operation"_s << false << Type::serverUnavailable;
    // Differs from the row above only in its text, which shows that for this kind the phrase
    // "Connection refused" alone turns the answer to true.
    QTest::newRow("other client failure naming a refusal")
        << transport(Kind::Other, u"ClientException: Connection refused"_s)
        << u"ClientException: Connection refused"_s << true << Type::serverUnavailable;

    // Refused answers are never connection errors, whatever the server writes.
    QTest::newRow("api 503") << errorOf(ApiException(503, u"Service temporarily unavailable"_s))
                             << u"ApiException: 503 - Service temporarily unavailable"_s << false
                             << Type::serverUnavailable;
    // Holds the same words that make a plain error a connection error below. The class of the
    // error has to be considered before its text, or a server's own wording would bring up the
    // connection panel.
    QTest::newRow("api 502 naming a refusal")
        << errorOf(ApiException(502, u"Connection refused by upstream"_s))
        << u"ApiException: 502 - Connection refused by upstream"_s << false << Type::serverUnavailable;
    QTest::newRow("api 404") << errorOf(ApiException(404, u"Machine not found"_s))
                             << u"ApiException: 404 - Machine not found"_s << false
                             << Type::serverUnavailable;

    QTest::newRow("pairing") << errorOf(PairingException(u"Session expired"_s))
                             << u"PairingException: Session expired"_s << false << Type::serverUnavailable;
    // The text form starts with "FormatException", not with the name of the C++ class; code that
    // shows or compares error texts sees this prefix.
    QTest::newRow("json format") << errorOf(JsonFormatError(u"Unexpected character (at line 1)"_s))
                                 << u"FormatException: Unexpected character (at line 1)"_s << false
                                 << Type::serverUnavailable;

    // Any other error by its text form, case-sensitively.
    QTest::newRow("text: Connection refused")
        << plain("Connection refused") << u"Connection refused"_s << true << Type::serverUnavailable;
    QTest::newRow("text: Failed host lookup")
        << plain("Failed host lookup: 'api.zelk.test'") << u"Failed host lookup: 'api.zelk.test'"_s << true
        << Type::noNetwork;
    QTest::newRow("text: No route to host")
        << plain("connect: No route to host") << u"connect: No route to host"_s << true << Type::noNetwork;
    QTest::newRow("text: Network is unreachable")
        << plain("Network is unreachable") << u"Network is unreachable"_s << true << Type::noNetwork;
    // A plain runtime_error, so no kind is available: the word "SocketException" in the text is
    // enough.
    QTest::newRow("text: SocketException")
        << plain("SocketException: Broken pipe") << u"SocketException: Broken pipe"_s << true
        << Type::serverUnavailable;
    // The two checks do not look for the same phrases: this one marks the network as missing but
    // does not make the error a connection error.
    QTest::newRow("text: getaddrinfo failed only")
        << plain("getaddrinfo failed") << u"getaddrinfo failed"_s << false << Type::noNetwork;
    QTest::newRow("text: lower-case refusal")
        << plain("connection refused") << u"connection refused"_s << false << Type::serverUnavailable;
    // Case matters for the flag but not for the type, so the lower-case text gives false together
    // with noNetwork.
    QTest::newRow("text: lower-case unreachable")
        << plain("network is unreachable") << u"network is unreachable"_s << false << Type::noNetwork;
    // An int has no what() to read, so the text falls back to a fixed wording.
    QTest::newRow("not a standard exception")
        << errorOf(42) << u"Unknown error"_s << false << Type::serverUnavailable;
}

// Checks each row twice, through the static functions and through the ErrorInfo built from the
// same error, so the two ways cannot drift apart.
void TestConnectionErrors::classification() {
    QFETCH(std::exception_ptr, error);
    QFETCH(QString, text);
    QFETCH(bool, connectionError);
    QFETCH(ConnectionErrorType, type);

    QCOMPARE(errorText(error), text);
    QCOMPARE(ConnectionErrorWidget::isConnectionError(error), connectionError);
    QCOMPARE(ConnectionErrorWidget::detectErrorType(error), type);

    const ErrorInfo info = ErrorInfo::from(error);
    QVERIFY(!info.isNull());
    QCOMPARE(info.text(), text);
    QCOMPARE(info.isConnectionError(), connectionError);
    QCOMPARE(info.type(), type);
    // noNetwork() follows the type alone, not the flag: for "getaddrinfo failed" it is true
    // although isConnectionError() is false. Code that wants both must ask for both.
    QCOMPARE(info.noNetwork(), type == Type::noNetwork);
}

// The overloads that take only a text have no class or kind to go by, so some answers differ from
// those for a typed error with the same words.
void TestConnectionErrors::textClassification_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("connectionError");
    QTest::addColumn<ConnectionErrorType>("type");

    // An empty text matches no phrase and ends in the fallback type.
    QTest::newRow("empty") << QString() << false << Type::serverUnavailable;
    QTest::newRow("Connection refused") << u"Connection refused"_s << true << Type::serverUnavailable;
    QTest::newRow("SocketException") << u"SocketException: Connection timed out"_s << true
                                     << Type::serverUnavailable;
    QTest::newRow("Failed host lookup") << u"Failed host lookup: 'x'"_s << true << Type::noNetwork;
    QTest::newRow("No route to host") << u"No route to host"_s << true << Type::noNetwork;
    QTest::newRow("Network is unreachable") << u"Network is unreachable"_s << true << Type::noNetwork;
    QTest::newRow("getaddrinfo failed") << u"getaddrinfo failed"_s << false << Type::noNetwork;
    // False here, while the same words in a socket error above give true, because there the kind
    // decides.
    QTest::newRow("no address associated")
        << u"No address associated with hostname"_s << false << Type::noNetwork;
    // The type is found whatever the case, the flag is not: upper case gives noNetwork with false.
    QTest::newRow("type ignores case") << u"FAILED HOST LOOKUP"_s << false << Type::noNetwork;
    QTest::newRow("refusal ignores nothing") << u"CONNECTION REFUSED"_s << false << Type::serverUnavailable;
    QTest::newRow("api text") << u"ApiException: 500 - Internal error"_s << false << Type::serverUnavailable;
}

void TestConnectionErrors::textClassification() {
    QFETCH(QString, text);
    QFETCH(bool, connectionError);
    QFETCH(ConnectionErrorType, type);

    QCOMPARE(ConnectionErrorWidget::isConnectionError(text), connectionError);
    QCOMPARE(ConnectionErrorWidget::detectErrorType(text), type);
}

// These names also appear in failed comparisons, through the toString() specialization above.
void TestConnectionErrors::typeText() {
    QCOMPARE(connectionErrorTypeText(Type::noNetwork), u"ConnectionErrorType.noNetwork"_s);
    QCOMPARE(connectionErrorTypeText(Type::serverUnavailable), u"ConnectionErrorType.serverUnavailable"_s);
}

// A null exception pointer must be recognised before it is rethrown, since rethrowing null is
// undefined behaviour. The result equals a default ErrorInfo, which stands for "no error".
void TestConnectionErrors::nullErrorInfo() {
    // The explicit type picks the overload for errors; the other one takes a text.
    QVERIFY(!ConnectionErrorWidget::isConnectionError(std::exception_ptr()));

    const ErrorInfo none = ErrorInfo::from(nullptr);
    QVERIFY(none.isNull());
    QVERIFY(!none.isConnectionError());
    QVERIFY(none.text().isEmpty());
    QCOMPARE(none, ErrorInfo());
    QVERIFY(ErrorInfo::from(plain("boom")) != ErrorInfo());
}

// QML reads the value's properties and passes it back to the invokables.
void TestConnectionErrors::errorInfoInQml() {
    // Declared before the component and the probe, so it is destroyed after them: objects created
    // from QML must not outlive their engine.
    QQmlEngine engine;
    QQmlComponent component(&engine);
    // Each readonly property is a binding on "error", so one assignment from C++ updates them all.
    // The property starts as a default value, which is why isNull is true at first.
    component.setData(R"(
        import QtQml
        import ZelkFleet
        QtObject {
            property errorInfo error
            readonly property string text: error.text
            readonly property bool connection: error.isConnectionError
            readonly property bool noNetwork: error.noNetwork
            readonly property bool isNull: error.isNull
            readonly property string snackbar: FailureMessages.snackbarText(error)
        }
    )",
                      QUrl(u"qrc:/ErrorInfoProbe.qml"_s));
    // create() leaves ownership with the caller, and returns null when the source has errors;
    // errorString() then tells which.
    std::unique_ptr<QObject> probe(component.create());
    QVERIFY2(probe, qPrintable(component.errorString()));
    QCOMPARE(probe->property("isNull").toBool(), true);

    // Setting the property evaluates the bindings before the call returns, so the checks below
    // need no waiting.
    probe->setProperty("error", QVariant::fromValue(ErrorInfo::from(
                                    transport(Kind::Socket, u"SocketException: Failed host lookup: 'x'"_s))));
    QCOMPARE(probe->property("isNull").toBool(), false);
    QCOMPARE(probe->property("text").toString(), u"SocketException: Failed host lookup: 'x'"_s);
    QCOMPARE(probe->property("connection").toBool(), true);
    QCOMPARE(probe->property("noNetwork").toBool(), true);
    QCOMPARE(probe->property("snackbar").toString(),
             u"The server is temporarily unavailable. Please try again."_s);
    // The expected value is built from a second exception object, so equality has to compare
    // contents, not the identity of the exception.
    QCOMPARE(probe->property("error").value<ErrorInfo>(),
             ErrorInfo::from(transport(Kind::Socket, u"SocketException: Failed host lookup: 'x'"_s)));
}

void TestConnectionErrors::snackbarText_data() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<std::exception_ptr>("error");
    QTest::addColumn<QString>("expected");

    const QString enConnection = u"The server is temporarily unavailable. Please try again."_s;
    const QString frConnection = u"Le serveur est temporairement indisponible. Veuillez réessayer."_s;
    struct Row {
        const char *name;
        std::exception_ptr error;
        QString en;
        QString fr;
    };
    // A connection failure gives one fixed sentence whatever its text; any other error gives the
    // prefix and its text form. "getaddrinfo only" has the type noNetwork but is no connection
    // error, so it gets the prefix. French puts a no-break space, U+00A0, before the colon.
    const Row rows[] = {
        {"refused", transport(Kind::Socket, u"SocketException: Connection refused"_s), enConnection,
         frConnection},
        {"no network", transport(Kind::Socket, u"SocketException: Failed host lookup: 'api.zelk.test'"_s),
         enConnection, frConnection},
        {"closed early",
         transport(Kind::HttpProtocol, u"HttpException: Connection closed before full header was received"_s),
         enConnection, frConnection},
        {"api 503", errorOf(ApiException(503, u"Maintenance in progress"_s)),
         u"Error: ApiException: 503 - Maintenance in progress"_s,
         u"Erreur\u00A0: ApiException: 503 - Maintenance in progress"_s},
        {"getaddrinfo only", plain("getaddrinfo failed"), u"Error: getaddrinfo failed"_s,
         u"Erreur\u00A0: getaddrinfo failed"_s},
        {"tls", transport(Kind::Tls, u"HandshakeException: The certificate has expired"_s),
         u"Error: HandshakeException: The certificate has expired"_s,
         u"Erreur\u00A0: HandshakeException: The certificate has expired"_s},
    };
    // Six errors in two languages make twelve rows. The regional codes en-GB and fr-FR have to
    // lead to the English and French catalogues.
    for (const Row &row : rows) {
        QTest::addRow("en: %s", row.name) << u"en-GB"_s << row.error << row.en;
        QTest::addRow("fr: %s", row.name) << u"fr-FR"_s << row.error << row.fr;
    }
}

void TestConnectionErrors::snackbarText() {
    QFETCH(QString, language);
    QFETCH(std::exception_ptr, error);
    QFETCH(QString, expected);

    const ErrorInfo info = ErrorInfo::from(error);

    // With a given catalogue.
    const std::unique_ptr<AppLocalizations> catalogue = AppLocalizations::load(QLocale(language));
    // Comes before the preferred languages are set for this row, so the catalogue passed in has to
    // decide the language.
    QCOMPARE(FailureMessages::snackbarText(info, *catalogue), expected);

    // With the catalogue in effect, as QML and the controllers get it.
    Localization::instance()->setPreferredLanguages({language});
    // The queue is cleared before showFailure(), otherwise the failure would wait behind an
    // earlier message and text() would still return that one.
    FailureMessages messages;
    QCOMPARE(messages.snackbarText(info), expected);
    Messages::instance()->clear();
    Messages::instance()->showFailure(error);
    QCOMPARE(SnackbarQueue::instance()->text(), expected);
    QVERIFY(SnackbarQueue::instance()->isActive());
}

void TestConnectionErrors::messagesShowAndHide() {
    Messages *messages = Messages::instance();
    SnackbarQueue *queue = SnackbarQueue::instance();
    QCOMPARE(messages->defaultDuration(), 4000);
    QSignalSpy active(queue, &SnackbarQueue::activeChanged);

    messages->show(u"Client deleted"_s); // the standard duration
    QCOMPARE(queue->text(), u"Client deleted"_s);
    QVERIFY(queue->isActive());
    // Well below the standard 4000 ms, so the snackbar must still be up; this tells the standard
    // duration from a very short one.
    QTest::qWait(300);
    QVERIFY(queue->isActive());
    messages->clear();

    messages->show(u"Client deleted"_s, 50);
    QTRY_VERIFY(!queue->isActive());
    QCOMPARE(queue->text(), u"Client deleted"_s); // the text stays while the snackbar fades out
    // On at the first show, off at clear(), on at the second show, off when its 50 ms have run
    // out: four changes.
    QCOMPARE(active.count(), 4);

    // No event loop turn between showing and the check: clear() has to hide the snackbar at once,
    // not at the next timer.
    messages->show(u"Machine deleted"_s);
    messages->clear();
    QVERIFY(!queue->isActive());
}

void TestConnectionErrors::messagesShareTheOneQueue() {
    // The app's messages and the shared package's pages go to the same snackbar, in turn.
    Messages *messages = Messages::instance();
    SnackbarQueue *queue = SnackbarQueue::instance();
    QStringList shown;
    connect(queue, &SnackbarQueue::activeChanged, this, [&] {
        if (queue->isActive())
            shown.append(queue->text());
    });
    // Short durations let the three messages follow one another within the waiting time of
    // QTRY_COMPARE. The second goes straight to the queue, past Messages, and must still keep its
    // place between the other two.
    messages->show(u"Client deleted"_s, 100);
    queue->show(u"Email copied"_s, 100);
    messages->showFailure(ErrorInfo::from(errorOf(ApiException(409, u"Serial already exists"_s))));
    // A message is noted once it becomes active, so a size of three means that the first two have
    // had their turn and the third is showing.
    QTRY_COMPARE(shown.size(), 3);
    QCOMPARE(shown, (QStringList{u"Client deleted"_s, u"Email copied"_s,
                                 u"Error: ApiException: 409 - Serial already exists"_s}));
    // Drops the message still showing, so that the next one appears at once and text() can be read
    // without waiting. The language is changed before showFailure(), which words the message.
    messages->clear();
    Localization::instance()->setPreferredLanguages({u"fr-CA"_s});
    messages->showFailure(transport(Kind::Socket, u"SocketException: No route to host"_s));
    QCOMPARE(queue->text(), u"Le serveur est temporairement indisponible. Veuillez réessayer."_s);
}

// Creates the application object before the first test; the timed hiding of snackbars needs its
// event loop. The variant with GUI support is used here, where a QML engine loads the app's
// module.
QTEST_MAIN(TestConnectionErrors)
#include "tst_connection_errors.moc"
