#pragma once
// The window's snackbar messages, shown one after the other. A message asked for while another
// is shown waits for its turn: two requests show the snackbar twice. Between two messages the
// snackbar stays hidden for a short gap, so the second visibly appears anew. A message is plain
// text, and only its beginning is kept when it is very long (it may come from a server).
//
// There is one queue for the whole application, instance(); in QML it is the singleton
// SnackbarQueue of the ZelkShared module (SnackbarQueue.show(text, durationMs)), and the
// window's one snackbar popup draws it. Any page, of either package, asks it for a message.

#include <QObject>
#include <QString>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

class QJSEngine;
class QQmlEngine;

#include <deque>

class SnackbarQueue : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // The message shown, or the last one shown while hidden (so it does not change while the
    // snackbar fades out).
    Q_PROPERTY(QString text READ text NOTIFY textChanged)
    // Whether a message is being shown.
    Q_PROPERTY(bool active READ isActive NOTIFY activeChanged)
    // How long the snackbar stays hidden between two messages.
    Q_PROPERTY(int gapMs READ gapMs WRITE setGapMs NOTIFY gapMsChanged)

public:
    // The toolkit's usual snackbar duration.
    static constexpr int standardDurationMs = 4000;
    // The longest message kept, in characters.
    static constexpr int maxTextLength = 500;

    // Deliberately without a default parent: QML would construct a singleton of its own
    // instead of calling create().
    explicit SnackbarQueue(QObject *parent);

    // The application's queue, created on first use and owned by the application object.
    static SnackbarQueue *instance();
    // The QML singleton: the application's queue, which QML never deletes.
    static SnackbarQueue *create(QQmlEngine *qmlEngine, QJSEngine *jsEngine);

    QString text() const { return m_text; }
    bool isActive() const { return m_active; }
    int gapMs() const { return m_gapMs; }
    void setGapMs(int gapMs);
    // Messages waiting behind the one shown.
    int pendingCount() const { return int(m_pending.size()); }

    // Shows text for durationMs, at once when nothing is shown, else after what is queued.
    Q_INVOKABLE void show(const QString &text, int durationMs = standardDurationMs);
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
