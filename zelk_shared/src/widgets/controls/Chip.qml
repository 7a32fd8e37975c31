import QtQuick
import QtQuick.Templates as T
import QtQuick.Controls.impl
import ZelkShared

// A filter chip: a label that is switched on and off (checked), with an optional leading icon
// and an optional count after the label. A selected chip shows a check mark in place of its
// icon, unless checkMark is off; a chip that stands for a meaning of its own (a warning) may
// draw its selected state in its own colours.
T.Button {
    id: control

    // The number of matching items shown after the label; none when negative.
    property int count: -1
    // Whether a selected chip shows the check mark in place of its icon.
    property bool checkMark: true
    // The container and the label of a selected chip.
    property color selectedContainerColor: colors.secondaryContainer
    property color selectedContentColor: colors.onSecondaryContainer

    readonly property var colors: Theme.current.colors
    readonly property bool hasIcon: icon.source.toString().length > 0 || icon.name.length > 0
    readonly property bool showsCheckMark: checked && checkMark
    readonly property bool hasLeading: showsCheckMark || hasIcon
    readonly property color contentColor: !enabled ? Qt.alpha(colors.onSurface, 0.38)
        : checked ? selectedContentColor : colors.onSurfaceVariant

    // The state layers answer the pointer on every desktop, whatever the platform's habit.
    hoverEnabled: true
    checkable: true

    // Enter switches a focused chip as Space does.
    function press() {
        if (!enabled)
            return
        if (checkable) {
            toggle()
            toggled()
        }
        clicked()
    }
    Keys.onReturnPressed: press()
    Keys.onEnterPressed: press()
    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset,
                            implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset,
                             implicitContentHeight + topPadding + bottomPadding)

    leftPadding: hasLeading ? 8 : 16
    rightPadding: 16
    verticalPadding: 6
    spacing: 8
    icon.width: 18
    icon.height: 18
    icon.color: checked ? selectedContentColor : colors.primary

    font.pixelSize: 14
    font.weight: Font.Medium
    font.letterSpacing: 0.1
    font.capitalization: Font.MixedCase

    Accessible.name: count >= 0 ? text + " " + count : text

    contentItem: Item {
        implicitWidth: (leading.visible ? leading.implicitWidth + control.spacing : 0) + label.implicitWidth
                       + (countPill.visible ? countPill.implicitWidth + control.spacing : 0)
        implicitHeight: Math.max(leading.implicitHeight, label.implicitHeight, countPill.implicitHeight)

        Row {
            anchors.centerIn: parent
            spacing: control.spacing

            IconImage {
                id: leading
                anchors.verticalCenter: parent.verticalCenter
                visible: control.hasLeading
                name: control.showsCheckMark ? "" : control.icon.name
                source: control.showsCheckMark ? "qrc:/zelk_shared/assets/icons/check.svg" : control.icon.source
                sourceSize: Qt.size(control.icon.width, control.icon.height)
                color: control.enabled ? control.icon.color : control.contentColor
            }
            Text {
                id: label
                objectName: "chipLabel"
                anchors.verticalCenter: parent.verticalCenter
                text: control.text
                textFormat: Text.PlainText
                font: control.font
                color: control.contentColor
                maximumLineCount: 1
            }
            Rectangle {
                id: countPill
                objectName: "chipCount"
                anchors.verticalCenter: parent.verticalCenter
                visible: control.count >= 0
                implicitWidth: Math.max(implicitHeight, countText.implicitWidth + 12)
                implicitHeight: countText.implicitHeight + 2
                width: implicitWidth
                height: implicitHeight
                radius: height / 2
                color: Qt.alpha(control.contentColor, 0.12)

                Text {
                    id: countText
                    anchors.centerIn: parent
                    text: control.count
                    textFormat: Text.PlainText
                    font.pixelSize: 12
                    font.weight: Font.Medium
                    font.family: control.font.family
                    color: control.contentColor
                }
            }
        }
    }

    background: Rectangle {
        implicitWidth: 48
        implicitHeight: 32
        radius: 8
        color: !control.checked ? "transparent"
             : control.enabled ? control.selectedContainerColor : Qt.alpha(control.colors.onSurface, 0.12)
        border.width: control.checked ? 0 : 1
        border.color: control.enabled ? control.colors.outline : Qt.alpha(control.colors.onSurface, 0.12)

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
