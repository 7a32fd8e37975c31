#pragma once
// The controller of a screen that edits one record at a time in a panel beside its list (the
// clients, the machines, the machine types): the panel's close guard, and the rules for what may
// take the open panel's place.
//
//   - canCreate: "New" (its button and Ctrl+N) may open an empty panel: the list is shown (no load
//     runs and the last one succeeded) and no save runs. During a load or after a failed one the
//     panel would open unseen behind the busy indicator or the error view, without the lists its
//     fields offer; while a save runs it would drop what is being saved.
//   - changePanel(step): another row's panel, the empty one, or none (a tap on the selected row)
//     takes the open panel's place only as closeGuard allows: at once when nothing was changed,
//     after a yes to "Discard changes?" otherwise, and never while its save runs (a message then
//     says that a save runs).
//
// The derived controller keeps closeGuard's saving and hasChanges up to date and closes its panel
// when closeGuard signals closeAllowed (the close button, Cancel, Escape), as for every CloseGuard.
//
//     void ThingsController::selectThing(int row) {
//         const Thing thing = m_model->recordAt(row);
//         changePanel([this, thing] { openPanelOn(thing); });
//     }

#include "core/state/close_guard.h"
#include "core/state/screen_controller.h"

#include <QtQmlIntegration>

#include <functional>

class PanelScreenController : public ScreenController {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Each screen creates its own controller")
    // The rule for closing the panel.
    Q_PROPERTY(CloseGuard *closeGuard READ closeGuard CONSTANT)
    // "New" can open the empty panel (see above).
    Q_PROPERTY(bool canCreate READ canCreate NOTIFY canCreateChanged)

public:
    explicit PanelScreenController(QObject *parent = nullptr);
    ~PanelScreenController() override;

    CloseGuard *closeGuard() const { return m_closeGuard; }
    bool canCreate() const { return !isLoading() && loadError().isNull() && !m_closeGuard->isSaving(); }

Q_SIGNALS:
    void canCreateChanged();

protected:
    // Runs step, which changes what the panel shows, once closeGuard allows it (see above).
    void changePanel(std::function<void()> step);

private:
    void updateCanCreate();

    CloseGuard *m_closeGuard;
    bool m_canCreate;
};
