import QtQuick
import QtQuick.Templates as T
import ZelkShared

// The keyboard focus indicator: a ring around the control, outside its bounds, shown while
// the control has the focus by keyboard (not by a click). Fill the control's background with it.
// A row of a list sets shown itself: it is the list's current row while the list has the focus.
Rectangle {
    id: ring
    objectName: "focusRing"

    required property T.Control control
    // The corner radius of the control it surrounds.
    property real controlRadius: 0

    readonly property real gap: 2
    readonly property real thickness: 3
    property bool shown: control.visualFocus && control.enabled

    anchors.fill: parent
    anchors.margins: -(gap + thickness)
    radius: controlRadius + gap + thickness
    color: "transparent"
    border.width: thickness
    border.color: Theme.current.colors.secondary
    visible: shown
}
