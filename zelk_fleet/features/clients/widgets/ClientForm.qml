// The client form: name, e-mail, phone, address, then latitude and longitude side by side, and
// at the right Cancel and the main button (Create, or Update while a client is edited). The
// texts live in form (ClientFormState), so they outlive this view; the view only binds them.
// The duplicate message is the name field's error text; the main button is enabled only when
// not saving and saving is allowed, and shows its progress while saving. Under the e-mail, the
// phone and the coordinates, the mark of the badge their texts give the client (form decides it).
import QtQuick
import QtQuick.Layouts
import ZelkFleet
import ZelkShared

ColumnLayout {
    id: root

    required property ClientFormState form
    // A client is edited (Update) rather than created (Create).
    property bool editing: false

    signal cancelRequested()
    signal saveRequested()

    // The name field's error text: the refusal of an empty name, else the duplicate message.
    readonly property string nameError: form.nameRequired ? L10n.app.nameRequired
        : form.hasDisplayedDuplicate ? L10n.app.clientDuplicate(DisplayText.bounded(form.displayedDuplicate))
        : ""

    function focusName() {
        nameField.forceActiveFocus()
    }

    spacing: 12
    SubmitOnEnter.onSubmitted: root.saveRequested()

    AppTextField {
        id: nameField
        objectName: "clientNameField"
        Layout.fillWidth: true
        label: L10n.app.clientNameLabel
        placeholderText: L10n.app.clientNameHint
        errorText: root.nameError
        text: root.form.name
        onTextEdited: root.form.name = text
    }
    AppTextField {
        objectName: "clientEmailField"
        Layout.fillWidth: true
        label: "Email"
        placeholderText: L10n.app.emailHint
        inputMethodHints: Qt.ImhNoAutoUppercase | Qt.ImhNoPredictiveText
        text: root.form.email
        onTextEdited: root.form.email = text
    }
    FieldMark {
        objectName: "emailMark"
        Layout.leftMargin: 16
        // Close under its field, whose box keeps room for a supporting line.
        Layout.topMargin: -6
        level: 2
        text: root.form.emailMark
    }
    AppTextField {
        objectName: "clientPhoneField"
        Layout.fillWidth: true
        label: L10n.app.phone
        placeholderText: L10n.app.phoneHint
        inputMethodHints: Qt.ImhNoPredictiveText
        text: root.form.phone
        onTextEdited: root.form.phone = text
    }
    FieldMark {
        objectName: "phoneMark"
        Layout.leftMargin: 16
        // Close under its field, whose box keeps room for a supporting line.
        Layout.topMargin: -6
        level: 2
        text: root.form.phoneMark
    }
    AppTextArea {
        objectName: "clientAddressField"
        Layout.fillWidth: true
        label: L10n.app.address
        placeholderText: L10n.app.addressHint
        text: root.form.address
        onTextChanged: if (text !== root.form.address) root.form.address = text
    }
    RowLayout {
        Layout.fillWidth: true
        spacing: 12

        AppTextField {
            objectName: "clientLatitudeField"
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            label: "Latitude"
            placeholderText: L10n.app.latitudeHint
            inputMethodHints: Qt.ImhPreferNumbers
            text: root.form.latitude
            onTextEdited: root.form.latitude = text
        }
        AppTextField {
            objectName: "clientLongitudeField"
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            label: "Longitude"
            placeholderText: L10n.app.longitudeHint
            inputMethodHints: Qt.ImhPreferNumbers
            text: root.form.longitude
            onTextEdited: root.form.longitude = text
        }
    }
    FieldMark {
        objectName: "gpsMark"
        Layout.leftMargin: 16
        // Close under its field, whose box keeps room for a supporting line.
        Layout.topMargin: -6
        level: 1
        text: root.form.gpsMark
    }
    RowLayout {
        Layout.fillWidth: true
        Layout.topMargin: 4
        spacing: 8

        Item {
            Layout.fillWidth: true
        }
        TextButton {
            objectName: "clientFormCancelButton"
            text: L10n.shared.cancel
            enabled: !root.form.saving
            onClicked: root.cancelRequested()
        }
        ProgressFilledButton {
            objectName: "clientFormSaveButton"
            text: root.editing ? L10n.app.update : L10n.app.create
            busy: root.form.saving
            enabled: !root.form.saving && root.form.canSave
            onClicked: root.saveRequested()
        }
    }
}
