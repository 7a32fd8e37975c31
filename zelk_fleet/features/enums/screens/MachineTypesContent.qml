// The machine types screen (screen index 4, and the whole body of the "/machine-types" page):
// the names of the active machine types on the left, and, while a type is selected or a new one
// is being created, the edit panel on the right, a divider between them.
//
// Keys: Ctrl+N starts a new type, F5 loads again, Escape closes the panel; the list is one Tab
// stop, walked with Up and Down, Enter opening the row and Delete asking to delete it. The panel
// closes, or gives way to another row's or to a new type's, by the controller's close guard: not
// while a save runs, and after asking when its name was changed; the workspace asks the same
// guard before it leaves the screen. "Add" (button and Ctrl+N) waits for the list: it is disabled
// while it loads, after a failed load and while a save runs.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import ZelkFleet
import ZelkShared

ContentScreen {
    id: root

    readonly property MachineTypesController types: typesController
    readonly property var colors: AppTheme.current.colors

    title: L10n.app.machineTypes
    errorWithPrefix: true
    closeGuard: typesController.closeGuard
    controller: MachineTypesController {
        id: typesController
        onDeleteConfirmationRequested: question => {
            deleteDialog.text = question
            deleteDialog.open()
        }
    }

    titleAccessories: [
        CountPill {
            objectName: "machineTypeCountPill"
            visible: !typesController.loading && typesController.typeCount > 0
            count: typesController.typeCount
        }
    ]
    headerActions: [
        IconButton {
            objectName: "newMachineTypeButton"
            icon.source: "qrc:/ZelkFleet/assets/icons/add.svg"
            toolTip: L10n.app.add + " (" + newTypeKey.nativeText + ")"
            enabled: typesController.canCreate
            onClicked: typesController.startNewType()
        },
        RefreshButton {
            shortcut: "F5"
            onClicked: typesController.loadTypes()
        }
    ]

    Shortcut {
        id: newTypeKey
        sequence: "Ctrl+N"
        context: Qt.WindowShortcut
        enabled: typesController.canCreate
        onActivated: typesController.startNewType()
    }
    // Only for the close button's tooltip; DiscardChangesGuard below binds Escape.
    Shortcut {
        id: closeKey
        sequence: "Escape"
        enabled: false
    }

    // The body once loaded: the list, and the panel beside it while it is open.
    RowLayout {
        objectName: "machineTypesBody"
        anchors.fill: parent
        spacing: 0

        ColumnLayout {
            objectName: "machineTypesListPane"
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.margins: 16
            spacing: 12

            Label {
                objectName: "existingTypesHeading"
                Layout.fillWidth: true
                text: L10n.app.existingTypes
                elide: Text.ElideRight
                font.pixelSize: 16
                font.weight: Font.Medium
                color: root.colors.onSurface
            }

            KeyboardListView {
                id: list
                objectName: "machineTypesListView"
                // The rows line up with the heading; the ring's room lies outside them.
                Layout.leftMargin: 2 - ringRoom
                Layout.rightMargin: 2 - ringRoom
                Layout.fillWidth: true
                Layout.fillHeight: true
                visible: count > 0
                clip: true
                spacing: 8
                boundsBehavior: Flickable.StopAtBounds
                model: typesController.types
                ScrollBar.vertical: ScrollBar {}
                onRowActivated: row => currentItem && typesController.selectType(currentItem.name)
                onRowDeleteRequested: row => currentItem && typesController.deleteType(currentItem.name)

                delegate: MachineTypeRow {
                    width: ListView.view.width - ListView.view.leftMargin - ListView.view.rightMargin
                    selected: typesController.hasSelection && name === typesController.selectedName
                    keyboardCurrent: ListView.isCurrentItem && ListView.view.activeFocus
                    onTapped: ListView.view.activate(index)
                    onDeleteRequested: typesController.deleteType(name)
                }
            }

            EmptyState {
                objectName: "machineTypesEmptyState"
                Layout.fillWidth: true
                Layout.fillHeight: true
                visible: list.count === 0
                pixelSize: 15
                textObjectName: "noMachineTypesText"
                text: L10n.app.noMachineTypes
            }
        }

        Rectangle {
            objectName: "machineTypesDivider"
            Layout.fillHeight: true
            Layout.preferredWidth: 1
            visible: typesController.panelOpen
            color: root.colors.outlineVariant
        }

        Loader {
            objectName: "machineTypePanelSlot"
            Layout.fillHeight: true
            Layout.preferredWidth: Math.min(400, Math.floor(root.width / 2))
            visible: active
            active: typesController.panelOpen

            sourceComponent: MachineTypePanel {
                controller: typesController
                closeShortcut: closeKey.nativeText
            }
        }
    }

    DiscardChangesGuard {
        guard: typesController.closeGuard
        escapeEnabled: typesController.panelOpen && !deleteDialog.visible
    }

    ConfirmDialog {
        id: deleteDialog
        objectName: "deleteMachineTypeDialog"
        title: L10n.app.confirmDeletion
        confirmLabel: L10n.app.deleteAction
        onAccepted: typesController.confirmDeletion()
        onRejected: typesController.cancelDeletion()
    }

    Component.onCompleted: typesController.loadTypes()
}
