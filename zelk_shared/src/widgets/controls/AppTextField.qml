import QtQuick
import QtQuick.Templates as T
import ZelkShared

// A filled text field with a rounded outline. Its label sits inside the field while the
// field is empty and unfocused, and floats onto the top border (which opens for it) when the
// field has the focus or content. An error text turns the outline and the label to the error
// colour and is shown below the field; otherwise a supporting text may stand there.
T.TextField {
    id: control

    // What the field holds ("Name", "E-mail"); also its accessible name.
    property string label
    // Why the content is refused; empty when it is fine.
    property string errorText
    // A lower container, for fields in rows and lists.
    property bool dense: false
    // A note below the field (what will fill it, what it is for); an error text takes its place.
    // Unlike the hint, it shows whatever the field holds, and stays readable while the field is
    // disabled, where it often says why.
    property string supportingText

    readonly property bool hasError: errorText.length > 0
    readonly property bool floated: activeFocus || length > 0 || preeditText.length > 0
    readonly property var colors: Theme.current.colors
    readonly property real radius: Theme.current.textFieldBorderRadius
    // The container, below the room the floated label takes above its border.
    readonly property real labelRoom: 8
    readonly property real containerHeight: dense ? 48 : 56
    readonly property bool hasSupportingText: supportingText.length > 0 && !hasError
    // The room below the container: for the error text, else for the supporting text.
    readonly property real belowRoom: hasError ? outline.errorHeight + 4
                                    : hasSupportingText ? supporting.implicitHeight + 4 : 0

    readonly property color accentColor: hasError ? colors.error : colors.primary
    readonly property color outlineColor: !enabled ? Qt.alpha(colors.onSurface, 0.12)
        : hasError ? colors.error
        : activeFocus ? colors.primary
        : hovered ? colors.onSurface
        : colors.outline

    // The state layers answer the pointer on every desktop, whatever the platform's habit.
    hoverEnabled: true
    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset,
                            placeholder.implicitWidth + leftPadding + rightPadding)
    implicitHeight: labelRoom + containerHeight + belowRoom

    leftPadding: 16
    rightPadding: 16
    topPadding: labelRoom + (dense ? 12 : 16)
    bottomPadding: (dense ? 12 : 16) + belowRoom
    verticalAlignment: TextInput.AlignVCenter

    font.pixelSize: 16
    font.capitalization: Font.MixedCase
    color: enabled ? colors.onSurface : Qt.alpha(colors.onSurface, 0.38)
    selectionColor: Qt.alpha(colors.primary, 0.4)
    selectedTextColor: colors.onSurface
    placeholderTextColor: colors.onSurfaceVariant

    Accessible.name: label
    Accessible.description: errorText

    // Not being edited, a text longer than the field reads from its start: the cursor, which the
    // view follows, goes back to the start (a text set by the page leaves it at the end).
    onTextChanged: if (!activeFocus) cursorPosition = 0
    onActiveFocusChanged: if (!activeFocus) cursorPosition = 0

    cursorDelegate: Rectangle {
        id: cursor
        width: 2
        color: control.accentColor
        visible: control.activeFocus && !control.readOnly && control.selectionStart === control.selectionEnd

        Connections {
            target: control
            function onCursorPositionChanged() {
                cursor.opacity = 1
                blink.restart()
            }
        }
        Timer {
            id: blink
            running: cursor.visible && Qt.styleHints.cursorFlashTime > 0
            repeat: true
            interval: Qt.styleHints.cursorFlashTime / 2
            onTriggered: cursor.opacity = cursor.opacity > 0 ? 0 : 1
            onRunningChanged: cursor.opacity = 1
        }
    }

    // The hint, once the label has made room for it.
    Text {
        id: placeholder
        x: control.leftPadding
        y: control.topPadding
        width: control.width - control.leftPadding - control.rightPadding
        height: control.height - control.topPadding - control.bottomPadding
        text: control.placeholderText
        textFormat: Text.PlainText
        font: control.font
        color: control.placeholderTextColor
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
        visible: control.floated && control.length === 0 && control.preeditText.length === 0
    }

    Text {
        id: supporting
        objectName: "textFieldSupportingText"
        x: control.leftPadding
        y: control.labelRoom + control.containerHeight + 4
        width: control.width - control.leftPadding - control.rightPadding
        visible: control.hasSupportingText
        text: control.supportingText
        textFormat: Text.PlainText
        font.pixelSize: 12
        font.family: control.font.family
        color: control.colors.onSurfaceVariant
        wrapMode: Text.Wrap
    }

    background: FieldOutline {
        id: outline
        control: control
    }
}
