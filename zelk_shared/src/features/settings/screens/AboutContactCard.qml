import QtQuick
import QtQuick.Controls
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
    property color iconColor: palette.text

    RowLayout {
        anchors.fill: parent
        spacing: 24

        ColumnLayout {
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignVCenter
            spacing: 12

            Label {
                text: "Contact"
                font.bold: true
                font.pixelSize: 18
            }
            RowLayout {
                spacing: 8
                IconImage {
                    source: "qrc:/zelk_shared/assets/icons/email.svg"
                    sourceSize: Qt.size(24, 24)
                    color: card.iconColor
                }
                Label {
                    objectName: "contactEmailLabel"
                    Layout.fillWidth: true
                    text: card.actions.contactEmail
                    elide: Text.ElideRight
                }
            }
            Flow {
                Layout.fillWidth: true
                spacing: 8
                Button {
                    objectName: "copyEmailButton"
                    text: card.strings.copy
                    icon.source: "qrc:/zelk_shared/assets/icons/content_copy.svg"
                    onClicked: card.actions.copyEmail()
                }
                Button {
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
