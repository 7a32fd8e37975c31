#pragma once
// Text from outside (a server's answer, a name typed on another machine, an error text of the
// system) as it may stand in a log line: every character that could end the line or steer the
// terminal showing the log is written as an escape, so that such text can never make a line of
// its own or rewrite the lines around it.
//
//   qCDebug(lcApi).noquote() << u"Parsed machine: sn="_s + escapedForLog(machine.serialNumber);
//
// Escaped: the C0 controls ("\n", "\r" and "\t" by name, the others as \xNN, ESC as \x1B), DEL
// (\x7F), the C1 controls (\u{85}) and the Unicode line and paragraph separators (\u{2028},
// \u{2029}). Everything else, backslashes included, stays as it is: a backslash cannot break a
// line, and the JSON of a raw element keeps its own escapes readable.

#include <QString>
#include <QStringView>

QString escapedForLog(QStringView text);
