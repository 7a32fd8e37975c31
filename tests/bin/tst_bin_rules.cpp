// What a bin card shows, worked out without a window: the devices blocking a purge, their
// tooltip lines, the deletion time as text (US English months in any language, local time), the
// order of the cards, and the detail lines of each section.

#include "features/bin/controllers/bin_rules.h"
#include "l10n/localization.h"

#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// The device name is fixed to none, since these tests tell devices apart by name and employee ID.
// Designated initializers must follow the order in which the struct declares its members.
SyncStatusDevice device(const QString &id, const QString &name, const QString &lastSync) {
    return SyncStatusDevice{.employeeId = id, .name = name, .deviceName = std::nullopt, .lastSyncedAt = lastSync};
}

// The ID is the name in lower case: "Acme" gets "acme". Members not listed keep their defaults,
// and the item counts as not synced unless the caller says otherwise.
BinItem item(const QString &name, const QString &deletedAt = u"2025-01-05T14:07:00Z"_s, bool synced = false) {
    return BinItem{.id = name.toLower(), .name = name, .deletedAt = deletedAt, .allDevicesSynced = synced};
}

// Keeps the order of the devices, so comparing the result checks their order as well as which ones
// were chosen.
QStringList employeeIds(const std::vector<SyncStatusDevice> &devices) {
    QStringList ids;
    for (const SyncStatusDevice &d : devices)
        ids << d.employeeId;
    return ids;
}

} // namespace

// Tests the rules in layers: first blockingDevices, blockingDeviceLine, formatDeletedAt and
// orderByName on their own, with tables of rows, then BinCard::of, whose card carries the results
// of such rules together. Times are passed in as text, and the current time as an argument, so the
// day counts do not depend on when the test runs. Qt Test calls initMain before it creates the
// application object, so the time zone is in place before any local time is worked out.
class TestBinRules : public QObject {
    Q_OBJECT

public:
    // Local time is Paris time (UTC+1 in winter, UTC+2 in summer) for the whole test.
    static void initMain() { qputenv("TZ", "Europe/Paris"); }

private Q_SLOTS:
    void blockingDevices_data() {
        QTest::addColumn<QString>("deletedAt");
        QTest::addColumn<bool>("allSynced");
        QTest::addColumn<QStringList>("blocking");
        // Devices: e-before synced a day before, e-after a day after, e-same at the deletion,
        // e-bad with an unreadable time, e-offset at 15:00+02:00 (13:00 UTC, before it).
        QTest::newRow("every device synced: the flag alone decides")
            << u"2025-01-05T14:07:00Z"_s << true << QStringList();
        // Instants are compared, not texts: e-offset reads 15:00 but is 13:00 UTC, before the
        // deletion at 14:07 UTC. A sync at the very moment of the deletion, as for e-same, does
        // not block. An unreadable sync time does, as nothing shows that the device has caught up.
        QTest::newRow("behind the deletion, or unreadable")
            << u"2025-01-05T14:07:00Z"_s << false << QStringList({u"e-before"_s, u"e-bad"_s, u"e-offset"_s});
        // 14:30+02:00 is 12:30 UTC, so e-offset, synced at 13:00 UTC, is now after the deletion
        // and leaves the list.
        QTest::newRow("a deletion given with an offset")
            << u"2025-01-05T14:30:00+02:00"_s << false << QStringList({u"e-before"_s, u"e-bad"_s});
        // Without a deletion time there is nothing to compare with, so even e-bad is not listed.
        QTest::newRow("an unreadable deletion time: none") << u"yesterday"_s << false << QStringList();
        QTest::newRow("an empty deletion time: none") << u""_s << false << QStringList();
        QTest::newRow("deleted before every sync: only the unreadable one")
            << u"2024-12-01T00:00:00Z"_s << false << QStringList({u"e-bad"_s});
    }
    void blockingDevices() {
        QFETCH(QString, deletedAt);
        QFETCH(bool, allSynced);
        QFETCH(QStringList, blocking);
        // The expected lists follow the order of this vector.
        const std::vector<SyncStatusDevice> devices{
            device(u"e-before"_s, u"Marie"_s, u"2025-01-04T14:07:00Z"_s),
            device(u"e-after"_s, u"Paul"_s, u"2025-01-06T14:07:00Z"_s),
            device(u"e-same"_s, u"Anne"_s, u"2025-01-05T14:07:00.000Z"_s),
            device(u"e-bad"_s, u"Luc"_s, u"never"_s),
            device(u"e-offset"_s, u"Zoé"_s, u"2025-01-05T15:00:00+02:00"_s),
        };
        const BinItem binItem = item(u"Acme"_s, deletedAt, allSynced);
        QCOMPARE(employeeIds(BinRules::blockingDevices(binItem, devices)), blocking);
    }

    void blockingDeviceLine_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("lastSync");
        QTest::addColumn<QString>("line");
        // Counted back from the fixed time in the test, 9 March 23:59:59 UTC, this is 3 days, 11
        // hours, 59 minutes and 59 seconds: 3.
        QTest::newRow("whole days, the fraction dropped") << u"Marie"_s << u"2025-03-06T12:00:00Z"_s << u"Marie : 3"_s;
        // 23 hours, 59 minutes and 59 seconds give 0, though one second more would give 1. Days
        // are full spans of 24 hours, not changes of date.
        QTest::newRow("just under a day") << u"Marie"_s << u"2025-03-09T00:00:00Z"_s << u"Marie : 0"_s;
        // Three days to the end of February, which has 28 days in 2025, and nine in March make
        // exactly 12.
        QTest::newRow("exactly twelve days") << u"Marie"_s << u"2025-02-25T23:59:59Z"_s << u"Marie : 12"_s;
        QTest::newRow("an empty name: the employee ID") << u""_s << u"2025-03-08T00:00:00Z"_s << u"emp-7 : 1"_s;
        // With no day count, the separator is dropped too.
        QTest::newRow("an unreadable time: the name alone") << u"Marie"_s << u"soon"_s << u"Marie"_s;
        QTest::newRow("neither name nor time") << u""_s << u""_s << u"emp-7"_s;
    }
    void blockingDeviceLine() {
        QFETCH(QString, name);
        QFETCH(QString, lastSync);
        QFETCH(QString, line);
        const QDateTime now = QDateTime(QDate(2025, 3, 9), QTime(23, 59, 59), Qt::UTC);
        QCOMPARE(BinRules::blockingDeviceLine(device(u"emp-7"_s, name, lastSync), now), line);
    }

    void formatDeletedAt_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        const QStringList months{u"Jan"_s, u"Feb"_s, u"Mar"_s, u"Apr"_s, u"May"_s, u"Jun"_s,
                                 u"Jul"_s, u"Aug"_s, u"Sep"_s, u"Oct"_s, u"Nov"_s, u"Dec"_s};
        // Noon UTC on the 15th: 13:00 or 14:00 in Paris, always the same day.
        for (int month = 1; month <= 12; ++month) {
            // Paris changes its clocks on the last Sundays of March and October, so on the 15th
            // March is still at UTC+1 and October still at UTC+2.
            const bool summer = month >= 4 && month <= 10;
            // Pads the month to two digits, base 10, with a zero: 3 becomes "03", as an ISO date
            // needs.
            const QString text = u"2025-%1-15T12:00:00Z"_s.arg(month, 2, 10, QChar(u'0'));
            const QString shown = months[month - 1] + u" 15, 2025 "_s + (summer ? u"14:00"_s : u"13:00"_s);
            QTest::newRow(qPrintable(u"fr, "_s + months[month - 1])) << u"fr-FR"_s << text << shown;
        }
        QTest::newRow("in English too") << u"en-GB"_s << u"2025-01-05T13:07:00.000Z"_s << u"Jan 5, 2025 14:07"_s;
        // 23:30 UTC plus one hour is 00:30 the next day, so day, month and year must all come from
        // the local time.
        QTest::newRow("local time crossing midnight")
            << u"en-GB"_s << u"2024-12-31T23:30:00Z"_s << u"Jan 1, 2025 00:30"_s;
        // 14:07-05:00 is 19:07 UTC, hence 20:07 in Paris.
        QTest::newRow("an offset") << u"fr-FR"_s << u"2025-01-05T14:07:00-05:00"_s << u"Jan 5, 2025 20:07"_s;
        // Read as UTC, this summer time would show as 10:05 instead.
        QTest::newRow("no zone: already local") << u"fr-FR"_s << u"2025-07-09T08:05:00"_s << u"Jul 9, 2025 08:05"_s;
        QTest::newRow("unreadable: unchanged") << u"fr-FR"_s << u"hier à 14 h"_s << u"hier à 14 h"_s;
        QTest::newRow("empty: unchanged") << u"en-GB"_s << u""_s << u""_s;
    }
    void formatDeletedAt() {
        QFETCH(QString, language);
        QFETCH(QString, text);
        QFETCH(QString, shown);
        // Both the application's language and Qt's default locale follow the row, so a month name
        // taken from either would come out in French for fr-FR and not match.
        Localization::instance()->setPreferredLanguages({language});
        QLocale::setDefault(QLocale(language));
        QCOMPARE(BinRules::formatDeletedAt(text), shown);
        // The default locale is shared by the whole process, so it is set to the neutral C locale
        // before the next row or test.
        QLocale::setDefault(QLocale::c());
    }

    void orderByName_data() {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QStringList>("ordered");
        QTest::newRow("case ignored") << QStringList({u"beta"_s, u"Alpha"_s, u"alpha2"_s})
                                      << QStringList({u"Alpha"_s, u"alpha2"_s, u"beta"_s});
        // Only the lower-cased names count, and ties must keep their input order: the expected
        // indexes are 4, 1, 2, 3, 0.
        QTest::newRow("equal names keep the server's order")
            << QStringList({u"b"_s, u"ACME"_s, u"acme"_s, u"Acme"_s, u"a"_s})
            << QStringList({u"a"_s, u"ACME"_s, u"acme"_s, u"Acme"_s, u"b"_s});
        // The order is by character code, not by dictionary: é comes after z, so "zoé" stands
        // before "école". "école" then comes before "école b", being its beginning.
        QTest::newRow("accented letters lower-cased") << QStringList({u"Zoé"_s, u"ÉCOLE"_s, u"école b"_s})
                                                      << QStringList({u"Zoé"_s, u"ÉCOLE"_s, u"école b"_s});
        QTest::newRow("none") << QStringList() << QStringList();
    }
    void orderByName() {
        QFETCH(QStringList, names);
        QFETCH(QStringList, ordered);
        std::vector<BinItem> items;
        // The exact name doubles as the ID, so that ACME, acme and Acme can be told apart in the
        // result.
        for (const QString &name : names)
            items.push_back(BinItem{.id = name, .name = name, .deletedAt = u"x"_s});
        QStringList result;
        // The rule returns positions into the vector and not the items, so the indexes are valid
        // only while the vector is unchanged.
        for (const int index : BinRules::orderByName(items))
            result << items[size_t(index)].id;
        QCOMPARE(result, ordered);
    }

    // The detail lines by section, in the server's order; cascaded items of other types are not
    // shown; a purge is offered by the flag alone.
    void cardSections() {
        BinItem client = item(u"Acme"_s, u"not a time"_s, true);
        client.activeMachines = {{u"SN-9"_s}, {u"SN-1"_s}};
        // The types are mixed to show that each section picks its own and keeps their order. The
        // visit belongs to no section, and the last machine has no name.
        client.cascadedItems = {
            {u"signatory"_s, u"sig:1"_s, u"Jean"_s},          {u"site_location"_s, u"site:1"_s, u"Bar"_s},
            {u"machine"_s, u"SN-2"_s, u"SN-2"_s},             {u"visit"_s, u"v1"_s, u"A visit"_s},
            {u"site_location"_s, u"site:2"_s, u"Hall"_s},     {u"machine"_s, u"SN-3"_s, u""_s},
        };
        // The device last synced in 2020, yet it must not block: the synced flag is set.
        const BinCard card = BinCard::of(client, {device(u"e"_s, u"M"_s, u"2020-01-01T00:00:00Z"_s)},
                                         QDateTime::currentDateTimeUtc());
        QCOMPARE(card.activeMachines, QStringList({u"SN-9"_s, u"SN-1"_s}));
        QCOMPARE(card.locations, QStringList({u"Bar"_s, u"Hall"_s}));
        QCOMPARE(card.signatories, QStringList({u"Jean"_s}));
        // A machine without a name is shown by its serial number, its ID.
        QCOMPARE(card.cascadedMachines, QStringList({u"SN-2"_s, u"SN-3"_s}));
        QCOMPARE(card.deletedAtText, u"not a time"_s);
        QCOMPARE(card.blockingCount(), 0);
        QVERIFY(card.canPurge());

        // Not synced, yet nothing blocking found: still no purge.
        client.allDevicesSynced = false;
        // With no devices the blocking list is empty, but canPurge() must still refuse, so a count
        // of zero cannot stand in for the flag.
        const BinCard blocked = BinCard::of(client, {}, QDateTime::currentDateTimeUtc());
        QCOMPARE(blocked.blockingCount(), 0);
        QVERIFY(!blocked.canPurge());
    }

    void cardTooltipListsEveryBlockingDevice() {
        const QDateTime now = QDateTime::currentDateTimeUtc();
        const BinItem binItem = item(u"Acme"_s, now.toString(Qt::ISODateWithMs));
        // The first device is 12 days and one hour behind, which counts as 12. Qt::ISODate drops
        // the milliseconds, so the second one's text lies up to 999 ms earlier than a day ago; the
        // gap never falls below a full day and gives 1, not 0.
        const std::vector<SyncStatusDevice> devices{
            device(u"e1"_s, u"Marie"_s, now.addDays(-12).addSecs(-3600).toString(Qt::ISODate)),
            device(u"e2"_s, u""_s, now.addDays(-1).toString(Qt::ISODate)),
            device(u"e3"_s, u"Luc"_s, u"garbage"_s),
        };
        const BinCard card = BinCard::of(binItem, devices, now);
        QCOMPARE(card.blockingCount(), 3);
        // One line per device in their given order, joined by line breaks with none at the end.
        // The nameless device appears as its ID, and the one with an unreadable time has no day
        // count.
        QCOMPARE(card.blockingText, u"Marie : 12\ne2 : 1\nLuc"_s);
    }
};

QTEST_GUILESS_MAIN(TestBinRules)
#include "tst_bin_rules.moc"
