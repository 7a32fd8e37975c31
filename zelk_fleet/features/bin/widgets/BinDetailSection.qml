// One detail section of a bin card: a header in the section's colour with its icon, then one
// line per entry, each after a small dot of that colour. Entries come from the server: plain
// text, bounded.
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.impl
import QtQuick.Layouts
import ZelkFleet
import ZelkShared

ColumnLayout {
    id: root

    required property string title
    required property string iconSource
    required property color accent
    required property var lines

    readonly property var colors: AppTheme.current.colors

    visible: lines.length > 0
    spacing: 4

    RowLayout {
        spacing: 6
        IconImage {
            Layout.alignment: Qt.AlignVCenter
            source: root.iconSource
            sourceSize: Qt.size(16, 16)
            color: root.accent
        }
        Label {
            objectName: "binSectionTitle"
            Layout.fillWidth: true
            text: root.title
            elide: Text.ElideRight
            font.pixelSize: 13
            font.weight: Font.DemiBold
            color: root.accent
        }
    }
    Repeater {
        model: root.lines
        delegate: RowLayout {
            required property string modelData
            Layout.fillWidth: true
            Layout.leftMargin: 8
            spacing: 8
            Rectangle {
                Layout.alignment: Qt.AlignVCenter
                implicitWidth: 6
                implicitHeight: 6
                radius: 3
                color: root.accent
            }
            Label {
                objectName: "binSectionLine"
                Layout.fillWidth: true
                text: DisplayText.bounded(modelData)
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                font.pixelSize: 13
                color: root.colors.onSurface
            }
        }
    }
}
