// How long writing the machines list of a large fleet to a spreadsheet file takes: 100,000 rows
// of 8 columns as the machines list would hand them over (serial, pending serial, client name,
// customer ID, type, location, problems as text, last visit as a date-time), written as a
// workbook and as CSV into a temporary folder. Each figure is the median of several runs, in
// milliseconds, after one warm-up run, with the size of the file written. Making the table is
// timed apart: it is the caller's work.
//
//   bench_export [--rows N] [--runs N] [--folder FOLDER]   (defaults 100,000 rows, 7 runs)

#include "core/export/table_export.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

const QStringList kinds{u"Café"_s,       u"Hôtel"_s,     u"Brasserie"_s,  u"Boulangerie"_s, u"Garage"_s,
                        u"Restaurant"_s, u"Bar-Tabac"_s, u"Pâtisserie"_s, u"SARL"_s,        u"Clinique"_s};
const QStringList words{u"du Port"_s,    u"de la Gare"_s, u"Dupont"_s,    u"Le Petit-Déjeuner"_s,
                        u"des Halles"_s, u"Saint-Éloi"_s, u"L'Atelier"_s, u"& Fils"_s,
                        u"du Centre"_s,  u"Bellevue"_s};
const QStringList types{u"Espresso 2 groupes"_s, u"Moulin à café"_s, u"Broyeur, grand modèle"_s,
                        u"Machine à grains"_s, u"Adoucisseur"_s};
const QStringList locations{u"Comptoir"_s, u"Cuisine"_s, u"Salle du fond"_s, u"Terrasse \"été\""_s,
                            u"Réserve"_s};
const QStringList problems{
    QString(), QString(), QString(), u"No location"_s, u"Temporary serial"_s, u"Duplicate serial; No type"_s};

QString pick(QRandomGenerator &random, const QStringList &list) {
    return list.at(random.bounded(list.size()));
}

ExportTable machinesTable(int rows) {
    QRandomGenerator random(20270103);
    ExportTable table{.sheetName = u"Machines"_s,
                      .headers = {u"Serial number"_s, u"Pending serial number"_s, u"Client"_s,
                                  u"Customer ID"_s, u"Type"_s, u"Location"_s, u"Problems"_s,
                                  u"Last visit"_s}};
    table.rows.reserve(rows);
    const QDateTime start(QDate(2024, 1, 1), QTime(8, 0));
    for (int i = 0; i < rows; ++i) {
        const int client = random.bounded(5000);
        table.rows.push_back({
            QString(u"SN-"_s + QString::number(1000000 + i)),
            random.bounded(10) == 0 ? QString(u"TMP-"_s + QString::number(i)) : QString(),
            QString(pick(random, kinds) + u' ' + pick(random, words) + u' ' + QString::number(client)),
            QString(u"client-"_s + QString::number(client)),
            pick(random, types),
            pick(random, locations),
            pick(random, problems),
            start.addSecs(qint64(random.bounded(3 * 365 * 24)) * 3600),
        });
    }
    return table;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Runs work runs times after one warm-up run; the median in milliseconds.
double timed(int runs, const std::function<void()> &work) {
    work();
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        work();
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    return median(times);
}

} // namespace

int main(int argc, char *argv[]) {
    QCoreApplication app(argc, argv);
    int rows = 100000;
    int runs = 7;
    QString folderPath;
    const QStringList arguments = app.arguments();
    for (qsizetype i = 1; i + 1 < arguments.size(); ++i) {
        if (arguments[i] == u"--rows")
            rows = arguments[++i].toInt();
        else if (arguments[i] == u"--runs")
            runs = std::max(1, arguments[++i].toInt());
        else if (arguments[i] == u"--folder")
            folderPath = arguments[++i];
    }
    QTemporaryDir temporary;
    const QString folder = folderPath.isEmpty() ? temporary.path() : folderPath;

    ExportTable table;
    const double making = timed(runs, [&] { table = machinesTable(rows); });
    std::printf("%d rows of %lld columns; median of %d runs\n", rows, qlonglong(table.headers.size()), runs);
    std::printf("Make the table (the caller's work):  %8.1f ms\n", making);

    struct Format {
        const char *name;
        QString file;
        std::function<ExportResult(const QString &)> write;
    };
    const std::vector<Format> formats{
        {"Write the workbook (.xlsx)", u"machines.xlsx"_s,
         [&table](const QString &path) { return writeXlsx(table, path); }},
        {"Write CSV, ','", u"machines-en.csv"_s,
         [&table](const QString &path) { return writeCsv(table, path, u','); }},
        {"Write CSV, ';'", u"machines-fr.csv"_s,
         [&table](const QString &path) { return writeCsv(table, path, u';'); }},
    };
    for (const Format &format : formats) {
        const QString path = folder + u'/' + format.file;
        bool failed = false;
        const double time = timed(runs, [&] { failed = failed || !format.write(path).succeeded(); });
        if (failed) {
            std::printf("%s: failed\n", format.name);
            return 1;
        }
        std::printf("%-36s %8.1f ms, %.2f MB\n", QByteArray(QByteArray(format.name) + ':').constData(), time,
                    double(QFileInfo(path).size()) / 1e6);
    }
    return 0;
}
