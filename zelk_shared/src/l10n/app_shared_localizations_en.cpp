// The shared catalogue in English: one line per entry, in the order of ZELK_SHARED_TEXTS.
#include "app_shared_localizations_en.h"

using namespace Qt::StringLiterals;

// Fills the English table and hands it, with the code "en" that localeName() returns, to the base
// class, which moves both into const members, so the texts stay fixed for the object's life.
// Getters return the stored strings, while unsupportedAnswerCoding runs its lambda at each call.
AppSharedLocalizationsEn::AppSharedLocalizationsEn()
    : AppSharedLocalizations(
          u"en"_s, {
                       .cancel = u"Cancel"_s,
                       .retry = u"Retry"_s,
                       .about = u"About"_s,
                       .showMenu = u"Show menu"_s,
                       .copy = u"Copy"_s,
                       .send = u"Send"_s,
                       .emailCopied = u"Email copied"_s,
                       // The HTTP client
                       .compressedAnswerCutOff = u"The server's compressed answer is cut off"_s,
                       .compressedAnswerDamaged = u"The server's compressed answer is damaged"_s,
                       .compressedAnswerTooLarge = u"The server's answer is too large once uncompressed"_s,
                       // Texts built from values
                       .unsupportedAnswerCoding = [](const QString &coding) -> QString {
                           // The two adjacent literals join before the _s suffix applies; coding
                           // follows unchanged, so "br" ends the text with "cannot read: br".
                           return u"The server's answer is compressed in a way this application "
                                  u"cannot read: "_s +
                                  coding;
                       },
                   }) {}
