// The question asked before a destructive action. The red button answers yes (accepted());
// Cancel, Esc and a click outside answer no (rejected()). A question whose yes destroys nothing
// (a restore) sets confirmDanger to false: its button is then the primary one.
import QtQuick
import QtQuick.Templates as T
import ZelkFleet

AppDialog {
    id: root

    property string text
    property string confirmLabel
    property bool confirmDanger: true

    // The keys start on Cancel: Enter or Space at once answers no.
    initialFocusItem: cancelButton

    // A fixed width: the wrapped text takes its height from it (no loop through implicitWidth).
    width: Math.min(480, parent ? parent.width - 48 : 480)

    Text {
        objectName: "confirmText"
        width: parent.width
        wrapMode: Text.Wrap
        textFormat: Text.PlainText
        font.pixelSize: 14
        color: root.colors.onSurfaceVariant
        text: root.text
    }

    buttons: [
        TextButton {
            id: cancelButton
            objectName: "cancelButton"
            text: L10n.shared.cancel
            T.DialogButtonBox.buttonRole: T.DialogButtonBox.RejectRole
        },
        FilledButton {
            objectName: "confirmButton"
            danger: root.confirmDanger
            text: root.confirmLabel
            T.DialogButtonBox.buttonRole: T.DialogButtonBox.AcceptRole
        }
    ]
}
