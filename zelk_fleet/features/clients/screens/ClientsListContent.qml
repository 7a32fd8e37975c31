// The clients list (screen index 1, and the whole body of the "/clients" page): the clients
// on the left, and, while a client is selected or a new one is being created, the detail panel
// on the right; list and panel then share the width equally, a divider between them.
//
// Keys: Ctrl+F searches, Ctrl+N starts a new client (the cursor in its name), Ctrl+E exports the
// shown clients, F5 loads again, Escape closes the panel, the keys then going back to the list.
// The panel closes, or gives way to another card's or to a new client's, by the controller's
// close guard: not while it saves, and after asking when something was typed in it; the workspace
// asks the same guard before it leaves the screen. "New client" (button and Ctrl+N) waits for the
// list: it is disabled while it loads, after a failed load and while a save runs.
import QtQuick
import QtQuick.Controls
import ZelkFleet
import ZelkShared

ContentScreen {
    id: root

    readonly property ClientsListController clients: clientsController

    title: "Clients"
    errorWithPrefix: true
    closeGuard: clientsController.closeGuard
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
            enabled: clientsController.canCreate
            onClicked: clientsController.newClient()
        },
        ExportButton {
            listExport: clientsController.listExport
            exportEnabled: !clientsController.loading && clientsController.clients.count > 0
            onClicked: clientsController.exportList()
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
        enabled: clientsController.canCreate
        onActivated: clientsController.newClient()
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
                active: false

                // The client the shown panel was made for (none while creating): set only as a
                // panel is made, so that a panel never sees another client than its own.
                property var shownClient: null
                property string shownKey

                // Makes the panel once for each selected client, and again after every load;
                // removes it while the panel is closed or a load runs.
                function refresh() {
                    // Read from the controller itself: the bindings on the same signals may not
                    // have followed yet.
                    if (!clientsController.panelOpen || clientsController.loading) {
                        active = false
                        return
                    }
                    if (active && shownKey === clientsController.selectedCustomerId)
                        return
                    active = false
                    shownKey = clientsController.selectedCustomerId
                    shownClient = clientsController.selectedClient
                    active = true
                }

                Connections {
                    target: clientsController
                    function onSelectionChanged() {
                        // The keys leave a panel that closes for the list (Escape, Cancel, saved).
                        const hadKeys = panelSlot.activeFocus
                        panelLoader.refresh()
                        if (hadKeys && !clientsController.panelOpen)
                            listPane.focusList()
                    }
                    function onLoadingChanged() {
                        panelLoader.refresh()
                    }
                }
                Component.onCompleted: refresh()

                sourceComponent: ClientDetailPanel {
                    client: panelLoader.shownClient
                    form: clientsController.form
                    closeGuard: clientsController.closeGuard
                    onSaveRequested: clientsController.saveClient()
                    onDataChanged: clientsController.loadClients()
                    neighbours: clientsController.neighbours
                    linksEnabled: root.navigation !== null
                    onMachinesRequested: root.openNeighbour(DashboardController.Machines,
                                                            clientsController.neighbours.machinesArgument)
                    onVisitsRequested: root.openNeighbour(DashboardController.Visits,
                                                          clientsController.neighbours.visitsArgument)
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

    DiscardChangesGuard {
        guard: clientsController.closeGuard
        escapeEnabled: clientsController.panelOpen && !deleteDialog.visible
                       && !(panelLoader.item && panelLoader.item.dialogOpen)
    }

    // The argument the screen was opened with, and any new one while it stays shown.
    Connections {
        target: root.navigation
        function onArgumentChanged() {
            clientsController.openWithArgument(root.navigation.argument)
        }
    }
    Connections {
        target: clientsController
        function onRevealRequested(row) {
            listPane.revealRow(row)
        }
    }

    // A screen narrowed to the selected client; Back comes here again with it selected.
    function openNeighbour(index, argument) {
        if (root.navigation)
            root.navigation.navigateTo(index, argument, clientsController.returnArgument())
    }

    Component.onCompleted: {
        clientsController.openWithArgument(root.navigation ? root.navigation.argument : undefined)
        clientsController.loadClients()
    }
}
