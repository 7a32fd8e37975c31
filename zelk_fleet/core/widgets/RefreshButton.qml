// The header action that loads a screen's data again.
import QtQuick
import QtQuick.Controls
import ZelkFleet

ToolButton {
    objectName: "refreshButton"
    icon.source: "../../assets/icons/refresh.svg"
    ToolTip.visible: hovered
    ToolTip.delay: 500
    ToolTip.text: L10n.app.refresh
}
