#pragma once
// The application catalogue in English.

#include "app_localizations.h"

class AppLocalizationsEn final : public AppLocalizations {
public:
    AppLocalizationsEn();
};
