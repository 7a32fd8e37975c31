import QtQuick
import QtQuick.Templates as T
import ZelkShared

// The text field for several lines (an address): the same outline, floating label and error
// text as AppTextField. It shows at least minimumLines lines and grows with its text.
T.TextArea {
    id: control

    // What the field holds ("Address"); also its accessible name.
    property string label
    // Why the content is refused; empty when it is fine.
    property string errorText
    property int minimumLines: 2

    readonly property bool hasError: errorText.length > 0
    readonly property bool floated: activeFocus || length > 0 || preeditText.length > 0
    readonly property var colors: Theme.current.colors
    readonly property real radius: Theme.current.textFieldBorderRadius
    readonly property real labelRoom: 8
    readonly property real firstLineHeight: metrics.height
    readonly property real containerHeight: Math.max(56, Math.max(contentHeight, minimumLines * metrics.height) + 32)
    readonly property real errorRoom: hasError ? outline.errorHeight + 4 : 0

    readonly property color accentColor: hasError ? colors.error : colors.primary
    readonly property color outlineColor: !enabled ? Qt.alpha(colors.onSurface, 0.12)
        : hasError ? colors.error
        : activeFocus ? colors.primary
        : hovered ? colors.onSurface
        : colors.outline

    hoverEnabled: true
    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset,
                            placeholder.implicitWidth + leftPadding + rightPadding)
    implicitHeight: labelRoom + containerHeight + errorRoom

    leftPadding: 16
    rightPadding: 16
    topPadding: labelRoom + 16
    bottomPadding: 16 + errorRoom
    wrapMode: TextEdit.Wrap
    selectByMouse: true

    font.pixelSize: 16
    font.capitalization: Font.MixedCase
    color: enabled ? colors.onSurface : Qt.alpha(colors.onSurface, 0.38)
    selectionColor: Qt.alpha(colors.primary, 0.4)
    selectedTextColor: colors.onSurface
    placeholderTextColor: colors.onSurfaceVariant

    Accessible.name: label
    Accessible.description: errorText

    // Tab and Shift+Tab move on to the next or the previous field rather than typing a tab (a
    // text area alone would keep them, and Ctrl+Tab too); Enter types the line break.
    Keys.onTabPressed: event => control.moveFocus(true)
    Keys.onBacktabPressed: event => control.moveFocus(false)
    function moveFocus(forward) {
        const next = nextItemInFocusChain(forward)
        if (next && next !== control)
            next.forceActiveFocus(forward ? Qt.TabFocusReason : Qt.BacktabFocusReason)
    }

    FontMetrics {
        id: metrics
        font: control.font
    }

    cursorDelegate: Rectangle {
        width: 2
        color: control.accentColor
        visible: control.activeFocus && !control.readOnly && control.selectionStart === control.selectionEnd
    }

    // The hint, once the label has made room for it.
    Text {
        id: placeholder
        x: control.leftPadding
        y: control.topPadding
        width: control.width - control.leftPadding - control.rightPadding
        text: control.placeholderText
        textFormat: Text.PlainText
        font: control.font
        color: control.placeholderTextColor
        elide: Text.ElideRight
        visible: control.floated && control.length === 0 && control.preeditText.length === 0
    }

    background: FieldOutline {
        id: outline
        control: control
        labelOnFirstLine: true
    }
}
