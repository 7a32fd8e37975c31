import QtQuick
import QtQuick.Shapes
import ZelkShared

// The look the text fields share: the rounded container with its outline, which opens on top
// for the floated label, the hover veil, the label (inside the container while it does not
// float) and the error text below. The field gives its own state through control: label,
// errorText, hasError, floated, colors, radius, labelRoom, containerHeight, outlineColor and
// its paddings, font, focus, hover and enabled state.
Item {
    id: outline

    required property Item control
    // Where the resting label sits: centred in the container (one line), or on the first line
    // of the text (several lines).
    property bool labelOnFirstLine: false

    // The height of the error text, which the field makes room for below the container.
    readonly property real errorHeight: errorLabel.implicitHeight

    implicitWidth: 240
    implicitHeight: control.labelRoom + control.containerHeight

    Shape {
        id: container
        y: control.labelRoom
        width: parent.width
        height: control.containerHeight
        // Smooth curves: the outline is drawn multisampled.
        layer.enabled: true
        layer.samples: 4

        readonly property real strokeWidth: control.activeFocus || control.hasError ? 2 : 1
        readonly property real x0: strokeWidth / 2
        readonly property real y0: strokeWidth / 2
        readonly property real x1: width - strokeWidth / 2
        readonly property real y1: height - strokeWidth / 2
        readonly property real corner: Math.min(control.radius, height / 2)
        // The opening of the top border for the floated label.
        readonly property real gapStart: control.leftPadding - 4
        // It opens as the label rises and shrinks.
        readonly property real gapProgress: (1 - floatingLabel.scale) / (1 - floatingLabel.floatedScale)
        readonly property real gapEnd: floatingLabel.text.length === 0 ? gapStart
            : gapStart + gapProgress * (floatingLabel.width * floatingLabel.floatedScale + 8)

        ShapePath {
            fillColor: control.enabled ? control.colors.surfaceContainerHighest
                                       : Qt.alpha(control.colors.onSurface, 0.04)
            strokeColor: control.outlineColor
            strokeWidth: container.strokeWidth
            capStyle: ShapePath.FlatCap
            joinStyle: ShapePath.RoundJoin

            startX: container.gapEnd; startY: container.y0
            PathLine { x: container.x1 - container.corner; y: container.y0 }
            PathArc {
                x: container.x1; y: container.y0 + container.corner
                radiusX: container.corner; radiusY: container.corner
            }
            PathLine { x: container.x1; y: container.y1 - container.corner }
            PathArc {
                x: container.x1 - container.corner; y: container.y1
                radiusX: container.corner; radiusY: container.corner
            }
            PathLine { x: container.x0 + container.corner; y: container.y1 }
            PathArc {
                x: container.x0; y: container.y1 - container.corner
                radiusX: container.corner; radiusY: container.corner
            }
            PathLine { x: container.x0; y: container.y0 + container.corner }
            PathArc {
                x: container.x0 + container.corner; y: container.y0
                radiusX: container.corner; radiusY: container.corner
            }
            PathLine { x: container.gapStart; y: container.y0 }
        }
    }

    // Hover and focus veil over the container (the outline carries the focus).
    Rectangle {
        y: control.labelRoom
        width: parent.width
        height: control.containerHeight
        radius: container.corner
        color: control.colors.onSurface
        opacity: control.enabled && control.hovered && !control.activeFocus ? 0.08 : 0
        visible: opacity > 0
    }

    Text {
        id: floatingLabel
        objectName: "textFieldLabel"

        readonly property real floatedScale: 0.75

        x: control.leftPadding
        y: control.floated ? control.labelRoom - implicitHeight * floatedScale / 2
                           : outline.labelOnFirstLine ? control.topPadding + (control.firstLineHeight - implicitHeight) / 2
                                         : control.labelRoom + (control.containerHeight - implicitHeight) / 2
        transformOrigin: Item.TopLeft
        scale: control.floated ? floatedScale : 1
        width: Math.min(implicitWidth, (parent.width - control.leftPadding - control.rightPadding) / scale)
        text: control.label
        textFormat: Text.PlainText
        font.pixelSize: control.font.pixelSize
        font.family: control.font.family
        color: !control.enabled ? Qt.alpha(control.colors.onSurface, 0.38)
             : control.hasError ? control.colors.error
             : control.activeFocus ? control.colors.primary
             : control.colors.onSurfaceVariant
        elide: Text.ElideRight
        maximumLineCount: 1

        Behavior on y {
            NumberAnimation { duration: 150; easing.type: Easing.OutCubic }
        }
        Behavior on scale {
            NumberAnimation { duration: 150; easing.type: Easing.OutCubic }
        }
    }

    Text {
        id: errorLabel
        objectName: "textFieldError"
        x: control.leftPadding
        y: control.labelRoom + control.containerHeight + 4
        width: parent.width - control.leftPadding - control.rightPadding
        visible: control.hasError
        text: control.errorText
        textFormat: Text.PlainText
        font.pixelSize: 12
        font.family: control.font.family
        color: control.colors.error
        wrapMode: Text.Wrap
    }
}
