#pragma once
// The activation screen's countdown to the code's expiry: whole seconds left, updated every
// second. Only a display: the pairing protocol ends the attempt on its own clock.

#include <QDateTime>
#include <QObject>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

class ActivationCountdown : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QDateTime expiry READ expiry WRITE setExpiry NOTIFY expiryChanged)
    Q_PROPERTY(int secondsLeft READ secondsLeft NOTIFY secondsLeftChanged)
    Q_PROPERTY(QString text READ text NOTIFY secondsLeftChanged)
    Q_PROPERTY(bool urgent READ urgent NOTIFY secondsLeftChanged)
    Q_PROPERTY(bool running READ running NOTIFY runningChanged)
public:
    explicit ActivationCountdown(QObject *parent = nullptr);

    QDateTime expiry() const { return m_expiry; }
    // A new expiry restarts the countdown; none stops it.
    void setExpiry(const QDateTime &expiry);
    int secondsLeft() const { return m_secondsLeft; }
    QString text() const { return formatCountdown(m_secondsLeft); }
    // Red below 30 seconds, grey from 30 on.
    bool urgent() const { return m_secondsLeft < 30; }
    bool running() const { return m_timer.isActive(); }

    // Whole seconds (fractions dropped) from now until expiry; never negative.
    static int secondsUntil(const QDateTime &expiry, const QDateTime &nowUtc);
    // "4:07", "0:09": minutes unpadded, seconds on two digits.
    static QString formatCountdown(int secondsLeft);

Q_SIGNALS:
    void expiryChanged();
    void secondsLeftChanged();
    void runningChanged();

private:
    void _updateCountdown();

    QDateTime m_expiry;
    int m_secondsLeft = 0;
    QTimer m_timer;
};
