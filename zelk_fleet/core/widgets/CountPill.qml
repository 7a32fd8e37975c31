// A small rounded pill holding a count, beside a screen's title.
import QtQuick
import ZelkFleet

Rectangle {
    id: root

    property int count: 0

    implicitWidth: Math.max(implicitHeight, label.implicitWidth + 16)
    implicitHeight: label.implicitHeight + 6
    radius: height / 2
    color: AppTheme.current.colors.secondaryContainer

    Accessible.role: Accessible.StaticText
    Accessible.name: String(count)

    Text {
        id: label
        objectName: "countPillText"
        anchors.centerIn: parent
        text: root.count
        font.pixelSize: 13
        font.weight: Font.Medium
        color: AppTheme.current.colors.onSecondaryContainer
    }
}
