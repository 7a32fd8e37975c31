import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material

// A card of the About page: an outlined, rounded panel.
Pane {
    id: card

    property color color: Material.dialogColor

    padding: 24
    background: Rectangle {
        radius: 12
        color: card.color
        border.color: card.Material.dividerColor
    }
}
