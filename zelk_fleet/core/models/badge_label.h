#pragma once
// The short text a completion badge shows where its row has room: the short text of its first
// problem, then " +n" for the n problems after it ("Temporary serial +1"); empty without any
// problem (the badge is not shown). The tooltip keeps the full list.

#include <QString>
#include <QStringList>

inline QString badgeLabel(const QStringList &shortTexts) {
    if (shortTexts.isEmpty())
        return QString();
    if (shortTexts.size() == 1)
        return shortTexts.first();
    return shortTexts.first() + QStringLiteral(" +") + QString::number(shortTexts.size() - 1);
}
