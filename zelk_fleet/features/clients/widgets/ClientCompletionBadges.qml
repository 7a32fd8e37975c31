// The badge row of one client: the friction badge (no GPS position), then the comfort badge
// (no phone, no e-mail), each counting its issues with the issues joined by ", " as tooltip.
// Clients have no critical badge. Nothing is shown, and no space taken, without issues; a
// 4-pixel gap separates the two badges only when both are there.
import QtQuick
import ZelkFleet

Row {
    id: root

    property int frictionCount: 0
    property string frictionToolTip
    property int comfortCount: 0
    property string comfortToolTip

    visible: frictionCount > 0 || comfortCount > 0
    spacing: frictionCount > 0 && comfortCount > 0 ? 4 : 0

    LevelBadge {
        objectName: "frictionBadge"
        anchors.verticalCenter: parent.verticalCenter
        count: root.frictionCount
        level: 1
        toolTip: root.frictionToolTip
    }
    LevelBadge {
        objectName: "comfortBadge"
        anchors.verticalCenter: parent.verticalCenter
        count: root.comfortCount
        level: 2
        toolTip: root.comfortToolTip
    }
}
