#pragma once
// The failure snackbar and the success messages, from any screen or controller: both go to the
// application's one snackbar message (SnackbarQueue of the shared package), which the window's
// Snackbar draws; a new message replaces the one shown.
//
// QML (module ZelkFleet), singleton Messages:
//   Messages.show(L10n.app.clientDeleted)
//   Messages.showFailure(controller.loadError)
// C++:
//   Messages::instance()->showFailure(std::current_exception());

#include "core/widgets/connection_error_widget.h"

#include <QObject>
#include <QString>
#include <QtQmlIntegration>

#include <exception>

class QJSEngine;
class QQmlEngine;

class Messages : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(int defaultDuration READ defaultDuration CONSTANT)

public:
    // Deliberately not default-constructible: QML would construct a singleton of its own
    // instead of calling create().
    explicit Messages(QObject *parent);
    ~Messages() override;

    // The process-wide instance, created on first use and owned by the application object.
    static Messages *instance();
    // The QML singleton: the process-wide instance, which QML never deletes.
    static Messages *create(QQmlEngine *qmlEngine, QJSEngine *jsEngine);

    int defaultDuration() const;

    // Shows text for durationMs (the standard duration when omitted), in place of the message
    // shown, if any.
    Q_INVOKABLE void show(const QString &text, int durationMs = -1);
    // Shows the failure snackbar's text for error in the catalogue in effect.
    Q_INVOKABLE void showFailure(const ErrorInfo &error);
    void showFailure(const std::exception_ptr &error);
    // Hides the message shown now.
    Q_INVOKABLE void clear();
};
