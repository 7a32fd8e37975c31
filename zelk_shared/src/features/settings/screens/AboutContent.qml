import QtQuick
import QtQuick.Controls
import QtQuick.Controls.impl
import QtQuick.Layouts
import ZelkShared

// The shared About page: the product's name, tagline and description, and the maker's contact
// address with its copy and send actions and its QR code. The application fills in its texts.
Item {
    id: page

    // The shared catalogue in effect (the application passes L10n.shared).
    required property AppSharedLocalizations strings
    property string appName
    property string tagline
    property string description
    // The product icon, drawn in primaryColor.
    property url iconSource
    property color primaryColor: Theme.current.colors.primary
    property color cardColor: Theme.current.colors.surfaceContainerLow
    property string mailSubject
    // Content screen inputs. The menu button is shown only when the sidebar is hidden and
    // showMenuAction is a function to call.
    property bool sidebarVisible: true
    property var showMenuAction: null

    AboutActions {
        id: aboutActions
        // The window's snackbar shows it.
        onEmailCopied: SnackbarQueue.show(page.strings.emailCopied, 2000)
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        RowLayout {
            objectName: "aboutHeader"
            Layout.fillWidth: true
            Layout.minimumHeight: 48
            Layout.leftMargin: 8
            Layout.rightMargin: 16
            spacing: 4

            IconButton {
                id: menuButton
                objectName: "showMenuButton"
                visible: !page.sidebarVisible && typeof page.showMenuAction === "function"
                icon.source: "qrc:/zelk_shared/assets/icons/menu.svg"
                toolTip: page.strings.showMenu
                onClicked: page.showMenuAction()
            }
            Text {
                objectName: "aboutTitle"
                Layout.fillWidth: true
                Layout.leftMargin: menuButton.visible ? 0 : 8
                text: page.strings.about
                elide: Text.ElideRight
                font.pixelSize: 22
                color: Theme.current.colors.onSurface
            }
        }

        Flickable {
            id: body
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            contentWidth: width
            contentHeight: content.implicitHeight + 48
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar {}

            ColumnLayout {
                id: content
                width: Math.max(0, Math.min(600, body.width - 48))
                x: Math.round((body.width - width) / 2)
                y: 24
                spacing: 16

                AboutCard {
                    objectName: "productCard"
                    Layout.fillWidth: true
                    color: page.cardColor

                    ColumnLayout {
                        anchors.fill: parent
                        spacing: 8

                        IconImage {
                            objectName: "productIcon"
                            Layout.alignment: Qt.AlignHCenter
                            source: page.iconSource
                            sourceSize: Qt.size(80, 80)
                            color: page.primaryColor
                        }
                        Text {
                            objectName: "appNameLabel"
                            Layout.fillWidth: true
                            horizontalAlignment: Text.AlignHCenter
                            text: page.appName
                            font.bold: true
                            font.pixelSize: 24
                            color: Theme.current.colors.onSurface
                            wrapMode: Text.Wrap
                        }
                        Text {
                            objectName: "taglineLabel"
                            Layout.fillWidth: true
                            horizontalAlignment: Text.AlignHCenter
                            text: page.tagline
                            font.pixelSize: 14
                            color: Theme.current.colors.onSurfaceVariant
                            wrapMode: Text.Wrap
                        }
                        Text {
                            objectName: "descriptionLabel"
                            Layout.fillWidth: true
                            Layout.topMargin: 8
                            horizontalAlignment: Text.AlignHCenter
                            text: page.description
                            font.pixelSize: 14
                            color: Theme.current.colors.onSurface
                            wrapMode: Text.Wrap
                        }
                    }
                }

                AboutContactCard {
                    objectName: "contactCard"
                    Layout.fillWidth: true
                    color: page.cardColor
                    strings: page.strings
                    actions: aboutActions
                    mailSubject: page.mailSubject
                }
            }
        }
    }
}
