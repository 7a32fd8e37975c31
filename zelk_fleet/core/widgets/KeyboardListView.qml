// A list of rows that the keyboard walks. The whole list is one Tab stop (the buttons inside its
// rows take no Tab stop of their own); while it has the focus, its current row (currentIndex)
// is the row the keyboard is on and draws the focus ring:
//   Up, Down          the row above or below, scrolled into view; Up on the first row goes back
//                     to searchField (when there is one), which moves here with Down (enter()).
//   Home, End         the first or the last row.
//   Enter, Space      rowActivated(row): what a tap on the row does (opens its panel).
//   Delete            rowDeleteRequested(row): what the row's delete button does (it asks first).
// With Shift, Up and Down are left to the list's own handlers (a selection that grows).
// A row binds keyboardCurrent (Card) to rowFocused(): ListView.isCurrentItem && view.activeFocus.
// A tap on a row calls activate(index): the row becomes the current one, as if walked to.
// The list keeps ringRoom around its rows (its margins), where the ring and the cards' shadows
// are drawn: a page that lines the rows up with what is above them moves the list out by that.
import QtQuick

ListView {
    id: list

    // The search field above the list, which Up on the first row goes back to.
    property Item searchField: null
    // The room of a focus ring (its gap and its thickness) outside a row.
    readonly property real ringRoom: 5

    signal rowActivated(int row)
    signal rowDeleteRequested(int row)

    // A tap on a row: it becomes the current row, then does what Enter does.
    function activate(row) {
        currentIndex = row
        rowActivated(row)
    }
    // Down in the search field: the list takes the keys, on its current row or else the first.
    function enter() {
        if (count === 0)
            return
        if (currentIndex < 0 || currentIndex >= count)
            currentIndex = 0
        forceActiveFocus(Qt.TabFocusReason)
        positionViewAtIndex(currentIndex, ListView.Contain)
    }
    function moveTo(row) {
        if (count === 0)
            return
        currentIndex = Math.max(0, Math.min(count - 1, row))
        positionViewAtIndex(currentIndex, ListView.Contain)
    }

    leftMargin: ringRoom
    rightMargin: ringRoom
    topMargin: ringRoom
    bottomMargin: ringRoom
    activeFocusOnTab: count > 0
    // The keys below move the current row; the list's own would also scroll without a highlight.
    keyNavigationEnabled: false
    highlightFollowsCurrentItem: false

    Keys.onUpPressed: event => {
        if (event.modifiers & Qt.ShiftModifier) {
            event.accepted = false
        } else if (currentIndex <= 0 && searchField) {
            searchField.forceActiveFocus(Qt.BacktabFocusReason)
        } else {
            moveTo(currentIndex - 1)
        }
    }
    Keys.onDownPressed: event => {
        if (event.modifiers & Qt.ShiftModifier)
            event.accepted = false
        else
            moveTo(currentIndex + 1)
    }
    Keys.onPressed: event => {
        if (event.key === Qt.Key_Home && event.modifiers === Qt.NoModifier) {
            moveTo(0)
            event.accepted = true
        } else if (event.key === Qt.Key_End && event.modifiers === Qt.NoModifier) {
            moveTo(count - 1)
            event.accepted = true
        }
    }
    Keys.onReturnPressed: if (currentIndex >= 0 && currentIndex < count) rowActivated(currentIndex)
    Keys.onEnterPressed: if (currentIndex >= 0 && currentIndex < count) rowActivated(currentIndex)
    Keys.onSpacePressed: if (currentIndex >= 0 && currentIndex < count) rowActivated(currentIndex)
    Keys.onDeletePressed: if (currentIndex >= 0 && currentIndex < count) rowDeleteRequested(currentIndex)
}
