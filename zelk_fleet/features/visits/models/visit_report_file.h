#pragma once
// The names under which visit reports are written to disk.
//
// The visit id and the customer name come from the server and end up in file names, so every
// name built here is one plain file name: ASCII letters, digits, ".", "-" and "_" only, behind
// a fixed prefix, so never "." or "..", never hidden and never a path. An id made of letters,
// digits, ".", "-" and "_" appears as it is; any other character of an id becomes one "_".

#include "features/visits/models/visit.h"

#include <QDateTime>
#include <QString>

#include <optional>

// The longest file name the usual file systems take, in UTF-8 bytes.
inline constexpr qsizetype maxFileNameBytes = 255;

// "<year>_W<week>_<YYYYMMDD>_<HH-MM>_<client>_zrv.pdf" from the visit date's fields as shown
// (visit_dates.h) and the customer name: lower case, only a-z, digits, white space and "-"
// kept, each run of white space turned into one "-", not trimmed. The client part is then cut,
// never inside a character, so that the whole name takes at most maxFileNameBytes bytes: a
// long client name would otherwise make a name no file system writes. A visit date that does
// not parse gives "rapport_<id>.pdf".
QString buildReportFileName(const Visit &visit);

// The week written in report file names: floor((d + 1 - w + 10) / 7), where d + 1 is the
// date's day of the year and w its weekday (Monday 1 ... Sunday 7), both read from the date's
// own fields. No correction at the ends of the year: early January can give 0, late December
// 53.
int weekNumber(const QDateTime &date);

// "rapport_visite_<id>.pdf", the name the stand-alone visit page saves under.
QString visitDetailReportFileName(const Visit &visit);

// One plain file name made of any text, for a name without a fixed prefix: every character
// but ASCII letters, digits, ".", "-" and "_" becomes one "_"; a leading "." becomes "_", and
// an empty text is "_".
QString safeFileNamePart(const QString &text);

// dir + "/" + fileName when fileName is one plain file name that stays inside dir; nullopt
// otherwise (empty, "." or "..", containing "/" or "\\" or a control character).
std::optional<QString> reportFilePath(const QString &dir, const QString &fileName);
