#pragma once
// A machine as QML holds it: a value type (machineValue) carrying one Machine, read-only.
//
// The argument of the machine form (screen index 10 and the "/machines/edit" route) is a
// machine in this form:
//   C++:  QVariant::fromValue(MachineValue(machine))
//   QML:  machine.serialNumber, machine.customerId (undefined when absent), ...
// machineFromVariant() also accepts a map of the same members (serialNumber, customerId,
// machineTypeId, machineTypeName, siteLocation, pendingSerial, pendingSince, deletedAt), so a
// QML object literal or a QVariantMap passes too.

#include "features/machines/models/machine.h"

#include <QString>
#include <QVariant>
#include <QtQmlIntegration>

#include <optional>

class MachineValue {
    Q_GADGET
    QML_VALUE_TYPE(machineValue)
    Q_PROPERTY(bool isNull READ isNull CONSTANT)
    Q_PROPERTY(QString serialNumber READ serialNumber CONSTANT)
    // The optional members are undefined when absent.
    Q_PROPERTY(QVariant customerId READ customerId CONSTANT)
    Q_PROPERTY(QVariant machineTypeId READ machineTypeId CONSTANT)
    Q_PROPERTY(QVariant machineTypeName READ machineTypeName CONSTANT)
    Q_PROPERTY(QVariant siteLocation READ siteLocation CONSTANT)
    Q_PROPERTY(QVariant pendingSerial READ pendingSerial CONSTANT)
    Q_PROPERTY(QVariant deletedAt READ deletedAt CONSTANT)

public:
    MachineValue() = default;
    explicit MachineValue(Machine machine)
        : m_machine(std::move(machine)) {}

    bool isNull() const { return !m_machine.has_value(); }
    const std::optional<Machine> &machine() const { return m_machine; }

    QString serialNumber() const { return m_machine ? m_machine->serialNumber : QString(); }
    QVariant customerId() const;
    QVariant machineTypeId() const;
    QVariant machineTypeName() const;
    QVariant siteLocation() const;
    QVariant pendingSerial() const;
    QVariant deletedAt() const;

    friend bool operator==(const MachineValue &, const MachineValue &) = default;

private:
    std::optional<Machine> m_machine;
};

// The machine the value holds: a machineValue, or a map of the members above (serialNumber
// required, as a text); none for null, undefined, a null machineValue and anything else.
std::optional<Machine> machineFromVariant(const QVariant &value);
