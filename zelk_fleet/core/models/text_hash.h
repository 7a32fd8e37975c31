#pragma once
// A hash of texts for tables that live for one load or one call (numbering a fleet's customer
// IDs and type names, the badge rules' results per distinct value).
//
// FNV-1a over the UTF-16 units: far cheaper than QHash's keyed hash for short texts (IDs, slugs,
// names), and good enough where nobody outside chooses the keys to collide.
//
//   std::unordered_map<QStringView, int, TextViewHash> numbers;

#include <QStringView>

#include <cstddef>
#include <cstdint>

struct TextViewHash {
    std::size_t operator()(QStringView text) const noexcept {
        std::uint64_t hash = 14695981039346656037ull;
        for (const QChar c : text) {
            hash ^= c.unicode();
            hash *= 1099511628211ull;
        }
        return std::size_t(hash);
    }
};
