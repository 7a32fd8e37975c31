// The company settings screen (screen index 7): the company's logo, name and e-mail address in
// a form at most 500 pixels wide. The logo is chosen with the system's file dialog, shown from
// its base64 text (the broken-image icon when it cannot be read) and removed with "Remove".
// "Cancel" discards the unsaved changes; "Save" (teal while there are changes) sends them.
//
// Keys: F5 loads again, Ctrl+S saves, and so does Enter in the name or the e-mail field.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QtQuick.Controls.impl
import ZelkFleet
import ZelkShared

ContentScreen {
    id: root

    readonly property CompanySettingsController company: companyController
    readonly property var colors: AppTheme.current.colors
    // The Save button's colour while there are unsaved changes.
    readonly property color teal: "#00695C"

    title: L10n.app.companySettings
    errorWithPrefix: true
    controller: CompanySettingsController {
        id: companyController
    }

    headerActions: [
        RefreshButton {
            shortcut: "F5"
            onClicked: companyController.loadData()
        }
    ]

    Shortcut {
        id: saveKey
        sequence: StandardKey.Save
        context: Qt.WindowShortcut
        enabled: saveButton.visible
        onActivated: companyController.submit()
    }

    ScrollView {
        id: scroll
        objectName: "companySettingsBody"
        anchors.fill: parent
        contentWidth: availableWidth
        clip: true

        ColumnLayout {
            objectName: "companySettingsForm"
            // Enter in the name or the e-mail field saves, as Save would.
            SubmitOnEnter.onSubmitted: companyController.submit()
            x: Math.max(16, (scroll.availableWidth - width) / 2)
            width: Math.min(500, scroll.availableWidth - 32)
            spacing: 16

            Item { Layout.preferredHeight: 8 }

            Label {
                objectName: "logoSectionTitle"
                text: "Logo"
                font.pixelSize: 16
                font.weight: Font.Medium
                color: root.colors.onSurface
            }

            RowLayout {
                spacing: 16

                Rectangle {
                    objectName: "logoBox"
                    Layout.preferredWidth: 100
                    Layout.preferredHeight: 100
                    radius: 8
                    color: "transparent"
                    border.width: 1
                    border.color: root.colors.outlineVariant
                    clip: true

                    IconImage {
                        objectName: "noLogoIcon"
                        anchors.centerIn: parent
                        visible: !companyController.hasDisplayLogo
                        source: "qrc:/ZelkFleet/assets/icons/business_outline.svg"
                        sourceSize: Qt.size(48, 48)
                        color: root.colors.outline
                    }
                    IconImage {
                        objectName: "brokenLogoIcon"
                        anchors.centerIn: parent
                        visible: companyController.logoBroken
                        source: "qrc:/ZelkFleet/assets/icons/broken_image.svg"
                        sourceSize: Qt.size(48, 48)
                        color: root.colors.outline
                    }
                    ImageView {
                        objectName: "logoImage"
                        anchors.fill: parent
                        anchors.margins: 4
                        visible: companyController.hasDisplayLogo && !companyController.logoBroken
                        image: companyController.logoImage
                    }
                }

                ColumnLayout {
                    spacing: 8

                    TonalButton {
                        objectName: "uploadLogoButton"
                        icon.source: "qrc:/ZelkFleet/assets/icons/upload.svg"
                        text: L10n.app.uploadLogo
                        onClicked: companyController.pickLogo()
                    }
                    TextButton {
                        objectName: "removeLogoButton"
                        visible: companyController.hasDisplayLogo
                        danger: true
                        icon.source: "qrc:/ZelkFleet/assets/icons/delete_outline.svg"
                        text: L10n.app.removeLogo
                        onClicked: companyController.clearLogo()
                    }
                }
            }

            AppTextField {
                objectName: "companyNameField"
                Layout.fillWidth: true
                label: L10n.app.companyName
                text: companyController.nameText
                errorText: companyController.nameError
                onTextEdited: companyController.nameText = text
            }

            AppTextField {
                objectName: "companyEmailField"
                Layout.fillWidth: true
                label: L10n.app.companyEmail
                text: companyController.emailText
                errorText: companyController.emailError
                onTextEdited: companyController.emailText = text
            }

            RowLayout {
                Layout.fillWidth: true
                spacing: 8

                Item { Layout.fillWidth: true }

                TextButton {
                    objectName: "cancelChangesButton"
                    visible: companyController.hasUnsavedChanges
                    enabled: !companyController.saving
                    text: L10n.shared.cancel
                    onClicked: companyController.cancelChanges()
                }
                ProgressFilledButton {
                    id: saveButton
                    objectName: "saveCompanyButton"
                    enabled: companyController.canSave
                    busy: companyController.saving
                    containerColor: companyController.hasUnsavedChanges ? root.teal : colors.primary
                    contentColor: companyController.hasUnsavedChanges ? "#FFFFFF" : colors.onPrimary
                    text: L10n.app.save
                    onClicked: companyController.save()

                    AppToolTip {
                        visible: saveButton.hovered
                        text: L10n.app.save + " (" + saveKey.nativeText + ")"
                    }
                }
            }

            Item { Layout.preferredHeight: 8 }
        }
    }

    Component.onCompleted: companyController.loadData()
}
