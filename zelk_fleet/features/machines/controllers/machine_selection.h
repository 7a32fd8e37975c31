#pragma once
// The machines picked for a change of several at once, by serial number, so that a pick
// survives a reload and a change of the filters.
//
// The rules, over the rows the list shows (a MachineListModel):
//   - toggle(row): Ctrl+click; the row joins or leaves; it becomes the anchor.
//   - selectRange(row): Shift+click; exactly the shown rows from the anchor's row to row (the
//     anchor is the last row toggled or plainly clicked; without a shown anchor, row itself).
//   - extend(from, to): Shift+Up/Down from the focused row from; without a pick yet, from
//     becomes the anchor; then selectRange(to).
//   - selectAllShown(): every shown row joins; the rows picked before stay.
//   - A row hidden by the search or the facets stays picked: hiddenCount() says how many of the
//     picked are not shown, and a change applies to them too.
//   - keepOnly / keepExisting: after a run only the machines it did not change stay; after a load
//     the serials no machine carries any more go.

#include <QSet>
#include <QString>

#include <optional>
#include <vector>

class MachineListModel;

class MachineSelection {
public:
    int count() const { return int(m_serials.size()); }
    bool isEmpty() const { return m_serials.isEmpty(); }
    bool contains(const QString &serial) const { return m_serials.contains(serial); }
    const QSet<QString> &serials() const { return m_serials; }
    // The picked machines that the list does not show.
    int hiddenCount(const MachineListModel &list) const;

    void toggle(const MachineListModel &list, int row);
    void selectRange(const MachineListModel &list, int row);
    void extend(const MachineListModel &list, int fromRow, int toRow);
    void selectAllShown(const MachineListModel &list);
    // A plain click's row: the anchor of a later Shift+click; nothing is picked.
    void setAnchor(const MachineListModel &list, int row);
    void clear();
    // Only those of serials that were picked stay.
    void keepOnly(const QSet<QString> &serials);
    // Only the picked serials that one of machines carries stay; whether any went.
    bool keepExisting(const MachineListModel &list);

private:
    // The shown row of the anchor; -1 when it is not shown or there is none.
    int anchorRow(const MachineListModel &list) const;

    QSet<QString> m_serials;
    std::optional<QString> m_anchor;
};
