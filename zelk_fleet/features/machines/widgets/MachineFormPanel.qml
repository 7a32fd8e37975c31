// The form panel beside the machines list: its title ("New machine" or "Edit machine") with a
// close button; the serial-known switch; the serial field (editable, or showing the temporary
// serial of the current type and location with a note below); the type, client and location
// dropdowns, in this order, each with the mark of the badge its value gives the machine (the
// controller decides it); then Cancel and Create or Update, both disabled while saving, the
// second showing its progress. The close button and Cancel close through the controller's close
// guard (disabled while saving; asking first when something was changed). Enter in the serial
// field saves as the main button does (a dropdown keeps Enter, as a focused button does).
//
// Every value lives in the controller (MachinesListController), which keeps it across reloads;
// this view only binds it. An existing machine's panel links to its visits (visitsRequested)
// while linksEnabled (inside the workspace).
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import ZelkFleet
import ZelkShared

Card {
    id: root

    required property MachinesListController controller
    property bool linksEnabled: false

    signal visitsRequested()

    readonly property var colors: AppTheme.current.colors

    // The first field that takes text: the serial while it is known, else the type; with the
    // keyboard's focus look, as Tab would give it (Ctrl+N is a key too).
    function focusFirstField() {
        if (serialField.enabled)
            serialField.forceActiveFocus(Qt.TabFocusReason)
        else
            typeDropdown.forceActiveFocus(Qt.TabFocusReason)
    }

    padding: 16
    elevation: 1

    ColumnLayout {
        anchors.fill: parent
        spacing: 8

        RowLayout {
            Layout.fillWidth: true
            spacing: 8

            Label {
                objectName: "panelTitle"
                Layout.fillWidth: true
                text: root.controller.editing ? L10n.app.editMachine : L10n.app.newMachine
                elide: Text.ElideRight
                font.pixelSize: 20
                color: root.colors.onSurface
            }
            IconButton {
                objectName: "panelCloseButton"
                icon.source: "qrc:/ZelkFleet/assets/icons/close.svg"
                toolTip: L10n.shared.cancel + " (Esc)"
                // Not while the save runs: closing would drop the machine being saved.
                enabled: root.controller.closeGuard.closable
                onClicked: root.controller.closeGuard.requestClose()
            }
        }

        TextButton {
            objectName: "machineVisitsLink"
            visible: root.linksEnabled && root.controller.editing
            Layout.maximumWidth: parent.width
            icon.source: "qrc:/ZelkFleet/assets/icons/nav/history.svg"
            text: L10n.app.machineVisits
            onClicked: root.visitsRequested()
        }

        Flickable {
            id: scroller
            objectName: "machineFormScroller"
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            contentWidth: width
            contentHeight: fields.implicitHeight + 8
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar {}

            ColumnLayout {
                id: fields
                y: 4
                width: scroller.width
                spacing: 12
                SubmitOnEnter.onSubmitted: root.controller.saveMachine()

                SwitchTile {
                    objectName: "serialKnownSwitch"
                    Layout.fillWidth: true
                    title: L10n.app.serialKnown
                    subtitle: L10n.app.serialKnownSubtitle
                    checked: root.controller.serialKnown
                    enabled: !root.controller.saving
                    onToggled: on => root.controller.serialKnown = on
                }

                AppTextField {
                    id: serialField
                    objectName: "serialField"
                    Layout.fillWidth: true
                    label: L10n.app.serialNumberLabel
                    placeholderText: L10n.app.serialNumberHint
                    readOnly: !root.controller.serialKnown
                    enabled: root.controller.serialKnown
                    // Disabled, the temporary serial still reads at 4.5:1 (the dimmed text of a
                    // disabled field would not): it is the serial the machine will get.
                    color: enabled ? root.colors.onSurface : root.colors.onSurfaceVariant
                    errorText: root.controller.serialError
                    supportingText: root.controller.serialKnown ? "" : L10n.app.serialGenerated
                    // Switched off, the temporary serial of the current choices.
                    text: root.controller.serialKnown ? root.controller.serialText : root.controller.generatedUid
                    onTextEdited: if (root.controller.serialKnown) root.controller.serialText = text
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
                    id: typeDropdown
                    objectName: "machineTypeDropdown"
                    Layout.fillWidth: true
                    label: L10n.app.machineTypeLabel
                    model: root.controller.typeEntries
                    value: root.controller.formType
                    onChosen: value => root.controller.chooseFormType(value)
                }
                FieldMark {
                    objectName: "typeMark"
                    Layout.leftMargin: 16
                    // Close under its field, whose box keeps room for a supporting line.
                    Layout.topMargin: -6
                    level: 2
                    text: root.controller.typeMark
                }
                AppDropdown {
                    objectName: "machineClientDropdown"
                    Layout.fillWidth: true
                    label: "Client *"
                    model: root.controller.clientEntries
                    value: root.controller.formClient
                    errorText: root.controller.clientError
                    onChosen: value => root.controller.chooseFormClient(value)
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
                    objectName: "machineLocationDropdown"
                    Layout.fillWidth: true
                    label: L10n.app.locationLabel
                    model: root.controller.locationEntries
                    value: root.controller.formLocation
                    // A location of the machine that none of the entries offers (another
                    // client's, or one the enumerations no longer hold): its name, else its slug.
                    unmatchedText: root.controller.formLocationName
                    onChosen: value => root.controller.chooseFormLocation(value)
                }
                FieldMark {
                    objectName: "locationMark"
                    Layout.leftMargin: 16
                    // Close under its field, whose box keeps room for a supporting line.
                    Layout.topMargin: -6
                    level: 1
                    text: root.controller.locationMark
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
                        onClicked: root.controller.closeGuard.requestClose()
                    }
                    ProgressFilledButton {
                        objectName: "machineFormSaveButton"
                        text: root.controller.editing ? L10n.app.update : L10n.app.create
                        busy: root.controller.saving
                        enabled: !root.controller.saving
                        onClicked: root.controller.saveMachine()
                    }
                }
            }
        }
    }
}
