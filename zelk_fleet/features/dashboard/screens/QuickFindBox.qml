// The workspace's "go to anything" box (Ctrl+K): a centred popup with a search field and the rows
// its controller finds. Up and Down move the current row, Enter or a click opens it, Escape or a
// press outside closes the box. What is found, and where a row leads, is the controller's.
import QtQuick
import QtQuick.Controls.impl
import QtQuick.Layouts
import QtQuick.Templates as T
import ZelkFleet
import ZelkShared

AppDialog {
    id: box
    objectName: "quickFindBox"

    required property QuickFindController controller
    readonly property var colors: AppTheme.current.colors

    width: Math.min(560, parent ? parent.width - 48 : 560)
    topPadding: 20
    bottomPadding: 12
    leftPadding: 16
    rightPadding: 16

    // The text emptied and the lists asked for as the box starts opening, the field focused then
    // (keys typed during the opening go to it) and once it is open.
    onAboutToShow: {
        controller.open()
        field.forceActiveFocus()
    }
    onOpened: field.forceActiveFocus()

    Connections {
        target: box.controller
        function onFinished() {
            box.close()
        }
    }

    ColumnLayout {
        width: box.availableWidth
        spacing: 8

        SearchField {
            id: field
            objectName: "quickFindField"
            Layout.fillWidth: true
            placeholderText: L10n.app.quickFindHint
            text: box.controller.text
            onTextEdited: box.controller.text = text
            Keys.onDownPressed: box.controller.moveCurrent(1)
            Keys.onUpPressed: box.controller.moveCurrent(-1)
            Keys.onReturnPressed: box.controller.activateCurrent()
            Keys.onEnterPressed: box.controller.activateCurrent()
        }

        // The state of the search, one quiet line: loading, failed, or nothing found.
        Text {
            objectName: "quickFindStatus"
            Layout.fillWidth: true
            visible: text.length > 0
            text: box.controller.firstLoad ? L10n.app.quickFindLoading
                : box.controller.failureText.length > 0 ? box.controller.failureText
                : box.controller.nothingFound ? L10n.app.quickFindNothing : ""
            textFormat: Text.PlainText
            elide: Text.ElideRight
            leftPadding: 4
            font.pixelSize: 13
            color: box.colors.onSurfaceVariant
        }

        ListView {
            id: list
            objectName: "quickFindResults"
            Layout.fillWidth: true
            // Eight rows and a "more" row at most, less in a low window; the rest scrolls.
            Layout.preferredHeight: Math.min(contentHeight, 448, box.parent ? box.parent.height - 220 : 448)
            visible: count > 0
            clip: true
            model: box.controller.results
            currentIndex: box.controller.currentRow
            highlightMoveDuration: 0
            boundsBehavior: Flickable.StopAtBounds
            keyNavigationEnabled: false

            T.ScrollIndicator.vertical: T.ScrollIndicator {
                id: indicator
                active: true
                contentItem: Rectangle {
                    implicitWidth: 4
                    radius: 2
                    color: box.colors.onSurfaceVariant
                    opacity: indicator.size < 1 ? 0.5 : 0
                }
            }

            delegate: T.ItemDelegate {
                id: row

                required property int index
                required property var modelData
                readonly property bool opensItem: modelData.kind !== "more"
                readonly property bool current: ListView.isCurrentItem

                objectName: "quickFindRow_" + index
                width: ListView.view.width
                implicitHeight: opensItem ? 52 : 32
                leftPadding: 12
                rightPadding: 12
                hoverEnabled: opensItem
                enabled: opensItem
                focusPolicy: Qt.NoFocus
                Accessible.name: modelData.title

                onClicked: box.controller.activate(index)

                contentItem: RowLayout {
                    spacing: 12

                    IconImage {
                        visible: row.opensItem
                        source: row.modelData.kind === "client"
                                ? "qrc:/ZelkFleet/assets/icons/nav/building.svg"
                                : "qrc:/ZelkFleet/assets/icons/nav/coffee_machine.svg"
                        sourceSize: Qt.size(20, 20)
                        color: row.current ? box.colors.onSecondaryContainer : box.colors.onSurfaceVariant
                    }

                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 2

                        Text {
                            objectName: "quickFindRowTitle"
                            Layout.fillWidth: true
                            text: DisplayText.bounded(row.modelData.title)
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            maximumLineCount: 1
                            font.pixelSize: row.opensItem ? 14 : 13
                            font.weight: row.opensItem ? Font.Medium : Font.Normal
                            color: row.opensItem ? box.colors.onSurface : box.colors.onSurfaceVariant
                        }
                        Text {
                            objectName: "quickFindRowDetail"
                            Layout.fillWidth: true
                            visible: row.opensItem
                            text: DisplayText.bounded(row.modelData.detail)
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            maximumLineCount: 1
                            font.pixelSize: 12
                            color: box.colors.onSurfaceVariant
                        }
                    }
                }

                background: Rectangle {
                    radius: 12
                    color: row.current ? box.colors.secondaryContainer : "transparent"

                    Rectangle {
                        anchors.fill: parent
                        radius: parent.radius
                        color: box.colors.onSurface
                        opacity: row.down ? 0.10 : row.hovered ? 0.08 : 0
                        visible: opacity > 0
                    }
                }
            }
        }

        Text {
            objectName: "quickFindKeys"
            Layout.fillWidth: true
            text: L10n.app.quickFindKeys
            textFormat: Text.PlainText
            elide: Text.ElideRight
            horizontalAlignment: Text.AlignRight
            topPadding: 4
            font.pixelSize: 12
            color: box.colors.onSurfaceVariant
        }
    }
}
