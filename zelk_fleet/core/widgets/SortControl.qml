// The order of a list, chosen in its header: a compact "Sort by" menu of the list's orders and
// a button for the direction, up for ascending, down for descending (named by its tooltip).
// The direction button is off while the default order is chosen, which has one direction.
// Both are focusable kit controls with their own focus ring.
//
//     SortControl {
//         entries: controller.sortEntries     // text and value (an int) per order
//         key: controller.sortKey
//         descending: controller.sortDescending
//         onKeyChosen: key => controller.chooseSortKey(key)
//         onDirectionToggled: controller.toggleSortDirection()
//     }
import QtQuick
import QtQuick.Layouts
import ZelkFleet
import ZelkShared

RowLayout {
    id: root

    // The menu's entries; the one whose value is key is shown.
    property var entries
    property int key: 0
    property bool descending: false
    // The value of the default order's entry.
    property int defaultKey: 0
    // How wide the menu is: room for the longest order's name in both languages.
    property real menuWidth: 204

    signal keyChosen(int key)
    signal directionToggled()

    spacing: 0

    AppDropdown {
        id: menu
        objectName: "sortDropdown"
        Layout.preferredWidth: root.menuWidth
        dense: true
        label: L10n.app.sortBy
        model: root.entries
        value: root.key
        onChosen: value => root.keyChosen(value)
    }
    IconButton {
        objectName: "sortDirectionButton"
        enabled: root.key !== root.defaultKey
        icon.source: root.descending ? "qrc:/ZelkFleet/assets/icons/arrow_downward.svg"
                                     : "qrc:/ZelkFleet/assets/icons/arrow_upward.svg"
        toolTip: root.descending ? L10n.app.sortDescending : L10n.app.sortAscending
        onClicked: root.directionToggled()
    }
}
