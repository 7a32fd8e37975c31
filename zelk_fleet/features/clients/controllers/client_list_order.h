#pragma once
// The orders the clients list's header offers, prepared once per load so that a keystroke
// walks the order chosen and never sorts.
//
// defaultOrder is the server's order. The others compare the folded (searchKey: no case, no
// accents) name or customer ID, an empty one last ascending and first descending; or the
// problems: more friction entries first ("GPS"), then more comfort entries (phone, e-mail),
// clients without any last ascending. Clients with equal keys keep the server's order in both
// directions. The default order has one direction: descending is ignored for it.

#include "features/clients/models/client.h"

#include <vector>

class AppLocalizations;

enum class ClientSortKey { defaultOrder, name, customerId, problems };
struct ClientSort {
    ClientSortKey key = ClientSortKey::defaultOrder;
    bool descending = false;

    friend bool operator==(const ClientSort &, const ClientSort &) = default;
};

class ClientListOrder {
public:
    ClientListOrder() = default;
    // clients: the list's records, in the server's order; catalogue: the one the badges count
    // their entries in (the order is the same in every language).
    ClientListOrder(const std::vector<Client> &clients, const AppLocalizations &catalogue);

    // The record indices in the order chosen.
    const std::vector<int> &order(const ClientSort &sort) const;

private:
    std::vector<int> m_defaultOrder;
    // Ascending then descending per key after the default one; empty while not prepared.
    std::vector<std::vector<int>> m_orders;
};
