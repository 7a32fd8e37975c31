// The client detail panel beside the clients list: a card with its title ("New client" or
// "Edit client") and a close button, then, for an existing client, the tabs Information,
// Locations and Signatories (with the number of entries of each), otherwise the form alone.
//
// Inputs, from the host (the clients list):
//   client      the selected client, or null while a new client is being created. A clientValue
//               (ClientValue, features/clients/models/client_value.h) or any object with the
//               same members; the panel reads customerId (its key for the tabs) and nothing else.
//   form        the ClientFormState the host owns: the six texts, the duplicate values, canSave,
//               saving. The Information tab binds it; the host fills, clears and saves it.
//   closeGuard  the host's CloseGuard: the close button (disabled while saving) and the form's
//               Cancel ask it to close; the host closes when it allows, and binds Escape and the
//               question to it (DiscardChangesGuard).
//   neighbours  the host's ClientNeighbours (machine count, last visits), shown above the form
//               of an existing client; null for none. linksEnabled: whether they are links.
// Signals, to the host:
//   saveRequested()   the form's Create or Update.
//   machinesRequested(), visitsRequested()   a link of the neighbours.
//   dataChanged()     an entry of the Locations or Signatories tab was added, renamed or
//                     deleted: the host loads its lists again.
// The Locations and Signatories tabs load their lists when the panel opens with a client, and
// again when the client's customer ID changes (which also brings back the first tab). A name
// edited in place in a tab is committed by Enter or a click anywhere else in the panel.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import ZelkFleet
import ZelkShared

Card {
    id: root

    property var client: null
    property ClientFormState form: null
    required property CloseGuard closeGuard
    property ClientNeighbours neighbours: null
    property bool linksEnabled: false

    signal saveRequested()
    signal dataChanged()
    signal machinesRequested()
    signal visitsRequested()

    readonly property bool editing: client !== null && client !== undefined && client.isNull !== true
    readonly property string customerId: editing ? client.customerId : ""
    // A deletion question of a tab is open (it takes Escape meanwhile).
    readonly property bool dialogOpen: locationsTab.dialogOpen || signatoriesTab.dialogOpen
    property bool completed: false

    function loadTabs() {
        if (!editing)
            return
        locations.load()
        signatories.load()
    }

    objectName: "clientDetailPanel"
    padding: 16
    elevation: 1

    onCustomerIdChanged: {
        if (!completed)
            return
        tabBar.currentIndex = 0
        loadTabs()
    }
    Component.onCompleted: {
        completed = true
        loadTabs()
        // A new client: the cursor waits in its name (Ctrl+N, "New client").
        // Later: the panel shows once the bindings on the same change have followed.
        if (!editing)
            Qt.callLater(clientForm.focusName)
    }

    ClientLocationsController {
        id: locations
        customerId: root.customerId
        onDataChanged: root.dataChanged()
    }
    ClientSignatoriesController {
        id: signatories
        customerId: root.customerId
        onDataChanged: root.dataChanged()
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 8

        RowLayout {
            Layout.fillWidth: true
            spacing: 8

            Label {
                objectName: "panelTitle"
                Layout.fillWidth: true
                text: root.editing ? L10n.app.editClient : L10n.app.newClient
                elide: Text.ElideRight
                font.pixelSize: 20
                color: AppTheme.current.colors.onSurface
            }
            IconButton {
                objectName: "panelCloseButton"
                icon.source: "qrc:/ZelkFleet/assets/icons/close.svg"
                toolTip: L10n.shared.cancel
                enabled: root.closeGuard.closable
                onClicked: root.closeGuard.requestClose()
            }
        }

        AppTabBar {
            id: tabBar
            objectName: "clientTabs"
            Layout.fillWidth: true
            visible: root.editing

            AppTabButton {
                objectName: "informationTab"
                text: L10n.app.information
            }
            AppTabButton {
                objectName: "locationsTab"
                text: L10n.app.locations
                count: locations.entries.count
            }
            AppTabButton {
                objectName: "signatoriesTab"
                text: L10n.app.signatories
                count: signatories.entries.count
            }
        }

        StackLayout {
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.topMargin: 8
            currentIndex: root.editing ? tabBar.currentIndex : 0

            Flickable {
                id: infoTab
                objectName: "informationPage"
                clip: true
                contentWidth: width
                contentHeight: infoColumn.implicitHeight
                boundsBehavior: Flickable.StopAtBounds
                ScrollBar.vertical: ScrollBar {}

                ColumnLayout {
                    id: infoColumn
                    width: infoTab.width
                    spacing: 8

                    ClientNeighboursSection {
                        objectName: "clientNeighbours"
                        Layout.fillWidth: true
                        visible: root.editing && root.neighbours !== null
                        neighbours: root.neighbours
                        linksEnabled: root.linksEnabled
                        onMachinesRequested: root.machinesRequested()
                        onVisitsRequested: root.visitsRequested()
                    }
                    ClientForm {
                        id: clientForm
                        Layout.fillWidth: true
                        form: root.form
                        editing: root.editing
                        onCancelRequested: root.closeGuard.requestClose()
                        onSaveRequested: root.saveRequested()
                    }
                }
            }

            ClientEntriesTab {
                id: locationsTab
                objectName: "locationsPage"
                controller: locations
                commitArea: root
                fieldLabel: L10n.app.newLocation
                fieldHint: L10n.app.newLocationHint
                emptyIcon: "qrc:/ZelkFleet/assets/icons/location_off.svg"
                emptyText: L10n.app.noLocations
            }

            ClientEntriesTab {
                id: signatoriesTab
                objectName: "signatoriesPage"
                controller: signatories
                commitArea: root
                fieldLabel: L10n.app.signatoryName
                fieldHint: L10n.app.signatoryNameHint
                emptyIcon: "qrc:/ZelkFleet/assets/icons/person_off.svg"
                emptyText: L10n.app.noSignatories
            }
        }
    }
}
