import QtQuick
import QtQuick.Controls

// The page of the "/machines" route: the machines list outside the workspace, with the sidebar
// flag set and no show-menu action, so it never shows the menu button.
Page {
    MachinesListContent {
        objectName: "machinesListContent"
        anchors.fill: parent
        focus: true
        sidebarVisible: true
        showMenuAction: null
    }
}
