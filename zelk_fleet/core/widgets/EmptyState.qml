// What a list shows when it has nothing to show: an optional icon above a short text, both
// centred in the space the list gives. The text stays on one line when it fits, and otherwise
// wraps between words (never inside one) within maximumTextWidth.
//
//     EmptyState {
//         Layout.fillWidth: true
//         Layout.fillHeight: true
//         visible: list.count === 0
//         iconSource: "qrc:/ZelkFleet/assets/icons/business_outline.svg"
//         text: L10n.app.noClients
//     }
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.impl
import ZelkFleet

Item {
    id: root

    property string text
    // No icon when unset.
    property url iconSource
    property int iconSize: 64
    property color iconColor: AppTheme.current.colors.onSurfaceVariant
    property int pixelSize: 16
    // The widest the text grows to before it wraps; never wider than the space given, less a
    // margin on each side.
    property real maximumTextWidth: 480
    property real sideMargin: 16
    // The text's objectName, for the screens' tests.
    property string textObjectName: "emptyStateText"

    implicitWidth: Math.max(icon.visible ? icon.implicitWidth : 0, label.implicitWidth) + 2 * sideMargin
    implicitHeight: column.implicitHeight

    Column {
        id: column
        anchors.centerIn: parent
        width: label.width
        spacing: 12

        IconImage {
            id: icon
            objectName: "emptyStateIcon"
            anchors.horizontalCenter: parent.horizontalCenter
            visible: root.iconSource.toString() !== ""
            source: root.iconSource
            sourceSize: Qt.size(root.iconSize, root.iconSize)
            color: root.iconColor
        }
        Label {
            id: label
            objectName: root.textObjectName
            // The text's own width (rounded up, so that it does not wrap at its own end), within
            // the widest allowed.
            width: Math.max(0, Math.min(Math.ceil(implicitWidth), root.maximumTextWidth,
                                        root.width - 2 * root.sideMargin))
            text: root.text
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            font.pixelSize: root.pixelSize
            color: AppTheme.current.colors.onSurfaceVariant
        }
    }
}
