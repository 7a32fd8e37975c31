// The body of the client form screens (index 9 and the "/clients/new" and "/clients/edit"
// page): the form centred, at most 600 wide, scrolling, over its own controller, which takes
// the client to edit, loads the existing clients for the duplicate check as it opens, and
// saves. closeRequested() tells the screen to close, once the controller's close guard allows it:
// after a successful save; on Cancel, Escape and the screen's back arrow (requestClose), after
// asking when something was typed, and never while a save runs.
import QtQuick
import QtQuick.Controls
import ZelkFleet
import ZelkShared

FocusScope {
    id: root

    // The client to edit, or null for a new client (see ClientFormController.client).
    property var client: null

    readonly property ClientFormController controller: formController
    readonly property bool editing: formController.editing

    readonly property CloseGuard closeGuard: formController.closeGuard

    signal closeRequested()

    // The screen's back arrow, Cancel and Escape.
    function requestClose() {
        formController.closeGuard.requestClose()
    }

    ClientFormController {
        id: formController
        client: root.client
    }
    Connections {
        target: formController.closeGuard
        function onCloseAllowed() {
            root.closeRequested()
        }
    }

    Flickable {
        id: scroller
        objectName: "clientFormScroller"
        anchors.fill: parent
        clip: true
        contentWidth: width
        contentHeight: clientForm.implicitHeight + 48
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}

        ClientForm {
            id: clientForm
            objectName: "clientForm"
            y: 24
            width: Math.min(600, scroller.width - 48)
            x: (scroller.width - width) / 2
            form: formController.form
            editing: formController.editing
            onCancelRequested: root.requestClose()
            onSaveRequested: formController.save()
        }
    }

    DiscardChangesGuard {
        guard: formController.closeGuard
        dialogObjectName: "discardFormDialog"
        message: L10n.app.discardFormChangesMessage
        escapeEnabled: root.visible
    }

    Component.onCompleted: {
        formController.loadExistingClients()
        clientForm.focusName()
    }
}
