#include "core/models/text_set.h"

#include "utils/prefetch.h"

#include <QHashFunctions>

#include <algorithm>

namespace {

// Lookups of a batch run this many texts ahead of the one being decided, so that their memory
// reads are under way when they are needed.
constexpr std::size_t lookAhead = 8;

} // namespace

TextSet::TextSet(std::initializer_list<QString> texts)
    : TextSet(std::span<const QString>(texts.begin(), texts.size())) {}

TextSet::TextSet(std::span<const QString> texts) {
    build(texts.size(), [texts](std::size_t i) -> const QString & { return texts[i]; });
}

TextSet::TextSet(std::span<const QString *const> texts) {
    build(texts.size(), [texts](std::size_t i) -> const QString & { return *texts[i]; });
}

template <typename TextAt> void TextSet::build(std::size_t count, TextAt textAt) {
    growFor(count);
    // The hashes first: each reads its own text, independently of the others, the text a few
    // ahead already on its way.
    std::vector<std::size_t> hashes(count);
    for (std::size_t i = 0; i < count; ++i) {
        if (i + lookAhead < count)
            prefetchForRead(textAt(i + lookAhead).constData());
        hashes[i] = hashOf(textAt(i));
    }
    const std::size_t mask = m_hashes.size() - 1;
    for (std::size_t i = 0; i < count; ++i) {
        if (i + lookAhead < count) {
            prefetchForRead(&m_hashes[hashes[i + lookAhead] & mask]);
            prefetchForRead(textAt(i + lookAhead).constData()); // copied in: its count is raised
        }
        insertHashed(hashes[i], textAt(i));
    }
}

std::size_t TextSet::hashOf(QStringView text) {
    const std::size_t hash = qHash(text, QHashSeed::globalSeed());
    return hash ? hash : 1;
}

void TextSet::growFor(std::size_t count) {
    // At most half full.
    std::size_t capacity = std::max<std::size_t>(m_hashes.size(), 16);
    while (capacity < 2 * count)
        capacity *= 2;
    if (capacity == m_hashes.size())
        return;
    std::vector<std::size_t> hashes(capacity);
    std::vector<QString> texts(capacity);
    hashes.swap(m_hashes);
    texts.swap(m_texts);
    const std::size_t mask = capacity - 1;
    for (std::size_t i = 0; i < hashes.size(); ++i) {
        if (!hashes[i])
            continue;
        std::size_t at = hashes[i] & mask;
        while (m_hashes[at])
            at = (at + 1) & mask;
        m_hashes[at] = hashes[i];
        m_texts[at] = std::move(texts[i]);
    }
}

std::size_t TextSet::slotOf(std::size_t hash, QStringView text, std::size_t from) const {
    const std::size_t mask = m_hashes.size() - 1;
    std::size_t at = from;
    while (m_hashes[at] && !(m_hashes[at] == hash && QStringView(m_texts[at]) == text))
        at = (at + 1) & mask;
    return at;
}

void TextSet::insertHashed(std::size_t hash, const QString &text) {
    const std::size_t at = slotOf(hash, text, hash & (m_hashes.size() - 1));
    if (m_hashes[at])
        return;
    m_hashes[at] = hash;
    m_texts[at] = text;
    ++m_size;
}

bool TextSet::insert(const QString &text) {
    growFor(m_size + 1);
    const std::size_t before = m_size;
    insertHashed(hashOf(text), text);
    return m_size != before;
}

bool TextSet::contains(QStringView text) const {
    if (!m_size)
        return false;
    const std::size_t hash = hashOf(text);
    return m_hashes[slotOf(hash, text, hash & (m_hashes.size() - 1))] != 0;
}

std::vector<bool> TextSet::containsEach(std::span<const QStringView> texts) const {
    const std::size_t count = texts.size();
    std::vector<bool> found(count);
    if (!m_size)
        return found;
    const std::size_t mask = m_hashes.size() - 1;
    // Three passes, each of independent steps: hash every text (reading it) and start reading
    // its first slot; find the first slot with its hash (usually that one) and start reading
    // the text there; compare.
    std::vector<std::size_t> hashes(count);
    for (std::size_t i = 0; i < count; ++i) {
        hashes[i] = hashOf(texts[i]);
        __builtin_prefetch(&m_hashes[hashes[i] & mask]);
    }
    std::vector<std::size_t> slots(count);
    for (std::size_t i = 0; i < count; ++i) {
        std::size_t at = hashes[i] & mask;
        while (m_hashes[at] && m_hashes[at] != hashes[i])
            at = (at + 1) & mask;
        slots[i] = at;
        if (m_hashes[at])
            __builtin_prefetch(m_texts[at].constData());
    }
    for (std::size_t i = 0; i < count; ++i) {
        if (i + lookAhead < count)
            prefetchForRead(texts[i + lookAhead].data());
        found[i] = m_hashes[slotOf(hashes[i], texts[i], slots[i])] != 0;
    }
    return found;
}

QStringList TextSet::sorted() const {
    QStringList texts;
    texts.reserve(size());
    for (std::size_t i = 0; i < m_hashes.size(); ++i) {
        if (m_hashes[i])
            texts.append(m_texts[i]);
    }
    texts.sort();
    return texts;
}

bool operator==(const TextSet &a, const TextSet &b) {
    if (a.m_size != b.m_size)
        return false;
    for (std::size_t i = 0; i < a.m_hashes.size(); ++i) {
        if (a.m_hashes[i] && !b.contains(a.m_texts[i]))
            return false;
    }
    return true;
}
