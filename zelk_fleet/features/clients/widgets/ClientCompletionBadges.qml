// The badge row of one client: the friction badge (no GPS position), then the comfort badge
// (no phone, no e-mail), each counting its issues with the issues joined by ", " as tooltip.
// Clients have no critical badge. Nothing is shown, and no space taken, without issues; a
// 4-pixel gap separates the two badges only when both are there. Each badge shows its short text
// (frictionLabel, comfortLabel, clientBadgeLabels in C++) unless compact, which the card sets when
// the row as labelledWidth wide would not fit: then the counts.
import QtQuick
import ZelkFleet

Row {
    id: root

    property int frictionCount: 0
    property string frictionToolTip
    property int comfortCount: 0
    property string comfortToolTip
    property string frictionLabel
    property string comfortLabel
    property bool compact: false

    // The row's width with both badges' short texts.
    readonly property real labelledWidth: friction.labelledWidth + comfort.labelledWidth
        + (frictionCount > 0 && comfortCount > 0 ? 4 : 0)

    visible: frictionCount > 0 || comfortCount > 0
    spacing: frictionCount > 0 && comfortCount > 0 ? 4 : 0

    LevelBadge {
        id: friction
        objectName: "frictionBadge"
        label: root.frictionLabel
        compact: root.compact
        anchors.verticalCenter: parent.verticalCenter
        count: root.frictionCount
        level: 1
        toolTip: root.frictionToolTip
    }
    LevelBadge {
        id: comfort
        objectName: "comfortBadge"
        label: root.comfortLabel
        compact: root.compact
        anchors.verticalCenter: parent.verticalCenter
        count: root.comfortCount
        level: 2
        toolTip: root.comfortToolTip
    }
}
