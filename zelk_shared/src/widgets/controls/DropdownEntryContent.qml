import QtQuick
import QtQuick.Controls.impl
import ZelkShared

// How one entry of a dropdown is drawn, in its menu and in the closed field: an optional
// leading icon, the label on one line (cut with an ellipsis), and an optional count in a small
// pill. An entry that is no longer valid is drawn in grey, struck through. See AppDropdown for
// the members of an entry.
Item {
    id: root

    // The entry (an object with the members AppDropdown describes); null draws nothing.
    property var entry: null
    // The text to draw when it is not the entry's own (the closed field's unmatched value).
    property string text: entry && entry.text !== undefined ? String(entry.text) : ""
    // The colour of an entry that sets none of its own.
    property color defaultColor: Theme.current.colors.onSurface
    property real defaultPixelSize: 16
    property string fontFamily

    readonly property var colors: Theme.current.colors
    readonly property bool struck: !!(entry && entry.struck)
    readonly property url iconSource: entry && entry.iconSource ? entry.iconSource : ""
    readonly property bool hasIcon: iconSource.toString().length > 0
    readonly property int count: entry && entry.count !== undefined && entry.count !== null ? entry.count : -1
    // Grey, struck through: an entry that is gone, not a disabled one. Grey 700 on the light
    // surfaces and grey 500 on the dark ones, both readable (4.5:1 at least).
    readonly property color struckColor: Theme.dark ? "#9E9E9E" : "#616161"

    implicitWidth: row.implicitWidth
    implicitHeight: Math.max(24, label.implicitHeight)

    Row {
        id: row
        anchors.left: parent.left
        anchors.verticalCenter: parent.verticalCenter
        width: parent.width
        spacing: 8

        IconImage {
            id: leading
            objectName: "dropdownEntryIcon"
            anchors.verticalCenter: parent.verticalCenter
            visible: root.hasIcon
            source: root.iconSource
            sourceSize: Qt.size(root.entry && root.entry.iconSize ? root.entry.iconSize : 16,
                                root.entry && root.entry.iconSize ? root.entry.iconSize : 16)
            color: root.entry && root.entry.iconColor ? root.entry.iconColor : root.defaultColor
        }
        Text {
            id: label
            objectName: "dropdownEntryText"
            anchors.verticalCenter: parent.verticalCenter
            width: Math.max(0, Math.min(implicitWidth, row.width
                                        - (leading.visible ? leading.width + row.spacing : 0)
                                        - (pill.visible ? pill.width + row.spacing : 0)))
            text: root.text
            textFormat: Text.PlainText
            elide: Text.ElideRight
            maximumLineCount: 1
            font.family: root.fontFamily
            font.pixelSize: root.entry && root.entry.pixelSize ? root.entry.pixelSize : root.defaultPixelSize
            font.bold: !!(root.entry && root.entry.bold)
            font.strikeout: root.struck
            color: root.struck ? root.struckColor
                 : root.entry && root.entry.textColor ? root.entry.textColor
                 : root.defaultColor
        }
        Rectangle {
            id: pill
            objectName: "dropdownEntryCount"
            anchors.verticalCenter: parent.verticalCenter
            visible: root.count >= 0
            width: Math.max(height, countText.implicitWidth + 12)
            height: countText.implicitHeight + 4
            radius: 10
            color: root.colors.primaryContainer

            Text {
                id: countText
                objectName: "dropdownEntryCountText"
                anchors.centerIn: parent
                text: root.count
                textFormat: Text.PlainText
                font.family: root.fontFamily
                font.pixelSize: 11
                font.weight: Font.DemiBold
                color: root.colors.onPrimaryContainer
            }
        }
    }
}
