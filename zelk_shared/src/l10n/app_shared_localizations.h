#pragma once
// The shared catalogue under a name the application package can include without it being
// shadowed by the application's own l10n/app_localizations.h.

#include "app_localizations.h"
