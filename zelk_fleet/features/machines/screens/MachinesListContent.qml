// The machines list (screen index 2, and the whole body of the "/machines" page): the machines
// on the left, and, while a machine is edited or a new one is being created, the form panel on
// the right; list and panel then share the width equally, a divider between them.
//
// Keys: Ctrl+F searches, Ctrl+N starts a new machine (the cursor in its first field), Ctrl+E
// exports the shown machines, F5 loads again, Escape closes the panel, the keys then going back
// to the list (or, with several machines picked, drops the pick).
// The panel closes, or gives way to another card's or to a new machine's, by the controller's
// close guard: not while it saves, and after asking when something was changed in it; the
// workspace asks the same guard before it leaves the screen. "New machine" (button and Ctrl+N)
// waits for the lists the panel needs: it is disabled while they load, after a failed load and
// while a save runs.
import QtQuick
import QtQuick.Controls
import ZelkFleet
import ZelkShared

ContentScreen {
    id: root

    readonly property MachinesListController machines: machinesController

    title: "Machines"
    errorWithPrefix: true
    closeGuard: machinesController.closeGuard
    controller: MachinesListController {
        id: machinesController
        onDeleteConfirmationRequested: text => {
            deleteDialog.text = text
            deleteDialog.open()
        }
        onBulkConfirmationRequested: (title, text, deletion) => {
            bulkDialog.title = title
            bulkDialog.text = text
            bulkDialog.confirmLabel = deletion ? L10n.app.deleteAction : L10n.app.apply
            bulkDialog.confirmDanger = deletion
            bulkDialog.open()
        }
    }

    titleAccessories: [
        CountPill {
            objectName: "machineCountPill"
            visible: !machinesController.loading && machinesController.machineCount > 0
            count: machinesController.machineCount
        }
    ]
    headerActions: [
        IconButton {
            objectName: "newMachineButton"
            icon.source: "qrc:/ZelkFleet/assets/icons/add.svg"
            toolTip: L10n.app.newMachine + " (" + newMachineKey.nativeText + ")"
            enabled: machinesController.canCreate && !machinesController.bulkRun.running
            onClicked: machinesController.showNewMachineForm()
        },
        ExportButton {
            listExport: machinesController.listExport
            exportEnabled: !machinesController.loading && machinesController.machines.count > 0
            onClicked: machinesController.exportList()
        },
        RefreshButton {
            shortcut: "F5"
            onClicked: machinesController.loadData()
        }
    ]

    Shortcut {
        id: newMachineKey
        sequence: "Ctrl+N"
        context: Qt.WindowShortcut
        enabled: machinesController.canCreate && !machinesController.bulkRun.running
        onActivated: machinesController.showNewMachineForm()
    }
    Shortcut {
        sequence: "Ctrl+F"
        context: Qt.WindowShortcut
        enabled: listPane.visible
        onActivated: listPane.focusSearch()
    }

    // The body once loaded: the list, and the panel beside it while it is open.
    Item {
        id: masterDetail
        objectName: "machinesMasterDetail"
        anchors.fill: parent

        readonly property bool split: machinesController.panelOpen
        readonly property real paneWidth: split ? Math.floor((width - divider.width) / 2) : width

        MachinesListPane {
            id: listPane
            objectName: "machinesListPane"
            x: 0
            width: masterDetail.paneWidth
            height: parent.height
            controller: machinesController
        }

        Rectangle {
            id: divider
            objectName: "machinesDivider"
            x: listPane.width
            width: 1
            height: parent.height
            visible: masterDetail.split
            color: AppTheme.current.colors.outlineVariant
        }

        MachineFormPanel {
            id: formPanel
            objectName: "machineFormPanel"
            x: divider.x + divider.width + 16
            y: 16
            width: parent.width - x - 16
            height: parent.height - 32
            visible: masterDetail.split
            controller: machinesController
            linksEnabled: root.navigation !== null
            // The history narrowed to the machine; Back comes here again as the list is now.
            onVisitsRequested: root.navigation.navigateTo(DashboardController.Visits,
                                                          machinesController.visitsArgument(),
                                                          machinesController.returnArgument())
        }
    }

    // A new machine's form takes the keys in its first field; a closed panel keeps no focus: the
    // keys go back to the list.
    Connections {
        target: machinesController
        function onPanelChanged() {
            // Later: the panel shows once the bindings on the same change have followed.
            if (machinesController.creating)
                Qt.callLater(formPanel.focusFirstField)
            else if (!machinesController.panelOpen && formPanel.activeFocus)
                listPane.focusList()
        }
    }

    ConfirmDialog {
        id: deleteDialog
        objectName: "deleteMachineDialog"
        title: L10n.app.confirmDeletion
        confirmLabel: L10n.app.deleteAction
        onAccepted: machinesController.confirmDeletion()
        onRejected: machinesController.cancelDeletion()
    }

    // The question before a change of several machines, naming their count.
    ConfirmDialog {
        id: bulkDialog
        objectName: "bulkConfirmDialog"
        onAccepted: machinesController.confirmBulkChange()
        onRejected: machinesController.cancelBulkChange()
    }
    // Escape drops the pick of several machines (with the panel open it closes the panel).
    Shortcut {
        sequence: "Escape"
        context: Qt.WindowShortcut
        enabled: machinesController.selectionCount > 0 && !machinesController.panelOpen && !bulkDialog.visible
                 && !deleteDialog.visible
        onActivated: machinesController.clearMachineSelection()
    }

    DiscardChangesGuard {
        guard: machinesController.closeGuard
        escapeEnabled: machinesController.panelOpen && !deleteDialog.visible
    }

    // The argument the screen was opened with, and any new one while it stays shown.
    Connections {
        target: root.navigation
        function onArgumentChanged() {
            machinesController.openWithArgument(root.navigation.argument)
        }
    }
    Connections {
        target: machinesController
        function onRevealRequested(row) {
            listPane.revealRow(row)
        }
    }

    Component.onCompleted: {
        machinesController.openWithArgument(root.navigation ? root.navigation.argument : undefined)
        machinesController.loadData()
    }
}
