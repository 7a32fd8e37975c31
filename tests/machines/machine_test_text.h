#pragma once
// How the machines' tests describe a machine: one line with every field and whether it is
// present, used by data tables that compare text and by failed comparisons.

#include "features/machines/models/machine.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace machine_test_text {

inline QString field(const char *name, const std::optional<QString> &value) {
    const QString shown = value ? QString(u'"' + *value + u'"') : QStringLiteral("<none>");
    return QLatin1String(name) + u'=' + shown;
}

inline QString field(const char *name, const std::optional<std::vector<QString>> &values) {
    if (!values)
        return QLatin1String(name) + QStringLiteral("=<none>");
    QStringList quoted;
    for (const QString &value : *values)
        quoted << u'"' + value + u'"';
    return QLatin1String(name) + u"=[" + quoted.join(u',') + u']';
}

} // namespace machine_test_text

inline QString describe(const Machine &m) {
    using namespace machine_test_text;
    return QStringList{field("serialNumber", m.serialNumber),     field("customerId", m.customerId),
                       field("machineTypeId", m.machineTypeId),   field("machineTypeName", m.machineTypeName),
                       field("siteLocation", m.siteLocation),     field("pendingSerial", m.pendingSerial),
                       field("pendingSince", m.pendingSince),     field("serialAliases", m.serialAliases),
                       field("aliasExpiresAt", m.aliasExpiresAt), field("deletedAt", m.deletedAt)}
        .join(u' ');
}

// Found by argument-dependent lookup when a comparison of machines fails.
inline char *toString(const Machine &machine) {
    return qstrdup(describe(machine).toUtf8().constData());
}
