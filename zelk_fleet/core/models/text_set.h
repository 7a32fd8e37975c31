#pragma once
// A set of texts for the reference sets of one load (active customer IDs, type names, location
// slugs), built once and asked many times.
//
// Each text is kept with its hash, in one open-addressed table: a lookup compares texts only
// when the hashes agree, so a text that is not in the set is usually ruled out without reading
// any text of the set. Texts of a large load lie scattered in memory; building the set from many
// texts at once, or asking about many at once (containsEach), lets the memory reads of
// different texts overlap instead of waiting for each in turn, which is several times faster
// than one call per text.
//
// The hash is keyed per process (QHashSeed), as QHash's is: texts come from a server.

#include <QString>
#include <QStringList>
#include <QStringView>

#include <cstddef>
#include <initializer_list>
#include <span>
#include <vector>

class TextSet {
public:
    TextSet() = default;
    TextSet(std::initializer_list<QString> texts);
    // Every text given, once (a repeated text is kept once).
    explicit TextSet(std::span<const QString> texts);
    // The same, the texts given where they stand (members of records, say): each is copied once,
    // into the set, with no list of copies made first.
    explicit TextSet(std::span<const QString *const> texts);

    // True when the text was not in the set yet.
    bool insert(const QString &text);
    bool contains(QStringView text) const;
    // Whether the set holds each text, in the order given.
    std::vector<bool> containsEach(std::span<const QStringView> texts) const;

    qsizetype size() const { return qsizetype(m_size); }
    bool isEmpty() const { return m_size == 0; }
    // The texts, sorted (for tests and messages; not for hot paths).
    QStringList sorted() const;

    friend bool operator==(const TextSet &a, const TextSet &b);

private:
    static std::size_t hashOf(QStringView text);
    template <typename TextAt> void build(std::size_t count, TextAt textAt);
    // From slot from on: the slot holding text (of that hash), or the free slot ending the run.
    std::size_t slotOf(std::size_t hash, QStringView text, std::size_t from) const;
    void insertHashed(std::size_t hash, const QString &text);
    void growFor(std::size_t count);

    // A text with its hash, side by side: a lookup reads one slot, then the text's characters.
    struct Slot {
        std::size_t hash = 0; // 0: a free slot; a text's hash is never 0
        QString text;
    };
    std::vector<Slot> m_slots;
    std::size_t m_size = 0;
};
