// The machine form's fields and buttons, bound to its controller: the pending-serial banner
// (editing a machine with a pending serial), the serial-known switch, the serial field, the
// client, type and location dropdowns each with its deleted-reference label, then Cancel and
// the main button (Create, or Update while a machine is edited) at the right. Under a field whose
// value gives the machine a badge, that badge's mark (the controller decides it). Enter in the
// serial field asks to save as the main button does (a dropdown keeps Enter, as a focused button
// does).
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import ZelkFleet
import ZelkShared

ColumnLayout {
    id: root

    required property MachineFormController controller

    signal cancelRequested()
    signal saveRequested()

    readonly property var colors: AppTheme.current.colors

    function focusFirstField() {
        if (serialField.enabled)
            serialField.forceActiveFocus()
        else
            clientDropdown.forceActiveFocus()
    }

    spacing: 12
    SubmitOnEnter.onSubmitted: root.saveRequested()

    // The pending serial reported for the machine, with "Apply".
    Rectangle {
        objectName: "pendingSerialBanner"
        visible: root.controller.pendingSerial.length > 0
        Layout.fillWidth: true
        implicitHeight: bannerRow.implicitHeight + 16
        radius: 12
        color: root.colors.tertiaryContainer

        RowLayout {
            id: bannerRow
            anchors.fill: parent
            anchors.leftMargin: 16
            anchors.rightMargin: 8
            spacing: 8

            Text {
                objectName: "pendingSerialText"
                Layout.fillWidth: true
                text: L10n.app.pendingSerial(DisplayText.bounded(root.controller.pendingSerial))
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font.pixelSize: 14
                color: root.colors.onTertiaryContainer
            }
            TextButton {
                objectName: "applyPendingSerialButton"
                text: L10n.app.apply
                enabled: !root.controller.saving
                onClicked: root.controller.applyPendingSerial()
            }
        }
    }

    SwitchTile {
        objectName: "serialKnownSwitch"
        Layout.fillWidth: true
        title: L10n.app.serialNumberKnown
        subtitle: root.controller.serialKnown ? L10n.app.enterSerialNumber : L10n.app.temporarySerialWillBeGenerated
        checked: root.controller.serialKnown
        enabled: !root.controller.saving
        onToggled: on => root.controller.serialKnown = on
    }

    // Off, the field keeps its text but cannot be edited: the server will choose the serial, as
    // the note below the field says.
    AppTextField {
        id: serialField
        objectName: "serialNumberField"
        Layout.fillWidth: true
        label: L10n.app.serialNumberLabel
        placeholderText: root.controller.serialKnown ? L10n.app.serialNumberHint : ""
        supportingText: root.controller.serialKnown ? "" : L10n.app.serialGenerated
        enabled: root.controller.serialKnown
        errorText: root.controller.serialMissing ? L10n.app.serialNumberRequired : ""
        inputMethodHints: Qt.ImhNoPredictiveText
        text: root.controller.serialText
        onTextEdited: root.controller.serialText = text
    }
    FieldMark {
        objectName: "serialMark"
        Layout.leftMargin: 16
        // Close under its field, whose box keeps room for a supporting line.
        Layout.topMargin: -6
        level: 0
        text: root.controller.serialMark
    }

    AppDropdown {
        id: clientDropdown
        objectName: "clientDropdown"
        Layout.fillWidth: true
        label: "Client *"
        model: root.controller.clientItems
        value: root.controller.clientId
        errorText: root.controller.clientMissing ? L10n.app.clientRequired : ""
        onChosen: value => root.controller.chooseClient(value)
    }
    DependencyLabel {
        objectName: "deletedClientLabel"
        visible: root.controller.clientDeleted
        Layout.maximumWidth: root.width - 16
        Layout.leftMargin: 16
        dependencyState: 1
        text: root.controller.deletedClientName
    }
    FieldMark {
        objectName: "clientMark"
        Layout.leftMargin: 16
        // Close under its field, whose box keeps room for a supporting line.
        Layout.topMargin: -6
        level: 0
        text: root.controller.clientMark
    }

    AppDropdown {
        objectName: "machineTypeDropdown"
        Layout.fillWidth: true
        label: L10n.app.machineTypeLabel
        model: root.controller.machineTypeItems
        value: root.controller.machineTypeId
        onChosen: value => root.controller.chooseMachineType(value)
    }
    DependencyLabel {
        objectName: "deletedMachineTypeLabel"
        visible: root.controller.machineTypeDeleted
        Layout.maximumWidth: root.width - 16
        Layout.leftMargin: 16
        dependencyState: 1
        text: root.controller.deletedMachineTypeName
    }
    FieldMark {
        objectName: "machineTypeMark"
        Layout.leftMargin: 16
        // Close under its field, whose box keeps room for a supporting line.
        Layout.topMargin: -6
        level: 2
        text: root.controller.machineTypeMark
    }

    AppDropdown {
        objectName: "siteLocationDropdown"
        Layout.fillWidth: true
        label: L10n.app.locationLabel
        model: root.controller.siteLocationItems
        value: root.controller.siteLocation
        onChosen: value => root.controller.chooseSiteLocation(value)
    }
    DependencyLabel {
        objectName: "deletedSiteLocationLabel"
        visible: root.controller.siteLocationDeleted
        Layout.maximumWidth: root.width - 16
        Layout.leftMargin: 16
        dependencyState: 1
        text: root.controller.deletedSiteLocationName
    }
    FieldMark {
        objectName: "siteLocationMark"
        Layout.leftMargin: 16
        // Close under its field, whose box keeps room for a supporting line.
        Layout.topMargin: -6
        level: 1
        text: root.controller.siteLocationMark
    }

    RowLayout {
        Layout.fillWidth: true
        Layout.topMargin: 4
        spacing: 8

        Item {
            Layout.fillWidth: true
        }
        TextButton {
            objectName: "machineFormCancelButton"
            text: L10n.shared.cancel
            enabled: !root.controller.saving
            onClicked: root.cancelRequested()
        }
        ProgressFilledButton {
            objectName: "machineFormSaveButton"
            text: root.controller.editing ? L10n.app.update : L10n.app.create
            busy: root.controller.saving
            enabled: !root.controller.saving
            onClicked: root.saveRequested()
        }
    }
}
