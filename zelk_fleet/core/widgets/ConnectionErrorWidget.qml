// The panel shown in place of a screen's body when loading its data failed for want of a
// connection: a large grey icon, a title, a message and a Retry button.
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.impl
import QtQuick.Layouts
import ZelkFleet

Item {
    id: root

    // The kind of connection error: no network of the device's own, or the server unavailable.
    property bool noNetwork: false

    signal retry()

    implicitWidth: column.implicitWidth
    implicitHeight: column.implicitHeight

    ColumnLayout {
        id: column
        anchors.centerIn: parent
        width: Math.min(implicitWidth, root.width - 48)
        spacing: 16

        IconImage {
            objectName: "connectionErrorIcon"
            Layout.alignment: Qt.AlignHCenter
            sourceSize.width: 96
            sourceSize.height: 96
            source: root.noNetwork ? "qrc:/ZelkFleet/assets/icons/wifi_off.svg" : "qrc:/ZelkFleet/assets/icons/cloud_off.svg"
            color: "#9E9E9E"
        }
        Label {
            objectName: "connectionErrorTitle"
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            font.pixelSize: 22
            font.weight: Font.Medium
            text: root.noNetwork ? L10n.app.noNetworkTitle : L10n.app.serverUnavailableTitle
        }
        Label {
            objectName: "connectionErrorMessage"
            Layout.fillWidth: true
            Layout.maximumWidth: 480
            Layout.alignment: Qt.AlignHCenter
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            opacity: 0.75
            text: root.noNetwork ? L10n.app.noNetworkMessage : L10n.app.serverUnavailableMessage
        }
        FilledButton {
            objectName: "retryButton"
            Layout.alignment: Qt.AlignHCenter
            Layout.topMargin: 8
            icon.source: "qrc:/ZelkFleet/assets/icons/refresh.svg"
            text: L10n.shared.retry
            onClicked: root.retry()
        }
    }
}
