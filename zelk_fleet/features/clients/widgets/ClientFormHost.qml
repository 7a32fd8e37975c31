// The body of the client form screens (index 9 and the "/clients/new" and "/clients/edit"
// page): the form centred, at most 600 wide, scrolling, over its own controller, which takes
// the client to edit, loads the existing clients for the duplicate check as it opens, and
// saves. closeRequested() asks the screen to close: after a successful save, on Cancel, and
// on Escape (after asking when something was typed).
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

    signal closeRequested()

    function requestClose() {
        if (formController.form.hasUnsavedInput)
            discardDialog.open()
        else
            closeRequested()
    }

    ClientFormController {
        id: formController
        client: root.client
        onSaved: root.closeRequested()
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
            onCancelRequested: root.closeRequested()
            onSaveRequested: formController.save()
        }
    }

    Shortcut {
        sequence: "Escape"
        context: Qt.WindowShortcut
        enabled: root.visible && !discardDialog.visible
        onActivated: root.requestClose()
    }

    ConfirmDialog {
        id: discardDialog
        objectName: "discardFormDialog"
        title: L10n.app.discardChangesTitle
        text: L10n.app.discardFormChangesMessage
        confirmLabel: L10n.app.discard
        onAccepted: root.closeRequested()
    }

    Component.onCompleted: {
        formController.loadExistingClients()
        clientForm.focusName()
    }
}
