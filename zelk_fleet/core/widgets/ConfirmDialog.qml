// The question asked before a destructive action. The red button answers yes (accepted());
// Cancel, Esc and a click outside answer no (rejected()).
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import ZelkFleet

Dialog {
    id: root

    property string text
    property string confirmLabel

    parent: Overlay.overlay
    anchors.centerIn: parent
    // A fixed width: the wrapped text takes its height from it (no loop through implicitWidth).
    width: Math.min(480, parent ? parent.width - 48 : 480)
    modal: true
    focus: true
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside

    Label {
        objectName: "confirmText"
        width: parent.width
        wrapMode: Text.Wrap
        text: root.text
    }

    footer: DialogButtonBox {
        Button {
            objectName: "cancelButton"
            flat: true
            text: L10n.shared.cancel
            DialogButtonBox.buttonRole: DialogButtonBox.RejectRole
        }
        Button {
            objectName: "confirmButton"
            text: root.confirmLabel
            Material.background: AppTheme.current.colors.error
            Material.foreground: AppTheme.current.colors.onError
            DialogButtonBox.buttonRole: DialogButtonBox.AcceptRole
        }
    }
}
