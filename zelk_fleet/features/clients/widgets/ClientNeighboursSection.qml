// The selected client's neighbours at the top of its panel: its machine count and its last
// visits, each a link (to the machines list narrowed to the client, to the visit history narrowed
// to it), with "All visits". While a part loads it shows "…", when it failed a quiet text; the
// rest of the panel works meanwhile. Without links (a page outside the workspace) the same texts
// are shown plainly.
//
// Inputs: neighbours (ClientNeighbours), linksEnabled. Signals: machinesRequested(),
// visitsRequested().
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import ZelkFleet
import ZelkShared

ColumnLayout {
    id: root

    required property ClientNeighbours neighbours
    property bool linksEnabled: true

    signal machinesRequested()
    signal visitsRequested()

    readonly property var colors: AppTheme.current.colors
    readonly property bool machinesLink: linksEnabled
        && neighbours.machinesStatus === ClientNeighbours.Loaded && neighbours.machineCount > 0

    spacing: 0

    RowLayout {
        Layout.fillWidth: true
        spacing: 8

        TextButton {
            objectName: "clientMachinesLink"
            visible: root.machinesLink
            Layout.maximumWidth: root.width / 2
            icon.source: "qrc:/ZelkFleet/assets/icons/nav/coffee_machine.svg"
            text: root.neighbours.machinesText
            onClicked: root.machinesRequested()
        }
        Label {
            objectName: "clientMachinesText"
            visible: !root.machinesLink
            Layout.leftMargin: 12
            Layout.minimumHeight: 40
            verticalAlignment: Text.AlignVCenter
            text: root.neighbours.machinesText
            textFormat: Text.PlainText
            elide: Text.ElideRight
            color: root.colors.onSurfaceVariant
        }
        Item {
            Layout.fillWidth: true
        }
        TextButton {
            objectName: "clientAllVisitsLink"
            visible: root.linksEnabled
            icon.source: "qrc:/ZelkFleet/assets/icons/nav/history.svg"
            text: L10n.app.allVisits
            onClicked: root.visitsRequested()
        }
    }

    Label {
        objectName: "lastVisitsTitle"
        Layout.leftMargin: 12
        Layout.topMargin: 4
        text: L10n.app.lastVisits
        font.pixelSize: 12
        font.weight: Font.Medium
        color: root.colors.onSurfaceVariant
    }

    Repeater {
        model: root.neighbours.recentVisits

        delegate: Item {
            id: visitRow
            required property int index
            required property string summary

            Layout.fillWidth: true
            implicitHeight: root.linksEnabled ? visitLink.implicitHeight : visitText.implicitHeight + 8

            TextButton {
                id: visitLink
                objectName: "recentVisit_" + visitRow.index
                visible: root.linksEnabled
                width: Math.min(implicitWidth, parent.width)
                text: visitRow.summary
                onClicked: root.visitsRequested()
            }
            Label {
                id: visitText
                objectName: "recentVisitText_" + visitRow.index
                visible: !root.linksEnabled
                x: 12
                y: 4
                width: parent.width - 12
                text: visitRow.summary
                textFormat: Text.PlainText
                elide: Text.ElideRight
                color: root.colors.onSurface
            }
        }
    }

    Label {
        objectName: "clientVisitsText"
        visible: text !== ""
        Layout.fillWidth: true
        Layout.leftMargin: 12
        Layout.topMargin: 4
        Layout.bottomMargin: 4
        text: root.neighbours.visitsText
        textFormat: Text.PlainText
        elide: Text.ElideRight
        color: root.colors.onSurfaceVariant
    }
}
