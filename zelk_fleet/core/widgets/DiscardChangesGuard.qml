// The view of a CloseGuard (core/state/close_guard.h): the question "Discard changes?" while the
// guard asks it, and Escape, which asks the guard to close (and so does nothing while a save
// runs). Placed once in the screen or form that owns the panel:
//
//     DiscardChangesGuard {
//         guard: machinesController.closeGuard
//         escapeEnabled: machinesController.panelOpen && !deleteDialog.visible
//     }
//
// The discard button answers yes; Cancel, Escape and a click outside answer no.
import QtQuick
import ZelkFleet

Item {
    id: root

    required property CloseGuard guard
    // Escape closes through the guard; off while the panel is closed or another dialog of the
    // screen takes Escape.
    property bool escapeEnabled: true
    // What the question says will be lost.
    property alias message: dialog.text
    property alias dialogObjectName: dialog.objectName
    readonly property bool dialogOpen: dialog.visible

    ConfirmDialog {
        id: dialog
        objectName: "discardChangesDialog"
        title: L10n.app.discardChangesTitle
        text: L10n.app.discardChangesMessage
        confirmLabel: L10n.app.discard
        onAccepted: root.guard.discard()
        onRejected: root.guard.keepEditing()
        onClosed: if (root.guard.asking) root.guard.keepEditing()
    }

    Connections {
        target: root.guard
        function onAskingChanged() {
            if (root.guard.asking)
                dialog.open()
            else
                dialog.close()
        }
    }

    Shortcut {
        sequence: "Escape"
        context: Qt.WindowShortcut
        enabled: root.escapeEnabled && !dialog.visible
        onActivated: root.guard.requestClose()
    }
}
