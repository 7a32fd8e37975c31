#pragma once
// The orders a user chooses in a list's header, prepared once per load: each sort key gives
// every record a rank, and the list's orders for that key are its default order sorted stably
// by rank, ascending and descending, so records of equal rank keep the default order whichever
// the direction. A record without a value for the key (no client, no type...) ranks after every
// value: last ascending, first descending.
//
//     const std::vector<int> ranks = textRanks(foldedNames); // "" for a missing name
//     const RankedOrders byName = ordersByRank(defaultOrder, ranks);
//     for (int record : byName.descending) ...

#include <QStringView>

#include <climits>
#include <vector>

// The rank of a record without a value for the key.
inline constexpr int missingRank = INT_MAX;

// Per text, its place among the distinct texts in character-code order (equal texts share a
// rank); an empty text is missing. The texts are compared as given: fold them first
// (searchKey) for an order without case or accents. Views into one buffer sort fastest.
std::vector<int> textRanks(const std::vector<QStringView> &texts);

struct RankedOrders {
    std::vector<int> ascending;
    std::vector<int> descending;
};
// The indices of defaultOrder (a permutation of the records) sorted stably by ranks[index],
// both ways.
RankedOrders ordersByRank(const std::vector<int> &defaultOrder, const std::vector<int> &ranks);
