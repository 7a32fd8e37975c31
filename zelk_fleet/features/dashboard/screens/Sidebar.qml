import QtQuick
import QtQuick.Controls
import QtQuick.Controls.impl
import QtQuick.Layouts
import ZelkFleet
import ZelkShared

// The workspace's sidebar: entries by screen index, the employee's name, logout. Text and icons
// are in the scheme's on-primary colour, readable on the primary background in both themes.
Rectangle {
    id: sidebar
    objectName: "sidebar"

    property int highlightedIndex: 0
    signal navigate(int index)
    signal hide()
    // Logout was tapped: the workspace asks about unsaved changes, then calls confirmLogout().
    signal logoutRequested()

    color: AppTheme.current.colors.primary

    readonly property var entries: [
        { icon: "dashboard", label: L10n.app.dashboard, index: 0 },
        { icon: "building", label: "Clients", index: 1 },
        { icon: "coffee_machine", label: "Machines", index: 2 },
        { icon: "history", label: L10n.app.history, index: 3 },
        { divider: true },
        { icon: "category", label: L10n.app.machineTypes, index: 4 },
        { icon: "location", label: L10n.app.locations, index: 5 },
        { icon: "send", label: L10n.app.reportSettings, index: 6 },
        { icon: "briefcase", label: L10n.app.company, index: 7 },
        { divider: true },
        { icon: "bin", label: L10n.app.bin, index: 11 }
    ]

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        IconButton {
            objectName: "hideMenuButton"
            icon.source: "qrc:/ZelkFleet/assets/icons/nav/menu_open.svg"
            icon.color: AppTheme.current.colors.onPrimary
            Layout.alignment: Qt.AlignRight
            toolTip: L10n.app.hideMenu
            onClicked: sidebar.hide()
        }

        RowLayout {
            Layout.leftMargin: 16
            Layout.rightMargin: 16
            Layout.bottomMargin: 16
            spacing: 12
            IconImage {
                source: "qrc:/ZelkFleet/assets/icons/nav/product.svg"
                sourceSize: Qt.size(32, 32)
                color: AppTheme.current.colors.onPrimary
            }
            Label {
                text: "Zelk Fleet"
                color: AppTheme.current.colors.onPrimary
                font.pixelSize: 20
                font.bold: true
            }
        }

        ListView {
            id: list
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            model: sidebar.entries
            boundsBehavior: Flickable.StopAtBounds
            // On a short window the entries scroll: the bar says there is more.
            ScrollBar.vertical: ScrollBar {
                objectName: "sidebarScrollBar"
                policy: list.contentHeight > list.height ? ScrollBar.AlwaysOn : ScrollBar.AsNeeded
            }
            delegate: Loader {
                required property var modelData
                width: list.width
                sourceComponent: modelData.divider ? dividerComponent : itemComponent
                Component {
                    id: itemComponent
                    NavItem {
                        iconName: modelData.icon
                        label: modelData.label
                        index: modelData.index
                        current: sidebar.highlightedIndex === modelData.index
                        onTapped: index => sidebar.navigate(index)
                    }
                }
            }
        }

        Component {
            id: dividerComponent
            Item {
                implicitHeight: 17
                Rectangle {
                    anchors.centerIn: parent
                    width: parent.width - 32
                    height: 1
                    readonly property color on: AppTheme.current.colors.onPrimary
                    color: Qt.rgba(on.r, on.g, on.b, 0.24)
                }
            }
        }

        NavItem {
            iconName: "info"
            label: L10n.app.about
            index: 8
            current: sidebar.highlightedIndex === 8
            Layout.fillWidth: true
            onTapped: index => sidebar.navigate(index)
        }

        // The employee's name, in the entries' columns; absent while the name is empty.
        NavItem {
            objectName: "employeeNameRow"
            visible: AuthController.employeeName !== ""
            interactive: false
            labelObjectName: "employeeName"
            iconName: "person"
            label: DisplayText.bounded(AuthController.employeeName, 200)
            index: -1
            Layout.fillWidth: true
        }

        NavItem {
            objectName: "logoutItem"
            iconName: "logout"
            label: L10n.app.logout
            index: -1
            Layout.fillWidth: true
            Layout.bottomMargin: 8
            onTapped: sidebar.logoutRequested()
        }
    }

    ConfirmDialog {
        id: logoutDialog
        objectName: "logoutDialog"
        title: L10n.app.confirmLogout
        text: L10n.app.logoutConfirmMessage
        confirmLabel: L10n.app.logout
        onAccepted: AuthController.startLogout()
    }

    Connections {
        target: AuthController
        function onLogoutFailed(text) {
            Messages.show(L10n.app.errorMessage(text))
        }
    }

    // Opens the logout confirmation; returns at once.
    function confirmLogout() {
        logoutDialog.open()
    }
}
