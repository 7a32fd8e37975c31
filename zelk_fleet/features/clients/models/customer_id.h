#pragma once
// The customer ID the server will give a client of this name, predicted so that the client
// forms can warn about a duplicate before saving (the create request itself carries no ID).
//
// The trimmed name is lower-cased (full Unicode, whatever the user's locale), every space
// U+0020 becomes a hyphen, every UTF-16 code unit other than a-z, 0-9 and "-" is dropped
// (accented letters, apostrophes, punctuation, tabs, non-breaking spaces), runs of hyphens
// become one, and leading and trailing hyphens go:
//
//   "Acme Corporation" -> "acme-corporation"     "Café de la Gare" -> "caf-de-la-gare"
//   "L'Atelier & Co."  -> "latelier-co"          "Garage 24/7"     -> "garage-247"
//   "-- Test --"       -> "test"                 "!!!"             -> ""
//
// The result may be empty.

#include <QString>

QString generateCustomerId(const QString &name);
