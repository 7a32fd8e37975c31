#include "features/clients/controllers/client_form_state.h"

#include "features/clients/models/customer_id.h"
#include "l10n/localization.h"
#include "services/api_service.h"

#include <QLocale>
#include <QRegularExpression>

#include <cmath>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {

QString coordinateText(const std::optional<double> &value) {
    if (!value)
        return {};
    QString text = QString::number(*value, 'g', QLocale::FloatingPointShortest);
    if (!text.contains(u'.') && !text.contains(u'e') && std::isfinite(*value))
        text += u".0"_s;
    return text;
}

// A trimmed coordinate text as a number: none when empty; a text that is no finite decimal
// number fails the save before anything is sent.
std::optional<double> coordinate(const QString &text) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    static const QRegularExpression decimal(u"^[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?$"_s);
    bool ok = false;
    const double value = trimmed.toDouble(&ok);
    if (!decimal.match(trimmed).hasMatch() || !ok || !std::isfinite(value))
        throw std::invalid_argument("FormatException: Invalid double " + trimmed.toStdString());
    return value;
}

std::optional<QString> unlessEmpty(const QString &text) {
    return text.isEmpty() ? std::nullopt : std::optional<QString>(text);
}

} // namespace

ClientFormState::ClientFormState(QObject *parent)
    : QObject(parent) {
    takeReference();
}

void ClientFormState::setText(QString &field, const QString &text) {
    if (field == text)
        return;
    field = text;
    Q_EMIT textsChanged();
    if (&field == &m_name)
        checkForDuplicates();
    if (canSave() != m_lastCanSave) {
        m_lastCanSave = canSave();
        Q_EMIT canSaveChanged();
    }
}

void ClientFormState::setName(const QString &text) {
    setText(m_name, text);
}
void ClientFormState::setEmail(const QString &text) {
    setText(m_email, text);
}
void ClientFormState::setPhone(const QString &text) {
    setText(m_phone, text);
}
void ClientFormState::setAddress(const QString &text) {
    setText(m_address, text);
}
void ClientFormState::setLatitude(const QString &text) {
    setText(m_latitude, text);
}
void ClientFormState::setLongitude(const QString &text) {
    setText(m_longitude, text);
}

bool ClientFormState::canSave() const {
    return !m_blockingDuplicate && !m_name.trimmed().isEmpty();
}

void ClientFormState::setExistingClients(std::vector<Client> clients) {
    m_existing = std::move(clients);
    checkForDuplicates();
}

void ClientFormState::fillFrom(const Client &client) {
    m_editedCustomerId = client.customerId;
    setName(client.name);
    setEmail(client.email.value_or(QString()));
    setPhone(client.phoneNumber.value_or(QString()));
    setAddress(client.address.value_or(QString()));
    setLatitude(coordinateText(client.latitude));
    setLongitude(coordinateText(client.longitude));
    checkForDuplicates();
    takeReference();
}

void ClientFormState::startNew() {
    m_editedCustomerId.clear();
    for (QString *field : {&m_name, &m_email, &m_phone, &m_address, &m_latitude, &m_longitude})
        setText(*field, QString());
    clearBlockingDuplicate();
    takeReference();
}

void ClientFormState::clear() {
    m_editedCustomerId.clear();
    for (QString *field : {&m_name, &m_email, &m_phone, &m_address, &m_latitude, &m_longitude})
        setText(*field, QString());
    setDuplicates(std::nullopt, std::nullopt);
    takeReference();
}

void ClientFormState::takeReference() {
    m_reference = {m_name, m_email, m_phone, m_address, m_latitude, m_longitude};
    Q_EMIT textsChanged();
}

bool ClientFormState::hasUnsavedInput() const {
    return m_reference != QStringList{m_name, m_email, m_phone, m_address, m_latitude, m_longitude};
}

void ClientFormState::clearBlockingDuplicate() {
    setDuplicates(std::nullopt, m_displayedDuplicate);
}

void ClientFormState::checkForDuplicates() {
    const QString trimmed = m_name.trimmed();
    if (trimmed.isEmpty()) {
        clearBlockingDuplicate();
        return;
    }
    const QString id = generateCustomerId(trimmed);
    for (const Client &existing : m_existing) {
        if (existing.customerId != id)
            continue;
        if (!m_editedCustomerId.isEmpty() && existing.customerId == m_editedCustomerId)
            break;
        setDuplicates(existing.name, existing.name);
        return;
    }
    setDuplicates(std::nullopt, std::nullopt);
}

void ClientFormState::setDuplicates(std::optional<QString> blocking, std::optional<QString> displayed) {
    if (blocking == m_blockingDuplicate && displayed == m_displayedDuplicate)
        return;
    m_blockingDuplicate = std::move(blocking);
    m_displayedDuplicate = std::move(displayed);
    Q_EMIT duplicatesChanged();
    if (canSave() != m_lastCanSave) {
        m_lastCanSave = canSave();
        Q_EMIT canSaveChanged();
    }
}

void ClientFormState::setSaving(bool saving) {
    if (saving == m_saving)
        return;
    m_saving = saving;
    Q_EMIT savingChanged();
}

QCoro::Task<std::optional<QString>> ClientFormState::save(ApiService *api, std::optional<Client> editing) {
    if (!canSave() || m_saving)
        co_return std::nullopt;
    QPointer<ClientFormState> self(this);
    setSaving(true);
    std::exception_ptr failure;
    try {
        if (!editing) {
            ClientCreate body{m_name.trimmed(),
                              unlessEmpty(m_email.trimmed()),
                              unlessEmpty(m_address.trimmed()),
                              unlessEmpty(m_phone.trimmed()),
                              coordinate(m_latitude),
                              coordinate(m_longitude)};
            co_await api->createClient(std::move(body));
        } else {
            ClientUpdate body{m_name.trimmed(),  m_email.trimmed(),      m_address.trimmed(),
                              m_phone.trimmed(), coordinate(m_latitude), coordinate(m_longitude)};
            co_await api->updateClient(editing->customerId, std::move(body));
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (self)
        self->setSaving(false);
    if (failure)
        std::rethrow_exception(failure);
    const AppLocalizations *texts = Localization::instance()->app();
    co_return editing ? texts->clientUpdated() : texts->clientCreated();
}
