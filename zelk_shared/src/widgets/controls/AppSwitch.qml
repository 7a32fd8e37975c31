import QtQuick
import QtQuick.Templates as T
import ZelkShared

// A switch: a rounded track with a thumb that moves to the end and grows when the switch is
// on. The text, when given, stands before the track (for a title with a subtitle beside a
// switch, use SwitchTile).
//
//     AppSwitch { checked: settings.sendReports; onToggled: settings.sendReports = checked }
T.Switch {
    id: control

    readonly property var colors: Theme.current.colors
    // The track's colour while on (the halo follows it), and the thumb's on it.
    property color onColor: colors.primary
    property color onThumbColor: colors.onPrimary

    hoverEnabled: true
    // With a text, the content makes room for the track at its end.
    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset,
                            text.length > 0 ? implicitContentWidth + leftPadding + rightPadding
                                            : implicitIndicatorWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset,
                             implicitContentHeight + topPadding + bottomPadding,
                             implicitIndicatorHeight + topPadding + bottomPadding)
    padding: 4
    spacing: 12

    font.pixelSize: 14
    font.capitalization: Font.MixedCase

    Accessible.name: text

    indicator: Rectangle {
        id: track
        objectName: "switchTrack"
        implicitWidth: 52
        implicitHeight: 32
        x: control.text.length > 0 ? control.width - width - control.rightPadding : control.leftPadding
        y: control.topPadding + (control.availableHeight - height) / 2
        radius: height / 2
        color: !control.enabled ? (control.checked ? Qt.alpha(control.colors.onSurface, 0.12)
                                                   : Qt.alpha(control.colors.surfaceContainerHighest, 0.12))
             : control.checked ? control.onColor : control.colors.surfaceContainerHighest
        border.width: control.checked ? 0 : 2
        border.color: !control.enabled ? Qt.alpha(control.colors.onSurface, 0.12) : control.colors.outline

        Behavior on color {
            ColorAnimation { duration: 120 }
        }

        // The hover and press halo around the thumb.
        Rectangle {
            anchors.centerIn: thumb
            width: 40
            height: 40
            radius: 20
            color: control.checked ? control.onColor : control.colors.onSurface
            opacity: !control.enabled ? 0 : control.pressed ? 0.10 : control.visualFocus ? 0.10
                   : control.hovered ? 0.08 : 0
            visible: opacity > 0
        }

        Rectangle {
            id: thumb
            objectName: "switchThumb"
            property real size: control.pressed ? 28 : control.checked ? 24 : 16
            width: size
            height: size
            radius: size / 2
            x: control.checked ? track.width - 4 - width + (24 - size) / 2 : 8 - (size - 16) / 2
            y: (track.height - height) / 2
            color: !control.enabled ? (control.checked ? control.colors.surface : Qt.alpha(control.colors.onSurface, 0.38))
                 : control.checked ? control.onThumbColor : control.colors.outline

            Behavior on x {
                enabled: !control.pressed
                NumberAnimation { duration: 120; easing.type: Easing.OutCubic }
            }
            Behavior on size {
                NumberAnimation { duration: 90 }
            }
        }

        FocusRing {
            control: control
            controlRadius: track.radius
        }
    }

    contentItem: Text {
        objectName: "switchText"
        leftPadding: 0
        rightPadding: control.text.length > 0 ? control.indicator.width + control.spacing : 0
        visible: control.text.length > 0
        text: control.text
        textFormat: Text.PlainText
        font: control.font
        color: control.enabled ? control.colors.onSurface : Qt.alpha(control.colors.onSurface, 0.38)
        elide: Text.ElideRight
        verticalAlignment: Text.AlignVCenter
    }
}
