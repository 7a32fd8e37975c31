// The window's one snackbar: draws the application's snackbar message (SnackbarQueue), to which
// every screen, controller and page of either package sends its messages. A new message replaces
// the one shown at once, fading in anew. Put exactly one in the application window.
import QtQuick
import QtQuick.Controls
import ZelkFleet
import ZelkShared

Popup {
    id: root

    parent: Overlay.overlay
    x: Math.round((parent.width - width) / 2)
    y: parent.height - height - 24
    z: 1000
    width: Math.min(implicitWidth, parent.width - 48)
    modal: false
    dim: false
    focus: false
    closePolicy: Popup.NoAutoClose
    padding: 0
    visible: SnackbarQueue.active

    background: Rectangle {
        radius: 4
        color: AppTheme.current.colors.inverseSurface
    }

    contentItem: Label {
        objectName: "snackbarText"
        leftPadding: 16
        rightPadding: 16
        topPadding: 14
        bottomPadding: 14
        wrapMode: Text.Wrap
        maximumLineCount: 4
        elide: Text.ElideRight
        // Messages carry server text: never markup.
        textFormat: Text.PlainText
        color: AppTheme.current.colors.inverseOnSurface
        text: SnackbarQueue.text
    }

    enter: Transition {
        NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 150 }
    }
    exit: Transition {
        NumberAnimation { property: "opacity"; from: 1; to: 0; duration: 150 }
    }
}
