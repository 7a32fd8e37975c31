// A name edited in place, without border (a row of a list): it shows storedText and reports an
// edit with committed(text) when Enter is pressed, or when the field loses the focus (a click
// outside) with a trimmed text that differs from storedText. A text left as shown is never
// reported (storedText may be only the beginning of a long server text). The caller decides
// what a commit does; the field is refilled whenever storedText changes.
import QtQuick
import QtQuick.Templates as T
import ZelkFleet

T.TextField {
    id: control

    property string storedText

    signal committed(string text)

    readonly property var colors: AppTheme.current.colors

    text: storedText
    hoverEnabled: true
    selectByMouse: true
    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset,
                            contentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset,
                             contentHeight + topPadding + bottomPadding)
    leftPadding: 8
    rightPadding: 8
    topPadding: 6
    bottomPadding: 6
    verticalAlignment: TextInput.AlignVCenter

    font.pixelSize: 15
    // The editor draws the text only while it is edited; otherwise shownText does (below).
    color: activeFocus ? colors.onSurface : "transparent"
    selectionColor: Qt.alpha(colors.primary, 0.4)
    selectedTextColor: colors.onSurface

    onStoredTextChanged: text = storedText
    onAccepted: if (text !== storedText) committed(text)
    onActiveFocusChanged: {
        if (!activeFocus && text.trim() !== storedText)
            committed(text)
    }

    // Not being edited, the text reads from its start, cut with an ellipsis when too long (the
    // editor alone would show the end of a long text, where its cursor was left).
    Text {
        objectName: "inlineEditShownText"
        x: control.leftPadding
        width: control.width - control.leftPadding - control.rightPadding
        height: control.height
        visible: !control.activeFocus
        text: control.text
        textFormat: Text.PlainText
        elide: Text.ElideRight
        maximumLineCount: 1
        verticalAlignment: Text.AlignVCenter
        font: control.font
        color: control.colors.onSurface
    }

    // No border: a faint veil on hover and a line under the text while it is edited.
    background: Rectangle {
        implicitWidth: 120
        implicitHeight: 36
        radius: 4
        color: control.hovered && !control.activeFocus ? Qt.alpha(control.colors.onSurface, 0.06) : "transparent"

        Rectangle {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            height: 2
            visible: control.activeFocus
            color: control.colors.primary
        }
    }
}
