#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

namespace zelk::standin {

// The customer ID derived from a client's name: lower case, spaces to hyphens,
// everything but a-z, 0-9 and "-" removed, runs of hyphens folded, hyphens
// trimmed at both ends. The app predicts new IDs the same way.
QString customerIdFromName(const QString &name);

// A readable slug for names of places, people, types and e-mail domains:
// lower case, accents folded to their base letter (é to e, ç to c), ligatures
// spelled out (œ to oe), and every run of anything else than a-z and 0-9
// (spaces, apostrophes, punctuation) one hyphen; no hyphen at either end.
QString slugify(const QString &text);

// text, or text + "-2", "-3"... (separator configurable): the first candidate
// for which taken() is false.
QString firstFree(const QString &text, const std::function<bool(const QString &)> &taken,
                  const QString &separator = QStringLiteral("-"));

// Unpredictable tokens from the system's secure random source.
QByteArray randomToken(int bytes);
// Six characters without look-alikes (no 0/O, 1/I/L), for reading out loud.
QString randomPairingCode();
// Lower-case hexadecimal SHA-256 of a secret; only this is ever stored.
QString sha256Hex(const QByteArray &secret);

} // namespace zelk::standin
