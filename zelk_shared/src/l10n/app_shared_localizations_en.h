#pragma once
// The shared catalogue in English.

#include "app_shared_localizations.h"

class AppSharedLocalizationsEn final : public AppSharedLocalizations {
public:
    AppSharedLocalizationsEn();
};
