// The client form's state: the duplicate check with its two values, the save permission, the
// texts a client fills in, the marks of the fields that give the client a badge, the coordinates
// as typed and as sent, and the save itself against a
// loopback main server (the exact bodies, failures that keep the texts, coordinates refused
// before anything is sent, a form closed while its save runs).

#include "await_task.h"
#include "client_test_text.h"
#include "features/clients/controllers/client_form_state.h"
#include "l10n/localization.h"
#include "loopback_api.h"
#include "net/errors.h"
#include "services/api_service.h"
#include "test_environment.h"
#include "test_server.h"

#include <QSignalSpy>
#include <QtTest>

#include <memory>

using namespace Qt::StringLiterals;

// The tests drive ClientFormState through its setters and check what its getters, properties,
// signals and save tasks give back; each test or table row builds its own form. All saves go
// through one ApiService to one loopback server, both set up once in initTestCase. The init slot
// resets that server and selects English before every row, so a test that saves has to register
// its replies first. The two metatype declarations are for the data tables, which carry server
// replies and optional doubles as columns.
Q_DECLARE_METATYPE(TestServer::Reply)
Q_DECLARE_METATYPE(std::optional<double>)

namespace {

// "none" stands for an absent value in the tables.
const QString none = u"<none>"_s;

QString shown(const std::optional<QString> &value) {
    return value ? *value : none;
}

// Clients from "customer-id=Name" (a trailing " (deleted)" marks a soft-deleted one).
std::vector<Client> clientsFrom(const QStringList &lines) {
    std::vector<Client> clients;
    for (const QString &line : lines) {
        // Only the first equals sign separates, so "=Nameless" gives position 0: an empty customer
        // ID and the name "Nameless". A line without the sign gives -1, and then both the ID and
        // the name are the whole line.
        const qsizetype equals = line.indexOf(u'=');
        Client client{.customerId = line.left(equals), .name = line.mid(equals + 1)};
        if (client.name.endsWith(u" (deleted)"_s)) {
            // The marker " (deleted)" is 10 characters long, its leading space included, so
            // "Initech (deleted)" becomes "Initech".
            client.name.chop(10);
            // Only its presence marks the client as deleted here; no test reads the date back.
            client.deletedAt = u"2024-05-01T10:00:00Z"_s;
        }
        clients.push_back(client);
    }
    return clients;
}

// The client being edited in most tests. It has no phone, so an absent value must show as an empty
// text, a whole-number latitude and an address on two lines. Its ID is the last segment of the
// path that the update tests expect.
const Client acme{.customerId = u"acme-corporation"_s,
                  .name = u"Acme Corporation"_s,
                  .email = u"contact@acme.test"_s,
                  .address = u"1 rue de la Paix\n75002 Paris"_s,
                  .phoneNumber = std::nullopt,
                  .latitude = 48.0,
                  .longitude = 2.3522,
                  .deletedAt = std::nullopt};

// A null pointer gives an empty text, so a comparison with an expected message fails normally when
// nothing was thrown. The text of a coordinate error depends on the language in effect at the
// call.
QString textOf(const std::exception_ptr &error) {
    return error ? errorText(error) : QString();
}

} // namespace

// Qt Test pairs a slot with the table of the same name ending in _data, and runs init and cleanup
// around every row of it. The server and the API outlive the rows, while the forms are local to
// them.
class TestClientFormState : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void duplicateCheck_data();
    void duplicateCheck();
    void emptiedNameKeepsTheDisplayedDuplicate();
    void existingClientsArrivingLateRunTheCheckAgain();
    void startNewAndClear();
    void canSave_data();
    void canSave();
    void fillFromAClient_data();
    void fillFromAClient();
    void unsavedInputFollowsTheTexts();
    void fieldMarks_data();
    void fieldMarks();
    void marksOfAClientOpenedAndOfANewOne();
    void readCoordinate_data();
    void readCoordinate();

    void saveSendsTheBody_data();
    void saveSendsTheBody();
    void failedSaveKeepsTheTexts_data();
    void failedSaveKeepsTheTexts();
    void unreadableCoordinateIsRefusedBeforeSending_data();
    void unreadableCoordinateIsRefusedBeforeSending();
    void saveThatIsNotAllowedSendsNothing();
    void secondSaveWhileSavingDoesNothing();
    void formClosedWhileSaving();

private:
    // Declared before m_api and so destroyed after it: the API never outlives the server it talks
    // to.
    TestServer m_server;
    std::unique_ptr<ApiService> m_api;
};

// Preferences are isolated first, before anything else here runs. The "/api" prefix given to the
// API is the one that comes back in the expected targets, such as /api/admin/clients.
void TestClientFormState::initTestCase() {
    TestEnvironment::isolatePreferences();
    QVERIFY(m_server.listen());
    m_api = LoopbackApi::make(m_server, "/api");
}

// English has to be set for every row, because most expected texts are the English ones ("No
// phone", "Client created") and some tests switch to French on the way.
void TestClientFormState::init() {
    m_server.reset();
    Localization::instance()->setPreferredLanguages({u"en-GB"_s});
}

// Localization is one instance for the whole process. Qt Test calls this slot after a failed row
// too, so a test that stops halfway in French does not leave its language to the next one.
void TestClientFormState::cleanup() {
    Localization::instance()->setPreferredLanguages(Localization::systemLanguages());
}

void TestClientFormState::duplicateCheck_data() {
    QTest::addColumn<QStringList>("existing");
    QTest::addColumn<QString>("editing"); // the customer ID of the client being edited, or none
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("blocking");
    QTest::addColumn<QString>("displayed");

    // The check derives an ID from the typed name and looks it up in this list. "ACME
    // corporation!" is lowered, its two spaces become one hyphen and the exclamation mark is
    // dropped, which gives "acme-corporation". The values reported are the name of the client
    // found, not the text typed.
    const QStringList clients{u"acme-corporation=Acme Corporation"_s, u"globex=Globex"_s};
    QTest::newRow("spaces around a taken name")
        << clients << none << u"  Acme Corporation  "_s << u"Acme Corporation"_s << u"Acme Corporation"_s;
    QTest::newRow("another spelling of the same ID names the existing client")
        << clients << none << u"ACME  corporation!"_s << u"Acme Corporation"_s << u"Acme Corporation"_s;
    QTest::newRow("punctuation that the derivation drops")
        << clients << none << u"Acme, Corporation."_s << u"Acme Corporation"_s << u"Acme Corporation"_s;
    QTest::newRow("a free name") << clients << none << u"Initech"_s << none << none;
    // The derived ID is the one of the client being edited, so the form does not hold the client
    // against itself.
    QTest::newRow("editing a client without changing its name")
        << clients << u"acme-corporation"_s << u"Acme Corporation"_s << none << none;
    QTest::newRow("editing, renamed to another client's ID")
        << clients << u"acme-corporation"_s << u"Globex"_s << u"Globex"_s << u"Globex"_s;
    // The check does not look at the deletion date: whoever fills the list decides whether deleted
    // clients block a name.
    QTest::newRow("a soft-deleted client counts when the host lists it")
        << QStringList{u"initech=Initech (deleted)"_s} << none << u"Initech"_s << u"Initech"_s
        << u"Initech"_s;
    // The derived ID is in lower case while the listed one is taken as it stands, so
    // "acme-corporation" does not match "Acme-Corporation".
    QTest::newRow("the ID is compared case-sensitively")
        << QStringList{u"Acme-Corporation=Old Acme"_s} << none << u"Acme Corporation"_s << none << none;
    QTest::newRow("the first client with the ID is named")
        << QStringList{u"acme-corporation=First"_s, u"acme-corporation=Second"_s} << none
        << u"Acme Corporation"_s << u"First"_s << u"First"_s;
    // The search ends at the first client with the ID. That one is the edited client, so the
    // second, although it has the same ID, is not reported.
    QTest::newRow("editing, the first client with the ID is the edited one")
        << QStringList{u"acme-corporation=First"_s, u"acme-corporation=Second"_s} << u"acme-corporation"_s
        << u"Acme Corporation"_s << none << none;
    QTest::newRow("symbols only give an empty ID: no client has it")
        << clients << none << u"!!!"_s << none << none;
    // An empty derived ID is compared like any other, so it matches a client whose own ID is
    // empty. Treating it as "no ID" would break this row.
    QTest::newRow("symbols only give an empty ID: a client has it")
        << QStringList{u"=Nameless"_s} << none << u"!!!"_s << u"Nameless"_s << u"Nameless"_s;
    // The accented letter is dropped, not replaced by its plain form: "Café de la Gare" gives
    // "caf-de-la-gare", without an "e" after the "f".
    QTest::newRow("an accented name keeps only its ASCII letters")
        << QStringList{u"caf-de-la-gare=Le Café"_s} << none << u"Café de la Gare"_s << u"Le Café"_s
        << u"Le Café"_s;
}

// The list and the edited client are in place before the name is typed. The edited client is
// called "Before", a name no row types, so setName is a real change even in the row that types the
// client's stored name.
void TestClientFormState::duplicateCheck() {
    QFETCH(QStringList, existing);
    QFETCH(QString, editing);
    QFETCH(QString, name);
    QFETCH(QString, blocking);
    QFETCH(QString, displayed);

    ClientFormState form;
    form.setExistingClients(clientsFrom(existing));
    if (editing != none)
        form.fillFrom(Client{.customerId = editing, .name = u"Before"_s});
    QSignalSpy duplicates(&form, &ClientFormState::duplicatesChanged);
    form.setName(name);
    QCOMPARE(shown(form.blockingDuplicateValue()), blocking);
    QCOMPARE(shown(form.displayedDuplicateValue()), displayed);
    // Holds for every row because none has a blank name; a blank one would forbid saving without
    // any duplicate.
    QCOMPARE(form.canSave(), blocking == none);
    // Read by its name through the meta-object, so the declared property is covered along with the
    // getter.
    QCOMPARE(form.property("hasDisplayedDuplicate").toBool(), displayed != none);
}

void TestClientFormState::emptiedNameKeepsTheDisplayedDuplicate() {
    ClientFormState form;
    form.setExistingClients(clientsFrom({u"acme-corporation=Acme Corporation"_s}));
    form.setName(u"Acme Corporation"_s);
    QVERIFY(form.hasBlockingDuplicate());
    // Created once the duplicate is already found, so it counts only the changes that follow: none
    // for the emptied name, one for the free name.
    QSignalSpy canSave(&form, &ClientFormState::canSaveChanged);

    // Emptied (spaces only count as empty): the message stays, the blocking value goes, and the
    // empty name keeps saving impossible.
    form.setName(u"   "_s);
    QVERIFY(!form.hasBlockingDuplicate());
    QCOMPARE(form.displayedDuplicate(), u"Acme Corporation"_s);
    QVERIFY(!form.canSave());
    // The reason for refusing changes from a duplicate to an empty name, but the answer stays
    // false, so no signal may be sent.
    QCOMPARE(canSave.size(), 0);

    // A free name clears both.
    form.setName(u"Initech"_s);
    QVERIFY(!form.hasDisplayedDuplicate());
    QVERIFY(form.canSave());
    QCOMPARE(canSave.size(), 1);
}

// The name can be typed before the list of clients is loaded. Setting the list must run the check
// on the text already there; otherwise the form would go on allowing a save that creates a
// duplicate.
void TestClientFormState::existingClientsArrivingLateRunTheCheckAgain() {
    ClientFormState form;
    form.setName(u"Globex"_s);
    QVERIFY(form.canSave());
    QSignalSpy canSave(&form, &ClientFormState::canSaveChanged);
    form.setExistingClients(clientsFrom({u"globex=Globex Inc"_s}));
    // The listed client's name is given, "Globex Inc", although "Globex" was typed.
    QCOMPARE(form.blockingDuplicate(), u"Globex Inc"_s);
    QVERIFY(!form.canSave());
    QCOMPARE(canSave.size(), 1);
}

void TestClientFormState::startNewAndClear() {
    ClientFormState form;
    form.setExistingClients(clientsFrom({u"globex=Globex"_s, u"acme-corporation=Acme Corporation"_s}));
    form.fillFrom(acme);
    form.setName(u"Globex"_s);
    // Acme is being edited, so taking the ID of the other listed client counts as a duplicate.
    QCOMPARE(form.displayedDuplicate(), u"Globex"_s);

    // A new client: texts emptied, nothing edited, the message left under the empty name.
    form.startNew();
    QVERIFY(!form.isEditing());
    QCOMPARE(form.name(), QString());
    QCOMPARE(form.latitude(), QString());
    QVERIFY(!form.hasBlockingDuplicate());
    // startNew empties the name in the same way as a user would, so the message last shown
    // survives it. Only the clear below, or a free name, takes it away.
    QCOMPARE(form.displayedDuplicate(), u"Globex"_s);
    QVERIFY(!form.canSave());
    // Nothing is edited any more: Acme's own name is a duplicate now.
    form.setName(u"Acme Corporation"_s);
    QCOMPARE(form.blockingDuplicate(), u"Acme Corporation"_s);

    // Unlike startNew, clear also drops the displayed duplicate, so a form that is shown again
    // starts without an old message.
    form.clear();
    QVERIFY(!form.hasBlockingDuplicate());
    QVERIFY(!form.hasDisplayedDuplicate());
    QCOMPARE(form.name(), QString());
    QVERIFY(!form.hasUnsavedInput());
}

void TestClientFormState::canSave_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("duplicate");
    QTest::addColumn<bool>("expected");

    QTest::newRow("a name") << u"Initech"_s << false << true;
    QTest::newRow("a name with spaces around") << u"  Initech "_s << false << true;
    QTest::newRow("empty") << QString() << false << false;
    QTest::newRow("spaces only") << u"   "_s << false << false;
    // Blank means any white space, not just the space character.
    QTest::newRow("a tab and a line break only") << u"\t\n"_s << false << false;
    QTest::newRow("a duplicate") << u"Globex"_s << true << false;
    // The derived ID is empty, but the rule looks at the typed name, which is not blank, and no
    // listed client has an empty ID. Saving is therefore allowed.
    QTest::newRow("symbols only, not a duplicate") << u"!!!"_s << false << true;
}

void TestClientFormState::canSave() {
    QFETCH(QString, name);
    QFETCH(bool, duplicate);
    QFETCH(bool, expected);

    ClientFormState form;
    form.setExistingClients(clientsFrom({u"globex=Globex"_s}));
    form.setName(name);
    // Checked apart from canSave, because a refusal can come from a duplicate or from a blank name
    // and the rows tell the two apart.
    QCOMPARE(form.hasBlockingDuplicate(), duplicate);
    QCOMPARE(form.canSave(), expected);
    QCOMPARE(form.property("canSave").toBool(), expected);
}

void TestClientFormState::fillFromAClient_data() {
    QTest::addColumn<std::optional<double>>("latitude");
    QTest::addColumn<QString>("shownLatitude");

    // A whole number keeps its ".0", so 48.0 shows as "48.0" and not as "48".
    QTest::newRow("integral: 48.0") << std::optional<double>(48.0) << u"48.0"_s;
    QTest::newRow("fraction") << std::optional<double>(48.8566) << u"48.8566"_s;
    QTest::newRow("negative") << std::optional<double>(-0.5) << u"-0.5"_s;
    QTest::newRow("zero") << std::optional<double>(0.0) << u"0.0"_s;
    // In binary, 0.1 + 0.2 is not exactly 0.3. The text needs all 17 digits to read back as the
    // same double; a rounded "0.3" would change the stored coordinate on the next save.
    QTest::newRow("shortest digits of a binary fraction")
        << std::optional<double>(0.1 + 0.2) << u"0.30000000000000004"_s;
    QTest::newRow("very small") << std::optional<double>(1e-7) << u"1e-7"_s;
    // No coordinate gives an empty text, which keeps it apart from a real zero, shown as "0.0".
    QTest::newRow("absent") << std::optional<double>() << QString();
}

void TestClientFormState::fillFromAClient() {
    QFETCH(std::optional<double>, latitude);
    QFETCH(QString, shownLatitude);

    Client client = acme;
    client.latitude = latitude;
    ClientFormState form;
    // Text typed earlier has to be replaced by the client's and must not count as unsaved
    // afterwards.
    form.setName(u"typed before"_s);
    form.fillFrom(client);
    QCOMPARE(form.name(), u"Acme Corporation"_s);
    QCOMPARE(form.email(), u"contact@acme.test"_s);
    QCOMPARE(form.phone(), QString()); // absent
    QCOMPARE(form.address(), u"1 rue de la Paix\n75002 Paris"_s);
    QCOMPARE(form.latitude(), shownLatitude);
    QCOMPARE(form.longitude(), u"2.3522"_s);
    QVERIFY(form.isEditing());
    QCOMPARE(form.editedCustomerId(), std::optional<QString>(u"acme-corporation"_s));
    QVERIFY(!form.hasUnsavedInput());
    // What is shown reads back as the stored number.
    if (latitude)
        QCOMPARE(ClientFormState::readCoordinate(form.latitude(), CoordinateError::Latitude), latitude);
}

void TestClientFormState::unsavedInputFollowsTheTexts() {
    ClientFormState form;
    // Created before the form is filled, so the total of 2 below also proves that filling sends no
    // signal: one comes from typing the phone and one from taking it back.
    QSignalSpy unsaved(&form, &ClientFormState::hasUnsavedInputChanged);
    form.fillFrom(acme);
    QVERIFY(!form.hasUnsavedInput());
    form.setPhone(u"0102"_s);
    QVERIFY(form.hasUnsavedInput());
    // Acme has no phone, so the empty text equals what was filled in. Unsaved input is a
    // comparison with those texts, not a flag that stays set once something was typed.
    form.setPhone(QString());
    QVERIFY(!form.hasUnsavedInput());
    QCOMPARE(unsaved.size(), 2);
    // From here on, text is typed and then thrown away, once by clear and once by startNew. Both
    // must also reset the texts that the comparison starts from.
    form.setAddress(u"elsewhere"_s);
    form.clear();
    QVERIFY(!form.hasUnsavedInput());
    form.setName(u"x"_s);
    form.startNew();
    QVERIFY(!form.hasUnsavedInput());
}

// A client without any badge.
const Client completeClient{.customerId = u"acme-corporation"_s,
                            .name = u"Acme Corporation"_s,
                            .email = u"contact@acme.test"_s,
                            .phoneNumber = u"01 23 45 67 89"_s,
                            .latitude = 48.0,
                            .longitude = 2.3522};

void TestClientFormState::fieldMarks_data() {
    QTest::addColumn<QByteArray>("field"); // the text property typed into
    QTest::addColumn<QString>("faulty");
    QTest::addColumn<QByteArray>("mark"); // the mark property it sets
    QTest::addColumn<QString>("english");
    QTest::addColumn<QString>("french");
    QTest::addColumn<QString>("fixed");

    QTest::newRow("phone emptied") << QByteArray("phone") << QString() << QByteArray("phoneMark")
                                   << u"No phone"_s << u"Sans téléphone"_s << u"0102"_s;
    // Blanks are trimmed before sending, so this phone would be saved as empty and is marked like
    // an empty one.
    QTest::newRow("phone of blanks: sent empty") << QByteArray("phone") << u"   "_s << QByteArray("phoneMark")
                                                 << u"No phone"_s << u"Sans téléphone"_s << u" 0102 "_s;
    QTest::newRow("e-mail emptied") << QByteArray("email") << QString() << QByteArray("emailMark")
                                    << u"No email"_s << u"Sans e-mail"_s << u"a@b.test"_s;
    // Both coordinates share one mark. The text "0" is a real coordinate and must clear it, so the
    // mark cannot depend on the number being other than zero.
    QTest::newRow("latitude emptied") << QByteArray("latitude") << QString() << QByteArray("gpsMark")
                                      << u"No GPS"_s << u"Sans GPS"_s << u"0"_s;
    QTest::newRow("longitude emptied") << QByteArray("longitude") << u" "_s << QByteArray("gpsMark")
                                       << u"No GPS"_s << u"Sans GPS"_s << u"-1.5"_s;
    // Text that cannot be read as a number counts as no coordinate, the same as an empty field.
    QTest::newRow("latitude that is no number")
        << QByteArray("latitude") << u"48,5"_s << QByteArray("gpsMark") << u"No GPS"_s << u"Sans GPS"_s
        << u"48.5"_s;
}

void TestClientFormState::fieldMarks() {
    QFETCH(QByteArray, field);
    QFETCH(QString, faulty);
    QFETCH(QByteArray, mark);
    QFETCH(QString, english);
    QFETCH(QString, french);
    QFETCH(QString, fixed);
    const QByteArray marks[] = {"gpsMark", "phoneMark", "emailMark"};
    // True when the marks other than the expected one are empty, so that a fault in one field
    // cannot light another field's mark unnoticed.
    const auto otherMarksEmpty = [&](const ClientFormState &form) {
        for (const QByteArray &other : marks) {
            if (other != mark && !form.property(other.constData()).toString().isEmpty())
                return false;
        }
        return true;
    };

    ClientFormState form;
    form.fillFrom(completeClient);
    for (const QByteArray &each : marks)
        QCOMPARE(form.property(each.constData()).toString(), QString());
    // Created after the form is filled, so that the signals counted are those of the typing and of
    // the language change only.
    QSignalSpy changed(&form, &ClientFormState::marksChanged);

    // Typed, the fault is marked at once; in the language in effect.
    QVERIFY(form.setProperty(field.constData(), faulty));
    QCOMPARE(form.property(mark.constData()).toString(), english);
    QVERIFY(otherMarksEmpty(form));
    QCOMPARE(changed.size(), 1);
    Localization::instance()->setPreferredLanguages({u"fr-FR"_s});
    QCOMPARE(form.property(mark.constData()).toString(), french);
    // The mark is a translated text, so a change of language must announce it as well; without the
    // signal, a view would keep showing the old language.
    QCOMPARE(changed.size(), 2);
    // English again, because the last checks compare with the English text once more.
    Localization::instance()->setPreferredLanguages({u"en-GB"_s});

    // Fixed, the mark goes before anything is saved; unfixed, it comes back.
    QVERIFY(form.setProperty(field.constData(), fixed));
    QCOMPARE(form.property(mark.constData()).toString(), QString());
    // The same fault typed a second time: the mark follows the current text and is not used up by
    // the first correction.
    QVERIFY(form.setProperty(field.constData(), faulty));
    QCOMPARE(form.property(mark.constData()).toString(), english);
    QVERIFY(otherMarksEmpty(form));
}

void TestClientFormState::marksOfAClientOpenedAndOfANewOne() {
    ClientFormState form;
    // Opened with its faults, a client's fields are marked from the start.
    form.fillFrom(Client{.customerId = u"bare"_s, .name = u"Bare"_s, .latitude = 1.0});
    // This client has a latitude but no longitude, and half a position counts as none. Typing the
    // longitude below completes the pair and clears the mark.
    QCOMPARE(form.gpsMark(), u"No GPS"_s);
    QCOMPARE(form.phoneMark(), u"No phone"_s);
    QCOMPARE(form.emailMark(), u"No email"_s);
    form.setLongitude(u"2"_s);
    QCOMPARE(form.gpsMark(), QString());

    // A new client's form, and a cleared one, mark nothing however empty.
    form.startNew();
    QCOMPARE(form.gpsMark(), QString());
    QCOMPARE(form.phoneMark(), QString());
    QCOMPARE(form.emailMark(), QString());
    form.setPhone(u" "_s);
    // Typing does not turn the marks on either: they belong to editing an existing client, and
    // startNew has ended that.
    QCOMPARE(form.phoneMark(), QString());
    form.fillFrom(completeClient);
    form.setEmail(QString());
    QCOMPARE(form.emailMark(), u"No email"_s);
    form.clear();
    QCOMPARE(form.emailMark(), QString());
}

void TestClientFormState::readCoordinate_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<std::optional<double>>("value");
    QTest::addColumn<bool>("refused");

    // The two helpers keep the columns consistent: a row either gives a value and is not refused,
    // or is refused and gives none.
    const auto read = [](const char *name, const QString &text, std::optional<double> value) {
        QTest::newRow(name) << text << value << false;
    };
    const auto refuse = [](const char *name, const QString &text) {
        QTest::newRow(name) << text << std::optional<double>() << true;
    };
    read("decimal", u"48.8566"_s, 48.8566);
    read("spaces around", u"  2.3522 \t"_s, 2.3522);
    read("integer", u"48"_s, 48.0);
    read("negative", u"-4.4861"_s, -4.4861);
    read("plus sign", u"+2.5"_s, 2.5);
    read("leading point", u".5"_s, 0.5);
    read("trailing point", u"5."_s, 5.0);
    read("exponent", u"4.88566e1"_s, 48.8566);
    read("negative exponent with capital E", u"-1E-3"_s, -0.001);
    // An empty text is valid and means "no coordinate". It has to stay distinct from a refusal,
    // because a client may be saved without a position.
    read("empty", QString(), std::nullopt);
    read("spaces only", u"   "_s, std::nullopt);
    // The whole text has to be a number. Reading only as far as the comma would silently give 48.
    refuse("comma as decimal separator", u"48,85"_s);
    refuse("letters", u"north"_s);
    refuse("two points", u"1.2.3"_s);
    refuse("a space inside", u"48 .5"_s);
    refuse("sign alone", u"-"_s);
    refuse("point alone", u"."_s);
    refuse("exponent without digits", u"1e"_s);
    refuse("hexadecimal", u"0x10"_s);
    refuse("infinity", u"Infinity"_s);
    refuse("not a number", u"NaN"_s);
    // The largest double is about 1.8e308, so this would overflow to infinity, which is no
    // coordinate either.
    refuse("beyond a double", u"1e400"_s);
    // Only the ASCII digits count. A test for "any Unicode digit" would let this row and the next
    // one through.
    refuse("digits of another script", u"\u0664\u0668"_s);
    refuse("full-width digits", u"\uFF14\uFF18"_s);
}

void TestClientFormState::readCoordinate() {
    QFETCH(QString, text);
    QFETCH(std::optional<double>, value);
    QFETCH(bool, refused);

    std::optional<double> read;
    std::exception_ptr error;
    // Everything is caught, so that an exception of the wrong type is reported by the checks below
    // rather than ending the test here.
    try {
        read = ClientFormState::readCoordinate(text, CoordinateError::Longitude);
    } catch (...) {
        error = std::current_exception();
    }
    QCOMPARE(bool(error), refused);
    if (refused) {
        const auto coordinateError = errorAs<CoordinateError>(error);
        QVERIFY(coordinateError);
        // The function cannot tell from the text which field it reads; the error repeats the
        // coordinate passed in by the caller, and the message is built from it.
        QCOMPARE(coordinateError->coordinate(), CoordinateError::Longitude);
        QCOMPARE(coordinateError->typedText(), text.trimmed());
    } else {
        QCOMPARE(read, value);
    }
}

void TestClientFormState::saveSendsTheBody_data() {
    QTest::addColumn<bool>("editing");
    QTest::addColumn<QStringList>("texts"); // name, e-mail, phone, address, latitude, longitude
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<QByteArray>("target");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("message");

    // Only the ends are trimmed: the line break inside the address stays. Bodies are compared byte
    // for byte, so the order of the keys counts, and there the address comes before the phone, the
    // reverse of the texts column.
    QTest::newRow("create with every field, trimmed")
        << false << QStringList{u" Café du Port "_s,       u" port@cafe.test "_s, u" 01 02 "_s,
                                u" 1 quai Nord\nBrest "_s, u" 48.8566 "_s,        u"-4.4861"_s}
        << QByteArray("POST") << QByteArray("/api/admin/clients")
        << QByteArray(R"({"name":"Café du Port","email":"port@cafe.test","address":"1 quai Nord\nBrest",)"
                      R"("phone_number":"01 02","latitude":48.8566,"longitude":-4.4861})")
        << u"Client created"_s;
    QTest::newRow("create leaves out empty contact texts and coordinates")
        << false << QStringList{u"Initech"_s, u"  "_s, QString(), u"\n"_s, QString(), u"  "_s}
        << QByteArray("POST") << QByteArray("/api/admin/clients") << QByteArray(R"({"name":"Initech"})")
        << u"Client created"_s;
    // The number is written from the value read, not from the text typed, so "48" is sent as 48.0.
    QTest::newRow("create: an integral coordinate is sent with its fraction")
        << false << QStringList{u"Initech"_s, QString(), QString(), QString(), u"48"_s, u"2"_s}
        << QByteArray("POST") << QByteArray("/api/admin/clients")
        << QByteArray(R"({"name":"Initech","latitude":48.0,"longitude":2.0})") << u"Client created"_s;
    // An update must send an emptied contact text as "" for the server to see that it was emptied,
    // whereas a create leaves it out. The emptied longitude is left out in both cases.
    QTest::newRow("update sends emptied contact texts as empty strings")
        << true << QStringList{u"Acme Corporation"_s, u"  "_s, QString(), QString(), u"48.8566"_s, QString()}
        << QByteArray("PUT") << QByteArray("/api/admin/clients/acme-corporation")
        << QByteArray(R"({"name":"Acme Corporation","email":"","address":"","phone_number":"",)"
                      R"("latitude":48.8566})")
        << u"Client updated"_s;
    QTest::newRow("update with every field")
        << true << QStringList{u"Acme"_s, u"a@acme.test"_s, u"+33 1"_s, u"Paris"_s, u"48.0"_s, u"2.3522"_s}
        << QByteArray("PUT") << QByteArray("/api/admin/clients/acme-corporation")
        << QByteArray(R"({"name":"Acme","email":"a@acme.test","address":"Paris","phone_number":"+33 1",)"
                      R"("latitude":48.0,"longitude":2.3522})")
        << u"Client updated"_s;
}

void TestClientFormState::saveSendsTheBody() {
    QFETCH(bool, editing);
    QFETCH(QStringList, texts);
    QFETCH(QByteArray, method);
    QFETCH(QByteArray, target);
    QFETCH(QByteArray, body);
    QFETCH(QString, message);
    // Both routes are registered for every row, so it is the recorded method and target that show
    // which one the form chose.
    m_server.on("POST", "/api/admin/clients",
                TestServer::Reply::json(201, R"({"customer_id":"new-client"})"));
    m_server.on("PUT", "/api/admin/clients/acme-corporation", TestServer::Reply::json(200, "{}", 200));

    ClientFormState form;
    if (editing)
        form.fillFrom(acme);
    form.setName(texts[0]);
    form.setEmail(texts[1]);
    form.setPhone(texts[2]);
    form.setAddress(texts[3]);
    form.setLatitude(texts[4]);
    form.setLongitude(texts[5]);
    // Created after the texts are set, just before the save, so its count covers nothing but the
    // save.
    QSignalSpy saving(&form, &ClientFormState::savingChanged);

    const std::optional<QString> answer =
        awaitTask(form.save(m_api.get(), editing ? std::optional<Client>(acme) : std::nullopt));
    QCOMPARE(answer, std::optional<QString>(message));
    QCOMPARE(m_server.requests().size(), 1);
    QCOMPARE(m_server.requests()[0].method, method);
    QCOMPARE(m_server.requests()[0].target, target);
    QCOMPARE(m_server.requests()[0].body, body);
    QCOMPARE(saving.size(), 2); // on while it ran, off again
    QVERIFY(!form.isSaving());
    // The texts are left for the host to clear.
    QCOMPARE(form.name(), texts[0]);

    // The same message in French.
    Localization::instance()->setPreferredLanguages({u"fr-FR"_s});
    // Only the log is emptied; the registered replies still answer. The form kept its texts, so
    // the second save needs no new typing.
    m_server.clearLog();
    const QString french = editing ? u"Client mis à jour"_s : u"Client créé"_s;
    QCOMPARE(awaitTask(form.save(m_api.get(), editing ? std::optional<Client>(acme) : std::nullopt)),
             std::optional<QString>(french));
}

void TestClientFormState::failedSaveKeepsTheTexts_data() {
    QTest::addColumn<TestServer::Reply>("reply");
    QTest::addColumn<QString>("error");

    QTest::newRow("refused") << TestServer::Reply::json(422, R"({"error":"Invalid e-mail"})")
                             << uR"(ApiException: 422 - {"error":"Invalid e-mail"})"_s;
    // A create succeeds with 201 only. A 200 is reported as a failure even though its body looks
    // like a created client.
    QTest::newRow("create answered 200") << TestServer::Reply::json(200, R"({"customer_id":"x"})")
                                         << uR"(ApiException: 200 - {"customer_id":"x"})"_s;
    // The empty text means that the message is not compared: this row only requires that the save
    // fails and the form keeps its content.
    QTest::newRow("connection dropped") << TestServer::Reply::dropped() << QString();
}

void TestClientFormState::failedSaveKeepsTheTexts() {
    QFETCH(TestServer::Reply, reply);
    QFETCH(QString, error);
    m_server.on("POST", "/api/admin/clients", reply);

    ClientFormState form;
    // The incomplete e-mail is deliberate: the form does not check it, so it is left to the server
    // to refuse.
    const QStringList texts{u"Initech"_s, u"bad@"_s, u"0102"_s, u"Austin"_s, u"30.2672"_s, u"-97.7431"_s};
    form.setName(texts[0]);
    form.setEmail(texts[1]);
    form.setPhone(texts[2]);
    form.setAddress(texts[3]);
    form.setLatitude(texts[4]);
    form.setLongitude(texts[5]);
    const std::exception_ptr failure = awaitFailure(form.save(m_api.get(), std::nullopt));
    QVERIFY(failure);
    if (!error.isEmpty())
        QCOMPARE(textOf(failure), error);
    QVERIFY(!form.isSaving());
    // The extra parentheses are needed because the preprocessor does not treat braces as grouping
    // and would split the list at its commas into several macro arguments.
    QCOMPARE((QStringList{form.name(), form.email(), form.phone(), form.address(), form.latitude(),
                          form.longitude()}),
             texts);
    // A failed save does not make the typed texts the new starting point, so the form still
    // reports them as unsaved.
    QVERIFY(form.hasUnsavedInput());
    QVERIFY(form.canSave()); // and it can be saved again
}

void TestClientFormState::unreadableCoordinateIsRefusedBeforeSending_data() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<bool>("editing");
    QTest::addColumn<QString>("latitude");
    QTest::addColumn<QString>("longitude");
    QTest::addColumn<QString>("error");

    // The message quotes the text without its outer spaces, while the field keeps " 48,85 "
    // exactly as typed.
    QTest::newRow("create, latitude with a comma, English")
        << u"en-GB"_s << false << u" 48,85 "_s << u"2.35"_s
        << uR"(The latitude "48,85" is not a number (decimals are written with a point))"_s;
    QTest::newRow("update, longitude in words, French")
        << u"fr-FR"_s << true << u"48.85"_s << u"est"_s
        << uR"(La longitude "est" n'est pas un nombre (les décimales s'écrivent avec un point))"_s;
    // The latitude is the one reported when both are wrong, so the user sees one error at a time.
    QTest::newRow("both unreadable: the latitude is named")
        << u"en-GB"_s << false << u"N48"_s << u"E2"_s
        << uR"(The latitude "N48" is not a number (decimals are written with a point))"_s;
}

void TestClientFormState::unreadableCoordinateIsRefusedBeforeSending() {
    QFETCH(QString, language);
    QFETCH(bool, editing);
    QFETCH(QString, latitude);
    QFETCH(QString, longitude);
    QFETCH(QString, error);
    Localization::instance()->setPreferredLanguages({language});
    // With successful replies ready on both routes, a request sent by mistake would make the save
    // succeed and the test fail.
    m_server.on("POST", "/api/admin/clients", TestServer::Reply::json(201, R"({"customer_id":"x"})"));
    m_server.on("PUT", "/api/admin/clients/acme-corporation", TestServer::Reply::json(200, "{}"));

    ClientFormState form;
    if (editing)
        form.fillFrom(acme);
    else
        form.setName(u"Initech"_s);
    form.setLatitude(latitude);
    form.setLongitude(longitude);
    const std::exception_ptr failure =
        awaitFailure(form.save(m_api.get(), editing ? std::optional<Client>(acme) : std::nullopt));
    QVERIFY(errorAs<CoordinateError>(failure));
    QCOMPARE(textOf(failure), error);
    QVERIFY(m_server.requests().isEmpty());
    // Refusing a coordinate must also leave the saving state, or the form would stay locked and
    // the user could not save the corrected text.
    QVERIFY(!form.isSaving());
    QCOMPARE(form.latitude(), latitude);
}

void TestClientFormState::saveThatIsNotAllowedSendsNothing() {
    m_server.on("POST", "/api/admin/clients", TestServer::Reply::json(201, R"({"customer_id":"x"})"));
    ClientFormState form;
    form.setExistingClients(clientsFrom({u"globex=Globex"_s}));

    // A duplicate: refused without a word.
    form.setName(u"Globex"_s);
    // An empty answer means that nothing was done. It is neither a success, which gives a message,
    // nor a failure, which throws.
    QCOMPARE(awaitTask(form.save(m_api.get(), std::nullopt)), std::optional<QString>());
    QVERIFY(!form.isNameRequired());

    // An empty name: the name field's rule fails ("Name is required").
    QSignalSpy required(&form, &ClientFormState::nameRequiredChanged);
    form.setName(u"  "_s);
    QCOMPARE(awaitTask(form.save(m_api.get(), std::nullopt)), std::optional<QString>());
    // The save raises this flag, not the typing: the name was already blank before the call and no
    // signal had been due until then.
    QVERIFY(form.isNameRequired());
    QCOMPARE(required.size(), 1);
    QVERIFY(m_server.requests().isEmpty());

    // The next save that passes the rule clears it.
    form.setName(u"Initech"_s);
    // Typing a good name is not enough; the flag stays until a save checks the name again.
    QVERIFY(form.isNameRequired());
    QVERIFY(awaitTask(form.save(m_api.get(), std::nullopt)));
    QVERIFY(!form.isNameRequired());
    QCOMPARE(m_server.requests().size(), 1);
}

void TestClientFormState::secondSaveWhileSavingDoesNothing() {
    m_server.on("POST", "/api/admin/clients", TestServer::Reply::json(201, R"({"customer_id":"x"})", 300));
    ClientFormState form;
    form.setName(u"Initech"_s);
    // A QCoro task starts running when it is called and goes on to its first suspension, so the
    // form is already saving before anything awaits the task.
    QCoro::Task<std::optional<QString>> first = form.save(m_api.get(), std::nullopt);
    QVERIFY(form.isSaving());
    // The second call ends at once with an empty answer. It neither waits for the first nor shares
    // its result.
    QCOMPARE(awaitTask(form.save(m_api.get(), std::nullopt)), std::optional<QString>());
    // A task can only be moved, and the first one must still end with its own message, undisturbed
    // by the refused call.
    QCOMPARE(awaitTask(std::move(first)), std::optional<QString>(u"Client created"_s));
    QCOMPARE(m_server.requestsTo("POST", "/api/admin/clients").size(), 1);
}

void TestClientFormState::formClosedWhileSaving() {
    m_server.on("POST", "/api/admin/clients", TestServer::Reply::json(201, R"({"customer_id":"x"})", 200));
    auto form = std::make_unique<ClientFormState>();
    form->setName(u"Initech"_s);
    // The task is held outside the form, so it can still be awaited once the form is destroyed.
    // The API it uses belongs to the test class and lives on.
    QCoro::Task<std::optional<QString>> save = form->save(m_api.get(), std::nullopt);
    // Destroys the form while its save is suspended. When the coroutine resumes, it may no longer
    // read or write any member; it has to notice that the form is gone and still return its
    // message.
    form.reset();
    // The answer arrives for a form that is gone: nothing is touched, the task still ends.
    QCOMPARE(awaitTask(std::move(save)), std::optional<QString>(u"Client created"_s));
}

// Runs with a QCoreApplication: the network and the tasks need an event loop, but no display is
// required. The moc file is included after it because the Q_OBJECT class is declared in this
// source file and not in a header.
QTEST_GUILESS_MAIN(TestClientFormState)
#include "tst_clients_form_state.moc"
