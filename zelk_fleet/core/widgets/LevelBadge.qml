// A counted pill for one completion level: red for critical, orange for friction, grey for
// comfort, with a tooltip (above the pill) that says what the count counts. A count of 0
// shows nothing and takes no space.
//
// With a label (the short text of its problems, badgeLabel in C++) the pill shows the label
// instead of the count, unless compact: a row short of room sets compact and the count is shown.
// labelledWidth is the pill's width with the label, whatever compact, so that a row can decide.
//
// The text shades are darker than the palette's 700/800 shades on the light pills, so that
// the count reads at 4.5:1 at least.
import QtQuick
import ZelkFleet
import ZelkShared

Item {
    id: root

    property int count: 0
    // The level's index: 0 critical, 1 friction, 2 comfort.
    property int level: 0
    property string toolTip
    property string label
    property bool compact: false

    readonly property bool showsLabel: label.length > 0 && !compact
    readonly property real labelledWidth: count <= 0 ? 0
        : label.length > 0 ? Math.ceil(labelMetrics.advanceWidth) + 12 : pill.implicitWidth

    readonly property var backgrounds: ["#FFCDD2", "#FFE0B2", "#E0E0E0"]
    readonly property var foregrounds: ["#B71C1C", "#A84300", "#616161"]

    visible: count > 0
    implicitWidth: visible ? pill.implicitWidth : 0
    implicitHeight: visible ? pill.implicitHeight : 0

    Accessible.role: Accessible.StaticText
    Accessible.name: count + ": " + toolTip

    Rectangle {
        id: pill
        objectName: "levelBadgePill"
        implicitWidth: countLabel.implicitWidth + 12
        implicitHeight: countLabel.implicitHeight + 4
        radius: 10
        color: root.backgrounds[Math.max(0, Math.min(2, root.level))]

        Text {
            id: countLabel
            objectName: "levelBadgeCount"
            anchors.centerIn: parent
            text: root.showsLabel ? root.label : root.count
            textFormat: Text.PlainText
            font.pixelSize: 11
            font.weight: Font.Medium
            color: root.foregrounds[Math.max(0, Math.min(2, root.level))]
        }
    }

    TextMetrics {
        id: labelMetrics
        font: countLabel.font
        text: root.label
    }

    HoverHandler {
        id: hover
    }

    // Made on the first hover: a list of cards then makes no popup per badge.
    Loader {
        active: hover.hovered && root.toolTip.length > 0
        sourceComponent: AppToolTip {
            objectName: "levelBadgeToolTip"
            parent: root
            text: DisplayText.bounded(root.toolTip)
            visible: true
        }
    }
}
