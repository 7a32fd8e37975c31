// One label and value of a visit's details; the value is server text (plain, bounded,
// wrapped).
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import ZelkFleet
import ZelkShared

RowLayout {
    id: root

    property string label
    property string value

    Layout.fillWidth: true
    spacing: 12

    Label {
        Layout.preferredWidth: 140
        Layout.alignment: Qt.AlignTop
        text: root.label
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font.pixelSize: 13
        color: AppTheme.current.colors.onSurfaceVariant
    }
    Label {
        objectName: "detailValue"
        Layout.fillWidth: true
        text: DisplayText.bounded(root.value)
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font.pixelSize: 14
        color: AppTheme.current.colors.onSurface
    }
}
