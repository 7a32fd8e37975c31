#pragma once
// How every search of the app compares texts: without case and without accents, so that "hotel"
// finds "Hôtel du Parc" and "CREME" finds "Crème", both ways. A search folds both the text
// searched and what is typed with searchKey, then looks for the one in the other.

#include <QString>
#include <QStringView>

// The text case-folded, with the accents and other combining marks dropped (after canonical
// decomposition: "é" is "e" and an acute accent). Letters that are no letter plus a mark stay
// as they are ("ø", "œ", "ß").
QString searchKey(QStringView text);

// Whether key (a searchKey) holds query (a searchKey too); an empty query is in every text.
inline bool searchKeyHas(const QString &key, const QString &query) {
    return query.isEmpty() || key.contains(query);
}
