// A dense search field: a search icon, a hint while empty, and an optional suffix text at the
// end (the number of results). Ctrl+F is bound by the screen, which calls forceActiveFocus().
// Down moves into the list below it (list, a KeyboardListView), onto its current row.
import QtQuick
import QtQuick.Controls.impl
import QtQuick.Templates as T
import ZelkFleet
import ZelkShared

T.TextField {
    id: control

    // Shown at the end of the field, after the text ("12").
    property string suffix
    // The list the field searches; Down goes to it.
    property Item list: null

    readonly property var colors: AppTheme.current.colors

    hoverEnabled: true
    implicitWidth: 240
    implicitHeight: 40
    leftPadding: 40
    rightPadding: 12 + (suffixLabel.visible ? suffixLabel.implicitWidth + 8 : 0)
    verticalAlignment: TextInput.AlignVCenter
    selectByMouse: true

    font.pixelSize: 14
    color: colors.onSurface
    selectionColor: Qt.rgba(colors.primary.r, colors.primary.g, colors.primary.b, 0.4)
    selectedTextColor: colors.onSurface
    placeholderTextColor: colors.onSurfaceVariant

    Accessible.name: placeholderText

    Keys.onDownPressed: event => {
        if (control.list && control.list.count > 0)
            control.list.enter()
        else
            event.accepted = false
    }

    Text {
        objectName: "searchFieldPlaceholder"
        x: control.leftPadding
        width: control.width - control.leftPadding - control.rightPadding
        height: control.height
        verticalAlignment: Text.AlignVCenter
        visible: control.length === 0 && control.preeditText.length === 0
        text: control.placeholderText
        font: control.font
        color: control.placeholderTextColor
        elide: Text.ElideRight
    }

    background: Rectangle {
        radius: 8
        color: control.colors.surfaceContainerHighest
        border.width: control.activeFocus ? 2 : 1
        border.color: control.activeFocus ? control.colors.primary
                    : control.hovered ? control.colors.onSurface : control.colors.outlineVariant

        IconImage {
            anchors.left: parent.left
            anchors.leftMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            source: "qrc:/ZelkFleet/assets/icons/search.svg"
            sourceSize: Qt.size(20, 20)
            color: control.colors.onSurfaceVariant
        }
        Text {
            id: suffixLabel
            objectName: "searchFieldSuffix"
            anchors.right: parent.right
            anchors.rightMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            visible: control.suffix.length > 0
            text: control.suffix
            font.pixelSize: 13
            color: control.colors.onSurfaceVariant
        }
    }
}
