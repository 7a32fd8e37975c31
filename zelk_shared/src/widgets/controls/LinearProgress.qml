import QtQuick
import QtQuick.Templates as T
import ZelkShared

// A determinate linear progress indicator: a primary bar over a track of the primary
// container, filled to value between from and to (position, 0 to 1).
//   LinearProgress { from: 0; to: run.total; value: run.done }
T.ProgressBar {
    id: control

    readonly property var colors: Theme.current.colors

    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset,
                            implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset,
                             implicitContentHeight + topPadding + bottomPadding)

    contentItem: Item {
        implicitWidth: 160
        implicitHeight: 4

        Rectangle {
            objectName: "progressFill"
            width: control.position * parent.width
            height: parent.height
            radius: height / 2
            color: control.colors.primary
        }
    }

    background: Rectangle {
        implicitWidth: 160
        implicitHeight: 4
        y: (control.height - height) / 2
        height: 4
        radius: height / 2
        color: control.colors.primaryContainer
    }
}
