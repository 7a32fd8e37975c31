#pragma once

#include "http/router.h"

namespace zelk::standin {

class ApiKeys;
class Database;
class IdempotentRequests;

// Every endpoint of the main server, below its "api" prefix.
void addMainRoutes(Router &router, Database &db);

// Answers 401 unless the request carries a bearer key issued by a pairing claim,
// then dispatches it, a POST with an Idempotency-Key once per key (IdempotentRequests).
HttpResponse dispatchAuthenticated(const Router &router, ApiKeys &keys, IdempotentRequests &idempotent,
                                   const HttpRequest &request);

} // namespace zelk::standin
