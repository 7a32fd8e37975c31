// Creates sent with an Idempotency-Key: a request sent again with its key (its first answer
// lost on the way) gets the first answer and creates nothing; the key is held to the request it
// came with, kept for a day, per employee; a refused request keeps nothing.
#include "standin_test_support.h"

#include "storage/database.h"
#include "storage/timestamps.h"

#include <QtTest>

using namespace Qt::StringLiterals;
using namespace zelk::standin;
using namespace zelk::standin::test;

// Sends creates to the main server, repeats them under the same or another key, and checks both
// the answer and what was stored. The Idempotent-Replayed header tells a replayed answer from a
// new one, while snapshot() and the machine counts show whether anything was created. Each test
// row starts with a new fixture that has one paired device and the client "acme", which the
// request bodies refer to by its ID. The clock offset is shared by the whole process, so it is set
// back to 0 before and after each row.
class TestStandinIdempotency : public QObject {
    Q_OBJECT

private:
    StandinFixture *m_fixture = nullptr;

    // A null key sends no Idempotency-Key header at all, while an empty but non-null one sends the
    // header with no value. The tests need both: {} for creates without a key and QByteArray("")
    // for a malformed key. The bearer key is read from the fixture at each call, so pairing
    // another device changes who sends.
    Reply create(const QByteArray &path, const QByteArray &body, const QByteArray &key) {
        QList<QPair<QByteArray, QByteArray>> headers = {{"Authorization", "Bearer " + m_fixture->apiKey()},
                                                        {"Content-Type", "application/json"}};
        if (!key.isNull())
            headers.append({"Idempotency-Key", key});
        return m_fixture->send("POST", m_fixture->mainBase(), path, body, headers);
    }

private Q_SLOTS:
    void init() {
        Clock::setOffsetSeconds(0);
        m_fixture = new StandinFixture();
        QVERIFY(m_fixture->start());
        QVERIFY(!m_fixture->pairDevice().isEmpty());
        QCOMPARE(m_fixture->createClient(u"Acme"_s), u"acme"_s);
    }
    void cleanup() {
        delete m_fixture;
        m_fixture = nullptr;
        Clock::setOffsetSeconds(0);
    }

    void aRepeatedCreateGetsTheFirstAnswer_data() {
        QTest::addColumn<QByteArray>("path");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("machine with a temporary serial")
            << QByteArray("/admin/machines") << QByteArray(R"({"customer_id":"acme"})");
        QTest::newRow("machine with its serial")
            << QByteArray("/admin/machines")
            << QByteArray(R"({"serial_number":"SN-7","customer_id":"acme"})");
        QTest::newRow("client") << QByteArray("/admin/clients") << QByteArray(R"({"name":"Café du Port"})");
        QTest::newRow("signatory") << QByteArray("/admin/signatories")
                                   << QByteArray(R"({"customer_id":"acme","name":"Jeanne"})");
        QTest::newRow("client's site location")
            << QByteArray("/admin/site-locations") << QByteArray(R"({"name":"Hall","customer_id":"acme"})");
        QTest::newRow("generic site location")
            << QByteArray("/admin/site-locations") << QByteArray(R"({"name":"Entrance"})");
        QTest::newRow("machine type")
            << QByteArray("/admin/machine-types") << QByteArray(R"({"type":"Espresso"})");
    }
    void aRepeatedCreateGetsTheFirstAnswer() {
        QFETCH(QByteArray, path);
        QFETCH(QByteArray, body);
        // The key can be the same in all rows because each row has its own database.
        const Reply first = create(path, body, "0b6a8f0e-1c4d-4b7e-9a51-2f3c4d5e6f70");
        QCOMPARE(first.status, 201);
        QVERIFY(first.header("Idempotent-Replayed").isEmpty());
        const QJsonObject afterFirst = m_fixture->snapshot();

        const Reply again = create(path, body, "0b6a8f0e-1c4d-4b7e-9a51-2f3c4d5e6f70");
        QCOMPARE(again.status, 201);
        // The bodies are compared as bytes, so a replay that only held the same JSON members in
        // another layout would fail.
        QCOMPARE(again.body, first.body);
        QVERIFY(again.contentType.startsWith("application/json"));
        QCOMPARE(again.header("Idempotent-Replayed"), QByteArray("true"));
        QCOMPARE(m_fixture->snapshot(), afterFirst); // nothing more was created

        // Another key is another create.
        const Reply other = create(path, body, "5d1e2c3b-0000-4000-8000-000000000002");
        // The repeated body may now clash with what the first create made, for instance when it
        // names the serial SN-7, so 409 is accepted as well as 201. Either one shows that the
        // request was handled anew.
        QVERIFY2(other.status == 201 || other.status == 409, other.body.constData());
        QVERIFY(other.header("Idempotent-Replayed").isEmpty());
    }

    void withoutKeysTheSameMachineIsMadeTwice() {
        const QByteArray body = R"({"customer_id":"acme"})";
        QCOMPARE(create("/admin/machines", body, {}).status, 201);
        const Reply second = create("/admin/machines", body, {});
        QCOMPARE(second.status, 201);
        // The temporary serial ends in a running number, and 2 shows that the second request made
        // a machine of its own. This is the duplicate that a key prevents.
        QCOMPARE(second.object().value(u"serial_number"_s).toString(), u"uid:mt-default:generic:default:2"_s);
    }

    void aKeyIsHeldToItsRequest_data() {
        QTest::addColumn<QByteArray>("path");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("another body") << QByteArray("/admin/machines")
                                      << QByteArray(R"({"serial_number":"SN-8","customer_id":"acme"})");
        QTest::newRow("another path")
            << QByteArray("/admin/signatories") << QByteArray(R"({"customer_id":"acme","name":"x"})");
        // This body parses to the same object as the first one, yet it is refused: the key is held
        // to the body as it was written, not to its meaning.
        QTest::newRow("the same members in another order")
            << QByteArray("/admin/machines")
            << QByteArray(R"({"customer_id":"acme","serial_number":"SN-7"})");
    }
    void aKeyIsHeldToItsRequest() {
        QFETCH(QByteArray, path);
        QFETCH(QByteArray, body);
        QCOMPARE(
            create("/admin/machines", R"({"serial_number":"SN-7","customer_id":"acme"})", "key-1").status,
            201);
        // Taken after the first create, so the comparison at the end covers the reused request
        // alone.
        const QJsonObject before = m_fixture->snapshot();
        const Reply reused = create(path, body, "key-1");
        QCOMPARE(reused.status, 422);
        QCOMPARE(reused.error(), u"This Idempotency-Key was already used for another request"_s);
        QCOMPARE(m_fixture->snapshot(), before);
    }

    void aRefusedCreateKeepsNothing() {
        const QByteArray body = R"({"customer_id":"beta"})";
        const Reply refused = create("/admin/machines", body, "key-2");
        QCOMPARE(refused.status, 422); // no such client yet
        QCOMPARE(m_fixture->createClient(u"Beta"_s), u"beta"_s);
        // The key and the body are the same as in the refused request. Had the refusal been kept
        // under the key, this would get the 422 again although the client now exists.
        const Reply accepted = create("/admin/machines", body, "key-2");
        QCOMPARE(accepted.status, 201);
        QVERIFY(accepted.header("Idempotent-Replayed").isEmpty());
        QCOMPARE(m_fixture->machines().size(), 1);
    }

    void keysAreKeptForADay_data() {
        QTest::addColumn<int>("hoursLater");
        QTest::addColumn<bool>("replayed");
        QTest::newRow("23 hours later") << 23 << true;
        QTest::newRow("25 hours later") << 25 << false;
    }
    void keysAreKeptForADay() {
        QFETCH(int, hoursLater);
        QFETCH(bool, replayed);
        const QByteArray body = R"({"customer_id":"acme"})";
        QCOMPARE(create("/admin/machines", body, "key-3").status, 201);
        // The server runs in this process and follows the moved clock. 23 hours are 82800 seconds,
        // inside the 86400 of a day; 25 hours are 90000, beyond it.
        Clock::setOffsetSeconds(qint64(hoursLater) * 3600);
        const Reply again = create("/admin/machines", body, "key-3");
        QCOMPARE(again.status, 201);
        QCOMPARE(again.header("Idempotent-Replayed") == "true", replayed);
        QCOMPARE(m_fixture->machines().size(), replayed ? 1 : 2);
        // One row is left either way: a replay adds none, and after 25 hours the outdated row must
        // have made way for the new one.
        QCOMPARE(m_fixture->db().scalar(u"SELECT COUNT(*) FROM idempotency_keys"_s).toInt(), 1);
    }

    void keysBelongToTheEmployeeWhoSentThem() {
        const QByteArray body = R"({"customer_id":"acme"})";
        QCOMPARE(create("/admin/machines", body, "key-4").status, 201);
        QVERIFY(!m_fixture->pairDevice(u"Another Employee"_s).isEmpty());
        // Same key and same body, but now signed with the API key of the second employee, so the
        // first employee's answer must not be returned.
        const Reply other = create("/admin/machines", body, "key-4");
        QCOMPARE(other.status, 201);
        QVERIFY(other.header("Idempotent-Replayed").isEmpty());
        QCOMPARE(m_fixture->machines().size(), 2);
    }

    void malformedKeysAreRefused_data() {
        QTest::addColumn<QByteArray>("key");
        QTest::newRow("empty") << QByteArray("");
        // One character more than the longest key allowed.
        QTest::newRow("too long") << QByteArray(256, 'k');
        // A space is ASCII but not a visible character.
        QTest::newRow("a space inside") << QByteArray("key 5");
        QTest::newRow("not ASCII") << QByteArray("cl\xc3\xa9");
    }
    void malformedKeysAreRefused() {
        QFETCH(QByteArray, key);
        const Reply refused = create("/admin/machines", R"({"customer_id":"acme"})", key);
        QCOMPARE(refused.status, 400);
        QCOMPARE(refused.error(), u"The Idempotency-Key header must be 1 to 255 visible ASCII characters"_s);
        QCOMPARE(m_fixture->machines().size(), 0);
    }

    void theLongestKeyIsAccepted() {
        const QByteArray key(255, 'k');
        const QByteArray body = R"({"customer_id":"acme"})";
        QCOMPARE(create("/admin/machines", body, key).status, 201);
        // The replay shows that a key of full length is also found again, not just accepted.
        QCOMPARE(create("/admin/machines", body, key).header("Idempotent-Replayed"), QByteArray("true"));
        QCOMPARE(m_fixture->machines().size(), 1);
    }
};

QTEST_GUILESS_MAIN(TestStandinIdempotency)
#include "tst_standin_idempotency.moc"
