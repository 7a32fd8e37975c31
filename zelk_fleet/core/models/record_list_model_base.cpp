/*
 * Maintains the mapping from rows to record indices, while a subclass owns the records and reports
 * their number through totalCount(). Both ways of replacing the mapping, setShown() and
 * resetRecords(), check the new indices before the reset begins, so a throw cannot leave a reset
 * open. Count signals follow the end of the reset, when handlers can read the new state.
 */
#include "core/models/record_list_model_base.h"

#include <algorithm>
#include <numeric>
#include <stdexcept>
#include <string>

RecordListModelBase::RecordListModelBase(QObject *parent)
    : QAbstractListModel(parent) {}

int RecordListModelBase::rowCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : count();
}

int RecordListModelBase::recordIndex(int row) const {
    if (row < 0 || row >= count())
        return -1;
    return m_shown[size_t(row)];
}

// A linear search that returns the first match: with shown {4, 2}, index 2 gives row 1.
int RecordListModelBase::rowOfRecord(int index) const {
    const auto found = std::find(m_shown.begin(), m_shown.end(), index);
    return found == m_shown.end() ? -1 : int(found - m_shown.begin());
}

QVariantMap RecordListModelBase::get(int row) const {
    QVariantMap values;
    if (row < 0 || row >= count())
        return values;
    const QModelIndex at = index(row);
    const QHash<int, QByteArray> names = roleNames();
    // Whatever data() returns is inserted, so a role without a value still has its key.
    for (auto it = names.begin(); it != names.end(); ++it)
        values.insert(QString::fromUtf8(it.value()), data(at, it.key()));
    return values;
}

std::vector<int> RecordListModelBase::allIndices(size_t recordCount) {
    std::vector<int> indices(recordCount);
    std::iota(indices.begin(), indices.end(), 0);
    return indices;
}

void RecordListModelBase::checkShown(const std::vector<int> &shown, size_t recordCount) {
    for (int index : shown) {
        // With 3 records, 0 to 2 pass while -1 and 3 throw.
        if (index < 0 || size_t(index) >= recordCount)
            throw std::out_of_range("shown record index " + std::to_string(index) + " outside a list of " +
                                    std::to_string(recordCount) + " records");
    }
}

void RecordListModelBase::setShown(std::vector<int> shown) {
    if (shown == m_shown)
        return;
    checkShown(shown, size_t(totalCount()));
    const int oldCount = count();
    beginResetModel();
    m_shown = std::move(shown);
    endResetModel();
    if (count() != oldCount)
        Q_EMIT countChanged();
}

void RecordListModelBase::showAll() {
    setShown(allIndices(size_t(totalCount())));
}

void RecordListModelBase::recordChanged(int index) {
    const int row = rowOfRecord(index);
    if (row < 0)
        return;
    const QModelIndex at = this->index(row);
    // Without a role list, dataChanged tells views that any role may have changed.
    Q_EMIT dataChanged(at, at);
}

void RecordListModelBase::resetRecords(size_t recordCount, std::vector<int> shown,
                                       const std::function<void()> &replaceRecords) {
    checkShown(shown, recordCount);
    const int oldCount = count();
    // Read before replaceRecords(), after which totalCount() describes the new records.
    const int oldTotal = totalCount();
    beginResetModel();
    // Until the next line has run, old indices may point past the new records (index 4 when only 2
    // remain), so nothing may read rows in between.
    replaceRecords();
    m_shown = std::move(shown);
    endResetModel();
    if (count() != oldCount)
        Q_EMIT countChanged();
    if (totalCount() != oldTotal)
        Q_EMIT totalCountChanged();
}
