/*
 * Fills the main server's router and guards the way into it. A request first has its key turned
 * into an employee, then passes the idempotency check, and only then reaches the router, which
 * addMainRoutes must have filled beforehand.
 */
#include "main_server/main_routes.h"

#include "main_server/api_keys.h"
#include "main_server/idempotent_requests.h"
#include "resources/bin.h"
#include "resources/clients.h"
#include "resources/company.h"
#include "resources/devices.h"
#include "resources/machine_types.h"
#include "resources/machines.h"
#include "resources/signatories.h"
#include "resources/site_locations.h"
#include "resources/technicians.h"
#include "resources/visits.h"

using namespace Qt::StringLiterals;

namespace zelk::standin {

void addMainRoutes(Router &router, Database &db) {
    addClientRoutes(router, db);
    addSignatoryRoutes(router, db);
    addSiteLocationRoutes(router, db);
    addMachineRoutes(router, db);
    addMachineTypeRoutes(router, db);
    addCompanyRoutes(router, db);
    addTechnicianRoutes(router, db);
    addVisitRoutes(router, db);
    addBinRoutes(router, db);
    addDeviceRoutes(router, db);
}

HttpResponse dispatchAuthenticated(const Router &router, ApiKeys &keys, IdempotentRequests &idempotent,
                                   const HttpRequest &request) {
    const std::optional<QString> employee = keys.employeeFor(request.authorization);
    if (!employee) {
        // An empty header is reported as missing and anything else as invalid. HTTP requires a 401
        // to name the accepted scheme, hence the header added below.
        HttpResponse response = HttpResponse::error(
            401, request.authorization.isEmpty() ? u"Missing API key"_s : u"Invalid API key"_s);
        response.headers.append({QByteArrayLiteral("WWW-Authenticate"), QByteArrayLiteral("Bearer")});
        return response;
    }
    // The router is passed as a callback so that a replayed answer can skip it. The employee is
    // needed here because stored keys are looked up per employee.
    return idempotent.answer(request, *employee, [&] { return router.dispatch(request); });
}

} // namespace zelk::standin
