#pragma once
// The device's session: the name of the employee it is activated for, and logout.

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

class ApiService;
class Navigator;
class QQmlEngine;
class QJSEngine;

class AuthController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString employeeName READ employeeName NOTIFY employeeNameChanged)
public:
    static constexpr auto employeeNameKey = "employee_name";

    AuthController(ApiService *api, Navigator *navigator, QObject *parent = nullptr);
    // The registered instance, for QML.
    static AuthController *create(QQmlEngine *, QJSEngine *);

    QString employeeName() const { return m_employeeName; }
    // Notifies only when the name actually changes.
    void setEmployeeName(const QString &name);

    // Runs when the controller is registered at start.
    void loadEmployeeName();

    // Forgets the name and the key, then opens the activation again.
    QCoro::Task<> logout();
    // The confirmation dialog's "Logout": starts logout() without waiting for it.
    Q_INVOKABLE void startLogout();

Q_SIGNALS:
    void employeeNameChanged();
    // The key could not be removed from the protected store: the session stays open.
    void logoutFailed(const QString &errorText);

private:
    ApiService *m_api;
    Navigator *m_navigator;
    QString m_employeeName;
};
