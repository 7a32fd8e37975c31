// Storage of the stand-in: data survives a restart, every write is one
// transaction, client text never becomes SQL, and the demo data an empty
// folder is filled with gives every badge and count of the app something to show.
#include "standin_test_support.h"

#include "storage/database.h"

#include <QSet>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace zelk::standin;
using namespace zelk::standin::test;

namespace {

QJsonArray active(const QJsonArray &records) {
    QJsonArray kept;
    for (const QJsonValue &value : records) {
        if (value.toObject().value(u"deleted_at"_s).isNull())
            kept.append(value);
    }
    return kept;
}

// Collects one field of the records as a set, so duplicates fold together and size() counts
// distinct values. A missing, null or non-string field reads as the empty string, which then
// becomes a member of the set like any other.
QSet<QString> texts(const QJsonArray &records, const QString &key) {
    QSet<QString> set;
    for (const QJsonValue &value : records)
        set.insert(value.toObject().value(key).toString());
    return set;
}

// A null, an absent key, a non-string value and an empty string all read as an empty QString, so
// the four count alike as missing.
bool missing(const QJsonObject &record, const QString &key) {
    return record.value(key).toString().isEmpty();
}

} // namespace

// Tests here build their own StandinFixture on the stack, so data written by one cannot reach
// another. Those that send requests pair a device after start(); the transaction test works on the
// Database directly and needs no pairing.
class TestStandinStorage : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Writes through the HTTP interface, restarts the server and reads the same data back. The
    // client is posted without an id, yet the machine and the later lookup name it "acme".
    void dataSurvivesARestart() {
        StandinFixture fixture;
        QVERIFY(fixture.start());
        QVERIFY(!fixture.pairDevice().isEmpty());
        QCOMPARE(fixture.post("/admin/clients", {{u"name"_s, u"Acme"_s}, {u"latitude"_s, 45.75}}).status,
                 201);
        QCOMPARE(
            fixture.post("/admin/machines", {{u"serial_number"_s, u"SN-1"_s}, {u"customer_id"_s, u"acme"_s}})
                .status,
            201);
        // Deleting a machine moves it to the bin instead of erasing it, which is why the last
        // check of this test expects one binned machine after the restart.
        QCOMPARE(fixture.del("/admin/machines/SN-1").status, 204);
        QCOMPARE(
            fixture.put("/admin/company", {{u"name"_s, u"Opérateur"_s}, {u"email"_s, u"o@x.fr"_s}}).status,
            200);
        // Taken after the last write, so a difference in the later comparison can come only from
        // the restart.
        const QJsonObject before = fixture.snapshot();

        QVERIFY(fixture.restart());
        // The key issued before the restart still opens the main server.
        QCOMPARE(fixture.snapshot(), before);
        const QJsonObject client = fixture.client(u"acme"_s);
        QCOMPARE(client.value(u"latitude"_s).toDouble(), 45.75);
        QCOMPARE(fixture.get("/admin/bin?type=machines").array().size(), 1);
    }

    // The inner write() for 'b' has finished without error when the second insert of 'a' breaks
    // the primary key. Nested writes must join the outer transaction: had the inner one committed
    // by itself, the count below would be 1 instead of 0.
    void aFailedWriteLeavesNothingBehind() {
        StandinFixture fixture;
        QVERIFY(fixture.start());
        Database &db = fixture.db();
        try {
            db.write([&] {
                db.run(u"INSERT INTO clients(customer_id, name) VALUES('a', 'A')"_s);
                db.write([&] { db.run(u"INSERT INTO clients(customer_id, name) VALUES('b', 'B')"_s); });
                db.run(u"INSERT INTO clients(customer_id, name) VALUES('a', 'again')"_s); // primary key clash
            });
            QFAIL("the clash was not reported");
        } catch (const StorageError &) {
        }
        QCOMPARE(db.scalar(u"SELECT COUNT(*) FROM clients"_s).toInt(), 0);
        // The connection is usable afterwards.
        db.write([&] { db.run(u"INSERT INTO clients(customer_id, name) VALUES('c', 'C')"_s); });
        QCOMPARE(db.scalar(u"SELECT COUNT(*) FROM clients"_s).toInt(), 1);
    }

    // The texts close a string literal or end a statement, so pasting one into SQL would change
    // what runs. They travel by three routes in the test: JSON body, query parameter and path
    // segment.
    void clientTextIsNeverSql_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("quote and drop") << u"Robert'); DROP TABLE clients;--"_s;
        QTest::newRow("or true") << u"x' OR '1'='1"_s;
        QTest::newRow("semicolons") << u"a; DELETE FROM machines; --"_s;
    }
    void clientTextIsNeverSql() {
        QFETCH(QString, name);
        StandinFixture fixture;
        QVERIFY(fixture.start());
        QVERIFY(!fixture.pairDevice().isEmpty());
        QCOMPARE(fixture.post("/admin/clients", {{u"name"_s, u"Acme"_s}}).status, 201);
        QCOMPARE(fixture.post("/admin/machines", {{u"serial_number"_s, name}, {u"customer_id"_s, u"acme"_s}})
                     .status,
                 201);
        const Reply created = fixture.post("/admin/machine-types", {{u"type"_s, name}});
        QCOMPARE(created.status, 201);
        QCOMPARE(created.object().value(u"name"_s).toString(), name);
        QCOMPARE(fixture.get("/visits?technician=" + QUrl::toPercentEncoding(name) + "&limit=20").status,
                 200);
        // No client has this id, so 404 is the right answer. Pasted into the condition of the
        // statement, "x' OR '1'='1" would make it true for Acme as well, and the request would
        // find a client to delete.
        QCOMPARE(fixture.del("/admin/clients/" + pathSegment(name)).status, 404);
        // The serial comes back character for character, and the machine row still exists, which
        // it would not if the DELETE in the third text had run.
        QCOMPARE(fixture.machines().first().toObject().value(u"serial_number"_s), QJsonValue(name));
        QCOMPARE(fixture.clients().size(), 1);
    }

    // Loads the demo data as the app would and counts, for each badge, how many live records would
    // raise it. The counts come from the exported JSON and not from the tables, so the export is
    // tested along with the seeding.
    void demoDataFeedsEveryBadge() {
        StandinFixture fixture(SeedMode::Demo);
        QVERIFY(fixture.start());
        QVERIFY(!fixture.pairDevice().isEmpty());
        const QJsonArray clients = active(fixture.clients());
        const QJsonArray machines = active(fixture.machines());
        const QJsonObject enums = fixture.get("/enums/export").object();
        // Lookup sets of live records. A machine that points at a deleted client, type or location
        // fails the lookup and so counts as having none.
        const QSet<QString> clientIds = texts(clients, u"customer_id"_s);
        const QSet<QString> typeNames = texts(active(enums.value(u"machine_types"_s).toArray()), u"name"_s);
        const QSet<QString> locationSlugs =
            texts(active(enums.value(u"site_locations"_s).toArray()), u"slug"_s);

        // The actual size is passed as the failure message, since QVERIFY2 would otherwise print
        // only the condition.
        QVERIFY2(clients.size() >= 35 && clients.size() <= 45, QByteArray::number(clients.size()));
        QVERIFY2(machines.size() >= 290 && machines.size() <= 320, QByteArray::number(machines.size()));
        QCOMPARE(typeNames.size(), 8);

        int gps = 0, contact = 0, duplicate = 0, temporary = 0, unassigned = 0, noLocation = 0, noType = 0;
        int pending = 0, aliases = 0;
        for (const QJsonValue &value : clients) {
            const QJsonObject c = value.toObject();
            // The bool adds 0 or 1. One null coordinate is enough, and a client lacking both still
            // counts once.
            gps += c.value(u"latitude"_s).isNull() || c.value(u"longitude"_s).isNull();
            contact += missing(c, u"phone_number"_s) || missing(c, u"email"_s);
        }
        for (const QJsonValue &value : machines) {
            const QJsonObject m = value.toObject();
            const QString serial = m.value(u"serial_number"_s).toString();
            temporary += serial.startsWith(u"uid:"_s);
            // A temporary serial such as "uid:04" also contains a colon, so the prefix has to be
            // ruled out first. "SN-1:2" counts as a duplicate, "uid:04" does not.
            duplicate += !serial.startsWith(u"uid:"_s) && serial.contains(u':');
            const QString client = m.value(u"customer_id"_s).toString();
            // Counts machines whose client id is set but not among the live clients. A machine
            // with an empty client id is left out.
            unassigned += !client.isEmpty() && !clientIds.contains(client);
            const QString location = m.value(u"site_location"_s).toString();
            // The placeholder "site:default" counts as no location, even if the export lists it as
            // a live slug.
            noLocation +=
                location.isEmpty() || location == u"site:default"_s || !locationSlugs.contains(location);
            const QString type = m.value(u"machine_type_name"_s).toString();
            noType += type.isEmpty() || !typeNames.contains(type);
            pending += !m.value(u"pending_serial"_s).isNull();
            aliases += m.value(u"serial_aliases"_s).isArray();
        }
        // Pairs the count with the name that is printed when it is zero, so a failure tells which
        // badge has no data.
        for (const auto &[name, count] : QList<QPair<const char *, int>>{{"GPS", gps},
                                                                         {"contact", contact},
                                                                         {"duplicate serial", duplicate},
                                                                         {"temporary serial", temporary},
                                                                         {"client gone", unassigned},
                                                                         {"location", noLocation},
                                                                         {"type", noType},
                                                                         {"pending serial", pending},
                                                                         {"aliases", aliases}})
            QVERIFY2(count > 0, name);
        // Each duplicate's base serial is a machine of its own.
        const QSet<QString> serials = texts(machines, u"serial_number"_s);
        // section(':', 0, -2) drops the part after the last colon: "SN-1:2" gives "SN-1", and
        // "A:B:2" gives "A:B". The set holds live machines, so a base serial found only in the bin
        // fails the check.
        for (const QString &serial : serials) {
            if (!serial.startsWith(u"uid:"_s) && serial.contains(u':'))
                QVERIFY2(serials.contains(serial.section(u':', 0, -2)), qPrintable(serial));
        }

        // Items of every kind in the bin; some can be purged now, others wait for a device.
        int purgeable = 0, blocked = 0;
        for (const char *type : {"clients", "site_locations", "signatories", "machine_types", "machines"}) {
            const QJsonArray items = fixture.get(QByteArray("/admin/bin?type=") + type).array();
            QVERIFY2(!items.isEmpty(), type);
            // The conditional yields one of the two counters as an lvalue, and the increment
            // applies to that one.
            for (const QJsonValue &item : items)
                (item.toObject().value(u"all_devices_synced"_s).toBool() ? purgeable : blocked)++;
        }
        QVERIFY(purgeable > 0);
        QVERIFY(blocked > 0);
        QCOMPARE(fixture.get("/admin/sync-status").array().size(), 2);

        // A year of visits, some today, most with a report.
        const QJsonObject page = fixture.get("/visits?limit=1000&offset=0").object();
        // The total covers the whole history, while the page stops at the limit of 1000. The
        // report and grouping counts below therefore cover half of the visits.
        QCOMPARE(page.value(u"total"_s).toInt(), 2000);
        const QString today = QDate::currentDate().toString(Qt::ISODate);
        QVERIFY(fixture.get("/visits?from_date=" + today.toUtf8() + "&to_date=" + today.toUtf8())
                    .object()
                    .value(u"total"_s)
                    .toInt() > 0);
        // to_date includes its own day, so a total of 0 means that no visit is dated 366 days ago
        // or earlier.
        const QString oneYearAgo = QDate::currentDate().addDays(-366).toString(Qt::ISODate);
        QCOMPARE(fixture.get("/visits?to_date=" + oneYearAgo.toUtf8()).object().value(u"total"_s).toInt(), 0);
        int withReport = 0, grouped = 0;
        QString previousKey;
        QString reportVisit;
        for (const QJsonValue &value : page.value(u"visits"_s).toArray()) {
            const QJsonObject v = value.toObject();
            if (!v.value(u"report_path"_s).toString().isEmpty()) {
                ++withReport;
                reportVisit = v.value(u"id"_s).toString();
            }
            const QString key = v.value(u"customer_id"_s).toString() + v.value(u"visit_date"_s).toString();
            // Compares a visit with the row before it. Equal client and time mark one submission,
            // and these meet only if the server returns them next to each other, so the check
            // rests on the order of the reply.
            grouped += key == previousKey;
            previousKey = key;
        }
        // Both bounds are strict: at least one visit of the page must lack a report, and more than
        // 800 must have one.
        QVERIFY(withReport > 800 && withReport < 1000);
        QVERIFY(grouped > 0);
        const Reply report = fixture.get("/visits/" + pathSegment(reportVisit) + "/report");
        QCOMPARE(report.status, 200);
        QVERIFY(report.body.startsWith("%PDF"));
    }

    // Two separate fixtures must produce the same client ids and serials. They are compared as
    // sets, so order does not matter, and other fields are not compared.
    void seedingIsRepeatableAndHappensOnce() {
        StandinFixture first(SeedMode::Demo);
        StandinFixture second(SeedMode::Demo);
        QVERIFY(first.start());
        QVERIFY(second.start());
        first.pairDevice();
        second.pairDevice();
        const QJsonArray clients = first.clients();
        QCOMPARE(texts(clients, u"customer_id"_s), texts(second.clients(), u"customer_id"_s));
        QCOMPARE(texts(first.machines(), u"serial_number"_s), texts(second.machines(), u"serial_number"_s));

        // A folder that holds data is never seeded again, even once emptied by hand.
        const QString id = clients.first().toObject().value(u"customer_id"_s).toString();
        QCOMPARE(first.del("/admin/clients/" + pathSegment(id)).status, 204);
        // Plain SQL removes the rows outright, bypassing the bin. Seeding again at the restart
        // would bring machines back and break the zero count below.
        first.db().write([&] { first.db().run(u"DELETE FROM machines"_s); });
        QVERIFY(first.restart());
        QCOMPARE(first.machines().size(), 0);
        QVERIFY(!first.client(id).value(u"deleted_at"_s).isNull());
    }

    // With SeedMode::None the lists are empty, yet the company record must still answer 200.
    void anEmptyFolderCanStayEmpty() {
        StandinFixture fixture(SeedMode::None);
        QVERIFY(fixture.start());
        fixture.pairDevice();
        for (const auto &[path, key] :
             QList<QPair<QByteArray, QString>>{{"/clients/export", u"clients"_s},
                                               {"/machines/export", u"machines"_s},
                                               {"/signatories/export", u"signatories"_s}})
            QCOMPARE(fixture.get(path).object().value(key).toArray().size(), 0);
        QCOMPARE(fixture.get("/visits").object().value(u"total"_s).toInt(), 0);
        QCOMPARE(fixture.get("/admin/company").status, 200);
    }
};

// QTEST_MAIN supplies main(). The .moc include that follows is needed because a class with
// Q_OBJECT is defined in a .cpp file.
QTEST_MAIN(TestStandinStorage)
#include "tst_standin_storage.moc"
