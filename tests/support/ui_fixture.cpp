/*
 * Carries a UI test from set-up to clean-up: start() once, beginTest() and endTest() around each
 * test, finish() last. The window under test is held in one of two ways: show() makes it on the
 * shared m_engine and m_window owns it, while startApp() runs the whole app on an engine of its
 * own, which owns the app's window. The helpers that act on the shown window reach it through
 * window(), and without one they do nothing or give null, empty or false.
 */
#include "ui_fixture.h"

#include "app.h"
#include "await_task.h"
#include "core/config/environment.h"
#include "core/service_registry.h"
#include "core/state/remembered_view.h"
#include "core/theme/app_theme.h"
#include "l10n/localization.h"
#include "loopback_api.h"
#include "services/api_service.h"
#include "services/credential_store.h"
#include "test_environment.h"
#include "widgets/snackbar_queue.h"

#include <QDir>
#include <QLoggingCategory>
#include <QQmlComponent>
#include <QQuickStyle>
#include <QRegularExpression>
#include <QtQml/qqmlextensionplugin.h>
#include <QtTest>

// The app's QML modules are static plugins: every binary that shows a screen imports them.
Q_IMPORT_QML_PLUGIN(ZelkFleetPlugin)
Q_IMPORT_QML_PLUGIN(ZelkSharedPlugin)

using namespace Qt::StringLiterals;

UiFixture::UiFixture() = default;

UiFixture::~UiFixture() {
    m_window.reset();
    m_appEngine.reset();
}

// The order matters: the server must listen before LoopbackApi::make() reads its URL, and the
// preferences are isolated before a service is made. An early false return leaves the later pieces
// unset, m_engine among them, so the tests must not go on.
bool UiFixture::start(const Options &options) {
    m_portal = std::make_unique<FakeDesktopPortal>(options.portal);
    if (!m_portal->start()) {
        qWarning("The fake desktop portal could not take its name on the test bus");
        return false;
    }
    QQuickStyle::setStyle(u"Material"_s);
    AppTheme::instance();
    TestEnvironment::isolatePreferences();
    if (!m_server.listen()) {
        qWarning("The loopback server could not listen");
        return false;
    }
    // The screens take the server from the registry, as in the app.
    if (options.registerApi) {
        ServiceRegistry::instance().put<ApiService>(
            LoopbackApi::make(m_server, options.apiPrefix, {.key = options.apiKey}));
    }
    m_engine = std::make_unique<QQmlEngine>();
    m_engine->addImportPath(u"qrc:/"_s);
    QLoggingCategory::setFilterRules(u"zelk.api.debug=false"_s);
    return QDir().mkpath(screenshotFolder());
}

// The pattern matches any warning, so the qWarning() calls in startApp() fail a test too. Set the
// test's routes after this call, which drops the earlier ones.
void UiFixture::beginTest() {
    // A screen loads and runs without a single QML warning.
    QTest::failOnWarning(QRegularExpression(u".*"_s));
    Localization::instance()->setPreferredLanguages({u"en-GB"_s});
    m_server.reset();
    SnackbarQueue::instance()->clear();
    // Each test's lists open as they first do, whatever the test before left in them.
    RememberedViews::forgetAll();
}

void UiFixture::endTest() {
    m_window.reset();
    stopApp();
    SnackbarQueue::instance()->clear();
    // A test that ended in the dark (a failed look, a test of the dark theme) leaves the next
    // one the light scheme it starts from.
    if (m_portal && AppTheme::instance()->isDark())
        m_portal->switchScheme(false);
}

// The windows go before the registry is cleared, since their screens take the ApiService from it.
void UiFixture::finish() {
    m_window.reset();
    stopApp();
    if (m_portal && AppTheme::instance()->isDark())
        m_portal->switchScheme(false);
    ServiceRegistry::instance().clear();
    Localization::instance()->setPreferredLanguages(Localization::systemLanguages());
}

// A running app is stopped first, so a second call with the same name restarts it on the same
// keychain service. One server plays both parts: activation paths start at the root, while routes
// for the main API need "/api" in front.
QQuickWindow *UiFixture::startApp(const QString &keychain) {
    stopApp();
    const QByteArray url = m_server.baseUrl().toUtf8();
    awaitTask(ZelkFleetApp::initialize(
        Environment::parse("ZRV_BASE_URL=" + url + "\nZELK_LEDGER_API_URL=" + url + "/api\n"),
        CredentialStore(keychain)));
    m_appEngine = std::make_unique<QQmlApplicationEngine>();
    m_appEngine->addImportPath(u"qrc:/"_s);
    ZelkFleetApp::show(*m_appEngine);
    if (m_appEngine->rootObjects().isEmpty()) {
        qWarning("The app's window could not be made");
        return nullptr;
    }
    // The engine owns the window; this only points at it. When a later step fails m_appEngine
    // stays set, so stopApp() still shuts the app down.
    m_appWindow = qobject_cast<QQuickWindow *>(m_appEngine->rootObjects().constFirst());
    if (!m_appWindow)
        return nullptr;
    // Xvfb has no window manager to activate the window as a desktop would.
    m_appWindow->requestActivate();
    if (!QTest::qWaitForWindowActive(m_appWindow)) {
        qWarning("The app's window did not become active");
        return nullptr;
    }
    return m_appWindow;
}

// m_appEngine marks a started app, so a repeated call does nothing. The pointer is cleared before
// the engine deletes the window, so that window() cannot give a dead one, and shutdown() comes
// only once the screens are gone.
void UiFixture::stopApp() {
    if (!m_appEngine)
        return;
    m_appWindow = nullptr;
    m_appEngine.reset();
    ZelkFleetApp::shutdown();
}

ApiService *UiFixture::api() const {
    return ServiceRegistry::instance().findExisting<ApiService>();
}

QQuickWindow *UiFixture::show(const QByteArray &qml, const QVariantMap &properties,
                              const QStringList &readyNames) {
    m_window.reset();
    QQmlComponent component(m_engine.get());
    // Each text gets a URL of its own, from qrc:/UiTestWindow1.qml upwards, so a QML message names
    // the window it came from.
    component.setData(qml, QUrl(u"qrc:/UiTestWindow"_s + QString::number(++m_shown) + u".qml"_s));
    return show(component, properties, readyNames);
}

QQuickWindow *UiFixture::show(const QUrl &source, const QVariantMap &properties,
                              const QStringList &readyNames) {
    m_window.reset();
    QQmlComponent component(m_engine.get(), source);
    return show(component, properties, readyNames);
}

QQuickWindow *UiFixture::show(QQmlComponent &component, const QVariantMap &properties,
                              const QStringList &readyNames) {
    m_window = Ui::showWindow(component, properties);
    if (!m_window)
        return nullptr;
    // One visible item out of the names is enough. When none shows in time the result is null, but
    // the window stays and window() still gives it.
    if (!readyNames.isEmpty() && !QTest::qWaitFor([this, &readyNames] {
            return std::any_of(readyNames.begin(), readyNames.end(),
                               [this](const QString &name) { return find(name) != nullptr; });
        })) {
        return nullptr;
    }
    QQuickTest::qWaitForPolish(m_window.get());
    return m_window.get();
}

QQuickItem *UiFixture::find(const QString &name, bool mustBeVisible) const {
    return window() ? Ui::find(window(), name, mustBeVisible) : nullptr;
}

QString UiFixture::text(const QString &name) const {
    return window() ? Ui::text(window(), name) : QString();
}

bool UiFixture::click(const QString &name) {
    return window() && Ui::click(window(), name);
}

// A null item or a missing window is passed over in silence, so a test has to check the click's
// effect.
void UiFixture::clickItem(QQuickItem *item, std::optional<QPointF> at) {
    if (!window() || !item)
        return;
    Ui::clickItem(window(), item, at);
}

bool UiFixture::typeInto(const QString &name, const QString &text) {
    return window() && Ui::typeInto(window(), name, text);
}

void UiFixture::typeText(const QString &text) {
    if (window())
        Ui::typeText(window(), text);
}

void UiFixture::hover(QQuickItem *item) {
    if (!window() || !item)
        return;
    // Layouts settle at the next polish: hover where the item is, not where it was.
    QQuickTest::qWaitForPolish(window());
    const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    // Going to the corner first makes the next move an entry into the item, even when the pointer
    // already rested on it.
    QTest::mouseMove(window(), QPoint(1, 1));
    QTest::mouseMove(window(), centre.toPoint());
}

bool UiFixture::forEachLook(const std::function<void(bool dark, const QString &language)> &look) {
    bool switched = true;
    for (const auto &[dark, language] : Ui::screenshotLooks) {
        if (!m_portal->switchScheme(dark)) {
            switched = false;
            break;
        }
        Localization::instance()->setPreferredLanguages({language});
        look(dark, language);
        // A failed QVERIFY inside look returns from look alone, so the loop has to ask whether the
        // test failed. The result stays true then, as it speaks for the theme switches only.
        if (QTest::currentTestFailed())
            break;
    }
    // switchScheme() stands first so that the light scheme is asked for even when switched is
    // already false.
    switched = m_portal->switchScheme(false) && switched;
    Localization::instance()->setPreferredLanguages({u"en-GB"_s});
    return switched;
}

bool UiFixture::shoot(const QString &scene) const {
    return window() && Ui::saveScreenshot(window(), screenshotFolder(), scene);
}

bool UiFixture::shoot(const QImage &picture, const QString &scene) const {
    return Ui::saveScreenshot(picture, screenshotFolder(), scene);
}

QString UiFixture::screenshotFolder() {
    return QStringLiteral(ZELK_SCREENSHOT_DIR);
}
