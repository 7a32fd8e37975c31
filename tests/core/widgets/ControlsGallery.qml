import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import ZelkFleet

// Every control of the kit in each of its states, on the theme in effect, as a page of the
// app would show them; the app's confirmation dialog waits to be opened over it.
ApplicationWindow {
    id: window

    width: 1120
    height: 900
    visible: true
    color: Theme.current.colors.surface
    Material.theme: Theme.dark ? Material.Dark : Material.Light
    Material.background: Theme.current.colors.surface
    Material.foreground: Theme.current.colors.onSurface

    readonly property url refreshIcon: "qrc:/ZelkFleet/assets/icons/refresh.svg"
    readonly property url copyIcon: "qrc:/zelk_shared/assets/icons/content_copy.svg"
    readonly property url sendIcon: "qrc:/zelk_shared/assets/icons/open_in_new.svg"
    readonly property url menuIcon: "qrc:/zelk_shared/assets/icons/menu.svg"
    readonly property url pinIcon: "qrc:/ZelkFleet/assets/icons/nav/location.svg"

    // What the dropdowns and the switch tile hold: the page owns their values.
    property string location: "site:C1:hall"
    property string client: "C1"
    property bool tileOn: false
    readonly property var locationEntries: [
        { text: "None", value: "" },
        { text: "-- Client locations --", value: "__client__", enabled: false, bold: true, pixelSize: 12,
          textColor: Theme.dark ? "#64B5F6" : "#1976D2" },
        { text: "Main hall", value: "site:C1:hall", iconSource: pinIcon, iconColor: "#1976D2" },
        { text: "Kitchen", value: "site:C1:kitchen", iconSource: pinIcon, iconColor: "#1976D2" },
        { text: "-- Common locations --", value: "__common__", enabled: false, bold: true, pixelSize: 12,
          textColor: Theme.dark ? "#81C784" : "#388E3C" },
        { text: "Lobby", value: "site-lobby", iconSource: pinIcon, iconColor: "#388E3C" },
        { text: "Old storeroom", value: "site:C1:old", struck: true }
    ]
    readonly property var clientEntries: [
        { text: "All", value: "", count: 42 },
        { text: "Acme Corporation, headquarters and every branch office", value: "C1", count: 30 },
        { text: "Nordic Brew", value: "C2", count: 12 }
    ]

    component Caption: Text {
        font.pixelSize: 12
        font.weight: Font.Medium
        color: Theme.current.colors.onSurfaceVariant
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 24
        spacing: 18

        Text {
            objectName: "galleryTitle"
            text: Theme.dark ? "Controls, dark theme" : "Controls, light theme"
            font.pixelSize: 22
            color: Theme.current.colors.onSurface
        }

        GridLayout {
            objectName: "buttonGrid"
            columns: 7
            rowSpacing: 12
            columnSpacing: 16

            Caption { text: "Enabled" }
            FilledButton { objectName: "filledButton"; text: "Save changes" }
            TonalButton { objectName: "tonalButton"; text: "Add signatory" }
            OutlinedButton { objectName: "outlinedButton"; text: "Restore"; icon.source: window.refreshIcon }
            TextButton { objectName: "textButton"; text: "Cancel" }
            FilledButton { objectName: "dangerButton"; text: "Delete permanently"; danger: true }
            IconButton { objectName: "iconButton"; icon.source: window.refreshIcon; toolTip: "Refresh" }

            Caption { text: "Disabled" }
            FilledButton { objectName: "filledButtonDisabled"; text: "Save changes"; enabled: false }
            TonalButton { objectName: "tonalButtonDisabled"; text: "Add signatory"; enabled: false }
            OutlinedButton {
                objectName: "outlinedButtonDisabled"
                text: "Restore"
                icon.source: window.refreshIcon
                enabled: false
            }
            TextButton { objectName: "textButtonDisabled"; text: "Cancel"; enabled: false }
            FilledButton {
                objectName: "dangerButtonDisabled"
                text: "Delete permanently"
                danger: true
                enabled: false
            }
            IconButton {
                objectName: "iconButtonDisabled"
                icon.source: window.refreshIcon
                toolTip: "Refresh"
                enabled: false
            }
        }

        RowLayout {
            spacing: 24

            Card {
                objectName: "card"
                Layout.preferredWidth: 360
                Layout.alignment: Qt.AlignTop

                ColumnLayout {
                    anchors.fill: parent
                    spacing: 8

                    Text {
                        text: "Contact"
                        font.pixelSize: 18
                        font.bold: true
                        color: Theme.current.colors.onSurface
                    }
                    Text {
                        Layout.fillWidth: true
                        text: "A card of elevation 2 with rounded corners of radius 12, on the surface container colour."
                        wrapMode: Text.Wrap
                        font.pixelSize: 14
                        color: Theme.current.colors.onSurfaceVariant
                    }
                    RowLayout {
                        Layout.topMargin: 8
                        spacing: 8
                        TonalButton { text: "Copy"; icon.source: window.copyIcon }
                        FilledButton { text: "Send"; icon.source: window.sendIcon }
                    }
                }
            }

            GridLayout {
                Layout.alignment: Qt.AlignTop
                columns: 2
                rowSpacing: 12
                columnSpacing: 16

                AppTextField { objectName: "emptyField"; label: "Name"; Layout.preferredWidth: 300 }
                AppTextField {
                    objectName: "focusedField"
                    label: "E-mail"
                    placeholderText: "name@example.com"
                    Layout.preferredWidth: 300
                }
                AppTextField {
                    objectName: "filledField"
                    label: "Customer ID"
                    text: "C-00042"
                    Layout.preferredWidth: 300
                }
                AppTextField {
                    objectName: "errorField"
                    label: "Serial number"
                    text: "SN-12"
                    errorText: "This serial number is already in use"
                    Layout.preferredWidth: 300
                }
                AppTextField {
                    objectName: "disabledField"
                    label: "Company"
                    text: "Zelk"
                    enabled: false
                    Layout.preferredWidth: 300
                }
            }
        }

        Flow {
            Layout.fillWidth: true
            spacing: 8

            Chip { objectName: "selectedChip"; text: "Active"; count: 12; checked: true }
            Chip { objectName: "unselectedChip"; text: "Archived"; count: 3 }
            Chip { objectName: "iconChip"; text: "Menu"; icon.source: window.menuIcon }
            Chip { objectName: "plainChip"; text: "Without count" }
            Chip { objectName: "disabledChip"; text: "Disabled"; enabled: false }
            Chip { objectName: "disabledSelectedChip"; text: "Disabled"; checked: true; enabled: false }
        }

        RowLayout {
            objectName: "choiceRow"
            spacing: 16

            AppDropdown {
                objectName: "dropdown"
                Layout.preferredWidth: 240
                Layout.alignment: Qt.AlignTop
                label: "Location"
                model: window.locationEntries
                value: window.location
                onChosen: value => window.location = value
            }
            AppDropdown {
                objectName: "facetDropdown"
                Layout.preferredWidth: 220
                Layout.alignment: Qt.AlignTop
                label: "Client"
                dense: true
                model: window.clientEntries
                value: window.client
                onChosen: value => window.client = value
            }
            AppDropdown {
                objectName: "errorDropdown"
                Layout.preferredWidth: 180
                Layout.alignment: Qt.AlignTop
                label: "Client *"
                errorText: "Client is required"
                model: window.clientEntries.slice(1)
                value: ""
            }
            AppDropdown {
                objectName: "unmatchedDropdown"
                Layout.preferredWidth: 180
                Layout.alignment: Qt.AlignTop
                label: "Type"
                model: window.clientEntries
                value: "C404"
                enabled: false
            }
        }

        RowLayout {
            spacing: 16

            AppSwitch { objectName: "switchOn"; checked: true }
            AppSwitch { objectName: "switchOff" }
            AppSwitch { objectName: "switchDisabled"; checked: true; enabled: false }
            AppSwitch { objectName: "switchWithText"; text: "Automatic" }
            SwitchTile {
                objectName: "switchTile"
                Layout.preferredWidth: 360
                title: "I know the answer"
                subtitle: "Turn off to let it be worked out"
                checked: window.tileOn
                onToggled: on => window.tileOn = on
            }
        }

        RowLayout {
            Layout.topMargin: 28
            spacing: 12

            IconButton {
                objectName: "toolTipButton"
                icon.source: window.menuIcon
                toolTip: "Show menu"
            }
            Caption { text: "A tooltip appears above the hovered icon button." }
        }

        Item { Layout.fillHeight: true }
    }

    ConfirmDialog {
        objectName: "dialog"
        title: "Permanent deletion"
        text: "3 items still reference this entity. Permanent deletion will remove these links. This action is irreversible."
        confirmLabel: "Delete permanently"
    }
}
