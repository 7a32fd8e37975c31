#include "features/machines/controllers/machine_filter.h"

#include <algorithm>
#include <numeric>

using namespace Qt::StringLiterals;

QString MachineFilterIndex::clientName(const std::vector<Client> &allClients, const QString &customerId) {
    for (const Client &client : allClients) {
        if (client.customerId == customerId)
            return client.name;
    }
    return customerId;
}

int MachineFilterIndex::customerIndex(const QString &customerId, const QHash<QString, QString> &names) {
    const auto found = m_customerIndex.constFind(customerId);
    if (found != m_customerIndex.cend())
        return *found;
    const auto named = names.constFind(customerId);
    const QString label = named != names.cend() ? *named : customerId;
    const int index = int(m_customers.size());
    m_customers.push_back(Key{customerId, label, label.toLower(), 0});
    m_customerIndex.insert(customerId, index);
    return index;
}

int MachineFilterIndex::typeIndex(const QString &typeName) {
    const auto found = m_typeIndex.constFind(typeName);
    if (found != m_typeIndex.cend())
        return *found;
    const int index = int(m_types.size());
    m_types.push_back(Key{typeName, typeName, typeName.toLower(), 0});
    m_typeIndex.insert(typeName, index);
    return index;
}

// Sorts the keys' indices by their lower-cased texts (character codes), and gives each key its
// rank in that order; equal texts share a rank.
void MachineFilterIndex::rank(std::vector<Key> &keys, std::vector<int> &order) {
    order.resize(keys.size());
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(), [&](int a, int b) {
        const int byText = QString::compare(keys[size_t(a)].lower, keys[size_t(b)].lower, Qt::CaseSensitive);
        return byText != 0 ? byText < 0 : a < b;
    });
    int rankValue = 0;
    for (size_t i = 0; i < order.size(); ++i) {
        if (i > 0 && keys[size_t(order[i])].lower != keys[size_t(order[i - 1])].lower)
            ++rankValue;
        keys[size_t(order[i])].rank = rankValue;
    }
}

MachineFilterIndex::MachineFilterIndex(const std::vector<Machine> &machines,
                                       const std::vector<Client> &allClients,
                                       const std::vector<bool> &hasBadges) {
    // The first client of each customer ID names it.
    QHash<QString, QString> names;
    names.reserve(qsizetype(allClients.size()));
    for (const Client &client : allClients)
        if (!names.contains(client.customerId))
            names.insert(client.customerId, client.name);

    // "" names the machines without customer ID; its index exists even when no machine has "".
    customerIndex(QString(), names);
    m_rows.reserve(machines.size());
    for (size_t i = 0; i < machines.size(); ++i) {
        const Machine &machine = machines[i];
        Row row;
        row.serialLower = machine.serialNumber.toLower();
        row.hasCustomer = machine.customerId.has_value();
        row.customer = customerIndex(machine.customerId.value_or(QString()), names);
        row.type = machine.machineTypeName ? typeIndex(*machine.machineTypeName) : -1;
        row.hasBadges = i < hasBadges.size() && hasBadges[i];
        m_rows.push_back(std::move(row));
    }
    rank(m_customers, m_customerOrder);
    rank(m_types, m_typeOrder);

    // A machine without type name sorts as "", before every name.
    const auto it = m_typeIndex.constFind(QString());
    const int noTypeRank = it != m_typeIndex.cend() ? m_types[size_t(*it)].rank : -1;
    m_displayOrder.resize(m_rows.size());
    std::iota(m_displayOrder.begin(), m_displayOrder.end(), 0);
    const auto typeRank = [&](const Row &row) {
        return row.type >= 0 ? m_types[size_t(row.type)].rank : noTypeRank;
    };
    std::stable_sort(m_displayOrder.begin(), m_displayOrder.end(), [&](int a, int b) {
        const Row &ra = m_rows[size_t(a)];
        const Row &rb = m_rows[size_t(b)];
        const int ta = typeRank(ra);
        const int tb = typeRank(rb);
        if (ta != tb)
            return ta < tb;
        return m_customers[size_t(ra.customer)].rank < m_customers[size_t(rb.customer)].rank;
    });
}

MachineFilterResult MachineFilterIndex::apply(const MachineFilterState &state) const {
    MachineFilterResult result;
    const QString query = state.searchText.toLower();
    const bool searching = !query.isEmpty();

    // The search over the distinct names, once each.
    std::vector<char> customerMatches;
    std::vector<char> typeMatches;
    if (searching) {
        customerMatches.resize(m_customers.size());
        for (size_t i = 0; i < m_customers.size(); ++i)
            customerMatches[i] = m_customers[i].lower.contains(query);
        typeMatches.resize(m_types.size());
        for (size_t i = 0; i < m_types.size(); ++i)
            typeMatches[i] = m_types[i].lower.contains(query);
    }

    // The machines matching the search, in display order.
    std::vector<int> matching;
    matching.reserve(m_displayOrder.size());
    for (const int index : m_displayOrder) {
        const Row &row = m_rows[size_t(index)];
        if (!searching || customerMatches[size_t(row.customer)] ||
            (row.type >= 0 && typeMatches[size_t(row.type)]) || row.serialLower.contains(query))
            matching.push_back(index);
    }

    // A facet value that names no machine at all can match nothing: -2.
    const auto facetIndex = [](const std::optional<QString> &facet, const QHash<QString, int> &indices) {
        if (!facet)
            return -1;
        const auto found = indices.constFind(*facet);
        return found != indices.cend() ? *found : -2;
    };
    int clientFacet = facetIndex(state.clientFacet, m_customerIndex);
    int typeFacet = facetIndex(state.typeFacet, m_typeIndex);
    const auto clientPasses = [&](const Row &row) {
        return clientFacet == -1 || (row.hasCustomer && row.customer == clientFacet);
    };
    const auto typePasses = [&](const Row &row) { return typeFacet == -1 || row.type == typeFacet; };
    const auto badgesPass = [&](const Row &row) { return !state.badgesOnly || row.hasBadges; };

    // 1. A client facet that no machine passing the other tests has is cleared.
    if (clientFacet != -1) {
        const bool found = std::any_of(matching.begin(), matching.end(), [&](int index) {
            const Row &row = m_rows[size_t(index)];
            return row.hasCustomer && row.customer == clientFacet && typePasses(row) && badgesPass(row);
        });
        if (!found)
            clientFacet = -1;
    }
    // 2. Then the type facet likewise, with the client facet as step 1 left it.
    if (typeFacet != -1) {
        const bool found = std::any_of(matching.begin(), matching.end(), [&](int index) {
            const Row &row = m_rows[size_t(index)];
            return row.type == typeFacet && clientPasses(row) && badgesPass(row);
        });
        if (!found)
            typeFacet = -1;
    }
    if (clientFacet != -1)
        result.clientFacet = state.clientFacet;
    if (typeFacet != -1)
        result.typeFacet = state.typeFacet;

    // 3. and 4. The shown machines (already in display order), the facet counts, the badge count.
    std::vector<int> customerCounts(m_customers.size(), 0);
    std::vector<int> typeCounts(m_types.size(), 0);
    result.shown.reserve(matching.size());
    for (const int index : matching) {
        const Row &row = m_rows[size_t(index)];
        const bool client = clientPasses(row);
        const bool type = typePasses(row);
        const bool badges = badgesPass(row);
        if (type && badges) {
            ++result.clientFacetTotal;
            if (row.hasCustomer)
                ++customerCounts[size_t(row.customer)];
        }
        if (client && badges) {
            ++result.typeFacetTotal;
            if (row.type >= 0)
                ++typeCounts[size_t(row.type)];
        }
        if (client && type) {
            if (row.hasBadges)
                ++result.badgeCount;
            if (badges)
                result.shown.push_back(index);
        }
    }

    for (const int customer : m_customerOrder) {
        if (const int count = customerCounts[size_t(customer)]) {
            const Key &key = m_customers[size_t(customer)];
            result.clientFacets.push_back({key.value, key.label, count});
        }
    }
    for (const int type : m_typeOrder) {
        const Key &key = m_types[size_t(type)];
        if (const int count = typeCounts[size_t(type)]; count && !key.value.isEmpty())
            result.typeFacets.push_back({key.value, key.label, count});
    }
    return result;
}
