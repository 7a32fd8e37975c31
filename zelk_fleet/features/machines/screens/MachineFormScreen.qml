// The page of the routes "/machines/new" and "/machines/edit": a title bar ("New machine" or
// "Edit machine", with a back arrow) and the machine form. The machine to edit is the route's
// argument when it is a machine. Cancel, Escape, the back arrow and a successful save close the
// page, through the form's close guard (asking first when something was changed; not while saving).
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import ZelkFleet
import ZelkShared

Page {
    id: root

    // The route's argument: the machine to edit; anything else opens an empty form.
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
                toolTip: L10n.shared.cancel + " (" + escapeKey.nativeText + ")"
                enabled: host.closeGuard.closable
                onClicked: host.requestClose()
            }
            Label {
                objectName: "headerTitle"
                Layout.fillWidth: true
                elide: Text.ElideRight
                font.pixelSize: 22
                color: AppTheme.current.colors.onSurface
                text: host.editing ? L10n.app.editMachine : L10n.app.newMachine
            }
        }
    }

    MachineFormHost {
        id: host
        anchors.fill: parent
        focus: true
        machine: root.routeArgument
        onCloseRequested: Navigator.pop()
    }

    // Only for the tooltip's key name; the host's own Escape leaves the form.
    Shortcut {
        id: escapeKey
        sequence: "Escape"
        enabled: false
    }
}
