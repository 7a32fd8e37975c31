// The clients list (screen index 1, and the whole body of the "/clients" page): the clients
// on the left, and, while a client is selected or a new one is being created, the detail panel
// on the right; list and panel then share the width equally, a divider between them.
//
// Keys: Ctrl+F searches, Ctrl+N starts a new client, F5 loads again, Escape closes the panel
// (after asking, when something was typed in it).
import QtQuick
import QtQuick.Controls
import ZelkFleet
import ZelkShared

ContentScreen {
    id: root

    readonly property ClientsListController clients: clientsController

    function closePanel() {
        if (!clientsController.panelOpen)
            return
        if (clientsController.hasUnsavedInput())
            discardDialog.open()
        else
            clientsController.clearSelection()
    }

    title: "Clients"
    errorWithPrefix: true
    controller: ClientsListController {
        id: clientsController
        onDeleteConfirmationRequested: text => {
            deleteDialog.text = text
            deleteDialog.open()
        }
    }

    titleAccessories: [
        CountPill {
            objectName: "clientCountPill"
            visible: !clientsController.loading && clientsController.clientCount > 0
            count: clientsController.clientCount
        }
    ]
    headerActions: [
        IconButton {
            objectName: "newClientButton"
            icon.source: "qrc:/ZelkFleet/assets/icons/add.svg"
            toolTip: L10n.app.newClient + " (" + newClientKey.nativeText + ")"
            onClicked: clientsController.newClient()
        },
        RefreshButton {
            shortcut: "F5"
            onClicked: clientsController.loadClients()
        }
    ]

    Shortcut {
        id: newClientKey
        sequence: "Ctrl+N"
        context: Qt.WindowShortcut
        onActivated: clientsController.newClient()
    }
    Shortcut {
        sequence: "Ctrl+F"
        context: Qt.WindowShortcut
        enabled: listPane.visible
        onActivated: listPane.focusSearch()
    }
    Shortcut {
        sequence: "Escape"
        context: Qt.WindowShortcut
        enabled: clientsController.panelOpen
        onActivated: root.closePanel()
    }

    // The body once loaded: the list, and the panel beside it while it is open.
    Item {
        id: masterDetail
        objectName: "clientsMasterDetail"
        anchors.fill: parent

        readonly property bool split: clientsController.panelOpen
        readonly property real paneWidth: split ? Math.floor((width - divider.width) / 2) : width

        ClientsListPane {
            id: listPane
            objectName: "clientsListPane"
            x: 0
            width: masterDetail.paneWidth
            height: parent.height
            controller: clientsController
        }

        Rectangle {
            id: divider
            objectName: "clientsDivider"
            x: listPane.width
            width: 1
            height: parent.height
            visible: masterDetail.split
            color: AppTheme.current.colors.outlineVariant
        }

        // The panel slot, as wide as the list pane: a new panel for every selected client (none
        // while creating), and again after every load, which opens it on its first tab with
        // fresh lists.
        Item {
            id: panelSlot
            objectName: "clientPanelSlot"
            x: divider.x + divider.width
            width: parent.width - x
            height: parent.height
            visible: masterDetail.split

            Loader {
                id: panelLoader
                anchors.fill: parent
                anchors.margins: 16
                active: masterDetail.split && !clientsController.loading

                property string key: clientsController.selectedCustomerId
                onKeyChanged: {
                    if (!active)
                        return
                    active = false
                    active = Qt.binding(() => masterDetail.split && !clientsController.loading)
                }

                sourceComponent: ClientDetailPanel {
                    // The list binds Escape itself (it asks before discarding what was typed).
                    handlesEscape: false
                    client: clientsController.selectedClient
                    form: clientsController.form
                    onCloseRequested: clientsController.clearSelection()
                    onSaveRequested: clientsController.saveClient()
                    onDataChanged: clientsController.loadClients()
                }
            }
        }
    }

    ConfirmDialog {
        id: deleteDialog
        objectName: "deleteClientDialog"
        title: L10n.app.confirmDeletion
        confirmLabel: L10n.app.deleteAction
        onAccepted: clientsController.confirmDeletion()
        onRejected: clientsController.cancelDeletion()
    }

    ConfirmDialog {
        id: discardDialog
        objectName: "discardChangesDialog"
        title: L10n.app.discardChangesTitle
        text: L10n.app.discardChangesMessage
        confirmLabel: L10n.app.discard
        onAccepted: clientsController.clearSelection()
    }

    Component.onCompleted: clientsController.loadClients()
}
