#include "core/widgets/messages.h"

#include "l10n/localization.h"

#include <QCoreApplication>
#include <QJSEngine>
#include <QPointer>

Messages::Messages(QObject *parent)
    : QObject(parent) {
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &Messages::dismiss);
}

Messages::~Messages() = default;

Messages *Messages::instance() {
    static QPointer<Messages> messages;
    if (!messages)
        messages = new Messages(QCoreApplication::instance());
    return messages;
}

Messages *Messages::create(QQmlEngine *, QJSEngine *) {
    Messages *messages = instance();
    QJSEngine::setObjectOwnership(messages, QJSEngine::CppOwnership);
    return messages;
}

void Messages::show(const QString &text, int durationMs) {
    if (text != m_text) {
        m_text = text;
        emit textChanged();
    }
    setVisible(true);
    m_timer.start(qMax(0, durationMs));
    emit shown(text, durationMs);
}

void Messages::showFailure(const ErrorInfo &error) {
    show(FailureMessages::snackbarText(error, *Localization::instance()->app()));
}

void Messages::showFailure(const std::exception_ptr &error) {
    showFailure(ErrorInfo::from(error));
}

void Messages::dismiss() {
    m_timer.stop();
    setVisible(false);
}

void Messages::setVisible(bool visible) {
    if (visible == m_visible)
        return;
    m_visible = visible;
    emit visibleChanged();
}
