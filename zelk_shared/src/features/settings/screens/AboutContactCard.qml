import QtQuick
import QtQuick.Controls.impl
import QtQuick.Layouts
import ZelkShared

// The contact card of the About page: the address with its copy and send buttons on the
// left, the QR code of the same address on the right.
AboutCard {
    id: card

    required property AppSharedLocalizations strings
    required property AboutActions actions
    required property string mailSubject
    property color iconColor: Theme.current.colors.onSurfaceVariant

    RowLayout {
        anchors.fill: parent
        spacing: 24

        ColumnLayout {
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignVCenter
            spacing: 12

            Text {
                text: "Contact"
                font.bold: true
                font.pixelSize: 18
                color: Theme.current.colors.onSurface
            }
            RowLayout {
                spacing: 8
                IconImage {
                    objectName: "contactEmailIcon"
                    source: "qrc:/zelk_shared/assets/icons/email.svg"
                    sourceSize: Qt.size(24, 24)
                    color: card.iconColor
                }
                Text {
                    objectName: "contactEmailLabel"
                    Layout.fillWidth: true
                    text: card.actions.contactEmail
                    textFormat: Text.PlainText
                    font.pixelSize: 14
                    color: Theme.current.colors.onSurface
                    elide: Text.ElideRight
                }
            }
            Flow {
                Layout.fillWidth: true
                spacing: 8
                TonalButton {
                    objectName: "copyEmailButton"
                    text: card.strings.copy
                    icon.source: "qrc:/zelk_shared/assets/icons/content_copy.svg"
                    onClicked: card.actions.copyEmail()
                }
                FilledButton {
                    objectName: "sendEmailButton"
                    text: card.strings.send
                    icon.source: "qrc:/zelk_shared/assets/icons/open_in_new.svg"
                    onClicked: card.actions.sendEmail(card.mailSubject)
                }
            }
        }

        Image {
            objectName: "qrCodeImage"
            Layout.preferredWidth: 128
            Layout.preferredHeight: 128
            Layout.alignment: Qt.AlignVCenter
            source: "qrc:/zelk_shared/assets/images/qr_code_email.png"
            fillMode: Image.PreserveAspectFit
            smooth: false
        }
    }
}
