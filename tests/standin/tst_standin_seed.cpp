// What the seeded data looks like to someone using the app: client names that
// the client form's duplicate check accepts, addresses and coordinates in the
// city a name speaks of, coordinates stored as their short decimal text,
// e-mail domains that keep every letter of the name, and a visit history that
// is thin on Sundays. One demo server serves all the checks that need one.
#include "standin_test_support.h"

#include "seed/seeder.h"
#include "storage/database.h"
#include "storage/identifiers.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QtTest>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;
using namespace zelk::standin;
using namespace zelk::standin::test;

namespace {

// The seed places clients within 0.05 degrees of their city.
constexpr double CityRadius = 0.05 + 1e-9;

// Digits after the decimal point of the shortest text that reads back as value.
int shortestDecimals(double value) {
    // The shortest text that reads back as the same double shows the digits really needed: 48.85
    // gives "48.85", while a value with rounding noise gives a long tail.
    const QString text = QString::number(value, 'g', QLocale::FloatingPointShortest);
    // A small value such as 0.00001 is written "1e-05", where the characters after a point no
    // longer count decimals. 99 is above the limit a caller sets, so such a value fails.
    if (text.contains(u'e'))
        return 99;
    const qsizetype point = text.indexOf(u'.');
    return point < 0 ? 0 : int(text.size() - point - 1);
}

// Returns null when no city fits. The result points into the list that cities() gives, so it can
// be used only while that list lives.
const seednames::City *cityOfAddress(const QString &address) {
    const QString lastLine = address.section(u'\n', -1);
    for (const seednames::City &city : seednames::cities()) {
        // The whole last line has to equal postcode, one space and name, so a country line after
        // it or a trailing space would leave the address without a city.
        if (lastLine == city.postcode + u" "_s + city.name)
            return &city;
    }
    return nullptr;
}

} // namespace

// The demo server is started once, before the first test, and the tests that use it only read from
// it. A test that changes data here would alter what later ones see, such as the counts of
// coordinates and e-mails.
class TestStandinSeed : public QObject {
    Q_OBJECT

private:
    StandinFixture *m_demo = nullptr;

private Q_SLOTS:
    void initTestCase() {
        m_demo = new StandinFixture(SeedMode::Demo);
        QVERIFY(m_demo->start());
        QVERIFY(!m_demo->pairDevice().isEmpty());
    }
    void cleanupTestCase() {
        delete m_demo;
        m_demo = nullptr;
    }

    void generatedClientNamesAreUnique_data() {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QStringList>("cities");
        QStringList names, cities;
        const QList<seednames::ClientIdentity> large = seededClients(SeedMode::Large);
        const SeedSizes sizes = seedSizes(SeedMode::Large);
        // Without this check a list that left out the deleted clients would still pass as unique.
        QCOMPARE(large.size(), sizes.clients + sizes.deletedClients);
        for (const seednames::ClientIdentity &client : large) {
            names.append(client.name);
            cities.append(client.city.name);
        }
        QTest::newRow("large seed, clients in the bin included") << names << cities;
        // The row already holds its own copies of both lists, so clearing them for the next row
        // doesn't touch it.
        names.clear();
        cities.clear();
        // More than every combination of kind, surname and city.
        for (int i = 0; i < 50000; ++i) {
            const seednames::ClientIdentity client = seednames::clientIdentity(i, false);
            names.append(client.name);
            cities.append(client.city.name);
        }
        QTest::newRow("fifty thousand") << names << cities;
    }
    void generatedClientNamesAreUnique() {
        QFETCH(QStringList, names);
        QFETCH(QStringList, cities);
        // The client form refuses a name whose derived customer ID another client holds.
        QSet<QString> ids;
        // The two lists run in parallel: cities[i] belongs to names[i]. Comparing IDs is stricter
        // than comparing names, as two different names may give the same ID.
        for (qsizetype i = 0; i < names.size(); ++i) {
            const QString id = customerIdFromName(names[i]);
            QVERIFY2(!id.isEmpty(), qPrintable(names[i]));
            QVERIFY2(!ids.contains(id), qPrintable(names[i] + u" gives the ID of an earlier name"_s));
            ids.insert(id);
            // The space in front means the city has to follow another word, so a name that begins
            // with its city fails.
            QVERIFY2(names[i].contains(u" "_s + cities[i]), qPrintable(names[i] + u" is in "_s + cities[i]));
        }
    }

    void demoClientsLiveInTheCityTheirNameSays() {
        int named = 0;
        for (const QJsonValue &value : m_demo->clients()) {
            const QJsonObject client = value.toObject();
            const QString name = client.value(u"name"_s).toString();
            // Only an explicit JSON null is skipped. A missing key is undefined, not null, so it
            // goes on as an empty address and fails the city check.
            if (client.value(u"address"_s).isNull())
                continue;
            const seednames::City *city = cityOfAddress(client.value(u"address"_s).toString());
            QVERIFY2(city, qPrintable(client.value(u"address"_s).toString()));
            for (const seednames::City &other : seednames::cities()) {
                // Splitting at spaces and apostrophes compares whole words: "d'Orsay" yields
                // "Orsay", but "Parisien" doesn't count as "Paris". Hyphenated names stay in one
                // piece.
                static const QRegularExpression separators(u"[ ']"_s);
                if (name.split(separators).contains(other.name)) {
                    QVERIFY2(city->name == other.name, qPrintable(name + u" is in "_s + city->name));
                    ++named;
                }
            }
            // Clients without coordinates are passed over. The extra 1e-9 in CityRadius lets a
            // client placed exactly 0.05 degrees away pass despite rounding in the subtraction.
            if (client.value(u"latitude"_s).isDouble())
                QVERIFY2(std::abs(client.value(u"latitude"_s).toDouble() - city->latitude) <= CityRadius,
                         qPrintable(name));
            if (client.value(u"longitude"_s).isDouble())
                QVERIFY2(std::abs(client.value(u"longitude"_s).toDouble() - city->longitude) <= CityRadius,
                         qPrintable(name));
        }
        // Fails if no client name held a city, in which case the comparison above would never have
        // run.
        QVERIFY(named > 0);
    }

    void demoCoordinatesAreShortDecimals() {
        // In storage, as doubles.
        QSqlQuery q = m_demo->db().run(u"SELECT name, latitude, longitude FROM clients"_s);
        int coordinates = 0;
        while (q.next()) {
            for (int column : {1, 2}) {
                // A null would read as 0.0, pass as a number with no decimals and raise the count
                // that is compared with the export below.
                if (q.value(column).isNull())
                    continue;
                ++coordinates;
                const double value = q.value(column).toDouble();
                QVERIFY2(shortestDecimals(value) <= 5,
                         qPrintable(q.value(0).toString() + u": "_s +
                                    QString::number(value, 'g', QLocale::FloatingPointShortest)));
            }
        }
        QVERIFY(coordinates > 40);
        // In the answer, as the server writes them.
        static const QRegularExpression member(u"\"(latitude|longitude)\":([^,}]+)"_s);
        // The raw text is searched because parsing the JSON would turn the numbers into doubles
        // and hide how many digits were written.
        const QString body = QString::fromUtf8(m_demo->get("/clients/export").body);
        int written = 0;
        for (const QRegularExpressionMatch &match : member.globalMatch(body)) {
            const QString text = match.captured(2);
            if (text == u"null"_s)
                continue;
            ++written;
            static const QRegularExpression shortDecimal(u"^-?[0-9]+(\\.[0-9]{1,5})?$"_s);
            QVERIFY2(shortDecimal.match(text).hasMatch(), qPrintable(text));
        }
        // The query has no filter, so the export must write each stored coordinate, whichever
        // client it belongs to.
        QCOMPARE(written, coordinates);
    }

    void slugRule_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("slug");
        QTest::newRow("accents") << u"Café de la Gare"_s << u"cafe-de-la-gare"_s;
        QTest::newRow("grave and cedilla") << u"Crème à la Française"_s << u"creme-a-la-francaise"_s;
        QTest::newRow("capital accents") << u"ÉCOLE ÎLE ÀÇÈ"_s << u"ecole-ile-ace"_s;
        QTest::newRow("diaeresis and circumflex")
            << u"Noël Hôtel Aïe Naïve Ûne"_s << u"noel-hotel-aie-naive-une"_s;
        QTest::newRow("ligatures") << u"Œuvre du Sœur Cæsar"_s << u"oeuvre-du-soeur-caesar"_s;
        QTest::newRow("other letters") << u"Straße Ørsted Łódź"_s << u"strasse-orsted-lodz"_s;
        // A run of other characters becomes one hyphen, so " & " gives a single one, and the final
        // dot leaves none behind.
        QTest::newRow("apostrophe") << u"L'Atelier & Co."_s << u"l-atelier-co"_s;
        QTest::newRow("typographic apostrophe") << u"L’Orée du Bois"_s << u"l-oree-du-bois"_s;
        QTest::newRow("hyphen kept once") << u"Auto-École - Saint-Étienne"_s << u"auto-ecole-saint-etienne"_s;
        QTest::newRow("spaces folded and trimmed") << u"  Hall   B  "_s << u"hall-b"_s;
        QTest::newRow("slash") << u"Garage 24/7"_s << u"garage-24-7"_s;
        QTest::newRow("digits") << u"Étage 2"_s << u"etage-2"_s;
        QTest::newRow("nothing left") << u"!!!"_s << u""_s;
        QTest::newRow("empty") << u""_s << u""_s;
    }
    void slugRule() {
        QFETCH(QString, text);
        QFETCH(QString, slug);
        QCOMPARE(slugify(text), slug);
    }

    void emailDomainLabelRule_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("label");
        QTest::newRow("accents kept as letters") << u"Café de la Gare"_s << u"cafe-de-la-gare"_s;
        QTest::newRow("apostrophe") << u"L'Atelier & Co."_s << u"l-atelier-co"_s;
        // "boulangerie-" has 12 characters, so five make 60 and only "mar" fits before 63, the
        // longest label DNS allows.
        QTest::newRow("cut at 63 characters") << QString(u"Boulangerie "_s.repeated(5) + u"Martin"_s)
                                              << QString(u"boulangerie-"_s.repeated(5) + u"mar"_s);
        // 62 letters and the hyphen make 63, so the cut would end on the hyphen; it is dropped and
        // 62 characters remain.
        QTest::newRow("no hyphen left at the cut")
            << QString(QString(62, u'a') + u" bcd"_s) << QString(62, u'a');
        // Unlike slugify, which returns an empty text here, the label falls back to a fixed word
        // so that the domain is never left without one.
        QTest::newRow("nothing left") << u"!!!"_s << u"client"_s;
    }
    void emailDomainLabelRule() {
        QFETCH(QString, name);
        QFETCH(QString, label);
        QCOMPARE(emailDomainLabel(name), label);
        QVERIFY(label.size() <= 63);
    }

    void demoEmailDomainsKeepEveryLetter() {
        // The ID used for the lookup has lost the "é", while the domain keeps it as "e": the two
        // follow different rules.
        QCOMPARE(m_demo->client(u"caf-de-la-gare"_s).value(u"email"_s).toString(),
                 u"contact@cafe-de-la-gare.fr"_s);
        static const QRegularExpression address(u"^contact@([a-z0-9]+(?:-[a-z0-9]+)*)\\.fr$"_s);
        int emails = 0;
        for (const QJsonValue &value : m_demo->clients()) {
            const QString name = value.toObject().value(u"name"_s).toString();
            const QString email = value.toObject().value(u"email"_s).toString();
            if (email.isEmpty())
                continue;
            ++emails;
            const QRegularExpressionMatch match = address.match(email);
            QVERIFY2(match.hasMatch(), qPrintable(email));
            // Each letter and digit of the name is one of the domain.
            const auto alphanumerics = [](const QString &text) {
                // Accented letters count as one on both sides. A ligature such as "œ" would count
                // as one in the name and two in the domain, and a label cut at 63 would come up
                // short, so the equality needs seeded names with neither.
                return std::count_if(text.begin(), text.end(), [](QChar c) { return c.isLetterOrNumber(); });
            };
            QVERIFY2(alphanumerics(match.captured(1)) == alphanumerics(name),
                     qPrintable(name + u" "_s + email));
        }
        QVERIFY(emails > 30);
    }

    void fewerVisitsOnSundays() {
        QHash<int, int> perDay;
        QSqlQuery q = m_demo->db().run(u"SELECT visit_date FROM visits"_s);
        // Only the yyyy-MM-dd part is parsed. An unreadable date has day of week 0, while real
        // days run from 1 for Monday to 7 for Sunday.
        while (q.next())
            ++perDay[QDate::fromString(q.value(0).toString().left(10), Qt::ISODate).dayOfWeek()];
        QVERIFY(!perDay.contains(0)); // every date was read
        int weekdays = 0;
        for (int day = Qt::Monday; day <= Qt::Friday; ++day)
            weekdays += perDay.value(day);
        const int sundays = perDay.value(Qt::Sunday);
        // Sundays must stay below a third of the average weekday. With 500 weekday visits the
        // average is 100, so 33 Sunday visits pass (99 < 100) and 34 fail. No visits at all fails
        // too, as 0 < 0 is false.
        QVERIFY2(sundays * 3 < weekdays / 5,
                 qPrintable(u"%1 visits on Sundays, %2 on weekdays"_s.arg(sundays).arg(weekdays)));
    }
};

QTEST_MAIN(TestStandinSeed)
#include "tst_standin_seed.moc"
