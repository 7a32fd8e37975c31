// The employee report settings screen (screen index 6, and the whole body of the
// "/employee-report-settings" page): a note that technicians are managed elsewhere and the
// search field, always shown; below them the technicians, each with a switch that says whether
// its visit reports are sent to the clients, saved as soon as it is flipped.
//
// Keys: F5 loads again, Ctrl+F goes to the search field; Down goes on into the list, one Tab
// stop walked with Up and Down, where Enter or Space turns the current technician's switch.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QtQuick.Controls.impl
import ZelkFleet
import ZelkShared

ContentScreen {
    id: root

    readonly property EmployeeReportSettingsController settings: settingsController
    readonly property var colors: AppTheme.current.colors
    readonly property bool dark: AppTheme.dark
    // Green 800 on the light surfaces, green 300 on the dark ones.
    readonly property color sendingColor: dark ? "#81C784" : "#2E7D32"

    title: L10n.app.reportSettings
    errorWithPrefix: true
    controller: EmployeeReportSettingsController {
        id: settingsController
    }

    headerActions: [
        RefreshButton {
            shortcut: "F5"
            onClicked: settingsController.loadData()
        }
    ]

    bodyHeader: [
        ColumnLayout {
            Layout.fillWidth: true
            Layout.leftMargin: 16
            Layout.rightMargin: 16
            Layout.bottomMargin: 8
            spacing: 12

            InfoBox {
                objectName: "rosterNote"
                Layout.fillWidth: true
                text: L10n.app.technicianRosterNote
            }
            SearchField {
                id: searchField
                objectName: "technicianSearchField"
                Layout.fillWidth: true
                list: list
                placeholderText: L10n.app.searchHint
                text: settingsController.searchText
                onTextEdited: settingsController.searchText = text
            }
        }
    ]

    Shortcut {
        sequence: StandardKey.Find
        context: Qt.WindowShortcut
        onActivated: searchField.forceActiveFocus()
    }

    KeyboardListView {
        id: list
        objectName: "techniciansList"
        anchors.fill: parent
        anchors.leftMargin: 16 - ringRoom
        anchors.rightMargin: 16 - ringRoom
        visible: count > 0
        clip: true
        spacing: 8
        bottomMargin: 16
        boundsBehavior: Flickable.StopAtBounds
        model: settingsController.technicians
        ScrollBar.vertical: ScrollBar {}
        searchField: searchField
        // Enter or Space on a technician's row turns its switch.
        onRowActivated: row => currentItem && settingsController.toggleSendReport(currentItem.technicianId)

        delegate: Card {
            id: card
            objectName: "technicianCard_" + index
            required property int index
            required property string technicianId
            required property string name
            required property bool sendReport

            width: ListView.view.width - ListView.view.leftMargin - ListView.view.rightMargin
            padding: 12
            elevation: 0
            color: root.colors.surfaceContainer
            keyboardCurrent: ListView.isCurrentItem && ListView.view.activeFocus

            RowLayout {
                anchors.fill: parent
                spacing: 12

                IconImage {
                    objectName: "sendingIcon"
                    Layout.alignment: Qt.AlignVCenter
                    source: card.sendReport ? "qrc:/ZelkFleet/assets/icons/nav/send.svg"
                                            : "qrc:/ZelkFleet/assets/icons/block.svg"
                    sourceSize: Qt.size(24, 24)
                    color: card.sendReport ? root.sendingColor : root.colors.outline
                }
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 2

                    Label {
                        objectName: "technicianName"
                        Layout.fillWidth: true
                        // Server text: only its beginning, never markup.
                        text: DisplayText.bounded(card.name)
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        font.pixelSize: 15
                        font.weight: Font.Medium
                        color: root.colors.onSurface
                    }
                    Label {
                        objectName: "technicianId"
                        Layout.fillWidth: true
                        text: DisplayText.bounded(card.technicianId)
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        font.pixelSize: 12
                        font.family: "monospace"
                        color: root.colors.onSurfaceVariant
                    }
                }
                AppSwitch {
                    objectName: "sendReportSwitch"
                    // No Tab stop of its own: Enter or Space on the row turns it.
                    focusPolicy: Qt.NoFocus
                    Layout.alignment: Qt.AlignVCenter
                    checked: card.sendReport
                    onColor: root.sendingColor
                    onThumbColor: root.dark ? "#0D3B10" : "#FFFFFF"
                    // The controller decides the value; the switch only asks for the flip.
                    onToggled: {
                        checked = Qt.binding(() => card.sendReport)
                        settingsController.toggleSendReport(card.technicianId)
                    }
                }
            }
        }
    }

    ColumnLayout {
        objectName: "techniciansEmpty"
        anchors.centerIn: parent
        width: Math.min(480, parent.width - 32)
        spacing: 8
        visible: list.count === 0

        IconImage {
            Layout.alignment: Qt.AlignHCenter
            source: "qrc:/ZelkFleet/assets/icons/engineering.svg"
            sourceSize: Qt.size(64, 64)
            color: root.colors.outline
        }
        Label {
            objectName: "noTechniciansText"
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: settingsController.technicians.totalCount === 0 ? L10n.app.noTechnicians
                                                                   : L10n.app.noTechniciansMatch
            font.pixelSize: 15
            color: root.colors.onSurfaceVariant
        }
        Label {
            objectName: "noTechniciansNote"
            Layout.fillWidth: true
            visible: settingsController.technicians.totalCount === 0
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: L10n.app.technicianRosterNote
            font.pixelSize: 12
            color: root.colors.onSurfaceVariant
        }
    }

    Component.onCompleted: settingsController.loadData()
}
