// The dashboard home (screen index 0): three counters (clients, machines, machine types) as
// cards that open their screens, the data-quality badges of clients and machines on their
// cards (each opens its list filtered to its problem: the "problem" argument), and two quick
// actions that open an empty client form and an empty machine form.
// Every opening goes through the workspace's navigation; without one nothing opens.
//
// Keys: F5 loads again. (Ctrl+N is not given: there are two "new" actions here, a client and
// a machine, and neither is obviously the one the key would mean.)
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import ZelkFleet
import ZelkShared

ContentScreen {
    id: root

    readonly property DashboardHomeController home: homeController

    function open(index, argument) {
        if (root.navigation)
            root.navigation.navigateTo(index, argument)
    }

    title: L10n.app.dashboard
    errorTitle: L10n.app.loadingError
    controller: DashboardHomeController {
        id: homeController
    }

    headerActions: [
        RefreshButton {
            shortcut: "F5"
            onClicked: homeController.loadData()
        }
    ]

    Flickable {
        id: scroller
        objectName: "dashboardScroller"
        anchors.fill: parent
        clip: true
        contentWidth: width
        contentHeight: column.implicitHeight + 48
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}

        ColumnLayout {
            id: column
            x: 24
            y: 16
            width: scroller.width - 48
            spacing: 16

            // Three cards side by side; two, or one, per line when the window is narrow.
            Flow {
                id: cards
                objectName: "statCards"
                Layout.fillWidth: true
                spacing: 16

                readonly property int perLine: width >= 3 * 240 + 2 * spacing ? 3 : width >= 2 * 240 + spacing ? 2 : 1
                readonly property real cardWidth: (width - (perLine - 1) * spacing) / perLine

                StatCard {
                    objectName: "clientsCard"
                    width: cards.cardWidth
                    iconSource: "qrc:/ZelkFleet/assets/icons/nav/building.svg"
                    count: homeController.clientCount
                    label: "Clients"
                    badges: homeController.clientBadges
                    onClicked: root.open(1)
                    onBadgeClicked: problem => root.open(1, {"problem": problem})
                }
                StatCard {
                    objectName: "machinesCard"
                    width: cards.cardWidth
                    iconSource: "qrc:/ZelkFleet/assets/icons/nav/coffee_machine.svg"
                    count: homeController.machineCount
                    label: "Machines"
                    badges: homeController.machineBadges
                    onClicked: root.open(2)
                    onBadgeClicked: problem => root.open(2, {"problem": problem})
                }
                StatCard {
                    objectName: "machineTypesCard"
                    width: cards.cardWidth
                    iconSource: "qrc:/ZelkFleet/assets/icons/nav/category.svg"
                    count: homeController.machineTypeCount
                    label: L10n.app.machineTypes
                    onClicked: root.open(4)
                }
            }

            Label {
                objectName: "quickActionsTitle"
                Layout.topMargin: 8
                text: L10n.app.quickActions
                font.pixelSize: 18
                font.weight: Font.Medium
                color: AppTheme.current.colors.onSurface
            }
            Flow {
                Layout.fillWidth: true
                spacing: 12

                FilledButton {
                    objectName: "newClientAction"
                    icon.source: "qrc:/ZelkFleet/assets/icons/add.svg"
                    text: L10n.app.newClient
                    onClicked: root.open(9)
                }
                TonalButton {
                    objectName: "newMachineAction"
                    icon.source: "qrc:/ZelkFleet/assets/icons/add.svg"
                    text: L10n.app.newMachine
                    onClicked: root.open(10)
                }
            }
        }
    }

    Component.onCompleted: homeController.loadData()
}
