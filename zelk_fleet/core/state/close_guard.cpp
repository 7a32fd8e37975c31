#include "core/state/close_guard.h"

#include <QPointer>

#include <utility>

CloseGuard::CloseGuard(QObject *parent)
    : QObject(parent) {}

void CloseGuard::setSaving(bool saving) {
    if (saving == m_saving)
        return;
    m_saving = saving;
    Q_EMIT stateChanged();
}

void CloseGuard::setHasChanges(bool changes) {
    if (changes == m_hasChanges)
        return;
    m_hasChanges = changes;
    Q_EMIT stateChanged();
}

void CloseGuard::setAsking(bool asking) {
    if (asking == m_asking)
        return;
    m_asking = asking;
    Q_EMIT askingChanged();
}

void CloseGuard::requestClose() {
    request([this] { Q_EMIT closeAllowed(); });
}

bool CloseGuard::request(std::function<void()> proceed) {
    if (m_allowing) {
        proceed();
        return true;
    }
    if (m_saving)
        return false;
    if (!m_hasChanges) {
        allow(proceed);
        return true;
    }
    // A newer request while the question is open replaces the older one: the yes does what the
    // user asked last.
    m_pending = std::move(proceed);
    setAsking(true);
    return true;
}

void CloseGuard::closeWithoutAsking() {
    m_pending = {};
    setAsking(false);
    allow([this] { Q_EMIT closeAllowed(); });
}

void CloseGuard::discard() {
    if (!m_asking)
        return;
    const std::function<void()> proceed = std::exchange(m_pending, {});
    setAsking(false);
    if (m_saving || !proceed)
        return;
    allow(proceed);
}

void CloseGuard::keepEditing() {
    m_pending = {};
    setAsking(false);
}

void CloseGuard::allow(const std::function<void()> &proceed) {
    // Closing may take the guard with it (the screen that owns it is discarded).
    QPointer<CloseGuard> self(this);
    m_allowing = true;
    proceed();
    if (self)
        m_allowing = false;
}
