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
    // An outline around the card (a selected card); none at width 0.
    property real borderWidth: 0
    property color borderColor: "transparent"
    // The card is the row the keyboard is on (the current row of a focused list): it shows the
    // focus ring.
    property bool keyboardCurrent: false

    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset,
                            contentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset,
                             contentHeight + topPadding + bottomPadding)

    padding: 16

    background: Rectangle {
        radius: control.radius
        color: control.color
        border.width: control.borderWidth
        border.color: control.borderColor

        ElevationShadow {
            z: -1
            anchors.fill: parent
            radius: parent.radius
            elevation: control.elevation
        }
        FocusRing {
            control: control
            controlRadius: control.radius
            shown: control.keyboardCurrent
        }
    }
}
