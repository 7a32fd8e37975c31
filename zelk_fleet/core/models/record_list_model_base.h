#pragma once
// The QML face of every list model of records: the shown rows, the two counts and their
// signals. RecordListModel<Record> (record_list_model.h) derives from it and holds the records;
// moc cannot read a class template, so what QML sees lives here.
//
// A model holds every record it was given, once, and a vector of shown indices into them in
// display order: row r shows record shown()[r]. Filtering and sorting replace the shown indices
// and reset the model; the records themselves are never copied or moved by it.

#include <QAbstractListModel>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <vector>

class RecordListModelBase : public QAbstractListModel {
    Q_OBJECT
    QML_ANONYMOUS
    // Rows shown.
    Q_PROPERTY(int count READ count NOTIFY countChanged)
    // Records held, shown or not: "no clients" and "no client matches" are told apart by it.
    Q_PROPERTY(int totalCount READ totalCount NOTIFY totalCountChanged)
public:
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;

    int count() const { return int(m_shown.size()); }
    virtual int totalCount() const = 0;

    // The index in the record list of the record shown in row; -1 for a row that is not shown.
    Q_INVOKABLE int recordIndex(int row) const;
    // The row that shows the record at index; -1 when it is not shown.
    Q_INVOKABLE int rowOfRecord(int index) const;
    // Every role of a row by role name, for QML outside a delegate; empty for a row not shown.
    Q_INVOKABLE QVariantMap get(int row) const;

    const std::vector<int> &shown() const { return m_shown; }
    // Shows these records, in this order (indices into the record list), and resets the model.
    // The same indices as now change nothing and signal nothing. An index outside the record
    // list throws std::out_of_range and leaves the model as it was.
    void setShown(std::vector<int> shown);
    // Shows every record, in record order.
    void showAll();
    // Tells the views that what the roles read for the record at index has changed (a value a
    // role reads from outside the record); nothing when the record is not shown.
    void recordChanged(int index);

Q_SIGNALS:
    void countChanged();
    void totalCountChanged();

protected:
    explicit RecordListModelBase(QObject *parent = nullptr);

    // 0, 1, ... n-1.
    static std::vector<int> allIndices(size_t recordCount);
    // Throws std::out_of_range unless every index is within a list of recordCount records.
    static void checkShown(const std::vector<int> &shown, size_t recordCount);
    // Replaces the records (replaceRecords swaps the subclass's vector) and the shown indices in
    // one model reset, and signals the counts that changed. The indices are checked against
    // recordCount first; when they fail, nothing changes.
    void resetRecords(size_t recordCount, std::vector<int> shown,
                      const std::function<void()> &replaceRecords);

private:
    std::vector<int> m_shown;
};
