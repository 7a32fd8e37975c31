import QtQuick
import QtQuick.Templates as T
import ZelkShared

// A card: a raised, rounded surface holding one subject. Its children are its content, laid
// out inside the padding.
T.Pane {
    id: control

    property color color: Theme.current.colors.surfaceContainerLow
    property real radius: Theme.current.cardRadius
    property real elevation: Theme.current.cardElevation

    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset,
                            contentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset,
                             contentHeight + topPadding + bottomPadding)

    padding: 16

    background: Rectangle {
        radius: control.radius
        color: control.color

        ElevationShadow {
            z: -1
            anchors.fill: parent
            radius: parent.radius
            elevation: control.elevation
        }
    }
}
