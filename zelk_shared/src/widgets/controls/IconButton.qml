import QtQuick
import QtQuick.Templates as T
import QtQuick.Controls.impl
import ZelkShared

// A tool button that shows an icon alone, with a tooltip naming its action; the tooltip's text
// is also its accessible name.
T.Button {
    id: control

    // What the button does, shown on hover.
    property string toolTip
    readonly property var colors: Theme.current.colors

    // The state layers answer the pointer on every desktop, whatever the platform's habit.
    hoverEnabled: true
    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset,
                            implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset,
                             implicitContentHeight + topPadding + bottomPadding)

    padding: 8
    display: T.AbstractButton.IconOnly
    icon.width: 24
    icon.height: 24
    icon.color: !enabled ? Qt.alpha(colors.onSurface, 0.38)
              : checked ? colors.primary : colors.onSurfaceVariant

    Accessible.name: text.length > 0 ? text : toolTip
    Accessible.description: toolTip

    // Enter presses a focused button as Space does.
    Keys.onReturnPressed: if (enabled) clicked()
    Keys.onEnterPressed: if (enabled) clicked()

    contentItem: IconImage {
        name: control.icon.name
        source: control.icon.source
        sourceSize: Qt.size(control.icon.width, control.icon.height)
        color: control.icon.color
        fillMode: Image.Pad
    }

    background: Item {
        implicitWidth: 40
        implicitHeight: 40

        StateLayer {
            anchors.fill: parent
            radius: width / 2
            control: control
            color: control.checked ? control.colors.primary : control.colors.onSurfaceVariant
        }
        FocusRing {
            control: control
            controlRadius: width / 2
        }
    }

    // Made on the first hover: a list of cards then makes no popup per card.
    Loader {
        active: control.hovered && control.enabled && control.toolTip.length > 0
        sourceComponent: AppToolTip {
            objectName: "iconButtonToolTip"
            parent: control
            text: control.toolTip
            visible: true
        }
    }
}
