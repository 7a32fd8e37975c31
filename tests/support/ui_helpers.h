#pragma once
// Finding and clicking items of a real QML window, the way a user would.

#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtQuickTest/quicktest.h>
#include <QtTest>

#include <memory>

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

// The first visible item with that objectName, searched through the whole item tree
// (popups and dialogs included, which live in the window's overlay).
inline QQuickItem *find(QQuickWindow *window, const QString &name, bool mustBeVisible = true) {
    std::function<QQuickItem *(QQuickItem *)> search = [&](QQuickItem *item) -> QQuickItem * {
        if (item->objectName() == name && (!mustBeVisible || item->isVisible()))
            return item;
        for (QQuickItem *child : item->childItems()) {
            if (QQuickItem *found = search(child))
                return found;
        }
        return nullptr;
    };
    return search(window->contentItem()->parentItem() ? window->contentItem()->parentItem()
                                                      : window->contentItem());
}

inline QString text(QQuickWindow *window, const QString &name) {
    QQuickItem *item = find(window, name);
    return item ? item->property("text").toString() : QString();
}

inline bool click(QQuickWindow *window, const QString &name) {
    // Layouts settle at the next polish: click where the item is, not where it was.
    QQuickTest::qWaitForPolish(window);
    QQuickItem *item = find(window, name);
    if (!item)
        return false;
    const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, centre.toPoint());
    return true;
}

} // namespace Ui
