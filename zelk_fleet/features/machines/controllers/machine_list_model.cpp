/*
 * Turns machine records into the texts and flags a list card draws, computing each role from the
 * record when it is read. Names and badge context come from the lookups that setMachines installs
 * together with the records. The selected serial and the picked set are kept apart from both, by
 * serial number and not by row, so they still apply after new records arrive. Their setters signal
 * only the selected role, and a language change signals the badge roles.
 */
#include "features/machines/controllers/machine_list_model.h"

#include "core/state/worker.h"
#include "l10n/localization.h"

using namespace Qt::StringLiterals;

// The entries carry no role number, so their order has to match the Roles enum. The lambdas go to
// the base class before this class's own members are constructed, so they must not be called until
// construction is over.
MachineListModel::MachineListModel(QObject *parent)
    : RecordListModel(
          {
              Role::of("serialNumber", &Machine::serialNumber),
              Role::of("title", &MachineListModel::titleOf),
              Role::of("subtitle", [this](const Machine &machine) { return subtitleOf(machine); }),
              Role::of("criticalEntries",
                       [this](const Machine &machine) { return entriesOf(machine).critical; }),
              Role::of("frictionEntries",
                       [this](const Machine &machine) { return entriesOf(machine).friction; }),
              Role::of("comfortEntries",
                       [this](const Machine &machine) { return entriesOf(machine).comfort; }),
              Role::of("selected",
                       [this](const Machine &machine) {
                           return (m_selected && *m_selected == machine.serialNumber) ||
                                  m_picked.contains(machine.serialNumber);
                       }),
              Role::of("criticalLabel",
                       [this](const Machine &machine) { return labelsOf(machine).critical; }),
              Role::of("frictionLabel",
                       [this](const Machine &machine) { return labelsOf(machine).friction; }),
              Role::of("comfortLabel", [this](const Machine &machine) { return labelsOf(machine).comfort; }),
          },
          parent) {
    // The badge texts follow the language.
    connect(Localization::instance(), &Localization::changed, this, [this] {
        // Titles and subtitles are left out because they are built from data and fixed separators,
        // not from the catalogue.
        signalAllRows({CriticalEntriesRole, FrictionEntriesRole, ComfortEntriesRole, CriticalLabelRole,
                       FrictionLabelRole, ComfortLabelRole});
    });
}

MachineListModel::~MachineListModel() {
    releaseOnWorker(std::move(m_lookups));
}

void MachineListModel::setMachines(std::vector<Machine> machines, std::vector<int> shown, Lookups lookups) {
    // The lookups are in place before the reset, so the new rows read them. The previous ones
    // (the large fleet's names and badge context) are let go on the worker thread.
    releaseOnWorker(std::exchange(m_lookups, std::move(lookups)));
    // Recorded selections are not pruned here: a selected serial missing from the new records just
    // matches no row.
    setRecords(std::move(machines), std::move(shown));
}

void MachineListModel::setSelectedSerial(const std::optional<QString> &serial) {
    if (serial == m_selected)
        return;
    // The old serial is copied before it is overwritten because both cards need a signal, and each
    // signal is sent after the change so that a view reading back gets the new state.
    const std::optional<QString> previous = m_selected;
    m_selected = serial;
    if (previous)
        signalRows(*previous, {SelectedRole});
    if (m_selected)
        signalRows(*m_selected, {SelectedRole});
}

void MachineListModel::setPickedSerials(const QSet<QString> &serials) {
    if (serials == m_picked)
        return;
    m_picked = serials;
    // The two sets may differ in many serials, so one signal over the whole range replaces a
    // search for each of them.
    signalAllRows({SelectedRole});
}

QString MachineListModel::titleOf(const Machine &machine) {
    if (machine.machineTypeName && !machine.machineTypeName->isEmpty())
        return *machine.machineTypeName + u" – "_s + machine.serialNumber;
    return machine.serialNumber;
}

QString MachineListModel::clientName(const QString &customerId) const {
    // The fallback covers only an unknown ID; a client stored with an empty name yields that empty
    // name, which subtitleOf then leaves out.
    return m_lookups.clientNames.value(customerId, customerId);
}

QString MachineListModel::siteLocationName(const std::optional<QString> &slug) const {
    if (!slug)
        return u"-"_s;
    return m_lookups.locationNames.value(*slug, *slug);
}

QString MachineListModel::subtitleOf(const Machine &machine) const {
    QStringList parts;
    const auto add = [&parts](const QString &text) {
        // The "-" is what siteLocationName returns without a slug. A machine of the unknown client
        // "c1" with no location thus reads "c1", not "c1 • -", and one with neither gives an empty
        // subtitle.
        if (!text.isEmpty() && text != u"-"_s)
            parts.append(text);
    };
    if (machine.customerId)
        add(clientName(*machine.customerId));
    add(siteLocationName(machine.siteLocation));
    return parts.join(u" • "_s);
}

MachineBadgeEntries MachineListModel::entriesOf(const Machine &machine) const {
    // The context is null until setMachines supplies one. Each of the three entry roles calls this
    // separately and keeps one list of the result.
    if (!m_lookups.badges)
        return {};
    return machineBadgeEntries(machine, *Localization::instance()->app(), *m_lookups.badges);
}

MachineBadgeLabels MachineListModel::labelsOf(const Machine &machine) const {
    if (!m_lookups.badges)
        return {};
    return machineBadgeLabels(machine, *Localization::instance()->app(), *m_lookups.badges);
}

void MachineListModel::signalRows(const QString &serial, const QList<int> &roles) {
    const std::vector<Machine> &all = records();
    const std::vector<int> &rows = shown();
    for (size_t row = 0; row < rows.size(); ++row) {
        // A row number is a position in shown, whose value is the index into the records: with
        // shown {2, 0}, row 0 is record 2. The loop goes on after a match, so rows sharing a
        // serial are all signalled; a serial not shown signals nothing.
        if (all[size_t(rows[row])].serialNumber == serial) {
            const QModelIndex at = index(int(row));
            Q_EMIT dataChanged(at, at, roles);
        }
    }
}

void MachineListModel::signalAllRows(const QList<int> &roles) {
    // Without rows the last index would be -1, which is no valid range.
    if (count() > 0)
        Q_EMIT dataChanged(index(0), index(count() - 1), roles);
}
