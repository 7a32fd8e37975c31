// A LevelBadge that opens what it counts: a button (click, or Enter or Space once focused by
// keyboard, with the kit's focus ring) drawn as the badge, its tooltip the badge's. A count of 0
// shows nothing, takes no space and takes no focus.
import QtQuick
import QtQuick.Templates as T
import ZelkFleet
import ZelkShared

T.Button {
    id: control

    property int count: 0
    // The level's index: 0 critical, 1 friction, 2 comfort.
    property int level: 0
    property string toolTip

    visible: count > 0
    hoverEnabled: true
    focusPolicy: visible ? Qt.StrongFocus : Qt.NoFocus
    padding: 0
    implicitWidth: visible ? implicitContentWidth : 0
    implicitHeight: visible ? implicitContentHeight : 0

    Accessible.role: Accessible.Button
    Accessible.name: toolTip
    Keys.onReturnPressed: control.clicked()
    Keys.onEnterPressed: control.clicked()

    contentItem: LevelBadge {
        count: control.count
        level: control.level
        toolTip: control.toolTip
    }

    background: Item {
        // The pressed and hovered shade over the pill.
        Rectangle {
            anchors.fill: parent
            radius: 10
            color: AppTheme.current.colors.onSurface
            opacity: control.down ? 0.12 : control.hovered ? 0.08 : 0
        }
        FocusRing {
            control: control
            controlRadius: 10
        }
    }

    HoverHandler {
        cursorShape: Qt.PointingHandCursor
    }
}
