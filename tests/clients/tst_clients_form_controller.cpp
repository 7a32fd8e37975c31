// The controller of the client form screens against a loopback main server: the client taken
// from the screen's argument, the existing clients loaded for the duplicate check (soft-deleted
// ones included, a failure silent, an answer after typing), and the save with its messages,
// for a screen still shown and for one closed meanwhile.

#include "await_task.h"
#include "features/clients/controllers/client_form_controller.h"
#include "features/clients/models/client_value.h"
#include "form_test_support.h"
#include "l10n/localization.h"
#include "loopback_api.h"
#include "services/api_service.h"
#include "test_environment.h"
#include "test_server.h"

#include <QJSEngine>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Holds both present and missing optional members, so that one value covers both cases. The map
// row in clientFromTheArgument_data must convert to a client equal to this one, so the two have to
// be changed together.
const Client acme{.customerId = u"acme-corporation"_s,
                  .name = u"Acme Corporation"_s,
                  .email = std::nullopt,
                  .address = std::nullopt,
                  .phoneNumber = u"0102"_s,
                  .latitude = 48.0,
                  .longitude = std::nullopt,
                  .deletedAt = std::nullopt};

} // namespace

class TestClientFormController : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();

    void clientFromTheArgument_data();
    void clientFromTheArgument();
    void existingClientsIncludeSoftDeletedOnes();
    void existingClientsThatCannotBeLoadedAreSilent();
    void existingClientsArrivingAfterTyping();

    void saveCreatesThenCloses();
    void saveUpdatesTheEditedClient();
    void failedSaveKeepsTheFormOpen_data();
    void failedSaveKeepsTheFormOpen();
    void aCreateWhoseAnswerWasLostIsSentAgainWithItsKey();
    void screenClosedWhileSaving();

private:
    // Declared before the ApiService so that it is destroyed after it.
    TestServer m_server;
    std::unique_ptr<ApiService> m_api;
    FakeClientData m_data;
};

// The ApiService is made against a server that already listens; if listening fails, Qt Test runs
// none of the tests.
void TestClientFormController::initTestCase() {
    TestEnvironment::isolatePreferences();
    QVERIFY(m_server.listen());
    m_api = LoopbackApi::make(m_server, "/api");
    Localization::instance()->setPreferredLanguages({u"en-GB"_s});
}

void TestClientFormController::init() {
    m_server.reset();
    m_data = FakeClientData();
    // The third argument marks Initech as soft-deleted. The export therefore offers one live and
    // one deleted client to the duplicate check.
    m_data.clients = {FakeClientData::client(u"acme-corporation"_s, u"Acme Corporation"_s),
                      FakeClientData::client(u"initech"_s, u"Initech"_s, true)};
    m_data.serve(m_server, "/api");
    // These two answers are fixed: a save does not change m_data.clients, so a name just created
    // does not come back as a duplicate when the clients are loaded again.
    m_server.on("POST", "/api/admin/clients", TestServer::Reply::json(201, R"({"customer_id":"globex"})"));
    m_server.on("PUT", "/api/admin/clients/acme-corporation", TestServer::Reply::json(200, "{}"));
}

void TestClientFormController::clientFromTheArgument_data() {
    QTest::addColumn<QVariant>("argument");
    QTest::addColumn<bool>("editing");

    QTest::newRow("a client value") << QVariant::fromValue(ClientValue(acme)) << true;
    // The map gives the latitude as an integer and the email as an invalid variant, and leaves out
    // address and longitude. The result must still equal acme: 48 becomes 48.0, and both a null
    // and an absent member become an empty optional.
    QTest::newRow("a map of the client's members") << QVariant(QVariantMap{{u"customerId"_s, acme.customerId},
                                                                           {u"name"_s, acme.name},
                                                                           {u"phoneNumber"_s, u"0102"_s},
                                                                           {u"latitude"_s, 48},
                                                                           {u"email"_s, QVariant()}})
                                                   << true;
    QTest::newRow("none") << QVariant() << false;
    QTest::newRow("null") << QVariant::fromValue(nullptr) << false;
    QTest::newRow("an empty client value") << QVariant::fromValue(ClientValue()) << false;
    // A text is not taken for an id to look up, even when it is the id of an existing client.
    QTest::newRow("a text") << QVariant(u"acme-corporation"_s) << false;
    // The name is required; an id alone does not make a client, so the form stays in creation
    // mode.
    QTest::newRow("a map without a name")
        << QVariant(QVariantMap{{u"customerId"_s, acme.customerId}}) << false;
}

void TestClientFormController::clientFromTheArgument() {
    QFETCH(QVariant, argument);
    QFETCH(bool, editing);

    ClientFormController controller(m_api.get());
    // Typed before setClient so that both outcomes can be seen: a usable argument overwrites it
    // with the client's name, any other leaves it alone.
    controller.form()->setName(u"typed"_s);
    controller.setClient(argument);
    QCOMPARE(controller.isEditing(), editing);
    QCOMPARE(controller.form()->isEditing(), editing);
    if (editing) {
        QCOMPARE(controller.client(), std::optional<Client>(acme));
        QCOMPARE(controller.form()->name(), u"Acme Corporation"_s);
        QCOMPARE(controller.form()->phone(), u"0102"_s);
        QCOMPARE(controller.form()->email(), QString());
        // The number is written with its decimal, "48.0", and a missing coordinate as an empty
        // text, not as 0, which would be a real place.
        QCOMPARE(controller.form()->latitude(), u"48.0"_s);
        QCOMPARE(controller.form()->longitude(), QString());
        // And back to QML as a client value.
        QCOMPARE(controller.clientValue().value<ClientValue>().name(), u"Acme Corporation"_s);
    } else {
        QVERIFY(!controller.clientValue().isValid());
        QCOMPARE(controller.form()->name(), u"typed"_s);
    }
}

void TestClientFormController::existingClientsIncludeSoftDeletedOnes() {
    ClientFormController controller(m_api.get());
    controller.loadExistingClients();
    // loadExistingClients gives nothing to await, so the flag marks the end. It has to be on when
    // the call returns, or this wait would pass at once and the count below would fail.
    QTRY_VERIFY(!controller.isLoading());
    QCOMPARE(controller.form()->existingClients().size(), size_t(2));
    controller.form()->setName(u"Initech"_s);
    // Initech is soft-deleted and still blocks the save, unlike the signatories tab, where a
    // deleted name can be used again.
    QCOMPARE(controller.form()->displayedDuplicate(), u"Initech"_s);
    QVERIFY(!controller.form()->canSave());
}

void TestClientFormController::existingClientsThatCannotBeLoadedAreSilent() {
    // Set after the kept data's routes, this answer replaces their export.
    m_server.on("GET", "/api/clients/export", TestServer::Reply::json(500, R"({"error":"down"})"));
    SnackbarLog log;
    ClientFormController controller(m_api.get());
    controller.loadExistingClients();
    QTRY_VERIFY(!controller.isLoading());
    controller.form()->setName(u"Acme Corporation"_s);
    QVERIFY(!controller.form()->hasDisplayedDuplicate());
    // With no list to compare against, "Acme Corporation" is not seen as a duplicate and saving
    // stays possible. The check is a help to the user; a failed load must not lock the form.
    QVERIFY(controller.form()->canSave());
    QTest::qWait(50);
    QVERIFY(log.messages.isEmpty());
}

void TestClientFormController::existingClientsArrivingAfterTyping() {
    // The answer comes 200 ms later, so the name is typed while no client is known yet.
    m_data.exportDelayMs = 200;
    ClientFormController controller(m_api.get());
    controller.loadExistingClients();
    controller.form()->setName(u"  acme corporation "_s);
    QVERIFY(controller.form()->canSave());
    // The arrival of the list has to trigger the check again by itself, since the name does not
    // change any more. "  acme corporation " matches after trimming and without regard to case.
    QTRY_VERIFY(controller.form()->hasBlockingDuplicate());
    // The name shown is the existing client's own spelling, not the typed one.
    QCOMPARE(controller.form()->displayedDuplicate(), u"Acme Corporation"_s);
}

void TestClientFormController::saveCreatesThenCloses() {
    SnackbarLog log;
    ClientFormController controller(m_api.get());
    QSignalSpy saved(&controller, &ClientFormController::saved);
    controller.form()->setName(u"Globex"_s);
    controller.form()->setLatitude(u"48.8566"_s);
    QVERIFY(awaitTask(controller.saveTask()));
    QCOMPARE(saved.size(), 1);
    const auto posts = m_server.requestsTo("POST", "/api/admin/clients");
    QCOMPARE(posts.size(), 1);
    // A creation leaves out the fields that are empty and sends the latitude as a number, not as
    // text. An update treats empty texts differently, see below.
    QCOMPARE(posts[0].body, QByteArray(R"({"name":"Globex","latitude":48.8566})"));
    QTRY_COMPARE(log.messages, QStringList{u"Client created"_s});
}

void TestClientFormController::saveUpdatesTheEditedClient() {
    Localization::instance()->setPreferredLanguages({u"fr-FR"_s});
    SnackbarLog log;
    ClientFormController controller(m_api.get());
    controller.setClient(QVariant::fromValue(ClientValue(acme)));
    // The loaded list contains acme itself, with the name now in the form, so the next check would
    // fail if the edited client were not excluded.
    controller.loadExistingClients();
    QTRY_VERIFY(!controller.isLoading());
    QVERIFY(controller.form()->canSave()); // a client never duplicates itself
    controller.form()->setPhone(QString());
    QSignalSpy saved(&controller, &ClientFormController::saved);
    controller.save();
    QTRY_COMPARE(saved.size(), 1);
    const auto puts = m_server.requestsTo("PUT", "/api/admin/clients/acme-corporation");
    QCOMPARE(puts.size(), 1);
    // An update sends empty texts as "" where a creation omits them, so the phone number just
    // emptied is part of the request. The longitude, which has no value, is left out in both
    // cases.
    QCOMPARE(puts[0].body,
             QByteArray(
                 R"({"name":"Acme Corporation","email":"","address":"","phone_number":"","latitude":48.0})"));
    QTRY_COMPARE(log.messages, QStringList{u"Client mis à jour"_s});
    // The language is set once, in initTestCase, and not before each test, so it is put back here
    // for the tests that follow and expect English messages.
    Localization::instance()->setPreferredLanguages({u"en-GB"_s});
}

void TestClientFormController::failedSaveKeepsTheFormOpen_data() {
    QTest::addColumn<QString>("latitude");
    QTest::addColumn<int>("requests");
    QTest::addColumn<QString>("message");

    // The plain text body of the answer follows the status in the message.
    QTest::newRow("refused by the server") << u"48.8"_s << 1 << u"Error: ApiException: 409 - duplicate"_s;
    // The comma makes "48,8" unreadable as a number. The save fails before anything is sent, hence
    // 0 requests, and the message quotes the text as typed.
    QTest::newRow("unreadable latitude, nothing sent")
        << u"48,8"_s << 0
        << uR"(Error: The latitude "48,8" is not a number (decimals are written with a point))"_s;
}

void TestClientFormController::failedSaveKeepsTheFormOpen() {
    QFETCH(QString, latitude);
    QFETCH(int, requests);
    QFETCH(QString, message);
    // Used by the first row only; in the second the save ends before it reaches the server.
    m_server.on("POST", "/api/admin/clients", TestServer::Reply::text(409, "duplicate"));
    SnackbarLog log;
    ClientFormController controller(m_api.get());
    QSignalSpy saved(&controller, &ClientFormController::saved);
    controller.form()->setName(u"Globex"_s);
    controller.form()->setLatitude(latitude);
    QVERIFY(!awaitTask(controller.saveTask()));
    QCOMPARE(saved.size(), 0);
    QCOMPARE(m_server.requestsTo("POST", "/api/admin/clients").size(), requests);
    QCOMPARE(controller.form()->name(), u"Globex"_s);
    QCOMPARE(controller.form()->latitude(), latitude);
    // Both flags must be released after a failure, or the form could not be corrected and saved
    // again.
    QVERIFY(!controller.form()->isSaving());
    QVERIFY(!controller.isBusy());
    QTRY_COMPARE(log.messages, QStringList{message});
}

void TestClientFormController::aCreateWhoseAnswerWasLostIsSentAgainWithItsKey() {
    int posts = 0;
    m_server.on("POST", "/api/admin/clients", [&posts](const TestServer::Request &) {
        // The first answer breaks off in the middle of its body: the request did arrive, but the
        // controller cannot tell whether the client was created.
        return ++posts == 1
                   ? TestServer::Reply::dropped(TestServer::Drop::MidBody, R"({"customer_id":"globex"})")
                   : TestServer::Reply::json(201, R"({"customer_id":"globex"})");
    });
    SnackbarLog log;
    ClientFormController controller(m_api.get());
    QSignalSpy saved(&controller, &ClientFormController::saved);
    controller.form()->setName(u"Globex"_s);
    controller.form()->setEmail(u"hello@globex.test"_s);
    QVERIFY(!awaitTask(controller.saveTask()));
    QTRY_COMPARE(log.messages, QStringList{u"The server is temporarily unavailable. Please try again."_s});

    // The existing clients load again; the form keeps what was typed.
    QTRY_COMPARE(m_server.requestsTo("GET", "/api/clients/export").size(), 1);
    // The reload can outlast the save's task. Its list does not contain Globex, because the POST
    // route stores nothing, so the second save is not stopped as a duplicate.
    QTRY_VERIFY(!controller.isLoading());
    QCOMPARE(controller.form()->name(), u"Globex"_s);
    QCOMPARE(controller.form()->email(), u"hello@globex.test"_s);
    QCOMPARE(saved.size(), 0);

    // Nothing in the form has changed, so the same body goes out with the same key, and the server
    // can recognise it as the same creation.
    QVERIFY(awaitTask(controller.saveTask()));
    QCOMPARE(saved.size(), 1);
    const QList<TestServer::Request> sent = m_server.requestsTo("POST", "/api/admin/clients");
    QCOMPARE(sent.size(), 2);
    QCOMPARE(sent[1].body, sent[0].body);
    QVERIFY(!sent[0].header("Idempotency-Key").isEmpty());
    QCOMPARE(sent[1].header("Idempotency-Key"), sent[0].header("Idempotency-Key"));

    // Created: the same texts again are another client, with another key.
    QVERIFY(awaitTask(controller.saveTask()));
    const QList<TestServer::Request> again = m_server.requestsTo("POST", "/api/admin/clients");
    QCOMPARE(again.size(), 3);
    // The key lasts until a creation succeeds. If it were kept longer, a server that honours it
    // could take this new client for a repetition of the first.
    QVERIFY(again[2].header("Idempotency-Key") != sent[0].header("Idempotency-Key"));
}

void TestClientFormController::screenClosedWhileSaving() {
    // The 200 ms delay leaves time to destroy the controller between the arrival of the request
    // and its answer.
    m_server.on("POST", "/api/admin/clients",
                TestServer::Reply::json(201, R"({"customer_id":"globex"})", 200));
    SnackbarLog log;
    auto controller = std::make_unique<ClientFormController>(m_api.get());
    bool saved = false;
    connect(controller.get(), &ClientFormController::saved, this, [&saved] { saved = true; });
    controller->form()->setName(u"Globex"_s);
    QCoro::Task<bool> save = controller->saveTask();
    // Waits until the request is at the server, so that the save is really suspended on its answer
    // when the controller goes.
    QTRY_COMPARE(m_server.requests().size(), 1);
    controller.reset();
    // The task still ends, and with false, although the server answers 201: there is no screen
    // left to close or to show a message on.
    QVERIFY(!awaitTask(std::move(save)));
    QTest::qWait(50);
    QVERIFY(!saved);
    QVERIFY(log.messages.isEmpty());
}

QTEST_GUILESS_MAIN(TestClientFormController)
#include "tst_clients_form_controller.moc"
