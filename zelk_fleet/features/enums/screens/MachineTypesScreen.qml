import QtQuick
import QtQuick.Controls

// The page of the "/machine-types" route: the machine types screen outside the workspace, with
// the sidebar flag set and no show-menu action, so it never shows the menu button.
Page {
    MachineTypesContent {
        objectName: "machineTypesContent"
        anchors.fill: parent
        focus: true
        sidebarVisible: true
        showMenuAction: null
    }
}
