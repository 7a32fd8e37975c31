/*
 * Passes a content screen's requests to the shell and holds the argument the shell hands back
 * through setArgument().
 */
#include "features/dashboard/controllers/dashboard_navigation.h"

#include "features/dashboard/controllers/dashboard_controller.h"

DashboardNavigation::DashboardNavigation(DashboardController *shell)
    : QObject(shell)
    , m_shell(shell) {}

void DashboardNavigation::navigateTo(int index, const QVariant &arguments) {
    m_shell->navigateTo(index, arguments);
}

void DashboardNavigation::goBack() {
    m_shell->goBack();
}

bool DashboardNavigation::sameArgument(const QVariant &a, const QVariant &b) {
    // When either side is empty the two match only if both are; an invalid variant and a null one
    // count as the same.
    if (!a.isValid() || a.isNull() || !b.isValid() || b.isNull())
        return (!a.isValid() || a.isNull()) == (!b.isValid() || b.isNull());
    if (a.metaType() != b.metaType())
        return false;
    // Records are compared by identity: the same object, or the same shared value.
    if (a.metaType().flags().testFlag(QMetaType::PointerToQObject))
        return a.value<QObject *>() == b.value<QObject *>();
    // Variants that share one data block match at once; otherwise the stored type's own comparison
    // decides.
    return a.constData() == b.constData() || a == b;
}

void DashboardNavigation::setArgument(const QVariant &argument) {
    const bool changed = !sameArgument(argument, m_argument);
    m_argument = argument;
    if (changed)
        Q_EMIT argumentChanged();
}
