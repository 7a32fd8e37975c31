// The report actions of a report: "Preview" (filled, an eye icon that becomes a small spinner
// while an action runs) and "Save as..." (outlined, a download icon), centred side by side and
// wrapping when narrow, both disabled while an action runs; or, without a report, the grey
// text saying there is none.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import ZelkFleet
import ZelkShared

Item {
    id: root

    property bool hasReport: false
    property bool busy: false

    signal previewRequested()
    signal saveRequested()

    Layout.fillWidth: true
    implicitHeight: hasReport ? buttons.implicitHeight : noReport.implicitHeight

    Flow {
        id: buttons
        objectName: "reportButtons"
        visible: root.hasReport
        anchors.horizontalCenter: parent.horizontalCenter
        width: Math.min(parent.width, previewButton.implicitWidth + saveButton.implicitWidth + spacing)
        spacing: 12

        FilledButton {
            id: previewButton
            objectName: "previewReportButton"
            text: L10n.app.preview
            icon.source: "qrc:/ZelkFleet/assets/icons/visibility.svg"
            iconBusy: root.busy
            enabled: !root.busy
            onClicked: root.previewRequested()
        }
        OutlinedButton {
            id: saveButton
            objectName: "saveReportButton"
            text: L10n.app.saveAs
            icon.source: "qrc:/ZelkFleet/assets/icons/download.svg"
            enabled: !root.busy
            onClicked: root.saveRequested()
        }
    }

    Label {
        id: noReport
        objectName: "noReportText"
        visible: !root.hasReport
        width: parent.width
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        text: L10n.app.noPdfReport
        font.pixelSize: 13
        color: AppTheme.current.colors.onSurfaceVariant
    }
}
