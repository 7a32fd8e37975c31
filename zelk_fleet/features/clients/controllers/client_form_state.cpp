/*
 * Holds one client's fields as typed texts and derives the rest from them: the duplicate, whether
 * saving is allowed, unsaved input and the field marks. A single edit goes through setText and a
 * whole fill through setTexts; both note the derived values first, change the texts, rerun the
 * duplicate check when the name is involved, then signal the differences. A bad coordinate text
 * throws when a request body is built, but counts as absent in typedClient, which feeds the marks.
 * save awaits the request while the form may be edited or destroyed, then makes the texts it sent
 * the new reference.
 */
#include "features/clients/controllers/client_form_state.h"

#include "features/clients/models/customer_id.h"
#include "l10n/app_localizations.h"
#include "l10n/localization.h"
#include "net/decimal_text.h"
#include "services/api_service.h"

#include <QPointer>
#include <QRegularExpression>

#include <algorithm>

#include <charconv>
#include <cmath>
#include <exception>
#include <string>

using namespace Qt::StringLiterals;

namespace {

// Separates "not given" from "given as empty" for optional members. updateBody does without it on
// purpose: there an emptied e-mail has to be sent as empty text rather than left out.
std::optional<QString> unlessEmpty(const QString &text) {
    return text.isEmpty() ? std::nullopt : std::optional<QString>(text);
}

} // namespace

CoordinateError::CoordinateError(Coordinate coordinate, QString text)
    : m_coordinate(coordinate)
    , m_typed(std::move(text)) {
    // The message is built from m_typed because text has already been moved from.
    const AppLocalizations *texts = Localization::instance()->app();
    m_message = coordinate == Latitude ? texts->invalidLatitude(m_typed) : texts->invalidLongitude(m_typed);
}

ClientFormState::ClientFormState(QObject *parent)
    : QObject(parent) {
    // The marks' texts follow the language.
    connect(Localization::instance(), &Localization::changed, this, &ClientFormState::updateMarks);
}

// Unlike createBody this never fails on a half-typed coordinate: "48." reads as 48, while "-"
// throws inside and comes out as absent. That lets updateMarks call it after each edit.
Client ClientFormState::typedClient() const {
    const auto coordinate = [](const QString &text,
                               CoordinateError::Coordinate which) -> std::optional<double> {
        try {
            return readCoordinate(text, which);
        } catch (const CoordinateError &) {
            return std::nullopt;
        }
    };
    return Client{
        .customerId = m_editedCustomerId.value_or(QString()),
        .name = m_texts[Name].trimmed(),
        .email = unlessEmpty(m_texts[Email].trimmed()),
        .address = unlessEmpty(m_texts[Address].trimmed()),
        .phoneNumber = unlessEmpty(m_texts[Phone].trimmed()),
        .latitude = coordinate(m_texts[Latitude], CoordinateError::Latitude),
        .longitude = coordinate(m_texts[Longitude], CoordinateError::Longitude),
    };
}

// Runs after edits, fills and language changes, so the comparison with the old marks keeps
// marksChanged quiet when nothing differs. Without an edited client the marks are
// default-constructed, which also wipes those left from an earlier edit.
void ClientFormState::updateMarks() {
    const ClientFieldMarks marks =
        isEditing() ? clientFieldMarks(typedClient(), *Localization::instance()->app()) : ClientFieldMarks();
    if (marks == m_marks)
        return;
    m_marks = marks;
    Q_EMIT marksChanged();
}

bool ClientFormState::canSave() const {
    return !m_blockingDuplicate && !m_texts[Name].trimmed().isEmpty();
}

void ClientFormState::signalText(Field field) {
    switch (field) {
    case Name:
        Q_EMIT nameChanged();
        break;
    case Email:
        Q_EMIT emailChanged();
        break;
    case Phone:
        Q_EMIT phoneChanged();
        break;
    case Address:
        Q_EMIT addressChanged();
        break;
    case Latitude:
        Q_EMIT latitudeChanged();
        break;
    case Longitude:
        Q_EMIT longitudeChanged();
        break;
    case FieldCount:
        break;
    }
}

// Takes the values from before the change, since both are computed on demand and the old ones are
// gone once the texts differ. setDuplicates alone would not do: typing the first letter of a
// unique name turns canSave from false to true without touching the duplicates.
void ClientFormState::signalDerived(bool hadUnsavedInput, bool couldSave) {
    if (hasUnsavedInput() != hadUnsavedInput)
        Q_EMIT hasUnsavedInputChanged();
    if (canSave() != couldSave)
        Q_EMIT canSaveChanged();
}

void ClientFormState::setText(Field field, const QString &text) {
    if (m_texts[field] == text)
        return;
    const bool hadUnsavedInput = hasUnsavedInput();
    const bool couldSave = canSave();
    m_texts[field] = text;
    signalText(field);
    // Only the name feeds the derived customer ID, so edits of the other fields skip the lookup.
    // The check must come before signalDerived, which reads canSave with the new duplicate in
    // place.
    if (field == Name)
        checkForDuplicates();
    signalDerived(hadUnsavedInput, couldSave);
    updateMarks();
}

// Replaces the whole form in one step. Texts, reference and edited ID are all set before the first
// signal, so a slot on nameChanged that reads another field gets the new client's text and finds
// no unsaved input.
void ClientFormState::setTexts(const Texts &texts, std::optional<QString> edited) {
    const bool hadUnsavedInput = hasUnsavedInput();
    const bool couldSave = canSave();
    const bool wasEditing = isEditing();
    const Texts before = m_texts;
    // The client being edited first: the check that the new name runs already knows it.
    m_editedCustomerId = std::move(edited);
    // Another form: whatever it creates is another client.
    m_createKey.renew();
    m_texts = texts;
    setReference(texts);
    for (int field = 0; field < FieldCount; ++field) {
        if (before[size_t(field)] != m_texts[size_t(field)])
            signalText(Field(field));
    }
    if (wasEditing != isEditing())
        Q_EMIT editingChanged();
    checkForDuplicates();
    signalDerived(hadUnsavedInput, couldSave);
    updateMarks();
}

void ClientFormState::setReference(const Texts &texts) {
    m_reference = texts;
}

void ClientFormState::setExistingClients(std::vector<Client> clients) {
    m_existing = std::move(clients);
    checkForDuplicates();
}

// The list is positional and must follow the order of the Field enum: name, email, phone, address,
// latitude, longitude. All six are QString, so swapping two would still compile and put the texts
// in the wrong fields.
void ClientFormState::fillFrom(const Client &client) {
    setTexts({client.name, client.email.value_or(QString()), client.phoneNumber.value_or(QString()),
              client.address.value_or(QString()), coordinateText(client.latitude),
              coordinateText(client.longitude)},
             client.customerId);
}

void ClientFormState::startNew() {
    // The emptied name clears the save-blocking duplicate and leaves the displayed one.
    setTexts({}, std::nullopt);
    clearBlockingDuplicate();
    setNameRequired(false);
}

void ClientFormState::clear() {
    setTexts({}, std::nullopt);
    // The check run by setTexts keeps the displayed duplicate when the name is empty, so it has to
    // be cleared explicitly here.
    setDuplicates(std::nullopt, std::nullopt);
    setNameRequired(false);
}

void ClientFormState::clearBlockingDuplicate() {
    setDuplicates(std::nullopt, m_displayedDuplicate);
}

void ClientFormState::checkForDuplicates() {
    const QString trimmed = m_texts[Name].trimmed();
    if (trimmed.isEmpty()) {
        clearBlockingDuplicate();
        return;
    }
    const QString id = generateCustomerId(trimmed);
    const auto found = std::find_if(m_existing.begin(), m_existing.end(),
                                    [&id](const Client &client) { return client.customerId == id; });
    // An edited client whose name still derives its own ID finds itself and is not reported.
    // Renamed so that the ID becomes another client's, it finds that one and the save is blocked.
    if (found == m_existing.end() || (m_editedCustomerId && found->customerId == *m_editedCustomerId))
        setDuplicates(std::nullopt, std::nullopt);
    else
        setDuplicates(found->name, found->name);
}

// Both values change together under one signal, so a slot never sees the new blocking value beside
// the old displayed one. canSave is read before the assignment because it depends on the blocking
// value.
void ClientFormState::setDuplicates(std::optional<QString> blocking, std::optional<QString> displayed) {
    if (blocking == m_blockingDuplicate && displayed == m_displayedDuplicate)
        return;
    const bool couldSave = canSave();
    m_blockingDuplicate = std::move(blocking);
    m_displayedDuplicate = std::move(displayed);
    Q_EMIT duplicatesChanged();
    if (canSave() != couldSave)
        Q_EMIT canSaveChanged();
}

void ClientFormState::setSaving(bool saving) {
    if (saving == m_saving)
        return;
    m_saving = saving;
    Q_EMIT savingChanged();
}

void ClientFormState::setNameRequired(bool required) {
    if (required == m_nameRequired)
        return;
    m_nameRequired = required;
    Q_EMIT nameRequiredChanged();
}

QString ClientFormState::coordinateText(const std::optional<double> &value) {
    return value ? decimalText(*value) : QString();
}

std::optional<double> ClientFormState::readCoordinate(const QString &text,
                                                      CoordinateError::Coordinate which) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    // ASCII digits only: \d would also take the digits of other scripts.
    static const QRegularExpression decimal(u"^[+-]?([0-9]+(\\.[0-9]*)?|\\.[0-9]+)([eE][+-]?[0-9]+)?$"_s);
    // The pattern fixes the accepted form before parsing: "5.", ".5" and "+1e3" pass, while "1,5",
    // "inf" and "nan" do not. from_chars by itself would accept the last two and would stop
    // quietly at the comma.
    if (!decimal.match(trimmed).hasMatch())
        throw CoordinateError(which, trimmed);
    // from_chars reads no leading "+".
    const std::string digits = (trimmed.startsWith(u'+') ? trimmed.mid(1) : trimmed).toStdString();
    double value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // Catches what the pattern lets through: "1e999" is well formed but beyond a double's range.
    // The end check demands that the whole text was consumed.
    if (error != std::errc() || end != digits.data() + digits.size() || !std::isfinite(value))
        throw CoordinateError(which, trimmed);
    return value;
}

ClientCreate ClientFormState::createBody() const {
    return ClientCreate{
        .name = m_texts[Name].trimmed(),
        .email = unlessEmpty(m_texts[Email].trimmed()),
        .address = unlessEmpty(m_texts[Address].trimmed()),
        .phoneNumber = unlessEmpty(m_texts[Phone].trimmed()),
        .latitude = readCoordinate(m_texts[Latitude], CoordinateError::Latitude),
        .longitude = readCoordinate(m_texts[Longitude], CoordinateError::Longitude),
    };
}

ClientUpdate ClientFormState::updateBody() const {
    return ClientUpdate{
        .name = m_texts[Name].trimmed(),
        .email = m_texts[Email].trimmed(),
        .address = m_texts[Address].trimmed(),
        .phoneNumber = m_texts[Phone].trimmed(),
        .latitude = readCoordinate(m_texts[Latitude], CoordinateError::Latitude),
        .longitude = readCoordinate(m_texts[Longitude], CoordinateError::Longitude),
    };
}

// Both parameters are taken by value because they must outlive the suspension; editing is read
// again for the final message. It alone decides between update and creation, not
// m_editedCustomerId.
QCoro::Task<std::optional<QString>> ClientFormState::save(ApiService *api, std::optional<Client> editing) {
    if (m_saving)
        co_return std::nullopt;
    const bool nameEmpty = m_texts[Name].trimmed().isEmpty();
    // Set on each attempt that gets this far, so a save with a name also removes the mark of an
    // earlier refusal. Typing does not change it.
    setNameRequired(nameEmpty);
    if (nameEmpty || !canSave())
        co_return std::nullopt;

    // The form can be deleted while the request is awaited. After the co_await, members may be
    // touched only behind a check of this pointer.
    QPointer<ClientFormState> self(this);
    setSaving(true);
    // A copy, as the fields stay editable during the request. If the phone is typed while the
    // answer is pending, the comparison with sent still reports it as unsaved.
    const Texts sent = m_texts;
    std::exception_ptr failure;
    try {
        // The bodies are built (and the coordinates read) before anything is sent.
        // Each request is made outside its co_await: GCC 12 destroys the temporaries of a
        // co_await expression twice.
        if (editing) {
            QCoro::Task<> update = api->updateClient(editing->customerId, updateBody());
            co_await std::move(update);
        } else {
            ClientCreate body = createBody();
            // The key has to be taken before body is moved into the request. Sending unchanged
            // texts again after a failure gives the same serialised body.
            const QString key = m_createKey.keyFor(body.toJson().serialize());
            QCoro::Task<Client> create = api->createClient(std::move(body), key);
            co_await std::move(create);
        }
    } catch (...) {
        // Kept rather than rethrown at once, so that saving is switched off first on both paths.
        // This includes a CoordinateError thrown while the body was built.
        failure = std::current_exception();
    }
    if (self) {
        setSaving(false);
        if (!failure)
            m_createKey.renew(); // created: the next creation is another client
    }
    if (failure)
        std::rethrow_exception(failure);
    if (self) {
        // What was sent is saved: only what was typed since is unsaved.
        const bool hadUnsavedInput = hasUnsavedInput();
        setReference(sent);
        if (hasUnsavedInput() != hadUnsavedInput)
            Q_EMIT hasUnsavedInputChanged();
    }
    const AppLocalizations *texts = Localization::instance()->app();
    co_return editing ? texts->clientUpdated() : texts->clientCreated();
}
