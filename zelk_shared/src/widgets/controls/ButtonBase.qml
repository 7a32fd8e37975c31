import QtQuick
import QtQuick.Templates as T
import QtQuick.Controls as Controls
import QtQuick.Controls.impl
import ZelkShared

// What the four button variants share: the theme's shape and padding, a label exactly as
// given (never upper-cased) with an optional leading icon, the state layers, the disabled
// look and the keyboard focus ring. A variant only chooses its colours.
T.Button {
    id: control

    // The red variant of a button that confirms a destructive action.
    property bool danger: false
    // While set, a small progress indicator stands in the icon's place, which keeps its room:
    // the button of an action that is running ("Preview" while the report loads).
    property bool iconBusy: false

    // Chosen by the variant, for the enabled button.
    property color containerColor: "transparent"
    property color contentColor: colors.primary
    property color outlineColor: "transparent"
    // At rest; a hovered button with a container rises by one more.
    property real elevation: 0

    readonly property var colors: Theme.current.colors
    readonly property real radius: Theme.current.buttonRadius
    readonly property bool hasIcon: icon.source.toString().length > 0 || icon.name.length > 0
    // The colours in effect, disabled included.
    readonly property color shownContentColor: enabled ? contentColor : Qt.alpha(colors.onSurface, 0.38)
    readonly property color shownContainerColor: enabled ? containerColor
        : containerColor.a > 0 ? Qt.alpha(colors.onSurface, 0.12) : "transparent"

    // The state layers answer the pointer on every desktop, whatever the platform's habit.
    hoverEnabled: true
    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset,
                            implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset,
                             implicitContentHeight + topPadding + bottomPadding)

    horizontalPadding: Theme.current.buttonHorizontalPadding
    verticalPadding: Theme.current.buttonVerticalPadding
    leftPadding: hasIcon ? horizontalPadding - 8 : horizontalPadding
    spacing: 8

    icon.width: 18
    icon.height: 18
    icon.color: shownContentColor

    font.pixelSize: 14
    font.weight: Font.Medium
    font.letterSpacing: 0.1
    // The label as given: the toolkit's own style would write it in capitals.
    font.capitalization: Font.MixedCase

    Accessible.name: text

    // Enter presses a focused button as Space does (a dialog's buttons, a form's Cancel).
    Keys.onReturnPressed: if (enabled) clicked()
    Keys.onEnterPressed: if (enabled) clicked()

    contentItem: Item {
        // hasIcon, not the icon's visible: that one is false while the button itself is hidden
        // (a page not shown yet), and the button would keep a width without room for its icon.
        implicitWidth: (control.hasIcon ? iconImage.implicitWidth + control.spacing : 0) + label.implicitWidth
        // The label's line alone: a button with an icon is as high as one without.
        implicitHeight: label.implicitHeight

        Row {
            anchors.centerIn: parent
            spacing: control.spacing

            Item {
                anchors.verticalCenter: parent.verticalCenter
                visible: control.hasIcon
                implicitWidth: iconImage.implicitWidth
                implicitHeight: iconImage.implicitHeight

                IconImage {
                    id: iconImage
                    objectName: "buttonIcon"
                    anchors.centerIn: parent
                    visible: !control.iconBusy
                    name: control.icon.name
                    source: control.icon.source
                    sourceSize: Qt.size(control.icon.width, control.icon.height)
                    color: control.icon.color
                }
                Controls.BusyIndicator {
                    objectName: "buttonIconProgress"
                    anchors.centerIn: parent
                    width: 20
                    height: 20
                    padding: 0
                    running: control.iconBusy
                    visible: control.iconBusy
                }
            }
            Text {
                id: label
                objectName: "buttonLabel"
                anchors.verticalCenter: parent.verticalCenter
                // Cut with an ellipsis when the button is given less than it asks for.
                width: Math.min(implicitWidth, control.availableWidth
                                - (control.hasIcon ? iconImage.implicitWidth + control.spacing : 0))
                text: control.text
                textFormat: Text.PlainText
                font: control.font
                color: control.shownContentColor
                elide: Text.ElideRight
                maximumLineCount: 1
            }
        }
    }

    background: Rectangle {
        implicitWidth: 64
        implicitHeight: 40
        radius: control.radius
        color: control.shownContainerColor
        border.width: control.outlineColor.a > 0 ? 1 : 0
        border.color: control.enabled ? control.outlineColor : Qt.alpha(control.colors.onSurface, 0.12)

        ElevationShadow {
            z: -1
            anchors.fill: parent
            radius: parent.radius
            elevation: !control.enabled || control.containerColor.a === 0 ? 0
                     : control.elevation + (control.hovered && !control.down ? 1 : 0)
        }
        StateLayer {
            anchors.fill: parent
            radius: parent.radius
            control: control
            color: control.contentColor
        }
        FocusRing {
            control: control
            controlRadius: parent.radius
        }
    }
}
