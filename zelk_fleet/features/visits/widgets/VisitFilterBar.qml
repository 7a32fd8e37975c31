// The filters of the visit history, always shown. First row, four fields of equal width: the
// client; the machine and the technician, free texts without a client and choices among the
// client's machines and technicians with one; the intervention type. Second row: the from and
// to dates (a tap opens the date picker), the "Today" and "This week" chips, "Clear", and at
// the end the number of matching visits.
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.impl
import QtQuick.Layouts
import ZelkFleet
import ZelkShared

Item {
    id: root

    required property VisitsListController controller

    readonly property var colors: AppTheme.current.colors

    // The date fields were tapped.
    signal fromDateRequested()
    signal toDateRequested()

    // Ctrl+F: the first free-text filter (the machine's; its drop-down while a client is chosen).
    function focusFirstFilter() {
        if (machineText.visible) {
            machineText.forceActiveFocus()
            machineText.selectAll()
        } else {
            machineChoice.forceActiveFocus()
        }
    }

    implicitHeight: column.implicitHeight + 16

    component DateField: AppTextField {
        id: field
        signal requested()
        Layout.preferredWidth: 160
        dense: true
        readOnly: true
        rightPadding: 44
        Keys.onSpacePressed: requested()
        Keys.onReturnPressed: requested()
        IconImage {
            anchors.right: parent.right
            anchors.rightMargin: 12
            y: field.labelRoom + (field.containerHeight - height) / 2
            source: "qrc:/ZelkFleet/assets/icons/calendar.svg"
            sourceSize: Qt.size(20, 20)
            color: field.colors.onSurfaceVariant
        }
        // Over the text, which would otherwise take the press for its selection.
        MouseArea {
            anchors.fill: parent
            cursorShape: Qt.PointingHandCursor
            onClicked: {
                field.forceActiveFocus()
                field.requested()
            }
        }
    }

    ColumnLayout {
        id: column
        anchors.fill: parent
        anchors.leftMargin: 16
        anchors.rightMargin: 16
        anchors.topMargin: 4
        anchors.bottomMargin: 12
        spacing: 8

        RowLayout {
            Layout.fillWidth: true
            spacing: 8

            AppDropdown {
                objectName: "clientFilter"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                dense: true
                label: "Client"
                model: root.controller.clientEntries
                value: root.controller.selectedClient
                onChosen: value => root.controller.onClientChanged(value)
            }
            AppTextField {
                id: machineText
                objectName: "machineTextFilter"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                visible: !root.controller.clientChosen
                dense: true
                label: "Machine"
                text: root.controller.machineText
                onTextEdited: root.controller.machineText = text
            }
            AppDropdown {
                id: machineChoice
                objectName: "machineChoiceFilter"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                visible: root.controller.clientChosen
                dense: true
                label: "Machine"
                model: root.controller.machineEntries
                value: root.controller.selectedMachine
                onChosen: value => root.controller.chooseMachine(value)
            }
            AppTextField {
                objectName: "technicianTextFilter"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                visible: !root.controller.clientChosen
                dense: true
                label: L10n.app.technician
                text: root.controller.technicianText
                onTextEdited: root.controller.technicianText = text
            }
            AppDropdown {
                objectName: "technicianChoiceFilter"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                visible: root.controller.clientChosen
                dense: true
                label: L10n.app.technician
                model: root.controller.technicianEntries
                value: root.controller.selectedTechnician
                onChosen: value => root.controller.chooseTechnician(value)
            }
            AppDropdown {
                objectName: "typeFilter"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                dense: true
                label: "Type"
                model: root.controller.typeEntries
                value: root.controller.selectedType
                onChosen: value => root.controller.chooseInterventionType(value)
            }
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: 8

            DateField {
                objectName: "fromDateField"
                label: L10n.app.fromDate
                text: root.controller.fromDateText
                onRequested: root.fromDateRequested()
            }
            DateField {
                objectName: "toDateField"
                label: L10n.app.toDate
                text: root.controller.toDateText
                onRequested: root.toDateRequested()
            }
            Chip {
                objectName: "todayChip"
                Layout.topMargin: 8
                text: L10n.app.today
                checkMark: false
                checked: root.controller.period === VisitsListController.Today
                onClicked: {
                    root.controller.setPeriodFilter(VisitsListController.Today)
                    checked = Qt.binding(() => root.controller.period === VisitsListController.Today)
                }
            }
            Chip {
                objectName: "thisWeekChip"
                Layout.topMargin: 8
                text: L10n.app.thisWeek
                checkMark: false
                checked: root.controller.period === VisitsListController.ThisWeek
                onClicked: {
                    root.controller.setPeriodFilter(VisitsListController.ThisWeek)
                    checked = Qt.binding(() => root.controller.period === VisitsListController.ThisWeek)
                }
            }
            TextButton {
                objectName: "clearFiltersButton"
                Layout.topMargin: 8
                text: L10n.app.clear
                icon.source: "qrc:/ZelkFleet/assets/icons/clear_all.svg"
                onClicked: root.controller.clearFilters()
            }
            Item { Layout.fillWidth: true }
            Label {
                objectName: "visitCountText"
                Layout.topMargin: 8
                text: root.controller.countText
                font.pixelSize: 14
                color: root.colors.onSurfaceVariant
            }
        }
    }
}
