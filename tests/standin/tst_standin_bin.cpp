// The recycle bin: listing per kind, restore, purge with its refusal while a
// technician device has not synchronised, and the links a purge removes.
#include "standin_test_support.h"

#include "resources/devices.h"
#include "storage/database.h"
#include "storage/timestamps.h"

#include <QtTest>

using namespace Qt::StringLiterals;
using namespace zelk::standin;
using namespace zelk::standin::test;

// Drives the server through its admin requests and checks what enters the bin, what a restore
// brings back and what a purge erases. init seeds a new fixture, then a test deletes records,
// lists the bin, posts restore or purge through the small helpers and reads the exports to confirm
// the effect. Exports still carry a deleted record with its deleted_at filled in, so a time there
// means binned, null means active, and an absent record means purged. Device sync times and a few
// special rows are written straight into the database. Several refusal tests compare snapshots
// from before and after the request.
class TestStandinBin : public QObject {
    Q_OBJECT

private:
    // Owned by the test object. Qt Test runs init and cleanup around each test function and each
    // data row, so deletions in one row are not seen by the next.
    StandinFixture *m_fixture = nullptr;

    // A status other than 200 becomes an empty array, so a size of 0 alone does not tell an empty
    // bin from a refused listing. The statuses of bad listings are checked in badBinRequests.
    QJsonArray bin(const QString &type) {
        const Reply reply = m_fixture->get("/admin/bin?type=" + type.toUtf8());
        return reply.status == 200 ? reply.array() : QJsonArray();
    }
    // The word in which becomes the last part of the path, "restore" or "purge", and both requests
    // take the same body of type and id.
    Reply action(const QByteArray &which, const QString &type, const QString &id) {
        return m_fixture->post("/admin/bin/" + which, {{u"type"_s, type}, {u"id"_s, id}});
    }
    // Where each kind is exported, and under which key its ID stands.
    QJsonObject record(const QString &type, const QString &id) {
        if (type == u"clients"_s)
            return m_fixture->client(id);
        if (type == u"site_locations"_s)
            return m_fixture->siteLocation(id);
        if (type == u"signatories"_s)
            return m_fixture->signatory(id);
        if (type == u"machine_types"_s)
            return m_fixture->machineType(id);
        // Whatever is not matched above is looked up as a machine, so a new kind needs its own
        // branch before this line.
        return m_fixture->machine(id);
    }
    // Adds a technician with one device whose last sync time the caller picks. The employee ID
    // doubles as technician_id and as the tail of the device ID: "tech-late" gives
    // "dev-tech-late".
    void addDevice(const QString &employeeId, const QDateTime &lastSync) {
        Database &db = m_fixture->db();
        // Both rows go in through one write call, the technician before the device that refers to
        // it.
        db.write([&] {
            db.run(u"INSERT INTO technicians(technician_id, name) VALUES(?, ?)"_s,
                   {employeeId, QString(u"Tech "_s + employeeId)});
            db.run(
                u"INSERT INTO devices(device_id, employee_id, device_name, last_synced_at) VALUES(?, ?, ?, ?)"_s,
                {QString(u"dev-"_s + employeeId), employeeId, u"Tablet"_s, isoUtc(lastSync)});
        });
    }

private Q_SLOTS:
    // The order matters, because later requests name IDs the server derived from earlier ones.
    // Afterwards acme owns site:acme:bar, sig:acme:jean-dupont and SN-2, while beta owns
    // sig:beta:paul-roux and SN-1. SN-1 is also linked to mt-espresso and to the generic
    // site:hall. The tests use these IDs as literals, so a changed name here breaks them.
    void init() {
        m_fixture = new StandinFixture();
        QVERIFY(m_fixture->start());
        QVERIFY(!m_fixture->pairDevice().isEmpty());
        QCOMPARE(m_fixture->post("/admin/clients", {{u"name"_s, u"Acme"_s}}).status, 201);
        QCOMPARE(m_fixture->post("/admin/clients", {{u"name"_s, u"Beta"_s}}).status, 201);
        QCOMPARE(m_fixture->post("/admin/machine-types", {{u"type"_s, u"Espresso"_s}}).status, 201);
        QCOMPARE(m_fixture->post("/admin/site-locations", {{u"name"_s, u"Hall"_s}}).status, 201);
        QCOMPARE(
            m_fixture->post("/admin/site-locations", {{u"name"_s, u"Bar"_s}, {u"customer_id"_s, u"acme"_s}})
                .status,
            201);
        QCOMPARE(
            m_fixture
                ->post("/admin/signatories", {{u"customer_id"_s, u"acme"_s}, {u"name"_s, u"Jean Dupont"_s}})
                .status,
            201);
        QCOMPARE(
            m_fixture
                ->post("/admin/signatories", {{u"customer_id"_s, u"beta"_s}, {u"name"_s, u"Paul Roux"_s}})
                .status,
            201);
        QCOMPARE(m_fixture
                     ->post("/admin/machines", {{u"serial_number"_s, u"SN-1"_s},
                                                {u"customer_id"_s, u"beta"_s},
                                                {u"machine_type_id"_s, u"mt-espresso"_s},
                                                {u"site_location"_s, u"site:hall"_s}})
                     .status,
                 201);
        QCOMPARE(
            m_fixture
                ->post("/admin/machines", {{u"serial_number"_s, u"SN-2"_s}, {u"customer_id"_s, u"acme"_s}})
                .status,
            201);
    }
    // Runs after a failed check too. QCOMPARE and QVERIFY return from the test function early, so
    // a delete at the end of a test would be skipped.
    void cleanup() {
        delete m_fixture;
        m_fixture = nullptr;
    }

    // deletePath and id are separate columns because they can differ: a machine type is deleted by
    // its name, Espresso, but listed in the bin as mt-espresso. Location paths carry their colons
    // as %3A. parentName is the owning client's name, and empty for kinds without an owner.
    void deleteRestoreDeletePurge_data() {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QByteArray>("deletePath");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("parentName");
        QTest::newRow("client") << u"clients"_s << QByteArray("/admin/clients/beta") << u"beta"_s << u"Beta"_s
                                << u""_s;
        QTest::newRow("generic location")
            << u"site_locations"_s << QByteArray("/admin/site-locations/site%3Ahall") << u"site:hall"_s
            << u"Hall"_s << u""_s;
        QTest::newRow("client location")
            << u"site_locations"_s << QByteArray("/admin/site-locations/site%3Aacme%3Abar")
            << u"site:acme:bar"_s << u"Bar"_s << u"Acme"_s;
        QTest::newRow("signatory") << u"signatories"_s
                                   << QByteArray("/admin/signatories/sig:acme:jean-dupont")
                                   << u"sig:acme:jean-dupont"_s << u"Jean Dupont"_s << u"Acme"_s;
        QTest::newRow("machine type") << u"machine_types"_s << QByteArray("/admin/machine-types/Espresso")
                                      << u"mt-espresso"_s << u"Espresso"_s << u""_s;
        QTest::newRow("machine") << u"machines"_s << QByteArray("/admin/machines/SN-2") << u"SN-2"_s
                                 << u"SN-2"_s << u"Acme"_s;
    }
    // Takes one record through the whole cycle: delete, restore, delete again, a refused purge,
    // then an accepted one. Each stage starts from the state the previous one left, so the steps
    // cannot be reordered.
    void deleteRestoreDeletePurge() {
        QFETCH(QString, type);
        QFETCH(QByteArray, deletePath);
        QFETCH(QString, id);
        QFETCH(QString, name);
        QFETCH(QString, parentName);
        QCOMPARE(bin(type).size(), 0);
        QCOMPARE(m_fixture->del(deletePath).status, 204);

        const QJsonArray listed = bin(type);
        QCOMPARE(listed.size(), 1);
        const QJsonObject item = listed.first().toObject();
        QCOMPARE(item.value(u"id"_s).toString(), id);
        QCOMPARE(item.value(u"name"_s).toString(), name);
        QCOMPARE(item.value(u"parent_name"_s).toString(), parentName);
        // The bin must report the same deletion time as the export, character for character.
        QCOMPARE(item.value(u"deleted_at"_s).toString(), record(type, id).value(u"deleted_at"_s).toString());
        // The device paired in init must not count as behind here, although the deletion is newer
        // than the pairing.
        QVERIFY(item.value(u"all_devices_synced"_s).toBool());
        // Qt holds JSON numbers as doubles, so isDouble checks that the count is present and
        // numeric without fixing its value, which differs between kinds.
        QVERIFY(item.value(u"active_reference_count"_s).isDouble());
        QVERIFY(item.value(u"cascaded_items"_s).isArray());
        QVERIFY(item.value(u"active_machines"_s).isArray());

        const Reply restored = action("restore", type, id);
        QCOMPARE(restored.status, 200);
        // A key that is absent yields an undefined value, for which isNull is false. The check
        // therefore needs the record to be exported with an explicit null.
        QVERIFY(record(type, id).value(u"deleted_at"_s).isNull());
        QCOMPARE(bin(type).size(), 0);
        // The item has left the bin, so a second restore finds nothing to act on.
        QCOMPARE(action("restore", type, id).status, 404);

        QCOMPARE(m_fixture->del(deletePath).status, 204);
        // A device that has not synchronised since the deletion blocks the purge.
        addDevice(u"tech-late"_s, Clock::now().addDays(-3));
        // The sync time lies three days back and the deletion has just happened, so the flag has
        // to drop.
        QVERIFY(!bin(type).first().toObject().value(u"all_devices_synced"_s).toBool());
        const QJsonObject before = m_fixture->snapshot();
        const Reply refused = action("purge", type, id);
        QCOMPARE(refused.status, 409);
        QVERIFY(refused.isJsonError());
        // Equal snapshots show that the refused purge changed nothing, not even part of the
        // record's links.
        QCOMPARE(m_fixture->snapshot(), before);

        // Bringing the late device up to date is the only change between the refused purge and the
        // accepted one.
        QCOMPARE(markDevicesSynced(m_fixture->db(), u"tech-late"_s), 1);
        QVERIFY(bin(type).first().toObject().value(u"all_devices_synced"_s).toBool());
        const Reply purged = action("purge", type, id);
        QCOMPARE(purged.status, 200);
        // After the purge the export no longer has the record at all, unlike after a deletion,
        // where it stays with a deletion time.
        QVERIFY(record(type, id).isEmpty());
        QCOMPARE(bin(type).size(), 0);
        QCOMPARE(action("purge", type, id).status, 404);
        QCOMPARE(action("restore", type, id).status, 404);
    }

    void aDeviceSyncedAfterTheDeletionDoesNotBlock() {
        // This sync is a minute older than the deletion below, so the first purge is refused with
        // 409.
        addDevice(u"tech-a"_s, Clock::now().addSecs(-60));
        QCOMPARE(m_fixture->del("/admin/machines/SN-2").status, 204);
        QCOMPARE(action("purge", u"machines"_s, u"SN-2"_s).status, 409);
        markDevicesSynced(m_fixture->db(), {});
        // One second ahead of the current time puts this sync clearly after the deletion. The
        // purge then has two added devices to consider and must pass with both.
        addDevice(u"tech-b"_s, Clock::now().addSecs(1));
        QCOMPARE(action("purge", u"machines"_s, u"SN-2"_s).status, 200);
    }

    // Deleting a type or a generic location leaves the machines that use it active. SN-1 uses
    // both, so each bin entry must count one reference and name that machine.
    void referencesOfAnItemInTheBin() {
        QCOMPARE(m_fixture->del("/admin/machine-types/Espresso").status, 204);
        QCOMPARE(m_fixture->del("/admin/site-locations/site%3Ahall").status, 204);
        for (const QString &type : {u"machine_types"_s, u"site_locations"_s}) {
            const QJsonObject item = bin(type).first().toObject();
            QCOMPARE(item.value(u"active_reference_count"_s).toInt(), 1);
            // The whole array is compared, so a second machine or an additional key beside
            // serial_number would fail the test.
            QCOMPARE(item.value(u"active_machines"_s).toArray(),
                     QJsonArray({QJsonObject{{u"serial_number"_s, u"SN-1"_s}}}));
        }
        // Purging removes the links; the machine stays.
        QCOMPARE(action("purge", u"machine_types"_s, u"mt-espresso"_s).status, 200);
        QCOMPARE(action("purge", u"site_locations"_s, u"site:hall"_s).status, 200);
        const QJsonObject machine = record(u"machines"_s, u"SN-1"_s);
        // This also proves that SN-1 survived, since a missing record would give an undefined
        // value and not null.
        QVERIFY(machine.value(u"deleted_at"_s).isNull());
        QVERIFY(machine.value(u"machine_type_id"_s).isNull());
        // The type's name is exported next to its ID and has to disappear with it.
        QVERIFY(machine.value(u"machine_type_name"_s).isNull());
        QVERIFY(machine.value(u"site_location"_s).isNull());
    }

    void clientWithItsCascade() {
        QCOMPARE(m_fixture->del("/admin/clients/acme").status, 204);
        // An older machine of this client that was kept in service.
        Database &db = m_fixture->db();
        // Inserted by SQL after the deletion, so the cascade has not touched this machine: it is
        // active while its client is in the bin.
        db.write(
            [&] { db.run(u"INSERT INTO machines(serial_number, customer_id) VALUES('SN-OLD', 'acme')"_s); });

        const QJsonObject item = bin(u"clients"_s).first().toObject();
        // The three are SN-2, the signatory Jean Dupont and the location Bar. SN-OLD is not among
        // them and is counted as an active reference instead.
        QCOMPARE(item.value(u"cascaded_items"_s).toArray().size(), 3);
        QCOMPARE(item.value(u"active_reference_count"_s).toInt(), 1);
        QCOMPARE(item.value(u"active_machines"_s).toArray(),
                 QJsonArray({QJsonObject{{u"serial_number"_s, u"SN-OLD"_s}}}));
        // What went with the client is only reachable through it.
        QCOMPARE(bin(u"machines"_s).size(), 0);
        // The answer is 404 although SN-2 does carry a deletion time, because a cascaded record
        // has no bin entry of its own.
        QCOMPARE(action("restore", u"machines"_s, u"SN-2"_s).status, 404);
        QCOMPARE(action("purge", u"signatories"_s, u"sig:acme:jean-dupont"_s).status, 404);

        // One restore of the client has to bring back all that its deletion took along.
        QCOMPARE(action("restore", u"clients"_s, u"acme"_s).status, 200);
        for (const auto &[type, id] :
             QList<QPair<QString, QString>>{{u"clients"_s, u"acme"_s},
                                            {u"machines"_s, u"SN-2"_s},
                                            {u"signatories"_s, u"sig:acme:jean-dupont"_s},
                                            {u"site_locations"_s, u"site:acme:bar"_s}})
            QVERIFY2(record(type, id).value(u"deleted_at"_s).isNull(), qPrintable(id));

        // Deleted again, the client takes the old machine along this time.
        QCOMPARE(m_fixture->del("/admin/clients/acme").status, 204);
        // Four now: the three from before plus SN-OLD, which was active under acme at the second
        // deletion.
        QCOMPARE(bin(u"clients"_s).first().toObject().value(u"cascaded_items"_s).toArray().size(), 4);
        // SN-KEPT takes the part SN-OLD had before: active, and pointing at a client that is
        // already in the bin when the purge comes.
        db.write(
            [&] { db.run(u"INSERT INTO machines(serial_number, customer_id) VALUES('SN-KEPT', 'acme')"_s); });
        QCOMPARE(action("purge", u"clients"_s, u"acme"_s).status, 200);
        QVERIFY(record(u"clients"_s, u"acme"_s).isEmpty());
        QVERIFY(record(u"machines"_s, u"SN-2"_s).isEmpty());
        QVERIFY(record(u"signatories"_s, u"sig:acme:jean-dupont"_s).isEmpty());
        QVERIFY(record(u"site_locations"_s, u"site:acme:bar"_s).isEmpty());
        QVERIFY(record(u"machines"_s, u"SN-OLD"_s).isEmpty());
        // The machine kept in service stays, without its client.
        QVERIFY(record(u"machines"_s, u"SN-KEPT"_s).value(u"customer_id"_s).isNull());
        QVERIFY(record(u"machines"_s, u"SN-KEPT"_s).value(u"deleted_at"_s).isNull());
        QVERIFY(!record(u"clients"_s, u"beta"_s).isEmpty());
    }

    // A signatory or client location put in the bin before its client needs the client to come
    // back; once the client is purged it never could, so it goes with the client. A machine put
    // in the bin on its own stays restorable, without the client.
    void purgingAClientTakesItsOrphansAlong() {
        // These three are deleted one by one before their client, so each gets its own bin entry
        // and is not part of the client's cascade.
        QCOMPARE(m_fixture->del("/admin/signatories/sig:acme:jean-dupont").status, 204);
        QCOMPARE(m_fixture->del("/admin/site-locations/site%3Aacme%3Abar").status, 204);
        QCOMPARE(m_fixture->del("/admin/machines/SN-2").status, 204);
        QCOMPARE(m_fixture->del("/admin/clients/acme").status, 204);
        QCOMPARE(bin(u"signatories"_s).size(), 1);
        QCOMPARE(bin(u"site_locations"_s).size(), 1);
        // The signatory is in the bin, so this is a conflict and not a 404: its client is still
        // deleted.
        QCOMPARE(action("restore", u"signatories"_s, u"sig:acme:jean-dupont"_s).status, 409);

        QCOMPARE(action("purge", u"clients"_s, u"acme"_s).status, 200);
        QCOMPARE(bin(u"signatories"_s).size(), 0);
        QCOMPARE(bin(u"site_locations"_s).size(), 0);
        QVERIFY(record(u"signatories"_s, u"sig:acme:jean-dupont"_s).isEmpty());
        QVERIFY(record(u"site_locations"_s, u"site:acme:bar"_s).isEmpty());
        // The same request gave 409 before the purge. Now the signatory itself is gone, hence 404.
        QCOMPARE(action("restore", u"signatories"_s, u"sig:acme:jean-dupont"_s).status, 404);
        // The other client's signatory and the generic location are untouched.
        QVERIFY(record(u"signatories"_s, u"sig:beta:paul-roux"_s).value(u"deleted_at"_s).isNull());
        QVERIFY(record(u"site_locations"_s, u"site:hall"_s).value(u"deleted_at"_s).isNull());

        const QJsonArray machines = bin(u"machines"_s);
        QCOMPARE(machines.size(), 1);
        // toString gives an empty string for null or for a missing key, so this holds for either
        // way of reporting no client.
        QCOMPARE(machines.first().toObject().value(u"parent_name"_s).toString(), QString());
        QCOMPARE(action("restore", u"machines"_s, u"SN-2"_s).status, 200);
        const QJsonObject machine = record(u"machines"_s, u"SN-2"_s);
        QVERIFY(machine.value(u"deleted_at"_s).isNull());
        QVERIFY(machine.value(u"customer_id"_s).isNull());
    }

    // A signatory whose client no longer exists at all is not told to restore the client.
    void orphanOfAMissingClientSaysSo() {
        QCOMPARE(m_fixture->del("/admin/signatories/sig:acme:jean-dupont").status, 204);
        Database &db = m_fixture->db();
        // Removing the row by SQL bypasses the purge, which would have taken the signatory along.
        // The signatory stays in the bin with a customer_id that matches no client.
        db.write([&] { db.run(u"DELETE FROM clients WHERE customer_id = 'acme'"_s); });
        const Reply reply = action("restore", u"signatories"_s, u"sig:acme:jean-dupont"_s);
        QCOMPARE(reply.status, 409);
        QVERIFY(reply.isJsonError());
        QVERIFY2(!reply.body.contains("restore the client first"), reply.body.constData());
    }

    void restoreRefusals_data() {
        QTest::addColumn<QString>("situation");
        QTest::newRow("a type of the same name is active") << u"type name taken"_s;
        QTest::newRow("signatory whose client is in the bin") << u"signatory orphan"_s;
        QTest::newRow("location whose client is in the bin") << u"location orphan"_s;
    }
    // Each branch prepares one conflict and sets type and id to the item whose restore must fail.
    // The last branch takes any other situation, so a new data row needs a branch of its own.
    void restoreRefusals() {
        QFETCH(QString, situation);
        QString type, id;
        if (situation == u"type name taken"_s) {
            QCOMPARE(m_fixture->del("/admin/machine-types/Espresso").status, 204);
            // The name is accepted again because its former holder is in the bin. mt-espresso
            // still means the deleted type, whose return would give two active types one name.
            QCOMPARE(m_fixture->post("/admin/machine-types", {{u"type"_s, u"Espresso"_s}}).status, 201);
            type = u"machine_types"_s;
            id = u"mt-espresso"_s;
        } else if (situation == u"signatory orphan"_s) {
            // The signatory must go before its client. Deleted by the cascade, it would have no
            // bin entry and the restore would answer 404 instead of 409.
            QCOMPARE(m_fixture->del("/admin/signatories/sig:acme:jean-dupont").status, 204);
            QCOMPARE(m_fixture->del("/admin/clients/acme").status, 204);
            type = u"signatories"_s;
            id = u"sig:acme:jean-dupont"_s;
        } else {
            QCOMPARE(m_fixture->del("/admin/site-locations/site%3Aacme%3Abar").status, 204);
            QCOMPARE(m_fixture->del("/admin/clients/acme").status, 204);
            type = u"site_locations"_s;
            id = u"site:acme:bar"_s;
        }
        // Taken after the preparation, so that only the effect of the refused restore is compared.
        const QJsonObject before = m_fixture->snapshot();
        const Reply reply = action("restore", type, id);
        QCOMPARE(reply.status, 409);
        QVERIFY(reply.isJsonError());
        QCOMPARE(m_fixture->snapshot(), before);
    }

    // Three statuses are told apart: 400 for a request that is malformed or names an unknown type,
    // 404 for a well-formed one whose item is not in the bin, and 405 for a method the path does
    // not accept.
    void badBinRequests_data() {
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QByteArray>("path");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("status");
        QTest::newRow("list without type")
            << QByteArray("GET") << QByteArray("/admin/bin") << QByteArray() << 400;
        QTest::newRow("list of an unknown type")
            << QByteArray("GET") << QByteArray("/admin/bin?type=visits") << QByteArray() << 400;
        QTest::newRow("list with another parameter")
            << QByteArray("GET") << QByteArray("/admin/bin?type=clients&all=1") << QByteArray() << 400;
        QTest::newRow("type twice") << QByteArray("GET")
                                    << QByteArray("/admin/bin?type=clients&type=machines") << QByteArray()
                                    << 400;
        QTest::newRow("restore an unknown type") << QByteArray("POST") << QByteArray("/admin/bin/restore")
                                                 << QByteArray("{\"type\":\"users\",\"id\":\"x\"}") << 400;
        QTest::newRow("restore an active item")
            << QByteArray("POST") << QByteArray("/admin/bin/restore")
            << QByteArray("{\"type\":\"clients\",\"id\":\"acme\"}") << 404;
        QTest::newRow("purge an active item") << QByteArray("POST") << QByteArray("/admin/bin/purge")
                                              << QByteArray("{\"type\":\"machines\",\"id\":\"SN-1\"}") << 404;
        QTest::newRow("id as a number") << QByteArray("POST") << QByteArray("/admin/bin/purge")
                                        << QByteArray("{\"type\":\"machines\",\"id\":1}") << 400;
        QTest::newRow("no id") << QByteArray("POST") << QByteArray("/admin/bin/purge")
                               << QByteArray("{\"type\":\"machines\"}") << 400;
        // SN-1 is active and would give 404 if it were looked up, so the expected 400 shows that
        // the unknown field is refused first.
        QTest::newRow("extra field") << QByteArray("POST") << QByteArray("/admin/bin/purge")
                                     << QByteArray("{\"type\":\"machines\",\"id\":\"SN-1\",\"force\":true}")
                                     << 400;
        QTest::newRow("GET restore") << QByteArray("GET") << QByteArray("/admin/bin/restore") << QByteArray()
                                     << 405;
        QTest::newRow("DELETE bin") << QByteArray("DELETE") << QByteArray("/admin/bin?type=clients")
                                    << QByteArray() << 405;
    }
    void badBinRequests() {
        QFETCH(QByteArray, method);
        QFETCH(QByteArray, path);
        QFETCH(QByteArray, body);
        QFETCH(int, status);
        // Puts something in the bin, so a request that wrongly restored or purged it would show in
        // the snapshot.
        QCOMPARE(m_fixture->del("/admin/machines/SN-2").status, 204);
        const QJsonObject before = m_fixture->snapshot();
        const Reply reply = m_fixture->mainRequest(method, path, body);
        QCOMPARE(reply.status, status);
        QVERIFY(reply.isJsonError());
        QCOMPARE(m_fixture->snapshot(), before);
    }

    void newestDeletionsFirst() {
        for (const char *serial : {"SN-1", "SN-2"}) {
            QCOMPARE(m_fixture->del(QByteArray("/admin/machines/") + serial).status, 204);
            // Without the pause both deletions could carry the same time, and the order checked
            // below would not be determined.
            QTest::qWait(5);
        }
        const QJsonArray listed = bin(u"machines"_s);
        QCOMPARE(listed.size(), 2);
        QCOMPARE(listed[0].toObject().value(u"id"_s).toString(), u"SN-2"_s);
        QCOMPARE(listed[1].toObject().value(u"id"_s).toString(), u"SN-1"_s);
    }
};

// Supplies main and runs the private slots. The class uses Q_OBJECT inside a .cpp file, so the
// .moc file has to be included after it.
QTEST_MAIN(TestStandinBin)
#include "tst_standin_bin.moc"
