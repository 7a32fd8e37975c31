#include "core/widgets/submit_on_enter.h"

#include <QKeyEvent>

SubmitOnEnter::SubmitOnEnter(QObject *parent)
    : QObject(parent)
    , m_item(qobject_cast<QQuickItem *>(parent)) {
    // The window hands a key to the focused item, then to each parent in turn while none
    // accepts it: the form's root sees only what its fields passed on.
    if (m_item)
        m_item->installEventFilter(this);
}

SubmitOnEnter *SubmitOnEnter::qmlAttachedProperties(QObject *object) {
    return new SubmitOnEnter(object);
}

void SubmitOnEnter::setEnabled(bool enabled) {
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    Q_EMIT enabledChanged();
}

bool SubmitOnEnter::isSubmitKey(int key, Qt::KeyboardModifiers modifiers) {
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
        return false;
    // The keypad flag comes with the keypad's Enter; any other modifier is a chord of its own.
    return (modifiers & ~Qt::KeypadModifier) == Qt::NoModifier;
}

bool SubmitOnEnter::eventFilter(QObject *watched, QEvent *event) {
    if (watched != m_item || !m_enabled || event->type() != QEvent::KeyPress)
        return false;
    auto *key = static_cast<QKeyEvent *>(event);
    if (!isSubmitKey(key->key(), key->modifiers()))
        return false;
    key->accept();
    Q_EMIT submitted();
    return true;
}
