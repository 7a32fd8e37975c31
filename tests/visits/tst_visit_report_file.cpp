// The names visit reports are written under: the sortable report name with its week number,
// the stand-alone page's name, and server texts that must never lead out of the folder the
// report is written to. Local time is Central European time (fixed_time_zone.h).

#include "features/visits/models/visit_report_file.h"
#include "fixed_time_zone.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// The id, the date and the customer name vary from test to test, because these are what the
// expected file names are built from; the other fields get fixed values. The designated
// initializers have to stay in the order in which Visit declares its members, or the file does not
// compile.
Visit visit(const QString &id, const QString &visitDate, const QString &customerName = {}) {
    return Visit{.id = id,
                 .visitDate = visitDate,
                 .customerId = u"C1"_s,
                 .customerName = customerName,
                 .machineSerialNumber = u"S-1"_s,
                 .technicianName = u"T1"_s,
                 .interventionType = u"Repair"_s};
}

// A plain name: no separator, no control character, not "." or "..", not hidden.
bool isPlainFileName(const QString &name) {
    // The leading-dot test covers ".", ".." and hidden names in one go, so the loop below does not
    // treat dots specially and a name such as "rapport_...pdf" passes.
    if (name.isEmpty() || name.startsWith(u'.'))
        return false;
    for (const QChar c : name) {
        // The loop sees UTF-16 units. Values below 0x20 take in NUL, tab and line break, and 0x7F
        // is the delete character. Spaces, "~" and the halves of an emoji pass, so this predicate
        // is looser than the exact names the tables expect.
        if (c == u'/' || c == u'\\' || c.unicode() < 0x20 || c.unicode() == 0x7F)
            return false;
    }
    return true;
}

const QString hostile[] = {
    u"../../.bashrc"_s, u"a/b"_s,      u".."_s,          u"."_s,         u""_s,       u"..\\..\\x"_s,
    u"/etc/passwd"_s,   u"a\u0000b"_s, u"line\nbreak"_s, u"tab\there"_s, u"\u007f"_s, u".hidden"_s,
    u"~root"_s,         u"C:\\x"_s,    u"a b"_s,         u"\U0001F600"_s};

} // namespace

// Qt Test pairs a slot with the slot of the same name ending in _data and runs it once for each
// row of that table. A class with Q_OBJECT in a .cpp file needs the matching .moc include at the
// end of the file.
class TestVisitReportFile : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void reportFileName_data();
    void reportFileName();
    void longClientNamesFitOneFileName_data();
    void longClientNamesFitOneFileName();
    void weekNumber_data();
    void weekNumber();
    void safeNames_data();
    void safeNames();
    void safeFileNamePart_data();
    void safeFileNamePart();
    void hostileIdsStayInTheFolder();
    void reportFilePath_data();
    void reportFilePath();
};

void TestVisitReportFile::reportFileName_data() {
    QTest::addColumn<Visit>("visit");
    QTest::addColumn<QString>("expected");

    // The expected weeks fit (day of year - weekday + 10) / 7, rounded down, with Monday as 1.
    // Here that is (73 - 5 + 10) / 7 = 78 / 7, so 11. The "é" is dropped, not turned into "e",
    // which gives "caf".
    QTest::newRow("Friday, day 73") << visit(u"v1"_s, u"2025-03-14T09:05:00"_s, u"Café du Port"_s)
                                    << u"2025_W11_20250314_09-05_caf-du-port_zrv.pdf"_s;
    // Day 1 on a Friday gives (1 - 5 + 10) / 7 = 6 / 7, so week 00 of the date's own year and not
    // the last week of 2020. The year and week in the name thus sort together with the date that
    // follows them.
    QTest::newRow("1 January 2021 is week 00")
        << visit(u"v1"_s, u"2021-01-01T08:00:00"_s, u"Hôtel Le Grand & Spa"_s)
        << u"2021_W00_20210101_08-00_htel-le-grand-spa_zrv.pdf"_s;
    // Day 363 on a Monday gives (363 - 1 + 10) / 7 = 372 / 7, so 53. ISO 8601 counts this day in
    // week 1 of 2026; "2025_W01" would sort the report before the rest of its year.
    QTest::newRow("29 December 2025 is week 53") << visit(u"v1"_s, u"2025-12-29T17:30:00"_s, u"Bistro 21"_s)
                                                 << u"2025_W53_20251229_17-30_bistro-21_zrv.pdf"_s;
    QTest::newRow("1 January 2026 is week 01") << visit(u"v1"_s, u"2026-01-01T10:00:00"_s, u"Bistro 21"_s)
                                               << u"2026_W01_20260101_10-00_bistro-21_zrv.pdf"_s;
    // An empty client part keeps both underscores around it, so the other parts of the name stay
    // in their places.
    QTest::newRow("leap-year 31 December, no name")
        << visit(u"v1"_s, u"2024-12-31T07:45:00"_s, u""_s) << u"2024_W53_20241231_07-45__zrv.pdf"_s;
    QTest::newRow("unparseable date")
        << visit(u"v-123"_s, u"not a date"_s, u"Bistro 21"_s) << u"rapport_v-123.pdf"_s;
    QTest::newRow("punctuation only")
        << visit(u"v1"_s, u"2025-03-14T09:05:00"_s, u"&!?."_s) << u"2025_W11_20250314_09-05__zrv.pdf"_s;
    QTest::newRow("tab and several spaces, one dash each")
        << visit(u"v1"_s, u"2025-03-14T09:05:00"_s, u"Le\tBar   du  Port"_s)
        << u"2025_W11_20250314_09-05_le-bar-du-port_zrv.pdf"_s;
    QTest::newRow("not trimmed") << visit(u"v1"_s, u"2025-03-14T09:05:00"_s, u"  Bar "_s)
                                 << u"2025_W11_20250314_09-05_-bar-_zrv.pdf"_s;
    // The "&" has to go before runs of white space are joined: "Bar  Grill" then holds one run and
    // gives one dash. In the other order the name would read "bar--grill".
    QTest::newRow("a removed character does not split a run of spaces")
        << visit(u"v1"_s, u"2025-03-14T09:05:00"_s, u"Bar & Grill"_s)
        << u"2025_W11_20250314_09-05_bar-grill_zrv.pdf"_s;
    QTest::newRow("dashes and digits kept, other characters dropped")
        << visit(u"v1"_s, u"2025-03-14T09:05:00"_s, u"Jean-Luc_O'Neil/42\\x"_s)
        << u"2025_W11_20250314_09-05_jean-luconeil42x_zrv.pdf"_s;
    QTest::newRow("line breaks and no-break spaces are white space")
        << visit(u"v1"_s, u"2025-03-14T09:05:00"_s, u"A\r\nB\u00a0C\u2003D"_s)
        << u"2025_W11_20250314_09-05_a-b-c-d_zrv.pdf"_s;
    QTest::newRow("control characters and separators dropped")
        << visit(u"v1"_s, u"2025-03-14T09:05:00"_s, u"../..\u0000x\u0007"_s)
        << u"2025_W11_20250314_09-05_x_zrv.pdf"_s;
    QTest::newRow("UTC fields as written")
        << visit(u"v1"_s, u"2025-03-14T23:30:00Z"_s, u"Bar"_s) << u"2025_W11_20250314_23-30_bar_zrv.pdf"_s;
    // 01:00 at +02:00 is 23:00 UTC on 31 December 2024, so year, week, day and hour in the name
    // all move back. Day 366 on a Tuesday gives (366 - 2 + 10) / 7 = 374 / 7, so 53.
    QTest::newRow("an offset gives the UTC fields")
        << visit(u"v1"_s, u"2025-01-01T01:00:00+02:00"_s, u"Bar"_s)
        << u"2024_W53_20241231_23-00_bar_zrv.pdf"_s;
    QTest::newRow("a date alone is midnight")
        << visit(u"v1"_s, u"2025-03-14"_s, u"Bar"_s) << u"2025_W11_20250314_00-00_bar_zrv.pdf"_s;
    // The week comes from the date as written, whatever the local zone: an early hour after
    // the change to summer time, or a UTC evening that is already the next day locally, does
    // not move it.
    QTest::newRow("half past midnight in summer time")
        << visit(u"v1"_s, u"2026-04-02T00:30:00"_s, u"Bar"_s) << u"2026_W14_20260402_00-30_bar_zrv.pdf"_s;
    // Sunday 14 March 2021 gives (73 - 7 + 10) / 7 = 76 / 7, so 10. Converted to local time it
    // would be Monday the 15th, and (74 - 1 + 10) / 7 = 83 / 7 would give 11.
    QTest::newRow("UTC late evening, next day locally")
        << visit(u"v1"_s, u"2021-03-14T23:30:00Z"_s, u"Bar"_s) << u"2021_W10_20210314_23-30_bar_zrv.pdf"_s;
    QTest::newRow("unparseable date with a hostile id")
        << visit(u"../../.bashrc"_s, u"?"_s, u"Bar"_s) << u"rapport_.._.._.bashrc.pdf"_s;
}

void TestVisitReportFile::reportFileName() {
    // The fetched variable hides the helper function visit() inside this body, so the helper can
    // be called in the table but not here.
    QFETCH(Visit, visit);
    QFETCH(QString, expected);
    const QString name = buildReportFileName(visit);
    QCOMPARE(name, expected);
    QVERIFY(isPlainFileName(name));
}

// A file system takes names of at most 255 bytes: the client part is cut so that the whole
// name fits, every other part of the name kept.
void TestVisitReportFile::longClientNamesFitOneFileName_data() {
    QTest::addColumn<QString>("customerName");
    QTest::addColumn<QString>("clientPart");

    // "2025_W11_20250314_09-05_" and "_zrv.pdf": 32 bytes, leaving 223 for the client.
    const int room = 255 - 32;
    QTest::newRow("330 ASCII letters") << QString(330, u'a') << QString(room, u'a');
    QTest::newRow("exactly at the cap") << QString(room, u'b') << QString(room, u'b');
    QTest::newRow("one past the cap") << QString(room + 1, u'c') << QString(room, u'c');
    // One repeat becomes the 12 characters "caf-du-port-", and 223 = 18 * 12 + 7, so the client
    // part ends in "caf-du-". The dash left at the end by the cut is kept.
    QTest::newRow("words: the cut falls inside the runs of white space")
        << QString(u"caf\u00e9   du port "_s).repeated(40)
        << QString(u"caf-du-port-"_s).repeated(40).left(room);
    QTest::newRow("accented letters are dropped before the cap")
        << QString(u"\u00e9t\u00e9 "_s).repeated(200) << QString(u"t-"_s).repeated(200).left(room);
    // An emoji takes two UTF-16 units and both must go before the length is measured. What remains
    // is "-bar" 100 times, 400 characters, cut to 223 = 55 * 4 + 3, which ends in "-ba".
    QTest::newRow("emoji are dropped before the cap")
        << QString(u"\U0001F600 bar"_s).repeated(100) << QString(u"-bar"_s).repeated(100).left(room);
    QTest::newRow("only removed characters") << QString(u"\U0001F600\u00e9"_s).repeated(300) << QString();
    QTest::newRow("short names untouched") << u"Bistro 21"_s << u"bistro-21"_s;
}

void TestVisitReportFile::longClientNamesFitOneFileName() {
    QFETCH(QString, customerName);
    QFETCH(QString, clientPart);
    const QString name = buildReportFileName(visit(u"v1"_s, u"2025-03-14T09:05:00"_s, customerName));
    QCOMPARE(name, u"2025_W11_20250314_09-05_"_s + clientPart + u"_zrv.pdf"_s);
    // The size is taken from the UTF-8 form because the limit counts bytes, while QString::size()
    // counts UTF-16 units.
    QVERIFY(name.toUtf8().size() <= 255);
    QVERIFY(isPlainFileName(name));

    // A file of that name can be written.
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    QFile file(folder.filePath(name));
    QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(file.errorString()));
}

void TestVisitReportFile::weekNumber_data() {
    QTest::addColumn<QDateTime>("date");
    QTest::addColumn<int>("week");

    QTest::newRow("Friday 1 January 2021") << QDateTime(QDate(2021, 1, 1), QTime(8, 0)) << 0;
    // This row and the next stand one minute apart on either side of a week's start: Sunday 23:59
    // gives (3 - 7 + 10) / 7 = 0 and Monday 00:00 gives (4 - 1 + 10) / 7 = 1.
    QTest::newRow("Sunday 3 January 2021") << QDateTime(QDate(2021, 1, 3), QTime(23, 59)) << 0;
    QTest::newRow("Monday 4 January 2021") << QDateTime(QDate(2021, 1, 4), QTime(0, 0)) << 1;
    QTest::newRow("Thursday 1 January 2026") << QDateTime(QDate(2026, 1, 1), QTime(10, 0)) << 1;
    QTest::newRow("Friday 14 March 2025") << QDateTime(QDate(2025, 3, 14), QTime(9, 5)) << 11;
    QTest::newRow("Monday 29 December 2025") << QDateTime(QDate(2025, 12, 29), QTime(17, 30)) << 53;
    QTest::newRow("Tuesday 31 December 2024") << QDateTime(QDate(2024, 12, 31), QTime(7, 45)) << 53;
    QTest::newRow("Thursday 31 December 2026") << QDateTime(QDate(2026, 12, 31), QTime(12, 0)) << 53;
    // Guards against counting elapsed time instead of calendar days. The clock change takes an
    // hour away, so only 90 days and 23.5 hours have passed since 1 January 00:00. Taken as day
    // 91, the date would give (91 - 4 + 10) / 7 = 97 / 7, so 13; as day 92 it gives 98 / 7 = 14.
    QTest::newRow("Thursday 2 April 2026, 00:30 summer time")
        << QDateTime(QDate(2026, 4, 2), QTime(0, 30)) << 14;
    QTest::newRow("UTC: the date's own fields")
        << QDateTime(QDate(2021, 3, 14), QTime(23, 30), Qt::UTC) << 10;
}

void TestVisitReportFile::weekNumber() {
    QFETCH(QDateTime, date);
    QFETCH(int, week);
    // The :: is needed because the slot of the same name hides the function under test inside this
    // class. The same holds for safeFileNamePart and reportFilePath below.
    QCOMPARE(::weekNumber(date), week);
}

void TestVisitReportFile::safeNames_data() {
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("fallbackName"); // an unparseable visit date
    QTest::addColumn<QString>("pageName");

    QTest::newRow("ordinary id kept")
        << u"v-123"_s << u"rapport_v-123.pdf"_s << u"rapport_visite_v-123.pdf"_s;
    QTest::newRow("letters, digits, dash, underscore")
        << u"AZaz09-_"_s << u"rapport_AZaz09-_.pdf"_s << u"rapport_visite_AZaz09-_.pdf"_s;
    QTest::newRow("path upwards") << u"../../.bashrc"_s << u"rapport_.._.._.bashrc.pdf"_s
                                  << u"rapport_visite_.._.._.bashrc.pdf"_s;
    QTest::newRow("slash") << u"a/b"_s << u"rapport_a_b.pdf"_s << u"rapport_visite_a_b.pdf"_s;
    // Dots in an id are kept, since the "rapport_" in front stops them from forming ".." or a
    // hidden name. The three dots are the id's two and the one of ".pdf".
    QTest::newRow("dot-dot") << u".."_s << u"rapport_...pdf"_s << u"rapport_visite_...pdf"_s;
    QTest::newRow("dot") << u"."_s << u"rapport_..pdf"_s << u"rapport_visite_..pdf"_s;
    QTest::newRow("empty") << u""_s << u"rapport_.pdf"_s << u"rapport_visite_.pdf"_s;
    QTest::newRow("backslashes") << u"..\\..\\x"_s << u"rapport_.._.._x.pdf"_s
                                 << u"rapport_visite_.._.._x.pdf"_s;
    QTest::newRow("NUL") << u"a\u0000b"_s << u"rapport_a_b.pdf"_s << u"rapport_visite_a_b.pdf"_s;
    QTest::newRow("line break") << u"a\nb"_s << u"rapport_a_b.pdf"_s << u"rapport_visite_a_b.pdf"_s;
    QTest::newRow("space and accent") << u"é 1"_s << u"rapport___1.pdf"_s << u"rapport_visite___1.pdf"_s;
    // The emoji is two UTF-16 units but one character. Replacing unit by unit would give "a__b".
    QTest::newRow("one character beyond 16 bits, one underscore")
        << u"a\U0001F600b"_s << u"rapport_a_b.pdf"_s << u"rapport_visite_a_b.pdf"_s;
}

void TestVisitReportFile::safeNames() {
    QFETCH(QString, id);
    QFETCH(QString, fallbackName);
    QFETCH(QString, pageName);
    // The date "?" does not parse, which sends buildReportFileName to the name built from the id.
    // Both names can then be checked for the same id.
    const Visit v = visit(id, u"?"_s);
    QCOMPARE(buildReportFileName(v), fallbackName);
    QCOMPARE(visitDetailReportFileName(v), pageName);
}

void TestVisitReportFile::safeFileNamePart_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");

    QTest::newRow("plain kept") << u"rapport_v-1.pdf"_s << u"rapport_v-1.pdf"_s;
    QTest::newRow("empty") << u""_s << u"_"_s;
    QTest::newRow("dot") << u"."_s << u"_"_s;
    // With no prefix in front, a leading dot is replaced as well, while later dots stay: ".."
    // becomes "_." and "../../x" becomes "_._.._x".
    QTest::newRow("dot-dot") << u".."_s << u"_."_s;
    QTest::newRow("hidden") << u".bashrc"_s << u"_bashrc"_s;
    QTest::newRow("path upwards") << u"../../x"_s << u"_._.._x"_s;
    QTest::newRow("absolute path") << u"/etc/passwd"_s << u"_etc_passwd"_s;
    QTest::newRow("backslash, NUL, control") << u"a\\b\u0000c\u001fd"_s << u"a_b_c_d"_s;
}

void TestVisitReportFile::safeFileNamePart() {
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(::safeFileNamePart(text), expected);
    QVERIFY(isPlainFileName(::safeFileNamePart(text)));
}

void TestVisitReportFile::hostileIdsStayInTheFolder() {
    QTemporaryDir root;
    QVERIFY(root.isValid());
    // The folder lies one level inside the temporary root, so that a name climbing out with one
    // "../" would land in the root, where the last check of this test lists the entries.
    const QString folder = root.filePath(u"reports"_s);
    QVERIFY(QDir().mkpath(folder));
    for (const QString &id : hostile) {
        const Visit v = visit(id, u"?"_s, id);
        // The id reaches a file name by three ways: the dateless report name, the visit page's
        // name and, as customer name, the client part of a dated name.
        for (const QString &name : {buildReportFileName(v), visitDetailReportFileName(v),
                                    buildReportFileName(visit(id, u"2025-03-14T09:05:00"_s, id))}) {
            QVERIFY2(isPlainFileName(name), qPrintable(name));
            const std::optional<QString> path = ::reportFilePath(folder, name);
            QVERIFY2(path, qPrintable(name));
            QFile file(*path);
            QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(*path));
            file.close();
            QCOMPARE(QFileInfo(*path).absoluteDir(), QDir(folder));
        }
    }
    // Nothing appeared beside the folder.
    QCOMPARE(QDir(root.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{u"reports"_s});
}

void TestVisitReportFile::reportFilePath_data() {
    QTest::addColumn<QString>("dir");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected"); // empty: refused

    QTest::newRow("joined with a slash") << u"/tmp/x"_s << u"r.pdf"_s << u"/tmp/x/r.pdf"_s;
    QTest::newRow("folder ending with a slash") << u"/tmp/x/"_s << u"r.pdf"_s << u"/tmp/x/r.pdf"_s;
    QTest::newRow("root folder") << u"/"_s << u"r.pdf"_s << u"/r.pdf"_s;
    QTest::newRow("dots inside a name")
        << u"/tmp/x"_s << u"rapport_.._..pdf"_s << u"/tmp/x/rapport_.._..pdf"_s;
    // The names are refused as they are, not repaired. For the row's label, line break and NUL are
    // written out as text, because a label passed through %s would end at the NUL.
    for (const QString &bad : {u""_s, u"."_s, u".."_s, u"../r.pdf"_s, u"a/b.pdf"_s, u"a\\b.pdf"_s,
                               u"/etc/passwd"_s, u".bashrc"_s, u"a\u0000b"_s, u"a\nb"_s, u"a\u007fb"_s})
        QTest::addRow("refused: %s",
                      qPrintable(QString(bad).replace(u'\n', u"\\n"_s).replace(QChar(0), u"\\0"_s)))
            << u"/tmp/x"_s << bad << QString();
    // Joining an empty folder and the name with a slash would point at "/r.pdf" in the root
    // folder, so a missing folder has to be refused.
    QTest::newRow("no folder") << u""_s << u"r.pdf"_s << QString();
}

void TestVisitReportFile::reportFilePath() {
    QFETCH(QString, dir);
    QFETCH(QString, name);
    QFETCH(QString, expected);
    // A refusal comes back as an empty optional and is turned into an empty string, which is how
    // the table writes it.
    QCOMPARE(::reportFilePath(dir, name).value_or(QString()), expected);
}

int main(int argc, char *argv[]) {
    // The zone is set before the application object and the tests exist, because the tables build
    // local QDateTime values. QTEST_MAIN would leave no place for this call, hence the main
    // written out here.
    useCentralEuropeanTime();
    QCoreApplication app(argc, argv);
    TestVisitReportFile test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_visit_report_file.moc"
