// The frame of every content screen of the workspace (and of its routed wrappers): the header
// row with the menu button, the screen's title and its own header actions, and below it the
// body, which follows the load-failure rule when the screen has a controller that loads data.
//
//     ContentScreen {
//         title: "Clients"
//         controller: ClientsController { id: clients }   // a ScreenController
//         headerActions: [ RefreshButton { onClicked: clients.reload() } ]
//         ClientsList { anchors.fill: parent }               // the body, shown once loaded
//     }
//
// The shell gives every content screen navigation, sidebarVisible and showMenuAction; the menu
// button shows only while the sidebar is hidden and there is an action to show it again, the back
// button only while the shell has a screen to go back to. A
// screen with a panel that holds typed changes gives the shell its closeGuard.
import QtQuick
import QtQuick.Layouts
import ZelkFleet

FocusScope {
    id: root

    // Content screen inputs.
    property var navigation: null
    property bool sidebarVisible: true
    property var showMenuAction: null

    property string title
    // The screen's controller; null for a screen that loads nothing.
    property ScreenController controller: null
    // What the workspace asks before it replaces the screen: the guard of the screen's panel
    // (CloseGuard); null for a screen without one.
    property CloseGuard closeGuard: null
    // The screen's own wording above the error's text in its error view.
    property string errorTitle
    // The screen's header actions (refresh, add, ...), at the end of the header row.
    property alias headerActions: header.actions
    // Small items right after the title (a count pill).
    property alias titleAccessories: header.accessories
    // The error view reads "Error: " followed by the error's text rather than the text alone.
    property bool errorWithPrefix: false
    // The body, shown once the screen's data is loaded.
    default property alias body: loadState.content
    // Bars between the header and the body and below the body (a filter bar, a pagination
    // bar), shown whatever the load's state; each sets its own Layout.fillWidth.
    property alias bodyHeader: bodyHeaderColumn.data
    property alias bodyFooter: bodyFooterColumn.data

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        HeaderRow {
            id: header
            objectName: "contentHeader"
            Layout.fillWidth: true
            sidebarVisible: root.sidebarVisible
            showMenuAction: root.showMenuAction
            backAction: root.navigation && root.navigation.canGoBack ? () => root.navigation.goBack() : null
            title: root.title
        }

        ColumnLayout {
            id: bodyHeaderColumn
            Layout.fillWidth: true
            // A layout fills the height by default; the body takes what is left.
            Layout.fillHeight: false
            spacing: 0
            visible: children.length > 0
        }

        LoadStateView {
            id: loadState
            objectName: "contentBody"
            Layout.fillWidth: true
            Layout.fillHeight: true
            errorTitle: root.errorTitle
            errorWithPrefix: root.errorWithPrefix
            onRetry: if (root.controller) root.controller.reload()
        }

        ColumnLayout {
            id: bodyFooterColumn
            Layout.fillWidth: true
            Layout.fillHeight: false
            spacing: 0
            visible: children.length > 0
        }
    }

    Binding {
        when: root.controller !== null
        target: loadState
        property: "loading"
        value: root.controller ? root.controller.loading : false
    }
    Binding {
        when: root.controller !== null
        target: loadState
        property: "error"
        value: root.controller ? root.controller.loadError : loadState.error
    }
}
