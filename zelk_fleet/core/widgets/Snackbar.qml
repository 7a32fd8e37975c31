// The window's transient message at the bottom: shows what the Messages singleton holds.
// Put exactly one in the application window; screens and controllers talk to Messages.
import QtQuick
import QtQuick.Controls
import ZelkFleet

Popup {
    id: root

    // Shows text for durationMs (the standard duration when omitted), replacing any message.
    function show(text, durationMs) {
        if (durationMs === undefined)
            Messages.show(text)
        else
            Messages.show(text, durationMs)
    }
    // Shows the failure snackbar's text for an errorInfo.
    function showFailure(error) {
        Messages.showFailure(error)
    }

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
    visible: Messages.visible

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
        color: AppTheme.current.colors.inverseOnSurface
        text: Messages.text
    }

    enter: Transition {
        NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 150 }
    }
    exit: Transition {
        NumberAnimation { property: "opacity"; from: 1; to: 0; duration: 150 }
    }
}
