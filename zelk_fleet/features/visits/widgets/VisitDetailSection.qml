// A section of a visit's details: a rounded card with an icon, a bold title, a divider, then
// its rows (this item's children, laid out in a column).
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.impl
import QtQuick.Layouts
import ZelkFleet
import ZelkShared

Card {
    id: root

    property string title
    property url iconSource
    default property alias rows: rowColumn.data

    readonly property var colors: AppTheme.current.colors

    color: colors.surfaceContainerLowest
    elevation: 1
    contentWidth: column.implicitWidth
    contentHeight: column.implicitHeight

    ColumnLayout {
        id: column
        anchors.fill: parent
        spacing: 8

        RowLayout {
            spacing: 8
            IconImage {
                source: root.iconSource
                sourceSize: Qt.size(20, 20)
                color: root.colors.primary
            }
            Label {
                objectName: "sectionTitle"
                Layout.fillWidth: true
                text: root.title
                textFormat: Text.PlainText
                font.pixelSize: 15
                font.weight: Font.Bold
                color: root.colors.onSurface
            }
        }
        Rectangle {
            Layout.fillWidth: true
            implicitHeight: 1
            color: root.colors.outlineVariant
        }
        ColumnLayout {
            id: rowColumn
            Layout.fillWidth: true
            spacing: 6
        }
    }
}
