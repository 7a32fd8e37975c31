// A blue information box: an info icon and a short note, wrapped. Blue 50 with blue 900 text on
// the light theme, a blue veil with blue 100 text on the dark one.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QtQuick.Controls.impl
import ZelkFleet

Rectangle {
    id: root

    property string text
    readonly property bool dark: AppTheme.dark
    readonly property color textColor: dark ? "#BBDEFB" : "#0D47A1"

    implicitHeight: row.implicitHeight + 24
    implicitWidth: row.implicitWidth + 24
    radius: 8
    color: dark ? Qt.tint(AppTheme.current.colors.surface, Qt.alpha("#64B5F6", 0.16)) : "#E3F2FD"
    border.width: 1
    border.color: dark ? Qt.alpha("#64B5F6", 0.5) : "#90CAF9"

    RowLayout {
        id: row
        anchors.fill: parent
        anchors.margins: 12
        spacing: 12

        IconImage {
            Layout.alignment: Qt.AlignTop
            source: "qrc:/ZelkFleet/assets/icons/nav/info.svg"
            sourceSize: Qt.size(22, 22)
            color: root.textColor
        }
        Label {
            objectName: "infoBoxText"
            Layout.fillWidth: true
            text: root.text
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font.pixelSize: 14
            color: root.textColor
        }
    }
}
