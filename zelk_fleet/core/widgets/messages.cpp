/*
 * Gives C++ and QML one shared object that passes texts on to the snackbar queue; failures are
 * first turned into their sentence.
 */
#include "core/widgets/messages.h"

#include "l10n/localization.h"
#include "widgets/snackbar_queue.h"

#include <QCoreApplication>
#include <QJSEngine>
#include <QPointer>

Messages::Messages(QObject *parent)
    : QObject(parent) {}

Messages::~Messages() = default;

Messages *Messages::instance() {
    // Becomes null when the application object deletes the instance, so no dangling pointer is
    // returned.
    static QPointer<Messages> messages;
    if (!messages)
        messages = new Messages(QCoreApplication::instance());
    return messages;
}

Messages *Messages::create(QQmlEngine *, QJSEngine *) {
    Messages *messages = instance();
    // Otherwise the QML engine could delete an object that C++ callers still use.
    QJSEngine::setObjectOwnership(messages, QJSEngine::CppOwnership);
    return messages;
}

int Messages::defaultDuration() const {
    return SnackbarQueue::standardDurationMs;
}

void Messages::show(const QString &text, int durationMs) {
    // Zero is passed on; only a negative duration means the standard one.
    SnackbarQueue::instance()->show(text, durationMs < 0 ? SnackbarQueue::standardDurationMs : durationMs);
}

void Messages::showFailure(const ErrorInfo &error) {
    show(FailureMessages::snackbarText(error, *Localization::instance()->app()));
}

void Messages::showFailure(const std::exception_ptr &error) {
    showFailure(ErrorInfo::from(error));
}

void Messages::clear() {
    SnackbarQueue::instance()->clear();
}
