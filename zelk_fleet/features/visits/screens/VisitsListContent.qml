// The visit history (screen index 3, and the whole body of the "/visits" page): the filter bar,
// then the reports of the page on the left and the selected report's details on the right, a
// divider between them, and the pagination bar below.
//
// Keys: Ctrl+F goes to the first filter text, Ctrl+E exports every visit of the filter, F5 loads
// the page again, Page Up and Page Down turn the page, Escape closes the details (clears the
// selection). The reports are one Tab stop, walked with Up and Down, Enter opening the report's
// details.
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.impl
import QtQuick.Layouts
import ZelkFleet
import ZelkShared

ContentScreen {
    id: root

    readonly property VisitsListController visits: visitsController
    readonly property var colors: AppTheme.current.colors

    title: L10n.app.visitHistory
    errorWithPrefix: true
    controller: VisitsListController {
        id: visitsController
    }

    headerActions: [
        ExportButton {
            listExport: visitsController.listExport
            exportEnabled: !visitsController.loading && visitsController.total > 0
            onClicked: visitsController.exportList()
        },
        RefreshButton {
            shortcut: "F5"
            onClicked: visitsController.loadVisits()
        }
    ]

    bodyHeader: [
        VisitFilterBar {
            id: filterBar
            objectName: "visitFilterBar"
            Layout.fillWidth: true
            controller: visitsController
            onFromDateRequested: {
                datePicker.forFrom = true
                datePicker.openAt(visitsController.fromPickerInitialDate(), visitsController.firstPickableDate(),
                                  visitsController.lastPickableDate())
            }
            onToDateRequested: {
                datePicker.forFrom = false
                datePicker.openAt(visitsController.toPickerInitialDate(), visitsController.firstPickableDate(),
                                  visitsController.lastPickableDate())
            }
        }
    ]

    bodyFooter: [
        VisitPaginationBar {
            objectName: "visitPaginationBar"
            Layout.fillWidth: true
            visible: visitsController.paginationVisible
            controller: visitsController
            previousKey: previousPageKey.nativeText
            nextKey: nextPageKey.nativeText
        }
    ]

    Shortcut {
        sequence: "Ctrl+F"
        context: Qt.WindowShortcut
        onActivated: filterBar.focusFirstFilter()
    }
    Shortcut {
        id: previousPageKey
        sequence: StandardKey.MoveToPreviousPage
        context: Qt.WindowShortcut
        enabled: visitsController.paginationVisible && !datePicker.visible
        onActivated: visitsController.previousPage()
    }
    Shortcut {
        id: nextPageKey
        sequence: StandardKey.MoveToNextPage
        context: Qt.WindowShortcut
        enabled: visitsController.paginationVisible && !datePicker.visible
        onActivated: visitsController.nextPage()
    }
    Shortcut {
        sequence: "Escape"
        context: Qt.WindowShortcut
        enabled: visitsController.hasSelection && !datePicker.visible
        onActivated: visitsController.clearSelection()
    }

    // The body once loaded: the reports and the details, half the width each.
    Item {
        id: split
        objectName: "visitsSplitView"
        anchors.fill: parent

        readonly property real halfWidth: Math.floor((width - divider.width) / 2)

        Item {
            id: listPane
            width: split.halfWidth
            height: parent.height

            KeyboardListView {
                id: list
                objectName: "visitGroupList"
                anchors.fill: parent
                anchors.margins: 16 - ringRoom
                visible: visitsController.visitsOnPage > 0
                clip: true
                spacing: 8
                boundsBehavior: Flickable.StopAtBounds
                model: visitsController.groups
                ScrollBar.vertical: ScrollBar {}
                onRowActivated: row => visitsController.selectGroup(row)

                delegate: VisitGroupCard {
                    width: ListView.view.width - ListView.view.leftMargin - ListView.view.rightMargin
                    selected: index === visitsController.selectedRow
                    keyboardCurrent: ListView.isCurrentItem && ListView.view.activeFocus
                    onTapped: ListView.view.activate(index)
                }
            }

            EmptyState {
                objectName: "noVisitsState"
                anchors.fill: parent
                visible: visitsController.visitsOnPage === 0
                iconSource: "qrc:/ZelkFleet/assets/icons/nav/history.svg"
                textObjectName: "noVisitsText"
                text: L10n.app.noVisitsFound
            }
        }

        Rectangle {
            id: divider
            x: listPane.width
            width: 1
            height: parent.height
            color: root.colors.outlineVariant
        }

        VisitDetailsPanel {
            objectName: "visitDetailsPanel"
            x: divider.x + divider.width
            width: parent.width - x
            height: parent.height
            controller: visitsController
        }
    }

    DatePickerDialog {
        id: datePicker
        property bool forFrom: true
        onPicked: date => forFrom ? visitsController.selectFromDateText(date) : visitsController.selectToDateText(date)
    }

    Component.onCompleted: {
        const argument = root.navigation ? root.navigation.argument : undefined
        visitsController.applyClientArgument(argument)
        visitsController.applySerialArgument(argument)
        visitsController.loadData()
    }
}
