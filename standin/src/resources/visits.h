#pragma once

#include <QString>

#include <memory>

namespace zelk::standin {

class Database;
class Router;

// GET visits (filtered, paged) and GET visits/{id}/report (the PDF report of
// the submission the visit belongs to).
void addVisitRoutes(Router &router, Database &db);

// One recorded visit, as technicians' devices submit them.
struct VisitRecord {
    QString id;
    QString visitDate;
    QString customerId;
    QString customerName;
    QString machineSerialNumber;
    QString machineTypeId;
    QString machineTypeName;
    QString siteLocation;
    QString siteLocationName;
    QString technicianName;
    QString interventionType;
    QString remarks;
    QString customerSignatory;
    QString reportPath;
    QString receivedAt;
};

// Stores visits (empty texts are stored as absent values, except the required ones).
class VisitWriter {
public:
    explicit VisitWriter(Database &db);
    void insert(const VisitRecord &visit);

private:
    class Prepared;
    std::shared_ptr<Prepared> m_prepared;
};

} // namespace zelk::standin
