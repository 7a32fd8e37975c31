#pragma once
// "Fix next" for a list with a problem filter on: as a save of the selected record starts, the
// key it will have once saved and the keys of the shown rows after it (FixNext); once the reload
// is applied, the row to select: the saved record when it is still shown (it still has the
// problem), else the first of the rows that followed it that is still shown, else the first row;
// -1 for an empty list.
//
// Model: a RecordListModel (count(), recordAt(row)); keyOf: a record's key (customer ID,
// serial number).

#include <QHash>
#include <QString>
#include <QStringList>

struct FixNext {
    QString saved;
    QStringList following;
};

// The shown row whose record has that key; -1 when none has.
template <typename Model, typename KeyOf>
int rowWithKey(const Model &model, const QString &key, KeyOf keyOf) {
    for (int row = 0; row < model.count(); ++row) {
        if (keyOf(model.recordAt(row)) == key)
            return row;
    }
    return -1;
}

// selectedRow: the saved record's row now (-1 when not shown: then every row follows it).
template <typename Model, typename KeyOf>
FixNext fixNextFrom(const Model &model, int selectedRow, const QString &saved, KeyOf keyOf) {
    FixNext fix{saved, {}};
    for (int row = selectedRow + 1; row < model.count(); ++row)
        fix.following.append(keyOf(model.recordAt(row)));
    return fix;
}

template <typename Model, typename KeyOf>
int rowAfterFix(const Model &model, const FixNext &fix, KeyOf keyOf) {
    QHash<QString, int> rows;
    rows.reserve(model.count());
    for (int row = 0; row < model.count(); ++row)
        rows.insert(keyOf(model.recordAt(row)), row);
    int row = rows.value(fix.saved, -1);
    for (qsizetype i = 0; row < 0 && i < fix.following.size(); ++i)
        row = rows.value(fix.following[i], -1);
    if (row < 0 && model.count() > 0)
        row = 0;
    return row;
}
