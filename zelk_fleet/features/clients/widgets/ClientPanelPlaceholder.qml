// PLACEHOLDER for the client detail panel (ClientDetailPanel), which takes this slot with the
// same inputs and signals: the selected client (a map of its members, or null while a new
// client is being created), the form state the clients list owns, and closeRequested(),
// saveRequested(), dataChanged(). Until then it shows the panel's frame: the client's name and
// a close button.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import ZelkFleet
import ZelkShared

Card {
    id: root

    property var client: null
    property ClientFormState form: null

    signal closeRequested()
    signal saveRequested()
    signal dataChanged()

    readonly property var colors: AppTheme.current.colors

    objectName: "clientDetailPanel"

    ColumnLayout {
        anchors.fill: parent
        spacing: 12

        RowLayout {
            Layout.fillWidth: true

            Label {
                objectName: "panelClientName"
                Layout.fillWidth: true
                text: root.client ? DisplayText.bounded(root.client.name) : ""
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                font.pixelSize: 18
                font.weight: Font.Medium
                color: root.colors.onSurface
            }
            IconButton {
                objectName: "panelCloseButton"
                icon.source: "qrc:/ZelkFleet/assets/icons/close.svg"
                toolTip: L10n.shared.cancel
                onClicked: root.closeRequested()
            }
        }
        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true
        }
    }
}
