#pragma once
// Singular or plural by the plural rules of a catalogue's language (CLDR, integer counts):
// English takes the singular for 1 only, French for 0 and 1. Every other count, and every
// count in a language without rules here, takes the plural. The singular forms of this
// application write their own digit ("1 duplicate serial"); the plural forms are the count
// followed by the text.

#include <QString>

// localeName: a catalogue's locale name ("en", "fr"); a region ("fr_CA", "fr-BE") is ignored.
bool isPluralOne(const QString &localeName, qint64 count);

// one when isPluralOne holds, else other.
QString selectPlural(const QString &localeName, qint64 count, const QString &one, const QString &other);
