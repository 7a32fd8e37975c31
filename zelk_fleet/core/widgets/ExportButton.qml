// The header action that exports a list to a spreadsheet file: "Export..." (and Ctrl+E) while no
// export runs; while one runs, its progress and the button that cancels it, in the same place.
//   ExportButton { listExport: controller.listExport; exportEnabled: controller.rows.count > 0
//                  onClicked: controller.exportList() }
import QtQuick
import QtQuick.Controls
import ZelkFleet
import ZelkShared

Item {
    id: root

    required property ListExport listExport
    // Whether the list can be exported now (loaded, with rows); the key follows it.
    property bool exportEnabled: true
    signal clicked()

    objectName: "exportAction"
    implicitWidth: listExport.running ? progressRow.implicitWidth : button.implicitWidth
    implicitHeight: button.implicitHeight

    IconButton {
        id: button
        objectName: "exportButton"
        visible: !root.listExport.running
        enabled: root.exportEnabled
        icon.source: "qrc:/ZelkFleet/assets/icons/export.svg"
        toolTip: L10n.app.exportList + " (" + exportKey.nativeText + ")"
        onClicked: root.clicked()
    }

    Row {
        id: progressRow
        objectName: "exportProgress"
        visible: root.listExport.running
        anchors.verticalCenter: parent.verticalCenter
        spacing: 8

        Label {
            objectName: "exportProgressText"
            anchors.verticalCenter: parent.verticalCenter
            text: L10n.app.exporting
            color: AppTheme.current.colors.onSurfaceVariant
        }
        LinearProgress {
            objectName: "exportProgressBar"
            anchors.verticalCenter: parent.verticalCenter
            width: 96
            from: 0
            to: 1
            value: root.listExport.progress
            Accessible.name: L10n.app.exporting
        }
        IconButton {
            objectName: "cancelExportButton"
            anchors.verticalCenter: parent.verticalCenter
            icon.source: "qrc:/ZelkFleet/assets/icons/close.svg"
            toolTip: L10n.app.cancelExport
            enabled: !root.listExport.cancelRequested
            onClicked: root.listExport.cancel()
        }
    }

    Shortcut {
        id: exportKey
        sequence: "Ctrl+E"
        context: Qt.WindowShortcut
        enabled: root.exportEnabled && root.visible && !root.listExport.running
        onActivated: root.clicked()
    }
}
