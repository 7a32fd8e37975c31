#include "ui_fixture.h"

#include "core/service_registry.h"
#include "core/theme/app_theme.h"
#include "l10n/localization.h"
#include "loopback_api.h"
#include "services/api_service.h"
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
}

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
    ServiceRegistry::instance().put<ApiService>(
        LoopbackApi::make(m_server, options.apiPrefix, {.key = options.apiKey}));
    m_engine = std::make_unique<QQmlEngine>();
    m_engine->addImportPath(u"qrc:/"_s);
    QLoggingCategory::setFilterRules(u"zelk.api.debug=false"_s);
    return QDir().mkpath(screenshotFolder());
}

void UiFixture::beginTest() {
    // A screen loads and runs without a single QML warning.
    QTest::failOnWarning(QRegularExpression(u".*"_s));
    Localization::instance()->setPreferredLanguages({u"en-GB"_s});
    m_server.reset();
    SnackbarQueue::instance()->clear();
}

void UiFixture::endTest() {
    m_window.reset();
    SnackbarQueue::instance()->clear();
}

void UiFixture::finish() {
    m_window.reset();
    if (m_portal && AppTheme::instance()->isDark())
        m_portal->switchScheme(false);
    ServiceRegistry::instance().clear();
    Localization::instance()->setPreferredLanguages(Localization::systemLanguages());
}

ApiService *UiFixture::api() const {
    return ServiceRegistry::instance().findExisting<ApiService>();
}

QQuickWindow *UiFixture::show(const QByteArray &qml, const QVariantMap &properties,
                              const QStringList &readyNames) {
    m_window.reset();
    QQmlComponent component(m_engine.get());
    component.setData(qml, QUrl(u"qrc:/UiTestWindow"_s + QString::number(++m_shown) + u".qml"_s));
    m_window = Ui::showWindow(component, properties);
    if (!m_window)
        return nullptr;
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
    return m_window ? Ui::find(m_window.get(), name, mustBeVisible) : nullptr;
}

QString UiFixture::text(const QString &name) const {
    return m_window ? Ui::text(m_window.get(), name) : QString();
}

bool UiFixture::click(const QString &name) {
    return m_window && Ui::click(m_window.get(), name);
}

bool UiFixture::typeInto(const QString &name, const QString &text) {
    return m_window && Ui::typeInto(m_window.get(), name, text);
}

void UiFixture::hover(QQuickItem *item) {
    if (!m_window || !item)
        return;
    QQuickTest::qWaitForPolish(m_window.get());
    const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    QTest::mouseMove(m_window.get(), QPoint(1, 1));
    QTest::mouseMove(m_window.get(), centre.toPoint());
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
        if (QTest::currentTestFailed())
            break;
    }
    switched = m_portal->switchScheme(false) && switched;
    Localization::instance()->setPreferredLanguages({u"en-GB"_s});
    return switched;
}

bool UiFixture::shoot(const QString &scene) const {
    return m_window && Ui::saveScreenshot(m_window.get(), screenshotFolder(), scene);
}

QString UiFixture::screenshotFolder() {
    return QStringLiteral(ZELK_SCREENSHOT_DIR);
}
