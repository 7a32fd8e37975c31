#pragma once
// The system locale of systemd-localed (org.freedesktop.locale1 on the system bus), which is
// how a running Linux session learns that the system's language changed: QLocale::system() is
// fixed from the environment at start.

#include <QString>
#include <QStringList>

namespace locale1 {

inline constexpr auto service = "org.freedesktop.locale1";
inline constexpr auto path = "/org/freedesktop/locale1";
inline constexpr auto interface = "org.freedesktop.locale1";
inline constexpr auto localeProperty = "Locale";

// The preferred languages that a "Locale" value (entries such as "LANG=fr_FR.UTF-8",
// "LANGUAGE=fr:en") stands for, most preferred first: the entries of LANGUAGE, then
// LC_MESSAGES, then LANG. Encodings and modifiers are dropped ("fr_FR.UTF-8@euro" gives
// "fr_FR"); empty values and the C and POSIX locales give nothing; duplicates are dropped.
QStringList preferredLanguages(const QStringList &localeEntries);

} // namespace locale1
