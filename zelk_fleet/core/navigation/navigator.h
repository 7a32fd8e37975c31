#pragma once
// The named routes and the navigation stack. The app's own flows only ever replace the
// whole stack ("/", "/pairing", "/dashboard"); the window's StackView follows the signals.

#include <QObject>
#include <QStringList>
#include <QUrl>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <vector>

class QQmlEngine;
class QJSEngine;

class Navigator : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QStringList stack READ stack NOTIFY stackChanged)
public:
    struct Route {
        QString name;
        QUrl page;
        std::function<void()> onOpen;  // before the page is created
        std::function<void()> onClose; // once the route has left the stack
    };

    explicit Navigator(QObject *parent);
    static Navigator *instance();
    static Navigator *create(QQmlEngine *, QJSEngine *);

    void setRoutes(std::vector<Route> routes);
    QStringList routeNames() const;
    const Route *route(const QString &name) const;

    QStringList stack() const { return m_stack; }

    // Replaces the whole stack with route. An unknown route is a programming error.
    Q_INVOKABLE void replaceAll(const QString &route, const QVariant &argument = QVariant());
    Q_INVOKABLE void push(const QString &route, const QVariant &argument = QVariant());
    Q_INVOKABLE void pop();

Q_SIGNALS:
    void pageReplacedAll(const QUrl &page, const QVariant &argument);
    void pagePushed(const QUrl &page, const QVariant &argument);
    void pagePopped();
    void stackChanged();

private:
    const Route &require(const QString &name) const;
    void close(const QString &name);

    std::vector<Route> m_routes;
    QStringList m_stack;
};
