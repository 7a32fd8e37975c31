// The header row of a content screen: the back button (only when the screen was given an action
// to go back), the menu button (only while the sidebar is hidden and the screen was given an
// action to show it), the title with its accessories, then the screen's own actions.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import ZelkFleet
import ZelkShared

Item {
    id: root

    property bool sidebarVisible: true
    // A function that shows the sidebar, or null.
    property var showMenuAction: null
    // A function that returns to the screen before, or null.
    property var backAction: null
    property string title
    // The About page takes this tooltip from the shared catalogue.
    property string showMenuTooltip: L10n.app.showMenu
    // The screen's own header actions, laid out in a row at the end.
    default property alias actions: actionRow.data
    // Small items that follow the title itself (a count pill).
    property alias accessories: accessoryRow.data

    implicitWidth: row.implicitWidth + row.anchors.leftMargin + row.anchors.rightMargin
    implicitHeight: Math.max(48, row.implicitHeight)

    RowLayout {
        id: row
        anchors.fill: parent
        anchors.leftMargin: 8
        anchors.rightMargin: 8
        spacing: 8

        IconButton {
            id: backButton
            objectName: "backButton"
            visible: typeof root.backAction === "function"
            icon.source: "qrc:/ZelkFleet/assets/icons/arrow_back.svg"
            toolTip: L10n.app.back + " (" + backKey.nativeText + ")"
            onClicked: root.backAction()

            // Only for its text: the workspace binds the key itself.
            Shortcut {
                id: backKey
                sequence: "Alt+Left"
                enabled: false
            }
        }
        IconButton {
            id: menuButton
            objectName: "showMenuButton"
            visible: !root.sidebarVisible && typeof root.showMenuAction === "function"
            icon.source: "qrc:/ZelkFleet/assets/icons/menu.svg"
            toolTip: root.showMenuTooltip
            onClicked: root.showMenuAction()
        }
        // The title as wide as its text, cut when the row lacks space; right after it its
        // accessories; the space left over stays between them and the actions.
        Label {
            objectName: "headerTitle"
            readonly property real room: row.width - titleMargin - (menuButton.visible ? menuButton.implicitWidth + row.spacing : 0)
                                         - (backButton.visible ? backButton.implicitWidth + row.spacing : 0)
                                         - (accessoryRow.visible ? accessoryRow.implicitWidth + row.spacing : 0)
                                         - 2 * row.spacing - actionRow.implicitWidth
            readonly property real titleMargin: 8
            Layout.preferredWidth: Math.max(0, Math.min(implicitWidth, room))
            Layout.leftMargin: titleMargin
            elide: Text.ElideRight
            font.pixelSize: 22
            color: AppTheme.current.colors.onSurface
            text: root.title
        }
        RowLayout {
            id: accessoryRow
            spacing: 8
            visible: children.length > 0
        }
        Item {
            Layout.fillWidth: true
        }
        RowLayout {
            id: actionRow
            spacing: 4
        }
    }
}
