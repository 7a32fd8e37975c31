// The shared catalogue in French: one line per entry, in the order of ZELK_SHARED_TEXTS.
#include "app_shared_localizations_fr.h"

using namespace Qt::StringLiterals;

// Passes the French table and the code "fr" to the base class, whose getters then serve these
// texts through the same names as in any other language. The accented letters stand directly in
// the literals, so the compiler must read the file in the encoding it is saved in.
AppSharedLocalizationsFr::AppSharedLocalizationsFr()
    : AppSharedLocalizations(
          u"fr"_s, {
                       .cancel = u"Annuler"_s,
                       .retry = u"Réessayer"_s,
                       .about = u"À propos"_s,
                       .showMenu = u"Afficher le menu"_s,
                       .copy = u"Copier"_s,
                       .send = u"Envoyer"_s,
                       .emailCopied = u"Email copié"_s,
                       // The HTTP client
                       .compressedAnswerCutOff = u"La réponse compressée du serveur est tronquée"_s,
                       .compressedAnswerDamaged = u"La réponse compressée du serveur est endommagée"_s,
                       .compressedAnswerTooLarge =
                           u"La réponse du serveur est trop volumineuse une fois décompressée"_s,
                       // Texts built from values
                       .unsupportedAnswerCoding = [](const QString &coding) -> QString {
                           // The no-break space keeps the colon on the same line as "lire" when
                           // the text wraps; "br" gives "lire", that space, then ": br".
                           return u"La réponse du serveur est compressée d'une façon que cette application "
                                  u"ne sait pas lire\u00A0: "_s +
                                  coding;
                       },
                   }) {}
