import QtQuick
import QtQuick.Controls
import QtQuick.Controls.impl
import QtQuick.Layouts

// One sidebar entry. Tapping it calls back with its index, also when it is highlighted.
ItemDelegate {
    id: item
    objectName: "navItem_" + index

    property string iconName
    property string label
    property int index
    property bool current: false
    signal tapped(int index)

    implicitHeight: 44
    text: label
    onClicked: tapped(index)

    background: Rectangle {
        anchors.fill: parent
        anchors.leftMargin: 8
        anchors.rightMargin: 8
        radius: 8
        color: item.current ? Qt.rgba(1, 1, 1, 0.1) : item.hovered ? Qt.rgba(1, 1, 1, 0.05) : "transparent"
    }

    contentItem: RowLayout {
        spacing: 16
        IconImage {
            source: "qrc:/ZelkFleet/assets/icons/nav/" + item.iconName + ".svg"
            sourceSize: Qt.size(22, 22)
            color: item.current ? "white" : Qt.rgba(1, 1, 1, 0.7)
            Layout.leftMargin: 12
        }
        Label {
            text: item.label
            color: item.current ? "white" : Qt.rgba(1, 1, 1, 0.7)
            font.bold: item.current
            elide: Text.ElideRight
            Layout.fillWidth: true
        }
    }
}
