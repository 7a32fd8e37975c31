// The right half of the visit history: the details of the selected report, or a hint to select
// one. A report of several visits shows its date and technician, its client, every machine
// visited; a single visit its date, type and technician, its client, its machine and its
// remarks. Both end with the report actions.
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.impl
import QtQuick.Layouts
import ZelkFleet
import ZelkShared

Item {
    id: root

    required property VisitsListController controller

    // Everything below reads the details alone: an empty map when nothing is selected.
    readonly property var details: controller.selectedDetails
    readonly property var visits: details.visits !== undefined ? details.visits : []
    readonly property bool selected: visits.length > 0
    readonly property bool isGroup: visits.length > 1
    readonly property var single: visits.length === 1 ? visits[0] : null
    readonly property var colors: AppTheme.current.colors

    ColumnLayout {
        objectName: "noSelectionHint"
        anchors.centerIn: parent
        width: parent.width - 48
        visible: !root.selected
        spacing: 12

        IconImage {
            Layout.alignment: Qt.AlignHCenter
            source: "qrc:/ZelkFleet/assets/icons/touch.svg"
            sourceSize: Qt.size(56, 56)
            color: root.colors.onSurfaceVariant
        }
        Label {
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: L10n.app.selectVisitHint
            font.pixelSize: 15
            color: root.colors.onSurfaceVariant
        }
    }

    ScrollView {
        id: scroll
        objectName: "visitDetailsScroll"
        anchors.fill: parent
        visible: root.selected
        contentWidth: availableWidth
        clip: true

        ColumnLayout {
            width: scroll.availableWidth
            spacing: 12

            Item { implicitHeight: 4 }

            VisitDetailSection {
                objectName: "generalSection"
                Layout.fillWidth: true
                Layout.leftMargin: 16
                Layout.rightMargin: 16
                title: L10n.app.generalInformation
                iconSource: "qrc:/ZelkFleet/assets/icons/nav/info.svg"
                VisitDetailRow { label: L10n.app.visitDate; value: root.selected ? root.details.dateText : "" }
                VisitDetailRow {
                    visible: root.single !== null
                    label: L10n.app.interventionType
                    value: root.single ? root.single.interventionType : ""
                }
                VisitDetailRow { label: L10n.app.technician; value: root.selected ? root.details.technicianName : "" }
            }

            VisitDetailSection {
                objectName: "clientSection"
                Layout.fillWidth: true
                Layout.leftMargin: 16
                Layout.rightMargin: 16
                title: "Client"
                iconSource: "qrc:/ZelkFleet/assets/icons/nav/building.svg"
                VisitDetailRow { label: L10n.app.nameLabel; value: root.selected ? root.details.customerName : "" }
                VisitDetailRow {
                    visible: root.selected && root.details.customerSignatory.length > 0
                    label: L10n.app.signatory
                    value: root.selected ? root.details.customerSignatory : ""
                }
            }

            VisitDetailSection {
                objectName: "machineSection"
                Layout.fillWidth: true
                Layout.leftMargin: 16
                Layout.rightMargin: 16
                title: root.isGroup ? L10n.app.machinesVisited : "Machine"
                iconSource: "qrc:/ZelkFleet/assets/icons/nav/coffee_machine.svg"

                Repeater {
                    model: root.visits
                    delegate: ColumnLayout {
                        id: machine
                        required property var modelData
                        required property int index
                        Layout.fillWidth: true
                        spacing: 6

                        Rectangle {
                            Layout.fillWidth: true
                            visible: machine.index > 0
                            implicitHeight: 1
                            color: root.colors.outlineVariant
                        }
                        VisitDetailRow { label: L10n.app.serialNumber; value: machine.modelData.serialNumber }
                        VisitDetailRow {
                            visible: machine.modelData.machineTypeName.length > 0
                            label: "Type"
                            value: machine.modelData.machineTypeName
                        }
                        VisitDetailRow { label: L10n.app.locationLabel; value: machine.modelData.location }
                        VisitDetailRow {
                            visible: root.isGroup
                            label: L10n.app.interventionType
                            value: machine.modelData.interventionType
                        }
                        VisitRemarksBox {
                            visible: root.isGroup && machine.modelData.remarks.length > 0
                            text: machine.modelData.remarks
                        }
                    }
                }
            }

            VisitDetailSection {
                objectName: "remarksSection"
                Layout.fillWidth: true
                Layout.leftMargin: 16
                Layout.rightMargin: 16
                visible: root.single !== null && root.single.remarks.length > 0
                title: L10n.app.remarks
                iconSource: "qrc:/ZelkFleet/assets/icons/notes.svg"
                VisitRemarksBox { text: root.single ? root.single.remarks : "" }
            }

            VisitReportButtons {
                Layout.leftMargin: 16
                Layout.rightMargin: 16
                Layout.topMargin: 4
                hasReport: root.selected && root.details.hasReport
                busy: root.controller.reportBusy
                onPreviewRequested: root.controller.previewReport()
                onSaveRequested: root.controller.requestSaveReport()
            }

            Item { implicitHeight: 12 }
        }
    }
}
