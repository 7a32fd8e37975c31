/*
 * Defines the logging category that filter rules address as zelk.theme.
 */
#include "core/theme/theme_logging.h"

Q_LOGGING_CATEGORY(lcTheme, "zelk.theme")
