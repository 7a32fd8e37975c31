import QtQuick
import QtQuick.Controls

// The page of the "/about" route: the About page outside the workspace, with the sidebar
// flag set and no show-menu action, so it never shows the menu button.
Page {
    AboutContent {
        objectName: "aboutContent"
        anchors.fill: parent
        sidebarVisible: true
        showMenuAction: null
    }
}
