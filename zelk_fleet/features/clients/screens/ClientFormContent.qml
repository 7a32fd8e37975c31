// The client form as the workspace's content screen at index 9: a header row with a back arrow
// ("Cancel") and the title, then the form. The client to edit is the navigation's argument
// (none: a new client). Going back, after a save or on Cancel, is the workspace's back step,
// or, outside the workspace, the navigation stack's pop; it asks first when something was typed.
// The back arrow is disabled while saving.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import ZelkFleet
import ZelkShared

FocusScope {
    id: root

    // Given by the shell; the form has no menu button, so the last two are not used.
    property var navigation: null
    property bool sidebarVisible: true
    property var showMenuAction: null

    property var client: navigation ? navigation.argument : null
    // What the workspace asks before it replaces the screen.
    readonly property CloseGuard closeGuard: host.closeGuard

    function goBack() {
        if (navigation)
            navigation.goBack()
        else
            Navigator.pop()
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        RowLayout {
            objectName: "contentHeader"
            Layout.fillWidth: true
            Layout.minimumHeight: 48
            Layout.leftMargin: 8
            Layout.rightMargin: 8
            spacing: 8

            IconButton {
                objectName: "formBackButton"
                icon.source: "qrc:/ZelkFleet/assets/icons/arrow_back.svg"
                toolTip: L10n.shared.cancel
                enabled: root.closeGuard.closable
                onClicked: host.requestClose()
            }
            Label {
                objectName: "headerTitle"
                Layout.fillWidth: true
                elide: Text.ElideRight
                font.pixelSize: 22
                color: AppTheme.current.colors.onSurface
                text: host.editing ? L10n.app.editClient : L10n.app.newClient
            }
        }

        ClientFormHost {
            id: host
            Layout.fillWidth: true
            Layout.fillHeight: true
            focus: true
            client: root.client
            onCloseRequested: root.goBack()
        }
    }
}
