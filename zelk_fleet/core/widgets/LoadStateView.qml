// A screen body that follows the load-failure rule: a busy indicator while loading; after a
// failed load the connection panel for a connection error, otherwise the screen's own error
// view with the error's text; the screen's content (this item's children) once loaded.
import QtQuick
import QtQuick.Controls
import ZelkFleet
import ZelkShared

Item {
    id: root

    property bool loading: false
    // The failure of the last load; null when it succeeded.
    property errorInfo error
    // The screen's own wording above the error's text in its error view.
    property string errorTitle
    // The error view reads "Error: " followed by the error's text rather than the text alone.
    property bool errorWithPrefix: false
    readonly property bool failed: !loading && !error.isNull

    default property alias content: contentItem.data

    signal retry()

    Item {
        id: contentItem
        anchors.fill: parent
        visible: !root.loading && !root.failed
    }

    BusyIndicator {
        objectName: "loadingIndicator"
        anchors.centerIn: parent
        running: root.loading
        visible: root.loading
    }

    Loader {
        anchors.fill: parent
        active: root.failed
        sourceComponent: root.error.isConnectionError ? connectionErrorComponent : errorViewComponent
    }

    Component {
        id: connectionErrorComponent
        ConnectionErrorWidget {
            objectName: "connectionErrorWidget"
            noNetwork: root.error.noNetwork
            onRetry: root.retry()
        }
    }

    Component {
        id: errorViewComponent
        ErrorView {
            objectName: "errorView"
            title: root.errorTitle
            // Server text: only its beginning, never markup.
            message: root.errorWithPrefix ? L10n.app.errorMessage(DisplayText.bounded(root.error.text))
                                          : DisplayText.bounded(root.error.text)
            onRetry: root.retry()
        }
    }
}
