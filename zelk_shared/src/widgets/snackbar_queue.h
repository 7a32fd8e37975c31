#pragma once
// The messages of a snackbar, shown one after the other. A message asked for while another
// is shown waits for its turn: two requests show the snackbar twice. Between two messages the
// snackbar stays hidden for a short gap, so the second visibly appears anew. In QML it is
// SnackbarQueue of the ZelkShared module; SharedSnackbar.qml draws it.

#include <QObject>
#include <QString>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

#include <deque>

class SnackbarQueue : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // The message shown, or the last one shown while hidden (so it does not change while the
    // snackbar fades out).
    Q_PROPERTY(QString text READ text NOTIFY textChanged)
    // Whether a message is being shown.
    Q_PROPERTY(bool active READ isActive NOTIFY activeChanged)
    // How long the snackbar stays hidden between two messages.
    Q_PROPERTY(int gapMs READ gapMs WRITE setGapMs NOTIFY gapMsChanged)

public:
    explicit SnackbarQueue(QObject *parent = nullptr);

    QString text() const { return m_text; }
    bool isActive() const { return m_active; }
    int gapMs() const { return m_gapMs; }
    void setGapMs(int gapMs);
    // Messages waiting behind the one shown.
    int pendingCount() const { return int(m_pending.size()); }

    // Shows text for durationMs, at once when nothing is shown, else after what is queued.
    Q_INVOKABLE void show(const QString &text, int durationMs);
    // Hides the message shown now; the next one, if any, follows after the gap.
    Q_INVOKABLE void dismiss();
    // Hides the message shown now and forgets the waiting ones.
    Q_INVOKABLE void clear();

Q_SIGNALS:
    void textChanged();
    void activeChanged();
    void gapMsChanged();

private:
    struct Message {
        QString text;
        int durationMs;
    };

    void showNext();
    void setActive(bool active);

    std::deque<Message> m_pending;
    QString m_text;
    bool m_active = false;
    int m_gapMs = 250;
    QTimer m_shownTimer; // runs while a message is shown
    QTimer m_gapTimer;   // runs between two messages
};
