// The list half of the clients screen: the search row (the search field with the number of
// shown clients, the badge filter chip while some matching client has badges, and the problem
// filter's chip with its remove button while one is on), the sort control, then one card per
// shown client, or the empty state. Down in the search field goes into the list, one Tab stop
// whose current row Enter opens and Delete asks to delete (KeyboardListView).
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.impl
import QtQuick.Layouts
import ZelkFleet
import ZelkShared

Item {
    id: root

    required property ClientsListController controller

    readonly property var colors: AppTheme.current.colors
    // The chip's orange. White on it reads at 6.1:1 (orange 800, 0xFFEF6C00, reaches only
    // 3.1:1); unselected, its icon is the same orange on the light surfaces and orange 800 on
    // the dark ones, where the darker shade would not stand out.
    readonly property color chipOrange: "#A84300"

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

    // The selected client's card in view: after a selection the controller made itself (the next
    // one to fix after a save) and once a load has shown the list again.
    function showSelected() {
        const row = root.controller.selectedRow()
        if (row >= 0)
            list.positionViewAtIndex(row, ListView.Contain)
    }
    Connections {
        target: root.controller
        function onSelectionChanged() {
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
                objectName: "clientSearchField"
                Layout.fillWidth: true
                placeholderText: L10n.app.searchHint
                suffix: String(root.controller.clients.count)
                list: list
                text: root.controller.searchText
                onTextEdited: root.controller.searchText = text
            }

            Chip {
                objectName: "badgeFilterChip"
                visible: root.controller.clientsWithBadgesCount > 0
                text: String(root.controller.clientsWithBadgesCount)
                checkable: true
                checked: root.controller.badgeFilter
                checkMark: false
                icon.source: "qrc:/ZelkFleet/assets/icons/warning_sign.svg"
                icon.color: checked ? "white" : AppTheme.dark ? "#EF6C00" : root.chipOrange
                selectedContainerColor: root.chipOrange
                selectedContentColor: "white"
                onToggled: {
                    root.controller.badgeFilter = checked
                    checked = Qt.binding(() => root.controller.badgeFilter)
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

        // The list's order, at the end of its own row: the search row keeps its width for the
        // search text beside an open panel.
        SortControl {
            objectName: "clientSortControl"
            Layout.alignment: Qt.AlignRight
            entries: root.controller.sortEntries
            key: root.controller.sortKey
            descending: root.controller.sortDescending
            onKeyChosen: key => root.controller.chooseSortKey(key)
            onDirectionToggled: root.controller.toggleSortDirection()
        }

        KeyboardListView {
            id: list
            objectName: "clientsListView"
            // The rows line up with the search row; the ring's room lies outside them.
            Layout.leftMargin: 2 - ringRoom
            Layout.rightMargin: 2 - ringRoom
            Layout.fillWidth: true
            Layout.fillHeight: true
            visible: count > 0
            clip: true
            spacing: 8
            boundsBehavior: Flickable.StopAtBounds
            model: root.controller.clients
            ScrollBar.vertical: ScrollBar {}
            searchField: searchField
            onRowActivated: row => root.controller.selectClient(row)
            onRowDeleteRequested: row => root.controller.deleteClient(row)

            delegate: ClientCard {
                width: ListView.view.width - ListView.view.leftMargin - ListView.view.rightMargin
                keyboardCurrent: ListView.isCurrentItem && ListView.view.activeFocus
                onTapped: ListView.view.activate(index)
                onDeleteRequested: root.controller.deleteClient(index)
            }
        }

        EmptyState {
            objectName: "clientsEmptyState"
            Layout.fillWidth: true
            Layout.fillHeight: true
            visible: list.count === 0
            iconSource: "qrc:/ZelkFleet/assets/icons/business_outline.svg"
            textObjectName: "clientsEmptyText"
            text: root.controller.clientCount > 0 ? L10n.app.noSearchResults : L10n.app.noClients
        }
    }
}
