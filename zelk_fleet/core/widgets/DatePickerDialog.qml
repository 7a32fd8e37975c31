// A date picker on the app's dialog: the days of one month in a grid, the month and the year
// to move through, and the days from firstDate to lastDate that can be picked. A tap marks a
// day; OK picks it (picked(date)), Cancel and Escape change nothing. Dates are "YYYY-MM-DD".
// By keyboard the grid has the focus as the dialog opens: the arrows move the marked day (a day,
// a week), Page Up and Page Down a month, Enter picks it; Tab reaches the month buttons, Cancel
// and OK.
//
//     DatePickerDialog {
//         id: picker
//         onPicked: date => controller.selectFromDateText(date)
//     }
//     picker.openAt("2025-03-12", "2020-01-01", "2025-04-01")
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QtQuick.Templates as T
import ZelkFleet
import ZelkShared

AppDialog {
    id: root

    // The first and the last day that can be picked.
    property string firstDate: "2020-01-01"
    property string lastDate: "9999-12-31"
    // The day marked now; OK picks it.
    property string chosenDate
    // The month shown (month 0 is January, as MonthGrid counts).
    property int shownYear: 2020
    property int shownMonth: 0
    // Day and month names; Monday starts the week.
    property var pickerLocale: Qt.locale(L10n.app.localeName === "fr" ? "fr_FR" : "en_GB")

    signal picked(string date)

    function pad(number) {
        return (number < 10 ? "0" : "") + number
    }
    function isoDate(year, month0, day) {
        return year + "-" + pad(month0 + 1) + "-" + pad(day)
    }
    function monthIndex(date) {
        return parseInt(date.substr(0, 4)) * 12 + parseInt(date.substr(5, 2)) - 1
    }
    // Opens on the month of date, marking it, with the range that can be picked.
    function openAt(date, first, last) {
        firstDate = first
        lastDate = last
        chosenDate = date < first ? first : date > last ? last : date
        showMonth(monthIndex(chosenDate))
        open()
    }
    function showMonth(index) {
        const bounded = Math.max(monthIndex(firstDate), Math.min(monthIndex(lastDate), index))
        shownYear = Math.floor(bounded / 12)
        shownMonth = bounded % 12
    }
    function move(months) {
        showMonth(shownYear * 12 + shownMonth + months)
    }
    // Moves the marked day by that many days, within the days that can be picked.
    function moveDay(days) {
        const from = chosenDate.length > 0 ? chosenDate : isoDate(shownYear, shownMonth, 1)
        const date = new Date(Date.UTC(parseInt(from.substr(0, 4)), parseInt(from.substr(5, 2)) - 1,
                                       parseInt(from.substr(8, 2)) + days))
        const iso = isoDate(date.getUTCFullYear(), date.getUTCMonth(), date.getUTCDate())
        chosenDate = iso < firstDate ? firstDate : iso > lastDate ? lastDate : iso
        showMonth(monthIndex(chosenDate))
    }
    readonly property int shownIndex: shownYear * 12 + shownMonth

    objectName: "datePickerDialog"
    width: 360
    initialFocusItem: grid

    onAccepted: if (chosenDate.length > 0) root.picked(chosenDate)

    ColumnLayout {
        width: parent.width
        spacing: 8

        RowLayout {
            Layout.fillWidth: true
            spacing: 0

            IconButton {
                objectName: "previousYearButton"
                icon.source: "qrc:/ZelkFleet/assets/icons/first_page.svg"
                enabled: root.shownIndex > root.monthIndex(root.firstDate)
                onClicked: root.move(-12)
            }
            IconButton {
                objectName: "previousMonthButton"
                icon.source: "qrc:/ZelkFleet/assets/icons/chevron_left.svg"
                enabled: root.shownIndex > root.monthIndex(root.firstDate)
                onClicked: root.move(-1)
            }
            Label {
                objectName: "pickerMonthTitle"
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                font.pixelSize: 16
                font.weight: Font.Medium
                color: root.colors.onSurface
                text: {
                    const name = root.pickerLocale.standaloneMonthName(root.shownMonth, Locale.LongFormat)
                    return name.charAt(0).toUpperCase() + name.slice(1) + " " + root.shownYear
                }
            }
            IconButton {
                objectName: "nextMonthButton"
                icon.source: "qrc:/ZelkFleet/assets/icons/chevron_right.svg"
                enabled: root.shownIndex < root.monthIndex(root.lastDate)
                onClicked: root.move(1)
            }
            IconButton {
                objectName: "nextYearButton"
                icon.source: "qrc:/ZelkFleet/assets/icons/last_page.svg"
                enabled: root.shownIndex < root.monthIndex(root.lastDate)
                onClicked: root.move(12)
            }
        }

        DayOfWeekRow {
            Layout.fillWidth: true
            locale: root.pickerLocale
            delegate: Text {
                required property var model
                // model.day: 0 for Sunday, 1 for Monday ... 6 for Saturday.
                objectName: "weekdayHeader_" + model.day
                text: model.shortName
                textFormat: Text.PlainText
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                font.pixelSize: 12
                color: root.colors.onSurfaceVariant
            }
        }

        MonthGrid {
            id: grid
            objectName: "pickerMonthGrid"
            Layout.fillWidth: true
            // Six rows of days, each a 40-pixel cell.
            Layout.preferredHeight: 6 * 40
            month: root.shownMonth
            year: root.shownYear
            locale: root.pickerLocale
            activeFocusOnTab: true
            Keys.onLeftPressed: root.moveDay(-1)
            Keys.onRightPressed: root.moveDay(1)
            Keys.onUpPressed: root.moveDay(-7)
            Keys.onDownPressed: root.moveDay(7)
            // Page Up and Page Down: the same day of the month before or after, or its last day.
            Keys.onPressed: event => {
                if (event.key !== Qt.Key_PageUp && event.key !== Qt.Key_PageDown)
                    return
                root.moveDay(0)
                const day = parseInt(root.chosenDate.substr(8, 2))
                root.move(event.key === Qt.Key_PageUp ? -1 : 1)
                const last = new Date(Date.UTC(root.shownYear, root.shownMonth + 1, 0)).getUTCDate()
                const iso = root.isoDate(root.shownYear, root.shownMonth, Math.min(day, last))
                root.chosenDate = iso < root.firstDate ? root.firstDate
                                : iso > root.lastDate ? root.lastDate : iso
                event.accepted = true
            }
            Keys.onReturnPressed: if (root.chosenDate.length > 0) root.accept()
            Keys.onEnterPressed: if (root.chosenDate.length > 0) root.accept()

            delegate: Item {
                id: cell

                required property var model
                readonly property string iso: root.isoDate(model.year, model.month, model.day)
                readonly property bool inMonth: model.month === root.shownMonth
                readonly property bool pickable: inMonth && iso >= root.firstDate && iso <= root.lastDate
                readonly property bool chosen: inMonth && iso === root.chosenDate

                // A day of the month before or after the one shown keeps its cell, drawn empty, so
                // that every day stands in the column of its weekday (the grid places only the
                // cells it draws: a hidden cell would shift the 1st under the first weekday).
                objectName: inMonth ? "day_" + iso : "outsideDay"
                implicitWidth: 40
                implicitHeight: 40

                Rectangle {
                    visible: cell.inMonth
                    anchors.centerIn: parent
                    width: 36
                    height: 36
                    radius: 18
                    color: cell.chosen ? root.colors.primary
                         : tap.hovered && cell.pickable ? Qt.alpha(root.colors.onSurface, 0.08) : "transparent"
                    border.width: cell.model.today && !cell.chosen ? 1 : 0
                    border.color: root.colors.primary
                }
                // The keyboard's day while the grid has the focus.
                Rectangle {
                    objectName: "dayFocusRing"
                    visible: cell.chosen && grid.activeFocus
                    anchors.centerIn: parent
                    width: 40
                    height: 40
                    radius: 20
                    color: "transparent"
                    border.width: 2
                    border.color: root.colors.secondary
                }
                Text {
                    objectName: "dayNumber"
                    anchors.centerIn: parent
                    visible: cell.inMonth
                    text: cell.model.day
                    textFormat: Text.PlainText
                    font.pixelSize: 14
                    color: cell.chosen ? root.colors.onPrimary
                         : cell.pickable ? root.colors.onSurface : Qt.alpha(root.colors.onSurface, 0.38)
                }
                HoverHandler {
                    id: tap
                    enabled: cell.pickable
                }
                TapHandler {
                    enabled: cell.pickable
                    onTapped: root.chosenDate = cell.iso
                    onDoubleTapped: {
                        root.chosenDate = cell.iso
                        root.accept()
                    }
                }
            }
        }
    }

    buttons: [
        TextButton {
            objectName: "pickerCancelButton"
            text: L10n.shared.cancel
            T.DialogButtonBox.buttonRole: T.DialogButtonBox.RejectRole
        },
        TextButton {
            objectName: "pickerOkButton"
            text: "OK"
            enabled: root.chosenDate.length > 0
            T.DialogButtonBox.buttonRole: T.DialogButtonBox.AcceptRole
        }
    ]
}
