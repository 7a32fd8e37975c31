#pragma once
// How the visits' tests describe a visit: one line with every field and whether it is
// present, used by data tables that compare text and by failed comparisons.

#include "features/visits/models/visit.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace visit_test_text {

inline QString field(const char *name, const std::optional<QString> &value) {
    const QString shown = value ? QString(u'"' + *value + u'"') : QStringLiteral("<none>");
    return QLatin1String(name) + u'=' + shown;
}

} // namespace visit_test_text

inline QString describe(const Visit &v) {
    using namespace visit_test_text;
    return QStringList{field("id", v.id),
                       field("visitDate", v.visitDate),
                       field("customerId", v.customerId),
                       field("customerName", v.customerName),
                       field("machineSerialNumber", v.machineSerialNumber),
                       field("machineTypeId", v.machineTypeId),
                       field("machineTypeName", v.machineTypeName),
                       field("siteLocation", v.siteLocation),
                       field("siteLocationName", v.siteLocationName),
                       field("technicianName", v.technicianName),
                       field("interventionType", v.interventionType),
                       field("remarks", v.remarks),
                       field("customerSignatory", v.customerSignatory),
                       field("reportPath", v.reportPath),
                       field("receivedAt", v.receivedAt)}
        .join(u' ');
}

inline QString describe(const VisitsListResponse &page) {
    using namespace Qt::StringLiterals;
    QStringList lines{u"total="_s + QString::number(page.total),
                      u"limit="_s + (page.limit ? QString::number(*page.limit) : u"<none>"_s),
                      u"offset="_s + (page.offset ? QString::number(*page.offset) : u"<none>"_s)};
    for (const Visit &visit : page.visits)
        lines << describe(visit);
    return lines.join(u'\n');
}

// Found by argument-dependent lookup when a comparison of visits fails.
inline char *toString(const Visit &visit) {
    return qstrdup(describe(visit).toUtf8().constData());
}
