#pragma once
// The window's snackbar message. A message asked for while another is shown replaces it at once:
// the shown one is hidden and the new one appears anew with its own duration, so a message
// never waits behind an older one and never outlives the action that caused it. A message is
// plain text, and only its beginning is kept when it is very long (it may come from a server).
//
// There is one for the whole application, instance(); in QML it is the singleton SnackbarQueue
// of the ZelkShared module (SnackbarQueue.show(text, durationMs)), and the window's one snackbar
// popup draws it. Any page, of either package, asks it for a message.

#include <QObject>
#include <QString>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

class QJSEngine;
class QQmlEngine;

class SnackbarQueue : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // The message shown, or the last one shown while hidden (so it does not change while the
    // snackbar fades out).
    Q_PROPERTY(QString text READ text NOTIFY textChanged)
    // Whether a message is being shown. A message that replaces another turns it off and on
    // again, so each message is one appearance.
    Q_PROPERTY(bool active READ isActive NOTIFY activeChanged)

public:
    // The toolkit's usual snackbar duration.
    static constexpr int standardDurationMs = 4000;
    // The longest message kept, in characters.
    static constexpr int maxTextLength = 500;

    // Deliberately without a default parent: QML would construct a singleton of its own
    // instead of calling create().
    explicit SnackbarQueue(QObject *parent);

    // The application's snackbar message, created on first use and owned by the application object.
    static SnackbarQueue *instance();
    // The QML singleton: the application's instance, which QML never deletes.
    static SnackbarQueue *create(QQmlEngine *qmlEngine, QJSEngine *jsEngine);

    QString text() const { return m_text; }
    bool isActive() const { return m_active; }

    // Shows text for durationMs at once, in place of the message shown, if any.
    Q_INVOKABLE void show(const QString &text, int durationMs = standardDurationMs);
    // Hides the message shown now.
    Q_INVOKABLE void dismiss();
    // Hides the message shown now: dismiss, under the name the resets of a window's state use.
    Q_INVOKABLE void clear();

Q_SIGNALS:
    void textChanged();
    void activeChanged();

private:
    void setActive(bool active);

    QString m_text;
    bool m_active = false;
    QTimer m_shownTimer; // runs while a message is shown
};
