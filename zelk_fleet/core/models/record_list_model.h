#pragma once
// A list model over records: the records a screen fetched, held once, and the rows it shows.
//
// The role table names each role and says how to read it from a record: a data member or any
// function of the record. Optional values give an undefined role value when absent.
//
//     class ClientListModel : public RecordListModel<Client> {
//         Q_OBJECT
//         QML_ELEMENT
//         QML_UNCREATABLE("The clients list controller provides it")
//     public:
//         explicit ClientListModel(QObject *parent = nullptr)
//             : RecordListModel({Role::of("customerId", &Client::customerId),
//                                Role::of("name", &Client::name),
//                                Role::of("email", &Client::email),
//                                Role::of("isDeleted", &Client::isDeleted)}, // a function of the record
//                               parent) {}
//     };
//
//     model.setRecords(co_await api->getClients()); // every record shown, in record order
//     model.filter([&](const Client &c) { return c.name.contains(search, Qt::CaseInsensitive); });
//     std::vector<int> rows = model.indicesWhere(isActive);
//     std::sort(rows.begin(), rows.end(), byName);   // sorting is an order of indices too
//     model.setShown(std::move(rows));
//     const Client &picked = model.recordAt(row);
//
// A model may also be used as it is (RecordListModel<Client>) and handed to QML as a
// RecordListModelBase* or QAbstractItemModel* property.

#include "core/models/record_list_model_base.h"
#include "core/state/worker.h"

#include <QByteArray>
#include <QHash>
#include <QStringBuilder>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace record_roles {

template <typename T> struct IsOptional : std::false_type {};
template <typename T> struct IsOptional<std::optional<T>> : std::true_type {};
// Text joined with "+" is a QStringBuilder until it is made a QString; returned from an
// accessor it may refer to temporaries that are gone by then.
template <typename T> struct IsStringBuilder : std::false_type {};
template <typename A, typename B> struct IsStringBuilder<QStringBuilder<A, B>> : std::true_type {};

// A record's value as QML receives it: absent optionals are undefined, lists of texts are
// string lists.
template <typename T> QVariant toVariant(const T &value) {
    if constexpr (IsOptional<T>::value)
        return value ? toVariant(*value) : QVariant();
    else if constexpr (std::is_same_v<T, QVariant>)
        return value;
    else if constexpr (std::is_same_v<T, std::vector<QString>>)
        return QStringList(value.begin(), value.end());
    else
        return QVariant::fromValue(value);
}

} // namespace record_roles

template <typename Record> class RecordListModel : public RecordListModelBase {
public:
    struct Role {
        QByteArray name;
        std::function<QVariant(const Record &)> read;

        // accessor: a data member (&Client::name), a const member function (&Client::isDeleted) or
        // any callable taking the record.
        template <typename Accessor> static Role of(QByteArray name, Accessor accessor) {
            using Value = std::remove_cvref_t<std::invoke_result_t<const Accessor &, const Record &>>;
            static_assert(!record_roles::IsStringBuilder<Value>::value,
                          "an accessor that joins texts must return QString (write -> QString)");
            return Role{std::move(name), [accessor = std::move(accessor)](const Record &record) {
                            return record_roles::toVariant<Value>(std::invoke(accessor, record));
                        }};
        }
    };

    explicit RecordListModel(std::vector<Role> roles, QObject *parent = nullptr)
        : RecordListModelBase(parent)
        , m_roles(std::move(roles)) {}
    ~RecordListModel() override { releaseOnWorker(std::move(m_records)); }

    // Role names are Qt::UserRole + the position in the role table.
    static constexpr int firstRole = Qt::UserRole;

    QHash<int, QByteArray> roleNames() const override {
        QHash<int, QByteArray> names;
        for (size_t i = 0; i < m_roles.size(); ++i)
            names.insert(firstRole + int(i), m_roles[i].name);
        return names;
    }

    QVariant data(const QModelIndex &index, int role) const override {
        if (!index.isValid() || index.model() != this || index.column() != 0 || index.row() >= count())
            return QVariant();
        const int r = role - firstRole;
        if (r < 0 || size_t(r) >= m_roles.size())
            return QVariant();
        return m_roles[size_t(r)].read(m_records[size_t(shown()[size_t(index.row())])]);
    }

    int totalCount() const override { return int(m_records.size()); }
    const std::vector<Record> &records() const { return m_records; }

    // Copies of the shown records, in display order (what an export of the list writes).
    std::vector<Record> shownRecords() const {
        std::vector<Record> shownCopy;
        shownCopy.reserve(shown().size());
        for (const int index : shown())
            shownCopy.push_back(m_records[size_t(index)]);
        return shownCopy;
    }

    // The record shown in row; std::out_of_range for a row that is not shown.
    const Record &recordAt(int row) const {
        const int index = recordIndex(row);
        if (index < 0)
            throw std::out_of_range("no record shown in row " + std::to_string(row));
        return m_records[size_t(index)];
    }

    // New records, every one shown in record order: one model reset.
    void setRecords(std::vector<Record> records) {
        const size_t n = records.size();
        setRecords(std::move(records), allIndices(n));
    }
    // New records and the indices to show of them (a filter applied to a fresh load): one reset.
    void setRecords(std::vector<Record> records, std::vector<int> shown) {
        const size_t n = records.size();
        std::vector<Record> previous;
        resetRecords(n, std::move(shown), [&] { previous = std::exchange(m_records, std::move(records)); });
        releaseOnWorker(std::move(previous));
    }
    // No records at all.
    void clear() { setRecords(std::vector<Record>()); }

    // Indices of the records, in record order, for which keep(record) is true.
    template <typename Keep> std::vector<int> indicesWhere(Keep &&keep) const {
        std::vector<int> indices;
        for (size_t i = 0; i < m_records.size(); ++i) {
            if (std::invoke(keep, std::as_const(m_records[i])))
                indices.push_back(int(i));
        }
        return indices;
    }
    // Shows the records for which keep(record) is true, in record order.
    template <typename Keep> void filter(Keep &&keep) { setShown(indicesWhere(std::forward<Keep>(keep))); }

private:
    std::vector<Role> m_roles;
    std::vector<Record> m_records;
};
