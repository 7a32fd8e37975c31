/*
 * Recomputes the seconds left from the system clock at each tick, so late ticks do not add up to
 * an error.
 */
#include "features/auth/controllers/activation_countdown.h"

using namespace Qt::StringLiterals;

ActivationCountdown::ActivationCountdown(QObject *parent)
    : QObject(parent) {
    m_timer.setInterval(1000);
    connect(&m_timer, &QTimer::timeout, this, &ActivationCountdown::_updateCountdown);
}

void ActivationCountdown::setExpiry(const QDateTime &expiry) {
    if (expiry == m_expiry) // two invalid date-times are equal too
        return;
    m_expiry = expiry;
    Q_EMIT expiryChanged();
    const bool wasRunning = m_timer.isActive();
    m_timer.stop();
    if (m_expiry.isValid()) {
        // Shows the new value at once instead of after the first second.
        _updateCountdown();
        m_timer.start();
    }
    // A restart stops and starts the timer, which is no change to report.
    if (wasRunning != m_timer.isActive())
        Q_EMIT runningChanged();
}

int ActivationCountdown::secondsUntil(const QDateTime &expiry, const QDateTime &nowUtc) {
    const qint64 ms = nowUtc.msecsTo(expiry);
    // 1999 ms gives 1, 999 ms gives 0.
    return ms <= 0 ? 0 : int(ms / 1000);
}

QString ActivationCountdown::formatCountdown(int secondsLeft) {
    // 65 seconds give 1 and 5, the latter padded: "1:05".
    return QString::number(secondsLeft / 60) + u':' + u"%1"_s.arg(secondsLeft % 60, 2, 10, QLatin1Char('0'));
}

void ActivationCountdown::_updateCountdown() {
    const int left = secondsUntil(m_expiry, QDateTime::currentDateTimeUtc());
    if (left == m_secondsLeft)
        return;
    m_secondsLeft = left;
    Q_EMIT secondsLeftChanged();
}
