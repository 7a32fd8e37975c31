#pragma once
// Finding and clicking items of a real QML window, the way a user would.

#include "core/theme/app_theme.h"
#include "l10n/localization.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QColor>
#include <QCompleter>
#include <QDeadlineTimer>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QImage>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>
#include <QUrl>
#include <QtQuickTest/quicktest.h>
#include <QtTest>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <optional>

namespace Ui {

// The window a QML component makes, with the given initial properties: shown, active (as the
// application's window is, so keys reach the focused control) and laid out. Null, with the
// component's errors in the log, when it could not be made.
inline std::unique_ptr<QQuickWindow> showWindow(QQmlComponent &component,
                                                const QVariantMap &properties = {}) {
    std::unique_ptr<QObject> object(component.createWithInitialProperties(properties));
    if (!object) {
        qWarning().noquote() << component.errorString();
        return nullptr;
    }
    if (!qobject_cast<QQuickWindow *>(object.get()))
        return nullptr;
    std::unique_ptr<QQuickWindow> window(static_cast<QQuickWindow *>(object.release()));
    window->requestActivate();
    if (!QTest::qWaitForWindowActive(window.get()) || !QQuickTest::qWaitForPolish(window.get()))
        return nullptr;
    return window;
}

// The first item below item (item itself excluded) with that objectName, searched through the
// item tree; with mustBeVisible, the first visible one.
inline QQuickItem *descendant(const QQuickItem *item, const QString &name, bool mustBeVisible = false) {
    if (!item)
        return nullptr;
    for (QQuickItem *child : item->childItems()) {
        if (child->objectName() == name && (!mustBeVisible || child->isVisible()))
            return child;
        if (QQuickItem *found = descendant(child, name, mustBeVisible))
            return found;
    }
    return nullptr;
}

// The first visible item with that objectName, searched through the whole item tree
// (popups and dialogs included, which live in the window's overlay).
inline QQuickItem *find(QQuickWindow *window, const QString &name, bool mustBeVisible = true) {
    QQuickItem *root =
        window->contentItem()->parentItem() ? window->contentItem()->parentItem() : window->contentItem();
    if (root->objectName() == name && (!mustBeVisible || root->isVisible()))
        return root;
    return descendant(root, name, mustBeVisible);
}

// The visible items below root whose objectName starts with prefix (the rows or cards of a
// list: "machineTypeRow_", "binItemCard_"), top to bottom as they are drawn. What lies inside
// such an item is not searched.
inline QList<QQuickItem *> shownItems(const QQuickItem *root, const QString &prefix) {
    QList<QQuickItem *> found;
    if (!root)
        return found;
    const auto collect = [&](auto &&self, const QQuickItem *item) -> void {
        for (QQuickItem *child : item->childItems()) {
            if (child->objectName().startsWith(prefix) && child->isVisible())
                found << child;
            else
                self(self, child);
        }
    };
    collect(collect, root);
    std::stable_sort(found.begin(), found.end(), [](const QQuickItem *a, const QQuickItem *b) {
        return a->mapToScene(QPointF(0, 0)).y() < b->mapToScene(QPointF(0, 0)).y();
    });
    return found;
}

inline QString text(QQuickWindow *window, const QString &name) {
    QQuickItem *item = find(window, name);
    return item ? item->property("text").toString() : QString();
}

// A click at the item's centre (or at the given point of it), where it is once laid out.
inline void clickItem(QQuickWindow *window, QQuickItem *item, std::optional<QPointF> at = std::nullopt) {
    // Layouts settle at the next polish: click where the item is, not where it was.
    QQuickTest::qWaitForPolish(window);
    const QPointF point = item->mapToScene(at.value_or(QPointF(item->width() / 2, item->height() / 2)));
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, point.toPoint());
}

inline bool click(QQuickWindow *window, const QString &name) {
    QQuickTest::qWaitForPolish(window);
    QQuickItem *item = find(window, name);
    if (!item)
        return false;
    clickItem(window, item);
    return true;
}

// Types text into the focused control, character by character, as the keyboard would.
inline void typeText(QWindow *window, const QString &text) {
    for (const QChar c : text) {
        // The keys of printable ASCII carry its code; the text is what an editor inserts.
        const Qt::Key key =
            c.unicode() >= 0x20 && c.unicode() < 0x7f ? Qt::Key(c.toUpper().unicode()) : Qt::Key_unknown;
        QTest::sendKeyEvent(QTest::Press, window, key, QString(c), Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Release, window, key, QString(c), Qt::NoModifier);
    }
}

// Clicks the field of that name, waits until it has the keyboard focus, and types text into it.
// False when there is no such field or it never took the focus.
inline bool typeInto(QQuickWindow *window, const QString &name, const QString &text) {
    if (!click(window, name))
        return false;
    QPointer<QQuickItem> field = find(window, name);
    if (!QTest::qWaitFor([&field] { return field && field->hasActiveFocus(); }))
        return false;
    typeText(window, text);
    return true;
}

// Whether the dialog of that name is open. A dialog is a popup, not an item: it is looked for
// among the window's objects.
inline bool dialogOpen(QQuickWindow *window, const QString &name) {
    const auto dialogs = window->findChildren<QObject *>(name);
    for (QObject *dialog : dialogs) {
        if (dialog->property("visible").toBool())
            return true;
    }
    return false;
}

// The tooltip of that objectName in item, once it is open: a tooltip is made on the first hover,
// so it is looked for until it shows. Null when none opened within the time.
inline QObject *openToolTip(QQuickItem *item, const QString &name, int timeoutMs = 5000) {
    QObject *toolTip = nullptr;
    QTest::qWaitFor(
        [&] {
            toolTip = item ? item->findChild<QObject *>(name) : nullptr;
            return toolTip && toolTip->property("opened").toBool();
        },
        timeoutMs);
    return toolTip && toolTip->property("opened").toBool() ? toolTip : nullptr;
}

// --- The file dialogs (core/widgets/file_dialogs.h) ---------------------------------------------
// On the test display there is no platform dialog: they are Qt's own widgets dialogs, top-level
// windows of their own, driven here as a user would: typing into the name field, clicking the
// dialog's buttons, answering its questions.

// The file dialog of that objectName once it shows; null when none showed within the time.
inline QFileDialog *fileDialog(const char *name, int timeoutMs = 5000) {
    QFileDialog *found = nullptr;
    const bool shown = QTest::qWaitFor(
        [&] {
            for (QWidget *widget : QApplication::topLevelWidgets()) {
                auto *dialog = qobject_cast<QFileDialog *>(widget);
                if (dialog && dialog->objectName() == QLatin1String(name) && dialog->isVisible()) {
                    found = dialog;
                    return true;
                }
            }
            return false;
        },
        timeoutMs);
    return shown ? found : nullptr;
}

// Whether a file dialog of that objectName is shown now.
inline bool fileDialogShown(const char *name) {
    return fileDialog(name, 0) != nullptr;
}

// The dialog's field for the file's name.
inline QLineEdit *fileNameField(QFileDialog *dialog) {
    return dialog ? dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")) : nullptr;
}

// The dialog's button of that role: AcceptRole for "Save" or "Open", RejectRole for "Cancel".
inline QAbstractButton *fileDialogButton(QFileDialog *dialog, QDialogButtonBox::ButtonRole role) {
    auto *box = dialog ? dialog->findChild<QDialogButtonBox *>(QStringLiteral("buttonBox")) : nullptr;
    if (!box)
        return nullptr;
    for (QAbstractButton *button : box->buttons()) {
        if (box->buttonRole(button) == role)
            return button;
    }
    return nullptr;
}

// Replaces what the name field holds by text, typed as the keyboard would, then clicks the
// dialog's "Save" or "Open" button. A question the dialog asks then (replace a file?) must be
// answered by a QuestionAnswerer made before. False when the field or the button is missing.
inline bool typeIntoFileDialogAndAccept(QFileDialog *dialog, const QString &text) {
    QLineEdit *field = fileNameField(dialog);
    QAbstractButton *accept = fileDialogButton(dialog, QDialogButtonBox::AcceptRole);
    if (!field || !accept)
        return false;
    // Into the field, as a click puts the keyboard there: the dialog follows the typed name
    // while its field has the focus.
    dialog->activateWindow();
    field->setFocus(Qt::MouseFocusReason);
    if (!QTest::qWaitFor([field] { return field->hasFocus(); }))
        return false;
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(field, Qt::Key_Delete);
    QTest::keyClicks(field, text);
    // The name's completions, listed under the field, would take the click.
    if (QCompleter *completer = field->completer(); completer && completer->popup())
        completer->popup()->hide();
    // The dialog weighs the name against the folder it lists, which it reads in the background.
    if (!QTest::qWaitFor([accept] { return accept->isEnabled(); }, 5000))
        return false;
    QTest::mouseClick(accept, Qt::LeftButton);
    return true;
}

// Clicks the dialog's "Cancel" button.
inline bool cancelFileDialog(QFileDialog *dialog) {
    QAbstractButton *cancel = fileDialogButton(dialog, QDialogButtonBox::RejectRole);
    if (!cancel)
        return false;
    QTest::mouseClick(cancel, Qt::LeftButton);
    return true;
}

// Answers the open-file dialog of that name with the file at path, as a user would: the path
// typed into its name field, then "Open". False when the dialog never showed or stayed open.
inline bool chooseFile(const char *dialogName, const QString &path) {
    QPointer<QFileDialog> dialog = fileDialog(dialogName);
    if (!dialog || !typeIntoFileDialogAndAccept(dialog, path))
        return false;
    return QTest::qWaitFor([&dialog] { return !dialog || !dialog->isVisible(); });
}

// Answers the next question box that shows (a QMessageBox, as the save dialog asks before
// replacing a file) with the button given, clicked as the user would, and keeps what it said
// and a picture of it. The question runs an event loop of its own inside the click that made
// it, so it is answered from a timer; it gives up after timeoutMs.
class QuestionAnswerer {
public:
    explicit QuestionAnswerer(QMessageBox::StandardButton answer, int timeoutMs = 10000)
        : m_answer(answer) {
        m_deadline.setRemainingTime(timeoutMs);
        m_timer.setInterval(50);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { answerIfShown(); });
        m_timer.start();
    }

    bool asked() const { return m_asked; }
    QString text() const { return m_text; }
    QString title() const { return m_title; }
    QStringList buttonTexts() const { return m_buttonTexts; }
    QImage picture() const { return m_picture; }

private:
    void answerIfShown() {
        if (m_deadline.hasExpired()) {
            m_timer.stop();
            return;
        }
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            auto *box = qobject_cast<QMessageBox *>(widget);
            if (!box || !box->isVisible())
                continue;
            QAbstractButton *button = box->button(m_answer);
            if (!button)
                continue;
            m_timer.stop();
            m_asked = true;
            m_text = box->text();
            m_title = box->windowTitle();
            for (QAbstractButton *each : box->buttons())
                m_buttonTexts << each->text();
            m_picture = box->grab().toImage();
            QTest::mouseClick(button, Qt::LeftButton);
            return;
        }
    }

    QMessageBox::StandardButton m_answer;
    QTimer m_timer;
    QDeadlineTimer m_deadline;
    bool m_asked = false;
    QString m_text;
    QString m_title;
    QStringList m_buttonTexts;
    QImage m_picture;
};

// The WCAG relative luminance of an opaque colour (0 for black, 1 for white).
inline double luminance(const QColor &color) {
    const auto channel = [](double c) {
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(color.redF()) + 0.7152 * channel(color.greenF()) +
           0.0722 * channel(color.blueF());
}

// The WCAG contrast ratio (1 to 21) of a text colour, drawn with its opacity, on an opaque
// background.
inline double contrast(const QColor &text, const QColor &background) {
    const double a = text.alphaF();
    const QColor shown = QColor::fromRgbF(float(a * text.redF() + (1 - a) * background.redF()),
                                          float(a * text.greenF() + (1 - a) * background.greenF()),
                                          float(a * text.blueF() + (1 - a) * background.blueF()));
    const double l1 = luminance(shown);
    const double l2 = luminance(background);
    return (std::max(l1, l2) + 0.05) / (std::min(l1, l2) + 0.05);
}

// The texts below root that a user would see cut: every visible text drawn with an ellipsis
// (its "truncated" set), as "objectName \"text\"", less those whose text is in expectedCut (a
// name longer than its row on purpose). Empty when every text is whole.
inline QStringList cutTexts(const QQuickItem *root, const QStringList &expectedCut = {}) {
    QStringList cut;
    if (!root)
        return cut;
    const auto collect = [&](auto &&self, const QQuickItem *item) -> void {
        for (QQuickItem *child : item->childItems()) {
            if (!child->isVisible())
                continue;
            if (child->property("truncated").toBool() &&
                !expectedCut.contains(child->property("text").toString()))
                cut << QStringLiteral("%1 \"%2\" (%3 wide)")
                           .arg(child->objectName(), child->property("text").toString())
                           .arg(child->width());
            self(self, child);
        }
    };
    collect(collect, root);
    return cut;
}

// The texts of the whole window a user would see cut (cutTexts), popups and dialogs included.
inline QStringList cutTexts(QQuickWindow *window, const QStringList &expectedCut = {}) {
    QQuickTest::qWaitForPolish(window);
    return cutTexts(window->contentItem()->parentItem() ? window->contentItem()->parentItem()
                                                        : window->contentItem(),
                    expectedCut);
}

// A window of the given size showing a screen type (a page as the navigator shows it) filling it.
inline QByteArray pageHost(const char *screenType, int width = 900, int height = 600) {
    return QByteArray("import QtQuick\nimport QtQuick.Controls\nimport ZelkFleet\n\n"
                      "ApplicationWindow {\n    width: ") +
           QByteArray::number(width) + "\n    height: " + QByteArray::number(height) +
           "\n    visible: true\n    " + screenType + " { anchors.fill: parent }\n}\n";
}

// A window of the given size on the page's surface holding a content screen (screenType, named
// objectName) as the workspace shows it: the keyboard focus on it, its sidebar flag following
// the window's sidebarVisible, its menu button counting in the window's menuCalls; the window's
// one snackbar over it.
inline QByteArray contentHost(const char *screenType, const char *objectName, int width, int height) {
    return QByteArray("import QtQuick\nimport QtQuick.Controls\nimport ZelkFleet\n\n"
                      "ApplicationWindow {\n"
                      "    id: root\n"
                      "    property bool sidebarVisible: true\n"
                      "    property int menuCalls: 0\n"
                      "    width: ") +
           QByteArray::number(width) + "\n    height: " + QByteArray::number(height) +
           "\n    visible: true\n"
           "    color: AppTheme.current.colors.surface\n\n    " +
           screenType + " {\n        objectName: \"" + objectName +
           "\"\n"
           "        anchors.fill: parent\n"
           "        focus: true\n"
           "        sidebarVisible: root.sidebarVisible\n"
           "        showMenuAction: () => root.menuCalls++\n"
           "    }\n"
           "    Snackbar {}\n"
           "}\n";
}

// A window of the given size on the page's surface holding a form's content screen
// (screenType) as the workspace gives it its navigation: its argument the window's argument,
// each goBack counted in the window's backs; the window's one snackbar over it.
inline QByteArray formHost(const char *screenType, int width, int height) {
    return QByteArray("import QtQuick\nimport QtQuick.Controls\nimport ZelkFleet\n\n"
                      "ApplicationWindow {\n"
                      "    id: window\n"
                      "    property var argument: null\n"
                      "    property int backs: 0\n"
                      "    width: ") +
           QByteArray::number(width) + "\n    height: " + QByteArray::number(height) +
           "\n    visible: true\n"
           "    color: AppTheme.current.colors.surface\n\n    " +
           screenType +
           " {\n"
           "        anchors.fill: parent\n"
           "        navigation: ({ argument: window.argument, goBack: function() { window.backs++ } })\n"
           "    }\n"
           "    Snackbar {}\n"
           "}\n";
}

// A window of the given size showing the routed pages as the app's window does: a navigation
// stack (named "navigationStack") following Navigator, each page given its route's argument;
// the window's one snackbar over it.
inline QByteArray navigatorHost(int width, int height) {
    return QByteArray(R"(import QtQuick
import QtQuick.Controls
import ZelkFleet

ApplicationWindow {
    id: window
    width: )") +
           QByteArray::number(width) + "\n    height: " + QByteArray::number(height) + R"(
    visible: true
    color: AppTheme.current.colors.surface

    StackView {
        id: stack
        objectName: "navigationStack"
        anchors.fill: parent
    }
    Connections {
        target: Navigator
        function onPageReplacedAll(page, argument) {
            stack.replace(null, page, window.pageProperties(argument), StackView.Immediate)
        }
        function onPagePushed(page, argument) {
            stack.push(page, window.pageProperties(argument), StackView.Immediate)
        }
        function onPagePopped() {
            stack.pop(StackView.Immediate)
        }
    }
    function pageProperties(argument) {
        return argument === undefined || argument === null ? {} : { "routeArgument": argument }
    }
    Snackbar {}
}
)";
}

// A 900 x 600 window loading the page at its required property page as the workspace loads the
// screen at that index: named "screen_<index>_0", its menu button counting in the window's
// menuCalls, the sidebar hidden.
inline QByteArray workspaceHost(int index) {
    return R"(
import QtQuick
import QtQuick.Controls
import ZelkFleet

ApplicationWindow {
    id: root
    required property url page
    property int menuCalls: 0
    width: 900
    height: 600
    visible: true
    Loader {
        anchors.fill: parent
        Component.onCompleted: setSource(root.page, { "objectName": "screen_)" +
           QByteArray::number(index) + R"(_0",
                                                      "showMenuAction": () => root.menuCalls++ })
        onLoaded: item.sidebarVisible = false
    }
}
)";
}

// The four looks a screen is shot in, as (dark, language): light and dark, English and French.
inline const QList<std::pair<bool, QString>> screenshotLooks{{false, QStringLiteral("en-GB")},
                                                             {false, QStringLiteral("fr-FR")},
                                                             {true, QStringLiteral("en-GB")},
                                                             {true, QStringLiteral("fr-FR")}};

// "<scene>-<light|dark>-<locale>.png", after the current theme and language.
inline QString screenshotName(const QString &scene) {
    return scene + u'-' +
           (AppTheme::instance()->isDark() ? QStringLiteral("dark") : QStringLiteral("light")) + u'-' +
           Localization::instance()->localeName() + QStringLiteral(".png");
}

// A picture saved into folder under the name screenshotName gives scene; whether it was.
inline bool saveScreenshot(const QImage &image, const QString &folder, const QString &scene) {
    const QString path = folder + u'/' + screenshotName(scene);
    if (image.isNull() || !image.save(path))
        return false;
    qInfo().noquote() << "Screenshot:" << path;
    return true;
}

// The window, once its transitions and fades have settled, saved into folder as
// "<scene>-<light|dark>-<locale>.png" after the current theme and language; whether it was.
inline bool saveScreenshot(QQuickWindow *window, const QString &folder, const QString &scene) {
    if (!QQuickTest::qWaitForPolish(window))
        return false;
    QTest::qWait(400);
    return saveScreenshot(window->grabWindow(), folder, scene);
}

// What a user would find wrong with the empty state of that name (an EmptyState whose text is
// named textName), or an empty text when nothing: the text is centred horizontally in the list
// area (the state's parent), on one line when it fits in the room it may take there (480 at
// most, less 16 on each side), else on several lines, each word whole on its line.
inline QString emptyStateProblem(QQuickWindow *window, const QString &stateName, const QString &textName) {
    QQuickItem *state = find(window, stateName);
    QQuickItem *text = state ? state->findChild<QQuickItem *>(textName) : nullptr;
    if (!state || !text || !text->isVisible())
        return QStringLiteral("no empty state %1 with its text %2").arg(stateName, textName);
    QQuickTest::qWaitForPolish(window);
    const QString shown = text->property("text").toString();
    const QQuickItem *list = state->parentItem();
    const QRectF area = list->mapRectToScene(QRectF(0, 0, list->width(), list->height()));
    const QRectF drawn = text->mapRectToScene(QRectF(0, 0, text->width(), text->height()));
    const QString where = QStringLiteral(" (\"%1\", %2 wide at %3, in an area %4 wide at %5)")
                              .arg(shown)
                              .arg(drawn.width())
                              .arg(drawn.left())
                              .arg(area.width())
                              .arg(area.left());
    if (std::abs(drawn.center().x() - area.center().x()) > 1.5 || drawn.left() < area.left() ||
        drawn.right() > area.right())
        return QStringLiteral("not centred in its area") + where;
    const QFontMetricsF metrics(text->property("font").value<QFont>());
    const qreal room = std::min<qreal>(480, area.width() - 32);
    const int lines = text->property("lineCount").toInt();
    if (metrics.horizontalAdvance(shown) <= room)
        return lines == 1 ? QString()
                          : QStringLiteral("on %1 lines, though it fits on one").arg(lines) + where;
    if (drawn.width() < room - metrics.horizontalAdvance(QStringLiteral("mmmmmmmmmmmm")))
        return QStringLiteral("squeezed into a narrow column") + where;
    for (const QString &word : shown.split(u' ')) {
        if (metrics.horizontalAdvance(word) > drawn.width())
            return QStringLiteral("the word \"%1\" is cut").arg(word) + where;
    }
    return QString();
}

// The problems of emptyStateProblem in the smallest window (900 x 600, less the 250 of the
// sidebar) and in a wide one, in English and in French, each prefixed by where it was seen. The
// window gets its size and the language back afterwards.
inline QStringList emptyStateProblemsInEveryLook(QQuickWindow *window, const QString &stateName,
                                                 const QString &textName) {
    const QSize size = window->size();
    const QString language =
        Localization::instance()->localeName() == u"fr" ? QStringLiteral("fr-FR") : QStringLiteral("en-GB");
    // A new size, once the window and its items have taken it.
    const auto resize = [window](const QSize &to) {
        window->resize(to);
        (void)QTest::qWaitFor([window, to] { return window->contentItem()->size() == QSizeF(to); });
        QQuickTest::qWaitForPolish(window);
    };
    QStringList problems;
    for (const QSize &look : {QSize(650, 600), QSize(1280, 800)}) {
        resize(look);
        for (const QString &shown : {QStringLiteral("en-GB"), QStringLiteral("fr-FR")}) {
            Localization::instance()->setPreferredLanguages({shown});
            QTest::qWait(50);
            const QString problem = emptyStateProblem(window, stateName, textName);
            if (!problem.isEmpty())
                problems << QStringLiteral("%1 x %2, %3: ").arg(look.width()).arg(look.height()).arg(shown) +
                                problem;
        }
    }
    Localization::instance()->setPreferredLanguages({language});
    resize(size);
    return problems;
}

} // namespace Ui
