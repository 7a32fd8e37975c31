#pragma once
// The machine a machine form's values describe, as the server would store it once saved, so
// that the form's fields are marked by the very rules of the badge row (machineFieldMarks):
// a field loses its mark as soon as the value typed or chosen fixes it, before saving.

#include "features/enums/models/enums.h"
#include "features/machines/models/machine.h"

#include <QString>

#include <optional>
#include <vector>

// serial: the serial the machine would have (the form decides: the typed one, the machine's
// own, or a temporary one). customerId, machineTypeId, siteLocation: the form's choices, ""
// for none (absent). The type name is the server's: that of the first type of types with the
// identifier; when types hold none, the edited machine's own name while the identifier is its
// own; else absent.
Machine machineFromForm(const std::optional<Machine> &edited, const QString &serial,
                        const QString &customerId, const QString &machineTypeId, const QString &siteLocation,
                        const std::vector<MachineType> &types);
