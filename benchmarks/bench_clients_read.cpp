// How long reading the clients list's three exports takes at a large operator's size:
// 5,000 clients, 20,000 site locations and 20,000 signatories. The answers are generated here
// with the shapes and texts the main server sends, then read the way ApiService reads an export
// answer (readExportList: each element read by its record's fromJson where it stands in the
// parsed text), and, for comparison, through a tree of the whole answer (handleResponse, then
// every element's fromJson). Each figure is the median of several runs, in milliseconds.
//
//   bench_clients_read [runs]   (default 15)

#include "features/clients/models/client.h"
#include "features/clients/models/signatory.h"
#include "features/clients/models/site_location.h"
#include "net/decimal_text.h"
#include "net/http_exchange.h"
#include "net/json_value.h"
#include "services/api_service.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// These sizes drive the loops in generate(), and clientCount is also the bound for picking an
// owner out of customerIds, so that list must hold exactly this many entries before locations and
// signatories are made.
constexpr int clientCount = 5000;
constexpr int locationCount = 20000;
constexpr int signatoryCount = 20000;

// Accented letters, an apostrophe and an ampersand are in these lists on purpose of variety: they
// take more than one byte in UTF-8 or are dropped by slugOf, so names and slugs differ in more
// than case.
const QStringList kinds{u"Café"_s,       u"Hôtel"_s,     u"Brasserie"_s,  u"Boulangerie"_s, u"Garage"_s,
                        u"Restaurant"_s, u"Bar-Tabac"_s, u"Pâtisserie"_s, u"SARL"_s,        u"Clinique"_s};
const QStringList words{u"du Port"_s,    u"de la Gare"_s, u"Dupont"_s,    u"Le Petit-Déjeuner"_s,
                        u"des Halles"_s, u"Saint-Éloi"_s, u"L'Atelier"_s, u"& Fils"_s,
                        u"du Centre"_s,  u"Bellevue"_s};
const QStringList streets{u"rue de la République"_s, u"avenue Jean Jaurès"_s, u"quai des Chartrons"_s,
                          u"boulevard Voltaire"_s, u"place du Marché"_s};
const QStringList cities{u"75011 Paris"_s, u"33000 Bordeaux"_s, u"69002 Lyon"_s, u"29200 Brest"_s,
                         u"13001 Marseille"_s};
const QStringList places{u"Comptoir"_s, u"Cuisine"_s, u"Salle du fond"_s, u"Terrasse"_s,
                         u"Réserve"_s,  u"Bureau"_s,  u"Étage"_s,         u"Hall d'entrée"_s};
const QStringList firstNames{u"Jean"_s, u"Marie"_s, u"Léa"_s, u"François"_s, u"Chloé"_s, u"Étienne"_s};
const QStringList lastNames{u"Dupont"_s, u"Martin"_s, u"Lefèvre"_s, u"Moreau"_s, u"Girard"_s, u"Bonnaud"_s};

// bounded() excludes its upper limit, so the index stays within the list; the list must not be
// empty.
QString pick(QRandomGenerator &random, const QStringList &list) {
    return list.at(random.bounded(list.size()));
}

// Keeps a to z and 0 to 9, turns a run of spaces into one hyphen and drops everything else,
// accented letters and existing hyphens included. "Garage & Fils 3" gives "garage-fils-3": the
// ampersand vanishes and the second space finds a hyphen already there. "Café du Port 12" gives
// "caf-du-port-12".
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

// Each drawn part is a single digit behind a fixed one, so no padding is needed and the date
// exists in every month: months 01 to 09, days 10 to 19, minutes 10 to 19. Draws of 3, 4 and 7
// give "2025-04-14T08:17:00.000Z".
QString deletedAt(QRandomGenerator &random) {
    return u"2025-0"_s + QString::number(1 + random.bounded(9)) + u"-1"_s +
           QString::number(random.bounded(10)) + u"T08:1"_s + QString::number(random.bounded(10)) +
           u":00.000Z"_s;
}

// A coordinate as the server writes it: most with several decimals, some integral.
double coordinate(QRandomGenerator &random, double low, double high) {
    const double value = low + random.generateDouble() * (high - low);
    // About one value in twenty loses its decimals. The cast cuts towards zero, so 48.85 becomes
    // 48 and -4.8 becomes -4, and a value just above low may end up below it (42.7 becomes 42).
    return random.bounded(20) == 0 ? double(qint64(value)) : value;
}

// The list goes in after the members of extra, so a reader looking for key has to get past those
// first.
QByteArray body(const QString &key, JsonValue::Array elements, JsonValue::Object extra = {}) {
    JsonValue::Object object = std::move(extra);
    object.emplace_back(key, JsonValue(std::move(elements)));
    return JsonValue(std::move(object)).serialize();
}

// customerIds is not part of any answer: it is kept so that locations and signatories can name
// clients that exist in the clients body.
struct Bodies {
    QByteArray clients;
    QByteArray enums;
    QByteArray signatories;
    std::vector<QString> customerIds;
};

Bodies generate() {
    // The fixed seed repeats the same draws on each run of a build, which keeps its figures
    // comparable. Adding or removing a draw shifts all the data generated after it.
    QRandomGenerator random(20250105);
    Bodies bodies;

    JsonValue::Array clients;
    for (int i = 0; i < clientCount; ++i) {
        const QString name = pick(random, kinds) + u' ' + pick(random, words) + u' ' + QString::number(i);
        // The name ends in the loop index, so the slug ends in "-" and that index and no two
        // clients share an ID.
        const QString id = slugOf(name);
        bodies.customerIds.push_back(id);
        JsonValue::Object client{{u"customer_id"_s, id}, {u"name"_s, name}};
        // Six in ten clients get an address, two an empty string and two a null, so the reader
        // meets all three forms of the field.
        const int kind = random.bounded(10);
        if (kind < 6)
            client.emplace_back(u"email"_s, JsonValue(u"contact@"_s + id + u".fr"_s));
        else if (kind < 8)
            client.emplace_back(u"email"_s, JsonValue(u""_s));
        else
            client.emplace_back(u"email"_s, JsonValue(nullptr));
        // Unlike the email, a missing postal address or phone number is left out of the object
        // altogether. The line break inside the address must be escaped in JSON, so reading it
        // involves undoing an escape.
        if (random.bounded(10) < 8)
            client.emplace_back(u"address"_s,
                                JsonValue(QString::number(1 + random.bounded(200)) + u' ' +
                                          pick(random, streets) + u'\n' + pick(random, cities)));
        if (random.bounded(10) < 7)
            client.emplace_back(
                u"phone_number"_s,
                JsonValue(u"+33 "_s + QString::number(100000000 + random.bounded(800000000))));
        // Both coordinates are drawn together or are both null; no client has just one.
        if (random.bounded(10) < 8) {
            client.emplace_back(u"latitude"_s, JsonValue(coordinate(random, 42.5, 51.0)));
            client.emplace_back(u"longitude"_s, JsonValue(coordinate(random, -4.8, 8.2)));
        } else {
            client.emplace_back(u"latitude"_s, JsonValue(nullptr));
            client.emplace_back(u"longitude"_s, JsonValue(nullptr));
        }
        client.emplace_back(u"deleted_at"_s,
                            random.bounded(100) < 3 ? JsonValue(deletedAt(random)) : JsonValue());
        clients.emplace_back(std::move(client));
    }
    bodies.clients = body(u"clients"_s, std::move(clients));

    JsonValue::Array locations;
    for (int i = 0; i < locationCount; ++i) {
        const QString place = pick(random, places) + u' ' + QString::number(i % 7 + 1);
        JsonValue::Object location;
        // Every tenth location, 2,000 of the 20,000, belongs to no client: its customer_id is null
        // and its slug starts with "site:" instead of an owner's ID.
        if (i % 10 == 0) {
            location = {{u"slug"_s, JsonValue(u"site:"_s + slugOf(place) + u'-' + QString::number(i))},
                        {u"name"_s, JsonValue(place)},
                        {u"customer_id"_s, JsonValue(nullptr)}};
        } else {
            const QString &owner = bodies.customerIds[random.bounded(clientCount)];
            // Place names repeat often, so the index at the end is what keeps the slugs distinct.
            location = {{u"slug"_s, JsonValue(owner + u':' + slugOf(place) + u'-' + QString::number(i))},
                        {u"name"_s, JsonValue(place)},
                        {u"customer_id"_s, JsonValue(owner)}};
        }
        location.emplace_back(u"deleted_at"_s,
                              random.bounded(100) < 4 ? JsonValue(deletedAt(random)) : JsonValue());
        locations.emplace_back(std::move(location));
    }
    // The enumerations export also carries the machine types and the company.
    JsonValue::Array types;
    for (int i = 0; i < 60; ++i)
        types.emplace_back(JsonValue::object({{u"id"_s, JsonValue(i + 1)},
                                              {u"name"_s, JsonValue(u"Modèle "_s + QString::number(i + 1))},
                                              {u"deleted_at"_s, JsonValue()}}));
    // The types and the company are passed as extra and therefore stand before site_locations in
    // the text.
    bodies.enums =
        body(u"site_locations"_s, std::move(locations),
             {{u"machine_types"_s, JsonValue(std::move(types))},
              {u"company"_s, JsonValue::object({{u"name"_s, JsonValue(u"Zelk Services"_s)},
                                                {u"email"_s, JsonValue(u"office@zelk.example"_s)}})}});

    JsonValue::Array signatories;
    for (int i = 0; i < signatoryCount; ++i) {
        const QString &owner = bodies.customerIds[random.bounded(clientCount)];
        const QString name = pick(random, firstNames) + u' ' + pick(random, lastNames);
        // Six first names and six last names make only 36 pairs, so the index again keeps slugs
        // apart: "François Lefèvre" at 12 gives the owner's ID followed by "-franois-lefvre-12".
        signatories.emplace_back(JsonValue::object(
            {{u"slug"_s, JsonValue(owner + u'-' + slugOf(name) + u'-' + QString::number(i))},
             {u"customer_id"_s, JsonValue(owner)},
             {u"name"_s, JsonValue(name)},
             {u"deleted_at"_s, random.bounded(100) < 5 ? JsonValue(deletedAt(random)) : JsonValue()}}));
    }
    bodies.signatories = body(u"signatories"_s, std::move(signatories));
    return bodies;
}

// Within measure, both lists gain one time per run. The instance in main collects only the
// in-place medians, one per export, and its tree list stays empty.
struct Figures {
    std::vector<double> inPlace;
    std::vector<double> tree;
};

// Takes a copy, so sorting leaves the caller's order alone. With 15 values it returns the one at
// index 7; 4, 1, 3, 2 gives (2 + 3) / 2 = 2.5. The list must not be empty.
double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// One run of each way of reading a ready answer; the record count guards against the work being
// optimised away.
template <typename Record>
size_t readExport(const QByteArray &bodyBytes, const QString &key, Figures &figures) {
    // Built before the timer starts, so neither figure includes making the response.
    const HttpResponse response{200, bodyBytes, {{"Content-Type", "application/json"}}};
    QElapsedTimer timer;
    timer.start();
    const std::vector<Record> records = ApiService::readExportList<Record>(response, key);
    // The time is taken while the records are still alive, so freeing them is not counted; the
    // same holds for the tree below.
    figures.inPlace.push_back(timer.nsecsElapsed() / 1e6);
    timer.restart();
    const JsonValue::Object object = ApiService::handleResponse(response);
    // The result of findMember is used without a check, so key must be the one given to body() for
    // these bytes.
    const std::vector<Record> fromTree = readRecords<Record>(findMember(object, key)->asArray());
    figures.tree.push_back(timer.nsecsElapsed() / 1e6);
    // If the two ways disagree on the number of records, the count becomes 0 and shows up as such
    // in the printed line. Only the counts are compared, not the contents.
    return records.size() == fromTree.size() ? records.size() : 0;
}

template <typename Record>
void measure(const char *label, const QByteArray &bodyBytes, const QString &key, int runs, Figures &all) {
    Figures figures;
    size_t count = 0;
    readExport<Record>(bodyBytes, key, figures); // warm-up, not counted
    // Clearing the figures discards the warm-up times, which would otherwise enter the medians.
    figures = {};
    for (int i = 0; i < runs; ++i)
        count = readExport<Record>(bodyBytes, key, figures);
    std::printf("%-16s %6zu records %9.2f MB   read %8.2f ms   (through a tree: %8.2f ms)\n", label, count,
                bodyBytes.size() / 1e6, median(figures.inPlace), median(figures.tree));
    all.inPlace.push_back(median(figures.inPlace));
}

} // namespace

int main(int argc, char **argv) {
    // Text that is not a number, zero or a negative number ends up as one run, so the medians
    // always have a value to work on.
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;
    const Bodies bodies = generate();
    std::printf("Reading export answers, median of %d runs (after one warm-up run):\n", runs);
    Figures all;
    // The record type, body and key must match in each call. Each call also appends one median to
    // all, and the sum below relies on there being three.
    measure<Client>("clients", bodies.clients, u"clients"_s, runs, all);
    measure<SiteLocation>("site locations", bodies.enums, u"site_locations"_s, runs, all);
    measure<Signatory>("signatories", bodies.signatories, u"signatories"_s, runs, all);
    std::printf("all three (sum of the medians): %.2f ms\n", all.inPlace[0] + all.inPlace[1] + all.inPlace[2]);
    return 0;
}
