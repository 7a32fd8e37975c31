// The name of a referenced item (a client, a type, a location) marked by its state: as it is
// while the item is live, struck through in grey with a bin icon once it is deleted, and "--"
// when nothing is referenced.
import QtQuick
import QtQuick.Controls.impl
import QtQuick.Layouts
import ZelkFleet
import ZelkShared

RowLayout {
    id: root

    property string text
    // The state's index: 0 active, 1 deleted, 2 none.
    property int dependencyState: 0

    spacing: 4

    Text {
        objectName: "dependencyLabelText"
        Layout.fillWidth: true
        text: root.dependencyState === 2 ? "--" : DisplayText.bounded(root.text)
        textFormat: Text.PlainText
        elide: Text.ElideRight
        font.pixelSize: 14
        font.italic: root.dependencyState === 2
        font.strikeout: root.dependencyState === 1
        // The greys of a deleted and of a missing reference, in shades that read on either page.
        color: root.dependencyState === 0 ? AppTheme.current.colors.onSurface
             : root.dependencyState === 1 ? (AppTheme.dark ? "#9E9E9E" : "#616161")
             : (AppTheme.dark ? "#BDBDBD" : "#757575")
    }
    IconImage {
        objectName: "dependencyLabelDeletedIcon"
        visible: root.dependencyState === 1
        source: "qrc:/ZelkFleet/assets/icons/delete_outline.svg"
        sourceSize: Qt.size(16, 16)
        color: "#BDBDBD"
    }
}
