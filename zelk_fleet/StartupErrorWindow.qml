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
    Material.background: AppTheme.current.colors.surface
    Material.foreground: AppTheme.current.colors.onSurface

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 24
        spacing: 16

        Text {
            text: L10n.app.startupFailedTitle
            font.pixelSize: 20
            font.bold: true
            color: AppTheme.current.colors.onSurface
            Layout.fillWidth: true
            wrapMode: Text.Wrap
        }
        Text {
            objectName: "startupErrorMessage"
            // The problem's details may carry a server's or the system's text.
            textFormat: Text.PlainText
            text: window.message
            color: AppTheme.current.colors.onSurfaceVariant
            font.pixelSize: 14
            Layout.fillWidth: true
            Layout.fillHeight: true
            wrapMode: Text.Wrap
        }
        FilledButton {
            objectName: "quitButton"
            text: L10n.app.quit
            Layout.alignment: Qt.AlignRight
            onClicked: Qt.quit()
        }
    }
}
