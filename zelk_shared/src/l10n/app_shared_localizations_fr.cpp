// The shared catalogue in French: one line per entry, in the order of ZELK_SHARED_TEXTS.
#include "app_shared_localizations_fr.h"

using namespace Qt::StringLiterals;

AppSharedLocalizationsFr::AppSharedLocalizationsFr()
    : AppSharedLocalizations(u"fr"_s, {
                                          .cancel = u"Annuler"_s,
                                          .retry = u"Réessayer"_s,
                                          .about = u"À propos"_s,
                                          .showMenu = u"Afficher le menu"_s,
                                          .copy = u"Copier"_s,
                                          .send = u"Envoyer"_s,
                                          .emailCopied = u"Email copié"_s,
                                      }) {}
