// The edit panel of the machine types screen, beside the list while a type is selected or a new
// one is being created: its title ("New type" or "Edit type") with a close button, the name
// field (Enter saves), and the buttons Cancel and Create or Update. The close button and Cancel
// close through the controller's close guard (disabled while a save runs; asking first when the
// name was changed).
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import ZelkFleet
import ZelkShared

Item {
    id: root

    required property MachineTypesController controller
    // The tooltip of the close button names the key that does the same.
    property string closeShortcut

    // The field takes the keys as soon as the panel opens, and again for every type selected.
    function focusField() {
        nameField.forceActiveFocus()
    }

    objectName: "machineTypePanel"
    Component.onCompleted: focusField()

    Connections {
        target: root.controller
        function onSelectionChanged() {
            if (root.controller.panelOpen)
                root.focusField()
        }
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 16
        spacing: 16

        RowLayout {
            Layout.fillWidth: true
            spacing: 8

            Label {
                objectName: "machineTypePanelTitle"
                Layout.fillWidth: true
                text: root.controller.hasSelection ? L10n.app.editType : L10n.app.newType
                elide: Text.ElideRight
                font.pixelSize: 20
                color: AppTheme.current.colors.onSurface
            }
            IconButton {
                objectName: "machineTypePanelCloseButton"
                icon.source: "qrc:/ZelkFleet/assets/icons/close.svg"
                toolTip: root.closeShortcut.length > 0 ? L10n.shared.cancel + " (" + root.closeShortcut + ")"
                                                      : L10n.shared.cancel
                // Not while a save runs: closing would drop the name being saved.
                enabled: root.controller.closeGuard.closable
                onClicked: root.controller.closeGuard.requestClose()
            }
        }

        AppTextField {
            id: nameField
            objectName: "machineTypeNameField"
            Layout.fillWidth: true
            label: L10n.app.newType
            placeholderText: L10n.app.typeNameHint
            text: root.controller.fieldText
            onTextEdited: root.controller.fieldText = text
            onAccepted: root.controller.saveType()
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: 8

            Item {
                Layout.fillWidth: true
            }
            TextButton {
                objectName: "machineTypeCancelButton"
                text: L10n.shared.cancel
                enabled: root.controller.closeGuard.closable
                onClicked: root.controller.closeGuard.requestClose()
            }
            FilledButton {
                objectName: "machineTypeSaveButton"
                text: root.controller.hasSelection ? L10n.app.update : L10n.app.create
                onClicked: root.controller.saveType()
            }
        }

        Item {
            Layout.fillHeight: true
        }
    }
}
