// The About pages driven on a display: the app's AboutContent inside a window (Copy with its
// snackbar, Send, the menu button, layout, both languages) and the "/about" route's AboutScreen.

#include "core/theme/app_theme.h"
#include "l10n/localization.h"
#include "theme/theme.h"
#include "widgets/snackbar_queue.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QtPlugin>
#include <QtQml/qqmlextensionplugin.h>
#include <QtTest>

#include <memory>

Q_IMPORT_QML_PLUGIN(ZelkFleetPlugin)
Q_IMPORT_QML_PLUGIN(ZelkSharedPlugin)

using namespace Qt::StringLiterals;

namespace {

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

class UrlRecorder : public QObject {
    Q_OBJECT

public:
    QList<QUrl> urls;

public Q_SLOTS:
    void open(const QUrl &url) { urls.append(url); }
};

// One loaded window and the objects of the page in it.
class Page {
public:
    bool load(const QByteArray &qml) {
        engine = std::make_unique<QQmlApplicationEngine>();
        engine->addImportPath(u"qrc:/"_s);
        engine->loadData(qml);
        if (engine->rootObjects().isEmpty())
            return false;
        window = qobject_cast<QQuickWindow *>(engine->rootObjects().constFirst());
        return window && QTest::qWaitForWindowExposed(window);
    }

    template <typename T = QQuickItem> T *find(const char *name) const {
        return window ? window->findChild<T *>(QString::fromLatin1(name)) : nullptr;
    }

    // A left click in the middle of the item, as the user would do it.
    static void click(QQuickItem *item) {
        const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
        QTest::mouseClick(item->window(), Qt::LeftButton, Qt::NoModifier, centre.toPoint());
    }

    std::unique_ptr<QQmlApplicationEngine> engine;
    QQuickWindow *window = nullptr;
};

QByteArray contentQml(const QString &sidebarVisible, const QString &action, int width = 900) {
    return QString::fromLatin1(contentWindow).arg(sidebarVisible, action, QString::number(width)).toUtf8();
}

QString text(const QObject *object) {
    return object ? object->property("text").toString() : u"<missing>"_s;
}

// The tooltip text of an icon button.
QString toolTip(QObject *item) {
    return item ? item->property("toolTip").toString() : u"<missing>"_s;
}

bool isShown(QQuickItem *item) {
    return item && item->isVisible() && item->width() > 0 && item->height() > 0;
}

} // namespace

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

    void menuButton_data();
    void menuButton();
    void menuButtonFollowsSidebarFlag();
    void loadsAsWorkspaceContent();
    void standaloneScreenNeverShowsMenu();

    void texts_data();
    void texts();

    void layout_data();
    void layout();

    void followsTheTheme_data();
    void followsTheTheme();
};

void TestAboutUi::initTestCase() {
    QQuickStyle::setStyle(u"Material"_s);
    // As the app does before its first window: the controls draw with the app's theme.
    AppTheme::instance();
}

void TestAboutUi::init() {
    // The real pages load and run without a single QML warning.
    QTest::failOnWarning(QRegularExpression(u".*"_s));
    Localization::instance()->setPreferredLanguages({u"en-US"_s});
    SnackbarQueue::instance()->clear();
}

void TestAboutUi::cleanup() {
    Theme::instance()->setCurrent(AppTheme::instance()->current());
}

void TestAboutUi::cleanupTestCase() {
    Localization::instance()->setPreferredLanguages(Localization::systemLanguages());
}

void TestAboutUi::copyPutsAddressOnClipboardAndShowsSnackbar() {
    Page page;
    QVERIFY(page.load(contentQml(u"true"_s, u"null"_s)));
    QGuiApplication::clipboard()->setText(u"something else"_s);
    auto *copy = page.find("copyEmailButton");
    auto *snackbar = page.find<QObject>("aboutSnackbar");
    QVERIFY(copy && snackbar);
    QVERIFY(!snackbar->property("visible").toBool());

    QElapsedTimer clock;
    clock.start();
    Page::click(copy);

    QCOMPARE(QGuiApplication::clipboard()->text(), contactAddress);
    QTRY_VERIFY(snackbar->property("opened").toBool());
    auto *label = page.find("snackbarText");
    QVERIFY(label);
    QCOMPARE(text(label), u"Email copied"_s);
    QVERIFY(isShown(label));
    QCOMPARE(label->window(), page.window);

    // Shown for 2 seconds, then gone.
    QTRY_VERIFY_WITH_TIMEOUT(!snackbar->property("visible").toBool(), 6000);
    QVERIFY2(clock.elapsed() >= 1950, qPrintable(QString::number(clock.elapsed())));
}

void TestAboutUi::copyTwiceShowsSnackbarTwice() {
    Page page;
    QVERIFY(page.load(contentQml(u"true"_s, u"null"_s)));
    auto *copy = page.find("copyEmailButton");
    auto *snackbar = page.find<QObject>("aboutSnackbar");
    QVERIFY(copy && snackbar);
    QSignalSpy opened(snackbar, SIGNAL(opened()));
    QSignalSpy closed(snackbar, SIGNAL(closed()));

    Page::click(copy);
    QTRY_COMPARE(opened.count(), 1);
    // The second copy shows it anew at once, in place of the first: it fades in again.
    Page::click(copy);
    QTRY_VERIFY(snackbar->property("opacity").toReal() < 1);
    QTRY_COMPARE(opened.count(), 2);
    QVERIFY(snackbar->property("visible").toBool());
    // Then it closes once, after the second one's time.
    QTRY_COMPARE_WITH_TIMEOUT(closed.count(), 1, 10000);
    QTest::qWait(300);
    QCOMPARE(closed.count(), 1);
    QCOMPARE(opened.count(), 2);
    QCOMPARE(QGuiApplication::clipboard()->text(), contactAddress);
}

void TestAboutUi::sendOpensMailtoAndShowsNothing() {
    Page page;
    QVERIFY(page.load(contentQml(u"true"_s, u"null"_s)));
    UrlRecorder launcher;
    QDesktopServices::setUrlHandler(u"mailto"_s, &launcher, "open");
    const auto restore = qScopeGuard([] { QDesktopServices::unsetUrlHandler(u"mailto"_s); });
    auto *send = page.find("sendEmailButton");
    auto *snackbar = page.find<QObject>("aboutSnackbar");
    QVERIFY(send && snackbar);
    QSignalSpy opened(snackbar, SIGNAL(opened()));

    Page::click(send);
    QCOMPARE(launcher.urls.size(), 1);
    QCOMPARE(launcher.urls.constFirst().toEncoded(),
             "mailto:" + contactAddress.toUtf8() + "?subject=Zelk%20Fleet");
    QTest::qWait(300);
    QCOMPARE(opened.count(), 0);
}

void TestAboutUi::menuButton_data() {
    QTest::addColumn<QString>("sidebarVisible");
    QTest::addColumn<QString>("action");
    QTest::addColumn<bool>("shown");

    QTest::newRow("sidebar shown, action") << u"true"_s << u"function() { root.menuCalls++ }"_s << false;
    QTest::newRow("sidebar shown, no action") << u"true"_s << u"null"_s << false;
    QTest::newRow("sidebar hidden, no action") << u"false"_s << u"null"_s << false;
    QTest::newRow("sidebar hidden, function") << u"false"_s << u"function() { root.menuCalls++ }"_s << true;
    QTest::newRow("sidebar hidden, arrow function") << u"false"_s << u"() => root.menuCalls++"_s << true;
    QTest::newRow("sidebar hidden, not a function") << u"false"_s << u"42"_s << false;
}

void TestAboutUi::menuButton() {
    QFETCH(QString, sidebarVisible);
    QFETCH(QString, action);
    QFETCH(bool, shown);

    Page page;
    QVERIFY(page.load(contentQml(sidebarVisible, action)));
    auto *button = page.find("showMenuButton");
    QVERIFY(button);
    QCOMPARE(isShown(button), shown);
    if (!shown)
        return;

    QCOMPARE(toolTip(button), u"Show menu"_s);
    // The button comes before the title in the header row.
    auto *title = page.find("aboutTitle");
    QVERIFY(title);
    QVERIFY(button->mapToScene({}).x() < title->mapToScene({}).x());

    Page::click(button);
    QTRY_COMPARE(page.window->property("menuCalls").toInt(), 1);
    Page::click(button);
    QTRY_COMPARE(page.window->property("menuCalls").toInt(), 2);
}

void TestAboutUi::menuButtonFollowsSidebarFlag() {
    Page page;
    QVERIFY(page.load(contentQml(u"true"_s, u"function() { root.menuCalls++ }"_s)));
    auto *about = page.find("about");
    auto *button = page.find("showMenuButton");
    QVERIFY(about && button);
    QVERIFY(!isShown(button));
    about->setProperty("sidebarVisible", false);
    QTRY_VERIFY(isShown(button));
    about->setProperty("sidebarVisible", true);
    QTRY_VERIFY(!isShown(button));
}

void TestAboutUi::loadsAsWorkspaceContent() {
    Page page;
    QVERIFY(page.load(QByteArray(workspaceWindow)));
    auto *loader = page.find("loader");
    QVERIFY(loader);
    QTRY_COMPARE(loader->property("status").toInt(), 1); // Loader.Ready
    QVERIFY(page.find("screen_8_0"));
    auto *button = page.find("showMenuButton");
    QVERIFY(button);
    QVERIFY(!isShown(button));

    page.window->setProperty("sidebarVisible", false);
    QTRY_VERIFY(isShown(button));
    Page::click(button);
    QTRY_COMPARE(page.window->property("menuCalls").toInt(), 1);
    QCOMPARE(text(page.find("appNameLabel")), u"Zelk Fleet"_s);
}

void TestAboutUi::standaloneScreenNeverShowsMenu() {
    Page page;
    QVERIFY(page.load(QByteArray(screenWindow)));
    auto *content = page.find("aboutContent");
    auto *button = page.find("showMenuButton");
    QVERIFY(content && button);
    QCOMPARE(content->property("sidebarVisible").toBool(), true);
    QVERIFY(!content->property("showMenuAction").isValid() || content->property("showMenuAction").isNull());
    QVERIFY(!isShown(button));
    QCOMPARE(text(page.find("aboutTitle")), u"About"_s);
    QCOMPARE(text(page.find("appNameLabel")), u"Zelk Fleet"_s);
    QCOMPARE(text(page.find("contactEmailLabel")), contactAddress);
}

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
    QTest::newRow("switched to English while shown") << u"fr-CA"_s << u"en-GB"_s << english;
}

void TestAboutUi::texts() {
    QFETCH(QString, loadIn);
    QFETCH(QString, showIn);
    QFETCH(QStringList, expected);

    Localization::instance()->setPreferredLanguages({loadIn});
    Page page;
    QVERIFY(page.load(contentQml(u"false"_s, u"function() {}"_s)));
    Localization::instance()->setPreferredLanguages({showIn});

    QTRY_COMPARE(text(page.find("aboutTitle")), expected.at(0));
    QCOMPARE(text(page.find("copyEmailButton")), expected.at(1));
    QCOMPARE(text(page.find("sendEmailButton")), expected.at(2));
    QCOMPARE(text(page.find("taglineLabel")), expected.at(3));
    QCOMPARE(text(page.find("descriptionLabel")), expected.at(4));
    QCOMPARE(toolTip(page.find("showMenuButton")), expected.at(5));
    // The same in both languages.
    QCOMPARE(text(page.find("appNameLabel")), u"Zelk Fleet"_s);
    QCOMPARE(text(page.find("contactEmailLabel")), contactAddress);

    Page::click(page.find("copyEmailButton"));
    auto *label = page.find("snackbarText");
    QVERIFY(label);
    QTRY_VERIFY(isShown(label));
    QCOMPARE(text(label), expected.at(6));
}

void TestAboutUi::layout_data() {
    QTest::addColumn<int>("windowWidth");
    QTest::addColumn<int>("cardWidth");
    QTest::newRow("wide window: at most 600") << 1200 << 600;
    QTest::newRow("narrow window: fills the width") << 500 << 500 - 48;
}

void TestAboutUi::layout() {
    QFETCH(int, windowWidth);
    QFETCH(int, cardWidth);

    Page page;
    QVERIFY(page.load(contentQml(u"true"_s, u"null"_s, windowWidth)));
    QCOMPARE(page.window->width(), windowWidth);

    auto *header = page.find("aboutHeader");
    QVERIFY(header);
    QVERIFY(header->height() >= 48);

    for (const char *name : {"productCard", "contactCard"}) {
        auto *card = page.find(name);
        QVERIFY2(card, name);
        QCOMPARE(qRound(card->width()), cardWidth);
        const qreal centre = card->mapToScene({card->width() / 2, 0}).x();
        QVERIFY2(qAbs(centre - windowWidth / 2.0) <= 1.0, qPrintable(QString::number(centre)));
        QVERIFY(card->mapToScene({}).y() >= header->height());
    }

    auto *qrCode = page.find("qrCodeImage");
    QVERIFY(qrCode);
    QTRY_COMPARE(qrCode->property("status").toInt(), 1); // Image.Ready
    QVERIFY(qrCode->width() > 0);
    QCOMPARE(qrCode->width(), qrCode->height());
    const QSize source = qrCode->property("sourceSize").toSize();
    QVERIFY(!source.isEmpty());
    QCOMPARE(source.width(), source.height());

    auto *icon = page.find("productIcon");
    QVERIFY(icon);
    QTRY_COMPARE(icon->property("status").toInt(), 1);
    QVERIFY(icon->width() >= 48);
}

void TestAboutUi::followsTheTheme_data() {
    QTest::addColumn<bool>("dark");
    QTest::newRow("light") << false;
    QTest::newRow("dark") << true;
}

void TestAboutUi::followsTheTheme() {
    QFETCH(bool, dark);
    const ThemeData theme = dark ? AppTheme::darkTheme() : AppTheme::lightTheme();
    Theme::instance()->setCurrent(theme);
    Page page;
    QVERIFY(page.load(contentQml(u"true"_s, u"null"_s)));

    // The cards of the kit, on the theme's card colour, with its radius.
    for (const char *name : {"productCard", "contactCard"}) {
        auto *background = page.find(name)->property("background").value<QQuickItem *>();
        QVERIFY2(background, name);
        QCOMPARE(background->property("color").value<QColor>(), theme.colors.surfaceContainerLow);
        QCOMPARE(background->property("radius").toDouble(), theme.cardRadius);
    }
    // Copy and Send: the kit's buttons, labels as written.
    for (const char *name : {"copyEmailButton", "sendEmailButton"}) {
        auto *button = page.find(name);
        QVERIFY2(button, name);
        QCOMPARE(button->property("font").value<QFont>().capitalization(), QFont::MixedCase);
        QCOMPARE(button->property("background").value<QQuickItem *>()->property("radius").toDouble(),
                 theme.buttonRadius);
    }

    // The e-mail icon in the theme's colour, never black on the dark card: drawn, it stands out
    // from the card.
    auto *icon = page.find("contactEmailIcon");
    QVERIFY(icon);
    QCOMPARE(icon->property("color").value<QColor>(), theme.colors.onSurfaceVariant);
    QTRY_COMPARE(icon->property("status").toInt(), 1); // Image.Ready
    const QImage shot = page.window->grabWindow();
    const QRect rect = icon->mapRectToScene(QRectF(0, 0, icon->width(), icon->height())).toAlignedRect();
    const QColor card = theme.colors.surfaceContainerLow;
    int strokes = 0;
    int black = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        for (int x = rect.left(); x <= rect.right(); ++x) {
            const QColor pixel = shot.pixelColor(x, y);
            const QColor expected = theme.colors.onSurfaceVariant;
            if (qAbs(pixel.red() - expected.red()) < 8 && qAbs(pixel.green() - expected.green()) < 8 &&
                qAbs(pixel.blue() - expected.blue()) < 8)
                ++strokes;
            if (pixel.lightness() < 20 && card.lightness() < 60)
                ++black;
        }
    }
    QVERIFY2(strokes > 20, qPrintable(QString::number(strokes)));
    QCOMPARE(black, 0);
    const QString file =
        QStringLiteral(ZELK_SCREENSHOT_DIR "/about-%1.png").arg(dark ? u"dark"_s : u"light"_s);
    QVERIFY(QDir().mkpath(QStringLiteral(ZELK_SCREENSHOT_DIR)));
    QVERIFY2(shot.save(file), qPrintable(file));
    // The title and the product's texts in the theme's colours too.
    QCOMPARE(page.find("aboutTitle")->property("color").value<QColor>(), theme.colors.onSurface);
    QCOMPARE(page.find("appNameLabel")->property("color").value<QColor>(), theme.colors.onSurface);
    QCOMPARE(page.find("taglineLabel")->property("color").value<QColor>(), theme.colors.onSurfaceVariant);
}

QTEST_MAIN(TestAboutUi)
#include "tst_about_ui.moc"
