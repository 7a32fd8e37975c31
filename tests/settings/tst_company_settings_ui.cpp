// The company settings screen's real QML in a window on the display, against a loopback main
// server that keeps the company's settings, driven like a user: the header, the form filled by
// the load, the logo box (the logo, the business icon, the broken-image icon), the system's
// file dialog opened by "Upload" and its answer, "Remove", the buttons following the unsaved
// changes (Cancel shown, Save teal and enabled), validation under the fields, saving with its
// message and reload, a refused save keeping everything, the failed states with Retry, the
// workspace's page for index 7; and pictures of it in both themes and both languages.

#include "core/theme/app_theme.h"
#include "core/widgets/file_dialogs.h"
#include "features/dashboard/controllers/dashboard_controller.h"
#include "form_test_support.h"
#include "l10n/localization.h"
#include "logo_test_images.h"
#include "ui_fixture.h"

#include <QBuffer>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

const QByteArray companyPath = "/api/admin/company";

// Size and colour are parameters so that the stored logo and an uploaded one can be told apart.
QByteArray pngBytes(int width, int height, QColor color) {
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

const QByteArray windowQml = Ui::contentHost("CompanySettingsContent", "companySettingsScreen", 900, 640);

// The host window for the page at index 7; which page it loads is passed to show() as the property
// "page".
const QByteArray workspaceQml = Ui::workspaceHost(7);

using Ui::contrast;

} // namespace

class TestCompanySettingsUi : public QObject {
    Q_OBJECT

public:
    // QTEST_MAIN calls this before it creates the application, so the style is in the environment
    // before any Qt Quick Controls code can read it.
    static void initMain() { qputenv("QT_QUICK_CONTROLS_STYLE", "Material"); }

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void formFilledByTheLoad();
    void logoBoxStates();
    void uploadThroughTheFileDialog();
    void refusedLogoFiles_data();
    void refusedLogoFiles();
    void theLogoDialogSpeaksTheInterfacesLanguage();
    void buttonsFollowTheChanges();
    void validationAndSaving();
    void refusedSaveKeepsEverything();
    void failedStatesAndTheWorkspace();
    void looksInBothThemesAndLanguages();

private:
    QQuickWindow *show(const QByteArray &qml = windowQml, const QVariantMap &properties = {});
    QQuickItem *find(const QString &name) const { return m_ui.find(name); }
    QString text(const QString &name) const { return m_ui.text(name); }
    bool click(const QString &name) { return m_ui.click(name); }
    // Answers the file dialog with that file, as the user choosing it would.
    bool chooseFile(const QString &path);
    void serve();

    UiFixture m_ui;
    QJsonObject m_stored;
    int m_putStatus = 200;
    QTemporaryDir m_dir;
};

void TestCompanySettingsUi::initTestCase() {
    QVERIFY(m_dir.isValid());
    QVERIFY(m_ui.start());
}

void TestCompanySettingsUi::init() {
    m_ui.beginTest();
    m_stored =
        QJsonObject{{u"name"_s, u"Zelk <b>Coffee</b>"_s},
                    {u"email"_s, u"office@zelk.test"_s},
                    {u"logo"_s, QString::fromLatin1(pngBytes(160, 80, QColor(0x8D, 0x4B, 0x2A)).toBase64())}};
    m_putStatus = 200;
    serve();
}

void TestCompanySettingsUi::cleanup() {
    m_ui.endTest();
}

void TestCompanySettingsUi::cleanupTestCase() {
    m_ui.finish();
}

void TestCompanySettingsUi::serve() {
    m_ui.server().reset();
    m_ui.server().on("GET", companyPath, [this](const TestServer::Request &) {
        return TestServer::Reply::json(200, QJsonDocument(m_stored).toJson(QJsonDocument::Compact));
    });
    m_ui.server().on("PUT", companyPath, [this](const TestServer::Request &request) {
        if (m_putStatus != 200)
            return TestServer::Reply::json(m_putStatus, "Logo rejected", 200);
        const QJsonObject body = QJsonDocument::fromJson(request.body).object();
        m_stored[u"name"] = body[u"name"];
        m_stored[u"email"] = body[u"email"];
        if (body.contains(u"logo"))
            m_stored[u"logo"] = body[u"logo"].toString().isEmpty() ? QJsonValue() : body[u"logo"];
        return TestServer::Reply::json(200, "{}", 200);
    });
}

QQuickWindow *TestCompanySettingsUi::show(const QByteArray &qml, const QVariantMap &properties) {
    return m_ui.show(qml, properties, {u"companyNameField"_s, u"errorView"_s, u"connectionErrorWidget"_s});
}

bool TestCompanySettingsUi::chooseFile(const QString &path) {
    return Ui::chooseFile(FileDialogs::openImageDialogName, path);
}

void TestCompanySettingsUi::formFilledByTheLoad() {
    QVERIFY(show());
    QCOMPARE(text(u"headerTitle"_s), u"Company Settings"_s);
    QCOMPARE(find(u"refreshButton"_s)->property("toolTip").toString(), u"Refresh (F5)"_s);
    QCOMPARE(text(u"logoSectionTitle"_s), u"Logo"_s);
    QCOMPARE(text(u"companyNameField"_s), u"Zelk <b>Coffee</b>"_s); // plain text in a field
    QCOMPARE(find(u"companyNameField"_s)->property("label").toString(), u"Company name"_s);
    QCOMPARE(text(u"companyEmailField"_s), u"office@zelk.test"_s);
    QCOMPARE(find(u"companyEmailField"_s)->property("label").toString(), u"Company email"_s);
    QCOMPARE(text(u"uploadLogoButton"_s), u"Upload"_s);
    QCOMPARE(text(u"removeLogoButton"_s), u"Remove"_s);
    QCOMPARE(text(u"saveCompanyButton"_s), u"Save"_s);
    QVERIFY(!find(u"saveCompanyButton"_s)->isEnabled());
    QVERIFY(!find(u"cancelChangesButton"_s));
    // At most 500 pixels wide, centred.
    QQuickItem *form = find(u"companySettingsForm"_s);
    QVERIFY(form->width() <= 500);
    const qreal left = form->mapToScene(QPointF(0, 0)).x();
    QVERIFY(qAbs(left - (m_ui.window()->width() - left - form->width())) <= 20);

    Localization::instance()->setPreferredLanguages({u"fr-FR"_s});
    QCOMPARE(text(u"headerTitle"_s), u"Paramètres société"_s);
    QCOMPARE(text(u"logoSectionTitle"_s), u"Logo"_s);
    QCOMPARE(find(u"companyNameField"_s)->property("label").toString(), u"Nom de la société"_s);
    QCOMPARE(find(u"companyEmailField"_s)->property("label").toString(), u"Email de la société"_s);
    QCOMPARE(text(u"uploadLogoButton"_s), u"Charger"_s);
    QCOMPARE(text(u"removeLogoButton"_s), u"Supprimer"_s);
    QCOMPARE(text(u"saveCompanyButton"_s), u"Enregistrer"_s);
}

void TestCompanySettingsUi::logoBoxStates() {
    QVERIFY(show());
    QVERIFY(find(u"logoImage"_s));
    QVERIFY(!find(u"noLogoIcon"_s));
    QVERIFY(!find(u"brokenLogoIcon"_s));
    // Scaled down into the box, proportions kept.
    QCOMPARE(find(u"logoImage"_s)->property("image").value<QImage>().size(), QSize(160, 80));
    // The image keeps its 160 by 80 pixels; only the item is scaled to fit.
    QVERIFY(find(u"logoImage"_s)->width() <= 100);

    // Only the server's copy changes, so a new window is needed to load it.
    m_stored[u"logo"] = u"%%% not base64 %%%"_s;
    QVERIFY(show());
    QVERIFY(find(u"brokenLogoIcon"_s));
    QVERIFY(!find(u"logoImage"_s));
    // A broken logo can still be removed; the button goes only when there is no logo, as checked
    // at the end.
    QVERIFY(find(u"removeLogoButton"_s));

    m_stored.remove(u"logo"_s);
    QVERIFY(show());
    QVERIFY(find(u"noLogoIcon"_s));
    QVERIFY(!find(u"removeLogoButton"_s));
}

void TestCompanySettingsUi::uploadThroughTheFileDialog() {
    QVERIFY(show());
    const QString logo = m_dir.filePath(u"logo.png"_s);
    QFile file(logo);
    QVERIFY(file.open(QIODevice::WriteOnly));
    const QByteArray bytes = pngBytes(40, 40, Qt::darkGreen);
    file.write(bytes);
    file.close();

    QVERIFY(click(u"uploadLogoButton"_s));
    QVERIFY(chooseFile(logo));
    QTRY_COMPARE(find(u"logoImage"_s)->property("image").value<QImage>().size(), QSize(40, 40));
    QVERIFY(find(u"cancelChangesButton"_s));
    QVERIFY(find(u"saveCompanyButton"_s)->isEnabled());

    // Too large: the message, nothing changes.
    SnackbarLog log;
    const QString big = m_dir.filePath(u"big.png"_s);
    QFile bigFile(big);
    QVERIFY(bigFile.open(QIODevice::WriteOnly));
    bigFile.write(bytes + QByteArray(512001 - bytes.size(), '\0'));
    bigFile.close();
    QVERIFY(click(u"uploadLogoButton"_s));
    QVERIFY(chooseFile(big));
    QTRY_COMPARE(log.messages, QStringList{u"Logo must be under 500 KB"_s});
    QCOMPARE(find(u"logoImage"_s)->property("image").value<QImage>().size(), QSize(40, 40));

    // Saved: the new logo goes to the server.
    QVERIFY(click(u"saveCompanyButton"_s));
    QTRY_COMPARE(m_ui.server().requestsTo("PUT", companyPath).size(), 1);
    QCOMPARE(
        QJsonDocument::fromJson(m_ui.server().requestsTo("PUT", companyPath)[0].body)[u"logo"].toString(),
        QString::fromLatin1(bytes.toBase64()));
    QTRY_VERIFY(!find(u"cancelChangesButton"_s));
}

// A file that cannot be the logo, chosen in the dialog: the failure snackbar says why, the
// server's logo stays shown, nothing changes and nothing is sent.
void TestCompanySettingsUi::refusedLogoFiles_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("english");
    QTest::addColumn<QString>("french");

    QTest::newRow("empty") << QByteArray() << u"Error: The image file is empty"_s
                           << u"Erreur\u00A0: Le fichier image est vide"_s;
    QTest::newRow("not an image") << QByteArray("%PDF-1.4 not a picture")
                                  << u"Error: The file is not an image that can be read"_s
                                  << u"Erreur\u00A0: Le fichier n'est pas une image lisible"_s;
    QTest::newRow("20000 x 20000 pixels")
        << monochromePng(20000, 20000)
        << u"Error: The image is too large: 20000 \u00d7 20000 pixels (32 megapixels at most)"_s
        << u"Erreur\u00A0: L'image est trop grande\u00A0: 20000 \u00d7 20000 pixels (32 mégapixels au maximum)"_s;
}

void TestCompanySettingsUi::refusedLogoFiles() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, english);
    QFETCH(QString, french);
    const QString path = m_dir.filePath(u"refused.png"_s);
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
    file.close();

    for (const auto &[language, message] : {std::pair(u"en-GB"_s, english), std::pair(u"fr-FR"_s, french)}) {
        Localization::instance()->setPreferredLanguages({language});
        QVERIFY(show());
        SnackbarQueue::instance()->clear();
        QVERIFY(click(u"uploadLogoButton"_s));
        QVERIFY(chooseFile(path));
        QTRY_VERIFY(SnackbarQueue::instance()->isActive());
        QCOMPARE(text(u"snackbarText"_s), message);
        // The server's logo, as it was; no change to save.
        QCOMPARE(find(u"logoImage"_s)->property("image").value<QImage>().size(), QSize(160, 80));
        QVERIFY(!find(u"brokenLogoIcon"_s));
        QVERIFY(!find(u"cancelChangesButton"_s));
        QVERIFY(!find(u"saveCompanyButton"_s)->isEnabled());
        if (language == u"fr-FR"_s)
            QVERIFY(Ui::saveScreenshot(m_ui.window(), UiFixture::screenshotFolder(),
                                       u"company-logo-refused-"_s +
                                           QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'-')));
    }
    QVERIFY(m_ui.server().requestsTo("PUT", companyPath).isEmpty());
}

// The logo's dialog opens images, in the interface's language; cancelling it changes nothing.
void TestCompanySettingsUi::theLogoDialogSpeaksTheInterfacesLanguage() {
    for (const auto &[language, title, open, cancel] :
         {std::tuple(u"en-GB"_s, u"Open"_s, u"Open"_s, u"Cancel"_s),
          std::tuple(u"fr-FR"_s, u"Ouvrir"_s, u"Ouvrir"_s, u"Annuler"_s)}) {
        Localization::instance()->setPreferredLanguages({language});
        QVERIFY(show());
        QVERIFY(click(u"uploadLogoButton"_s));
        QFileDialog *dialog = Ui::fileDialog(FileDialogs::openImageDialogName);
        QVERIFY(dialog);
        QCOMPARE(dialog->acceptMode(), QFileDialog::AcceptOpen);
        QCOMPARE(dialog->fileMode(), QFileDialog::ExistingFile);
        QCOMPARE(dialog->nameFilters(),
                 QStringList{u"Images (*.png *.jpg *.jpeg *.gif *.bmp *.webp *.svg)"_s});
        QCOMPARE(dialog->windowTitle(), title);
        QCOMPARE(Ui::fileDialogButton(dialog, QDialogButtonBox::AcceptRole)->text().remove(u'&'), open);
        QCOMPARE(Ui::fileDialogButton(dialog, QDialogButtonBox::RejectRole)->text().remove(u'&'), cancel);
        QTest::qWait(300);
        QVERIFY(dialog->grab().save(UiFixture::screenshotFolder() + u"/logo-dialog-light-"_s +
                                    Localization::instance()->localeName() + u".png"_s));
        QVERIFY(Ui::cancelFileDialog(dialog));
        QTRY_VERIFY(!Ui::fileDialogShown(FileDialogs::openImageDialogName));
        QVERIFY(find(u"logoImage"_s));
        QVERIFY(!find(u"cancelChangesButton"_s));
    }
}

void TestCompanySettingsUi::buttonsFollowTheChanges() {
    QVERIFY(show());
    QVERIFY(m_ui.typeInto(u"companyNameField"_s, u" "_s));
    QTRY_VERIFY(find(u"cancelChangesButton"_s));
    QQuickItem *save = find(u"saveCompanyButton"_s);
    QVERIFY(save->isEnabled());
    QCOMPARE(save->property("containerColor").value<QColor>(), QColor(0xFF00695C));
    QCOMPARE(save->property("contentColor").value<QColor>(), QColor(Qt::white));
    QCOMPARE(text(u"cancelChangesButton"_s), u"Cancel"_s);
    QVERIFY(click(u"cancelChangesButton"_s));
    QTRY_VERIFY(!find(u"cancelChangesButton"_s));
    QCOMPARE(text(u"companyNameField"_s), u"Zelk <b>Coffee</b>"_s);
    QVERIFY(!save->isEnabled());

    // Remove, then Cancel: the server's logo again.
    QVERIFY(click(u"removeLogoButton"_s));
    QTRY_VERIFY(find(u"noLogoIcon"_s));
    QVERIFY(!find(u"removeLogoButton"_s));
    QVERIFY(find(u"cancelChangesButton"_s));
    QVERIFY(click(u"cancelChangesButton"_s));
    QTRY_VERIFY(find(u"logoImage"_s));
    QVERIFY(m_ui.server().requestsTo("PUT", companyPath).isEmpty());
}

void TestCompanySettingsUi::validationAndSaving() {
    QVERIFY(show());
    SnackbarLog log;
    QVERIFY(m_ui.typeInto(u"companyEmailField"_s, u""_s));
    QTest::keyClick(m_ui.window(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(m_ui.window(), Qt::Key_Backspace);
    QTRY_VERIFY(find(u"saveCompanyButton"_s)->isEnabled());
    QVERIFY(click(u"saveCompanyButton"_s));
    QTRY_COMPARE(find(u"companyEmailField"_s)->property("errorText").toString(), u"Email is required"_s);
    QCOMPARE(find(u"companyNameField"_s)->property("errorText").toString(), QString());
    QVERIFY(m_ui.server().requestsTo("PUT", companyPath).isEmpty());

    // An address without at sign passes; Ctrl+S saves; the name is sent trimmed, the logo not.
    QVERIFY(m_ui.typeInto(u"companyEmailField"_s, u"nobody"_s));
    QVERIFY(m_ui.typeInto(u"companyNameField"_s, u"  "_s));
    QTest::keyClick(m_ui.window(), Qt::Key_S, Qt::ControlModifier);
    QTRY_VERIFY(find(u"buttonProgress"_s) || m_ui.server().requestsTo("PUT", companyPath).size() == 1);
    QTRY_COMPARE(log.messages, QStringList{u"Company settings saved"_s});
    QCOMPARE(m_ui.server().requestsTo("PUT", companyPath)[0].body,
             QByteArray(R"({"name":"Zelk <b>Coffee</b>","email":"nobody"})"));
    QTRY_COMPARE(m_ui.server().requestsTo("GET", companyPath).size(), 2);
    QTRY_VERIFY(!find(u"cancelChangesButton"_s));
    QCOMPARE(text(u"companyNameField"_s), u"Zelk <b>Coffee</b>"_s);
    QCOMPARE(find(u"companyEmailField"_s)->property("errorText").toString(), QString());
    QVERIFY(!find(u"saveCompanyButton"_s)->isEnabled());
}

void TestCompanySettingsUi::refusedSaveKeepsEverything() {
    m_putStatus = 400;
    QVERIFY(show());
    SnackbarLog log;
    QVERIFY(click(u"removeLogoButton"_s));
    QVERIFY(m_ui.typeInto(u"companyNameField"_s, u"!"_s));
    QVERIFY(click(u"saveCompanyButton"_s));
    QTRY_COMPARE(log.messages, QStringList{u"Error: ApiException: 400 - Logo rejected"_s});
    QTRY_VERIFY(find(u"saveCompanyButton"_s)->isEnabled());
    QVERIFY(text(u"companyNameField"_s).endsWith(u'!'));
    QVERIFY(find(u"noLogoIcon"_s));
    QVERIFY(find(u"cancelChangesButton"_s));
    QCOMPARE(
        QJsonDocument::fromJson(m_ui.server().requestsTo("PUT", companyPath)[0].body)[u"logo"].toString(),
        u""_s);
}

void TestCompanySettingsUi::failedStatesAndTheWorkspace() {
    m_ui.server().on("GET", companyPath, TestServer::Reply::json(204, ""));
    QVERIFY(show());
    QTRY_VERIFY(find(u"errorView"_s));
    QCOMPARE(text(u"errorViewMessage"_s), u"Error: ApiException: 204 - "_s);
    m_ui.server().on("GET", companyPath, TestServer::Reply::dropped());
    QVERIFY(click(u"retryButton"_s));
    QTRY_VERIFY(find(u"connectionErrorWidget"_s));
    serve();
    QVERIFY(click(u"retryButton"_s));
    QTRY_VERIFY(find(u"companyNameField"_s));

    QCOMPARE(DashboardController::pageFor(DashboardController::CompanySettings),
             QUrl(u"qrc:/ZelkFleet/features/enums/screens/CompanySettingsContent.qml"_s));
    QVERIFY(show(workspaceQml.constData(), {{u"page"_s, DashboardController::pageFor(7)}}));
    QTRY_VERIFY(find(u"showMenuButton"_s));
    QCOMPARE(find(u"showMenuButton"_s)->property("toolTip").toString(), u"Show menu"_s);
    QVERIFY(click(u"showMenuButton"_s));
    QCOMPARE(m_ui.window()->property("menuCalls").toInt(), 1);
}

void TestCompanySettingsUi::looksInBothThemesAndLanguages() {
    const auto shoot = [&](const QString &scene) { QVERIFY(m_ui.shoot(scene)); };
    QVERIFY(m_ui.forEachLook([&](bool, const QString &) {
        serve();
        QVERIFY(show());
        const ColorScheme colors = AppTheme::instance()->current().colors;
        const auto colorOf = [](QQuickItem *item) { return item->property("color").value<QColor>(); };
        QVERIFY(contrast(colorOf(find(u"logoSectionTitle"_s)), colors.surface) >= 4.5);
        shoot(u"company-settings"_s);

        // Unsaved changes: Cancel and the teal Save; a broken logo; a field's error.
        QVERIFY(m_ui.typeInto(u"companyEmailField"_s, u""_s));
        QTest::keyClick(m_ui.window(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(m_ui.window(), Qt::Key_Backspace);
        QVERIFY(click(u"saveCompanyButton"_s));
        QTRY_VERIFY(!find(u"companyEmailField"_s)->property("errorText").toString().isEmpty());
        QVERIFY(contrast(QColor(Qt::white), QColor(0xFF00695C)) >= 4.5);
        shoot(u"company-settings-changed"_s);

        m_stored[u"logo"] = u"broken"_s;
        QVERIFY(click(u"refreshButton"_s));
        QTRY_VERIFY(find(u"brokenLogoIcon"_s));
        shoot(u"company-settings-broken-logo"_s);
        m_stored.remove(u"logo"_s);
    }));
}

// Needs a GUI application, since the tests open real windows.
QTEST_MAIN(TestCompanySettingsUi)
#include "tst_company_settings_ui.moc"
