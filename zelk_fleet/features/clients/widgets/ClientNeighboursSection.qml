// The selected client's neighbours at the top of its panel: its machine count and its last
// visits, each a link (to the machines list narrowed to the client, to the visit history narrowed
// to it), with "All visits". While a part loads it shows "…", when it failed a quiet text; the
// rest of the panel works meanwhile. Without links (a page outside the workspace) the same texts
// are shown plainly.
//
// Inputs: neighbours (ClientNeighbours), linksEnabled. Signals: machinesRequested(),
// visitsRequested().
//
// A Column, not a layout: its height follows the visit lines as they come.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import ZelkFleet
import ZelkShared

Column {
    id: root

    visible: neighbours !== null

    // Null (a host without them) shows nothing.
    property ClientNeighbours neighbours: null
    property bool linksEnabled: true

    signal machinesRequested()
    signal visitsRequested()

    readonly property var colors: AppTheme.current.colors
    readonly property bool machinesLink: linksEnabled && neighbours !== null
        && neighbours.machinesStatus === ClientNeighbours.Loaded && neighbours.machineCount > 0
    readonly property string machinesText: neighbours ? neighbours.machinesText : ""
    readonly property string visitsText: neighbours ? neighbours.visitsText : ""
    // One line: as high as a link.
    readonly property real rowHeight: 40

    spacing: 0

    RowLayout {
        width: root.width
        height: root.rowHeight
        spacing: 8

        TextButton {
            objectName: "clientMachinesLink"
            visible: root.machinesLink
            Layout.maximumWidth: root.width / 2
            icon.source: "qrc:/ZelkFleet/assets/icons/nav/coffee_machine.svg"
            text: root.machinesText
            onClicked: root.machinesRequested()
        }
        Label {
            objectName: "clientMachinesText"
            visible: !root.machinesLink
            Layout.leftMargin: 12
            Layout.fillHeight: true
            verticalAlignment: Text.AlignVCenter
            text: root.machinesText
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
        x: 12
        width: root.width - 12
        topPadding: 4
        text: L10n.app.lastVisits
        elide: Text.ElideRight
        font.pixelSize: 12
        font.weight: Font.Medium
        color: root.colors.onSurfaceVariant
    }

    Repeater {
        model: root.neighbours ? root.neighbours.recentVisits : null

        delegate: Item {
            id: visitRow
            required property int index
            required property string summary

            width: root.width
            height: root.rowHeight

            TextButton {
                objectName: "recentVisit_" + visitRow.index
                visible: root.linksEnabled
                width: Math.min(implicitWidth, parent.width)
                height: parent.height
                text: visitRow.summary
                onClicked: root.visitsRequested()
            }
            Label {
                objectName: "recentVisitText_" + visitRow.index
                visible: !root.linksEnabled
                x: 12
                width: parent.width - 12
                height: parent.height
                verticalAlignment: Text.AlignVCenter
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
        x: 12
        width: root.width - 12
        height: root.rowHeight
        verticalAlignment: Text.AlignVCenter
        text: root.visitsText
        textFormat: Text.PlainText
        elide: Text.ElideRight
        color: root.colors.onSurfaceVariant
    }

    Item {
        width: root.width
        height: 9

        Rectangle {
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width
            height: 1
            color: root.colors.outlineVariant
        }
    }
}
