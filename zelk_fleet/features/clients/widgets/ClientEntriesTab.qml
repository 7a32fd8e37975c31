// The body of the Locations or the Signatories tab over its controller: an input row (a dense
// field and "Add"; Enter adds too), then a progress indicator while the list loads, the empty
// state when there is nothing, or one card per entry. A load that failed with nothing listed
// shows the failure and Retry instead of the empty state: the client may well have entries.
// Deleting asks first. Down in the input field goes into the list, one Tab stop: Up and Down walk
// it, Enter edits the current entry's name, Delete asks to delete it.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QtQuick.Controls.impl
import ZelkFleet
import ZelkShared

ColumnLayout {
    id: root

    required property ClientEntriesController controller
    property string fieldLabel
    property string fieldHint
    property url emptyIcon
    property string emptyText
    // Where a click outside an entry's edited name commits it (the panel).
    property Item commitArea: null

    // The deletion question is open (the panel leaves Escape to it meanwhile).
    readonly property bool dialogOpen: deleteDialog.visible
    // The last load failed and nothing is listed.
    readonly property bool loadFailed: !controller.loading && !controller.loadError.isNull
                                       && controller.entries.count === 0

    spacing: 12

    // The input row: the button as wide as its label asks, the field taking what it leaves.
    // Anchored rather than a row layout: a row layout inside a tab that is hidden misses a width
    // its button announces meanwhile (its label in another language) and, once the tab shows,
    // keeps the old width, which cuts the label (Qt 6.4).
    Item {
        objectName: "newEntryRow"
        Layout.fillWidth: true
        implicitHeight: Math.max(newNameField.implicitHeight, addButton.y + addButton.implicitHeight)

        AppTextField {
            id: newNameField
            objectName: "newEntryField"
            anchors.left: parent.left
            anchors.right: addButton.left
            anchors.rightMargin: 8
            dense: true
            label: root.fieldLabel
            placeholderText: root.fieldHint
            text: root.controller.newName
            onTextEdited: root.controller.newName = text
            onAccepted: root.controller.addFromField()
            Keys.onDownPressed: event => {
                if (entriesList.count > 0)
                    entriesList.enter()
                else
                    event.accepted = false
            }
        }
        TonalButton {
            id: addButton
            objectName: "addEntryButton"
            anchors.right: parent.right
            // Centred on the field's container, below the room of its floating label.
            y: newNameField.labelRoom + (newNameField.containerHeight - implicitHeight) / 2
            icon.source: "qrc:/ZelkFleet/assets/icons/add.svg"
            text: L10n.app.add
            onClicked: root.controller.addFromField()
        }
    }

    Item {
        Layout.fillWidth: true
        Layout.fillHeight: true

        BusyIndicator {
            objectName: "entriesLoading"
            anchors.centerIn: parent
            running: root.controller.loading
            visible: root.controller.loading
        }

        ErrorView {
            objectName: "entriesLoadError"
            anchors.fill: parent
            visible: root.loadFailed
            // The error's text may come from the server: only its beginning.
            message: root.loadFailed ? L10n.app.errorMessage(DisplayText.bounded(root.controller.loadError.text)) : ""
            onRetry: root.controller.load()
        }

        EmptyState {
            objectName: "entriesEmpty"
            anchors.fill: parent
            visible: !root.controller.loading && !root.loadFailed && root.controller.entries.count === 0
            iconSource: root.emptyIcon
            iconColor: AppTheme.current.colors.outline
            pixelSize: 15
            textObjectName: "entriesEmptyText"
            text: root.emptyText
        }

        KeyboardListView {
            id: entriesList
            objectName: "entriesList"
            anchors.fill: parent
            anchors.margins: -ringRoom
            clip: true
            spacing: 8
            visible: !root.controller.loading && count > 0
            model: root.controller.entries
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar {}
            searchField: newNameField
            onRowActivated: row => currentItem && currentItem.editName()
            onRowDeleteRequested: row => currentItem && root.controller.requestDeletion(currentItem.slug)

            delegate: NamedEntryCard {
                objectName: "entryCard_" + index
                required property int index
                width: ListView.view.width - ListView.view.leftMargin - ListView.view.rightMargin
                keyboardCurrent: ListView.isCurrentItem && ListView.view.activeFocus
                onEditFinished: ListView.view.forceActiveFocus(Qt.TabFocusReason)
                commitArea: root.commitArea
                onRenameRequested: (slug, text) => root.controller.rename(slug, text)
                onDeleteRequested: slug => root.controller.requestDeletion(slug)
            }
        }
    }

    ConfirmDialog {
        id: deleteDialog
        objectName: "deleteEntryDialog"
        title: L10n.app.confirmDeletion
        confirmLabel: L10n.app.deleteAction
        onAccepted: root.controller.confirmDeletion()
        onRejected: root.controller.cancelDeletion()
    }

    Connections {
        target: root.controller
        function onDeletionConfirmationRequested(question) {
            deleteDialog.text = question
            deleteDialog.open()
        }
    }
}
