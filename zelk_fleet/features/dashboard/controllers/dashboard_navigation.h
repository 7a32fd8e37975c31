#pragma once
// What a content screen of the workspace may do with the shell: open another content screen,
// go back, and read the argument it was opened with. Outside the workspace there is none.
//
// A list screen's argument is a map of plain texts by key ({"client": customerId}); a screen
// reads the keys it knows (text) as it opens and ignores the others.

#include <QObject>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

class DashboardController;

class DashboardNavigation : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The workspace shell provides it")
    Q_PROPERTY(QVariant argument READ argument NOTIFY argumentChanged)
    // Whether Back has a screen to return to (the history holds more than one entry).
    Q_PROPERTY(bool canGoBack READ canGoBack NOTIFY canGoBackChanged)
public:
    explicit DashboardNavigation(DashboardController *shell);

    QVariant argument() const { return m_argument; }
    bool canGoBack() const;
    // returnArgument: what Back gives the screen navigating away (DashboardController).
    Q_INVOKABLE void navigateTo(int index, const QVariant &arguments = QVariant(),
                                const QVariant &returnArgument = QVariant());
    Q_INVOKABLE void goBack();

    // The text under key of a map argument; empty when the argument is no map, lacks the key or
    // holds no text there.
    static QString text(const QVariant &argument, const QString &key);
    // An argument as C++ holds it: a map or list made in QML arrives as a script value and
    // becomes a QVariantMap or QVariantList; anything else is kept as it is.
    static QVariant plainArgument(const QVariant &argument);

    // Dependants hear of a new argument only when it differs: records by identity, none
    // equals none.
    void setArgument(const QVariant &argument);
    static bool sameArgument(const QVariant &a, const QVariant &b);

Q_SIGNALS:
    void argumentChanged();
    void canGoBackChanged();

private:
    DashboardController *m_shell;
    QVariant m_argument;
};
