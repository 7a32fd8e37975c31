#pragma once
// Runs the app's pending local migrations in order. The version reached is stored after
// every single migration, so an interrupted run resumes at the first one not completed.

#include <QString>

#include <QCoroTask>

#include <functional>
#include <vector>

class DataMigrationService {
public:
    using Migration = std::function<QCoro::Task<>()>;

    static constexpr auto versionKey = "zelk_fleet_data_schema_version";

    // Migration i (counting from 1) brings the local data from version i-1 to i. A stored
    // version at or beyond the list's length (a newer build's) is left alone. A failing
    // migration ends the run with its error; the version stays at the last one completed.
    static QCoro::Task<> run(std::vector<Migration> migrations);
};
