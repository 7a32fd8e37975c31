#pragma once
// The debug log of the main server's client ("zelk.api"), shared by the ApiService sources.

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcApi)
