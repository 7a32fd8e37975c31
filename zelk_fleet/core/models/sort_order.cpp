#include "core/models/sort_order.h"

#include <algorithm>
#include <cstdint>
#include <numeric>

std::vector<int> textRanks(const std::vector<QStringView> &texts) {
    std::vector<int> byText(texts.size());
    std::iota(byText.begin(), byText.end(), 0);
    std::sort(byText.begin(), byText.end(), [&](int a, int b) {
        return texts[size_t(a)].compare(texts[size_t(b)], Qt::CaseSensitive) < 0;
    });
    std::vector<int> ranks(texts.size(), missingRank);
    int rank = 0;
    for (size_t i = 0; i < byText.size(); ++i) {
        const QStringView text = texts[size_t(byText[i])];
        if (text.isEmpty())
            continue;
        if (i > 0 && text != texts[size_t(byText[i - 1])])
            ++rank;
        ranks[size_t(byText[i])] = rank;
    }
    return ranks;
}

RankedOrders ordersByRank(const std::vector<int> &defaultOrder, const std::vector<int> &ranks) {
    // Each position of the default order with its record's rank above it, in one integer: a
    // plain sort of these is the stable sort by rank (the sign bit flipped so that negative
    // ranks come first).
    const size_t count = defaultOrder.size();
    std::vector<std::uint64_t> keys(count);
    for (size_t position = 0; position < count; ++position) {
        const auto rank = std::uint32_t(ranks[size_t(defaultOrder[position])]) ^ 0x80000000u;
        keys[position] = (std::uint64_t(rank) << 32) | position;
    }
    std::sort(keys.begin(), keys.end());

    RankedOrders orders;
    orders.ascending.reserve(count);
    orders.descending.reserve(count);
    const auto record = [&](std::uint64_t key) { return defaultOrder[size_t(key & 0xFFFFFFFFu)]; };
    for (const std::uint64_t key : keys)
        orders.ascending.push_back(record(key));
    // Descending: the runs of equal rank from the last to the first, each in default order.
    for (size_t end = count; end > 0;) {
        size_t begin = end - 1;
        while (begin > 0 && keys[begin - 1] >> 32 == keys[end - 1] >> 32)
            --begin;
        for (size_t i = begin; i < end; ++i)
            orders.descending.push_back(record(keys[i]));
        end = begin;
    }
    return orders;
}
