#include "features/clients/controllers/client_form_controller.h"

#include "core/service_registry.h"
#include "core/widgets/messages.h"
#include "features/clients/models/client_value.h"
#include "services/api_service.h"

#include <QPointer>

#include <memory>

namespace {

// The form's save as an operation (a task without value); its answer goes to answer.
QCoro::Task<> runSave(QPointer<ClientFormState> form, ApiService *api, std::optional<Client> editing,
                      std::shared_ptr<std::optional<QString>> answer) {
    // With the form gone nothing is sent and the slot stays empty, which saveTask() treats as not
    // saved.
    if (!form)
        co_return;
    QCoro::Task<std::optional<QString>> save = form->save(api, std::move(editing));
    *answer = co_await std::move(save);
}

} // namespace

ClientFormController::ClientFormController(QObject *parent)
    : ClientFormController(ServiceRegistry::instance().find<ApiService>(), parent) {}

ClientFormController::ClientFormController(ApiService *api, QObject *parent)
    : ScreenController(parent)
    , m_api(api)
    , m_form(new ClientFormState(this))
    , m_closeGuard(new CloseGuard(this)) {
    connect(m_form, &ClientFormState::savingChanged, this, &ClientFormController::updateCloseGuard);
    connect(m_form, &ClientFormState::hasUnsavedInputChanged, this, &ClientFormController::updateCloseGuard);
}

ClientFormController::~ClientFormController() = default;

void ClientFormController::updateCloseGuard() {
    m_closeGuard->setSaving(m_form->isSaving());
    m_closeGuard->setHasChanges(m_form->hasUnsavedInput());
}

QVariant ClientFormController::clientValue() const {
    return m_client ? QVariant::fromValue(ClientValue(*m_client)) : QVariant();
}

void ClientFormController::setClient(const QVariant &client) {
    setClient(clientFromVariant(client));
}

void ClientFormController::setClient(std::optional<Client> client) {
    // Setting an equal client again returns here, so it does not overwrite what the user has
    // typed.
    if (client == m_client)
        return;
    m_client = std::move(client);
    if (m_client)
        m_form->fillFrom(*m_client);
    else
        m_form->clear();
    Q_EMIT clientChanged();
}

void ClientFormController::loadExistingClients() {
    // Every client, the soft-deleted ones too; a failure leaves the list as it is.
    runLoad(m_api->getClients(),
            [this](std::vector<Client> clients) { m_form->setExistingClients(std::move(clients)); });
}

QCoro::Task<bool> ClientFormController::saveTask() {
    if (m_form->isSaving())
        co_return false;
    QPointer<ClientFormController> self(this);
    auto answer = std::make_shared<std::optional<QString>>();
    // Made outside the co_await: GCC 12 destroys the temporaries of a co_await expression twice.
    QCoro::Task<bool> operation =
        runOperation(runSave(m_form, m_api, m_client, answer), QString(), AfterSuccess::Stay);
    const bool succeeded = co_await std::move(operation);
    if (!self || !succeeded || !*answer)
        co_return false;
    Messages::instance()->show(**answer);
    Q_EMIT saved();
    // What was typed is saved: the screen closes without asking.
    if (self)
        m_closeGuard->closeWithoutAsking();
    co_return true;
}
