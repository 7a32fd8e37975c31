#include "core/models/sort_order.h"

#include <algorithm>
#include <numeric>

std::vector<int> textRanks(const std::vector<QString> &texts) {
    std::vector<int> byText(texts.size());
    std::iota(byText.begin(), byText.end(), 0);
    std::sort(byText.begin(), byText.end(), [&](int a, int b) {
        return QString::compare(texts[size_t(a)], texts[size_t(b)], Qt::CaseSensitive) < 0;
    });
    std::vector<int> ranks(texts.size(), missingRank);
    int rank = 0;
    for (size_t i = 0; i < byText.size(); ++i) {
        const QString &text = texts[size_t(byText[i])];
        if (text.isEmpty())
            continue;
        if (i > 0 && text != texts[size_t(byText[i - 1])])
            ++rank;
        ranks[size_t(byText[i])] = rank;
    }
    return ranks;
}

std::vector<int> orderByRank(const std::vector<int> &defaultOrder, const std::vector<int> &ranks,
                             bool descending) {
    std::vector<int> order = defaultOrder;
    if (descending)
        std::stable_sort(order.begin(), order.end(),
                         [&](int a, int b) { return ranks[size_t(a)] > ranks[size_t(b)]; });
    else
        std::stable_sort(order.begin(), order.end(),
                         [&](int a, int b) { return ranks[size_t(a)] < ranks[size_t(b)]; });
    return order;
}
