#pragma once
// Serial numbers of machines and the temporary serials this package builds.
//
// A serial number takes one of three forms, told apart by the text alone, in this order:
// - temporary serial: begins with "uid:" ("uid:TYPE:CLIENT:LOCATION"), given to a machine
//   registered before its real serial is known; the real serial replaces it later;
// - duplicate serial: any other serial containing ":"; the server marks a serial shared by
//   several machines as BASE:n, and the text before the LAST ":" is its base serial;
// - real serial: anything else ("SN-001234"; "uid" without colon too).

#include <QString>

#include <optional>

// The type part of a temporary serial from a machine type identifier: lower case, every
// space turned into "-", every "." removed; nothing else changes (":" and "/" stay).
// "MT-Espresso 2.0" gives "mt-espresso-20".
QString slugifyForUid(const QString &typeId);

// The temporary serial "uid:" + typeSlug + ":" + client part + ":" + location part.
// - no location (absent or empty): client "generic", location "default";
// - otherwise the slug is split at every ":" (empty pieces count):
//   three or more pieces: client = second piece, location = the pieces from the third on
//   joined with "-" ("site:C001:floor:2" gives "C001" and "floor-2");
//   two pieces: client "generic", location = second piece ("site:hall" gives "hall",
//   "site:" gives "");
//   one piece: client "generic", location = the slug with its first "site-" removed,
//   wherever it stands ("site-hall" gives "hall", "warehouse-site-a" gives "warehouse-a").
// typeSlug goes in unchanged; callers pass "mt-default" when no type is chosen, else
// slugifyForUid of the type identifier.
QString generateMachineUid(const std::optional<QString> &siteLocation, const QString &typeSlug);

// The text before the last ":" of a serial; a serial without ":" is its own base serial.
// "SN-1234:2" gives "SN-1234", "A:B:C" gives "A:B", ":x" gives "".
QString baseSerial(const QString &serial);

// True when the serial begins with "uid:".
bool isTemporarySerial(const QString &serial);
