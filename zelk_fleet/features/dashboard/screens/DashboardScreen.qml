import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import ZelkFleet

// Route "/dashboard": the workspace. A sidebar and one content screen chosen by screen index.
Page {
    id: screen
    objectName: "dashboardScreen"
    focus: true

    DashboardController {
        id: shell
    }

    // Ctrl+B anywhere in the workspace; held keys repeat the toggle.
    Shortcut {
        sequence: "Ctrl+B"
        autoRepeat: true
        context: Qt.WindowShortcut
        onActivated: shell.toggleSidebar()
    }

    RowLayout {
        anchors.fill: parent
        spacing: 0

        Sidebar {
            visible: shell.sidebarVisible
            highlightedIndex: shell.highlightedIndex
            Layout.preferredWidth: 250
            Layout.fillHeight: true
            onNavigate: index => shell.selectFromSidebar(index)
            onHide: shell.hideSidebar()
        }

        Loader {
            id: content
            objectName: "contentLoader"
            Layout.fillWidth: true
            Layout.fillHeight: true
            focus: true
            // A new identity discards the content screen and creates it anew.
            property string identity: shell.contentIdentity
            onIdentityChanged: load()
            Component.onCompleted: load()

            function load() {
                setSource("")
                if (shell.contentPage.toString() === "")
                    return
                setSource(shell.contentPage, {
                    "objectName": shell.contentIdentity,
                    "navigation": shell.navigation,
                    "showMenuAction": shell.toggleSidebar
                })
            }

            onLoaded: {
                item.sidebarVisible = Qt.binding(() => shell.sidebarVisible)
                if ("screenIndex" in item)
                    item.screenIndex = shell.contentIndex
            }
        }
    }

    Component.onCompleted: forceActiveFocus()
}
