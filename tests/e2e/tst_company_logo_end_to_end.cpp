// The company logo's round trip in the real app under Xvfb against the stand-in servers,
// started as a separate process on free loopback ports in demo mode: the company screen opened
// from the sidebar, a logo chosen through its file dialog and saved, the stand-in holding
// exactly the file's bytes; the screen opened anew showing it; then "Remove" and save, the
// stand-in holding no logo and the screen showing the business icon again.

#include "app.h"
#include "await_task.h"
#include "core/config/environment.h"
#include "core/service_registry.h"
#include "core/widgets/file_dialogs.h"
#include "services/api_service.h"
#include "standin_process.h"
#include "test_environment.h"
#include "ui_helpers.h"

#include <QBuffer>
#include <QImage>
#include <QProcess>
#include <QQmlApplicationEngine>
#include <QTemporaryDir>
#include <QtQml/qqmlextensionplugin.h>
#include <QtTest>

Q_IMPORT_QML_PLUGIN(ZelkFleetPlugin)
Q_IMPORT_QML_PLUGIN(ZelkSharedPlugin)

using namespace Qt::StringLiterals;

class TestCompanyLogoEndToEnd : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void logoRoundTrip();

private:
    CompanySettings stored();
    // Opens the company screen from the sidebar (a new screen each time).
    bool openCompanyScreen(QQuickWindow *window);

    QTemporaryDir m_data;
    QProcess m_standin;
    QByteArray m_environment;
    std::unique_ptr<QQmlApplicationEngine> m_engine;
};

void TestCompanyLogoEndToEnd::initTestCase() {
    TestEnvironment::isolatePreferences();
    QVERIFY(m_data.isValid());
    m_environment = StandinProcess::serve(m_standin, QStringLiteral(ZELK_STANDIN_EXECUTABLE), m_data.path());
    QVERIFY2(!m_environment.isEmpty(), "the stand-in did not start");
}

void TestCompanyLogoEndToEnd::cleanupTestCase() {
    m_engine.reset();
    ZelkFleetApp::shutdown();
    StandinProcess::stop(m_standin);
}

CompanySettings TestCompanyLogoEndToEnd::stored() {
    return awaitTask(ServiceRegistry::instance().find<ApiService>()->getCompanySettings());
}

bool TestCompanyLogoEndToEnd::openCompanyScreen(QQuickWindow *window) {
    // Away first, so that the company screen is made anew.
    if (!Ui::click(window, u"navItem_0"_s) || !Ui::click(window, u"navItem_7"_s))
        return false;
    return QTest::qWaitFor([window] { return Ui::find(window, u"companyNameField"_s) != nullptr; }, 20000);
}

void TestCompanyLogoEndToEnd::logoRoundTrip() {
    awaitTask(ZelkFleetApp::initialize(Environment::parse(m_environment),
                                       CredentialStore(TestEnvironment::uniqueKeychainService())));
    m_engine = std::make_unique<QQmlApplicationEngine>();
    m_engine->addImportPath(u"qrc:/"_s);
    ZelkFleetApp::show(*m_engine);
    QVERIFY(!m_engine->rootObjects().isEmpty());
    auto *window = qobject_cast<QQuickWindow *>(m_engine->rootObjects().first());
    QVERIFY(window && QTest::qWaitForWindowExposed(window));
    QTRY_VERIFY_WITH_TIMEOUT(Ui::find(window, u"dashboardScreen"_s), 30000);

    QVERIFY(openCompanyScreen(window));
    const QString nameBefore = Ui::text(window, u"companyNameField"_s);
    QCOMPARE(nameBefore, stored().name.value_or(QString()));

    // A logo file chosen through the screen's file dialog, then saved.
    QImage image(64, 32, QImage::Format_ARGB32);
    image.fill(QColor(0x00, 0x69, 0x5C));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QVERIFY(image.save(&buffer, "PNG"));
    const QString path = m_data.filePath(u"company-logo.png"_s);
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
    file.close();

    QVERIFY(Ui::click(window, u"uploadLogoButton"_s));
    QVERIFY(Ui::chooseFile(FileDialogs::openImageDialogName, path));
    QTRY_VERIFY(Ui::find(window, u"logoImage"_s));
    QVERIFY(Ui::click(window, u"saveCompanyButton"_s));
    QTRY_VERIFY_WITH_TIMEOUT(!Ui::find(window, u"cancelChangesButton"_s), 20000);

    // The stand-in holds exactly the file's bytes, and the other fields as they were.
    const CompanySettings saved = stored();
    QCOMPARE(saved.logo, QString::fromLatin1(bytes.toBase64()));
    QCOMPARE(saved.name.value_or(QString()), nameBefore);

    // A new screen shows the stored logo.
    QVERIFY(openCompanyScreen(window));
    QTRY_VERIFY(Ui::find(window, u"logoImage"_s));
    QCOMPARE(Ui::find(window, u"logoImage"_s)->property("image").value<QImage>().size(), QSize(64, 32));

    // Removed and saved: no logo on the stand-in, the business icon on the screen.
    QVERIFY(Ui::click(window, u"removeLogoButton"_s));
    QTRY_VERIFY(Ui::find(window, u"noLogoIcon"_s));
    QVERIFY(Ui::click(window, u"saveCompanyButton"_s));
    QTRY_VERIFY_WITH_TIMEOUT(!Ui::find(window, u"cancelChangesButton"_s), 20000);
    QCOMPARE(stored().logo, std::nullopt);
    QVERIFY(openCompanyScreen(window));
    QTRY_VERIFY(Ui::find(window, u"noLogoIcon"_s));
    QVERIFY(!Ui::find(window, u"removeLogoButton"_s));
}

QTEST_MAIN(TestCompanyLogoEndToEnd)
#include "tst_company_logo_end_to_end.moc"
