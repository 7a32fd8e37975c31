import QtQuick
import QtQuick.Layouts
import ZelkShared

// A row with a title, an optional subtitle under it, and a switch at its end; a click anywhere
// on the row (or Space on the switch) asks to turn it. The tile shows checked and never
// changes it itself: toggled(on) carries the state asked for, and the page stores it, so the
// switch always shows what the page holds.
//
//     SwitchTile {
//         title: "Send reports"
//         subtitle: "Reports go to the client after each visit"
//         checked: settings.sendReports
//         onToggled: on => settings.sendReports = on
//     }
Item {
    id: root

    property string title
    property string subtitle
    property bool checked: false
    // The switch itself, for focus and tests.
    readonly property alias control: toggle

    // The user asked for the state on.
    signal toggled(bool on)

    readonly property var colors: Theme.current.colors

    implicitWidth: row.implicitWidth + 16
    implicitHeight: Math.max(56, row.implicitHeight + 16)
    activeFocusOnTab: false

    Accessible.role: Accessible.CheckBox
    Accessible.name: title
    Accessible.description: subtitle
    Accessible.checked: checked

    // Asks for the other state, as a click does.
    function toggle() {
        if (enabled)
            toggled(!checked)
    }

    MouseArea {
        objectName: "switchTileArea"
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: root.enabled ? Qt.PointingHandCursor : Qt.ArrowCursor
        onClicked: root.toggle()

        Rectangle {
            anchors.fill: parent
            radius: 8
            color: root.colors.onSurface
            opacity: root.enabled && parent.containsMouse ? 0.04 : 0
        }
    }

    RowLayout {
        id: row
        anchors.fill: parent
        anchors.leftMargin: 8
        anchors.rightMargin: 8
        spacing: 16

        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2

            Text {
                objectName: "switchTileTitle"
                Layout.fillWidth: true
                text: root.title
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font.pixelSize: 16
                color: root.enabled ? root.colors.onSurface : Qt.alpha(root.colors.onSurface, 0.38)
            }
            Text {
                objectName: "switchTileSubtitle"
                Layout.fillWidth: true
                visible: root.subtitle.length > 0
                text: root.subtitle
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font.pixelSize: 14
                color: root.enabled ? root.colors.onSurfaceVariant : Qt.alpha(root.colors.onSurface, 0.38)
            }
        }

        AppSwitch {
            id: toggle
            objectName: "switchTileSwitch"
            Layout.alignment: Qt.AlignVCenter
            checked: root.checked
            Accessible.name: root.title
            onToggled: {
                const on = checked
                checked = Qt.binding(() => root.checked)
                root.toggled(on)
            }
        }
    }
}
