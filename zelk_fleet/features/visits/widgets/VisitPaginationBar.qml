// The pages of the visit history: first and previous (from page 2 on), "Page n of m", next and
// last (while there is a next page). Page Up and Page Down turn the page.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import ZelkFleet
import ZelkShared

Item {
    id: root

    required property VisitsListController controller
    // The keys' names for the tooltips.
    property string previousKey
    property string nextKey

    implicitHeight: row.implicitHeight + 8

    Rectangle {
        anchors.top: parent.top
        width: parent.width
        height: 1
        color: AppTheme.current.colors.outlineVariant
    }

    RowLayout {
        id: row
        anchors.centerIn: parent
        spacing: 4

        IconButton {
            objectName: "firstPageButton"
            icon.source: "qrc:/ZelkFleet/assets/icons/first_page.svg"
            toolTip: L10n.app.firstPage
            enabled: root.controller.currentPage > 1
            onClicked: root.controller.firstPage()
        }
        IconButton {
            objectName: "previousPageButton"
            icon.source: "qrc:/ZelkFleet/assets/icons/chevron_left.svg"
            toolTip: L10n.app.previousPage + " (" + root.previousKey + ")"
            enabled: root.controller.currentPage > 1
            onClicked: root.controller.previousPage()
        }
        Label {
            objectName: "pageText"
            Layout.leftMargin: 8
            Layout.rightMargin: 8
            text: root.controller.pageText
            font.pixelSize: 14
            color: AppTheme.current.colors.onSurface
        }
        IconButton {
            objectName: "nextPageButton"
            icon.source: "qrc:/ZelkFleet/assets/icons/chevron_right.svg"
            toolTip: L10n.app.nextPage + " (" + root.nextKey + ")"
            enabled: root.controller.currentPage < root.controller.pageCount
            onClicked: root.controller.nextPage()
        }
        IconButton {
            objectName: "lastPageButton"
            icon.source: "qrc:/ZelkFleet/assets/icons/last_page.svg"
            toolTip: L10n.app.lastPage
            enabled: root.controller.currentPage < root.controller.pageCount
            onClicked: root.controller.lastPage()
        }
    }
}
