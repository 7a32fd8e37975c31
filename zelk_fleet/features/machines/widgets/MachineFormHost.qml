// The body of the machine form screens (index 10 and the "/machines/new" and "/machines/edit"
// page): a progress indicator until the clients and the enumerations are loaded, then the form
// centred, at most 600 wide, scrolling, over its own controller. closeRequested() tells the
// screen to close, once the controller's close guard allows it: after a successful save; on
// Cancel, Escape and the screen's back arrow (requestClose), after asking when something was
// changed (with the client form's texts), and never while a save runs. A failed load leaves the form empty
// after the failure snackbar; there is no retry.
//
// Keys, as the lead decided for this form: Escape leaves it the way the client form does (an
// open menu or dialog takes Escape first); there is no Ctrl+S, since the client form has none.
import QtQuick
import QtQuick.Controls
import QtQuick.Templates as T
import ZelkFleet
import ZelkShared

FocusScope {
    id: root

    // The machine to edit, or null for a new machine (see MachineFormController.machine).
    property var machine: null

    readonly property MachineFormController controller: formController
    readonly property bool editing: formController.editing

    readonly property CloseGuard closeGuard: formController.closeGuard

    signal closeRequested()

    // The screen's back arrow, Cancel and Escape.
    function requestClose() {
        formController.closeGuard.requestClose()
    }

    MachineFormController {
        id: formController
        machine: root.machine
        onDeletedReferencesFound: lines => {
            referencesDialog.lines = lines
            referencesDialog.open()
        }
    }

    Connections {
        target: formController.closeGuard
        function onCloseAllowed() {
            root.closeRequested()
        }
    }

    BusyIndicator {
        objectName: "loadingIndicator"
        anchors.centerIn: parent
        running: formController.loading
        visible: formController.loading
    }

    Flickable {
        id: scroller
        objectName: "machineFormScroller"
        anchors.fill: parent
        visible: !formController.loading
        clip: true
        contentWidth: width
        contentHeight: machineForm.implicitHeight + 48
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}

        MachineForm {
            id: machineForm
            objectName: "machineForm"
            y: 24
            width: Math.min(600, scroller.width - 48)
            x: (scroller.width - width) / 2
            controller: formController
            onCancelRequested: root.requestClose()
            onSaveRequested: formController.save()
        }
    }

    DiscardChangesGuard {
        guard: formController.closeGuard
        dialogObjectName: "discardFormDialog"
        message: L10n.app.discardFormChangesMessage
        escapeEnabled: root.visible && !referencesDialog.visible
    }

    // Asked before saving a machine that refers to deleted items; Cancel, Escape and a click
    // outside answer no.
    AppDialog {
        id: referencesDialog
        objectName: "deletedReferencesDialog"

        property var lines: []

        title: L10n.app.deletedReferencesTitle
        width: Math.min(480, parent ? parent.width - 48 : 480)
        // The keys start on Cancel, which answers no.
        initialFocusItem: keepEditingButton

        Text {
            objectName: "deletedReferencesText"
            width: parent.width
            wrapMode: Text.Wrap
            textFormat: Text.PlainText
            font.pixelSize: 14
            color: referencesDialog.colors.onSurfaceVariant
            text: L10n.app.deletedReferencesMessage + "\n"
                  + referencesDialog.lines.map(line => "• " + DisplayText.bounded(line)).join("\n")
        }

        buttons: [
            TextButton {
                id: keepEditingButton
                objectName: "cancelButton"
                text: L10n.shared.cancel
                T.DialogButtonBox.buttonRole: T.DialogButtonBox.RejectRole
            },
            FilledButton {
                objectName: "saveAnywayButton"
                text: L10n.app.saveAnyway
                T.DialogButtonBox.buttonRole: T.DialogButtonBox.AcceptRole
            }
        ]
        onAccepted: formController.confirmSave()
        onRejected: formController.cancelSave()
    }

    Component.onCompleted: {
        formController.loadData()
        machineForm.focusFirstField()
    }
}
