// The list half of the machines screen: the search row (the search field, the badge chip while
// some machine matching the search and facets has badges, and the problem filter's chip with
// its remove button while one is on), the facet row (client and type dropdowns with their
// counts, and the sort control), then the heading with the actions on picked machines, and one
// card per shown machine, or the empty state. Down in the search field goes into the list, one
// Tab stop whose current row Enter opens and Delete asks to delete (KeyboardListView).
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.impl
import QtQuick.Layouts
import ZelkFleet
import ZelkShared

Item {
    id: root

    required property MachinesListController controller

    readonly property var colors: AppTheme.current.colors
    // The chip's icon when off: orange 700. Filled when on, with white icon and count: orange
    // 700 would give white only 2.7:1, so the filled chip takes a darker orange (0xFFB85700),
    // where white reads at 4.8:1.
    readonly property color chipOrange: "#F57C00"
    readonly property color chipFilledOrange: "#B85700"

    // Ctrl+F lands here.
    function focusSearch() {
        searchField.forceActiveFocus()
        searchField.selectAll()
    }
    // Where the keys go back to as the panel closes: the list's current row, else the search field.
    function focusList() {
        if (list.count > 0)
            list.enter()
        else
            searchField.forceActiveFocus()
    }

    // The selected machine's card in view: after a selection the controller made itself (the next
    // one to fix after a save) and once a load has shown the list again.
    function showSelected() {
        const row = root.controller.selectedRow()
        if (row >= 0)
            list.positionViewAtIndex(row, ListView.Contain)
    }
    Connections {
        target: root.controller
        function onPanelChanged() {
            Qt.callLater(root.showSelected)
        }
        function onLoadingChanged() {
            if (!root.controller.loading)
                Qt.callLater(root.showSelected)
        }
    }
    // Scrolls the list until row shows, once the panel that opens beside it has narrowed it.
    function revealRow(row) {
        Qt.callLater(list.positionViewAtIndex, row, ListView.Contain)
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 16
        spacing: 12

        RowLayout {
            Layout.fillWidth: true
            spacing: 8

            SearchField {
                id: searchField
                objectName: "machineSearchField"
                Layout.fillWidth: true
                list: list
                placeholderText: L10n.app.searchHint
                text: root.controller.searchText
                onTextEdited: root.controller.searchText = text
            }

            Chip {
                objectName: "badgeFilterChip"
                visible: root.controller.badgeCount > 0
                text: String(root.controller.badgeCount)
                checkable: true
                checked: root.controller.badgesOnly
                checkMark: false
                icon.source: "qrc:/ZelkFleet/assets/icons/warning_sign.svg"
                icon.color: checked ? "white" : root.chipOrange
                selectedContainerColor: root.chipFilledOrange
                selectedContentColor: "white"
                onToggled: {
                    root.controller.badgesOnly = checked
                    checked = Qt.binding(() => root.controller.badgesOnly)
                }
            }

            RemovableChip {
                objectName: "problemFilterChip"
                visible: root.controller.problem.length > 0
                text: root.controller.problemLabel
                removeToolTip: L10n.app.removeFilter
                iconSource: "qrc:/ZelkFleet/assets/icons/warning_sign.svg"
                onRemoved: {
                    root.controller.clearProblem()
                    searchField.forceActiveFocus()
                }
            }
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: 8

            AppDropdown {
                objectName: "clientFacetDropdown"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                dense: true
                label: "Client"
                model: root.controller.clientFacets
                value: root.controller.clientFacetRow
                onChosen: value => root.controller.chooseClientFacet(value)
            }
            AppDropdown {
                objectName: "typeFacetDropdown"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                dense: true
                label: "Type"
                model: root.controller.typeFacets
                value: root.controller.typeFacetRow
                onChosen: value => root.controller.chooseTypeFacet(value)
            }
            SortControl {
                objectName: "machineSortControl"
                entries: root.controller.sortEntries
                key: root.controller.sortKey
                descending: root.controller.sortDescending
                onKeyChosen: key => root.controller.chooseSortKey(key)
                onDirectionToggled: root.controller.toggleSortDirection()
            }
        }

        // The heading with the sort control, and the actions on the picked machines.
        MachineBulkBar {
            Layout.fillWidth: true
            controller: root.controller
            hasRows: list.count > 0
        }

        KeyboardListView {
            id: list
            objectName: "machinesListView"
            // The rows line up with the search row; the ring's room lies outside them.
            Layout.leftMargin: 2 - ringRoom
            Layout.rightMargin: 2 - ringRoom
            Layout.fillWidth: true
            Layout.fillHeight: true
            visible: count > 0
            clip: true
            spacing: 8
            boundsBehavior: Flickable.StopAtBounds
            model: root.controller.machines
            ScrollBar.vertical: ScrollBar {}
            searchField: searchField
            onRowActivated: row => root.controller.selectMachine(row)
            onRowDeleteRequested: row => root.controller.deleteMachine(row)

            delegate: MachineCard {
                width: ListView.view.width - ListView.view.leftMargin - ListView.view.rightMargin
                keyboardCurrent: ListView.isCurrentItem && ListView.view.activeFocus
                deleteEnabled: !root.controller.bulkRun.running
                onTapped: {
                    list.focusRow(index)
                    root.controller.selectMachine(index)
                }
                onToggleTapped: {
                    list.focusRow(index)
                    root.controller.toggleMachine(index)
                }
                onRangeTapped: {
                    list.focusRow(index)
                    root.controller.selectMachineRange(index)
                }
                onDeleteRequested: root.controller.deleteMachine(index)
            }

            function focusRow(row) {
                currentIndex = row
                forceActiveFocus()
            }
            // Shift+Up/Down extends the pick from the focused row to the next one.
            Keys.onPressed: event => {
                if (!(event.modifiers & Qt.ShiftModifier) || (event.key !== Qt.Key_Up && event.key !== Qt.Key_Down))
                    return
                event.accepted = true
                const from = Math.max(0, currentIndex)
                const to = Math.min(count - 1, Math.max(0, from + (event.key === Qt.Key_Down ? 1 : -1)))
                root.controller.extendMachineSelection(from, to)
                currentIndex = to
                positionViewAtIndex(to, ListView.Contain)
            }
        }

        EmptyState {
            objectName: "machinesEmptyState"
            Layout.fillWidth: true
            Layout.fillHeight: true
            visible: list.count === 0
            iconSource: "qrc:/ZelkFleet/assets/icons/nav/coffee_machine.svg"
            textObjectName: "machinesEmptyText"
            text: root.controller.machineCount > 0 ? L10n.app.noFilterResults : L10n.app.noMachines
        }
    }
}
