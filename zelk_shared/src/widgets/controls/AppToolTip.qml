import QtQuick
import QtQuick.Templates as T
import ZelkShared

// A plain tooltip: the inverse surface with its own text colour, readable in both themes.
// Shown above its parent, centred, after the usual delay.
T.ToolTip {
    id: control

    readonly property var colors: Theme.current.colors

    x: parent ? Math.round((parent.width - implicitWidth) / 2) : 0
    y: -implicitHeight - 6

    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset,
                            contentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset,
                             contentHeight + topPadding + bottomPadding)

    margins: 8
    verticalPadding: 4
    horizontalPadding: 8
    delay: 500
    closePolicy: T.Popup.CloseOnEscape | T.Popup.CloseOnPressOutsideParent | T.Popup.CloseOnReleaseOutsideParent

    font.pixelSize: 12
    font.capitalization: Font.MixedCase

    contentItem: Text {
        objectName: "toolTipText"
        text: control.text
        textFormat: Text.PlainText
        font: control.font
        wrapMode: Text.Wrap
        color: control.colors.inverseOnSurface
    }

    background: Rectangle {
        implicitHeight: 24
        radius: 4
        color: control.colors.inverseSurface
    }

    enter: Transition {
        NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 120 }
    }
    exit: Transition {
        NumberAnimation { property: "opacity"; from: 1; to: 0; duration: 120 }
    }
}
