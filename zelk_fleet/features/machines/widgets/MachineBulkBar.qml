// The list's heading row and, while machines are picked, the actions on all of them.
//
// Nothing picked: the heading "Machines" and "Select all shown". Machines picked: how many
// ("12 selected (3 hidden)"), Set type, Set location, Set client, Delete and Clear selection.
// While their change runs: its progress (k of N) and Cancel, which stops before the next
// request. Under it, once a run has ended, its result: how many succeeded and one line per
// failure (serial and reason), until closed.
//
// Set type / location / client open a picker of the panel's entries; the controller then asks
// its question naming the count (bulkConfirmationRequested) before anything is sent.
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.impl
import QtQuick.Layouts
import QtQuick.Templates as T
import ZelkFleet
import ZelkShared

ColumnLayout {
    id: root

    required property MachinesListController controller
    // Rows are shown: the heading and "Select all shown" have something to stand for.
    property bool hasRows: true

    readonly property var colors: AppTheme.current.colors
    readonly property MachineBulkRun run: controller.bulkRun
    readonly property bool picking: controller.selectionCount > 0 && !run.running

    spacing: 8

    RowLayout {
        Layout.fillWidth: true
        spacing: 8
        visible: root.hasRows || root.controller.selectionCount > 0 || root.run.running

        Label {
            objectName: root.controller.selectionCount > 0 || root.run.running ? "selectionCountText"
                                                                                : "machinesHeading"
            Layout.fillWidth: !root.run.running
            text: root.run.running ? L10n.app.bulkProgress(root.run.done, root.run.total)
                                   : root.controller.selectionCount > 0 ? root.controller.selectionText : "Machines"
            elide: Text.ElideRight
            font.pixelSize: 16
            font.weight: Font.Medium
            color: root.colors.onSurface
        }
        TextButton {
            objectName: "selectAllShownButton"
            visible: root.hasRows && !root.run.running
            text: L10n.app.selectAllShown
            onClicked: root.controller.selectAllShown()
        }
        TextButton {
            objectName: "clearSelectionButton"
            visible: root.picking
            text: L10n.app.clearSelection
            onClicked: root.controller.clearMachineSelection()
        }

        LinearProgress {
            objectName: "bulkProgressBar"
            Layout.fillWidth: true
            visible: root.run.running
            from: 0
            to: Math.max(1, root.run.total)
            value: root.run.done
        }
        Label {
            objectName: "bulkCancellingText"
            visible: root.run.running && root.run.cancelling
            text: L10n.app.bulkCancelling
            color: root.colors.onSurfaceVariant
        }
        TextButton {
            objectName: "bulkCancelButton"
            visible: root.run.running
            enabled: !root.run.cancelling
            text: L10n.shared.cancel
            onClicked: root.run.cancel()
        }
    }

    // The actions on the picked machines; they wrap when the list is narrow.
    Flow {
        objectName: "bulkActions"
        Layout.fillWidth: true
        visible: root.picking
        spacing: 8

        TonalButton {
            objectName: "bulkTypeButton"
            text: L10n.app.setMachineType
            onClicked: picker.openFor("type")
        }
        TonalButton {
            objectName: "bulkLocationButton"
            text: L10n.app.setMachineLocation
            onClicked: picker.openFor("location")
        }
        TonalButton {
            objectName: "bulkClientButton"
            text: L10n.app.setMachineClient
            onClicked: picker.openFor("client")
        }
        OutlinedButton {
            objectName: "bulkDeleteButton"
            danger: true
            text: L10n.app.deleteAction
            onClicked: root.controller.requestBulkDelete()
        }
    }

    // The last run's result, until closed.
    Rectangle {
        id: resultBox
        objectName: "bulkResult"
        Layout.fillWidth: true
        visible: root.controller.bulkResultText.length > 0
        implicitHeight: resultColumn.implicitHeight + 16
        radius: 8
        color: root.controller.bulkFailures.length > 0 ? root.colors.errorContainer : root.colors.secondaryContainer

        readonly property color textColor: root.controller.bulkFailures.length > 0 ? root.colors.onErrorContainer
                                                                                    : root.colors.onSecondaryContainer

        RowLayout {
            anchors.fill: parent
            anchors.margins: 8
            anchors.leftMargin: 12
            spacing: 8

            ColumnLayout {
                id: resultColumn
                Layout.fillWidth: true
                Layout.alignment: Qt.AlignTop
                spacing: 2

                Label {
                    objectName: "bulkResultText"
                    Layout.fillWidth: true
                    text: root.controller.bulkResultText
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font.weight: Font.Medium
                    color: resultBox.textColor
                }
                // Each failure: its serial and the server's reason, plain and bounded; the list
                // scrolls past a few lines.
                ListView {
                    objectName: "bulkFailureList"
                    Layout.fillWidth: true
                    Layout.preferredHeight: Math.min(contentHeight, 120)
                    visible: count > 0
                    clip: true
                    interactive: contentHeight > height
                    model: root.controller.bulkFailures
                    ScrollBar.vertical: ScrollBar {}
                    delegate: Label {
                        required property string modelData
                        objectName: "bulkFailureLine"
                        width: ListView.view.width
                        text: DisplayText.bounded(modelData)
                        textFormat: Text.PlainText
                        // A long reason wraps, up to three lines.
                        wrapMode: Text.WrapAtWordBoundaryOrAnywhere
                        elide: Text.ElideRight
                        maximumLineCount: 3
                        color: resultBox.textColor
                    }
                }
            }
            IconButton {
                objectName: "closeBulkResultButton"
                Layout.alignment: Qt.AlignTop
                icon.source: "qrc:/ZelkFleet/assets/icons/close.svg"
                icon.color: resultBox.textColor
                toolTip: L10n.app.closeResult
                onClicked: root.controller.dismissBulkResult()
            }
        }
    }

    // The picker of one field's value for every picked machine.
    AppDialog {
        id: picker
        objectName: "bulkPickerDialog"

        property string field: "type"
        property var chosen: undefined
        readonly property bool hasChoice: chosen !== undefined && (field !== "client" || chosen !== "")

        function openFor(which) {
            field = which
            chosen = undefined
            open()
        }

        title: field === "type" ? L10n.app.setMachineType
             : field === "location" ? L10n.app.setMachineLocation : L10n.app.setMachineClient
        width: Math.min(440, parent ? parent.width - 48 : 440)

        ColumnLayout {
            width: parent.width
            spacing: 12

            AppDropdown {
                objectName: "bulkPickerDropdown"
                Layout.fillWidth: true
                label: picker.field === "type" ? L10n.app.machineTypeLabel
                     : picker.field === "location" ? L10n.app.locationLabel : "Client"
                model: picker.field === "type" ? root.controller.typeEntries
                     : picker.field === "location" ? root.controller.bulkLocationEntries
                     : root.controller.clientEntries
                value: picker.chosen === undefined ? null : picker.chosen
                unmatchedText: ""
                onChosen: value => picker.chosen = value
            }
            Label {
                objectName: "commonLocationsOnlyText"
                Layout.fillWidth: true
                visible: picker.field === "location" && root.controller.commonLocationsOnly
                text: L10n.app.commonLocationsOnly
                wrapMode: Text.Wrap
                color: root.colors.onSurfaceVariant
            }
        }

        buttons: [
            TextButton {
                objectName: "bulkPickerCancelButton"
                text: L10n.shared.cancel
                T.DialogButtonBox.buttonRole: T.DialogButtonBox.RejectRole
            },
            FilledButton {
                objectName: "bulkPickerApplyButton"
                enabled: picker.hasChoice
                text: L10n.app.apply
                T.DialogButtonBox.buttonRole: T.DialogButtonBox.AcceptRole
            }
        ]

        onAccepted: {
            if (!hasChoice)
                return
            if (field === "type")
                root.controller.requestBulkType(chosen)
            else if (field === "location")
                root.controller.requestBulkLocation(chosen)
            else
                root.controller.requestBulkClient(chosen)
        }
    }
}
