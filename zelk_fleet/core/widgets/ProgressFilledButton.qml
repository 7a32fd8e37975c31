// A filled button that, while busy, shows a small progress indicator in place of its label
// (and keeps its width). It is up to the caller to disable it meanwhile.
import QtQuick
import QtQuick.Controls
import ZelkFleet

FilledButton {
    id: root

    property bool busy: false

    BusyIndicator {
        objectName: "buttonProgress"
        anchors.centerIn: parent
        width: 20
        height: 20
        padding: 0
        running: root.busy
        visible: root.busy
    }

    Component.onCompleted: contentItem.opacity = Qt.binding(() => root.busy ? 0 : 1)
}
