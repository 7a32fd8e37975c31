// Visit dates as shown: the fields as written for local texts, the UTC fields for texts with
// "Z" or an offset, and anything that does not parse shown unchanged. Local time is Central
// European time (fixed_time_zone.h), so a local text is never shifted to the machine's zone.

#include "features/visits/models/visit_dates.h"
#include "fixed_time_zone.h"

#include <QtTest>

using namespace Qt::StringLiterals;

// Checks how visit date texts are parsed and shown, by running rows of text against expected
// results. Each _data slot fills a table, and QtTest then calls the slot of the same name once per
// row, where QFETCH reads the columns by name. The first pair of slots covers the text shown, the
// second the parsed fields turned into a QDateTime, and the third plain QDate values without a
// time. A handwritten main fixes the time zone before the tests run.
class TestVisitDates : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void formats_data();
    void formats();
    void parsedFields_data();
    void parsedFields();
    void days_data();
    void days();
};

void TestVisitDates::formats_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("dateTime");

    QTest::newRow("local") << u"2025-03-14T09:05:00"_s << u"14/03/2025"_s << u"14/03/2025 09:05"_s;
    QTest::newRow("local without seconds")
        << u"2025-03-14T09:05"_s << u"14/03/2025"_s << u"14/03/2025 09:05"_s;
    QTest::newRow("space for T") << u"2025-03-14 17:45:10"_s << u"14/03/2025"_s << u"14/03/2025 17:45"_s;
    QTest::newRow("UTC fields as written, never local")
        << u"2025-03-14T23:30:00Z"_s << u"14/03/2025"_s << u"14/03/2025 23:30"_s;
    QTest::newRow("summer UTC stays UTC")
        << u"2025-07-01T22:15:00Z"_s << u"01/07/2025"_s << u"01/07/2025 22:15"_s;
    // The offset is subtracted to reach UTC: 10:00 at +02:00 is 08:00. A negative offset adds
    // instead, so in the next row 23:30 at -02:00 becomes 01:30 on the following day.
    QTest::newRow("offset shown in UTC")
        << u"2025-03-14T10:00:00+02:00"_s << u"14/03/2025"_s << u"14/03/2025 08:00"_s;
    QTest::newRow("negative offset across midnight")
        << u"2025-03-14T23:30:00-02:00"_s << u"15/03/2025"_s << u"15/03/2025 01:30"_s;
    QTest::newRow("offset across the new year")
        << u"2025-01-01T01:00:00+0200"_s << u"31/12/2024"_s << u"31/12/2024 23:00"_s;
    QTest::newRow("offset in hours only")
        << u"2025-03-14T10:00:00+05"_s << u"14/03/2025"_s << u"14/03/2025 05:00"_s;
    QTest::newRow("half-hour offset")
        << u"2025-03-14T10:00:00+05:30"_s << u"14/03/2025"_s << u"14/03/2025 04:30"_s;
    QTest::newRow("milliseconds") << u"2025-03-14T09:05:00.123Z"_s << u"14/03/2025"_s
                                  << u"14/03/2025 09:05"_s;
    // Rounding .999999 up would carry through every field and show 01/01/2026 00:00, a wrong day
    // and year.
    QTest::newRow("microseconds are cut, never rounded up")
        << u"2025-12-31T23:59:59.999999"_s << u"31/12/2025"_s << u"31/12/2025 23:59"_s;
    QTest::newRow("one digit of fraction")
        << u"2025-03-14T09:05:07.5"_s << u"14/03/2025"_s << u"14/03/2025 09:05"_s;
    QTest::newRow("date only") << u"2025-03-04"_s << u"04/03/2025"_s << u"04/03/2025 00:00"_s;
    // On 30 March 2025 the clocks jump from 02:00 to 03:00, so 02:30 does not exist in local time.
    // The text has to come from the parsed fields, because a trip through a local QDateTime could
    // move the hour.
    QTest::newRow("an hour that summer time skips, as written")
        << u"2025-03-30T02:30:00"_s << u"30/03/2025"_s << u"30/03/2025 02:30"_s;
    QTest::newRow("lower-case t and z")
        << u"2025-03-14t09:05:00z"_s << u"14/03/2025"_s << u"14/03/2025 09:05"_s;

    // The same string fills all three columns, so both formatters must hand it back untouched.
    // Some rows have the right shape but an impossible value (30 February, month 13, hour 24);
    // others differ only by a leading space or sign.
    for (const QString &garbage :
         {u""_s, u"soon"_s, u"14/03/2025"_s, u"2025-02-30"_s, u"2025-13-01T00:00:00"_s,
          u"2025-03-14T24:00:00"_s, u"2025-03-14T09:60:00"_s, u"2025-03-14T09"_s, u"20250314T090500"_s,
          u" 2025-03-14"_s, u"2025-03-14T09:05:00+25:00"_s, u"2025-03-14T09:05:00 Z"_s, u"2025-03-14Z"_s,
          u"+2025-03-14"_s})
        QTest::addRow("unchanged: \"%s\"", qPrintable(garbage)) << garbage << garbage << garbage;
}

void TestVisitDates::formats() {
    QFETCH(QString, text);
    QFETCH(QString, date);
    QFETCH(QString, dateTime);
    QCOMPARE(formatDate(text), date);
    QCOMPARE(formatDateTime(text), dateTime);
}

void TestVisitDates::parsedFields_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDateTime>("expected");

    QTest::newRow("local") << u"2025-03-14T09:05:06.789"_s
                           << QDateTime(QDate(2025, 3, 14), QTime(9, 5, 6, 789), Qt::LocalTime);
    QTest::newRow("UTC") << u"2025-03-14T09:05:00Z"_s << QDateTime(QDate(2025, 3, 14), QTime(9, 5), Qt::UTC);
    // 09:05 at -01:30 is 10:35 UTC, and the result is a UTC date-time that no longer carries the
    // offset.
    QTest::newRow("offset") << u"2025-03-14T09:05:00-01:30"_s
                            << QDateTime(QDate(2025, 3, 14), QTime(10, 35), Qt::UTC);
    QTest::newRow("date alone is local midnight")
        << u"2025-03-14"_s << QDateTime(QDate(2025, 3, 14), QTime(0, 0), Qt::LocalTime);
}

void TestVisitDates::parsedFields() {
    QFETCH(QString, text);
    QFETCH(QDateTime, expected);
    const std::optional<VisitDateFields> fields = parseVisitDate(text);
    // QVERIFY leaves the function when it fails, so the optional is not dereferenced while empty.
    QVERIFY(fields);
    const QDateTime parsed = fields->toDateTime();
    QCOMPARE(parsed, expected);
    // QDateTime equality compares instants, so 09:05 UTC would equal 10:05 local on this day. The
    // time spec is therefore compared on its own.
    QCOMPARE(parsed.timeSpec(), expected.timeSpec());
    QCOMPARE(fields->utc, expected.timeSpec() == Qt::UTC);
}

void TestVisitDates::days_data() {
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("query");

    QTest::newRow("two-digit day and month") << QDate(2025, 3, 4) << u"04/03/2025"_s << u"2025-03-04"_s;
    QTest::newRow("end of the year") << QDate(2024, 12, 31) << u"31/12/2024"_s << u"2024-12-31"_s;
    QTest::newRow("first day of the picker") << QDate(2020, 1, 1) << u"01/01/2020"_s << u"2020-01-01"_s;
}

// One date has two forms: day first for display, year first for queries. 4 March tells them apart,
// since swapping day and month would give 3 April.
void TestVisitDates::days() {
    QFETCH(QDate, date);
    QFETCH(QString, shown);
    QFETCH(QString, query);
    QCOMPARE(formatDay(date), shown);
    QCOMPARE(queryDate(date), query);
}

int main(int argc, char *argv[]) {
    useCentralEuropeanTime();
    QCoreApplication app(argc, argv);
    TestVisitDates test;
    // qExec returns the number of failed tests, which makes the exit code non-zero on failure.
    return QTest::qExec(&test, argc, argv);
}

#include "tst_visit_dates.moc"
