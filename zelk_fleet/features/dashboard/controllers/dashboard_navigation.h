#pragma once
// What a content screen of the workspace may do with the shell: open another content screen,
// go back, and read the argument it was opened with. Outside the workspace there is none.

#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

class DashboardController;

class DashboardNavigation : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The workspace shell provides it")
    Q_PROPERTY(QVariant argument READ argument NOTIFY argumentChanged)
public:
    explicit DashboardNavigation(DashboardController *shell);

    QVariant argument() const { return m_argument; }
    Q_INVOKABLE void navigateTo(int index, const QVariant &arguments = QVariant());
    Q_INVOKABLE void goBack();

    // Dependants hear of a new argument only when it differs: records by identity, none
    // equals none.
    void setArgument(const QVariant &argument);
    static bool sameArgument(const QVariant &a, const QVariant &b);

Q_SIGNALS:
    void argumentChanged();

private:
    DashboardController *m_shell;
    QVariant m_argument;
};
