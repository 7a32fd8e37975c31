// The header action that loads a screen's data again. With a shortcut (F5), the key does the
// same and the tooltip names it: "Refresh (F5)".
import QtQuick
import ZelkFleet

IconButton {
    id: root

    // A key sequence that presses the button; none when empty.
    property string shortcut

    objectName: "refreshButton"
    icon.source: "qrc:/ZelkFleet/assets/icons/refresh.svg"
    toolTip: shortcut.length > 0 ? L10n.app.refresh + " (" + refreshKey.nativeText + ")" : L10n.app.refresh

    Shortcut {
        id: refreshKey
        sequence: root.shortcut
        enabled: root.shortcut.length > 0 && root.enabled && root.visible
        context: Qt.WindowShortcut
        onActivated: root.clicked()
    }
}
