#pragma once
// The shared catalogue in French.

#include "app_shared_localizations.h"

class AppSharedLocalizationsFr final : public AppSharedLocalizations {
public:
    AppSharedLocalizationsFr();
};
