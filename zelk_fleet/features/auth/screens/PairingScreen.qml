import QtQuick
import QtQuick.Controls
import QtQuick.Controls.impl
import QtQuick.Controls.Material
import QtQuick.Layouts
import ZelkFleet

// Route "/pairing": the device's activation, one view per state of the attempt.
Page {
    id: screen
    objectName: "pairingScreen"

    readonly property PairingController controller: AppServices.pairingController()
    readonly property string state: controller ? controller.state : "idle"

    // A flat title bar in the primary colour, its title at the start.
    header: ToolBar {
        Material.elevation: 0
        Material.background: AppTheme.current.colors.primary
        Text {
            text: L10n.app.deviceActivation
            color: AppTheme.current.colors.onPrimary
            font.pixelSize: 20
            anchors.verticalCenter: parent.verticalCenter
            anchors.left: parent.left
            anchors.leftMargin: 16
        }
    }

    ActivationCountdown {
        id: countdown
        expiry: screen.controller ? screen.controller.expiryTime : new Date(NaN)
    }

    Component.onCompleted: if (controller) controller.start()

    StackLayout {
        anchors.fill: parent
        currentIndex: {
            switch (screen.state) {
            case "waitingApproval": return 1
            case "claiming": return 2
            case "completed": return 3
            case "rejected":
            case "expired":
            case "error": return 4
            default: return 0
            }
        }

        ProgressView {
            objectName: "startingView"
            text: L10n.app.startingActivation
        }

        Item {
            objectName: "waitingView"
            Card {
                anchors.centerIn: parent
                width: Math.min(parent.width - 48, 560)
                padding: 32

                ColumnLayout {
                    anchors.fill: parent
                    spacing: 24

                    Text {
                        text: L10n.app.activationInstruction
                        wrapMode: Text.Wrap
                        horizontalAlignment: Text.AlignHCenter
                        font.pixelSize: 16
                        color: AppTheme.current.colors.onSurface
                        Layout.fillWidth: true
                    }
                    Rectangle {
                        radius: 8
                        color: AppTheme.current.colors.primaryContainer
                        implicitWidth: codeLabel.implicitWidth + 64
                        implicitHeight: codeLabel.implicitHeight + 32
                        Layout.alignment: Qt.AlignHCenter
                        Text {
                            id: codeLabel
                            objectName: "pairingCode"
                            anchors.centerIn: parent
                            // The code comes from the activation server.
                            textFormat: Text.PlainText
                            text: screen.controller ? screen.controller.formattedCode : ""
                            font.pixelSize: 40
                            font.bold: true
                            font.letterSpacing: 8
                            color: AppTheme.current.colors.onPrimaryContainer
                        }
                    }
                    Text {
                        objectName: "countdown"
                        text: countdown.text
                        // Grey, red in its last 30 seconds: shades that read on either page.
                        color: countdown.urgent ? AppTheme.current.colors.error
                                                : AppTheme.dark ? "#BDBDBD" : "#616161"
                        font.pixelSize: 18
                        Layout.alignment: Qt.AlignHCenter
                    }
                    ProgressBar {
                        indeterminate: true
                        Layout.fillWidth: true
                    }
                }
            }
        }

        ProgressView {
            objectName: "claimingView"
            text: L10n.app.retrievingCredentials
        }

        Item {
            objectName: "completedView"
            ColumnLayout {
                anchors.centerIn: parent
                spacing: 16
                IconImage {
                    source: "qrc:/ZelkFleet/assets/icons/nav/check_circle.svg"
                    sourceSize: Qt.size(72, 72)
                    color: "#43A047"
                    Layout.alignment: Qt.AlignHCenter
                }
                Text {
                    text: L10n.app.activationSuccessful
                    font.pixelSize: 18
                    color: AppTheme.current.colors.onSurface
                    Layout.alignment: Qt.AlignHCenter
                }
            }
        }

        ErrorView {
            objectName: "activationErrorView"
            message: {
                switch (screen.state) {
                case "rejected": return L10n.app.activationRejected
                case "expired": return L10n.app.activationExpired
                default: return screen.controller ? screen.controller.errorMessage : ""
                }
            }
            onRetry: screen.controller.start()
        }
    }

    component ProgressView: Item {
        property alias text: label.text
        ColumnLayout {
            anchors.centerIn: parent
            spacing: 16
            BusyIndicator {
                running: parent.visible
                Layout.alignment: Qt.AlignHCenter
            }
            Text {
                id: label
                font.pixelSize: 16
                color: AppTheme.current.colors.onSurfaceVariant
                Layout.alignment: Qt.AlignHCenter
            }
        }
    }
}
