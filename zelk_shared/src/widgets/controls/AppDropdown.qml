import QtQuick
import QtQuick.Templates as T
import QtQuick.Controls.impl
import ZelkShared

// An exposed dropdown: an outlined field with a floating label, like AppTextField, that opens
// a menu of entries below it. The field holds a value (value) that the page owns; choosing an
// entry does not change it but signals chosen(value), and the page stores what it accepts:
//
//     AppDropdown {
//         label: "Machine Type"
//         model: [
//             { text: "None", value: "" },
//             { text: "-- Section --", value: "__section__", enabled: false, bold: true,
//               textColor: "#1976D2", pixelSize: 12 },
//             { text: "Espresso", value: "MT-1", iconSource: "qrc:/.../pin.svg", iconColor: "blue" },
//             { text: "Grinder", value: "MT-9", struck: true },
//             { text: "Acme", value: "C1", count: 12 },
//         ]
//         value: form.typeId
//         errorText: form.typeError
//         onChosen: value => form.typeId = value
//     }
//
// An entry: text (its label, always plain text) and value; the optional members enabled (false
// for an entry that cannot be chosen, such as a section heading; it is skipped by the keys and
// the pointer), struck (drawn in grey, struck through: a value that is no longer valid),
// iconSource, iconColor and iconSize (a leading icon, 16 by default), textColor, bold and
// pixelSize (the label's own look), count (a number in a small pill after the label; none when
// absent or negative). "" is the usual value of a "None" entry.
//
// The model is a JS array of such objects, a ListModel, or any item model with a get(row)
// invokable returning them, with the roles text and value.
//
// A value that no entry carries is shown as unmatchedText (the value itself unless set). The
// closed field draws the chosen entry as the menu does: icon, label and count.
T.ComboBox {
    id: control

    // What the field holds ("Client", "Machine Type"); also its accessible name.
    property string label
    // Why the choice is refused; empty when it is fine.
    property string errorText
    // A lower container, for fields in rows and bars.
    property bool dense: false
    // The value held; the entry carrying it is shown.
    property var value: ""
    // Shown when no entry carries the value.
    property string unmatchedText: value === undefined || value === null ? "" : String(value)
    // The most the menu grows to before it scrolls.
    property real maximumMenuHeight: 360

    // The user chose the entry carrying this value (never a disabled entry).
    signal chosen(var value)

    readonly property bool hasError: errorText.length > 0
    readonly property bool floated: activeFocus || popup.visible || shownText.length > 0
    readonly property var colors: Theme.current.colors
    readonly property real radius: Theme.current.textFieldBorderRadius
    readonly property real labelRoom: 8
    readonly property real containerHeight: dense ? 48 : 56
    readonly property real errorRoom: hasError ? outline.errorHeight + 4 : 0
    readonly property color outlineColor: !enabled ? Qt.alpha(colors.onSurface, 0.12)
        : hasError ? colors.error
        : activeFocus || popup.visible ? colors.primary
        : hovered ? colors.onSurface
        : colors.outline
    // Counts the changes of an item model's rows and data: an entry read through get() is no
    // binding dependency, so the closed field reads its entry again whenever this moves.
    property int modelRevision: 0
    // The entry shown in the closed field, as the model holds it now; null when the value
    // matches none.
    readonly property var currentEntry: {
        control.modelRevision // a dependency: read again on every change of the model
        return currentIndex >= 0 ? entryAt(currentIndex) : null
    }
    readonly property string shownText: currentEntry ? String(currentEntry.text) : unmatchedText

    // The entry in row index of the model, as an object; null outside the model.
    function entryAt(index) {
        if (!model || index < 0 || index >= count)
            return null
        if (Array.isArray(model))
            return model[index]
        if (typeof model.get === "function")
            return model.get(index)
        return { text: textAt(index), value: valueAt(index) }
    }
    // Whether the entry in row index may be chosen.
    function isSelectable(index) {
        const entry = entryAt(index)
        return entry !== null && entry !== undefined && entry.enabled !== false
    }
    // Shows the entry carrying the held value again (after a choice, or a new model).
    function syncIndex() {
        currentIndex = indexOfValue(value)
    }
    // The next entry that may be chosen from index in direction (+1 or -1); -1 when none.
    function nextSelectable(index, direction) {
        for (let i = index + direction; i >= 0 && i < count; i += direction) {
            if (isSelectable(i))
                return i
        }
        return -1
    }
    function step(direction) {
        if (popup.visible) {
            const target = nextSelectable(highlightedIndex, direction)
            for (let guard = 0; target >= 0 && highlightedIndex !== target && guard < count; ++guard) {
                if (direction > 0)
                    incrementCurrentIndex()
                else
                    decrementCurrentIndex()
            }
            return
        }
        const target = nextSelectable(currentIndex, direction)
        if (target >= 0)
            chosen(valueAt(target))
        syncIndex()
    }

    hoverEnabled: true
    focusPolicy: Qt.StrongFocus
    textRole: "text"
    valueRole: "value"
    displayText: shownText

    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset, 120)
    implicitHeight: labelRoom + containerHeight + errorRoom

    leftPadding: 16
    rightPadding: 16 + 24 + 4
    topPadding: labelRoom
    bottomPadding: errorRoom

    font.pixelSize: 16
    font.capitalization: Font.MixedCase

    Accessible.name: label
    Accessible.description: errorText

    onValueChanged: syncIndex()
    onCountChanged: syncIndex()
    onModelChanged: syncIndex()
    Component.onCompleted: syncIndex()
    onActivated: index => {
        if (isSelectable(index))
            chosen(valueAt(index))
        syncIndex()
    }

    // An item model that changes in place keeps the field on the held value, showing that
    // entry's text and count as they are now (the same row may carry a new count or text).
    function readModelAgain() {
        syncIndex()
        ++modelRevision
    }
    Connections {
        target: control.model && !Array.isArray(control.model) ? control.model : null
        ignoreUnknownSignals: true
        function onModelReset() { control.readModelAgain() }
        function onDataChanged() { control.readModelAgain() }
        function onRowsInserted() { control.readModelAgain() }
        function onRowsRemoved() { control.readModelAgain() }
        function onRowsMoved() { control.readModelAgain() }
    }

    Keys.onUpPressed: event => {
        step(-1)
        event.accepted = true
    }
    Keys.onDownPressed: event => {
        step(1)
        event.accepted = true
    }

    contentItem: Item {
        implicitHeight: control.containerHeight
        implicitWidth: shown.implicitWidth

        DropdownEntryContent {
            id: shown
            objectName: "dropdownShownEntry"
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            // The label rests inside the field while nothing is shown.
            visible: control.shownText.length > 0 || (control.currentEntry !== null && !!control.currentEntry.iconSource)
            entry: control.currentEntry
            text: control.shownText
            fontFamily: control.font.family
            defaultPixelSize: control.font.pixelSize
            defaultColor: control.enabled ? control.colors.onSurface : Qt.alpha(control.colors.onSurface, 0.38)
        }
    }

    indicator: IconImage {
        objectName: "dropdownArrow"
        x: control.width - width - 12
        y: control.labelRoom + (control.containerHeight - height) / 2
        source: "qrc:/zelk_shared/assets/icons/arrow_drop_down.svg"
        sourceSize: Qt.size(24, 24)
        rotation: control.popup.visible ? 180 : 0
        color: !control.enabled ? Qt.alpha(control.colors.onSurface, 0.38)
             : control.hasError ? control.colors.error
             : control.colors.onSurfaceVariant
    }

    background: FieldOutline {
        id: outline
        control: control
    }

    delegate: T.ItemDelegate {
        id: item

        required property int index
        readonly property var entry: {
            control.modelRevision // a dependency: an entry whose data changed is drawn anew
            return control.entryAt(index)
        }
        readonly property bool current: control.currentIndex === index

        objectName: "dropdownItem_" + index
        width: ListView.view ? ListView.view.width : control.width
        implicitHeight: Math.max(40, implicitContentHeight + topPadding + bottomPadding)
        leftPadding: 16
        rightPadding: 16
        topPadding: 8
        bottomPadding: 8
        hoverEnabled: true
        enabled: control.isSelectable(index)
        highlighted: control.highlightedIndex === index
        text: entry ? String(entry.text) : ""

        Accessible.name: text

        contentItem: DropdownEntryContent {
            entry: item.entry
            fontFamily: control.font.family
            defaultPixelSize: 14
            // A heading that cannot be chosen keeps its own colour; any other disabled entry is dimmed.
            defaultColor: item.enabled ? control.colors.onSurface : Qt.alpha(control.colors.onSurface, 0.38)
        }

        background: Rectangle {
            color: item.current ? Qt.alpha(control.colors.primary, 0.12) : "transparent"

            Rectangle {
                anchors.fill: parent
                color: control.colors.onSurface
                opacity: !item.enabled ? 0 : item.down ? 0.10 : item.highlighted || item.hovered ? 0.08 : 0
                visible: opacity > 0
            }
        }
    }

    popup: T.Popup {
        objectName: "dropdownMenu"
        y: control.labelRoom + control.containerHeight + 2
        width: control.width
        implicitHeight: Math.min(control.maximumMenuHeight, contentItem.implicitHeight + topPadding + bottomPadding)
        topPadding: 8
        bottomPadding: 8
        padding: 0
        margins: 8

        contentItem: ListView {
            objectName: "dropdownList"
            clip: true
            implicitHeight: contentHeight
            model: control.delegateModel
            currentIndex: control.highlightedIndex
            highlightMoveDuration: 0
            boundsBehavior: Flickable.StopAtBounds

            T.ScrollIndicator.vertical: T.ScrollIndicator {
                id: indicator
                active: true
                contentItem: Rectangle {
                    implicitWidth: 4
                    radius: 2
                    color: control.colors.onSurfaceVariant
                    opacity: indicator.size < 1 ? 0.5 : 0
                }
            }
        }

        background: Rectangle {
            radius: 4
            color: control.colors.surfaceContainer

            ElevationShadow {
                z: -1
                anchors.fill: parent
                radius: parent.radius
                elevation: 3
            }
        }
    }
}
