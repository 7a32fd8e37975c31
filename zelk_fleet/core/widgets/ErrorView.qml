// A screen's own view of a failed load that is not a connection error: a red error icon, an
// optional title in the screen's wording, the error's text and a Retry button.
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.impl
import QtQuick.Layouts
import ZelkFleet

Item {
    id: root

    property string title
    property string message

    signal retry()

    implicitWidth: column.implicitWidth
    implicitHeight: column.implicitHeight

    ColumnLayout {
        id: column
        anchors.centerIn: parent
        width: Math.min(implicitWidth, root.width - 48)
        spacing: 16

        IconImage {
            objectName: "errorViewIcon"
            Layout.alignment: Qt.AlignHCenter
            sourceSize.width: 64
            sourceSize.height: 64
            source: "qrc:/ZelkFleet/assets/icons/error.svg"
            color: AppTheme.current.colors.error
        }
        Label {
            objectName: "errorViewTitle"
            Layout.fillWidth: true
            visible: root.title.length > 0
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            font.pixelSize: 20
            font.weight: Font.Medium
            textFormat: Text.PlainText
            // The theme's own colour, in whatever window the view is shown.
            color: AppTheme.current.colors.onSurface
            text: root.title
        }
        Label {
            objectName: "errorViewMessage"
            Layout.fillWidth: true
            Layout.maximumWidth: 560
            Layout.alignment: Qt.AlignHCenter
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            // The error's text may come from the server.
            textFormat: Text.PlainText
            color: AppTheme.current.colors.onSurface
            text: root.message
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
