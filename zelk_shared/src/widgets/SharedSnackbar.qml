import QtQuick
import QtQuick.Controls
import ZelkShared

// A snackbar: a short message near the bottom of its parent (place it in a page that fills
// the window), shown for a while, then hidden. Messages asked for while one is shown follow
// it in turn, so asking twice shows it twice. It never takes the focus or blocks the page.
Popup {
    id: snackbar

    // The message shown, or the last one while hidden.
    readonly property alias text: queue.text
    readonly property alias active: queue.active
    property color backgroundColor: "#323232"
    property color textColor: "#ffffff"

    // Shows text for durationMs milliseconds, after the messages already waiting.
    function show(text, durationMs) {
        queue.show(text, durationMs)
    }

    visible: queue.active
    modal: false
    dim: false
    focus: false
    closePolicy: Popup.NoAutoClose
    x: parent ? Math.round((parent.width - width) / 2) : 0
    y: parent ? parent.height - height - 24 : 0
    width: parent ? Math.min(implicitWidth, parent.width - 48) : implicitWidth
    leftPadding: 16
    rightPadding: 16
    topPadding: 14
    bottomPadding: 14

    background: Rectangle {
        radius: 4
        color: snackbar.backgroundColor
    }
    contentItem: Label {
        objectName: "snackbarText"
        text: queue.text
        color: snackbar.textColor
        wrapMode: Text.Wrap
    }

    SnackbarQueue {
        id: queue
    }
}
