#pragma once
// Numbers kept by where a text's characters are, not by what they say. Texts read from one
// answer share one copy per repeated value (a customer ID, a type name), so the 100,000 machines
// of a large fleet hold a few thousand places, each found again without reading a character.
//
// Equal texts at different places are different keys: a caller that numbers values by what
// they say asks its own table once per place it has not met (find, then insert).
//
//   TextPlaces places;
//   if (const quint32 *number = places.find(text)) ...; else places.insert(text, numberOf(text));
//   ++places.numberAt(text); // or a counter by place
//
// The texts stay where they are, unchanged, while the table is used. A text without characters
// (a null text's view) has no place, and is never asked.

#include <QStringView>

#include <cstddef>
#include <vector>

class TextPlaces {
public:
    TextPlaces() : m_places(minimumPlaces) {}

    // The number kept for the text's place, or nullptr.
    const quint32 *find(QStringView text) const {
        const Place &place = m_places[slotOf(text)];
        return place.data ? &place.number : nullptr;
    }

    // Keeps number for the text's place, which find() did not know.
    void insert(QStringView text, quint32 number) {
        place(m_places, Place{text.data(), quint32(text.size()), number});
        if (++m_used * 2 > m_places.size())
            grow();
    }

    // The number kept for the text's place, 0 for a place met first: a counter by place, to
    // change before the table is asked again.
    quint32 &numberAt(QStringView text) {
        size_t at = slotOf(text);
        if (!m_places[at].data) {
            insert(text, 0);
            at = slotOf(text); // the table may have grown
        }
        return m_places[at].number;
    }

    // Each place kept, as a view of its text, with its number; in no particular order.
    template <typename Visit> void forEach(Visit visit) const {
        for (const Place &place : m_places) {
            if (place.data)
                visit(QStringView(place.data, qsizetype(place.size)), place.number);
        }
    }

private:
    // Sixteen bytes, so that the places of a few thousand values stay in the nearer caches.
    // The values numbered are identifiers and names: their lengths fit in 32 bits.
    struct Place {
        const QChar *data = nullptr; // nullptr: a free slot
        quint32 size = 0;
        quint32 number = 0;
    };
    static constexpr size_t minimumPlaces = 1024; // a power of two

    static size_t hashOf(const QChar *data) {
        return size_t((quintptr(data) >> 3) * 0x9E3779B97F4A7C15ull >> 16);
    }

    // The slot holding the text's place, or the free slot where it would be kept.
    size_t slotOf(QStringView text) const {
        const size_t mask = m_places.size() - 1;
        size_t at = hashOf(text.data()) & mask;
        for (; m_places[at].data; at = (at + 1) & mask) {
            const Place &place = m_places[at];
            if (place.data == text.data() && place.size == quint32(text.size()))
                break;
        }
        return at;
    }

    static void place(std::vector<Place> &places, const Place &value) {
        const size_t mask = places.size() - 1;
        size_t at = hashOf(value.data) & mask;
        while (places[at].data)
            at = (at + 1) & mask;
        places[at] = value;
    }

    void grow() {
        std::vector<Place> places(m_places.size() * 2);
        for (const Place &value : m_places) {
            if (value.data)
                place(places, value);
        }
        m_places.swap(places);
    }

    std::vector<Place> m_places; // open-addressed on the place
    size_t m_used = 0;
};
