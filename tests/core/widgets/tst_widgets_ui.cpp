// The shared QML components in a real window: the load-failure view, the connection panel in
// both languages, the confirmation dialog's answers, the snackbar and the header row.

#include "core/theme/app_theme.h"
#include "core/widgets/connection_error_widget.h"
#include "core/widgets/messages.h"
#include "l10n/localization.h"
#include "net/transport_error.h"
#include "services/api_exception.h"
#include "ui_fixture.h"

#include <QFontMetricsF>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTextOption>
#include <QtQuickTest/quicktest.h>
#include <QtTest>

#include <stdexcept>

using namespace Qt::StringLiterals;
using Kind = TransportError::Kind;

// QTest::addColumn and QFETCH carry their values through Qt's meta-type system, so
// std::exception_ptr has to be declared to it before the first data table uses it. The macro
// specialises a Qt template and therefore stands at global scope, outside the unnamed namespace
// below.
Q_DECLARE_METATYPE(std::exception_ptr)

namespace {

// The exception is captured under its static type E without being thrown through the test. Pass
// the concrete type: handing over a reference to a base class would slice the object, and the view
// would then be given a different error.
template <typename E> std::exception_ptr errorOf(E error) {
    return std::make_exception_ptr(std::move(error));
}

// The tables vary only the kind and the text of a transport error; the middle constructor argument
// stays at its default value.
std::exception_ptr transport(Kind kind, const QString &text) {
    return errorOf(TransportError(kind, {}, text));
}

// Builds the ErrorInfo through ErrorInfo::from and wraps it in a QVariant, because setProperty on
// a QML item takes nothing else.
QVariant infoOf(const std::exception_ptr &error) {
    return QVariant::fromValue(ErrorInfo::from(error));
}

// Two causes, a refused connection and one closed early, must lead to this same title, so their
// rows share one constant.
const QString enRefusedTitle = u"Server unavailable"_s;

} // namespace

// Each test loads a small QML scene with showWindow, finds its parts by objectName and drives them
// through properties, real input events or the application's singletons, then reads back what is
// shown. The fixture is shared by all tests and wraps every one between beginTest and endTest. The
// language and message singletons outlive a single test, so init and cleanup put them back.
// Geometry is read only after a wait, because layouts settle later than the property changes that
// cause them.
class TestWidgetsUi : public QObject {
    Q_OBJECT

public:
    // Before the application exists: the application's style.
    static void initMain() { qputenv("QT_QUICK_CONTROLS_STYLE", "Material"); }

private Q_SLOTS:
    // Qt Test recognises these four names: the TestCase pair runs once around the whole class,
    // init and cleanup around each test, and around each row of a test that has a data table.
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    // Qt Test pairs a table with its test by name alone: renaming one without the other leaves the
    // test without its rows, and its QFETCH calls then fail.
    void loadStateView_data();
    void loadStateView();
    void connectionPanelTexts_data();
    void connectionPanelTexts();
    void confirmDialog_data();
    void confirmDialog();
    void snackbar();
    void snackbarReplacesItsMessage();
    void headerRow_data();
    void headerRow();
    void levelBadge_data();
    void levelBadge();
    void dependencyLabel_data();
    void dependencyLabel();
    void searchFieldAndCountPill();
    void emptyState_data();
    void emptyState();
    void datePickerDaysUnderTheirWeekday_data();
    void datePickerDaysUnderTheirWeekday();

private:
    // A window holding the given QML items, shown and laid out.
    QQuickWindow *showWindow(const QByteArray &items);
    // The default type suits visual items. Popups such as the dialogs and the snackbar are not
    // QQuickItems, so those are looked up with find<QObject>.
    template <typename T = QQuickItem> T *find(const char *objectName) const {
        return m_ui.findObject<T>(QString::fromLatin1(objectName));
    }
    // Clicks the middle of a visible item.
    void click(QQuickItem *item);

    UiFixture m_ui;
};

void TestWidgetsUi::initTestCase() {
    // A failure here makes Qt Test skip every test function, so none of them runs on a fixture
    // that did not start.
    QVERIFY(m_ui.start());
}

void TestWidgetsUi::init() {
    // The components load and run without a single QML warning (a missing icon is one).
    m_ui.beginTest();
    // Some tests switch to French and do not switch back. Without this reset, a following test
    // that compares English texts would depend on the order of execution.
    Localization::instance()->setPreferredLanguages({u"en-US"_s});
}

void TestWidgetsUi::cleanup() {
    m_ui.endTest();
    // The message singleton is shared by the whole process: a message still showing at the end of
    // one test, as the long one in snackbar is, must not reach the snackbar of the next.
    Messages::instance()->clear();
}

void TestWidgetsUi::cleanupTestCase() {
    m_ui.finish();
}

// The given items become the body of the window, so they may declare properties on it and refer to
// it by the id "window", as headerRow does. The size of 800 by 600 is relied upon: confirmDialog
// expects its centre at (400, 300).
QQuickWindow *TestWidgetsUi::showWindow(const QByteArray &items) {
    return m_ui.show("import QtQuick\n"
                     "import QtQuick.Controls\n"
                     "import QtQuick.Layouts\n"
                     "import ZelkFleet\n"
                     "ApplicationWindow {\n"
                     "    id: window\n"
                     "    width: 800; height: 600; visible: true\n" +
                     items + "\n}\n");
}

void TestWidgetsUi::click(QQuickItem *item) {
    // QVERIFY returns from this helper only, not from the test that called it. The failure is
    // recorded, but the caller goes on to its next line.
    QVERIFY(item);
    // A freshly created item can still have no size until the layout has run, and its middle would
    // then be the wrong place to click.
    QTRY_VERIFY(item->isVisible() && item->width() > 0 && item->height() > 0);
    m_ui.clickItem(item);
}

void TestWidgetsUi::loadStateView_data() {
    QTest::addColumn<std::exception_ptr>("error");
    QTest::addColumn<bool>("panel");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("message");

    QTest::newRow("refused") << transport(Kind::Socket, u"SocketException: Connection refused"_s) << true
                             << enRefusedTitle
                             << u"We're sorry, the server is temporarily unavailable. It will be back online "
                                "very soon."_s;
    // Another kind of transport error than the row above, with the same outcome: the server
    // answered badly, which for the user is the same as not answering.
    QTest::newRow("closed early")
        << transport(Kind::HttpProtocol,
                     u"HttpException: Connection closed before full header was received"_s)
        << true << enRefusedTitle
        << u"We're sorry, the server is temporarily unavailable. It will be back online very soon."_s;
    // The kind is Socket, as in the refused row, so the kind alone does not decide the text: a
    // failed host lookup is told apart from a refusal by what the error says.
    QTest::newRow("no network") << transport(Kind::Socket, u"SocketException: Failed host lookup: 'x'"_s)
                                << true << u"No network connection"_s
                                << u"Check your internet connection and try again."_s;
    // The server did answer here, so even a 503 goes to the screen's own error view, under the
    // title the screen gave, and not to the connection panel.
    QTest::newRow("api 503") << errorOf(ApiException(503, u"Maintenance"_s)) << false << u"Loading failed"_s
                             << u"ApiException: 503 - Maintenance"_s;
    // The text looks like a network failure but the type is a plain runtime_error. Words alone
    // must not bring up the connection panel.
    QTest::newRow("getaddrinfo only") << errorOf(std::runtime_error("getaddrinfo failed")) << false
                                      << u"Loading failed"_s << u"getaddrinfo failed"_s;
}

// Takes a single view through loaded, loading, failed, loading again and loaded, by its properties
// alone. Keeping one instance matters, since leftovers of an earlier state would only show on a
// transition.
void TestWidgetsUi::loadStateView() {
    QFETCH(std::exception_ptr, error);
    QFETCH(bool, panel);
    QFETCH(QString, title);
    QFETCH(QString, message);

    QVERIFY(showWindow(R"(
        LoadStateView {
            objectName: "loadStateView"
            anchors.fill: parent
            errorTitle: "Loading failed"
            Label { objectName: "content"; anchors.centerIn: parent; text: "body" }
        }
    )"));
    QQuickItem *view = find("loadStateView");
    QQuickItem *content = find("content");
    QQuickItem *busy = find("loadingIndicator");
    QVERIFY(view && content && busy);
    // The signal is named by its text because the view is known here only as a QQuickItem, whose
    // C++ class has no retry member to point to.
    QSignalSpy retried(view, SIGNAL(retry()));

    // Loaded: the content alone.
    QVERIFY(content->isVisible());
    QVERIFY(!busy->isVisible());
    // The error views are expected not to exist at all, rather than to be hidden: find must return
    // null for both.
    QVERIFY(!find("connectionErrorWidget") && !find("errorView"));

    // Loading: the busy indicator alone.
    view->setProperty("loading", true);
    QVERIFY(busy->isVisible());
    QVERIFY(!content->isVisible());
    QVERIFY(!find("connectionErrorWidget") && !find("errorView"));

    // Failed: the panel or the screen's error view, never both, never the content.
    view->setProperty("error", infoOf(error));
    // The error was set while loading was still true, so this one change leads straight from
    // loading to failed. In the other order the view would pass through the loaded state on its
    // way.
    view->setProperty("loading", false);
    QVERIFY(!busy->isVisible());
    QVERIFY(!content->isVisible());
    QQuickItem *shown = find(panel ? "connectionErrorWidget" : "errorView");
    QVERIFY(shown);
    QVERIFY(shown->isVisible());
    QVERIFY(!find(panel ? "errorView" : "connectionErrorWidget"));
    // The title is looked for inside the shown view, so a text of the same name elsewhere in the
    // window cannot satisfy the check.
    QCOMPARE(shown->findChild<QQuickItem *>(panel ? u"connectionErrorTitle"_s : u"errorViewTitle"_s)
                 ->property("text")
                 .toString(),
             title);
    QCOMPARE(shown->findChild<QQuickItem *>(panel ? u"connectionErrorMessage"_s : u"errorViewMessage"_s)
                 ->property("text")
                 .toString(),
             message);
    QQuickItem *icon = shown->findChild<QQuickItem *>(panel ? u"connectionErrorIcon"_s : u"errorViewIcon"_s);
    QVERIFY(icon);
    QTRY_COMPARE(icon->property("status").toInt(), 1); // Image.Ready: the drawing is packaged
    if (!panel)
        QCOMPARE(icon->property("color").value<QColor>(), AppTheme::instance()->current().colors.error);

    QQuickItem *retry = shown->findChild<QQuickItem *>(u"retryButton"_s);
    QVERIFY(retry);
    QCOMPARE(retry->property("text").toString(), u"Retry"_s);
    // The filled button of the view's one action, its label as written.
    QCOMPARE(retry->property("background").value<QQuickItem *>()->property("color").value<QColor>(),
             AppTheme::instance()->current().colors.primary);
    // A font set to capitals would draw the label in upper case while its text property still read
    // "Retry", so comparing the text is not enough.
    QCOMPARE(retry->property("font").value<QFont>().capitalization(), QFont::MixedCase);
    if (!panel) {
        // The error's text may come from the server: never read as markup.
        QCOMPARE(shown->findChild<QQuickItem *>(u"errorViewMessage"_s)->property("textFormat").toInt(),
                 int(Qt::PlainText));
    }
    click(retry);
    // The view only reports the wish to retry. Starting the new load is left to its user, a part
    // the test plays itself by setting loading again.
    QCOMPARE(retried.count(), 1);

    // Loading again, then loaded: back to the content.
    view->setProperty("loading", true);
    QVERIFY(busy->isVisible());
    // Waits, unlike the first checks, because the view just clicked only has to be gone once the
    // event loop has had time to remove it.
    QTRY_VERIFY(!find("connectionErrorWidget") && !find("errorView"));
    // An ErrorInfo built without arguments stands for no failure. It is put in place before
    // loading ends, for the same reason of order as above.
    view->setProperty("error", QVariant::fromValue(ErrorInfo()));
    view->setProperty("loading", false);
    QVERIFY(content->isVisible());
    QVERIFY(!busy->isVisible());
}

// Two languages times two causes. The icon follows the cause and not the language, and its column
// holds only the end of the URL.
void TestWidgetsUi::connectionPanelTexts_data() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<bool>("noNetwork");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("retry");
    QTest::addColumn<QString>("icon");

    QTest::newRow("en no network") << u"en-US"_s << true << u"No network connection"_s
                                   << u"Check your internet connection and try again."_s << u"Retry"_s
                                   << u"wifi_off.svg"_s;
    QTest::newRow("en server unavailable")
        << u"en-US"_s << false << u"Server unavailable"_s
        << u"We're sorry, the server is temporarily unavailable. It will be back online very soon."_s
        << u"Retry"_s << u"cloud_off.svg"_s;
    QTest::newRow("fr no network") << u"fr-FR"_s << true << u"Pas de connexion réseau"_s
                                   << u"Vérifiez votre connexion internet et réessayez."_s << u"Réessayer"_s
                                   << u"wifi_off.svg"_s;
    QTest::newRow("fr server unavailable")
        << u"fr-FR"_s << false << u"Serveur indisponible"_s
        << u"Nous sommes désolés, le serveur est temporairement indisponible. Il sera de nouveau accessible "
           "très bientôt."_s
        << u"Réessayer"_s << u"cloud_off.svg"_s;
}

void TestWidgetsUi::connectionPanelTexts() {
    QFETCH(QString, language);
    QFETCH(bool, noNetwork);
    QFETCH(QString, title);
    QFETCH(QString, message);
    QFETCH(QString, retry);
    QFETCH(QString, icon);

    QVERIFY(showWindow(R"(
        ConnectionErrorWidget { objectName: "panel"; anchors.fill: parent }
    )"));
    QQuickItem *panel = find("panel");
    QVERIFY(panel);
    QSignalSpy retried(panel, SIGNAL(retry()));
    // The cause and the language both change after the panel has been created, so the texts below
    // are right only if its bindings react to each of them.
    panel->setProperty("noNetwork", noNetwork);
    // The texts follow a change of language while shown.
    Localization::instance()->setPreferredLanguages({language});

    QCOMPARE(find("connectionErrorTitle")->property("text").toString(), title);
    QCOMPARE(find("connectionErrorMessage")->property("text").toString(), message);
    QCOMPARE(find("retryButton")->property("text").toString(), retry);
    // Only the file name is compared, which leaves the resource folder free to change.
    QVERIFY(find("connectionErrorIcon")->property("source").toUrl().toString().endsWith(icon));

    // Centred in the space it is given.
    QQuickItem *titleItem = find("connectionErrorTitle");
    // New texts mean new widths, and layouts place their items during polish. Positions read
    // before that would belong to the old texts.
    QVERIFY(QQuickTest::qWaitForPolish(m_ui.window()));
    const QPointF centre = titleItem->mapToScene(QPointF(titleItem->width() / 2, 0));
    // In a window 800 wide, the middle of the title must lie between 398 and 402; the margin
    // absorbs rounding to whole pixels.
    QVERIFY(qAbs(centre.x() - m_ui.window()->width() / 2.0) < 2);

    click(find("retryButton"));
    QCOMPARE(retried.count(), 1);
}

// The answer column holds plain words that confirmDialog turns into input. A word it does not know
// falls into its last branch, the click outside.
void TestWidgetsUi::confirmDialog_data() {
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("yes");

    QTest::newRow("cancel button") << u"cancel"_s << false;
    QTest::newRow("escape") << u"escape"_s << false;
    QTest::newRow("click outside") << u"outside"_s << false;
    QTest::newRow("red button") << u"confirm"_s << true;
}

void TestWidgetsUi::confirmDialog() {
    QFETCH(QString, answer);
    QFETCH(bool, yes);

    QVERIFY(showWindow(R"(
        ConfirmDialog {
            objectName: "dialog"
            title: "Delete?"
            text: "The machine goes to the bin."
            confirmLabel: "Delete"
        }
    )"));
    auto *dialog = find<QObject>("dialog");
    QVERIFY(dialog);
    QSignalSpy accepted(dialog, SIGNAL(accepted()));
    QSignalSpy rejected(dialog, SIGNAL(rejected()));
    // The dialog is reached as a plain QObject, so open is called by its name through the
    // meta-object.
    QMetaObject::invokeMethod(dialog, "open");
    // The opened property turns true only at the end of the enter transition. Measuring or
    // clicking earlier would meet a dialog still on its way.
    QTRY_VERIFY(dialog->property("opened").toBool());
    QVERIFY(dialog->property("modal").toBool());

    auto *cancel = dialog->findChild<QQuickItem *>(u"cancelButton"_s);
    auto *confirm = dialog->findChild<QQuickItem *>(u"confirmButton"_s);
    QVERIFY(cancel && confirm);
    QCOMPARE(cancel->property("text").toString(), u"Cancel"_s);
    QCOMPARE(confirm->property("text").toString(), u"Delete"_s);
    auto *confirmBackground = confirm->property("background").value<QQuickItem *>();
    QVERIFY(confirmBackground);
    QCOMPARE(confirmBackground->property("color").value<QColor>(),
             AppTheme::instance()->current().colors.error);
    // Cancel is a text button: no container.
    QCOMPARE(cancel->property("background").value<QQuickItem *>()->property("color").value<QColor>().alpha(),
             0);
    // The question may name an item from the server.
    auto *question = dialog->findChild<QQuickItem *>(u"confirmText"_s);
    QVERIFY(question);
    QCOMPARE(question->property("text").toString(), u"The machine goes to the bin."_s);
    QCOMPARE(question->property("textFormat").toInt(), int(Qt::PlainText));

    // Centred in the window.
    auto *dialogItem = dialog->property("contentItem").value<QQuickItem *>()->parentItem();
    // The popup itself has no scene coordinates. The parent of its content item is the item that
    // is drawn, frame included, so that one is measured.
    QVERIFY(dialogItem);
    const QPointF centre = dialogItem->mapToScene(QPointF(dialogItem->width() / 2, dialogItem->height() / 2));
    // Half of the 800 by 600 set in showWindow: these numbers have to change together with that
    // size.
    QVERIFY(qAbs(centre.x() - 400) < 2 && qAbs(centre.y() - 300) < 2);

    // Every answer goes in as a real event, so the dialog's own closing rules are tested too. The
    // point (10, 10) of the last branch is in the window's corner, far from the centred dialog.
    if (answer == u"cancel")
        click(cancel);
    else if (answer == u"confirm")
        click(confirm);
    else if (answer == u"escape")
        QTest::keyClick(m_ui.window(), Qt::Key_Escape);
    else
        QTest::mouseClick(m_ui.window(), Qt::LeftButton, {}, QPoint(10, 10));

    // The dialog stays visible during its exit transition, so the signals are counted only after
    // it has gone.
    QTRY_VERIFY(!dialog->property("visible").toBool());
    // Exactly one of the two signals, once: Escape and a click outside count as a refusal, and
    // confirming must not also report one when the dialog closes.
    QCOMPARE(accepted.count(), yes ? 1 : 0);
    QCOMPARE(rejected.count(), yes ? 0 : 1);
}

// Nothing links the snackbar to the messages in this scene: it has to pick them up from the
// Messages singleton by itself.
void TestWidgetsUi::snackbar() {
    QVERIFY(showWindow(R"(
        Snackbar { objectName: "snackbar" }
    )"));
    auto *bar = find<QObject>("snackbar");
    QVERIFY(bar);
    auto *text = bar->property("contentItem").value<QQuickItem *>();
    QVERIFY(text);
    QCOMPARE(text->objectName(), u"snackbarText"_s);
    QCOMPARE(text->property("textFormat").toInt(), int(Qt::PlainText));
    QVERIFY(!bar->property("visible").toBool());

    // A failure, with the standard duration.
    Messages::instance()->showFailure(ErrorInfo::from(errorOf(ApiException(503, u"Maintenance"_s))));
    QTRY_VERIFY(bar->property("visible").toBool());
    QCOMPARE(text->property("text").toString(), u"Error: ApiException: 503 - Maintenance"_s);
    // Still visible after 300 ms, which tells the standard duration from a very short one without
    // waiting for its end.
    QTest::qWait(300);
    QVERIFY(bar->property("visible").toBool());

    // In the language in effect.
    Messages::instance()->clear();
    Localization::instance()->setPreferredLanguages({u"fr-FR"_s});
    // A transport failure gets a sentence of its own. The raw socket text is not shown, unlike the
    // API error above, which keeps its text behind "Error: ".
    Messages::instance()->showFailure(transport(Kind::Socket, u"SocketException: Connection refused"_s));
    QTRY_VERIFY(bar->property("visible").toBool());
    QCOMPARE(text->property("text").toString(),
             u"Le serveur est temporairement indisponible. Veuillez réessayer."_s);

    // At the bottom of the window, centred, on the inverse surface.
    auto *frame = text->parentItem();
    QVERIFY(QQuickTest::qWaitForPolish(m_ui.window()));
    const QRectF rect = frame->mapRectToScene(QRectF(0, 0, frame->width(), frame->height()));
    // In a window 600 high, the lower edge must lie below 540 and no further than 600: near the
    // bottom, but not cut off.
    QVERIFY(rect.bottom() <= m_ui.window()->height() && rect.bottom() > m_ui.window()->height() - 60);
    QVERIFY(qAbs(rect.center().x() - m_ui.window()->width() / 2.0) < 2);
    auto *background = bar->property("background").value<QQuickItem *>();
    QCOMPARE(background->property("color").value<QColor>(),
             AppTheme::instance()->current().colors.inverseSurface);
    QCOMPARE(text->property("color").value<QColor>(),
             AppTheme::instance()->current().colors.inverseOnSurface);

    // A short duration.
    Messages::instance()->clear();
    Messages::instance()->show(u"Client supprimé"_s, 200);
    QTRY_VERIFY(bar->property("visible").toBool());
    QCOMPARE(text->property("text").toString(), u"Client supprimé"_s);
    // The limit leaves ample room for the 200 ms and the fade-out, and a slow machine only uses up
    // more of it.
    QTRY_VERIFY_WITH_TIMEOUT(!bar->property("visible").toBool(), 2000);

    // Server text: never markup, and only its beginning, however long it is.
    Messages::instance()->show(u"<b>bold</b> "_s + QString(2'000'000, u'x'));
    QTRY_VERIFY(bar->property("visible").toBool());
    QVERIFY(text->property("text").toString().startsWith(u"<b>bold</b> xxx"_s));
    // The message has 12 characters of markup and text and then two million more, so the length
    // proves the cut while the start shows the tags kept as characters.
    QVERIFY(text->property("text").toString().size() <= 500);
    // Makes the window lay the text out within the test, where an uncut one would be very costly.
    QVERIFY(QQuickTest::qWaitForPolish(m_ui.window()));
}

// A message asked for while another is shown takes its place at once, fading in anew, and runs
// its own time; the one it replaced never comes back.
void TestWidgetsUi::snackbarReplacesItsMessage() {
    QVERIFY(showWindow(R"(
        Snackbar { objectName: "snackbar" }
    )"));
    auto *bar = find<QObject>("snackbar");
    QVERIFY(bar);
    auto *text = bar->property("contentItem").value<QQuickItem *>();
    // Emitted at the end of each fade-in, so its count tells how many times the bar has appeared
    // in full.
    QSignalSpy opened(bar, SIGNAL(opened()));

    // A full minute, far longer than the test: if the first message's time still ruled, the bar
    // would not close before the limit below.
    Messages::instance()->show(u"Type added"_s, 60000);
    QTRY_COMPARE(opened.count(), 1);
    QCOMPARE(bar->property("opacity").toReal(), 1.0);
    Messages::instance()->show(u"This type already exists"_s, 600);
    // No waiting here: the new text must be in place as soon as show returns, before the new
    // fade-in has even been drawn.
    QCOMPARE(text->property("text").toString(), u"This type already exists"_s);
    QVERIFY(bar->property("visible").toBool());
    // Catches the new fade-in while it runs. Without it, a mere change of text in a bar left fully
    // opaque would pass.
    QTRY_VERIFY(bar->property("opacity").toReal() < 1);
    QTRY_COMPARE(opened.count(), 2);
    QCOMPARE(bar->property("opacity").toReal(), 1.0);
    // Its own 600 ms, not the first one's minute; then nothing comes back.
    QTRY_VERIFY_WITH_TIMEOUT(!bar->property("visible").toBool(), 3000);
    // Leaves a message that had been queued rather than dropped the time to come back.
    QTest::qWait(500);
    QVERIFY(!bar->property("visible").toBool());
    QCOMPARE(opened.count(), 2);
}

// The menu button needs both a hidden sidebar and an action to call, so just one of the four
// combinations shows it.
void TestWidgetsUi::headerRow_data() {
    QTest::addColumn<bool>("sidebarVisible");
    QTest::addColumn<bool>("withAction");
    QTest::addColumn<bool>("menuButton");

    QTest::newRow("sidebar shown, action") << true << true << false;
    QTest::newRow("sidebar hidden, action") << false << true << true;
    QTest::newRow("sidebar hidden, no action") << false << false << false;
    QTest::newRow("sidebar shown, no action") << true << false << false;
}

void TestWidgetsUi::headerRow() {
    QFETCH(bool, sidebarVisible);
    QFETCH(bool, withAction);
    QFETCH(bool, menuButton);

    // The action is a QML function, which C++ cannot easily hand over. The test only flips
    // withAction, which swaps the function for null, and reads the calls back from menuCalls.
    QVERIFY(showWindow(R"(
        property int menuCalls: 0
        property bool withAction: false
        ColumnLayout {
            anchors.fill: parent
            spacing: 0
            HeaderRow {
                objectName: "header"
                Layout.fillWidth: true
                showMenuAction: window.withAction ? function() { window.menuCalls++ } : null
                title: "Machines of every client of the company, listed with their badges and their site locations in full"
                RefreshButton { objectName: "refresh" }
            }
            Item { Layout.fillHeight: true }
        }
    )"));
    QQuickItem *header = find("header");
    QVERIFY(header);
    m_ui.window()->setProperty("withAction", withAction);
    header->setProperty("sidebarVisible", sidebarVisible);
    QVERIFY(QQuickTest::qWaitForPolish(m_ui.window()));

    QVERIFY(header->height() >= 48);
    QQuickItem *menu = find("showMenuButton");
    // The button exists in every row and is only hidden, hence a check of its presence before that
    // of its visibility.
    QVERIFY(menu);
    QCOMPARE(menu->isVisible(), menuButton);

    // Title, elided, then the screen's actions at the end of the row.
    QQuickItem *title = find("headerTitle");
    QQuickItem *refresh = find("refresh");
    QVERIFY(title && refresh);
    // The title is deliberately too long for the window. It must give way by eliding, otherwise it
    // would push the refresh button out of the row.
    QVERIFY(title->property("truncated").toBool());
    QVERIFY(refresh->isVisible());
    QCOMPARE(refresh->property("toolTip").toString(), u"Refresh"_s);
    // One pixel of tolerance, for edges that fall between whole pixels.
    QVERIFY(refresh->mapToScene({}).x() > title->mapToScene({}).x() + title->width() - 1);
    QVERIFY(refresh->mapToScene({}).x() + refresh->width() <= m_ui.window()->width());
    if (menuButton)
        QVERIFY(menu->mapToScene({}).x() < title->mapToScene({}).x());

    if (menuButton) {
        click(menu);
        QCOMPARE(m_ui.window()->property("menuCalls").toInt(), 1);
    }
}

void TestWidgetsUi::levelBadge_data() {
    QTest::addColumn<int>("level");
    QTest::addColumn<QColor>("background");
    // A QColor built from such a number ignores the alpha part and is opaque, so it can equal the
    // opaque colour of the pill.
    QTest::newRow("critical") << 0 << QColor(0xFFCDD2);
    QTest::newRow("friction") << 1 << QColor(0xFFE0B2);
    QTest::newRow("comfort") << 2 << QColor(0xE0E0E0);
}

void TestWidgetsUi::levelBadge() {
    QFETCH(int, level);
    QFETCH(QColor, background);
    // The replacement affects both occurrences of %1, so the empty badge and the filled one have
    // the same level.
    QVERIFY(showWindow(QByteArray(R"(
        Row {
            y: 100
            LevelBadge { objectName: "empty"; count: 0; level: %1; toolTip: "nothing" }
            LevelBadge { objectName: "badge"; count: 2; level: %1; toolTip: "Phone, Email" }
        }
    )")
                           .replace("%1", QByteArray::number(level))));
    // A count of 0 takes no space.
    auto *empty = find("empty");
    QVERIFY(empty && !empty->isVisible());
    QCOMPARE(empty->implicitWidth(), 0.0);
    auto *badge = find("badge");
    // The empty badge comes first in the Row, so a filled one at 0 proves that neither a width nor
    // a spacing was kept for it.
    QCOMPARE(badge->x(), 0.0);
    auto *pill = badge->findChild<QQuickItem *>(u"levelBadgePill"_s);
    auto *count = badge->findChild<QQuickItem *>(u"levelBadgeCount"_s);
    QCOMPARE(count->property("text").toString(), u"2"_s);
    QCOMPARE(pill->property("color").value<QColor>(), background);
    QCOMPARE(pill->property("radius").toDouble(), 10.0);
    // The count reads at 4.5:1 at least on its pill.
    QVERIFY(Ui::contrast(count->property("color").value<QColor>(), background) >= 4.5);

    // Hovering shows the tooltip above the pill.
    const QPointF centre = badge->mapToScene(QPointF(badge->width() / 2, badge->height() / 2));
    // The pointer first goes to a place away from the badge, so that the next move really enters
    // it, whatever the pointer's position was before.
    QTest::mouseMove(m_ui.window(), QPoint(300, 300));
    QTest::mouseMove(m_ui.window(), centre.toPoint());
    QObject *toolTip = Ui::openToolTip(badge, u"levelBadgeToolTip"_s);
    QVERIFY(toolTip);
    QCOMPARE(toolTip->property("text").toString(), u"Phone, Email"_s);
    // The position is relative to the item the tooltip belongs to, so a negative value lies above
    // it.
    QVERIFY(toolTip->property("y").toDouble() < 0);
}

// The name contains tags on purpose: they must come out as typed. In state 2 the given text is not
// shown at all and a dash placeholder replaces it, in italics.
void TestWidgetsUi::dependencyLabel_data() {
    QTest::addColumn<int>("state");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("struck");
    QTest::addColumn<bool>("icon");
    QTest::newRow("active") << 0 << u"Acme <b>Corp</b>"_s << false << false;
    QTest::newRow("deleted") << 1 << u"Acme <b>Corp</b>"_s << true << true;
    QTest::newRow("none") << 2 << u"--"_s << false << false;
}

void TestWidgetsUi::dependencyLabel() {
    QFETCH(int, state);
    QFETCH(QString, shown);
    QFETCH(bool, struck);
    QFETCH(bool, icon);
    QVERIFY(showWindow(QByteArray(R"(
        DependencyLabel { objectName: "label"; text: "Acme <b>Corp</b>"; dependencyState: %1 }
    )")
                           .replace("%1", QByteArray::number(state))));
    auto *text = find("dependencyLabelText");
    QCOMPARE(text->property("text").toString(), shown);
    QCOMPARE(text->property("textFormat").toInt(), int(Qt::PlainText));
    QCOMPARE(text->property("font").value<QFont>().strikeOut(), struck);
    QCOMPARE(text->property("font").value<QFont>().italic(), state == 2);
    QCOMPARE(find("dependencyLabelDeletedIcon")->isVisible(), icon);
}

void TestWidgetsUi::searchFieldAndCountPill() {
    QVERIFY(showWindow(R"(
        Column {
            SearchField { objectName: "search"; placeholderText: "Search..."; suffix: "12" }
            CountPill { objectName: "pill"; count: 40 }
        }
    )"));
    auto *search = find("search");
    QCOMPARE(find("searchFieldSuffix")->property("text").toString(), u"12"_s);
    QVERIFY(find("searchFieldPlaceholder")->isVisible());
    // Key events sent to the window go to the item with active focus; without this line the typed
    // characters would not reach the field.
    search->forceActiveFocus();
    for (const char key : {'A', 'b', ' '})
        QTest::keyClick(m_ui.window(), key);
    // The capital and the trailing space are kept: the field does not normalise what is typed.
    QCOMPARE(search->property("text").toString(), u"Ab "_s);
    QVERIFY(!find("searchFieldPlaceholder")->isVisible());
    QCOMPARE(find("countPillText")->property("text").toString(), u"40"_s);
}

// The empty state of a list, in a list area as narrow as beside the panel in the smallest window
// and in a wide one, in both languages: centred, the icon above the text, the text on one line
// when it fits, otherwise wrapped between words (every word whole on its line) within the area.
void TestWidgetsUi::emptyState_data() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<int>("areaWidth");
    QTest::addColumn<QString>("text");

    // The rows do not say how many lines a text takes. That depends on the font of the machine, so
    // emptyState measures it.
    const QString longEnglish = u"Nothing here yet: add the first entry with the button above, or change the "
                                u"search and the filters that hide the others"_s;
    const QString longFrench = u"Aucun technicien ne correspond à votre recherche : essayez un autre nom ou "
                               u"effacez les filtres"_s;
    for (const int width : {290, 900}) {
        const QByteArray size = width < 400 ? "narrow" : "wide";
        // The tag is copied by newRow, so the temporary byte array may disappear at the end of the
        // statement.
        QTest::newRow(QByteArray("en " + size).constData())
            << u"en-GB"_s << width << u"No results for this search"_s;
        QTest::newRow(QByteArray("fr " + size).constData())
            << u"fr-FR"_s << width << u"Aucun résultat pour cette recherche"_s;
        QTest::newRow(QByteArray("en long, " + size).constData()) << u"en-GB"_s << width << longEnglish;
        QTest::newRow(QByteArray("fr long, " + size).constData()) << u"fr-FR"_s << width << longFrench;
    }
}

void TestWidgetsUi::emptyState() {
    QFETCH(QString, language);
    QFETCH(int, areaWidth);
    QFETCH(QString, text);

    Localization::instance()->setPreferredLanguages({language});
    // The strip above the empty state keeps its area from starting at the top of the column, so
    // centring in the column instead of in the area would be noticed.
    QVERIFY(showWindow(QByteArray(R"(
        ColumnLayout {
            width: %1
            height: 500
            Rectangle { Layout.fillWidth: true; implicitHeight: 40 }
            EmptyState {
                objectName: "state"
                Layout.fillWidth: true
                Layout.fillHeight: true
                iconSource: "qrc:/ZelkFleet/assets/icons/search.svg"
                textObjectName: "stateText"
            }
        }
    )")
                           .replace("%1", QByteArray::number(areaWidth))));
    QQuickItem *state = find("state");
    QQuickItem *label = find("stateText");
    QQuickItem *icon = find("emptyStateIcon");
    QVERIFY(state && label && icon);
    // Set as a property rather than written into the QML source, where the text would need
    // escaping.
    state->setProperty("text", text);
    QVERIFY(QQuickTest::qWaitForPolish(m_ui.window()));
    QCOMPARE(label->property("textFormat").toInt(), int(Qt::PlainText));
    // The area itself must have the full width; otherwise the checks below would find the text
    // centred in the wrong space.
    QCOMPARE(state->width(), qreal(areaWidth));

    // Centred in the area, the icon above the text, both inside it.
    const QRectF area = state->mapRectToScene(QRectF(0, 0, state->width(), state->height()));
    const QRectF shown = label->mapRectToScene(QRectF(0, 0, label->width(), label->height()));
    const QRectF drawn = icon->mapRectToScene(QRectF(0, 0, icon->width(), icon->height()));
    QVERIFY2(
        qAbs(shown.center().x() - area.center().x()) < 1.5,
        qPrintable(QString::number(shown.center().x()) + u" in "_s + QString::number(area.center().x())));
    QVERIFY(qAbs(drawn.center().x() - area.center().x()) < 1.5);
    QVERIFY(drawn.bottom() <= shown.top());
    // Icon and text are centred as one block: the middle between the icon's top and the text's
    // bottom is compared, not either item alone.
    QVERIFY(qAbs((drawn.top() + shown.bottom()) / 2 - area.center().y()) < 1.5);
    QVERIFY(shown.left() >= area.left() && shown.right() <= area.right());
    // A text can paint beyond its item when a word does not fit, so the painted width is checked
    // besides the item's own edges.
    QVERIFY(label->property("contentWidth").toReal() <= label->width() + 0.5);

    // One line when the text fits in the room it may take; otherwise several, each word whole.
    const QFontMetricsF metrics(label->property("font").value<QFont>());
    // The text may take the area less 32, but no more than 480: 258 in the area of 290, and 480 in
    // that of 900, where 868 would be free.
    const qreal room = std::min<qreal>(480, areaWidth - 32);
    const int lines = label->property("lineCount").toInt();
    // Measured with the label's own font, so the expected branch follows whatever font is
    // installed.
    if (metrics.horizontalAdvance(text) <= room) {
        QCOMPARE(lines, 1);
    } else {
        QVERIFY(lines > 1);
        // This mode breaks only between words. A word wider than the label would then stick out
        // instead of being split, which is why each one is measured next.
        QCOMPARE(label->property("wrapMode").toInt(), int(QTextOption::WordWrap));
        for (const QString &word : text.split(u' '))
            QVERIFY2(metrics.horizontalAdvance(word) <= label->width(), qPrintable(word));
        // Wider than a word or two: not squeezed into a narrow column.
        QVERIFY(label->width() >= room - metrics.horizontalAdvance(u"mmmmmmmmmmmm"_s));
    }
}

// The picker's days stand under their own weekday's heading (the week starts on Monday in both
// languages), the cells before the 1st left empty and inert, in months that start on different
// weekdays.
void TestWidgetsUi::datePickerDaysUnderTheirWeekday_data() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<QDate>("month");

    for (const QString &language : {u"en-GB"_s, u"fr-FR"_s}) {
        // The starting days give different numbers of empty cells before the 1st: none for Monday,
        // six for Sunday, one for Tuesday, five for Saturday and three for Thursday.
        const std::pair<const char *, QDate> months[] = {
            {"September 2025, from a Monday", QDate(2025, 9, 1)},
            {"June 2025, from a Sunday", QDate(2025, 6, 1)},
            {"December 2026, from a Tuesday", QDate(2026, 12, 1)},
            {"February 2025, from a Saturday", QDate(2025, 2, 1)},
            {"February 2024, leap, from a Thursday", QDate(2024, 2, 1)},
        };
        for (const auto &[name, first] : months)
            QTest::newRow(QByteArray(language.toLatin1() + ' ' + name).constData()) << language << first;
    }
}

void TestWidgetsUi::datePickerDaysUnderTheirWeekday() {
    QFETCH(QString, language);
    QFETCH(QDate, month);

    Localization::instance()->setPreferredLanguages({language});
    QVERIFY(showWindow(R"(
        DatePickerDialog { objectName: "picker" }
    )"));
    auto *picker = find<QObject>("picker");
    QVERIFY(picker);
    // The 15th of the month, which no click below aims at. A date that stays there proves that a
    // click did nothing, and a change to the 1st that one did.
    const QString chosen = month.addDays(14).toString(Qt::ISODate);
    // Parameters of a QML function without declared types are QVariants, and the call is matched
    // on them, so even the strings are passed that way. The two fixed dates enclose every month of
    // the table.
    QMetaObject::invokeMethod(picker, "openAt", Q_ARG(QVariant, chosen), Q_ARG(QVariant, u"2020-01-01"_s),
                              Q_ARG(QVariant, u"2030-12-31"_s));
    QTRY_VERIFY(picker->property("opened").toBool());
    QVERIFY(QQuickTest::qWaitForPolish(m_ui.window()));

    // Middles are compared, so a heading and a day cell need not have the same width.
    const auto centreX = [](QQuickItem *item) { return item->mapToScene(QPointF(item->width() / 2, 0)).x(); };
    const auto dayCell = [this](const QDate &date) {
        return m_ui.find(u"day_"_s + date.toString(Qt::ISODate));
    };
    // The heading of a weekday (QDate's 1 for Monday ... 7 for Sunday).
    const auto header = [this](int dayOfWeek) {
        // Headings are numbered from 0 for Sunday, so the remainder turns QDate's 7 into 0 and
        // leaves 1 to 6 as they are.
        return m_ui.find(u"weekdayHeader_"_s + QString::number(dayOfWeek % 7));
    };
    // Monday heads the first column.
    for (int day = 1; day <= 7; ++day)
        QVERIFY(header(day));
    for (int day = 2; day <= 7; ++day)
        QVERIFY(centreX(header(day)) > centreX(header(1)));
    // The first, a middle and the last day of the month, each under its weekday.
    for (const QDate &date : {month, month.addDays(9), month.addDays(month.daysInMonth() - 1)}) {
        // For June 2025 these are the 1st, a Sunday, the 10th, a Tuesday, and the 30th, a Monday:
        // an offset that is wrong by one day shows in each.
        QQuickItem *cell = dayCell(date);
        QVERIFY2(cell, qPrintable(date.toString(Qt::ISODate)));
        QVERIFY2(qAbs(centreX(cell) - centreX(header(date.dayOfWeek()))) < 2,
                 qPrintable(date.toString(Qt::ISODate) + u" at "_s + QString::number(centreX(cell)) +
                            u", its weekday at "_s + QString::number(centreX(header(date.dayOfWeek())))));
    }

    // Before the 1st, in its row: one empty cell per weekday before it, which nothing can pick.
    QQuickItem *first = dayCell(month);
    QList<QQuickItem *> before;
    for (QQuickItem *cell : first->parentItem()->childItems()) {
        // The filler cells carry one common name, so they are told apart by position: the same row
        // as the 1st and to its left. Those after the end of the month are left out.
        if (cell->objectName() == u"outsideDay" && qAbs(cell->y() - first->y()) < 1 && cell->x() < first->x())
            before << cell;
    }
    // QDate counts Monday as 1, so a month that starts on a Monday has no such cell and one that
    // starts on a Sunday has 7 - 1 = 6.
    QCOMPARE(before.size(), month.dayOfWeek() - 1);
    for (QQuickItem *cell : before) {
        // Only the number is hidden. The cell itself is visible and has a size, as click requires,
        // so the click does land on it.
        QVERIFY(!cell->findChild<QQuickItem *>(u"dayNumber"_s)->isVisible());
        click(cell);
        QCOMPARE(picker->property("chosenDate").toString(), chosen);
    }
    // A day of the month is picked by a click.
    click(first);
    // This also gives the checks above their meaning: the same kind of click does change the date
    // when it lands on a real day.
    QCOMPARE(picker->property("chosenDate").toString(), month.toString(Qt::ISODate));
}

// Generates the main function, which calls initMain before it creates the application. The moc
// file is included below because the Q_OBJECT class is defined in this source and not in a header.
QTEST_MAIN(TestWidgetsUi)
#include "tst_widgets_ui.moc"
