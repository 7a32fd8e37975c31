#pragma once
// The actions of the shared About page: the contact address, copying it to the clipboard and
// opening a new e-mail to it in the system's mail program. The page (AboutContent.qml) only
// lays these out; in QML the object is AboutActions of the ZelkShared module.

#include <QObject>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

class AboutActions : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString contactEmail READ contactEmail CONSTANT)

public:
    explicit AboutActions(QObject *parent = nullptr);

    // The maker's contact address, the one the page's QR code encodes.
    static QString contactEmail();

    // "mailto:" + address + "?subject=" + the subject percent-encoded as a query value
    // (a space becomes %20).
    static QUrl mailtoUrl(const QString &address, const QString &subject);

    // Puts the contact address on the clipboard as plain text, then emits emailCopied().
    Q_INVOKABLE void copyEmail();
    // Asks the platform's URL launcher to open a new e-mail to the contact address with
    // this subject. Whether a mail program answered is not reported: nothing is shown either way.
    Q_INVOKABLE void sendEmail(const QString &subject);

Q_SIGNALS:
    void emailCopied();
};
