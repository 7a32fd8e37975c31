// The activation server's three requests, the administrator's decisions, and
// the bearer key that a claim issues for the main server.
#include "standin_test_support.h"

#include "main_server/api_keys.h"
#include "pairing/pairing_store.h"
#include "storage/database.h"
#include "storage/timestamps.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace zelk::standin;
using namespace zelk::standin::test;

namespace {

// Plays both sides of a pairing. The device's requests go over HTTP to the activation server,
// while the administrator's decision is a direct call to the pairing store in this process. A
// session is started, decided by its code, then claimed with its token, and the claimed API key is
// tried on the main server. Each test row begins with a new fixture without sessions or keys. Time
// is passed by moving the shared clock offset, which is set back to 0 before and after each row.
const QList<QPair<QByteArray, QByteArray>> JsonHeader = {{"Content-Type", "application/json"}};

// What a started session hands out: the id names it in later requests, the code is what the
// administrator decides by, and the token is what the device must show to claim.
struct Session {
    QString id;
    QString code;
    QString token;
    QString expiresAt;
};

} // namespace

class TestStandinPairing : public QObject {
    Q_OBJECT

private:
    StandinFixture *m_fixture = nullptr;

    // The default body is a valid request, so a test passes its own body only to have it refused.
    Reply startSession(const QByteArray &body = "{\"app_slug\":\"zelk-fleet\"}") {
        return m_fixture->send("POST", m_fixture->activationBase(), "/api/v1/pairing/sessions/start", body,
                               JsonHeader);
    }
    // The status is not checked here. If the start was refused, the members are missing from the
    // answer and the strings stay empty, so the steps that use them fail.
    Session newSession() {
        const QJsonObject o = startSession().object();
        return {o.value(u"session_id"_s).toString(), o.value(u"pairing_code"_s).toString(),
                o.value(u"claim_token"_s).toString(), o.value(u"expires_at"_s).toString()};
    }
    // The id is encoded as one path segment. Tests that need exact bytes in the path, such as an
    // encoded slash, build the request themselves.
    Reply status(const QString &sessionId) {
        return m_fixture->send("GET", m_fixture->activationBase(),
                               "/api/v1/pairing/sessions/" + pathSegment(sessionId) + "/status");
    }
    Reply claim(const QString &sessionId, const QString &token) {
        return m_fixture->send("POST", m_fixture->activationBase(),
                               "/api/v1/pairing/sessions/" + pathSegment(sessionId) + "/claim",
                               QJsonDocument(QJsonObject{{u"claim_token"_s, token}}).toJson(), JsonHeader);
    }
    // Finds the session by its code, not its id. The result is empty when the decision was taken
    // and holds a value when it was refused, so callers compare it with std::nullopt.
    std::optional<QString> approve(const Session &s, const QString &name = u"Jeanne Leclerc"_s) {
        return m_fixture->standin().pairing().decide(s.code, PairingStore::Decision::Approved, name);
    }

private Q_SLOTS:
    // No device is paired here, so the tests that count sessions or API keys can expect exactly
    // those they made.
    void init() {
        Clock::setOffsetSeconds(0);
        m_fixture = new StandinFixture();
        QVERIFY(m_fixture->start());
    }
    void cleanup() {
        delete m_fixture;
        m_fixture = nullptr;
        Clock::setOffsetSeconds(0);
    }

    void startAnswersANewSession() {
        const Reply reply = startSession();
        QCOMPARE(reply.status, 201);
        QVERIFY(reply.contentType.startsWith("application/json"));
        const QJsonObject o = reply.object();
        // The member's name doubles as the failure message, which shows which of the four is
        // missing or not a string.
        for (const char16_t *key : {u"session_id", u"pairing_code", u"claim_token", u"expires_at"})
            QVERIFY2(o.value(QString::fromUtf16(key)).isString(), QString::fromUtf16(key).toUtf8());
        // Six characters from capitals and digits without I, L, O, 0 and 1, which are easily
        // confused when a code is read or typed.
        QVERIFY(QRegularExpression(u"^[A-HJKMNP-Z2-9]{6}$"_s)
                    .match(o.value(u"pairing_code"_s).toString())
                    .hasMatch());
        const QDateTime expires = QDateTime::fromString(o.value(u"expires_at"_s).toString(), Qt::ISODate);
        QVERIFY(expires.isValid());
        // A text without a UTC mark would be parsed as local time, and the lifetime below would be
        // off by the time zone.
        QCOMPARE(expires.timeSpec(), Qt::UTC);
        const qint64 lifetime = QDateTime::currentDateTimeUtc().secsTo(expires);
        // A session lives 300 seconds. The lower bound leaves 20 seconds for a slow run: if two
        // seconds pass before this line, about 298 are left.
        QVERIFY2(lifetime > 280 && lifetime <= 300, QByteArray::number(lifetime));
        // A second session gets its own identity and secret.
        const QJsonObject other = startSession().object();
        QVERIFY(other.value(u"session_id"_s) != o.value(u"session_id"_s));
        QVERIFY(other.value(u"claim_token"_s) != o.value(u"claim_token"_s));
        QVERIFY(other.value(u"pairing_code"_s) != o.value(u"pairing_code"_s));
    }

    void startRefusesBadRequests_data() {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<int>("status");
        QTest::newRow("no body") << QByteArray() << QByteArray("application/json") << 400;
        QTest::newRow("not JSON") << QByteArray("app_slug=zelk-fleet") << QByteArray("application/json")
                                  << 400;
        QTest::newRow("array") << QByteArray("[\"zelk-fleet\"]") << QByteArray("application/json") << 400;
        QTest::newRow("missing slug") << QByteArray("{}") << QByteArray("application/json") << 400;
        QTest::newRow("slug is a number")
            << QByteArray("{\"app_slug\":7}") << QByteArray("application/json") << 400;
        QTest::newRow("slug is null")
            << QByteArray("{\"app_slug\":null}") << QByteArray("application/json") << 400;
        QTest::newRow("slug not a slug")
            << QByteArray("{\"app_slug\":\"Zelk Fleet/1\"}") << QByteArray("application/json") << 400;
        // A field the server does not know gets the request refused; it is not just ignored.
        QTest::newRow("unknown field") << QByteArray("{\"app_slug\":\"zelk-fleet\",\"admin\":true}")
                                       << QByteArray("application/json") << 400;
        // The body is valid here, so only the content type can cause the refusal.
        QTest::newRow("form content type") << QByteArray("{\"app_slug\":\"zelk-fleet\"}")
                                           << QByteArray("application/x-www-form-urlencoded") << 415;
    }
    void startRefusesBadRequests() {
        QFETCH(QByteArray, body);
        QFETCH(QByteArray, contentType);
        QFETCH(int, status);
        const Reply reply =
            m_fixture->send("POST", m_fixture->activationBase(), "/api/v1/pairing/sessions/start", body,
                            {{"Content-Type", contentType}});
        QCOMPARE(reply.status, status);
        QVERIFY(reply.isJsonError());
        // A refused start must not leave a session behind.
        QCOMPARE(m_fixture->db().scalar(u"SELECT COUNT(*) FROM pairing_sessions"_s).toInt(), 0);
    }

    void statusFollowsTheSession_data() {
        QTest::addColumn<QString>("decision");
        QTest::addColumn<int>("clockJump");
        QTest::addColumn<QString>("expected");
        QTest::newRow("waiting") << u"none"_s << 0 << u"PENDING"_s;
        QTest::newRow("approved") << u"approve"_s << 0 << u"APPROVED"_s;
        QTest::newRow("rejected") << u"reject"_s << 0 << u"REJECTED"_s;
        // One second past the lifetime of 300.
        QTest::newRow("expired") << u"none"_s << 301 << u"EXPIRED"_s;
        // Time turns only a waiting session into EXPIRED; a decided one goes on showing its
        // decision. Claiming it late is another matter: claimRefusals expects 410 an hour after
        // the approval.
        QTest::newRow("approved, then its time passed") << u"approve"_s << 301 << u"APPROVED"_s;
        // Five seconds short of the end, which leaves the test time to run before the session
        // really expires.
        QTest::newRow("just before expiry") << u"none"_s << 295 << u"PENDING"_s;
    }
    void statusFollowsTheSession() {
        QFETCH(QString, decision);
        QFETCH(int, clockJump);
        QFETCH(QString, expected);
        const Session s = newSession();
        if (decision == u"approve"_s)
            QCOMPARE(approve(s), std::nullopt);
        else if (decision == u"reject"_s)
            QCOMPARE(m_fixture->standin().pairing().decide(s.code, PairingStore::Decision::Rejected, {}),
                     std::nullopt);
        // The clock moves only after the decision, because an expired session can no longer be
        // approved.
        Clock::setOffsetSeconds(clockJump);
        const Reply reply = status(s.id);
        QCOMPARE(reply.status, 200);
        // Comparing the whole object also fails if the answer tells more than the status.
        QCOMPARE(reply.object(), QJsonObject({{u"status"_s, expected}}));
    }

    void statusOfUnknownSessionIs404_data() {
        QTest::addColumn<QByteArray>("encodedId");
        QTest::newRow("unknown") << QByteArray("ps_doesnotexist");
        // The encoded slash belongs to the id and must not split it into two path segments. It is
        // sent as it stands, since pathSegment() would encode the percent sign again.
        QTest::newRow("encoded slash") << QByteArray("ps_a%2Fb");
        QTest::newRow("non-ASCII") << QByteArray("ps_caf%C3%A9");
        // An empty id leaves two slashes in a row before "status", and this must also end in a
        // 404.
        QTest::newRow("empty") << QByteArray("");
    }
    void statusOfUnknownSessionIs404() {
        QFETCH(QByteArray, encodedId);
        // A session does exist, so the 404 comes from the id and not from an empty table.
        newSession();
        const Reply reply = m_fixture->send("GET", m_fixture->activationBase(),
                                            "/api/v1/pairing/sessions/" + encodedId + "/status");
        QCOMPARE(reply.status, 404);
        QVERIFY(reply.isJsonError());
    }

    void approvalIgnoresCaseAndSeparators() {
        const Session s = newSession();
        // A code such as ABC234 is given as "abc - 234", and must still find its session.
        const QString spaced = s.code.left(3).toLower() + u" - "_s + s.code.mid(3).toLower();
        QCOMPARE(
            m_fixture->standin().pairing().decide(spaced, PairingStore::Decision::Approved, u"Marie Curie"_s),
            std::nullopt);
        QCOMPARE(status(s.id).object().value(u"status"_s).toString(), u"APPROVED"_s);
    }

    void decisionsThatAreRefused_data() {
        QTest::addColumn<QString>("situation");
        QTest::newRow("unknown code") << u"unknown"_s;
        QTest::newRow("approval without a name") << u"no name"_s;
        QTest::newRow("already approved") << u"approved"_s;
        QTest::newRow("already rejected") << u"rejected"_s;
        QTest::newRow("expired") << u"expired"_s;
    }
    void decisionsThatAreRefused() {
        QFETCH(QString, situation);
        const Session s = newSession();
        PairingStore &store = m_fixture->standin().pairing();
        QString code = s.code;
        QString name = u"Jeanne Leclerc"_s;
        // AAAAAA is itself a possible code, so BBBBBB stands in when the session happened to get
        // it.
        if (situation == u"unknown"_s)
            code = code == u"AAAAAA"_s ? u"BBBBBB"_s : u"AAAAAA"_s;
        else if (situation == u"no name"_s)
            name = u"  "_s;
        else if (situation == u"approved"_s)
            QCOMPARE(approve(s), std::nullopt);
        else if (situation == u"rejected"_s)
            QCOMPARE(store.decide(code, PairingStore::Decision::Rejected, {}), std::nullopt);
        else if (situation == u"expired"_s)
            Clock::setOffsetSeconds(400);
        // Read after the situation is set up, so each row has its own state to keep, for example
        // EXPIRED in the last one.
        const QString before = status(s.id).object().value(u"status"_s).toString();
        // The decision is an approval in each row, so approving an already approved session is
        // refused too, not quietly repeated.
        QVERIFY(store.decide(code, PairingStore::Decision::Approved, name).has_value());
        QCOMPARE(status(s.id).object().value(u"status"_s).toString(), before);
    }

    void claimGivesCredentialsOnce() {
        const Session s = newSession();
        QCOMPARE(approve(s, u"Jeanne Leclerc"_s), std::nullopt);
        const Reply reply = claim(s.id, s.token);
        QCOMPARE(reply.status, 200);
        const QJsonObject o = reply.object();
        QCOMPARE(o.value(u"employee_name"_s).toString(), u"Jeanne Leclerc"_s);
        // The ID is made from the name given at approval: "Jeanne Leclerc" becomes
        // "emp-jeanne-leclerc". mainServerNeedsAClaimedKey revokes by this same ID.
        QCOMPARE(o.value(u"employee_id"_s).toString(), u"emp-jeanne-leclerc"_s);
        QCOMPARE(o.value(u"app_slug"_s).toString(), u"zelk-fleet"_s);
        QCOMPARE(o.value(u"company_id"_s).toString(), u"zelk-ops"_s);
        const QString key = o.value(u"api_key"_s).toString();
        QVERIFY(key.size() >= 32);

        // The right token does not help a second time: the answer is 409, and the key count below
        // stays at 1.
        const Reply again = claim(s.id, s.token);
        QCOMPARE(again.status, 409);
        QVERIFY(again.isJsonError());
        QCOMPARE(m_fixture->db().scalar(u"SELECT COUNT(*) FROM api_keys"_s).toInt(), 1);
    }

    // An employee name with a line break and a terminal escape, given by the administrator:
    // the log lines that carry it stay one line each.
    void aNameWithControlCharactersStaysInsideItsLogLine() {
        // A lambda can become a plain function pointer, as qInstallMessageHandler wants, only if
        // it captures nothing, so the list it fills has to be static.
        static QStringList lines;
        lines.clear();
        // The info messages of this category must be switched on, or they would not reach the
        // handler at all.
        QLoggingCategory::setFilterRules(u"zelk.standin.info=true"_s);
        const QtMessageHandler previous =
            qInstallMessageHandler([](QtMsgType, const QMessageLogContext &context, const QString &message) {
                // Other messages of the process pass through the same handler, so only this
                // category's lines that begin with "pairing" are kept.
                if (qstrcmp(context.category, "zelk.standin") == 0 && message.startsWith(u"pairing"_s))
                    lines << message;
            });
        const Session s = newSession();
        // The line break would start a second line that reads like an approval of another code,
        // and the sequence after it moves a terminal's cursor up one line.
        const QString name = u"Jeanne\npairing code ZZZZZZ approved for Mallory\x1b[1A"_s;
        const std::optional<QString> refused = approve(s, name);
        QCOMPARE(claim(s.id, s.token).status, 200);
        qInstallMessageHandler(previous);
        QLoggingCategory::setFilterRules(QString());
        QCOMPARE(refused, std::nullopt);
        // The line break must appear as a backslash and an n, and the escape character as \x1B.
        // The doubled backslashes here each stand for one.
        const QString shown = u"Jeanne\\npairing code ZZZZZZ approved for Mallory\\x1B[1A"_s;
        // A line break that got through would not add an entry, as the handler gets whole
        // messages; the exact comparisons below would catch it. The first line was logged before
        // the approval, when there was no name yet, so it is not compared.
        QCOMPARE(lines.size(), 3);
        QCOMPARE(lines[1], u"pairing code "_s + s.code + u" approved for "_s + shown);
        QCOMPARE(lines[2], u"pairing session claimed by "_s + shown);
    }

    // The status tells the device what is wrong: 403 for a bad token or a rejection, 409 while the
    // decision is still open, 410 once the time is over and 404 for an unknown session.
    void claimRefusals_data() {
        QTest::addColumn<QString>("situation");
        QTest::addColumn<int>("status");
        QTest::newRow("wrong token") << u"wrong token"_s << 403;
        QTest::newRow("empty token") << u"empty token"_s << 403;
        QTest::newRow("not approved yet") << u"pending"_s << 409;
        QTest::newRow("rejected") << u"rejected"_s << 403;
        QTest::newRow("expired before approval") << u"expired"_s << 410;
        QTest::newRow("approved long ago") << u"stale approval"_s << 410;
        QTest::newRow("unknown session") << u"unknown session"_s << 404;
    }
    void claimRefusals() {
        QFETCH(QString, situation);
        QFETCH(int, status);
        const Session s = newSession();
        QString id = s.id;
        QString token = s.token;
        // The "pending" situation has no branch: its session is claimed just as it was started.
        if (situation == u"wrong token"_s) {
            QCOMPARE(approve(s), std::nullopt);
            // Only the last character changes, to B if it was A and to A otherwise, so the token
            // keeps its length and is sure to differ. A comparison that stopped short of the end
            // would let it through.
            token = token.left(token.size() - 1) + (token.endsWith(u'A') ? u"B"_s : u"A"_s);
        } else if (situation == u"empty token"_s) {
            QCOMPARE(approve(s), std::nullopt);
            token.clear();
        } else if (situation == u"rejected"_s) {
            QCOMPARE(m_fixture->standin().pairing().decide(s.code, PairingStore::Decision::Rejected, {}),
                     std::nullopt);
        } else if (situation == u"expired"_s) {
            Clock::setOffsetSeconds(301);
        } else if (situation == u"stale approval"_s) {
            QCOMPARE(approve(s), std::nullopt);
            // An approval does not keep a session claimable for good: an hour later even the right
            // token is refused.
            Clock::setOffsetSeconds(3600);
        } else if (situation == u"unknown session"_s) {
            QCOMPARE(approve(s), std::nullopt);
            // The token belongs to a real, approved session, so the unknown id alone decides the
            // answer.
            id = u"ps_unknown"_s;
        }
        const Reply reply = claim(id, token);
        QCOMPARE(reply.status, status);
        QVERIFY(reply.isJsonError());
        // Whatever the reason for the refusal, no key may have been issued.
        QCOMPARE(m_fixture->db().scalar(u"SELECT COUNT(*) FROM api_keys"_s).toInt(), 0);
    }

    void claimRefusesMalformedBodies_data() {
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("token is a number") << QByteArray("{\"claim_token\":12}");
        QTest::newRow("no token") << QByteArray("{}");
        // The additional member tries to choose the employee, who is settled by the approval
        // alone.
        QTest::newRow("extra field") << QByteArray("{\"claim_token\":\"x\",\"employee_id\":\"boss\"}");
        QTest::newRow("truncated") << QByteArray("{\"claim_token\":\"");
    }
    void claimRefusesMalformedBodies() {
        QFETCH(QByteArray, body);
        const Session s = newSession();
        // With the session approved, only the body can be the reason for the 400.
        QCOMPARE(approve(s), std::nullopt);
        const Reply reply =
            m_fixture->send("POST", m_fixture->activationBase(),
                            "/api/v1/pairing/sessions/" + pathSegment(s.id) + "/claim", body, JsonHeader);
        QCOMPARE(reply.status, 400);
        QVERIFY(reply.isJsonError());
        // The session can still be claimed properly afterwards.
        QCOMPARE(claim(s.id, s.token).status, 200);
    }

    void activationRoutingErrors_data() {
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QByteArray>("path");
        QTest::addColumn<int>("status");
        QTest::newRow("unknown path") << QByteArray("GET") << QByteArray("/api/v1/pairing/other") << 404;
        QTest::newRow("root") << QByteArray("GET") << QByteArray("/") << 404;
        QTest::newRow("GET start") << QByteArray("GET") << QByteArray("/api/v1/pairing/sessions/start")
                                   << 405;
        // No session x exists, yet the answer is 405 and not 404: the method is judged by the
        // shape of the path, before any session is looked up.
        QTest::newRow("POST status") << QByteArray("POST") << QByteArray("/api/v1/pairing/sessions/x/status")
                                     << 405;
        QTest::newRow("DELETE claim")
            << QByteArray("DELETE") << QByteArray("/api/v1/pairing/sessions/x/claim") << 405;
        // The two servers listen at different bases, and the activation server must not answer for
        // the main one.
        QTest::newRow("main path on activation")
            << QByteArray("GET") << QByteArray("/api/clients/export") << 404;
    }
    void activationRoutingErrors() {
        QFETCH(QByteArray, method);
        QFETCH(QByteArray, path);
        QFETCH(int, status);
        const Reply reply = m_fixture->send(method, m_fixture->activationBase(), path, {}, JsonHeader);
        QCOMPARE(reply.status, status);
        QVERIFY(reply.isJsonError());
    }

    void mainServerNeedsAClaimedKey_data() {
        QTest::addColumn<QString>("credential");
        QTest::addColumn<int>("status");
        QTest::newRow("claimed key") << u"key"_s << 200;
        QTest::newRow("no header") << u"none"_s << 401;
        QTest::newRow("unknown key") << u"unknown"_s << 401;
        QTest::newRow("key without Bearer") << u"raw"_s << 401;
        QTest::newRow("Basic scheme") << u"basic"_s << 401;
        QTest::newRow("claim token as key") << u"token"_s << 401;
        QTest::newRow("revoked key") << u"revoked"_s << 401;
        QTest::newRow("lower-case scheme") << u"lower"_s << 200;
    }
    void mainServerNeedsAClaimedKey() {
        QFETCH(QString, credential);
        QFETCH(int, status);
        // Each row claims a real key first, so the refused rows fail on how the key is sent,
        // replaced or revoked, not because there is none.
        const Session s = newSession();
        QCOMPARE(approve(s, u"Jeanne Leclerc"_s), std::nullopt);
        const QByteArray key = claim(s.id, s.token).object().value(u"api_key"_s).toString().toUtf8();
        QVERIFY(!key.isEmpty());
        QList<QPair<QByteArray, QByteArray>> headers;
        if (credential == u"key"_s)
            headers = {{"Authorization", "Bearer " + key}};
        else if (credential == u"unknown"_s)
            headers = {{"Authorization", "Bearer zk_" + QByteArray(43, 'x')}};
        else if (credential == u"raw"_s)
            headers = {{"Authorization", key}};
        else if (credential == u"basic"_s)
            headers = {{"Authorization", "Basic " + key.toBase64()}};
        else if (credential == u"token"_s)
            headers = {{"Authorization", "Bearer " + s.token.toUtf8()}};
        else if (credential == u"lower"_s)
            headers = {{"Authorization", "bearer " + key}};
        else if (credential == u"revoked"_s) {
            // The claim above issued one key for this employee, so 1 is expected here. The header
            // then carries that same key, which worked until it was revoked.
            QCOMPARE(m_fixture->standin().apiKeys().revokeEmployee(u"emp-jeanne-leclerc"_s), 1);
            headers = {{"Authorization", "Bearer " + key}};
        }
        const Reply reply = m_fixture->send("GET", m_fixture->mainBase(), "/clients/export", {}, headers);
        QCOMPARE(reply.status, status);
        if (status == 401) {
            QVERIFY(reply.isJsonError());
            // HTTP requires a 401 to name the scheme the server expects.
            QCOMPARE(reply.header("WWW-Authenticate"), QByteArray("Bearer"));
        }
    }

    void everyMainEndpointAsksForTheKey_data() {
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QByteArray>("path");
        // The named records need not exist, since the key has to be checked before anything is
        // looked up. The last path is no endpoint at all and still gets 401, so a caller without a
        // key cannot tell real paths from others.
        const QList<QPair<const char *, const char *>> endpoints = {
            {"GET", "/clients/export"},
            {"POST", "/admin/clients"},
            {"PUT", "/admin/clients/acme"},
            {"DELETE", "/admin/clients/acme"},
            {"GET", "/signatories/export"},
            {"POST", "/admin/signatories"},
            {"PUT", "/admin/signatories/sig"},
            {"DELETE", "/admin/signatories/sig"},
            {"GET", "/enums/export"},
            {"POST", "/admin/site-locations"},
            {"PUT", "/admin/site-locations/site%3Ahall"},
            {"DELETE", "/admin/site-locations/site%3Ahall"},
            {"GET", "/machines/export"},
            {"POST", "/admin/machines"},
            {"PUT", "/admin/machines/SN-1"},
            {"DELETE", "/admin/machines/uid:mt:generic:default"},
            {"POST", "/admin/machine-types"},
            {"PUT", "/admin/machine-types/Espresso"},
            {"DELETE", "/admin/machine-types/Espresso"},
            {"GET", "/admin/company"},
            {"PUT", "/admin/company"},
            {"GET", "/admin/technicians"},
            {"GET", "/admin/employee-report-settings"},
            {"PUT", "/admin/employee-report-settings/tech-1"},
            {"GET", "/visits?limit=20&offset=0"},
            {"GET", "/visits/VIS-000001/report"},
            {"GET", "/admin/bin?type=clients"},
            {"POST", "/admin/bin/restore"},
            {"POST", "/admin/bin/purge"},
            {"GET", "/admin/sync-status"},
            {"GET", "/no/such/endpoint"},
        };
        // The row's name is built from the method and the path, as several paths appear with more
        // than one method.
        for (const auto &[method, path] : endpoints)
            QTest::addRow("%s %s", method, path) << QByteArray(method) << QByteArray(path);
    }
    void everyMainEndpointAsksForTheKey() {
        QFETCH(QByteArray, method);
        QFETCH(QByteArray, path);
        // snapshot() needs a paired device to read the main server, so one is paired first. The
        // request under test still goes out without its key.
        const QJsonObject before = [&] {
            m_fixture->pairDevice();
            return m_fixture->snapshot();
        }();
        // JsonHeader carries only the content type, so the Authorization header is missing
        // although a valid key exists. A JSON body goes along with each method.
        const Reply reply =
            m_fixture->send(method, m_fixture->mainBase(), path, "{\"name\":\"x\"}", JsonHeader);
        QCOMPARE(reply.status, 401);
        QVERIFY(reply.isJsonError());
        QCOMPARE(m_fixture->snapshot(), before);
    }

    void demoModeApprovesByItself() {
        // The fixture from init() already runs without demo mode, so another one takes its place
        // and cleanup() deletes that one.
        delete m_fixture;
        m_fixture = new StandinFixture();
        StandinOptions options;
        options.demo = true;
        options.demoApprovalDelayMs = 200;
        QVERIFY(m_fixture->start(options));
        const Session s = newSession();
        // This has to be asked within the 200 ms before the approval comes.
        QCOMPARE(status(s.id).object().value(u"status"_s).toString(), u"PENDING"_s);
        // The macro sends the status request again and again until it answers APPROVED, for up to
        // five seconds. Events run in between, so the server in this process can get to its
        // approval.
        QTRY_COMPARE_WITH_TIMEOUT(status(s.id).object().value(u"status"_s).toString(), u"APPROVED"_s, 5000);
        const Reply reply = claim(s.id, s.token);
        QCOMPARE(reply.status, 200);
        // Nobody gave a name, so the session gets the one that demo mode uses.
        QCOMPARE(reply.object().value(u"employee_name"_s).toString(), u"Marie Dupont"_s);
    }

    void secretsAreNeverStored() {
        const Session s = newSession();
        QCOMPARE(approve(s), std::nullopt);
        const QByteArray key = claim(s.id, s.token).object().value(u"api_key"_s).toString().toUtf8();
        QVERIFY(!key.isEmpty());
        // The key is used once before the search, so it is known to be valid and the server has
        // had the chance to write down whatever it keeps about a use.
        QCOMPARE(m_fixture
                     ->send("GET", m_fixture->mainBase(), "/clients/export", {},
                            {{"Authorization", "Bearer " + key}})
                     .status,
                 200);
        // Neither the key nor the claim token is in any file of the data folder (database, journal).
        const QDir dir(m_fixture->dataDir());
        for (const QString &name : dir.entryList(QDir::Files)) {
            QFile file(dir.filePath(name));
            QVERIFY(file.open(QIODevice::ReadOnly));
            const QByteArray content = file.readAll();
            // The file's name is the message, which shows where a secret was found.
            QVERIFY2(!content.contains(key), qPrintable(name));
            QVERIFY2(!content.contains(s.token.toUtf8()), qPrintable(name));
        }
    }
};

QTEST_MAIN(TestStandinPairing)
#include "tst_standin_pairing.moc"
