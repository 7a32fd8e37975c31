import QtQuick
import QtQuick.Templates as T
import ZelkShared

// One primary tab: its label, cut with an ellipsis when too long, followed, when count is above
// zero, by a small rounded pill holding the count. The selected tab's label is in the primary
// colour over a short indicator. In an AppTabBar, the bar decides its width.
T.TabButton {
    id: control

    // Shown in the pill after the label; no pill for zero.
    property int count: 0

    readonly property var colors: Theme.current.colors
    readonly property color labelColor: !enabled ? Qt.alpha(colors.onSurface, 0.38)
        : checked ? colors.primary : colors.onSurfaceVariant

    hoverEnabled: true
    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset,
                            implicitContentWidth + leftPadding + rightPadding)
    width: T.TabBar.tabBar && typeof T.TabBar.tabBar.tabWidth === "function"
           ? T.TabBar.tabBar.tabWidth(implicitWidth) : implicitWidth
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset,
                             implicitContentHeight + topPadding + bottomPadding)
    padding: 12
    spacing: 6

    font.pixelSize: 14
    font.weight: Font.Medium
    font.capitalization: Font.MixedCase

    Accessible.name: count > 0 ? text + " (" + count + ")" : text

    contentItem: Item {
        implicitWidth: label.implicitWidth + (control.count > 0 ? control.spacing + pill.implicitWidth : 0)
        implicitHeight: Math.max(label.implicitHeight, pill.implicitHeight)

        Row {
            anchors.centerIn: parent
            spacing: control.spacing

            Text {
                id: label
                objectName: "tabLabel"
                anchors.verticalCenter: parent.verticalCenter
                width: Math.min(implicitWidth, control.availableWidth
                                - (control.count > 0 ? pill.implicitWidth + control.spacing : 0))
                text: control.text
                textFormat: Text.PlainText
                font: control.font
                color: control.labelColor
                elide: Text.ElideRight
                maximumLineCount: 1
            }
            Rectangle {
                id: pill
                objectName: "tabCount"
                anchors.verticalCenter: parent.verticalCenter
                visible: control.count > 0
                implicitWidth: Math.max(implicitHeight, countText.implicitWidth + 12)
                implicitHeight: countText.implicitHeight + 4
                width: implicitWidth
                height: implicitHeight
                radius: height / 2
                color: control.colors.primaryContainer

                Text {
                    id: countText
                    objectName: "tabCountText"
                    anchors.centerIn: parent
                    text: control.count
                    font.pixelSize: 11
                    font.weight: Font.Medium
                    color: control.colors.onPrimaryContainer
                }
            }
        }
    }

    background: Item {
        implicitHeight: 48

        StateLayer {
            anchors.fill: parent
            control: control
            color: control.checked ? control.colors.primary : control.colors.onSurface
        }
        FocusRing {
            control: control
            controlRadius: 0
        }
        Rectangle {
            objectName: "tabIndicator"
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.bottom: parent.bottom
            width: Math.max(24, control.contentItem.implicitWidth)
            height: 3
            radius: 1.5
            visible: control.checked
            color: control.colors.primary
        }
    }
}
