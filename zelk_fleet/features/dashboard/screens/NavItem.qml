import QtQuick
import QtQuick.Controls
import QtQuick.Controls.impl
import QtQuick.Layouts
import ZelkFleet

// One sidebar entry. Tapping it calls back with its index, also when it is highlighted. A
// row that is not interactive (the employee's name) lines up with the entries.
ItemDelegate {
    id: item
    objectName: "navItem_" + index

    property string iconName
    property string label
    property int index
    property bool current: false
    property bool interactive: true
    property string labelObjectName: "navLabel"
    // Text and icons on the sidebar's primary background: the scheme's on-primary, slightly
    // muted for the entries that are not highlighted (still at least 4.5:1 in both themes).
    readonly property color foreground: {
        const on = AppTheme.current.colors.onPrimary
        return current ? on : Qt.rgba(on.r, on.g, on.b, 0.85)
    }
    signal tapped(int index)

    implicitHeight: 44
    leftPadding: 0
    rightPadding: 0
    text: label
    hoverEnabled: interactive
    focusPolicy: interactive ? Qt.StrongFocus : Qt.NoFocus
    onClicked: if (interactive) tapped(index)
    // Enter opens the focused entry as Space does.
    Keys.onReturnPressed: if (interactive) tapped(index)
    Keys.onEnterPressed: if (interactive) tapped(index)

    background: Rectangle {
        anchors.fill: parent
        anchors.leftMargin: 8
        anchors.rightMargin: 8
        radius: 8
        readonly property color overlay: AppTheme.current.colors.onPrimary
        color: item.current ? Qt.rgba(overlay.r, overlay.g, overlay.b, 0.1)
             : item.interactive && (item.hovered || item.visualFocus) ? Qt.rgba(overlay.r, overlay.g, overlay.b, 0.05)
             : "transparent"
        // The keyboard's focus ring, in the sidebar's text colour.
        border.width: item.interactive && item.visualFocus ? 2 : 0
        border.color: AppTheme.current.colors.onPrimary
    }

    contentItem: RowLayout {
        spacing: 16
        IconImage {
            source: "qrc:/ZelkFleet/assets/icons/nav/" + item.iconName + ".svg"
            sourceSize: Qt.size(22, 22)
            color: item.foreground
            Layout.leftMargin: 24
        }
        Label {
            objectName: item.labelObjectName
            text: item.label
            // The employee's name comes from the activation server.
            textFormat: Text.PlainText
            color: item.foreground
            font.bold: item.current
            elide: Text.ElideRight
            Layout.fillWidth: true
            Layout.rightMargin: 16
        }
    }
}
