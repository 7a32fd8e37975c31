#pragma once
// The one rule for closing a panel or a form that holds what the user typed, whichever way it is
// closed (its close button, Cancel, Escape, or the workspace leaving the screen):
//   - while its save runs it cannot be closed: closable is false (the close button is disabled),
//     and every request to close is refused (Escape and navigation do nothing);
//   - with unsaved changes a request asks "Discard changes?" first (asking becomes true, the view
//     shows the question) and only discard() lets it close; keepEditing() or a dismissed question
//     keeps it open as it was;
//   - otherwise it closes at once.
//
// The owner (the screen's controller, or a QML host) keeps saving and hasChanges up to date and
// closes when closeAllowed() is signalled. The panel's own controls call requestClose(); the
// workspace calls request(proceed), which runs proceed instead of signalling closeAllowed().
// While a close that was allowed runs, a request it makes in turn is not asked again: a form's
// Cancel that ends in the workspace's Back asks once.
//
//     CloseGuard *guard = new CloseGuard(this);
//     connect(guard, &CloseGuard::closeAllowed, this, &PanelController::clearSelection);
//     guard->setHasChanges(panelValues() != m_openedWith);
//
// QML: the close button binds enabled to closable and calls requestClose(); DiscardChangesGuard
// (core/widgets) shows the question and binds Escape.

#include <QObject>
#include <QtQmlIntegration>

#include <functional>

class CloseGuard : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // A save runs: nothing may close.
    Q_PROPERTY(bool saving READ isSaving WRITE setSaving NOTIFY stateChanged)
    // Something was typed or chosen that is not saved.
    Q_PROPERTY(bool hasChanges READ hasChanges WRITE setHasChanges NOTIFY stateChanged)
    // Not saving: the close button is enabled.
    Q_PROPERTY(bool closable READ isClosable NOTIFY stateChanged)
    // The question "Discard changes?" waits for its answer.
    Q_PROPERTY(bool asking READ isAsking NOTIFY askingChanged)

public:
    explicit CloseGuard(QObject *parent = nullptr);

    bool isSaving() const { return m_saving; }
    void setSaving(bool saving);
    bool hasChanges() const { return m_hasChanges; }
    void setHasChanges(bool changes);
    bool isClosable() const { return !m_saving; }
    bool isAsking() const { return m_asking; }

    // Asks to close by the panel's or form's own controls: closeAllowed() now, after a yes, or
    // never (a save runs, or the answer is no).
    Q_INVOKABLE void requestClose();
    // Asks to leave some other way: proceed runs now or after a yes. False when refused at once
    // because a save runs; true otherwise (proceed may still never run, on a no).
    bool request(std::function<void()> proceed);
    // Closes without asking: after a successful save, nothing typed is lost.
    Q_INVOKABLE void closeWithoutAsking();

    // The answers to the question.
    Q_INVOKABLE void discard();
    Q_INVOKABLE void keepEditing();

Q_SIGNALS:
    void stateChanged();
    void askingChanged();
    // The owner closes the panel or leaves the form now.
    void closeAllowed();

private:
    // Runs proceed as an allowed close. The guard may be gone when it returns.
    void allow(const std::function<void()> &proceed);
    void setAsking(bool asking);

    bool m_saving = false;
    bool m_hasChanges = false;
    bool m_asking = false;
    // A close allowed is running: requests it makes in turn go through at once.
    bool m_allowing = false;
    // What a yes runs.
    std::function<void()> m_pending;
};
