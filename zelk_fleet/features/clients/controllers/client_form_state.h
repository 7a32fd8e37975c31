#pragma once
// The client form's state, owned by the form's host (the clients list for its detail panel,
// the client form screens for theirs): the six texts as typed, the two duplicate values,
// whether saving is allowed and whether a save runs, and the save itself.
//
// Duplicates. Every change of the name (typed, filled or emptied by the program), every new
// list of existing clients and every fill runs the check: the trimmed name's derived customer ID
// (generateCustomerId) is looked up among the existing clients, exactly and case-sensitively;
//   - an empty trimmed name clears the save-blocking duplicate only, the displayed one stays;
//   - no client with that ID clears both;
//   - the first client with that ID is the client being edited: both cleared (a client never
//     duplicates itself);
//   - otherwise both become that client's name.
// Which clients count as existing is the host's choice (the list leaves the soft-deleted ones
// out, the form screens keep them).
//
// The host's part:
//   fillFrom(client)   a client opened for editing: its texts (coordinates in the shortest form
//                      that reads back the same, integral ones with ".0"), and it becomes the
//                      client being edited.
//   startNew()         a new client: texts emptied, nothing edited, only the save-blocking
//                      duplicate cleared.
//   clear()            texts emptied, nothing edited, both duplicate values cleared.
//   save(api, editing) creates (no client) or updates (the client's customer ID) from the
//                      texts; see save() below.
// A creation carries the form's Idempotency-Key (IdempotencyKey): the same while the same
// client is sent again after a failure, a new one after a creation, a fill, startNew or clear.
// What the texts were at the last fill, startNew or clear, or as the last successful save sent
// them, is the reference of hasUnsavedInput: the host asks before discarding what was typed
// since.
//
// While a client is edited, the fields whose text would give the saved client a badge are marked
// with that badge's short text (clientFieldMarks over the client the texts describe,
// typedClient): the latitude and longitude pair ("No GPS"), the phone ("No phone"), the e-mail
// ("No email"). A mark goes as soon as the text typed fixes it and comes back when it is unfixed.
// A new client's form marks nothing.

#include "features/clients/models/client.h"
#include "features/clients/widgets/client_completion_rules.h"
#include "net/errors.h"
#include "services/idempotency_key.h"

#include <QObject>
#include <QString>
#include <QtQmlIntegration>

#include <QCoroTask>

#include <array>
#include <optional>
#include <vector>

class ApiService;

// A latitude or longitude text that is no finite decimal number: the save is refused with it
// before anything is sent. Its text is the catalogue's, in the language in effect when raised.
class CoordinateError : public ZelkError {
public:
    enum Coordinate { Latitude, Longitude };
    CoordinateError(Coordinate coordinate, QString text);
    Coordinate coordinate() const { return m_coordinate; }
    QString typedText() const { return m_typed; }
    QString toString() const override { return m_message; }

private:
    Coordinate m_coordinate;
    QString m_typed;
    QString m_message;
};

class ClientFormState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The form's host owns it")
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY nameChanged)
    Q_PROPERTY(QString email READ email WRITE setEmail NOTIFY emailChanged)
    Q_PROPERTY(QString phone READ phone WRITE setPhone NOTIFY phoneChanged)
    Q_PROPERTY(QString address READ address WRITE setAddress NOTIFY addressChanged)
    Q_PROPERTY(QString latitude READ latitude WRITE setLatitude NOTIFY latitudeChanged)
    Q_PROPERTY(QString longitude READ longitude WRITE setLongitude NOTIFY longitudeChanged)
    // The save-blocking duplicate: the name of the existing client whose customer ID the name
    // would take (empty text while there is none; hasBlockingDuplicate tells).
    Q_PROPERTY(bool hasBlockingDuplicate READ hasBlockingDuplicate NOTIFY duplicatesChanged)
    Q_PROPERTY(QString blockingDuplicate READ blockingDuplicate NOTIFY duplicatesChanged)
    // The displayed duplicate: the name the duplicate message under the name field shows.
    Q_PROPERTY(bool hasDisplayedDuplicate READ hasDisplayedDuplicate NOTIFY duplicatesChanged)
    Q_PROPERTY(QString displayedDuplicate READ displayedDuplicate NOTIFY duplicatesChanged)
    // No save-blocking duplicate and a name that is not empty once trimmed.
    Q_PROPERTY(bool canSave READ canSave NOTIFY canSaveChanged)
    Q_PROPERTY(bool saving READ isSaving NOTIFY savingChanged)
    // The last save was refused because the trimmed name was empty ("Name is required").
    Q_PROPERTY(bool nameRequired READ isNameRequired NOTIFY nameRequiredChanged)
    // Texts typed since the last fillFrom, startNew, clear or successful save.
    Q_PROPERTY(bool hasUnsavedInput READ hasUnsavedInput NOTIFY hasUnsavedInputChanged)
    // A client is being edited (fillFrom), rather than created.
    Q_PROPERTY(bool editing READ isEditing NOTIFY editingChanged)
    // The fields' marks (see above); empty for a field without one.
    Q_PROPERTY(QString gpsMark READ gpsMark NOTIFY marksChanged)
    Q_PROPERTY(QString phoneMark READ phoneMark NOTIFY marksChanged)
    Q_PROPERTY(QString emailMark READ emailMark NOTIFY marksChanged)

public:
    explicit ClientFormState(QObject *parent = nullptr);

    QString name() const { return m_texts[Name]; }
    QString email() const { return m_texts[Email]; }
    QString phone() const { return m_texts[Phone]; }
    QString address() const { return m_texts[Address]; }
    QString latitude() const { return m_texts[Latitude]; }
    QString longitude() const { return m_texts[Longitude]; }
    void setName(const QString &text) { setText(Name, text); }
    void setEmail(const QString &text) { setText(Email, text); }
    void setPhone(const QString &text) { setText(Phone, text); }
    void setAddress(const QString &text) { setText(Address, text); }
    void setLatitude(const QString &text) { setText(Latitude, text); }
    void setLongitude(const QString &text) { setText(Longitude, text); }

    const std::optional<QString> &blockingDuplicateValue() const { return m_blockingDuplicate; }
    const std::optional<QString> &displayedDuplicateValue() const { return m_displayedDuplicate; }
    bool hasBlockingDuplicate() const { return m_blockingDuplicate.has_value(); }
    QString blockingDuplicate() const { return m_blockingDuplicate.value_or(QString()); }
    bool hasDisplayedDuplicate() const { return m_displayedDuplicate.has_value(); }
    QString displayedDuplicate() const { return m_displayedDuplicate.value_or(QString()); }
    bool canSave() const;
    bool isSaving() const { return m_saving; }
    bool isNameRequired() const { return m_nameRequired; }
    bool hasUnsavedInput() const { return m_texts != m_reference; }
    bool isEditing() const { return m_editedCustomerId.has_value(); }
    // The customer ID of the client being edited; none while creating.
    const std::optional<QString> &editedCustomerId() const { return m_editedCustomerId; }
    QString gpsMark() const { return m_marks.gps; }
    QString phoneMark() const { return m_marks.phone; }
    QString emailMark() const { return m_marks.email; }
    // The client the texts describe as a save would send them: every text trimmed, an empty one
    // absent, a coordinate that reads as no number absent (it has no position).
    Client typedClient() const;

    // The clients a name is compared with; the check runs again at once.
    void setExistingClients(std::vector<Client> clients);
    const std::vector<Client> &existingClients() const { return m_existing; }

    void fillFrom(const Client &client);
    Q_INVOKABLE void startNew();
    Q_INVOKABLE void clear();
    Q_INVOKABLE void clearBlockingDuplicate();
    // The duplicate check on the texts as they are (it also runs on its own, see above).
    Q_INVOKABLE void checkForDuplicates();

    // The text a coordinate is shown with in the form: the shortest decimal form that reads
    // back as the same double, integral values with ".0" (48.0); empty when absent.
    static QString coordinateText(const std::optional<double> &value);
    // A typed coordinate as sent: none when the trimmed text is empty; an optional sign, digits
    // with an optional point and fraction, an optional exponent; anything else, or a number
    // beyond a double's range, throws CoordinateError.
    static std::optional<double> readCoordinate(const QString &text, CoordinateError::Coordinate which);

    // The bodies the texts give: every text trimmed; for a creation the empty contact texts
    // are left out, for an update they are sent empty. Throws CoordinateError.
    ClientCreate createBody() const;
    ClientUpdate updateBody() const;

    // Saves the form: creates a client when editing is none, else updates the client with
    // editing's customer ID.
    //   - Nothing happens (none) while a save runs, or when saving is not allowed: an empty
    //     trimmed name sets nameRequired, a save-blocking duplicate refuses silently.
    //   - Otherwise saving is on until the answer; an unreadable coordinate throws
    //     CoordinateError before anything is sent; a refused answer or a connection failure is
    //     thrown as it comes. The texts are never changed by a save, failed or not.
    //   - On success: "Client created" or "Client updated", in the catalogue in effect; the texts
    //     sent are no longer unsaved input.
    QCoro::Task<std::optional<QString>> save(ApiService *api, std::optional<Client> editing);

Q_SIGNALS:
    void nameChanged();
    void emailChanged();
    void phoneChanged();
    void addressChanged();
    void latitudeChanged();
    void longitudeChanged();
    void duplicatesChanged();
    void canSaveChanged();
    void savingChanged();
    void nameRequiredChanged();
    void hasUnsavedInputChanged();
    void editingChanged();
    void marksChanged();

private:
    enum Field { Name, Email, Phone, Address, Latitude, Longitude, FieldCount };
    using Texts = std::array<QString, FieldCount>;

    // Every change of the form goes through one of these three, which signal what changed.
    void setText(Field field, const QString &text);
    void setTexts(const Texts &texts, std::optional<QString> edited);
    void setDuplicates(std::optional<QString> blocking, std::optional<QString> displayed);

    void setSaving(bool saving);
    void setNameRequired(bool required);
    void setReference(const Texts &texts);
    void signalText(Field field);
    void signalDerived(bool hadUnsavedInput, bool couldSave);
    void updateMarks();

    Texts m_texts;
    Texts m_reference;
    std::optional<QString> m_blockingDuplicate;
    std::optional<QString> m_displayedDuplicate;
    std::vector<Client> m_existing;
    std::optional<QString> m_editedCustomerId;
    IdempotencyKey m_createKey;
    bool m_saving = false;
    bool m_nameRequired = false;
    ClientFieldMarks m_marks;
};
