import QtQuick
import QtQuick.Controls

// The page of the "/visits" route: the visit history outside the workspace, with the sidebar
// flag set and no show-menu action, so it never shows the menu button.
Page {
    VisitsListContent {
        objectName: "visitsListContent"
        anchors.fill: parent
        focus: true
        sidebarVisible: true
        showMenuAction: null
    }
}
