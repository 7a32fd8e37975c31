// A name edited in place, without border (a row of a list). storedText is the whole text as
// stored; what the field edits, compares and reports is always that whole text. Only while the
// field is not being edited is it drawn bounded (DisplayText.bounded), so that a huge server
// text never holds up the window; taking the focus puts the whole text in the field.
//
// An edit is reported with committed(text) on Enter when the text differs from storedText, and
// on a press outside the field inside commitArea (the page, the panel; null: anywhere in the
// window) when its trimmed text differs from storedText; that press also takes the focus away.
// Nothing else reports it: losing the focus otherwise (a header button, another window) keeps the
// text as typed, and a redraw of the list discards what was not committed: the field hidden (a
// load shows its busy indicator in place of the list, the panel closes), made again, or given a
// new storedText. The caller decides what a commit does.
import QtQuick
import QtQuick.Templates as T
import ZelkFleet
import ZelkShared

T.TextField {
    id: control

    property string storedText
    // Where a press outside the field commits it.
    property Item commitArea: null

    signal committed(string text)

    // The text last reported, until storedText follows: a click outside after Enter reports
    // nothing a second time.
    property string lastCommitted
    function commit() {
        lastCommitted = text
        committed(text)
    }

    readonly property var colors: AppTheme.current.colors

    text: DisplayText.bounded(storedText)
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

    onStoredTextChanged: {
        lastCommitted = ""
        text = activeFocus ? storedText : DisplayText.bounded(storedText)
    }
    onAccepted: if (text !== storedText) commit()
    // Hidden: the list is being drawn anew (a load), or goes away.
    onVisibleChanged: {
        if (visible)
            return
        focus = false
        lastCommitted = ""
        text = DisplayText.bounded(storedText)
    }
    onActiveFocusChanged: {
        if (activeFocus) {
            // Edited from here on: the whole text, where it was clicked.
            if (text === DisplayText.bounded(storedText) && text !== storedText) {
                const at = cursorPosition
                text = storedText
                cursorPosition = Math.min(at, length)
            }
        } else if (text === storedText) {
            text = DisplayText.bounded(storedText)
        }
    }

    PressOutsideWatcher {
        target: control
        area: control.commitArea
        active: control.activeFocus
        onPressedOutside: {
            if (control.text.trim() !== control.storedText && control.text !== control.lastCommitted)
                control.commit()
            control.focus = false
        }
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
