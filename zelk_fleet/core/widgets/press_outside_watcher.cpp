/*
 * Keeps one event filter on the window that holds the target and turns presses there into a
 * signal. Changes of target, of its window or of the active flag all go through follow(), which
 * moves the filter. eventFilter() then asks countsAt() about the press position, where the area is
 * looked up afresh, so changing the area needs no new filter.
 */
#include "core/widgets/press_outside_watcher.h"

#include <QEvent>
#include <QPointerEvent>
#include <QQuickWindow>

PressOutsideWatcher::PressOutsideWatcher(QObject *parent)
    : QObject(parent) {}

PressOutsideWatcher::~PressOutsideWatcher() {
    if (m_window)
        m_window->removeEventFilter(this);
}

void PressOutsideWatcher::setTarget(QQuickItem *target) {
    if (target == m_target)
        return;
    // The old target must be disconnected before m_target is overwritten, or its window changes
    // would keep calling follow().
    if (m_target)
        disconnect(m_target, &QQuickItem::windowChanged, this, &PressOutsideWatcher::follow);
    m_target = target;
    if (m_target)
        connect(m_target, &QQuickItem::windowChanged, this, &PressOutsideWatcher::follow);
    follow();
    Q_EMIT targetChanged();
}

void PressOutsideWatcher::setArea(QQuickItem *area) {
    if (area == m_area)
        return;
    m_area = area;
    Q_EMIT areaChanged();
}

void PressOutsideWatcher::setActive(bool active) {
    if (active == m_active)
        return;
    m_active = active;
    follow();
    Q_EMIT activeChanged();
}

void PressOutsideWatcher::follow() {
    QQuickWindow *wanted = m_active && m_target ? m_target->window() : nullptr;
    if (wanted == m_window)
        return;
    if (m_window)
        m_window->removeEventFilter(this);
    m_window = wanted;
    if (m_window)
        m_window->installEventFilter(this);
}

bool PressOutsideWatcher::countsAt(const QPointF &scenePosition) const {
    // A destroyed target reads as null, so no press counts even while the filter is still
    // installed.
    if (!m_target || m_target->contains(m_target->mapFromScene(scenePosition)))
        return false;
    if (!m_area)
        return true;
    // A hidden area counts no press, whereas a null one counts them all.
    return m_area->isVisible() && m_area->contains(m_area->mapFromScene(scenePosition));
}

bool PressOutsideWatcher::eventFilter(QObject *watched, QEvent *event) {
    if (watched == m_window && m_active &&
        (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::TouchBegin)) {
        const auto *press = static_cast<const QPointerEvent *>(event);
        if (!press->points().isEmpty() && countsAt(press->points().first().scenePosition()))
            Q_EMIT pressedOutside();
    }
    return false;
}
