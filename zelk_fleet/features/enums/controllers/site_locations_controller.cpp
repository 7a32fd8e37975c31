/*
 * Supplies the requests and texts with which NamedEntriesController lists, adds, renames and
 * deletes site locations. The overrides are plain functions that hand the service pointer and
 * their arguments, by value, to coroutines in the anonymous namespace. Those coroutines keep the
 * values in their own frames and touch no controller member, before or after a suspension.
 */
#include "features/enums/controllers/site_locations_controller.h"

#include "core/service_registry.h"
#include "l10n/app_localizations.h"
#include "l10n/localization.h"
#include "services/api_service.h"

#include <stdexcept>

namespace {

ApiService *registeredApi() {
    ServiceRegistry &registry = ServiceRegistry::instance();
    return registry.isRegistered<ApiService>() ? registry.find<ApiService>() : nullptr;
}

// Called inside coroutines, so the exception is stored in the returned task and rethrown where
// that task is awaited, not thrown out of fetchList() or the other overrides.
void requireApi(ApiService *api) {
    if (!api)
        throw std::logic_error("no ApiService registered");
}

// The export's locations that belong to no client and are not in the recycle bin.
QCoro::Task<std::vector<NamedEntry>> fetchGenericLocations(ApiService *api) {
    requireApi(api);
    const EnumsData enums = co_await api->getEnums();
    std::vector<NamedEntry> entries;
    for (const SiteLocation &location : enums.siteLocations) {
        if (location.isGeneric() && !location.isDeleted())
            entries.push_back({location.slug, location.name});
    }
    // The entries keep the export's order, as nothing is sorted here; if no location passes the
    // test, the result is an empty list, not an error.
    co_return entries;
}

QCoro::Task<> createGenericLocation(ApiService *api, QString name, QString idempotencyKey) {
    requireApi(api);
    // Made outside the co_await: GCC 12 destroys the temporaries of a co_await expression twice.
    QCoro::Task<SiteLocation> creation =
        api->createSiteLocation(SiteLocationCreate{.name = name}, std::move(idempotencyKey));
    // The created SiteLocation in the answer is dropped: the awaiter learns only of completion or
    // of an exception.
    co_await std::move(creation);
}

QCoro::Task<> renameLocation(ApiService *api, QString slug, QString name) {
    requireApi(api);
    co_await api->updateSiteLocation(std::move(slug), std::move(name));
}

QCoro::Task<> deleteLocation(ApiService *api, QString slug) {
    requireApi(api);
    co_await api->deleteSiteLocation(std::move(slug));
}

// Looked up anew for each text, so a text comes from the catalogue current at that call. The
// callers dereference the result at once, so it must not be null.
const AppLocalizations *texts() {
    return Localization::instance()->app();
}

} // namespace

SiteLocationsController::SiteLocationsController(QObject *parent)
    : SiteLocationsController(registeredApi(), parent) {}

SiteLocationsController::SiteLocationsController(ApiService *api, QObject *parent)
    : NamedEntriesController(api, Rules{.renameRefusesDuplicates = true, .loadFailureAsMessage = false},
                             parent) {
    // locationCount() reads the model's total, so its change signal is passed on; without this,
    // QML bindings to locationCount would keep their old number.
    connect(entries(), &RecordListModelBase::totalCountChanged, this,
            &SiteLocationsController::locationCountChanged);
}

QCoro::Task<std::vector<NamedEntry>> SiteLocationsController::fetchList() const {
    return fetchGenericLocations(api());
}

QCoro::Task<> SiteLocationsController::createNamed(QString name, QString idempotencyKey) const {
    return createGenericLocation(api(), std::move(name), std::move(idempotencyKey));
}

QCoro::Task<> SiteLocationsController::renameNamed(QString slug, QString name) const {
    return renameLocation(api(), std::move(slug), std::move(name));
}

QCoro::Task<> SiteLocationsController::deleteNamed(QString slug) const {
    return deleteLocation(api(), std::move(slug));
}

QString SiteLocationsController::duplicateText() const {
    return texts()->locationExists();
}

QString SiteLocationsController::addedText() const {
    return texts()->locationAdded();
}

QString SiteLocationsController::deletedText() const {
    return texts()->locationDeleted();
}

QString SiteLocationsController::deletionQuestion(const QString &name) const {
    return texts()->deleteLocationConfirmation(name);
}
