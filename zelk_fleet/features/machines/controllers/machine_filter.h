#pragma once
// What the machines list shows for a search text, a client facet, a type facet and the
// badges-only filter: the shown machines in display order, the facets as the two self-clearing
// steps leave them, both facet lists with their counts, and the badge chip's count.
//
// Everything a keystroke compares is prepared once per load (MachineFilterIndex): the
// folded (searchKey: no case, no accents) serial numbers, client names and type names; the customer IDs and
// type names numbered, so that a facet test is an integer comparison; the display order of all machines (so a
// keystroke never sorts); the facet order of the clients and of the type names; and whether each machine has
// badges. A keystroke is then one search through all serial numbers and a few linear passes over the
// machines.
//
// The rules, over the machines without deletion time:
// - search: the text folded, not trimmed; empty matches every machine; otherwise it must
//   occur in the folded serial number, in the folded client name (clientName of the
//   customer ID, of the empty text when there is none) or in the folded type name (never
//   when there is none). Locations are not searched.
// - facets: the client facet is a customer ID, the type facet a type name; a machine passes
//   when its customer ID (type name) equals the facet; the badges-only filter keeps the
//   machines with badges; the problem filter, like it, the machines with that problem.
// - a client facet that no machine passing the other tests has is cleared; then a type facet
//   that no machine passing the other tests (with the client facet as now) has is cleared.
// - order: by folded type name (none counts as ""), then by folded client name,
//   comparing character codes. That is the default order; the list's header may choose
//   another (MachineSort), prepared per load like the default one.
// - client facet list: the machines passing every test but the client facet, counted per
//   customer ID (none not counted, "" counted), in the order of the folded client names;
//   type facet list likewise per type name (none and "" not counted), by folded name.
// - badge count: the machines passing search and both facets that have badges, whatever the
//   badges-only and problem filters.

#include "features/clients/models/client.h"
#include "features/machines/models/machine.h"
#include "features/machines/widgets/machine_completion_rules.h"

#include <QHash>
#include <QString>

#include <optional>
#include <vector>

// The orders the list's header offers. defaultOrder is the order above; the others compare the
// folded (searchKey) serial number, client name (clientName), type name or location name, a
// machine without client, type or location last ascending and first descending; or the
// problems: more critical entries first, then more friction entries, then more comfort ones,
// machines without any last ascending. Machines with equal keys keep the default order in
// both directions. The default order has one direction: descending is ignored for it.
enum class MachineSortKey { defaultOrder, serial, client, type, location, problems };
struct MachineSort {
    MachineSortKey key = MachineSortKey::defaultOrder;
    bool descending = false;

    friend bool operator==(const MachineSort &, const MachineSort &) = default;
};

struct MachineFilterState {
    QString searchText;
    std::optional<QString> clientFacet; // a customer ID
    std::optional<QString> typeFacet;   // a type name
    bool badgesOnly = false;
    std::optional<MachineProblem> problem; // only the machines with this problem
    MachineSort sort;
};

// What the chosen orders compare beyond what the index reads of the machines and clients, one
// entry per machine in the machines' order: the location name a row shows (empty without
// location) and the badge entries' counts. Without them (empty vectors) the location and
// problems orders are the default one.
struct MachineSortFacts {
    std::vector<QString> locationNames;
    std::vector<MachineBadgeCounts> badgeCounts;
};
// locationNames: slug to name (the first site location of each slug); an unknown slug names
// itself.
MachineSortFacts machineSortFacts(const std::vector<Machine> &machines, const MachineBadgeContext &badges,
                                  const QHash<QString, QString> &locationNames);

// One entry of a facet list after "All": the customer ID or type name, what it shows, and how
// many machines it has.
struct MachineFacetEntry {
    QString value;
    QString label;
    int count = 0;

    friend bool operator==(const MachineFacetEntry &, const MachineFacetEntry &) = default;
};

struct MachineFilterResult {
    // Indices into the indexed machines, in the order chosen (MachineSort).
    std::vector<int> shown;
    // The facets as the self-clearing steps left them.
    std::optional<QString> clientFacet;
    std::optional<QString> typeFacet;
    // The "All" entries' counts, then one entry per customer ID / type name.
    int clientFacetTotal = 0;
    std::vector<MachineFacetEntry> clientFacets;
    int typeFacetTotal = 0;
    std::vector<MachineFacetEntry> typeFacets;
    // Machines passing search and facets that have badges.
    int badgeCount = 0;
};

class MachineFilterIndex {
public:
    MachineFilterIndex() = default;
    // machines: the active machines, in server order; allClients: every client, deleted ones
    // included (names); hasBadges: per machine, whether it has badges; problems: per machine,
    // its problems (machineProblems), none for a machine past its end; sortFacts: for the
    // location and problems orders (machineSortFacts).
    MachineFilterIndex(const std::vector<Machine> &machines, const std::vector<Client> &allClients,
                       const std::vector<bool> &hasBadges, const std::vector<MachineProblems> &problems = {},
                       const MachineSortFacts &sortFacts = {});

    MachineFilterResult apply(const MachineFilterState &state) const;

    size_t size() const { return m_rows.size(); }
    // The name of the first client with that customer ID; the customer ID itself when none.
    static QString clientName(const std::vector<Client> &allClients, const QString &customerId);

private:
    struct Row {
        int customer = 0; // into m_customers; a machine without customer ID has ""
        bool hasCustomer = false;
        int type = -1; // into m_types; -1 without type name
        bool hasBadges = false;
        quint8 problems = 0; // the MachineProblems bits
    };
    struct Key {
        QString value; // the customer ID or type name
        QString label; // what a facet entry shows
        QString lower; // what the search and the order compare
        int rank = 0;  // the position in the order of the folded texts
    };

    static void rank(std::vector<Key> &keys, std::vector<int> &order);
    void prepareSortOrders(const MachineSortFacts &facts);
    // The machine indices in the order chosen.
    const std::vector<int> &orderFor(const MachineSort &sort) const;

    std::vector<Row> m_rows;
    // The folded serial numbers one after the other, each followed by a line break (which
    // no search text that can match holds), and where each begins: one search over the whole
    // text finds every machine whose serial matches.
    QString m_serials;
    std::vector<qsizetype> m_serialStarts;
    std::vector<Key> m_customers;
    std::vector<Key> m_types;
    QHash<QString, int> m_customerIndex;
    QHash<QString, int> m_typeIndex;
    // Customer and type indices in facet order.
    std::vector<int> m_customerOrder;
    std::vector<int> m_typeOrder;
    // Machine indices in display order.
    std::vector<int> m_displayOrder;
    // Machine indices in each chosen order, ascending then descending per key after the
    // default one (sortSlot); empty while not prepared.
    std::vector<std::vector<int>> m_sortOrders;
};
