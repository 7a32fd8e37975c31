#pragma once

#include "resources/visits.h"

#include <QByteArray>
#include <QList>

namespace zelk::standin {

struct CompanyHeader {
    QString name;
    QString email;
    QString logoBase64;
};

// Renders the PDF report of one submission: the visits of one client at one
// date-time, under the operator's name and logo.
QByteArray renderVisitReport(const CompanyHeader &company, const QList<VisitRecord> &visits);

} // namespace zelk::standin
