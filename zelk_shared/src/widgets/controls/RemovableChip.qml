// A filter that is on, shown as a chip: its label, then a close button that removes it
// (removed()). The close button is the chip's one focus stop: Enter, Space, Delete or Backspace
// on it remove the filter too, and its tooltip (also its accessible name) says so.
import QtQuick
import QtQuick.Templates as T
import QtQuick.Controls.impl
import ZelkShared

Rectangle {
    id: root

    property string text
    // What the close button does, shown on hover and read by assistive tools.
    property string removeToolTip
    // The leading icon; none when empty.
    property url iconSource
    property color iconColor: colors.onSecondaryContainer

    signal removed()

    readonly property var colors: Theme.current.colors
    readonly property alias removeButton: closeButton

    implicitWidth: row.implicitWidth + (iconSource.toString().length > 0 ? 8 : 12) + 6
    implicitHeight: 32
    radius: 8
    color: colors.secondaryContainer

    Accessible.role: Accessible.StaticText
    Accessible.name: text

    Row {
        id: row
        x: root.iconSource.toString().length > 0 ? 8 : 12
        anchors.verticalCenter: parent.verticalCenter
        spacing: 10

        IconImage {
            anchors.verticalCenter: parent.verticalCenter
            visible: root.iconSource.toString().length > 0
            source: root.iconSource
            sourceSize: Qt.size(18, 18)
            color: root.iconColor
        }
        Text {
            objectName: "removableChipLabel"
            anchors.verticalCenter: parent.verticalCenter
            text: root.text
            textFormat: Text.PlainText
            font.pixelSize: 14
            font.weight: Font.Medium
            color: root.colors.onSecondaryContainer
            maximumLineCount: 1
        }
        T.Button {
            id: closeButton
            objectName: "removableChipClose"
            anchors.verticalCenter: parent.verticalCenter
            implicitWidth: 24
            implicitHeight: 24
            hoverEnabled: true
            focusPolicy: Qt.StrongFocus
            Accessible.name: root.removeToolTip
            Keys.onReturnPressed: root.removed()
            Keys.onEnterPressed: root.removed()
            Keys.onDeletePressed: root.removed()
            Keys.onPressed: event => {
                if (event.key === Qt.Key_Backspace) {
                    event.accepted = true
                    root.removed()
                }
            }
            onClicked: root.removed()

            contentItem: IconImage {
                source: "qrc:/zelk_shared/assets/icons/close.svg"
                sourceSize: Qt.size(18, 18)
                fillMode: Image.Pad
                color: root.colors.onSecondaryContainer
            }
            background: Item {
                StateLayer {
                    anchors.fill: parent
                    radius: width / 2
                    control: closeButton
                    color: root.colors.onSecondaryContainer
                }
                FocusRing {
                    control: closeButton
                    controlRadius: width / 2
                }
            }

            AppToolTip {
                text: root.removeToolTip
                visible: closeButton.hovered && text.length > 0
            }
        }
    }
}
