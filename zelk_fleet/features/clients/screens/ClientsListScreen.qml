import QtQuick
import QtQuick.Controls

// The page of the "/clients" route: the clients list outside the workspace, with the sidebar
// flag set and no show-menu action, so it never shows the menu button.
Page {
    ClientsListContent {
        objectName: "clientsListContent"
        anchors.fill: parent
        focus: true
        sidebarVisible: true
        showMenuAction: null
    }
}
