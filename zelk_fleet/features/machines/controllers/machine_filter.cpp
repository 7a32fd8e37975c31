#include "features/machines/controllers/machine_filter.h"

#include "core/models/sort_order.h"
#include "utils/search_text.h"

#include <QStringView>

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

MachineSortFacts machineSortFacts(const std::vector<Machine> &machines, const MachineBadgeContext &badges,
                                  const QHash<QString, QString> &locationNames) {
    MachineSortFacts facts;
    facts.locationNames.reserve(machines.size());
    facts.badgeCounts.reserve(machines.size());
    for (const Machine &machine : machines) {
        facts.locationNames.push_back(machine.siteLocation
                                          ? locationNames.value(*machine.siteLocation, *machine.siteLocation)
                                          : QString());
        facts.badgeCounts.push_back(machineBadgeCounts(machine, badges));
    }
    return facts;
}

namespace {

// Where each chosen order is kept in m_sortOrders: none for the default order.
int sortSlot(const MachineSort &sort) {
    return sort.key == MachineSortKey::defaultOrder ? -1
                                                    : (int(sort.key) - 1) * 2 + (sort.descending ? 1 : 0);
}

} // namespace

MachineFilterIndex::MachineFilterIndex(const std::vector<Machine> &machines,
                                       const std::vector<Client> &allClients,
                                       const std::vector<bool> &hasBadges,
                                       const std::vector<MachineProblems> &problems,
                                       const MachineSortFacts &sortFacts) {
    // The first client of each customer ID names it.
    QHash<QString, QString> names;
    names.reserve(qsizetype(allClients.size()));
    for (const Client &client : allClients)
        if (!names.contains(client.customerId))
            names.insert(client.customerId, client.name);

    // The distinct customer IDs and type names, numbered by what they say; "" names the
    // machines without customer ID, and its number exists even when no machine has "".
    QHash<QString, int> customers;
    QHash<QString, int> types;
    const auto number = [](QHash<QString, int> &numbers, std::vector<Key> &keys, const QString &value,
                           const auto &label) {
        auto at = numbers.constFind(value);
        if (at == numbers.cend()) {
            const QString shown = label(value);
            keys.push_back(Key{value, shown, searchKey(shown), 0});
            at = numbers.insert(value, int(keys.size()) - 1);
        }
        return *at;
    };
    const auto clientLabel = [&names](const QString &customerId) {
        return names.value(customerId, customerId);
    };
    const auto typeLabel = [](const QString &typeName) { return typeName; };
    number(customers, m_customers, QString(), clientLabel);

    m_rows.reserve(machines.size());
    m_serialStarts.reserve(machines.size());
    qsizetype serialsLength = 0;
    for (const Machine &machine : machines)
        serialsLength += machine.serialNumber.size() + 1;
    m_serials.reserve(serialsLength);
    for (size_t i = 0; i < machines.size(); ++i) {
        const Machine &machine = machines[i];
        Row row;
        m_serialStarts.push_back(m_serials.size());
        m_serials += searchKey(machine.serialNumber);
        m_serials += u'\n';
        row.hasCustomer = machine.customerId.has_value();
        row.customer = row.hasCustomer ? number(customers, m_customers, *machine.customerId, clientLabel) : 0;
        row.type = machine.machineTypeName ? number(types, m_types, *machine.machineTypeName, typeLabel) : -1;
        row.hasBadges = i < hasBadges.size() && hasBadges[i];
        row.problems = i < problems.size() ? quint8(problems[i].toInt()) : 0;
        m_rows.push_back(row);
    }
    // For the facet values a keystroke looks up: one entry per distinct value.
    m_customerIndex = std::move(customers);
    m_typeIndex = std::move(types);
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
    prepareSortOrders(sortFacts);
}

// Each chosen order in both directions, from the default order: a keystroke then walks the
// order chosen as it walks the default one, and never sorts.
void MachineFilterIndex::prepareSortOrders(const MachineSortFacts &facts) {
    const size_t count = m_rows.size();
    const auto keyRank = [](const Key &key) { return key.lower.isEmpty() ? missingRank : key.rank; };
    std::vector<int> ranks(count);
    const auto prepare = [&](MachineSortKey key) {
        RankedOrders orders = ordersByRank(m_displayOrder, ranks);
        m_sortOrders[size_t(sortSlot({key, false}))] = std::move(orders.ascending);
        m_sortOrders[size_t(sortSlot({key, true}))] = std::move(orders.descending);
    };
    m_sortOrders.assign(size_t(sortSlot({MachineSortKey::problems, true})) + 1, {});

    // The folded serial numbers where they stand in m_serials, each without its line break.
    std::vector<QStringView> serials(count);
    const QStringView allSerials(m_serials);
    for (size_t i = 0; i < count; ++i) {
        const qsizetype end = i + 1 < count ? m_serialStarts[i + 1] : allSerials.size();
        serials[i] = allSerials.sliced(m_serialStarts[i], end - m_serialStarts[i] - 1);
    }
    ranks = textRanks(serials);
    prepare(MachineSortKey::serial);

    for (size_t i = 0; i < count; ++i) {
        const Row &row = m_rows[i];
        ranks[i] = row.hasCustomer ? keyRank(m_customers[size_t(row.customer)]) : missingRank;
    }
    prepare(MachineSortKey::client);

    for (size_t i = 0; i < count; ++i) {
        const Row &row = m_rows[i];
        ranks[i] = row.type >= 0 ? keyRank(m_types[size_t(row.type)]) : missingRank;
    }
    prepare(MachineSortKey::type);

    // The locations by their distinct names, each folded once.
    std::fill(ranks.begin(), ranks.end(), missingRank);
    if (facts.locationNames.size() == count) {
        QHash<QString, int> numbers;
        std::vector<QString> folded;
        std::vector<int> number(count);
        for (size_t i = 0; i < count; ++i) {
            const QString &name = facts.locationNames[i];
            auto at = numbers.constFind(name);
            if (at == numbers.cend()) {
                folded.push_back(searchKey(name));
                at = numbers.insert(name, int(folded.size()) - 1);
            }
            number[i] = *at;
        }
        const std::vector<int> nameRanks = textRanks(std::vector<QStringView>(folded.begin(), folded.end()));
        for (size_t i = 0; i < count; ++i)
            ranks[i] = nameRanks[size_t(number[i])];
    }
    prepare(MachineSortKey::location);

    // More problems rank lower, critical ones weighing most; none ranks 0, after all others.
    std::fill(ranks.begin(), ranks.end(), 0);
    if (facts.badgeCounts.size() == count) {
        for (size_t i = 0; i < count; ++i) {
            const MachineBadgeCounts &badges = facts.badgeCounts[i];
            const auto capped = [](int value) { return std::min(value, 255); };
            ranks[i] =
                -(capped(badges.critical) * 65536 + capped(badges.friction) * 256 + capped(badges.comfort));
        }
    }
    prepare(MachineSortKey::problems);
}

const std::vector<int> &MachineFilterIndex::orderFor(const MachineSort &sort) const {
    const int slot = sortSlot(sort);
    return slot >= 0 && size_t(slot) < m_sortOrders.size() ? m_sortOrders[size_t(slot)] : m_displayOrder;
}

MachineFilterResult MachineFilterIndex::apply(const MachineFilterState &state) const {
    MachineFilterResult result;
    const QString query = searchKey(state.searchText);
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

    // The serial numbers: one search through all of them, each match marking its machine and
    // going on from the next serial. A text with a line break matches no serial.
    std::vector<char> serialMatches;
    if (searching) {
        serialMatches.resize(m_rows.size());
        const QStringView serials(m_serials);
        qsizetype from = 0;
        while (!query.contains(u'\n')) {
            const qsizetype at = serials.indexOf(query, from);
            if (at < 0)
                break;
            const size_t machine = size_t(std::upper_bound(m_serialStarts.begin(), m_serialStarts.end(), at) -
                                          m_serialStarts.begin() - 1);
            serialMatches[machine] = 1;
            from = machine + 1 < m_serialStarts.size() ? m_serialStarts[machine + 1] : serials.size();
        }
    }

    // The machines matching the search, in the order chosen.
    std::vector<int> matching;
    matching.reserve(m_displayOrder.size());
    for (const int index : orderFor(state.sort)) {
        const Row &row = m_rows[size_t(index)];
        if (!searching || serialMatches[size_t(index)] || customerMatches[size_t(row.customer)] ||
            (row.type >= 0 && typeMatches[size_t(row.type)]))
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
    // The problem filter narrows as the badges-only filter does: the shown machines and the facet
    // lists, not the badge count.
    const quint8 problem = state.problem ? quint8(*state.problem) : 0;
    const auto badgesPass = [&](const Row &row) {
        return (!state.badgesOnly || row.hasBadges) && (row.problems & problem) == problem;
    };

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
