// One entry of a list of named entries (a client's locations or signatories, the generic site
// locations): an optional leading icon, its name edited in place (Enter or a click outside it
// within commitArea asks for the renaming, see InlineEditField), and a red delete button.
// In a KeyboardListView the row is reached as a whole: neither its name nor its button is a Tab
// stop of its own; Enter on the row edits the name (editName()), and Enter in the name commits it
// and gives the keys back to the list (editFinished()); Delete on the row asks to delete it.
import QtQuick
import QtQuick.Layouts
import QtQuick.Controls.impl
import ZelkFleet
import ZelkShared

Card {
    id: root

    required property string slug
    required property string name
    // Shown before the name when set.
    property url leadingIcon
    property color leadingIconColor: AppTheme.current.colors.primary
    // Where a click outside the edited name commits it (the page or the panel of the list).
    property Item commitArea: null

    signal renameRequested(string slug, string text)
    signal deleteRequested(string slug)
    // Enter in the edited name: the list takes the keys back.
    signal editFinished()

    // Puts the cursor in the name, as a click on it would.
    function editName() {
        nameField.forceActiveFocus(Qt.TabFocusReason)
    }

    padding: 4
    leftPadding: 8
    elevation: 0
    color: AppTheme.current.colors.surfaceContainer

    RowLayout {
        anchors.fill: parent
        spacing: 4

        IconImage {
            objectName: "entryLeadingIcon"
            Layout.leftMargin: 4
            visible: root.leadingIcon.toString() !== ""
            source: root.leadingIcon
            sourceSize: Qt.size(22, 22)
            color: root.leadingIconColor
        }
        InlineEditField {
            id: nameField
            objectName: "entryNameField"
            // A click edits it; the keyboard reaches it through its row (Enter).
            activeFocusOnTab: false
            Layout.fillWidth: true
            // The whole stored name: the field bounds only what it draws.
            storedText: root.name
            commitArea: root.commitArea
            onCommitted: text => root.renameRequested(root.slug, text)
            onAccepted: root.editFinished()
        }
        IconButton {
            objectName: "entryDeleteButton"
            // No Tab stop of its own: Delete on the row does the same.
            focusPolicy: Qt.NoFocus
            icon.source: "qrc:/ZelkFleet/assets/icons/delete_outline.svg"
            icon.color: enabled ? AppTheme.current.colors.error : Qt.alpha(AppTheme.current.colors.onSurface, 0.38)
            toolTip: L10n.app.deleteAction
            onClicked: root.deleteRequested(root.slug)
        }
    }
}
