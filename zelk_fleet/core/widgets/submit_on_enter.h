#pragma once
// Enter in a form's single-line field asks the form to save. Attached to the form's root item,
// it receives the Enter (Return or the keypad's Enter, without Shift, Ctrl, Alt or Meta) that no
// control inside the form kept for itself: a single-line field passes Enter on, while a text
// area types its line break, a dropdown keeps it (open, it picks its entry) and a focused button
// presses itself, so none of those saves. The handler calls the same action as the form's Save
// button, whose controller decides whether saving is allowed now (not while a save runs, not
// while the form is refused), exactly as for the button.
//
//     ColumnLayout {
//         SubmitOnEnter.onSubmitted: root.saveRequested()
//         AppTextField { ... }
//     }

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QtQmlIntegration>

class SubmitOnEnter : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("SubmitOnEnter is an attached property")
    QML_ATTACHED(SubmitOnEnter)
    // Off: Enter passes on as if the form had no handler.
    Q_PROPERTY(bool enabled READ isEnabled WRITE setEnabled NOTIFY enabledChanged)

public:
    explicit SubmitOnEnter(QObject *parent = nullptr);

    static SubmitOnEnter *qmlAttachedProperties(QObject *object);

    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled);

    // Whether that key press is the Enter that submits.
    static bool isSubmitKey(int key, Qt::KeyboardModifiers modifiers);

Q_SIGNALS:
    void enabledChanged();
    void submitted();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<QQuickItem> m_item;
    bool m_enabled = true;
};
