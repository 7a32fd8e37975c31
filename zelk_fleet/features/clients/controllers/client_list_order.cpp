/*
 * Turns the loaded clients into ready-made lists of record indices, one for each sort key and
 * direction besides the server's order. The constructor folds the texts, ranks them and lets
 * ordersByRank build both directions; order() then just looks a list up. The indices point into
 * the vector given at construction, so they hold until that vector changes.
 */
#include "features/clients/controllers/client_list_order.h"

#include "core/models/sort_order.h"
#include "features/clients/widgets/client_completion_rules.h"
#include "utils/search_text.h"

#include <numeric>

namespace {

// Where each chosen order is kept: none for the default order.
int slotOf(const ClientSort &sort) {
    // Name ascending gets slot 0 and problems descending (3 - 1) * 2 + 1 = 5, so six lists are
    // held.
    return sort.key == ClientSortKey::defaultOrder ? -1 : (int(sort.key) - 1) * 2 + (sort.descending ? 1 : 0);
}

} // namespace

ClientListOrder::ClientListOrder(const std::vector<Client> &clients, const AppLocalizations &catalogue) {
    const size_t count = clients.size();
    m_defaultOrder.resize(count);
    std::iota(m_defaultOrder.begin(), m_defaultOrder.end(), 0);
    m_orders.assign(size_t(slotOf({ClientSortKey::problems, true})) + 1, {});
    const auto prepare = [&](ClientSortKey key, const std::vector<int> &ranks) {
        RankedOrders orders = ordersByRank(m_defaultOrder, ranks);
        m_orders[size_t(slotOf({key, false}))] = std::move(orders.ascending);
        m_orders[size_t(slotOf({key, true}))] = std::move(orders.descending);
    };
    const auto views = [](const std::vector<QString> &texts) {
        return std::vector<QStringView>(texts.begin(), texts.end());
    };

    std::vector<QString> names;
    std::vector<QString> customerIds;
    std::vector<int> problems;
    names.reserve(count);
    customerIds.reserve(count);
    problems.reserve(count);
    for (const Client &client : clients) {
        names.push_back(searchKey(client.name));
        customerIds.push_back(searchKey(client.customerId));
        // The entries of the client's badges (client_completion_rules), counted: more rank
        // lower, friction weighing most; none ranks 0, after all others.
        const int friction = int(getClientFrictionIssues(client).size());
        const int comfort = int(getClientComfortIssues(client, catalogue).size());
        // One friction and two comfort entries rank -258, ahead of three comfort entries at -3;
        // the weighting holds while comfort stays below 256.
        problems.push_back(-(friction * 256 + comfort));
    }
    prepare(ClientSortKey::name, textRanks(views(names)));
    prepare(ClientSortKey::customerId, textRanks(views(customerIds)));
    prepare(ClientSortKey::problems, problems);
}

const std::vector<int> &ClientListOrder::order(const ClientSort &sort) const {
    const int slot = slotOf(sort);
    // A default-constructed object has no lists, so it gives its empty default order.
    return slot >= 0 && size_t(slot) < m_orders.size() ? m_orders[size_t(slot)] : m_defaultOrder;
}
