// The page of the "/visits/detail" route: one visit, the route's argument, under a title bar
// "Visit of DD/MM/YYYY" with a back arrow: its general information, client, machine and
// remarks, and the button that downloads its PDF report into the downloads folder.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import ZelkFleet
import ZelkShared

Page {
    id: root

    // The route's argument: the visit to show.
    property var routeArgument: null

    readonly property var colors: AppTheme.current.colors

    VisitDetailController {
        id: detail
        visit: root.routeArgument
    }

    header: Rectangle {
        objectName: "visitTitleBar"
        implicitHeight: 56
        color: root.colors.surfaceContainer

        RowLayout {
            anchors.fill: parent
            anchors.leftMargin: 8
            anchors.rightMargin: 16
            spacing: 8

            IconButton {
                objectName: "visitBackButton"
                icon.source: "qrc:/ZelkFleet/assets/icons/arrow_back.svg"
                toolTip: L10n.shared.cancel
                onClicked: Navigator.pop()
            }
            Label {
                objectName: "headerTitle"
                Layout.fillWidth: true
                elide: Text.ElideRight
                font.pixelSize: 22
                color: root.colors.onSurface
                textFormat: Text.PlainText
                text: L10n.app.visitOf(DisplayText.bounded(detail.dateText))
            }
        }
    }

    background: Rectangle {
        color: root.colors.surface
    }

    ScrollView {
        id: scroll
        anchors.fill: parent
        contentWidth: availableWidth

        ColumnLayout {
            width: Math.min(scroll.availableWidth, 720)
            x: (scroll.availableWidth - width) / 2
            spacing: 12

            Item { implicitHeight: 4 }

            VisitDetailSection {
                Layout.fillWidth: true
                Layout.leftMargin: 16
                Layout.rightMargin: 16
                title: L10n.app.generalInformation
                iconSource: "qrc:/ZelkFleet/assets/icons/nav/info.svg"
                VisitDetailRow { label: L10n.app.visitDate; value: detail.dateText }
                VisitDetailRow { label: L10n.app.interventionType; value: detail.interventionType }
                VisitDetailRow { label: L10n.app.technician; value: detail.technicianName }
            }
            VisitDetailSection {
                Layout.fillWidth: true
                Layout.leftMargin: 16
                Layout.rightMargin: 16
                title: "Client"
                iconSource: "qrc:/ZelkFleet/assets/icons/nav/building.svg"
                VisitDetailRow { label: L10n.app.nameLabel; value: detail.customerName }
                VisitDetailRow { label: "ID"; value: detail.customerId }
                VisitDetailRow {
                    visible: detail.customerSignatory.length > 0
                    label: L10n.app.signatory
                    value: detail.customerSignatory
                }
            }
            VisitDetailSection {
                Layout.fillWidth: true
                Layout.leftMargin: 16
                Layout.rightMargin: 16
                title: "Machine"
                iconSource: "qrc:/ZelkFleet/assets/icons/nav/coffee_machine.svg"
                VisitDetailRow { label: L10n.app.serialNumber; value: detail.serialNumber }
                VisitDetailRow {
                    visible: detail.machineTypeName.length > 0
                    label: "Type"
                    value: detail.machineTypeName
                }
                VisitDetailRow { label: L10n.app.locationLabel; value: detail.location }
            }
            VisitDetailSection {
                Layout.fillWidth: true
                Layout.leftMargin: 16
                Layout.rightMargin: 16
                visible: detail.remarks.length > 0
                title: L10n.app.remarks
                iconSource: "qrc:/ZelkFleet/assets/icons/notes.svg"
                VisitRemarksBox { text: detail.remarks }
            }

            FilledButton {
                id: downloadButton
                objectName: "downloadReportButton"
                Layout.alignment: Qt.AlignHCenter
                Layout.topMargin: 4
                text: detail.downloading ? L10n.app.downloading : L10n.app.downloadPdfReport
                icon.source: "qrc:/ZelkFleet/assets/icons/pdf.svg"
                iconBusy: detail.downloading
                enabled: detail.hasReport && !detail.downloading
                onClicked: detail.downloadReport()
            }
            Label {
                objectName: "noReportText"
                Layout.fillWidth: true
                Layout.leftMargin: 16
                Layout.rightMargin: 16
                visible: detail.hasVisit && !detail.hasReport
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: L10n.app.noPdfReport
                font.pixelSize: 13
                color: root.colors.onSurfaceVariant
            }

            Item { implicitHeight: 16 }
        }
    }
}
