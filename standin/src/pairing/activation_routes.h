#pragma once

#include "http/router.h"

#include <functional>

namespace zelk::standin {

class PairingStore;

// The three requests of the activation server, under "api/v1/pairing/sessions".
// onStarted is told the ID of each new session (the demo mode approves it later).
void addActivationRoutes(Router &router, PairingStore &store, std::function<void(const QString &)> onStarted);

} // namespace zelk::standin
