/*
 * Supplies ClientEntriesController with the signatory side of its work: the API calls and the
 * texts to show. Entries come from the full signatory list, filtered here by customer ID and
 * reduced to a slug and a name; the slug is what rename and delete take. No result is cached, so a
 * new fetch reads the list again. Tasks are returned to the caller unawaited, and errors travel
 * with them.
 */
#include "features/clients/controllers/client_signatories_controller.h"

#include "core/service_registry.h"
#include "l10n/app_localizations.h"
#include "l10n/localization.h"
#include "services/api_service.h"

namespace {

// The client's signatories that are not in the recycle bin.
QCoro::Task<std::vector<ClientEntry>> fetchClientSignatories(ApiService *api, QString customerId) {
    // The request takes no customer, so the narrowing to one client happens below on the complete
    // list.
    const std::vector<Signatory> signatories = co_await api->getSignatories();
    std::vector<ClientEntry> entries;
    for (const Signatory &signatory : signatories) {
        if (!signatory.isDeleted() && signatory.customerId == customerId)
            entries.push_back({signatory.slug, signatory.name});
    }
    co_return entries;
}

QCoro::Task<> createClientSignatory(ApiService *api, QString customerId, QString name,
                                    QString idempotencyKey) {
    // Made outside the co_await: GCC 12 destroys the temporaries of a co_await expression twice.
    QCoro::Task<Signatory> creation =
        api->createSignatory(SignatoryCreate{.customerId = customerId, .name = name}, idempotencyKey);
    // Awaited for its success alone: the new record is not passed on, while a failure is thrown
    // again here.
    co_await std::move(creation);
}

} // namespace

ClientSignatoriesController::ClientSignatoriesController(QObject *parent)
    : ClientSignatoriesController(ServiceRegistry::instance().find<ApiService>(), parent) {}

ClientSignatoriesController::ClientSignatoriesController(ApiService *api, QObject *parent)
    : ClientEntriesController(api, parent) {}

QCoro::Task<std::vector<ClientEntry>> ClientSignatoriesController::fetchEntries(ApiService *api,
                                                                                QString customerId) const {
    return fetchClientSignatories(api, std::move(customerId));
}

QCoro::Task<> ClientSignatoriesController::createEntry(ApiService *api, QString customerId, QString name,
                                                       QString idempotencyKey) const {
    // The texts are moved into the helper's coroutine frame, which keeps them alive after this
    // plain function has returned.
    return createClientSignatory(api, std::move(customerId), std::move(name), std::move(idempotencyKey));
}

QCoro::Task<> ClientSignatoriesController::renameEntry(ApiService *api, QString slug, QString name) const {
    // The API's task is returned directly, so a failed rename reaches the caller unchanged.
    return api->updateSignatory(std::move(slug), std::move(name));
}

QCoro::Task<> ClientSignatoriesController::deleteEntry(ApiService *api, QString slug) const {
    return api->deleteSignatory(std::move(slug));
}

QString ClientSignatoriesController::duplicateText() const {
    return Localization::instance()->app()->signatoryExists();
}

QString ClientSignatoriesController::addedText() const {
    return Localization::instance()->app()->signatoryAdded();
}

QString ClientSignatoriesController::deletedText() const {
    return Localization::instance()->app()->signatoryDeleted();
}

QString ClientSignatoriesController::deletionQuestion(const QString &name) const {
    // The name goes into the question as given; shortening a long one is up to the caller.
    return Localization::instance()->app()->deleteSignatoryConfirmation(name);
}
