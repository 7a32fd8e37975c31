/*
 * Builds a machine from the form's values by copying the edited one, or a default one, and
 * overwriting its serial, client, location and type, so whatever else the edited machine carries
 * passes through unchanged.
 */
#include "features/machines/controllers/machine_form_marks.h"

#include <algorithm>

namespace {

std::optional<QString> unlessEmpty(const QString &text) {
    return text.isEmpty() ? std::nullopt : std::optional<QString>(text);
}

} // namespace

Machine machineFromForm(const std::optional<Machine> &edited, const QString &serial,
                        const QString &customerId, const QString &machineTypeId, const QString &siteLocation,
                        const std::vector<MachineType> &types) {
    Machine machine = edited.value_or(Machine());
    machine.serialNumber = serial;
    machine.customerId = unlessEmpty(customerId);
    machine.siteLocation = unlessEmpty(siteLocation);
    machine.machineTypeId = unlessEmpty(machineTypeId);
    // The copied name belongs to the old identifier; kept, it would outlive a change to no type or
    // to an unknown one.
    machine.machineTypeName.reset();
    if (machineTypeId.isEmpty())
        return machine;
    const auto found = std::find_if(types.begin(), types.end(), [&](const MachineType &type) {
        return type.machineTypeId == machineTypeId;
    });
    // With no types loaded, a machine of type "t1" keeps its own name while "t1" stays chosen;
    // choosing "t2" leaves the name absent.
    if (found != types.end())
        machine.machineTypeName = found->name;
    else if (edited && edited->machineTypeId == machine.machineTypeId)
        machine.machineTypeName = edited->machineTypeName;
    return machine;
}
