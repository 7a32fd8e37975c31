/*
 * Defines the logging category that Qt filter rules address as zelk.standin.
 */
#include "standin_log.h"

Q_LOGGING_CATEGORY(lcStandin, "zelk.standin")
