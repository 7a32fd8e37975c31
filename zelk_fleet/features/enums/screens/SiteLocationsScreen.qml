import QtQuick
import QtQuick.Controls

// The page of the "/site-locations" route: the generic site locations screen outside the
// workspace, with the sidebar flag set and no show-menu action, so it never shows the menu
// button.
Page {
    SiteLocationsContent {
        objectName: "siteLocationsContent"
        anchors.fill: parent
        focus: true
        sidebarVisible: true
        showMenuAction: null
    }
}
