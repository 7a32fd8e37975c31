// The recycle bin (screen index 11): the title with the number of items, the information
// banner, then the five bin types as tabs with their counts on the left and the selected type's
// items as cards on the right, ordered by name; restoring and purging after a question.
//
// Keys: F5 loads again. The items are one Tab stop, walked with Up and Down: Enter asks to
// restore the current item, Delete to delete it permanently (when it may be).
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.impl
import QtQuick.Layouts
import ZelkFleet
import ZelkShared

ContentScreen {
    id: root

    readonly property BinController bin: binController
    readonly property var colors: AppTheme.current.colors

    title: L10n.app.bin
    errorWithPrefix: true
    controller: BinController {
        id: binController
        onRestoreConfirmationRequested: question => {
            restoreDialog.text = question
            restoreDialog.open()
        }
        onPurgeConfirmationRequested: warning => {
            purgeDialog.text = warning
            purgeDialog.open()
        }
    }

    titleAccessories: [
        CountPill {
            objectName: "binCountPill"
            visible: !binController.loading && binController.totalCount > 0
            count: binController.totalCount
        }
    ]
    headerActions: [
        RefreshButton {
            shortcut: "F5"
            onClicked: binController.loadAll()
        }
    ]

    // The body once loaded: the banner above the tabs and the cards.
    ColumnLayout {
        objectName: "binBody"
        anchors.fill: parent
        spacing: 0

        Rectangle {
            objectName: "binInfoBanner"
            Layout.fillWidth: true
            Layout.leftMargin: 16
            Layout.rightMargin: 16
            Layout.topMargin: 8
            Layout.bottomMargin: 8
            implicitHeight: bannerRow.implicitHeight + 24
            radius: 8
            color: root.colors.secondaryContainer

            RowLayout {
                id: bannerRow
                anchors.fill: parent
                anchors.margins: 12
                spacing: 12
                IconImage {
                    Layout.alignment: Qt.AlignVCenter
                    source: "qrc:/ZelkFleet/assets/icons/nav/info.svg"
                    sourceSize: Qt.size(20, 20)
                    color: root.colors.onSecondaryContainer
                }
                Label {
                    objectName: "binInfoText"
                    Layout.fillWidth: true
                    text: L10n.app.binInfo
                    wrapMode: Text.Wrap
                    font.pixelSize: 13
                    color: root.colors.onSecondaryContainer
                }
            }
        }

        RowLayout {
            Layout.fillWidth: true
            Layout.fillHeight: true
            spacing: 0

            ColumnLayout {
                objectName: "binTabs"
                Layout.preferredWidth: 200
                Layout.maximumWidth: 200
                Layout.fillHeight: true
                Layout.margins: 8
                spacing: 4

                Repeater {
                    model: [
                        { label: "Clients", icon: "qrc:/ZelkFleet/assets/icons/people.svg" },
                        { label: L10n.app.locations, icon: "qrc:/ZelkFleet/assets/icons/nav/location.svg" },
                        { label: L10n.app.signatories, icon: "qrc:/ZelkFleet/assets/icons/nav/person.svg" },
                        { label: "Types", icon: "qrc:/ZelkFleet/assets/icons/list.svg" },
                        { label: "Machines", icon: "qrc:/ZelkFleet/assets/icons/nav/coffee_machine.svg" }
                    ]
                    delegate: BinNavItem {
                        required property int index
                        required property var modelData
                        objectName: "binTab_" + index
                        Layout.fillWidth: true
                        iconSource: modelData.icon
                        label: modelData.label
                        count: binController.counts[index] ?? 0
                        selected: binController.selectedTab === index
                        onTapped: binController.selectedTab = index
                    }
                }
                Item { Layout.fillHeight: true }
            }

            Rectangle {
                objectName: "binDivider"
                Layout.fillHeight: true
                Layout.preferredWidth: 1
                color: root.colors.outlineVariant
            }

            Item {
                Layout.fillWidth: true
                Layout.fillHeight: true

                KeyboardListView {
                    id: list
                    objectName: "binItemsList"
                    anchors.fill: parent
                    anchors.margins: 16 - ringRoom
                    visible: count > 0
                    clip: true
                    spacing: 12
                    boundsBehavior: Flickable.StopAtBounds
                    model: binController.cards
                    ScrollBar.vertical: ScrollBar {}
                    onRowActivated: row => binController.requestRestore(row)
                    onRowDeleteRequested: row => binController.requestPurge(row)

                    delegate: BinItemCard {
                        width: ListView.view.width - ListView.view.leftMargin - ListView.view.rightMargin
                        keyboardCurrent: ListView.isCurrentItem && ListView.view.activeFocus
                        onRestoreRequested: binController.requestRestore(index)
                        onPurgeRequested: binController.requestPurge(index)
                    }
                }

                EmptyState {
                    objectName: "binEmptyState"
                    anchors.fill: parent
                    visible: list.count === 0
                    iconSource: "qrc:/ZelkFleet/assets/icons/nav/bin.svg"
                    pixelSize: 15
                    textObjectName: "binEmptyText"
                    text: L10n.app.binEmpty
                }
            }
        }
    }

    ConfirmDialog {
        id: restoreDialog
        objectName: "restoreBinItemDialog"
        title: L10n.app.restoreItemTitle
        confirmLabel: L10n.app.restore
        confirmDanger: false
        onAccepted: binController.confirmPending()
        onRejected: binController.cancelPending()
    }

    ConfirmDialog {
        id: purgeDialog
        objectName: "purgeBinItemDialog"
        title: L10n.app.permanentDeletionTitle
        confirmLabel: L10n.app.deletePermanently
        onAccepted: binController.confirmPending()
        onRejected: binController.cancelPending()
    }

    Component.onCompleted: binController.loadAll()
}
