// The generic site locations screen (screen index 5, and the whole body of the
// "/site-locations" page): a note that these locations are shared by every client, the field and
// button that add one, then the locations, each renamed in place (Enter, or a click outside the
// edited name anywhere in the page) or deleted after a question. A load (Refresh, or after a
// change) draws the list anew, which discards a name typed but not committed.
//
// Keys: F5 loads again; Enter in the add field adds; Down goes on into the rows, one Tab stop
// walked with Up and Down, where Enter edits the current name and Delete asks to delete it.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QtQuick.Controls.impl
import ZelkFleet
import ZelkShared

ContentScreen {
    id: root

    readonly property SiteLocationsController locations: locationsController
    readonly property var colors: AppTheme.current.colors

    title: L10n.app.genericLocationsTitle
    errorWithPrefix: true
    controller: SiteLocationsController {
        id: locationsController
        onDeletionConfirmationRequested: question => {
            deleteDialog.text = question
            deleteDialog.open()
        }
    }

    titleAccessories: [
        CountPill {
            objectName: "siteLocationCountPill"
            visible: !locationsController.loading && locationsController.locationCount > 0
            count: locationsController.locationCount
        }
    ]
    headerActions: [
        RefreshButton {
            shortcut: "F5"
            onClicked: locationsController.load()
        }
    ]

    ScrollView {
        id: scroll
        objectName: "siteLocationsBody"
        anchors.fill: parent
        contentWidth: availableWidth
        clip: true

        // Scrolls the page so that item (a row) is in view.
        function ensureShown(item) {
            const flick = contentItem
            const top = item.mapToItem(flick.contentItem, 0, 0).y
            if (top < flick.contentY)
                flick.contentY = top
            else if (top + item.height > flick.contentY + flick.height)
                flick.contentY = top + item.height - flick.height
        }

        ColumnLayout {
            objectName: "siteLocationsColumn"
            x: Math.max(16, (scroll.availableWidth - width) / 2)
            width: Math.min(600, scroll.availableWidth - 32)
            spacing: 16

            Item { Layout.preferredHeight: 0 }

            InfoBox {
                objectName: "siteLocationsInfo"
                Layout.fillWidth: true
                text: L10n.app.genericLocationsInfo
            }

            RowLayout {
                Layout.fillWidth: true
                spacing: 8

                AppTextField {
                    id: newNameField
                    objectName: "newLocationField"
                    Layout.fillWidth: true
                    label: L10n.app.locationNameLabel
                    placeholderText: L10n.app.newLocationHint
                    text: locationsController.newName
                    onTextEdited: locationsController.newName = text
                    onAccepted: locationsController.addFromField()
                    Keys.onDownPressed: event => {
                        if (rows.count > 0)
                            rows.enter()
                        else
                            event.accepted = false
                    }
                }
                FilledButton {
                    objectName: "addLocationButton"
                    Layout.alignment: Qt.AlignTop
                    Layout.topMargin: newNameField.labelRoom + (newNameField.containerHeight - implicitHeight) / 2
                    icon.source: "qrc:/ZelkFleet/assets/icons/add.svg"
                    text: L10n.app.add
                    onClicked: locationsController.addFromField()
                }
            }

            Label {
                objectName: "existingLocationsHeading"
                Layout.fillWidth: true
                text: L10n.app.existingLocations
                elide: Text.ElideRight
                font.pixelSize: 16
                font.weight: Font.Medium
                color: root.colors.onSurface
            }

            // The rows, as high as they are together: the page scrolls, not the list.
            KeyboardListView {
                id: rows
                objectName: "siteLocationRows"
                Layout.fillWidth: true
                // The rows as wide as the column; the ring's room lies outside them.
                Layout.leftMargin: -ringRoom
                Layout.rightMargin: -ringRoom
                Layout.topMargin: -ringRoom
                Layout.bottomMargin: -ringRoom
                Layout.preferredHeight: contentHeight + topMargin + bottomMargin
                visible: count > 0
                interactive: false
                spacing: 16
                model: locationsController.entries
                searchField: newNameField
                onRowActivated: row => currentItem && currentItem.editName()
                onRowDeleteRequested: row => currentItem && locationsController.requestDeletion(currentItem.slug)
                // The page follows the current row.
                onCurrentItemChanged: if (currentItem && activeFocus) scroll.ensureShown(currentItem)

                delegate: NamedEntryCard {
                    objectName: "locationCard_" + index
                    required property int index
                    width: ListView.view.width - ListView.view.leftMargin - ListView.view.rightMargin
                    keyboardCurrent: ListView.isCurrentItem && ListView.view.activeFocus
                    onEditFinished: ListView.view.forceActiveFocus(Qt.TabFocusReason)
                    leadingIcon: "qrc:/ZelkFleet/assets/icons/public.svg"
                    // Blue 700 on the light surfaces, blue 300 on the dark ones.
                    leadingIconColor: AppTheme.dark ? "#64B5F6" : "#1976D2"
                    // A click anywhere in the page below the header commits an edited name;
                    // the header's Refresh does not.
                    commitArea: scroll
                    onRenameRequested: (slug, text) => locationsController.rename(slug, text)
                    onDeleteRequested: slug => locationsController.requestDeletion(slug)
                }
            }

            EmptyState {
                objectName: "siteLocationsEmpty"
                Layout.fillWidth: true
                Layout.topMargin: 24
                visible: locationsController.entries.count === 0
                iconSource: "qrc:/ZelkFleet/assets/icons/location_off.svg"
                iconColor: root.colors.outline
                pixelSize: 15
                textObjectName: "noLocationsText"
                text: L10n.app.noLocations
            }

            Item { Layout.preferredHeight: 8 }
        }
    }

    ConfirmDialog {
        id: deleteDialog
        objectName: "deleteLocationDialog"
        title: L10n.app.confirmDeletion
        confirmLabel: L10n.app.deleteAction
        onAccepted: locationsController.confirmDeletion()
        onRejected: locationsController.cancelDeletion()
    }

    Component.onCompleted: locationsController.load()
}
