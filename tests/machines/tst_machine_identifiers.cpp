// Temporary serials, the type part taken from a machine type identifier, and base serials:
// every worked example and edge case of the serial forms.

#include "utils/id_generator.h"

#include <QtTest>

using namespace Qt::StringLiterals;

// Compares the results of generateMachineUid, slugifyForUid, baseSerial and isTemporarySerial with
// tables of exact texts. Qt Test runs a function ending in _data first, then the slot of the same
// name once per row of that table. The slot reads its values with QFETCH, so column names and
// types must agree within a pair, and a row's values must follow the order of its columns. The
// class holds no data, so rows don't depend on one another.
class TestMachineIdentifiers : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void temporarySerial_data();
    void temporarySerial();
    void typePart_data();
    void typePart();
    void baseSerialOf_data();
    void baseSerialOf();
    void temporaryForm_data();
    void temporaryForm();
};

void TestMachineIdentifiers::temporarySerial_data() {
    QTest::addColumn<bool>("hasLocation");
    QTest::addColumn<QString>("siteLocation");
    QTest::addColumn<QString>("typeSlug");
    QTest::addColumn<QString>("expected");

    // Sets hasLocation to true for its rows; the row for an absent location is therefore written
    // out by hand.
    const auto row = [](const char *name, const QString &location, const QString &type,
                        const QString &expected) {
        QTest::newRow(name) << true << location << type << expected;
    };
    QTest::newRow("no location") << false << QString() << u"mt-default"_s
                                 << u"uid:mt-default:generic:default"_s;
    row("empty location", u""_s, u"mt-default"_s, u"uid:mt-default:generic:default"_s);
    row("placeholder: two pieces", u"site:default"_s, u"mt-default"_s, u"uid:mt-default:generic:default"_s);
    row("one piece: its site- removed", u"site-hall"_s, u"mt-default"_s, u"uid:mt-default:generic:hall"_s);
    row("one piece without site-", u"lobby"_s, u"mt-default"_s, u"uid:mt-default:generic:lobby"_s);
    row("three pieces: client and location", u"site:C001:hall"_s, u"mt-default"_s,
        u"uid:mt-default:C001:hall"_s);
    // Splitting at the colons gives site, C001, floor and 2: the second piece is the client, and
    // those from the third on are joined, giving floor-2.
    row("four pieces: the rest joined with -", u"site:C001:floor:2"_s, u"mt-default"_s,
        u"uid:mt-default:C001:floor-2"_s);
    row("type part of MT-Espresso 2.0", u"site:C001:hall"_s, u"mt-espresso-20"_s,
        u"uid:mt-espresso-20:C001:hall"_s);
    // The empty second piece is kept and not replaced by "default", so the serial ends in a colon.
    row("two pieces, the second empty", u"site:"_s, u"mt-default"_s, u"uid:mt-default:generic:"_s);
    // With a single piece, "site-" is removed wherever it first occurs, not just as a prefix.
    row("one piece: an inner site- removed", u"warehouse-site-a"_s, u"mt-default"_s,
        u"uid:mt-default:generic:warehouse-a"_s);
    row("one piece: only the first site- removed", u"site-site-x"_s, u"mt-default"_s,
        u"uid:mt-default:generic:site-x"_s);
    row("empty second piece: empty client", u"site::hall"_s, u"mt-default"_s, u"uid:mt-default::hall"_s);
    // Two colons make three empty pieces, so client and location are both empty and just their
    // separators remain.
    row("empty pieces count", u"::"_s, u"mt-default"_s, u"uid:mt-default::"_s);
    row("two pieces whatever the first", u"acme:hall"_s, u"mt-default"_s, u"uid:mt-default:generic:hall"_s);
    row("case kept", u"site:C001:Grand Hall"_s, u"mt-default"_s, u"uid:mt-default:C001:Grand Hall"_s);
    // The slug goes in exactly as given: capitals, space and dot survive, so a caller wanting the
    // short form has to apply slugifyForUid first.
    row("type slug unchanged", u"lobby"_s, u"MT X.1"_s, u"uid:MT X.1:generic:lobby"_s);
    row("empty type slug", u"lobby"_s, u""_s, u"uid::generic:lobby"_s);
}

void TestMachineIdentifiers::temporarySerial() {
    QFETCH(bool, hasLocation);
    QFETCH(QString, siteLocation);
    QFETCH(QString, typeSlug);
    QFETCH(QString, expected);
    // The flag keeps an absent location apart from an empty one, a difference the siteLocation
    // text alone could not express.
    const std::optional<QString> location = hasLocation ? std::optional(siteLocation) : std::nullopt;
    QCOMPARE(generateMachineUid(location, typeSlug), expected);
}

void TestMachineIdentifiers::typePart_data() {
    QTest::addColumn<QString>("typeId");
    QTest::addColumn<QString>("expected");
    // Traced: "mt-espresso 2.0" after lower-casing, "mt-espresso-2.0" after the space,
    // "mt-espresso-20" without the dot.
    QTest::newRow("lower case, space to -, dots removed") << u"MT-Espresso 2.0"_s << u"mt-espresso-20"_s;
    QTest::newRow("every dot removed, colon kept") << u"a.b.c:d"_s << u"abc:d"_s;
    QTest::newRow("slash kept") << u"MT/Grinder"_s << u"mt/grinder"_s;
    // Spaces are replaced one by one, with no trimming or merging, so the double space becomes two
    // dashes.
    QTest::newRow("every space") << u" two  spaces "_s << u"-two--spaces-"_s;
    QTest::newRow("other characters kept") << u"Café_Crème!"_s << u"café_crème!"_s;
    QTest::newRow("tab is not a space") << u"a\tb"_s << u"a\tb"_s;
    QTest::newRow("empty") << u""_s << u""_s;
}

void TestMachineIdentifiers::typePart() {
    QFETCH(QString, typeId);
    QFETCH(QString, expected);
    QCOMPARE(slugifyForUid(typeId), expected);
}

void TestMachineIdentifiers::baseSerialOf_data() {
    QTest::addColumn<QString>("serial");
    QTest::addColumn<QString>("expected");
    QTest::newRow("duplicate") << u"SN-1234:2"_s << u"SN-1234"_s;
    QTest::newRow("up to the last colon") << u"A:B:C"_s << u"A:B"_s;
    QTest::newRow("no colon: itself") << u"SN-1234"_s << u"SN-1234"_s;
    // A colon at position 0 still counts as found, so the result is the empty text before it, not
    // the whole serial.
    QTest::newRow("leading colon: empty") << u":x"_s << u""_s;
    QTest::newRow("trailing colon") << u"SN-1:"_s << u"SN-1"_s;
    QTest::newRow("empty") << u""_s << u""_s;
}

void TestMachineIdentifiers::baseSerialOf() {
    QFETCH(QString, serial);
    QFETCH(QString, expected);
    QCOMPARE(baseSerial(serial), expected);
}

void TestMachineIdentifiers::temporaryForm_data() {
    QTest::addColumn<QString>("serial");
    QTest::addColumn<bool>("temporary");
    QTest::newRow("generated") << u"uid:mt-default:generic:default"_s << true;
    // The four characters "uid:" are enough; nothing has to follow them.
    QTest::newRow("uid: alone") << u"uid:"_s << true;
    QTest::newRow("uid without colon") << u"uid"_s << false;
    QTest::newRow("empty") << QString() << false;
    QTest::newRow("last character differs") << u"uid;x"_s << false;
    QTest::newRow("upper case") << u"UID:x"_s << false;
    QTest::newRow("not at the start") << u"x-uid:1"_s << false;
    QTest::newRow("real") << u"SN-001234"_s << false;
}

void TestMachineIdentifiers::temporaryForm() {
    QFETCH(QString, serial);
    QFETCH(bool, temporary);
    QCOMPARE(isTemporarySerial(serial), temporary);
}

// Runs the tests with a QCoreApplication and no GUI. The .moc file is included below because the
// Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestMachineIdentifiers)
#include "tst_machine_identifiers.moc"
