// One item of the bin: its name (semi-bold) with, while technician devices still block its
// purge, an orange chip with their number whose tooltip lists them; the client it belonged to;
// "Deleted on" and the deletion time; the detail sections (active machines still referring to
// it, then the locations, signatories and machines deleted with it); and at the end Restore and
// the red "Delete permanently", enabled only once every device has synchronised.
//
// Every text from the server is plain text, bounded, on elided lines.
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.impl
import QtQuick.Layouts
import ZelkFleet
import ZelkShared

Card {
    id: card

    required property int index
    required property string itemId
    required property string name
    required property string parentName
    required property string deletedAtText
    required property int blockingCount
    required property string blockingText
    required property var activeMachines
    required property var locations
    required property var signatories
    required property var cascadedMachines
    required property bool canPurge

    readonly property var colors: AppTheme.current.colors
    readonly property bool dark: AppTheme.dark
    // Grey 700 on the light surfaces, grey 400 on the dark ones.
    readonly property color grey: dark ? "#BDBDBD" : "#616161"

    signal restoreRequested()
    signal purgeRequested()

    objectName: "binItemCard_" + itemId
    padding: 16
    elevation: 0
    contentWidth: column.implicitWidth
    contentHeight: column.implicitHeight
    color: colors.surfaceContainerLow

    Accessible.role: Accessible.Grouping
    Accessible.name: name

    ColumnLayout {
        id: column
        anchors.fill: parent
        spacing: 6

        RowLayout {
            Layout.fillWidth: true
            spacing: 8

            Label {
                objectName: "binItemName"
                Layout.maximumWidth: column.width - (blockingChip.visible ? blockingChip.implicitWidth + 16 : 0)
                text: DisplayText.bounded(card.name)
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                font.pixelSize: 16
                font.weight: Font.DemiBold
                color: card.colors.onSurface
            }
            // The devices that have not synchronised since the deletion.
            Rectangle {
                id: blockingChip
                objectName: "blockingDevicesChip"
                Layout.alignment: Qt.AlignVCenter
                visible: card.blockingCount > 0
                implicitWidth: chipRow.implicitWidth + 16
                implicitHeight: chipRow.implicitHeight + 6
                radius: height / 2
                // Orange 100 with orange 900-brown text on light; a deep brown with orange 300 on dark.
                color: card.dark ? "#4A2800" : "#FFE0B2"
                readonly property color contentColor: card.dark ? "#FFB74D" : "#7A3300"

                Accessible.role: Accessible.StaticText
                Accessible.name: card.blockingText

                RowLayout {
                    id: chipRow
                    anchors.centerIn: parent
                    spacing: 4
                    IconImage {
                        source: "qrc:/ZelkFleet/assets/icons/sync.svg"
                        sourceSize: Qt.size(14, 14)
                        color: blockingChip.contentColor
                    }
                    Text {
                        objectName: "blockingDevicesCount"
                        text: card.blockingCount
                        font.pixelSize: 12
                        font.weight: Font.Medium
                        color: blockingChip.contentColor
                    }
                }
                HoverHandler {
                    id: chipHover
                }
                AppToolTip {
                    objectName: "blockingDevicesToolTip"
                    text: card.blockingText
                    visible: chipHover.hovered && text.length > 0
                }
            }
            Item { Layout.fillWidth: true }
        }

        RowLayout {
            Layout.fillWidth: true
            visible: card.parentName.length > 0
            spacing: 6
            IconImage {
                source: "qrc:/ZelkFleet/assets/icons/nav/building.svg"
                sourceSize: Qt.size(14, 14)
                color: card.grey
            }
            Label {
                objectName: "binItemParent"
                Layout.fillWidth: true
                text: DisplayText.bounded(card.parentName)
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                font.pixelSize: 13
                color: card.grey
            }
        }

        Label {
            objectName: "binItemDeletedAt"
            Layout.fillWidth: true
            text: L10n.app.deletedOn(DisplayText.bounded(card.deletedAtText))
            textFormat: Text.PlainText
            elide: Text.ElideRight
            maximumLineCount: 1
            font.pixelSize: 13
            color: card.grey
        }

        BinDetailSection {
            objectName: "activeMachinesSection"
            Layout.fillWidth: true
            Layout.topMargin: 4
            title: "Machines"
            iconSource: "qrc:/ZelkFleet/assets/icons/nav/coffee_machine.svg"
            // Green 800 on light, green 300 on dark.
            accent: card.dark ? "#81C784" : "#2E7D32"
            lines: card.activeMachines
        }
        BinDetailSection {
            objectName: "cascadedLocationsSection"
            Layout.fillWidth: true
            Layout.topMargin: 4
            title: L10n.app.locations
            iconSource: "qrc:/ZelkFleet/assets/icons/nav/location.svg"
            // Purple 700 on light, purple 200 on dark.
            accent: card.dark ? "#CE93D8" : "#7B1FA2"
            lines: card.locations
        }
        BinDetailSection {
            objectName: "cascadedSignatoriesSection"
            Layout.fillWidth: true
            Layout.topMargin: 4
            title: L10n.app.signatories
            iconSource: "qrc:/ZelkFleet/assets/icons/nav/person.svg"
            // Teal 800 on light, teal 200 on dark.
            accent: card.dark ? "#80CBC4" : "#00695C"
            lines: card.signatories
        }
        // A purge takes these machines along: the user sees them before confirming.
        BinDetailSection {
            objectName: "cascadedMachinesSection"
            Layout.fillWidth: true
            Layout.topMargin: 4
            title: L10n.app.machinesDeletedWithItem
            iconSource: "qrc:/ZelkFleet/assets/icons/nav/coffee_machine.svg"
            // Red 800 on light, red 200 on dark.
            accent: card.dark ? "#EF9A9A" : "#C62828"
            lines: card.cascadedMachines
        }

        RowLayout {
            Layout.fillWidth: true
            Layout.topMargin: 4
            spacing: 8
            Item { Layout.fillWidth: true }
            OutlinedButton {
                objectName: "restoreButton"
                // No Tab stop of its own: the list is one (Enter restores, Delete purges).
                focusPolicy: Qt.NoFocus
                text: L10n.app.restore
                icon.source: "qrc:/ZelkFleet/assets/icons/restore.svg"
                onClicked: card.restoreRequested()
            }
            FilledButton {
                objectName: "purgeButton"
                // No Tab stop of its own: the list is one (Enter restores, Delete purges).
                focusPolicy: Qt.NoFocus
                danger: true
                enabled: card.canPurge
                text: L10n.app.deletePermanently
                icon.source: "qrc:/ZelkFleet/assets/icons/delete_forever.svg"
                onClicked: card.purgeRequested()
            }
        }
    }
}
