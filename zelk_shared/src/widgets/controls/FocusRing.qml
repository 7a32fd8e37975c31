import QtQuick
import QtQuick.Templates as T
import ZelkShared

// The keyboard focus indicator: a ring around the control, outside its bounds, shown while
// the control has the focus by keyboard (not by a click). Fill the control's background with it.
// A row of a list sets shown itself (it is the list's current row while the list has the focus)
// and a smaller outset, so that the ring stays inside the list's margins.
Rectangle {
    id: ring
    objectName: "focusRing"

    required property T.Control control
    // The corner radius of the control it surrounds.
    property real controlRadius: 0

    readonly property real gap: 2
    readonly property real thickness: 3
    // How far the ring reaches outside the control.
    property real outset: gap + thickness
    property bool shown: control.visualFocus && control.enabled

    anchors.fill: parent
    anchors.margins: -outset
    radius: controlRadius + outset
    color: "transparent"
    border.width: thickness
    border.color: Theme.current.colors.secondary
    visible: shown
}
