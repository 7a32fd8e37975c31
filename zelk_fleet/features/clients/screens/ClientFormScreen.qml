// The page of the routes "/clients/new" and "/clients/edit": a title bar ("New client" or
// "Edit client", with a back arrow) and the client form. The client to edit is the route's
// argument when it is a client. Cancel, Escape, the back arrow and a successful save close the
// page, through the form's close guard (asking first when something was typed; not while saving).
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import ZelkFleet
import ZelkShared

Page {
    id: root

    // The route's argument: the client to edit; anything else opens an empty form.
    property var routeArgument: null

    header: Rectangle {
        objectName: "formTitleBar"
        implicitHeight: 56
        color: AppTheme.current.colors.surfaceContainer

        RowLayout {
            anchors.fill: parent
            anchors.leftMargin: 8
            anchors.rightMargin: 16
            spacing: 8

            IconButton {
                objectName: "formBackButton"
                icon.source: "qrc:/ZelkFleet/assets/icons/arrow_back.svg"
                toolTip: L10n.shared.cancel
                enabled: host.closeGuard.closable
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
    }

    ClientFormHost {
        id: host
        anchors.fill: parent
        focus: true
        client: root.routeArgument
        onCloseRequested: Navigator.pop()
    }
}
