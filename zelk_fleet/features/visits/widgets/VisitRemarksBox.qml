// A visit's remarks in a grey rounded box: server text, plain, bounded, wrapped.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import ZelkFleet
import ZelkShared

Rectangle {
    id: root

    property string text

    Layout.fillWidth: true
    implicitHeight: label.implicitHeight + 24
    radius: 8
    color: AppTheme.current.colors.surfaceContainerHigh

    Label {
        id: label
        objectName: "remarksText"
        anchors.fill: parent
        anchors.margins: 12
        text: DisplayText.bounded(root.text, 5000)
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font.pixelSize: 14
        color: AppTheme.current.colors.onSurface
    }
}
