#pragma once
// What the workspace's "go to anything" box finds as one types: clients by name or customer ID,
// machines by serial number or pending serial.
//
// The index is built once per fetch (on the worker thread) from the fetched clients and machines;
// records in the recycle bin are left out. Each kind keeps its two searched keys per record folded
// (searchKey: no case, no accents) in one text, "first key\nsecond key\n" per record, in the order
// of the records' folded first keys. A search is then one scan of that text per kind: each match
// names its record by where it lies, the rest of that record's keys is skipped, and nothing is
// allocated per record.
//
// The rules of find(text):
// - the text is folded and trimmed; an empty text, or one holding a line break, finds nothing;
// - a record is found when the text occurs in one of its folded keys; it is a prefix match when
//   one of those keys begins with the text;
// - per kind, the prefix matches come first, then the others, each in index order; at most
//   `limit` of each kind are returned, with the number found.

#include "features/clients/models/client.h"
#include "features/machines/models/machine.h"

#include <QString>

#include <vector>

struct QuickFindHit {
    // Client: the name; machine: the serial number.
    QString title;
    // Client: the customer ID; machine: its client's name (the customer ID when no client has
    // it), empty without customer ID.
    QString detail;
    // Machine: the pending serial, empty when none. Client: empty.
    QString pendingSerial;
    // What opens it: the customer ID, or the serial number.
    QString key;
    bool prefix = false;

    friend bool operator==(const QuickFindHit &, const QuickFindHit &) = default;
};

struct QuickFindResult {
    std::vector<QuickFindHit> clients;
    int clientTotal = 0;
    std::vector<QuickFindHit> machines;
    int machineTotal = 0;
};

class QuickFindIndex {
public:
    static constexpr int shownPerKind = 8;

    QuickFindIndex() = default;
    // Every client and machine fetched, deleted ones included: a machine of a deleted client
    // still shows that client's name.
    QuickFindIndex(std::vector<Client> clients, std::vector<Machine> machines);

    QuickFindResult find(const QString &text, int limit = shownPerKind) const;

    size_t clientCount() const { return m_clients.entries.size(); }
    size_t machineCount() const { return m_machines.entries.size(); }

private:
    struct Entry {
        QString title;
        QString detail;
        QString pendingSerial;
        QString key;
        qsizetype secondKey = 0; // where the second key begins in the kind's text
    };
    // One kind's records and their folded keys.
    struct Keys {
        QString text;
        std::vector<qsizetype> starts; // where each record's first key begins
        std::vector<Entry> entries;

        // Appends a record after the others, with its two keys already folded.
        void add(Entry entry, const QString &firstFolded, const QString &secondFolded);
        // Counts the records whose keys hold query (folded), and gives the first limit of them,
        // prefix matches first.
        int find(const QString &query, int limit, std::vector<QuickFindHit> &hits) const;
    };

    Keys m_clients;
    Keys m_machines;
};
