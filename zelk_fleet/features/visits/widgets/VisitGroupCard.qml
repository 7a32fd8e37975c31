// One report of the visit history: the visit date and time, the number of visits of a group,
// the intervention types in grey; the client and the technician; the machine type of a single
// visit or the serial numbers of a group. The selected report's card is tinted with the
// primary colour and outlined.
//
// Every text here comes from the server: plain text, bounded, on one elided line.
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.impl
import QtQuick.Layouts
import ZelkFleet
import ZelkShared

Card {
    id: card

    required property int index
    required property string dateTimeText
    required property int visitCount
    required property string interventionText
    required property string customerName
    required property string technicianName
    required property string machinesText
    property bool selected: false

    readonly property var colors: AppTheme.current.colors

    signal tapped()

    objectName: "visitGroupCard_" + index
    padding: 12
    contentWidth: column.implicitWidth
    contentHeight: column.implicitHeight
    color: selected ? Qt.tint(colors.surfaceContainerLow, Qt.alpha(colors.primary, 0.10)) : colors.surfaceContainerLow
    borderWidth: selected ? 2 : 0
    borderColor: colors.primary

    Accessible.role: Accessible.Button
    Accessible.name: dateTimeText + " " + customerName
    Accessible.onPressAction: card.tapped()

    MouseArea {
        anchors.fill: parent
        anchors.margins: -card.padding
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: card.tapped()
    }

    component InfoText: Label {
        textFormat: Text.PlainText
        elide: Text.ElideRight
        maximumLineCount: 1
        font.pixelSize: 13
        color: AppTheme.current.colors.onSurfaceVariant
    }
    component InfoIcon: IconImage {
        sourceSize: Qt.size(16, 16)
        color: AppTheme.current.colors.onSurfaceVariant
    }

    ColumnLayout {
        id: column
        anchors.fill: parent
        spacing: 4

        RowLayout {
            Layout.fillWidth: true
            spacing: 8
            Label {
                objectName: "visitDateTime"
                text: DisplayText.bounded(card.dateTimeText)
                textFormat: Text.PlainText
                font.pixelSize: 15
                font.weight: Font.DemiBold
                color: card.colors.onSurface
            }
            CountPill {
                objectName: "visitCountPill"
                visible: card.visitCount > 1
                count: card.visitCount
            }
            InfoText {
                objectName: "visitInterventions"
                Layout.fillWidth: true
                text: DisplayText.bounded(card.interventionText)
            }
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: 6
            InfoIcon { source: "qrc:/ZelkFleet/assets/icons/nav/building.svg" }
            InfoText {
                objectName: "visitCustomer"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                text: DisplayText.bounded(card.customerName)
                color: card.colors.onSurface
            }
            InfoIcon { source: "qrc:/ZelkFleet/assets/icons/nav/person.svg" }
            InfoText {
                objectName: "visitTechnician"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                text: DisplayText.bounded(card.technicianName)
                color: card.colors.onSurface
            }
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: 6
            InfoIcon { source: "qrc:/ZelkFleet/assets/icons/nav/coffee_machine.svg" }
            InfoText {
                objectName: "visitMachines"
                Layout.fillWidth: true
                text: DisplayText.bounded(card.machinesText)
            }
        }
    }
}
