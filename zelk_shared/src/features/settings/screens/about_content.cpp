/*
 * Backs the About page's copy and send actions with one address fixed at build time; a build that
 * does not define it stops here.
 */
#include "about_content.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QGuiApplication>

#ifndef ZELK_CONTACT_EMAIL
#error "ZELK_CONTACT_EMAIL is set by the build (zelk_shared/src/features/settings/settings.cmake)"
#endif

AboutActions::AboutActions(QObject *parent)
    : QObject(parent) {}

QString AboutActions::contactEmail() {
    return QStringLiteral(ZELK_CONTACT_EMAIL);
}

QUrl AboutActions::mailtoUrl(const QString &address, const QString &subject) {
    // Encoding the subject keeps its own separators from splitting the query: "A & B" becomes
    // A%20%26%20B. The address keeps its "@" as written.
    const QByteArray encoded =
        "mailto:" + QUrl::toPercentEncoding(address, "@") + "?subject=" + QUrl::toPercentEncoding(subject);
    return QUrl::fromEncoded(encoded, QUrl::StrictMode);
}

void AboutActions::copyEmail() {
    QGuiApplication::clipboard()->setText(contactEmail(), QClipboard::Clipboard);
    Q_EMIT emailCopied();
}

void AboutActions::sendEmail(const QString &subject) {
    QDesktopServices::openUrl(mailtoUrl(contactEmail(), subject));
}
