// Reference data and settings: the enumerations export, company settings
// with the base64 logo, technicians and their report-sending settings.
#include "standin_test_support.h"

#include <QBuffer>
#include <QImage>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace zelk::standin;
using namespace zelk::standin::test;

namespace {

// Gives the text of a small real PNG, encoded in memory. The update rows also build broken
// variants from it, with a prefix or a line break added.
QString pngBase64() {
    QImage image(8, 8, QImage::Format_ARGB32);
    image.fill(Qt::red);
    QByteArray png;
    // The buffer writes into png through a pointer, so png has to be declared first and outlive
    // it.
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return QString::fromLatin1(png.toBase64());
}

// The size is that of the decoded bytes, not of the text, and the content is no image.
QString bytesBase64(int size) {
    return QString::fromLatin1(QByteArray(size, 'z').toBase64());
}

} // namespace

// Each test, and each data row of a test, gets its own freshly seeded server through init() and
// cleanup(). Rows may therefore change the company or the report settings without affecting one
// another, at the price of a server start per row.
class TestStandinSettings : public QObject {
    Q_OBJECT

private:
    StandinFixture *m_fixture = nullptr;

private Q_SLOTS:
    void init() {
        m_fixture = new StandinFixture(SeedMode::Demo);
        QVERIFY(m_fixture->start());
        QVERIFY(!m_fixture->pairDevice().isEmpty());
    }
    void cleanup() {
        delete m_fixture;
        m_fixture = nullptr;
    }

    void enumerationsExportShape() {
        const Reply reply = m_fixture->get("/enums/export");
        QCOMPARE(reply.status, 200);
        const QJsonObject o = reply.object();
        const QJsonObject company = o.value(u"company"_s).toObject();
        QCOMPARE(company.value(u"company_id"_s).toString(), u"zelk-ops"_s);
        QCOMPARE(company.value(u"company_name"_s).toString(), u"Caféo Services SAS"_s);
        QVERIFY(company.value(u"logo"_s).isString());
        int active = 0;
        for (const QJsonValue &value : o.value(u"machine_types"_s).toArray()) {
            const QJsonObject type = value.toObject();
            QVERIFY(type.value(u"machine_type_id"_s).isString());
            QVERIFY(type.value(u"name"_s).isString());
            // A type counts as active only when deleted_at is present and null; a missing key is
            // undefined and doesn't count.
            active += type.value(u"deleted_at"_s).isNull() ? 1 : 0;
        }
        QCOMPARE(active, 8);
        // At least one deleted type must be exported too, not just the active ones.
        QVERIFY(o.value(u"machine_types"_s).toArray().size() > active);
        bool generic = false, specific = false, deleted = false;
        for (const QJsonValue &value : o.value(u"site_locations"_s).toArray()) {
            const QJsonObject location = value.toObject();
            QVERIFY(location.value(u"slug"_s).isString());
            // The flags add up over the list and don't exclude each other: one deleted location
            // without a customer sets both generic and deleted.
            generic |= location.value(u"customer_id"_s).isNull();
            specific |= location.value(u"customer_id"_s).isString();
            deleted |= location.value(u"deleted_at"_s).isString();
        }
        QVERIFY(generic && specific && deleted);
    }

    void companyReadsBack() {
        const Reply reply = m_fixture->get("/admin/company");
        QCOMPARE(reply.status, 200);
        const QJsonObject o = reply.object();
        QCOMPARE(o.value(u"name"_s).toString(), u"Caféo Services SAS"_s);
        QCOMPARE(o.value(u"email"_s).toString(), u"contact@cafeo-services.fr"_s);
        // The seeded logo is a real image.
        QVERIFY(!QImage::fromData(QByteArray::fromBase64(o.value(u"logo"_s).toString().toLatin1())).isNull());
    }

    void companyUpdates_data() {
        QTest::addColumn<QJsonObject>("body");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("logoAfter"); // "kept", "removed" or the expected text
        const QString png = pngBase64();
        // A body without the logo key leaves the stored logo alone. Only an empty text removes it;
        // a null, further down, acts like a missing key.
        QTest::newRow("names only keep the logo")
            << QJsonObject{{u"name"_s, u"New SAS"_s}, {u"email"_s, u"new@x.fr"_s}} << 200 << u"kept"_s;
        QTest::newRow("new logo") << QJsonObject{{u"name"_s, u"N"_s}, {u"email"_s, u"e"_s}, {u"logo"_s, png}}
                                  << 200 << png;
        QTest::newRow("empty logo removes it")
            << QJsonObject{{u"name"_s, u"N"_s}, {u"email"_s, u"e"_s}, {u"logo"_s, u""_s}} << 200
            << u"removed"_s;
        QTest::newRow("null logo keeps it")
            << QJsonObject{{u"name"_s, u"N"_s}, {u"email"_s, u"e"_s}, {u"logo"_s, QJsonValue::Null}} << 200
            << u"kept"_s;
        // The limit applies to decoded bytes. Both 512000 and 512001 bytes encode to 682668
        // characters, differing in padding, so a check on the length of the text couldn't tell
        // this row from the next. The bytes are no image, so the content isn't checked for being
        // one.
        QTest::newRow("logo of exactly 512000 bytes")
            << QJsonObject{{u"name"_s, u"N"_s}, {u"email"_s, u"e"_s}, {u"logo"_s, bytesBase64(512000)}} << 200
            << bytesBase64(512000);
        QTest::newRow("logo of 512001 bytes")
            << QJsonObject{{u"name"_s, u"N"_s}, {u"email"_s, u"e"_s}, {u"logo"_s, bytesBase64(512001)}} << 400
            << u"kept"_s;
        // By default QByteArray::fromBase64 skips characters outside the alphabet, so this row and
        // the ones with a prefix or a line break need a stricter check on the server.
        QTest::newRow("logo not base64")
            << QJsonObject{{u"name"_s, u"N"_s}, {u"email"_s, u"e"_s}, {u"logo"_s, u"not base64!"_s}} << 400
            << u"kept"_s;
        QTest::newRow("logo with a data prefix")
            << QJsonObject{{u"name"_s, u"N"_s},
                           {u"email"_s, u"e"_s},
                           {u"logo"_s, QString(u"data:image/png;base64,"_s + png)}}
            << 400 << u"kept"_s;
        // "YWI" stands for the two bytes "ab" and would need a closing "=" to reach a multiple of
        // four characters.
        QTest::newRow("logo without padding")
            << QJsonObject{{u"name"_s, u"N"_s}, {u"email"_s, u"e"_s}, {u"logo"_s, u"YWI"_s}} << 400
            << u"kept"_s;
        QTest::newRow("logo with line breaks")
            << QJsonObject{{u"name"_s, u"N"_s},
                           {u"email"_s, u"e"_s},
                           {u"logo"_s, QString(png.left(8) + u"\n"_s + png.mid(8))}}
            << 400 << u"kept"_s;
        QTest::newRow("logo is a number")
            << QJsonObject{{u"name"_s, u"N"_s}, {u"email"_s, u"e"_s}, {u"logo"_s, 5}} << 400 << u"kept"_s;
        QTest::newRow("no e-mail") << QJsonObject{{u"name"_s, u"N"_s}} << 400 << u"kept"_s;
        // The name is a single space, which is empty once trimmed.
        QTest::newRow("empty name") << QJsonObject{{u"name"_s, u" "_s}, {u"email"_s, u"e"_s}} << 400
                                    << u"kept"_s;
        // One unexpected key refuses the whole body, although name and email are valid.
        QTest::newRow("unknown field")
            << QJsonObject{{u"name"_s, u"N"_s}, {u"email"_s, u"e"_s}, {u"company_id"_s, u"x"_s}} << 400
            << u"kept"_s;
    }
    void companyUpdates() {
        QFETCH(QJsonObject, body);
        QFETCH(int, status);
        QFETCH(QString, logoAfter);
        const QJsonObject before = m_fixture->get("/admin/company").object();
        const Reply reply = m_fixture->put("/admin/company", body);
        QCOMPARE(reply.status, status);
        const QJsonObject after = m_fixture->get("/admin/company").object();
        if (status != 200) {
            QVERIFY(reply.isJsonError());
            // The whole object is compared, so a refused update can't have stored its valid
            // fields, such as the name sent along with a bad logo.
            QCOMPARE(after, before);
            return;
        }
        // The name is stored trimmed. The e-mail comes back as sent, and rows with just "e" are
        // accepted, so its format isn't checked.
        QCOMPARE(after.value(u"name"_s).toString(), body.value(u"name"_s).toString().trimmed());
        QCOMPARE(after.value(u"email"_s).toString(), body.value(u"email"_s).toString());
        if (logoAfter == u"kept"_s)
            QCOMPARE(after.value(u"logo"_s), before.value(u"logo"_s));
        else if (logoAfter == u"removed"_s)
            QVERIFY(after.value(u"logo"_s).isNull());
        else
            QCOMPARE(after.value(u"logo"_s).toString(), logoAfter);
        // The export's company follows.
        const QJsonObject exported = m_fixture->get("/enums/export").object().value(u"company"_s).toObject();
        // The export uses other keys than the company answer. After a removal its logo must be an
        // explicit null as well, since a missing key wouldn't compare equal to null.
        QCOMPARE(exported.value(u"company_name"_s), after.value(u"name"_s));
        QCOMPARE(exported.value(u"logo"_s), after.value(u"logo"_s));
    }

    void techniciansAndTheirSettings() {
        const Reply technicians = m_fixture->get("/admin/technicians");
        QCOMPARE(technicians.status, 200);
        const QJsonArray list = technicians.array();
        QCOMPARE(list.size(), 6);
        for (const QJsonValue &value : list) {
            QVERIFY(value.toObject().value(u"technician_id"_s).isString());
            QVERIFY(value.toObject().value(u"name"_s).isString());
        }
        const Reply settings = m_fixture->get("/admin/employee-report-settings");
        QCOMPARE(settings.status, 200);
        const QJsonArray entries = settings.object().value(u"settings"_s).toArray();
        // An empty list would let the loop below pass without checking anything. The number of
        // entries isn't tied to the number of technicians, as one may have no entry yet.
        QVERIFY(!entries.isEmpty());
        for (const QJsonValue &value : entries) {
            QVERIFY(value.toObject().value(u"employee_id"_s).isString());
            QVERIFY(value.toObject().value(u"send_report_to_client"_s).isBool());
        }
    }

    void upsertReportSetting_data() {
        QTest::addColumn<QString>("employeeId");
        QTest::addColumn<bool>("value");
        // The same request covers both cases: the first two rows change an entry that exists, the
        // last one creates it.
        QTest::newRow("existing entry turned off") << u"tech-lucas-martin"_s << false;
        QTest::newRow("existing entry kept on") << u"tech-lucas-martin"_s << true;
        QTest::newRow("technician without entry") << u"tech-thomas-petit"_s << true;
    }
    void upsertReportSetting() {
        QFETCH(QString, employeeId);
        QFETCH(bool, value);
        const Reply reply = m_fixture->put("/admin/employee-report-settings/" + uriComponent(employeeId),
                                           {{u"send_report_to_client"_s, value}});
        QCOMPARE(reply.status, 200);
        const QJsonArray entries =
            m_fixture->get("/admin/employee-report-settings").object().value(u"settings"_s).toArray();
        int found = 0;
        for (const QJsonValue &entry : entries) {
            if (entry.toObject().value(u"employee_id"_s).toString() == employeeId) {
                ++found;
                QCOMPARE(entry.toObject().value(u"send_report_to_client"_s).toBool(), value);
            }
        }
        // Exactly one entry must carry the ID. An insert that left the old entry in place would
        // give 2, and a lost write for a new technician 0.
        QCOMPARE(found, 1);
    }

    void upsertRefusals_data() {
        // ID and body are raw bytes sent as they stand, so a row can hold an already encoded slash
        // or JSON of the wrong type without a helper changing it.
        QTest::addColumn<QByteArray>("encodedId");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("status");
        QTest::newRow("unknown technician")
            << QByteArray("tech-nobody") << QByteArray("{\"send_report_to_client\":true}") << 404;
        QTest::newRow("empty id") << QByteArray("") << QByteArray("{\"send_report_to_client\":true}") << 404;
        // %2F decodes to a slash inside the ID. The answer is the same 404 as for an unknown
        // technician.
        QTest::newRow("id with a slash")
            << QByteArray("tech%2Flucas-martin") << QByteArray("{\"send_report_to_client\":true}") << 404;
        // The technician exists in this row and those after it, so the 400 comes from the body
        // alone. Neither "true" nor 1 is converted to a boolean.
        QTest::newRow("value as text")
            << QByteArray("tech-lucas-martin") << QByteArray("{\"send_report_to_client\":\"true\"}") << 400;
        QTest::newRow("value as number")
            << QByteArray("tech-lucas-martin") << QByteArray("{\"send_report_to_client\":1}") << 400;
        QTest::newRow("value missing") << QByteArray("tech-lucas-martin") << QByteArray("{}") << 400;
        QTest::newRow("extra field") << QByteArray("tech-lucas-martin")
                                     << QByteArray("{\"send_report_to_client\":true,\"employee_id\":\"x\"}")
                                     << 400;
    }
    void upsertRefusals() {
        QFETCH(QByteArray, encodedId);
        QFETCH(QByteArray, body);
        QFETCH(int, status);
        const QJsonObject before = m_fixture->get("/admin/employee-report-settings").object();
        const Reply reply =
            m_fixture->mainRequest("PUT", "/admin/employee-report-settings/" + encodedId, body);
        QCOMPARE(reply.status, status);
        QVERIFY(reply.isJsonError());
        // Nothing may be stored on a refusal; in particular, an unknown ID must not leave a new
        // entry behind.
        QCOMPARE(m_fixture->get("/admin/employee-report-settings").object(), before);
    }

    void syncStatusListsTheDevices() {
        const Reply reply = m_fixture->get("/admin/sync-status");
        QCOMPARE(reply.status, 200);
        const QJsonArray devices = reply.array();
        QCOMPARE(devices.size(), 2);
        // Starting from the present lets the first device with an earlier time replace it.
        QDateTime oldest = QDateTime::currentDateTimeUtc();
        for (const QJsonValue &value : devices) {
            const QJsonObject device = value.toObject();
            QVERIFY(device.value(u"employee_id"_s).isString());
            QVERIFY(!device.value(u"name"_s).toString().isEmpty());
            // The device name may be null, but its key has to be there: a missing one is neither a
            // string nor null.
            QVERIFY(device.value(u"device_name"_s).isString() || device.value(u"device_name"_s).isNull());
            const QDateTime synced =
                QDateTime::fromString(device.value(u"last_synced_at"_s).toString(), Qt::ISODateWithMs);
            // A device that never synced would have no readable time and fail here, so both seeded
            // devices need one.
            QVERIFY(synced.isValid());
            // The gap checked at the end counts calendar dates, not spans of 24 hours: from 23:00
            // on the 1st to 01:00 on the 11th is 10 days.
            oldest = std::min(oldest, synced);
        }
        // One of the two devices is well behind.
        QVERIFY(oldest.daysTo(QDateTime::currentDateTimeUtc()) >= 10);
    }
};

QTEST_MAIN(TestStandinSettings)
#include "tst_standin_settings.moc"
