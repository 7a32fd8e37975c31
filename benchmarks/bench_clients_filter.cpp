// How long one keystroke in the clients list's search field takes at a large operator's size:
// 5,000 clients, 20,000 site locations and 20,000 signatories, already loaded. A keystroke sets
// the search text, which filters the clients again (search and badge filter), counts the
// clients with badges for the chip, and resets the list model; then the rows are read as the
// list draws them: name, contact line, location and signatory counts, badge counts and
// tooltips. Both the rows of one screenful and every shown row are measured.
//
//   bench_clients_filter [runs]   (default 15; each run types and erases a few words)

#include "features/clients/controllers/clients_list_controller.h"
#include "l10n/localization.h"
#include "services/api_service.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

constexpr int clientCount = 5000;
constexpr int locationCount = 20000;
constexpr int signatoryCount = 20000;
// The cards of one screenful of the list.
constexpr int screenful = 12;

const QStringList kinds{u"Café"_s,       u"Hôtel"_s,     u"Brasserie"_s,  u"Boulangerie"_s, u"Garage"_s,
                        u"Restaurant"_s, u"Bar-Tabac"_s, u"Pâtisserie"_s, u"SARL"_s,        u"Clinique"_s};
const QStringList words{u"du Port"_s,    u"de la Gare"_s, u"Dupont"_s,    u"Le Petit-Déjeuner"_s,
                        u"des Halles"_s, u"Saint-Éloi"_s, u"L'Atelier"_s, u"& Fils"_s,
                        u"du Centre"_s,  u"Bellevue"_s};
const QStringList streets{u"rue de la République"_s, u"avenue Jean Jaurès"_s, u"quai des Chartrons"_s,
                          u"boulevard Voltaire"_s, u"place du Marché"_s};
const QStringList cities{u"75011 Paris"_s, u"33000 Bordeaux"_s, u"69002 Lyon"_s, u"29200 Brest"_s,
                         u"13001 Marseille"_s};

QString pick(QRandomGenerator &random, const QStringList &list) {
    return list.at(random.bounded(list.size()));
}

struct Lists {
    std::vector<Client> clients;
    std::vector<SiteLocation> locations;
    std::vector<Signatory> signatories;
};

Lists generate() {
    QRandomGenerator random(20250105);
    Lists lists;
    for (int i = 0; i < clientCount; ++i) {
        Client client;
        client.name = pick(random, kinds) + u' ' + pick(random, words) + u' ' + QString::number(i);
        client.customerId = u"client-"_s + QString::number(i);
        const int kind = random.bounded(10);
        if (kind < 6)
            client.email = u"contact@"_s + client.customerId + u".fr"_s;
        else if (kind < 8)
            client.email = QString();
        if (random.bounded(10) < 8)
            client.address = QString::number(1 + random.bounded(200)) + u' ' + pick(random, streets) + u'\n' +
                             pick(random, cities);
        if (random.bounded(10) < 7)
            client.phoneNumber = u"+33 "_s + QString::number(100000000 + random.bounded(800000000));
        if (random.bounded(10) < 8) {
            client.latitude = 42.5 + random.generateDouble() * 8.5;
            client.longitude = -4.8 + random.generateDouble() * 13;
        }
        if (random.bounded(100) < 3)
            client.deletedAt = u"2025-01-05T14:07:00.000Z"_s;
        lists.clients.push_back(std::move(client));
    }
    for (int i = 0; i < locationCount; ++i) {
        SiteLocation location;
        location.slug = u"location-"_s + QString::number(i);
        location.name = u"Salle "_s + QString::number(i % 7 + 1);
        if (i % 10 != 0)
            location.customerId = u"client-"_s + QString::number(random.bounded(clientCount));
        if (random.bounded(100) < 4)
            location.deletedAt = u"2025-02-01T08:00:00.000Z"_s;
        lists.locations.push_back(std::move(location));
    }
    for (int i = 0; i < signatoryCount; ++i) {
        Signatory signatory;
        signatory.slug = u"signatory-"_s + QString::number(i);
        signatory.customerId = u"client-"_s + QString::number(random.bounded(clientCount));
        signatory.name = u"Jean Dupont "_s + QString::number(i);
        if (random.bounded(100) < 5)
            signatory.deletedAt = u"2025-02-01T08:00:00.000Z"_s;
        lists.signatories.push_back(std::move(signatory));
    }
    return lists;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Reads what a card draws of the first rows; the sum guards against the work being optimised
// away.
qint64 readRows(const ClientListModel &model, int rows) {
    qint64 sum = 0;
    const int last = std::min(rows, model.count());
    for (int row = 0; row < last; ++row) {
        const QModelIndex index = model.index(row);
        for (int role = ClientListModel::NameRole; role <= ClientListModel::SelectedRole; ++role) {
            const QVariant value = model.data(index, role);
            sum += value.typeId() == QMetaType::QString ? value.toString().size() : value.toInt();
        }
    }
    return sum;
}

struct Keystrokes {
    std::vector<double> screen;  // filter, chip count, model reset, one screenful of rows read
    std::vector<double> allRows; // the same with every shown row read
    std::vector<double> filterOnly;
    qint64 guard = 0;
};

// Types each query one character at a time, then erases it the same way.
void typeAndErase(ClientsListController &controller, const QStringList &queries, Keystrokes &figures) {
    QElapsedTimer timer;
    for (const QString &query : queries) {
        QStringList steps;
        for (int n = 1; n <= query.size(); ++n)
            steps << query.left(n);
        for (int n = query.size() - 1; n >= 0; --n)
            steps << query.left(n);
        for (const QString &text : steps) {
            timer.start();
            controller.setSearchText(text);
            const qint64 filtered = timer.nsecsElapsed();
            figures.guard += controller.clientsWithBadgesCount();
            figures.guard += readRows(*controller.clients(), screenful);
            const qint64 screen = timer.nsecsElapsed();
            figures.guard += readRows(*controller.clients(), controller.clients()->count());
            const qint64 all = timer.nsecsElapsed();
            figures.filterOnly.push_back(filtered / 1e6);
            figures.screen.push_back(screen / 1e6);
            figures.allRows.push_back((all - screen + filtered) / 1e6);
        }
    }
}

} // namespace

int main(int argc, char **argv) {
    QCoreApplication application(argc, argv);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;
    Localization::instance()->setPreferredLanguages({u"fr-FR"_s});

    ClientsListController controller(static_cast<ApiService *>(nullptr));
    Lists lists = generate();
    QElapsedTimer timer;
    timer.start();
    controller.applyLists(std::move(lists.clients), std::move(lists.locations), std::move(lists.signatories));
    const double applied = timer.nsecsElapsed() / 1e6;
    std::printf("Loaded lists applied once (lists kept, counts and search texts built): %.2f ms\n", applied);
    std::printf("%d clients shown, %d with badges\n", controller.clients()->count(),
                controller.clientsWithBadgesCount());

    const QStringList queries{u"dupont"_s, u"+33 6"_s, u"RUE"_s, u"client-4"_s, u"é"_s};
    Keystrokes figures;
    typeAndErase(controller, queries, figures); // warm-up, not counted
    for (bool badgeFilter : {false, true}) {
        controller.setBadgeFilter(badgeFilter);
        Keystrokes run;
        for (int i = 0; i < runs; ++i)
            typeAndErase(controller, queries, run);
        std::printf("One keystroke, badge filter %s, median of %zu keystrokes:\n",
                    badgeFilter ? "on " : "off", run.screen.size());
        std::printf("  filter and chip count only                  %7.3f ms\n", median(run.filterOnly));
        std::printf("  with the rows of one screen (%2d cards)       %7.3f ms   (max %.3f ms)\n", screenful,
                    median(run.screen), *std::max_element(run.screen.begin(), run.screen.end()));
        std::printf("  with every shown row read                   %7.3f ms   (max %.3f ms)\n",
                    median(run.allRows), *std::max_element(run.allRows.begin(), run.allRows.end()));
        figures.guard += run.guard;
    }
    std::printf("(guard %lld)\n", static_cast<long long>(figures.guard));
    return 0;
}
