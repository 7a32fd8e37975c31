#pragma once
// What every UI test of a screen shares, set up once: the desktop portal on the test bus
// publishing the system's light scheme, the Material style and the app's theme, private
// preferences, the loopback main server with the ApiService the screens take from the service
// registry, the QML engine, the one window a test shows (a screen's host, a gallery, or the
// whole app started as its main() starts it), and the screenshots in both themes and both
// languages.
//
//     class TestThingsUi : public QObject {
//         UiFixture ui;
//         void initTestCase() { QVERIFY(ui.start()); }
//         void init() { ui.beginTest(); serveThings(ui.server()); }
//         void cleanup() { ui.endTest(); }
//         void cleanupTestCase() { ui.finish(); }
//         void rows() {
//             QVERIFY(ui.show(windowQml, {}, {u"thingsList"_s}));
//             QVERIFY(ui.click(u"addButton"_s));
//         }
//         void looks() {
//             QVERIFY(ui.forEachLook([&](bool, const QString &) {
//                 QVERIFY(ui.show(windowQml));
//                 QVERIFY(ui.shoot(u"things"_s));
//             }));
//         }
//     };
//
// A test of the whole app passes {.registerApi = false} to start() and opens the app's window
// with startApp(keychain) instead of show().
//
// A test binary made with zelk_add_ui_test links it and runs on the shared display.

#include "fake_desktop_portal.h"
#include "test_server.h"
#include "ui_helpers.h"

#include <QByteArray>
#include <QImage>
#include <QQmlApplicationEngine>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>

class ApiService;
class QQmlComponent;

class UiFixture {
public:
    struct Options {
        // The device's key the ApiService holds; none when empty.
        QString apiKey = QStringLiteral("k3y");
        // The path the main server's API is served under.
        QByteArray apiPrefix = "/api";
        // How the fake portal answers (the system's scheme starts light).
        FakeDesktopPortal::Options portal{.hasReadOne = true, .colorScheme = 2u};
        // Whether the screens' ApiService is put in the registry. A test that starts the whole
        // app (startApp) leaves that to the app.
        bool registerApi = true;
    };

    UiFixture();
    ~UiFixture();

    // initTestCase(): everything above, once. False (with the reason logged) when a piece
    // could not be set up.
    bool start(const Options &options);
    bool start() { return start(Options()); }
    // init(): any QML warning fails the test, the interface in British English, the server's
    // routes and log forgotten, no snackbar.
    void beginTest();
    // cleanup(): the window closed (the app stopped), no snackbar, the light scheme back.
    void endTest();
    // cleanupTestCase(): the window closed, the registry emptied, the system's languages and
    // the light scheme back.
    void finish();

    TestServer &server() { return m_server; }
    const TestServer &server() const { return m_server; }
    ApiService *api() const;
    QQmlEngine *engine() const { return m_engine.get(); }
    FakeDesktopPortal *portal() const { return m_portal.get(); }

    // Shows the window that qml makes (closing the one shown before), active and laid out; when
    // readyNames are given, waits until one of those items is visible. Null when the window
    // could not be made or none of them showed.
    QQuickWindow *show(const QByteArray &qml, const QVariantMap &properties = {},
                       const QStringList &readyNames = {});
    // The same for the window a QML file makes (a gallery of controls).
    QQuickWindow *show(const QUrl &source, const QVariantMap &properties = {},
                       const QStringList &readyNames = {});
    // Starts the whole app as its main() does, against the loopback server as both its
    // activation server and its main server (under "/api"), its device's keys kept by the
    // keychain service of that name: the services, then its window (the splash screen),
    // active. Null, with the reason logged, when it did not start or its window did not show.
    QQuickWindow *startApp(const QString &keychain);
    // The app's window closed and its registrations undone.
    void stopApp();
    // The window shown: the app's while it runs, else the one show() made.
    QQuickWindow *window() const { return m_window ? m_window.get() : m_appWindow; }
    void closeWindow() { m_window.reset(); }

    QQuickItem *find(const QString &name, bool mustBeVisible = true) const;
    // The first object of the window with that name, shown or not, items and popups alike
    // (a dialog, the snackbar, the tooltip of a button).
    template <typename T = QQuickItem> T *findObject(const QString &name) const {
        return window() ? window()->findChild<T *>(name) : nullptr;
    }
    QString text(const QString &name) const;
    bool click(const QString &name);
    // A click at the item's centre (or at the given point of it), where it is once laid out.
    void clickItem(QQuickItem *item, std::optional<QPointF> at = std::nullopt);
    bool typeInto(const QString &name, const QString &text);
    // Types text into the control that has the keyboard focus, as the keyboard would.
    void typeText(const QString &text);
    // Moves the pointer onto the item's centre, from outside, as a user's hover does.
    void hover(QQuickItem *item);

    // Runs look once in each of the four looks (light and dark, English and French), the
    // theme and language switched first; then back to light and English. False when a theme
    // switch did not take.
    bool forEachLook(const std::function<void(bool dark, const QString &language)> &look);
    // Saves the window as "<scene>-<light|dark>-<locale>.png" in the screenshots folder.
    bool shoot(const QString &scene) const;
    // Saves a picture made of the window (a part of it, a sheet of several) under the same name.
    bool shoot(const QImage &picture, const QString &scene) const;

    static QString screenshotFolder();

private:
    QQuickWindow *show(QQmlComponent &component, const QVariantMap &properties,
                       const QStringList &readyNames);

    std::unique_ptr<FakeDesktopPortal> m_portal;
    TestServer m_server;
    std::unique_ptr<QQmlEngine> m_engine;
    std::unique_ptr<QQuickWindow> m_window;
    int m_shown = 0;
    std::unique_ptr<QQmlApplicationEngine> m_appEngine;
    QQuickWindow *m_appWindow = nullptr;
};
