// Machines and machine types over the main server: serials chosen by the
// server (temporary and duplicate-marked), reassignments, serial renames,
// soft deletion, and types addressed by their name in the path.
#include "standin_test_support.h"

#include "resources/machines.h"

#include <QtTest>

using namespace Qt::StringLiterals;
using namespace zelk::standin;
using namespace zelk::standin::test;

// Checks the machine and machine type endpoints through a StandinFixture, and the two serial
// functions from resources/machines.h directly. Before each data row, init starts a fresh server,
// pairs a device and creates clients, types and locations, some of which go to the bin. The tests
// refer to these by the IDs the server derives, such as acme, mt-espresso and site:acme:floor-2,
// so a change in init reaches nearly every test. Each test then sends requests and compares both
// the reply and the stored state, because a refused request must also leave the data as it was.
class TestStandinMachines : public QObject {
    Q_OBJECT

private:
    StandinFixture *m_fixture = nullptr;

    // Sends the body as given, so callers can leave out fields or send wrong types on purpose.
    Reply createMachine(const QJsonObject &body) { return m_fixture->post("/admin/machines", body); }

private Q_SLOTS:
    // Runs before each row, including the rows that call just the serial functions. A failed check
    // here keeps the test itself from running.
    void init() {
        m_fixture = new StandinFixture();
        QVERIFY(m_fixture->start());
        QVERIFY(!m_fixture->pairDevice().isEmpty());
        // Two clients (one in the bin), two types (one in the bin), locations of each kind.
        QCOMPARE(m_fixture->post("/admin/clients", {{u"name"_s, u"Acme"_s}}).status, 201);
        // Beta is the client machines are moved to, which shows whether an update took effect on a
        // machine that began with acme.
        QCOMPARE(m_fixture->post("/admin/clients", {{u"name"_s, u"Beta"_s}}).status, 201);
        QCOMPARE(m_fixture->post("/admin/clients", {{u"name"_s, u"Gone"_s}}).status, 201);
        // Clients are addressed by ID, here gone for the name Gone. The client stays known but may
        // no longer be chosen for a machine.
        QCOMPARE(m_fixture->del("/admin/clients/gone").status, 204);
        QCOMPARE(m_fixture->post("/admin/machine-types", {{u"type"_s, u"Espresso"_s}}).status, 201);
        // The ID becomes mt-espresso-2-0, with the dot turned into a hyphen. That matters for the
        // temporary serials expected further down.
        QCOMPARE(m_fixture->post("/admin/machine-types", {{u"type"_s, u"Espresso 2.0"_s}}).status, 201);
        QCOMPARE(m_fixture->post("/admin/machine-types", {{u"type"_s, u"Old type"_s}}).status, 201);
        // Types are addressed by name and not by ID, so the space has to be percent-encoded. The
        // rows below use the ID mt-old-type for it.
        QCOMPARE(m_fixture->del("/admin/machine-types/Old%20type").status, 204);
        QCOMPARE(m_fixture->post("/admin/site-locations", {{u"name"_s, u"Hall"_s}}).status, 201);
        // With a client the location's ID gets the client in the middle, site:acme:floor-2. Hall,
        // which has none, becomes site:hall.
        QCOMPARE(
            m_fixture
                ->post("/admin/site-locations", {{u"name"_s, u"Floor 2"_s}, {u"customer_id"_s, u"acme"_s}})
                .status,
            201);
        QCOMPARE(m_fixture->post("/admin/site-locations", {{u"name"_s, u"Attic"_s}}).status, 201);
        // Locations are addressed by ID, with the colon encoded: %3A stands for the colon in
        // site:attic.
        QCOMPARE(m_fixture->del("/admin/site-locations/site%3Aattic").status, 204);
    }
    void cleanup() {
        delete m_fixture;
        m_fixture = nullptr;
    }

    // The serial is uid, type part, client and place, joined by colons. A location without a
    // client gets generic in the client's position, and no location at all gives generic:default.
    void temporarySerialRule_data() {
        QTest::addColumn<QString>("siteLocation");
        QTest::addColumn<QString>("typePart");
        QTest::addColumn<QString>("serial");
        QTest::newRow("no location") << QString() << u"mt-default"_s << u"uid:mt-default:generic:default"_s;
        QTest::newRow("placeholder") << u"site:default"_s << u"mt-default"_s
                                     << u"uid:mt-default:generic:default"_s;
        // Without a colon there is no client piece. The leading site- is dropped, so site-hall
        // leaves hall.
        QTest::newRow("one piece with site-")
            << u"site-hall"_s << u"mt-default"_s << u"uid:mt-default:generic:hall"_s;
        QTest::newRow("one piece") << u"lobby"_s << u"mt-default"_s << u"uid:mt-default:generic:lobby"_s;
        QTest::newRow("client location")
            << u"site:C001:hall"_s << u"mt-default"_s << u"uid:mt-default:C001:hall"_s;
        // The second piece, C001, is the client. What follows it, floor and 2, is joined with a
        // hyphen to floor-2, so the serial keeps four parts.
        QTest::newRow("four pieces") << u"site:C001:floor:2"_s << u"mt-default"_s
                                     << u"uid:mt-default:C001:floor-2"_s;
        QTest::newRow("type part") << u"site:C001:hall"_s << u"mt-espresso-20"_s
                                   << u"uid:mt-espresso-20:C001:hall"_s;
        // The text splits into site and an empty piece. The empty piece is kept as the place and
        // not replaced by default, so the serial ends in a colon.
        QTest::newRow("empty second piece") << u"site:"_s << u"mt-default"_s << u"uid:mt-default:generic:"_s;
        // The text site- is taken out wherever it stands, not just at the front: warehouse-site-a
        // becomes warehouse-a.
        QTest::newRow("inner site-") << u"warehouse-site-a"_s << u"mt-default"_s
                                     << u"uid:mt-default:generic:warehouse-a"_s;
        // An empty client piece stays empty and does not turn into generic, hence the two colons
        // in a row.
        QTest::newRow("empty client piece")
            << u"site::hall"_s << u"mt-default"_s << u"uid:mt-default::hall"_s;
    }
    void temporarySerialRule() {
        QFETCH(QString, siteLocation);
        QFETCH(QString, typePart);
        QFETCH(QString, serial);
        QCOMPARE(temporarySerial(siteLocation, typePart), serial);
    }

    // The type part is the type ID in lower case, with spaces turned into hyphens and dots
    // removed. MT-Espresso 2.0 thus gives mt-espresso-20.
    void typePartRule_data() {
        QTest::addColumn<QString>("typeId");
        QTest::addColumn<QString>("part");
        QTest::newRow("spaces and dots") << u"MT-Espresso 2.0"_s << u"mt-espresso-20"_s;
        // Colons survive, so a type part can itself contain the character that separates the parts
        // of a serial. Splitting a serial at its colons does not reliably give back the parts.
        QTest::newRow("colon and slash kept") << u"A:B/C.D"_s << u"a:b/cd"_s;
        QTest::newRow("plain") << u"mt-grinder"_s << u"mt-grinder"_s;
    }
    void typePartRule() {
        QFETCH(QString, typeId);
        QFETCH(QString, part);
        QCOMPARE(typePartForSerial(typeId), part);
    }

    void createKeepsAGivenSerial() {
        const Reply reply = createMachine({{u"serial_number"_s, u"SN-001234"_s},
                                           {u"customer_id"_s, u"acme"_s},
                                           {u"machine_type_id"_s, u"mt-espresso"_s},
                                           {u"site_location"_s, u"site:acme:floor-2"_s}});
        QCOMPARE(reply.status, 201);
        QCOMPARE(reply.object().value(u"serial_number"_s).toString(), u"SN-001234"_s);
        const QJsonObject stored = m_fixture->machine(u"SN-001234"_s);
        QCOMPARE(stored.value(u"customer_id"_s).toString(), u"acme"_s);
        QCOMPARE(stored.value(u"machine_type_id"_s).toString(), u"mt-espresso"_s);
        // The request carried just the type's ID; the server adds the name to the stored machine.
        QCOMPARE(stored.value(u"machine_type_name"_s).toString(), u"Espresso"_s);
        QCOMPARE(stored.value(u"site_location"_s).toString(), u"site:acme:floor-2"_s);
        // A missing key would read as undefined and fail isNull, so each of these keys must be
        // present with the value null on a new machine.
        for (const char16_t *key :
             {u"pending_serial", u"pending_since", u"serial_aliases", u"alias_expires_at", u"deleted_at"})
            QVERIFY(stored.value(QString::fromUtf16(key)).isNull());
    }

    // A null QString means the key is left out of the request, while an empty one is sent as empty
    // text. Both must lead to the same serial.
    void createWithoutSerialGetsATemporaryOne_data() {
        QTest::addColumn<QString>("typeId");
        QTest::addColumn<QString>("location");
        QTest::addColumn<QString>("serial");
        QTest::newRow("nothing chosen") << QString() << QString() << u"uid:mt-default:generic:default"_s;
        QTest::newRow("type only") << u"mt-espresso"_s << QString() << u"uid:mt-espresso:generic:default"_s;
        // The ID already has a hyphen where the name had its dot, so nothing is removed and 2-0
        // stays. The name itself would have given 20, as in typePartRule.
        QTest::newRow("dotted type") << u"mt-espresso-2-0"_s << QString()
                                     << u"uid:mt-espresso-2-0:generic:default"_s;
        QTest::newRow("generic location") << QString() << u"site:hall"_s << u"uid:mt-default:generic:hall"_s;
        QTest::newRow("client location")
            << u"mt-espresso"_s << u"site:acme:floor-2"_s << u"uid:mt-espresso:acme:floor-2"_s;
        // The placeholder is accepted although init creates no location with that ID.
        QTest::newRow("placeholder location")
            << QString() << u"site:default"_s << u"uid:mt-default:generic:default"_s;
        QTest::newRow("empty texts") << u""_s << u""_s << u"uid:mt-default:generic:default"_s;
    }
    void createWithoutSerialGetsATemporaryOne() {
        QFETCH(QString, typeId);
        QFETCH(QString, location);
        QFETCH(QString, serial);
        QJsonObject body{{u"customer_id"_s, u"acme"_s}};
        // Tests for null and not for empty, or the row with empty texts would leave its keys out
        // and repeat the first row.
        if (!typeId.isNull())
            body.insert(u"machine_type_id"_s, typeId);
        if (!location.isNull())
            body.insert(u"site_location"_s, location);
        const Reply first = createMachine(body);
        QCOMPARE(first.status, 201);
        QCOMPARE(first.object().value(u"serial_number"_s).toString(), serial);
        // The same choices again give a second, marked serial.
        const Reply second = createMachine(body);
        QCOMPARE(second.status, 201);
        // The temporary serial is derived from the choices alone, so the same choices collide, and
        // the second machine is told apart by the mark :2.
        QCOMPARE(second.object().value(u"serial_number"_s).toString(), serial + u":2"_s);
        const QJsonObject stored = m_fixture->machine(serial);
        // Where no type was chosen, the stored null reads as an empty text, and QString treats
        // null and empty as equal. This comparison therefore holds for each row.
        QCOMPARE(stored.value(u"machine_type_id"_s).toString(), typeId);
        QCOMPARE(stored.value(u"site_location"_s).toString(), location);
        // Tells null from empty text, which the comparison above cannot: a type sent as empty text
        // must be stored as null.
        QCOMPARE(stored.value(u"machine_type_id"_s).isNull(), typeId.isEmpty());
    }

    // The first machine keeps the plain serial and the marks count from 2. The third request gives
    // SN-7:3 and not SN-7:2:2, because the mark is added to the serial as requested.
    void aSerialInUseIsMarkedAsDuplicate() {
        QStringList serials;
        for (int i = 0; i < 3; ++i) {
            const Reply reply =
                createMachine({{u"serial_number"_s, u"SN-7"_s}, {u"customer_id"_s, u"acme"_s}});
            QCOMPARE(reply.status, 201);
            serials.append(reply.object().value(u"serial_number"_s).toString());
        }
        QCOMPARE(serials, QStringList({u"SN-7"_s, u"SN-7:2"_s, u"SN-7:3"_s}));
        QCOMPARE(m_fixture->machines().size(), 3);
    }

    // Unlike an active duplicate, a serial held by a machine in the bin is not marked but refused.
    void aSerialInTheBinIsAConflict() {
        QCOMPARE(createMachine({{u"serial_number"_s, u"SN-9"_s}, {u"customer_id"_s, u"acme"_s}}).status, 201);
        QCOMPARE(m_fixture->del("/admin/machines/SN-9").status, 204);
        const Reply reply = createMachine({{u"serial_number"_s, u"SN-9"_s}, {u"customer_id"_s, u"beta"_s}});
        QCOMPARE(reply.status, 409);
        QVERIFY(reply.isJsonError());
        // The refused request named beta, so finding acme shows that the binned machine was
        // neither replaced nor changed.
        QCOMPARE(m_fixture->machine(u"SN-9"_s).value(u"customer_id"_s).toString(), u"acme"_s);
    }

    // Each row spoils one field of a valid body. The status tells the reasons apart: 422 for a
    // well-formed reference to something unknown or in the bin, 400 for a body that is malformed
    // in itself.
    void createRefusals_data() {
        QTest::addColumn<QJsonObject>("body");
        QTest::addColumn<int>("status");
        const QJsonObject ok{{u"serial_number"_s, u"SN-1"_s}, {u"customer_id"_s, u"acme"_s}};
        // Works on a copy of the valid body, and insert replaces a key that is already there, so
        // no row affects the next.
        auto with = [&ok](const QString &key, const QJsonValue &value) {
            QJsonObject body = ok;
            body.insert(key, value);
            return body;
        };
        QTest::newRow("unknown client") << with(u"customer_id"_s, u"nobody"_s) << 422;
        QTest::newRow("client in the bin") << with(u"customer_id"_s, u"gone"_s) << 422;
        QTest::newRow("unknown type") << with(u"machine_type_id"_s, u"mt-nothing"_s) << 422;
        QTest::newRow("type in the bin") << with(u"machine_type_id"_s, u"mt-old-type"_s) << 422;
        // Espresso exists as a name, but a machine refers to its type by ID, here mt-espresso.
        QTest::newRow("type given by name") << with(u"machine_type_id"_s, u"Espresso"_s) << 422;
        QTest::newRow("unknown location") << with(u"site_location"_s, u"site:nowhere"_s) << 422;
        QTest::newRow("location in the bin") << with(u"site_location"_s, u"site:attic"_s) << 422;
        QTest::newRow("no client") << QJsonObject{{u"serial_number"_s, u"SN-1"_s}} << 400;
        // Blank text is an error, while leaving the key out asks the server for a temporary
        // serial.
        QTest::newRow("empty serial") << with(u"serial_number"_s, u"  "_s) << 400;
        QTest::newRow("serial is a number") << with(u"serial_number"_s, 1234) << 400;
        QTest::newRow("client is a number") << with(u"customer_id"_s, 1) << 400;
        QTest::newRow("type is an object") << with(u"machine_type_id"_s, QJsonObject{}) << 400;
        QTest::newRow("serial too long") << with(u"serial_number"_s, QString(121, u'9')) << 400;
        QTest::newRow("serial with a tab") << with(u"serial_number"_s, u"SN\t1"_s) << 400;
        // The server reports this field on machines but does not accept it from a client, even
        // with a name that exists.
        QTest::newRow("unknown field") << with(u"machine_type_name"_s, u"Espresso"_s) << 400;
    }
    void createRefusals() {
        QFETCH(QJsonObject, body);
        QFETCH(int, status);
        const Reply reply = createMachine(body);
        QCOMPARE(reply.status, status);
        QVERIFY(reply.isJsonError());
        // init creates no machines, so a count of zero shows that the refused request stored
        // nothing.
        QCOMPARE(m_fixture->machines().size(), 0);
    }

    // The last three columns give the machine's state after the request. In the refused rows they
    // repeat the values the machine was created with, because nothing may have changed.
    void updateReassigns_data() {
        QTest::addColumn<QJsonObject>("body");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("customerId");
        QTest::addColumn<QString>("typeId");
        QTest::addColumn<QString>("location");
        QTest::newRow("everything as it is")
            << QJsonObject{{u"customer_id"_s, u"acme"_s},
                           {u"machine_type_id"_s, u"mt-espresso"_s},
                           {u"site_location"_s, u"site:acme:floor-2"_s}}
            << 200 << u"acme"_s << u"mt-espresso"_s << u"site:acme:floor-2"_s;
        QTest::newRow("new client, keys left out keep their values")
            << QJsonObject{{u"customer_id"_s, u"beta"_s}} << 200 << u"beta"_s << u"mt-espresso"_s
            << u"site:acme:floor-2"_s;
        // Empty text clears a type or location, whereas a key left out keeps its value. The next
        // two rows mix both in one request, to show that each key is handled by itself.
        QTest::newRow("type and location cleared") << QJsonObject{{u"customer_id"_s, u"acme"_s},
                                                                  {u"machine_type_id"_s, u""_s},
                                                                  {u"site_location"_s, u""_s}}
                                                   << 200 << u"acme"_s << QString() << QString();
        QTest::newRow("type cleared, location left out kept")
            << QJsonObject{{u"customer_id"_s, u"acme"_s}, {u"machine_type_id"_s, u""_s}} << 200 << u"acme"_s
            << QString() << u"site:acme:floor-2"_s;
        QTest::newRow("location cleared, type left out kept")
            << QJsonObject{{u"customer_id"_s, u"acme"_s}, {u"site_location"_s, u""_s}} << 200 << u"acme"_s
            << u"mt-espresso"_s << QString();
        // The client is left out and kept. The machine moves from a location of acme to one that
        // belongs to no client.
        QTest::newRow("other type and generic location")
            << QJsonObject{{u"machine_type_id"_s, u"mt-espresso-2-0"_s}, {u"site_location"_s, u"site:hall"_s}}
            << 200 << u"acme"_s << u"mt-espresso-2-0"_s << u"site:hall"_s;
        QTest::newRow("placeholder location") << QJsonObject{{u"site_location"_s, u"site:default"_s}} << 200
                                              << u"acme"_s << u"mt-espresso"_s << u"site:default"_s;
        QTest::newRow("client in the bin") << QJsonObject{{u"customer_id"_s, u"gone"_s}} << 422 << u"acme"_s
                                           << u"mt-espresso"_s << u"site:acme:floor-2"_s;
        QTest::newRow("type in the bin") << QJsonObject{{u"machine_type_id"_s, u"mt-old-type"_s}} << 422
                                         << u"acme"_s << u"mt-espresso"_s << u"site:acme:floor-2"_s;
        QTest::newRow("location in the bin") << QJsonObject{{u"site_location"_s, u"site:attic"_s}} << 422
                                             << u"acme"_s << u"mt-espresso"_s << u"site:acme:floor-2"_s;
        // A machine must have a client, so empty text is an error here and does not clear the
        // field as it does for type and location.
        QTest::newRow("empty client") << QJsonObject{{u"customer_id"_s, u""_s}} << 400 << u"acme"_s
                                      << u"mt-espresso"_s << u"site:acme:floor-2"_s;
        QTest::newRow("type is a bool") << QJsonObject{{u"machine_type_id"_s, true}} << 400 << u"acme"_s
                                        << u"mt-espresso"_s << u"site:acme:floor-2"_s;
    }
    void updateReassigns() {
        QFETCH(QJsonObject, body);
        QFETCH(int, status);
        QFETCH(QString, customerId);
        QFETCH(QString, typeId);
        QFETCH(QString, location);
        QCOMPARE(createMachine({{u"serial_number"_s, u"SN-5"_s},
                                {u"customer_id"_s, u"acme"_s},
                                {u"machine_type_id"_s, u"mt-espresso"_s},
                                {u"site_location"_s, u"site:acme:floor-2"_s}})
                     .status,
                 201);
        const Reply reply = m_fixture->put("/admin/machines/SN-5", body);
        QCOMPARE(reply.status, status);
        if (status != 200)
            QVERIFY(reply.isJsonError());
        // Read back from the stored data and not from the reply, so the same three comparisons
        // serve accepted and refused rows.
        const QJsonObject stored = m_fixture->machine(u"SN-5"_s);
        QCOMPARE(stored.value(u"customer_id"_s).toString(), customerId);
        QCOMPARE(stored.value(u"machine_type_id"_s).toString(), typeId);
        QCOMPARE(stored.value(u"site_location"_s).toString(), location);
    }

    // updateReassigns shows that choosing something from the bin is refused with 422. Here the
    // machine already refers to it, and sending the same IDs again must not stand in the way of
    // another change.
    void aReferenceThatWentToTheBinMayStay() {
        QCOMPARE(createMachine({{u"serial_number"_s, u"SN-5"_s},
                                {u"customer_id"_s, u"acme"_s},
                                {u"machine_type_id"_s, u"mt-espresso"_s},
                                {u"site_location"_s, u"site:hall"_s}})
                     .status,
                 201);
        QCOMPARE(m_fixture->del("/admin/machine-types/Espresso").status, 204);
        QCOMPARE(m_fixture->del("/admin/site-locations/site%3Ahall").status, 204);
        // The machine keeps its type name, so the app can tell the type was deleted.
        QCOMPARE(m_fixture->machine(u"SN-5"_s).value(u"machine_type_name"_s).toString(), u"Espresso"_s);
        // The client is the one value that differs from what is stored; type and location repeat
        // their IDs although both are in the bin by now.
        const Reply reply = m_fixture->put("/admin/machines/SN-5", {{u"customer_id"_s, u"beta"_s},
                                                                    {u"machine_type_id"_s, u"mt-espresso"_s},
                                                                    {u"site_location"_s, u"site:hall"_s}});
        QCOMPARE(reply.status, 200);
        QCOMPARE(m_fixture->machine(u"SN-5"_s).value(u"customer_id"_s).toString(), u"beta"_s);
    }

    // Colons may stand unencoded in a URL path, so clients can send either spelling, and both must
    // reach the same machine.
    void renamingATemporarySerial_data() {
        QTest::addColumn<bool>("colonsEncoded");
        QTest::newRow("colons as typed") << false;
        QTest::newRow("colons percent-encoded") << true;
    }
    void renamingATemporarySerial() {
        QFETCH(bool, colonsEncoded);
        const QString temporary =
            createMachine({{u"customer_id"_s, u"acme"_s}, {u"site_location"_s, u"site:hall"_s}})
                .object()
                .value(u"serial_number"_s)
                .toString();
        QCOMPARE(temporary, u"uid:mt-default:generic:hall"_s);
        const QByteArray path =
            "/admin/machines/" + (colonsEncoded ? uriComponent(temporary) : pathSegment(temporary));
        // Makes sure the two helpers really differ for this serial. If both encoded the colons,
        // the two rows would test the same request.
        QCOMPARE(path.contains(':'), !colonsEncoded);
        const Reply reply =
            m_fixture->put(path, {{u"serial_number"_s, u"SN-REAL-1"_s}, {u"customer_id"_s, u"acme"_s}});
        QCOMPARE(reply.status, 200);
        QCOMPARE(reply.object().value(u"serial_number"_s).toString(), u"SN-REAL-1"_s);
        QVERIFY(m_fixture->machine(temporary).isEmpty());
        const QJsonObject renamed = m_fixture->machine(u"SN-REAL-1"_s);
        // The request did not mention the location, so it has to survive the rename.
        QCOMPARE(renamed.value(u"site_location"_s).toString(), u"site:hall"_s);
        // The former serial is kept as an alias with an expiry time, so the machine can still be
        // recognised by it for a while.
        QCOMPARE(renamed.value(u"serial_aliases"_s).toArray(), QJsonArray({temporary}));
        QVERIFY(QDateTime::fromString(renamed.value(u"alias_expires_at"_s).toString(), Qt::ISODateWithMs)
                    .isValid());
        // An alias does not address the machine in a path: an update sent to the old serial finds
        // nothing.
        QCOMPARE(m_fixture->put(path, {{u"customer_id"_s, u"acme"_s}}).status, 404);
        QCOMPARE(m_fixture->del("/admin/machines/SN-REAL-1").status, 204);
    }

    // Creating a machine with a serial in use adds a mark, but renaming to one is refused. A
    // serial in the bin blocks a rename just as an active one does.
    void renameRefusals_data() {
        QTest::addColumn<QString>("newSerial");
        QTest::addColumn<int>("status");
        QTest::newRow("serial of another machine") << u"SN-2"_s << 409;
        QTest::newRow("serial of a machine in the bin") << u"SN-3"_s << 409;
        QTest::newRow("empty") << u""_s << 400;
        QTest::newRow("control character") << u"SN\u0001"_s << 400;
    }
    void renameRefusals() {
        QFETCH(QString, newSerial);
        QFETCH(int, status);
        for (const QString &serial : {u"SN-1"_s, u"SN-2"_s, u"SN-3"_s})
            QCOMPARE(createMachine({{u"serial_number"_s, serial}, {u"customer_id"_s, u"acme"_s}}).status,
                     201);
        QCOMPARE(m_fixture->del("/admin/machines/SN-3").status, 204);
        // Taken after the setup and the deletion, so the comparison at the end covers nothing but
        // the effect of the refused request.
        const QJsonObject before = m_fixture->snapshot();
        // The rename comes with a reassignment: neither may happen.
        const Reply reply = m_fixture->put("/admin/machines/SN-1",
                                           {{u"serial_number"_s, newSerial}, {u"customer_id"_s, u"beta"_s}});
        QCOMPARE(reply.status, status);
        QVERIFY(reply.isJsonError());
        QCOMPARE(m_fixture->snapshot(), before);
    }

    // Deletion marks the machine with a time and moves it to the bin. The record stays readable
    // there, but further changes treat it as not found.
    void deleteAndWhatFollows() {
        QCOMPARE(createMachine({{u"serial_number"_s, u"SN-1"_s}, {u"customer_id"_s, u"acme"_s}}).status, 201);
        const Reply reply = m_fixture->del("/admin/machines/SN-1");
        QCOMPARE(reply.status, 204);
        QVERIFY(reply.body.isEmpty());
        QVERIFY(QDateTime::fromString(m_fixture->machine(u"SN-1"_s).value(u"deleted_at"_s).toString(),
                                      Qt::ISODateWithMs)
                    .isValid());
        // A second deletion does not succeed quietly, so a client can tell that the machine was
        // already gone.
        QCOMPARE(m_fixture->del("/admin/machines/SN-1").status, 404);
        QCOMPARE(m_fixture->put("/admin/machines/SN-1", {{u"customer_id"_s, u"acme"_s}}).status, 404);
        const QJsonArray bin = m_fixture->get("/admin/bin?type=machines").array();
        QCOMPARE(bin.size(), 1);
        QCOMPARE(bin.first().toObject().value(u"id"_s).toString(), u"SN-1"_s);
        // For a machine in the bin the parent is its client, shown by name and not by ID.
        QCOMPARE(bin.first().toObject().value(u"parent_name"_s).toString(), u"Acme"_s);
    }

    // Follows one type through creation, renaming, deletion and reuse of its name. The steps build
    // on each other: the path changes with the name, while the ID mt-grinder stays the same
    // throughout.
    void machineTypeLifecycle() {
        // The spaces around the name are trimmed before it is stored and before the ID is derived
        // from it.
        const Reply created = m_fixture->post("/admin/machine-types", {{u"type"_s, u"  Grinder  "_s}});
        QCOMPARE(created.status, 201);
        QCOMPARE(created.object().value(u"machine_type_id"_s).toString(), u"mt-grinder"_s);
        QCOMPARE(created.object().value(u"name"_s).toString(), u"Grinder"_s);
        QCOMPARE(createMachine({{u"serial_number"_s, u"G-1"_s},
                                {u"customer_id"_s, u"acme"_s},
                                {u"machine_type_id"_s, u"mt-grinder"_s}})
                     .status,
                 201);

        QCOMPARE(m_fixture->put("/admin/machine-types/Grinder", {{u"type"_s, u"Coffee grinder"_s}}).status,
                 200);
        QCOMPARE(m_fixture->machineType(u"mt-grinder"_s).value(u"name"_s).toString(), u"Coffee grinder"_s);
        // The machine was not touched, yet it shows the new name, since it refers to the type by
        // ID.
        QCOMPARE(m_fixture->machine(u"G-1"_s).value(u"machine_type_name"_s).toString(), u"Coffee grinder"_s);
        // A rename takes effect on the address at once, and types keep no alias for their former
        // name.
        QCOMPARE(m_fixture->put("/admin/machine-types/Grinder", {{u"type"_s, u"X"_s}}).status, 404);
        // Renaming to its own name is accepted.
        QCOMPARE(m_fixture->put("/admin/machine-types/Coffee%20grinder", {{u"type"_s, u"Coffee grinder"_s}})
                     .status,
                 200);

        QCOMPARE(m_fixture->del("/admin/machine-types/Coffee%20grinder").status, 204);
        QVERIFY(!m_fixture->machineType(u"mt-grinder"_s).value(u"deleted_at"_s).isNull());
        QCOMPARE(m_fixture->del("/admin/machine-types/Coffee%20grinder").status, 404);
        // A type in the bin does not hold its name: a new type may take it, under a new ID.
        const Reply again = m_fixture->post("/admin/machine-types", {{u"type"_s, u"Coffee grinder"_s}});
        QCOMPARE(again.status, 201);
        QCOMPARE(again.object().value(u"machine_type_id"_s).toString(), u"mt-coffee-grinder"_s);
        // The name Grinder would give mt-grinder, but the type in the bin still holds that ID, so
        // the new type gets the suffix -2. Names are freed by deletion, IDs are not.
        const Reply third = m_fixture->post("/admin/machine-types", {{u"type"_s, u"Grinder"_s}});
        QCOMPARE(third.object().value(u"machine_type_id"_s).toString(), u"mt-grinder-2"_s);
    }

    // Names conflict when they match exactly and the other type is active. A difference in case is
    // enough to avoid a conflict, and so is the other type being in the bin.
    void machineTypeNameConflicts_data() {
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QByteArray>("path");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("status");
        QTest::newRow("create an active name")
            << QByteArray("POST") << QByteArray("/admin/machine-types") << u"Espresso"_s << 409;
        QTest::newRow("create the same name, other case")
            << QByteArray("POST") << QByteArray("/admin/machine-types") << u"espresso"_s << 201;
        QTest::newRow("rename onto another active name")
            << QByteArray("PUT") << QByteArray("/admin/machine-types/Espresso%202.0") << u"Espresso"_s << 409;
        QTest::newRow("rename onto it in another case")
            << QByteArray("PUT") << QByteArray("/admin/machine-types/Espresso%202.0") << u"ESPRESSO"_s << 200;
        // Old type was put in the bin by init, so its name is free to take.
        QTest::newRow("rename onto a name in the bin")
            << QByteArray("PUT") << QByteArray("/admin/machine-types/Espresso%202.0") << u"Old type"_s << 200;
        QTest::newRow("empty name") << QByteArray("POST") << QByteArray("/admin/machine-types") << u" "_s
                                    << 400;
    }
    void machineTypeNameConflicts() {
        QFETCH(QByteArray, method);
        QFETCH(QByteArray, path);
        QFETCH(QString, name);
        QFETCH(int, status);
        // Compared again after a refusal, to show that neither a new type nor a changed name was
        // stored.
        const QJsonArray before = m_fixture->machineTypes();
        const Reply reply = m_fixture->mainRequest(
            method, path, QJsonDocument(QJsonObject{{u"type"_s, name}}).toJson(QJsonDocument::Compact));
        QCOMPARE(reply.status, status);
        if (status >= 400) {
            QVERIFY(reply.isJsonError());
            QCOMPARE(m_fixture->machineTypes(), before);
        }
    }

    // Each name holds characters with a meaning of their own in a URL. The name is the address of
    // the type, so encoding and decoding have to give back exactly the same text.
    void machineTypeNamesWithReservedCharacters_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("slash") << u"Café/Bar"_s;
        QTest::newRow("question mark and hash") << u"Type #1?"_s;
        QTest::newRow("percent") << u"100% Arabica"_s;
        // Decoding the path once gives the name back. Decoding it twice would turn it into Mix A/
        // and miss the type.
        QTest::newRow("percent that looks encoded") << u"Mix %41%2F"_s;
        QTest::newRow("spaces and non-ASCII") << u"Äpfel Übertöpfe ☕"_s;
        QTest::newRow("colons") << u":colon:"_s;
        // A plus sign stands for a space in form data but not in a path, so it has to arrive as it
        // is.
        QTest::newRow("plus") << u"C++ brewer"_s;
    }
    void machineTypeNamesWithReservedCharacters() {
        QFETCH(QString, name);
        const Reply created = m_fixture->post("/admin/machine-types", {{u"type"_s, name}});
        QCOMPARE(created.status, 201);
        const QString id = created.object().value(u"machine_type_id"_s).toString();
        QCOMPARE(
            m_fixture
                ->put("/admin/machine-types/" + pathSegment(name), {{u"type"_s, QString(name + u" v2"_s)}})
                .status,
            200);
        QCOMPARE(m_fixture->machineType(id).value(u"name"_s).toString(), name + u" v2"_s);
        // The old name no longer addresses anything; the new one does.
        QCOMPARE(m_fixture->del("/admin/machine-types/" + pathSegment(name)).status, 404);
        QCOMPARE(m_fixture->del("/admin/machine-types/" + pathSegment(name + u" v2"_s)).status, 204);
        QVERIFY(!m_fixture->machineType(id).value(u"deleted_at"_s).isNull());
        // Espresso was created by init and must be untouched, which shows that the requests did
        // not reach another type by mistake.
        QVERIFY(m_fixture->machineType(u"mt-espresso"_s).value(u"deleted_at"_s).isNull());
    }

    // Serials are addressed in the path just as type names are. SN%20X contains a literal percent
    // sign and must not be read as SN X.
    void serialsWithReservedCharacters_data() {
        QTest::addColumn<QString>("serial");
        QTest::newRow("slash") << u"SN/2024/01"_s;
        QTest::newRow("hash and question mark") << u"SN#1?"_s;
        QTest::newRow("percent") << u"SN%20X"_s;
        QTest::newRow("space and non-ASCII") << u"Numéro 7"_s;
        // A serial that already looks marked is accepted as given, even though no machine BASE
        // exists.
        QTest::newRow("duplicate mark") << u"BASE:2"_s;
    }
    void serialsWithReservedCharacters() {
        QFETCH(QString, serial);
        QCOMPARE(createMachine({{u"serial_number"_s, serial}, {u"customer_id"_s, u"acme"_s}}).status, 201);
        // A second machine with the same client. If a badly decoded path led to the wrong machine,
        // the change of client or the deletion would show up here.
        QCOMPARE(createMachine({{u"serial_number"_s, u"decoy"_s}, {u"customer_id"_s, u"acme"_s}}).status,
                 201);
        // One path serves both update and deletion, so the two routes must decode it in the same
        // way.
        const QByteArray path = "/admin/machines/" + pathSegment(serial);
        QCOMPARE(m_fixture->put(path, {{u"customer_id"_s, u"beta"_s}}).status, 200);
        QCOMPARE(m_fixture->machine(serial).value(u"customer_id"_s).toString(), u"beta"_s);
        QCOMPARE(m_fixture->machine(u"decoy"_s).value(u"customer_id"_s).toString(), u"acme"_s);
        QCOMPARE(m_fixture->del(path).status, 204);
        QVERIFY(!m_fixture->machine(serial).value(u"deleted_at"_s).isNull());
        QVERIFY(m_fixture->machine(u"decoy"_s).value(u"deleted_at"_s).isNull());
    }
};

QTEST_MAIN(TestStandinMachines)
#include "tst_standin_machines.moc"
