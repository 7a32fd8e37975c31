/*
 * Supplies the English texts of the shared catalogue. The constructor hands the base class the
 * code "en", and each override returns a fixed literal, so the getters need no state and no order
 * of calls.
 */
#include "app_localizations_en.h"

AppSharedLocalizationsEn::AppSharedLocalizationsEn()
    : AppSharedLocalizations(QStringLiteral("en")) {}

QString AppSharedLocalizationsEn::cancel() const {
    return QStringLiteral("Cancel");
}
QString AppSharedLocalizationsEn::retry() const {
    return QStringLiteral("Retry");
}
QString AppSharedLocalizationsEn::about() const {
    return QStringLiteral("About");
}
QString AppSharedLocalizationsEn::showMenu() const {
    return QStringLiteral("Show menu");
}
QString AppSharedLocalizationsEn::copy() const {
    return QStringLiteral("Copy");
}
QString AppSharedLocalizationsEn::send() const {
    return QStringLiteral("Send");
}
QString AppSharedLocalizationsEn::emailCopied() const {
    return QStringLiteral("Email copied");
}
