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

    // Ctrl+K anywhere in the workspace: the "go to anything" box, which finds clients and
    // machines and opens one selected in its list.
    QuickFindController {
        id: quickFind
        navigation: shell.navigation
    }
    QuickFindBox {
        id: quickFindBox
        controller: quickFind
    }
    Shortcut {
        sequence: "Ctrl+K"
        context: Qt.WindowShortcut
        onActivated: quickFindBox.open()
    }

    // Ctrl+B anywhere in the workspace; held keys repeat the toggle.
    Shortcut {
        sequence: "Ctrl+B"
        autoRepeat: true
        context: Qt.WindowShortcut
        onActivated: shell.toggleSidebar()
    }
    // Back (Alt+Left) to the screen before, as it was left.
    Shortcut {
        sequence: "Alt+Left"
        context: Qt.WindowShortcut
        enabled: shell.navigation.canGoBack
        onActivated: shell.goBack()
    }

    RowLayout {
        anchors.fill: parent
        spacing: 0

        Sidebar {
            id: sidebar
            visible: shell.sidebarVisible
            highlightedIndex: shell.highlightedIndex
            Layout.preferredWidth: 250
            Layout.fillHeight: true
            onNavigate: index => shell.selectFromSidebar(index)
            onHide: shell.hideSidebar()
            onLogoutRequested: shell.requestLogout()
        }

        Loader {
            id: content
            objectName: "contentLoader"
            Layout.fillWidth: true
            Layout.fillHeight: true
            focus: true
            // Made once as the workspace opens, then anew for every new identity (and only
            // then, see the Connections below): each making loads the screen's data.
            Component.onCompleted: load()

            function load() {
                shell.contentGuard = null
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
                // Asked before the shell replaces the screen (a panel or form with changes).
                shell.contentGuard = item.closeGuard !== undefined ? item.closeGuard : null
                item.sidebarVisible = Qt.binding(() => shell.sidebarVisible)
                if ("screenIndex" in item)
                    item.screenIndex = shell.contentIndex
            }
        }
    }

    Connections {
        target: shell
        function onContentIdentityChanged() {
            content.load()
        }
        function onLogoutConfirmationRequested() {
            sidebar.confirmLogout()
        }
    }

    Component.onCompleted: forceActiveFocus()
}
