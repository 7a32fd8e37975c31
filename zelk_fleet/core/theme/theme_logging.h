#pragma once
// Diagnostics of the theme and of the system colour scheme it follows.

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcTheme)
