/*
 * Keeps one message and a single-shot timer that hides it. Showing a message hides the current
 * one, swaps the text while inactive, then activates it and restarts the timer; timeout and
 * dismissal both end in the same deactivation, which leaves the text in place.
 */
#include "snackbar_queue.h"

#include "utils/display_text.h"

#include <QCoreApplication>
#include <QJSEngine>
#include <QPointer>

#include <algorithm>

SnackbarQueue::SnackbarQueue(QObject *parent)
    : QObject(parent) {
    m_shownTimer.setSingleShot(true);
    connect(&m_shownTimer, &QTimer::timeout, this, &SnackbarQueue::dismiss);
}

SnackbarQueue *SnackbarQueue::instance() {
    // Becomes null when the application object deletes the queue, so no dangling pointer is
    // returned.
    static QPointer<SnackbarQueue> queue;
    if (!queue)
        queue = new SnackbarQueue(QCoreApplication::instance());
    return queue;
}

SnackbarQueue *SnackbarQueue::create(QQmlEngine *, QJSEngine *) {
    SnackbarQueue *queue = instance();
    QJSEngine::setObjectOwnership(queue, QJSEngine::CppOwnership);
    return queue;
}

void SnackbarQueue::show(const QString &text, int durationMs) {
    m_shownTimer.stop();
    // The message on screen goes first, so the new one appears anew (even with the same text).
    setActive(false);
    const QString bounded = boundedDisplayText(text, maxTextLength);
    if (bounded != m_text) {
        m_text = bounded;
        Q_EMIT textChanged();
    }
    setActive(true);
    // A negative duration counts as 0: the message is hidden from the event loop, not inside this
    // call.
    m_shownTimer.start(std::max(0, durationMs));
}

void SnackbarQueue::dismiss() {
    m_shownTimer.stop();
    setActive(false);
}

void SnackbarQueue::clear() {
    dismiss();
}

void SnackbarQueue::setActive(bool active) {
    // With nothing on screen, show() therefore emits activeChanged() once, not twice.
    if (active == m_active)
        return;
    m_active = active;
    Q_EMIT activeChanged();
}
