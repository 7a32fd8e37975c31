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
        Label {
            text: "Zelk Fleet"
            font.pixelSize: 32
            font.bold: true
            Layout.alignment: Qt.AlignHCenter
        }
        Label {
            text: L10n.app.appTagline
            font.pixelSize: 16
            opacity: 0.7
            Layout.alignment: Qt.AlignHCenter
        }
        BusyIndicator {
            running: true
            Layout.alignment: Qt.AlignHCenter
            Layout.topMargin: 16
        }
    }
}
