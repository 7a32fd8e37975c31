/*
 * Builds the searchable index of clients and machines and answers text queries from it. The
 * constructor turns live records into folded keys, sorts them and appends them to one long text
 * per kind, with offsets that lead from a position back to its record. A query is folded the same
 * way, then scanned through both texts. The offsets in starts and the entries share one numbering,
 * so add is the step that keeps them aligned.
 */
#include "features/dashboard/controllers/quick_find_index.h"

#include "utils/search_text.h"

#include <QHash>
#include <QStringView>

#include <algorithm>
#include <utility>

namespace {

// A record on its way into the index: what it shows and its two folded keys, sorted by the first.
struct Pending {
    QString first;
    QString second;
    QString title;
    QString detail;
    QString pendingSerial;
    QString key;
};

void sortByFirstKey(std::vector<Pending> &records) {
    // Stable sorting leaves records with equal first keys in the order they were fetched.
    std::stable_sort(records.begin(), records.end(), [](const Pending &a, const Pending &b) {
        return QString::compare(a.first, b.first, Qt::CaseSensitive) < 0;
    });
}

} // namespace

// For the keys "anna" and "c7" on an empty text, this stores "anna\nc7\n": the record starts at 0,
// its second key at 5, and the next record at 8.
void QuickFindIndex::Keys::add(Entry entry, const QString &firstFolded, const QString &secondFolded) {
    starts.push_back(text.size());
    text += firstFolded;
    text += u'\n';
    entry.secondKey = text.size();
    text += secondFolded;
    text += u'\n';
    entries.push_back(std::move(entry));
}

QuickFindIndex::QuickFindIndex(std::vector<Client> clients, std::vector<Machine> machines) {
    // The first client of each customer ID names it, in the bin or not.
    QHash<QString, QString> clientNames;
    clientNames.reserve(qsizetype(clients.size()));
    // Names are gathered before the next loop moves them out of the clients.
    for (const Client &client : clients)
        if (!clientNames.contains(client.customerId))
            clientNames.insert(client.customerId, client.name);

    std::vector<Pending> found;
    found.reserve(clients.size());
    for (Client &client : clients) {
        if (client.isDeleted())
            continue;
        // Braced initialisers run in order, so both folded keys are made before the name is moved
        // into title.
        found.push_back({.first = searchKey(client.name),
                         .second = searchKey(client.customerId),
                         .title = std::move(client.name),
                         .detail = client.customerId,
                         .pendingSerial = QString(),
                         .key = client.customerId});
    }
    const auto fill = [](Keys &keys, std::vector<Pending> &records) {
        sortByFirstKey(records);
        qsizetype length = 0;
        for (const Pending &record : records)
            length += record.first.size() + record.second.size() + 2;
        keys.text.reserve(length);
        keys.starts.reserve(records.size());
        keys.entries.reserve(records.size());
        for (Pending &record : records)
            keys.add({std::move(record.title), std::move(record.detail), std::move(record.pendingSerial),
                      std::move(record.key)},
                     record.first, record.second);
        records.clear();
    };
    fill(m_clients, found);

    found.reserve(machines.size());
    for (Machine &machine : machines) {
        if (machine.isDeleted())
            continue;
        QString pending = machine.pendingSerial.value_or(QString());
        QString owner =
            machine.customerId ? clientNames.value(*machine.customerId, *machine.customerId) : QString();
        found.push_back({.first = searchKey(machine.serialNumber),
                         .second = searchKey(pending),
                         .title = machine.serialNumber,
                         .detail = std::move(owner),
                         .pendingSerial = std::move(pending),
                         .key = std::move(machine.serialNumber)});
    }
    fill(m_machines, found);
}

// Expects a query that is neither empty nor holds a line break; an empty one would match
// everywhere and the scan would not end.
int QuickFindIndex::Keys::find(const QString &query, int limit, std::vector<QuickFindHit> &hits) const {
    // The first matches of each rank, by index order; only these few are kept.
    std::vector<size_t> prefixMatches;
    std::vector<size_t> otherMatches;
    prefixMatches.reserve(size_t(std::max(limit, 0)));
    otherMatches.reserve(size_t(std::max(limit, 0)));
    int total = 0;

    const QStringView all(text);
    qsizetype from = 0;
    size_t record = 0;
    for (qsizetype at = all.indexOf(query, from); at >= 0; at = all.indexOf(query, from)) {
        // Matches come in text order: the record is the last one starting at or before the match.
        record =
            size_t(std::upper_bound(starts.begin() + qsizetype(record), starts.end(), at) - starts.begin()) -
            1;
        const Entry &entry = entries[record];
        const qsizetype end = record + 1 < starts.size() ? starts[record + 1] : text.size();
        // A match inside the first key may still begin the second one.
        bool prefix = at == starts[record] || at == entry.secondKey;
        // Query "an" in the keys "jan" and "anna" first hits position 1 of "jan", yet the record
        // counts as a prefix match through "anna".
        if (!prefix && at < entry.secondKey)
            prefix = all.sliced(entry.secondKey, end - entry.secondKey).startsWith(query);
        ++total;
        std::vector<size_t> &kept = prefix ? prefixMatches : otherMatches;
        // Both lists may grow to the limit, since either could have to fill the result alone;
        // total goes on counting past it.
        if (int(kept.size()) < limit)
            kept.push_back(record);
        // The record's other key is not searched again.
        from = end;
    }

    for (const std::vector<size_t> *matches : {&prefixMatches, &otherMatches}) {
        for (const size_t found : *matches) {
            // With limit 8, 3 prefix matches and 20 others, this gives the 3 and then 5 others,
            // while total is 23.
            if (int(hits.size()) >= limit)
                break;
            const Entry &entry = entries[found];
            hits.push_back(
                {entry.title, entry.detail, entry.pendingSerial, entry.key, matches == &prefixMatches});
        }
    }
    return total;
}

QuickFindResult QuickFindIndex::find(const QString &text, int limit) const {
    QuickFindResult result;
    const QString query = searchKey(text.trimmed());
    // A line break would match across two keys.
    if (query.isEmpty() || query.contains(u'\n'))
        return result;
    result.clientTotal = m_clients.find(query, limit, result.clients);
    result.machineTotal = m_machines.find(query, limit, result.machines);
    return result;
}
