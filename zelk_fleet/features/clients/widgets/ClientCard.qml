// One client of the clients list: a blue business icon; the name; under it the contact line
// (e-mail and phone, when the client has one of them); the counts of its own site locations
// and signatories; at the end its completion badges (their short texts when these fit beside a
// name of 140 pixels at least, else their counts) and the red delete button. The selected
// client's card is drawn in the primary container with a 2-pixel primary outline.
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
    required property string customerId
    required property string name
    required property string contactLine
    required property int locationCount
    required property int signatoryCount
    required property int frictionCount
    required property string frictionToolTip
    required property int comfortCount
    required property string comfortToolTip
    required property string frictionLabel
    required property string comfortLabel
    required property bool selected

    readonly property var colors: AppTheme.current.colors
    readonly property bool dark: AppTheme.dark

    signal tapped()
    signal deleteRequested()

    objectName: "clientCard_" + customerId
    padding: 12
    // The content is the row below (the mouse area under it has no size of its own).
    contentWidth: row.implicitWidth
    contentHeight: row.implicitHeight
    color: selected ? colors.primaryContainer : colors.surfaceContainerLow
    borderWidth: selected ? 2 : 0
    borderColor: colors.primary

    Accessible.role: Accessible.Button
    Accessible.name: name
    Accessible.onPressAction: card.tapped()

    // Under the content, so that the delete button keeps its own clicks.
    MouseArea {
        objectName: "clientCardArea"
        anchors.fill: parent
        anchors.margins: -card.padding
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: card.tapped()
    }

    RowLayout {
        id: row
        anchors.fill: parent
        spacing: 12

        IconImage {
            id: clientIcon
            Layout.alignment: Qt.AlignVCenter
            source: "qrc:/ZelkFleet/assets/icons/nav/building.svg"
            sourceSize: Qt.size(28, 28)
            // Blue 700 on the light surfaces, blue 300 on the dark ones.
            color: card.dark ? "#64B5F6" : "#1976D2"
        }

        ColumnLayout {
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignVCenter
            spacing: 2

            Label {
                objectName: "clientName"
                Layout.fillWidth: true
                text: DisplayText.bounded(card.name)
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                font.pixelSize: 16
                font.weight: Font.Medium
                color: card.selected ? card.colors.onPrimaryContainer : card.colors.onSurface
            }
            Label {
                objectName: "clientContactLine"
                Layout.fillWidth: true
                visible: card.contactLine.length > 0
                text: DisplayText.bounded(card.contactLine)
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                font.pixelSize: 13
                color: card.colors.onSurfaceVariant
            }
            RowLayout {
                spacing: 4

                IconImage {
                    source: "qrc:/ZelkFleet/assets/icons/nav/location.svg"
                    sourceSize: Qt.size(16, 16)
                    color: card.colors.onSurfaceVariant
                }
                Label {
                    objectName: "locationCount"
                    text: card.locationCount
                    font.pixelSize: 13
                    color: card.colors.onSurfaceVariant
                }
                IconImage {
                    Layout.leftMargin: 12
                    source: "qrc:/ZelkFleet/assets/icons/nav/person.svg"
                    sourceSize: Qt.size(16, 16)
                    color: card.colors.onSurfaceVariant
                }
                Label {
                    objectName: "signatoryCount"
                    text: card.signatoryCount
                    font.pixelSize: 13
                    color: card.colors.onSurfaceVariant
                }
            }
        }

        ClientCompletionBadges {
            objectName: "clientBadges"
            Layout.alignment: Qt.AlignVCenter
            frictionCount: card.frictionCount
            frictionToolTip: card.frictionToolTip
            comfortCount: card.comfortCount
            comfortToolTip: card.comfortToolTip
            frictionLabel: card.frictionLabel
            comfortLabel: card.comfortLabel
            // What the row leaves the badges beside a name of 140 pixels.
            compact: labelledWidth > row.width - clientIcon.width - deleteButton.width - 3 * row.spacing - 140
        }

        IconButton {
            id: deleteButton
            objectName: "deleteClientButton"
            // No Tab stop of its own: the list is one; Delete on the row does the same.
            focusPolicy: Qt.NoFocus
            Layout.alignment: Qt.AlignVCenter
            icon.source: "qrc:/ZelkFleet/assets/icons/delete_outline.svg"
            // The dark scheme's error colour is its primary's pink: a red of its own there.
            icon.color: card.dark ? "#FF8A80" : card.colors.error
            toolTip: L10n.app.deleteAction
            onClicked: card.deleteRequested()
        }
    }
}
