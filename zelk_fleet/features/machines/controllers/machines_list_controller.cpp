#include "features/machines/controllers/machines_list_controller.h"

#include "core/service_registry.h"
#include "core/state/worker.h"
#include "core/widgets/messages.h"
#include "features/dashboard/controllers/dashboard_navigation.h"
#include "features/machines/widgets/machine_completion_rules.h"
#include "l10n/localization.h"
#include "services/api_service.h"
#include "theme/theme.h"
#include "utils/display_text.h"
#include "utils/id_generator.h"

#include <QPointer>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <utility>

using namespace Qt::StringLiterals;

namespace {

struct MachineLists {
    std::vector<Machine> machines;
    std::vector<Client> clients;
    EnumsData enums;
};

// The three lists, one after the other: each request starts when the one before has answered;
// then what the list needs of them, prepared on the worker thread for the filters given.
QCoro::Task<PreparedMachineLists> fetchMachineLists(QPointer<ApiService> api, MachineFilterState filter) {
    if (!api)
        throw std::logic_error("no ApiService registered");
    MachineLists lists;
    lists.machines = co_await api->getMachines();
    lists.clients = co_await ApiService::require(api).getClients();
    lists.enums = co_await ApiService::require(api).getEnums();
    QCoro::Task<PreparedMachineLists> preparing =
        onWorker(prepareMachineLists, std::move(lists.machines), std::move(lists.clients),
                 std::move(lists.enums), std::move(filter));
    co_return co_await std::move(preparing);
}

bool sameFilters(const MachineFilterState &a, const MachineFilterState &b) {
    return a.searchText == b.searchText && a.clientFacet == b.clientFacet && a.typeFacet == b.typeFacet &&
           a.badgesOnly == b.badgesOnly;
}

ApiService *registeredApi() {
    ServiceRegistry &registry = ServiceRegistry::instance();
    return registry.isRegistered<ApiService>() ? registry.find<ApiService>() : nullptr;
}

const AppLocalizations &catalogue() {
    return *Localization::instance()->app();
}

bool dark() {
    return Theme::instance()->isDark();
}

// The location entries' colours, blue for the client's own, green for the common ones. On the
// light menu blue 900 and green 900 (0xFF0D47A1, 0xFF1B5E20): the 700 and 800 shades read under
// 4.5:1 there as the headings' small bold text; on the dark one the 300 shades, 4.5:1 and more.
QColor dedicatedColor() {
    return dark() ? QColor(0xFF64B5F6) : QColor(0xFF0D47A1);
}
QColor commonColor() {
    return dark() ? QColor(0xFF81C784) : QColor(0xFF1B5E20);
}

const QUrl pinIcon(u"qrc:/ZelkFleet/assets/icons/nav/location.svg"_s);
const QUrl globeIcon(u"qrc:/ZelkFleet/assets/icons/public.svg"_s);

// The create as an operation: a task without value.
QCoro::Task<> createMachine(ApiService *api, MachineCreate machine, QString idempotencyKey) {
    co_await api->createMachine(std::move(machine), std::move(idempotencyKey));
}

bool byLowerName(const SiteLocation &a, const SiteLocation &b) {
    return a.name.toLower() < b.name.toLower();
}

} // namespace

MachinesListController::MachinesListController(QObject *parent)
    : MachinesListController(registeredApi(), parent) {}

MachinesListController::MachinesListController(ApiService *api, QObject *parent)
    : PanelScreenController(parent)
    , m_api(api)
    , m_model(new MachineListModel(this))
    , m_clientFacets(new DropdownEntryModel(this))
    , m_typeFacets(new DropdownEntryModel(this))
    , m_typeEntries(new DropdownEntryModel(this))
    , m_clientEntries(new DropdownEntryModel(this))
    , m_locationEntries(new DropdownEntryModel(this)) {
    // "All", "None" and the entries' colours follow the language and the theme.
    connect(Localization::instance(), &Localization::changed, this, [this] {
        applyFilters();
        rebuildFormEntries();
    });
    connect(Theme::instance(), &Theme::currentChanged, this, &MachinesListController::rebuildFormEntries);
    applyFilters();
    rebuildFormEntries();
    connect(this, &MachinesListController::formChanged, this, &MachinesListController::updateCloseGuard);
    connect(this, &MachinesListController::panelChanged, this, &MachinesListController::updateCloseGuard);
    connect(this, &MachinesListController::savingChanged, this, &MachinesListController::updateCloseGuard);
    connect(closeGuard(), &CloseGuard::closeAllowed, this, &MachinesListController::clearSelection);
}

MachinesListController::~MachinesListController() {
    // The large lists go on the worker thread (the model and the entry models let go of theirs).
    releaseOnWorker(std::move(m_index));
    releaseOnWorker(std::move(m_allClients));
    if (m_enums)
        releaseOnWorker(std::move(m_enums->siteLocations));
}

void MachinesListController::updateCloseGuard() {
    closeGuard()->setSaving(m_saving);
    closeGuard()->setHasChanges(hasUnsavedInput());
}

QString MachinesListController::deleteConfirmationText(const QString &serial) {
    return catalogue().deleteMachineConfirmation(serial);
}

// --- Loading and filtering -------------------------------------------------------------------

void MachinesListController::loadData() {
    runLoad(fetchMachineLists(m_api, m_filter),
            [this](PreparedMachineLists lists) { applyPrepared(std::move(lists)); });
}

PreparedMachineLists prepareMachineLists(std::vector<Machine> machines, std::vector<Client> clients,
                                         EnumsData enums, MachineFilterState filter) {
    std::erase_if(machines, [](const Machine &machine) { return machine.isDeleted(); });

    // The reference sets and names of this load, built once; every row and filter reads them,
    // through the same rule functions.
    auto badges = std::make_shared<const MachineBadgeContext>(
        MachineBadgeContext::activeClientIdsOf(clients),
        MachineBadgeContext::activeTypeNamesOf(enums.machineTypes),
        MachineBadgeContext::activeLocationSlugsOf(enums.siteLocations),
        MachineBadgeContext::clientNamesOf(clients), machines);
    std::vector<bool> hasBadges;
    hasBadges.reserve(machines.size());
    for (const Machine &machine : machines)
        hasBadges.push_back(machineHasBadges(machine, *badges));

    MachineListModel::Lookups lookups;
    lookups.clientNames = badges->clientNames();
    for (const SiteLocation &location : enums.siteLocations)
        if (!lookups.locationNames.contains(location.slug))
            lookups.locationNames.insert(location.slug, location.name);
    lookups.badges = badges;

    MachineFilterIndex index(machines, clients, hasBadges);
    MachineFilterResult filtered = index.apply(filter);
    return {.machines = std::move(machines),
            .clients = std::move(clients),
            .enums = std::move(enums),
            .lookups = std::move(lookups),
            .index = std::move(index),
            .filteredFor = std::move(filter),
            .filtered = std::move(filtered)};
}

void MachinesListController::applyLists(std::vector<Machine> machines, std::vector<Client> clients,
                                        EnumsData enums) {
    applyPrepared(prepareMachineLists(std::move(machines), std::move(clients), std::move(enums), m_filter));
}

void MachinesListController::applyPrepared(PreparedMachineLists lists) {
    const int oldCount = machineCount();
    releaseOnWorker(std::exchange(m_index, std::move(lists.index)));
    releaseOnWorker(std::exchange(m_allClients, std::move(lists.clients)));
    if (m_enums)
        releaseOnWorker(std::move(m_enums->siteLocations));
    m_enums = std::move(lists.enums);
    // The filters as the worker ran them over these lists, unless they changed meanwhile (a
    // search typed while the load ran): then nothing is shown until they have run again. The
    // rows shown come with the records, in one reset of the list.
    std::optional<MachineFilterResult> filtered;
    if (sameFilters(lists.filteredFor, m_filter))
        filtered = std::move(lists.filtered);
    m_model->setMachines(std::move(lists.machines), filtered ? filtered->shown : std::vector<int>(),
                         std::move(lists.lookups));
    filterFrom(m_filter.clientFacet, m_filter.typeFacet, std::move(filtered));
    rebuildFormEntries();
    if (machineCount() != oldCount)
        Q_EMIT machineCountChanged();
}

void MachinesListController::applyFilters() {
    filterFrom(m_filter.clientFacet, m_filter.typeFacet);
}

void MachinesListController::filterFrom(const std::optional<QString> &clientBefore,
                                        const std::optional<QString> &typeBefore,
                                        std::optional<MachineFilterResult> computed) {
    MachineFilterResult result = computed ? std::move(*computed) : m_index.apply(m_filter);
    m_model->setShown(std::move(result.shown));

    // The facets as the self-clearing steps left them.
    m_filter.clientFacet = result.clientFacet;
    m_filter.typeFacet = result.typeFacet;

    const QString all = catalogue().allEntries();
    const auto build = [&](int total, const std::vector<MachineFacetEntry> &facets,
                           const std::optional<QString> &held, std::vector<QString> &values, int &heldRow) {
        std::vector<DropdownEntry> entries;
        entries.reserve(facets.size() + 1);
        values.clear();
        values.reserve(facets.size() + 1);
        entries.push_back({.text = all, .value = 0, .count = total});
        values.push_back(QString());
        heldRow = 0;
        for (const MachineFacetEntry &facet : facets) {
            const int row = int(entries.size());
            if (held && *held == facet.value)
                heldRow = row;
            entries.push_back({.text = boundedDisplayText(facet.label), .value = row, .count = facet.count});
            values.push_back(facet.value);
        }
        return entries;
    };
    const int oldClientRow = m_clientFacetRow;
    const int oldTypeRow = m_typeFacetRow;
    m_clientFacets->setEntries(build(result.clientFacetTotal, result.clientFacets, m_filter.clientFacet,
                                     m_clientFacetValues, m_clientFacetRow));
    m_typeFacets->setEntries(build(result.typeFacetTotal, result.typeFacets, m_filter.typeFacet,
                                   m_typeFacetValues, m_typeFacetRow));
    if (clientBefore != m_filter.clientFacet || typeBefore != m_filter.typeFacet ||
        oldClientRow != m_clientFacetRow || oldTypeRow != m_typeFacetRow)
        Q_EMIT facetsChanged();

    if (result.badgeCount != m_badgeCount) {
        m_badgeCount = result.badgeCount;
        Q_EMIT badgeCountChanged();
    }
}

void MachinesListController::setSearchText(const QString &text) {
    if (text == m_filter.searchText)
        return;
    m_filter.searchText = text;
    Q_EMIT searchTextChanged();
    applyFilters();
}

void MachinesListController::setBadgesOnly(bool on) {
    if (on == m_filter.badgesOnly)
        return;
    m_filter.badgesOnly = on;
    Q_EMIT badgesOnlyChanged();
    applyFilters();
}

void MachinesListController::chooseClientFacet(int row) {
    if (row < 0 || size_t(row) >= m_clientFacetValues.size())
        return;
    setClientFacet(row == 0 ? std::nullopt : std::optional<QString>(m_clientFacetValues[size_t(row)]));
}

void MachinesListController::chooseTypeFacet(int row) {
    if (row < 0 || size_t(row) >= m_typeFacetValues.size())
        return;
    setTypeFacet(row == 0 ? std::nullopt : std::optional<QString>(m_typeFacetValues[size_t(row)]));
}

void MachinesListController::setClientFacet(std::optional<QString> customerId) {
    const std::optional<QString> clientBefore = std::exchange(m_filter.clientFacet, std::move(customerId));
    filterFrom(clientBefore, m_filter.typeFacet);
}

void MachinesListController::setTypeFacet(std::optional<QString> typeName) {
    const std::optional<QString> typeBefore = std::exchange(m_filter.typeFacet, std::move(typeName));
    filterFrom(m_filter.clientFacet, typeBefore);
}

void MachinesListController::applyClientArgument(const QVariant &argument) {
    const QString customerId = DashboardNavigation::text(argument, u"client"_s);
    if (customerId.isEmpty())
        return;
    // Before the first load the facet is only held: the load's filters run with it (over no
    // machines yet, the self-clearing step would drop it).
    if (m_index.size() == 0) {
        m_filter.clientFacet = customerId;
        Q_EMIT facetsChanged();
        return;
    }
    setClientFacet(customerId);
}

QVariantMap MachinesListController::visitsArgument() const {
    return m_selected ? QVariantMap{{u"serial"_s, m_selected->serialNumber}} : QVariantMap();
}

QVariantMap MachinesListController::returnArgument() const {
    QVariantMap argument;
    if (m_selected)
        argument.insert(u"select"_s, m_selected->serialNumber);
    if (m_filter.clientFacet)
        argument.insert(u"client"_s, *m_filter.clientFacet);
    return argument;
}

// --- The panel -------------------------------------------------------------------------------

MachinesListController::PanelValues MachinesListController::panelValues() const {
    return {m_serialText, m_serialKnown, m_formClient, m_formType, m_formLocation};
}

void MachinesListController::setPanelValues(const PanelValues &values) {
    m_serialText = values.serialText;
    m_serialKnown = values.serialKnown;
    m_formClient = values.client;
    m_formType = values.type;
    m_formLocation = values.location;
    m_openedWith = values;
    m_validated = false;
    rebuildFormEntries();
    Q_EMIT formChanged();
}

void MachinesListController::setSelection(std::optional<Machine> selected, bool creating) {
    const bool changed = selected != m_selected || creating != m_creating;
    m_selected = std::move(selected);
    m_creating = creating;
    m_model->setSelectedSerial(m_selected ? std::optional<QString>(m_selected->serialNumber) : std::nullopt);
    if (changed)
        Q_EMIT panelChanged();
}

void MachinesListController::selectMachine(int row) {
    if (m_model->recordIndex(row) < 0)
        return;
    const Machine tapped = m_model->recordAt(row);
    if (m_selected && m_selected->serialNumber == tapped.serialNumber) {
        changePanel([this] { clearSelection(); });
        return;
    }
    changePanel([this, tapped] {
        setSelection(tapped, false);
        setPanelValues({tapped.serialNumber, !isTemporarySerial(tapped.serialNumber),
                        tapped.customerId.value_or(QString()), tapped.machineTypeId.value_or(QString()),
                        tapped.siteLocation.value_or(QString())});
    });
}

void MachinesListController::showNewMachineForm() {
    // The panel would open unseen behind the busy indicator or the error view, without the
    // clients, types and locations its dropdowns offer.
    if (!canCreate())
        return;
    changePanel([this] {
        setSelection(std::nullopt, true);
        setPanelValues({});
        m_createKey.renew();
    });
}

void MachinesListController::clearSelection() {
    setSelection(std::nullopt, false);
    setPanelValues({});
    m_createKey.renew(); // also once a machine was created: the panel closes
}

bool MachinesListController::hasUnsavedInput() const {
    return isPanelOpen() && panelValues() != m_openedWith;
}

void MachinesListController::setSerialKnown(bool known) {
    if (known == m_serialKnown)
        return;
    m_serialKnown = known;
    Q_EMIT formChanged();
}

void MachinesListController::setSerialText(const QString &text) {
    if (text == m_serialText)
        return;
    m_serialText = text;
    Q_EMIT formChanged();
}

std::vector<SiteLocation> MachinesListController::filteredSiteLocations(const QString &customerId) const {
    std::vector<SiteLocation> filtered;
    if (!m_enums)
        return filtered;
    for (const SiteLocation &location : m_enums->siteLocations) {
        if (location.isGeneric() || (!customerId.isEmpty() && *location.customerId == customerId))
            filtered.push_back(location);
    }
    return filtered;
}

void MachinesListController::chooseFormClient(const QString &customerId) {
    if (customerId == m_formClient)
        return;
    m_formClient = customerId;
    // A location the new client is not offered goes; a generic one stays.
    if (!m_formLocation.isEmpty()) {
        const std::vector<SiteLocation> offered = filteredSiteLocations(customerId);
        if (std::none_of(offered.begin(), offered.end(),
                         [&](const SiteLocation &location) { return location.slug == m_formLocation; }))
            m_formLocation.clear();
    }
    rebuildFormEntries();
    Q_EMIT formChanged();
}

void MachinesListController::chooseFormType(const QString &typeId) {
    if (typeId == m_formType)
        return;
    m_formType = typeId;
    rebuildFormEntries();
    Q_EMIT formChanged();
}

void MachinesListController::chooseFormLocation(const QString &slug) {
    // The separators are headings, never a location.
    if (slug == QLatin1String(dedicatedSeparator) || slug == QLatin1String(commonSeparator) ||
        slug == m_formLocation)
        return;
    m_formLocation = slug;
    rebuildFormEntries();
    Q_EMIT formChanged();
}

QString MachinesListController::formLocationName() const {
    return m_formLocation.isEmpty() ? QString()
                                    : boundedDisplayText(m_model->siteLocationName(m_formLocation));
}

QString MachinesListController::generatedUid() const {
    return generateMachineUid(m_formLocation.isEmpty() ? std::nullopt
                                                       : std::optional<QString>(m_formLocation),
                              m_formType.isEmpty() ? u"mt-default"_s : slugifyForUid(m_formType));
}

QString MachinesListController::serialError() const {
    return m_validated && m_serialKnown && m_serialText.trimmed().isEmpty()
               ? catalogue().serialNumberRequired()
               : QString();
}

QString MachinesListController::clientError() const {
    return m_validated && m_formClient.isEmpty() ? catalogue().clientRequired() : QString();
}

void MachinesListController::rebuildFormEntries() {
    const AppLocalizations &texts = catalogue();

    // Types: "None", the active types in server order, then the chosen type when it is not
    // active (by the name of the first type with that identifier, else the identifier).
    std::vector<DropdownEntry> types{{.text = texts.noneEntry(), .value = QString()}};
    bool typeActive = m_formType.isEmpty();
    const std::vector<MachineType> noTypes;
    const std::vector<MachineType> &allTypes = m_enums ? m_enums->machineTypes : noTypes;
    for (const MachineType &type : allTypes) {
        if (!type.isActive())
            continue;
        types.push_back({.text = boundedDisplayText(type.name), .value = type.machineTypeId});
        typeActive = typeActive || type.machineTypeId == m_formType;
    }
    if (!typeActive) {
        const auto first = std::find_if(allTypes.begin(), allTypes.end(), [&](const MachineType &type) {
            return type.machineTypeId == m_formType;
        });
        types.push_back({.text = boundedDisplayText(first != allTypes.end() ? first->name : m_formType),
                         .value = m_formType,
                         .struck = true});
    }
    m_typeEntries->setEntries(std::move(types));

    // Clients: the active ones in server order; while editing, the clients with the form
    // client's ID (deleted ones) when no active client has it.
    std::vector<DropdownEntry> clients;
    clients.reserve(m_allClients.size());
    bool clientActive = m_formClient.isEmpty() || !m_selected;
    for (const Client &client : m_allClients) {
        if (client.isDeleted())
            continue;
        clients.push_back({.text = boundedDisplayText(client.name), .value = client.customerId});
        clientActive = clientActive || client.customerId == m_formClient;
    }
    if (!clientActive) {
        for (const Client &client : m_allClients) {
            if (client.customerId == m_formClient)
                clients.push_back(
                    {.text = boundedDisplayText(client.name), .value = client.customerId, .struck = true});
        }
    }
    m_clientEntries->setEntries(std::move(clients));

    // Locations: "None", the client's own active locations under their heading, the common
    // active ones under theirs, then the chosen location when it is not among the active
    // filtered ones.
    std::vector<DropdownEntry> locations{{.text = texts.noneEntry(), .value = QString()}};
    const std::vector<SiteLocation> filtered = filteredSiteLocations(m_formClient);
    if (!filtered.empty()) {
        std::vector<SiteLocation> dedicated;
        std::vector<SiteLocation> common;
        for (const SiteLocation &location : filtered) {
            if (location.isDeleted())
                continue;
            (location.isGeneric() ? common : dedicated).push_back(location);
        }
        std::stable_sort(dedicated.begin(), dedicated.end(), byLowerName);
        std::stable_sort(common.begin(), common.end(), byLowerName);
        const auto section = [&](const QString &heading, const char *value, const QColor &color,
                                 const std::vector<SiteLocation> &items, const QUrl &icon) {
            if (items.empty())
                return;
            locations.push_back({.text = heading,
                                 .value = QString::fromLatin1(value),
                                 .enabled = false,
                                 .textColor = color,
                                 .bold = true,
                                 .pixelSize = 12});
            for (const SiteLocation &location : items)
                locations.push_back({.text = boundedDisplayText(location.name),
                                     .value = location.slug,
                                     .iconSource = icon,
                                     .iconColor = color});
        };
        section(texts.clientLocationsHeading(), dedicatedSeparator, dedicatedColor(), dedicated, pinIcon);
        section(texts.commonLocationsHeading(), commonSeparator, commonColor(), common, globeIcon);
        if (!m_formLocation.isEmpty() &&
            std::none_of(filtered.begin(), filtered.end(),
                         [&](const SiteLocation &l) { return l.slug == m_formLocation && !l.isDeleted(); })) {
            for (const SiteLocation &location : filtered) {
                if (location.slug == m_formLocation)
                    locations.push_back(
                        {.text = boundedDisplayText(location.name), .value = location.slug, .struck = true});
            }
        }
    }
    m_locationEntries->setEntries(std::move(locations));
}

// --- Saving and deleting ---------------------------------------------------------------------

void MachinesListController::setSaving(bool saving) {
    if (saving == m_saving)
        return;
    m_saving = saving;
    Q_EMIT savingChanged();
}

void MachinesListController::saveMachine() {
    saveMachineTask();
}

QCoro::Task<> MachinesListController::saveMachineTask() {
    if (m_saving || !isPanelOpen())
        co_return;
    m_validated = true;
    Q_EMIT formChanged();
    if (!serialError().isEmpty() || !clientError().isEmpty() || !m_api)
        co_return;

    QPointer<MachinesListController> self(this);
    setSaving(true);
    const QString serial = m_serialKnown ? m_serialText.trimmed() : generatedUid();
    QCoro::Task<> operation = [&]() -> QCoro::Task<> {
        if (!m_selected) {
            // A new machine: a type or location left at "None" is not sent.
            MachineCreate create;
            create.serialNumber = serial;
            create.customerId = m_formClient;
            if (!m_formType.isEmpty())
                create.machineTypeId = m_formType;
            if (!m_formLocation.isEmpty())
                create.siteLocation = m_formLocation;
            const QString key = m_createKey.keyFor(create.toJson().serialize());
            return createMachine(m_api, std::move(create), key);
        }
        // An existing machine keeps its serial unless the switch is on and a different,
        // non-empty one was typed (never a newly generated temporary serial).
        MachineUpdate update;
        const QString typed = m_serialText.trimmed();
        if (m_serialKnown && !typed.isEmpty() && typed != m_selected->serialNumber)
            update.serialNumber = typed;
        update.customerId = m_formClient;
        // Decided for this screen: "None" on an existing machine clears its type or location,
        // so both are always sent, "" for none (an absent key would keep the stored value and
        // the user would read "Machine updated" while nothing changed).
        update.machineTypeId = m_formType;
        update.siteLocation = m_formLocation;
        return m_api->updateMachine(m_selected->serialNumber, std::move(update));
    }();
    const QString success = m_selected ? catalogue().machineUpdated() : catalogue().machineCreated();
    const bool saved = co_await runOperation(std::move(operation), success, AfterSuccess::Stay);
    if (!self)
        co_return;
    setSaving(false);
    if (!saved)
        co_return;
    clearSelection();
    loadData();
}

void MachinesListController::deleteMachine(int row) {
    if (m_model->recordIndex(row) < 0)
        return;
    m_pendingDeletion = m_model->recordAt(row);
    // The serial comes from the server: only its beginning, however long it is.
    Q_EMIT deleteConfirmationRequested(
        deleteConfirmationText(boundedDisplayText(m_pendingDeletion->serialNumber)));
}

void MachinesListController::cancelDeletion() {
    m_pendingDeletion.reset();
}

void MachinesListController::confirmDeletion() {
    if (!m_pendingDeletion || !m_api)
        return;
    const QString serial = m_pendingDeletion->serialNumber;
    m_pendingDeletion.reset();
    deleteMachineTask(serial);
}

QCoro::Task<> MachinesListController::deleteMachineTask(QString serial) {
    QPointer<MachinesListController> self(this);
    const bool deleted = co_await runOperation(m_api->deleteMachine(serial), QString(), AfterSuccess::Stay);
    if (!self || !deleted)
        co_return;
    if (m_selected && m_selected->serialNumber == serial)
        clearSelection();
    loadData();
    Messages::instance()->show(catalogue().machineDeleted());
}
