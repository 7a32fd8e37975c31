/*
 * Keeps the machines picked for a joint change as a set of serial numbers, plus an anchor serial
 * from which ranges are drawn. Callers pass rows, which are translated through the list on each
 * call, so the picks survive sorting and filtering. Rows out of range are ignored.
 */
#include "features/machines/controllers/machine_selection.h"

#include "features/machines/controllers/machine_list_model.h"

#include <algorithm>

namespace {

bool isShownRow(const MachineListModel &list, int row) {
    return row >= 0 && row < list.count();
}

} // namespace

int MachineSelection::hiddenCount(const MachineListModel &list) const {
    if (m_serials.isEmpty())
        return 0;
    int shown = 0;
    for (int row = 0; row < list.count(); ++row)
        shown += m_serials.contains(list.recordAt(row).serialNumber) ? 1 : 0;
    return count() - shown;
}

void MachineSelection::toggle(const MachineListModel &list, int row) {
    if (!isShownRow(list, row))
        return;
    const QString &serial = list.recordAt(row).serialNumber;
    if (!m_serials.remove(serial))
        m_serials.insert(serial);
    m_anchor = serial;
}

// Gives -1 both without an anchor and when the anchor's machine is not among the shown rows.
int MachineSelection::anchorRow(const MachineListModel &list) const {
    if (!m_anchor)
        return -1;
    for (int row = 0; row < list.count(); ++row) {
        if (list.recordAt(row).serialNumber == *m_anchor)
            return row;
    }
    return -1;
}

void MachineSelection::selectRange(const MachineListModel &list, int row) {
    if (!isShownRow(list, row))
        return;
    int from = anchorRow(list);
    if (from < 0) {
        from = row;
        m_anchor = list.recordAt(row).serialNumber;
    }
    // The range replaces the earlier picks while the anchor stays. With the anchor at row 5, row 2
    // picks 2 to 5, and row 7 afterwards picks 5 to 7.
    m_serials.clear();
    for (int r = std::min(from, row); r <= std::max(from, row); ++r)
        m_serials.insert(list.recordAt(r).serialNumber);
}

void MachineSelection::extend(const MachineListModel &list, int fromRow, int toRow) {
    if (!isShownRow(list, fromRow) || !isShownRow(list, toRow))
        return;
    // An anchor can outlast its picks, since clear leaves it, so an empty selection starts anew at
    // fromRow. From 3 to 4 picks both; then 4 to 5 picks 3 to 5.
    if (m_serials.isEmpty() || anchorRow(list) < 0)
        m_anchor = list.recordAt(fromRow).serialNumber;
    selectRange(list, toRow);
}

void MachineSelection::selectAllShown(const MachineListModel &list) {
    // Adds to the set, so picks hidden by a filter stay.
    for (int row = 0; row < list.count(); ++row)
        m_serials.insert(list.recordAt(row).serialNumber);
}

void MachineSelection::setAnchor(const MachineListModel &list, int row) {
    if (isShownRow(list, row))
        m_anchor = list.recordAt(row).serialNumber;
}

void MachineSelection::clear() {
    m_serials.clear();
}

void MachineSelection::keepOnly(const QSet<QString> &serials) {
    m_serials.intersect(serials);
}

bool MachineSelection::keepExisting(const MachineListModel &list) {
    if (m_serials.isEmpty())
        return false;
    QSet<QString> existing;
    // Goes through the records rather than the shown rows, so a filtered-out machine stays picked.
    for (const Machine &machine : list.records()) {
        if (m_serials.contains(machine.serialNumber))
            existing.insert(machine.serialNumber);
    }
    // The new set is a subset of the old one, so comparing sizes is enough.
    const bool changed = existing.size() != m_serials.size();
    m_serials = std::move(existing);
    return changed;
}
