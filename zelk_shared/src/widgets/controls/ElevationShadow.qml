import QtQuick
import ZelkShared

// The shadow of a raised surface: rings of the scheme's shadow colour around and a little
// below the surface, fading outwards. Put it behind the surface (z: -1), the surface's size.
Item {
    id: shadow
    objectName: "elevationShadow"

    // The elevation in device-independent pixels: 1 for a hovered button, 2 for a card, 6 for
    // a dialog.
    property real elevation: 0
    property real radius: 0
    property color color: Theme.current.colors.shadow

    // How far the shadow reaches beyond the surface, and how far it falls below it.
    readonly property int blur: Math.ceil(elevation * 1.5) + 1
    readonly property real offset: elevation * 0.6

    visible: elevation > 0

    Behavior on elevation {
        NumberAnimation { duration: 120 }
    }

    Repeater {
        model: shadow.visible ? shadow.blur : 0

        Rectangle {
            required property int index
            // The rings overlap: the closer to the surface, the darker.
            readonly property real spread: index + 1

            x: -spread
            y: -spread + shadow.offset
            width: shadow.width + 2 * spread
            height: shadow.height + 2 * spread
            radius: shadow.radius + spread
            color: Qt.rgba(shadow.color.r, shadow.color.g, shadow.color.b, 0.2 / shadow.blur)
        }
    }
}
