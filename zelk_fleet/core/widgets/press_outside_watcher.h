#pragma once
// Tells when the mouse (or a finger) is pressed outside an item but inside an area of the same
// window: what "a tap outside" the field being edited means for a name edited in place. It
// watches the window's presses before any item receives them, so a press that a list, a
// flickable or another control takes for itself still counts; it never takes the press away.
//
//     PressOutsideWatcher {
//         target: field                 // presses on it do not count
//         area: panel                   // only presses inside it count; null: the whole window
//         active: field.activeFocus     // watches only meanwhile
//         onPressedOutside: field.focus = false
//     }

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QtQmlIntegration>

class QQuickWindow;

class PressOutsideWatcher : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickItem *target READ target WRITE setTarget NOTIFY targetChanged)
    Q_PROPERTY(QQuickItem *area READ area WRITE setArea NOTIFY areaChanged)
    Q_PROPERTY(bool active READ isActive WRITE setActive NOTIFY activeChanged)

public:
    explicit PressOutsideWatcher(QObject *parent = nullptr);
    ~PressOutsideWatcher() override;

    QQuickItem *target() const { return m_target; }
    void setTarget(QQuickItem *target);
    QQuickItem *area() const { return m_area; }
    void setArea(QQuickItem *area);
    bool isActive() const { return m_active; }
    void setActive(bool active);

    // Whether a press at that point of the window's scene counts.
    bool countsAt(const QPointF &scenePosition) const;

Q_SIGNALS:
    void targetChanged();
    void areaChanged();
    void activeChanged();
    void pressedOutside();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Watches the target's window while active, and no other.
    void follow();

    QPointer<QQuickItem> m_target;
    QPointer<QQuickItem> m_area;
    bool m_active = false;
    QPointer<QQuickWindow> m_window;
};
