/*
 * Passes a content screen's navigation requests on to the shell and holds the argument that screen
 * was opened with. History lives in the shell; what changes here is the argument, replaced through
 * setArgument. The static helpers turn QML script values into plain variants and read single texts
 * from them.
 */
#include "features/dashboard/controllers/dashboard_navigation.h"

#include "features/dashboard/controllers/dashboard_controller.h"

#include <QJSValue>
#include <QVariantMap>

DashboardNavigation::DashboardNavigation(DashboardController *shell)
    : QObject(shell)
    , m_shell(shell) {}

void DashboardNavigation::navigateTo(int index, const QVariant &arguments, const QVariant &returnArgument) {
    m_shell->navigateTo(index, arguments, returnArgument);
}

bool DashboardNavigation::canGoBack() const {
    return m_shell->history().size() > 1;
}

QVariant DashboardNavigation::plainArgument(const QVariant &argument) {
    if (argument.metaType() == QMetaType::fromType<QJSValue>())
        return argument.value<QJSValue>().toVariant();
    return argument;
}

QString DashboardNavigation::text(const QVariant &argument, const QString &key) {
    const QVariant plain = plainArgument(argument);
    if (plain.metaType() != QMetaType::fromType<QVariantMap>())
        return QString();
    const QVariant value = plain.toMap().value(key);
    return value.metaType() == QMetaType::fromType<QString>() ? value.toString() : QString();
}

void DashboardNavigation::goBack() {
    m_shell->goBack();
}

bool DashboardNavigation::sameArgument(const QVariant &a, const QVariant &b) {
    if (!a.isValid() || a.isNull() || !b.isValid() || b.isNull())
        return (!a.isValid() || a.isNull()) == (!b.isValid() || b.isNull());
    if (a.metaType() != b.metaType())
        return false;
    // Records are compared by identity: the same object, or the same shared value.
    if (a.metaType().flags().testFlag(QMetaType::PointerToQObject))
        return a.value<QObject *>() == b.value<QObject *>();
    // Copies of a shared variant point at the same data, which settles records whose type has no
    // equality operator. Small values sit inside each variant, so two copies of 5 have different
    // addresses and need the second test.
    return a.constData() == b.constData() || a == b;
}

void DashboardNavigation::setArgument(const QVariant &argument) {
    const bool changed = !sameArgument(argument, m_argument);
    m_argument = argument;
    if (changed)
        Q_EMIT argumentChanged();
}
