/*
 * Runs the migrations not yet done, one after another, and stores the count done after each. A
 * migration's position in the list is its version, so new ones belong at the end: with 2 stored
 * and 4 in the list, those at index 2 and 3 run.
 */
#include "utils/data_migration_service.h"

#include "utils/preferences.h"
#include <QLoggingCategory>

using namespace Qt::StringLiterals;

Q_LOGGING_CATEGORY(lcMigration, "zelk.migration")

QCoro::Task<> DataMigrationService::run(std::vector<Migration> migrations) {
    if (migrations.empty())
        co_return;
    const QString key = QString::fromLatin1(versionKey);
    // A version below zero (a damaged preferences file) counts as none: every migration runs.
    const qsizetype current = qMax<qsizetype>(0, QSettings().value(key, 0).toLongLong());
    const qsizetype n = qsizetype(migrations.size());
    // Also covers a stored version above the list's length, which is left as it is.
    if (current >= n)
        co_return;

    const QString prefix = u"📦 [Migration] zelk_fleet"_s;
    qCDebug(lcMigration).noquote() << prefix + u": v"_s + QString::number(current) + u" → v"_s +
                                          QString::number(n) + u" ("_s + QString::number(n - current) +
                                          u" migration(s))"_s;
    for (qsizetype i = current; i < n; ++i) {
        qCDebug(lcMigration).noquote()
            << prefix + u": exécution v"_s + QString::number(i) + u" → v"_s + QString::number(i + 1);
        co_await migrations[size_t(i)]();
        // Reached only once the migration has finished; one that throws leaves the version
        // unraised and runs again next time.
        QSettings settings;
        settings.setValue(key, i + 1);
        syncPreferences(settings);
    }
    qCDebug(lcMigration).noquote() << prefix + u": terminé (v"_s + QString::number(n) + u")"_s;
}
