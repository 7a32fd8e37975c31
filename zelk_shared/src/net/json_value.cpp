#include "net/json_value.h"

#include "net/decimal_text.h"
#include "net/errors.h"
#include "utils/large_pages.h"
#include "utils/prefetch.h"

#include <QHashSeed>
#include <QSysInfo>
#include <QtEndian>
#include <QStringDecoder>

#include <simdjson.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

using namespace Qt::StringLiterals;

namespace {

// A JSON string or key as text, every character kept: QString::fromUtf8 drops a U+FEFF at the
// start, so a key U+FEFF "id" would read as "id". The parser has already checked the UTF-8.
QString textOf(std::string_view utf8) {
    const QByteArrayView bytes(utf8.data(), qsizetype(utf8.size()));
    if (!bytes.startsWith("\xef\xbb\xbf"))
        return QString::fromUtf8(bytes);
    QStringDecoder decoder(QStringConverter::Utf8,
                           QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
    return decoder.decode(bytes);
}

// Whether every byte is ASCII, eight bytes at a time.
bool isAscii(std::string_view utf8) {
    size_t at = 0;
    uint64_t high = 0;
    for (; at + 8 <= utf8.size(); at += 8) {
        uint64_t word;
        std::memcpy(&word, utf8.data() + at, 8);
        high |= word;
    }
    for (; at < utf8.size(); ++at)
        high |= static_cast<unsigned char>(utf8[at]);
    return !(high & 0x8080808080808080ull);
}

// Whether UTF-8 (already checked by the parser) spells exactly text, every character kept as
// textOf keeps it.
bool sameText(std::string_view utf8, QStringView text) {
    if (isAscii(utf8)) // ASCII reads the same as Latin-1, compared many characters at a time
        return QLatin1StringView(utf8.data(), qsizetype(utf8.size())) == text;
    const auto *bytes = reinterpret_cast<const unsigned char *>(utf8.data());
    const size_t size = utf8.size();
    const char16_t *units = text.utf16();
    const auto count = size_t(text.size());
    size_t i = 0;
    size_t j = 0;
    while (i < size) {
        const unsigned lead = bytes[i];
        char32_t point;
        if (lead < 0x80) {
            if (j >= count || units[j] != lead)
                return false;
            ++i;
            ++j;
            continue;
        }
        if (lead < 0xE0) {
            point = (char32_t(lead & 0x1F) << 6) | (bytes[i + 1] & 0x3F);
            i += 2;
        } else if (lead < 0xF0) {
            point = (char32_t(lead & 0x0F) << 12) | (char32_t(bytes[i + 1] & 0x3F) << 6) | (bytes[i + 2] & 0x3F);
            i += 3;
        } else {
            point = (char32_t(lead & 0x07) << 18) | (char32_t(bytes[i + 1] & 0x3F) << 12) |
                    (char32_t(bytes[i + 2] & 0x3F) << 6) | (bytes[i + 3] & 0x3F);
            i += 4;
        }
        if (point < 0x10000) {
            if (j >= count || units[j] != point)
                return false;
            ++j;
        } else {
            if (j + 1 >= count || units[j] != QChar::highSurrogate(point) || units[j + 1] != QChar::lowSurrogate(point))
                return false;
            j += 2;
        }
    }
    return j == count;
}

// Member names repeat in every element of a list ("serial_number" once per machine): the
// recent names are kept, and a name read again is shared rather than converted and allocated
// anew. A handful of entries; the elements of a list name their members in the same order, so
// the search starts after the entry found last. A name not among them replaces the oldest.
// Each entry also carries what the reader of the values under that name keeps (Stats).
template <typename Stats> class KeyCache {
public:
    struct Entry {
        std::string utf8;
        QString text;
        Stats stats;
    };

    Entry &entry(std::string_view utf8) {
        for (size_t i = 0; i < m_count; ++i) {
            const size_t at = (m_last + 1 + i) % m_count;
            if (m_entries[at].utf8 == utf8) {
                m_last = at;
                return m_entries[at];
            }
        }
        const size_t at = m_count < size ? m_count++ : m_oldest;
        if (at == m_oldest && m_count == size) {
            m_oldest = (m_oldest + 1) % size;
            ++m_replaced;
        }
        Entry &slot = m_entries[at];
        slot.utf8.assign(utf8);
        slot.text = textOf(utf8);
        slot.stats = Stats();
        m_last = at;
        return slot;
    }

    // Grows whenever an entry is given to another name: an entry kept from before is still
    // the same name's while this has not changed.
    size_t replaced() const { return m_replaced; }

private:
    static constexpr size_t size = 16;
    Entry m_entries[size];
    size_t m_replaced = 0;
    size_t m_count = 0;
    size_t m_last = 0;
    size_t m_oldest = 0;
};

// The texts of the values under one member name (customer IDs, type names, location slugs),
// converted once and shared while they repeat. A member whose first values are all different
// (a serial number, an identifier of the element itself) is no longer shared after that
// sample, so the table keeps little that is not shared. One table per name keeps each small:
// the few dozen type names of a fleet stay at hand while the thousands of locations are read.
// The values of the next elements of a list are found together, ahead of the reader
// (resolveAhead), and handed out when asked for by where they stand in the parse.
class SharedTexts {
public:
    QString text(std::string_view utf8) {
        // Found ahead: the value at exactly these bytes of the parse. Values found ahead that the
        // reader passed over stand before it, and are dropped.
        while (m_aheadNext < m_ahead.size()) {
            Ahead &ahead = m_ahead[m_aheadNext];
            if (std::uintptr_t(ahead.utf8) > std::uintptr_t(utf8.data()))
                break;
            ++m_aheadNext;
            if (ahead.utf8 == utf8.data() && ahead.size == utf8.size())
                return std::move(ahead.text);
        }
        if (!m_sharing || utf8.empty())
            return textOf(utf8);
        return find(utf8, hashOf(utf8));
    }

    bool sharing() const { return m_sharing; }

    // The text of a value the reader will ask for soon, found now with the values of the next
    // elements, in one run of lookups whose memory reads overlap. block: which run it belongs
    // to; a new run forgets what the last one left unasked.
    void resolveAhead(std::string_view utf8, uint64_t hash, size_t block) {
        if (block != m_aheadBlock) {
            m_ahead.clear();
            m_aheadNext = 0;
            m_aheadBlock = block;
        }
        if (m_sharing)
            m_ahead.push_back(Ahead{utf8.data(), utf8.size(), find(utf8, hash)});
    }

    // Eight bytes at a time, seeded per process.
    static uint64_t hashOf(std::string_view utf8) {
        uint64_t hash = uint64_t(QHashSeed::globalSeed()) ^ (utf8.size() * 0x9E3779B97F4A7C15ull);
        size_t at = 0;
        for (; at + 8 <= utf8.size(); at += 8) {
            uint64_t word;
            std::memcpy(&word, utf8.data() + at, 8);
            hash = (hash ^ word) * 0xff51afd7ed558ccdull;
            hash ^= hash >> 32;
        }
        // The last bytes: the last eight of the text when it has that many, overlapping words
        // already taken, so that no call copies a run of unknown length.
        uint64_t rest = 0;
        if (utf8.size() >= 8 && at < utf8.size())
            std::memcpy(&rest, utf8.data() + utf8.size() - 8, 8);
        else
            for (size_t i = at; i < utf8.size(); ++i)
                rest = rest << 8 | static_cast<unsigned char>(utf8[i]);
        hash = (hash ^ rest) * 0xc4ceb9fe1a85ec53ull;
        return hash ^ (hash >> 29);
    }

    // Starts reading the slot where a text of this hash would first be.
    void prefetchSlot(uint64_t hash) const {
        if (!m_slots.empty())
            prefetchForRead(&m_slots[size_t(hash) & (m_slots.size() - 1)]);
    }
    // Starts reading the shared text in the first slot with this hash, its count and characters.
    void prefetchText(uint64_t hash) const {
        if (m_slots.empty())
            return;
        const size_t mask = m_slots.size() - 1;
        for (size_t at = size_t(hash) & mask; !m_slots[at].text.isNull(); at = (at + 1) & mask) {
            if (m_slots[at].hash == hash) {
                const char *characters = reinterpret_cast<const char *>(m_slots[at].text.constData());
                prefetchForRead(characters - 16);
                prefetchForRead(characters + 48);
                return;
            }
        }
    }

private:
    QString find(std::string_view utf8, uint64_t hash) {
        if (m_slots.empty())
            m_slots.resize(minimumSlots);
        const size_t mask = m_slots.size() - 1;
        size_t at = size_t(hash) & mask;
        for (; !m_slots[at].text.isNull(); at = (at + 1) & mask) {
            const Slot &slot = m_slots[at];
            // The slot holds the shared text itself: its characters sit beside the count that
            // sharing it raises anyway.
            if (slot.hash == hash && sameText(utf8, slot.text)) {
                count(false);
                return slot.text;
            }
        }
        m_slots[at] = Slot{textOf(utf8), hash};
        const QString text = m_slots[at].text;
        if (++m_used * 2 > m_slots.size())
            grow();
        count(true);
        return text;
    }

    struct Slot {
        QString text; // null: a free slot (an empty text is never shared)
        uint64_t hash = 0;
    };
    // A value found ahead of the reader, by where its UTF-8 stands in the parse.
    struct Ahead {
        const char *utf8;
        size_t size;
        QString text;
    };
    // Large enough that values spread over a few thousand clients or locations repeat in it.
    static constexpr size_t sample = 1024;
    static constexpr size_t minimumSlots = 64; // a power of two

    void count(bool distinct) {
        m_distinct += distinct;
        if (++m_seen == sample && m_distinct == m_seen) {
            m_sharing = false;
            m_slots = {};
        }
    }

    void grow() {
        std::vector<Slot> old(m_slots.size() * 2);
        old.swap(m_slots);
        const size_t mask = m_slots.size() - 1;
        for (Slot &slot : old) {
            if (slot.text.isNull())
                continue;
            size_t at = size_t(slot.hash) & mask;
            while (!m_slots[at].text.isNull())
                at = (at + 1) & mask;
            m_slots[at] = std::move(slot);
        }
    }

    bool m_sharing = true;
    size_t m_seen = 0;
    size_t m_distinct = 0;
    size_t m_used = 0;
    std::vector<Slot> m_slots; // open-addressed on the hash of the UTF-8
    std::vector<Ahead> m_ahead; // in the order of the parse
    size_t m_aheadNext = 0;
    size_t m_aheadBlock = 0;
};

} // namespace

namespace {
bool isAscii(QStringView text);

// Whether two short runs of bytes are equal (member names), eight bytes at a time, without a
// call.
bool sameBytes(const void *a, const void *b, size_t size) {
    const auto *x = static_cast<const unsigned char *>(a);
    const auto *y = static_cast<const unsigned char *>(b);
    const auto differ = [x, y](size_t at, auto word) {
        decltype(word) u, v;
        std::memcpy(&u, x + at, sizeof u);
        std::memcpy(&v, y + at, sizeof v);
        return u != v;
    };
    if (size >= 8) { // then the last eight bytes, overlapping the words before
        for (size_t at = 0; at + 8 < size; at += 8) {
            if (differ(at, uint64_t()))
                return false;
        }
        return !differ(size - 8, uint64_t());
    }
    if (size >= 4)
        return !differ(0, uint32_t()) && !differ(size - 4, uint32_t());
    for (size_t at = 0; at < size; ++at) {
        if (x[at] != y[at])
            return false;
    }
    return true;
}

bool sameBytes(std::string_view a, std::string_view b) {
    return a.size() == b.size() && sameBytes(a.data(), b.data(), a.size());
}
} // namespace

// A member name a reader asks for, and where the last object that had it held it. The objects
// of a list name their members alike: the next one mostly holds the name at the same place,
// and checking that place (the same UTF-8 there) replaces a search.
struct AskedName {
    static constexpr size_t nowhere = size_t(-1);

    std::u16string name; // as asked
    bool ascii = false;
    uint64_t bit = 0;           // the name's bit among an object's names, when ASCII
    size_t at = nowhere;        // where it was found last
    std::string utf8;           // the member name found there, as the text spells it
    void *texts = nullptr;      // the shared texts of its values (a KeyCache entry's)
    size_t keysReplaced = 0;    // KeyCache::replaced() when texts was taken
};

// The names asked for during one reading, in the order they were first asked: readers ask for
// the members of each element in the same order, so the search starts after the name asked last.
class AskedNames {
public:
    AskedName &find(QStringView key) {
        const size_t count = m_names.size();
        size_t i = m_last;
        for (size_t n = 0; n < count; ++n) {
            if (++i == count)
                i = 0;
            const std::u16string &name = m_names[i].name;
            if (name.size() == size_t(key.size()) &&
                sameBytes(name.data(), key.utf16(), name.size() * sizeof(char16_t))) {
                m_last = i;
                return m_names[i];
            }
        }
        if (count == limit) // a reader of many different names: start again
            m_names.clear();
        AskedName &asked = m_names.emplace_back();
        asked.name.assign(key.utf16(), size_t(key.size()));
        asked.ascii = isAscii(key);
        m_last = m_names.size() - 1;
        return asked;
    }

private:
    static constexpr size_t limit = 64;
    std::vector<AskedName> m_names;
    size_t m_last = 0;
};

// What one reading of a text keeps: the member names seen, and (when reading in place) the
// shared texts of the values.
class JsonReading {
public:
    KeyCache<SharedTexts> keys;
    AskedNames asked;
    bool sharing = false; // values' texts shared per member name

    // Finds the shared texts of the members of the next elements of a list together.
    void resolveAhead(const simdjson::dom::element *elements, size_t count);

private:
    // Which shared texts the member at each place of the last object had.
    struct AheadName {
        std::string_view key; // in the parsed text
        SharedTexts *texts = nullptr;
        size_t keysReplaced = 0;
    };
    struct Pending {
        SharedTexts *texts;
        std::string_view utf8;
        uint64_t hash;
    };
    static constexpr size_t aheadPlaces = 16;
    AheadName m_aheadNames[aheadPlaces];
    std::vector<Pending> m_pending;
    size_t m_block = 0;
};

void JsonReading::resolveAhead(const simdjson::dom::element *elements, size_t count) {
    using simdjson::dom::element_type;
    if (!sharing || !count)
        return;
    ++m_block;
    m_pending.clear();
    for (size_t e = 0; e < count; ++e) {
        if (elements[e].type() != element_type::OBJECT)
            continue;
        size_t place = 0;
        for (simdjson::dom::key_value_pair member : simdjson::dom::object(elements[e].get_object())) {
            if (place == aheadPlaces)
                break;
            AheadName &name = m_aheadNames[place++];
            if (member.value.type() != element_type::STRING)
                continue;
            if (!name.texts || name.keysReplaced != keys.replaced() || !sameBytes(name.key, member.key)) {
                name.texts = &keys.entry(member.key).stats;
                name.keysReplaced = keys.replaced();
                name.key = member.key;
            }
            if (!name.texts->sharing())
                continue;
            const std::string_view utf8 = member.value.get_string();
            if (!utf8.empty())
                m_pending.push_back(Pending{name.texts, utf8, 0});
        }
    }
    // Three runs of independent steps, so that the reads of scattered slots and texts overlap:
    // hash each text and start reading its first slot; start reading the shared text with its
    // hash; find (or add) it.
    for (Pending &pending : m_pending) {
        pending.hash = SharedTexts::hashOf(pending.utf8);
        pending.texts->prefetchSlot(pending.hash);
    }
    for (const Pending &pending : m_pending)
        pending.texts->prefetchText(pending.hash);
    for (const Pending &pending : m_pending)
        pending.texts->resolveAhead(pending.utf8, pending.hash, m_block);
}

namespace {

using Conversion = JsonReading;

// member: the entry of the name the value stands under, while reading a list's elements.
JsonValue fromElement(simdjson::dom::element element, Conversion &conversion, SharedTexts *member = nullptr) {
    using simdjson::dom::element_type;
    switch (element.type()) {
    case element_type::NULL_VALUE:
        return JsonValue();
    case element_type::BOOL:
        return JsonValue(bool(element.get_bool()));
    case element_type::INT64:
        return JsonValue(qint64(int64_t(element.get_int64())));
    case element_type::UINT64:
        // Beyond the signed range: kept as a number, as every JSON reader may.
        return JsonValue(double(uint64_t(element.get_uint64())));
    case element_type::DOUBLE:
        return JsonValue(double(element.get_double()));
    case element_type::STRING:
        return JsonValue(conversion.sharing && member ? member->text(element.get_string())
                                                      : textOf(element.get_string()));
    case element_type::ARRAY: {
        JsonValue::Array array;
        const simdjson::dom::array elements = element.get_array();
        array.reserve(elements.size());
        for (simdjson::dom::element child : elements)
            array.push_back(fromElement(child, conversion, member));
        return JsonValue(std::move(array));
    }
    case element_type::OBJECT: {
        JsonValue::Object object;
        const simdjson::dom::object members = element.get_object();
        object.reserve(members.size());
        for (simdjson::dom::key_value_pair child : members) {
            auto &name = conversion.keys.entry(child.key);
            // The entry may be reused by the names of a nested object: its text is taken first.
            QString key = name.text;
            object.emplace_back(std::move(key), fromElement(child.value, conversion, &name.stats));
        }
        return JsonValue(std::move(object));
    }
    }
    return JsonValue();
}

// A parse of one text. The parser of the thread keeps its buffers between parses; a parse
// started while another one's values are still in use (a reader that parses again) gets a
// parser of its own. What it returns lives as long as the parse.
class Parse {
public:
    // padded: at least simdjson::SIMDJSON_PADDING readable bytes follow the text.
    explicit Parse(QByteArrayView utf8, bool padded = false) {
        thread_local simdjson::dom::parser threadParser;
        thread_local bool threadParserBusy = false;
        simdjson::dom::parser *parser = &threadParser;
        if (threadParserBusy) {
            m_own = std::make_unique<simdjson::dom::parser>();
            parser = m_own.get();
        } else {
            m_busy = &threadParserBusy;
        }
        // A large text the parser has no room for yet: its buffers are made here, backed by
        // large pages where granted, before the parse fills them (the tape and the texts of a
        // fleet's export are tens of megabytes).
        const auto size = size_t(utf8.size());
        if (size >= largeText && parser->capacity() < size && parser->allocate(size) == simdjson::SUCCESS &&
            parser->doc.allocate(size) == simdjson::SUCCESS) {
            adviseLargePages(parser->doc.tape.get(), size * sizeof(uint64_t)); // one entry per byte at most
            adviseLargePages(parser->doc.string_buf.get(), size / 3 * 5);     // as simdjson sizes it
        }
        // The elements read from it live in the parser's document, not in the text: a copy made
        // for the padding can go once parsed.
        const auto error = padded ? parser->parse(utf8.data(), size_t(utf8.size()), false).get(root)
                                  : parser->parse(simdjson::padded_string(utf8.data(), size_t(utf8.size()))).get(root);
        if (error)
            throw JsonFormatError(QString::fromUtf8(simdjson::error_message(error)));
        if (m_busy)
            *m_busy = true;
    }
    ~Parse() {
        if (m_busy)
            *m_busy = false;
    }
    Parse(const Parse &) = delete;
    Parse &operator=(const Parse &) = delete;

    simdjson::dom::element root;

private:
    static constexpr size_t largeText = size_t(8) << 20;

    std::unique_ptr<simdjson::dom::parser> m_own;
    bool *m_busy = nullptr;
};

static_assert(sizeof(simdjson::dom::element) == sizeof(JsonView::Place));
static_assert(std::is_trivially_copyable_v<simdjson::dom::element>);

// In two halves: an element is made of two words just stored, and reading them back as one
// wider value would wait until both are written.
void putPlace(JsonView::Place &place, simdjson::dom::element element) {
    static_assert(sizeof element == 2 * sizeof(uint64_t));
    uint64_t words[2];
    std::memcpy(words, &element, sizeof element);
    std::memcpy(place.bytes, &words[0], sizeof(uint64_t));
    std::memcpy(place.bytes + sizeof(uint64_t), &words[1], sizeof(uint64_t));
}

JsonView::Place placeOf(simdjson::dom::element element) {
    JsonView::Place place;
    putPlace(place, element);
    return place;
}

simdjson::dom::element elementAt(const JsonView::Place &place) {
    simdjson::dom::element element;
    std::memcpy(&element, place.bytes, sizeof element);
    return element;
}

JsonValue::Type typeOf(simdjson::dom::element element) {
    using simdjson::dom::element_type;
    switch (element.type()) {
    case element_type::NULL_VALUE:
        return JsonValue::Type::Null;
    case element_type::BOOL:
        return JsonValue::Type::Bool;
    case element_type::INT64:
        return JsonValue::Type::Int;
    case element_type::UINT64:
    case element_type::DOUBLE:
        return JsonValue::Type::Double;
    case element_type::STRING:
        return JsonValue::Type::String;
    case element_type::ARRAY:
        return JsonValue::Type::Array;
    case element_type::OBJECT:
        return JsonValue::Type::Object;
    }
    return JsonValue::Type::Null;
}

// "null", "bool", "int", "double", "string", "array" or "object", as the errors name them.
QString nameOf(JsonValue::Type type) {
    switch (type) {
    case JsonValue::Type::Null:
        return u"null"_s;
    case JsonValue::Type::Bool:
        return u"bool"_s;
    case JsonValue::Type::Int:
        return u"int"_s;
    case JsonValue::Type::Double:
        return u"double"_s;
    case JsonValue::Type::String:
        return u"string"_s;
    case JsonValue::Type::Array:
        return u"array"_s;
    case JsonValue::Type::Object:
        return u"object"_s;
    }
    return {};
}

QString typeNameOf(simdjson::dom::element element) {
    return nameOf(typeOf(element));
}

// Four UTF-8 bytes spread into four 16-bit lanes, the first in the lowest.
uint64_t widened(const char *utf8) {
    uint64_t v = qFromLittleEndian<uint32_t>(utf8);
    v = (v | (v << 16)) & 0x0000FFFF0000FFFFull;
    return (v | (v << 8)) & 0x00FF00FF00FF00FFull;
}

// Four UTF-16 units in four 16-bit lanes, the first in the lowest.
uint64_t lanes(const char16_t *units) {
    if constexpr (QSysInfo::ByteOrder == QSysInfo::LittleEndian) {
        uint64_t v;
        std::memcpy(&v, units, sizeof v);
        return v;
    }
    return uint64_t(units[0]) | uint64_t(units[1]) << 16 | uint64_t(units[2]) << 32 | uint64_t(units[3]) << 48;
}

// Whether a member name read from the text is key. Names are ASCII nearly always: an ASCII
// key (asciiKey) has as many bytes as characters, and is compared four characters at a time;
// anything else is converted first.
bool sameName(std::string_view utf8, QStringView key, bool asciiKey) {
    const size_t length = size_t(key.size());
    if (asciiKey) {
        if (utf8.size() != length)
            return false;
        size_t i = 0;
        for (; i + 4 <= length; i += 4) {
            if (widened(utf8.data() + i) != lanes(key.utf16() + i))
                return false;
        }
        for (; i < length; ++i) {
            if (char16_t(static_cast<unsigned char>(utf8[i])) != key[qsizetype(i)].unicode())
                return false;
        }
        return true;
    }
    if (utf8.size() < length)
        return false; // UTF-8 never has fewer code units than UTF-16
    return textOf(utf8) == key;
}

bool isAscii(QStringView text) {
    const size_t length = size_t(text.size());
    size_t i = 0;
    uint64_t any = 0;
    for (; i + 4 <= length; i += 4)
        any |= lanes(text.utf16() + i);
    for (; i < length; ++i)
        any |= text.utf16()[i];
    return !(any & 0xFF80FF80FF80FF80ull);
}

// One of 64 bits for a member name, from its length and its first and last characters: a name
// read from the text and the same name asked for in ASCII get the same bit.
uint64_t bitOf(size_t size, unsigned front, unsigned back) {
    return uint64_t(1) << ((size * 7 + front + back * 3) & 63);
}

} // namespace

uint64_t JsonObjectView::nameBit(std::string_view utf8) {
    return utf8.empty() ? bitOf(0, 0, 0)
                        : bitOf(utf8.size(), static_cast<unsigned char>(utf8.front()),
                                static_cast<unsigned char>(utf8.back()));
}

uint64_t JsonObjectView::nameBit(QStringView ascii) {
    return ascii.isEmpty() ? bitOf(0, 0, 0)
                           : bitOf(size_t(ascii.size()), ascii.front().unicode(), ascii.back().unicode());
}

namespace {

void writeString(QByteArray &out, const QString &s) {
    out += '"';
    const QByteArray utf8 = s.toUtf8();
    for (char c : utf8) {
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\b':
            out += "\\b";
            break;
        case '\f':
            out += "\\f";
            break;
        default:
            if (static_cast<unsigned char>(c) < 0x20) {
                char buffer[8];
                std::snprintf(buffer, sizeof buffer, "\\u%04x", unsigned(static_cast<unsigned char>(c)));
                out += buffer;
            } else {
                out += c;
            }
        }
    }
    out += '"';
}

void write(QByteArray &out, const JsonValue &value) {
    switch (value.type()) {
    case JsonValue::Type::Null:
        out += "null";
        break;
    case JsonValue::Type::Bool:
        out += value.toBool() ? "true" : "false";
        break;
    case JsonValue::Type::Int:
        out += QByteArray::number(value.toInt());
        break;
    case JsonValue::Type::Double: {
        const double d = value.toDouble();
        out += std::isfinite(d) ? decimalText(d).toLatin1() : QByteArray("null");
        break;
    }
    case JsonValue::Type::String:
        writeString(out, value.toString());
        break;
    case JsonValue::Type::Array: {
        out += '[';
        bool first = true;
        for (const JsonValue &item : value.toArray()) {
            if (!first)
                out += ',';
            first = false;
            write(out, item);
        }
        out += ']';
        break;
    }
    case JsonValue::Type::Object: {
        out += '{';
        bool first = true;
        for (const auto &[key, item] : value.toObject()) {
            if (!first)
                out += ',';
            first = false;
            writeString(out, key);
            out += ':';
            write(out, item);
        }
        out += '}';
        break;
    }
    }
}

} // namespace

JsonValue JsonValue::parse(QByteArrayView utf8) {
    const Parse parse(utf8);
    Conversion conversion;
    return fromElement(parse.root, conversion);
}

void JsonValue::readInPlace(const QByteArray &utf8, const std::function<void(const JsonView &root)> &reader) {
    static_assert(spareRoomToReadInPlace >= qsizetype(simdjson::SIMDJSON_PADDING));
    const Parse parse(utf8, utf8.capacity() - utf8.size() >= spareRoomToReadInPlace);
    JsonReading reading;
    reading.sharing = true;
    reader(JsonView(placeOf(parse.root), &reading, nullptr));
}

void JsonValue::forEachListElement(const QByteArray &utf8, QStringView key,
                                   const std::function<void(size_t index, const JsonView &element)> &element,
                                   const std::function<void(size_t count)> &counted) {
    readInPlace(utf8, [&](const JsonView &root) {
        if (!root.isObject())
            throw JsonTypeError(u"expected a JSON object, found "_s + root.typeName());
        const JsonObjectView members(root);
        const std::optional<JsonView> list = members.member(key);
        if (!list || list->isNull())
            return;
        if (!list->isArray())
            throw JsonTypeError(u"expected a JSON array, found "_s + list->typeName());
        list->forEachElement(element, counted);
    });
}

JsonValue::Type JsonView::type() const {
    return typeOf(elementAt(m_place));
}

QString JsonView::typeName() const {
    return typeNameOf(elementAt(m_place));
}

JsonValue JsonView::toValue() const {
    return fromElement(elementAt(m_place), *m_reading, static_cast<SharedTexts *>(m_name));
}

QString JsonView::text() const {
    const simdjson::dom::element value = elementAt(m_place);
    if (value.type() != simdjson::dom::element_type::STRING)
        return QString();
    const std::string_view utf8 = value.get_string();
    auto *name = static_cast<SharedTexts *>(m_name);
    return m_reading->sharing && name ? name->text(utf8) : textOf(utf8);
}

void JsonView::forEachElement(const std::function<void(size_t index, const JsonView &element)> &element,
                              const std::function<void(size_t count)> &counted) const {
    const simdjson::dom::element value = elementAt(m_place);
    if (value.type() != simdjson::dom::element_type::ARRAY)
        return;
    const simdjson::dom::array elements = value.get_array();
    if (counted)
        counted(elements.size());
    size_t index = 0;
    // The elements stand under the array's member name: their texts are shared with it. They
    // are handed out 64 at a time, the repeated texts of each run found together first.
    constexpr size_t block = 64;
    simdjson::dom::element ahead[block];
    size_t count = 0;
    const auto readAhead = [&] {
        m_reading->resolveAhead(ahead, count);
        for (size_t i = 0; i < count; ++i)
            element(index++, JsonView(placeOf(ahead[i]), m_reading, m_name));
        count = 0;
    };
    for (simdjson::dom::element child : elements) {
        ahead[count++] = child;
        if (count == block)
            readAhead();
    }
    readAhead();
}

JsonObjectView::JsonObjectView(const JsonView &object)
    : m_reading(object.m_reading) {
    const simdjson::dom::element value = elementAt(object.m_place);
    if (value.type() != simdjson::dom::element_type::OBJECT)
        throw JsonTypeError(u"expected a JSON object, found "_s + typeNameOf(value));
    for (simdjson::dom::key_value_pair member : simdjson::dom::object(value.get_object())) {
        Entry &entry = m_count < inlineEntries ? m_inline[m_count] : m_more.emplace_back();
        entry.keyData = member.key.data();
        entry.keySize = member.key.size();
        putPlace(entry.value, member.value);
        if (m_count < inlineEntries) {
            // A name met before (rare) makes every search run from the end, where the last one
            // is. Names are told apart by a bit of their length and ends first, and compared
            // only when that bit was seen before.
            const uint64_t bit = nameBit(entry.key());
            if ((m_names & bit) && !m_repeatedNames) {
                for (size_t i = 0; i < m_count && !m_repeatedNames; ++i)
                    m_repeatedNames = m_inline[i].key() == entry.key();
            }
            m_names |= bit;
        } else {
            m_repeatedNames = true; // a large object is not checked name by name
            m_names = ~uint64_t(0);
        }
        ++m_count;
    }
}

std::optional<JsonView> JsonObjectView::member(QStringView key) const {
    AskedName &asked = m_reading->asked.find(key);
    if (asked.ascii && !asked.bit)
        asked.bit = nameBit(key);
    // An ASCII name whose bit no member has is missing: most lookups of absent members end here.
    if (asked.ascii && !(m_names & asked.bit))
        return std::nullopt;
    if (m_repeatedNames) {
        for (size_t i = m_count; i-- > 0;) {
            if (sameName(entry(i).key(), key, asked.ascii))
                return found(i, asked, true);
        }
        return std::nullopt;
    }
    // Where the previous object had it, spelt the same: the name is there, and only there.
    if (asked.at < m_count && sameBytes(entry(asked.at).key(), asked.utf8)) {
        m_next = asked.at + 1;
        return found(asked.at, asked, false);
    }
    for (size_t n = 0; n < m_count; ++n) {
        const size_t i = (m_next + n) % m_count;
        if (sameName(entry(i).key(), key, asked.ascii)) {
            m_next = i + 1;
            return found(i, asked, true);
        }
    }
    return std::nullopt;
}

std::optional<JsonView> JsonObjectView::found(size_t i, AskedName &asked, bool searched) const {
    const Entry &at = entry(i);
    // Found by a search: that place and its spelling are kept for the next object.
    if (searched) {
        asked.at = i;
        if (at.key() != asked.utf8) {
            asked.utf8 = at.key();
            asked.texts = nullptr;
        }
    }
    // Only texts, in the value or within it, are shared under the member's name.
    using simdjson::dom::element_type;
    const element_type type = elementAt(at.value).type();
    if (type != element_type::STRING && type != element_type::ARRAY && type != element_type::OBJECT)
        return JsonView(at.value, m_reading, nullptr);
    // The name's entry in the cache of names is still its own while the cache has given no
    // entry to another name.
    KeyCache<SharedTexts> &keys = m_reading->keys;
    if (!asked.texts || asked.keysReplaced != keys.replaced()) {
        asked.texts = &keys.entry(at.key()).stats;
        asked.keysReplaced = keys.replaced();
    }
    return JsonView(at.value, m_reading, asked.texts);
}

QByteArray JsonValue::serialize() const {
    QByteArray out;
    write(out, *this);
    return out;
}

const JsonValue *JsonValue::find(QStringView key) const {
    if (!isObject())
        return nullptr;
    return findMember(toObject(), key);
}

const JsonValue::Object &JsonValue::asObject() const {
    if (!isObject())
        throw JsonTypeError(u"expected a JSON object, found "_s + typeName());
    return toObject();
}

const JsonValue::Array &JsonValue::asArray() const {
    if (!isArray())
        throw JsonTypeError(u"expected a JSON array, found "_s + typeName());
    return toArray();
}

const QString &JsonValue::asString() const {
    if (!isString())
        throw JsonTypeError(u"expected a JSON string, found "_s + typeName());
    return toString();
}

QString JsonValue::typeName() const {
    return nameOf(type());
}

bool operator==(const JsonValue &a, const JsonValue &b) {
    if (a.type() != b.type())
        return false;
    switch (a.type()) {
    case JsonValue::Type::Null:
        return true;
    case JsonValue::Type::Bool:
        return a.toBool() == b.toBool();
    case JsonValue::Type::Int:
        return a.toInt() == b.toInt();
    case JsonValue::Type::Double:
        return a.toDouble() == b.toDouble();
    case JsonValue::Type::String:
        return a.toString() == b.toString();
    case JsonValue::Type::Array:
        return a.toArray() == b.toArray();
    case JsonValue::Type::Object:
        return a.toObject() == b.toObject();
    }
    return false;
}

const JsonValue *findMember(const JsonValue::Object &object, QStringView key) {
    // Objects are small and ordered; with a repeated key the last one counts, as in
    // every common JSON reader.
    for (auto member = object.rbegin(); member != object.rend(); ++member) {
        if (member->first == key)
            return &member->second;
    }
    return nullptr;
}

QString requireString(const JsonValue::Object &object, QStringView key) {
    const JsonValue *value = findMember(object, key);
    if (!value)
        throw JsonTypeError(u"missing member \""_s + key + u"\""_s);
    if (!value->isString())
        throw JsonTypeError(u"member \""_s + key + u"\" must be a JSON string, found "_s + value->typeName());
    return value->toString();
}
