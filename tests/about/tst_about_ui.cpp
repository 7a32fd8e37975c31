// The About pages driven on a display: the app's AboutContent inside a window (Copy with its
// snackbar, Send, the menu button, layout, both languages) and the "/about" route's AboutScreen.

#include "core/theme/app_theme.h"
#include "l10n/localization.h"
#include "theme/theme.h"
#include "ui_fixture.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// The expected address is set by the build through a macro, which must be a string literal. The
// clipboard, the mailto link and the label are all compared with this one value.
const QString contactAddress = QStringLiteral(ZELK_TEST_CONTACT_EMAIL);

// A window around the app's AboutContent; %1 is the sidebar flag, %2 the show-menu action.
// menuCalls counts the calls of the action.
const char *const contentWindow = R"(
import QtQuick
import QtQuick.Controls
import ZelkFleet

ApplicationWindow {
    id: root
    property int menuCalls: 0
    width: %3
    height: 720
    visible: true
    // The page's background, as the app's window paints it.
    color: Theme.current.colors.surface
    AboutContent {
        objectName: "about"
        anchors.fill: parent
        sidebarVisible: %1
        showMenuAction: %2
    }
    // The window's one snackbar, as in the app.
    Snackbar {
        objectName: "aboutSnackbar"
    }
}
)";

// The page loaded the way the workspace shell loads a content screen: by its resource path,
// with the shell's initial properties, its sidebar flag set afterwards.
const char *const workspaceWindow = R"(
import QtQuick
import QtQuick.Controls

ApplicationWindow {
    id: root
    property int menuCalls: 0
    property bool sidebarVisible: true
    width: 900
    height: 720
    visible: true
    Loader {
        objectName: "loader"
        anchors.fill: parent
        Component.onCompleted: setSource("qrc:/ZelkFleet/features/settings/screens/AboutContent.qml", {
            "objectName": "screen_8_0",
            "navigation": null,
            "showMenuAction": () => root.menuCalls++
        })
        onLoaded: item.sidebarVisible = Qt.binding(() => root.sidebarVisible)
    }
}
)";

// Neither the sidebar flag nor a menu action is given here, so the test sees what AboutScreen
// hands to its content by itself.
const char *const screenWindow = R"(
import QtQuick
import QtQuick.Controls
import ZelkFleet

ApplicationWindow {
    width: 900
    height: 720
    visible: true
    AboutScreen {
        objectName: "screen"
        anchors.fill: parent
    }
}
)";

// Stands in for the mail program. QDesktopServices calls the handler's slot by its name, so the
// class needs Q_OBJECT and the slot must stay in step with the "open" passed to setUrlHandler().
class UrlRecorder : public QObject {
    Q_OBJECT

public:
    // In the order of opening, repeats included, so the size also tells how often a link was
    // opened.
    QList<QUrl> urls;

public Q_SLOTS:
    void open(const QUrl &url) { urls.append(url); }
};

// Both strings are pasted in as QML source, not as string values: u"null"_s becomes the literal
// null, and u"42"_s the number 42. An action may therefore use ids of the window, such as
// root.menuCalls.
QByteArray contentQml(const QString &sidebarVisible, const QString &action, int width = 900) {
    // One arg() call with three strings replaces all the markers in a single pass, so a "%"
    // sequence inside an inserted action is not taken for a marker. The numbers, not the
    // positions, decide: width is %3 although it comes first in the template.
    return QString::fromLatin1(contentWindow).arg(sidebarVisible, action, QString::number(width)).toUtf8();
}

// A null object gives "<missing>", so a comparison fails with a readable message instead of a
// crash.
QString text(const QObject *object) {
    return object ? object->property("text").toString() : u"<missing>"_s;
}

// The tooltip text of an icon button.
QString toolTip(QObject *item) {
    return item ? item->property("toolTip").toString() : u"<missing>"_s;
}

// isVisible() already takes hidden parents into account; the size check also rules out an item
// squeezed to nothing. Null counts as not shown, so a test that expects a hidden item must first
// check that the item exists, or a wrong name would pass. Opacity is not looked at.
bool isShown(QQuickItem *item) {
    return item && item->isVisible() && item->width() > 0 && item->height() > 0;
}

} // namespace

// Each test shows a window of its own through the shared fixture, finds items by name and then
// drives them with clicks or property changes. Qt Test calls init() and cleanup() around every
// data row, not just once per test function.
class TestAboutUi : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void copyPutsAddressOnClipboardAndShowsSnackbar();
    void copyTwiceShowsSnackbarTwice();
    void sendOpensMailtoAndShowsNothing();

    // Qt Test pairs the two by name: menuButton() runs once for each row that menuButton_data()
    // adds, so the _data suffix must stay.
    void menuButton_data();
    void menuButton();
    void menuButtonFollowsSidebarFlag();
    void loadsAsWorkspaceContent();
    void standaloneScreenNeverShowsMenu();

    void texts_data();
    void texts();

    void layout_data();
    void layout();

    void followsTheThemeInEachLook();

private:
    // Shows the window that qml makes; whether it showed.
    bool show(const QByteArray &qml) { return m_ui.show(qml) != nullptr; }
    // The first object of the window with that name, shown or not.
    template <typename T = QQuickItem> T *find(const char *name) const {
        // The result may be null, which the callers have to check. The snackbar is asked for as a
        // plain QObject, since the tests use only its properties and signals.
        return m_ui.findObject<T>(QString::fromLatin1(name));
    }
    // A left click in the middle of the item, as the user would do it.
    void click(QQuickItem *item) { m_ui.clickItem(item); }
    QQuickWindow *window() const { return m_ui.window(); }

    // Shared by all the tests: started once in initTestCase() and finished in cleanupTestCase(),
    // with beginTest() and endTest() around each run in between.
    UiFixture m_ui;
};

void TestAboutUi::initTestCase() {
    // When this fails, Qt Test runs none of the test functions, so they can rely on a started
    // fixture.
    QVERIFY(m_ui.start());
}

void TestAboutUi::init() {
    // The real pages load and run without a single QML warning.
    m_ui.beginTest();
}

void TestAboutUi::cleanup() {
    // Runs after a failed test too, so endTest() is reached even when a QVERIFY has left the test
    // early.
    m_ui.endTest();
}

void TestAboutUi::cleanupTestCase() {
    m_ui.finish();
}

void TestAboutUi::copyPutsAddressOnClipboardAndShowsSnackbar() {
    QVERIFY(show(contentQml(u"true"_s, u"null"_s)));
    // Other text goes in first, so an address left over from an earlier test cannot make the check
    // below pass.
    QGuiApplication::clipboard()->setText(u"something else"_s);
    auto *copy = find("copyEmailButton");
    auto *snackbar = find<QObject>("aboutSnackbar");
    QVERIFY(copy && snackbar);
    QVERIFY(!snackbar->property("visible").toBool());

    // Started before the click, so the measured time covers the whole showing, fades included. It
    // can only prove a lower bound; the upper one is the timeout of the wait below.
    QElapsedTimer clock;
    clock.start();
    click(copy);

    // Compared without waiting: the address must be there as soon as the click has been handled.
    // The snackbar may take some turns of the event loop, so it is polled.
    QCOMPARE(QGuiApplication::clipboard()->text(), contactAddress);
    QTRY_VERIFY(snackbar->property("opened").toBool());
    auto *label = find("snackbarText");
    QVERIFY(label);
    QCOMPARE(text(label), u"Email copied"_s);
    QVERIFY(isShown(label));
    // The message must be drawn inside this window, not in a separate one.
    QCOMPARE(label->window(), window());

    // Shown for 2 seconds, then gone.
    QTRY_VERIFY_WITH_TIMEOUT(!snackbar->property("visible").toBool(), 6000);
    // Allows 50 ms less than the 2 seconds for timer inaccuracy.
    QVERIFY2(clock.elapsed() >= 1950, qPrintable(QString::number(clock.elapsed())));
}

void TestAboutUi::copyTwiceShowsSnackbarTwice() {
    QVERIFY(show(contentQml(u"true"_s, u"null"_s)));
    auto *copy = find("copyEmailButton");
    auto *snackbar = find<QObject>("aboutSnackbar");
    QVERIFY(copy && snackbar);
    // The string form of the signals is needed because the snackbar is known here only as a
    // QObject, without a C++ class to name them by.
    QSignalSpy opened(snackbar, SIGNAL(opened()));
    QSignalSpy closed(snackbar, SIGNAL(closed()));

    click(copy);
    // The second click has to fall on a snackbar that is already open; otherwise the test would
    // not show a replacement.
    QTRY_COMPARE(opened.count(), 1);
    // The second copy shows it anew at once, in place of the first: it fades in again.
    click(copy);
    // A passing state, caught by polling: the opacity drops below 1 only if the snackbar starts
    // anew rather than just staying up with the same text.
    QTRY_VERIFY(snackbar->property("opacity").toReal() < 1);
    QTRY_COMPARE(opened.count(), 2);
    QVERIFY(snackbar->property("visible").toBool());
    // Then it closes once, after the second one's time.
    QTRY_COMPARE_WITH_TIMEOUT(closed.count(), 1, 10000);
    // Gives a stray second closing, such as one from the first message's timer, time to arrive
    // before the counts are checked again.
    QTest::qWait(300);
    QCOMPARE(closed.count(), 1);
    QCOMPARE(opened.count(), 2);
    QCOMPARE(QGuiApplication::clipboard()->text(), contactAddress);
}

void TestAboutUi::sendOpensMailtoAndShowsNothing() {
    QVERIFY(show(contentQml(u"true"_s, u"null"_s)));
    UrlRecorder launcher;
    // The handler holds for the whole process and keeps the mail program from starting during the
    // test.
    QDesktopServices::setUrlHandler(u"mailto"_s, &launcher, "open");
    // Declared after launcher and so destroyed before it: the handler is gone before its object,
    // also when a failed check returns early.
    const auto restore = qScopeGuard([] { QDesktopServices::unsetUrlHandler(u"mailto"_s); });
    auto *send = find("sendEmailButton");
    auto *snackbar = find<QObject>("aboutSnackbar");
    QVERIFY(send && snackbar);
    QSignalSpy opened(snackbar, SIGNAL(opened()));

    click(send);
    // Must come before constFirst(), which needs a list that is not empty.
    QCOMPARE(launcher.urls.size(), 1);
    // The encoded form is compared, so the space in the subject has to be written as %20.
    QCOMPARE(launcher.urls.constFirst().toEncoded(),
             "mailto:" + contactAddress.toUtf8() + "?subject=Zelk%20Fleet");
    // An absence cannot be polled for, so a late snackbar gets 300 ms to appear before the count
    // is read.
    QTest::qWait(300);
    QCOMPARE(opened.count(), 0);
}

// The rows cross the sidebar flag with the kinds of action. The button is expected only with the
// sidebar hidden and a callable action, which holds for two of the six rows.
void TestAboutUi::menuButton_data() {
    QTest::addColumn<QString>("sidebarVisible");
    QTest::addColumn<QString>("action");
    QTest::addColumn<bool>("shown");

    QTest::newRow("sidebar shown, action") << u"true"_s << u"function() { root.menuCalls++ }"_s << false;
    QTest::newRow("sidebar shown, no action") << u"true"_s << u"null"_s << false;
    QTest::newRow("sidebar hidden, no action") << u"false"_s << u"null"_s << false;
    QTest::newRow("sidebar hidden, function") << u"false"_s << u"function() { root.menuCalls++ }"_s << true;
    QTest::newRow("sidebar hidden, arrow function") << u"false"_s << u"() => root.menuCalls++"_s << true;
    // A value that is neither null nor callable must not bring up a button that could do nothing.
    QTest::newRow("sidebar hidden, not a function") << u"false"_s << u"42"_s << false;
}

void TestAboutUi::menuButton() {
    QFETCH(QString, sidebarVisible);
    QFETCH(QString, action);
    QFETCH(bool, shown);

    QVERIFY(show(contentQml(sidebarVisible, action)));
    auto *button = find("showMenuButton");
    QVERIFY(button);
    QCOMPARE(isShown(button), shown);
    // The hidden rows end here, as there is no button to point at or click.
    if (!shown)
        return;

    QCOMPARE(toolTip(button), u"Show menu"_s);
    // The button comes before the title in the header row.
    auto *title = find("aboutTitle");
    QVERIFY(title);
    // mapToScene({}) maps an item's own top left corner, so the two positions compare although the
    // items may have different parents.
    QVERIFY(button->mapToScene({}).x() < title->mapToScene({}).x());

    // The exact counts 1 and 2 show that one click makes one call; menuCalls sits on the window
    // itself, which is the root object of the QML.
    click(button);
    QTRY_COMPARE(window()->property("menuCalls").toInt(), 1);
    click(button);
    QTRY_COMPARE(window()->property("menuCalls").toInt(), 2);
}

void TestAboutUi::menuButtonFollowsSidebarFlag() {
    QVERIFY(show(contentQml(u"true"_s, u"function() { root.menuCalls++ }"_s)));
    auto *about = find("about");
    auto *button = find("showMenuButton");
    QVERIFY(about && button);
    QVERIFY(!isShown(button));
    // Changed on the page while it is on screen, there and back, to show that the button follows
    // the flag and is not fixed at loading. The layout may settle later, hence the polling.
    about->setProperty("sidebarVisible", false);
    QTRY_VERIFY(isShown(button));
    about->setProperty("sidebarVisible", true);
    QTRY_VERIFY(!isShown(button));
}

void TestAboutUi::loadsAsWorkspaceContent() {
    QVERIFY(show(QByteArray(workspaceWindow)));
    auto *loader = find("loader");
    QVERIFY(loader);
    QTRY_COMPARE(loader->property("status").toInt(), 1); // Loader.Ready
    // The page has this name only if the initial properties given to setSource() were applied.
    QVERIFY(find("screen_8_0"));
    auto *button = find("showMenuButton");
    QVERIFY(button);
    QVERIFY(!isShown(button));

    // Set on the window, not on the page: the change has to travel through the binding made in
    // onLoaded.
    window()->setProperty("sidebarVisible", false);
    QTRY_VERIFY(isShown(button));
    click(button);
    QTRY_COMPARE(window()->property("menuCalls").toInt(), 1);
    QCOMPARE(text(find("appNameLabel")), u"Zelk Fleet"_s);
}

void TestAboutUi::standaloneScreenNeverShowsMenu() {
    QVERIFY(show(QByteArray(screenWindow)));
    auto *content = find("aboutContent");
    auto *button = find("showMenuButton");
    QVERIFY(content && button);
    QCOMPARE(content->property("sidebarVisible").toBool(), true);
    // An unset action may arrive as an invalid QVariant or as a null one, and both mean that there
    // is none.
    QVERIFY(!content->property("showMenuAction").isValid() || content->property("showMenuAction").isNull());
    QVERIFY(!isShown(button));
    QCOMPARE(text(find("aboutTitle")), u"About"_s);
    QCOMPARE(text(find("appNameLabel")), u"Zelk Fleet"_s);
    QCOMPARE(text(find("contactEmailLabel")), contactAddress);
}

// Separate languages for loading and showing let one test cover both a fresh start and a switch.
// The expected texts are read by position, so both lists must keep the order given at the column.
void TestAboutUi::texts_data() {
    QTest::addColumn<QString>("loadIn");
    QTest::addColumn<QString>("showIn");
    QTest::addColumn<QStringList>("expected"); // title, copy, send, tagline, description, menu, copied

    const QStringList english{u"About"_s,
                              u"Copy"_s,
                              u"Send"_s,
                              u"Machine Fleet Management"_s,
                              u"Desktop application for managing clients, machines and locations."_s,
                              u"Show menu"_s,
                              u"Email copied"_s};
    const QStringList french{u"À propos"_s,
                             u"Copier"_s,
                             u"Envoyer"_s,
                             u"Gestion du Parc Machines"_s,
                             u"Application desktop pour la gestion des clients, machines et emplacements."_s,
                             u"Afficher le menu"_s,
                             u"Email copié"_s};
    QTest::newRow("English") << u"en-US"_s << u"en-US"_s << english;
    QTest::newRow("French") << u"fr-FR"_s << u"fr-FR"_s << french;
    QTest::newRow("switched to French while shown") << u"en-US"_s << u"fr-FR"_s << french;
    // The regional variants fr-CA and en-GB must lead to the same French and English texts as
    // fr-FR and en-US.
    QTest::newRow("switched to English while shown") << u"fr-CA"_s << u"en-GB"_s << english;
}

void TestAboutUi::texts() {
    QFETCH(QString, loadIn);
    QFETCH(QString, showIn);
    QFETCH(QStringList, expected);

    Localization::instance()->setPreferredLanguages({loadIn});
    // The sidebar is hidden and an action given so that the menu button is on the page and its
    // tooltip can be checked.
    QVERIFY(show(contentQml(u"false"_s, u"function() {}"_s)));
    // Changes the language under the finished page in the last two rows; in the first two it sets
    // the same one again.
    Localization::instance()->setPreferredLanguages({showIn});

    // Only the title is waited for; once it has changed, the other texts must have changed with
    // it.
    QTRY_COMPARE(text(find("aboutTitle")), expected.at(0));
    QCOMPARE(text(find("copyEmailButton")), expected.at(1));
    QCOMPARE(text(find("sendEmailButton")), expected.at(2));
    QCOMPARE(text(find("taglineLabel")), expected.at(3));
    QCOMPARE(text(find("descriptionLabel")), expected.at(4));
    QCOMPARE(toolTip(find("showMenuButton")), expected.at(5));
    // The same in both languages.
    QCOMPARE(text(find("appNameLabel")), u"Zelk Fleet"_s);
    QCOMPARE(text(find("contactEmailLabel")), contactAddress);

    // The snackbar's message is made after the switch, so it must come in the new language as
    // well.
    click(find("copyEmailButton"));
    auto *label = find("snackbarText");
    QVERIFY(label);
    QTRY_VERIFY(isShown(label));
    QCOMPARE(text(label), expected.at(6));
}

void TestAboutUi::layout_data() {
    QTest::addColumn<int>("windowWidth");
    QTest::addColumn<int>("cardWidth");
    QTest::newRow("wide window: at most 600") << 1200 << 600;
    // The narrow case gives 500 - 48 = 452, which leaves 24 on each side of the centred card.
    QTest::newRow("narrow window: fills the width") << 500 << 500 - 48;
}

void TestAboutUi::layout() {
    QFETCH(int, windowWidth);
    QFETCH(int, cardWidth);

    QVERIFY(show(contentQml(u"true"_s, u"null"_s, windowWidth)));
    // A display may refuse a requested size, and the expected widths below hold only for this one.
    QCOMPARE(window()->width(), windowWidth);

    auto *header = find("aboutHeader");
    QVERIFY(header);
    QVERIFY(header->height() >= 48);

    for (const char *name : {"productCard", "contactCard"}) {
        auto *card = find(name);
        QVERIFY2(card, name);
        // Rounded, as a layout may give fractions of a pixel.
        QCOMPARE(qRound(card->width()), cardWidth);
        // The middle of the card in window coordinates. In the wide case it must be 600 give or
        // take 1, so the card runs from about 300 to 900.
        const qreal centre = card->mapToScene({card->width() / 2, 0}).x();
        QVERIFY2(qAbs(centre - windowWidth / 2.0) <= 1.0, qPrintable(QString::number(centre)));
        // The cards start below the header and do not slide under it.
        QVERIFY(card->mapToScene({}).y() >= header->height());
    }

    auto *qrCode = find("qrCodeImage");
    QVERIFY(qrCode);
    // The image may load later than the page, and its sizes mean something only once it is ready.
    QTRY_COMPARE(qrCode->property("status").toInt(), 1); // Image.Ready
    QVERIFY(qrCode->width() > 0);
    QCOMPARE(qrCode->width(), qrCode->height());
    // The source is checked as well as the item: a square item could still show a stretched code
    // that was not square.
    const QSize source = qrCode->property("sourceSize").toSize();
    QVERIFY(!source.isEmpty());
    QCOMPARE(source.width(), source.height());

    auto *icon = find("productIcon");
    QVERIFY(icon);
    QTRY_COMPARE(icon->property("status").toInt(), 1);
    QVERIFY(icon->width() >= 48);
}

// In each look (light and dark, English and French, the system's scheme switched through the
// desktop portal): the cards, buttons, icon and texts in the theme's colours, every text
// readable on its card and whole; photographed into <build>/screenshots/about-<theme>-<locale>.png.
void TestAboutUi::followsTheThemeInEachLook() {
    // A failed check inside the lambda returns from the lambda alone, so the result of
    // forEachLook() has to be checked here too.
    QVERIFY(m_ui.forEachLook([&](bool dark, const QString &) {
        const ThemeData theme = dark ? AppTheme::darkTheme() : AppTheme::lightTheme();
        // Confirms that the switch reached the app first; otherwise each colour below would be
        // compared with the wrong theme.
        QVERIFY(Theme::instance()->current() == theme);
        QVERIFY(show(contentQml(u"true"_s, u"null"_s)));

        // The cards of the kit, on the theme's card colour, with its radius.
        for (const char *name : {"productCard", "contactCard"}) {
            auto *background = find(name)->property("background").value<QQuickItem *>();
            QVERIFY2(background, name);
            QCOMPARE(background->property("color").value<QColor>(), theme.colors.surfaceContainerLow);
            QCOMPARE(background->property("radius").toDouble(), theme.cardRadius);
        }
        // Copy and Send: the kit's buttons, labels as written.
        for (const char *name : {"copyEmailButton", "sendEmailButton"}) {
            auto *button = find(name);
            QVERIFY2(button, name);
            // A font can turn letters into capitals while the text property still reads as
            // written, so the font itself is checked.
            QCOMPARE(button->property("font").value<QFont>().capitalization(), QFont::MixedCase);
            QCOMPARE(button->property("background").value<QQuickItem *>()->property("radius").toDouble(),
                     theme.buttonRadius);
        }

        // The e-mail icon in the theme's colour, never black on the dark card: drawn, it stands
        // out from the card.
        auto *icon = find("contactEmailIcon");
        QVERIFY(icon);
        // The property tells only what colour was asked for; the pixels counted below tell what
        // was drawn.
        QCOMPARE(icon->property("color").value<QColor>(), theme.colors.onSurfaceVariant);
        QTRY_COMPARE(icon->property("status").toInt(), 1); // Image.Ready
        QVERIFY(QQuickTest::qWaitForPolish(window()));
        QTest::qWait(400); // the page's transitions settle
        const QImage shot = window()->grabWindow();
        // Widened to whole pixels around the icon. Scene coordinates serve directly as positions
        // in the shot, which fits a device pixel ratio of 1.
        const QRect rect = icon->mapRectToScene(QRectF(0, 0, icon->width(), icon->height())).toAlignedRect();
        const QColor card = theme.colors.surfaceContainerLow;
        int strokes = 0;
        int black = 0;
        for (int y = rect.top(); y <= rect.bottom(); ++y) {
            for (int x = rect.left(); x <= rect.right(); ++x) {
                const QColor pixel = shot.pixelColor(x, y);
                const QColor expected = theme.colors.onSurfaceVariant;
                // Each channel may differ by up to 7, so 200 matches 193 to 207. Smoothed edges,
                // which blend into the card, mostly fall outside and are not counted.
                if (qAbs(pixel.red() - expected.red()) < 8 && qAbs(pixel.green() - expected.green()) < 8 &&
                    qAbs(pixel.blue() - expected.blue()) < 8)
                    ++strokes;
                // Counted only where the card is dark itself; on a light card the count stays 0
                // and the check below passes by design.
                if (pixel.lightness() < 20 && card.lightness() < 60)
                    ++black;
            }
        }
        // Needs at least 21 matching pixels, so a few chance hits do not pass for a drawn icon.
        QVERIFY2(strokes > 20, qPrintable(QString::number(strokes)));
        QCOMPARE(black, 0);
        // The title and the product's texts in the theme's colours too.
        QCOMPARE(find("aboutTitle")->property("color").value<QColor>(), theme.colors.onSurface);
        QCOMPARE(find("appNameLabel")->property("color").value<QColor>(), theme.colors.onSurface);
        QCOMPARE(find("taglineLabel")->property("color").value<QColor>(), theme.colors.onSurfaceVariant);
        // Every text of the cards readable on its card; every text of the page whole.
        for (const char *name : {"appNameLabel", "taglineLabel", "descriptionLabel", "contactEmailLabel"}) {
            // The colours come from the properties, not from the shot, where smoothing would blur
            // them.
            const QColor color = find(name)->property("color").value<QColor>();
            QVERIFY2(Ui::contrast(color, card) >= 4.5,
                     qPrintable(QString::fromLatin1(name) + u' ' + color.name()));
        }
        // Lists the texts that do not fit, so a failure names them one to a line.
        const QStringList cut = Ui::cutTexts(window());
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(u'\n')));
        // Saves the same picture that the pixels were counted in, not a newer one.
        QVERIFY(m_ui.shoot(shot, u"about"_s));
    }));
}

// Creates the application object that the windows and the clipboard need before the tests run. The
// moc file is included afterwards because the Q_OBJECT classes are defined in this source file and
// not in a header.
QTEST_MAIN(TestAboutUi)
#include "tst_about_ui.moc"
