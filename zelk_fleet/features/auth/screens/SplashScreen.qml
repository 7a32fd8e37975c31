import QtQuick
import QtQuick.Controls
import QtQuick.Controls.impl
import QtQuick.Layouts
import ZelkFleet

// Route "/": decides between activation and workspace after a short pause.
Page {
    objectName: "splashScreen"

    SplashController {}

    ColumnLayout {
        anchors.centerIn: parent
        spacing: 16

        IconImage {
            source: "qrc:/ZelkFleet/assets/icons/nav/coffee_cup.svg"
            sourceSize: Qt.size(96, 96)
            color: AppTheme.current.colors.primary
            Layout.alignment: Qt.AlignHCenter
        }
        Text {
            text: "Zelk Fleet"
            font.pixelSize: 32
            font.bold: true
            color: AppTheme.current.colors.onSurface
            Layout.alignment: Qt.AlignHCenter
        }
        Text {
            text: L10n.app.appTagline
            font.pixelSize: 16
            color: AppTheme.current.colors.onSurfaceVariant
            Layout.alignment: Qt.AlignHCenter
        }
        BusyIndicator {
            running: true
            Layout.alignment: Qt.AlignHCenter
            Layout.topMargin: 16
        }
    }
}
