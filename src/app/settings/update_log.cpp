/*
 * Defines the log category under which update messages are written.
 */
#include "settings/update_log.h"

Q_LOGGING_CATEGORY(lcAppUpdate, "AppUpdate")
