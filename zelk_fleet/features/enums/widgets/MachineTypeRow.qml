// One machine type of the list: a category icon, the name and the red delete button. A tap
// anywhere but on the delete button selects the type (or clears the selection when it is the
// selected one). The selected row is drawn in the primary container with a 2-pixel primary
// outline.
//
// The name comes from the server: plain text, bounded, on one elided line.
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.impl
import QtQuick.Layouts
import ZelkFleet
import ZelkShared

Card {
    id: row

    required property int index
    required property string name
    property bool selected: false

    readonly property var colors: AppTheme.current.colors
    readonly property bool dark: AppTheme.dark

    signal tapped()
    signal deleteRequested()

    objectName: "machineTypeRow_" + index
    topPadding: 4
    bottomPadding: 4
    leftPadding: 16
    rightPadding: 8
    elevation: 0
    contentWidth: content.implicitWidth
    contentHeight: content.implicitHeight
    color: selected ? colors.primaryContainer : colors.surfaceContainerLow
    borderWidth: selected ? 2 : 0
    borderColor: colors.primary

    Accessible.role: Accessible.Button
    Accessible.name: name
    Accessible.onPressAction: row.tapped()

    // Under the content, so that the delete button keeps its own clicks.
    MouseArea {
        objectName: "machineTypeRowArea"
        anchors.fill: parent
        anchors.leftMargin: -row.leftPadding
        anchors.rightMargin: -row.rightPadding
        anchors.topMargin: -row.topPadding
        anchors.bottomMargin: -row.bottomPadding
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: row.tapped()
    }

    RowLayout {
        id: content
        anchors.fill: parent
        spacing: 12

        IconImage {
            objectName: "machineTypeIcon"
            Layout.alignment: Qt.AlignVCenter
            source: "qrc:/ZelkFleet/assets/icons/nav/category.svg"
            sourceSize: Qt.size(24, 24)
            color: row.selected ? row.colors.onPrimaryContainer : row.colors.primary
        }
        Label {
            objectName: "machineTypeName"
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignVCenter
            text: DisplayText.bounded(row.name)
            textFormat: Text.PlainText
            elide: Text.ElideRight
            maximumLineCount: 1
            font.pixelSize: 16
            color: row.selected ? row.colors.onPrimaryContainer : row.colors.onSurface
        }
        IconButton {
            objectName: "deleteMachineTypeButton"
            // No Tab stop of its own: the list is one; Delete on the row does the same.
            focusPolicy: Qt.NoFocus
            Layout.alignment: Qt.AlignVCenter
            icon.source: "qrc:/ZelkFleet/assets/icons/delete_outline.svg"
            // The dark scheme's error colour is its primary's pink: a red of its own there.
            icon.color: row.dark ? "#FF8A80" : row.colors.error
            toolTip: L10n.app.deleteAction
            onClicked: row.deleteRequested()
        }
    }
}
