/*
 * Drives the messages with two single-shot timers. showNext starts the shown timer, whose timeout
 * calls dismiss; dismiss starts the gap timer if messages wait, and its timeout calls showNext
 * again. With nothing waiting the cycle stops until show restarts it.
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
    m_gapTimer.setSingleShot(true);
    connect(&m_shownTimer, &QTimer::timeout, this, &SnackbarQueue::dismiss);
    connect(&m_gapTimer, &QTimer::timeout, this, &SnackbarQueue::showNext);
}

SnackbarQueue *SnackbarQueue::instance() {
    // The QPointer becomes null when the application object deletes the queue, so a later call
    // creates a new one instead of returning a dangling pointer.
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

void SnackbarQueue::setGapMs(int gapMs) {
    gapMs = std::max(0, gapMs);
    if (gapMs == m_gapMs)
        return;
    m_gapMs = gapMs;
    Q_EMIT gapMsChanged();
}

void SnackbarQueue::show(const QString &text, int durationMs) {
    m_pending.push_back({boundedDisplayText(text, maxTextLength), std::max(0, durationMs)});
    // During a gap m_active is already false, so without the timer test a new request would cut
    // the gap short.
    if (!m_active && !m_gapTimer.isActive())
        showNext();
}

void SnackbarQueue::dismiss() {
    if (!m_active)
        return;
    m_shownTimer.stop();
    setActive(false);
    if (!m_pending.empty())
        m_gapTimer.start(m_gapMs);
}

void SnackbarQueue::clear() {
    m_pending.clear();
    m_gapTimer.stop();
    m_shownTimer.stop();
    setActive(false);
}

void SnackbarQueue::showNext() {
    if (m_pending.empty())
        return;
    const Message next = m_pending.front();
    m_pending.pop_front();
    // The text changes before the queue turns active, so a listener to activeChanged already reads
    // the new message.
    if (next.text != m_text) {
        m_text = next.text;
        Q_EMIT textChanged();
    }
    setActive(true);
    m_shownTimer.start(next.durationMs);
}

void SnackbarQueue::setActive(bool active) {
    if (active == m_active)
        return;
    m_active = active;
    Q_EMIT activeChanged();
}
