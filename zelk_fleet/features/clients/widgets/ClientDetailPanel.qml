// The client detail panel beside the clients list: a card with its title ("New client" or
// "Edit client") and a close button, then, for an existing client, the tabs Information,
// Locations and Signatories (with the number of entries of each), otherwise the form alone.
//
// Inputs, from the host (the clients list):
//   client  the selected client, or null while a new client is being created. A clientValue
//           (ClientValue, features/clients/models/client_value.h) or any object with the same
//           members; the panel reads customerId (its key for the tabs) and nothing else.
//   form    the ClientFormState the host owns: the six texts, the duplicate values, canSave,
//           saving. The Information tab binds it; the host fills, clears and saves it.
// Signals, to the host:
//   closeRequested()  the close button, the form's Cancel, or Escape (after asking when
//                     something was typed: form.hasUnsavedInput).
//   saveRequested()   the form's Create or Update.
//   dataChanged()     an entry of the Locations or Signatories tab was added, renamed or
//                     deleted: the host loads its lists again.
// The Locations and Signatories tabs load their lists when the panel opens with a client, and
// again when the client's customer ID changes (which also brings back the first tab).
// Escape is bound here, window-wide while the panel is shown; a host that binds it itself sets
// handlesEscape to false and calls requestClose().
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import ZelkFleet
import ZelkShared

Card {
    id: root

    property var client: null
    property ClientFormState form: null
    property bool handlesEscape: true

    signal closeRequested()
    signal saveRequested()
    signal dataChanged()

    readonly property bool editing: client !== null && client !== undefined && client.isNull !== true
    readonly property string customerId: editing ? client.customerId : ""
    readonly property bool dialogOpen: discardDialog.visible || locationsTab.dialogOpen || signatoriesTab.dialogOpen
    property bool completed: false

    // Escape and other ways out that should not lose typed text.
    function requestClose() {
        if (form && form.hasUnsavedInput)
            discardDialog.open()
        else
            closeRequested()
    }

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

    // A click on no control takes the focus from the field that has it: an entry's name being
    // edited is then renamed ("tapping outside"). The area takes the focus itself: the card is a
    // focus scope, which would hand it back to the field.
    MouseArea {
        id: focusSink
        anchors.fill: parent
        onPressed: focusSink.forceActiveFocus()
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
                onClicked: root.closeRequested()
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
                contentHeight: clientForm.implicitHeight
                boundsBehavior: Flickable.StopAtBounds
                ScrollBar.vertical: ScrollBar {}

                ClientForm {
                    id: clientForm
                    width: infoTab.width
                    form: root.form
                    editing: root.editing
                    onCancelRequested: root.closeRequested()
                    onSaveRequested: root.saveRequested()
                }
            }

            ClientEntriesTab {
                id: locationsTab
                objectName: "locationsPage"
                controller: locations
                fieldLabel: L10n.app.newLocation
                fieldHint: L10n.app.newLocationHint
                emptyIcon: "qrc:/ZelkFleet/assets/icons/location_off.svg"
                emptyText: L10n.app.noLocations
            }

            ClientEntriesTab {
                id: signatoriesTab
                objectName: "signatoriesPage"
                controller: signatories
                fieldLabel: L10n.app.signatoryName
                fieldHint: L10n.app.signatoryNameHint
                emptyIcon: "qrc:/ZelkFleet/assets/icons/person_off.svg"
                emptyText: L10n.app.noSignatories
            }
        }
    }

    Shortcut {
        sequence: "Escape"
        context: Qt.WindowShortcut
        enabled: root.handlesEscape && root.visible && !root.dialogOpen
        onActivated: root.requestClose()
    }

    ConfirmDialog {
        id: discardDialog
        objectName: "discardPanelDialog"
        title: L10n.app.discardChangesTitle
        text: L10n.app.discardChangesMessage
        confirmLabel: L10n.app.discard
        onAccepted: root.closeRequested()
    }
}
