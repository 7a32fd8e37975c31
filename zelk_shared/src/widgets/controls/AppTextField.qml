import QtQuick
import QtQuick.Shapes
import QtQuick.Templates as T
import ZelkShared

// A filled text field with a rounded outline. Its label sits inside the field while the
// field is empty and unfocused, and floats onto the top border (which opens for it) when the
// field has the focus or content. An error text turns the outline and the label to the error
// colour and is shown below the field.
T.TextField {
    id: control

    // What the field holds ("Name", "E-mail"); also its accessible name.
    property string label
    // Why the content is refused; empty when it is fine.
    property string errorText

    readonly property bool hasError: errorText.length > 0
    readonly property bool floated: activeFocus || length > 0 || preeditText.length > 0
    readonly property var colors: Theme.current.colors
    readonly property real radius: Theme.current.textFieldBorderRadius
    // The container, below the room the floated label takes above its border.
    readonly property real labelRoom: 8
    readonly property real containerHeight: 56
    readonly property real errorRoom: hasError ? errorLabel.implicitHeight + 4 : 0

    readonly property color accentColor: hasError ? colors.error : colors.primary
    readonly property color outlineColor: !enabled ? Qt.alpha(colors.onSurface, 0.12)
        : hasError ? colors.error
        : activeFocus ? colors.primary
        : hovered ? colors.onSurface
        : colors.outline

    // The state layers answer the pointer on every desktop, whatever the platform's habit.
    hoverEnabled: true
    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset,
                            placeholder.implicitWidth + leftPadding + rightPadding)
    implicitHeight: labelRoom + containerHeight + errorRoom

    leftPadding: 16
    rightPadding: 16
    topPadding: labelRoom + 16
    bottomPadding: 16 + errorRoom
    verticalAlignment: TextInput.AlignVCenter

    font.pixelSize: 16
    font.capitalization: Font.MixedCase
    color: enabled ? colors.onSurface : Qt.alpha(colors.onSurface, 0.38)
    selectionColor: Qt.alpha(colors.primary, 0.4)
    selectedTextColor: colors.onSurface
    placeholderTextColor: colors.onSurfaceVariant

    Accessible.name: label
    Accessible.description: errorText

    cursorDelegate: Rectangle {
        id: cursor
        width: 2
        color: control.accentColor
        visible: control.activeFocus && !control.readOnly && control.selectionStart === control.selectionEnd

        Connections {
            target: control
            function onCursorPositionChanged() {
                cursor.opacity = 1
                blink.restart()
            }
        }
        Timer {
            id: blink
            running: cursor.visible && Qt.styleHints.cursorFlashTime > 0
            repeat: true
            interval: Qt.styleHints.cursorFlashTime / 2
            onTriggered: cursor.opacity = cursor.opacity > 0 ? 0 : 1
            onRunningChanged: cursor.opacity = 1
        }
    }

    // The hint, once the label has made room for it.
    Text {
        id: placeholder
        x: control.leftPadding
        y: control.topPadding
        width: control.width - control.leftPadding - control.rightPadding
        height: control.height - control.topPadding - control.bottomPadding
        text: control.placeholderText
        textFormat: Text.PlainText
        font: control.font
        color: control.placeholderTextColor
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
        visible: control.floated && control.length === 0 && control.preeditText.length === 0
    }

    background: Item {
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
}
