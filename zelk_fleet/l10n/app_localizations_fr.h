#pragma once
// The application catalogue in French.

#include "app_localizations.h"

class AppLocalizationsFr final : public AppLocalizations {
public:
    AppLocalizationsFr();
};
