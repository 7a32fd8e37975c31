/*
 * Carries machines across the border between C++ and QML. Outwards, the getters of MachineValue
 * turn optional members into QVariants; inwards, machineFromVariant unwraps a MachineValue or
 * rebuilds a Machine from a map.
 */
#include "features/machines/models/machine_value.h"

#include <QJSValue>
#include <QVariantMap>

using namespace Qt::StringLiterals;

namespace {

// An absent machine and an absent member both give an invalid QVariant, so only isNull tells them
// apart. A present but empty text comes out as an empty string, not as undefined.
QVariant optionalValue(const std::optional<Machine> &machine, std::optional<QString> Machine::*member) {
    if (!machine || !((*machine).*member))
        return QVariant();
    return *((*machine).*member);
}

// A missing key yields an invalid QVariant and a null one a null QVariant; both read as absent.
// Other values are converted, so a number 12 becomes "12".
std::optional<QString> optionalText(const QVariantMap &map, const QString &key) {
    const QVariant value = map.value(key);
    if (!value.isValid() || value.isNull())
        return std::nullopt;
    return value.toString();
}

} // namespace

QVariant MachineValue::customerId() const {
    return optionalValue(m_machine, &Machine::customerId);
}
QVariant MachineValue::machineTypeId() const {
    return optionalValue(m_machine, &Machine::machineTypeId);
}
QVariant MachineValue::machineTypeName() const {
    return optionalValue(m_machine, &Machine::machineTypeName);
}
QVariant MachineValue::siteLocation() const {
    return optionalValue(m_machine, &Machine::siteLocation);
}
QVariant MachineValue::pendingSerial() const {
    return optionalValue(m_machine, &Machine::pendingSerial);
}
QVariant MachineValue::deletedAt() const {
    return optionalValue(m_machine, &Machine::deletedAt);
}

std::optional<Machine> machineFromVariant(const QVariant &value) {
    if (!value.isValid() || value.isNull())
        return std::nullopt;
    // A null machineValue ends here too, because its empty optional is returned as it is.
    if (value.metaType() == QMetaType::fromType<MachineValue>())
        return value.value<MachineValue>().machine();
    QVariant plain = value;
    // A QML object literal can arrive wrapped in a QJSValue. Once unwrapped, an object is a
    // QVariantMap, while a wrapped null or undefined is not and fails the next test.
    if (plain.metaType() == QMetaType::fromType<QJSValue>())
        plain = plain.value<QJSValue>().toVariant();
    if (plain.metaType() != QMetaType::fromType<QVariantMap>())
        return std::nullopt;
    const QVariantMap map = plain.toMap();
    // The serial is not converted as the optional members are: a missing key or a number rejects
    // the whole map, yet an empty text passes.
    const QVariant serial = map.value(u"serialNumber"_s);
    if (serial.metaType() != QMetaType::fromType<QString>())
        return std::nullopt;
    Machine machine;
    machine.serialNumber = serial.toString();
    machine.customerId = optionalText(map, u"customerId"_s);
    machine.machineTypeId = optionalText(map, u"machineTypeId"_s);
    machine.machineTypeName = optionalText(map, u"machineTypeName"_s);
    machine.siteLocation = optionalText(map, u"siteLocation"_s);
    machine.pendingSerial = optionalText(map, u"pendingSerial"_s);
    machine.pendingSince = optionalText(map, u"pendingSince"_s);
    machine.deletedAt = optionalText(map, u"deletedAt"_s);
    return machine;
}
