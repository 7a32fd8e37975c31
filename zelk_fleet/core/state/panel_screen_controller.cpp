/*
 * Puts changes of the panel through the close guard and announces when a new record may be
 * started; the signals for loading, load error and guard state all lead to one recheck.
 */
#include "core/state/panel_screen_controller.h"

#include "core/widgets/messages.h"
#include "l10n/app_localizations.h"
#include "l10n/localization.h"

#include <utility>

// canCreate() already asks the guard here, so m_closeGuard must stay declared before m_canCreate.
PanelScreenController::PanelScreenController(QObject *parent)
    : ScreenController(parent)
    , m_closeGuard(new CloseGuard(this))
    , m_canCreate(canCreate()) {
    connect(this, &ScreenController::loadingChanged, this, &PanelScreenController::updateCanCreate);
    connect(this, &ScreenController::loadErrorChanged, this, &PanelScreenController::updateCanCreate);
    connect(m_closeGuard, &CloseGuard::stateChanged, this, &PanelScreenController::updateCanCreate);
}

PanelScreenController::~PanelScreenController() = default;

// m_canCreate is the answer last announced. A failing load signals twice without changing it:
// loading still runs at the first signal, and the error stands at the second.
void PanelScreenController::updateCanCreate() {
    if (canCreate() == m_canCreate)
        return;
    m_canCreate = canCreate();
    Q_EMIT canCreateChanged();
}

void PanelScreenController::changePanel(std::function<void()> step) {
    // The guard belongs to this controller: a step it keeps for after the question goes with it.
    if (!m_closeGuard->request(std::move(step)))
        Messages::instance()->show(Localization::instance()->app()->saveInProgress());
}
