// The badge row of one machine: up to three LevelBadges, critical, friction then comfort,
// each present only when its list of entries is not empty, counting its entries with the
// entries joined by ", " as tooltip. The entry lists are those of machineBadgeEntries (C++),
// already in the catalogue's language. The row is no wider than its content; without any
// entry it shows nothing and takes no space. Gaps of 4 pixels stand only between badges shown.
// Each badge shows its short text (criticalLabel, ..., machineBadgeLabels in C++) unless compact,
// which the card sets when the row as labelledWidth wide would not fit: then the counts.
import QtQuick
import ZelkFleet

Row {
    id: root

    property var criticalEntries: []
    property var frictionEntries: []
    property var comfortEntries: []
    property string criticalLabel
    property string frictionLabel
    property string comfortLabel
    property bool compact: false

    readonly property int criticalCount: criticalEntries ? criticalEntries.length : 0
    readonly property int frictionCount: frictionEntries ? frictionEntries.length : 0
    readonly property int comfortCount: comfortEntries ? comfortEntries.length : 0

    // The row's width with every badge's short text.
    readonly property real labelledWidth: {
        const widths = [critical.labelledWidth, friction.labelledWidth, comfort.labelledWidth].filter(w => w > 0)
        return widths.reduce((sum, w) => sum + w, 0) + Math.max(0, widths.length - 1) * spacing
    }

    visible: criticalCount + frictionCount + comfortCount > 0
    // A Row leaves out the spacing of invisible children, so only shown badges are separated.
    spacing: 4

    LevelBadge {
        id: critical
        objectName: "criticalBadge"
        label: root.criticalLabel
        compact: root.compact
        anchors.verticalCenter: parent.verticalCenter
        count: root.criticalCount
        level: 0
        toolTip: root.criticalCount > 0 ? root.criticalEntries.join(", ") : ""
    }
    LevelBadge {
        id: friction
        objectName: "frictionBadge"
        label: root.frictionLabel
        compact: root.compact
        anchors.verticalCenter: parent.verticalCenter
        count: root.frictionCount
        level: 1
        toolTip: root.frictionCount > 0 ? root.frictionEntries.join(", ") : ""
    }
    LevelBadge {
        id: comfort
        objectName: "comfortBadge"
        label: root.comfortLabel
        compact: root.compact
        anchors.verticalCenter: parent.verticalCenter
        count: root.comfortCount
        level: 2
        toolTip: root.comfortCount > 0 ? root.comfortEntries.join(", ") : ""
    }
}
