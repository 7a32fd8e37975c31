// The header action that loads a screen's data again.
import QtQuick
import ZelkFleet

IconButton {
    objectName: "refreshButton"
    icon.source: "qrc:/ZelkFleet/assets/icons/refresh.svg"
    toolTip: L10n.app.refresh
}
