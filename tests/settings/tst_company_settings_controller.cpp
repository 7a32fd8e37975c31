// The company settings screen's controller against a loopback main server that keeps the
// company's settings: what a load puts in the form, the logo shown (the server's, a chosen one,
// none, or broken), the file picked with its size limit, removing and discarding, unsaved-change
// tracking, validation, saving with and without a logo, failures that keep what was typed, the
// texts in French, and a screen closed while its requests are out.

#include "await_task.h"
#include "features/enums/controllers/company_settings_controller.h"
#include "form_test_support.h"
#include "l10n/localization.h"
#include "logo_test_images.h"
#include "loopback_api.h"
#include "services/api_service.h"
#include "test_environment.h"
#include "test_server.h"

#include <QBuffer>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace Qt::StringLiterals;

// Runs a real controller and API client over HTTP against a server in the same process, whose GET
// and PUT handlers read and write one in-memory company. Before each test init puts back the
// language, the handlers and the company; most tests then take a controller that has already
// loaded, change its form, and check both its state and the requests the server logged. The log is
// emptied after that first load, so requests()[0] is the first request the test itself caused.
// Replies arrive through the event loop, hence the QTRY macros and awaitTask. The metatype
// declaration lets failedLoad_data hold whole replies in a column.
Q_DECLARE_METATYPE(TestServer::Reply)

namespace {

const QByteArray companyPath = "/api/admin/company";

// A small PNG of that size in pixels (of random colours when noisy, so that it does not
// compress).
QByteArray pngBytes(int width = 8, int height = 4, bool noisy = false) {
    // RGB32 ignores the alpha byte, so any random 32-bit value is a valid opaque pixel.
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    // The test of noisy sits in the loop condition, so a plain image skips the loop and keeps its
    // single colour.
    for (int y = 0; noisy && y < height; ++y) {
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, QRandomGenerator::global()->generate());
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

QString base64(const QByteArray &bytes) {
    return QString::fromLatin1(bytes.toBase64());
}

// The company as the server keeps it; a PUT with status 200 changes it as the real one does.
struct FakeCompany {
    // The default logo is the 8 x 4 image of pngBytes(), the size loadFillsTheForm expects to see
    // decoded.
    QJsonObject stored{
        {u"name"_s, u"Zelk Coffee"_s}, {u"email"_s, u"office@zelk.test"_s}, {u"logo"_s, base64(pngBytes())}};
    int putStatus = 200;
    int delayMs = 0;

    // The handlers capture this and read the fields when a request arrives, so a test may change
    // stored, putStatus or delayMs after this call and the next reply follows. The object must
    // therefore stay at the same address for as long as the server can call them.
    void serve(TestServer &server) {
        server.on("GET", companyPath, [this](const TestServer::Request &) {
            return TestServer::Reply::json(200, QJsonDocument(stored).toJson(QJsonDocument::Compact),
                                           delayMs);
        });
        server.on("PUT", companyPath, [this](const TestServer::Request &request) {
            // A refusal returns before stored is touched, so a later GET still gives the old
            // company.
            if (putStatus != 200)
                return TestServer::Reply::json(putStatus, R"({"error":"refused"})", delayMs);
            const QJsonObject body = QJsonDocument::fromJson(request.body).object();
            stored[u"name"] = body[u"name"];
            stored[u"email"] = body[u"email"];
            // There are three cases: no logo key keeps the stored logo, an empty text turns it
            // into null, and other text replaces it. A save that leaves the logo alone must
            // therefore omit the key rather than send it empty.
            if (body.contains(u"logo"))
                stored[u"logo"] = body[u"logo"].toString().isEmpty() ? QJsonValue() : body[u"logo"];
            return TestServer::Reply::json(200, QJsonDocument(stored).toJson(QJsonDocument::Compact),
                                           delayMs);
        });
    }
};

} // namespace

// Qt Test calls initTestCase once, init before every test and every data row, and each X_data slot
// to fill the rows of X. The server, the client and the temporary folder are shared by the whole
// run; the company starts afresh each time.
class TestCompanySettingsController : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();

    void loadFillsTheForm();
    void loadedLogo_data();
    void loadedLogo();
    void failedLoad_data();
    void failedLoad();
    void unsavedChanges();
    void pickLogo_data();
    void pickLogo();
    void removeAndDiscard();
    void save_data();
    void save();
    void validation_data();
    void validation();
    void failedSaveKeepsEverything();
    void saveLostOnTheConnection_data();
    void saveLostOnTheConnection();
    void oneSaveAtATime();
    void submitSavesOnlyWhatSaveWould();
    void textsInFrench();
    void closedMidFlight();

private:
    std::unique_ptr<CompanySettingsController> loadedController();
    // A file of the temporary folder holding bytes.
    QString fileWith(const QString &name, const QByteArray &bytes);

    // Declared before m_api, so it is destroyed after the client that talks to it: members go in
    // reverse order.
    TestServer m_server;
    std::unique_ptr<ApiService> m_api;
    // The server's handlers point at this member. init assigns a new value to it instead of making
    // another object, so its address never changes.
    FakeCompany m_data;
    QTemporaryDir m_dir;
};

void TestCompanySettingsController::initTestCase() {
    // Done before anything else, so that the language init sets is not written to the preferences
    // of whoever runs the tests.
    TestEnvironment::isolatePreferences();
    QVERIFY(m_dir.isValid());
    QVERIFY(m_server.listen());
    m_api = LoopbackApi::make(m_server, "/api", {.key = u"k3y"_s});
}

void TestCompanySettingsController::init() {
    // textsInFrench changes this process-wide setting, and the other tests compare English texts.
    Localization::instance()->setPreferredLanguages({u"en-GB"_s});
    m_server.reset();
    m_data = FakeCompany();
    // Installs the default handlers again, since failedLoad and saveLostOnTheConnection put their
    // own in place of them.
    m_data.serve(m_server);
}

// Returns a null string when the file cannot be opened or fully written. Opening for writing
// empties an existing file, so rows may reuse a name. The QFile closes on return, which flushes
// the bytes before the caller hands the path to the controller.
QString TestCompanySettingsController::fileWith(const QString &name, const QByteArray &bytes) {
    const QString path = m_dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return QString();
    return path;
}

// Returns a controller whose first load succeeded, or null when the load failed or did not end in
// time, so callers must check it before use. It calls qWaitFor because the QTRY macros leave the
// function with a plain return, which does not compile where a value is returned.
std::unique_ptr<CompanySettingsController> TestCompanySettingsController::loadedController() {
    auto controller = std::make_unique<CompanySettingsController>(m_api.get());
    controller->loadData();
    if (!QTest::qWaitFor([&] { return !controller->isLoading(); }) || !controller->loadError().isNull())
        return nullptr;
    // Drops the GET of this load, so that tests count and index only the requests they cause
    // themselves.
    m_server.clearLog();
    return controller;
}

void TestCompanySettingsController::loadFillsTheForm() {
    CompanySettingsController controller(m_api.get());
    QVERIFY(controller.isLoading() == false);
    controller.loadData();
    // Loading is already true when loadData returns, before the event loop has run, so a screen
    // can show its progress at once.
    QVERIFY(controller.isLoading());
    QTRY_VERIFY(!controller.isLoading());
    QVERIFY(controller.loadError().isNull());
    QCOMPARE(controller.nameText(), u"Zelk Coffee"_s);
    QCOMPARE(controller.emailText(), u"office@zelk.test"_s);
    QCOMPARE(controller.loadedName(), u"Zelk Coffee"_s);
    QVERIFY(!controller.hasUnsavedChanges());
    QVERIFY(controller.hasDisplayLogo());
    QVERIFY(!controller.isLogoBroken());
    QCOMPARE(controller.logoImage().size(), QSize(8, 4));
    QCOMPARE(controller.displayLogo(), base64(pngBytes()));
    QCOMPARE(m_server.requests().size(), 1);
    QCOMPARE(m_server.requests()[0].target, companyPath);
}

void TestCompanySettingsController::loadedLogo_data() {
    QTest::addColumn<QJsonValue>("logo"); // undefined: no key
    QTest::addColumn<bool>("shown");
    QTest::addColumn<bool>("broken");

    QTest::newRow("absent") << QJsonValue(QJsonValue::Undefined) << false << false;
    QTest::newRow("null") << QJsonValue() << false << false;
    QTest::newRow("a PNG") << QJsonValue(base64(pngBytes(3, 3))) << true << false;
    QTest::newRow("not base64") << QJsonValue(u"not base64!"_s) << true << true;
    // The line break goes in after two whole groups of four characters, so every group is still
    // intact; the text is broken only because decoding is strict about foreign characters.
    QTest::newRow("base64 with a line break")
        << QJsonValue(base64(pngBytes()).insert(8, u'\n')) << true << true;
    QTest::newRow("base64 of what is no image") << QJsonValue(base64("plain text, no image")) << true << true;
    // Never decoded: it would take more memory than an image may.
    QTest::newRow("an image too large in pixels")
        << QJsonValue(base64(monochromePng(20000, 20000))) << true << true;
    QTest::newRow("non-ASCII text") << QJsonValue(u"iVBOR€"_s) << true << true;
    QTest::newRow("the empty text") << QJsonValue(u""_s) << true << true;
}

void TestCompanySettingsController::loadedLogo() {
    QFETCH(QJsonValue, logo);
    QFETCH(bool, shown);
    QFETCH(bool, broken);
    // Undefined means the key is missing from the reply, while null is sent as a member with the
    // value null. Both must show no logo.
    if (logo.isUndefined())
        m_data.stored.remove(u"logo"_s);
    else
        m_data.stored[u"logo"] = logo;
    auto controller = loadedController();
    QVERIFY(controller);
    QCOMPARE(controller->hasDisplayLogo(), shown);
    QCOMPARE(controller->isLogoBroken(), broken);
    // A broken logo counts as shown but has no image, so hasDisplayLogo alone does not tell
    // whether there is something to draw.
    QCOMPARE(controller->logoImage().isNull(), !shown || broken);
    // A broken logo breaks nothing else: the form is loaded.
    QCOMPARE(controller->nameText(), u"Zelk Coffee"_s);
}

void TestCompanySettingsController::failedLoad_data() {
    QTest::addColumn<TestServer::Reply>("reply");
    QTest::addColumn<QString>("text"); // empty: a connection error

    QTest::newRow("204 is a failure") << TestServer::Reply::json(204, "") << u"ApiException: 204 - "_s;
    QTest::newRow("refused") << TestServer::Reply::json(503, "maintenance")
                             << u"ApiException: 503 - maintenance"_s;
    // A reply with status 200 can still fail the load: the number 5 as the name is refused while
    // the body is read, and the error carries that text instead of a status.
    QTest::newRow("a name that is no text")
        << TestServer::Reply::json(200, R"({"name":5,"email":"e"})")
        << uR"(TypeError: member "name" must be a JSON string, found int)"_s;
    QTest::newRow("dropped") << TestServer::Reply::dropped() << QString();
}

void TestCompanySettingsController::failedLoad() {
    QFETCH(TestServer::Reply, reply);
    QFETCH(QString, text);
    m_server.on("GET", companyPath, reply);
    // Built directly, because loadedController returns null for a load that ends in an error.
    CompanySettingsController controller(m_api.get());
    controller.loadData();
    QTRY_VERIFY(!controller.isLoading());
    QVERIFY(!controller.loadError().isNull());
    // A connection error is recognised by its flag, so the dropped row leaves its text unchecked;
    // the other rows must not have the flag.
    QCOMPARE(controller.loadError().isConnectionError(), text.isEmpty());
    if (!text.isEmpty())
        QCOMPARE(controller.loadError().text(), text);
}

// Changes are found by comparing the form with the loaded values, not by remembering that
// something was edited: typing the old name back makes the form unchanged again. The comparison
// takes the text as typed, although a save trims it.
void TestCompanySettingsController::unsavedChanges() {
    auto controller = loadedController();
    QVERIFY(controller);
    QSignalSpy changed(controller.get(), &CompanySettingsController::formChanged);
    controller->setNameText(u"Zelk Coffee "_s); // a trailing space counts
    QVERIFY(controller->hasUnsavedChanges());
    QVERIFY(changed.size() >= 1);
    controller->setNameText(u"Zelk Coffee"_s);
    QVERIFY(!controller->hasUnsavedChanges());
    controller->setEmailText(u"x"_s);
    QVERIFY(controller->hasUnsavedChanges());
    controller->cancelChanges();
    QVERIFY(!controller->hasUnsavedChanges());
    QCOMPARE(controller->emailText(), u"office@zelk.test"_s);
    QVERIFY(m_server.requests().isEmpty());
}

// kind is a small language that pickLogo parses: "png" alone, "png N" for a file of exactly N
// bytes, "W x H" for an image of that size, or a word for a special case. An empty message means
// that no snackbar may appear.
void TestCompanySettingsController::pickLogo_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("message");

    QTest::newRow("an image") << u"png"_s << true << QString();
    QTest::newRow("an image of exactly 512000 bytes") << u"png 512000"_s << true << QString();
    QTest::newRow("an image of 512001 bytes") << u"png 512001"_s << false << u"Logo must be under 500 KB"_s;
    // A file that cannot be the logo is refused with its reason: it would otherwise show the
    // broken-image icon and still be saved, or (an empty file, whose base64 is the empty text)
    // ask the server to remove the logo.
    QTest::newRow("an empty file") << u"empty"_s << false << u"Error: The image file is empty"_s;
    QTest::newRow("a file that is no image")
        << u"text"_s << false << u"Error: The file is not an image that can be read"_s;
    QTest::newRow("an image cut short")
        << u"truncated"_s << false << u"Error: The file is not an image that can be read"_s;
    QTest::newRow("an image too large in pixels")
        << u"huge"_s << false
        << u"Error: The image is too large: 20000 \u00d7 20000 pixels (32 megapixels at most)"_s;
    // The limit is the number of pixels, whatever the shape.
    QTest::newRow("32 megapixels") << u"8000 x 4000"_s << true << QString();
    // 32001 x 1000 is 32,001,000 pixels, just over the limit, while the 8000 x 4000 of the row
    // before is exactly 32,000,000 and passes.
    QTest::newRow("a long strip of more than 32 megapixels")
        << u"32001 x 1000"_s << false
        << u"Error: The image is too large: 32001 \u00d7 1000 pixels (32 megapixels at most)"_s;
    QTest::newRow("a file that does not exist") << u"missing"_s << false << QString();
    QTest::newRow("a folder") << u"folder"_s << false << QString();
    QTest::newRow("cancelled") << u"cancelled"_s << false << QString();
}

// Builds the file that kind describes, picks it, and checks the form, the snackbar and then the
// body of a real save. A refused file must leave no trace in any of them except its message.
void TestCompanySettingsController::pickLogo() {
    QFETCH(QString, kind);
    QFETCH(bool, accepted);
    QFETCH(QString, message);
    auto controller = loadedController();
    QVERIFY(controller);

    QByteArray bytes;
    QString path;
    // The image size the accepted rows expect. Scaling alone would enlarge a small picture to fill
    // the box, so the expected size is also bounded by this one: an image is only ever shrunk.
    QSize size(20, 10);
    if (kind.startsWith(u"png")) {
        bytes = pngBytes(20, 10);
        // Zero bytes after the end of the PNG bring the file to the exact length without harming
        // the picture. For "png 512000" the number after the space is 512000, and the padding is
        // that less the size of the real image.
        if (kind.contains(u' '))
            bytes.append(
                QByteArray(kind.section(u' ', 1).toInt() - bytes.size(), '\0')); // after the image's end
        path = fileWith(u"logo.png"_s, bytes);
    } else if (kind == u"text") {
        bytes = "just some words";
        path = fileWith(u"words.png"_s, bytes);
    } else if (kind == u"truncated") {
        // Random colours keep the file near its raw 200 x 100 x 3 = 60,000 bytes, so the cut at
        // half falls in the pixel data. The header survives and still gives a size; only decoding
        // the pixels shows that the file is damaged.
        bytes = pngBytes(200, 100, true);
        bytes.truncate(bytes.size() / 2);
        path = fileWith(u"cut.png"_s, bytes);
    } else if (kind == u"huge") {
        bytes = monochromePng(20000, 20000);
        path = fileWith(u"huge.png"_s, bytes);
    } else if (kind.contains(u" x "_s)) {
        // "32001 x 1000" splits at " x " into a width of 32001 and a height of 1000.
        size = QSize(kind.section(u" x "_s, 0, 0).toInt(), kind.section(u" x "_s, 1, 1).toInt());
        bytes = monochromePng(size.width(), size.height());
        path = fileWith(u"large.png"_s, bytes);
    } else if (kind == u"empty") {
        path = fileWith(u"empty.png"_s, bytes);
    } else if (kind == u"missing") {
        // A path that was never written to, inside a folder that does exist.
        path = m_dir.filePath(u"nothing-here.png"_s);
    } else if (kind == u"folder") {
        path = m_dir.path();
    }
    // Guards the test data itself: every file but the 512001-byte one must fit the size limit, or
    // a row meant to fail for its pixels or contents would be refused for its length. For a
    // cancelled choice both bytes and path are still empty here.
    QVERIFY(bytes.size() <= CompanySettingsController::maxLogoBytes || kind == u"png 512001"_s);
    SnackbarLog log;
    const std::optional<QString> before = controller->displayLogo();
    const QImage imageBefore = controller->logoImage();
    controller->pickLogoPath(path);
    QCOMPARE(controller->isLogoChanged(), accepted);
    QCOMPARE(controller->hasUnsavedChanges(), accepted);
    if (accepted) {
        // The logo kept is the file's own bytes, padding included, and not a re-encoded or scaled
        // copy; only the picture on screen is scaled.
        QCOMPARE(controller->displayLogo(), base64(bytes));
        QVERIFY(!controller->isLogoBroken());
        // Shown scaled down into the logo's box, proportions kept.
        QCOMPARE(controller->logoImage().size(),
                 size.scaled(CompanySettingsController::maxLogoSide, CompanySettingsController::maxLogoSide,
                             Qt::KeepAspectRatio)
                     .boundedTo(size));
    } else {
        // The previous logo stays shown.
        QCOMPARE(controller->displayLogo(), before);
        QCOMPARE(controller->logoImage(), imageBefore);
        QVERIFY(!controller->isLogoBroken());
    }
    QTRY_COMPARE(log.messages, message.isEmpty() ? QStringList() : QStringList{message});

    // What was accepted is what a save sends; after a refusal a save sends no logo at all.
    controller->setNameText(u"Zelk Coffee & Co"_s);
    awaitTask(controller->saveTask());
    const QJsonObject sent =
        QJsonDocument::fromJson(m_server.requestsTo("PUT", companyPath)[0].body).object();
    if (accepted)
        QCOMPARE(sent[u"logo"].toString(), base64(bytes));
    else
        QVERIFY(!sent.contains(u"logo"));
}

// Removing is only a change in the form until it is saved: discarding brings the server's logo
// back without a request. Removing after choosing a file does not fall back to the server's logo
// but asks for none at all.
void TestCompanySettingsController::removeAndDiscard() {
    auto controller = loadedController();
    QVERIFY(controller);
    const std::optional<QString> server = controller->displayLogo();
    controller->clearLogo();
    QVERIFY(!controller->hasDisplayLogo());
    QVERIFY(controller->hasUnsavedChanges());
    controller->cancelChanges();
    QCOMPARE(controller->displayLogo(), server); // the server's logo again
    QVERIFY(!controller->hasUnsavedChanges());

    // A chosen logo, then removed: none shown, and saving removes the server's.
    controller->pickLogoPath(fileWith(u"new.png"_s, pngBytes(5, 5)));
    QCOMPARE(controller->logoImage().size(), QSize(5, 5));
    controller->clearLogo();
    QVERIFY(!controller->hasDisplayLogo());
    QVERIFY(controller->logoImage().isNull());
    awaitTask(controller->saveTask());
    // Compared byte for byte, so the order of the keys counts too. QJsonObject would write them
    // sorted, with email first, so the expected body is spelled out as text.
    QCOMPARE(m_server.requests()[0].body,
             QByteArray(R"({"name":"Zelk Coffee","email":"office@zelk.test","logo":""})"));
    // The load after the save now receives null as the logo, which makes "no logo" the loaded
    // state and leaves nothing unsaved.
    QTRY_VERIFY(!controller->isLoading());
    QVERIFY(!controller->hasDisplayLogo());
    QVERIFY(!controller->hasUnsavedChanges());
}

void TestCompanySettingsController::save_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("email");
    QTest::addColumn<QByteArray>("sent");

    // Trimmed, this name equals the loaded one, yet the trailing space counts as a change, so the
    // row meets the check for unsaved changes in save().
    QTest::newRow("logo untouched: no logo key")
        << u"Zelk Coffee "_s << u"office@zelk.test"_s
        << QByteArray(R"({"name":"Zelk Coffee","email":"office@zelk.test"})");
    QTest::newRow("trimmed") << u"  Zelk Roasters\t"_s << u" roast@zelk.test "_s
                             << QByteArray(R"({"name":"Zelk Roasters","email":"roast@zelk.test"})");
    QTest::newRow("an e-mail without at sign passes")
        << u"Zelk"_s << u"nobody"_s << QByteArray(R"({"name":"Zelk","email":"nobody"})");
}

void TestCompanySettingsController::save() {
    QFETCH(QString, name);
    QFETCH(QString, email);
    QFETCH(QByteArray, sent);
    auto controller = loadedController();
    QVERIFY(controller);
    SnackbarLog log;
    controller->setNameText(name);
    controller->setEmailText(email);
    QVERIFY(controller->hasUnsavedChanges());
    QSignalSpy saving(controller.get(), &CompanySettingsController::savingChanged);
    // A QCoro task starts running when it is called and returns at its first suspension, so the
    // saving state can be checked before the reply arrives. The task is kept in order to be
    // awaited afterwards.
    QCoro::Task<> task = controller->saveTask();
    QVERIFY(controller->isSaving());
    awaitTask(std::move(task));
    QVERIFY(!controller->isSaving());
    // One signal when saving begins and one when it ends.
    QCOMPARE(saving.size(), 2);
    QCOMPARE(m_server.requests()[0].method, QByteArray("PUT"));
    QCOMPARE(m_server.requests()[0].target, companyPath);
    QCOMPARE(m_server.requests()[0].body, sent);
    // Then the message and a load: the form shows what the server now holds, unchanged.
    QTRY_COMPARE(log.messages, QStringList{u"Company settings saved"_s});
    QTRY_COMPARE(m_server.requestsTo("GET", companyPath).size(), 1);
    QTRY_VERIFY(!controller->isLoading());
    // The typed spaces are gone because the load after the save refills the form with what the
    // server stored, and that was sent trimmed.
    QCOMPARE(controller->nameText(), name.trimmed());
    QVERIFY(!controller->hasUnsavedChanges());
    QVERIFY(controller->hasDisplayLogo()); // the server kept its logo
}

void TestCompanySettingsController::validation_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("email");
    QTest::addColumn<QString>("nameError");
    QTest::addColumn<QString>("emailError");

    QTest::newRow("blank name") << u"   "_s << u"a@b"_s << u"Name is required"_s << QString();
    QTest::newRow("empty e-mail") << u"Zelk"_s << QString() << QString() << u"Email is required"_s;
    QTest::newRow("both") << QString() << u"\t"_s << u"Name is required"_s << u"Email is required"_s;
}

// A field that is empty or only whitespace stops the save before any request, and each field
// reports its own error, so both can show at once.
void TestCompanySettingsController::validation() {
    QFETCH(QString, name);
    QFETCH(QString, email);
    QFETCH(QString, nameError);
    QFETCH(QString, emailError);
    auto controller = loadedController();
    QVERIFY(controller);
    controller->setNameText(name);
    controller->setEmailText(email);
    awaitTask(controller->saveTask());
    QCOMPARE(controller->nameError(), nameError);
    QCOMPARE(controller->emailError(), emailError);
    QVERIFY(!controller->isSaving());
    // Gives a request sent by mistake time to reach the server; without the wait the empty log
    // would prove little.
    QTest::qWait(20);
    QVERIFY(m_server.requests().isEmpty());
    // Fixed and saved again: the errors go.
    controller->setNameText(u"Zelk"_s);
    controller->setEmailText(u"a@b"_s);
    awaitTask(controller->saveTask());
    QCOMPARE(controller->nameError(), QString());
    QCOMPARE(controller->emailError(), QString());
    QCOMPARE(m_server.requestsTo("PUT", companyPath).size(), 1);
}

// An answer with an error status leaves the form as it is and starts no load, unlike a lost
// connection, after which the settings load again.
void TestCompanySettingsController::failedSaveKeepsEverything() {
    // Only the PUT handler reads this, so the load in loadedController still succeeds.
    m_data.putStatus = 500;
    auto controller = loadedController();
    QVERIFY(controller);
    SnackbarLog log;
    controller->setNameText(u"New name"_s);
    controller->pickLogoPath(fileWith(u"kept.png"_s, pngBytes(6, 6)));
    awaitTask(controller->saveTask());
    QTRY_COMPARE(log.messages, QStringList{uR"(Error: ApiException: 500 - {"error":"refused"})"_s});
    QCOMPARE(controller->nameText(), u"New name"_s);
    QVERIFY(controller->isLogoChanged());
    QCOMPARE(controller->logoImage().size(), QSize(6, 6));
    QVERIFY(controller->hasUnsavedChanges());
    QVERIFY(!controller->isSaving());
    QCOMPARE(m_server.requests().size(), 1); // no load
}

void TestCompanySettingsController::saveLostOnTheConnection_data() {
    QTest::addColumn<bool>("stored"); // the server had stored the change when the connection broke
    QTest::newRow("the request never arrived") << false;
    QTest::newRow("stored, its answer lost") << true;
}

// After a dropped connection the client cannot know whether the change was stored, so both
// outcomes are played. The user must see the same form in either case; only the loaded name,
// against which changes are measured, differs.
void TestCompanySettingsController::saveLostOnTheConnection() {
    QFETCH(bool, stored);
    auto controller = loadedController();
    QVERIFY(controller);
    m_server.on("PUT", companyPath, [this, stored](const TestServer::Request &request) {
        // Only the name is stored, not the logo, so the chosen logo differs from the server's in
        // both rows.
        if (stored)
            m_data.stored[u"name"] = QJsonDocument::fromJson(request.body).object()[u"name"];
        return TestServer::Reply::dropped();
    });
    SnackbarLog log;
    controller->setNameText(u"New name"_s);
    controller->pickLogoPath(fileWith(u"chosen.png"_s, pngBytes(6, 6)));
    awaitTask(controller->saveTask());
    QTRY_COMPARE(log.messages, QStringList{u"The server is temporarily unavailable. Please try again."_s});

    // The settings load again: what the server holds becomes the loaded texts; the form keeps
    // what was typed and chosen.
    QTRY_COMPARE(m_server.requestsTo("GET", companyPath).size(), 1);
    QTRY_VERIFY(!controller->isLoading());
    QCOMPARE(controller->nameText(), u"New name"_s);
    QCOMPARE(controller->loadedName(), stored ? u"New name"_s : u"Zelk Coffee"_s);
    QCOMPARE(controller->emailText(), u"office@zelk.test"_s);
    QVERIFY(controller->isLogoChanged());
    QCOMPARE(controller->logoImage().size(), QSize(6, 6));
    // In the stored row the typed name now equals the loaded one, so the logo alone keeps the form
    // changed.
    QVERIFY(controller->hasUnsavedChanges()); // the chosen logo is still to be sent
}

void TestCompanySettingsController::oneSaveAtATime() {
    // Every reply takes 200 ms, which keeps the first save waiting while the second is called.
    m_data.delayMs = 200;
    auto controller = loadedController();
    QVERIFY(controller);
    controller->setNameText(u"Once"_s);
    QCoro::Task<> first = controller->saveTask();
    // The second call finishes without sending anything; the first is awaited after it, so that
    // the count below covers both.
    awaitTask(controller->saveTask());
    awaitTask(std::move(first));
    QCOMPARE(m_server.requestsTo("PUT", companyPath).size(), 1);
}

// submit() (Enter in a field, Ctrl+S) sends only while Save is enabled: something changed and no
// save running; canSave follows each of them.
void TestCompanySettingsController::submitSavesOnlyWhatSaveWould() {
    m_data.delayMs = 200;
    auto controller = loadedController();
    QVERIFY(controller);
    QSignalSpy canSaveChanged(controller.get(), &CompanySettingsController::canSaveChanged);
    QVERIFY(!controller->canSave());
    controller->submit();
    // Long enough for a request to reach the server, since requests are logged on arrival and not
    // after the reply's delay.
    QTest::qWait(50);
    QVERIFY(m_server.requests().isEmpty());

    controller->setNameText(u"Zelk Roasters"_s);
    QVERIFY(controller->canSave());
    QVERIFY(!canSaveChanged.isEmpty());
    controller->submit();
    QVERIFY(controller->isSaving());
    QVERIFY(!controller->canSave());
    controller->submit(); // while the save runs: nothing more
    QTRY_VERIFY(!controller->isSaving());
    QTRY_COMPARE(m_server.requestsTo("PUT", companyPath).size(), 1);
    QTRY_VERIFY(!controller->isLoading());
    QCOMPARE(controller->nameText(), u"Zelk Roasters"_s);
    // The load after the save makes the new name the loaded one, so nothing is left to save.
    QVERIFY(!controller->canSave());
}

void TestCompanySettingsController::textsInFrench() {
    // Set after init chose English and before the controller exists; the next init sets English
    // again.
    Localization::instance()->setPreferredLanguages({u"fr-FR"_s});
    auto controller = loadedController();
    QVERIFY(controller);
    SnackbarLog log;
    // These 600,000 bytes are no image either, yet the message expected is the one about size: the
    // length is judged before the contents.
    controller->pickLogoPath(fileWith(u"big.png"_s, QByteArray(600000, 'x')));
    controller->pickLogoPath(fileWith(u"empty.png"_s, QByteArray()));
    controller->pickLogoPath(fileWith(u"words.png"_s, "just some words"));
    controller->pickLogoPath(fileWith(u"huge.png"_s, monochromePng(20000, 20000)));
    controller->setNameText(QString());
    controller->setEmailText(QString());
    // The empty fields stop this save with errors at the fields and no snackbar, so it adds
    // nothing to the list of messages compared at the end.
    awaitTask(controller->saveTask());
    QCOMPARE(controller->nameError(), u"Le nom est requis"_s);
    QCOMPARE(controller->emailError(), u"L'email est requis"_s);
    controller->setNameText(u"Zelk"_s);
    controller->setEmailText(u"a@b"_s);
    awaitTask(controller->saveTask());
    // Four refused files and one successful save give five messages, in that order. The outer
    // parentheses around the list keep the commas inside its braces from being read as further
    // macro arguments.
    QTRY_COMPARE(
        log.messages,
        (QStringList{u"Le logo doit faire moins de 500 Ko"_s, u"Erreur\u00A0: Le fichier image est vide"_s,
                     u"Erreur\u00A0: Le fichier n'est pas une image lisible"_s,
                     u"Erreur\u00A0: L'image est trop grande\u00A0: 20000 \u00d7 20000 pixels "
                     u"(32 mégapixels au maximum)"_s,
                     u"Paramètres société enregistrés"_s}));
}

// Destroys the controller while a save and a load both wait for their delayed replies. Both
// requests still reach the server, but the replies must find no controller to act on: no crash and
// no snackbar.
void TestCompanySettingsController::closedMidFlight() {
    m_data.delayMs = 150;
    auto controller = loadedController();
    QVERIFY(controller);
    SnackbarLog log;
    controller->setNameText(u"Closed"_s);
    controller->save();
    controller->loadData();
    controller.reset();
    QTRY_COMPARE(m_server.requests().size(), 2);
    // Twice the 150 ms delay, so both replies have had time to come back before the log is
    // checked.
    QTest::qWait(300);
    QVERIFY(log.messages.isEmpty());
}

// A main without a GUI application is enough, as QImage reads, writes and scales without one.
QTEST_GUILESS_MAIN(TestCompanySettingsController)
#include "tst_company_settings_controller.moc"
