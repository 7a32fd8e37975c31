#pragma once
// The window's transient message at the bottom (the snackbar), reachable from every screen
// and controller without passing anything around. It holds the message on show and hides it
// when its duration has passed; a newer message replaces an older one and starts its own
// duration. The window's single Snackbar (QML) shows what it holds.
//
// QML (module ZelkFleet), singleton Messages:
//   Messages.show(L10n.app.clientDeleted)
//   Messages.showFailure(controller.lastError)
// C++:
//   Messages::instance()->showFailure(std::current_exception());

#include "core/widgets/connection_error_widget.h"

#include <QObject>
#include <QString>
#include <QTimer>
#include <QtQmlIntegration>

#include <exception>

class QJSEngine;
class QQmlEngine;

class Messages : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString text READ text NOTIFY textChanged)
    Q_PROPERTY(bool visible READ isVisible NOTIFY visibleChanged)
    Q_PROPERTY(int defaultDuration READ defaultDuration CONSTANT)

public:
    // The toolkit's usual snackbar duration.
    static constexpr int standardDurationMs = 4000;

    // Deliberately not default-constructible: QML would construct a singleton of its own
    // instead of calling create().
    explicit Messages(QObject *parent);
    ~Messages() override;

    // The process-wide instance, created on first use and owned by the application object.
    static Messages *instance();
    // The QML singleton: the process-wide instance, which QML never deletes.
    static Messages *create(QQmlEngine *qmlEngine, QJSEngine *jsEngine);

    QString text() const { return m_text; }
    bool isVisible() const { return m_visible; }
    int defaultDuration() const { return standardDurationMs; }

    // Shows text for durationMs, replacing whatever is shown.
    Q_INVOKABLE void show(const QString &text, int durationMs = standardDurationMs);
    // Shows the failure snackbar's text for error in the catalogue in effect.
    Q_INVOKABLE void showFailure(const ErrorInfo &error);
    void showFailure(const std::exception_ptr &error);
    // Hides the message now.
    Q_INVOKABLE void dismiss();

signals:
    void textChanged();
    void visibleChanged();
    // Every message shown, also one that repeats the text already shown.
    void shown(const QString &text, int durationMs);

private:
    void setVisible(bool visible);

    QString m_text;
    bool m_visible = false;
    QTimer m_timer;
};
