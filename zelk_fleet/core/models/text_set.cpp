#include "core/models/text_set.h"

#include "utils/prefetch.h"

#include <QHashFunctions>

#include <algorithm>

namespace {

// A set built from many texts starts reading this many texts ahead of the one it hashes or
// keeps, so that their memory reads are under way when they are needed.
constexpr std::size_t lookAhead = 8;

// Lookups of a batch (containsEach) run in steps over this many texts at a time.
constexpr std::size_t batch = 32;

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
    const std::size_t mask = m_slots.size() - 1;
    for (std::size_t i = 0; i < count; ++i) {
        if (i + lookAhead < count) {
            prefetchForRead(&m_slots[hashes[i + lookAhead] & mask]);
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
    std::size_t capacity = std::max<std::size_t>(m_slots.size(), 16);
    while (capacity < 2 * count)
        capacity *= 2;
    if (capacity == m_slots.size())
        return;
    std::vector<Slot> slots(capacity);
    slots.swap(m_slots);
    const std::size_t mask = capacity - 1;
    for (Slot &slot : slots) {
        if (!slot.hash)
            continue;
        std::size_t at = slot.hash & mask;
        while (m_slots[at].hash)
            at = (at + 1) & mask;
        m_slots[at] = std::move(slot);
    }
}

std::size_t TextSet::slotOf(std::size_t hash, QStringView text, std::size_t from) const {
    const std::size_t mask = m_slots.size() - 1;
    std::size_t at = from;
    while (m_slots[at].hash && !(m_slots[at].hash == hash && QStringView(m_slots[at].text) == text))
        at = (at + 1) & mask;
    return at;
}

void TextSet::insertHashed(std::size_t hash, const QString &text) {
    const std::size_t at = slotOf(hash, text, hash & (m_slots.size() - 1));
    if (m_slots[at].hash)
        return;
    m_slots[at] = Slot{hash, text};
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
    return m_slots[slotOf(hash, text, hash & (m_slots.size() - 1))].hash != 0;
}

std::vector<bool> TextSet::containsEach(std::span<const QStringView> texts) const {
    const std::size_t count = texts.size();
    std::vector<bool> found(count);
    if (!m_size)
        return found;
    const std::size_t mask = m_slots.size() - 1;
    // Runs of texts, each in passes of independent steps: start reading every text; hash each
    // (reading it) and start reading its first slot; find the first slot with its hash (usually
    // that one) and start reading the text there; compare. A run is short enough that what its
    // first passes start reading is still at hand when the last ones use it.
    std::size_t hashes[batch];
    std::size_t slots[batch];
    for (std::size_t first = 0; first < count; first += batch) {
        const std::size_t size = std::min(batch, count - first);
        const QStringView *run = texts.data() + first;
        for (std::size_t i = 0; i < size; ++i)
            prefetchForRead(run[i].data());
        for (std::size_t i = 0; i < size; ++i) {
            hashes[i] = hashOf(run[i]);
            prefetchForRead(&m_slots[hashes[i] & mask]);
        }
        for (std::size_t i = 0; i < size; ++i) {
            std::size_t at = hashes[i] & mask;
            while (m_slots[at].hash && m_slots[at].hash != hashes[i])
                at = (at + 1) & mask;
            slots[i] = at;
            if (m_slots[at].hash)
                prefetchForRead(m_slots[at].text.constData());
        }
        for (std::size_t i = 0; i < size; ++i)
            found[first + i] = m_slots[slotOf(hashes[i], run[i], slots[i])].hash != 0;
    }
    return found;
}

QStringList TextSet::sorted() const {
    QStringList texts;
    texts.reserve(size());
    for (const Slot &slot : m_slots) {
        if (slot.hash)
            texts.append(slot.text);
    }
    texts.sort();
    return texts;
}

bool operator==(const TextSet &a, const TextSet &b) {
    if (a.m_size != b.m_size)
        return false;
    for (const TextSet::Slot &slot : a.m_slots) {
        if (slot.hash && !b.contains(slot.text))
            return false;
    }
    return true;
}
