// Clients, signatories and site locations over the main server: exports,
// creation with server-assigned identifiers, updates, renames and soft
// deletion, including the cascade of a client's deletion.
#include "standin_test_support.h"

#include "storage/database.h"

#include <QtTest>

using namespace Qt::StringLiterals;
using namespace zelk::standin;
using namespace zelk::standin::test;

// Checks how the server creates, renames, updates and deletes clients, signatories and site
// locations. Each test starts on an empty server and creates what it needs, usually a client named
// Acme whose derived ID acme the later requests rely on. Requests go through the fixture's post,
// put and del, or through mainRequest where the exact method or JSON text matters. Results are
// then read back from the exports and, for coordinates, from the database too. Deleted records
// remain in the exports with a deletion time, which is how soft deletion and its cascade are
// observed.
class TestStandinClients : public QObject {
    Q_OBJECT

private:
    StandinFixture *m_fixture = nullptr;

private Q_SLOTS:
    // Creates no records, because the export test depends on an empty server. Each test adds its
    // own clients.
    void init() {
        m_fixture = new StandinFixture();
        QVERIFY(m_fixture->start());
        QVERIFY(!m_fixture->pairDevice().isEmpty());
    }
    void cleanup() {
        delete m_fixture;
        m_fixture = nullptr;
    }

    // The JSON key is listed beside the path because the two need not match: site locations are
    // exported under /enums/export.
    void exportsOfAnEmptyServer_data() {
        QTest::addColumn<QByteArray>("path");
        QTest::addColumn<QString>("key");
        QTest::newRow("clients") << QByteArray("/clients/export") << u"clients"_s;
        QTest::newRow("signatories") << QByteArray("/signatories/export") << u"signatories"_s;
        QTest::newRow("site locations") << QByteArray("/enums/export") << u"site_locations"_s;
    }
    void exportsOfAnEmptyServer() {
        QFETCH(QByteArray, path);
        QFETCH(QString, key);
        const Reply reply = m_fixture->get(path);
        QCOMPARE(reply.status, 200);
        QVERIFY(reply.contentType.startsWith("application/json"));
        // Needed before the size check, since toArray on a missing key also gives an empty array
        // and would pass as size 0.
        QVERIFY(reply.object().value(key).isArray());
        QCOMPARE(reply.object().value(key).toArray().size(), 0);
    }

    // Client IDs are lower case with spaces as hyphens, and other characters are dropped, accented
    // letters included: "Café" becomes "caf". "A - B" would give "a---b", which is folded to
    // "a-b". Where nothing remains, as with "!!!", the ID is "client". Signatory and location
    // slugs follow other rules and turn "é" into "e".
    void createAssignsTheCustomerId_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("customerId");
        QTest::newRow("plain") << u"Acme Corporation"_s << u"acme-corporation"_s;
        QTest::newRow("accents removed") << u"Café de la Gare"_s << u"caf-de-la-gare"_s;
        QTest::newRow("punctuation") << u"L'Atelier & Co."_s << u"latelier-co"_s;
        QTest::newRow("slash") << u"Garage 24/7"_s << u"garage-247"_s;
        QTest::newRow("hyphens folded") << u"A - B"_s << u"a-b"_s;
        QTest::newRow("hyphens trimmed") << u"-- Test --"_s << u"test"_s;
        QTest::newRow("surrounding spaces") << u"  Hôtel Dupont  "_s << u"htel-dupont"_s;
        QTest::newRow("nothing left") << u"!!!"_s << u"client"_s;
    }
    // Looks the client up under the expected ID, so a wrongly derived ID fails both in the reply
    // and in the export.
    void createAssignsTheCustomerId() {
        QFETCH(QString, name);
        QFETCH(QString, customerId);
        const Reply reply = m_fixture->post("/admin/clients", {{u"name"_s, name},
                                                               {u"email"_s, u"a@b.fr"_s},
                                                               {u"address"_s, u"1 rue Pasteur\n69002 Lyon"_s},
                                                               {u"phone_number"_s, u"04 72 00 00 00"_s},
                                                               {u"latitude"_s, 48},
                                                               {u"longitude"_s, 2.35}});
        QCOMPARE(reply.status, 201);
        QCOMPARE(reply.object().value(u"customer_id"_s).toString(), customerId);
        const QJsonObject stored = m_fixture->client(customerId);
        // The name keeps its accents and punctuation and loses just the outer spaces: "  Hôtel
        // Dupont  " is stored as "Hôtel Dupont".
        QCOMPARE(stored.value(u"name"_s).toString(), name.trimmed());
        QCOMPARE(stored.value(u"email"_s).toString(), u"a@b.fr"_s);
        QCOMPARE(stored.value(u"address"_s).toString(), u"1 rue Pasteur\n69002 Lyon"_s);
        // Sent as the integer 48. JSON has one number type, so it is compared as a double.
        QCOMPARE(stored.value(u"latitude"_s).toDouble(), 48.0);
        QCOMPARE(stored.value(u"longitude"_s).toDouble(), 2.35);
        QVERIFY(stored.value(u"deleted_at"_s).isNull());
    }

    void createWithOnlyAName() {
        QCOMPARE(m_fixture->createClient(u"Boulangerie Martin"_s), u"boulangerie-martin"_s);
        const QJsonObject stored = m_fixture->client(u"boulangerie-martin"_s);
        // Fields left out at creation must be exported as explicit nulls. A key missing from the
        // export would be undefined and fail isNull.
        for (const char16_t *key : {u"email", u"address", u"phone_number", u"latitude", u"longitude"})
            QVERIFY(stored.value(QString::fromUtf16(key)).isNull());
    }

    void sameIdAsAnActiveClientIsAConflict() {
        QCOMPARE(m_fixture->createClient(u"Acme Corporation"_s), u"acme-corporation"_s);
        // The names differ, but lower-casing and dropping the "!" lead to the same ID,
        // acme-corporation. An active holder makes that a conflict, and no number is appended.
        const Reply clash = m_fixture->post("/admin/clients", {{u"name"_s, u"ACME corporation!"_s}});
        QCOMPARE(clash.status, 409);
        QVERIFY(clash.isJsonError());
        QCOMPARE(m_fixture->clients().size(), 1);
        // Once the holder is in the bin, the name is free again under a new ID.
        QCOMPARE(m_fixture->del("/admin/clients/acme-corporation").status, 204);
        // The deleted client keeps acme-corporation, so the new one gets the suffix -2 and both
        // records can exist side by side.
        QCOMPARE(m_fixture->createClient(u"Acme Corporation"_s), u"acme-corporation-2"_s);
    }

    // Each row pairs the body of an update with the full set of values expected afterwards. Rows
    // that leave something out or send a null coordinate expect the original values, while the
    // others expect exactly what they sent.
    void updateChangesOnlyWhatIsSent_data() {
        QTest::addColumn<QJsonObject>("body");
        QTest::addColumn<QJsonObject>("expected");
        const QJsonObject original{{u"name"_s, u"Acme"_s},       {u"email"_s, u"a@acme.fr"_s},
                                   {u"address"_s, u"1 rue X"_s}, {u"phone_number"_s, u"0102030405"_s},
                                   {u"latitude"_s, 45.5},        {u"longitude"_s, 4.8}};
        QJsonObject renamed = original;
        renamed[u"name"_s] = u"Acme Lyon"_s;
        QTest::newRow("everything sent again") << original << original;
        QTest::newRow("new name") << renamed << renamed;
        QJsonObject cleared = original;
        // An empty string is a value that overwrites: the field must come back as "" and not as
        // null or as the old address.
        cleared[u"email"_s] = u""_s;
        cleared[u"phone_number"_s] = u""_s;
        QTest::newRow("contact fields cleared") << cleared << cleared;
        QJsonObject noCoordinates = original;
        noCoordinates.remove(u"latitude"_s);
        noCoordinates.remove(u"longitude"_s);
        QTest::newRow("coordinates left out are kept") << noCoordinates << original;
        QJsonObject nullCoordinates = original;
        // Only the latitude is null, and the longitude is still sent. Both must keep their old
        // values, so a null coordinate acts like one left out.
        nullCoordinates[u"latitude"_s] = QJsonValue::Null;
        QTest::newRow("null coordinate is kept") << nullCoordinates << original;
        QJsonObject moved = original;
        moved[u"latitude"_s] = -12.25;
        // Zero is a real longitude and must not be taken for a missing one.
        moved[u"longitude"_s] = 0;
        QTest::newRow("coordinates moved, zero kept") << moved << moved;
        QJsonObject onlyName{{u"name"_s, u"Acme"_s}};
        QTest::newRow("only the name") << onlyName << original;
    }
    void updateChangesOnlyWhatIsSent() {
        QFETCH(QJsonObject, body);
        QFETCH(QJsonObject, expected);
        const Reply created = m_fixture->post("/admin/clients", {{u"name"_s, u"Acme"_s},
                                                                 {u"email"_s, u"a@acme.fr"_s},
                                                                 {u"address"_s, u"1 rue X"_s},
                                                                 {u"phone_number"_s, u"0102030405"_s},
                                                                 {u"latitude"_s, 45.5},
                                                                 {u"longitude"_s, 4.8}});
        QCOMPARE(created.status, 201);
        const Reply reply = m_fixture->put("/admin/clients/acme", body);
        QCOMPARE(reply.status, 200);
        const QJsonObject stored = m_fixture->client(u"acme"_s);
        // Walks the expected keys, so other exported fields do not disturb the comparison, and a
        // failure names the field that differs.
        for (auto it = expected.begin(); it != expected.end(); ++it)
            QVERIFY2(stored.value(it.key()) == it.value(), qPrintable(it.key()));
        // The ID is fixed at creation. After the rename to "Acme Lyon" the client is still acme
        // and not acme-lyon.
        QCOMPARE(stored.value(u"customer_id"_s).toString(), u"acme"_s);
    }

    // Coordinates are kept as text, because the test is about the digits themselves: 50.6176 must
    // not come back as 50.617600000000003 or with fewer decimals.
    void coordinatesComeBackAsTyped_data() {
        QTest::addColumn<QByteArray>("latitude");
        QTest::addColumn<QByteArray>("longitude");
        QTest::newRow("four decimals") << QByteArray("50.6176") << QByteArray("3.0392");
        QTest::newRow("negative") << QByteArray("44.8378") << QByteArray("-0.5792");
        QTest::newRow("five decimals") << QByteArray("45.74505") << QByteArray("6.09915");
        QTest::newRow("six decimals") << QByteArray("45.764043") << QByteArray("4.835659");
        QTest::newRow("tenths") << QByteArray("0.1") << QByteArray("-0.3");
        QTest::newRow("integral") << QByteArray("48") << QByteArray("2");
        // The double next to 50.6176 is a coordinate of its own, kept as well.
        QTest::newRow("seventeen digits") << QByteArray("50.617599999999996") << QByteArray("3.0392");
    }
    void coordinatesComeBackAsTyped() {
        QFETCH(QByteArray, latitude);
        QFETCH(QByteArray, longitude);
        // Gives the shortest decimal text that reads back as the same double, so a stored value
        // can be compared with the typed digits.
        auto shortest = [](const QVariant &stored) {
            return QByteArray::number(stored.toDouble(), 'g', QLocale::FloatingPointShortest);
        };
        // Compares one pair of coordinates in three places: the reply, the database row and, for
        // the latitude, the client export.
        auto check = [&](const QByteArray &answer, const QByteArray &lat, const QByteArray &lon) {
            // The comma closes the number. Without it, 48 would also match 48.5, and 50.6176 would
            // match a longer run of digits.
            QVERIFY2(answer.contains(QByteArray("\"latitude\":" + lat + ",")), answer.constData());
            QVERIFY2(answer.contains(QByteArray("\"longitude\":" + lon + ",")), answer.constData());
            QSqlQuery q =
                m_fixture->db().run(u"SELECT latitude, longitude FROM clients WHERE customer_id = 'acme'"_s);
            QVERIFY(q.next());
            QCOMPARE(shortest(q.value(0)), lat);
            QCOMPARE(shortest(q.value(1)), lon);
            QVERIFY(m_fixture->get("/clients/export").body.contains(QByteArray("\"latitude\":" + lat + ",")));
        };
        // The body is assembled as text so that the digits reach the server as written, without
        // passing through a JSON writer in the test.
        const Reply created = m_fixture->mainRequest("POST", "/admin/clients",
                                                     "{\"name\":\"Acme\",\"latitude\":" + latitude +
                                                         ",\"longitude\":" + longitude + "}");
        QCOMPARE(created.status, 201);
        check(created.body, latitude, longitude);
        // A failed check inside the lambda returns from the lambda alone, so the test has to stop
        // itself here before it goes on to the update.
        if (QTest::currentTestFailed())
            return;
        // An update writes them the same way; the values swap places.
        const Reply updated = m_fixture->mainRequest("PUT", "/admin/clients/acme",
                                                     "{\"name\":\"Acme\",\"latitude\":" + longitude +
                                                         ",\"longitude\":" + latitude + "}");
        QCOMPARE(updated.status, 200);
        // The arguments are swapped like the values in the request. In the first row the latitude
        // is now 3.0392, so a value left over from creation cannot pass.
        check(updated.body, longitude, latitude);
    }

    // A deleted client is treated like an unknown one, for updates as well as deletions. The last
    // row shows that IDs are case-sensitive: ACME does not find acme.
    void changesToMissingOrDeletedClientsAre404_data() {
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QByteArray>("path");
        QTest::newRow("update unknown") << QByteArray("PUT") << QByteArray("/admin/clients/nobody");
        QTest::newRow("delete unknown") << QByteArray("DELETE") << QByteArray("/admin/clients/nobody");
        QTest::newRow("update deleted") << QByteArray("PUT") << QByteArray("/admin/clients/gone");
        QTest::newRow("delete deleted") << QByteArray("DELETE") << QByteArray("/admin/clients/gone");
        QTest::newRow("case differs") << QByteArray("DELETE") << QByteArray("/admin/clients/ACME");
    }
    void changesToMissingOrDeletedClientsAre404() {
        QFETCH(QByteArray, method);
        QFETCH(QByteArray, path);
        m_fixture->createClient(u"Acme"_s);
        m_fixture->createClient(u"Gone"_s);
        QCOMPARE(m_fixture->del("/admin/clients/gone").status, 204);
        // Taken once acme is active and gone is in the bin, so the comparison at the end covers an
        // active and a deleted client.
        const QJsonObject before = m_fixture->snapshot();
        // The same body goes with both methods. It would be a valid rename, so the 404 comes from
        // the client and not from the content.
        const Reply reply = m_fixture->mainRequest(method, path, "{\"name\":\"New\"}");
        QCOMPARE(reply.status, 404);
        QVERIFY(reply.isJsonError());
        QCOMPARE(m_fixture->snapshot(), before);
    }

    // Builds two clients with records of their own, deletes one, and checks three things: what was
    // deleted along with it, what stayed, and how the bin shows it.
    void deletingAClientTakesItsRecordsAlong() {
        m_fixture->createClient(u"Acme"_s);
        m_fixture->createClient(u"Other"_s);
        QCOMPARE(m_fixture->post("/admin/machine-types", {{u"type"_s, u"Espresso"_s}}).status, 201);
        // The slug is taken from the reply and reused for the machines and the checks below, so
        // this test does not depend on how slugs are formed.
        const QString location =
            m_fixture->post("/admin/site-locations", {{u"name"_s, u"Hall"_s}, {u"customer_id"_s, u"acme"_s}})
                .object()
                .value(u"slug"_s)
                .toString();
        // Sent without a customer_id, which makes the location generic and so outside the cascade.
        const QString generic = m_fixture->post("/admin/site-locations", {{u"name"_s, u"Lobby"_s}})
                                    .object()
                                    .value(u"slug"_s)
                                    .toString();
        const QString signatorySlug =
            m_fixture
                ->post("/admin/signatories", {{u"customer_id"_s, u"acme"_s}, {u"name"_s, u"Jean Dupont"_s}})
                .object()
                .value(u"slug"_s)
                .toString();
        const QString otherSignatory =
            m_fixture
                ->post("/admin/signatories", {{u"customer_id"_s, u"other"_s}, {u"name"_s, u"Paul Roux"_s}})
                .object()
                .value(u"slug"_s)
                .toString();
        for (const QString &serial : {u"SN-1"_s, u"SN-2"_s}) {
            QCOMPARE(m_fixture
                         ->post("/admin/machines", {{u"serial_number"_s, serial},
                                                    {u"customer_id"_s, u"acme"_s},
                                                    {u"machine_type_id"_s, u"mt-espresso"_s},
                                                    {u"site_location"_s, location}})
                         .status,
                     201);
        }
        QCOMPARE(
            m_fixture
                ->post("/admin/machines", {{u"serial_number"_s, u"SN-3"_s}, {u"customer_id"_s, u"other"_s}})
                .status,
            201);

        const Reply reply = m_fixture->del("/admin/clients/acme");
        QCOMPARE(reply.status, 204);
        QVERIFY(reply.body.isEmpty());

        // The client's own deletion time is the reference. The cascade must stamp each of its
        // records with exactly this time, so the strings are compared directly.
        const QString deletedAt = m_fixture->client(u"acme"_s).value(u"deleted_at"_s).toString();
        // Guards the comparisons below: with no deletion time at all, the strings would be empty
        // and equal.
        QVERIFY(QDateTime::fromString(deletedAt, Qt::ISODateWithMs).isValid());
        QCOMPARE(m_fixture->machine(u"SN-1"_s).value(u"deleted_at"_s).toString(), deletedAt);
        QCOMPARE(m_fixture->machine(u"SN-2"_s).value(u"deleted_at"_s).toString(), deletedAt);
        QCOMPARE(m_fixture->signatory(signatorySlug).value(u"deleted_at"_s).toString(), deletedAt);
        QCOMPARE(m_fixture->siteLocation(location).value(u"deleted_at"_s).toString(), deletedAt);
        // Other clients' records and generic locations stay.
        QVERIFY(m_fixture->machine(u"SN-3"_s).value(u"deleted_at"_s).isNull());
        QVERIFY(m_fixture->signatory(otherSignatory).value(u"deleted_at"_s).isNull());
        QVERIFY(m_fixture->siteLocation(generic).value(u"deleted_at"_s).isNull());
        QVERIFY(m_fixture->client(u"other"_s).value(u"deleted_at"_s).isNull());

        // The bin lists the client once, with what went along with it.
        const QJsonArray bin = m_fixture->get("/admin/bin?type=clients").array();
        QCOMPARE(bin.size(), 1);
        const QJsonObject item = bin.first().toObject();
        QCOMPARE(item.value(u"id"_s).toString(), u"acme"_s);
        QCOMPARE(item.value(u"name"_s).toString(), u"Acme"_s);
        // Each entry becomes "type id" and the list is sorted, so the order in the reply does not
        // matter. The types are singular here, as in "machine SN-1", unlike the plural names used
        // in the bin's query.
        QStringList cascaded;
        for (const QJsonValue &c : item.value(u"cascaded_items"_s).toArray())
            cascaded.append(c.toObject().value(u"type"_s).toString() + u" "_s +
                            c.toObject().value(u"id"_s).toString());
        cascaded.sort();
        QCOMPARE(cascaded, QStringList({u"machine SN-1"_s, u"machine SN-2"_s, u"signatory "_s + signatorySlug,
                                        u"site_location "_s + location}));
        // Both machines are deleted, yet the machine list is empty: they are shown under their
        // client and not a second time.
        QCOMPARE(m_fixture->get("/admin/bin?type=machines").array().size(), 0);
        QCOMPARE(m_fixture->get("/admin/bin?type=signatories").array().size(), 0);
    }

    // Follows one signatory from creation through a rename to deletion, with a namesake that stays
    // active throughout.
    void signatoryLifecycle() {
        m_fixture->createClient(u"Acme"_s);
        const Reply created = m_fixture->post(
            "/admin/signatories", {{u"customer_id"_s, u"acme"_s}, {u"name"_s, u"Élodie André"_s}});
        QCOMPARE(created.status, 201);
        const QString slug = created.object().value(u"slug"_s).toString();
        // Accents are reduced to plain letters here, É to e, where a client ID would lose the
        // letter. The client's ID stands between the prefix and the name.
        QCOMPARE(slug, u"sig:acme:elodie-andre"_s);
        QCOMPARE(created.object().value(u"customer_id"_s).toString(), u"acme"_s);
        // A namesake at the same client gets its own slug.
        const Reply twin = m_fixture->post("/admin/signatories",
                                           {{u"customer_id"_s, u"acme"_s}, {u"name"_s, u"Élodie André"_s}});
        QCOMPARE(twin.status, 201);
        // Equal names are allowed for signatories. The second gets a number in its slug, whereas a
        // client with a taken ID is refused.
        QCOMPARE(twin.object().value(u"slug"_s).toString(), u"sig:acme:elodie-andre-2"_s);

        QCOMPARE(m_fixture->put("/admin/signatories/" + pathSegment(slug), {{u"name"_s, u"Élodie Martin"_s}})
                     .status,
                 200);
        // Found under the old slug, which still says elodie-andre: a rename changes the name and
        // not the identifier.
        QCOMPARE(m_fixture->signatory(slug).value(u"name"_s).toString(), u"Élodie Martin"_s);
        QCOMPARE(m_fixture->del("/admin/signatories/" + pathSegment(slug)).status, 204);
        QVERIFY(!m_fixture->signatory(slug).value(u"deleted_at"_s).isNull());
        // Once deleted, the signatory can be neither deleted again nor renamed.
        QCOMPARE(m_fixture->del("/admin/signatories/" + pathSegment(slug)).status, 404);
        QCOMPARE(m_fixture->put("/admin/signatories/" + pathSegment(slug), {{u"name"_s, u"X"_s}}).status,
                 404);
        // One entry, because the twin shares the name and not the slug, and was not deleted.
        QCOMPARE(m_fixture->get("/admin/bin?type=signatories").array().size(), 1);
    }

    // 422 stands for a well-formed body whose client is unknown or deleted, 400 for a body that is
    // itself wrong. A slug sent by the caller counts as wrong, since the server assigns it.
    void signatoryRefusals_data() {
        QTest::addColumn<QJsonObject>("body");
        QTest::addColumn<int>("status");
        QTest::newRow("unknown client")
            << QJsonObject{{u"customer_id"_s, u"nobody"_s}, {u"name"_s, u"A"_s}} << 422;
        QTest::newRow("deleted client")
            << QJsonObject{{u"customer_id"_s, u"gone"_s}, {u"name"_s, u"A"_s}} << 422;
        QTest::newRow("no client") << QJsonObject{{u"name"_s, u"A"_s}} << 400;
        QTest::newRow("empty name") << QJsonObject{{u"customer_id"_s, u"acme"_s}, {u"name"_s, u"   "_s}}
                                    << 400;
        QTest::newRow("name is a list")
            << QJsonObject{{u"customer_id"_s, u"acme"_s}, {u"name"_s, QJsonArray{}}} << 400;
        QTest::newRow("slug given") << QJsonObject{{u"customer_id"_s, u"acme"_s},
                                                   {u"name"_s, u"A"_s},
                                                   {u"slug"_s, u"mine"_s}}
                                    << 400;
    }
    void signatoryRefusals() {
        QFETCH(QJsonObject, body);
        QFETCH(int, status);
        m_fixture->createClient(u"Acme"_s);
        // Gives the "deleted client" row a client that existed and is now in the bin.
        m_fixture->createClient(u"Gone"_s);
        m_fixture->del("/admin/clients/gone");
        const Reply reply = m_fixture->post("/admin/signatories", body);
        QCOMPARE(reply.status, status);
        QVERIFY(reply.isJsonError());
        QCOMPARE(m_fixture->signatories().size(), 0);
    }

    // A generic location gets "site:" plus its name, and a client's location has the client ID in
    // between. An apostrophe becomes a hyphen here, as in hall-d-entree. "Default" is given
    // site:default-2 even on an empty server, so site:default is never handed out, and a name of
    // symbols alone falls back to "location".
    void siteLocationSlugs_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("customerId");
        QTest::addColumn<QString>("slug");
        QTest::newRow("generic") << u"Hall d'entrée"_s << QString() << u"site:hall-d-entree"_s;
        QTest::newRow("generic, empty customer") << u"Lobby"_s << u""_s << u"site:lobby"_s;
        QTest::newRow("client-specific") << u"Étage 2"_s << u"acme"_s << u"site:acme:etage-2"_s;
        QTest::newRow("never the placeholder") << u"Default"_s << QString() << u"site:default-2"_s;
        QTest::newRow("symbols only") << u"***"_s << QString() << u"site:location"_s;
    }
    void siteLocationSlugs() {
        QFETCH(QString, name);
        QFETCH(QString, customerId);
        QFETCH(QString, slug);
        m_fixture->createClient(u"Acme"_s);
        QJsonObject body{{u"name"_s, name}};
        // A null string leaves the key out of the body, while an empty one is sent as "". The rows
        // use both, and both must produce a generic location.
        if (!customerId.isNull())
            body.insert(u"customer_id"_s, customerId);
        const Reply reply = m_fixture->post("/admin/site-locations", body);
        QCOMPARE(reply.status, 201);
        QCOMPARE(reply.object().value(u"slug"_s).toString(), slug);
        const QJsonObject stored = m_fixture->siteLocation(slug);
        QCOMPARE(stored.value(u"name"_s).toString(), name);
        // Tests for empty and not for null, because a customer_id sent as "" must also be stored
        // as null.
        if (customerId.isEmpty())
            QVERIFY(stored.value(u"customer_id"_s).isNull());
        else
            QCOMPARE(stored.value(u"customer_id"_s).toString(), customerId);
    }

    // A slug such as site:acme:hall contains colons, which a caller may send as they are or as
    // %3A. Both forms must reach the same record.
    void siteLocationSlugInPathEitherEncoding_data() {
        QTest::addColumn<bool>("componentEncoded");
        QTest::newRow("colon as %3A") << true;
        QTest::newRow("colon as typed") << false;
    }
    void siteLocationSlugInPathEitherEncoding() {
        QFETCH(bool, componentEncoded);
        m_fixture->createClient(u"Acme"_s);
        const QString slug =
            m_fixture->post("/admin/site-locations", {{u"name"_s, u"Hall"_s}, {u"customer_id"_s, u"acme"_s}})
                .object()
                .value(u"slug"_s)
                .toString();
        const QByteArray encoded = componentEncoded ? uriComponent(slug) : pathSegment(slug);
        // Checks the two helpers themselves. If they encoded alike, both rows would test the same
        // path.
        QCOMPARE(encoded.contains("%3A"), componentEncoded);
        QCOMPARE(m_fixture->put("/admin/site-locations/" + encoded, {{u"name"_s, u"Grand hall"_s}}).status,
                 200);
        QCOMPARE(m_fixture->siteLocation(slug).value(u"name"_s).toString(), u"Grand hall"_s);
        QCOMPARE(m_fixture->del("/admin/site-locations/" + encoded).status, 204);
        QVERIFY(!m_fixture->siteLocation(slug).value(u"deleted_at"_s).isNull());
        QCOMPARE(m_fixture->del("/admin/site-locations/" + encoded).status, 404);
    }

    // As for signatories, an unknown client gives 422 and a faulty body 400. The long name has 201
    // characters.
    void siteLocationRefusals_data() {
        QTest::addColumn<QJsonObject>("body");
        QTest::addColumn<int>("status");
        QTest::newRow("unknown client")
            << QJsonObject{{u"name"_s, u"Hall"_s}, {u"customer_id"_s, u"x"_s}} << 422;
        QTest::newRow("no name") << QJsonObject{{u"customer_id"_s, u"acme"_s}} << 400;
        QTest::newRow("customer id is a number")
            << QJsonObject{{u"name"_s, u"Hall"_s}, {u"customer_id"_s, 3}} << 400;
        QTest::newRow("name too long") << QJsonObject{{u"name"_s, QString(201, u'a')}} << 400;
        QTest::newRow("name with a line break") << QJsonObject{{u"name"_s, u"Hall\nB"_s}} << 400;
    }
    void siteLocationRefusals() {
        QFETCH(QJsonObject, body);
        QFETCH(int, status);
        m_fixture->createClient(u"Acme"_s);
        const Reply reply = m_fixture->post("/admin/site-locations", body);
        QCOMPARE(reply.status, status);
        QVERIFY(reply.isJsonError());
        // Shows that no location was stored before the refusal.
        QCOMPARE(m_fixture->siteLocations().size(), 0);
    }

    // Both kinds share the rename rules, so one test body runs for each, and kind picks the
    // collection, the lookup and the path encoding.
    void renamesTrimAndRefuseEmptyNames_data() {
        QTest::addColumn<QString>("kind");
        QTest::newRow("signatory") << u"signatory"_s;
        QTest::newRow("site location") << u"location"_s;
    }
    void renamesTrimAndRefuseEmptyNames() {
        QFETCH(QString, kind);
        m_fixture->createClient(u"Acme"_s);
        const bool isSignatory = kind == u"signatory"_s;
        const QByteArray collection = isSignatory ? "/admin/signatories" : "/admin/site-locations";
        const QString slug =
            m_fixture->post(collection, {{u"customer_id"_s, u"acme"_s}, {u"name"_s, u"First"_s}})
                .object()
                .value(u"slug"_s)
                .toString();
        // Covers both encodings across the rows: the signatory's slug keeps its colons in the
        // path, and the location's are escaped.
        const QByteArray path = collection + "/" + (isSignatory ? pathSegment(slug) : uriComponent(slug));
        QCOMPARE(m_fixture->put(path, {{u"name"_s, u"  Second  "_s}}).status, 200);
        // Reads the record again at each call, so the last check sees the state after the refused
        // renames.
        auto name = [&] {
            return (isSignatory ? m_fixture->signatory(slug) : m_fixture->siteLocation(slug))
                .value(u"name"_s)
                .toString();
        };
        QCOMPARE(name(), u"Second"_s);
        QCOMPARE(m_fixture->put(path, {{u"name"_s, u" "_s}}).status, 400);
        QCOMPARE(m_fixture->put(path, {{u"name"_s, 12}}).status, 400);
        // The extra field is refused even though it names the client the record already belongs
        // to. A rename takes the name alone.
        QCOMPARE(m_fixture->put(path, {{u"name"_s, u"Third"_s}, {u"customer_id"_s, u"acme"_s}}).status, 400);
        // Still the name from the one accepted rename, so none of the three refused requests wrote
        // anything.
        QCOMPARE(name(), u"Second"_s);
    }
};

// Qt Test treats init, cleanup and the slots ending in _data as helpers. A new private slot with
// any other name runs as a test.
QTEST_MAIN(TestStandinClients)
#include "tst_standin_clients.moc"
