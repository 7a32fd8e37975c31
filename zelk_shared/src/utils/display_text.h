#pragma once
// Text from a server, made safe to lay out. Whatever a server or a proxy sends (a name, an
// error page of two megabytes) is shown as plain text, and only its beginning: laying out a
// very long text on the interface thread freezes the window. In QML (module ZelkShared) the
// singleton DisplayText: `text: DisplayText.bounded(model.name)`, with Text.PlainText.

#include <QObject>
#include <QString>
#include <QtQmlIntegration>

// At most maxLength characters of text; a longer text is cut (never inside a surrogate pair)
// and ends with an ellipsis.
QString boundedDisplayText(const QString &text, qsizetype maxLength = 500);

class DisplayText : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(int defaultMaxLength READ defaultMaxLength CONSTANT)

public:
    static constexpr qsizetype defaultLength = 500;

    explicit DisplayText(QObject *parent = nullptr)
        : QObject(parent) {}

    int defaultMaxLength() const { return int(defaultLength); }
    Q_INVOKABLE QString bounded(const QString &text, int maxLength = int(defaultLength)) const {
        return boundedDisplayText(text, maxLength);
    }
};
