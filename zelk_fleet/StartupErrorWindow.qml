import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import ZelkFleet

// Shown instead of the app when start-up could not complete: it names the problem.
ApplicationWindow {
    id: window
    objectName: "startupErrorWindow"
    required property string message

    title: "Zelk Fleet"
    width: 560
    height: 260
    visible: true
    Material.theme: AppTheme.dark ? Material.Dark : Material.Light
    Material.primary: AppTheme.current.colors.primary
    Material.accent: AppTheme.current.colors.primary

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 24
        spacing: 16

        Label {
            text: L10n.app.startupFailedTitle
            font.pixelSize: 20
            font.bold: true
            Layout.fillWidth: true
            wrapMode: Text.Wrap
        }
        Label {
            objectName: "startupErrorMessage"
            text: window.message
            Layout.fillWidth: true
            Layout.fillHeight: true
            wrapMode: Text.Wrap
        }
        Button {
            text: L10n.app.quit
            highlighted: true
            Layout.alignment: Qt.AlignRight
            onClicked: Qt.quit()
        }
    }
}
