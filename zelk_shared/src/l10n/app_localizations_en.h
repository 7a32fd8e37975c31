/*
 * Declares the concrete English catalogue: it overrides every pure virtual text of its base, which
 * is what lets it be instantiated.
 */
#pragma once
// The shared catalogue in English.

#include "app_localizations.h"

class AppSharedLocalizationsEn final : public AppSharedLocalizations {
public:
    AppSharedLocalizationsEn();

    QString cancel() const override;
    QString retry() const override;
    QString about() const override;
    QString showMenu() const override;
    QString copy() const override;
    QString send() const override;
    QString emailCopied() const override;
};
