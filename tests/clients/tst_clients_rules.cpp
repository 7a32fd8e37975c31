// The pure rules of the clients feature: a client's completion issues in both languages and
// whether it has badges, the badges' short texts and the form's field marks read from the same
// problems, and the customer ID derived from a name.

#include "client_test_text.h"
#include "features/clients/models/customer_id.h"
#include "features/clients/widgets/client_completion_rules.h"
#include "l10n/app_localizations.h"

#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// A client with every field the rules look at.
Client complete() {
    // The other tests start from this client, which has no issue at all, so a row's expected
    // issues come only from what that row changes.
    return Client{.customerId = u"acme"_s,
                  .name = u"Acme"_s,
                  .email = u"contact@acme.fr"_s,
                  .phoneNumber = u"+33612345678"_s,
                  .latitude = 48.8566,
                  .longitude = 2.3522};
}

// Builds a fresh client on each call, so one row's change can't leak into another. The change is
// any callable taking a Client by reference.
template <typename Change> Client completeBut(Change change) {
    Client client = complete();
    change(client);
    return client;
}

} // namespace

// QtTest runs the slots in declaration order after initTestCase, and runs each test once per row
// of its _data twin. QFETCH finds a column by its name and type, so both must agree between the
// two functions.
class TestClientsRules : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void completionIssues_data();
    void completionIssues();
    void levelsInIndexOrder();
    void shortTextsAndMarks_data();
    void shortTextsAndMarks();
    void customerId_data();
    void customerId();

private:
    // Both catalogues live as long as the test object, and the tests dereference them without a
    // check, so initTestCase has to fill them first.
    std::unique_ptr<AppLocalizations> m_en;
    std::unique_ptr<AppLocalizations> m_fr;
};

void TestClientsRules::initTestCase() {
    m_en = AppLocalizations::load(QLocale(u"en"_s));
    m_fr = AppLocalizations::load(QLocale(u"fr"_s));
}

// Friction needs one expected list because its function takes no catalogue; comfort texts are
// translated and need one list per language.
void TestClientsRules::completionIssues_data() {
    QTest::addColumn<Client>("client");
    QTest::addColumn<QStringList>("friction");
    QTest::addColumn<QStringList>("comfortEnglish");
    QTest::addColumn<QStringList>("comfortFrench");

    const QStringList none;
    const QStringList gps{u"GPS"_s};
    const auto row = [](const char *name, const Client &client, const QStringList &friction,
                        const QStringList &english, const QStringList &french) {
        QTest::newRow(name) << client << friction << english << french;
    };

    row("complete", complete(), none, none, none);
    // Zero is a real coordinate. A rule that tested the value instead of whether the optional is
    // set would report this client.
    row("position 0, 0 is a position", completeBut([](Client &c) {
            c.latitude = 0.0;
            c.longitude = 0.0;
        }),
        none, none, none);
    // Half a position counts as none, and gives a single GPS entry whichever half is missing.
    row("latitude only", completeBut([](Client &c) { c.longitude.reset(); }), gps, none, none);
    row("longitude only", completeBut([](Client &c) { c.latitude.reset(); }), gps, none, none);
    row("no position", completeBut([](Client &c) {
            c.latitude.reset();
            c.longitude.reset();
        }),
        gps, none, none);
    // The lists are compared in order, so the phone has to come before the e-mail.
    row("neither phone nor e-mail", completeBut([](Client &c) {
            c.phoneNumber.reset();
            c.email.reset();
        }),
        none, {u"Phone"_s, u"Email"_s}, {u"Téléphone"_s, u"Email"_s});
    // An empty text counts as missing, just like an unset one; the e-mail that is still there
    // doesn't make up for it.
    row("empty phone, an e-mail", completeBut([](Client &c) { c.phoneNumber = u""_s; }), none, {u"Phone"_s},
        {u"Téléphone"_s});
    row("a phone, empty e-mail", completeBut([](Client &c) { c.email = u""_s; }), none, {u"Email"_s},
        {u"Email"_s});
    row("a phone, no e-mail", completeBut([](Client &c) { c.email.reset(); }), none, {u"Email"_s},
        {u"Email"_s});
    row("empty phone and e-mail", completeBut([](Client &c) {
            c.phoneNumber = u""_s;
            c.email = u""_s;
        }),
        none, {u"Phone"_s, u"Email"_s}, {u"Téléphone"_s, u"Email"_s});
    // The rule doesn't trim: a single space or tab is enough to count as filled in.
    row("blank texts are not empty", completeBut([](Client &c) {
            c.phoneNumber = u" "_s;
            c.email = u"\t"_s;
        }),
        none, none, none);
    row("nothing but the name", Client{.customerId = u"a"_s, .name = u"A"_s}, gps, {u"Phone"_s, u"Email"_s},
        {u"Téléphone"_s, u"Email"_s});
    row("address plays no part", completeBut([](Client &c) { c.address.reset(); }), none, none, none);
    // The latitude is removed too, so that there is an issue to find: the deletion date must
    // neither hide it nor add another.
    row("a deleted client is judged the same", completeBut([](Client &c) {
            c.deletedAt = u"2025-01-05"_s;
            c.latitude.reset();
        }),
        gps, none, none);
}

void TestClientsRules::completionIssues() {
    QFETCH(Client, client);
    QFETCH(QStringList, friction);
    QFETCH(QStringList, comfortEnglish);
    QFETCH(QStringList, comfortFrench);

    QCOMPARE(getClientFrictionIssues(client), friction);
    QCOMPARE(getClientComfortIssues(client, *m_en), comfortEnglish);
    QCOMPARE(getClientComfortIssues(client, *m_fr), comfortFrench);

    // No client here has a critical issue, so that level must be empty on every row. The other
    // levels must match what the direct functions returned above.
    QCOMPARE(getClientIssues(client, CompletionLevel::critical, *m_en), QStringList());
    QCOMPARE(getClientIssues(client, CompletionLevel::friction, *m_fr), friction);
    QCOMPARE(getClientIssues(client, CompletionLevel::comfort, *m_en), comfortEnglish);
    QCOMPARE(getClientIssues(client, CompletionLevel::comfort, *m_fr), comfortFrench);

    // The English list can stand for both languages, as only its emptiness matters. With only the
    // phone missing, friction is empty and comfort is not, so badges are expected.
    QCOMPARE(clientHasBadges(client), !friction.isEmpty() || !comfortEnglish.isEmpty());
    QCOMPARE(hasClientFrictionIssues(client), !friction.isEmpty());
    QCOMPARE(hasClientComfortIssues(client), !comfortEnglish.isEmpty());
}

void TestClientsRules::shortTextsAndMarks_data() {
    QTest::addColumn<Client>("client");
    // The friction and comfort labels, then the marks of GPS, phone and e-mail.
    QTest::addColumn<QStringList>("english");
    QTest::addColumn<QStringList>("french");

    // The five places are fixed, and an empty text means no label or mark in that place.
    QTest::newRow("complete: nothing")
        << complete() << QStringList{{}, {}, {}, {}, {}} << QStringList{{}, {}, {}, {}, {}};
    QTest::newRow("no position") << completeBut([](Client &c) { c.longitude.reset(); })
                                 << QStringList{u"No GPS"_s, {}, u"No GPS"_s, {}, {}}
                                 << QStringList{u"Sans GPS"_s, {}, u"Sans GPS"_s, {}, {}};
    QTest::newRow("no phone") << completeBut([](Client &c) { c.phoneNumber = u""_s; })
                              << QStringList{{}, u"No phone"_s, {}, u"No phone"_s, {}}
                              << QStringList{{}, u"Sans téléphone"_s, {}, u"Sans téléphone"_s, {}};
    QTest::newRow("no e-mail") << completeBut([](Client &c) { c.email.reset(); })
                               << QStringList{{}, u"No email"_s, {}, {}, u"No email"_s}
                               << QStringList{{}, u"Sans e-mail"_s, {}, {}, u"Sans e-mail"_s};
    // The comfort badge names the first missing contact and counts the rest: two missing give the
    // phone's text and +1. Each field's mark still names its own problem, without a count.
    QTest::newRow("neither phone nor e-mail: the first and +1")
        << completeBut([](Client &c) {
               c.phoneNumber.reset();
               c.email = u""_s;
           })
        << QStringList{{}, u"No phone +1"_s, {}, u"No phone"_s, u"No email"_s}
        << QStringList{{}, u"Sans téléphone +1"_s, {}, u"Sans téléphone"_s, u"Sans e-mail"_s};
    QTest::newRow("nothing but the name")
        << Client{.customerId = u"a"_s, .name = u"A"_s}
        << QStringList{u"No GPS"_s, u"No phone +1"_s, u"No GPS"_s, u"No phone"_s, u"No email"_s}
        << QStringList{u"Sans GPS"_s, u"Sans téléphone +1"_s, u"Sans GPS"_s, u"Sans téléphone"_s,
                       u"Sans e-mail"_s};
}

void TestClientsRules::shortTextsAndMarks() {
    QFETCH(Client, client);
    QFETCH(QStringList, english);
    QFETCH(QStringList, french);

    // Puts both results into one list in the order of the data columns, so a single comparison
    // covers all five texts. Changing the order here means changing every row.
    const auto texts = [&client](const AppLocalizations &catalogue) {
        const ClientBadgeLabels labels = clientBadgeLabels(client, catalogue);
        const ClientFieldMarks marks = clientFieldMarks(client, catalogue);
        return QStringList{labels.friction, labels.comfort, marks.gps, marks.phone, marks.email};
    };
    QCOMPARE(texts(*m_en), english);
    QCOMPARE(texts(*m_fr), french);
    // A badge has a short text exactly when it is shown.
    QCOMPARE(english.at(0).isEmpty(), getClientFrictionIssues(client).isEmpty());
    QCOMPARE(english.at(1).isEmpty(), getClientComfortIssues(client, *m_en).isEmpty());
}

void TestClientsRules::levelsInIndexOrder() {
    // Pins the numeric values, so inserting or reordering a level fails here.
    QCOMPARE(int(CompletionLevel::critical), 0);
    QCOMPARE(int(CompletionLevel::friction), 1);
    QCOMPARE(int(CompletionLevel::comfort), 2);
}

void TestClientsRules::customerId_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("id");

    const auto row = [](const char *label, const QString &name, const QString &id) {
        QTest::newRow(label) << name << id;
    };
    // The worked examples.
    row("Acme Corporation", u"Acme Corporation"_s, u"acme-corporation"_s);
    // An accented letter is dropped, not turned into its plain form: "Café" gives "caf".
    row("Café de la Gare", u"Café de la Gare"_s, u"caf-de-la-gare"_s);
    // The apostrophe goes without leaving a hyphen. Dropping the ampersand leaves two spaces,
    // which become one hyphen.
    row("L'Atelier & Co.", u"L'Atelier & Co."_s, u"latelier-co"_s);
    row("Hôtel Dupont", u"Hôtel Dupont"_s, u"htel-dupont"_s);
    row("SARL Le Petit-Déjeuner", u"SARL Le Petit-Déjeuner"_s, u"sarl-le-petit-djeuner"_s);
    row("Garage 24/7", u"Garage 24/7"_s, u"garage-247"_s);
    row("A - B", u"A - B"_s, u"a-b"_s);
    row("-- Test --", u"-- Test --"_s, u"test"_s);
    // Only a plain space becomes a hyphen; a tab is dropped and the words join.
    row("a tab between two words", u"Alpha\tBeta"_s, u"alphabeta"_s);
    // When no character survives, the ID is empty, so callers can get an empty result from a name
    // that isn't empty.
    row("!!!", u"!!!"_s, u""_s);

    // Around them.
    row("spaces before and after", u"   Acme Corporation  "_s, u"acme-corporation"_s);
    row("empty", u""_s, u""_s);
    row("blank", u" \t \n"_s, u""_s);
    row("already an ID", u"acme-corporation-2"_s, u"acme-corporation-2"_s);
    row("digits kept", u"Bar 1900"_s, u"bar-1900"_s);
    row("runs of spaces and hyphens", u"a   b---c - - d"_s, u"a-b-c-d"_s);
    // Dropping has to come before merging. "a -&- b" first becomes "a -- b", then "a-b"; merging
    // first would leave "a--b".
    row("hyphens brought together by dropped characters", u"a -&- b"_s, u"a-b"_s);
    row("non-breaking space dropped", u"Café\u00A0du\u00A0Port"_s, u"cafduport"_s);
    row("underscore and dot dropped", u"snake_case.name"_s, u"snakecasename"_s);
    // The space left after "cole" must not end up as a trailing hyphen.
    row("upper-case accents dropped", u"ÉCOLE ÀÉÎÕÜ"_s, u"cole"_s);
    // Lower-casing has to come before the filter, which would otherwise drop the capital and leave
    // "zmir".
    row("dotted capital I lower-cases to i", u"İzmir"_s, u"izmir"_s);
    row("Kelvin sign lower-cases to k", u"\u212Aelvin"_s, u"kelvin"_s);
    // These lower-case to full-width letters, still outside a to z, so only the plain "c" remains.
    row("full-width letters dropped", u"ＡＢ c"_s, u"c"_s);
    // Both halves of the pair are dropped, and the two spaces around it merge into one hyphen.
    row("surrogate pairs dropped", u"Bar 🍺 Tabac"_s, u"bar-tabac"_s);
    row("only hyphens", u"---"_s, u""_s);
}

void TestClientsRules::customerId() {
    QFETCH(QString, name);
    QFETCH(QString, id);
    QCOMPARE(generateCustomerId(name), id);
}

// Runs the tests with a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestClientsRules)
#include "tst_clients_rules.moc"
