// How the machines list and the dashboard fare at a large operator's size: reading the three
// export answers into records, preparing a load for the list, one keystroke's full re-filter,
// the dashboard's seven badge counts, and the "go to anything" box's index and keystroke. Each
// time is the median of several runs, in milliseconds, after one warm-up run.
//
//   bench_machines [FOLDER] [SEARCH] [--runs N] [--write FOLDER] [--cpu]
//
// FOLDER holds clients.json, machines.json and enums.json, the raw answer bodies of
// /clients/export, /machines/export and /enums/export (as the stand-in serves them: save them
// with any HTTP client and the API key). Without a folder, a fleet of 5,000 clients, 100,000
// machines, 60 machine types and 20,000 site locations is generated here, with the shapes and
// proportions of the stand-in's --seed-large data; --write saves those bodies into a folder.
// SEARCH is the text typed into the search field (default "brew"); the keystroke figure is for
// the whole text, the last keystroke of typing it. --cpu times the processor time of the
// benchmark's thread rather than the wall clock, for a machine busy with other work.

#include "core/export/table_export.h"
#include "features/clients/models/client.h"
#include "features/clients/widgets/client_completion_rules.h"
#include "features/dashboard/controllers/dashboard_home_controller.h"
#include "features/dashboard/controllers/quick_find_index.h"
#include "features/enums/models/enums.h"
#include "features/machines/controllers/machine_export.h"
#include "features/machines/controllers/machine_filter.h"
#include "features/machines/controllers/machines_list_controller.h"
#include "features/machines/models/machine.h"
#include "features/machines/widgets/machine_completion_rules.h"
#include "l10n/localization.h"
#include "net/http_exchange.h"
#include "net/json_value.h"
#include "services/api_service.h"
#include "utils/id_generator.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

constexpr int clientCount = 5000;
constexpr int machineCount = 100000;
constexpr int typeCount = 60;
constexpr int locationCount = 20000;

const QStringList kinds{u"Café"_s,       u"Hôtel"_s,     u"Brasserie"_s,  u"Boulangerie"_s, u"Garage"_s,
                        u"Restaurant"_s, u"Bar-Tabac"_s, u"Pâtisserie"_s, u"Brew House"_s,  u"Clinique"_s};
const QStringList words{u"du Port"_s,    u"de la Gare"_s, u"Dupont"_s, u"Nordic"_s,    u"des Halles"_s,
                        u"Saint-Éloi"_s, u"L'Atelier"_s,  u"& Fils"_s, u"du Centre"_s, u"Bellevue"_s};
const QStringList places{u"Comptoir"_s, u"Cuisine"_s, u"Salle du fond"_s, u"Terrasse"_s,
                         u"Réserve"_s,  u"Bureau"_s,  u"Étage"_s,         u"Hall d'entrée"_s};
const QStringList makes{u"Espresso"_s, u"Grinder"_s, u"Brewer"_s, u"Filter"_s, u"Vending"_s, u"Capsule"_s};

QString pick(QRandomGenerator &random, const QStringList &list) {
    return list.at(random.bounded(list.size()));
}

QString slugOf(const QString &text) {
    QString slug;
    for (const QChar c : text.toLower()) {
        if ((c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9'))
            slug.append(c);
        else if (c == u' ' && !slug.endsWith(u'-'))
            slug.append(u'-');
    }
    return slug;
}

QString stamp(QRandomGenerator &random) {
    return u"2025-0"_s + QString::number(1 + random.bounded(9)) + u"-1"_s +
           QString::number(random.bounded(10)) + u"T08:00:00.000Z"_s;
}

JsonValue optionalDeletion(QRandomGenerator &random, int percent) {
    return random.bounded(100) < percent ? JsonValue(stamp(random)) : JsonValue();
}

struct Bodies {
    QByteArray clients;
    QByteArray machines;
    QByteArray enums;
};

Bodies generate() {
    QRandomGenerator random(20251215);
    Bodies bodies;

    std::vector<QString> customerIds;
    JsonValue::Array clients;
    for (int i = 0; i < clientCount; ++i) {
        const QString name = pick(random, kinds) + u' ' + pick(random, words) + u' ' + QString::number(i);
        const QString id = slugOf(name);
        customerIds.push_back(id);
        JsonValue::Object client{{u"customer_id"_s, id}, {u"name"_s, name}};
        client.emplace_back(u"email"_s,
                            random.bounded(10) < 7 ? JsonValue(u"contact@"_s + id + u".fr"_s) : JsonValue());
        client.emplace_back(u"phone_number"_s, random.bounded(10) < 7
                                                   ? JsonValue(u"+33 1 40 00 "_s + QString::number(i))
                                                   : JsonValue());
        if (random.bounded(10) < 8) {
            client.emplace_back(u"latitude"_s, JsonValue(43.0 + random.generateDouble() * 7));
            client.emplace_back(u"longitude"_s, JsonValue(-4.0 + random.generateDouble() * 11));
        }
        client.emplace_back(u"deleted_at"_s, optionalDeletion(random, 3));
        clients.emplace_back(std::move(client));
    }
    bodies.clients = JsonValue(JsonValue::Object{{u"clients"_s, JsonValue(std::move(clients))}}).serialize();

    std::vector<QString> typeNames;
    std::vector<QString> typeIds;
    JsonValue::Array types;
    for (int i = 0; i < typeCount; ++i) {
        const QString name = makes.at(i % makes.size()) + u' ' + QString::number(100 + i);
        const QString id = u"MT-"_s + QString::number(i + 1);
        typeNames.push_back(name);
        typeIds.push_back(id);
        types.emplace_back(
            JsonValue::object({{u"machine_type_id"_s, JsonValue(id)},
                               {u"name"_s, JsonValue(name)},
                               {u"deleted_at"_s, i % 20 == 19 ? JsonValue(stamp(random)) : JsonValue()}}));
    }
    std::vector<QString> slugs;
    JsonValue::Array locations;
    for (int i = 0; i < locationCount; ++i) {
        const QString place = pick(random, places) + u' ' + QString::number(i % 7 + 1);
        JsonValue::Object location;
        QString slug;
        if (i % 10 == 0) {
            slug = u"site-"_s + slugOf(place) + u'-' + QString::number(i);
            location = {{u"slug"_s, JsonValue(slug)}, {u"name"_s, JsonValue(place)}};
        } else {
            const QString &owner = customerIds[size_t(random.bounded(clientCount))];
            slug = u"site:"_s + owner + u':' + slugOf(place) + u'-' + QString::number(i);
            location = {{u"slug"_s, JsonValue(slug)},
                        {u"name"_s, JsonValue(place)},
                        {u"customer_id"_s, JsonValue(owner)}};
        }
        slugs.push_back(slug);
        location.emplace_back(u"deleted_at"_s, optionalDeletion(random, 4));
        locations.emplace_back(std::move(location));
    }
    bodies.enums =
        JsonValue(JsonValue::Object{
                      {u"company"_s, JsonValue::object({{u"company_name"_s, JsonValue(u"Zelk Services"_s)}})},
                      {u"machine_types"_s, JsonValue(std::move(types))},
                      {u"site_locations"_s, JsonValue(std::move(locations))}})
            .serialize();

    JsonValue::Array machines;
    for (int i = 0; i < machineCount; ++i) {
        const int kind = random.bounded(1000);
        const int type = random.bounded(typeCount);
        const bool hasType = kind % 50 != 7;
        const bool hasLocation = kind % 33 != 5;
        const QString slug = slugs[size_t(random.bounded(locationCount))];
        QString serial = u"SN-"_s + QString::number(100000 + i);
        if (kind < 20)
            serial = u"uid:"_s + slugifyForUid(typeIds[size_t(type)]) + u":generic:"_s + QString::number(i);
        else if (kind < 30)
            serial = u"SN-"_s + QString::number(100000 + i - 1) + u":2"_s;
        JsonValue::Object machine{{u"serial_number"_s, JsonValue(serial)}};
        machine.emplace_back(u"customer_id"_s,
                             kind % 100 == 42 ? JsonValue(u"gone-client"_s)
                                              : JsonValue(customerIds[size_t(random.bounded(clientCount))]));
        machine.emplace_back(u"machine_type_id"_s, hasType ? JsonValue(typeIds[size_t(type)]) : JsonValue());
        machine.emplace_back(u"machine_type_name"_s,
                             hasType ? JsonValue(typeNames[size_t(type)]) : JsonValue());
        machine.emplace_back(u"site_location"_s,
                             hasLocation ? JsonValue(slug) : JsonValue(u"site:default"_s));
        machine.emplace_back(u"pending_serial"_s, JsonValue());
        machine.emplace_back(u"deleted_at"_s, optionalDeletion(random, 2));
        machines.emplace_back(std::move(machine));
    }
    bodies.machines =
        JsonValue(JsonValue::Object{{u"machines"_s, JsonValue(std::move(machines))}}).serialize();
    return bodies;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Wall-clock time, or with --cpu the processor time of this thread (a figure that other work
// on a busy machine disturbs far less).
bool processorTime = false;

double nowMs() {
    if (processorTime) {
        timespec now{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
        return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
    }
    static QElapsedTimer clock;
    if (!clock.isValid())
        clock.start();
    return clock.nsecsElapsed() / 1e6;
}

// Runs work runs times after one warm-up run; the median in milliseconds.
// before, when given, runs ahead of each run, untimed.
double timeIt(int runs, const std::function<void()> &work, const std::function<void()> &before = {}) {
    if (before)
        before();
    work();
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        if (before)
            before();
        const double start = nowMs();
        work();
        times.push_back(nowMs() - start);
    }
    return median(times);
}

struct Records {
    std::vector<Client> clients;
    std::vector<Machine> machines;
    EnumsData enums;
};

// As ApiService reads the three answers: the two exports element by element
// (readExportList), the enumerations as one record (readAnswer), each where it stands in the
// parsed text.
HttpResponse answer(const QByteArray &body) {
    return HttpResponse{200, body, {{"Content-Type", "application/json"}}};
}

Records read(const Bodies &bodies) {
    Records records;
    records.machines = ApiService::readExportList<Machine>(answer(bodies.machines), u"machines");
    records.clients = ApiService::readExportList<Client>(answer(bodies.clients), u"clients");
    records.enums = ApiService::readAnswer<EnumsData>(answer(bodies.enums));
    return records;
}

// What the machines list prepares once per load (as MachinesListController::applyLists does):
// the badge context, each machine's badge test and problems, the filter index.
struct Prepared {
    std::vector<Machine> machines;
    MachineBadgeContext badges;
    MachineFilterIndex index;
};

// machines: the load's machines, handed over as the controller is handed them.
Prepared prepare(std::vector<Machine> machines, const Records &records) {
    Prepared prepared;
    prepared.machines = std::move(machines);
    std::erase_if(prepared.machines, [](const Machine &machine) { return machine.isDeleted(); });
    prepared.badges =
        MachineBadgeContext(MachineBadgeContext::activeClientIdsOf(records.clients),
                            MachineBadgeContext::activeTypeNamesOf(records.enums.machineTypes),
                            MachineBadgeContext::activeLocationSlugsOf(records.enums.siteLocations),
                            MachineBadgeContext::clientNamesOf(records.clients), prepared.machines);
    std::vector<bool> hasBadges;
    std::vector<MachineProblems> problems;
    hasBadges.reserve(prepared.machines.size());
    problems.reserve(prepared.machines.size());
    for (const Machine &machine : prepared.machines) {
        hasBadges.push_back(machineHasBadges(machine, prepared.badges));
        problems.push_back(machineProblems(machine, prepared.badges.activeClientIds(),
                                           prepared.badges.activeTypeNames(),
                                           prepared.badges.activeLocationSlugs()));
    }
    QHash<QString, QString> locationNames;
    for (const SiteLocation &location : records.enums.siteLocations)
        if (!locationNames.contains(location.slug))
            locationNames.insert(location.slug, location.name);
    prepared.index = MachineFilterIndex(prepared.machines, records.clients, hasBadges, problems,
                                        machineSortFacts(prepared.machines, prepared.badges, locationNames));
    return prepared;
}

// The dashboard's seven counts as its controller makes them once a load's answers are in: the
// sets of active type names and location slugs, then the counting (clients with a GPS problem,
// with a contact problem; machines with a duplicate serial, a temporary serial, a client gone,
// no or a deleted location, no or a deleted type).
struct ActiveRecords {
    std::vector<Client> clients;
    std::vector<Machine> machines;
};

// As the dashboard keeps a load: the records read, taken over, without the deleted ones.
ActiveRecords activeRecords(std::vector<Client> clients, std::vector<Machine> machines) {
    ActiveRecords active{std::move(clients), std::move(machines)};
    std::erase_if(active.clients, [](const Client &client) { return client.isDeleted(); });
    std::erase_if(active.machines, [](const Machine &machine) { return machine.isDeleted(); });
    return active;
}

DashboardHomeController::BadgeCounts dashboardCounts(const Records &records, const ActiveRecords &active) {
    return DashboardHomeController::countBadges(
        active.clients, active.machines, MachineBadgeContext::activeTypeNamesOf(records.enums.machineTypes),
        MachineBadgeContext::activeLocationSlugsOf(records.enums.siteLocations));
}

bool readFile(const QDir &folder, const QString &name, QByteArray &into) {
    QFile file(folder.filePath(name));
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(file.fileName()));
        return false;
    }
    into = file.readAll();
    return true;
}

bool writeFile(const QDir &folder, const QString &name, const QByteArray &bytes) {
    QFile file(folder.filePath(name));
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    Localization::instance()->setPreferredLanguages({u"en-US"_s});

    QStringList arguments = app.arguments().mid(1);
    int runs = 15;
    QString writeTo;
    QStringList positional;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        if (arguments[i] == u"--runs" && i + 1 < arguments.size())
            runs = std::max(1, arguments[++i].toInt());
        else if (arguments[i] == u"--write" && i + 1 < arguments.size())
            writeTo = arguments[++i];
        else if (arguments[i] == u"--cpu")
            processorTime = true;
        else
            positional << arguments[i];
    }
    // A lone argument that is no folder is the search text.
    if (positional.size() == 1 && !QDir(positional[0]).exists())
        positional.prepend(QString());
    const QString folder = positional.value(0);
    const QString search = positional.size() > 1 ? positional[1] : u"brew"_s;

    Bodies bodies;
    if (!folder.isEmpty()) {
        const QDir dir(folder);
        if (!readFile(dir, u"clients.json"_s, bodies.clients) ||
            !readFile(dir, u"machines.json"_s, bodies.machines) ||
            !readFile(dir, u"enums.json"_s, bodies.enums))
            return 1;
        std::printf("Exports read from %s\n", qPrintable(folder));
    } else {
        bodies = generate();
        std::printf("Exports generated: %d clients, %d machines, %d machine types, %d site locations\n",
                    clientCount, machineCount, typeCount, locationCount);
        if (!writeTo.isEmpty()) {
            const QDir dir(writeTo);
            if (!QDir().mkpath(writeTo) || !writeFile(dir, u"clients.json"_s, bodies.clients) ||
                !writeFile(dir, u"machines.json"_s, bodies.machines) ||
                !writeFile(dir, u"enums.json"_s, bodies.enums)) {
                std::fprintf(stderr, "cannot write into %s\n", qPrintable(writeTo));
                return 1;
            }
            std::printf("Exports written into %s\n", qPrintable(writeTo));
        }
    }
    std::printf("Bodies: machines %.2f MB, clients %.2f MB, enumerations %.2f MB; median of %d runs, %s\n",
                bodies.machines.size() / 1e6, bodies.clients.size() / 1e6, bodies.enums.size() / 1e6, runs,
                processorTime ? "processor time of the thread" : "wall-clock time");

    // Each run reads into fresh records; the previous run's records are freed outside the timed
    // part (in the app, the previous load's lists go when the new ones are stored, not while
    // reading).
    Records records;
    std::vector<double> readTimes;
    for (int i = 0; i <= runs; ++i) {
        Records previous = std::move(records);
        const double start = nowMs();
        records = read(bodies);
        if (i > 0) // the first run warms up
            readTimes.push_back(nowMs() - start);
    }
    const double readTime = median(readTimes);
    std::printf(
        "read the three bodies into records: %.2f ms (%zu machines, %zu clients, %zu machine types, %zu site "
        "locations)\n",
        readTime, records.machines.size(), records.clients.size(), records.enums.machineTypes.size(),
        records.enums.siteLocations.size());

    // Where the reading goes: the machines' body checked, then read element by element.
    const double checkMachines = timeIt(runs, [&] { jsonBodyText(answer(bodies.machines)); });
    // As above, the previous run's machines are freed outside the timed part.
    std::vector<Machine> machinesRead;
    std::vector<Machine> previousMachines;
    const double machinesTime = timeIt(
        runs,
        [&] { machinesRead = ApiService::readExportList<Machine>(answer(bodies.machines), u"machines"); },
        [&] { previousMachines = std::move(machinesRead); });
    std::printf("  of which the machines: %.2f ms (checking the text %.2f ms)\n", machinesTime,
                checkMachines);

    Prepared prepared;
    // Each run is handed machines read outside the timed part: the controller takes the records
    // of a load over, as they were read, rather than copying them.
    std::vector<Machine> handedOver;
    const double prepareTime = timeIt(
        runs, [&] { prepared = prepare(std::move(handedOver), records); },
        [&] { handedOver = ApiService::readExportList<Machine>(answer(bodies.machines), u"machines"); });
    std::printf(
        "prepare a load for the list (badge context, badge test and problems, filter index): %.2f ms\n",
        prepareTime);

    MachineFilterState state;
    state.searchText = search;
    MachineFilterResult result;
    const double keystroke = timeIt(std::max(runs, 50), [&] { result = prepared.index.apply(state); });
    std::printf("one keystroke, search \"%s\" (search, facets, badge filter, order, facet lists, badge "
                "count): %.3f ms\n",
                qPrintable(search), keystroke);
    // The same with both facets and the badge filter on, the facets taken from that result.
    MachineFilterState narrowed = state;
    if (!result.clientFacets.empty())
        narrowed.clientFacet = result.clientFacets.front().value;
    if (!result.typeFacets.empty())
        narrowed.typeFacet = result.typeFacets.front().value;
    narrowed.badgesOnly = true;
    MachineFilterResult narrowedResult;
    const double narrowedKeystroke =
        timeIt(std::max(runs, 50), [&] { narrowedResult = prepared.index.apply(narrowed); });
    std::printf("one keystroke with a client facet, a type facet and the badge filter on: %.3f ms\n",
                narrowedKeystroke);
    // The same search with a problem filter on (the machines without type).
    MachineFilterState problemOnly = state;
    problemOnly.problem = MachineProblem::noType;
    MachineFilterResult problemResult;
    const double problemKeystroke =
        timeIt(std::max(runs, 50), [&] { problemResult = prepared.index.apply(problemOnly); });
    std::printf("one keystroke with the problem filter \"no type\" on: %.3f ms (%zu shown)\n",
                problemKeystroke, problemResult.shown.size());
    MachineFilterResult everything;
    const double emptySearch = timeIt(std::max(runs, 50), [&] { everything = prepared.index.apply({}); });
    std::printf("one keystroke clearing the search (every machine shown): %.3f ms\n", emptySearch);
    // The same search in an order chosen in the list's header.
    MachineFilterState sorted = state;
    sorted.sort = {MachineSortKey::client, true};
    const double sortedKeystroke = timeIt(std::max(runs, 50), [&] { result = prepared.index.apply(sorted); });
    std::printf("one keystroke sorted by client, descending: %.3f ms\n", sortedKeystroke);

    // The workspace's "go to anything" box over the same clients and machines: its index (made
    // on the worker thread as the box opens), then one keystroke, for the search text and for a
    // single character found in most serial numbers.
    QuickFindIndex quickFind;
    std::vector<Client> clientsToIndex;
    std::vector<Machine> machinesToIndex;
    const double quickFindIndexTime = timeIt(
        runs, [&] { quickFind = QuickFindIndex(std::move(clientsToIndex), std::move(machinesToIndex)); },
        [&] {
            clientsToIndex = records.clients;
            machinesToIndex = records.machines;
        });
    QuickFindResult found;
    const double quickFindKeystroke = timeIt(std::max(runs, 50), [&] { found = quickFind.find(search); });
    QuickFindResult foundOne;
    const double quickFindOneCharacter =
        timeIt(std::max(runs, 50), [&] { foundOne = quickFind.find(u"1"_s); });
    std::printf("go to anything: index %.2f ms; one keystroke, \"%s\" %.3f ms (%d clients, %d machines), "
                "\"1\" %.3f ms (%d clients, %d machines)\n",
                quickFindIndexTime, qPrintable(search), quickFindKeystroke, found.clientTotal,
                found.machineTotal, quickFindOneCharacter, foundOne.clientTotal, foundOne.machineTotal);

    // The records read first, taken over (nothing reads them after this).
    const ActiveRecords active = activeRecords(std::move(records.clients), std::move(records.machines));
    DashboardHomeController::BadgeCounts counts;
    const double dashboard = timeIt(runs, [&] { counts = dashboardCounts(records, active); });
    std::printf(
        "dashboard's seven badge counts: %.2f ms (GPS %d, contact %d, duplicate %d, temporary %d, unassigned "
        "%d, no location %d, no type %d)\n",
        dashboard, counts.gps, counts.contact, counts.duplicate, counts.temporary, counts.unassigned,
        counts.noLocation, counts.noType);

    // The export of the list with every machine shown, as the machines list runs it: the shown
    // machines copied once the file is chosen (on the window's thread), then the table made and
    // written (on the worker thread).
    const PreparedMachineLists listed =
        prepareMachineLists(active.machines, active.clients, records.enums, {});
    const MachineExportTexts exportTexts = MachineExportTexts::of(*Localization::instance()->app());
    std::vector<Machine> shownRows;
    const double takeRows = timeIt(runs, [&] {
        shownRows.clear();
        shownRows.reserve(listed.filtered.shown.size());
        for (const int index : listed.filtered.shown)
            shownRows.push_back(listed.machines[size_t(index)]);
    });
    QTemporaryDir exportFolder;
    bool exported = true;
    const double makeTable = timeIt(
        runs, [&] { exported = machineExportTable(shownRows, listed.lookups, exportTexts).rows.size() > 0; });
    const double exportWorkbook = timeIt(runs, [&] {
        const ExportTable table = machineExportTable(shownRows, listed.lookups, exportTexts);
        exported = exported && writeXlsx(table, exportFolder.filePath(u"machines.xlsx"_s)).succeeded();
    });
    const double exportCsv = timeIt(runs, [&] {
        const ExportTable table = machineExportTable(shownRows, listed.lookups, exportTexts);
        exported = exported && writeCsv(table, exportFolder.filePath(u"machines.csv"_s), u',').succeeded();
    });
    std::printf(
        "export every machine shown (%zu rows): take the rows %.2f ms (window's thread); make the table "
        "%.1f ms; make it and write the workbook %.1f ms, CSV %.1f ms (worker thread)%s\n",
        shownRows.size(), takeRows, makeTable, exportWorkbook, exportCsv, exported ? "" : ", FAILED");

    std::printf("shown machines: %zu\n", result.shown.size());
    std::printf("client facets: %zu\n", result.clientFacets.size());
    std::printf("type facets: %zu\n", result.typeFacets.size());
    std::printf("machines with badges: %d\n", result.badgeCount);
    return 0;
}
