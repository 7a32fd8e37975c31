// One counter of the dashboard home: its icon in a small tinted square with its badges at the
// other end of the line, the number large and bold, the label in grey. The whole card answers
// a click (and Enter or Space once focused) with clicked(); each badge is a button of its own
// that answers with badgeClicked(its problem's identifier).
import QtQuick
import QtQuick.Controls.impl
import QtQuick.Layouts
import ZelkFleet
import ZelkShared

Card {
    id: root

    property url iconSource
    property int count: 0
    property string label
    // The card's badges: {count, level, text, problem} for each non-zero count, in order.
    property var badges: []

    signal clicked()
    signal badgeClicked(string problem)

    readonly property var colors: AppTheme.current.colors

    // Sized by the column: the card holds two children, so it does not take the size of one.
    contentWidth: column.implicitWidth
    contentHeight: column.implicitHeight
    activeFocusOnTab: true
    // Only Tab gives the card the focus (a click does not): the ring shows the keyboard's place.
    keyboardCurrent: activeFocus
    Accessible.role: Accessible.Button
    Accessible.name: label + ": " + count
    Accessible.onPressAction: root.clicked()
    Keys.onReturnPressed: root.clicked()
    Keys.onEnterPressed: root.clicked()
    Keys.onSpacePressed: root.clicked()

    // The click anywhere on the card, padding included. Beneath the content, which takes no
    // click, so that the badges still get the pointer for their tooltips. (Not in the
    // background: the card itself would take the press before a child drawn beneath it.)
    MouseArea {
        id: area
        objectName: "statCardArea"
        anchors.fill: parent
        anchors.margins: -root.padding
        cursorShape: Qt.PointingHandCursor
        onClicked: root.clicked()
    }
    // Hover that takes nothing from the badges above.
    HoverHandler {
        id: hover
    }

    ColumnLayout {
        id: column
        anchors.fill: parent
        spacing: 12

        RowLayout {
            Layout.fillWidth: true
            spacing: 8

            Rectangle {
                objectName: "statCardIcon"
                implicitWidth: 44
                implicitHeight: 44
                radius: 12
                color: root.colors.primaryContainer

                IconImage {
                    anchors.centerIn: parent
                    source: root.iconSource
                    sourceSize: Qt.size(24, 24)
                    color: root.colors.onPrimaryContainer
                }
            }
            Item {
                Layout.fillWidth: true
            }
            // No line at all while every count is zero.
            Row {
                objectName: "statCardBadges"
                visible: root.badges.length > 0
                spacing: 4

                Repeater {
                    model: root.badges
                    LevelBadgeButton {
                        objectName: "statCardBadge_" + index
                        required property var modelData
                        required property int index
                        count: modelData.count
                        level: modelData.level
                        toolTip: modelData.text
                        onClicked: root.badgeClicked(modelData.problem)
                    }
                }
            }
        }
        Text {
            objectName: "statCardCount"
            text: root.count
            font.pixelSize: 32
            font.bold: true
            color: root.colors.onSurface
        }
        Text {
            objectName: "statCardLabel"
            Layout.fillWidth: true
            text: root.label
            elide: Text.ElideRight
            font.pixelSize: 14
            color: root.colors.onSurfaceVariant
        }
    }

    // The hover and press layer over the whole card.
    Rectangle {
        parent: root.background
        anchors.fill: parent
        radius: root.radius
        color: root.colors.onSurface
        // Focused itself, not through one of its badges (each shows its own ring).
        opacity: area.pressed ? 0.10 : root.Window.activeFocusItem === root ? 0.10 : hover.hovered ? 0.08 : 0
    }
}
