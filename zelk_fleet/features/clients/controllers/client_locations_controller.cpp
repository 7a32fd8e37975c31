/*
 * Supplies ClientEntriesController with what is particular to site locations: the API calls and
 * the texts. A fetch reads the whole location list and narrows it to one client, keeping a slug
 * and a name per entry; rename and delete address a location by such a slug. The overrides keep no
 * state of their own and hand their tasks to the caller, who also meets any failure there.
 */
#include "features/clients/controllers/client_locations_controller.h"

#include "core/service_registry.h"
#include "l10n/app_localizations.h"
#include "l10n/localization.h"
#include "services/api_service.h"

namespace {

// The client's own site locations that are not in the recycle bin.
QCoro::Task<std::vector<ClientEntry>> fetchClientLocations(ApiService *api, QString customerId) {
    const std::vector<SiteLocation> locations = co_await api->getSiteLocations();
    std::vector<ClientEntry> entries;
    for (const SiteLocation &location : locations) {
        // customerId is optional here: a location without one equals no customer ID, not even an
        // empty one.
        if (!location.isDeleted() && location.customerId == customerId)
            entries.push_back({location.slug, location.name});
    }
    co_return entries;
}

QCoro::Task<> createClientLocation(ApiService *api, QString customerId, QString name,
                                   QString idempotencyKey) {
    // Made outside the co_await: GCC 12 destroys the temporaries of a co_await expression twice.
    QCoro::Task<SiteLocation> creation =
        api->createSiteLocation(SiteLocationCreate{.name = name, .customerId = customerId}, idempotencyKey);
    // The created record is dropped; a failed request still throws here and so reaches whoever
    // awaits this task.
    co_await std::move(creation);
}

} // namespace

ClientLocationsController::ClientLocationsController(QObject *parent)
    : ClientLocationsController(ServiceRegistry::instance().find<ApiService>(), parent) {}

ClientLocationsController::ClientLocationsController(ApiService *api, QObject *parent)
    : ClientEntriesController(api, parent) {}

QCoro::Task<std::vector<ClientEntry>> ClientLocationsController::fetchEntries(ApiService *api,
                                                                              QString customerId) const {
    // Not a coroutine itself: it passes on the helper's task, whose frame owns the moved customer
    // ID for as long as the request runs.
    return fetchClientLocations(api, std::move(customerId));
}

QCoro::Task<> ClientLocationsController::createEntry(ApiService *api, QString customerId, QString name,
                                                     QString idempotencyKey) const {
    return createClientLocation(api, std::move(customerId), std::move(name), std::move(idempotencyKey));
}

QCoro::Task<> ClientLocationsController::renameEntry(ApiService *api, QString slug, QString name) const {
    return api->updateSiteLocation(std::move(slug), std::move(name));
}

QCoro::Task<> ClientLocationsController::deleteEntry(ApiService *api, QString slug) const {
    return api->deleteSiteLocation(std::move(slug));
}

QString ClientLocationsController::duplicateText() const {
    // Looked up on each call rather than kept, so the text comes from the catalogue in force at
    // that moment.
    return Localization::instance()->app()->locationExists();
}

QString ClientLocationsController::addedText() const {
    return Localization::instance()->app()->locationAdded();
}

QString ClientLocationsController::deletedText() const {
    return Localization::instance()->app()->locationDeleted();
}

QString ClientLocationsController::deletionQuestion(const QString &name) const {
    return Localization::instance()->app()->deleteLocationConfirmation(name);
}
