/*
 * Declares the concrete French catalogue; a text added as pure virtual to the base needs an
 * override here before this compiles.
 */
#pragma once
// The shared catalogue in French.

#include "app_localizations.h"

class AppSharedLocalizationsFr final : public AppSharedLocalizations {
public:
    AppSharedLocalizationsFr();

    QString cancel() const override;
    QString retry() const override;
    QString about() const override;
    QString showMenu() const override;
    QString copy() const override;
    QString send() const override;
    QString emailCopied() const override;
};
