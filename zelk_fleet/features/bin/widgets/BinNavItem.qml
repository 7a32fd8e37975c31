// One tab of the bin's tab list: its icon, its label and, when its bin type holds items, a small
// rounded badge with their number. The selected tab is tinted, its icon and label in the primary
// colour, the label semi-bold; the others are grey with normal weight. Each tab is a Tab stop:
// Enter or Space chooses it, and the focus ring shows which one has the keys.
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.impl
import QtQuick.Layouts
import ZelkFleet
import ZelkShared

Rectangle {
    id: root

    required property string iconSource
    required property string label
    required property int count
    required property bool selected

    readonly property var colors: AppTheme.current.colors
    // Grey 700 on the light surface, grey 400 on the dark one.
    readonly property color grey: AppTheme.dark ? "#BDBDBD" : "#616161"
    readonly property color contentColor: selected ? colors.primary : grey

    signal tapped()

    implicitHeight: 44
    radius: 8
    color: selected ? Qt.alpha(colors.primary, 0.10)
                    : area.containsMouse ? Qt.alpha(colors.onSurface, 0.06) : "transparent"

    activeFocusOnTab: true
    Keys.onReturnPressed: root.tapped()
    Keys.onEnterPressed: root.tapped()
    Keys.onSpacePressed: root.tapped()
    border.width: activeFocus ? 3 : 0
    border.color: colors.secondary

    Accessible.role: Accessible.PageTab
    Accessible.name: count > 0 ? label + " " + count : label
    Accessible.selected: selected
    Accessible.onPressAction: root.tapped()

    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: root.tapped()
    }

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 12
        anchors.rightMargin: 12
        spacing: 12

        IconImage {
            objectName: "binNavIcon"
            Layout.alignment: Qt.AlignVCenter
            source: root.iconSource
            sourceSize: Qt.size(20, 20)
            color: root.contentColor
        }
        Label {
            objectName: "binNavLabel"
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignVCenter
            text: root.label
            elide: Text.ElideRight
            font.pixelSize: 14
            font.weight: root.selected ? Font.DemiBold : Font.Normal
            color: root.contentColor
        }
        Rectangle {
            objectName: "binNavBadge"
            Layout.alignment: Qt.AlignVCenter
            visible: root.count > 0
            implicitWidth: Math.max(implicitHeight, badgeText.implicitWidth + 12)
            implicitHeight: badgeText.implicitHeight + 4
            radius: height / 2
            color: root.selected ? root.colors.primary : root.colors.surfaceContainerHighest

            Text {
                id: badgeText
                objectName: "binNavBadgeText"
                anchors.centerIn: parent
                text: root.count
                font.pixelSize: 12
                font.weight: Font.Medium
                color: root.selected ? root.colors.onPrimary : root.colors.onSurfaceVariant
            }
        }
    }
}
