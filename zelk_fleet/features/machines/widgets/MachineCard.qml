// One machine of the machines list: a blue coffee-machine icon; the title (type name and
// serial number) and under it the client and location in grey; at the end its completion badges,
// then the red delete button. The badges carry their short texts when these fit beside a title of
// 140 pixels at least; else their counts, at most 200 wide. The selected machine's card is drawn in
// the primary container with a 2-pixel primary outline.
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
    required property string serialNumber
    required property string title
    required property string subtitle
    required property var criticalEntries
    required property var frictionEntries
    required property var comfortEntries
    required property string criticalLabel
    required property string frictionLabel
    required property string comfortLabel
    required property bool selected
    // The delete button takes clicks (not while a change of several machines runs).
    property bool deleteEnabled: true

    readonly property var colors: AppTheme.current.colors
    readonly property bool dark: AppTheme.dark

    signal tapped()
    // Ctrl+click and Shift+click: picking several machines.
    signal toggleTapped()
    signal rangeTapped()
    signal deleteRequested()

    objectName: "machineCard_" + serialNumber
    padding: 12
    radius: selected ? 8 : Theme.current.cardRadius
    // The content is the row below (the mouse area under it has no size of its own).
    contentWidth: row.implicitWidth
    contentHeight: row.implicitHeight
    color: selected ? colors.primaryContainer : colors.surfaceContainerLow
    borderWidth: selected ? 2 : 0
    borderColor: colors.primary

    Accessible.role: Accessible.Button
    Accessible.name: title
    Accessible.onPressAction: card.tapped()

    // Under the content, so that the delete button keeps its own clicks.
    MouseArea {
        objectName: "machineCardArea"
        anchors.fill: parent
        anchors.margins: -card.padding
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: mouse => {
            if (mouse.modifiers & Qt.ControlModifier)
                card.toggleTapped()
            else if (mouse.modifiers & Qt.ShiftModifier)
                card.rangeTapped()
            else
                card.tapped()
        }
    }

    RowLayout {
        id: row
        anchors.fill: parent
        spacing: 12

        IconImage {
            id: machineIcon
            Layout.alignment: Qt.AlignVCenter
            source: "qrc:/ZelkFleet/assets/icons/nav/coffee_machine.svg"
            sourceSize: Qt.size(28, 28)
            // Blue 700 on the light surfaces, blue 300 on the dark ones.
            color: card.dark ? "#64B5F6" : "#1976D2"
        }

        ColumnLayout {
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignVCenter
            spacing: 2

            Label {
                objectName: "machineTitle"
                Layout.fillWidth: true
                text: DisplayText.bounded(card.title)
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                font.pixelSize: 16
                font.weight: Font.Medium
                color: card.selected ? card.colors.onPrimaryContainer : card.colors.onSurface
            }
            Label {
                objectName: "machineSubtitle"
                Layout.fillWidth: true
                visible: card.subtitle.length > 0
                text: DisplayText.bounded(card.subtitle)
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                font.pixelSize: 13
                // Grey: grey 700 on the light surfaces (grey 600 reads under 4.5:1 on the tinted
                // cards), grey 400 on the dark ones.
                color: card.dark ? "#BDBDBD" : "#616161"
            }
        }

        Item {
            id: badgeBox
            // What the row leaves the badges beside a title of 140 pixels.
            readonly property real room: row.width - machineIcon.width - deleteButton.width - 3 * row.spacing - 140
            Layout.alignment: Qt.AlignVCenter
            Layout.maximumWidth: badges.compact ? 200 : badges.implicitWidth
            Layout.preferredWidth: Math.min(Layout.maximumWidth, badges.implicitWidth)
            implicitHeight: badges.implicitHeight
            // Not badges.visible: a child is never visible in an invisible parent.
            visible: badges.criticalCount + badges.frictionCount + badges.comfortCount > 0
            clip: true

            MachineCompletionBadges {
                id: badges
                objectName: "machineBadges"
                anchors.verticalCenter: parent.verticalCenter
                criticalEntries: card.criticalEntries
                frictionEntries: card.frictionEntries
                comfortEntries: card.comfortEntries
                criticalLabel: card.criticalLabel
                frictionLabel: card.frictionLabel
                comfortLabel: card.comfortLabel
                compact: labelledWidth > badgeBox.room
            }
        }

        IconButton {
            id: deleteButton
            objectName: "deleteMachineButton"
            // No Tab stop of its own: the list is one; Delete on the row does the same.
            focusPolicy: Qt.NoFocus
            Layout.alignment: Qt.AlignVCenter
            icon.source: "qrc:/ZelkFleet/assets/icons/delete_outline.svg"
            // The dark scheme's error colour is its primary's pink: a red of its own there.
            icon.color: !enabled ? Qt.alpha(card.colors.onSurface, 0.38) : card.dark ? "#FF8A80" : card.colors.error
            toolTip: L10n.app.deleteAction
            enabled: card.deleteEnabled
            onClicked: card.deleteRequested()
        }
    }
}
