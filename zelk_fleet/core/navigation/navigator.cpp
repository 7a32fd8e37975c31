/*
 * Keeps a stack of route names, runs the routes' callbacks as names enter and leave it, and
 * signals which page to show. push and replaceAll look their name up in m_routes before they touch
 * the stack, so setRoutes has to run first; an unknown name throws and changes nothing. Leaving
 * names go through close(), which reads the stack as it stands after the removal.
 */
#include "core/navigation/navigator.h"

#include <QCoreApplication>
#include <QJSEngine>
#include <QPointer>

#include <stdexcept>

Navigator::Navigator(QObject *parent)
    : QObject(parent) {}

Navigator *Navigator::instance() {
    // The pointer turns null when the application deletes its child, so a later call makes a new
    // navigator instead of returning a dangling one.
    static QPointer<Navigator> navigator;
    if (!navigator)
        navigator = new Navigator(QCoreApplication::instance());
    return navigator;
}

Navigator *Navigator::create(QQmlEngine *, QJSEngine *) {
    Navigator *navigator = instance();
    // Otherwise the QML engine would own, and delete, an object that already belongs to the
    // application.
    QJSEngine::setObjectOwnership(navigator, QJSEngine::CppOwnership);
    return navigator;
}

void Navigator::setRoutes(std::vector<Route> routes) {
    m_routes = std::move(routes);
}

QStringList Navigator::routeNames() const {
    QStringList names;
    for (const Route &route : m_routes)
        names.append(route.name);
    return names;
}

const Navigator::Route *Navigator::route(const QString &name) const {
    for (const Route &route : m_routes) {
        if (route.name == name)
            return &route;
    }
    return nullptr;
}

const Navigator::Route &Navigator::require(const QString &name) const {
    const Route *found = route(name);
    if (!found)
        throw std::logic_error("unknown route: " + name.toStdString());
    return *found;
}

void Navigator::close(const QString &name) {
    // A route on the stack twice is closed when its last entry leaves.
    if (m_stack.contains(name))
        return;
    if (const Route *closed = route(name); closed && closed->onClose)
        closed->onClose();
}

void Navigator::replaceAll(const QString &name, const QVariant &argument) {
    const Route &target = require(name);
    const QStringList previous = m_stack;
    // Emptied before the loop, because close() skips a name that is still on the stack.
    m_stack.clear();
    for (auto it = previous.crbegin(); it != previous.crend(); ++it)
        close(*it);
    if (target.onOpen)
        target.onOpen();
    m_stack = {name};
    Q_EMIT pageReplacedAll(target.page, argument);
    Q_EMIT stackChanged();
}

void Navigator::push(const QString &name, const QVariant &argument) {
    const Route &target = require(name);
    // With "/a" pushed twice, onOpen runs for the first push only, and onClose waits for the
    // second pop.
    if (!m_stack.contains(name) && target.onOpen)
        target.onOpen();
    m_stack.append(name);
    Q_EMIT pagePushed(target.page, argument);
    Q_EMIT stackChanged();
}

void Navigator::pop() {
    // The last entry stays, so a pop never leaves the window without a page.
    if (m_stack.size() <= 1)
        return;
    const QString left = m_stack.takeLast();
    Q_EMIT pagePopped();
    close(left);
    Q_EMIT stackChanged();
}
