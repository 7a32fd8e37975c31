import QtQuick
import QtQuick.Templates as T
import ZelkShared

// A modal dialog: a title, the content (this item's children), and its buttons in a row at
// the end. The page beneath is dimmed with the scheme's scrim. A button answers through its
// role: T.DialogButtonBox.buttonRole: T.DialogButtonBox.AcceptRole gives accepted(),
// RejectRole rejected().
//   AppDialog {
//       title: "Delete?"
//       buttons: [
//           TextButton { text: "Cancel"; T.DialogButtonBox.buttonRole: T.DialogButtonBox.RejectRole },
//           FilledButton { text: "Delete"; danger: true; T.DialogButtonBox.buttonRole: T.DialogButtonBox.AcceptRole }
//       ]
//   }
T.Dialog {
    id: control

    // The buttons, in the order given; the confirming one last.
    property alias buttons: buttonBox.contentData
    // What has the keyboard as the dialog opens (a question sets its Cancel, which answers no to
    // Enter and Space); Tab goes through the dialog's controls and buttons, never behind it.
    property Item initialFocusItem: null

    readonly property var colors: Theme.current.colors

    parent: T.Overlay.overlay
    anchors.centerIn: parent
    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset,
                            contentWidth + leftPadding + rightPadding,
                            implicitHeaderWidth,
                            implicitFooterWidth)
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset,
                             contentHeight + topPadding + bottomPadding
                             + (implicitHeaderHeight > 0 ? implicitHeaderHeight + spacing : 0)
                             + (implicitFooterHeight > 0 ? implicitFooterHeight + spacing : 0))

    modal: true
    focus: true
    closePolicy: T.Popup.CloseOnEscape | T.Popup.CloseOnPressOutside
    onOpened: if (initialFocusItem) initialFocusItem.forceActiveFocus(Qt.TabFocusReason)

    padding: 24
    topPadding: 16
    bottomPadding: 24
    spacing: 0

    font.pixelSize: 14
    font.capitalization: Font.MixedCase

    background: Rectangle {
        implicitWidth: 280
        radius: 28
        color: control.colors.surfaceContainerHigh

        ElevationShadow {
            z: -1
            anchors.fill: parent
            radius: parent.radius
            elevation: 6
        }
    }

    header: Text {
        objectName: "dialogTitle"
        visible: text.length > 0
        text: control.title
        textFormat: Text.PlainText
        leftPadding: 24
        rightPadding: 24
        topPadding: 24
        font.pixelSize: 24
        font.family: control.font.family
        color: control.colors.onSurface
        wrapMode: Text.Wrap
    }

    footer: T.DialogButtonBox {
        id: buttonBox
        objectName: "dialogButtons"

        implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset,
                                contentWidth + leftPadding + rightPadding)
        implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset,
                                 contentHeight + topPadding + bottomPadding)

        visible: count > 0
        leftPadding: 24
        rightPadding: 24
        bottomPadding: 24
        topPadding: 0
        spacing: 8
        alignment: Qt.AlignRight
        // The order the buttons were given in, whatever the platform's habit.
        buttonLayout: T.DialogButtonBox.AndroidLayout

        delegate: TextButton {}

        contentItem: Row {
            spacing: buttonBox.spacing
            Repeater {
                model: buttonBox.contentModel
            }
        }

        background: null
    }

    T.Overlay.modal: Rectangle {
        objectName: "dialogScrim"
        color: Qt.alpha(control.colors.scrim, 0.32)
        Behavior on opacity {
            NumberAnimation { duration: 150 }
        }
    }
    T.Overlay.modeless: Rectangle {
        color: Qt.alpha(control.colors.scrim, 0.32)
        Behavior on opacity {
            NumberAnimation { duration: 150 }
        }
    }

    enter: Transition {
        NumberAnimation { property: "scale"; from: 0.92; to: 1; easing.type: Easing.OutQuint; duration: 200 }
        NumberAnimation { property: "opacity"; from: 0; to: 1; easing.type: Easing.OutCubic; duration: 150 }
    }
    exit: Transition {
        NumberAnimation { property: "opacity"; from: 1; to: 0; easing.type: Easing.OutCubic; duration: 120 }
    }
}
