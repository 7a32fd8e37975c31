// The content screen of an index whose screen is not there yet: the screen's frame with its
// title and the menu button, so that hiding the sidebar never leaves a window without a way
// back.
import QtQuick
import ZelkFleet

ContentScreen {
    id: root

    // Given by the shell.
    property int screenIndex: 0

    title: {
        switch (screenIndex) {
        case 1: case 9: return "Clients"
        case 2: case 10: return "Machines"
        case 3: return L10n.app.history
        case 4: return L10n.app.machineTypes
        case 5: return L10n.app.locations
        case 6: return L10n.app.reportSettings
        case 7: return L10n.app.company
        case 11: return L10n.app.bin
        default: return L10n.app.dashboard
        }
    }
}
