// The data-quality rules of a machine and the entries of its badge row: serial forms, the
// orphan rules against the reference sets, missing and placeholder values, the has-badges
// test, the counts and texts of the three levels in English and French, and the duplicates
// entry found through the context built once per load; the badges' short texts and the marks
// of a form's fields, read from the same problems.

#include "features/machines/widgets/machine_completion_rules.h"
#include "l10n/app_localizations.h"
#include "machine_test_text.h"

#include <QtTest>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

using Texts = QSet<QString>;

// The same characters in storage of their own: the sets compare texts, never where they lie.
QString copyOf(const QString &text) {
    // The pointer-and-length constructor copies the characters into a new buffer. Returning the
    // argument itself would share its data, since QString copies are implicitly shared, and the
    // rows about separate storage would then compare a text with itself.
    return QString(text.constData(), text.size());
}

// A QSet iterates in no fixed order, and the order may change from run to run. Sets are therefore
// compared as sorted lists, which also print readably when a comparison fails.
QStringList sorted(const Texts &texts) {
    QStringList list(texts.begin(), texts.end());
    list.sort();
    return list;
}

// A machine with a real serial, an active client, type and location: no badge at all.
Machine complete() {
    // Client, type name and location are each held by the active sets below, so a row that changes
    // one field can put every resulting badge down to that change. If a value here changes, the
    // sets must change with it. The type identifier is in none of the sets.
    return Machine{.serialNumber = u"SN-1"_s,
                   .customerId = u"C1"_s,
                   .machineTypeId = u"mt-alpha"_s,
                   .machineTypeName = u"Alpha"_s,
                   .siteLocation = u"site:C1:hall"_s};
}

// The change is applied to a fresh machine that is returned by value, so rows share nothing.
// Because the lambda runs before the function returns, it may capture the caller's locals by
// reference.
template <typename Change> Machine completeWith(Change change) {
    Machine machine = complete();
    change(machine);
    return machine;
}

// The rows rely on what is absent here as much as on what is present: C9 stands for a client that
// is no longer active. Adding it would turn the expected "Client deleted" entries into failures.
const Texts activeClients{u"C1"_s, u"C2"_s};
// These are type names, not identifiers, because the orphan rule compares names. "Gone" and the
// placeholder "type:default" are left out on purpose: the first must count as deleted, the second
// as missing.
const Texts activeTypes{u"Alpha"_s, u"Beta"_s};
// The location "site:C1:attic" must stay out, since rows use it as a deleted location. The
// placeholder "site:default" is absent too, so a row that is not orphaned with it proves an
// exception in the rule rather than a match in the set.
const Texts activeLocations{u"site:C1:hall"_s, u"site:kitchen"_s};

// The fleet passed in is what the duplicates entry searches; the three sets and the name map stay
// the same for every caller. The map has names for C1 and C2 only, so a duplicate owned by C9
// falls back to its customer ID.
MachineBadgeContext contextFor(const std::vector<Machine> &machines = {}) {
    return MachineBadgeContext(activeClients, activeTypes, activeLocations,
                               {{u"C1"_s, u"Acme Corp"_s}, {u"C2"_s, u"Beta SA"_s}}, machines);
}

} // namespace

// QtTest runs the private slots in declaration order and calls a slot ending in _data first to
// fill the rows of the test it is named after. The early tests call each rule directly with plain
// sets. The later ones go through a MachineBadgeContext and check that entries, counts, labels and
// marks agree with those rules. The data slots must keep their exact names, or the tests would run
// without rows.
class TestMachinesRules : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void serialIssue_data();
    void serialIssue();
    void orphanedClient_data();
    void orphanedClient();
    void orphanedType_data();
    void orphanedType();
    void orphanedLocation_data();
    void orphanedLocation();
    void missingValues_data();
    void missingValues();
    void entries_data();
    void entries();
    void duplicates_data();
    void duplicates();
    void contextOfAnEmptyFleet();
    void shortTextsAndMarks_data();
    void shortTextsAndMarks();
    void referenceSetsFromRecords();
    void enumerationIndices();

private:
    // Both catalogues are loaded once and then only read, so the order of the tests does not
    // affect them. Each one is held for the whole run because the tests pass it by reference.
    std::unique_ptr<AppLocalizations> m_en;
    std::unique_ptr<AppLocalizations> m_fr;
};

// QtTest calls this slot once, before the first test. Later tests dereference both pointers
// without a check, so a catalogue they need has to be loaded here.
void TestMachinesRules::initTestCase() {
    m_en = AppLocalizations::load(QLocale(u"en"_s));
    m_fr = AppLocalizations::load(QLocale(u"fr"_s));
}

// The rows fix the precedence of the two forms. "uid:ABC:X" contains colons, yet its prefix makes
// it temporary, so the prefix is tested before the colon. The prefix is case-sensitive: "UID:x"
// fails it and falls through to the colon test, which makes it a duplicate. Without a colon, as in
// "uid", there is no issue.
void TestMachinesRules::serialIssue_data() {
    QTest::addColumn<QString>("serial");
    QTest::addColumn<SerialIssue>("issue");
    QTest::newRow("temporary, though colons follow") << u"uid:ABC:X"_s << SerialIssue::temporary;
    QTest::newRow("uid: alone is temporary") << u"uid:"_s << SerialIssue::temporary;
    QTest::newRow("generated") << u"uid:mt-default:generic:default"_s << SerialIssue::temporary;
    QTest::newRow("duplicate") << u"SN-1:2"_s << SerialIssue::duplicate;
    QTest::newRow("leading colon is a duplicate") << u":x"_s << SerialIssue::duplicate;
    QTest::newRow("UID: in upper case is a duplicate") << u"UID:x"_s << SerialIssue::duplicate;
    QTest::newRow("uid without colon is real") << u"uid"_s << SerialIssue::none;
    QTest::newRow("real") << u"SN-1"_s << SerialIssue::none;
    QTest::newRow("empty") << u""_s << SerialIssue::none;
}

void TestMachinesRules::serialIssue() {
    QFETCH(QString, serial);
    QFETCH(SerialIssue, issue);
    QCOMPARE(getSerialIssue(serial), issue);
}

// The rule is an exact lookup with two exceptions: a machine without a client, absent or empty, is
// not orphaned, and an empty reference set turns the rule off.
void TestMachinesRules::orphanedClient_data() {
    QTest::addColumn<Machine>("machine");
    QTest::addColumn<Texts>("active");
    QTest::addColumn<bool>("orphaned");
    QTest::newRow("active") << complete() << activeClients << false;
    QTest::newRow("no longer active")
        << completeWith([](Machine &m) { m.customerId = u"C9"_s; }) << activeClients << true;
    QTest::newRow("no client") << completeWith([](Machine &m) { m.customerId.reset(); }) << activeClients
                               << false;
    QTest::newRow("empty client") << completeWith([](Machine &m) { m.customerId = u""_s; }) << activeClients
                                  << false;
    // An empty set gives no evidence that a client was deleted. With the same C9 the row above
    // gives true against a filled set; without this exception a fleet whose clients are not loaded
    // would be flagged throughout.
    QTest::newRow("empty set: never orphaned")
        << completeWith([](Machine &m) { m.customerId = u"C9"_s; }) << Texts() << false;
    QTest::newRow("case-sensitive") << completeWith([](Machine &m) { m.customerId = u"c1"_s; })
                                    << activeClients << true;
    QTest::newRow("no trimming") << completeWith([](Machine &m) { m.customerId = u"C1 "_s; }) << activeClients
                                 << true;
    // "C" is the beginning of both active identifiers, so a lookup by prefix or by part of the
    // text would wrongly find it.
    QTest::newRow("no prefix") << completeWith([](Machine &m) { m.customerId = u"C"_s; }) << activeClients
                               << true;
    QTest::newRow("an equal text in storage of its own")
        << completeWith([](Machine &m) { m.customerId = copyOf(u"C2"_s); }) << activeClients << false;
    // This is the reverse of the row above: here the set owns the separate buffer and the machine
    // holds the literal. Together they exclude a lookup that compares addresses on either side.
    QTest::newRow("the set's text in storage of its own") << complete() << Texts{copyOf(u"C1"_s)} << false;
}

void TestMachinesRules::orphanedClient() {
    QFETCH(Machine, machine);
    QFETCH(Texts, active);
    QFETCH(bool, orphaned);
    QCOMPARE(hasMachineOrphanedClient(machine, active), orphaned);
}

void TestMachinesRules::orphanedType_data() {
    QTest::addColumn<Machine>("machine");
    QTest::addColumn<Texts>("active");
    QTest::addColumn<bool>("orphaned");
    // The optional parameter lets one helper set a name, an empty name or no name at all. The
    // three cases have to be told apart, since the absent and the empty name must both be accepted
    // as not orphaned.
    const auto named = [](const std::optional<QString> &name) {
        return completeWith([&](Machine &m) { m.machineTypeName = name; });
    };
    QTest::newRow("active") << complete() << activeTypes << false;
    QTest::newRow("renamed type: name no longer active") << named(u"Alpha 2"_s) << activeTypes << true;
    QTest::newRow("no name") << named(std::nullopt) << activeTypes << false;
    QTest::newRow("empty name") << named(u""_s) << activeTypes << false;
    // The placeholder is not in the active set, so a plain lookup would call it orphaned. It has
    // to be excepted because it already counts as a missing type, and one field must not produce
    // both entries.
    QTest::newRow("placeholder") << named(u"type:default"_s) << activeTypes << false;
    QTest::newRow("empty set") << named(u"Gone"_s) << Texts() << false;
    // The set holds the machine's identifier "Alpha" and also "mt-alpha", the identifier of the
    // unchanged machine. Only the name "Gone" is absent, so a rule that looked at the identifier
    // would give false here.
    QTest::newRow("the identifier is not tested") << completeWith([](Machine &m) {
        m.machineTypeId = u"Alpha"_s;
        m.machineTypeName = u"Gone"_s;
    }) << Texts{u"Alpha"_s, u"mt-alpha"_s} << true;
    QTest::newRow("case-sensitive") << named(u"alpha"_s) << activeTypes << true;
    // "Cafe" differs from the name in its accent and "café" in its case. Neither may match, so the
    // comparison folds neither accents nor case.
    QTest::newRow("accents are not folded") << named(u"Café"_s) << Texts{u"Cafe"_s, u"café"_s} << true;
    QTest::newRow("accented name held")
        << named(copyOf(u"Café"_s)) << Texts{u"Café"_s, u"\U0001F600"_s} << false;
    // This character takes two UTF-16 code units, a surrogate pair, in a QString. The row checks
    // that such a name is found whole, next to another entry with a character beyond ASCII.
    QTest::newRow("beyond the basic plane")
        << named(u"\U0001F600"_s) << Texts{u"Café"_s, u"\U0001F600"_s} << false;
}

void TestMachinesRules::orphanedType() {
    QFETCH(Machine, machine);
    QFETCH(Texts, active);
    QFETCH(bool, orphaned);
    QCOMPARE(hasMachineOrphanedType(machine, active), orphaned);
}

void TestMachinesRules::orphanedLocation_data() {
    QTest::addColumn<Machine>("machine");
    QTest::addColumn<Texts>("active");
    QTest::addColumn<bool>("orphaned");
    // As with the type names, the optional covers a slug, an empty slug and none. Every other
    // field stays valid, although this rule reads the location alone.
    const auto at = [](const std::optional<QString> &slug) {
        return completeWith([&](Machine &m) { m.siteLocation = slug; });
    };
    QTest::newRow("active") << complete() << activeLocations << false;
    QTest::newRow("generic active") << at(u"site:kitchen"_s) << activeLocations << false;
    QTest::newRow("deleted location") << at(u"site:C1:attic"_s) << activeLocations << true;
    QTest::newRow("no location") << at(std::nullopt) << activeLocations << false;
    QTest::newRow("empty location") << at(u""_s) << activeLocations << false;
    QTest::newRow("placeholder, though not among the active slugs")
        << at(u"site:default"_s) << activeLocations << false;
    QTest::newRow("empty set") << at(u"site:C1:attic"_s) << Texts() << false;
    // A trailing space makes a different slug, and the next row drops the last letter instead. One
    // character more or less is enough to be orphaned, so the rule neither trims nor matches by
    // prefix.
    QTest::newRow("a longer slug") << at(u"site:kitchen "_s) << activeLocations << true;
    QTest::newRow("a shorter slug") << at(u"site:kitche"_s) << activeLocations << true;
    QTest::newRow("held, in storage of its own") << at(copyOf(u"site:kitchen"_s)) << activeLocations << false;
}

void TestMachinesRules::orphanedLocation() {
    QFETCH(Machine, machine);
    QFETCH(Texts, active);
    QFETCH(bool, orphaned);
    QCOMPARE(hasMachineOrphanedLocation(machine, active), orphaned);
}

// Absent, empty and placeholder values are three forms of the same problem and must give the same
// answer. A value that is set but unknown is a different problem, which the orphan rules handle.
void TestMachinesRules::missingValues_data() {
    QTest::addColumn<Machine>("machine");
    QTest::addColumn<bool>("locationMissing");
    QTest::addColumn<bool>("typeMissing");
    QTest::newRow("complete") << complete() << false << false;
    QTest::newRow("location absent") << completeWith([](Machine &m) { m.siteLocation.reset(); }) << true
                                     << false;
    QTest::newRow("location empty") << completeWith([](Machine &m) { m.siteLocation = u""_s; }) << true
                                    << false;
    QTest::newRow("location placeholder")
        << completeWith([](Machine &m) { m.siteLocation = u"site:default"_s; }) << true << false;
    // The placeholder is recognised by exact case. "Site:Default" therefore counts as an ordinary
    // location here, and only a reference set could show that it is unknown.
    QTest::newRow("location placeholder in other case is a location")
        << completeWith([](Machine &m) { m.siteLocation = u"Site:Default"_s; }) << false << false;
    QTest::newRow("deleted location is not missing")
        << completeWith([](Machine &m) { m.siteLocation = u"site:gone"_s; }) << false << false;
    // The identifier "mt-alpha" is still set, but the name alone decides whether the type is
    // missing. A machine with an identifier and no name thus gets the comfort entry.
    QTest::newRow("type id set, name absent")
        << completeWith([](Machine &m) { m.machineTypeName.reset(); }) << false << true;
    QTest::newRow("type name empty") << completeWith([](Machine &m) { m.machineTypeName = u""_s; }) << false
                                     << true;
    QTest::newRow("type placeholder")
        << completeWith([](Machine &m) { m.machineTypeName = u"type:default"_s; }) << false << true;
    // A single space is not empty and not the placeholder, so it counts as a name. Trimming before
    // the test would change this result.
    QTest::newRow("a blank type name is a name")
        << completeWith([](Machine &m) { m.machineTypeName = u" "_s; }) << false << false;
}

// The two issue functions take no reference sets, so they can report missing values only. The
// closing checks then run the orphan rules against two filled sets that lack the value. The rule
// is switched on there, and its false result must come from the value being missing.
void TestMachinesRules::missingValues() {
    QFETCH(Machine, machine);
    QFETCH(bool, locationMissing);
    QFETCH(bool, typeMissing);
    QCOMPARE(getMachineFrictionIssues(machine, *m_en),
             locationMissing ? QStringList{u"Location missing"_s} : QStringList());
    QCOMPARE(getMachineFrictionIssues(machine, *m_fr),
             locationMissing ? QStringList{u"Emplacement manquant"_s} : QStringList());
    QCOMPARE(getMachineComfortIssues(machine, *m_en),
             typeMissing ? QStringList{u"Type missing"_s} : QStringList());
    QCOMPARE(getMachineComfortIssues(machine, *m_fr),
             typeMissing ? QStringList{u"Type manquant"_s} : QStringList());
    // A missing or placeholder value and an orphaned one exclude each other, whatever the sets.
    if (locationMissing) {
        QVERIFY(!hasMachineOrphanedLocation(machine, activeLocations));
        QVERIFY(!hasMachineOrphanedLocation(machine, Texts{u"other"_s}));
    }
    if (typeMissing) {
        QVERIFY(!hasMachineOrphanedType(machine, activeTypes));
        QVERIFY(!hasMachineOrphanedType(machine, Texts{u"other"_s}));
    }
}

void TestMachinesRules::entries_data() {
    QTest::addColumn<Machine>("machine");
    QTest::addColumn<QStringList>("critical"); // English entries
    QTest::addColumn<QStringList>("friction");
    QTest::addColumn<QStringList>("comfort");
    QTest::addColumn<QStringList>("frenchCritical");
    QTest::addColumn<QStringList>("frenchFriction");
    QTest::addColumn<QStringList>("frenchComfort");

    QTest::newRow("complete: nothing") << complete() << QStringList() << QStringList() << QStringList()
                                       << QStringList() << QStringList() << QStringList();
    // This row has one problem at each level: the serial is critical, the location friction and
    // the type comfort. It shows that the levels are filled independently of each other.
    QTest::newRow("temporary serial, no location, deleted type")
        << completeWith([](Machine &m) {
               m.serialNumber = u"uid:mt-default:generic:default"_s;
               m.siteLocation.reset();
               m.machineTypeName = u"Gone"_s;
           })
        << QStringList{u"Apply actual serial number"_s} << QStringList{u"Location missing"_s}
        << QStringList{u"Type deleted"_s} << QStringList{u"Appliquer le vrai n° de série"_s}
        << QStringList{u"Emplacement manquant"_s} << QStringList{u"Type supprimé"_s};
    // Two problems of one level are listed separately, serial before client. The lists are
    // compared with their order, so swapping the two checks in the rules would fail this row.
    QTest::newRow("temporary serial and deleted client: critical 2")
        << completeWith([](Machine &m) {
               m.serialNumber = u"uid:x"_s;
               m.customerId = u"C9"_s;
           })
        << QStringList{u"Apply actual serial number"_s, u"Client deleted"_s} << QStringList() << QStringList()
        << QStringList{u"Appliquer le vrai n° de série"_s, u"Client supprimé"_s} << QStringList()
        << QStringList();
    QTest::newRow("deleted location, placeholder type")
        << completeWith([](Machine &m) {
               m.siteLocation = u"site:C1:attic"_s;
               m.machineTypeName = u"type:default"_s;
           })
        << QStringList() << QStringList{u"Location deleted"_s} << QStringList{u"Type missing"_s}
        << QStringList() << QStringList{u"Emplacement supprimé"_s} << QStringList{u"Type manquant"_s};
    // "site:default" is in no active set, so without the exception for the placeholder this
    // machine would get "Location deleted" instead of, or on top of, "Location missing".
    QTest::newRow("placeholder location: missing, not deleted")
        << completeWith([](Machine &m) { m.siteLocation = u"site:default"_s; }) << QStringList()
        << QStringList{u"Location missing"_s} << QStringList() << QStringList()
        << QStringList{u"Emplacement manquant"_s} << QStringList();
    QTest::newRow("no client: no client entry")
        << completeWith([](Machine &m) { m.customerId.reset(); }) << QStringList() << QStringList()
        << QStringList() << QStringList() << QStringList() << QStringList();
    // The machine itself is the whole fleet and is not listed as its own duplicate. The form
    // "SN-7:2" still makes it a duplicate, so the heading appears with no lines below it. The
    // French heading has a no-break space before the colon.
    QTest::newRow("duplicate alone in the fleet: the heading alone")
        << completeWith([](Machine &m) { m.serialNumber = u"SN-7:2"_s; }) << QStringList{u"Duplicates:"_s}
        << QStringList() << QStringList() << QStringList{u"Doublons\u00A0:"_s} << QStringList()
        << QStringList();
}

// The context is built from the machine under test alone, which keeps other machines out of the
// duplicates entry. The expected counts are taken from the sizes of the expected lists, so
// entries, counts and the has-badges test are all held to one source.
void TestMachinesRules::entries() {
    QFETCH(Machine, machine);
    QFETCH(QStringList, critical);
    QFETCH(QStringList, friction);
    QFETCH(QStringList, comfort);
    QFETCH(QStringList, frenchCritical);
    QFETCH(QStringList, frenchFriction);
    QFETCH(QStringList, frenchComfort);
    const MachineBadgeContext context = contextFor({machine});

    QCOMPARE(machineBadgeEntries(machine, *m_en, context),
             (MachineBadgeEntries{critical, friction, comfort}));
    QCOMPARE(machineBadgeEntries(machine, *m_fr, context),
             (MachineBadgeEntries{frenchCritical, frenchFriction, frenchComfort}));
    const MachineBadgeCounts counts{int(critical.size()), int(friction.size()), int(comfort.size())};
    QCOMPARE(machineBadgeCounts(machine, context), counts);
    // The has-badges answer must equal "at least one count is not zero". If it is computed by a
    // shortcut of its own, a rule added to the counts must be added there too.
    QCOMPARE(machineHasBadges(machine, context), counts.any());
    // Whatever the context holds, the rules it feeds are those of the plain sets.
    QCOMPARE(friction.contains(u"Location deleted"_s), hasMachineOrphanedLocation(machine, activeLocations));
    QCOMPARE(comfort.contains(u"Type deleted"_s), hasMachineOrphanedType(machine, activeTypes));
}

// Each expected text is one entry: the heading, then one line per other machine with the same base
// serial. A line joins type name and client name with a dash, and the lines are sorted.
void TestMachinesRules::duplicates_data() {
    QTest::addColumn<QString>("serial");
    QTest::addColumn<std::vector<Machine>>("fleet");
    QTest::addColumn<QString>("english");
    QTest::addColumn<QString>("french");

    // For "SN-1:2" the base serial is "SN-1". The first machine has the very same serial and is
    // skipped. "SN-1:3" gives "Alpha – Acme Corp", and "SN-1", which is its own base, gives "C9"
    // because that client has no name and the machine no type. "SN-2:1" has another base.
    const std::vector<Machine> example{
        Machine{.serialNumber = u"SN-1:2"_s, .customerId = u"C2"_s, .machineTypeName = u"Beta"_s},
        Machine{.serialNumber = u"SN-1:3"_s, .customerId = u"C1"_s, .machineTypeName = u"Alpha"_s},
        Machine{.serialNumber = u"SN-1"_s, .customerId = u"C9"_s},
        Machine{.serialNumber = u"SN-2:1"_s, .customerId = u"C1"_s, .machineTypeName = u"Alpha"_s},
    };
    QTest::newRow("the worked example: sorted, names from the map, else the customer ID")
        << u"SN-1:2"_s << example << u"Duplicates:\nAlpha – Acme Corp\nC9"_s
        << u"Doublons\u00A0:\nAlpha – Acme Corp\nC9"_s;

    // The added machine would give the line "Zeta – Acme Corp". It is missing from the expected
    // text because machines are left out by equal serial, not by being the same record.
    std::vector<Machine> sameSerial = example;
    sameSerial.push_back(
        Machine{.serialNumber = u"SN-1:2"_s, .customerId = u"C1"_s, .machineTypeName = u"Zeta"_s});
    QTest::newRow("another machine with the very same serial is left out")
        << u"SN-1:2"_s << sameSerial << u"Duplicates:\nAlpha – Acme Corp\nC9"_s
        << u"Doublons\u00A0:\nAlpha – Acme Corp\nC9"_s;

    // "SN-1:4" shares the base serial and would give the line "Acme Corp". Its deletion date keeps
    // it out, so the expected text is the same as for the plain example.
    std::vector<Machine> withDeleted = example;
    withDeleted.push_back(
        Machine{.serialNumber = u"SN-1:4"_s, .customerId = u"C1"_s, .deletedAt = u"2025-01-01"_s});
    QTest::newRow("machines in the bin are not searched")
        << u"SN-1:2"_s << withDeleted << u"Duplicates:\nAlpha – Acme Corp\nC9"_s
        << u"Doublons\u00A0:\nAlpha – Acme Corp\nC9"_s;

    // Seen from "SN-1:3", the machine with serial "SN-1:2" is now listed, as "Beta – Beta SA", and
    // "SN-1:3" itself is left out. The relation works in both directions.
    QTest::newRow("the other side: the base serial's own machine sees both marked ones")
        << u"SN-1:3"_s << example << u"Duplicates:\nBeta – Beta SA\nC9"_s
        << u"Doublons\u00A0:\nBeta – Beta SA\nC9"_s;

    // The only machine with base "SN-2" is the one asked about. The result is the bare heading,
    // without a trailing line break.
    QTest::newRow("no other machine shares the base serial")
        << u"SN-2:1"_s << example << u"Duplicates:"_s << u"Doublons\u00A0:"_s;

    // The dash appears only between two parts that are not empty. "A:2" has a type only, "A:3" a
    // client only, and "A:4" neither, which leaves an empty line. That line sorts first and so
    // stands directly under the heading.
    QTest::newRow("empty parts left out; nothing known gives an empty line")
        << u"A:1"_s
        << std::vector<Machine>{Machine{.serialNumber = u"A:1"_s},
                                Machine{.serialNumber = u"A:2"_s, .machineTypeName = u"Alpha"_s},
                                Machine{.serialNumber = u"A:3"_s,
                                        .customerId = u"C2"_s,
                                        .machineTypeName = u""_s},
                                Machine{.serialNumber = u"A:4"_s, .customerId = u""_s}}
        << u"Duplicates:\n\nAlpha\nBeta SA"_s << u"Doublons\u00A0:\n\nAlpha\nBeta SA"_s;

    // The base of "A:B:2" is "A:B", shared by "A:B:7" alone. Cutting at the first colon would give
    // "A" for all four machines and wrongly add two "Beta SA" lines.
    QTest::newRow("base serial up to the last colon")
        << u"A:B:2"_s
        << std::vector<Machine>{Machine{.serialNumber = u"A:B:2"_s},
                                Machine{.serialNumber = u"A:B:7"_s, .customerId = u"C1"_s},
                                // base serial "A": a duplicate of A:3, not of A:B:2
                                Machine{.serialNumber = u"A:B"_s, .customerId = u"C2"_s},
                                Machine{.serialNumber = u"A:3"_s, .customerId = u"C2"_s}}
        << u"Duplicates:\nAcme Corp"_s << u"Doublons\u00A0:\nAcme Corp"_s;

    // ":x" and ":y" both have an empty base, and the empty serial, having no colon, is its own
    // base. An empty base is thus looked up like any other and does not mean "no duplicates".
    QTest::newRow("empty base serial")
        << u":x"_s
        << std::vector<Machine>{Machine{.serialNumber = u":x"_s},
                                Machine{.serialNumber = u":y"_s, .customerId = u"C1"_s},
                                Machine{.serialNumber = u""_s, .customerId = u"C2"_s}}
        << u"Duplicates:\nAcme Corp\nBeta SA"_s << u"Doublons\u00A0:\nAcme Corp\nBeta SA"_s;

    // The first letters have the code units 0x41, 0x5A, 0x61 and 0xC9, which gives Alpha, Zeta,
    // alpha, Éclair. A locale-aware sort would mix the cases and move the accented name, and the
    // text would then depend on the user's settings.
    QTest::newRow("ascending by code unit: upper case before lower case, accents last")
        << u"S:1"_s
        << std::vector<Machine>{Machine{.serialNumber = u"S:1"_s},
                                Machine{.serialNumber = u"S:2"_s, .machineTypeName = u"alpha"_s},
                                Machine{.serialNumber = u"S:3"_s, .machineTypeName = u"Zeta"_s},
                                Machine{.serialNumber = u"S:4"_s, .machineTypeName = u"Éclair"_s},
                                Machine{.serialNumber = u"S:5"_s, .machineTypeName = u"Alpha"_s}}
        << u"Duplicates:\nAlpha\nZeta\nalpha\nÉclair"_s << u"Doublons\u00A0:\nAlpha\nZeta\nalpha\nÉclair"_s;
}

// The machine asked about is built here and is not a record of the fleet, so it can be left out by
// its serial only. Its client, type and location are all active, which is why the duplicates entry
// must be the single badge entry, with counts of 1, 0 and 0.
void TestMachinesRules::duplicates() {
    QFETCH(QString, serial);
    QFETCH(std::vector<Machine>, fleet);
    QFETCH(QString, english);
    QFETCH(QString, french);
    const MachineBadgeContext context = contextFor(fleet);
    const Machine machine{.serialNumber = serial,
                          .customerId = u"C1"_s,
                          .machineTypeName = u"Alpha"_s,
                          .siteLocation = u"site:kitchen"_s};

    // One critical entry, however many machines share the base serial.
    QCOMPARE(machineBadgeEntries(machine, *m_en, context).critical, QStringList{english});
    QCOMPARE(machineBadgeEntries(machine, *m_fr, context).critical, QStringList{french});
    QCOMPARE(duplicatesEntry(machine, *m_en, context), english);
    QCOMPARE(machineBadgeCounts(machine, context), (MachineBadgeCounts{1, 0, 0}));
    QVERIFY(machineHasBadges(machine, context));
}

// The client, type and location of the first machine are all unknown to the usual sets and would
// give three entries with contextFor. Here the reference sets are empty, so the same values give
// none.
void TestMachinesRules::contextOfAnEmptyFleet() {
    // No enumerations and no clients: every orphan rule is off, only missing values count.
    const MachineBadgeContext context({}, {}, {}, {}, {});
    const Machine machine{.serialNumber = u"SN-1"_s,
                          .customerId = u"C9"_s,
                          .machineTypeName = u"Gone"_s,
                          .siteLocation = u"site:gone"_s};
    QVERIFY(!machineHasBadges(machine, context));
    QCOMPARE(machineBadgeEntries(machine, *m_en, context), MachineBadgeEntries());
    // A base serial that no machine has gives an empty result, so a caller can go through it
    // without testing first whether the serial is known.
    QVERIFY(context.machinesWithBaseSerial(u"SN-1"_s).isEmpty());

    // With only a serial, the location and type are reported even though every set is empty,
    // because a missing value needs no reference. The absent client gives no entry.
    const Machine bare{.serialNumber = u"SN-1"_s};
    QCOMPARE(machineBadgeEntries(bare, *m_en, context),
             (MachineBadgeEntries{{}, {u"Location missing"_s}, {u"Type missing"_s}}));
}

void TestMachinesRules::shortTextsAndMarks_data() {
    QTest::addColumn<Machine>("machine");
    // The critical, friction and comfort labels, then the marks of serial, client, type and
    // location.
    QTest::addColumn<QStringList>("english");
    QTest::addColumn<QStringList>("french");

    // A null and an empty QString compare equal, so an "e" in a row accepts either from the
    // functions under test.
    const QString e;
    QTest::newRow("complete: nothing")
        << complete() << QStringList{e, e, e, e, e, e, e} << QStringList{e, e, e, e, e, e, e};
    QTest::newRow("temporary serial, no location, deleted type")
        << completeWith([](Machine &m) {
               m.serialNumber = u"uid:mt-default:generic:default"_s;
               m.siteLocation.reset();
               m.machineTypeName = u"Gone"_s;
           })
        << QStringList{u"Temporary serial"_s, u"No location"_s, u"Type deleted"_s, u"Temporary serial"_s, e,
                       u"Type deleted"_s,     u"No location"_s}
        << QStringList{
               u"Serial temporaire"_s, u"Sans emplacement"_s, u"Type supprimé"_s, u"Serial temporaire"_s, e,
               u"Type supprimé"_s,     u"Sans emplacement"_s};
    // The critical label shows the first problem and the number of further ones: two problems give
    // "Temporary serial +1". The marks are not shortened this way, since serial and client each
    // have a field of their own and each shows its own text.
    QTest::newRow("temporary serial and deleted client: the first and +1")
        << completeWith([](Machine &m) {
               m.serialNumber = u"uid:x"_s;
               m.customerId = u"C9"_s;
           })
        << QStringList{u"Temporary serial +1"_s, e, e, u"Temporary serial"_s, u"Client deleted"_s, e, e}
        << QStringList{u"Serial temporaire +1"_s, e, e, u"Serial temporaire"_s, u"Client supprimé"_s, e, e};
    // The order changes within a row: the labels have location before type, following their
    // levels, while the marks have type before location. Mixing up the two puts a correct text in
    // the wrong place.
    QTest::newRow("duplicate serial, deleted location, placeholder type")
        << completeWith([](Machine &m) {
               m.serialNumber = u"SN-1:2"_s;
               m.siteLocation = u"site:C1:attic"_s;
               m.machineTypeName = u"type:default"_s;
           })
        << QStringList{u"Duplicate serial"_s, u"Location deleted"_s, u"No type"_s, u"Duplicate serial"_s, e,
                       u"No type"_s,          u"Location deleted"_s}
        << QStringList{
               u"Serial en doublon"_s, u"Emplacement supprimé"_s, u"Sans type"_s, u"Serial en doublon"_s, e,
               u"Sans type"_s,         u"Emplacement supprimé"_s};
    QTest::newRow("deleted client alone")
        << completeWith([](Machine &m) { m.customerId = u"C9"_s; })
        << QStringList{u"Client deleted"_s, e, e, e, u"Client deleted"_s, e, e}
        << QStringList{u"Client supprimé"_s, e, e, e, u"Client supprimé"_s, e, e};
    QTest::newRow("no client: no mark")
        << completeWith([](Machine &m) { m.customerId.reset(); }) << QStringList{e, e, e, e, e, e, e}
        << QStringList{e, e, e, e, e, e, e};
}

void TestMachinesRules::shortTextsAndMarks() {
    QFETCH(Machine, machine);
    QFETCH(QStringList, english);
    QFETCH(QStringList, french);
    const MachineBadgeContext context = contextFor({machine});

    // The lambda flattens both results into the seven positions the rows use. Its order has to
    // match the rows, because the comparison knows the fields by position alone.
    const auto texts = [&](const AppLocalizations &catalogue) {
        const MachineBadgeLabels labels = machineBadgeLabels(machine, catalogue, context);
        const MachineFieldMarks marks = machineFieldMarks(machine, catalogue, context);
        return QStringList{labels.critical, labels.friction, labels.comfort, marks.serial,
                           marks.client,    marks.type,      marks.location};
    };
    QCOMPARE(texts(*m_en), english);
    QCOMPARE(texts(*m_fr), french);
    // A badge has a short text exactly when it is shown.
    const MachineBadgeEntries entries = machineBadgeEntries(machine, *m_en, context);
    // The emptiness of each label is compared with that of the full entries, so a badge cannot be
    // shown without a text or have a text while hidden. The English row is enough, as the first
    // comparison has tied it to the real labels.
    QCOMPARE(english.at(0).isEmpty(), entries.critical.isEmpty());
    QCOMPARE(english.at(1).isEmpty(), entries.friction.isEmpty());
    QCOMPARE(english.at(2).isEmpty(), entries.comfort.isEmpty());
}

// A deleted record leaves its reference set, which makes the machines that still refer to it
// orphaned. The client names are the exception: C2 is dropped from the identifiers but keeps its
// name.
void TestMachinesRules::referenceSetsFromRecords() {
    const std::vector<Client> clients{
        Client{.customerId = u"C1"_s, .name = u"Acme Corp"_s},
        Client{.customerId = u"C2"_s, .name = u"Gone SA"_s, .deletedAt = u"2025-01-01"_s},
    };
    // These values are given by position. The attic has no client, and the explicit nullopt holds
    // that third place so that the date lands in the fourth and marks the location as deleted.
    const std::vector<SiteLocation> locations{
        SiteLocation{u"site:kitchen"_s, u"Kitchen"_s},
        SiteLocation{u"site:C1:hall"_s, u"Hall"_s, u"C1"_s},
        SiteLocation{u"site:attic"_s, u"Attic"_s, std::nullopt, u"2025-01-01"_s},
    };
    QCOMPARE(sorted(MachineBadgeContext::activeClientIdsOf(clients)), QStringList{u"C1"_s});
    QCOMPARE(sorted(MachineBadgeContext::activeLocationSlugsOf(locations)),
             (QStringList{u"site:C1:hall"_s, u"site:kitchen"_s}));
    // The names of deleted clients stay known to the duplicates entry.
    QCOMPARE(MachineBadgeContext::clientNamesOf(clients),
             (QHash<QString, QString>{{u"C1"_s, u"Acme Corp"_s}, {u"C2"_s, u"Gone SA"_s}}));
    // A type name held by two active types is one name.
    const std::vector<MachineType> types{MachineType{u"mt-1"_s, u"Alpha"_s},
                                         MachineType{u"mt-2"_s, u"Alpha"_s},
                                         MachineType{u"mt-3"_s, u"Beta"_s, u"2025-01-01"_s}};
    // The two active types called "Alpha" merge into one element, and "Beta" is left out because
    // it is deleted. As long as one type of a name remains active, machines with that name are not
    // orphaned.
    QCOMPARE(sorted(MachineBadgeContext::activeTypeNamesOf(types)), QStringList{u"Alpha"_s});

    // Thousands of look-alike customer IDs, every other one deleted: each active one is found by
    // an equal text in storage of its own, whatever the set's size.
    std::vector<Client> many;
    // Odd numbers get a deletion date and even ones none, so 2500 of the 5000 clients remain
    // active. The identifiers differ only in their last digits, which tests the lookup with long
    // common beginnings.
    for (int i = 0; i < 5000; ++i)
        many.push_back(Client{.customerId = u"boulangerie-du-centre-"_s + QString::number(i),
                              .deletedAt = i % 2 ? std::optional<QString>(u"2025-01-01"_s) : std::nullopt});
    const Texts active = MachineBadgeContext::activeClientIdsOf(many);
    QCOMPARE(active.size(), 2500);
    for (int i = 0; i < 5000; ++i) {
        // The identifier is copied to a new buffer, so a match has to come from the characters.
        // Number 1 is deleted and must be orphaned; number 2 is active and must not be.
        const Machine machine{.serialNumber = u"SN-1"_s, .customerId = copyOf(many[size_t(i)].customerId)};
        QCOMPARE(hasMachineOrphanedClient(machine, active), i % 2 == 1);
    }
    // This identifier shares the long beginning with all the others but belongs to no client at
    // all. It must be reported as orphaned like a deleted one.
    const Machine unknown{.serialNumber = u"SN-1"_s, .customerId = u"boulangerie-du-centre-x0"_s};
    QVERIFY(hasMachineOrphanedClient(unknown, active));
}

// The numbers are part of what these enumerations promise. Inserting or reordering an enumerator
// fails here instead of silently shifting the integer values. Note that SerialIssue starts with
// none, while DependencyState ends with it.
void TestMachinesRules::enumerationIndices() {
    QCOMPARE(int(CompletionLevel::critical), 0);
    QCOMPARE(int(CompletionLevel::friction), 1);
    QCOMPARE(int(CompletionLevel::comfort), 2);
    QCOMPARE(int(SerialIssue::none), 0);
    QCOMPARE(int(SerialIssue::duplicate), 1);
    QCOMPARE(int(SerialIssue::temporary), 2);
    QCOMPARE(int(DependencyState::active), 0);
    QCOMPARE(int(DependencyState::deleted), 1);
    QCOMPARE(int(DependencyState::none), 2);
}

// The tests need an event-loop application but no GUI, so this main creates a QCoreApplication.
// The moc include has to follow, because a class with Q_OBJECT is declared in this source file and
// not in a header.
QTEST_GUILESS_MAIN(TestMachinesRules)
#include "tst_machines_rules.moc"
