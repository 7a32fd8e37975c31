// The content screen's frame in a real window, over a controller that loads from a loopback
// main server: the busy indicator, the body, the error view and the connection panel with
// their Retry, the menu button; and server text, however hostile, shown as plain text and
// only its beginning.

#include "core/widgets/messages.h"
#include "l10n/localization.h"
#include "things_controller.h"
#include "ui_fixture.h"
#include "widgets/snackbar_queue.h"

#include <QRegularExpression>
#include <QtTest>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// controller is a required property, so the window cannot be created without one. sidebarVisible
// and menuCalls are how the C++ side drives the sidebar state and counts clicks on the menu
// button. The Snackbar is there for failures that are not shown in the screen itself, such as a
// refused delete.
const char *const windowQml = R"(
import QtQuick
import QtQuick.Controls
import ZelkFleet

ApplicationWindow {
    id: root
    required property ScreenController controller
    property bool sidebarVisible: true
    property int menuCalls: 0
    width: 800
    height: 600
    visible: true

    ContentScreen {
        objectName: "screen"
        anchors.fill: parent
        title: "Things"
        controller: root.controller
        sidebarVisible: root.sidebarVisible
        showMenuAction: () => root.menuCalls++
        headerActions: [
            RefreshButton { onClicked: root.controller.reload() }
        ]
        Label {
            objectName: "bodyLabel"
            text: "the things"
        }
    }
    Snackbar {}
}
)";

} // namespace

class TestContentScreenUi : public QObject {
    Q_OBJECT

public:
    // QTEST_MAIN calls this before it creates the application object, so the style is set before
    // any control is loaded.
    static void initMain() { qputenv("QT_QUICK_CONTROLS_STYLE", "Material"); }

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();
    void bodyFollowsTheLoad();
    void connectionFailureShowsThePanel();
    void menuButtonShowsTheSidebar();
    void serverMarkupIsShownAsText();
    void hugeErrorBodyKeepsTheWindowResponsive();

private:
    // The window belongs to m_window; the returned pointer is good until cleanup or the next
    // show().
    QQuickWindow *show(ThingsController *controller);

    UiFixture m_ui;
    std::unique_ptr<ThingsController> m_controller;
};

void TestContentScreenUi::initTestCase() {
    // The things are served at the server's root, to a device without a key.
    QVERIFY(m_ui.start({.apiKey = QString(), .apiPrefix = QByteArray()}));
}

void TestContentScreenUi::init() {
    // The frame loads and runs without a single QML warning (a missing icon is one).
    m_ui.beginTest();
    m_controller = std::make_unique<ThingsController>(m_ui.api());
}

void TestContentScreenUi::cleanup() {
    m_ui.endTest();
    m_controller.reset();
}

void TestContentScreenUi::cleanupTestCase() {
    m_ui.finish();
}

QQuickWindow *TestContentScreenUi::show(ThingsController *controller) {
    return m_ui.show(windowQml, {{u"controller"_s, QVariant::fromValue(controller)}});
}

void TestContentScreenUi::bodyFollowsTheLoad() {
    m_ui.server().on("GET", "/things", TestServer::Reply::json(200, thingsBody("kettle"), 300));
    QQuickWindow *window = show(m_controller.get());
    QVERIFY(window);
    m_controller->loadThings();
    QTRY_VERIFY(Ui::find(window, u"loadingIndicator"_s));
    QVERIFY(!Ui::find(window, u"bodyLabel"_s));
    QCOMPARE(Ui::text(window, u"headerTitle"_s), u"Things"_s); // the header stays
    QTRY_VERIFY(Ui::find(window, u"bodyLabel"_s));
    QVERIFY(!Ui::find(window, u"loadingIndicator"_s));

    // A refused answer: the screen's own error view with the error's text; Retry loads again.
    m_ui.server().on("GET", "/things", TestServer::Reply::json(503, R"({"error":"Down for maintenance"})"));
    QVERIFY(Ui::click(window, u"refreshButton"_s));
    QTRY_VERIFY(Ui::find(window, u"errorView"_s));
    QCOMPARE(Ui::text(window, u"errorViewMessage"_s), u"ApiException: 503 - Down for maintenance"_s);
    QVERIFY(!Ui::find(window, u"connectionErrorWidget"_s));
    QVERIFY(!Ui::find(window, u"bodyLabel"_s));
    QVERIFY(Ui::find(window, u"headerTitle"_s));
    m_ui.server().on("GET", "/things", TestServer::Reply::json(200, thingsBody("grinder")));
    QVERIFY(Ui::click(window, u"retryButton"_s));
    QTRY_VERIFY(Ui::find(window, u"bodyLabel"_s));
    QCOMPARE(m_controller->names(), QStringList{u"grinder"_s});
}

void TestContentScreenUi::connectionFailureShowsThePanel() {
    m_ui.server().on("GET", "/things", TestServer::Reply::dropped());
    QQuickWindow *window = show(m_controller.get());
    QVERIFY(window);
    m_controller->loadThings();
    QTRY_VERIFY(Ui::find(window, u"connectionErrorWidget"_s));
    QCOMPARE(Ui::text(window, u"connectionErrorTitle"_s), u"Server unavailable"_s);
    QVERIFY(!Ui::find(window, u"errorView"_s));
    m_ui.server().on("GET", "/things", TestServer::Reply::json(200, thingsBody("kettle")));
    QVERIFY(Ui::click(window, u"retryButton"_s));
    QTRY_VERIFY(Ui::find(window, u"bodyLabel"_s));
    QCOMPARE(m_ui.server().requestsTo("GET", "/things").size(), 2);
}

void TestContentScreenUi::menuButtonShowsTheSidebar() {
    QQuickWindow *window = show(m_controller.get());
    QVERIFY(window);
    // A screen that loads nothing shows its body at once.
    QVERIFY(Ui::find(window, u"bodyLabel"_s));
    QVERIFY(!Ui::find(window, u"showMenuButton"_s));
    // ContentScreen's sidebarVisible is bound to this property, so the button appears without
    // reloading the window.
    window->setProperty("sidebarVisible", false);
    QTRY_VERIFY(Ui::find(window, u"showMenuButton"_s));
    QVERIFY(Ui::click(window, u"showMenuButton"_s));
    QCOMPARE(window->property("menuCalls").toInt(), 1);
}

void TestContentScreenUi::serverMarkupIsShownAsText() {
    // A proxy's error page: markup, and an image on a server of its choosing.
    const QByteArray page = "<html><h1>Bad gateway</h1><b>bold</b><img src=\"" +
                            m_ui.server().baseUrl().toUtf8() + "/pixel.png\"><a href=\"x\">link</a></html>";
    m_ui.server().on("GET", "/things", TestServer::Reply::text(502, page, "text/html"));
    m_ui.server().onPrefix("DELETE", "/things/", [page](const TestServer::Request &) {
        return TestServer::Reply::text(502, page, "text/html");
    });
    QQuickWindow *window = show(m_controller.get());
    QVERIFY(window);

    m_controller->loadThings();
    QTRY_VERIFY(Ui::find(window, u"errorView"_s));
    QQuickItem *message = Ui::find(window, u"errorViewMessage"_s);
    QCOMPARE(message->property("textFormat").toInt(), int(Qt::PlainText));
    QCOMPARE(message->property("text").toString(), u"ApiException: 502 - "_s + QString::fromUtf8(page));

    m_controller->deleteThing("kettle");
    QTRY_VERIFY(Ui::find(window, u"snackbarText"_s));
    QQuickItem *snackbar = Ui::find(window, u"snackbarText"_s);
    QCOMPARE(snackbar->property("textFormat").toInt(), int(Qt::PlainText));
    QVERIFY(snackbar->property("text").toString().contains(u"<b>bold</b>"_s));

    // Nothing was fetched from the address the page named.
    QVERIFY(QQuickTest::qWaitForPolish(window));
    QTest::qWait(500);
    QVERIFY(m_ui.server().requestsTo("GET", "/pixel.png").isEmpty());
}

void TestContentScreenUi::hugeErrorBodyKeepsTheWindowResponsive() {
    m_ui.server().on("GET", "/things", TestServer::Reply::text(502, QByteArray(2 * 1024 * 1024, 'x')));
    QQuickWindow *window = show(m_controller.get());
    QVERIFY(window);
    m_controller->loadThings();
    QTRY_VERIFY(Ui::find(window, u"errorView"_s));
    const QString shown = Ui::text(window, u"errorViewMessage"_s);
    QVERIFY(shown.startsWith(u"ApiException: 502 - xxx"_s));
    QVERIFY(shown.size() <= 500);
    QVERIFY(shown.endsWith(u'…'));
    // The window still answers: Retry loads again.
    QVERIFY(Ui::click(window, u"retryButton"_s));
    QTRY_COMPARE(m_ui.server().requestsTo("GET", "/things").size(), 2);
}

QTEST_MAIN(TestContentScreenUi)
#include "tst_content_screen_ui.moc"
