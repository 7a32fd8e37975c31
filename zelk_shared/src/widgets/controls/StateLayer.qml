import QtQuick
import QtQuick.Templates as T

// The state layer of an interactive control: its content colour laid over its container, at
// the opacity of the state the control is in (hovered, focused, pressed). Fill the control's
// background with it.
Rectangle {
    id: layer
    objectName: "stateLayer"

    required property T.Control control
    // Pressed as the control reports it (an AbstractButton's down, a field's activeFocus, ...).
    property bool pressed: control.down === true

    opacity: !control.enabled ? 0
           : pressed ? 0.10
           : control.visualFocus ? 0.10
           : control.hovered ? 0.08
           : 0
    visible: opacity > 0

    Behavior on opacity {
        NumberAnimation { duration: 90 }
    }
}
